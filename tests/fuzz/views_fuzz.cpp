// The data views and containers under a fuzzer: one context holding a gadget of each of those
// kinds on the headless display, fed a script decoded from the input: the pointer anywhere
// (the ends of 32 bits included), button bits, the keys those kinds answer (arrows, pages,
// Home and End, Space, Enter, Esc, letters, Ctrl+Tab, Shift+F10, the Menu key), modifiers, the
// wheel, polls, the clock, desktop mode, and the kinds' own setters and state changes with any
// values. After every step each kind's stated invariants are checked; a broken one aborts with what
// broke.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/gui/timer.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/context_menu.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/switch.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/tooltip.h>
#include <bevel/widgets/tree_view.h>

#include "fuzz_input.h"
#include "fuzz_script.h"

using namespace bevel;

namespace {

// Drives one GUI context with a script decoded from bytes and, after each step, tests the state
// its gadgets report against rules written out as checks. LLVMFuzzerTestOneInput opens the screen,
// has build fill a Run, then lets each step draw its choices from one FuzzInput, so the order of
// the draws decides what an input means. The table and the tree read their contents through
// callbacks from tableCells and treeNodes, which outlive a run and are set again in build. Timers
// are held against a model: changeTimers records what it expects, and timerFired settles it when
// the library calls back.
constexpr int32_t SCREEN_WIDTH = 480;
// screenOpen gets the same two constants that checkMenu and checkTip measure boxes against, so a
// change of size made here reaches the screen and its checks together.
constexpr int32_t SCREEN_HEIGHT = 360;

// --- The gadgets of one run ------------------------------------------------------------------

enum Kind { SWITCH, TABLE, TREE, TABS, DROP, MENU, TIP };

// Holds a gadget without owning it: the run frees nothing itself but the context, at its end. The
// name is a string literal that check and the traces use, so it needs no copy.
struct Entry {
    const char* name;
    Kind kind;
    Gadget* gadget;
};

// A program's timer as the script expects it: its next moment and period in microseconds.
struct Expected {
    int32_t number;
    // A period of 0 marks a timer that fires once; any other is at least 1000, so timerFired can
    // divide by it.
    int64_t moment, period;
};

// The state of one input. Each timer is started with a pointer to this object, so it must stay
// where it is until the context is freed.
struct Run {
    GuiContext* root = nullptr;
    std::vector<Entry> gadgets;
    std::vector<Expected> timers;  // the program's timers still running
    FuzzPointer pointer;
};

// Rounds the library's seconds to whole microseconds, so moments and periods are compared and
// added as integers and no fraction builds up over many periods.
int64_t nowMicros() { return std::llround(timerSeconds() * 1e6); }

// A timer fires at its moment or later, never before, and then has its next moment.
void timerFired(GuiContext*, int32_t number, void* data) {
    Run& run = *static_cast<Run*>(data);
    fuzzSubject = "timer";
    // The number alone identifies the timer. An entry leaves the list when its timer has fired for
    // the last time or has been stopped, so a firing after either finds nothing and fails the next
    // check.
    auto found = std::find_if(run.timers.begin(), run.timers.end(),
                              [&](const Expected& e) { return e.number == number; });
    require(found != run.timers.end(), "a timer fired that no one started or one that ended",
            number);
    const int64_t now = nowMicros();
    require(now >= found->moment, "a timer fired before its moment", found->moment - now);
    // A late firing skips the periods already missed and expects the next moment on the same grid,
    // later than now. With moment 1000, period 300 and now 1750, two whole periods have passed, so
    // 2 * 300 + 300 is added and the next moment is 1900. On time, just one period is added.
    if (found->period == 0) run.timers.erase(found);
    else found->moment += (now - found->moment) / found->period * found->period + found->period;
}

// The table's data: a text per cell made from the input, some of them null, one long, asked
// for by place.
struct TableCells {
    // build fills these before it creates the table, and nothing changes them afterwards, so the
    // pointers tableCell hands out stay valid for the whole run.
    std::vector<std::string> texts;  // the texts the cells take in turn
    std::string longText = std::string(70000, 'W');
};
TableCells tableCells;

// Maps a place to a text by a remainder, with two extra values after the texts: the first gives
// null, the second the long text. With four texts the divisor is 6, so row 1 column 0 gives 7 % 6
// = 1, the second text; column 3 gives 4, null; column 4 gives 5, the long one.
const char* tableCell(void* data, int32_t row, int32_t column) {
    const TableCells& cells = *static_cast<const TableCells*>(data);
    // Without texts each cell is null; the remainder below would otherwise alternate between null
    // and the long text.
    if (cells.texts.empty()) return nullptr;
    // The product is taken in 64 bits because row * 7 could overflow 32.
    const int64_t at = (int64_t{row} * 7 + column) % static_cast<int64_t>(cells.texts.size() + 2);
    if (at == static_cast<int64_t>(cells.texts.size())) return nullptr;
    if (at == static_cast<int64_t>(cells.texts.size()) + 1) return cells.longText.c_str();
    return cells.texts[static_cast<size_t>(at)].c_str();
}

// The tree's hierarchy: node n has up to `fan` children n * 8 + 1 .. n * 8 + fan (while below
// 2^40), the top 1 .. fan; `era` changes which of them exist and which have captions, as
// folders come and go on a disk.
struct TreeNodes {
    // At most 8, or two parents would share a child's number: with 8, node 0 has children 1 to 8
    // and node 1 has 9 to 16, with no overlap.
    int32_t fan = 3;
    int32_t era = 0;
};
TreeNodes treeNodes;

// One number in five is missing, and the era shifts which: in era 0 nodes 5, 10 and 15 are absent,
// in era 2 nodes 3, 8 and 13. Only the remainder by 5 counts, so eras 0 to 4 give all the patterns
// there are.
bool exists(const TreeNodes& nodes, TreeNodeId node) { return (node + nodes.era) % 5 != 0; }

// Works out a node's children from its number, so no tree is stored and a change of era takes
// effect at the next request. Node 2 with a fan of 3 has children 17, 18 and 19, less those absent
// in this era. A parent below 2^40 bounds a child's number by 2^43.
void treeChildren(void* data, TreeNodeId node, std::vector<TreeChild>& out) {
    const TreeNodes& nodes = *static_cast<const TreeNodes*>(data);
    if (node >= (TreeNodeId{1} << 40)) return;
    for (int32_t i = 1; i <= nodes.fan; ++i) {
        const TreeNodeId child = node * 8 + static_cast<TreeNodeId>(i);
        if (exists(nodes, child)) out.push_back({child, static_cast<int32_t>(child % 3)});
    }
}

// The text lives in one static string, so a returned pointer is good only until the next call that
// finds its node present. A node absent in the present era gets null.
const char* treeCaption(void* data, TreeNodeId node) {
    static std::string text;
    const TreeNodes& nodes = *static_cast<const TreeNodes*>(data);
    if (!exists(nodes, node)) return nullptr;
    text = std::to_string(node);
    return text.c_str();
}

// Returns false for a null gadget, so the chains of && in build stop at the first failure. Entries
// keep the order in which they are added, which build relies on when it looks gadgets up by index.
bool add(Run& run, const char* name, Kind kind, Gadget* gadget) {
    if (!gadget) return false;
    run.gadgets.push_back({name, kind, gadget});
    return true;
}

// Needs at least one gadget in the list. The reference stays valid during the script because only
// build adds entries. Gadgets inside tab pages are not in the list, so a pick never gives one of
// them.
Entry& pick(Run& run, FuzzInput& in) {
    return run.gadgets[static_cast<size_t>(in.below(static_cast<int32_t>(run.gadgets.size())))];
}

// Up to nine entries from the input, some empty, some long.
std::vector<std::string> someEntries(FuzzInput& in) {
    std::vector<std::string> entries;
    for (int32_t i = in.below(10); i > 0; --i) entries.push_back(in.bytes(in.below(3) ? 12 : 300));
    return entries;
}

// An entry, a separator or a disabled entry, now and then with a shortcut.
void addMenuEntry(Gadget* menu, FuzzInput& in) {
    // Of the five values, 0 makes a separator, 1 a disabled entry and 2 an entry with a shortcut;
    // 3 and 4 leave a plain entry, so plain ones are the most frequent.
    const int32_t kind = in.below(5);
    const int32_t entry =
        kind == 0 ? contextMenuAddSeparator(menu)
                  : contextMenuAddEntry(menu, in.bytes(in.below(6) ? 14 : 200), in.value());
    if (kind == 1) contextMenuEnableEntry(menu, entry, 0);
    if (kind == 2) contextMenuSetShortcut(menu, entry, in.below(8), in.between(0, 300));
}

// A page with a check box and a switch in its box, each made active (drawn only while shown).
bool addPage(Gadget* tabs, FuzzInput& in) {
    // The page is a context of its own, and its two gadgets belong to that context and not to the
    // root. The range that build activates at its end therefore does not reach them, and they are
    // activated here.
    GuiContext* page = tabViewAddPage(tabs, in.bytes(10));
    if (!page) return false;
    const TabPageBox box = tabViewPageBox(tabs);
    Gadget* tick = checkBoxCreate(page, box.x + 4, box.y + 4, in.bytes(8), in.value());
    Gadget* toggle = switchCreate(page, box.x + 4, box.y + 30, in.bytes(8), in.value());
    if (!tick || !toggle) return false;
    gadgetActivate(tick);
    gadgetActivate(toggle);
    return true;
}

bool build(Run& run, FuzzInput& in) {
    GuiContext* root = run.root;
    // These two objects are shared by all inputs run in the same process. Without the reset, what
    // an input does would depend on the one before it, and a failure could not be repeated from
    // its bytes alone.
    treeNodes.fan = in.between(0, 8);
    treeNodes.era = 0;
    tableCells.texts.clear();
    for (int32_t i = in.below(6); i > 0; --i) tableCells.texts.push_back(in.bytes(30));
    // Sizes start at -10 to try boxes that are negative, empty or too small for a row. When the
    // draw of eight gives 0, the table has no callback at all.
    Gadget* table = tableViewCreate(root, 8, 40, in.between(-10, 300), in.between(-10, 200),
                                    in.below(8) ? tableCell : nullptr, &tableCells);
    const bool made =
        add(run, "switch", SWITCH, switchCreate(root, 8, 8, in.bytes(12), in.value())) &&
        add(run, "table", TABLE, table) &&
        add(run, "tree", TREE,
            treeViewCreate(root, 320, 40, in.between(-10, 150), in.between(-10, 300),
                           in.below(8) ? treeChildren : nullptr, treeCaption, &treeNodes));
    if (!made) return false;
    Gadget* tabs = tabViewCreate(root, 100, 200, in.between(-10, 400), in.between(-10, 150));
    if (!add(run, "tabs", TABS, tabs)) return false;
    if (!add(run, "drop-down", DROP,
             dropDownCreate(root, in.between(0, SCREEN_WIDTH), in.between(0, SCREEN_HEIGHT),
                            in.between(-2, 30), in.between(-2, 8), someEntries(in), in.value(),
                            in.below(2), in.below(6))))
        return false;
    // the table's context menu, and tooltips on the switch and the tree
    Gadget* menu = contextMenuCreate(root, table);
    // A tooltip or a menu is created only after the gadget it belongs to. The tooltips below find
    // theirs by index, 0 for the switch and 2 for the tree, so a new gadget added ahead of these
    // would attach them to the wrong one.
    if (!add(run, "context menu", MENU, menu)) return false;
    for (int32_t i = in.below(7); i > 0; --i) addMenuEntry(menu, in);
    if (!add(run, "switch's tooltip", TIP,
             tooltipCreate(root, run.gadgets[0].gadget, in.bytes(in.below(4) ? 20 : 200),
                           in.between(-10, 900) / 1000.0)) ||
        !add(run, "tree's tooltip", TIP,
             tooltipCreate(root, run.gadgets[2].gadget, in.bytes(20), in.between(0, 900) / 1000.0)))
        return false;
    for (int32_t i = in.below(4); i > 0; --i) {
        if (!addPage(tabs, in)) return false;
    }
    for (int32_t i = in.below(5); i > 0; --i)
        if (!tableViewAddColumn(table, in.bytes(12), in.value(), in.below(4))) return false;
    // The count may be below 0, and checkTable then demands that the table reports no negative
    // number of rows.
    tableViewSetRowCount(table, in.between(-2, 3000));
    // Done last, so the root's gadgets get their pages, columns and rows before they are
    // activated.
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    return true;
}

// --- Invariants -------------------------------------------------------------------------------

bool inContext(const GuiContext* context, const Gadget* gadget) {
    // Compares addresses and never reads through the pointer it looks for, so a reference to a
    // gadget that is gone can be reported without touching it.
    for (const Gadget* g = context->firstGadget; g; g = g->next)
        if (g == gadget) return true;
    return false;
}

// A focus slot is 1 exactly while its gadget has its context's keyboard focus.
void checkFocusSlot(const Gadget* gadget, int32_t slot) {
    // Each kind keeps its focus mark in a different place of params, so the caller passes the
    // slot. The gadget's own context is asked, which keeps the check right for a gadget outside
    // the root.
    const bool focused = gadget->context->focusGadget == gadget;
    require(gadget->params[slot] == (focused ? 1 : 0), "the focus mark and the focus differ",
            gadget->params[slot]);
}

// A null reference is allowed; any other must be a gadget in this same context's list. It runs for
// the root and, from checkTabs, for each page, since a page has a separate list and separate
// references.
void checkContext(const GuiContext* context) {
    for (const Gadget* g : {context->pressedGadget, context->hoverGadget, context->focusGadget,
                            context->changedGadget})
        require(!g || inContext(context, g), "a reference to a gadget of no context");
}

// On or off; the thumb at its value's end unless a press is dragging it, and on the track.
void checkSwitch(const Gadget* toggle) {
    const int32_t* p = toggle->params;
    // Creation and switchSetValue are given any 32-bit number, so this also checks that such a
    // number is brought down to 0 or 1.
    require(p[SWITCH_VALUE] == 0 || p[SWITCH_VALUE] == 1, "value", p[SWITCH_VALUE]);
    require(p[SWITCH_THUMB] >= 0 && p[SWITCH_THUMB] <= SWITCH_TRAVEL, "thumb off the track",
            p[SWITCH_THUMB]);
    require(toggle->pressed == 0 || toggle->pressed == 1, "pressed", toggle->pressed);
    require(p[SWITCH_DRAGGING] == 0 || toggle->pressed == 1, "dragging without a press");
    // Only a press may hold the thumb between the ends. Once released, it must lie at 0 or
    // SWITCH_TRAVEL to match the value, with no position left over from a drag.
    if (toggle->pressed == 0) {
        require(p[SWITCH_THUMB] == (p[SWITCH_VALUE] == 1 ? SWITCH_TRAVEL : 0),
                "a resting thumb away from its value's end", p[SWITCH_THUMB]);
    }
    checkFocusSlot(toggle, SWITCH_FOCUSED);
}

// The selection is runs of rows inside the table; cursor, anchor and top row in range; the
// bar follows the top row; what the press holds is one of the four.
void checkTable(const Gadget* table) {
    const int32_t* p = table->params;
    const int32_t rows = tableViewGetRowCount(table);
    require(rows >= 0, "rows below 0", rows);
    for (int32_t slot : {TABLE_VIEW_CURSOR, TABLE_VIEW_ANCHOR})
        require(p[slot] == TABLE_VIEW_NONE || (p[slot] >= 0 && p[slot] < rows),
                "a row out of range", p[slot]);
    // A table too short for a whole row may report none in view; it counts as one here, so the
    // last row may still be the top one. With 100 rows and 8 in view the top row is at most 92,
    // with none in view at most 99, and with 3 rows and 8 in view it must be 0.
    const int32_t inView = std::max(tableViewRowsInView(table), 1);
    require(p[TABLE_VIEW_TOP_ROW] >= 0 && p[TABLE_VIEW_TOP_ROW] <= std::max(rows - inView, 0),
            "top row", p[TABLE_VIEW_TOP_ROW]);
    require(scrollBarGetValue(table->children[TABLE_VIEW_VERTICAL_BAR]) == p[TABLE_VIEW_TOP_ROW],
            "the bar and the top row differ");
    require(p[TABLE_VIEW_LEFT] >= 0, "scrolled left of the first column", p[TABLE_VIEW_LEFT]);
    require(p[TABLE_VIEW_PRESS] >= TABLE_PRESS_NONE && p[TABLE_VIEW_PRESS] <= TABLE_PRESS_EDGE,
            "press", p[TABLE_VIEW_PRESS]);
    require(p[TABLE_VIEW_SORT_COLUMN] == TABLE_VIEW_NONE ||
                (p[TABLE_VIEW_SORT_COLUMN] >= 0 &&
                 p[TABLE_VIEW_SORT_COLUMN] < tableViewColumnCount(table)),
            "sort column", p[TABLE_VIEW_SORT_COLUMN]);
    for (int32_t c = 0; c < tableViewColumnCount(table); ++c) {
        const int32_t width = tableViewGetColumnWidth(table, c);
        require(width >= TABLE_COLUMN_LEAST_WIDTH && width <= TABLE_COLUMN_MOST_WIDTH,
                "a column's width", width);
    }
    int64_t counted = 0;
    int32_t last = TABLE_VIEW_NONE;
    // Walks the selection by asking for the next selected row after each one. Rows must come in
    // rising order, so none is counted twice, and a call that gave the same row again would abort
    // here instead of looping for ever.
    for (int32_t r = tableViewNextSelected(table, TABLE_VIEW_NONE); r != TABLE_VIEW_NONE;
         r = tableViewNextSelected(table, r)) {
        require(r > last && r < rows && tableViewIsSelected(table, r), "a selected row", r);
        last = r;
        ++counted;
    }
    require(counted == tableViewSelectedCount(table), "the selected count", counted);
    if (p[TABLE_VIEW_MULTIPLE] == 0) require(counted <= 1, "many rows where one is allowed");
    checkFocusSlot(table, TABLE_VIEW_FOCUSED);
}

// The open rows are an outline: the first at depth 0, each at most one deeper than the one
// before, an open row's next one deeper; selection, top row and bar in range.
// One page chosen while there are pages, and only it shown while the view is not hidden.
void checkTabs(const Gadget* tabs) {
    const int32_t pages = tabViewPageCount(tabs), chosen = tabViewGetChosen(tabs);
    require(pages == 0 ? chosen == TAB_VIEW_NONE : chosen >= 0 && chosen < pages, "chosen", chosen);
    for (int32_t i = 0; i < pages; ++i) {
        const GuiContext* page = tabViewGetPage(tabs, i);
        // The gadgets of a page have no entry in the run's list, so this is the only place where
        // references to them are checked.
        checkContext(page);
        // A page can be shown only if the view's own context is shown and the view itself is not
        // hidden. In that case exactly the chosen page is shown; otherwise none is, not even the
        // chosen one.
        if (guiContextShown(tabs->context) && tabs->state != STATE_HIDDEN) {
            require(guiContextShown(page) == (i == chosen), "a page shown but not chosen", i);
        } else {
            require(!guiContextShown(page), "a page of a view not shown is shown", i);
        }
        if (i != chosen) require(!page->focusGadget, "the focus on a page put away", i);
    }
    checkFocusSlot(tabs, TAB_VIEW_FOCUSED);
}

// The list open exactly while the drop-down holds the capture, its lit entry one of them.
void checkDrop(const Gadget* drop) {
    const int32_t* p = drop->params;
    const int32_t entries = dropDownEntryCount(drop), chosen = dropDownGetChosen(drop);
    require(chosen == DROP_DOWN_NONE || (chosen >= 0 && chosen < entries), "chosen", chosen);
    const bool open = dropDownIsOpen(drop);
    require(open == (guiGetCapture(drop->context) == drop), "open without the capture", open);
    if (open) {
        require(drop->state == STATE_ACTIVE, "open but not active", drop->state);
        // Index 0 is the least allowed, so an open list must have at least one entry, and removing
        // entries while it is open must keep the lit one in range or close the list.
        require(p[DROP_DOWN_LIT] >= 0 && p[DROP_DOWN_LIT] < entries, "lit", p[DROP_DOWN_LIT]);
    }
    checkFocusSlot(drop, DROP_DOWN_FOCUSED);
}

// Open exactly while it holds the capture, then on the screen where it fits; closed, no box.
void checkMenu(const Gadget* menu) {
    const int32_t* p = menu->params;
    const int32_t entries = contextMenuEntryCount(menu);
    const bool open = contextMenuIsOpen(menu);
    require(open == (guiGetCapture(menu->context) == menu), "open without the capture", open);
    const int32_t chosen = contextMenuGetChosen(menu), lit = p[CONTEXT_MENU_LIT];
    require(chosen == CONTEXT_MENU_NONE || (chosen >= 0 && chosen < entries), "chosen", chosen);
    // A closed menu is held to an empty box and no lit entry, and the checks after this block are
    // for an open one only.
    if (!open) {
        require(menu->width == 0 && menu->height == 0, "a closed menu has a box", menu->width);
        require(lit == CONTEXT_MENU_NONE, "lit while closed", lit);
        return;
    }
    require(menu->state == STATE_ACTIVE, "open but not active", menu->state);
    require(entries > 0, "open without entries", entries);
    require(menu->x >= 0 && menu->y >= 0, "off the screen's top or left", menu->x);
    // A menu that can fit must be moved wholly onto the screen: 120 wide, its left edge is at most
    // 360. One wider than the screen only has to start at 0 or further right, and the height is
    // treated the same way.
    if (menu->width <= SCREEN_WIDTH) {
        require(menu->x + menu->width <= SCREEN_WIDTH, "off the screen's right", menu->x);
    }
    if (menu->height <= SCREEN_HEIGHT) {
        require(menu->y + menu->height <= SCREEN_HEIGHT, "off the screen's bottom", menu->y);
    }
    require(lit == CONTEXT_MENU_NONE || (lit >= 0 && lit < entries), "lit", lit);
    require(menu->images[IMAGE_BACKGROUND] != nullptr, "open without the screen under it");
}

// Shown only while active and wholly on the screen; its timer's number is a running timer's.
void checkTip(const Gadget* tip) {
    const int32_t* p = tip->params;
    // 0 stands for no timer. It cannot be confused with a real one, since changeTimers demands a
    // number above 0 from each start.
    if (p[TOOLTIP_TIMER] != 0) {
        require(timerRunning(tip->context, p[TOOLTIP_TIMER]), "a tip's timer is gone",
                p[TOOLTIP_TIMER]);
    }
    if (!tooltipIsShown(tip)) {
        require(tip->width == 0 && tip->height == 0, "a tip not shown has a box", tip->width);
        return;
    }
    require(tip->state == STATE_ACTIVE, "shown but not active", tip->state);
    // Unlike a menu, a tip gets no exception for being too large: whatever the length of its
    // caption, its box must fit on the screen.
    require(tip->x >= 0 && tip->y >= 0 && tip->x + tip->width <= SCREEN_WIDTH &&
                tip->y + tip->height <= SCREEN_HEIGHT,
            "a tip off the screen", tip->x);
}

void checkTree(const Gadget* tree) {
    const int32_t* p = tree->params;
    const int32_t rows = treeViewRowCount(tree);
    for (int32_t r = 0; r < rows; ++r) {
        // The depths alone describe the outline. 0, 1, 2, 1 is a valid run, while 0, 2 is not, as
        // a level is skipped. The first row has none before it and must be at 0.
        const int32_t depth = treeViewRowDepth(tree, r);
        require(depth >= 0 && depth <= (r == 0 ? 0 : treeViewRowDepth(tree, r - 1) + 1),
                "a row out of the outline", r);
        require(treeViewRowNode(tree, r) != TREE_VIEW_TOP, "the top as a row", r);
        // The row after tells whether the mark is true: under an open row at depth 1 the next must
        // be at depth 2, and under a closed one at 1 or 0. The last row therefore cannot be open.
        if (treeViewRowIsOpen(tree, r)) {
            require(treeViewRowHasChildren(tree, r), "open without a mark", r);
            require(r + 1 < rows && treeViewRowDepth(tree, r + 1) == depth + 1,
                    "open with nothing under it", r);
        } else if (r + 1 < rows) {
            require(treeViewRowDepth(tree, r + 1) <= depth, "closed with rows under it", r);
        }
    }
    require(p[TREE_VIEW_SELECTED] == TREE_VIEW_NONE ||
                (p[TREE_VIEW_SELECTED] >= 0 && p[TREE_VIEW_SELECTED] < rows),
            "selection", p[TREE_VIEW_SELECTED]);
    const int32_t inView = std::max(treeViewRowsInView(tree), 1);
    require(p[TREE_VIEW_TOP_ROW] >= 0 && p[TREE_VIEW_TOP_ROW] <= std::max(rows - inView, 0),
            "top row", p[TREE_VIEW_TOP_ROW]);
    require(scrollBarGetValue(tree->children[TREE_VIEW_BAR]) == p[TREE_VIEW_TOP_ROW],
            "the bar and the top row differ");
    require(p[TREE_VIEW_PRESS] >= TREE_PRESS_NONE && p[TREE_VIEW_PRESS] <= TREE_PRESS_MARK, "press",
            p[TREE_VIEW_PRESS]);
    checkFocusSlot(tree, TREE_VIEW_FOCUSED);
}

void check(const Run& run) {
    fuzzSubject = "timers";
    // timerFired and changeTimers take out the timers that have ended, so each one left here must
    // still be running.
    for (const Expected& e : run.timers)
        require(timerRunning(run.root, e.number), "a timer ended without firing", e.number);
    fuzzSubject = "root";
    checkContext(run.root);
    for (const Entry& e : run.gadgets) {
        fuzzSubject = e.name;
        const Gadget* g = e.gadget;
        require(g->state >= STATE_HIDDEN && g->state <= STATE_DISABLED, "state", g->state);
        switch (e.kind) {
            case SWITCH:
                checkSwitch(g);
                break;
            case TABLE:
                checkTable(g);
                break;
            case TREE:
                checkTree(g);
                break;
            case TABS:
                checkTabs(g);
                break;
            case DROP:
                checkDrop(g);
                break;
            case MENU:
                checkMenu(g);
                break;
            case TIP:
                checkTip(g);
                break;
        }
    }
}

// --- The script -------------------------------------------------------------------------------

void movePointer(Run& run, FuzzInput& in) {
    if (in.below(4) == 0) {  // anywhere, the ends of 32 bits included
        run.pointer.x = in.value();
        run.pointer.y = in.value();
    } else {  // in or just around a gadget
        // Goes from three pixels before the box to three after it: a width of 20 gives offsets -3
        // to 22, where 0 to 19 are inside. A closed menu or a hidden tip has no width and still
        // gives a valid range, -3 to 2.
        const Gadget* g = pick(run, in).gadget;
        run.pointer.x = g->x + in.between(-3, g->width + 2);
        run.pointer.y = g->y + in.between(-3, g->height + 2);
    }
    fuzzPointerAt(run.pointer);
}

// The keys the views answer, and now and then any byte or extended key.
std::string keyFrom(FuzzInput& in) {
    static const int32_t scans[] = {SCAN_LEFT,    SCAN_RIGHT,     SCAN_UP,     SCAN_DOWN,
                                    SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_HOME,   SCAN_END,
                                    SCAN_F10,     SCAN_BACK_TAB,  SCAN_DELETE, SCAN_MENU};
    switch (in.below(4)) {
        case 0:
            return keyExtendedBytes(scans[in.below(static_cast<int32_t>(std::size(scans)))]);
        case 1:
            // Ten characters are written out, and index 10 is the literal's terminating NUL, so
            // that is among the keys too. Building the string from a count and a character keeps
            // it as one byte, where a plain C string would be empty.
            return std::string(1, " \r\x1b\tabmAZ0"[in.below(11)]);
        case 2:
            return keyExtendedBytes(in.byte());
        default:
            return std::string(1, static_cast<char>(in.byte()));
    }
}

// Arguments are drawn first, then traced, then used, so a call that aborts is already in the trace
// with its values. The ranges go past both ends of what is valid, or take any 32-bit number, and
// checkTable judges the outcome.
void callTable(Gadget* g, const char* name, FuzzInput& in) {
    int32_t a = 0, b = 0;
    std::string text;
    switch (in.below(10)) {
        case 0:
            a = in.below(4) ? in.between(-2, 3000) : in.value();
            trace("%s: tableViewSetRowCount(%d)", name, a);
            tableViewSetRowCount(g, a);
            break;
        case 1:
            a = in.between(-1, 6), b = in.value();
            trace("%s: tableViewSetColumnWidth(%d, %d)", name, a, b);
            tableViewSetColumnWidth(g, a, b);
            break;
        case 2:
            // Steps may go on for long, and without this limit the columns that checkTable walks
            // after each of them would keep growing. build makes at most four.
            if (tableViewColumnCount(g) >= 8) break;
            text = in.bytes(12), a = in.value(), b = in.below(4);
            trace("%s: tableViewAddColumn(\"%s\", %d, %d)", name, printable(text).c_str(), a, b);
            tableViewAddColumn(g, text, a, b);
            break;
        case 3:
            a = in.value();
            trace("%s: tableViewSelect(%d)", name, a);
            tableViewSelect(g, a);
            break;
        case 4:
            a = in.value(), b = in.value();
            trace("%s: tableViewSelectRange(%d, %d)", name, a, b);
            tableViewSelectRange(g, a, b, in.below(2));
            break;
        case 5:
            a = in.value();
            trace("%s: tableViewSetTopRow(%d)", name, a);
            tableViewSetTopRow(g, a);
            break;
        case 6:
            a = in.value();
            trace("%s: tableViewShowRow(%d)", name, a);
            tableViewShowRow(g, a);
            break;
        case 7:
            a = in.between(-2, 8), b = in.value();
            trace("%s: tableViewSetSort(%d, %d)", name, a, b);
            tableViewSetSort(g, a, b);
            break;
        case 8:
            a = in.below(2);
            trace("%s: tableViewSetMultiple(%d)", name, a);
            tableViewSetMultiple(g, a);
            break;
        default:
            trace("%s: gadgetNotifyChange", name);
            gadgetNotifyChange(g);
            break;
    }
}

void callTree(Gadget* g, const char* name, FuzzInput& in) {
    // most rows stay few, so the checks stay quick: opening goes only so deep
    const int32_t row = in.below(4) ? in.between(-1, treeViewRowCount(g)) : in.value();
    switch (in.below(7)) {
        case 0:
            // The count is tested before the call, so a single opening can still take the tree
            // past 3000; after that, opening and reloading here do nothing until rows are closed.
            if (treeViewRowCount(g) > 3000) break;
            trace("%s: treeViewOpen(%d)", name, row);
            treeViewOpen(g, row);
            break;
        case 1:
            trace("%s: treeViewClose(%d)", name, row);
            treeViewClose(g, row);
            break;
        case 2:
            if (treeViewRowCount(g) > 3000) break;
            trace("%s: treeViewReload(%d)", name, row);
            treeViewReload(g, row);
            break;
        case 3:
            trace("%s: treeViewSelect(%d)", name, row);
            treeViewSelect(g, row);
            break;
        case 4:
            trace("%s: treeViewSetTopRow(%d)", name, row);
            treeViewSetTopRow(g, row);
            break;
        case 5:  // the program's nodes change: some vanish, others appear
            // The era changes before the notice, so the tree's callbacks already give the new set
            // of nodes when it is told. Selection, top row and outline must hold for what is left.
            treeNodes.era = in.below(5);
            trace("%s: the nodes' era is %d, gadgetNotifyChange", name, treeNodes.era);
            gadgetNotifyChange(g);
            break;
        default:
            // The result is not used: the step tests that any row and any hint can be passed, and
            // check then looks at the tree. The hint stops at INT32_MIN because subtracting 1
            // there would be a signed overflow.
            trace("%s: treeViewFindRow(%d)", name, row);
            // a hint one row above, where the least row has none
            treeViewFindRow(g, treeViewRowNode(g, row), row > INT32_MIN ? row - 1 : row);
            break;
    }
}

// A program's call on a gadget: a state, a redraw, or its kind's setters with any values.
void call(Run& run, FuzzInput& in) {
    Entry& e = pick(run, in);
    Gadget* g = e.gadget;
    const char* name = e.name;
    // Values 0 to 2 are calls that suit a gadget of any kind, and each returns at once. Only the
    // last goes on to the switch on the kind further down.
    switch (in.below(4)) {
        case 0:
            trace("%s: activate", name);
            gadgetActivate(g);
            return;
        case 1:
            trace("%s: %s", name, in.below(2) ? "disable" : "hide");
            if (in.below(2)) gadgetDisable(g);
            else gadgetHide(g);
            return;
        case 2: {
            const int32_t x = in.between(-20, SCREEN_WIDTH), y = in.between(-20, SCREEN_HEIGHT);
            const int32_t w = in.between(-4, 200), h = in.between(-4, 120);
            trace("%s: gadgetSetBounds(%d, %d, %d, %d)", name, x, y, w, h);
            // Boxes may have negative sizes and lie partly off the screen. The checks allow no
            // exception after this call: a closed menu or a tip not shown must still have width
            // and height 0, and a shown tip must still be on the screen.
            gadgetSetBounds(g, x, y, w, h);
            return;
        }
        default:
            break;
    }
    int32_t a = 0;
    std::string text;
    switch (e.kind) {
        case SWITCH:
            if (in.below(2)) {
                a = in.value();
                trace("%s: switchSetValue(%d)", name, a);
                switchSetValue(g, a);
            } else {
                text = in.bytes(20);
                trace("%s: gadgetSetCaption(\"%s\")", name, printable(text).c_str());
                gadgetSetCaption(g, text);
            }
            break;
        case TABLE:
            callTable(g, name, in);
            break;
        case TREE:
            callTree(g, name, in);
            break;
        case TABS:
            if (in.below(4) == 0) {
                trace("%s: tabViewAddPage", name);
                // The result is ignored, so a page that could not be made does not end the run,
                // while in build the same failure does.
                addPage(g, in);
            } else {
                a = in.between(-2, 5);
                trace("%s: tabViewChoose(%d)", name, a);
                tabViewChoose(g, a);
            }
            break;
        case DROP:
            if (in.below(4) == 0) {
                trace("%s: dropDownSetEntries", name);
                dropDownSetEntries(g, someEntries(in));
            } else if (in.below(3) == 0) {
                a = in.between(-2, 12);
                const int32_t edit = in.below(3);
                trace("%s: %s(%d)", name,
                      edit == 0   ? "dropDownInsertEntry"
                      : edit == 1 ? "dropDownSetEntry"
                                  : "dropDownRemoveEntry",
                      a);
                // Keeps a long script of insertions from growing the list without end. Replacing
                // the whole list gives at most nine entries, so only insertions need a limit.
                if (edit == 0 && dropDownEntryCount(g) < 40)
                    dropDownInsertEntry(g, a, in.bytes(20));
                if (edit == 1) dropDownSetEntry(g, a, in.bytes(20));
                if (edit == 2) dropDownRemoveEntry(g, a);
            } else {
                a = in.between(-2, 10);
                trace("%s: dropDownChoose(%d)", name, a);
                dropDownChoose(g, a);
            }
            break;
        case MENU:
            switch (in.below(5)) {
                case 0:
                    // With at most 12 entries, the indices -1 to 12 used by the next case reach
                    // every entry and one place beyond each end.
                    if (contextMenuEntryCount(g) >= 12) break;
                    trace("%s: an entry", name);
                    addMenuEntry(g, in);
                    break;
                case 1:
                    a = in.between(-1, 12);
                    trace("%s: contextMenuEnableEntry(%d)", name, a);
                    contextMenuEnableEntry(g, a, in.below(2));
                    break;
                case 2: {
                    const int32_t x = in.value(), y = in.value();
                    trace("%s: contextMenuOpen(%d, %d)", name, x, y);
                    // The position may be any 32-bit pair, so placing the menu must not overflow;
                    // checkMenu then demands that a menu that fits is wholly on the screen.
                    contextMenuOpen(g, x, y);
                    break;
                }
                default:
                    trace("%s: contextMenuClose", name);
                    contextMenuClose(g);
                    break;
            }
            break;
        case TIP:
            text = in.bytes(in.below(4) ? 20 : 300);
            trace("%s: gadgetSetCaption(\"%s\")", name, printable(text).c_str());
            gadgetSetCaption(g, text);
            break;
    }
}

// A program's timer started with a small delay and period (0: once), or one of them stopped.
void changeTimers(Run& run, FuzzInput& in) {
    if (!run.timers.empty() && in.below(3) == 0) {
        const size_t which = static_cast<size_t>(in.below(static_cast<int32_t>(run.timers.size())));
        trace("timerStop(root, %d)", run.timers[which].number);
        require(timerStop(run.root, run.timers[which].number), "a running timer would not stop");
        // Taken out of the list only after the stop succeeded. From here on a firing with this
        // number is an error, which timerFired reports.
        run.timers.erase(run.timers.begin() + static_cast<std::ptrdiff_t>(which));
        return;
    }
    const double delay = in.between(-5, 400) / 1000.0, period = in.between(-5, 200) / 1000.0;
    // The number is known only after the start, so the trace follows the call here. The clock must
    // not move before the entry is added below: the expected moment is counted from the time read
    // there, and a timer firing before that would be unknown to timerFired.
    const int32_t number = timerStart(run.root, delay, period, timerFired, &run);
    trace("timerStart(root, %g, %g) = %d", delay, period, number);
    fuzzSubject = "timers";
    require(number > 0, "no timer for a start");
    // Turns seconds into the model's microseconds. A period of 0.05 becomes 50000, one of -0.005
    // becomes 0, a timer that fires once. A negative delay becomes 0 in the same way, so that
    // timer may fire at once.
    const int64_t periodMicros =
        period > 0 ? std::max<int64_t>(std::llround(period * 1e6), 1000) : 0;
    run.timers.push_back(
        {number, nowMicros() + std::max<int64_t>(std::llround(delay * 1e6), 0), periodMicros});
}

// STEPS is the number of steps and must stay last, as the script draws below it. A new step goes
// before it and needs a case in the main loop. Adding or reordering steps changes what inputs
// already saved decode to.
enum Step {
    MOVE,
    BUTTONS,
    OUTSIDE,
    KEY,
    MODIFIERS,
    WHEEL,
    POLL,
    CLOCK,
    CALL,
    DESKTOP,
    FOCUS,
    TIMERS,
    STEPS
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    fuzzTarget = "views fuzz";
    headlessUse();
    headlessSetStallLimit(1e9);
    // The theme is global and stays from one input to the next, so these fields are set again
    // before themeInit for each run to begin alike.
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(SCREEN_WIDTH, SCREEN_HEIGHT, 32)) broken("no headless screen");
    themeInit(1);
    Run run;
    run.root = guiContextCreate();
    if (!run.root || !build(run, in)) broken("out of memory while building");
    // Checks the gadgets as built, so a rule broken by creation alone is not blamed on the first
    // step.
    check(run);

