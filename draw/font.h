// The built-in 8x16 bitmap font, 256 glyphs laid out as code page 437.
#pragma once

#include <cstdint>

namespace bevel {

// Row r of glyph g is FONT_CP437[g][r]; bit 7 is the leftmost pixel.
extern const std::uint8_t FONT_CP437[256][16];

}  // namespace bevel
