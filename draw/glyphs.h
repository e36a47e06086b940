// Small fixed pictures drawn pixel by pixel, and the German letters between the programs'
// Windows-1252 text and the built-in font's code page 437.
//
// (x, y) is the top-left corner of the glyph's cell. Like the frame primitives, the glyphs
// draw on the screen, lock nothing and return nothing; shades come from the theme.
//
//   Glyphs      drawArrow, drawRing, drawBall, drawCheckMark, drawMagnifier
//   Code page   textToFontCodePage, textFromFontCodePage
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

enum ArrowDirection : int32_t {
    ARROW_LEFT = 0,   // point at the left
    ARROW_RIGHT = 1,  // point at the right
    ARROW_UP = 2,     // point at the top
    ARROW_DOWN = 3,   // point at the bottom
};

// Solid triangle n + 1 deep and 2n + 1 across, pointing the given way; nothing for n < 0 or
// an unknown direction, the pixel (x, y) for n = 0.
void drawArrow(int32_t x, int32_t y, int32_t n, int32_t direction, Colour colour);
void drawRing(int32_t x, int32_t y);                   // 12 x 12 sunken circle in face shades
void drawBall(int32_t x, int32_t y, Colour colour);    // 8 x 8 round dot, lit from the top left
void drawCheckMark(int32_t x, int32_t y, Colour colour);  // 8 x 8 tick
void drawMagnifier(int32_t x, int32_t y, int32_t plus);   // 11 x 11 black lens with minus, or plus
std::string textToFontCodePage(const std::string& text);    // copy, ä ö ü Ä Ö Ü ß as code page 437
std::string textFromFontCodePage(const std::string& text);  // copy, those letters back to 1252

}  // namespace bevel
