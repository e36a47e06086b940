// The table view: the program's rows asked for cell by cell, the columns, runs of selected
// rows, the header's sort and resize, and the two bars in a child context.
#include <bevel/widgets/table_view.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>
#include "cell_text.h"
#include "saturate.h"

namespace bevel {

namespace {

// a column's alignment is its texts'
static_assert(int32_t{TABLE_ALIGN_LEFT} == int32_t{CELL_TEXT_LEFT} &&
              int32_t{TABLE_ALIGN_RIGHT} == int32_t{CELL_TEXT_RIGHT} &&
              int32_t{TABLE_ALIGN_CENTRE} == int32_t{CELL_TEXT_CENTRE});

// The bars take this much off the right and bottom of the table. areaOf, tablePlaced, tablePicture
// and tableNaturalSize all count on the same value, so the frame, the bars and the corner meet
// without a gap.
constexpr int32_t BAR = SCROLL_TRACK_THICKNESS;  // the bars' thickness
constexpr int32_t TEXT_INSET = 4;                // from a column's edge to its text box
constexpr int32_t EDGE_GRAB = 3;                 // how near its right edge a press resizes
// The text's right end gives way by this much on top of TEXT_INSET. In a column ending at 100 the
// caption stops at 84, and the triangle drawn from 86 to 93 stays clear of it.
constexpr int32_t SORT_ROOM = 12;                // what the triangle takes from the caption
constexpr int32_t SORT_LEAST_WIDTH = 24;         // the narrowest column with a triangle
constexpr int32_t SCROLL_CELLS = 4;              // what Left and Right scroll

// The table's own record: what does not fit the slots.
struct Column {
    std::string caption;
    int32_t width;
    int32_t align;
};
// Both ends are inclusive, so one row is {row, row}. A selection of a million adjoining rows is
// one run, and its cost follows the number of runs, not of rows.
struct Run {  // rows first .. last, both selected
    int32_t first, last;
};
struct TableData {
    std::vector<Column> columns;
    // runAtOrAfter searches this by halves and cutToRows trims only its tail, so both depend on
    // the order. Put new runs in through addRun, which joins neighbours: {1, 2} and {3, 4} must be
    // kept as {1, 4}.
    std::vector<Run> selected;  // in order, apart from each other by at least one row
    TableCellFunction cell = nullptr;
    void* data = nullptr;
    double lastClick = -1;  // timerSeconds() of the last click on a row, for a double click
    // TABLE_VIEW_NONE also stands here after a double click, so that the click that follows counts
    // as a first one.
    int32_t lastClickRow = TABLE_VIEW_NONE;
};

TableData* dataOf(const Gadget* table) { return static_cast<TableData*>(table->kindData); }
Gadget* verticalBar(const Gadget* table) { return table->children[TABLE_VIEW_VERTICAL_BAR]; }
Gadget* acrossBar(const Gadget* table) { return table->children[TABLE_VIEW_ACROSS_BAR]; }

// Deleting null does nothing, so this also serves a table whose record could not be allocated.
void freeTableData(Gadget* table) {
    delete dataOf(table);
    table->kindData = nullptr;
}

// --- Geometry -------------------------------------------------------------------------------

int32_t headerHeight() { return theme.fontHeight + 6; }
int32_t rowHeight() { return theme.fontHeight + 2; }
// Never less than 1, because the across bar's arithmetic divides by it.
int32_t cellWidth() { return std::max(theme.fontWidth, 1); }

// The measures that drawing, hit testing and description share, worked out afresh from the table's
// box on each call. Keeping them in one place is what makes a press land on the row that was drawn
// there.
struct Area {
    int32_t ix, iy, iw, ih;  // inside the frame
    int32_t by, bh;          // the body
};

Area areaOf(const Gadget* table) {
    Area a;
    a.ix = table->x + 1;
    a.iy = table->y + 1;
    // One unit of frame on each side and the bar come off the width. A table smaller than that
    // gets an area of 0, not a negative one, and the clipping against it then leaves nothing to
    // draw.
    a.iw = std::max(table->width - BAR - 2, 0);
    a.ih = std::max(table->height - BAR - 2, 0);
    a.by = a.iy + headerHeight();
    a.bh = std::max(a.ih - headerHeight(), 0);
    return a;
}

// Whole rows only: a body 100 high with rows of 16 shows 6, and the 4 left over at the bottom
// belong to no row, either in drawBody or in tableViewRowAt.
int32_t rowsInView(const Gadget* table) { return areaOf(table).bh / rowHeight(); }
int32_t rowsOf(const Gadget* table) { return table->params[TABLE_VIEW_ROWS]; }
// The row comes as 64 bits so that callers can pass a sum such as the top row plus an offset
// without overflowing first.
bool isRow(const Gadget* table, int64_t row) { return row >= 0 && row < rowsOf(table); }

// The highest top row: the last rows fill the body.
int32_t topMost(const Gadget* table) {
    // With 100 rows and 10 in view the top row goes no further than 90; with fewer rows than fit
    // it stays 0. A body too low for one row counts as showing one, so the last row can still
    // become the top one.
    return std::max(rowsOf(table) - std::max(rowsInView(table), 1), 0);
}

int64_t totalWidth(const Gadget* table) {
    // 64 bits, as many wide columns together can pass what an int32_t holds.
    int64_t total = 0;
    for (const Column& c : dataOf(table)->columns) total += c.width;
    return total;
}

// The bars' ranges and pages for the rows, the columns and the body's size; the top row and
// left kept within them.
void fitBars(Gadget* table) {
    int32_t* p = table->params;
    const Area a = areaOf(table);
    const int32_t cell = cellWidth();
    // The bar's range counts rows from 0, so its end is the last row's number, and 0 for an empty
    // table. The range is set before the value, so that the new top row is not measured against
    // the old range.
    scrollBarSetRange(verticalBar(table), 0, std::max(rowsOf(table) - 1, 0));
    p[TABLE_VIEW_TOP_ROW] = std::clamp(p[TABLE_VIEW_TOP_ROW], 0, topMost(table));
    scrollBarSetValue(verticalBar(table), p[TABLE_VIEW_TOP_ROW]);
    // The across bar counts in cells while TABLE_VIEW_LEFT counts in pixels. The division rounds
    // up so that a partly filled last cell can be reached: columns 205 wide with cells of 8 make
    // 26 units, a range of 0 to 25.
    const int64_t units = (totalWidth(table) + cell - 1) / cell;
    scrollBarSetRange(acrossBar(table), 0, saturate(std::max<int64_t>(units - 1, 0)));
    // The left stops where the last column's right edge meets the area's: 205 of columns in an
    // area of 100 leave at most 105. Columns narrower than the area give 0, which brings the data
    // back to its start.
    const int64_t most = std::max<int64_t>(totalWidth(table) - a.iw, 0);
    p[TABLE_VIEW_LEFT] = saturate(std::clamp<int64_t>(p[TABLE_VIEW_LEFT], 0, most));
    scrollBarSetValue(acrossBar(table), p[TABLE_VIEW_LEFT] / cell);
}

// The data scrolled left to the across bar's value.
void followAcrossBar(Gadget* table) {
    // The last step of the bar may be a part cell: with cells of 8 and at most 105 to scroll, a
    // bar value of 14 asks for 112 and gets 105. Without the cut, blank space would show after the
    // last column.
    const int64_t most = std::max<int64_t>(totalWidth(table) - areaOf(table).iw, 0);
    table->params[TABLE_VIEW_LEFT] = saturate(
        std::min<int64_t>(int64_t{scrollBarGetValue(acrossBar(table))} * cellWidth(), most));
}

// --- The selected runs ----------------------------------------------------------------------

// The run holding row, or the one after it (selected.end() for none).
std::vector<Run>::const_iterator runAtOrAfter(const std::vector<Run>& runs, int32_t row) {
    // The search compares the runs' last rows, which rise because the runs are ordered and apart.
    // With {2, 4} and {8, 9}, row 3 finds the first run and row 5 the second, so a caller must
    // still check that first is not past the row.
    return std::lower_bound(runs.begin(), runs.end(), row,
                            [](const Run& r, int32_t value) { return r.last < value; });
}

bool selected(const Gadget* table, int32_t row) {
    const std::vector<Run>& runs = dataOf(table)->selected;
    auto at = runAtOrAfter(runs, row);
    return at != runs.end() && at->first <= row;
}

// The runs with first .. last added, joined with the runs they touch. Throws when memory runs
// out, the runs left as they were.
void addRun(std::vector<Run>& runs, int32_t first, int32_t last) {
    std::vector<Run> out;
    // This is the one allocation, made before anything is moved, so a throw here leaves the
    // caller's runs whole. Adding one run yields at most one more than there were, so the pushes
    // below stay within it.
    out.reserve(runs.size() + 1);
    Run added = {first, last};
    bool placed = false;
    for (const Run& r : runs) {
        // The + 1 makes runs that merely adjoin count as touching, and 64 bits keep it from
        // overflowing at the highest row. Adding 3 .. 4 to {1, 2}, {5, 6}, {10, 10} grows the
        // added run to 1 .. 4, then 1 .. 6, and puts it before {10, 10}.
        if (int64_t{r.last} + 1 < added.first) {
            out.push_back(r);
        } else if (int64_t{added.last} + 1 < r.first) {
            if (!placed) out.push_back(added);
            placed = true;
            out.push_back(r);
        } else {  // they touch or overlap: one run
            added.first = std::min(added.first, r.first);
            added.last = std::max(added.last, r.last);
        }
    }
    // Reached with nothing placed when no run lies beyond the added one, which includes an empty
    // list.
    if (!placed) out.push_back(added);
    runs.swap(out);
}

// The runs without row. Throws when memory runs out, the runs left as they were.
void removeRow(std::vector<Run>& runs, int32_t row) {
    auto at = runAtOrAfter(runs, row);
    if (at == runs.end() || at->first > row) return;
    const size_t i = static_cast<size_t>(at - runs.begin());
    // A copy, since the insert below may move the vector's storage while r.last is still needed.
    const Run r = runs[i];
    if (r.first == row && r.last == row) {
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (r.first == row) {
        runs[i].first = row + 1;
    } else if (r.last == row) {
        runs[i].last = row - 1;
    } else {
        // Splitting {3, 7} at row 5 first inserts {6, 7} and then shortens the old run to {3, 4}.
        // The insert may throw, so it comes first, while the old run is still complete.
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, {row + 1, r.last});
        runs[i].last = row - 1;
    }
}

// The selection as runs would have it, the cursor at cursor; whether anything changed. When
// memory runs out nothing changes.
bool changeSelection(Gadget* table, const std::vector<Run>* runs, int32_t cursor) {
    // Null runs mean that the selection stays and only the cursor moves, as Ctrl with an arrow key
    // does. The anchor is not touched here; the callers that move it do so themselves.
    TableData* d = dataOf(table);
    int32_t* p = table->params;
    // The sizes are compared first because std::equal is given only the start of the second list.
    // Where the sizes differ, the test is settled before it could read past the end.
    const bool changed = (runs && runs->size() != d->selected.size()) ||
                         (runs && !std::equal(runs->begin(), runs->end(), d->selected.begin(),
                                              [](const Run& a, const Run& b) {
                                                  return a.first == b.first && a.last == b.last;
                                              })) ||
                         cursor != p[TABLE_VIEW_CURSOR];
    // The assignment may throw and comes before the cursor is written, so cursor and selection do
    // not part company. The callers catch the exception and answer that nothing changed.
    if (runs) d->selected = *runs;
    p[TABLE_VIEW_CURSOR] = cursor;
    return changed;
}

bool multiple(const Gadget* table) {
    // What a press, a drag or a key may select. Outside desktop mode they select one row at a time
    // whatever TABLE_VIEW_MULTIPLE says, while tableViewSelectRange looks at the parameter alone.
    return table->params[TABLE_VIEW_MULTIPLE] == 1 && table->context->desktopMode != 0;
}

// Held keys count only in desktop mode; elsewhere the callers see none held and take their plain
// paths.
int32_t modifiers(const Gadget* table) {
    return table->context->desktopMode != 0 ? table->context->modifiers : 0;
}

// One row alone selected, the cursor and the anchor on it; whether that changed anything.
bool selectOnly(Gadget* table, int32_t row) {
    try {
        std::vector<Run> runs;
        // A number that is no row, TABLE_VIEW_NONE among them, leaves the list empty, and so
        // clears the selection, the cursor and the anchor together.
        if (isRow(table, row)) runs.push_back({row, row});
        table->params[TABLE_VIEW_ANCHOR] = isRow(table, row) ? row : TABLE_VIEW_NONE;
        return changeSelection(table, &runs, isRow(table, row) ? row : TABLE_VIEW_NONE);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// From the anchor to row selected (added to what was when add), the cursor on row.
bool selectFromAnchor(Gadget* table, int32_t row, bool add) {
    int32_t* p = table->params;
    // The anchor is set only when there is none, so successive extensions pivot on the same row.
    // With the anchor at 5, extending to 9 selects 5 .. 9, and extending next to 3 selects 3 .. 5,
    // because without add the runs start out empty.
    if (!isRow(table, p[TABLE_VIEW_ANCHOR])) p[TABLE_VIEW_ANCHOR] = row;
    try {
        std::vector<Run> runs;
        if (add) runs = dataOf(table)->selected;
        addRun(runs, std::min(p[TABLE_VIEW_ANCHOR], row), std::max(p[TABLE_VIEW_ANCHOR], row));
        return changeSelection(table, &runs, row);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The row turned over, the cursor and the anchor on it.
bool toggleRow(Gadget* table, int32_t row) {
    try {
        // The work is done on a copy, so running out of memory halfway leaves the table's own runs
        // as they were. The cursor lands on the row even when it has just been turned off, so the
        // cursor's row need not be a selected one.
        std::vector<Run> runs = dataOf(table)->selected;
        if (selected(table, row)) removeRow(runs, row);
        else addRun(runs, row, row);
        table->params[TABLE_VIEW_ANCHOR] = row;
        return changeSelection(table, &runs, row);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Every run, cursor and anchor past the rows there are let go.
void cutToRows(Gadget* table) {
    int32_t* p = table->params;
    std::vector<Run>& runs = dataOf(table)->selected;
    const int32_t rows = rowsOf(table);
    while (!runs.empty() && runs.back().first >= rows) runs.pop_back();
    // Only the last run left can straddle the new end, as the runs are in order. With 10 rows, {2,
    // 4}, {8, 12}, {20, 20} loses its last run and ends as {2, 4}, {8, 9}. With no rows the loop
    // has emptied the list, so rows - 1 is not used.
    if (!runs.empty()) runs.back().last = std::min(runs.back().last, rows - 1);
    if (!isRow(table, p[TABLE_VIEW_CURSOR])) p[TABLE_VIEW_CURSOR] = TABLE_VIEW_NONE;
    if (!isRow(table, p[TABLE_VIEW_ANCHOR])) p[TABLE_VIEW_ANCHOR] = TABLE_VIEW_NONE;
}

// --- Drawing --------------------------------------------------------------------------------

// A box cut to the data area across (rows as given); nothing when nothing is left.
void fillAcross(const Area& a, int64_t left, int64_t right, int32_t y, int32_t h, Colour colour) {
    // Positions across are 64 bits because scrolled columns may lie far outside the area. After
    // the cut both ends are inside the table's box, so the casts below keep their values.
    const int64_t from = std::max<int64_t>(left, a.ix),
                  to = std::min<int64_t>(right, int64_t{a.ix} + a.iw);
    if (to <= from || h < 1) return;
    drawFilledBox(static_cast<int32_t>(from), y, static_cast<int32_t>(to - from), h, colour);
}

// The button look of a header: pressed drops to 0 while the pointer is off the column, and
// TABLE_VIEW_PRESS tells a header press from one on a row or an edge.
bool headerLit(const Gadget* table, int32_t column) {
    return table->pressed == 1 && table->params[TABLE_VIEW_PRESS] == TABLE_PRESS_HEADER &&
           table->params[TABLE_VIEW_PRESS_COLUMN] == column;
}

void drawHeader(const Gadget* table, const Area& a) {
    const int32_t* p = table->params;
    const TableData* d = dataOf(table);
    const int32_t h = headerHeight();
    drawFilledBox(a.ix, a.iy, a.iw, h, theme.faceColour);
    drawRaisedBevel(a.ix, a.iy, a.iw, h, theme.faceColour);
    const int64_t areaRight = int64_t{a.ix} + a.iw;
    // Column 0 starts left of the area by what is scrolled away. Columns out of view are skipped
    // but still move cx on, as the later ones are placed from it.
    int64_t cx = int64_t{a.ix} - p[TABLE_VIEW_LEFT];
    for (size_t i = 0; i < d->columns.size(); ++i) {
        const Column& column = d->columns[i];
        const int32_t c = static_cast<int32_t>(i);
        const int64_t right = cx + column.width;
        if (right > a.ix && cx < areaRight) {
            if (headerLit(table, c)) {
                // The darker fill keeps one unit clear of the area's sides, top and bottom, so
                // that the bevel around the header survives it.
                const int64_t from = std::max<int64_t>(cx, a.ix + 1);
                const int64_t to = std::min<int64_t>(right, areaRight - 1);
                if (to > from && h > 2) {
                    drawFilledBox(static_cast<int32_t>(from), a.iy + 1,
                                  static_cast<int32_t>(to - from), h - 2,
                                  shadeColour(theme.faceColour, -theme.contrast / 6));
                }
            }
            int64_t textRight = right - TEXT_INSET;
            // In a column of SORT_LEAST_WIDTH, 24, the insets take 8 and the triangle 12, which
            // leaves 4 for the caption. In a narrower one the triangle is dropped and the caption
            // gets the room.
            if (c == p[TABLE_VIEW_SORT_COLUMN] && column.width >= SORT_LEAST_WIDTH) {
                textRight -= SORT_ROOM;
                const int64_t markX = right - 14;
                // drawArrow is given no clip, so a triangle cut by the area's edge is left out
                // rather than drawn over the frame or the bar. The separator below is treated the
                // same way.
                if (markX >= a.ix && markX + 7 <= areaRight) {
                    drawArrow(static_cast<int32_t>(markX), a.iy + h / 2 - 2, 3,
                              p[TABLE_VIEW_SORT_DIRECTION] == TABLE_SORT_DESCENDING ? ARROW_DOWN
                                                                                    : ARROW_UP,
                              theme.textColour);
                }
            }
            // The box carries two spans: the column's own, which alignment works from, and the
            // area's. A column half scrolled away therefore keeps its text in place instead of
            // shifting it into the visible part.
            cellTextDraw(CellTextBox{cx + TEXT_INSET, textRight, a.ix, areaRight}, a.iy + 3,
                         column.caption.c_str(), column.align, theme.textColour);
            if (right - 2 >= a.ix && right <= areaRight && h > 6) {
                drawSeparator(static_cast<int32_t>(right - 2), a.iy + 3, h - 6, 1);
            }
        }
        cx = right;
    }
}

// One row of the body at y: its band, its texts, its grid.
void drawRow(const Gadget* table, const Area& a, int32_t row, int32_t y) {
    const int32_t* p = table->params;
    const TableData* d = dataOf(table);
    const int32_t h = rowHeight();
    const bool lit = selected(table, row);
    // The band goes the whole width first, so the space to the right of the last column is
    // coloured with the row too.
    drawFilledBox(a.ix, y, a.iw, h, lit ? theme.selectionColour : theme.fieldColour);
    const Colour ink = lit ? theme.selectedTextColour : theme.textColour;
    const int64_t areaRight = int64_t{a.ix} + a.iw;
    int64_t cx = int64_t{a.ix} - p[TABLE_VIEW_LEFT];
    for (size_t i = 0; i < d->columns.size(); ++i) {
        const Column& column = d->columns[i];
        const int64_t right = cx + column.width;
        if (right > a.ix && cx < areaRight) {
            // The table stores no cell text; the program is asked again at each drawing, and only
            // for columns in view. Each text is drawn before the next cell is asked for. With no
            // cell function the text is null.
            const char* text = d->cell ? d->cell(d->data, row, static_cast<int32_t>(i)) : nullptr;
            cellTextDraw(CellTextBox{cx + TEXT_INSET, right - TEXT_INSET, a.ix, areaRight}, y + 1,
                         text, column.align, ink);
            // A selected row gets no grid line, so that its band runs unbroken across the columns.
            if (!lit) fillAcross(a, right - 1, right, y, h, theme.faceColour);
        }
        cx = right;
    }
}

void drawBody(const Gadget* table, const Area& a) {
    const int32_t* p = table->params;
    // The field colour goes under everything, so the part row at the bottom and the space after
    // the last row need no drawing of their own.
    drawFilledBox(a.ix, a.by, a.iw, a.bh, theme.fieldColour);
    const int32_t shown = rowsInView(table);
    for (int32_t i = 0; i < shown; ++i) {
        const int64_t row = int64_t{p[TABLE_VIEW_TOP_ROW]} + i;
        if (!isRow(table, row)) break;
        drawRow(table, a, static_cast<int32_t>(row), a.by + i * rowHeight());
    }
    if (p[TABLE_VIEW_FOCUSED] != 1) return;
    const int64_t cursor = p[TABLE_VIEW_CURSOR];
    // With no cursor the mark goes round the whole body, so focus still shows. A cursor scrolled
    // out of view gets no mark at all.
    if (cursor == TABLE_VIEW_NONE) {
        widgetDrawFocusMark(a.ix, a.by, a.iw, a.bh);
    } else if (cursor >= p[TABLE_VIEW_TOP_ROW] && cursor < int64_t{p[TABLE_VIEW_TOP_ROW]} + shown) {
        widgetDrawFocusMark(
            a.ix, a.by + static_cast<int32_t>(cursor - p[TABLE_VIEW_TOP_ROW]) * rowHeight(), a.iw,
            rowHeight());
    }
}

// The active look: frame, header, body, the corner between the bars.
void tablePicture(const Gadget* table) {
    // The frame stops BAR short on the right and at the bottom, and the corner square fills what
    // neither bar covers. The bars themselves are not drawn here.
    const Area a = areaOf(table);
    drawFrame(table->x, table->y, table->width - BAR, table->height - BAR, 1);
    drawHeader(table, a);
    drawBody(table, a);
    drawFilledBox(table->x + table->width - BAR, table->y + table->height - BAR, BAR, BAR,
                  theme.faceColour);
}

// --- Behaviour ------------------------------------------------------------------------------

// The top row set (kept in range), the bar with it; whether it moved.
bool scrollTo(Gadget* table, int64_t top) {
    int32_t* p = table->params;
    const int32_t before = p[TABLE_VIEW_TOP_ROW];
    // Callers may pass a top far out of range, as the wheel and showRow do. The clamp works in 64
    // bits, and its result already fits 32.
    p[TABLE_VIEW_TOP_ROW] = saturate(std::clamp<int64_t>(top, 0, topMost(table)));
    if (p[TABLE_VIEW_TOP_ROW] != before)
        scrollBarSetValue(verticalBar(table), p[TABLE_VIEW_TOP_ROW]);
    return p[TABLE_VIEW_TOP_ROW] != before;
}

// Scrolled as little as it takes to show the row whole; whether it moved.
bool showRow(Gadget* table, int64_t row) {
    const int64_t top = table->params[TABLE_VIEW_TOP_ROW];
    const int64_t shown = std::max(rowsInView(table), 1);
    // With rows 10 .. 14 in view, row 8 makes the top 8, and row 17 makes it 13, so the row
    // appears at the nearer end.
    if (row < top) return scrollTo(table, row);
    if (row >= top + shown) return scrollTo(table, row - shown + 1);
    return false;
}

// The column whose right edge is within EDGE_GRAB of mouseX in the header, the nearest one.
int32_t edgeAt(const Gadget* table, int32_t mouseX) {
    const Area a = areaOf(table);
    int64_t right = int64_t{a.ix} - table->params[TABLE_VIEW_LEFT];
    int32_t found = TABLE_VIEW_NONE;
    // Starting one past the grab distance makes the strict comparison accept distances of 0 to 3.
    // On a tie the column further left stands, since a later edge must be strictly nearer.
    int64_t nearest = EDGE_GRAB + 1;
    const std::vector<Column>& columns = dataOf(table)->columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        right += columns[i].width;
        const int64_t distance = std::abs(int64_t{mouseX} - right);
        // Edges scrolled out of the area cannot be grabbed, even when the pointer is within reach
        // of one just outside it.
        if (right >= a.ix && right <= int64_t{a.ix} + a.iw && distance < nearest) {
            nearest = distance;
            found = static_cast<int32_t>(i);
        }
    }
    return found;
}

bool inHeader(const Gadget* table, int32_t mouseX, int32_t mouseY) {
    const Area a = areaOf(table);
    return mouseX >= a.ix && int64_t{mouseX} < int64_t{a.ix} + a.iw && mouseY >= a.iy &&
           int64_t{mouseY} < int64_t{a.iy} + headerHeight();
}

bool inBody(const Gadget* table, int32_t mouseX, int32_t mouseY) {
    const Area a = areaOf(table);
    return mouseX >= a.ix && int64_t{mouseX} < int64_t{a.ix} + a.iw && mouseY >= a.by &&
           int64_t{mouseY} < int64_t{a.by} + a.bh;
}

// The row a drag points at: the one under the pointer, kept to the rows in view.
int32_t rowAlong(const Gadget* table, int32_t mouseY) {
    const Area a = areaOf(table);
    const int64_t top = table->params[TABLE_VIEW_TOP_ROW];
    const int64_t inView = std::max(rowsInView(table), 1);
    // With top 20, 10 rows fitting and 25 rows in all, the last choice is 24, so a pointer far
    // below the table gives 24 and one far above gives 20. A drag thus selects up to the edge of
    // the view and does not scroll.
    const int64_t last = std::min<int64_t>(top + inView, rowsOf(table)) - 1;
    const int64_t under = top + (int64_t{mouseY} - a.by) / rowHeight();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    return saturate(std::clamp<int64_t>(under, top, std::max(last, top)));
}

// The report of an event that changed what the program should know.
int32_t report(Gadget* table, int32_t change, int32_t column = TABLE_VIEW_NONE) {
    // The 1 goes back through the event handler as its result, and the program reads the kind of
    // change from TABLE_VIEW_CHANGE. The changed column is written for a width change only, so it
    // keeps its value through other reports.
    table->params[TABLE_VIEW_CHANGE] = change;
    if (change == TABLE_CHANGE_COLUMN_WIDTH) table->params[TABLE_VIEW_CHANGED_COLUMN] = column;
    return 1;
}

int32_t pressRow(Gadget* table, int32_t row) {
    int32_t* p = table->params;
    const int32_t held = modifiers(table);
    bool changed;
    if (!isRow(table, row)) {
        // A press below the last row clears the selection, but not with Ctrl or Shift held, so a
        // near miss while building up a selection does not lose it.
        changed =
            (held & (MODIFIER_CTRL | MODIFIER_SHIFT)) == 0 && selectOnly(table, TABLE_VIEW_NONE);
    } else if (multiple(table) && (held & MODIFIER_SHIFT) != 0) {
        changed = selectFromAnchor(table, row, (held & MODIFIER_CTRL) != 0);
    } else if (multiple(table) && (held & MODIFIER_CTRL) != 0) {
        changed = toggleRow(table, row);
    } else {
        changed = selectOnly(table, row);
    }
    // The press itself answers -1, not a report, so a change is noted here and handed over by the
    // first hold or release that follows.
    p[TABLE_VIEW_REPORT] = changed ? 1 : 0;
    return changed ? 1 : 0;
}

int32_t press(Gadget* table) {
    int32_t* p = table->params;
    const GuiContext* context = table->context;
    const int32_t mx = context->mouseX, my = context->mouseY;
    // Cleared before the hit tests, so a press on a bar leaves TABLE_PRESS_NONE behind, and the
    // hold and release that follow do nothing for the table.
    p[TABLE_VIEW_PRESS] = TABLE_PRESS_NONE;
    p[TABLE_VIEW_REPORT] = 0;
    p[TABLE_VIEW_PRESS_X] = mx;
    if (inHeader(table, mx, my)) {
        // Edges are tried before columns, as the grab zone reaches into the columns on both sides:
        // a press 2 to the right of an edge resizes the column on its left and does not sort the
        // next one.
        const int32_t edge = edgeAt(table, mx);
        if (edge != TABLE_VIEW_NONE) {
            p[TABLE_VIEW_PRESS] = TABLE_PRESS_EDGE;
            p[TABLE_VIEW_PRESS_COLUMN] = edge;
            p[TABLE_VIEW_PRESS_WIDTH] = tableViewGetColumnWidth(table, edge);
        } else if (const int32_t column = tableViewColumnAt(table, mx); column != TABLE_VIEW_NONE) {
            p[TABLE_VIEW_PRESS] = TABLE_PRESS_HEADER;
            p[TABLE_VIEW_PRESS_COLUMN] = column;
            // Set directly, without gadgetSetPressed, since the redraw at the end shows it along
            // with the focus.
            table->pressed = 1;
        }
    } else if (inBody(table, mx, my)) {
        p[TABLE_VIEW_PRESS] = TABLE_PRESS_ROW;
        pressRow(table, tableViewRowAt(table, my));
        showRow(table, p[TABLE_VIEW_CURSOR]);
    } else {
        return 0;  // a bar, or the corner: the nested poll has it
    }
    p[TABLE_VIEW_FOCUSED] = 1;
    gadgetRedraw(table);  // once, with the focus mark
    return -1;
}

int32_t hold(Gadget* table) {
    int32_t* p = table->params;
    const GuiContext* context = table->context;
    // Only a press on a row can have set this. It is taken before the switch and put into the
    // report at once, even when the pointer has not moved.
    const int32_t waiting = widgetTakeReport(table, TABLE_VIEW_REPORT);
    switch (p[TABLE_VIEW_PRESS]) {
        case TABLE_PRESS_ROW: {
            // The program may have cut the rows since the press, or the press may have cleared the
            // cursor. With no row to extend from, only the waiting report goes out.
            if (!isRow(table, p[TABLE_VIEW_CURSOR]) || !isRow(table, p[TABLE_VIEW_ANCHOR]))
                return waiting ? report(table, TABLE_CHANGE_SELECTION) : 0;
            const int32_t row = rowAlong(table, context->mouseY);
            bool changed = false;
            if (row != p[TABLE_VIEW_CURSOR]) {
                const bool add = (modifiers(table) & MODIFIER_CTRL) != 0;
                changed =
                    multiple(table) ? selectFromAnchor(table, row, add) : selectOnly(table, row);
                if (changed) gadgetRedraw(table);
            }
            return changed || waiting ? report(table, TABLE_CHANGE_SELECTION) : 0;
        }
        case TABLE_PRESS_EDGE: {
            // Measured from the width and pointer position at the press, not from the last step,
            // so clamping on the way adds no drift. A column 80 wide pressed at 200 becomes 110
            // when the pointer is at 230.
            const int64_t width =
                int64_t{p[TABLE_VIEW_PRESS_WIDTH]} + context->mouseX - p[TABLE_VIEW_PRESS_X];
            const int32_t column = p[TABLE_VIEW_PRESS_COLUMN];
            if (saturate(width) != tableViewGetColumnWidth(table, column)) {
                tableViewSetColumnWidth(table, column, saturate(width));
            }
            // The column follows the pointer, but the program hears of it only at the release.
            return 0;
        }
        case TABLE_PRESS_HEADER: {
            // Sliding off the column puts its light out and sliding back lights it again. release
            // reads this same pressed value to decide whether the sort goes ahead.
            const bool on = inHeader(table, context->mouseX, context->mouseY) &&
                            tableViewColumnAt(table, context->mouseX) == p[TABLE_VIEW_PRESS_COLUMN];
            if ((on ? 1 : 0) != table->pressed) gadgetSetPressed(table, on ? 1 : 0);
            return 0;
        }
        default:
            return 0;
    }
}

int32_t release(Gadget* table, int32_t event) {
    int32_t* p = table->params;
    TableData* d = dataOf(table);
    const GuiContext* context = table->context;
    const int32_t waiting = widgetTakeReport(table, TABLE_VIEW_REPORT);
    const int32_t held = p[TABLE_VIEW_PRESS];
    // Cleared in every case, so one press gives one release. held keeps the kind for the switch.
    p[TABLE_VIEW_PRESS] = TABLE_PRESS_NONE;
    switch (held) {
        case TABLE_PRESS_ROW: {
            const int32_t row = p[TABLE_VIEW_CURSOR];
            const double now = timerSeconds();
            // Both clicks must end on the same existing row within WIDGET_DOUBLE_CLICK seconds,
            // with the pointer released inside the table. When that holds, the activation is
            // reported in place of a selection change still waiting.
            const bool twice = context->desktopMode != 0 && event == EVENT_CLICK &&
                               isRow(table, row) && row == d->lastClickRow &&
                               now - d->lastClick <= WIDGET_DOUBLE_CLICK;
            d->lastClickRow = twice ? TABLE_VIEW_NONE : row;  // a third click starts again
            d->lastClick = now;
            if (twice) return report(table, TABLE_CHANGE_ACTIVATE);
            return waiting ? report(table, TABLE_CHANGE_SELECTION) : 0;
        }
        case TABLE_PRESS_EDGE: {
            const int32_t column = p[TABLE_VIEW_PRESS_COLUMN];
            // An edge dragged away and back to where it began is not reported.
            if (tableViewGetColumnWidth(table, column) == p[TABLE_VIEW_PRESS_WIDTH]) return 0;
            return report(table, TABLE_CHANGE_COLUMN_WIDTH, column);
        }
        case TABLE_PRESS_HEADER: {
            const int32_t column = p[TABLE_VIEW_PRESS_COLUMN];
            const bool on = table->pressed == 1;
            table->pressed = 0;
            if (on) {
                // The first press on a column sorts ascending, the next one on the same column
                // descending, then ascending again; another column starts at ascending. Only the
                // mark changes here: the rows keep their numbers, and it is for the program to
                // answer cells in the new order.
                const bool again = p[TABLE_VIEW_SORT_COLUMN] == column &&
                                   p[TABLE_VIEW_SORT_DIRECTION] == TABLE_SORT_ASCENDING;
                p[TABLE_VIEW_SORT_COLUMN] = column;
                p[TABLE_VIEW_SORT_DIRECTION] = again ? TABLE_SORT_DESCENDING : TABLE_SORT_ASCENDING;
            }
            gadgetRedraw(table);
            return on ? report(table, TABLE_CHANGE_SORT) : 0;
        }
        default:
            return 0;
    }
}

// Up, Down, Page Up, Page Down, Home, End: the row they lead to, or TABLE_VIEW_NONE.
int64_t keyTarget(const Gadget* table, int32_t code) {
    // With no cursor the four relative keys start at row 0. The sums are 64 bits, so moving on
    // from a very high row cannot overflow, and a target past the end is brought back to the last
    // row by key().
    const int64_t cursor = table->params[TABLE_VIEW_CURSOR];
    const int64_t page = std::max(rowsInView(table), 1);
    const int64_t last = rowsOf(table) - 1;
    switch (code) {
        case SCAN_UP:
            return cursor == TABLE_VIEW_NONE ? 0 : cursor - 1;
        case SCAN_DOWN:
            return cursor == TABLE_VIEW_NONE ? 0 : cursor + 1;
        case SCAN_PAGE_UP:
            return cursor == TABLE_VIEW_NONE ? 0 : cursor - page;
        case SCAN_PAGE_DOWN:
            return cursor == TABLE_VIEW_NONE ? 0 : cursor + page;
        case SCAN_HOME:
            return 0;
        case SCAN_END:
            return last;
        default:
            return TABLE_VIEW_NONE - 1;  // not a key that moves
    }
}

int32_t key(Gadget* table) {
    int32_t* p = table->params;
    const GuiContext* context = table->context;
    const int32_t held = modifiers(table);
    const bool many = multiple(table);
    // Plain keys come first and leave through the returns inside; below this block keyCode is
    // compared with scan codes.
    if (context->keyExtended == 0) {
        if (context->keyCode == KEY_ENTER && isRow(table, p[TABLE_VIEW_CURSOR])) {
            return report(table, TABLE_CHANGE_ACTIVATE);
        }
        bool changed = false;
        if (context->keyCode == KEY_CTRL_A && many && rowsOf(table) > 0) {
            // Selecting everything keeps the cursor where it is, so the view does not jump. The
            // anchor is filled in if missing, which gives a later Shift with an arrow key a row to
            // pivot on.
            const int32_t cursor = isRow(table, p[TABLE_VIEW_CURSOR]) ? p[TABLE_VIEW_CURSOR] : 0;
            if (!isRow(table, p[TABLE_VIEW_ANCHOR])) p[TABLE_VIEW_ANCHOR] = cursor;
            try {
                const std::vector<Run> all = {{0, rowsOf(table) - 1}};
                changed = changeSelection(table, &all, cursor);
            } catch (const std::bad_alloc&) {
                return 0;
            }
        } else if (context->keyCode == KEY_SPACE && isRow(table, p[TABLE_VIEW_CURSOR])) {
            // Ctrl with Space turns the cursor's row over, which goes with Ctrl and the arrows
            // moving the cursor without selecting: together they pick separate rows from the
            // keyboard.
            changed = many && (held & MODIFIER_CTRL) != 0 ? toggleRow(table, p[TABLE_VIEW_CURSOR])
                                                          : selectOnly(table, p[TABLE_VIEW_CURSOR]);
        } else {
            return 0;
        }
        if (!changed) return 0;
        gadgetRedraw(table);
        return report(table, TABLE_CHANGE_SELECTION);
    }
    if (context->keyCode == SCAN_LEFT || context->keyCode == SCAN_RIGHT) {
        const int64_t step = context->keyCode == SCAN_LEFT ? -SCROLL_CELLS : SCROLL_CELLS;
        Gadget* bar = acrossBar(table);
        scrollBarSetValue(bar, saturate(scrollBarGetValue(bar) + step));
        // The bar may be at its end already, so the redraw depends on whether the left really
        // moved. Scrolling across is not reported to the program.
        const int32_t before = p[TABLE_VIEW_LEFT];
        followAcrossBar(table);
        if (p[TABLE_VIEW_LEFT] != before) gadgetRedraw(table);
        return 0;
    }
    const int64_t target = keyTarget(table, context->keyCode);
    if (target < TABLE_VIEW_NONE || rowsOf(table) == 0) return 0;
    // Down on the last of 100 rows asks for row 100 and gets 99. The empty table has been turned
    // away above, so the upper bound is not negative.
    const int32_t row = saturate(std::clamp<int64_t>(target, 0, rowsOf(table) - 1));
    bool changed;
    if (many && (held & MODIFIER_SHIFT) != 0) {
        changed = selectFromAnchor(table, row, false);
    } else if (many && (held & MODIFIER_CTRL) != 0) {
        // The anchor stays behind, so a later Shift extends from the row it was left on. A cursor
        // that moved counts as a change and is reported as a selection change.
        changed = changeSelection(table, nullptr, row);  // the cursor alone
    } else {
        changed = selectOnly(table, row);
    }
    // Worked out whether or not the selection changed: a row selected already may have been
    // scrolled out of view, and pressing the key brings it back.
    const bool scrolled = showRow(table, row);
    if (changed || scrolled) gadgetRedraw(table);
    return changed ? report(table, TABLE_CHANGE_SELECTION) : 0;
}

// The bars' own events, through one nested poll of the parts; a bar that moved scrolls.
void pollBars(Gadget* table) {
    int32_t* p = table->params;
    guiPoll(table->childContext, -1, 0);
    // a bar reports a step against the value it last read, so a step back to that value after
    // a setter moved its thumb but went unreported: the values themselves say so
    const Gadget* changed = table->childContext->changedGadget;
    if (changed == verticalBar(table) ||
        scrollBarGetValue(verticalBar(table)) != p[TABLE_VIEW_TOP_ROW]) {
        // The bar leads here, so the top row is written directly and not through scrollTo, which
        // would set the bar again. If the across bar differs too, it still differs at the next
        // poll and is followed then.
        p[TABLE_VIEW_TOP_ROW] =
            std::clamp(scrollBarGetValue(verticalBar(table)), 0, topMost(table));
        gadgetRedraw(table);
    } else if (changed == acrossBar(table) ||
               scrollBarGetValue(acrossBar(table)) != p[TABLE_VIEW_LEFT] / cellWidth()) {
        // At the far right the values can differ with nothing to do: a left of 105 with cells of 8
        // gives 13 while the bar stands at 14. Following the bar gives 105 again, and this
        // comparison spares a redraw at each poll.
        const int32_t before = p[TABLE_VIEW_LEFT];
        followAcrossBar(table);
        if (p[TABLE_VIEW_LEFT] != before) gadgetRedraw(table);
    }
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the bars along its right and bottom edges, their pages the rows and the cells
// that now fit, the top row and the left kept where the new size allows.
static void tablePlaced(Gadget* table) {
    // Only the pages are set anew. The bars' ranges follow the number of rows and the columns'
    // widths, which a new box does not alter.
    const Area a = areaOf(table);
    const int32_t barX = std::max(table->width - BAR, 0), barY = std::max(table->height - BAR, 0);
    gadgetPlace(verticalBar(table), table->x + barX, table->y, std::min(BAR, table->width), barY);
    gadgetPlace(acrossBar(table), table->x, table->y + barY, barX, std::min(BAR, table->height));
    scrollBarSetPageSize(verticalBar(table), std::max(rowsInView(table), 1));
    scrollBarSetPageSize(acrossBar(table), std::max(a.iw / cellWidth(), 1));
    // the bars' setters would draw: the page sizes have kept their values in range already
    int32_t* p = table->params;
    p[TABLE_VIEW_TOP_ROW] = std::clamp(p[TABLE_VIEW_TOP_ROW], 0, topMost(table));
    const int64_t most = std::max<int64_t>(totalWidth(table) - a.iw, 0);
    p[TABLE_VIEW_LEFT] = saturate(std::clamp<int64_t>(p[TABLE_VIEW_LEFT], 0, most));
}

// Every column across and the height it was made at.
static GadgetSize tableNaturalSize(const Gadget* table) {
    if (dataOf(table)->columns.empty()) return {table->naturalWidth, table->naturalHeight};
    // The bar and the frame are added back, so at this width areaOf gives an area exactly as wide
    // as the columns and nothing needs scrolling across.
    const int64_t width = std::max<int64_t>(totalWidth(table) + BAR + 2, TABLE_VIEW_LEAST_SIZE);
    return {saturate(width), table->naturalHeight};
}

// A node of the table at its part of the data area, cut to what is shown: columns left ..
// right - 1 of rows y .. y + height - 1; not visible, and no box, where none of it is shown.
static void placeInData(const Area& a, int64_t left, int64_t right, int32_t y, int32_t height,
                        AccessibleNode* node) {
    // The cut is across only; the caller vouches for y and height. A node left without
    // ACCESSIBLE_VISIBLE is still listed by the caller, with no box of its own.
    const int64_t from = std::max<int64_t>(left, a.ix);
    const int64_t to = std::min<int64_t>(right, int64_t{a.ix} + a.iw);
    if (to <= from || height <= 0) return;
    node->states |= ACCESSIBLE_VISIBLE;
    node->x = saturate(from);
    node->y = y;
    node->width = saturate(to - from);
    node->height = height;
}

// The header row with a column header per column (a press sorts by it), then the rows in view,
// each with a cell per column: what a million rows cost to describe is what they cost to draw.
// The header and the cells stand for their columns' records, the rows for the table.
static void tableDescribe(const Gadget* table, AccessibleNode* node) {
    node->states |= ACCESSIBLE_FOCUSABLE;
    const int32_t* p = table->params;
    const TableData* d = dataOf(table);
    const Area a = areaOf(table);
    // The caller has set the table's own states, and its parts inherit the enabled one from here.
    // If the table is not visible, none of its parts is placed and the rows are left out
    // altogether.
    const uint32_t enabled = node->states & ACCESSIBLE_ENABLED;
    const bool shown = (node->states & ACCESSIBLE_VISIBLE) != 0;
    // a row's cells, each over its column
    const auto addCells = [&](AccessibleNode* row, int32_t role, int32_t number, int32_t y,
                              int32_t height) {
        int64_t cx = int64_t{a.ix} - p[TABLE_VIEW_LEFT];
        for (const Column& column : d->columns) {
            AccessibleNode cell;
            cell.role = role;
            // The column's address in the vector tells the cells of different columns apart, and
            // item the cells of different rows. Adding a column may move the vector, and the
            // addresses with it.
            cell.source = &column;
            cell.item = number;
            cell.states = enabled;
            if (role == ROLE_COLUMN_HEADER) {
                cell.name = accessibleUtf8(column.caption);
            } else if (d->cell) {
                // number is 1 for row 0, as 0 is the header's, hence the - 1. The column's index
                // comes from its place in the vector. Columns scrolled out of view are asked for
                // as well, unlike in drawRow.
                cell.name = cellTextName(d->cell(
                    d->data, number - 1, static_cast<int32_t>(&column - d->columns.data())));
            }
            if (shown) placeInData(a, cx, cx + column.width, y, height, &cell);
            // A press needs a place to land, so only a header at least partly in view offers one.
            if (role == ROLE_COLUMN_HEADER && (cell.states & ACCESSIBLE_VISIBLE)) {
                cell.actions = ACTION_PRESS;
            }
            cx += column.width;
            row->children.push_back(std::move(cell));
        }
    };
    AccessibleNode header;
    header.role = ROLE_ROW;
    header.source = &d->columns;
    header.states = enabled;
    if (shown)
        placeInData(a, a.ix, int64_t{a.ix} + a.iw, a.iy, std::min(headerHeight(), a.ih), &header);
    addCells(&header, ROLE_COLUMN_HEADER, 0, header.y, header.height);
    node->children.push_back(std::move(header));
    for (int32_t i = 0;
         shown && i < rowsInView(table) && isRow(table, int64_t{p[TABLE_VIEW_TOP_ROW]} + i); ++i) {
        const int32_t number = p[TABLE_VIEW_TOP_ROW] + i;
        AccessibleNode row;
        row.role = ROLE_ROW;
        row.source = table;
        // One more than the row's number, matching what addCells is given below, which keeps row 0
        // from sharing the header's 0.
        row.item = number + 1;
        row.states = enabled | ACCESSIBLE_SELECTABLE;
        if (selected(table, number)) row.states |= ACCESSIBLE_SELECTED;
        row.actions = ACTION_ACTIVATE;
        const int32_t y = a.by + i * rowHeight();
        placeInData(a, a.ix, int64_t{a.ix} + a.iw, y, rowHeight(), &row);
        addCells(&row, ROLE_CELL, number + 1, y, rowHeight());
        node->children.push_back(std::move(row));
    }
}

// Hands the gadget code the table's functions for placing, natural size, freeing and describing.
// Its address also marks a gadget as a table, which the public functions below check on entry.
const GadgetKind TABLE_VIEW_KIND = {"table view",  ROLE_TABLE, tablePlaced,  tableNaturalSize,
                                    freeTableData, nullptr,    tableDescribe};

Gadget* tableViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                        TableCellFunction cell, void* data) {
    const int64_t most = std::numeric_limits<int32_t>::max();
    // Besides the least size, the width is held so that x + width stays within an int32_t: at x =
    // 100 it is at most 2147483547. A negative x needs no allowance, so it counts as 0. The height
    // is treated alike.
    width =
        saturate(std::min<int64_t>(std::max(width, TABLE_VIEW_LEAST_SIZE), most - std::max(x, 0)));
    height =
        saturate(std::min<int64_t>(std::max(height, TABLE_VIEW_LEAST_SIZE), most - std::max(y, 0)));
    Gadget* table = gadgetNew(context, &TABLE_VIEW_KIND, x, y, width, height);
    if (!table) return nullptr;
    int32_t* p = table->params;
    p[TABLE_VIEW_CURSOR] = TABLE_VIEW_NONE;
    p[TABLE_VIEW_ANCHOR] = TABLE_VIEW_NONE;
    p[TABLE_VIEW_SORT_COLUMN] = TABLE_VIEW_NONE;
    p[TABLE_VIEW_SORT_DIRECTION] = TABLE_SORT_ASCENDING;
    p[TABLE_VIEW_CHANGED_COLUMN] = TABLE_VIEW_NONE;
    p[TABLE_VIEW_MULTIPLE] = 1;
    TableData* d = new (std::nothrow) TableData();
    // Stored before the test, so that gadgetFree finds either the record or null and needs no
    // special case.
    table->kindData = d;
    if (!d) {
        gadgetFree(table);
        return nullptr;
    }
    d->cell = cell;
    d->data = data;

    // the bars, in the child context
    GuiContext* parts = guiContextCreate();
    // Attached to the table at once, so the failures below need only free the table.
    table->childContext = parts;
    if (!parts) {
        gadgetFree(table);
        return nullptr;
    }
    const Area a = areaOf(table);
    // Both bars start with an empty range at 0, since there are no rows or columns yet. fitBars
    // gives them real ranges once columns are added or the row count is set.
    table->children[TABLE_VIEW_VERTICAL_BAR] = scrollBarCreate(
        parts, x + width - BAR, y, height - BAR, 0, 0, 0, std::max(rowsInView(table), 1), 1);
    table->children[TABLE_VIEW_ACROSS_BAR] = scrollBarCreate(
        parts, x, y + height - BAR, width - BAR, 0, 0, 0, std::max(a.iw / cellWidth(), 1), 0);
    if (!verticalBar(table) || !acrossBar(table)) {
        gadgetFree(table);  // with the child context and the parts already made
        return nullptr;
    }
    // Comes last, so a table that failed halfway has not been registered with its context.
    return gadgetRegister(table, tableViewDraw, tableViewEvent, tableViewDraw);
}

bool tableViewAddColumn(Gadget* table, const std::string& caption, int32_t width, int32_t align) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // An alignment that is not one of the known values becomes left, so cellTextDraw gets only
    // values the static_assert above has matched.
    if (align != TABLE_ALIGN_RIGHT && align != TABLE_ALIGN_CENTRE) align = TABLE_ALIGN_LEFT;
    try {
        // Copying the caption or growing the vector may throw, and then the columns stay as they
        // were. The bars are fitted only after success.
        dataOf(table)->columns.push_back(
            {caption, std::clamp(width, TABLE_COLUMN_LEAST_WIDTH, TABLE_COLUMN_MOST_WIDTH), align});
    } catch (const std::bad_alloc&) {
        return false;
    }
    fitBars(table);
    return true;
}

// --- Columns --------------------------------------------------------------------------------

int32_t tableViewColumnCount(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return static_cast<int32_t>(dataOf(table)->columns.size());
}

int32_t tableViewGetColumnWidth(const Gadget* table, int32_t column) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    const std::vector<Column>& columns = dataOf(table)->columns;
    // A column that does not exist has width 0, which a real one cannot have if
    // TABLE_COLUMN_LEAST_WIDTH is above 0.
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) return 0;
    return columns[static_cast<size_t>(column)].width;
}

void tableViewSetColumnWidth(Gadget* table, int32_t column, int32_t width) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    std::vector<Column>& columns = dataOf(table)->columns;
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) return;
    columns[static_cast<size_t>(column)].width =
        std::clamp(width, TABLE_COLUMN_LEAST_WIDTH, TABLE_COLUMN_MOST_WIDTH);
    // A narrower column can leave the table scrolled past the end of its data, so the left is
    // pulled back before the redraw.
    fitBars(table);
    gadgetRedraw(table);
}

int32_t tableViewColumnAt(const Gadget* table, int32_t mouseX) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    const Area a = areaOf(table);
    if (mouseX < a.ix || int64_t{mouseX} >= int64_t{a.ix} + a.iw) return TABLE_VIEW_NONE;
    int64_t left = int64_t{a.ix} - table->params[TABLE_VIEW_LEFT];
    const std::vector<Column>& columns = dataOf(table)->columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        // A column owns its left edge but not its right: of two columns 80 wide, unscrolled,
        // offset 79 is in the first and 80 in the second. Space after the last column is none.
        if (mouseX >= left && mouseX < left + columns[i].width) return static_cast<int32_t>(i);
        left += columns[i].width;
    }
    return TABLE_VIEW_NONE;
}

