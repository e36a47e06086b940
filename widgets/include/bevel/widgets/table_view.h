// The table view: rows of the program's data in columns under a header row, with a scroll bar
// down its right side and one across its bottom. The table keeps no copy of the data: it asks
// the program for the text of each cell it draws (TableCellFunction), so a table of a million
// rows costs what its visible rows cost. The program says how many rows there are; the table
// keeps its columns (caption, width, alignment), which rows are selected, what is sorted and
// where it is scrolled. Rows and columns count from 0; TABLE_VIEW_NONE (-1) is none.
//
// A press on a row selects it; a press on a header asks for a sort by that column (the table
// only tells the program, which sorts its data and redraws; the header draws the sort's
// triangle); a drag on the edge between two headers resizes the column to its left. With the
// keyboard focus, which a press takes, the keys move as the scrolled list's: Up and Down one
// row, Page Up and Page Down the rows in view, Home and End to the first and the last, the
// table scrolled as little as it takes; Left and Right scroll across by four cells; Enter
// reports the row. In desktop mode (gui/dispatch.h) the selection may hold many rows (unless
// tableViewSetMultiple switched that off): a press with Ctrl turns its row over, one with Shift
// selects from the anchor (the row of the last plain or Ctrl press) to it, a drag selects from
// the anchor to the row under the pointer, Shift with the keys extends from the anchor, Ctrl
// with them moves the cursor alone, Ctrl+Space turns the cursor's row over and Ctrl+A selects
// every row; a double click on a row reports it as Enter does; the wheel scrolls WHEEL_LINES
// rows a step. The cursor row is the one the keys move from, drawn with the focus mark while
// the table has the focus; tableViewGetSelection returns it.
//
// Reports: each event that changes what the program should know returns 1 (and the table is
// the context's changedGadget); tableViewGetChange says what it was: TABLE_CHANGE_SELECTION,
// TABLE_CHANGE_SORT (tableViewGetSortColumn and tableViewGetSortDirection hold the new sort),
// TABLE_CHANGE_COLUMN_WIDTH (tableViewGetChangedColumn names it) or TABLE_CHANGE_ACTIVATE (Enter
// or a double click on the cursor row). Scrolling is not reported.
//
// Geometry, with W x F the theme's font cell (fontWidth x fontHeight), for a table at (x, y),
// width x height (at least TABLE_VIEW_LEAST_SIZE each way):
//   the frame     drawFrame (x, y, width - 15, height - 15, 1): the data area inside it is
//                 ix = x + 1, iy = y + 1, iw = width - 17, ih = height - 17
//   the header    (ix, iy), iw x HEADER, HEADER = F + 6
//   the body      (ix, by), iw x bh, by = iy + HEADER, bh = ih - HEADER; rows ROW = F + 2 high,
//                 rowsInView = bh / ROW whole rows (at least 0); row r (from the top row t) at
//                 y = by + (r - t) * ROW
//   vertical bar  (x + width - 15, y), height - 15 long, values 0 .. rows - 1, a page of
//                 rowsInView: its value is the top row t
//   across bar    (x, y + height - 15), width - 15 long, values 0 .. ceil(total / W) - 1, a page
//                 of iw / W: the data scrolled left by left = min(value * W, max(total - iw, 0))
//                 pixels, total = the sum of the column widths
//   the corner    (x + width - 15, y + height - 15), 15 x 15 in faceColour
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas (each part cut
// to none where the box is too small for it), the bars along the new edges with pages of the
// rows and cells that now fit, the top row and the left kept as far as the new size allows.
// Its natural size (gadgetNaturalSize) is every column across, total + 17 (at least
// TABLE_VIEW_LEAST_SIZE), by the height it was made at; with no columns, the size made at.
// Column c covers cx = ix - left + (the widths of the columns before it) .. cx + width(c) - 1;
// what lies outside ix .. ix + iw - 1 is not drawn. Its text box is cx + 4 .. cx + width - 5:
// a cell's text (and a caption) is cut to the whole cells that fit there and placed at its
// left (TABLE_ALIGN_LEFT), right or centre (the spare pixels halved, rounded down); each of
// its characters is drawn only where its whole cell lies inside both the text box and the
// data area, so a column scrolled half out of view shows the characters still whole.
// The picture:
//   the frame as above; the corner box
//   the header strip: drawFilledBox (ix, iy, iw, HEADER, faceColour) and drawRaisedBevel over
//     it; a header pressed for a sort, while the pointer is on it: its part of the strip inside
//     the bevel (rows iy + 1 .. iy + HEADER - 2) in shadeColour (faceColour, -contrast / 6);
//     each caption in textColour at y = iy + 3; in the sorted column, when it is at least 24
//     wide, the triangle drawArrow (cx + width - 14, iy + HEADER / 2 - 2, 3, ARROW_UP when
//     ascending or ARROW_DOWN, textColour), its 7 x 4 box drawn only when whole in the data
//     area, and that caption's text box then ends 12 pixels sooner; each column's right
//     edge: drawSeparator (cx + width - 2, iy + 3, HEADER - 6, 1) when both its columns are in
//     the data area
//   the body: drawFilledBox (ix, by, iw, bh, fieldColour); a selected row's whole width in
//     selectionColour with its text in selectedTextColour, any other row's text in textColour and,
//     in it, each column's last pixel column (cx + width - 1) in faceColour where it lies in the
//     data area; each text at y = row's y + 1
//   while focused: widgetDrawFocusMark (ix, row's y, iw, ROW) round the cursor row when it is
//     in view, or round the body (ix, by, iw, bh) when there is no cursor row
// Texts are Windows-1252, drawn with drawTextAsTyped (UTF-8 in the UTF-8 text mode, cells as
// textCells counts them). The program's cell text is read only as far as the cells that fit:
// a megabyte in a cell costs what its visible start costs.
//
// Slot layout:
//   params[TABLE_VIEW_ROWS]            how many rows the program has
//   params[TABLE_VIEW_TOP_ROW]         the row at the top of the body, 0 .. rows - rowsInView
//   params[TABLE_VIEW_LEFT]            how far the data is scrolled left, in pixels
//   params[TABLE_VIEW_CURSOR]          the cursor row, or TABLE_VIEW_NONE
//   params[TABLE_VIEW_ANCHOR]          where Shift selects from, or TABLE_VIEW_NONE
//   params[TABLE_VIEW_SORT_COLUMN]     the column the triangle is drawn in, or TABLE_VIEW_NONE
//   params[TABLE_VIEW_SORT_DIRECTION]  TABLE_SORT_ASCENDING or TABLE_SORT_DESCENDING
//   params[TABLE_VIEW_FOCUSED]         1 from taking the keyboard focus to EVENT_BLUR
//   params[TABLE_VIEW_PRESS]           what the left button took hold of: TablePress
//   params[TABLE_VIEW_PRESS_COLUMN]    the header or edge's column of that press
//   params[TABLE_VIEW_PRESS_X]         the pointer's column at the press
//   params[TABLE_VIEW_PRESS_WIDTH]     the width of the column being resized, at the press
//   params[TABLE_VIEW_REPORT]          1 while a change the press made waits to be reported
//   params[TABLE_VIEW_CHANGE]          what the last report was: TableChange
//   params[TABLE_VIEW_CHANGED_COLUMN]  the column of the last column-width report
//   params[TABLE_VIEW_MULTIPLE]        1: many rows may be selected in desktop mode (the default)
//   kindData                           the columns, the selected rows (runs of rows, so a
//                                      selection of every row is one run), the cell function and
//                                      its data, the last click; freed with the table
//   childContext                       owns the two bars
//   children[TABLE_VIEW_VERTICAL_BAR]  the scroll bar down the right side
//   children[TABLE_VIEW_ACROSS_BAR]    the scroll bar across the bottom
//   images[IMAGE_BACKGROUND]           the saved background
//
// Events (tableViewEvent): the mouse events also go on to the bars through one nested poll of
// the child context, and a bar that moved scrolls the table.
//   EVENT_PRESS                 on a row: selects (as above); below the last row: selects
//                               nothing; on a header: drawn pressed; within 3 pixels of a
//                               column's right edge in the header: the resize begins. -1:
//                               takes the keyboard focus, so a change of the selection is
//                               reported with the next event
//   EVENT_HOLD_INSIDE, _OUTSIDE a press on a row: the cursor follows the pointer's row (kept to
//                               the rows in view) and the selection with it; a resize: the
//                               column is the press's width plus the pointer's move, at least
//                               TABLE_COLUMN_LEAST_WIDTH; a header: drawn pressed while the
//                               pointer is on it. 1 when the selection changed, else 0
//   EVENT_CLICK, _RELEASE_OUTSIDE  a header released on itself: the sort is that column,
//                               ascending, or the other way when it was already; 1. A resize
//                               that changed the width: 1. A second click on the same row
//                               within WIDGET_DOUBLE_CLICK seconds (widgets/widget_draw.h) in
//                               desktop mode: 1, activate. A change the press made: 1.
//                               Otherwise 0
//   EVENT_KEY                   the keys above; 1 when the selection changed or for Enter, else 0
//   EVENT_WHEEL                 (desktop mode) scrolls; 0
//   EVENT_FOCUS                 drawn focused; -1: takes the focus
//   EVENT_BLUR                  the focus mark goes; 0
//
//   Constants   TableViewSlot, TableViewChild, TablePress, TableAlign, TableSort, TableChange,
//               TABLE_VIEW_NONE, TABLE_VIEW_LEAST_SIZE, TABLE_COLUMN_LEAST_WIDTH,
//               TABLE_COLUMN_MOST_WIDTH
//   Make        TABLE_VIEW_KIND, TableCellFunction, tableViewCreate, tableViewAddColumn
//   Columns     tableViewColumnCount, tableViewGetColumnWidth, tableViewSetColumnWidth,
//               tableViewColumnAt
//   Rows        tableViewSetRowCount, tableViewGetRowCount, tableViewRowAt, tableViewRowsInView,
//               tableViewGetTopRow, tableViewSetTopRow, tableViewShowRow
//   Selection   tableViewGetSelection, tableViewIsSelected, tableViewSelectedCount,
//               tableViewNextSelected, tableViewSelect, tableViewSelectRange, tableViewSetMultiple
//   Sort        tableViewSetSort, tableViewGetSortColumn, tableViewGetSortDirection
//   Reports     tableViewGetChange, tableViewGetChangedColumn
//   Handlers    tableViewDraw (also onChange), tableViewEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum TableViewSlot : int32_t {
    TABLE_VIEW_ROWS = 0,
    TABLE_VIEW_TOP_ROW = 1,
    TABLE_VIEW_LEFT = 2,
    TABLE_VIEW_CURSOR = 3,
    TABLE_VIEW_ANCHOR = 4,
    TABLE_VIEW_SORT_COLUMN = 5,
    TABLE_VIEW_SORT_DIRECTION = 6,
    TABLE_VIEW_FOCUSED = 7,
    TABLE_VIEW_PRESS = 8,
    TABLE_VIEW_PRESS_COLUMN = 9,
    TABLE_VIEW_PRESS_X = 10,
    TABLE_VIEW_PRESS_WIDTH = 11,
    TABLE_VIEW_REPORT = 12,
    TABLE_VIEW_CHANGE = 13,
    TABLE_VIEW_CHANGED_COLUMN = 14,
    TABLE_VIEW_MULTIPLE = 15,
};

