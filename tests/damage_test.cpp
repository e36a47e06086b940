// What an event redraws and presents. For each event of a table: every pixel it changed went
// to the window, nothing outside the parts the event changes (a row, two rows, a scrolled band)
// went to the window, the window shows what the screen holds, and the picture is the one the
// kind draws whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scrolled_list.h>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// The screen's size in pixels. Every loop over the pixels runs to these bounds, and a pixel's
// place in a saved picture is y * W + x.
constexpr int32_t W = 800, H = 600;
// The text of a view starts INSET pixels inside its box and each row takes ROW pixels, so in a
// view at y 30 row 1 covers y 49 to 64.
constexpr int32_t INSET = 3, ROW = 16;

// Saves the screen row by row, W * H pixels. The order must stay y outside, x inside, because the
// checks below find a pixel at y * W + x.
std::vector<Colour> screenNow() {
    std::vector<Colour> pixels;
    pixels.reserve(W * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) pixels.push_back(getPixel(x, y));
    return pixels;
}

// Both corners belong to the rectangle, so the upper bounds are compared with <=.
bool inside(const ShownRect& r, int32_t x, int32_t y) {
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

// Tells whether one rectangle holds the other completely; equal edges count as held.
bool within(const ShownRect& inner, const ShownRect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
}

// The longest result is four numbers of 11 characters and 9 of punctuation, 53 in all, so 64 bytes
// hold it with the closing zero.
std::string text(const ShownRect& r) {
    char out[64];
    std::snprintf(out, sizeof out, "(%d, %d)-(%d, %d)", r.x0, r.y0, r.x1, r.y1);
    return out;
}

// One row of a list view's text area, the whole inner width: what a selection change redraws.
ShownRect rowOf(const Gadget* view, int32_t row) {
    // Rows count from 0 at the top of what is visible, not from the first entry, so the same row
    // holds another entry after a scroll.
    const int32_t top = view->y + INSET + ROW * row;
    // The outermost column on each side is left out: an event that changes a row has no reason to
    // present the view's edge.
    return {view->x + 1, top, view->x + view->width - 2, top + ROW - 1};
}

// The rows of a list view's text area: what a scroll moves.
ShownRect bandOf(const Gadget* view) {
    // With 20 rows the band runs from y + 3 to y + 322. The row count is asked of the view each
    // time, so the band follows its size.
    const int32_t top = view->y + INSET;
    return {view->x + 1, top, view->x + view->width - 2, top + ROW * listViewGetRows(view) - 1};
}

// The corners are inclusive, hence the - 1: a box at x 10 and 40 wide ends at 49.
ShownRect boxOf(const Gadget* g) { return {g->x, g->y, g->x + g->width - 1, g->y + g->height - 1}; }

// One line of a table. The allowed rectangles are an upper limit, not a demand: presenting less
// passes as long as every changed pixel went out. An empty list means the event may present
// nothing at all.
struct Event {
    const char* name;
    std::function<void()> act;
    std::function<std::vector<ShownRect>()> allowed;  // where it may present
};

// The events drive the gadgets as a user would, through queued input and a pass. What a pass draws
// must be presented before act returns, since the shown rectangles are taken right after it.
class DamageTest : public WidgetTest {
protected:
    // Runs each event and checks what it presented against the screen and the whole picture.
    void expectDamage(const std::vector<Event>& events, Gadget* whole) {
        // The events run in order on the same gadget, each starting from the state the one before
        // it left. Moving, adding or removing a line of a table therefore changes what the later
        // lines may expect.
        for (const Event& event : events) {
            SCOPED_TRACE(event.name);
            const std::vector<Colour> before = screenNow();
            // The result is dropped on purpose: it clears out what the setup or the previous
            // event's full redraw presented, so that the list taken after act holds this event's
            // rectangles only.
            headlessTakeShownRects();
            // Asked before act, so rectangles worked out from the gadgets use their boxes as they
            // were before the event.
            const std::vector<ShownRect> allowed = event.allowed();
            event.act();
            const std::vector<ShownRect> shown = headlessTakeShownRects();
            const std::vector<Colour> after = screenNow();
            // nothing beyond the parts the event changes went out
            for (const ShownRect& r : shown) {
                bool ok = false;
                // A presented rectangle must fit into one allowed rectangle. Two neighbouring rows
                // sent as one rectangle fail where the rows are allowed separately, even though
                // together they cover it.
                for (const ShownRect& a : allowed) ok = ok || within(r, a);
                EXPECT_TRUE(ok) << "presented " << text(r) << ", outside what the event changes";
            }
            // every changed pixel went out, and the window shows the screen
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    const size_t i = static_cast<size_t>(y) * W + x;
                    if (after[i] != before[i]) {
                        bool sent = false;
                        for (const ShownRect& r : shown) sent = sent || inside(r, x, y);
                        // An ASSERT leaves this function at the first bad pixel, which spares a
                        // flood of messages but also skips the remaining events; the EXPECT above
                        // lets the run go on.
                        ASSERT_TRUE(sent) << "(" << x << ", " << y << ") changed, not presented";
                    }
                    // Compared for every pixel, changed or not, so a window that was already out
                    // of step with the screen is found too.
                    ASSERT_EQ(headlessShownPixel(x, y), after[i]) << "(" << x << ", " << y << ")";
                }
            // the parts drawn make the picture the kind draws whole
            gadgetRedraw(whole);
            // Taken after the full redraw. If the event left a stale pixel or missed a part, the
            // redraw has just mended it and the two pictures differ.
            const std::vector<Colour> redrawn = screenNow();
            for (size_t i = 0; i < after.size(); ++i)
                ASSERT_EQ(after[i], redrawn[i])
                    << "(" << i % W << ", " << i / W << ") differs from the whole picture";
        }
    }

    // Sends a key that has a scan code but no character. The pointer rests at (0, 0), outside the
    // gadgets of these tests, with no button down, so only the key can cause a change.
    void key(int32_t scanCode) {
        headlessPushKey(keyExtendedBytes(scanCode));
        pass(0, 0, 0);
    }
};

