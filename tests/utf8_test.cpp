// The UTF-8 text mode's characters, cells, sizes and drawing, without Unifont linked: what
// Terminus lacks is a box here (unifont_test.cpp has the program that links it).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
constexpr Colour INK = 0xFFFFFF00;

// --- Characters -----------------------------------------------------------------------------

// Each text split into its characters: the code of each, UTF8_MALFORMED for a byte of its own.
TEST(Utf8Characters, BadInputIsOneMalformedCharacterPerByte) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Utf8Character> characters;
    };
    const int32_t M = UTF8_MALFORMED;
    const Case cases[] = {
        {"ASCII", "ab", {{'a', 1}, {'b', 1}}},
        {"NUL inside", std::string("a\0b", 3), {{'a', 1}, {0, 1}, {'b', 1}}},
        {"two, three and four bytes",
         "\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80",
         {{0xE9, 2}, {0x6771, 3}, {0x1F600, 4}}},
        {"overlong slash", "\xC0\xAF", {{M, 1}, {M, 1}}},
        {"overlong three bytes", "\xE0\x80\xAF", {{M, 1}, {M, 1}, {M, 1}}},
        {"surrogate", "\xED\xA0\x80", {{M, 1}, {M, 1}, {M, 1}}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {{M, 1}, {M, 1}, {M, 1}, {M, 1}}},
        {"cut short at the end", "a\xE6\x9D", {{'a', 1}, {M, 1}, {M, 1}}},
        {"cut short before ASCII", "\xE6\x9Dx", {{M, 1}, {M, 1}, {'x', 1}}},
        {"stray continuation", "\x80\xBF", {{M, 1}, {M, 1}}},
        {"lead bytes that never lead", "\xF8\xFF", {{M, 1}, {M, 1}}},
        {"last of the plane", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Utf8Character> got;
        for (size_t at = 0; at < c.text.size();) {
            const Utf8Character ch = utf8At(c.text, at);
            got.push_back(ch);
            at += static_cast<size_t>(ch.length);
        }
        ASSERT_EQ(got.size(), c.characters.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.characters[i].code) << "character " << i;
            EXPECT_EQ(got[i].length, c.characters[i].length) << "character " << i;
        }
        EXPECT_EQ(utf8IsValid(c.text),
                  std::none_of(got.begin(), got.end(),
                               [](const Utf8Character& ch) { return ch.code == UTF8_MALFORMED; }));
    }
}

// Walking backwards stops where walking forwards does, for any bytes at all.
TEST(Utf8Characters, BackwardsFindsTheSameBoundaries) {
    std::mt19937 random(27);
    const unsigned char pieces[] = {'a',  0x00, 0x80, 0xBF, 0xC2, 0xC3, 0xE0, 0xE6,
                                    0xED, 0xF0, 0xF4, 0x9F, 0xA0, 0xA9, 0x98, 0xFF};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(pieces[random() % sizeof pieces]);
        std::vector<size_t> forwards = {0};
        for (size_t at = 0; at < text.size();)
            forwards.push_back(at += static_cast<size_t>(utf8At(text, at).length));
        std::vector<size_t> backwards = {text.size()};
        for (size_t at = text.size(); at > 0;)
            backwards.insert(backwards.begin(), at = utf8Before(text, at));
        ASSERT_EQ(forwards, backwards) << "round " << round;
    }
}

TEST(Utf8Characters, EncodeGivesWhatDecodingReads) {
    for (int32_t code :
         {0, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF}) {
        SCOPED_TRACE(code);
        const std::string bytes = utf8Encode(code);
        const Utf8Character c = utf8At(bytes, 0);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(static_cast<size_t>(c.length), bytes.size());
    }
    EXPECT_EQ(utf8Encode(0xD800), "");
    EXPECT_EQ(utf8Encode(0x110000), "");
    EXPECT_EQ(utf8Encode(-1), "");
}

// Every byte of Windows-1252, the five undefined ones too, there and back exactly; a
// character it lacks, or a malformed byte, stops the way back.
TEST(Utf8Characters, Windows1252ComesBackByteForByte) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string utf8 = utf8FromWindows1252(all);
    EXPECT_TRUE(utf8IsValid(utf8));
    EXPECT_EQ(utf8FromWindows1252("\x80\x81\xE9"), "\xE2\x82\xAC\xC2\x81\xC3\xA9");  // €, U+0081, é
    std::string back;
    ASSERT_TRUE(utf8ToWindows1252(utf8, &back));
    EXPECT_EQ(back, all);
    for (const char* lacking : {"\xD0\x96", "\xE6\x9D\xB1", "\xC2\x80", "a\xFF"}) {
        EXPECT_FALSE(utf8ToWindows1252(lacking, &back)) << lacking;
    }
}

