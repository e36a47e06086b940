// Table views: the picture against the header's formula (scrolled, sorted, selected, a header
// held), selection by the mouse and the keys with and without desktop mode's modifiers, the
// header's sort and resize, the bars and the wheel, what each event reports and draws, a
// million rows, and the program's data at its worst.
#include <bevel/widgets/table_view.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include "kit/draws.h"
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
constexpr int32_t X = 40, Y = 40, WIDTH = 420, HEIGHT = 300;
// At fontHeight 16: the header 22 high, rows 18; the data area (41, 41) 403 x 283, the body
// from y 63, 261 high: 14 rows in view.
constexpr int32_t IX = 41, IY = 41, IW = 403, BY = 63, BH = 261, ROWS_IN_VIEW = 14;

// The program's data: rows of three columns, asked for by the table.
struct Rows {
    std::vector<std::vector<std::string>> cells;
    int32_t asked = 0;  // calls of the cell function
};

const char* cellOf(void* data, int32_t row, int32_t column) {
    Rows* rows = static_cast<Rows*>(data);
    ++rows->asked;
    if (row < 0 || row >= static_cast<int32_t>(rows->cells.size())) return nullptr;
    const std::vector<std::string>& r = rows->cells[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int32_t>(r.size())) return nullptr;
    return r[static_cast<size_t>(column)].c_str();
}

struct ColumnSpec {
    const char* caption;
    int32_t width, align;
};
const ColumnSpec COLUMNS[] = {{"Name", 160, TABLE_ALIGN_LEFT},
                              {"Size", 80, TABLE_ALIGN_RIGHT},
                              {"Kind", 100, TABLE_ALIGN_CENTRE}};

// What the picture depends on, as the test expects it.
struct Look {
    int32_t top = 0, left = 0;
    std::set<int32_t> selected = {};
    int32_t cursor = TABLE_VIEW_NONE;
    bool focused = false;
    int32_t sortColumn = TABLE_VIEW_NONE, sortDirection = TABLE_SORT_ASCENDING;
    int32_t litHeader = TABLE_VIEW_NONE;
    std::vector<int32_t> widths = {160, 80, 100};
};

// The text cut to the cells of the box, placed by align, each character drawn only where its
// whole cell lies in IX .. IX + IW - 1 (Windows-1252: a byte a cell).
void expectedText(int32_t left, int32_t right, int32_t y, const std::string& text, int32_t align,
                  Colour ink) {
    const int32_t fits = std::max(right - left, 0) / 8;
    const std::string shown = text.substr(0, std::min<size_t>(text.size(), fits));
    const int32_t spare = (right - left) - 8 * static_cast<int32_t>(shown.size());
    int32_t x = left + (align == TABLE_ALIGN_RIGHT    ? spare
                        : align == TABLE_ALIGN_CENTRE ? spare / 2
                                                      : 0);
    for (char c : shown) {
        if (x >= IX && x + 8 <= IX + IW) drawText(x, y, std::string(1, c), ink);
        x += 8;
    }
}

