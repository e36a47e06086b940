// The glyphs drawn pixel by pixel, the German letters between Windows-1252 and code page 437,
// and the built-in font table they are shown with.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <bevel/draw/glyphs.h>
#include "font.h"
#include "kit/draw_probe.h"

using namespace bevel;

namespace {

constexpr Colour INK = 0xFF0000FF;

using GlyphsTest = DrawTest;

TEST_F(GlyphsTest, ArrowsPointWhereTheyAreTold) {
    struct Case {
        int32_t n;
        int32_t direction;
        std::vector<std::string> art;  // '#' in the arrow's colour, from (10, 10)
    };
    const Case cases[] = {
        {2, ARROW_LEFT, {"..#", ".##", "###", ".##", "..#"}},
        {2, ARROW_RIGHT, {"#..", "##.", "###", "##.", "#.."}},
        {2, ARROW_UP, {"..#..", ".###.", "#####"}},
        {2, ARROW_DOWN, {"#####", ".###.", "..#.."}},
        {4, ARROW_DOWN, {"#########", ".#######.", "..#####..", "...###...", "....#...."}},
        {4, ARROW_UP, {"....#....", "...###...", "..#####..", ".#######.", "#########"}},
        {0, ARROW_LEFT, {"#"}},
        {0, ARROW_RIGHT, {"#"}},
        {0, ARROW_UP, {"#"}},
        {0, ARROW_DOWN, {"#"}},
        {-1, ARROW_DOWN, {}},
        {-3, ARROW_LEFT, {}},
        {4, 4, {}},
        {4, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " direction " + std::to_string(c.direction));
        clear();
        drawArrow(10, 10, c.n, c.direction, INK);
        expectArt(10, 10, c.art, {{'#', INK}});
        EXPECT_EQ(differences(), "");
    }
}

TEST_F(GlyphsTest, RingIsDarkAboveAndLightBelow) {
    drawRing(20, 10);
    expectArt(20, 10,
              {"...DDDDDD...", "..D......M..", ".D........K.", "D..........L", "D..........L",
               "D..........L", "D..........L", "D..........L", "D..........L", ".M........L.",
               "..K......L..", "...KKKKKK..."},
              {{'D', opaque(104, 104, 104)},    // S(F, -c)
               {'M', opaque(206, 206, 206)},    // S(F, -c/5)
               {'L', opaque(255, 255, 255)},    // S(F, c/3)
               {'K', opaque(250, 250, 250)}});  // S(F, c/7)
    EXPECT_EQ(differences(), "");
}

TEST_F(GlyphsTest, BallIsShadedAlongItsDiagonals) {
    drawBall(30, 20, BUTTON);
    expectArt(30, 20,
              {"..UUUU..", ".UabUdC.", "UabUdCeV", "UbUdCeVV", "UUdCeVfV", "UdCeVfgV", ".CeVfgV.",
               "..VVVV.."},
              {{'C', BUTTON},  // unshaded, its alpha kept
               {'U', shadeColour(BUTTON, 64)},
               {'V', shadeColour(BUTTON, -64)},
               {'a', shadeColour(BUTTON, 256)},
               {'b', shadeColour(BUTTON, 128)},
               {'d', shadeColour(BUTTON, 32)},
               {'e', shadeColour(BUTTON, -32)},
               {'f', shadeColour(BUTTON, -85)},  // -c/1.5
               {'g', shadeColour(BUTTON, -128)}});
    EXPECT_EQ(differences(), "");
}

TEST_F(GlyphsTest, CheckMarkStaysInItsCell) {
    drawCheckMark(40, 30, INK);
    // The 45-degree stroke and the ends of the steep one are fixed; the steep stroke's
    // middle pixels are the line algorithm's.
    expectArt(40, 30,
              {"......##", "........", "........", "........", "##......", ".##.....", "..##....",
               "...##..."},
              {{'#', INK}});
    int32_t outside = 0, wrong = 0;
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            Colour got = getPixel(x, y);
            bool inCell = x >= 40 && x < 48 && y >= 30 && y < 38;
            if (got != PAPER && !inCell) ++outside;
            if (want[static_cast<size_t>(y) * W + x] == INK && got != INK) ++wrong;
            if (got != PAPER && got != INK) ++wrong;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrong, 0);
    // Every row of the cell is reached by the steep stroke, so the tick has no gap.
    for (int32_t r = 0; r < 8; ++r) {
        int32_t inked = 0;
        for (int32_t c = 2; c < 8; ++c) inked += getPixel(40 + c, 30 + r) == INK;
        EXPECT_GE(inked, 1) << "row " << r;
    }
}

