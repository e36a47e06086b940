// Layout as data: rows, columns and grids of cells that hand every gadget its box, so that a
// program says what goes beside what and the window's size says where.
//
// A Layout is one plain record, and a tree of them is the whole layout: a row, a column or a
// grid holds its cells by value, and each cell is a gadget, a fixed space or a box of its own,
// nested to any depth. A box may also have a gadget of its own, drawn behind its cells (a group
// box): that gadget gets the box's whole rectangle, the cells the part inside the padding.
// layoutApply computes every rectangle and moves the gadgets there (gui/gadget.h,
// gadgetSetBoundsList); layoutCompute gives the rectangles alone. It lives in gui because it
// needs only the gadget record, gadgetSetBounds and gadgetNaturalSize, and knows no kind: a
// program's own kinds are laid out like the toolkit's.
//
// The rules, all in integers, so the same layout in the same box always gives the same
// rectangles, on every machine:
//
// Tracks. A row is one track per cell across and one track down; a column one track per cell
// down and one across; a grid has the columns and rows its cells reach (column + columnSpan,
// row + rowSpan; counted from 0). A cell of a row or column spans its one track.
//
// Natural sizes. A gadget's is gadgetNaturalSize, a space's its width and height, a box's the
// sum of its tracks' natural lengths, the spacing between them and its padding, each way; a
// width or height above 0 on the cell replaces its natural width or height. A track's natural
// length is the largest of the cells that lie in it alone (0 for none); then each cell that
// spans several tracks, in the order of the cells, and needs more than they and the spacing
// between them give, has the difference shared among them (the rule of shares below, by their
// stretch, or evenly when none of them stretches).
//
// Room. Along each axis the room for the tracks is the box's length less its padding and the
// spacing between its tracks (0 when that leaves nothing). When the room holds the tracks'
// natural lengths, each track gets its natural length and its share of the spare pixels by
// stretch; when no track stretches the spare pixels stay empty after the last track. When the
// room is short, track i gets floor(natural_i * room / total natural), and the pixels that
// leaves over go one each to the tracks still below their natural length, first to last.
//
// Shares. An amount shared by weights w_i gives track i floor(amount * w_i / sum of w), and the
// pixels that leaves over go one each to the tracks of nonzero weight, first to last: the
// leftover pixels go to the first stretching tracks. The stretch of a row's or column's track
// is its cell's stretch; across a row or column the one track takes all the room; a grid's
// column and row stretches are its columnStretch and rowStretch (0 where they end).
//
// Places. The first track starts at the box's start plus its padding, each further one the
// spacing after the previous one's end; none starts or ends past the box's end. A cell's slot
// is the tracks it spans, from the first's start to the last's end. Within its slot, on each
// axis, ALIGN_FILL takes the whole slot; ALIGN_START, ALIGN_CENTRE and ALIGN_END take the
// cell's natural length (at most the slot's) at the slot's start, at start + (slot - length)
// / 2 rounded down, or at its end. The layout itself fills the box it is applied to.
//
// Bad input has a stated result: a box, a padding, a spacing, a space or a stretch below 0
// counts as 0; a box whose far edge (x + width) would pass INT32_MAX ends there; a grid cell at a
// negative place, with a span below 1, reaching past LAYOUT_GRID_LIMIT, or on a place an
// earlier cell of its grid holds, gets no room (a 0 x 0 rectangle at its box's top left). So
// no two cells of a box overlap and every cell lies inside its box, whatever the input.
// A gadget whose kind takes only the cells that fit (gui/gadget.h, Bounds) may end up smaller
// than its rectangle, at its top left.
//
//   Constants   LayoutKind, LayoutAlign, LAYOUT_GRID_LIMIT
//   Records     Layout, LayoutRect
//   Make        layoutRow, layoutColumn, layoutGrid, layoutGadget, layoutSpace, layoutAdd,
//               layoutAddAt
//   Compute     layoutNaturalSize, layoutCompute, layoutApply
#pragma once

#include <cstdint>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

// --- Constants ------------------------------------------------------------------------------

