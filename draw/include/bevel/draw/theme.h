// The process-wide theme: base colours, the contrast every shade is derived from, the fade of
// disabled gadgets and the font cell, plus the one colour-shading rule.
//
// The font cell is the one place every kind and layout reads its text cells from: fontWidth x
// fontHeight. With Windows-1252 text it is 8 x fontHeightForScreen(); in the UTF-8 text mode
// (draw/utf8.h) it is the cell of the font size set, fontCellWidth() x fontCellHeight().
//
// A program sets contrast, fadeAlpha and customColours, opens the screen, then calls
// themeInit once; afterwards the toolkit only reads the theme. All three start at 0, which
// draws every frame and bevel in its base colour, flat: themeSetStandard sets the standard
// look instead (contrast THEME_STANDARD_CONTRAST, fadeAlpha THEME_STANDARD_FADE_ALPHA, the
// default colours), which every program here uses:
//
//     themeSetStandard();
//     screenOpen(640, 480, 32);
//     themeInit(1);
//
// In a build without NDEBUG, themeInit with contrast 0 says on standard error, the first time,
// why nothing will look raised or sunken.
//
// Looks: a ThemeLook is a complete palette (every colour a kind draws with, and the contrast
// and fade it shades by). LOOK_STANDARD is the theme of the record's defaults; LOOK_DARK and
// LOOK_HIGH_CONTRAST are the others. themeSetLook puts one into the theme; a program may
// switch at any time, then redraws what it shows (themeInit(1), its own drawing, then
// guiRedrawAll of gui/gadget.h and its menu bar). In LOOK_DARK and LOOK_HIGH_CONTRAST every
// text a kind draws has at least 4.5:1 of WCAG's contrast against what it is drawn on.
//
//   Record      Theme, theme
//   Setup       THEME_STANDARD_CONTRAST, THEME_STANDARD_FADE_ALPHA, themeSetStandard,
//               themeInit, fontHeightForScreen
//   Looks       ThemeLook, LOOK_STANDARD, LOOK_DARK, LOOK_HIGH_CONTRAST, themeSetLook
//   Shading     shadeColour, contrastOver
#pragma once

#include <cstdint>

#include <bevel/draw/display.h>

namespace bevel {

// The look every gadget is drawn in: the one record, theme, that the program sets up.
struct Theme {
    int32_t contrast;        // shading unit; every shade amount is derived from it
    int32_t fadeAlpha;       // 0..255, blend of the saved background over a disabled gadget
    int32_t customColours;   // nonzero: themeInit keeps the colours the program (or a look) set
    int32_t fontHeight;      // font cell height in pixels: 0, 8, 14 or 16; the size's in UTF-8
    Colour textColour;       // text; the screen's foreground
    Colour faceColour;       // gadget faces; the screen's background; base of frame shades
    Colour glyphColour;      // arrow glyphs on buttons
    Colour buttonColour;     // faces of buttons and scroll thumbs
    Colour selectionColour;  // the selected row of a list; the text cursor bar
    int32_t fontWidth = FONT_WIDTH;  // font cell width in pixels: 8; the size's in UTF-8
    // the rest of a look's palette; themeInit sets them with the five colours
    Colour fieldColour = 0x00FFFFFF;         // face of framed text boxes and of unheld marks
    Colour selectedTextColour = 0x00FFFFFF;  // text on selectionColour
    Colour cursorColour = 0x00EEEEEE;        // the edit view's underline cursor
    Colour plainTextColour = 0x00000000;     // text of an edit view that shows no cursor
    int32_t greyedShade = -96;  // a disabled menu entry: shadeColour(faceColour, greyedShade)
};

extern Theme
    theme;  // the one theme, all zero (fontWidth 8) until the program and themeInit fill it

constexpr int32_t THEME_STANDARD_CONTRAST = 128;    // the standard look's contrast
constexpr int32_t THEME_STANDARD_FADE_ALPHA = 168;  // ... and its fade of disabled gadgets
// contrast := THEME_STANDARD_CONTRAST, fadeAlpha := THEME_STANDARD_FADE_ALPHA, customColours
// := 0; nothing else (themeInit follows, as for any theme, with LOOK_STANDARD's colours).
void themeSetStandard();
// Sets the font cell, the standard look's colours unless customColours, and with clearScreen
// nonzero makes them the screen colours and clears the screen to faceColour. Needs an open
// screen. A program that changed the UTF-8 font's size calls it again (themeInit(0)) for the
// new cell.
void themeInit(int32_t clearScreen);
int32_t fontHeightForScreen();  // cell height for the screen's height and text rows: 0, 8, 14, 16

// --- Looks ----------------------------------------------------------------------------------

// A named palette: what themeSetLook puts into the theme.
struct ThemeLook {
    const char* name;           // "standard", "dark", "high contrast"
    int32_t contrast;           // for the theme's contrast
    int32_t fadeAlpha;          // for the theme's fadeAlpha
    Colour textColour;          // for the theme's textColour
    Colour faceColour;          // for the theme's faceColour
    Colour glyphColour;         // for the theme's glyphColour
    Colour buttonColour;        // for the theme's buttonColour
    Colour selectionColour;     // for the theme's selectionColour
    Colour fieldColour;         // for the theme's fieldColour
    Colour selectedTextColour;  // for the theme's selectedTextColour
    Colour cursorColour;        // for the theme's cursorColour
    Colour plainTextColour;     // for the theme's plainTextColour
    int32_t greyedShade;        // for the theme's greyedShade
};

// The look the record defaults and themeInit give (black on light grey, blue selection) at
// THEME_STANDARD_CONTRAST and THEME_STANDARD_FADE_ALPHA: pixel for pixel what
// themeSetStandard gives.
extern const ThemeLook LOOK_STANDARD;
extern const ThemeLook LOOK_DARK;           // light grey text on dark grey, a muted blue
extern const ThemeLook LOOK_HIGH_CONTRAST;  // white on black, yellow marks, the strongest edges
// The theme takes the look's contrast, fade and colours, and customColours := 1, so that a
// themeInit afterwards keeps them. Draws nothing: themeInit(1) clears the screen in them.
void themeSetLook(const ThemeLook& look);

// --- Shading --------------------------------------------------------------------------------

// R, G and B of colour each moved by amount and clamped to 0..255; alpha becomes 0xFF.
Colour shadeColour(Colour colour, int32_t amount);
// contrast / divisor rounded to the nearest integer, ties to even; -contrastOver(d) is -c/d,
// since rounding to even is symmetric about zero.
int32_t contrastOver(double divisor);

}  // namespace bevel
