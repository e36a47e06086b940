// The theme: shading arithmetic, the rounding of contrast-derived amounts, the font cell
// height for a screen, what themeInit sets and leaves alone, the standard look, and the note
// a debug build gives a program that left the contrast at 0.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include "kit/draw_probe.h"

using namespace bevel;

namespace {

TEST(ShadeColour, AddsToEachChannelClampsAndMakesOpaque) {
    struct Case {
        Colour colour;
        int32_t amount;
        Colour want;
    };
    const Case cases[] = {
        {FACE, 43, 0xFFFFFFFF},
        {FACE, -300, 0xFF000000},
        {0x12345678, 0, 0xFF345678},     // alpha is replaced, never kept
        {0xFF102030, 0xE0, 0xFFF0FFFF},  // each channel clamps on its own
        {0x00F01020, -0x18, 0xFFD80008},
        {0x00808080, std::numeric_limits<int32_t>::max(), 0xFFFFFFFF},
        {0x00808080, std::numeric_limits<int32_t>::min(), 0xFF000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shadeColour(c.colour, c.amount), c.want)
            << std::hex << "colour 0x" << c.colour << std::dec << " amount " << c.amount;
    }
}

TEST(ContrastOver, RoundsToNearestWithTiesToEven) {
    struct Case {
        int32_t contrast;
        double divisor;
        int32_t want;
    };
    const Case cases[] = {
        {128, 2, 64},   {128, 3, 43},   {128, 4, 32}, {128, 5, 26},   {128, 6, 21}, {128, 7, 18},
        {128, 1.5, 85}, {129, 2, 64},   {131, 2, 66}, {127, 2, 64},   {130, 4, 32}, {126, 4, 32},
        {129, -2, -64}, {131, -2, -66}, {0, 3, 0},    {-129, 2, -64}, {3, 6, 0},    {9, 6, 2},
    };
    for (const Case& c : cases) {
        theme.contrast = c.contrast;
        EXPECT_EQ(contrastOver(c.divisor), c.want) << c.contrast << " / " << c.divisor;
    }
    // A negated amount is the same as dividing the negated contrast: -c/2 at 129 is -64.
    theme.contrast = 129;
    EXPECT_EQ(-contrastOver(2), -64);
    theme = Theme{};
}

TEST(ShadeColour, DefaultThemeShadesAtContrast128) {
    theme = Theme{};
    theme.contrast = 128;
    struct Case {
        const char* name;
        Colour base;
        int32_t amount;
        Colour want;
    };
    const Case cases[] = {
        {"face -c", FACE, -theme.contrast, opaque(104, 104, 104)},
        {"face c/3", FACE, contrastOver(3), opaque(255, 255, 255)},
        {"face c/2", FACE, contrastOver(2), opaque(255, 255, 255)},
        {"face c", FACE, theme.contrast, opaque(255, 255, 255)},
        {"face -c/5", FACE, -contrastOver(5), opaque(206, 206, 206)},
        {"face c/7", FACE, contrastOver(7), opaque(250, 250, 250)},
        {"face -c/6", FACE, -contrastOver(6), opaque(211, 211, 211)},
        {"button c/2", BUTTON, contrastOver(2), opaque(255, 255, 255)},
        {"button -c/2", BUTTON, -contrastOver(2), opaque(143, 159, 191)},
        {"button -c/6", BUTTON, -contrastOver(6), opaque(186, 202, 234)},
        {"button c/6", BUTTON, contrastOver(6), opaque(228, 244, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shadeColour(c.base, c.amount), c.want) << c.name;
    }
    theme = Theme{};
}

TEST(ShadeColour, ContrastZeroLeavesEveryShadeAtItsBase) {
    theme = Theme{};
    theme.contrast = 0;
    for (double divisor : {1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}) {
        EXPECT_EQ(shadeColour(BUTTON, contrastOver(divisor)), 0xFF000000 | BUTTON) << divisor;
        EXPECT_EQ(shadeColour(BUTTON, -contrastOver(divisor)), 0xFF000000 | BUTTON) << divisor;
    }
    EXPECT_EQ(shadeColour(BUTTON, 2 * theme.contrast), 0xFF000000 | BUTTON);
}

TEST(FontHeight, FollowsPixelsPerTextRow) {
    struct Case {
        int32_t width, height, rows;  // rows 0: the driver's own grid
        int32_t want;
    };
    const Case cases[] = {
        {800, 600, 0, 16},                       // 37 rows
        {640, 480, 0, 16},                       // 30 rows
        {800, 600, 40, 14},                      // 15 pixels a row
        {800, 600, 75, 8},  {800, 600, 100, 0},  // 6
        {100, 70, 10, 0},                        // 7
        {100, 80, 10, 8},   {100, 130, 10, 8},   // 13
        {100, 140, 10, 14}, {100, 160, 10, 16}, {100, 900, 10, 16},
        {64, 10, 0, 0},  // no whole text row fits: no cell, and no division by zero
    };
    for (const Case& c : cases) {
        headlessUse();
        headlessSetTextRows(c.rows);
        ASSERT_TRUE(screenOpen(c.width, c.height, 32));
        EXPECT_EQ(fontHeightForScreen(), c.want)
            << c.width << "x" << c.height << " with " << c.rows << " rows";
        theme = Theme{};
        themeInit(0);
        EXPECT_EQ(theme.fontHeight, c.want);
        screenClose();
    }
    theme = Theme{};
}

TEST(FontHeight, WithoutAScreenIsZero) {
    screenClose();
    EXPECT_EQ(fontHeightForScreen(), 0);
}

using ThemeInit = DrawTest;

TEST_F(ThemeInit, SetsTheDefaultsAndClearsToTheFace) {
    EXPECT_EQ(theme.faceColour, FACE);
    EXPECT_EQ(theme.textColour, 0x00000000u);
    EXPECT_EQ(theme.buttonColour, BUTTON);
    EXPECT_EQ(theme.glyphColour, 0x00000000u);
    EXPECT_EQ(theme.selectionColour, 0x00337FFFu);
    EXPECT_EQ(theme.contrast, 128);

    theme.faceColour = 0;  // themeInit(1) puts the defaults back and clears in the face
    themeInit(1);
    EXPECT_EQ(theme.faceColour, FACE);
    expectArea(0, 0, W - 1, H - 1, FACE);
    // and text without a colour comes out in textColour
    drawText(0, 0, "\xDB");  // full block
    expectArea(0, 0, 7, 15, 0x00000000);
    EXPECT_EQ(differences(), "");
}

TEST_F(ThemeInit, WithoutClearLeavesTheScreen) {
    fillRect(1, 1, 4, 4, 0xFF00FF00);
    theme = Theme{};
    themeInit(0);
    EXPECT_EQ(theme.faceColour, FACE);
    EXPECT_EQ(theme.fontHeight, 16);
    expectArea(1, 1, 4, 4, 0xFF00FF00);
    EXPECT_EQ(differences(), "");
}

TEST_F(ThemeInit, CustomColoursChangeNothingButTheFontHeight) {
    fillRect(1, 1, 4, 4, 0xFF00FF00);
    const Theme custom = {64,         100,        1,          0,         0x11111111,
                          0x22222222, 0x33333333, 0x44444444, 0x55555555};
    theme = custom;
    themeInit(0);
    Theme after = custom;
    after.fontHeight = 16;
    EXPECT_EQ(std::memcmp(&theme, &after, sizeof after), 0);  // all int32 fields, no padding
    expectArea(1, 1, 4, 4, 0xFF00FF00);
    EXPECT_EQ(differences(), "");

    // Asked to clear, it clears in the program's own face colour.
    themeInit(1);
    EXPECT_EQ(theme.faceColour, 0x22222222u);
    expectArea(0, 0, W - 1, H - 1, 0x22222222);
    EXPECT_EQ(differences(), "");
}

// The standard look is the three values the programs set, and nothing else changes.
TEST(ThemeSetStandard, SetsContrastFadeAndDefaultColoursOnly) {
    const Theme custom = {7, 9, 1, 14, 0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555};
    theme = custom;
    themeSetStandard();
    Theme want = custom;
    want.contrast = 128;
    want.fadeAlpha = 168;
    want.customColours = 0;
    EXPECT_EQ(std::memcmp(&theme, &want, sizeof want), 0);
    theme = Theme{};
}

// A program that never set the theme gets contrast 0 and a flat picture. A debug build says
// why on standard error, once for the program's whole run, and never for a theme with a
// contrast; a release build says nothing. Each run is a fresh process, so that no earlier
// test has already been told.
TEST(ThemeInitNote, ContrastZeroIsToldOnceInADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [](bool standard) {
        headlessUse();
        if (!screenOpen(96, 64, 32)) std::exit(2);
        theme = Theme{};
        if (standard) themeSetStandard();
        themeInit(1);
        themeInit(0);  // a second time: nothing more
        screenClose();
        std::exit(0);
    };
    EXPECT_EXIT(run(true), ::testing::ExitedWithCode(0), "^$") << "the standard look";
#ifdef NDEBUG
    EXPECT_EXIT(run(false), ::testing::ExitedWithCode(0), "^$");
#else
    EXPECT_EXIT(run(false), ::testing::ExitedWithCode(0),
                "^bevel: themeInit: theme.contrast is 0, so every frame and bevel is drawn in its "
                "base colour and nothing looks raised or sunken; call themeSetStandard\\(\\) "
                "before themeInit for the standard look, or set theme.contrast\n$");
#endif
}

}  // namespace