// --- Cells ----------------------------------------------------------------------------------

TEST(Utf8Cells, WideMarksAndTheRest) {
    struct Case {
        int32_t code;
        int32_t cells;
    };
    const Case cases[] = {
        {'a', 1},
        {0, 1},
        {0x00E9, 1},
        {0x0416, 1},
        {0x03B1, 1},  // Latin, Cyrillic, Greek
        {0x0301, 0},
        {0x0483, 0},
        {0x20DD, 0},  // marks, one enclosing
        {0x4E00, 2},
        {0x6771, 2},
        {0xAC00, 2},
        {0xFF21, 2},
        {0x3000, 2},  // CJK, Hangul, fullwidth
        {0x3400, 2},
        {0x9FFF, 2},  // Wide also unassigned
        {0x1F600, 2},
        {0x20000, 2},
        {0x10000, 1},
        {0xE000, 1},
        {0xFF61, 1},  // halfwidth is 1
        {UTF8_MALFORMED, 1},
        {0x110000, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(characterCells(c.code), c.cells) << std::hex << c.code;
}

// A fixture that switches the mode off again, whatever a test did.
class Utf8Mode : public ::testing::Test {
protected:
    void TearDown() override {
        textSetUtf8(0);
        fontSetSize(FONT_SIZE_DEFAULT);
    }
};

TEST_F(Utf8Mode, CountsAreBytesUntilSwitchedOn) {
    const std::string text =
        "a\xE6\x9D\xB1"
        "e\xCC\x81\xFF";  // a, 東, e and a mark, a bad byte
    struct Counts {
        int64_t characters, cells;
        size_t third, twoCells, fourCells;  // byte offsets
    };
    const Counts off = {8, 8, 2, 2, 4};
    const Counts on = {5, 5, 4, 1, 7};  // 東 does not fit in two cells after a; e takes its mark
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode ? "UTF-8" : "Windows-1252");
        textSetUtf8(mode);
        const Counts& want = mode ? on : off;
        EXPECT_EQ(textCharacters(text), want.characters);
        EXPECT_EQ(textCells(text), want.cells);
        EXPECT_EQ(textCharacterOffset(text, 2), want.third);
        EXPECT_EQ(textCellsFit(text, 2), want.twoCells);
        EXPECT_EQ(textCellsFit(text, 4), want.fourCells);
        EXPECT_EQ(textCharacterOffset(text, 99), text.size());
        EXPECT_EQ(textCellsFit(text, 99), text.size());
    }
}

// --- Font -----------------------------------------------------------------------------------

