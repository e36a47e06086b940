// The framed text box that every kind showing text in cells is drawn in: a one-pixel sunken
// frame around a face in the theme's fieldColour (white in the standard look), with the text
// TEXT_BOX_INSET pixels inside the gadget's edge on a grid of cells theme.fontWidth wide and
// theme.fontHeight high (8 x fontHeight but in the UTF-8 text mode, where the cell is that of
// the font's size). The list view, the edit view, the
// text field and the scrolled list take their size, the cell under the pointer and their frame
// from here.
//
// Geometry for columns x rows: width = columns * fontWidth + 6, height = rows * fontHeight + 6
// (the theme's cell when the box is made). Text row r (from 0) has its top at
// y + 3 + fontHeight * r, cell c (from 0) its left at x + 3 + fontWidth * c.
//
//   Constants   TEXT_BOX_INSET, TEXT_BOX_FACE
//   Size        TextBoxSize, textBoxSize, textBoxFit
//   Pointer     textBoxRowAt, textBoxCellAt
//   Drawing     textBoxDrawFrame
#pragma once

#include <cstdint>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

constexpr int32_t TEXT_BOX_INSET = 3;       // from the gadget's edge to the text: frame and gap
constexpr Colour TEXT_BOX_FACE = 0xFFFFFF;  // the standard look's fieldColour: white

// --- Size -----------------------------------------------------------------------------------

// A framed text box's cells and pixels, as textBoxSize works them out.
struct TextBoxSize {
    int32_t columns;  // the cell counts, cut to what fits (see textBoxSize)
    int32_t rows;     // as columns
    int32_t width;    // columns * fontWidth + 6
    int32_t height;   // rows * fontHeight + 6
};

// The box of columns x rows cells at (x, y). The counts are cut (widgetCellsThatFit) so that
// the box, and extraWidth and extraHeight pixels more to its right and below it, still end at
// 32-bit coordinates; counts that fit come back unchanged.
TextBoxSize textBoxSize(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t extraWidth = 0,
                        int32_t extraHeight = 0);
// The most cells whose box, with extraWidth and extraHeight pixels more for parts beside it,
// fits in width x height: columns = (width - extraWidth - 6) / fontWidth, rows = (height -
// extraHeight - 6) / fontHeight, none below 0 (and none while the cell is 0); the box's size is
// their formula, cut to width - extraWidth and height - extraHeight when even no cells fit.
TextBoxSize textBoxFit(int32_t width, int32_t height, int32_t extraWidth = 0,
                       int32_t extraHeight = 0);

// --- Pointer --------------------------------------------------------------------------------

// The text row (from 0) under window row mouseY, or -1 on the frame and margins, and while
// the theme's fontHeight is 0.
int32_t textBoxRowAt(const Gadget* box, int32_t mouseY);
// The cell (from 0) under window column mouseX, or -1 on the frame and margins.
int32_t textBoxCellAt(const Gadget* box, int32_t mouseX);

// --- Drawing --------------------------------------------------------------------------------

void textBoxDrawFrame(const Gadget* box);  // the sunken frame and the field face inside it

}  // namespace bevel