TEST_F(DamageTest, AScrolledListRedrawsTheRowsTheBarMovesAndScrollsByACopy) {
    guiSetDesktopMode(root, 1);
    Gadget* list = scrolledListCreate(root, 10, 30, 40, 20);
    ASSERT_NE(list, nullptr);
    std::string entries;
    // The last entry gets no line break, which would otherwise add an empty entry 101 for End to
    // land on.
    for (int i = 1; i <= 100; ++i) entries += "entry " + std::to_string(i) + (i < 100 ? "\n" : "");
    gadgetSetText(list, entries, "\n");
    gadgetNotifyChange(list);
    gadgetActivate(list);
    pass(0, 0, 0);
    guiFocus(root, list);
    // Entries count from 1 and rows from 0: entry 1 is row 0, where the first event expects the
    // bar. The pass after it gets this drawing done before the table starts.
    scrolledListSelect(list, 1);
    pass(0, 0, 0);
    const Gadget* view = list->children[SCROLLED_LIST_VIEW];
    const Gadget* bar = list->children[SCROLLED_LIST_BAR];
    auto rows = [view](std::vector<int32_t> which) {
        // The returned function runs later, inside expectDamage, when the argument is long gone,
        // so it keeps its own copy of the row numbers.
        return [view, which] {
            std::vector<ShownRect> out;
            for (int32_t r : which) out.push_back(rowOf(view, r));
            return out;
        };
    };
    auto wheel = [this](int32_t steps) {
        return [this, steps] {
            headlessTurnWheel(steps);
            // The pointer must be over the list for the wheel to reach it; (100, 100) lies well
            // inside its text.
            pass(100, 100, 0);
        };
    };
    // The text band and the scroll bar are separate rectangles, so a scroll may not present the
    // list's frame around them.
    auto scrolled = [view, bar] { return std::vector<ShownRect>{bandOf(view), boxOf(bar)}; };
    // The wheel events add up: 3 and 6 lines down and 3 up leave the list 6 lines down, so 5 steps
    // up, 15 lines, must stop at the top, and one more step has nothing to change. The press at y
    // + 120 hits row 7 again, as (120 - 3) / 16 is 7.
    const std::vector<Event> events = {
        {"Down: the bar from row 0 to row 1", [this] { key(SCAN_DOWN); }, rows({0, 1})},
        {"Down again: rows 1 and 2", [this] { key(SCAN_DOWN); }, rows({1, 2})},
        {"Up: back to row 1", [this] { key(SCAN_UP); }, rows({1, 2})},
        {"a press on row 7", [this, view] { click(100, view->y + INSET + ROW * 7 + 5); },
         rows({1, 7})},
        {"a press on the selected row: nothing changes",
         [this, view] { click(100, view->y + 120); }, [] { return std::vector<ShownRect>{}; }},
        {"the wheel, 3 lines down", wheel(-1), scrolled},
        {"the wheel, 6 lines down", wheel(-2), scrolled},
        {"the wheel, 3 lines up", wheel(1), scrolled},
        {"the wheel up past the top", wheel(5), scrolled},
        {"the wheel up at the top: nothing", wheel(1), [] { return std::vector<ShownRect>{}; }},
        {"Page Down: a page, all rows new", [this] { key(SCAN_PAGE_DOWN); },
         [list] { return std::vector<ShownRect>{boxOf(list)}; }},
        {"Down off the last row: one line on", [this] { key(SCAN_DOWN); }, scrolled},
        {"End: the bar to the last entry", [this] { key(SCAN_END); },
         [list] { return std::vector<ShownRect>{boxOf(list)}; }},
        {"the wheel down at the end: nothing", wheel(-1), [] { return std::vector<ShownRect>{}; }},
    };
    // The whole list is redrawn for the comparison, not just its view, so the scroll bar's picture
    // is checked as well.
    expectDamage(events, list);
}

