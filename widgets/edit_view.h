// The edit view: a framed white box showing a window onto its own text buffer, rows lines
// high and columns characters wide, scrolled both ways, with the buffer's cursor drawn as a
// bar or an underline while the view is active. A press moves the cursor to the character
// under the pointer; keys are the business of the gadget that contains the view (the text
// field of widgets/text_field.h).
//
// Geometry, that of a framed text box (widgets/text_box.h): width = columns * 8 + 6, height =
// rows * fontHeight + 6. Text row i (from 0) has
// its top left at (x + 3, y + 3 + fontHeight * i); the buffer's column c (from 1) is drawn at
// x + 3 + (c - leftColumn) * 8. The text is Windows-1252, drawn with drawTextAsTyped: the German
// letters show as they were typed, and every other character too once textSetFullCodePage is on.
//
// Slot layout:
//   params[EDIT_VIEW_COLUMNS]       visible width in character cells
//   params[EDIT_VIEW_ROWS]          visible lines
//   params[EDIT_VIEW_LEFT_COLUMN]   first visible column, from 1
//   params[EDIT_VIEW_TOP_LINE]      line shown in the first row, from 1
//   params[EDIT_VIEW_CURSOR_STYLE]  CURSOR_UNDERLINE or CURSOR_BAR; any other value shows no
//                                   cursor, draws the text black and ignores presses
//   pressed                         exactly 1: the view is active and shows its cursor (set by
//                                   the containing gadget while it has the keyboard focus)
//   textBuffer, ownsTextBuffer 1    the text, made by the constructor and freed with the view
//   images[IMAGE_BACKGROUND]        the saved background
//
//   Constants   EditViewSlot, CursorStyle
//   Make        editViewCreate
//   Scroll      editViewSetLeftColumn, editViewSetTopLine, editViewShowCursorColumn,
//               editViewShowCursorLine
//   Handlers    editViewDraw, editViewEvent (onChange is gadgetIgnore)
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum EditViewSlot : int32_t {
    EDIT_VIEW_COLUMNS = 0,
    EDIT_VIEW_ROWS = 1,
    EDIT_VIEW_LEFT_COLUMN = 2,
    EDIT_VIEW_TOP_LINE = 3,
    EDIT_VIEW_CURSOR_STYLE = 4,
};

enum CursorStyle : int32_t {
    CURSOR_UNDERLINE = 0,  // a light grey bar under the cursor's cell
    CURSOR_BAR = 1,        // a 2-pixel bar in the selection colour across the cell's left edge
};

// --- Make -----------------------------------------------------------------------------------

// A hidden, registered view at (x, y) with an empty buffer, leftColumn 1 and topLine 1;
// columns and rows are cut to what 32-bit coordinates can hold (widgetCellsThatFit). Not
// drawn; null when memory runs out (nothing is left behind).
Gadget* editViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows,
                       int32_t cursorStyle);

// --- Scroll (none of these redraws) ---------------------------------------------------------

void editViewSetLeftColumn(Gadget* view, int32_t column);  // stores leftColumn, unchecked
void editViewSetTopLine(Gadget* view, int32_t line);       // stores topLine, unchecked
int32_t editViewShowCursorColumn(Gadget* view);  // scrolls sideways to the cursor; new leftColumn
// Scrolls vertically to the cursor's line and, while the last line is in view too, pulls the
// view down until the last line sits in the last row; returns the new topLine.
int32_t editViewShowCursorLine(Gadget* view);

// --- Handlers -------------------------------------------------------------------------------

void editViewDraw(Gadget* view);  // frame, white face, visible text and cursor, by state
// A press inside the text area puts the cursor on the character under the pointer (after the
// line's end when right of it, on the last line when below it) and returns 1; a press on the
// margins, a view without a cursor style and every other event return 0.
int32_t editViewEvent(Gadget* view, int32_t event);

}  // namespace bevel