// The header's picture of the frame and the data area (the bars are parts, drawn by themselves).
void expectedTable(const Rows& rows, const Look& look) {
    drawFrame(X, Y, WIDTH - 15, HEIGHT - 15, 1);
    drawFilledBox(IX, IY, IW, 22, FACE);
    drawRaisedBevel(IX, IY, IW, 22, FACE);
    int32_t cx = IX - look.left;
    for (size_t c = 0; c < look.widths.size(); ++c) {
        const int32_t w = look.widths[c], right = cx + w;
        if (look.litHeader == static_cast<int32_t>(c)) {
            const int32_t from = std::max(cx, IX + 1), to = std::min(right, IX + IW - 1);
            if (to > from) drawFilledBox(from, IY + 1, to - from, 20, TROUGH);
        }
        int32_t textRight = right - 4;
        if (look.sortColumn == static_cast<int32_t>(c) && w >= 24) {
            textRight -= 12;
            if (right - 14 >= IX && right - 7 <= IX + IW)
                drawArrow(right - 14, IY + 9, 3,
                          look.sortDirection == TABLE_SORT_DESCENDING ? ARROW_DOWN : ARROW_UP,
                          TEXT);
        }
        expectedText(cx + 4, textRight, IY + 3, COLUMNS[c].caption, COLUMNS[c].align, TEXT);
        if (right - 2 >= IX && right <= IX + IW) drawSeparator(right - 2, IY + 3, 16, 1);
        cx = right;
    }
    drawFilledBox(IX, BY, IW, BH, WHITE);
    for (int32_t i = 0; i < ROWS_IN_VIEW; ++i) {
        const int32_t row = look.top + i, y = BY + 18 * i;
        if (row >= static_cast<int32_t>(rows.cells.size())) break;
        const bool lit = look.selected.count(row) != 0;
        drawFilledBox(IX, y, IW, 18, lit ? SELECTION : WHITE);
        cx = IX - look.left;
        for (size_t c = 0; c < look.widths.size(); ++c) {
            const int32_t right = cx + look.widths[c];
            if (right > IX && cx < IX + IW) {
                expectedText(cx + 4, right - 4, y + 1, rows.cells[static_cast<size_t>(row)][c],
                             COLUMNS[c].align, lit ? WHITE : TEXT);
                if (!lit && right - 1 >= IX && right - 1 < IX + IW)
                    drawFilledBox(right - 1, y, 1, 18, FACE);
            }
            cx = right;
        }
    }
    if (look.focused) {
        if (look.cursor == TABLE_VIEW_NONE) expectedFocusMark(IX, BY, IW, BH);
        else if (look.cursor >= look.top && look.cursor < look.top + ROWS_IN_VIEW)
            expectedFocusMark(IX, BY + 18 * (look.cursor - look.top), IW, 18);
    }
}

// The table's frame and data area: what expectedTable draws.
Gadget frameOf(const Gadget* table) {
    Gadget box;
    box.x = table->x;
    box.y = table->y;
    box.width = table->width - 15;
    box.height = table->height - 15;
    return box;
}

Rows numbered(int32_t count) {
    Rows rows;
    for (int32_t i = 0; i < count; ++i)
        rows.cells.push_back(
            {"file " + std::to_string(i), std::to_string(i * 1000 + 7), i % 2 ? "text" : "image"});
    return rows;
}

class TableViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        make(numbered(40));
    }
    void make(Rows data) {
        rows = std::move(data);
        table = tableViewCreate(root, X, Y, WIDTH, HEIGHT, cellOf, &rows);
        ASSERT_NE(table, nullptr);
        for (const ColumnSpec& c : COLUMNS)
            ASSERT_TRUE(tableViewAddColumn(table, c.caption, c.width, c.align));
        tableViewSetRowCount(table, static_cast<int32_t>(rows.cells.size()));
        gadgetActivate(table);
    }
    ::testing::AssertionResult shows(const Look& look) { return showsWith(rows, look); }
    ::testing::AssertionResult showsWith(const Rows& data, const Look& look) {
        const Gadget box = frameOf(table);
        return looksLike(
            &box, [&] { expectedTable(data, look); }, PAPER);
    }
    // One pass; whether the table reported a change in it.
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "", int32_t held = 0) {
        headlessSetModifiers(held);
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == table;
    }
    bool clickAt(int32_t x, int32_t y, int32_t held = 0) {
        const bool pressed = at(x, y, MOUSE_LEFT, "", held);
        const bool released = at(x, y, 0, "", held);
        return pressed || released;
    }
    std::set<int32_t> selection() const {
        std::set<int32_t> out;
        for (int32_t r = tableViewNextSelected(table, TABLE_VIEW_NONE); r != TABLE_VIEW_NONE;
             r = tableViewNextSelected(table, r))
            out.insert(r);
        return out;
    }
    static int32_t rowY(int32_t shown) { return BY + 18 * shown + 9; }

    Rows rows;
    Gadget* table = nullptr;
};

}  // namespace

