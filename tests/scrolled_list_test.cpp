// Scrolled lists: geometry, the first picture, which presses are reported, scrolling by the
// bar, the change notification and the select rule.
#include <bevel/widgets/scrolled_list.h>

#include <gtest/gtest.h>

#include <string>

#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include "kit/widget_screen.h"

using namespace bevel;

class ScrolledListTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        list = scrolledListCreate(root, 10, 10, 18, 20);
        ASSERT_NE(list, nullptr);
        view = list->children[SCROLLED_LIST_VIEW];
        bar = list->children[SCROLLED_LIST_BAR];
        ASSERT_NE(view, nullptr);
        ASSERT_NE(bar, nullptr);
        gadgetActivate(list);
    }
    void fill(int32_t entries) {
        for (int32_t i = 1; i <= entries; ++i) gadgetAppendLine(list, "entry " + std::to_string(i));
        gadgetNotifyChange(list);
    }
    int32_t topLine() const { return view->params[LIST_VIEW_TOP_LINE]; }
    Gadget* track() const { return bar->children[SCROLL_BAR_TRACK]; }
    static int32_t rowY(int32_t row) { return 10 + 3 + 16 * row + 4; }

    Gadget* list = nullptr;
    Gadget* view = nullptr;
    Gadget* bar = nullptr;
};

TEST_F(ScrolledListTest, GeometryAndANewList) {
    EXPECT_EQ(list->x, 10);
    EXPECT_EQ(list->y, 10);
    EXPECT_EQ(list->width, 165);
    EXPECT_EQ(list->height, 326);
    EXPECT_EQ(view->x, 10);
    EXPECT_EQ(view->y, 10);
    EXPECT_EQ(view->width, 150);
    EXPECT_EQ(view->height, 326);
    EXPECT_EQ(bar->x, 160);
    EXPECT_EQ(bar->y, 10);
    EXPECT_EQ(bar->width, 15);
    EXPECT_EQ(bar->height, 327);
    EXPECT_EQ(list->textBuffer, view->textBuffer);
    EXPECT_EQ(list->ownsTextBuffer, 0);
    EXPECT_EQ(scrolledListGetSelection(list), 0);
    EXPECT_EQ(track()->params[SCROLL_TRACK_MINIMUM], 1);
    EXPECT_EQ(track()->params[SCROLL_TRACK_MAXIMUM], 1);
    EXPECT_EQ(track()->params[SCROLL_TRACK_PAGE_SIZE], 20);
    EXPECT_EQ(track()->params[SCROLL_TRACK_THUMB_LENGTH], 293);  // fills the trough
}

// The picture as the demo first shows it: the sunken list, white inside, and the bar with
// its arrows and a thumb over the whole trough.
TEST_F(ScrolledListTest, FirstPicture) {
    EXPECT_EQ(getPixel(10, 10), DARK_EDGE);
    EXPECT_EQ(getPixel(10, 100), DARK_EDGE);
    EXPECT_EQ(getPixel(159, 10), FACE);
    EXPECT_EQ(getPixel(159, 100), LIGHT_EDGE);
    EXPECT_EQ(getPixel(100, 335), LIGHT_EDGE);
    EXPECT_EQ(getPixel(10, 335), FACE);
    EXPECT_EQ(getPixel(11, 11), WHITE);
    EXPECT_EQ(getPixel(158, 334), WHITE);
    EXPECT_EQ(getPixel(160, 10), DARK_EDGE);     // up arrow's frame
    EXPECT_EQ(getPixel(167, 15), GLYPH);         // its apex
    EXPECT_EQ(getPixel(167, 330), GLYPH);        // down arrow's apex, y + 9
    EXPECT_EQ(getPixel(160, 26), DARK_EDGE);     // track's frame
    EXPECT_EQ(getPixel(161, 27), LIGHT_EDGE);    // thumb's top edge
    EXPECT_EQ(getPixel(162, 28), 0xFFE4F4FFu);   // thumb's face
    EXPECT_EQ(getPixel(173, 200), 0xFF8F9FBFu);  // thumb's right edge
    EXPECT_EQ(getPixel(174, 336), LIGHT_EDGE);   // the bar ends a pixel below the list
    EXPECT_EQ(getPixel(174, 337), FACE);
}

