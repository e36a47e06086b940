// The tree view: the program's nodes as an outline, each under its parent one step further in,
// with a mark before every node that has children: a plus while it is closed, a minus while it
// is open. The tree asks the program for a node's children only when the node is opened
// (TreeChildrenFunction) and for a node's caption only when it draws it (TreeCaptionFunction),
// so a program's hierarchy of any size costs the rows that are open. Nodes are named by the
// program's numbers (TreeNodeId); the tree keeps the open rows in order, one entry each (its
// node, how deep it lies, whether it has children and is open).
//
// A press on a mark opens or closes its node; a press on a row selects it. With the keyboard
// focus, which a press takes, Up and Down move the selection a row, Page Up and Page Down the
// rows in view, Home and End to the first and the last row; Right opens a closed node with
// children, or on an open one moves to its first child; Left closes an open node, or on another
// moves to its parent; Enter reports the row. In desktop mode (gui/dispatch.h) a double click
// on a row opens or closes it, and the wheel scrolls WHEEL_LINES rows a step. The tree scrolls
// as little as it takes to show the selected row.
//
// Asking: opening a node calls children (data, node, list) with an empty list for the node's
// children in order, each with whether it may have children of its own (its mark; a node that
// turns out to have none loses its mark when opened). A node opened with no children is shown
// as one without. The rows are taken as given: when the program's nodes change (a folder gone
// from the disk), treeViewReload asks again for an open node, and a caption the program no
// longer has (null) is drawn empty.
//
// Reports: each event that changes what the program should know returns 1 (the tree is the
// context's changedGadget); treeViewGetChange says what it was: TREE_CHANGE_SELECTION,
// TREE_CHANGE_OPENED or TREE_CHANGE_CLOSED (treeViewGetChangedNode names the node), or
// TREE_CHANGE_ACTIVATE (Enter, on the selected row). Scrolling is not reported.
//
// Geometry, with W x F the theme's font cell (fontWidth x fontHeight), for a tree at (x, y),
// width x height (at least TREE_VIEW_LEAST_SIZE each way):
//   the frame     drawFrame (x, y, width - 15, height, 1): the rows inside it at ix = x + 1,
//                 iy = y + 1, iw = width - 17, ih = height - 2; rows ROW = F + 2 high,
//                 rowsInView = ih / ROW whole rows; row r (from the top row t) at
//                 ry = iy + (r - t) * ROW
//   the bar       (x + width - 15, y), height long, values 0 .. rows - 1, a page of rowsInView:
//                 its value is the top row
//   a row of depth d (from 0): its mark's 9 x 9 box at (mx, my), mx = ix + 4 +
//                 TREE_VIEW_INDENT * d, my = ry + (ROW - 9) / 2; its caption at (mx + 14,
//                 ry + 1), cut to the whole cells before ix + iw - 2 (none when mx + 14 is
//                 past it)
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas, the bar along
// the new right edge with a page of the rows that now fit and the top row kept as far as the
// new size allows; its natural size is the size it was made at.
// The picture:
//   the frame; drawFilledBox (ix, iy, iw, ih, fieldColour)
//   each row in view: when selected, its band (ix, ry, iw, ROW) in selectionColour and its
//     caption in selectedTextColour, else the caption in textColour; when it has children and its
//     box lies inside ix .. ix + iw - 1 the mark: drawFrame (mx, my, 9, 9, 0) round a 7 x 7 face in
//     fieldColour, a horizontal line (mx + 2, my + 4) .. (mx + 6, my + 4) in textColour and, while
//     closed, the vertical (mx + 4, my + 2) .. (mx + 4, my + 6)
//   while focused: widgetDrawFocusMark (ix, ry, iw, ROW) round the selected row when in view,
//     or round the rows (ix, iy, iw, ih) with none selected
// Captions are Windows-1252, drawn with drawTextAsTyped (UTF-8 in the UTF-8 text mode); only
// as much of a caption is read as could be drawn.
//
// Slot layout:
//   params[TREE_VIEW_TOP_ROW]       the row at the top, 0 .. rows - rowsInView
//   params[TREE_VIEW_SELECTED]      the selected row, or TREE_VIEW_NONE
//   params[TREE_VIEW_FOCUSED]       1 from taking the keyboard focus to EVENT_BLUR
//   params[TREE_VIEW_PRESS]         what the left button took hold of: TreePress
//   params[TREE_VIEW_REPORT]        the change a press made (TreeChange) while it waits to be
//                                   reported, else TREE_CHANGE_NONE
//   params[TREE_VIEW_CHANGE]        what the last report was: TreeChange
//   kindData                        the open rows, the functions and their data, the node of the
//                                   last open or close, the last click; freed with the tree
//   childContext                    owns the bar
//   children[TREE_VIEW_BAR]         the scroll bar down the right side
//   images[IMAGE_BACKGROUND]        the saved background
//
// Events (treeViewEvent): the mouse events also go on to the bar through one nested poll.
//   EVENT_PRESS                 on a mark: its node opens or closes, reported with the next
//                               event; on a row: selected, reported with the next event; below
//                               the last row: nothing. -1: takes the keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE the change of the press, once; else 0
//   EVENT_CLICK, _RELEASE_OUTSIDE  the change of the press if it has not been reported; a second
//                               click on the same row within WIDGET_DOUBLE_CLICK seconds
//                               (widgets/widget_draw.h) in desktop mode opens or closes it: 1.
//                               Otherwise 0
//   EVENT_KEY                   the keys above; 1 when the selection changed, a node opened or
//                               closed, or for Enter; else 0
//   EVENT_WHEEL                 (desktop mode) scrolls; 0
//   EVENT_FOCUS                 drawn focused; -1: takes the focus
//   EVENT_BLUR                  the focus mark goes; 0
//
//   Constants   TreeViewSlot, TreeViewChild, TreePress, TreeChange, TREE_VIEW_NONE,
//               TREE_VIEW_TOP, TREE_VIEW_INDENT, TREE_VIEW_LEAST_SIZE
//   Make        TREE_VIEW_KIND, TreeNodeId, TreeChild, TreeChildrenFunction,
//               TreeCaptionFunction, treeViewCreate
//   Rows        treeViewRowCount, treeViewRowNode, treeViewRowDepth, treeViewRowHasChildren,
//               treeViewRowIsOpen, treeViewParentRow, treeViewFindRow, treeViewRowAt,
//               treeViewRowsInView, treeViewGetTopRow, treeViewSetTopRow
//   Opening     treeViewOpen, treeViewClose, treeViewReload
//   Selection   treeViewGetSelection, treeViewSelect
//   Reports     treeViewGetChange, treeViewGetChangedNode
//   Handlers    treeViewDraw (also onChange), treeViewEvent
#pragma once