TEST_F(DamageTest, AnEditViewRedrawsTheLineFromTheCursorOnTheCellsItLeftAndScrollsByACopy) {
    guiSetDesktopMode(root, 1);
    Gadget* view = editViewCreate(root, 20, 40, 40, 12, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + " of the text\n";
    gadgetSetText(view, text + "last", "\n");
    gadgetActivate(view);
    guiFocus(root, view);
    textBufferSetCursor(view->textBuffer, 3, 6);
    gadgetRedraw(view);
    pass(0, 0, 0);
    // where the cursor's column col of the visible row row is drawn
    auto cell = [view](int32_t row, int32_t col) {
        // Columns count from 1 and rows from 0. In a view at (20, 40), column 6 of row 2 starts at
        // x 63, y 75, and the rectangle is (62, 75)-(70, 90): the 8 pixels of the cell and one
        // more on its left.
        const int32_t x = view->x + INSET + (col - 1) * 8, y = view->y + INSET + ROW * row;
        return ShownRect{x - 1, y, x + 7, y + ROW - 1};
    };
    // From a cell to the right inner edge of its row, since a typed or deleted letter shifts
    // everything behind it.
    auto fromCell = [view](int32_t row, int32_t col) {
        const int32_t x = view->x + INSET + (col - 1) * 8, y = view->y + INSET + ROW * row;
        return ShownRect{x - 1, y, view->x + view->width - 2, y + ROW - 1};
    };
    // The 12 is the row count given to editViewCreate above; the two must change together.
    auto rowsFrom = [view](int32_t row) {
        return ShownRect{view->x + 1, view->y + INSET + ROW * row, view->x + view->width - 2,
                         view->y + INSET + ROW * 12 - 1};
    };
    auto band = [rowsFrom] { return std::vector<ShownRect>{rowsFrom(0)}; };
    auto type = [this](const std::string& key) {
        return [this, key] {
            headlessPushKey(key);
            pass(0, 0, 0);
        };
    };
    // Unlike the functions of the list test, these rectangles are fixed when the table is built,
    // which holds because the view stays in place.
    auto only = [](std::vector<ShownRect> rects) { return [rects] { return rects; }; };
    // The expected cells follow the cursor: x and y take it from column 6 to 8, Backspace back to
    // 7, Right to 8, and Down to the same column of row 3. The press lands 18 pixels into the
    // text, in the third cell, on row 4.
    const std::vector<Event> events = {
        {"a typed letter: its line from the cursor on", type("x"), only({fromCell(2, 6)})},
        {"another", type("y"), only({fromCell(2, 7)})},
        {"Backspace", type("\b"), only({fromCell(2, 7)})},
        {"Right: the two cells", [this] { key(SCAN_RIGHT); },
         only({{cell(2, 7).x0, cell(2, 7).y0, cell(2, 8).x1, cell(2, 8).y1}})},
        {"Down: a cell on each of two rows", [this] { key(SCAN_DOWN); },
         only({cell(2, 8), cell(3, 8)})},
        {"Shift+Right: the cell it selects",
         [this] {
             headlessSetModifiers(MODIFIER_SHIFT);
             key(SCAN_RIGHT);
             // Released again at once, or Left and the keys after it would arrive with Shift held.
             headlessSetModifiers(0);
         },
         only({fromCell(3, 8)})},
        {"Left drops the selection", [this] { key(SCAN_LEFT); }, only({fromCell(3, 8)})},
        {"a press on another line: two cells",
         [this, view] { click(view->x + INSET + 8 * 2 + 2, view->y + INSET + ROW * 4 + 3); },
         only({cell(3, 8), cell(4, 3)})},
        {"Enter: the rows from the cursor's on", type("\r"), only({rowsFrom(3)})},
        {"the wheel, 3 lines down",
         [this] {
             headlessTurnWheel(-1);
             pass(100, 100, 0);
         },
         band},
        {"the wheel, 3 lines up",
         [this] {
             headlessTurnWheel(1);
             pass(100, 100, 0);
         },
         band},
        {"Page Down: a page on", [this] { key(SCAN_PAGE_DOWN); }, band},
        {"Down at the last row: one line on",
         [this] {
             // From any row but the top one, eleven Downs run past the last of the 12 rows and
             // scroll: from row 5, six reach row 11 and five scroll. All eleven passes count as
             // one event, so their rectangles are judged together.
             for (int i = 0; i < 11; ++i) key(SCAN_DOWN);
         },
         band},
    };
    expectDamage(events, view);
}

// A view given a new box without being drawn there shows nothing of itself at that place: its
// next event draws it whole, not only the parts that event changes.
TEST_F(DamageTest, AMovedViewDrawsWholeAtItsNextEvent) {
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit view" : "list view");
        guiSetDesktopMode(root, 1);
        // Both views live in the same context until the test ends, so the second is put lower
        // down, clear of the first one's old and new places.
        const int32_t y = edit ? 300 : 30;
        Gadget* view = edit ? editViewCreate(root, 10, y, 30, 8, CURSOR_BAR)
                            : listViewCreate(root, 10, y, 30, 8);
        ASSERT_NE(view, nullptr);
        gadgetSetText(view, "one\ntwo\nthree\nfour\nfive", "\n");
        gadgetActivate(view);
        if (edit) guiFocus(root, view);
        pass(0, 0, 0);
        gadgetPlace(view, 400, y, view->width, view->height);  // moved, not drawn
        // The click changes only the selection or the cursor. Were only those parts drawn, the
        // frame and the other rows would be absent here and the redraw below would add them.
        click(view->x + 20, view->y + INSET + ROW * 2 + 4);    // the third line
        const std::vector<Colour> after = screenNow();
        gadgetRedraw(view);
        // The picture left at the old place is in both copies, so it does not affect the
        // comparison.
        const std::vector<Colour> whole = screenNow();
        for (size_t i = 0; i < whole.size(); ++i)
            ASSERT_EQ(after[i], whole[i]) << "(" << i % W << ", " << i / W << ")";
    }
}

