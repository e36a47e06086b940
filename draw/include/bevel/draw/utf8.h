// The UTF-8 text mode: one switch for the whole program that makes every text Bevel holds
// UTF-8, and what such text needs: its characters, the cells they take, a font for the Basic
// Multilingual Plane in nine sizes, and drawing.
//
// Off (the default) Bevel is as it always was: every text is Windows-1252 bytes and a byte is
// one cell of the built-in 8x16 font (draw/glyphs.h). textSetUtf8(1) switches on, for the
// whole program:
//   - Characters. A character is one code point's UTF-8 sequence. A byte that begins no
//     well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a value
//     beyond U+10FFFF, a sequence cut short by the end of the text) is a character of its own:
//     it is drawn as the replacement glyph and kept as it is. NUL is a character like any
//     other, drawn blank.
//   - Columns. The text buffer counts columns in characters: column c is the position before
//     the c-th character of its line (text/text_buffer.h). That is the column a program reads
//     and sets; cells are only how the characters are drawn.
//   - Cells. East Asian Wide and Fullwidth characters take 2 cells, and so do those whose only
//     glyph is one of Unifont's 16 pixels across (Ethiopic, Canadian syllabics, most Indic
//     letters: a glyph is never cut); the non-spacing and enclosing marks (Mn, Me) take none
//     and are drawn over the character before them; every other character, and each
//     malformed byte, takes 1. textCells and textCellsFit measure in them.
//   - The font. The text views draw through drawTextUtf8 (drawTextAsTyped switches to it):
//     Terminus Font for the 1325 characters it has, GNU Unifont for the rest of the plane once
//     the program links Bevel::unifont and calls fontUseUnifont (draw/unifont.h), and a box
//     for what neither has (code points beyond U+FFFF among them).
//   - Sizes. fontSetSize picks one of FONT_SIZES; themeInit makes theme.fontWidth and
//     theme.fontHeight that size's cell (draw/theme.h), the cell every kind lays itself out in.
// A program switches the mode on once, before themeInit and before it makes its gadgets (they
// take their size when made), and off before it ends if anything runs after it in the process.
// Without the call nothing of this runs: the Windows-1252 path is the one it always was.
//
//   Switch      textSetUtf8, textGetUtf8
//   Characters  UTF8_MALFORMED, Utf8Character, utf8At, utf8Before, utf8Encode, utf8IsValid,
//               utf8FromWindows1252, utf8ToWindows1252
//   Cells       characterCells, textCharacters, textCells, textCharacterOffset, textCellsFit
//   Font        FONT_SIZES, FONT_SIZE_DEFAULT, fontSetSize, fontGetSize, fontStepSize,
//               fontCellWidth, fontCellHeight, fontHasGlyph
//   Drawing     drawTextUtf8
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// --- Switch ---------------------------------------------------------------------------------

void textSetUtf8(int32_t on);  // the whole program's texts are UTF-8 (on) or Windows-1252
int32_t textGetUtf8();         // 1 while on, else 0

// --- Characters (UTF-8 whatever the switch) -------------------------------------------------

constexpr int32_t UTF8_MALFORMED = -1;  // the code of a byte that begins no well-formed sequence

// One character of a UTF-8 text, as utf8At reads it.
struct Utf8Character {
    int32_t code;    // the code point, or UTF8_MALFORMED
    int32_t length;  // its bytes, 1 to 4; 1 for a malformed byte
};

// The character that begins at byte at (below text.size()); {UTF8_MALFORMED, 1} past the end.
Utf8Character utf8At(const std::string& text, size_t at);
// Where the character that ends at byte at begins (0 for at 0): the same boundaries utf8At
// finds walking forwards from the start.
size_t utf8Before(const std::string& text, size_t at);
std::string utf8Encode(
    int32_t code);  // the code point's bytes; "" for a surrogate or above U+10FFFF
bool utf8IsValid(const std::string& text);  // no malformed byte
// Windows-1252 bytes as UTF-8, each byte one character, the five bytes Windows-1252 leaves
// undefined as the control characters of the same number (U+0081 ...), so that nothing is lost.
std::string utf8FromWindows1252(const std::string& bytes);
// The way back, exactly: false (and *bytes as far as it got) at the first character that has
// no byte of Windows-1252, or a malformed byte.
bool utf8ToWindows1252(const std::string& utf8, std::string* bytes);

// --- Cells (in the mode the switch is in: a byte is a character and a cell while it is off) --

// Cells of a code point: 0 for Mn and Me, 2 for East Asian Wide and Fullwidth and for a
// character whose only glyph is 16 pixels wide, else 1; UTF8_MALFORMED takes 1. O(1), from a
// table made of the Unicode Character Database 15.0 and Unifont's glyph widths.
int32_t characterCells(int32_t code);
int64_t textCharacters(const std::string& text);  // characters: bytes while the mode is off
int64_t textCells(const std::string& text);       // cells: bytes while the mode is off
// The byte where character n (from 0) begins; text.size() for n at or past the end.
size_t textCharacterOffset(const std::string& text, int64_t n);
// The bytes of the longest start of the text that takes at most cells cells, whole characters
// only, the marks after its last character included.
size_t textCellsFit(const std::string& text, int64_t cells);

// --- Font (the UTF-8 mode's; the Windows-1252 font stays 8x16) -------------------------------

constexpr int32_t FONT_SIZES[] = {12, 14, 16, 18, 20, 22, 24, 28, 32};  // pixel heights
constexpr int32_t FONT_SIZE_DEFAULT = 16;  // 8x16 cells, as the Windows-1252 font's
// The size drawTextUtf8 draws in, kept across screenOpen and screenClose; false, and nothing
// changed, for a size not in FONT_SIZES. Cells are 6x12, 8x14, 8x16, 10x18, 10x20, 11x22,
// 12x24, 14x28 and 16x32. Unifont's 16-pixel glyphs are drawn at the largest whole multiple
// that fits the cell (twice at 32, once from 16 to 28), on the baseline where they fit and
// centred, cut to the character's cells, where they do not (at 12 and 14).
bool fontSetSize(int32_t pixels);
int32_t fontGetSize();
int32_t fontStepSize(int32_t pixels,
                     int32_t steps);  // steps sizes up (or down), kept in FONT_SIZES
int32_t fontCellWidth();              // of the size set
int32_t fontCellHeight();             // likewise
// Whether a code point has a glyph of its own in the fonts installed (else it shows a box).
bool fontHasGlyph(int32_t code);

// --- Drawing --------------------------------------------------------------------------------

// UTF-8 text in the size set, whatever the switch: each character in its cells from (x, y) =
// the first cell's top left, fontCellWidth apart; a mark over the cells of the character
// before it (over the first cell when it begins the text); only the glyphs' pixels are
// written, in the foreground colour or the colour given. Control characters show code page
// 437's pictures, as drawText1252 does, and a malformed byte the replacement glyph.
void drawTextUtf8(int32_t x, int32_t y, const std::string& text);
void drawTextUtf8(int32_t x, int32_t y, const std::string& text, Colour colour);

}  // namespace bevel