TEST_F(TableViewTest, GeometryAndTheBars) {
    EXPECT_EQ(table->width, WIDTH);
    EXPECT_EQ(tableViewRowsInView(table), ROWS_IN_VIEW);
    EXPECT_EQ(tableViewColumnCount(table), 3);
    const Gadget* down = table->children[TABLE_VIEW_VERTICAL_BAR];
    const Gadget* across = table->children[TABLE_VIEW_ACROSS_BAR];
    EXPECT_EQ(down->x, X + WIDTH - 15);
    EXPECT_EQ(down->height, HEIGHT - 15);
    EXPECT_EQ(across->y, Y + HEIGHT - 15);
    EXPECT_EQ(across->width, WIDTH - 15);
    const Gadget* track = down->children[SCROLL_BAR_TRACK];
    EXPECT_EQ(track->params[SCROLL_TRACK_MAXIMUM], 39);
    EXPECT_EQ(track->params[SCROLL_TRACK_PAGE_SIZE], ROWS_IN_VIEW);
    // the columns are 340 pixels: 43 cells across, 50 in view
    EXPECT_EQ(across->children[SCROLL_BAR_TRACK]->params[SCROLL_TRACK_MAXIMUM], 42);
    // too small and at the far edge of 32 bits: raised, then cut
    Gadget* tiny = tableViewCreate(root, 10, 10, 5, 5, nullptr, nullptr);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->width, TABLE_VIEW_LEAST_SIZE);
    EXPECT_EQ(tiny->height, TABLE_VIEW_LEAST_SIZE);
    EXPECT_EQ(tableViewRowsInView(tiny), 1);
}