#include <cstdint>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

enum TreeViewSlot : int32_t {
    TREE_VIEW_TOP_ROW = 0,
    TREE_VIEW_SELECTED = 1,
    TREE_VIEW_FOCUSED = 2,
    TREE_VIEW_PRESS = 3,
    TREE_VIEW_REPORT = 4,
    TREE_VIEW_CHANGE = 5,
};

enum TreeViewChild : int32_t {
    TREE_VIEW_BAR = 0,
};

// What the left button took hold of (params[TREE_VIEW_PRESS]).
enum TreePress : int32_t {
    TREE_PRESS_NONE = 0,  // the bar, or nothing
    TREE_PRESS_ROW = 1,   // a row
    TREE_PRESS_MARK = 2,  // a mark: the node opened or closed
};

// What the last report of the tree was (treeViewGetChange).
enum TreeChange : int32_t {
    TREE_CHANGE_NONE = 0,       // no report yet
    TREE_CHANGE_SELECTION = 1,  // another row is selected
    TREE_CHANGE_OPENED = 2,     // treeViewGetChangedNode was opened
    TREE_CHANGE_CLOSED = 3,     // treeViewGetChangedNode was closed
    TREE_CHANGE_ACTIVATE = 4,   // Enter on the selected row
};

constexpr int32_t TREE_VIEW_NONE = -1;        // no row
constexpr int32_t TREE_VIEW_INDENT = 16;      // pixels a row lies further in than its parent
constexpr int32_t TREE_VIEW_LEAST_SIZE = 48;  // a tree is at least this wide and high

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind TREE_VIEW_KIND;  // "tree view"; every function below expects one