TEST_F(Utf8Mode, SizesAndTheirCells) {
    struct Case {
        int32_t size, width, height;
    };
    const Case cases[] = {{12, 6, 12},  {14, 8, 14},  {16, 8, 16},  {18, 10, 18}, {20, 10, 20},
                          {22, 11, 22}, {24, 12, 24}, {28, 14, 28}, {32, 16, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(fontSetSize(c.size));
        EXPECT_EQ(fontGetSize(), c.size);
        EXPECT_EQ(fontCellWidth(), c.width);
        EXPECT_EQ(fontCellHeight(), c.height);
    }
    for (int32_t bad : {0, 8, 13, 17, 33, -16}) {
        EXPECT_FALSE(fontSetSize(bad)) << bad;
        EXPECT_EQ(fontGetSize(), 32);
    }
    EXPECT_EQ(fontStepSize(16, 1), 18);
    EXPECT_EQ(fontStepSize(16, -1), 14);
    EXPECT_EQ(fontStepSize(28, 1), 32);
    EXPECT_EQ(fontStepSize(32, 1), 32);
    EXPECT_EQ(fontStepSize(12, -3), 12);
    EXPECT_EQ(fontStepSize(17, 0), 18);  // between two sizes: the next one up
}

// --- Drawing --------------------------------------------------------------------------------

class Utf8Drawing : public Utf8Mode {
protected:
    static constexpr int32_t W = 200;
    static constexpr int32_t H = 40;
    void SetUp() override {
        headlessUse();
        ASSERT_TRUE(screenOpen(W, H, 32));
        screenSetColours(INK, PAPER);
        screenClear();
    }
    void TearDown() override {
        screenClose();
        Utf8Mode::TearDown();
    }
    // The screen's pixels, INK as '#' and anything else as '.', one string a row.
    std::vector<std::string> picture(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<std::string> rows;
        for (int32_t r = 0; r < h; ++r) {
            std::string row;
            for (int32_t c = 0; c < w; ++c) row += getPixel(x + c, y + r) == INK ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> drawn(void (*draw)(int32_t, int32_t, const std::string&),
                                   const std::string& text, int32_t w, int32_t h) {
        screenClear();
        draw(0, 0, text);
        return picture(0, 0, w, h);
    }
};

// At 16 pixels the UTF-8 font is the Windows-1252 table's font: every printable character of
// Windows-1252 looks the same through either table, the controls too.
TEST_F(Utf8Drawing, AtSixteenPixelsTerminusIsTheWindows1252Font) {
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
        SCOPED_TRACE(byte);
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(drawn(drawTextUtf8, textToUtf8(one), 8, 16), drawn(drawText1252, one, 8, 16));
    }
}

// Long lines too, at any place and cut by any clip: the cells that lie whole inside go out in
// runs, the cut ones one by one, and together they make the Windows-1252 path's picture.
TEST_F(Utf8Drawing, LongLinesMatchTheWindows1252PathAtAnyPlaceAndClip) {
    std::mt19937 random(7);
    auto between = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int round = 0; round < 200; ++round) {
        std::string line;
        for (int i = between(1, 90); i > 0; --i) line += static_cast<char>(between(0x20, 0x7E));
        if (round % 3 == 0) line[between(0, static_cast<int32_t>(line.size()) - 1)] = '\xE9';
        const int32_t x = between(-20, W - 8), y = between(-10, H - 8);
        const int32_t clipX = between(-5, W / 2), clipY = between(-5, H / 2);
        const int32_t clipW = between(1, W), clipH = between(1, H);
        SCOPED_TRACE(testing::Message() << "round " << round << ": \"" << line << "\" at " << x
                                        << ", " << y << " clipped to " << clipX << ", " << clipY
                                        << ", " << clipW << " x " << clipH);
        auto drawnClipped = [&](auto draw, const std::string& text) {
            screenClear();
            screenClip(clipX, clipY, clipW, clipH);
            draw(x, y, text);
            screenUnclip();
            return picture(0, 0, W, H);
        };
        const auto utf8 = [](int32_t px, int32_t py, const std::string& t) {
            drawTextUtf8(px, py, t);
        };
        ASSERT_EQ(drawnClipped(utf8, textToUtf8(line)),
                  drawnClipped(
                      [](int32_t px, int32_t py, const std::string& t) { drawText1252(px, py, t); },
                      line));
        // a wide character inside: the cells after it go on two cells later, as if it were
        // drawn alone over two spaces
        const size_t at = static_cast<size_t>(between(0, static_cast<int32_t>(line.size())));
        const std::string east = "\xE6\x9D\xB1";
        std::vector<std::string> expected =
            drawnClipped(utf8, textToUtf8(line.substr(0, at)) + "  " + textToUtf8(line.substr(at)));
        const std::vector<std::string> alone = drawnClipped(
            [&](int32_t px, int32_t py, const std::string& t) {
                drawTextUtf8(px + 8 * static_cast<int32_t>(at), py, t);
            },
            east);
        for (size_t r = 0; r < expected.size(); ++r)
            for (size_t c = 0; c < expected[r].size(); ++c)
                if (alone[r][c] == '#') expected[r][c] = '#';
        ASSERT_EQ(
            drawnClipped(utf8, textToUtf8(line.substr(0, at)) + east + textToUtf8(line.substr(at))),
            expected);
    }
}

TEST_F(Utf8Drawing, WideCharactersTakeTwoCellsAndMarksNone) {
    // 東 without Unifont: a box across two cells; the x after it at cell 2
    const auto wide = drawn(drawTextUtf8, "\xE6\x9D\xB1x", 24, 16);
    const auto x = drawn(drawTextUtf8, "x", 8, 16);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(wide[r].substr(16, 8), x[r]) << "row " << r;
    EXPECT_EQ(wide[2],
              ".##############."
              "........");  // the box's top, one pixel in
    EXPECT_EQ(wide[8].substr(0, 16), ".#............#.");

    // e and a combining acute: e's pixels and the mark's in one cell, the next letter after it
    const auto e = drawn(drawTextUtf8, "e", 8, 16);
    const auto acute = drawn(drawTextUtf8, "\xCC\x81", 8, 16);  // alone: over the first cell
    const auto both = drawn(drawTextUtf8, "e\xCC\x81x", 16, 16);
    bool markShows = false;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool want = e[r][c] == '#' || acute[r][c] == '#';
            EXPECT_EQ(both[r][c] == '#', want) << "row " << r << " column " << c;
            markShows = markShows || (acute[r][c] == '#' && e[r][c] != '#');
        }
        EXPECT_EQ(both[r].substr(8), x[r]);
    }
    EXPECT_TRUE(markShows);
}