// --- Rows -----------------------------------------------------------------------------------

void tableViewSetRowCount(Gadget* table, int32_t rows) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    table->params[TABLE_VIEW_ROWS] = std::max(rows, 0);
    // The count is stored first because both calls read it: cutToRows drops what lies past it, and
    // fitBars brings the top row back. The redraw comes even with an unchanged count, so the cells
    // are asked for again.
    cutToRows(table);
    fitBars(table);
    gadgetRedraw(table);
}

int32_t tableViewGetRowCount(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return rowsOf(table);
}

int32_t tableViewRowAt(const Gadget* table, int32_t mouseY) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    const Area a = areaOf(table);
    // Needed because the division rounds toward zero: 3 above the body over rows of 16 would give
    // 0 and be taken for the top row.
    if (mouseY < a.by) return TABLE_VIEW_NONE;
    const int64_t i = (int64_t{mouseY} - a.by) / rowHeight();
    if (i >= rowsInView(table)) return TABLE_VIEW_NONE;
    const int64_t row = table->params[TABLE_VIEW_TOP_ROW] + i;
    return isRow(table, row) ? static_cast<int32_t>(row) : TABLE_VIEW_NONE;
}

int32_t tableViewRowsInView(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return rowsInView(table);
}

int32_t tableViewGetTopRow(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return table->params[TABLE_VIEW_TOP_ROW];
}