TEST_F(GlyphsTest, MagnifierWithMinusAndPlus) {
    const std::vector<std::string> minus = {
        "..#####....", ".#.....#...", "#.......#..", "#.......#..", "#.#####.#..", "#.......#..",
        "#.......#..", ".#.....##..", "..########.", "........###", ".........##",
    };
    drawMagnifier(50, 20, 0);
    expectArt(50, 20, minus, {{'#', 0x00000000}});
    EXPECT_EQ(differences(), "");

    clear();
    drawMagnifier(50, 20, 1);
    expectArt(50, 20, minus, {{'#', 0x00000000}});
    expectArea(54, 22, 54, 26, 0x00000000);
    EXPECT_EQ(differences(), "");
}

// Bytes as hex, for failure messages.
std::string hex(const std::string& s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

TEST(FontCodePage, GermanLettersBothWays) {
    struct Case {
        std::string windows, codePage;
    };
    const Case cases[] = {
        {"\xE4\x41\xDF", "\x84\x41\xE1"},
        {"\xE4\xF6\xFC\xC4\xD6\xDC\xDF", "\x84\x94\x81\x8E\x99\x9A\xE1"},
        {"Gr\xFC\xDF"
         "e",
         "Gr\x81\xE1"
         "e"},
        {"", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(textToFontCodePage(c.windows)), hex(c.codePage)) << hex(c.windows);
        EXPECT_EQ(hex(textFromFontCodePage(c.codePage)), hex(c.windows)) << hex(c.codePage);
    }
    // Only the seven letters move, each in its own direction: 0xE4 is not a code page letter.
    const std::string letters1252 = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF";
    const std::string letters437 = "\x84\x94\x81\x8E\x99\x9A\xE1";
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        if (letters1252.find(one) == std::string::npos) {
            EXPECT_EQ(hex(textToFontCodePage(one)), hex(one));
        }
        if (letters437.find(one) == std::string::npos) {
            EXPECT_EQ(hex(textFromFontCodePage(one)), hex(one));
        }
    }
}

