// The plain full-screen view of a text buffer: every line on a fixed grid of character cells,
// an underscore under the cursor's cell. No scrolling, no frame, no colours of its own.
//
//   Grid     CELL_WIDTH, CELL_HEIGHT
//   Drawing  textBufferDraw
#pragma once

#include <cstdint>

#include <bevel/text/text_buffer.h>

namespace bevel {

constexpr int32_t CELL_WIDTH = 8;    // pixel width of one character column
constexpr int32_t CELL_HEIGHT = 16;  // pixels from one line to the next, whatever the theme's font

// Clears the screen and draws the whole buffer from the top left in the display's foreground
// colour, the cursor as "_" one pixel below its cell's top, all in one screen lock. The text is
// Windows-1252, drawn with drawTextAsTyped: its German letters show as typed, and every other
// character too once textSetFullCodePage is on.
// A buffer without lines draws nothing and leaves the screen as it was.
void textBufferDraw(const TextBuffer* buffer);

}  // namespace bevel
