// The built-in 8x16 bitmap font in two layouts of 256 glyphs each: code page 437 (drawText)
// and Windows-1252 (drawText1252), both from the same source font.
#pragma once

#include <cstdint>

namespace bevel {

// Row r of glyph g is FONT_CP437[g][r]; bit 7 is the leftmost pixel.
extern const std::uint8_t FONT_CP437[256][16];
// The same for Windows-1252; the control bytes show code page 437's pictures, the five
// undefined bytes a box.
extern const std::uint8_t FONT_WINDOWS_1252[256][16];

}  // namespace bevel
