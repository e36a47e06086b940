// The tree view: the open rows in order, the program asked for children as a node opens and for
// captions as rows are drawn, the bar in a child context.
#include <bevel/widgets/tree_view.h>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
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

// Keeps a tree as one flat vector of its visible rows in screen order, where a row's descendants
// are the run of deeper rows right after it. Opening a row asks the program for its children and
// inserts them after it; closing erases that run. Both then shift the selection and refit the
// scroll bar. Events enter through treeViewEvent, which changes the rows, the selection or the top
// row and hands back a report that the program reads with treeViewGetChange. The top row is shared
// with the bar: scrolling here sets the bar's value, and pollBar reads it back after the bar has
// handled the pointer.
constexpr int32_t BAR = SCROLL_TRACK_THICKNESS;  // the bar's thickness
constexpr int32_t MARK = 9;                      // the mark's box
constexpr int32_t MARK_INSET = 4;                // from the rows' left to a top node's mark
constexpr int32_t CAPTION_OFFSET = 14;           // from a mark's left to its caption
constexpr int32_t CAPTION_MARGIN = 2;            // kept free at the rows' right

// One open row.
struct Row {
    TreeNodeId node;
    // 0 for a top node and one more than the parent's below it. Nothing else records who the
    // parent is, so lastUnder and treeViewParentRow work from depth and order alone.
    int32_t depth;
    // What the program said of the node, until an open brings no children and openRow clears it.
    bool hasChildren;
    // True only while at least one child row follows; the Right key counts on this when it steps
    // to the next row.
    bool open;
};

struct TreeData {
    std::vector<Row> rows;
    TreeChildrenFunction children = nullptr;
    TreeCaptionFunction caption = nullptr;
    void* data = nullptr;
    TreeNodeId changedNode = TREE_VIEW_TOP;  // the node of the last open or close
    double lastClick = -1;                   // timerSeconds() of the last click on a row
    // Cleared after a double click, so that the click after it cannot pair with it.
    int32_t lastClickRow = TREE_VIEW_NONE;
};

TreeData* dataOf(const Gadget* tree) { return static_cast<TreeData*>(tree->kindData); }
Gadget* barOf(const Gadget* tree) { return tree->children[TREE_VIEW_BAR]; }

void freeTreeData(Gadget* tree) {
    // Deleting null does nothing, so this also suits a tree whose data could not be allocated.
    delete dataOf(tree);
    tree->kindData = nullptr;
}

// --- Geometry -------------------------------------------------------------------------------

int32_t rowHeight() { return theme.fontHeight + 2; }

// The rectangle of the rows: inside the one-pixel frame and without the bar.
struct Area {
    int32_t ix, iy, iw, ih;
};

Area areaOf(const Gadget* tree) {
    // A box smaller than its frame and bar gives an area of 0, not a negative one.
    return {tree->x + 1, tree->y + 1, std::max(tree->width - BAR - 2, 0),
            std::max(tree->height - 2, 0)};
}

// Whole rows only: with a font height of 16 a row takes 18, so an area 98 high holds 5 rows and
// leaves 8 pixels empty. It can be 0, so callers that need a page or a step take at least 1.
int32_t rowsInView(const Gadget* tree) { return areaOf(tree).ih / rowHeight(); }
int32_t rowCount(const Gadget* tree) { return static_cast<int32_t>(dataOf(tree)->rows.size()); }
// Takes 64 bits so that callers can test a sum such as top row plus offset before narrowing it.
bool isRow(const Gadget* tree, int64_t row) { return row >= 0 && row < rowCount(tree); }
const Row& rowOf(const Gadget* tree, int32_t row) {
    return dataOf(tree)->rows[static_cast<size_t>(row)];
}

// The largest top row that still fills the view: 20 rows with 5 in view give 15, and 3 rows give
// 0. The view counts as at least one row, so with none fitting the last row can still be the top
// one.
int32_t topMost(const Gadget* tree) {
    return std::max(rowCount(tree) - std::max(rowsInView(tree), 1), 0);
}

// The mark's left for a row of that depth.
int64_t markLeft(const Area& a, int32_t depth) {
    // Worked out in 64 bits, since the depth has no limit here and the product could pass 32.
    return int64_t{a.ix} + MARK_INSET + int64_t{TREE_VIEW_INDENT} * depth;
}