TEST_F(ScrolledListTest, OnlyAPressOnAnEntryIsReported) {
    EXPECT_FALSE(click(50, rowY(0)));  // no entries
    fill(25);
    EXPECT_TRUE(click(50, rowY(0)));
    EXPECT_EQ(scrolledListGetSelection(list), 1);
    // the down arrow scrolls one line, reports nothing and keeps the selection
    EXPECT_FALSE(click(167, 330));
    EXPECT_EQ(topLine(), 2);
    EXPECT_EQ(scrollBarGetValue(bar), 2);
    EXPECT_EQ(scrolledListGetSelection(list), 1);
    EXPECT_EQ(getPixel(11, 13), WHITE);  // the selected entry is out of view
    // the trough below the thumb: a page, as far as the range allows (6)
    EXPECT_FALSE(click(167, 320));
    EXPECT_EQ(topLine(), 6);
    // a press on the first row now selects entry 6; on the margin nothing
    EXPECT_TRUE(click(50, rowY(0)));
    EXPECT_EQ(scrolledListGetSelection(list), 6);
    EXPECT_EQ(getPixel(11, 13), SELECTION);
    EXPECT_FALSE(click(50, 11));
    // held and released on an entry: reported once
    pass(50, rowY(3), MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, list);
    for (int i = 0; i < 5; ++i) {
        pass(50, rowY(3), MOUSE_LEFT);
        EXPECT_EQ(root->changedGadget, nullptr);
    }
    pass(50, rowY(3), 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(scrolledListGetSelection(list), 9);
}

TEST_F(ScrolledListTest, DraggingTheThumbScrollsTheList) {
    fill(25);
    pass(167, 40, MOUSE_LEFT);  // on the thumb (234 pixels from the trough's top)
    pass(167, 40 + 59, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(topLine(), 6);
    pass(167, 40 + 59, 0);
    EXPECT_EQ(topLine(), 6);
}

TEST_F(ScrolledListTest, NotifyClearsTheSelectionAndScrollsToTheTop) {
    fill(25);
    scrolledListSelect(list, 25);
    ASSERT_EQ(topLine(), 6);
    gadgetAppendLine(list, "one more");
    gadgetNotifyChange(list);
    EXPECT_EQ(scrolledListGetSelection(list), 0);
    EXPECT_EQ(topLine(), 1);
    EXPECT_EQ(scrollBarGetValue(bar), 1);
    EXPECT_EQ(track()->params[SCROLL_TRACK_MAXIMUM], 26);
    EXPECT_EQ(getPixel(11, 13), WHITE);
}

TEST_F(ScrolledListTest, SelectClampsAndScrollsAsNearTheTopAsItCan) {
    fill(25);
    struct {
        int32_t asked, selected, top;
    } cases[] = {{25, 25, 6}, {100, 25, 6}, {3, 3, 3}, {6, 6, 6}, {0, 0, 1}, {-4, 0, 1}, {1, 1, 1}};
    for (const auto& c : cases) {
        scrolledListSelect(list, c.asked);
        EXPECT_EQ(scrolledListGetSelection(list), c.selected) << "select " << c.asked;
        EXPECT_EQ(topLine(), c.top) << "select " << c.asked;
        EXPECT_EQ(scrollBarGetValue(bar), c.top) << "select " << c.asked;
    }
    scrolledListSelect(list, 25);  // drawn: entry 25 in the last row
    EXPECT_EQ(getPixel(11, 13 + 16 * 19), SELECTION);
    EXPECT_EQ(getPixel(11, 13 + 16 * 18), WHITE);
}

TEST_F(ScrolledListTest, KeysAndIdleEventsDoNotPollTheParts) {
    fill(25);
    for (int32_t event : {EVENT_NONE, EVENT_KEY, EVENT_BLUR}) {
        headlessSetMouse(50, rowY(0), MOUSE_LEFT);
        EXPECT_EQ(scrolledListEvent(list, event), 0);
        EXPECT_EQ(scrolledListGetSelection(list), 0) << "event " << event;
    }
}

// After a select the bar's own record of its value lags (it catches up at the bar's next
// reported change); a scroll that takes the value back to exactly that record is one the bar
// does not report, and the list must still show the lines the bar shows. Case by case: the
// selected entry, the press on the trough (above or below the thumb), the top line after.
TEST_F(ScrolledListTest, TheListFollowsTheBarAfterASelectEvenWhenTheBarReportsNothing) {
    fill(40);  // the bar runs 1 .. 21, a page is 20
    struct Case {
        int32_t selected, pressY, top;
    };
    const Case cases[] = {
        {11, 36, 1},   // thumb at 74 of the track: a page up to 1, the bar's stale record
        {21, 36, 1},   // from the last page, the same
        {1, 300, 21},  // from the top a page down, away from the record: reported anyway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected) + ", press at y " +
                     std::to_string(c.pressY));
        scrolledListSelect(list, 1);
        click(167, 300);  // a reported change: the bar's record is the value again
        click(167, 36);
        ASSERT_EQ(scrollBarGetValue(bar), 1);
        scrolledListSelect(list, c.selected);
        click(167, c.pressY);
        EXPECT_EQ(scrollBarGetValue(bar), c.top);
        EXPECT_EQ(topLine(), c.top) << "the list shows other lines than the bar";
    }
}
