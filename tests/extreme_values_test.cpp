// Pointer positions, scroll positions and sizes at the ends of 32 bits: each is clamped as
// the kinds clamp their ordinary values, and no sum over them overflows (the sanitizer build
// stops at the first that would).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/text_field.h>
#include "kit/widget_screen.h"

using namespace bevel;

// A gadget two thousand million pixels wide would save a background of some 190 GB; this
// machine is taken to have less, whatever it has, so the test never depends on the kernel.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (size > (std::size_t(1) << 30)) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
constexpr int32_t LEAST = std::numeric_limits<int32_t>::min();

// --- The pointer far outside the window ------------------------------------------------------

// A track at (10, 10), 295 long, 1 .. 100 with a page of 20: the thumb is 59 long at 1 .. 235.
class FarPointerTest : public WidgetTest {
protected:
    Gadget* track(int32_t vertical) {
        Gadget* t = scrollTrackCreate(root, 10, 10, 295, 1, 100, 41, 20, vertical);
        EXPECT_NE(t, nullptr);
        gadgetActivate(t);
        return t;
    }
    // Takes hold of the thumb (at 118 .. 176 for the value 41) in its middle.
    void grab(Gadget* t) {
        bool vertical = t->params[SCROLL_TRACK_VERTICAL] != 0;
        pass(vertical ? 15 : 10 + 140, vertical ? 10 + 140 : 15, MOUSE_LEFT);
        ASSERT_EQ(t->params[SCROLL_TRACK_DRAGGING], 1);
    }
};

// Dragged with the pointer at the ends of 32 bits along its axis, the thumb goes to the end
// the pointer lies beyond, as for any pointer off the track.
TEST_F(FarPointerTest, ADragWithThePointerAtTheEndsOf32BitsStopsTheThumbAtTheEnds) {
    struct Case {
        int32_t vertical, along, thumbPos, value;
    };
    const Case cases[] = {
        {1, LEAST, 1, 1},   {0, LEAST, 1, 1},     {1, MOST, 235, 81},
        {0, MOST, 235, 81}, {1, LEAST + 1, 1, 1}, {0, MOST - 1, 235, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vertical " + std::to_string(c.vertical) + ", pointer at " +
                     std::to_string(c.along));
        Gadget* t = track(c.vertical);
        grab(t);
        (c.vertical ? root->mouseY : root->mouseX) = c.along;  // where no driver puts it
        EXPECT_EQ(scrollTrackEvent(t, EVENT_HOLD_OUTSIDE), 1);
        EXPECT_EQ(t->params[SCROLL_TRACK_THUMB_POS], c.thumbPos);
        EXPECT_EQ(scrollTrackGetValue(t), c.value);
        pass(0, 0, 0);
        gadgetHide(t);
    }
}

// Through the poll a pointer that far out counts as outside the window: the drag ends there,
// and the track sees the pointer in every later pass too.
TEST_F(FarPointerTest, ThePointerAtTheLeastCoordinateEndsADrag) {
    for (int32_t vertical : {1, 0}) {
        Gadget* t = track(vertical);
        grab(t);
        pass(vertical ? 15 : LEAST, vertical ? LEAST : 15, MOUSE_LEFT);
        EXPECT_EQ(t->params[SCROLL_TRACK_DRAGGING], 0) << "vertical " << vertical;
        EXPECT_EQ(t->pressed, 0);
        EXPECT_EQ(scrollTrackGetValue(t), 41);
        pass(LEAST, LEAST, 0);
        pass(LEAST, LEAST, MOUSE_LEFT);
        EXPECT_EQ(scrollTrackGetValue(t), 41);
        gadgetHide(t);
    }
}

// --- Sizes that do not fit -----------------------------------------------------------------

