// The plain view on the headless screen: every pixel of the picture compared with one built
// from the font's bitmaps, the cursor's underscore one pixel below its cell.

#include <gtest/gtest.h>

#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/headless.h>
#include <bevel/text/text_view.h>
#include "font.h"

using namespace bevel;

namespace {

constexpr int32_t W = 96;  // 12 columns
constexpr int32_t H = 56;  // 3 whole lines and half of a fourth
constexpr Colour INK = 0xFF40C080;
constexpr Colour PAPER = 0xFF102030;

class TextViewTest : public ::testing::Test {
protected:
    TextBuffer buffer;
    void SetUp() override {
        textBufferInit(&buffer);
        headlessUse();
        ASSERT_TRUE(screenOpen(W, H, 32));
        screenSetColours(INK, PAPER);
    }
    void TearDown() override {
        textBufferDestroy(&buffer);
        screenClose();
    }

    static std::vector<Colour> screenPixels() {
        std::vector<Colour> out;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) out.push_back(getPixel(x, y));
        return out;
    }
    // The picture the view should give: paper, the glyphs of every line, the underscore.
    static std::vector<Colour> expected(const std::vector<std::string>& lines, int32_t line,
                                        int32_t column,
                                        const std::uint8_t (*font)[16] = FONT_CP437) {
        std::vector<Colour> out(static_cast<size_t>(W * H), PAPER);
        auto glyph = [&](int32_t left, int32_t top, unsigned char c) {
            for (int32_t r = 0; r < 16; ++r)
                for (int32_t b = 0; b < 8; ++b) {
                    int32_t x = left + b, y = top + r;
                    if ((font[c][r] & (0x80 >> b)) && x >= 0 && x < W && y >= 0 && y < H)
                        out[static_cast<size_t>(y * W + x)] = INK;
                }
        };
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = 0; j < lines[i].size(); ++j)
                glyph(static_cast<int32_t>(8 * j), static_cast<int32_t>(16 * i),
                      static_cast<unsigned char>(lines[i][j]));
        glyph(8 * column - 8, 16 * line - 15, '_');
        return out;
    }
    static std::string firstDifference(const std::vector<Colour>& got,
                                       const std::vector<Colour>& want) {
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i])
                return "pixel (" + std::to_string(i % W) + ", " + std::to_string(i / W) +
                       ") differs";
        return "";
    }
};

TEST_F(TextViewTest, DrawsEveryLineAndTheUnderscoreUnderTheCursorCell) {
    struct Case {
        std::vector<std::string> lines;
        int32_t line, column;
    };
    const Case cases[] = {
        {{""}, 1, 1},                                    // only the underscore, at (0, 1)
        {{"abc", "de", "fghij"}, 3, 5},                  // the underscore at (32, 33)
        {{"0123456789"}, 1, 11},                         // in the cell after the text, x = 80
        {{"x", "\xdb\xdb", "_", "4", "5", "6"}, 2, 1},   // lines past the bottom are cut off
        {{"a line much wider than the screen"}, 1, 20},  // and so is what passes the right edge
        {{"", "", "", "deep"}, 4, 2},                    // a cursor on the half-shown line
    };
    for (const Case& c : cases) {
        textBufferClear(&buffer);
        for (const std::string& line : c.lines) textBufferAppendLine(&buffer, line);
        textBufferSetCursor(&buffer, c.line, c.column);
        fillRect(0, 0, W - 1, H - 1, 0xFFFFFFFF);  // whatever was there is cleared away
        textBufferDraw(&buffer);
        EXPECT_EQ(firstDifference(screenPixels(), expected(c.lines, c.line, c.column)), "")
            << "first line " << testing::PrintToString(c.lines[0]) << ", cursor " << c.line << ", "
            << c.column;
    }
}