// What a cell of a layout is.
enum LayoutKind : int32_t {
    LAYOUT_SPACE = 0,   // a fixed space: width x height, nothing in it
    LAYOUT_GADGET = 1,  // one gadget
    LAYOUT_ROW = 2,     // cells left to right
    LAYOUT_COLUMN = 3,  // cells top to bottom
    LAYOUT_GRID = 4,    // cells at columns and rows, spanning some
};

// Where a cell lies in its slot.
enum LayoutAlign : int32_t {
    ALIGN_FILL = 0,    // the whole slot
    ALIGN_START = 1,   // the natural length at the slot's left or top
    ALIGN_CENTRE = 2,  // ... in its middle, rounded towards the start
    ALIGN_END = 3,     // ... at its right or bottom; any other value counts as ALIGN_FILL
};

constexpr int32_t LAYOUT_GRID_LIMIT = 1024;  // columns and rows a grid may have

// --- Records --------------------------------------------------------------------------------

// One cell, and for a row, a column or a grid also the box holding the cells in `cells`.
struct Layout {
    int32_t kind = LAYOUT_SPACE;  // LayoutKind
    Gadget* gadget = nullptr;     // a LAYOUT_GADGET's gadget; of a box: drawn behind its cells
    int32_t width = 0;            // above 0: the width asked for instead of the natural one; a
    int32_t height = 0;           // space's size. Likewise the height
    // how the cell sits in the box holding it
    int32_t stretch = 0;                  // in a row or column: its weight in the spare length
    int32_t alignX = ALIGN_FILL;          // LayoutAlign across its slot
    int32_t alignY = ALIGN_FILL;          // LayoutAlign down its slot
    int32_t column = 0, row = 0;          // in a grid: its first column and row, from 0
    int32_t columnSpan = 1, rowSpan = 1;  // in a grid: how many it covers
    // a box
    int32_t paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    int32_t spacing = 0;                 // between two tracks, both ways
    std::vector<Layout> cells;           // in order: left to right, top to bottom
    std::vector<int32_t> columnStretch;  // a grid's weights of its columns in the spare width
    std::vector<int32_t> rowStretch;     // ... and of its rows in the spare height

    // Made, moved and copied as any record; freed level by level without recursion, so a
    // layout nested deeper than the stack is freed too.
    Layout() = default;
    Layout(const Layout&) = default;
    Layout(Layout&&) noexcept = default;
    Layout& operator=(const Layout&) = default;
    Layout& operator=(Layout&&) noexcept = default;
    ~Layout();
};

// The rectangle layoutCompute gives a cell (a box too), x .. x + width - 1, y .. y + height - 1.
struct LayoutRect {
    const Layout* cell;           // the cell
    int32_t x, y, width, height;  // its rectangle
};

// --- Make -----------------------------------------------------------------------------------

Layout layoutRow(int32_t spacing = 0, int32_t padding = 0);     // empty, padding on all sides
Layout layoutColumn(int32_t spacing = 0, int32_t padding = 0);  // the same, top to bottom
Layout layoutGrid(int32_t spacing = 0, int32_t padding = 0);    // the same, columns and rows
// A cell holding the gadget, aligned in its slot as given.
Layout layoutGadget(Gadget* gadget, int32_t alignX = ALIGN_FILL, int32_t alignY = ALIGN_FILL);
Layout layoutSpace(int32_t width, int32_t height);  // a fixed space
// Appends the cell to a row's or column's cells with the stretch given; returns the box.
Layout& layoutAdd(Layout& box, Layout cell, int32_t stretch = 0);
// Puts the cell into a grid at (column, row), spanning columnSpan x rowSpan; returns the grid.
Layout& layoutAddAt(Layout& grid, Layout cell, int32_t column, int32_t row, int32_t columnSpan = 1,
                    int32_t rowSpan = 1);

// --- Compute --------------------------------------------------------------------------------

GadgetSize layoutNaturalSize(const Layout& layout);  // the natural size, by the rules above
// The rectangle of the layout in the box (its own first, the box itself) and of every cell in
// it, level by level: the layout, its cells in order, their cells, and so on. Draws nothing.
std::vector<LayoutRect> layoutCompute(const Layout& layout, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
// Moves every gadget of the layout to its rectangle through gadgetSetBoundsList, in the order
// of layoutCompute (a box's own gadget before its cells, so its cells are drawn over it).
void layoutApply(const Layout& layout, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace bevel
