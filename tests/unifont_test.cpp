// Bevel::unifont: once a program calls fontUseUnifont, what Terminus lacks is drawn with GNU
// Unifont's glyphs, pixel for pixel as unifont.hex has them at 16 pixels and doubled at 32.
// The glyphs are read here from Debian's unifont package itself, when it is installed.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include "unicode_font.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF000000;
constexpr Colour INK = 0xFFFFFFFF;
constexpr const char* HEX = "/usr/share/unifont/unifont.hex";

class Unifont : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        ASSERT_TRUE(screenOpen(64, 64, 32));
        screenSetColours(INK, PAPER);
        screenClear();
    }
    void TearDown() override {
        screenClose();
        fontSetSize(FONT_SIZE_DEFAULT);
    }
    // Whether the pixel at (x, y) is ink, after the code point was drawn at (0, 0).
    static bool ink(int32_t x, int32_t y) { return getPixel(x, y) == INK; }
};

// Each glyph of unifont.hex as its rows, 8 or 16 pixels wide.
std::map<int32_t, std::vector<std::string>> readHex() {
    std::map<int32_t, std::vector<std::string>> glyphs;
    std::ifstream in(HEX);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        const int32_t code = std::stoi(line.substr(0, colon), nullptr, 16);
        const std::string bits = line.substr(colon + 1);
        const size_t perRow = bits.size() / 16;
        std::vector<std::string> rows;
        for (size_t r = 0; r < 16; ++r) {
            const unsigned long value = std::stoul(bits.substr(r * perRow, perRow), nullptr, 16);
            std::string row;
            for (size_t c = 0; c < perRow * 4; ++c)
                row += (value >> (perRow * 4 - 1 - c)) & 1 ? '#' : '.';
            rows.push_back(row);
        }
        glyphs[code] = rows;
    }
    return glyphs;
}

TEST_F(Unifont, DrawsWhatTerminusLacksAsUnifontHasIt) {
    std::ifstream probe(HEX);
    if (!probe) GTEST_SKIP() << HEX << " is not installed (Debian's unifont)";

    // before the call a CJK ideograph is a box
    const std::string east = utf8Encode(0x6771);
    drawTextUtf8(0, 0, east);
    EXPECT_TRUE(ink(1, 2) && ink(14, 2) && !ink(7, 7));
    EXPECT_FALSE(fontHasGlyph(0x6771));
    fontUseUnifont();
    EXPECT_TRUE(fontHasGlyph(0x6771));

    const auto glyphs = readHex();
    bool sawIdeograph = false, sawHangul = false;
    for (const auto& [code, rows] : glyphs) {
        // a sample across the plane, beside the marks (drawn over a cell before them) and what
        // Terminus has (its glyph wins)
        if (code % 37 != 0 || characterCells(code) == 0) continue;
        if (TERMINUS_BLOCKS[TERMINUS_PAGES[code >> 8]][code & 0xFF] != NO_GLYPH) continue;
        const std::string text = utf8Encode(code);
        fontSetSize(16);
        screenClear();
        drawTextUtf8(0, 0, text);
        const int32_t span = 8 * characterCells(code);
        const int32_t width = static_cast<int32_t>(rows[0].size());
        for (int32_t r = 0; r < 16; ++r) {
            for (int32_t c = 0; c < width; ++c) {
                ASSERT_EQ(ink((span - width) / 2 + c, r), rows[r][c] == '#')
                    << "U+" << std::hex << code << " row " << std::dec << r;
            }
        }
        // at 32 pixels each pixel twice across and down, in the 16 x 32 cell
        fontSetSize(32);
        screenClear();
        drawTextUtf8(0, 0, text);
        for (int32_t r = 0; r < 16; ++r) {
            for (int32_t c = 0; c < width; ++c) {
                const int32_t x = (2 * span - 2 * width) / 2 + 2 * c;
                const bool want = rows[r][c] == '#';
                ASSERT_EQ(ink(x, 2 * r) && ink(x + 1, 2 * r + 1), want)
                    << "U+" << std::hex << code << " at 32 pixels, row " << std::dec << r;
            }
        }
        sawIdeograph = sawIdeograph || (code >= 0x4E00 && code <= 0x9FFF);
        sawHangul = sawHangul || (code >= 0xAC00 && code <= 0xD7A3);
    }
    EXPECT_TRUE(sawIdeograph && sawHangul);
}

}  // namespace