void tableViewSetTopRow(Gadget* table, int32_t row) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    scrollTo(table, row);
    // Redrawn whether or not the top row moved.
    gadgetRedraw(table);
}

void tableViewShowRow(Gadget* table, int32_t row) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // A number that is no row is ignored here rather than brought into range, and a row already
    // whole in view costs no redraw.
    if (isRow(table, row) && showRow(table, row)) gadgetRedraw(table);
}

// --- Selection ------------------------------------------------------------------------------

int32_t tableViewGetSelection(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // This is the cursor, which with several rows allowed may stand on a row that is not selected,
    // for instance after Ctrl with an arrow key. tableViewIsSelected tells for certain.
    return table->params[TABLE_VIEW_CURSOR];
}

bool tableViewIsSelected(const Gadget* table, int32_t row) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return selected(table, row);
}

int64_t tableViewSelectedCount(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    int64_t count = 0;
    // Both ends count, hence the + 1: {2, 4} and {8, 9} make 3 + 2 = 5 rows.
    for (const Run& r : dataOf(table)->selected) count += int64_t{r.last} - r.first + 1;
    return count;
}

int32_t tableViewNextSelected(const Gadget* table, int32_t after) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // Turned away before after + 1 could overflow.
    if (after == std::numeric_limits<int32_t>::max()) return TABLE_VIEW_NONE;
    const int32_t from = std::max(after + 1, 0);
    const std::vector<Run>& runs = dataOf(table)->selected;
    auto at = runAtOrAfter(runs, from);
    if (at == runs.end()) return TABLE_VIEW_NONE;
    // Feeding the answer back in walks the whole selection. With {2, 4} and {8, 9}, a negative
    // start gives 2, then 3, 4, 8, 9 and TABLE_VIEW_NONE. The max keeps to from when it lies
    // inside a run.
    return std::max(at->first, from);
}