    // Ends with the input or after 2000 steps, which bounds the time a long input can take.
    for (int steps = 0; !in.done() && steps < 2000; ++steps) {
        switch (in.below(STEPS)) {
            case MOVE:
                movePointer(run, in);
                break;
            case BUTTONS:
                fuzzButtons(in, run.pointer);
                break;
            case OUTSIDE:
                fuzzPointerOutside();
                break;
            case KEY:
                fuzzKey(keyFrom(in));
                break;
            case MODIFIERS:
                fuzzModifiers(in);
                break;
            case WHEEL:
                fuzzWheel(in);
                break;
            case POLL: {
                const int32_t waitMode = in.below(4) == 0 ? 0 : -1;
                trace("guiPoll(root, %d, 0)", waitMode);
                guiPoll(run.root, waitMode, 0);
                break;
            }
            case CLOCK: {
                // One step can be longer than any tooltip delay made in build, at most 900 ms, and
                // can pass many timer periods, so timers fire late and timerFired has to skip the
                // missed ones.
                const int32_t ms = in.between(1, 1200);
                trace("sleepMs(%d)", ms);
                sleepMs(ms);
                break;
            }
            case CALL:
                call(run, in);
                break;
            case DESKTOP: {
                const int32_t on = in.below(2);
                trace("guiSetDesktopMode(root, %d)", on);
                guiSetDesktopMode(run.root, on);
                break;
            }
            case TIMERS:
                changeTimers(run, in);
                break;
            case FOCUS: {
                const int32_t backwards = in.below(2);
                trace("guiFocusNext(root, %d)", backwards);
                guiFocusNext(run.root, backwards);
                break;
            }
            default:
                break;
        }
        // Runs after every step, even one that changed nothing, so a broken rule is found right
        // after the step that broke it.
        check(run);
    }
    guiSetDesktopMode(run.root, 0);  // its switches are the display's, for the whole program
    // The context goes before the screen it was created on, and while run still exists, since its
    // timers hold a pointer to run.
    guiContextFree(run.root);
    screenClose();
    return 0;
}
