// A program's text in a box of cells, as the table's cells and the tree's captions draw it: cut
// to the whole cells that fit the box, placed in it, and each character drawn only where its
// whole cell lies inside the part of the view that is shown. Only as much of the text is read
// as could fit, so a megabyte in one costs what its visible start costs. Private to the
// library.
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// Where a text may go on the screen, and what of it is shown.
struct CellTextBox {
    int64_t left, right;          // the box: columns left .. right - 1
    int64_t clipLeft, clipRight;  // the view: columns clipLeft .. clipRight - 1
};

// Where in the box the text sits.
enum CellTextAlign : int32_t {
    CELL_TEXT_LEFT = 0,    // at the box's left
    CELL_TEXT_RIGHT = 1,   // at its right
    CELL_TEXT_CENTRE = 2,  // in its middle, the spare pixels halved and rounded down
};

// Draws text (null: nothing) at row y as told above, in the theme's font cell, with ink; the
// characters are Windows-1252 bytes, or UTF-8 in the UTF-8 text mode.
void cellTextDraw(const CellTextBox& box, int32_t y, const char* text, int32_t align, Colour ink);
// The text (null: "") as a screen reader is told it, UTF-8, read no further than its first
// CELL_TEXT_NAME_BYTES bytes (cut at a character's start), so a megabyte in a cell costs no
// more to describe than a line of it.
std::string cellTextName(const char* text);
constexpr size_t CELL_TEXT_NAME_BYTES = 4096;

}  // namespace bevel