void tableViewSelect(Gadget* table, int32_t row) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // The setters leave TABLE_VIEW_CHANGE alone, so a selection made by the program is not
    // reported back to it. A number that is no row clears the selection without scrolling.
    selectOnly(table, row);
    if (isRow(table, row)) showRow(table, row);
    gadgetRedraw(table);
}

void tableViewSelectRange(Gadget* table, int32_t first, int32_t last, int32_t add) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    const int32_t rows = rowsOf(table);
    // With no rows the clamps below would have an upper bound of -1, under their lower one.
    if (rows == 0) return;
    if (table->params[TABLE_VIEW_MULTIPLE] == 0) {  // one row at most
        first = last;
        add = 0;
    }
    // The ends may come in either order and may reach outside: 5 to 60 in a table of 10 rows
    // selects 5 .. 9.
    const int32_t from = std::clamp(std::min(first, last), 0, rows - 1);
    const int32_t to = std::clamp(std::max(first, last), 0, rows - 1);
    try {
        std::vector<Run> runs;
        if (add != 0) runs = dataOf(table)->selected;
        addRun(runs, from, to);
        // The cursor goes to last, not to the higher end: 9 to 3 selects 3 .. 9 and leaves the
        // cursor on 3. An anchor that is already on a row stays there.
        changeSelection(table, &runs, std::clamp(last, 0, rows - 1));
        if (!isRow(table, table->params[TABLE_VIEW_ANCHOR]))
            table->params[TABLE_VIEW_ANCHOR] = from;
    } catch (const std::bad_alloc&) {
        return;
    }
    gadgetRedraw(table);
}