// In the UTF-8 text mode characters take cells that are not their bytes: the edit view draws
// whole at every event, and the list view redraws its rows only while its font fits in them.
class DamageUtf8Test : public DamageTest {
protected:
    void SetUp() override {
        textSetUtf8(1);
        DamageTest::SetUp();  // themeInit takes the mode's cell
    }
    void TearDown() override {
        // The mode, the font size and the theme are global and outlive the fixture; without this,
        // later tests in the same run would start in UTF-8 mode or with the 32 font set below.
        DamageTest::TearDown();
        textSetUtf8(0);
        fontSetSize(FONT_SIZE_DEFAULT);
        theme = Theme{};
    }
};

// Three bytes for two cells, and two bytes for none in the mark below, so code that takes bytes
// for cells puts what follows in the wrong place.
const std::string EAST = "\xE6\x9D\xB1";  // two cells
const std::string ACUTE = "\xCC\x81";     // a combining mark, no cell of its own

TEST_F(DamageUtf8Test, AnEditViewDrawsWholeAndExact) {
    guiSetDesktopMode(root, 1);
    Gadget* view = editViewCreate(root, 20, 40, 40, 12, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    std::string text;
    for (int i = 1; i <= 30; ++i)
        text += "l" + EAST + "ne" + ACUTE + " " + std::to_string(i) + "\n";
    gadgetSetText(view, text + "last", "\n");
    gadgetActivate(view);
    guiFocus(root, view);
    // Column 2 is just behind the l, so the first typed character goes in before a wide one, and
    // Right later steps over that one.
    textBufferSetCursor(view->textBuffer, 3, 2);
    gadgetRedraw(view);
    pass(0, 0, 0);
    auto type = [this](const std::string& key) {
        return [this, key] {
            headlessPushKey(key);
            pass(0, 0, 0);
        };
    };
    // With the whole box allowed, the first check only keeps the drawing inside the view; the
    // comparisons of window, screen and full redraw do the real work here.
    auto whole = [view] { return std::vector<ShownRect>{boxOf(view)}; };
    const std::vector<Event> events = {
        {"a typed character of two cells", type(EAST), whole},
        {"a typed letter", type("x"), whole},
        {"Backspace", type("\b"), whole},
        {"Right over the wide character", [this] { key(SCAN_RIGHT); }, whole},
        {"Down", [this] { key(SCAN_DOWN); }, whole},
        {"Shift+Right",
         [this] {
             headlessSetModifiers(MODIFIER_SHIFT);
             key(SCAN_RIGHT);
             headlessSetModifiers(0);
         },
         whole},
        {"a press on another line",
         [this, view] { click(view->x + INSET + 8 * 4 + 2, view->y + INSET + ROW * 5 + 3); },
         whole},
        {"Enter", type("\r"), whole},
        {"the wheel, 3 lines down",
         [this] {
             headlessTurnWheel(-1);
             pass(100, 100, 0);
         },
         whole},
    };
    expectDamage(events, view);
}

TEST_F(DamageUtf8Test, AListViewRedrawsRowsWhileItsFontFitsThem) {
    guiSetDesktopMode(root, 1);
    Gadget* list = scrolledListCreate(root, 10, 30, 40, 20);
    ASSERT_NE(list, nullptr);
    std::string entries;
    for (int i = 1; i <= 100; ++i) entries += EAST + "e" + ACUTE + std::to_string(i) + "\n";
    gadgetSetText(list, entries + "end", "\n");
    gadgetNotifyChange(list);
    gadgetActivate(list);
    pass(0, 0, 0);
    guiFocus(root, list);
    scrolledListSelect(list, 1);
    pass(0, 0, 0);
    const Gadget* view = list->children[SCROLLED_LIST_VIEW];
    const Gadget* bar = list->children[SCROLLED_LIST_BAR];
    auto rows = [view](int32_t a, int32_t b) {
        return [view, a, b] { return std::vector<ShownRect>{rowOf(view, a), rowOf(view, b)}; };
    };
    auto scrolled = [view, bar] { return std::vector<ShownRect>{bandOf(view), boxOf(bar)}; };
    auto wheel = [this](int32_t steps) {
        return [this, steps] {
            headlessTurnWheel(steps);
            pass(100, 100, 0);
        };
    };
    expectDamage({{"Down", [this] { key(SCAN_DOWN); }, rows(0, 1)},
                  {"a press on row 6", [this, view] { click(100, view->y + INSET + ROW * 6 + 5); },
                   rows(1, 6)},
                  {"the wheel, 3 lines down", wheel(-1), scrolled}},
                 list);
    // a font taller than the rows the list was made with: each row's glyphs reach into the
    // next, so the list draws whole
    ASSERT_TRUE(fontSetSize(32));
    // Puts the list on the screen in the new font first, so the next table compares against that
    // picture and not the old font's.
    gadgetRedraw(list);
    pass(0, 0, 0);
    auto all = [list] { return std::vector<ShownRect>{boxOf(list)}; };
    // Goes on from where the first table stopped: row 6 selected, then scrolled 3 lines down.
    expectDamage({{"Down with a taller font", [this] { key(SCAN_DOWN); }, all},
                  {"the wheel with a taller font", wheel(-1), all}},
                 list);
}

}  // namespace