// The bar's range for the rows there are, the top row kept within it.
void fitBar(Gadget* tree) {
    int32_t* p = tree->params;
    scrollBarSetRange(barOf(tree), 0, std::max(rowCount(tree) - 1, 0));
    // A close can leave the top row too far down: with 5 in view and the top at 15, going from 20
    // rows to 10 brings it back to 5. The bar then gets the value that was kept, so thumb and rows
    // agree.
    p[TREE_VIEW_TOP_ROW] = std::clamp(p[TREE_VIEW_TOP_ROW], 0, topMost(tree));
    scrollBarSetValue(barOf(tree), p[TREE_VIEW_TOP_ROW]);
}

// --- Drawing --------------------------------------------------------------------------------

void drawMark(int32_t x, int32_t y, bool open) {
    drawFrame(x, y, MARK, MARK, 0);
    drawFilledBox(x + 1, y + 1, MARK - 2, MARK - 2, theme.fieldColour);
    // Offset 4 is the middle of the 9-pixel box, so the strokes cross at its centre: a minus for
    // an open row, a plus for a closed one.
    drawLine(x + 2, y + 4, x + 6, y + 4, theme.textColour);
    if (!open) drawLine(x + 4, y + 2, x + 4, y + 6, theme.textColour);
}

void drawRow(const Gadget* tree, const Area& a, int32_t row, int32_t y) {
    const TreeData* d = dataOf(tree);
    const Row& r = rowOf(tree, row);
    const bool lit = row == tree->params[TREE_VIEW_SELECTED];
    if (lit) drawFilledBox(a.ix, y, a.iw, rowHeight(), theme.selectionColour);
    const int64_t mx = markLeft(a, r.depth);
    const int64_t right = int64_t{a.ix} + a.iw;
    // A mark that would pass the right edge is left out whole. The test also makes the cast below
    // hold, since a mark that passes it lies left of an edge on the screen's 32-bit scale.
    if (r.hasChildren && mx + MARK <= right) {
        drawMark(static_cast<int32_t>(mx), y + (rowHeight() - MARK) / 2, r.open);
    }
    // Asked at each drawing and not kept, so a changed caption appears at the next redraw.
    const char* caption = d->caption ? d->caption(d->data, r.node) : nullptr;
    const int64_t textRight = right - CAPTION_MARGIN;
    // The caption starts at the same offset with or without a mark, so siblings line up.
    cellTextDraw({mx + CAPTION_OFFSET, textRight, a.ix, textRight}, y + 1, caption, CELL_TEXT_LEFT,
                 lit ? theme.selectedTextColour : theme.textColour);
}

// The active look: the frame, the rows in view with their marks, the focus mark.
void treePicture(const Gadget* tree) {
    const int32_t* p = tree->params;
    const Area a = areaOf(tree);
    drawFrame(tree->x, tree->y, tree->width - BAR, tree->height, 1);
    drawFilledBox(a.ix, a.iy, a.iw, a.ih, theme.fieldColour);
    const int32_t shown = rowsInView(tree);
    for (int32_t i = 0; i < shown; ++i) {
        const int64_t row = int64_t{p[TREE_VIEW_TOP_ROW]} + i;
        // Fewer rows than fit: the rest stays the plain field drawn above.
        if (!isRow(tree, row)) break;
        drawRow(tree, a, static_cast<int32_t>(row), a.iy + i * rowHeight());
    }
    if (p[TREE_VIEW_FOCUSED] != 1) return;
    // With no selection the focus mark goes round the whole area; with one it goes round that row,
    // and nothing is marked while the row is scrolled out of view.
    const int64_t selected = p[TREE_VIEW_SELECTED];
    if (selected == TREE_VIEW_NONE) {
        widgetDrawFocusMark(a.ix, a.iy, a.iw, a.ih);
    } else if (selected >= p[TREE_VIEW_TOP_ROW] &&
               selected < int64_t{p[TREE_VIEW_TOP_ROW]} + shown) {
        const int32_t i = static_cast<int32_t>(selected - p[TREE_VIEW_TOP_ROW]);
        widgetDrawFocusMark(a.ix, a.iy + i * rowHeight(), a.iw, rowHeight());
    }
}

// --- Opening and closing --------------------------------------------------------------------