enum TableViewChild : int32_t {
    TABLE_VIEW_VERTICAL_BAR = 0,
    TABLE_VIEW_ACROSS_BAR = 1,
};

// What the left button took hold of (params[TABLE_VIEW_PRESS]).
enum TablePress : int32_t {
    TABLE_PRESS_NONE = 0,    // nothing of the table's own: a bar, or no press
    TABLE_PRESS_ROW = 1,     // the body
    TABLE_PRESS_HEADER = 2,  // a header, for a sort
    TABLE_PRESS_EDGE = 3,    // a column's right edge, for a resize
};

// Where a column's texts sit in their text box.
enum TableAlign : int32_t {
    TABLE_ALIGN_LEFT = 0,
    TABLE_ALIGN_RIGHT = 1,
    TABLE_ALIGN_CENTRE = 2,
};

// Which way a column is sorted.
enum TableSort : int32_t {
    TABLE_SORT_ASCENDING = 1,   // the triangle points up
    TABLE_SORT_DESCENDING = 2,  // the triangle points down
};

// What the last report of the table was (tableViewGetChange).
enum TableChange : int32_t {
    TABLE_CHANGE_NONE = 0,          // no report yet
    TABLE_CHANGE_SELECTION = 1,     // the selected rows or the cursor row changed
    TABLE_CHANGE_SORT = 2,          // a header was clicked: sort by tableViewGetSortColumn
    TABLE_CHANGE_COLUMN_WIDTH = 3,  // tableViewGetChangedColumn was resized
    TABLE_CHANGE_ACTIVATE = 4,      // Enter, or a double click, on the cursor row
};

