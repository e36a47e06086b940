// Reading text back off the screen: whether a text is drawn at a place in black ink, one
// Windows-1252 glyph of the built-in font a cell, as the text views and the message box draw
// it in desktop mode.
//
//   Text        drawnAt
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include "font.h"

namespace bevel {

// "" when the text is drawn from (x, y) in black, one Windows-1252 glyph a cell; else which cell
// differs.
inline std::string drawnAt(int32_t x, int32_t y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        for (int32_t r = 0; r < 16; ++r)
            for (int32_t c = 0; c < 8; ++c) {
                const bool ink =
                    (FONT_WINDOWS_1252[static_cast<unsigned char>(text[i])][r] >> (7 - c)) & 1;
                const Colour got = getPixel(x + 8 * static_cast<int32_t>(i) + c, y + r);
                if (ink != (got == 0x00000000)) return "cell " + std::to_string(i) + " differs";
            }
    return "";
}

}  // namespace bevel
