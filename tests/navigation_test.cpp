// Navigation in desktop mode on the real kinds: the wheel over each kind that scrolls, Tab
// through the kinds that take keys, and a scrolled list driven by its keys. Each rule is a
// table of scripted passes; with desktop mode off the same input moves nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/slider.h>
#include <bevel/widgets/text_field.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

const std::string PAGE_UP_KEY = keyExtendedBytes(SCAN_PAGE_UP);
const std::string PAGE_DOWN_KEY = keyExtendedBytes(SCAN_PAGE_DOWN);

class NavigationTest : public WidgetTest {
protected:
    void TearDown() override {
        guiSetDesktopMode(root, 0);
        WidgetTest::TearDown();
    }
    // One pass with the wheel turned by steps, the pointer at (x, y).
    void wheel(int32_t x, int32_t y, int32_t steps) {
        headlessTurnWheel(steps);
        pass(x, y, 0);
    }
    void fill(Gadget* gadget, int32_t entries) {
        for (int32_t i = 1; i <= entries; ++i)
            gadgetAppendLine(gadget, "entry " + std::to_string(i));
    }
};

// Where each kind stands after wheel turns over it: a scroll bar's value, a list's or view's
// top line. Positive steps turn away from the user: up, towards the start.
TEST_F(NavigationTest, TheWheelScrollsWhatIsUnderThePointer) {
    Gadget* vertical = scrollBarCreate(root, 10, 10, 200, 1, 100, 50, 10, 1);
    Gadget* across = scrollBarCreate(root, 40, 10, 200, 1, 100, 50, 10, 0);
    Gadget* list = listViewCreate(root, 40, 40, 10, 5);
    Gadget* scrolled = scrolledListCreate(root, 200, 40, 10, 5);
    Gadget* view = editViewCreate(root, 40, 200, 20, 5, CURSOR_BAR);
    Gadget* slider = sliderCreate(root, 300, 400, 200, 0, 100, 50, 5, 0);
    fill(list, 20);
    fill(scrolled, 20);
    gadgetNotifyChange(scrolled);
    fill(view, 20);
    for (Gadget* g : {vertical, across, list, scrolled, view, slider}) gadgetActivate(g);
    auto position = [&](const Gadget* g) {
        if (g == vertical || g == across) return scrollBarGetValue(g);
        if (g == slider) return sliderGetValue(g);
        if (g == list) return g->params[LIST_VIEW_TOP_LINE];
        if (g == scrolled) return g->children[SCROLLED_LIST_VIEW]->params[LIST_VIEW_TOP_LINE];
        return g->params[EDIT_VIEW_TOP_LINE];
    };
    struct Case {
        const char* name;
        Gadget* gadget;
        int32_t x, y;
        std::vector<int32_t> steps;
        std::vector<int32_t> positions;  // after each turn
        std::vector<bool> reported;      // whether that pass reported the gadget changed
    };
    const Case cases[] = {
        {"a vertical bar, three values a step",
         vertical,
         15,
         100,
         {-1, -2, 4},
         {53, 59, 47},
         {true, true, true}},
        {"... stopping at its ends",
         vertical,
         15,
         100,
         {100, -1, -100},
         {1, 4, 91},
         {true, true, true}},
        {"... and not reporting a turn that moves nothing", vertical, 15, 100, {-1}, {91}, {false}},
        {"a bar across moves the same way", across, 120, 15, {-2, 1}, {56, 53}, {true, true}},
        {"a list view scrolls, not reported",
         list,
         50,
         50,
         {-1, -5, 1},
         {4, 16, 13},
         {false, false, false}},
        {"a scrolled list over its entries", scrolled, 210, 50, {-2, 1}, {7, 4}, {false, false}},
        {"... and over its bar", scrolled, 290, 60, {-10}, {16}, {false}},
        {"an edit view, reported for its program",
         view,
         60,
         210,
         {-1, -6, 2},
         {4, 16, 10},
         {true, true, true}},
        {"a slider, a step of its own a step, as its keys",
         slider,
         400,
         410,
         {-1, 2, 30, -1},
         {55, 45, 0, 5},
         {true, true, true, true}},
        {"... reporting only a move", slider, 400, 410, {1, 1}, {0, 0}, {true, false}},
    };
    guiSetDesktopMode(root, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pass(c.x, c.y, 0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            wheel(c.x, c.y, c.steps[i]);
            EXPECT_EQ(position(c.gadget), c.positions[i]) << "turn " << i;
            EXPECT_EQ(root->changedGadget == c.gadget, c.reported[i]) << "turn " << i;
        }
    }

    // off: the same turns move nothing
    guiSetDesktopMode(root, 0);
    const int32_t before = position(view);
    wheel(60, 210, -3);
    wheel(15, 100, 5);
    EXPECT_EQ(position(view), before);
    EXPECT_EQ(position(vertical), 91);
}