// UTF-8 from the rest of the world into Windows-1252 and back; nothing malformed may crash it
// or be passed on.
TEST(Utf8, ToAndFromWindows1252) {
    struct Case {
        const char* name;
        std::string utf8, windows;
    };
    const Case cases[] = {
        {"ASCII", "plain text ~", "plain text ~"},
        {"empty", "", ""},
        {"letters of the high half", "é ç ñ © ½ Ø ÿ", "\xE9 \xE7 \xF1 \xA9 \xBD \xD8 \xFF"},
        {"the German letters", "äöüÄÖÜß", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF"},
        {"the characters of 0x80-0x9F", "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95"
         "\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        {"controls and NUL pass", std::string("a\0\t\r\n\x7F", 6), std::string("a\0\t\r\n\x7F", 6)},
        {"no-break and soft hyphen", "\u00A0\u00AD", "\xA0\xAD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(textFromUtf8(c.utf8)), hex(c.windows)) << c.name;
        EXPECT_EQ(textToUtf8(c.windows), c.utf8) << c.name;
    }
    // One way only: what Windows-1252 cannot hold, and what is not UTF-8 at all.
    const Case inward[] = {
        {"Cyrillic and CJK", "ж漢a", "??a"},
        {"emoji", "a\U0001F600b", "a?b"},
        {"C1 controls are not the 0x80-0x9F characters", "\u0080\u0081\u009F", "???"},
        {"replacement character", "\uFFFD", "?"},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"raw Latin-1 byte", "caf\xE9", "caf?"},
        {"cut off at the end", "a\xE2\x82", "a??"},
        {"cut off before a letter",
         "\xE2\x82"
         "a",
         "??a"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"NUL inside a sequence", std::string("\xC3\0", 2), std::string("?\0", 2)},
        {"bytes F5-FF", "\xF5\xFF", "??"},
    };
    for (const Case& c : inward) EXPECT_EQ(hex(textFromUtf8(c.utf8)), hex(c.windows)) << c.name;
    // Each of the five bytes Windows-1252 leaves undefined goes out as "?".
    EXPECT_EQ(textToUtf8("\x81\x8D\x8F\x90\x9D"), "?????");
    // Every defined byte survives the round trip.
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(hex(textFromUtf8(textToUtf8(one))), hex(one));
    }
}

bool blank(int glyph) {
    for (int r = 0; r < 16; ++r)
        if (FONT_CP437[glyph][r]) return false;
    return true;
}

TEST(Font, BlankAndInkedGlyphs) {
    EXPECT_TRUE(blank(0x00));
    EXPECT_TRUE(blank(' '));
    EXPECT_TRUE(blank(0xFF));  // no-break space
    for (int g : {0x01, int{'A'}, int{'a'}, int{'0'}, int{'~'}, 0x7F, 0x84, 0xE1, 0xFE})
        EXPECT_FALSE(blank(g)) << g;
    for (int r = 0; r < 16; ++r) EXPECT_EQ(FONT_CP437[0xDB][r], 0xFF) << "full block row " << r;
    // Lower half block: blank above, full below.
    EXPECT_EQ(FONT_CP437[0xDC][0], 0x00);
    EXPECT_EQ(FONT_CP437[0xDC][15], 0xFF);
}

// The Windows-1252 table comes from the same font as the code page 437 one: every character
// both code pages hold must have the very same glyph in both. The rest of the table is checked
// against the font itself by tools/make_font.py --check (a test of its own).
TEST(Font, Windows1252AgreesWithCodePage437OnEveryCharacterBothHold) {
    // Code page 437's bytes 0x80-0xFF as Unicode, as every reference lists them.
    const char32_t cp437High[128] = {
        0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,
        0xEF,   0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,
        0xFB,   0xF9,   0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,
        0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,
        0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
        0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x3B1,  0xDF,   0x393,
        0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,  0x221E, 0x3C6,
        0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248, 0xB0,
        0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0,
    };
    auto same = [](int a, int b) {
        for (int r = 0; r < 16; ++r)
            if (FONT_WINDOWS_1252[a][r] != FONT_CP437[b][r]) return false;
        return true;
    };
    // what Windows-1252 puts at 0x80-0x9F; the unused five are 0
    const char32_t high1252[32] = {0x20AC, 0,      0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                   0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0,      0x17D,  0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0,      0x17E,  0x178};
    int shared = 0;
    for (int b = 0x80; b < 0x100; ++b) {
        char32_t c = b < 0xA0 ? high1252[b - 0x80] : static_cast<char32_t>(b);
        for (int k = 0; k < 128; ++k) {
            if (c != 0 && cp437High[k] == c) {
                EXPECT_TRUE(same(b, 0x80 + k))
                    << "Windows-1252 byte " << b << " against 437 byte " << 0x80 + k;
                ++shared;
            }
        }
    }
    EXPECT_EQ(shared, 54) << "the Latin-1 letters and signs of code page 437, and the f with hook";
    for (int b = 0; b < 0x80; ++b)
        EXPECT_TRUE(same(b, b)) << "ASCII and the control pictures, byte " << b;

    // every printable character has ink but the two spaces; the undefined five show one box
    for (int b = 0x20; b < 0x100; ++b) {
        bool ink = false;
        for (int r = 0; r < 16; ++r) ink |= FONT_WINDOWS_1252[b][r] != 0;
        EXPECT_EQ(ink, b != 0x20 && b != 0xA0) << "byte " << b;
    }
    for (int b : {0x8D, 0x8F, 0x90, 0x9D})
        for (int r = 0; r < 16; ++r) EXPECT_EQ(FONT_WINDOWS_1252[b][r], FONT_WINDOWS_1252[0x81][r]);
    for (int b : {0x80, 0xA9, 0xD8}) {
        int differ = 0;
        for (int r = 0; r < 16; ++r)
            differ += FONT_WINDOWS_1252[b][r] != FONT_WINDOWS_1252[0x81][r];
        EXPECT_GT(differ, 0) << "a character of its own, not the box, byte " << b;
    }
}

// The views draw through drawTextAsTyped: by default exactly as drawText of the text in the
// font's code page, after textSetFullCodePage(1) exactly as drawText1252.
TEST(Font, TextAsTypedFollowsTheSwitch) {
    headlessUse();
    ASSERT_TRUE(screenOpen(2048, 64, 32));
    std::string all;
    for (int b = 0x20; b < 0x100; ++b) all.push_back(static_cast<char>(b));
    auto rows = [](int32_t top) {
        std::vector<Colour> out;
        for (int32_t y = top; y < top + 16; ++y)
            for (int32_t x = 0; x < 8 * 224; ++x) out.push_back(getPixel(x, y));
        return out;
    };
    ASSERT_EQ(textGetFullCodePage(), 0);
    drawTextAsTyped(0, 0, all, INK);
    drawText(0, 16, textToFontCodePage(all), INK);
    EXPECT_TRUE(rows(0) == rows(16)) << "off: as the views always drew";
    textSetFullCodePage(1);
    EXPECT_EQ(textGetFullCodePage(), 1);
    drawTextAsTyped(0, 32, all, INK);
    drawText1252(0, 48, all, INK);
    EXPECT_TRUE(rows(32) == rows(48)) << "on: every character as itself";
    EXPECT_FALSE(rows(0) == rows(32));
    textSetFullCodePage(0);
    screenClose();
}

TEST(Font, BoxDrawingJoinsCellToCell) {
    // The row of the single horizontal stroke and the column of the single vertical one.
    int row = -1;
    for (int r = 0; r < 16; ++r)
        if (FONT_CP437[0xC4][r] == 0xFF) row = r;
    ASSERT_GE(row, 0) << "0xC4 has no row from edge to edge";
    unsigned column = FONT_CP437[0xB3][0];
    ASSERT_NE(column, 0u);
    for (int r = 0; r < 16; ++r) ASSERT_EQ(FONT_CP437[0xB3][r], column) << "0xB3 row " << r;

    struct Case {
        int glyph;
        bool left, right, up, down;
    };
    const Case cases[] = {
        {0xC4, true, true, false, false}, {0xB3, false, false, true, true},
        {0xDA, false, true, false, true}, {0xBF, true, false, false, true},
        {0xC0, false, true, true, false}, {0xD9, true, false, true, false},
        {0xC3, false, true, true, true},  {0xB4, true, false, true, true},
        {0xC2, true, true, false, true},  {0xC1, true, true, true, false},
        {0xC5, true, true, true, true},
    };
    for (const Case& c : cases) {
        const std::uint8_t* g = FONT_CP437[c.glyph];
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", c.glyph);
        EXPECT_EQ((g[row] & 0x80) != 0, c.left) << name << " left edge";
        EXPECT_EQ((g[row] & 0x01) != 0, c.right) << name << " right edge";
        EXPECT_EQ((g[0] & column) != 0, c.up) << name << " top edge";
        EXPECT_EQ((g[15] & column) != 0, c.down) << name << " bottom edge";
    }
    // The double lines join their own kind: 0xCD across, 0xBA down.
    EXPECT_EQ(FONT_CP437[0xCD][row - 1] | FONT_CP437[0xCD][row + 1], 0xFF);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(FONT_CP437[0xBA][r], FONT_CP437[0xBA][0]) << r;
}

TEST(Font, UmlautsAreTheirLettersWithTwoDots) {
    struct Case {
        int umlaut, base;
    };
    const Case cases[] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'},
                          {0x8E, 'A'}, {0x99, 'O'}, {0x9A, 'U'}};
    for (const Case& c : cases) {
        const std::uint8_t* u = FONT_CP437[c.umlaut];
        const std::uint8_t* b = FONT_CP437[c.base];
        int dots = 0;
        while (dots < 16 && u[dots] == 0) ++dots;  // first inked row
        ASSERT_LT(dots, 4) << c.umlaut;
        EXPECT_EQ(u[dots], u[dots + 1]) << c.umlaut << ": two rows of dots";
        EXPECT_EQ(u[dots] & 0x18, 0) << c.umlaut << ": two dots, not one mark";
        EXPECT_EQ(u[dots + 2], 0) << c.umlaut << ": a gap under the dots";
        for (int r = 8; r < 16; ++r) EXPECT_EQ(u[r], b[r]) << c.umlaut << " row " << r;
    }
    // Sharp s reaches up to the capitals' height and is no capital B.
    EXPECT_NE(FONT_CP437[0xE1][2] | FONT_CP437[0xE1][3], 0);
    EXPECT_NE(std::memcmp(FONT_CP437[0xE1], FONT_CP437['B'], 16), 0);
}

TEST_F(GlyphsTest, ConvertedTextShowsTheFontsLetter) {
    drawText(0, 0, textToFontCodePage("\xFC"), INK);  // ü
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t c = 0; c < 8; ++c)
            if (FONT_CP437[0x81][r] & (0x80 >> c)) expect(c, r, INK);
    EXPECT_EQ(differences(), "");
}

}  // namespace