// The last row under the given one (the row itself when nothing lies under it).
int32_t lastUnder(const Gadget* tree, int32_t row) {
    const std::vector<Row>& rows = dataOf(tree)->rows;
    const int32_t depth = rows[static_cast<size_t>(row)].depth;
    // For depths 0, 1, 2, 1, 0 the last row under row 0 is row 3, and under row 1 it is row 2. The
    // first row that is no deeper ends the run.
    size_t last = static_cast<size_t>(row);
    while (last + 1 < rows.size() && rows[last + 1].depth > depth) ++last;
    return static_cast<int32_t>(last);
}

// Asks for the node's children as rows of the given depth; false when memory runs out.
bool ask(const Gadget* tree, TreeNodeId node, int32_t depth, std::vector<Row>& out) {
    const TreeData* d = dataOf(tree);
    // Without a children function the answer is a success with no rows, not a failure.
    if (!d->children) return true;
    try {
        std::vector<TreeChild> children;
        d->children(d->data, node, children);
        // Both callers pass an empty vector, and all its room is taken here, so memory runs out
        // before the first row is added or not at all.
        out.reserve(children.size());
        for (const TreeChild& c : children) {
            // TREE_VIEW_TOP stands for the top level when asking and for "no such row" in
            // treeViewRowNode, so no row may carry it.
            if (c.node == TREE_VIEW_TOP) continue;  // no node of the program's
            out.push_back({c.node, depth, c.hasChildren != 0, false});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The selection kept on the rows it was on as rows come in or go: after the row at, count rows
// were added (or, below 0, taken away).
void shiftSelection(Gadget* tree, int32_t at, int64_t count) {
    int32_t* p = tree->params;
    const int64_t selected = p[TREE_VIEW_SELECTED];
    // Rows at or above the changed one keep their numbers.
    if (selected <= at || selected == TREE_VIEW_NONE) return;
    // Closing row 3 with four rows under it gives at 3 and count -4: a selection on 4 to 7 moves
    // to 3, and one on 9 becomes 5. Opening it again with four rows takes 5 back to 9.
    if (count < 0 && selected <= at - count) {
        p[TREE_VIEW_SELECTED] = at;  // it was among the rows that went: the row takes it
    } else {
        p[TREE_VIEW_SELECTED] = saturate(selected + count);
    }
}

// Returns false with the rows unchanged when the row cannot be opened or memory runs out. An open
// that brings no children still returns true, because the row has changed: it lost its mark.
bool openRow(Gadget* tree, int32_t row) {
    TreeData* d = dataOf(tree);
    if (!isRow(tree, row)) return false;
    Row& r = d->rows[static_cast<size_t>(row)];
    if (!r.hasChildren || r.open) return false;
    // The children are gathered apart from the rows, so a failed request leaves the tree as it
    // was.
    std::vector<Row> added;
    if (!ask(tree, r.node, r.depth + 1, added)) return false;
    const size_t most = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    // Row numbers are int32_t, so children past that limit are dropped.
    if (added.size() > most - d->rows.size()) added.resize(most - d->rows.size());
    try {
        d->rows.insert(d->rows.begin() + row + 1, added.begin(), added.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The insert may have moved the vector's storage, which makes the earlier reference r invalid;
    // the row is looked up again.
    Row& opened = d->rows[static_cast<size_t>(row)];
    opened.open = !added.empty();
    opened.hasChildren = !added.empty();  // a node without children loses its mark
    d->changedNode = opened.node;
    shiftSelection(tree, row, static_cast<int64_t>(added.size()));
    fitBar(tree);
    return true;
}

// Everything under the row goes, open descendants included. Their open state is not remembered:
// the next open asks the program again and shows the children closed.
bool closeRow(Gadget* tree, int32_t row) {
    TreeData* d = dataOf(tree);
    if (!isRow(tree, row) || !rowOf(tree, row).open) return false;
    const int32_t last = lastUnder(tree, row);
    // The end of the range is one past the last row: closing row 2 with its last descendant at 5
    // erases rows 3, 4 and 5.
    d->rows.erase(d->rows.begin() + row + 1, d->rows.begin() + last + 1);
    d->rows[static_cast<size_t>(row)].open = false;
    d->changedNode = d->rows[static_cast<size_t>(row)].node;
    shiftSelection(tree, row, -int64_t{last - row});
    fitBar(tree);
    return true;
}

// --- Behaviour ------------------------------------------------------------------------------

bool scrollTo(Gadget* tree, int64_t top) {
    int32_t* p = tree->params;
    const int32_t before = p[TREE_VIEW_TOP_ROW];
    p[TREE_VIEW_TOP_ROW] = saturate(std::clamp<int64_t>(top, 0, topMost(tree)));
    if (p[TREE_VIEW_TOP_ROW] != before) scrollBarSetValue(barOf(tree), p[TREE_VIEW_TOP_ROW]);
    return p[TREE_VIEW_TOP_ROW] != before;
}

// Scrolls as little as will bring the row into view. With the top at 10 and 5 rows in view, row 7
// becomes the top row, while row 17 gives a top of 13 and so is the last one in view.
bool showRow(Gadget* tree, int64_t row) {
    const int64_t top = tree->params[TREE_VIEW_TOP_ROW];
    const int64_t shown = std::max(rowsInView(tree), 1);
    if (row < top) return scrollTo(tree, row);
    if (row >= top + shown) return scrollTo(tree, row - shown + 1);
    return false;
}

// The selection on the row, shown; whether it moved.
bool selectRow(Gadget* tree, int32_t row) {
    int32_t* p = tree->params;
    const int32_t before = p[TREE_VIEW_SELECTED];
    // A number that is no row clears the selection.
    p[TREE_VIEW_SELECTED] = isRow(tree, row) ? row : TREE_VIEW_NONE;
    if (isRow(tree, row)) showRow(tree, row);
    return p[TREE_VIEW_SELECTED] != before;
}

// Stores the change for treeViewGetChange; the 1 is what the event handler then returns.
int32_t report(Gadget* tree, int32_t change) {
    tree->params[TREE_VIEW_CHANGE] = change;
    return 1;
}

// Opens a closed row or closes an open one; its report, or 0.
int32_t toggleRow(Gadget* tree, int32_t row) {
    if (!isRow(tree, row)) return 0;
    if (rowOf(tree, row).open) return closeRow(tree, row) ? report(tree, TREE_CHANGE_CLOSED) : 0;
    // A node that turns out to have no children is reported as opened too, since openRow succeeds
    // for it.
    return openRow(tree, row) ? report(tree, TREE_CHANGE_OPENED) : 0;
}

// Checks only the horizontal position, as the row was already found from the vertical one. With
// the area's left at 1, a top node's mark takes x from 5 to 13. A row without children has no
// mark, so a press there selects it.
bool onMark(const Gadget* tree, int32_t row, int32_t mouseX) {
    if (!isRow(tree, row) || !rowOf(tree, row).hasChildren) return false;
    const int64_t mx = markLeft(areaOf(tree), rowOf(tree, row).depth);
    return mouseX >= mx && mouseX < mx + MARK;
}

bool inRows(const Gadget* tree, int32_t mouseX, int32_t mouseY) {
    const Area a = areaOf(tree);
    return mouseX >= a.ix && int64_t{mouseX} < int64_t{a.ix} + a.iw && mouseY >= a.iy &&
           int64_t{mouseY} < int64_t{a.iy} + a.ih;
}

int32_t press(Gadget* tree) {
    int32_t* p = tree->params;
    const GuiContext* context = tree->context;
    // Both are cleared first, so nothing left from an earlier press can be reported for this one.
    p[TREE_VIEW_PRESS] = TREE_PRESS_NONE;
    p[TREE_VIEW_REPORT] = TREE_CHANGE_NONE;
    if (!inRows(tree, context->mouseX, context->mouseY)) return 0;  // the bar has it
    const int32_t row = treeViewRowAt(tree, context->mouseY);
    if (onMark(tree, row, context->mouseX)) {
        p[TREE_VIEW_PRESS] = TREE_PRESS_MARK;
        // The press itself does not report. The change waits in TREE_VIEW_REPORT until takeReport
        // delivers it with the next hold or release.
        if (toggleRow(tree, row)) p[TREE_VIEW_REPORT] = p[TREE_VIEW_CHANGE];
    } else if (isRow(tree, row)) {
        p[TREE_VIEW_PRESS] = TREE_PRESS_ROW;
        if (selectRow(tree, row)) p[TREE_VIEW_REPORT] = TREE_CHANGE_SELECTION;
    }
    // A press in the empty space below the last row takes the focus too, though it changes no
    // selection.
    p[TREE_VIEW_FOCUSED] = 1;
    gadgetRedraw(tree);  // once, with the focus mark
    return -1;
}

// The change the press made, reported once.
int32_t takeReport(Gadget* tree) {
    const int32_t change = tree->params[TREE_VIEW_REPORT];
    tree->params[TREE_VIEW_REPORT] = TREE_CHANGE_NONE;
    return change == TREE_CHANGE_NONE ? 0 : report(tree, change);
}

int32_t release(Gadget* tree, int32_t event) {
    int32_t* p = tree->params;
    TreeData* d = dataOf(tree);
    const int32_t held = p[TREE_VIEW_PRESS];
    p[TREE_VIEW_PRESS] = TREE_PRESS_NONE;
    // Taken before the test below, so that a change made through a mark is reported on release as
    // well.
    const int32_t waiting = takeReport(tree);
    // Presses on a mark or outside the rows never count towards a double click.
    if (held != TREE_PRESS_ROW) return waiting;
    // The press put the selection on its row, so the selection names the row pressed.
    const int32_t row = p[TREE_VIEW_SELECTED];
    const double now = timerSeconds();
    // A pending change means this press moved the selection, so it can only be a first click. The
    // second click on the same row has nothing waiting and may pair with it.
    const bool twice = tree->context->desktopMode != 0 && event == EVENT_CLICK && waiting == 0 &&
                       isRow(tree, row) && row == d->lastClickRow &&
                       now - d->lastClick <= WIDGET_DOUBLE_CLICK;
    // Of three quick clicks on one row, the second toggles it and clears the stored row, and the
    // third counts as a first one.
    d->lastClickRow = twice ? TREE_VIEW_NONE : row;  // a third click starts again
    d->lastClick = now;
    if (!twice) return waiting;
    const int32_t toggled = toggleRow(tree, row);
    if (toggled) gadgetRedraw(tree);
    // Nothing was waiting when two clicks pair, so returning the toggle's result loses no report.
    // On a row without children it is 0.
    return toggled;
}

int32_t key(Gadget* tree) {
    int32_t* p = tree->params;
    const GuiContext* context = tree->context;
    const int32_t selected = p[TREE_VIEW_SELECTED];
    // Of the keys that are not extended only Enter acts, and only with a row selected; it reports
    // the activation and changes nothing in the tree.
    if (context->keyExtended == 0) {
        if (context->keyCode == KEY_ENTER && isRow(tree, selected)) {
            return report(tree, TREE_CHANGE_ACTIVATE);
        }
        return 0;
    }
    const int32_t rows = rowCount(tree);
    if (rows == 0) return 0;
    const int64_t page = std::max(rowsInView(tree), 1);
    // With no selection, Up, Down and the page keys start at the first row, and Left and Right do
    // nothing.
    const bool none = !isRow(tree, selected);
    // Held in 64 bits and allowed to run past either end; it is limited once, after the switch.
    int64_t target;
    switch (context->keyCode) {
        case SCAN_UP:
            target = none ? 0 : int64_t{selected} - 1;
            break;
        case SCAN_DOWN:
            target = none ? 0 : int64_t{selected} + 1;
            break;
        case SCAN_PAGE_UP:
            target = none ? 0 : selected - page;
            break;
        case SCAN_PAGE_DOWN:
            target = none ? 0 : selected + page;
            break;
        case SCAN_HOME:
            target = 0;
            break;
        case SCAN_END:
            target = rows - 1;
            break;
        // Right opens a closed row; on an open one it moves to the first child, and on a row
        // without children it does nothing.
        case SCAN_RIGHT: {
            if (none) return 0;
            const Row& r = rowOf(tree, selected);
            if (r.hasChildren && !r.open) {
                const int32_t result = toggleRow(tree, selected);
                if (result) gadgetRedraw(tree);
                return result;
            }
            if (!r.open) return 0;
            // An open row has at least one child, and the first lies directly below it.
            target = int64_t{selected} + 1;  // the first child
            break;
        }
        // Left closes an open row; on any other it goes up to the parent, and a top node has none.
        case SCAN_LEFT: {
            if (none) return 0;
            if (rowOf(tree, selected).open) {
                const int32_t result = toggleRow(tree, selected);
                if (result) gadgetRedraw(tree);
                return result;
            }
            const int32_t parent = treeViewParentRow(tree, selected);
            if (parent == TREE_VIEW_NONE) return 0;
            target = parent;
            break;
        }
        default:
            return 0;
    }
    // With 20 rows, the selection on 17 and a page of 5, Page Down aims at 22 and lands on 19, the
    // last row.
    const int32_t row = saturate(std::clamp<int64_t>(target, 0, rows - 1));
    const bool moved = selectRow(tree, row);
    const bool scrolled = showRow(tree, row);
    if (moved || scrolled) gadgetRedraw(tree);
    return moved ? report(tree, TREE_CHANGE_SELECTION) : 0;
}

void pollBar(Gadget* tree) {
    // The bar lives in its own context and gets the pointer only through this call.
    guiPoll(tree->childContext, -1, 0);
    // the bar reports a step against the value it last read, so a step back to that value
    // after a setter moved the thumb but went unreported: the value itself says so
    if (tree->childContext->changedGadget != barOf(tree) &&
        scrollBarGetValue(barOf(tree)) == tree->params[TREE_VIEW_TOP_ROW])
        return;
    // The bar's range ends at the last row, not at the last useful top row: for 20 rows with 5 in
    // view that is 19 against 15, so its value is limited here.
    tree->params[TREE_VIEW_TOP_ROW] = std::clamp(scrollBarGetValue(barOf(tree)), 0, topMost(tree));
    gadgetRedraw(tree);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the bar along its right edge, its page the rows that now fit, the top row kept
// where the new size allows.
static void treePlaced(Gadget* tree) {
    const int32_t barX = std::max(tree->width - BAR, 0);
    // In a box narrower than the bar, the bar shrinks to the box and starts at its left edge.
    gadgetPlace(barOf(tree), tree->x + barX, tree->y, std::min(BAR, tree->width), tree->height);
    scrollBarSetPageSize(barOf(tree), std::max(rowsInView(tree), 1));  // draws nothing
    // A taller box can need a lower top row: with 20 rows and the view growing from 5 to 8, a top
    // of 15 becomes 12.
    tree->params[TREE_VIEW_TOP_ROW] = std::clamp(tree->params[TREE_VIEW_TOP_ROW], 0, topMost(tree));
}

// The rows in view, each a tree item at its row: what a million open rows cost to describe is
// what they cost to draw.
static void treeDescribe(const Gadget* tree, AccessibleNode* node) {
    node->states |= ACCESSIBLE_FOCUSABLE;
    const TreeData* d = dataOf(tree);
    const Area a = areaOf(tree);
    const int32_t top = tree->params[TREE_VIEW_TOP_ROW];
    const bool shown = (node->states & ACCESSIBLE_VISIBLE) != 0;
    // A tree that is not visible lists no rows. The sum is tested in 64 bits before it is formed
    // again in 32 below.
    for (int32_t i = 0; shown && i < rowsInView(tree) && isRow(tree, int64_t{top} + i); ++i) {
        const int32_t row = top + i;
        const Row& r = rowOf(tree, row);
        AccessibleNode item;
        item.role = ROLE_TREE_ITEM;
        item.name = cellTextName(d->caption ? d->caption(d->data, r.node) : nullptr);
        item.source = tree;
        // Counted from 1 over all open rows, not only those in view: the third row in view with
        // the top at 10 is item 13.
        item.item = row + 1;
        // A row is enabled only if the tree is; the other two hold for each row listed.
        item.states =
            (node->states & ACCESSIBLE_ENABLED) | ACCESSIBLE_VISIBLE | ACCESSIBLE_SELECTABLE;
        if (row == tree->params[TREE_VIEW_SELECTED]) item.states |= ACCESSIBLE_SELECTED;
        if (r.hasChildren) item.states |= ACCESSIBLE_EXPANDABLE;
        if (r.open) item.states |= ACCESSIBLE_EXPANDED;
        item.actions = ACTION_ACTIVATE;
        item.x = a.ix;
        item.y = a.iy + i * rowHeight();
        item.width = a.iw;
        item.height = rowHeight();
        node->children.push_back(std::move(item));
    }
}

// Its address is what the public functions check their gadget against.
const GadgetKind TREE_VIEW_KIND = {"tree view",  ROLE_TREE, treePlaced,  nullptr,
                                   freeTreeData, nullptr,   treeDescribe};

Gadget* treeViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                       TreeChildrenFunction children, TreeCaptionFunction caption, void* data) {
    const int64_t most = std::numeric_limits<int32_t>::max();
    // The size is raised to the least one, then cut so that the right edge still fits 32 bits: at
    // x 2147483600 the width can be 47 at most. The height is treated the same way.
    width =
        saturate(std::min<int64_t>(std::max(width, TREE_VIEW_LEAST_SIZE), most - std::max(x, 0)));
    height =
        saturate(std::min<int64_t>(std::max(height, TREE_VIEW_LEAST_SIZE), most - std::max(y, 0)));
    Gadget* tree = gadgetNew(context, &TREE_VIEW_KIND, x, y, width, height);
    if (!tree) return nullptr;
    tree->params[TREE_VIEW_SELECTED] = TREE_VIEW_NONE;
    TreeData* d = new (std::nothrow) TreeData();
    tree->kindData = d;
    if (!d) {
        gadgetFree(tree);
        return nullptr;
    }
    d->children = children;
    d->caption = caption;
    d->data = data;
    // The top nodes must be known before the bar is made, because its range comes from their
    // number.
    if (!ask(tree, TREE_VIEW_TOP, 0, d->rows)) {
        gadgetFree(tree);
        return nullptr;
    }

    // the bar, in the child context
    GuiContext* parts = guiContextCreate();
    // Stored before the bar is made, so that a failure from here on frees it together with the
    // tree.
    tree->childContext = parts;
    if (!parts) {
        gadgetFree(tree);
        return nullptr;
    }
    // Starts with the range that fitBar and the page that treePlaced keep up later.
    tree->children[TREE_VIEW_BAR] =
        scrollBarCreate(parts, x + width - BAR, y, height, 0, std::max(rowCount(tree) - 1, 0), 0,
                        std::max(rowsInView(tree), 1), 1);
    if (!barOf(tree)) {
        gadgetFree(tree);  // with the child context
        return nullptr;
    }
    // Registered last, so a tree that could not be finished is never registered.
    return gadgetRegister(tree, treeViewDraw, treeViewEvent, treeViewDraw);
}

// --- Rows -----------------------------------------------------------------------------------

int32_t treeViewRowCount(const Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return rowCount(tree);
}

TreeNodeId treeViewRowNode(const Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    // TREE_VIEW_TOP cannot be mistaken for a node, as ask lets no row have it.
    return isRow(tree, row) ? rowOf(tree, row).node : TREE_VIEW_TOP;
}

int32_t treeViewRowDepth(const Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    // -1 marks a missing row, since 0 is the depth of a top node.
    return isRow(tree, row) ? rowOf(tree, row).depth : -1;
}

bool treeViewRowHasChildren(const Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return isRow(tree, row) && rowOf(tree, row).hasChildren;
}

bool treeViewRowIsOpen(const Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return isRow(tree, row) && rowOf(tree, row).open;
}

int32_t treeViewParentRow(const Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    if (!isRow(tree, row)) return TREE_VIEW_NONE;
    const int32_t depth = rowOf(tree, row).depth;
    // The nearest row above with a smaller depth is the parent: for depths 0, 1, 2, 2 the search
    // from row 3 passes its sibling and stops at row 1.
    for (int32_t r = row - 1; r >= 0; --r)
        if (rowOf(tree, r).depth < depth) return r;
    return TREE_VIEW_NONE;
}

int32_t treeViewFindRow(const Gadget* tree, TreeNodeId node, int32_t after) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    const std::vector<Row>& rows = dataOf(tree)->rows;
    // The search starts below the given row, and -1 searches from the first. A node may stand in
    // several rows; passing each result back in finds the next one.
    for (size_t r = static_cast<size_t>(std::max(after + 1, 0)); r < rows.size(); ++r)
        if (rows[r].node == node) return static_cast<int32_t>(r);
    return TREE_VIEW_NONE;
}

int32_t treeViewRowAt(const Gadget* tree, int32_t mouseY) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    const Area a = areaOf(tree);
    // Needed before the division, which rounds towards zero and would take a point just above the
    // area for the first row.
    if (mouseY < a.iy) return TREE_VIEW_NONE;
    // With the area's top at 11 and rows of 18, a y of 50 gives 39 / 18 = 2, so with the top row
    // at 10 it is row 12.
    const int64_t i = (int64_t{mouseY} - a.iy) / rowHeight();
    // The strip left below the last whole row belongs to no row.
    if (i >= rowsInView(tree)) return TREE_VIEW_NONE;
    const int64_t row = tree->params[TREE_VIEW_TOP_ROW] + i;
    return isRow(tree, row) ? static_cast<int32_t>(row) : TREE_VIEW_NONE;
}

int32_t treeViewRowsInView(const Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return rowsInView(tree);
}

int32_t treeViewGetTopRow(const Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return tree->params[TREE_VIEW_TOP_ROW];
}

void treeViewSetTopRow(Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    scrollTo(tree, row);
    gadgetRedraw(tree);
}

// --- Opening --------------------------------------------------------------------------------

bool treeViewOpen(Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    const bool opened = openRow(tree, row);
    if (opened) gadgetRedraw(tree);
    return opened;
}

bool treeViewClose(Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    const bool closed = closeRow(tree, row);
    if (closed) gadgetRedraw(tree);
    return closed;
}

bool treeViewReload(Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    if (!isRow(tree, row)) return false;
    // A closed row holds no children to renew; its next open asks for them anyway.
    if (!rowOf(tree, row).open) return true;
    int32_t* p = tree->params;
    const int32_t selected = p[TREE_VIEW_SELECTED];
    const bool under = selected > row && selected <= lastUnder(tree, row);
    // The node is noted before the close, which erases its row and moves the selection up to the
    // reloaded one.
    const TreeNodeId kept = under ? rowOf(tree, selected).node : TREE_VIEW_TOP;
    const TreeNodeId changed = dataOf(tree)->changedNode;
    closeRow(tree, row);
    dataOf(tree)->rows[static_cast<size_t>(row)].hasChildren = true;  // asked again
    const bool opened = openRow(tree, row);
    // closeRow and openRow both overwrite the changed node, so the saved one is put back.
    dataOf(tree)->changedNode = changed;  // no open or close of the user's
    if (under && opened) {
        const int32_t found = treeViewFindRow(tree, kept, row);
        // The node may also stand further down in another branch, so only a row under the reloaded
        // one counts. The new children come in closed: a selected child is found again, while a
        // selection deeper down stays on the reloaded row.
        if (found != TREE_VIEW_NONE && found <= lastUnder(tree, row)) p[TREE_VIEW_SELECTED] = found;
    }
    fitBar(tree);
    gadgetRedraw(tree);
    // False here means memory ran out: the row is left closed with its mark, so it can be opened
    // again.
    return opened || !rowOf(tree, row).hasChildren;
}

// --- Selection ------------------------------------------------------------------------------

int32_t treeViewGetSelection(const Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return tree->params[TREE_VIEW_SELECTED];
}

void treeViewSelect(Gadget* tree, int32_t row) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    selectRow(tree, row);
    gadgetRedraw(tree);
}

// --- Reports --------------------------------------------------------------------------------

int32_t treeViewGetChange(const Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    // Stays as it was until the next report.
    return tree->params[TREE_VIEW_CHANGE];
}

TreeNodeId treeViewGetChangedNode(const Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    return dataOf(tree)->changedNode;
}

// --- Handlers -------------------------------------------------------------------------------

void treeViewDraw(Gadget* tree) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    widgetDraw(tree, treePicture);
}

int32_t treeViewEvent(Gadget* tree, int32_t event) {
    BEVEL_EXPECT_KIND(tree, &TREE_VIEW_KIND);
    switch (event) {
        case EVENT_PRESS: {
            // The rows are tried before the bar is polled. A press on the bar gives 0 here and is
            // then handled in pollBar.
            const int32_t result = press(tree);
            pollBar(tree);
            return result;
        }
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
            // Polled during the hold as well, so the rows follow while the thumb is dragged.
            pollBar(tree);
            return takeReport(tree);
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            pollBar(tree);
            return release(tree, event);
        case EVENT_KEY:
            return key(tree);
        case EVENT_WHEEL:
            // A positive wheel count moves towards the first row. The selection stays where it is,
            // so nothing is reported.
            if (scrollTo(tree, int64_t{tree->params[TREE_VIEW_TOP_ROW]} -
                                   int64_t{tree->context->wheel} * WHEEL_LINES)) {
                gadgetRedraw(tree);
            }
            return 0;
        case EVENT_FOCUS:
            widgetSetFocused(tree, TREE_VIEW_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(tree, TREE_VIEW_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