void tableViewSetMultiple(Gadget* table, int32_t on) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    table->params[TABLE_VIEW_MULTIPLE] = on != 0 ? 1 : 0;
    if (on != 0) return;
    const int32_t cursor = table->params[TABLE_VIEW_CURSOR];
    std::vector<Run> runs;  // no allocation for none or one run
    // Going down to single selection keeps the cursor's row if it was selected and otherwise
    // clears everything. The cursor itself does not move.
    const bool keep = selected(table, cursor);
    try {
        if (keep) runs.push_back({cursor, cursor});
    } catch (const std::bad_alloc&) {
        return;
    }
    if (changeSelection(table, &runs, cursor)) gadgetRedraw(table);
}

// --- Sort -----------------------------------------------------------------------------------

void tableViewSetSort(Gadget* table, int32_t column, int32_t direction) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // Sets the mark in the header and nothing else: no row is moved and no sort is reported. A
    // column that does not exist takes the triangle away.
    table->params[TABLE_VIEW_SORT_COLUMN] =
        column >= 0 && column < tableViewColumnCount(table) ? column : TABLE_VIEW_NONE;
    table->params[TABLE_VIEW_SORT_DIRECTION] =
        direction == TABLE_SORT_DESCENDING ? TABLE_SORT_DESCENDING : TABLE_SORT_ASCENDING;
    gadgetRedraw(table);
}