constexpr int32_t TABLE_VIEW_NONE = -1;               // no row, no column
constexpr int32_t TABLE_VIEW_LEAST_SIZE = 63;         // a table is at least this wide and high
constexpr int32_t TABLE_COLUMN_LEAST_WIDTH = 8;       // a column is at least this wide
constexpr int32_t TABLE_COLUMN_MOST_WIDTH = 1 << 20;  // and at most this

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind TABLE_VIEW_KIND;  // "table view"; every function below expects one

// The text of the cell at row, column (from 0), or null for an empty cell. The table reads it
// at once and keeps nothing, so the text need live only until the program's next change.
using TableCellFunction = const char* (*)(void* data, int32_t row, int32_t column);

// A hidden, registered table at (x, y), width x height (raised to TABLE_VIEW_LEAST_SIZE and
// cut so its far edges have 32-bit coordinates), with no columns and no rows, asking cell (with
// data) for its texts; a null cell leaves every cell empty. Not drawn; null when memory runs out
// (nothing is left behind).
Gadget* tableViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                        TableCellFunction cell, void* data);
// A column at the right end, width pixels wide (pulled into the range from
// TABLE_COLUMN_LEAST_WIDTH to TABLE_COLUMN_MOST_WIDTH), its texts placed by align (TableAlign;
// another value is TABLE_ALIGN_LEFT). Not drawn; false, and no column added, when memory runs out.
bool tableViewAddColumn(Gadget* table, const std::string& caption, int32_t width, int32_t align);

