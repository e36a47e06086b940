// Pictures as PNG files, for the headless display and the tools that keep its frames. Built
// into Bevel::headless with libpng; not installed.
//
//   Files       pngWrite
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// width x height pixels, row by row from the top left, as an opaque RGB PNG at path: each
// pixel's low 24 bits are its red, green and blue, the alpha byte is dropped. Whether the
// whole file was written; false for a size below 1 x 1.
bool pngWrite(const std::string& path, const Colour* pixels, int32_t width, int32_t height);

}  // namespace bevel