int32_t tableViewGetSortColumn(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return table->params[TABLE_VIEW_SORT_COLUMN];
}

int32_t tableViewGetSortDirection(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return table->params[TABLE_VIEW_SORT_DIRECTION];
}

// --- Reports --------------------------------------------------------------------------------

int32_t tableViewGetChange(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    // Tells what the latest report was about and keeps that value until the next one, so it is
    // worth reading only after an event that was reported.
    return table->params[TABLE_VIEW_CHANGE];
}

int32_t tableViewGetChangedColumn(const Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    return table->params[TABLE_VIEW_CHANGED_COLUMN];
}

// --- Handlers -------------------------------------------------------------------------------

void tableViewDraw(Gadget* table) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    widgetDraw(table, tablePicture);
}

int32_t tableViewEvent(Gadget* table, int32_t event) {
    BEVEL_EXPECT_KIND(table, &TABLE_VIEW_KIND);
    switch (event) {
        case EVENT_PRESS: {
            // The table looks at the press first: for one on a bar press() returns 0 without
            // taking the focus, and the poll of the bars that follows then handles it.
            const int32_t result = press(table);
            pollBars(table);
            return result;
        }
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
            // The bars go first while the button is held, so that hold() works out the row under
            // the pointer from a top row already up to date.
            pollBars(table);
            return hold(table);
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            pollBars(table);
            return release(table, event);
        case EVENT_KEY:
            return key(table);
        case EVENT_WHEEL:
            // A positive wheel count moves toward the first row. The product is taken in 64 bits,
            // and scrollTo brings the result into range. Scrolling is not reported, hence the 0.
            if (scrollTo(table, int64_t{table->params[TABLE_VIEW_TOP_ROW]} -
                                    int64_t{table->context->wheel} * WHEEL_LINES)) {
                gadgetRedraw(table);
            }
            return 0;
        case EVENT_FOCUS:
            widgetSetFocused(table, TABLE_VIEW_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(table, TABLE_VIEW_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