// A scrolled list of 30 entries in 10 rows with the focus: the keys move the selection, the
// list follows it as little as it must, and each move is reported as a press would be.
TEST_F(NavigationTest, AFocusedScrolledListMovesItsSelectionByKeys) {
    Gadget* list = scrolledListCreate(root, 10, 10, 18, 10);
    fill(list, 30);
    gadgetNotifyChange(list);
    gadgetActivate(list);
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, list));
    const Gadget* listView = list->children[SCROLLED_LIST_VIEW];
    struct Step {
        std::string key;
        int32_t selected, top;
        bool reported;
    };
    const Step steps[] = {
        {DOWN_KEY, 1, 1, true},  // from no selection, the first entry
        {UP_KEY, 1, 1, true},    // at the first, it stays, and is reported again
        {END_KEY, 30, 21, true},
        {PAGE_UP_KEY, 20, 20, true},  // a page up: the list scrolls just enough
        {PAGE_UP_KEY, 10, 10, true},
        {DOWN_KEY, 11, 10, true},  // inside the rows shown: no scrolling
        {PAGE_DOWN_KEY, 21, 12, true},
        {PAGE_DOWN_KEY, 30, 21, true},  // clamped to the last entry
        {HOME_KEY, 1, 1, true},
        {"x", 1, 1, false},  // other keys are the program's
        {LEFT_KEY, 1, 1, false},
    };
    for (const Step& s : steps) {
        userPassKey(root, 500, 500, 0, s.key);
        EXPECT_EQ(scrolledListGetSelection(list), s.selected) << "key " << int(s.key.back());
        EXPECT_EQ(listView->params[LIST_VIEW_TOP_LINE], s.top) << "key " << int(s.key.back());
        EXPECT_EQ(root->changedGadget == list, s.reported) << "key " << int(s.key.back());
    }
    EXPECT_EQ(scrollBarGetValue(list->children[SCROLLED_LIST_BAR]), 1) << "the bar follows";
    EXPECT_EQ(listView->pressed, 1) << "marked as focused";
    // the focus mark: every other pixel just inside the frame, from its corner on
    EXPECT_EQ(getPixel(11, 11), TEXT) << "the mark's corner";
    EXPECT_EQ(getPixel(12, 11), WHITE) << "and the gap after it";
    EXPECT_EQ(getPixel(11, 13), TEXT) << "a dot over the selection bar of entry 1";
    EXPECT_EQ(getPixel(11, 14), SELECTION) << "the bar in the gap";
    gadgetClearText(list);
    gadgetNotifyChange(list);
    userPassKey(root, 500, 500, 0, DOWN_KEY);
    EXPECT_EQ(root->changedGadget, nullptr) << "an empty list has nothing to select";

    root->focusGadget = nullptr;
    gadgetCallEvent(list, EVENT_BLUR);
    EXPECT_EQ(getPixel(11, 11), WHITE) << "the mark goes with the focus";

    // off: the list never takes the focus, keys leave it alone
    guiSetDesktopMode(root, 0);
    fill(list, 30);
    gadgetNotifyChange(list);
    root->focusGadget = nullptr;
    userClick(root, 20, 20);
    EXPECT_EQ(root->focusGadget, nullptr);
    userPassKey(root, 500, 500, 0, DOWN_KEY);
    EXPECT_EQ(scrolledListGetSelection(list), 1) << "the press selected, the key did nothing";
}

// Tab from kind to kind: the fields, the scrolled list, the lone edit view, the push button
// and the check box take the focus, the scroll bar and the label do not, a hidden field is
// passed over.
TEST_F(NavigationTest, TabGoesThroughTheKindsThatTakeKeys) {
    Gadget* first = textFieldCreate(root, 10, 10, 10, "one", FILTER_ANY, 0, 0);
    Gadget* bar = scrollBarCreate(root, 10, 40, 100, 1, 10, 1, 2, 0);
    Gadget* hidden = textFieldCreate(root, 10, 70, 10, "two", FILTER_ANY, 0, 0);
    Gadget* list = scrolledListCreate(root, 10, 100, 10, 4);
    Gadget* view = editViewCreate(root, 200, 10, 20, 4, CURSOR_BAR);
    Gadget* label = labelCreate(root, 200, 100, 100, "a label", 0, 0);
    Gadget* button = pushButtonCreate(root, 200, 130, 0, "OK");
    Gadget* box = checkBoxCreate(root, 200, 170, "ticked", 0);
    for (Gadget* g : {first, bar, list, view, label, button, box}) gadgetActivate(g);
    guiSetDesktopMode(root, 1);
    const std::vector<Gadget*> forwards = {first, list, view, button, box, first};
    for (Gadget* want : forwards) {
        userPassKey(root, 500, 500, 0, TAB_KEY);
        EXPECT_EQ(root->focusGadget, want);
    }
    EXPECT_EQ(first->children[TEXT_FIELD_VIEW]->pressed, 1) << "the field shows its cursor";
    EXPECT_EQ(view->pressed, 0) << "the view it left hides its own";
    const std::vector<Gadget*> backwards = {box, button, view, list, first};
    for (Gadget* want : backwards) {
        userPassKey(root, 500, 500, 0, BACK_TAB_KEY);
        EXPECT_EQ(root->focusGadget, want);
    }
    EXPECT_EQ(list->children[SCROLLED_LIST_VIEW]->pressed, 0);
    EXPECT_NE(root->focusGadget, hidden);
    // a press on the list takes the focus, as a press on a field always did
    userClick(root, 20, 110);
    EXPECT_EQ(root->focusGadget, list);
    EXPECT_EQ(first->children[TEXT_FIELD_VIEW]->pressed, 0);
}

}  // namespace
