// The theme record, its initialisation and the shading arithmetic.

#include <bevel/draw/theme.h>

#include <bevel/draw/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bevel {

Theme theme;

void themeSetStandard() {
    theme.contrast = THEME_STANDARD_CONTRAST;
    theme.fadeAlpha = THEME_STANDARD_FADE_ALPHA;
    theme.customColours = 0;
}

// The colours carry alpha 0, as themeInit has always set them.
const ThemeLook LOOK_STANDARD = {
    "standard", THEME_STANDARD_CONTRAST, THEME_STANDARD_FADE_ALPHA,
    0x00000000,  // text
    0x00E8E8E8,  // face
    0x00000000,  // glyph
    0x00CFDFFF,  // button
    0x00337FFF,  // selection
    0x00FFFFFF,  // field
    0x00FFFFFF,  // selected text
    0x00EEEEEE,  // underline cursor
    0x00000000,  // text of a view without a cursor
    -96,         // greyed: darker than the face
};

// Shades are moved by half the standard contrast, since a dark face has less room below it.
const ThemeLook LOOK_DARK = {
    "dark",     64, 168,
    0x00E4E4E4,  // text
    0x00303236,  // face
    0x00E4E4E4,  // glyph
    0x00445A78,  // button
    0x00234C96,  // selection
    0x001C1D20,  // field
    0x00FFFFFF,  // selected text
    0x00A0A0A0,  // underline cursor
    0x00E4E4E4,  // text of a view without a cursor
    80,          // greyed: lighter than the face
};

// The full contrast draws every edge at its strongest; white text on black, black on yellow.
const ThemeLook LOOK_HIGH_CONTRAST = {
    "high contrast",
    255,
    120,
    0x00FFFFFF,  // text
    0x00000000,  // face
    0x00FFFFFF,  // glyph
    0x00000000,  // button
    0x001E1EFF,  // selection
    0x00000000,  // field
    0x00FFFF00,  // selected text
    0x00FFFF00,  // underline cursor
    0x00FFFFFF,  // text of a view without a cursor
    150,         // greyed: lighter than the face
};

static void takeColours(const ThemeLook& look) {
    theme.textColour = look.textColour;
    theme.faceColour = look.faceColour;
    theme.glyphColour = look.glyphColour;
    theme.buttonColour = look.buttonColour;
    theme.selectionColour = look.selectionColour;
    theme.fieldColour = look.fieldColour;
    theme.selectedTextColour = look.selectedTextColour;
    theme.cursorColour = look.cursorColour;
    theme.plainTextColour = look.plainTextColour;
    theme.greyedShade = look.greyedShade;
}

void themeInit(int32_t clearScreen) {
#ifndef NDEBUG
    // contrast 0 is what a program gets that never set the theme: say so once, since every
    // frame then silently loses its shades
    static bool told = false;
    if (theme.contrast == 0 && !told) {
        told = true;
        std::fputs(
            "bevel: themeInit: theme.contrast is 0, so every frame and bevel is drawn in "
            "its base colour and nothing looks raised or sunken; call themeSetStandard() "
            "before themeInit for the standard look, or set theme.contrast\n",
            stderr);
    }
#endif
    const bool utf8 = textGetUtf8() != 0;
    theme.fontHeight = utf8 ? fontCellHeight() : fontHeightForScreen();
    theme.fontWidth = utf8 ? fontCellWidth() : FONT_WIDTH;
    if (theme.customColours == 0) takeColours(LOOK_STANDARD);
    if (clearScreen != 0) {
        screenSetColours(theme.textColour, theme.faceColour);
        screenClear();
    }
}

void themeSetLook(const ThemeLook& look) {
    theme.contrast = look.contrast;
    theme.fadeAlpha = look.fadeAlpha;
    theme.customColours = 1;
    takeColours(look);
}

int32_t fontHeightForScreen() {
    uint32_t height = static_cast<uint32_t>(screenInfo());
    uint32_t rows = static_cast<uint32_t>(screenTextGrid()) >> 16;
    // No text row fits (or no screen is open): no usable cell, rather than a division by zero.
    if (rows == 0) return 0;
    uint32_t r = height / rows;
    if (r < 8) return 0;
    if (r < 14) return 8;
    if (r < 16) return 14;
    return 16;
}

Colour shadeColour(Colour colour, int32_t amount) {
    // Summed in 64 bits so that any int32 amount clamps instead of overflowing.
    auto channel = [&](int shift) {
        int64_t v = static_cast<int64_t>((colour >> shift) & 0xFF) + amount;
        return static_cast<Colour>(std::clamp<int64_t>(v, 0, 255)) << shift;
    };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

int32_t contrastOver(double divisor) {
    // nearbyint in the default rounding mode rounds halves to even.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(theme.contrast) / divisor));
}

}  // namespace bevel