// Every kind that is sized in character cells, made with 300 000 000 columns (2 400 000 000
// pixels) or rows: the count is cut to the most whose box still ends at a 32-bit coordinate.
TEST_F(WidgetTest, CellCountsBeyond32BitsAreCutToTheMostThatFit) {
    const int32_t fontHeight = theme.fontHeight;
    struct Case {
        const char* name;
        Gadget* (*create)(GuiContext*, int32_t columns, int32_t rows);
        int32_t columns, rows;
        int32_t width, height;
    };
    const int32_t mostColumns = (MOST - 10 - 6) / 8;  // 268 435 453
    const int32_t mostRows = (MOST - 20 - 6) / fontHeight;
    const Case cases[] = {
        {"edit view, columns",
         [](GuiContext* c, int32_t w, int32_t h) {
             return editViewCreate(c, 10, 20, w, h, CURSOR_BAR);
         },
         300000000, 1, mostColumns * 8 + 6, fontHeight + 6},
        {"edit view, rows",
         [](GuiContext* c, int32_t w, int32_t h) {
             return editViewCreate(c, 10, 20, w, h, CURSOR_BAR);
         },
         10, 300000000, 86, mostRows * fontHeight + 6},
        {"edit view, negative columns",
         [](GuiContext* c, int32_t w, int32_t h) {
             return editViewCreate(c, 10, 20, w, h, CURSOR_BAR);
         },
         -300000000, 1, LEAST + 6, fontHeight + 6},
        {"list view, columns",
         [](GuiContext* c, int32_t w, int32_t h) { return listViewCreate(c, 10, 20, w, h); },
         300000000, 2, mostColumns * 8 + 6, 2 * fontHeight + 6},
        {"list view, rows",
         [](GuiContext* c, int32_t w, int32_t h) { return listViewCreate(c, 10, 20, w, h); }, 18,
         300000000, 150, mostRows * fontHeight + 6},
        {"text field, columns",
         [](GuiContext* c, int32_t w, int32_t) {
             return textFieldCreate(c, 10, 20, w, "123", FILTER_ANY, 0, 0);
         },
         300000000, 1, mostColumns * 8 + 6, fontHeight + 6},
        {"scrolled list, columns",
         [](GuiContext* c, int32_t w, int32_t h) { return scrolledListCreate(c, 10, 20, w, h); },
         300000000, 2, (MOST - 10 - 21) / 8 * 8 + 21, 2 * fontHeight + 6},
        {"scrolled list, rows",
         [](GuiContext* c, int32_t w, int32_t h) { return scrolledListCreate(c, 10, 20, w, h); },
         18, 300000000, 165, (MOST - 20 - 7) / fontHeight * fontHeight + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiContext* context = guiContextCreate();
        ASSERT_NE(context, nullptr);
        Gadget* gadget = c.create(context, c.columns, c.rows);
        ASSERT_NE(gadget, nullptr);
        EXPECT_EQ(gadget->width, c.width);
        EXPECT_EQ(gadget->height, c.height);
        EXPECT_LE(int64_t{gadget->x} + gadget->width, MOST);
        EXPECT_LE(int64_t{gadget->y} + gadget->height, MOST);
        // it works as any other: shown, hit by a press in its second cell, hidden
        if (gadgetLineCount(gadget) == 0) gadgetAppendLine(gadget, "abc");
        gadgetNotifyChange(gadget);
        gadgetActivate(gadget);
        headlessSetMouse(10 + 3 + 8, 20 + 3, MOUSE_LEFT);
        guiPoll(context, -1, 0);
        EXPECT_EQ(context->pressedGadget, c.width > 0 ? gadget : nullptr);
        headlessSetMouse(10 + 3 + 8, 20 + 3, 0);
        guiPoll(context, -1, 0);
        gadgetDisable(gadget);
        gadgetHide(gadget);
        guiContextFree(context);
    }
}

// --- Scroll positions at the ends of 32 bits ------------------------------------------------

// A view at (10, 50), 10 columns and 3 rows, holding "abc", "de" and "f", scrolled to the
// positions of each row, pressed in its second row, third cell; then drawn, active.
TEST_F(WidgetTest, AnEditViewScrolledToTheEndsOf32BitsPlacesTheCursorAsTheClampsSay) {
    struct Case {
        const char* name;
        int32_t topLine, leftColumn;
        int32_t line, column;  // the cursor after the press
    };
    const Case cases[] = {
        {"top line at the most: the last line", MOST, 1, 3, 2},
        {"top line at the most less one", MOST - 1, 1, 3, 2},
        {"left column at the most: after the line's end", 1, MOST, 2, 3},
        {"both at the most", MOST, MOST, 3, 2},
        {"top line at the least: no such line, the cursor stays", LEAST, 1, 1, 1},
        {"left column at the least: column 1", 1, LEAST, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* view = editViewCreate(root, 10, 50, 10, 3, CURSOR_BAR);
        ASSERT_NE(view, nullptr);
        for (const char* line : {"abc", "de", "f"}) textBufferAppendLine(view->textBuffer, line);
        view->pressed = 1;  // active, as its field makes it: the cursor is drawn
        gadgetActivate(view);
        editViewSetTopLine(view, c.topLine);
        editViewSetLeftColumn(view, c.leftColumn);
        gadgetRedraw(view);
        EXPECT_TRUE(click(10 + 3 + 2 * 8 + 1, 50 + 3 + theme.fontHeight + 1));
        EXPECT_EQ(textBufferCurrentLineNumber(view->textBuffer), c.line);
        EXPECT_EQ(textBufferCursorColumn(view->textBuffer), c.column);
        gadgetRedraw(view);
        gadgetHide(view);
    }
}

// The two show operations from scroll positions at the ends, by their rules.
TEST_F(WidgetTest, TheShowOperationsFromTheEndsOf32Bits) {
    Gadget* view = editViewCreate(root, 10, 50, 10, 3, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    for (const char* line : {"abc", "de", "f"}) textBufferAppendLine(view->textBuffer, line);
    textBufferSetCursor(view->textBuffer, 3, 2);
    struct Case {
        int32_t from, column, line;
    };
    const Case cases[] = {
        {MOST, 2, 3},                    // cursor before: to the cursor
        {LEAST, 2 - 10 + 1, 3 - 3 + 1},  // cursor after: the cursor in the last column / row
    };
    for (const Case& c : cases) {
        editViewSetLeftColumn(view, c.from);
        editViewSetTopLine(view, c.from);
        EXPECT_EQ(editViewShowCursorColumn(view), c.column) << c.from;
        EXPECT_EQ(editViewShowCursorLine(view), c.line) << c.from;
    }
}

// A list of three entries in 20 rows at (10, 10), pressed on its third row.
TEST_F(WidgetTest, AListViewScrolledToTheEndsOf32BitsSelectsAsTheClampsSay) {
    struct Case {
        int32_t topLine;
        int32_t selected;
        bool reported;
    };
    const Case cases[] = {
        {MOST, 3, true},  // below the last entry: the last entry
        {MOST - 1, 3, true},
        {LEAST, 0, false},  // before the first: nothing
        {-1, 1, true},      // the third row shows entry 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("top line " + std::to_string(c.topLine));
        Gadget* list = listViewCreate(root, 10, 10, 18, 20);
        ASSERT_NE(list, nullptr);
        for (const char* entry : {"one", "two", "three"}) gadgetAppendLine(list, entry);
        gadgetActivate(list);
        listViewSetTopLine(list, c.topLine);
        gadgetRedraw(list);
        EXPECT_EQ(click(20, 10 + 3 + theme.fontHeight * 2 + 1), c.reported);
        EXPECT_EQ(list->params[LIST_VIEW_SELECTED_LINE], c.selected);
        gadgetHide(list);
    }
}

}  // namespace