TEST_F(Utf8Drawing, WhatNoFontHasIsABoxAndBadBytesTheReplacementGlyph) {
    const auto replacement = drawn(drawTextUtf8, "\xEF\xBF\xBD", 8, 16);
    for (const char* bad : {"\xC0", "\x80", "\xED\xA0", "\xF4\x90"}) {
        SCOPED_TRACE(bad);
        const auto got = drawn(drawTextUtf8, bad, 16, 16);
        for (int r = 0; r < 16; ++r) EXPECT_EQ(got[r].substr(0, 8), replacement[r]);
    }
    // U+1F600 (wide) and U+F000 (private use, narrow): outlines, never the replacement glyph
    const auto emoji = drawn(drawTextUtf8, "\xF0\x9F\x98\x80", 16, 16);
    EXPECT_EQ(emoji[2], ".##############.");
    EXPECT_EQ(emoji[13], ".##############.");
    const auto unassigned = drawn(drawTextUtf8, "\xEF\x80\x80", 8, 16);
    EXPECT_EQ(unassigned[2], ".######.");
    EXPECT_EQ(unassigned[7], ".#....#.");
    EXPECT_NE(unassigned, replacement);
}

TEST_F(Utf8Drawing, TheSizeSetDrawsItsOwnCells) {
    fontSetSize(32);
    screenClear();
    drawTextUtf8(0, 0, "ab");
    // each letter within its own 16 x 32 cell, b's ink right of a's
    int aRight = -1, bLeft = W;
    for (int r = 0; r < H; ++r) {
        for (int c = 0; c < W; ++c) {
            if (getPixel(c, r) != INK) continue;
            EXPECT_LT(r, 32);
            EXPECT_LT(c, 32);
            if (c < 16) aRight = std::max(aRight, c);
            else bLeft = std::min(bLeft, c);
        }
    }
    EXPECT_GE(aRight, 8);  // wider than the 8-pixel font could draw
    EXPECT_GE(bLeft, 16);
    fontSetSize(16);
    EXPECT_EQ(drawn(drawTextUtf8, "a", 8, 16), drawn(drawText1252, "a", 8, 16));
}

TEST_F(Utf8Drawing, TheViewsDrawUtf8OnlyWhileTheModeIsOn) {
    const std::string text = "\xC3\xA9";  // é in UTF-8, two bytes of Windows-1252 text
    textSetFullCodePage(1);
    const auto asBytes = drawn(drawTextAsTyped, text, 16, 16);
    EXPECT_EQ(asBytes, drawn(drawText1252, text, 16, 16));
    textSetUtf8(1);
    EXPECT_EQ(drawn(drawTextAsTyped, text, 16, 16), drawn(drawTextUtf8, text, 16, 16));
    EXPECT_NE(drawn(drawTextAsTyped, text, 16, 16), asBytes);
    textSetFullCodePage(0);
}

TEST_F(Utf8Drawing, ThemeCellFollowsTheSizeInUtf8Mode) {
    fontSetSize(32);
    themeInit(0);
    EXPECT_EQ(theme.fontWidth, FONT_WIDTH);  // Windows-1252: the built-in cell
    EXPECT_EQ(theme.fontHeight, 16);
    textSetUtf8(1);
    themeInit(0);
    EXPECT_EQ(theme.fontWidth, 16);
    EXPECT_EQ(theme.fontHeight, 32);
    theme = Theme{};
}

}  // namespace