TEST_F(TextViewTest, GermanLettersShowAsTypedNotAsTheFontsBytes) {
    // Windows-1252 in the buffer, the code page 437 glyphs of the same letters on the screen
    textBufferAppendLine(&buffer, "\xe4\xf6\xfc\xc4\xd6\xdc\xdf!");
    textBufferDraw(&buffer);
    EXPECT_EQ(firstDifference(screenPixels(), expected({"\x84\x94\x81\x8e\x99\x9a\xe1!"}, 1, 1)),
              "");
    std::string kept = textBufferGetLine(&buffer, 1);
    EXPECT_EQ(kept, "\xe4\xf6\xfc\xc4\xd6\xdc\xdf!") << "the text itself is not converted";
}

TEST_F(TextViewTest, WithTheFullCodePageEveryCharacterShowsAsTyped) {
    // e acute, euro, U circumflex (a full block in code page 437), o slash, and the underscore
    // from the font's own code page as always
    textBufferAppendLine(&buffer, "\xe9\x80\xdb\xf8_");
    textSetFullCodePage(1);
    textBufferDraw(&buffer);
    textSetFullCodePage(0);
    std::vector<Colour> want = expected({"\xe9\x80\xdb\xf8_"}, 1, 1, FONT_WINDOWS_1252);
    EXPECT_EQ(firstDifference(screenPixels(), want), "");
    EXPECT_NE(firstDifference(want, expected({"\xe9\x80\xdb\xf8_"}, 1, 1)), "");
}

// A line is drawn only as far as the screen reaches, the last cell even when the screen's
// width leaves only a part of it: the picture is the one the whole line drawn gives.
TEST(TextViewLongLines, ALineCutAtTheRightEdgeLooksLikeTheWholeLine) {
    for (int32_t width : {96, 100, 103}) {
        headlessUse();
        ASSERT_TRUE(screenOpen(width, 40, 32));
        const size_t cells = static_cast<size_t>(width + 7) / 8;  // the last one maybe in part
        for (size_t length : {cells - 1, cells, cells + 1, size_t{5000}}) {
            std::string line;
            for (size_t i = 0; i < length; ++i)
                line += i % 3 == 0 ? '\xe4' : static_cast<char>('A' + i % 26);
            for (int32_t fullCodePage : {0, 1}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", " + std::to_string(length) +
                             " characters, full code page " + std::to_string(fullCodePage));
                textSetFullCodePage(fullCodePage);
                TextBuffer buffer;
                textBufferInit(&buffer);
                textBufferAppendLine(&buffer, line);
                textBufferAppendLine(&buffer, line.substr(0, length / 2));
                textBufferSetCursor(&buffer, 2, 3);
                textBufferDraw(&buffer);
                std::vector<Colour> drawn;
                for (int32_t y = 0; y < 40; ++y)
                    for (int32_t x = 0; x < width; ++x) drawn.push_back(getPixel(x, y));
                screenLock();
                screenClear();
                drawTextAsTyped(0, 0, line);
                drawTextAsTyped(0, 16, line.substr(0, length / 2));
                drawText(16, 17, "_");
                screenUnlock();
                size_t differ = 0;
                for (int32_t y = 0; y < 40; ++y)
                    for (int32_t x = 0; x < width; ++x)
                        differ += drawn[static_cast<size_t>(y * width + x)] != getPixel(x, y);
                EXPECT_EQ(differ, 0u) << "pixels differ";
                textBufferDestroy(&buffer);
            }
        }
        textSetFullCodePage(0);
        screenClose();
    }
}

TEST_F(TextViewTest, ShowsThePictureAtOnceAndWhole) {
    textBufferAppendLine(&buffer, "hi");
    int64_t before = headlessPresentCount();
    textBufferDraw(&buffer);
    EXPECT_EQ(headlessPresentCount(), before + 1) << "one frame for the whole picture";
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            ASSERT_EQ(headlessShownPixel(x, y), getPixel(x, y)) << x << "," << y;
}

TEST_F(TextViewTest, ABufferWithoutLinesLeavesTheScreenAsItWas) {
    fillRect(3, 4, 40, 30, 0xFFAA5500);
    std::vector<Colour> before = screenPixels();
    int64_t frames = headlessPresentCount();
    textBufferDraw(&buffer);
    EXPECT_EQ(firstDifference(screenPixels(), before), "");
    EXPECT_EQ(headlessPresentCount(), frames);
}

}  // namespace