// --- Columns --------------------------------------------------------------------------------

int32_t tableViewColumnCount(const Gadget* table);                     // how many columns
int32_t tableViewGetColumnWidth(const Gadget* table, int32_t column);  // 0 for no such column
// The width pulled into its range; the across bar follows; redrawn. Not reported.
void tableViewSetColumnWidth(Gadget* table, int32_t column, int32_t width);
// The column under window column mouseX in the data area, or TABLE_VIEW_NONE.
int32_t tableViewColumnAt(const Gadget* table, int32_t mouseX);

// --- Rows -----------------------------------------------------------------------------------

// How many rows the program has now (below 0: none). Selected rows, the cursor, the anchor
// and the top row past the new end are let go; the bar follows; redrawn. Not reported.
void tableViewSetRowCount(Gadget* table, int32_t rows);
int32_t tableViewGetRowCount(const Gadget* table);
// The row drawn under window row mouseY in the body, or TABLE_VIEW_NONE (the header, below
// the last row, off the body).
int32_t tableViewRowAt(const Gadget* table, int32_t mouseY);
int32_t tableViewRowsInView(const Gadget* table);     // the whole rows the body shows
int32_t tableViewGetTopRow(const Gadget* table);      // the row at the top of the body
void tableViewSetTopRow(Gadget* table, int32_t row);  // kept to 0 .. rows - rowsInView; redrawn
// Scrolls as little as it takes to show the row whole; redrawn when it scrolled.
void tableViewShowRow(Gadget* table, int32_t row);

// --- Selection (none of these report) ------------------------------------------------------

int32_t tableViewGetSelection(const Gadget* table);          // the cursor row, or TABLE_VIEW_NONE
bool tableViewIsSelected(const Gadget* table, int32_t row);  // false for no such row
int64_t tableViewSelectedCount(const Gadget* table);         // how many rows are selected
// The first selected row after `after` (TABLE_VIEW_NONE: from the start), or TABLE_VIEW_NONE.
int32_t tableViewNextSelected(const Gadget* table, int32_t after);
// Selects that row alone (TABLE_VIEW_NONE or a row out of range: none) and makes it the cursor
// and the anchor; shown whole; redrawn.
void tableViewSelect(Gadget* table, int32_t row);
// Selects first .. last (in either order, cut to the rows there are) as well as what was
// selected (add nonzero) or instead of it; the cursor goes to last; redrawn. Without room for
// the run, the selection stays as it was. With tableViewSetMultiple off, last alone instead.
void tableViewSelectRange(Gadget* table, int32_t first, int32_t last, int32_t add);
// Nonzero (the default): many rows may be selected in desktop mode; 0: one at most (the
// selection is cut to the cursor row).
void tableViewSetMultiple(Gadget* table, int32_t on);

// --- Sort (the triangle only: the program sorts its rows) -----------------------------------

// The column the triangle is drawn in (TABLE_VIEW_NONE: none) and its direction (TableSort;
// another value is TABLE_SORT_ASCENDING); redrawn. Not reported.
void tableViewSetSort(Gadget* table, int32_t column, int32_t direction);
int32_t tableViewGetSortColumn(const Gadget* table);
int32_t tableViewGetSortDirection(const Gadget* table);

// --- Reports --------------------------------------------------------------------------------

int32_t tableViewGetChange(const Gadget* table);         // TableChange of the last report
int32_t tableViewGetChangedColumn(const Gadget* table);  // the column of the last width report

// --- Handlers -------------------------------------------------------------------------------

// Frame, header, the rows in view, focus mark, by state (the bars are parts); also onChange,
// which a program calls through gadgetNotifyChange after its data changed.
void tableViewDraw(Gadget* table);
int32_t tableViewEvent(Gadget* table, int32_t event);  // see the table above

}  // namespace bevel
