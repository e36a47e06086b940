// A fixture for the drawing tests: a small headless screen with the default theme at contrast
// 128, cleared to a paper colour no primitive uses, and a picture of the pixels the test
// expects, compared with the whole screen so that a stray pixel anywhere fails too.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>

#include "colours.h"

namespace bevel {

constexpr Colour PAPER = 0xFF203040;

constexpr Colour opaque(int r, int g, int b) {
    return 0xFF000000u | static_cast<Colour>(r) << 16 | static_cast<Colour>(g) << 8 |
           static_cast<Colour>(b);
}

class DrawTest : public ::testing::Test {
protected:
    static constexpr int32_t W = 96;
    static constexpr int32_t H = 64;

    void SetUp() override {
        headlessUse();
        ASSERT_TRUE(screenOpen(W, H, 32));
        theme = Theme{};
        theme.contrast = 128;
        themeInit(1);
        ASSERT_EQ(theme.fontHeight, 16);
        screenSetColours(theme.textColour, PAPER);
        clear();
    }
    void TearDown() override {
        screenClose();
        theme = Theme{};
    }

    // A fresh paper-coloured screen and an expected picture to match.
    void clear() {
        screenClear();
        want.assign(static_cast<size_t>(W) * H, PAPER);
    }

    void expect(int32_t x, int32_t y, Colour colour) {
        if (x >= 0 && y >= 0 && x < W && y < H) want[static_cast<size_t>(y) * W + x] = colour;
    }
    // Every pixel of the inclusive rectangle between two corners, in either order.
    void expectArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour colour) {
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) expect(x, y, colour);
    }
    // A picture with (x, y) at its top left: each letter is looked up in `colours`,
    // '.' leaves the pixel as it is.
    void expectArt(int32_t x, int32_t y, const std::vector<std::string>& art,
                   const std::map<char, Colour>& colours) {
        for (size_t r = 0; r < art.size(); ++r)
            for (size_t c = 0; c < art[r].size(); ++c)
                if (art[r][c] != '.')
                    expect(x + static_cast<int32_t>(c), y + static_cast<int32_t>(r),
                           colours.at(art[r][c]));
    }

    // "" when the screen is the expected picture; otherwise the first few wrong pixels.
    std::string differences() const {
        std::string out;
        int32_t total = 0;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                Colour got = getPixel(x, y);
                Colour expected = want[static_cast<size_t>(y) * W + x];
                if (got == expected) continue;
                if (++total > 8) continue;
                char line[80];
                std::snprintf(line, sizeof line, "(%d, %d) is 0x%08X, expected 0x%08X\n", x, y, got,
                              expected);
                out += line;
            }
        }
        if (total > 8) out += "... " + std::to_string(total) + " pixels differ in all\n";
        return out;
    }

    std::vector<Colour> want;
};

}  // namespace bevel
