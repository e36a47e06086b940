// Small fixed pictures drawn pixel by pixel, the German letters between the programs'
// Windows-1252 text and the built-in font's code page 437, and Windows-1252 text to and from
// the UTF-8 of the rest of the world.
//
// (x, y) is the top-left corner of the glyph's cell. Like the frame primitives, the glyphs
// draw on the screen, lock nothing and return nothing; shades come from the theme.
//
//   Glyphs      drawArrow, drawRing, drawBall, drawCheckMark, drawMagnifier
//   Code page   textToFontCodePage, textFromFontCodePage, textFromUtf8, textToUtf8
//   View text   drawTextAsTyped, textSetFullCodePage, textGetFullCodePage
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// Where an arrow points (drawArrow, the arrow buttons).
enum ArrowDirection : int32_t {
    ARROW_LEFT = 0,   // point at the left
    ARROW_RIGHT = 1,  // point at the right
    ARROW_UP = 2,     // point at the top
    ARROW_DOWN = 3,   // point at the bottom
};

// Solid triangle n + 1 deep and 2n + 1 across, pointing the given way; nothing for n < 0 or
// an unknown direction, the pixel (x, y) for n = 0.
void drawArrow(int32_t x, int32_t y, int32_t n, int32_t direction, Colour colour);
void drawRing(int32_t x, int32_t y);                      // 12 x 12 sunken circle in face shades
void drawBall(int32_t x, int32_t y, Colour colour);       // 8 x 8 round dot, lit from the top left
void drawCheckMark(int32_t x, int32_t y, Colour colour);  // 8 x 8 tick
void drawMagnifier(int32_t x, int32_t y, int32_t plus);   // 11 x 11 black lens with minus, or plus
std::string textToFontCodePage(const std::string& text);  // copy, ä ö ü Ä Ö Ü ß as code page 437
std::string textFromFontCodePage(const std::string& text);  // copy, those letters back to 1252
// UTF-8 to Windows-1252: each character without a Windows-1252 byte, and each byte of a
// malformed sequence, becomes "?"; control characters and NUL pass unchanged.
std::string textFromUtf8(const std::string& utf8);
// Windows-1252 to UTF-8; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become "?".
std::string textToUtf8(const std::string& text);

// --- View text ------------------------------------------------------------------------------

// How the text views (plain view, list view, edit view, text field, captions) draw the
// Windows-1252 text they hold. By default through textToFontCodePage and drawText, as they
// always did: ASCII and the German letters show as typed, the other high bytes as code page
// 437 has them. After textSetFullCodePage(1) with drawText1252: every printable character
// shows as itself. One setting for the whole program (guiSetDesktopMode switches it).
// In the UTF-8 text mode (draw/utf8.h) the text is UTF-8 and drawn with drawTextUtf8 instead.
void drawTextAsTyped(int32_t x, int32_t y, const std::string& text);  // foreground colour
void drawTextAsTyped(int32_t x, int32_t y, const std::string& text, Colour colour);
void textSetFullCodePage(int32_t on);
int32_t textGetFullCodePage();  // 1 while on, else 0

}  // namespace bevel