TEST_F(TableViewTest, EveryLookIsTheHeadersPicture) {
    EXPECT_TRUE(shows({}));
    struct Case {
        const char* name;
        Look look;
    } cases[] = {
        {"selected and focused", {.selected = {3}, .cursor = 3, .focused = true}},
        {"sorted down", {.sortColumn = 1, .sortDirection = TABLE_SORT_DESCENDING}},
        {"scrolled down", {.top = 26}},
        {"scrolled across: of a cut column only whole cells", {.left = 40, .sortColumn = 0}},
        {"a narrow sorted column has no triangle", {.sortColumn = 1, .widths = {160, 20, 100}}},
        // "image" ends at IX + IW exactly, its last cell still whole
        {"a column past the right edge", {.left = 7, .widths = {160, 80, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Look& look = c.look;
        for (int32_t c = 0; c < 3; ++c)
            tableViewSetColumnWidth(table, c, look.widths[static_cast<size_t>(c)]);
        tableViewSelect(table, look.cursor);
        tableViewSetTopRow(table, look.top);
        table->params[TABLE_VIEW_LEFT] = look.left;
        table->params[TABLE_VIEW_FOCUSED] = look.focused ? 1 : 0;
        tableViewSetSort(table, look.sortColumn, look.sortDirection);
        EXPECT_TRUE(shows(look));
    }
    // disabled: the picture faded; hidden: the background again
    tableViewSetColumnWidth(table, 1, 80);
    tableViewSetColumnWidth(table, 2, 100);
    tableViewSetSort(table, TABLE_VIEW_NONE, TABLE_SORT_ASCENDING);
    table->params[TABLE_VIEW_LEFT] = 0;
    table->params[TABLE_VIEW_FOCUSED] = 0;
    tableViewSetTopRow(table, 0);
    tableViewSelect(table, TABLE_VIEW_NONE);
    gadgetDisable(table);
    const Gadget box = frameOf(table);
    EXPECT_TRUE(looksLike(
        &box, [&] { expectedTable(rows, {}); }, PAPER, true));
    gadgetHide(table);
    EXPECT_TRUE(boxIs(table, PAPER));
}

// Without desktop mode a press selects its row alone, whatever is held; below the last row it
// selects nothing. Each change is reported with the next event of its press.
TEST_F(TableViewTest, APressSelectsARowAndReportsIt) {
    tableViewSetRowCount(table, 5);
    rows.cells.resize(5);
    struct Step {
        const char* what;
        int32_t x, y, buttons, held;
        bool reported;
        std::set<int32_t> selected = {};
        int32_t cursor;
    } steps[] = {
        {"press on row 2", 100, rowY(2), MOUSE_LEFT, 0, false, {2}, 2},
        {"released: reported", 100, rowY(2), 0, 0, true, {2}, 2},
        {"Ctrl is only desktop mode's", 100, rowY(4), MOUSE_LEFT, MODIFIER_CTRL, false, {4}, 4},
        {"dragged up two rows", 100, rowY(2), MOUSE_LEFT, 0, true, {2}, 2},
        {"dragged above the body: the top row", 100, 20, MOUSE_LEFT, 0, true, {0}, 0},
        {"released", 100, 20, 0, 0, false, {0}, 0},
        {"press on the same row: no change", 100, rowY(0), MOUSE_LEFT, 0, false, {0}, 0},
        {"released", 100, rowY(0), 0, 0, false, {0}, 0},
        {"press below the rows", 100, rowY(8), MOUSE_LEFT, 0, false, {}, TABLE_VIEW_NONE},
        {"released: nothing selected", 100, rowY(8), 0, 0, true, {}, TABLE_VIEW_NONE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(at(s.x, s.y, s.buttons, "", s.held), s.reported);
        if (s.reported) {
            EXPECT_EQ(tableViewGetChange(table), TABLE_CHANGE_SELECTION);
        }
        EXPECT_EQ(selection(), s.selected);
        EXPECT_EQ(tableViewGetSelection(table), s.cursor);
        EXPECT_EQ(root->focusGadget, table);
        EXPECT_TRUE(shows({.selected = s.selected, .cursor = s.cursor, .focused = true}));
    }
}

TEST_F(TableViewTest, DesktopModeSelectsManyRowsWithShiftAndCtrl) {
    guiSetDesktopMode(root, 1);
    struct Step {
        const char* what;
        int32_t shown, held;
        std::set<int32_t> selected = {};
        int32_t cursor;
    } steps[] = {
        {"a plain click", 1, 0, {1}, 1},
        {"Shift: from the anchor", 4, MODIFIER_SHIFT, {1, 2, 3, 4}, 4},
        {"Ctrl turns one over", 2, MODIFIER_CTRL, {1, 3, 4}, 2},
        {"Ctrl again: the anchor moves", 6, MODIFIER_CTRL, {1, 3, 4, 6}, 6},
        {"Shift from the new anchor", 8, MODIFIER_SHIFT, {6, 7, 8}, 8},
        {"Ctrl+Shift adds the run", 10, MODIFIER_SHIFT | MODIFIER_CTRL, {6, 7, 8, 9, 10}, 10},
        {"a plain click again", 0, 0, {0}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(clickAt(100, rowY(s.shown), s.held));
        EXPECT_EQ(selection(), s.selected);
        EXPECT_EQ(tableViewGetSelection(table), s.cursor);
        EXPECT_EQ(tableViewSelectedCount(table), static_cast<int64_t>(s.selected.size()));
        EXPECT_TRUE(shows({.selected = s.selected, .cursor = s.cursor, .focused = true}));
    }
    // a drag from the anchor selects the rows it passes
    at(100, rowY(2), MOUSE_LEFT);
    EXPECT_TRUE(at(100, rowY(5), MOUSE_LEFT));
    EXPECT_EQ(selection(), (std::set<int32_t>{2, 3, 4, 5}));
    at(100, rowY(5), 0);
    // with many switched off, one row at most
    tableViewSetMultiple(table, 0);
    EXPECT_EQ(selection(), (std::set<int32_t>{5}));
    clickAt(100, rowY(7), MODIFIER_SHIFT);
    EXPECT_EQ(selection(), (std::set<int32_t>{7}));
    tableViewSelectRange(table, 2, 9, 1);  // the program's range: its last row alone
    EXPECT_EQ(selection(), (std::set<int32_t>{9}));
    EXPECT_EQ(tableViewGetSelection(table), 9);
}

TEST_F(TableViewTest, ADoubleClickInDesktopModeActivatesTheRow) {
    guiSetDesktopMode(root, 1);
    EXPECT_TRUE(clickAt(100, rowY(3)));
    EXPECT_EQ(tableViewGetChange(table), TABLE_CHANGE_SELECTION);
    EXPECT_TRUE(clickAt(100, rowY(3)));  // at once: within the double click's time
    EXPECT_EQ(tableViewGetChange(table), TABLE_CHANGE_ACTIVATE);
    EXPECT_EQ(tableViewGetSelection(table), 3);
    EXPECT_FALSE(clickAt(100, rowY(3)));  // a third click begins again
    sleepMs(500);
    EXPECT_FALSE(clickAt(100, rowY(3)));  // too slow for a second click
}

// A click on a header asks for a sort: that column ascending, then the other way; a press
// dragged off its header and released asks nothing. The header is drawn pressed while the
// pointer is on it.
TEST_F(TableViewTest, AClickOnAHeaderSortsAndDrawsTheTriangle) {
    struct Step {
        const char* what;
        int32_t x, y, buttons;
        bool reported;
        int32_t column, direction, lit;
    } steps[] = {
        {"press on Size", 250, 50, MOUSE_LEFT, false, TABLE_VIEW_NONE, TABLE_SORT_ASCENDING, 1},
        {"released on it", 250, 50, 0, true, 1, TABLE_SORT_ASCENDING, TABLE_VIEW_NONE},
        {"press again", 230, 50, MOUSE_LEFT, false, 1, TABLE_SORT_ASCENDING, 1},
        {"released: the other way", 230, 50, 0, true, 1, TABLE_SORT_DESCENDING, TABLE_VIEW_NONE},
        {"press on Name", 60, 50, MOUSE_LEFT, false, 1, TABLE_SORT_DESCENDING, 0},
        {"off it, onto Size", 250, 50, MOUSE_LEFT, false, 1, TABLE_SORT_DESCENDING,
         TABLE_VIEW_NONE},
        {"released off it: nothing", 250, 50, 0, false, 1, TABLE_SORT_DESCENDING, TABLE_VIEW_NONE},
        {"press on Name", 60, 50, MOUSE_LEFT, false, 1, TABLE_SORT_DESCENDING, 0},
        {"released: Name ascending", 60, 50, 0, true, 0, TABLE_SORT_ASCENDING, TABLE_VIEW_NONE},
        {"past the last column: no header", 420, 50, MOUSE_LEFT, false, 0, TABLE_SORT_ASCENDING,
         TABLE_VIEW_NONE},
        {"released: nothing", 420, 50, 0, false, 0, TABLE_SORT_ASCENDING, TABLE_VIEW_NONE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(at(s.x, s.y, s.buttons), s.reported);
        if (s.reported) {
            EXPECT_EQ(tableViewGetChange(table), TABLE_CHANGE_SORT);
        }
        EXPECT_EQ(tableViewGetSortColumn(table), s.column);
        EXPECT_EQ(tableViewGetSortDirection(table), s.direction);
        EXPECT_TRUE(shows({.focused = true,
                           .sortColumn = s.column,
                           .sortDirection = s.direction,
                           .litHeader = s.lit}));
    }
}

// The edge between Name and Size is at x = IX + 160 = 201.
TEST_F(TableViewTest, ADragOnAHeadersEdgeResizesTheColumn) {
    EXPECT_FALSE(at(199, 50, MOUSE_LEFT));  // 2 pixels from the edge: a resize, not a sort
    EXPECT_FALSE(at(229, 50, MOUSE_LEFT));
    EXPECT_EQ(tableViewGetColumnWidth(table, 0), 190);
    EXPECT_TRUE(shows({.focused = true, .widths = {190, 80, 100}}));
    EXPECT_FALSE(at(0, 50, MOUSE_LEFT));  // never below the least width
    EXPECT_EQ(tableViewGetColumnWidth(table, 0), TABLE_COLUMN_LEAST_WIDTH);
    EXPECT_FALSE(at(219, 50, MOUSE_LEFT));
    EXPECT_TRUE(at(219, 50, 0));
    EXPECT_EQ(tableViewGetChange(table), TABLE_CHANGE_COLUMN_WIDTH);
    EXPECT_EQ(tableViewGetChangedColumn(table), 0);
    EXPECT_EQ(tableViewGetColumnWidth(table, 0), 180);
    EXPECT_EQ(tableViewGetSortColumn(table), TABLE_VIEW_NONE);
    // the across bar follows: 360 pixels are 45 cells
    const Gadget* across = table->children[TABLE_VIEW_ACROSS_BAR];
    EXPECT_EQ(across->children[SCROLL_BAR_TRACK]->params[SCROLL_TRACK_MAXIMUM], 44);
    // a drag that comes back to where it began reports nothing
    at(IX + 180, 50, MOUSE_LEFT);
    at(IX + 240, 50, MOUSE_LEFT);
    at(IX + 180, 50, MOUSE_LEFT);
    EXPECT_FALSE(at(IX + 180, 50, 0));
}

// With the focus the keys move as the scrolled list's; Shift and Ctrl as desktop mode has
// them. The last row is 39, 14 rows in view.
TEST_F(TableViewTest, TheKeysMoveTheSelectionAndScrollAsLittleAsItTakes) {
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, table));
    struct Step {
        const char* what;
        std::string key;
        int32_t held;
        bool reported;
        std::set<int32_t> selected = {};
        int32_t cursor, top;
    } steps[] = {
        {"Down from none: the first", DOWN_KEY, 0, true, {0}, 0, 0},
        {"Up at the first: nothing", UP_KEY, 0, false, {0}, 0, 0},
        {"Page Down", keyExtendedBytes(SCAN_PAGE_DOWN), 0, true, {14}, 14, 1},
        {"Shift+Down twice", DOWN_KEY, MODIFIER_SHIFT, true, {14, 15}, 15, 2},
        {"", DOWN_KEY, MODIFIER_SHIFT, true, {14, 15, 16}, 16, 3},
        {"Ctrl+Down: the cursor alone", DOWN_KEY, MODIFIER_CTRL, true, {14, 15, 16}, 17, 4},
        {"Ctrl+Space turns it over", " ", MODIFIER_CTRL, true, {14, 15, 16, 17}, 17, 4},
        {"End", END_KEY, 0, true, {39}, 39, 26},
        {"Page Up", keyExtendedBytes(SCAN_PAGE_UP), 0, true, {25}, 25, 25},
        {"Home", HOME_KEY, 0, true, {0}, 0, 0},
        {"a letter is not the table's", "x", 0, false, {0}, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(at(600, 500, 0, s.key, s.held), s.reported);
        EXPECT_EQ(selection(), s.selected);
        EXPECT_EQ(tableViewGetSelection(table), s.cursor);
        EXPECT_EQ(tableViewGetTopRow(table), s.top);
        EXPECT_EQ(scrollBarGetValue(table->children[TABLE_VIEW_VERTICAL_BAR]), s.top);
        EXPECT_TRUE(
            shows({.top = s.top, .selected = s.selected, .cursor = s.cursor, .focused = true}));
    }
    // Ctrl+A selects every row; Enter reports the cursor row
    EXPECT_TRUE(at(600, 500, 0, keyByte(KEY_CTRL_A)));
    EXPECT_EQ(tableViewSelectedCount(table), 40);
    EXPECT_TRUE(at(600, 500, 0, ENTER_KEY));
    EXPECT_EQ(tableViewGetChange(table), TABLE_CHANGE_ACTIVATE);
    // Right scrolls across four cells at a time, as far as the columns go: 340 - 403 < 0
    EXPECT_FALSE(at(600, 500, 0, RIGHT_KEY));
    EXPECT_EQ(table->params[TABLE_VIEW_LEFT], 0);
    tableViewSetColumnWidth(table, 2, 300);  // 540 wide: 137 to scroll
    for (int i = 0; i < 6; ++i) at(600, 500, 0, RIGHT_KEY);
    EXPECT_EQ(table->params[TABLE_VIEW_LEFT], 137);
    EXPECT_FALSE(at(600, 500, 0, LEFT_KEY));  // from the bar's last value, 18 cells
    EXPECT_EQ(table->params[TABLE_VIEW_LEFT], 112);
}

TEST_F(TableViewTest, TheBarsAndTheWheelScroll) {
    guiSetDesktopMode(root, 1);
    const Gadget* down = table->children[TABLE_VIEW_VERTICAL_BAR];
    const int32_t arrowX = down->x + 7, arrowY = down->y + down->height - 8;
    EXPECT_FALSE(clickAt(arrowX, arrowY));  // the down arrow: a row, not reported
    EXPECT_EQ(tableViewGetTopRow(table), 1);
    EXPECT_TRUE(shows({.top = 1, .focused = true}));
    // the up arrow back to the value the bar last read, after a setter: the bar does not
    // report that step, and the table still follows it
    tableViewSetTopRow(table, 2);
    clickAt(arrowX, down->y + 8);
    EXPECT_EQ(tableViewGetTopRow(table), 1);
    EXPECT_TRUE(shows({.top = 1, .focused = true}));
    headlessTurnWheel(-2);  // towards the user: down six rows
    EXPECT_FALSE(at(200, 200, 0));
    EXPECT_EQ(tableViewGetTopRow(table), 7);
    headlessTurnWheel(-9);
    at(200, 200, 0);
    EXPECT_EQ(tableViewGetTopRow(table), 26);  // no further than the last rows fill the body
    EXPECT_EQ(scrollBarGetValue(down), 26);
    EXPECT_TRUE(shows({.top = 26, .focused = true}));
}

TEST_F(TableViewTest, EachEventDrawsTheTableOnce) {
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, table));
    drawWatch(table);
    struct Step {
        const char* what;
        int32_t x, y, buttons;
        std::string key;
        int draws;
    } steps[] = {
        {"a key that moves", 600, 500, 0, DOWN_KEY, 1},
        {"a key that moves nothing", 600, 500, 0, "x", 0},
        {"a press on a row", 100, rowY(4), MOUSE_LEFT, "", 1},
        {"held still", 100, rowY(4), MOUSE_LEFT, "", 0},
        {"released", 100, rowY(4), 0, "", 0},
        {"a press on a header", 60, 50, MOUSE_LEFT, "", 1},
        {"released", 60, 50, 0, "", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        drawCountReset();
        at(s.x, s.y, s.buttons, s.key);
        EXPECT_EQ(drawCount(table), s.draws);
    }
    drawWatchEnd();
}

// A million rows: every step looks at the rows in view only, and a selection of them all is
// one run. (The time of a step is bench/table_view_bench's.)
TEST_F(TableViewTest, AMillionRowsCostWhatTheRowsInViewCost) {
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, table));
    // the cells are asked of a function that makes them up
    static std::string made;
    static int32_t asked = 0;
    Gadget* big = tableViewCreate(
        root, X, Y, WIDTH, HEIGHT,
        [](void*, int32_t row, int32_t column) {
            ++asked;
            made = std::to_string(row) + ":" + std::to_string(column);
            return made.c_str();
        },
        nullptr);
    ASSERT_NE(big, nullptr);
    for (const ColumnSpec& c : COLUMNS)
        ASSERT_TRUE(tableViewAddColumn(big, c.caption, c.width, c.align));
    tableViewSetRowCount(big, 1'000'000);
    gadgetHide(table);
    gadgetActivate(big);
    ASSERT_TRUE(guiFocus(root, big));
    asked = 0;
    headlessPushKey(END_KEY);
    pass(600, 500, 0);
    EXPECT_EQ(tableViewGetSelection(big), 999'999);
    EXPECT_EQ(tableViewGetTopRow(big), 1'000'000 - ROWS_IN_VIEW);
    EXPECT_EQ(asked, ROWS_IN_VIEW * 3);  // one redraw, the cells in view
    headlessPushKey(keyByte(KEY_CTRL_A));
    pass(600, 500, 0);
    EXPECT_EQ(tableViewSelectedCount(big), 1'000'000);
    EXPECT_EQ(tableViewNextSelected(big, 499'999), 500'000);
    headlessSetModifiers(MODIFIER_CTRL);
    headlessPushKey(" ");  // one row out of the middle of the run
    pass(600, 500, 0);
    headlessSetModifiers(0);
    EXPECT_FALSE(tableViewIsSelected(big, 999'999));
    EXPECT_EQ(tableViewSelectedCount(big), 999'999);
    EXPECT_EQ(tableViewNextSelected(big, 999'998), TABLE_VIEW_NONE);
}

// The program's data at its worst: no columns, no rows, no cell function, cells it has no text
// for, a cell of a megabyte, and rows that go away under the selection.
TEST_F(TableViewTest, BadDataGivesAClearPictureAndNoFault) {
    // no columns and no function: the header's face and white rows
    Gadget* bare = tableViewCreate(root, 480, 40, 300, 200, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    tableViewSetRowCount(bare, 3);
    gadgetActivate(bare);
    EXPECT_EQ(tableViewColumnAt(bare, 500), TABLE_VIEW_NONE);
    pass(500, 40 + 1 + 22 + 9, MOUSE_LEFT);
    pass(500, 40 + 1 + 22 + 9, 0);
    EXPECT_EQ(root->changedGadget, bare);
    EXPECT_EQ(tableViewGetSelection(bare), 0);
    EXPECT_TRUE(tableViewAddColumn(bare, "x", 50, 7));  // an unknown alignment is the left
    // the first row has no third cell, the second a megabyte in its first
    rows.cells[0].resize(2);
    rows.cells[1][0] = std::string(1 << 20, 'M');
    Rows drawn = rows;
    drawn.cells[0].push_back("");
    gadgetNotifyChange(table);
    EXPECT_TRUE(showsWith(drawn, {}));
    // a function that has no text at all
    Gadget* empty = tableViewCreate(
        root, 480, 300, 300, 200, [](void*, int32_t, int32_t) -> const char* { return nullptr; },
        nullptr);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(tableViewAddColumn(empty, "Name", 100, TABLE_ALIGN_LEFT));
    tableViewSetRowCount(empty, 5);
    gadgetActivate(empty);
    // no rows: keys and presses select nothing
    guiSetDesktopMode(root, 1);
    tableViewSetRowCount(table, 0);
    EXPECT_FALSE(clickAt(100, rowY(0)));
    ASSERT_TRUE(guiFocus(root, table));
    EXPECT_FALSE(at(600, 500, 0, DOWN_KEY));
    EXPECT_FALSE(at(600, 500, 0, keyByte(KEY_CTRL_A)));
    EXPECT_EQ(tableViewGetSelection(table), TABLE_VIEW_NONE);
    // rows that go away take the selection, the cursor and the top row with them
    tableViewSetRowCount(table, 40);
    tableViewSelectRange(table, 20, 35, 0);
    tableViewSetTopRow(table, 26);
    tableViewSetRowCount(table, 25);
    EXPECT_EQ(selection(), (std::set<int32_t>{20, 21, 22, 23, 24}));
    EXPECT_EQ(tableViewGetSelection(table), TABLE_VIEW_NONE);
    EXPECT_EQ(tableViewGetTopRow(table), 11);
    tableViewSetRowCount(table, -5);
    EXPECT_EQ(tableViewGetRowCount(table), 0);
    EXPECT_EQ(tableViewSelectedCount(table), 0);
}