using TreeNodeId = uint64_t;             // the program's name for a node
constexpr TreeNodeId TREE_VIEW_TOP = 0;  // the parent of the top nodes; no node of the program's

// One child as the program reports it.
struct TreeChild {
    TreeNodeId node;          // its name; never TREE_VIEW_TOP
    int32_t hasChildren = 0;  // nonzero: it may have children, and gets a mark
};

// Appends the node's children, in order, to children (empty when called).
using TreeChildrenFunction = void (*)(void* data, TreeNodeId node,
                                      std::vector<TreeChild>& children);
// The node's caption, or null when the program has none; read at once, kept by no one.
using TreeCaptionFunction = const char* (*)(void* data, TreeNodeId node);

// A hidden, registered tree at (x, y), width x height (raised to TREE_VIEW_LEAST_SIZE and cut
// so its far edges have 32-bit coordinates), showing the top nodes children reports for
// TREE_VIEW_TOP, asked as it is made; null functions give no nodes and empty captions. Not
// drawn; null when memory runs out (nothing is left behind).
Gadget* treeViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                       TreeChildrenFunction children, TreeCaptionFunction caption, void* data);

// --- Rows (open rows in order, from 0) ------------------------------------------------------

int32_t treeViewRowCount(const Gadget* tree);                  // the open rows
TreeNodeId treeViewRowNode(const Gadget* tree, int32_t row);   // TREE_VIEW_TOP for no such row
int32_t treeViewRowDepth(const Gadget* tree, int32_t row);     // 0 for a top node; -1: no row
bool treeViewRowHasChildren(const Gadget* tree, int32_t row);  // it has a mark
bool treeViewRowIsOpen(const Gadget* tree, int32_t row);       // its children are shown
int32_t treeViewParentRow(const Gadget* tree, int32_t row);    // TREE_VIEW_NONE for a top node
// The first row showing the node (after the row `after`; TREE_VIEW_NONE: from the start), or
// TREE_VIEW_NONE.
int32_t treeViewFindRow(const Gadget* tree, TreeNodeId node, int32_t after = TREE_VIEW_NONE);
// The row drawn under window row mouseY, or TREE_VIEW_NONE.
int32_t treeViewRowAt(const Gadget* tree, int32_t mouseY);
int32_t treeViewRowsInView(const Gadget* tree);
int32_t treeViewGetTopRow(const Gadget* tree);
void treeViewSetTopRow(Gadget* tree, int32_t row);  // kept to 0 .. rows - rowsInView; redrawn

// --- Opening (none of these report; each redraws) ------------------------------------------

// Opens the row's node: its children asked and shown under it. False when it is open already,
// has no mark or no such row exists, or memory runs out (nothing changes then).
bool treeViewOpen(Gadget* tree, int32_t row);
// Closes the row's node: every row under it goes; a selection among them goes to the row.
bool treeViewClose(Gadget* tree, int32_t row);
// An open row's children asked again (closed and opened); a selection under it that is still
// there stays on its node, else goes to the row. A closed row: nothing, true.
bool treeViewReload(Gadget* tree, int32_t row);

// --- Selection ------------------------------------------------------------------------------

int32_t treeViewGetSelection(const Gadget* tree);  // the selected row, or TREE_VIEW_NONE
// Selects the row (TREE_VIEW_NONE or no such row: none), shown whole; redrawn; not reported.
void treeViewSelect(Gadget* tree, int32_t row);

// --- Reports --------------------------------------------------------------------------------

int32_t treeViewGetChange(const Gadget* tree);          // TreeChange of the last report
TreeNodeId treeViewGetChangedNode(const Gadget* tree);  // the node last opened or closed

// --- Handlers -------------------------------------------------------------------------------

void treeViewDraw(Gadget* tree);                     // frame, rows, marks, focus, by state
int32_t treeViewEvent(Gadget* tree, int32_t event);  // see the table above

}  // namespace bevel
