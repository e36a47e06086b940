// Tab views: the picture against the header's formula, pages whose gadgets show only with their
// tab and keep their states while put away, the pointer and the keys passed on to the chosen
// page's gadgets, the focus through the tabs and the page in desktop mode, and the reports.
#include <bevel/widgets/tab_view.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/text_field.h>
#include "kit/draws.h"
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
constexpr int32_t X = 40, Y = 40, WIDTH = 400, HEIGHT = 260;
// At 8 x 16 cells: the strip 24 high; "General" 72 wide from x 44, "Sound" 56 from 116,
// "Files" 56 from 172; the page box (42, 66), 396 x 232.
constexpr int32_t STRIP = 24;
const char* const CAPTIONS[] = {"General", "Sound", "Files"};
constexpr int32_t TAB_X[] = {44, 116, 172}, TAB_W[] = {72, 56, 56};

// The picture by the header's formula.
void expectedTabs(int32_t chosen, bool focused) {
    drawFilledBox(X, Y, WIDTH, STRIP, theme.faceColour);
    for (int32_t i = 0; i < 3; ++i) {
        if (i == chosen) continue;
        drawRaisedBevel(TAB_X[i], Y + 2, TAB_W[i], STRIP - 1, theme.faceColour);
        drawText(TAB_X[i] + 8, Y + 5, CAPTIONS[i], theme.textColour);
    }
    drawFilledBox(X, Y + STRIP, WIDTH, HEIGHT - STRIP, theme.faceColour);
    drawRaisedBevel(X, Y + STRIP, WIDTH, HEIGHT - STRIP, theme.faceColour);
    const int32_t tx = TAB_X[chosen], tw = TAB_W[chosen];
    drawRaisedBevel(tx - 2, Y, tw + 4, STRIP + 1, theme.faceColour);
    drawFilledBox(tx - 1, Y + STRIP, tw + 2, 1, theme.faceColour);
    drawText(tx + 8, Y + 3, CAPTIONS[chosen], theme.textColour);
    if (focused) expectedFocusMark(tx + 4, Y + 2, tw - 8, 18);
}

class TabViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        tabs = tabViewCreate(root, X, Y, WIDTH, HEIGHT);
        ASSERT_NE(tabs, nullptr);
        for (const char* caption : CAPTIONS) {
            pages.push_back(tabViewAddPage(tabs, caption));
            ASSERT_NE(pages.back(), nullptr);
        }
    }
    // Page 0: a check box and a text field; page 1: a check box; page 2: nothing.
    void fillPages() {
        const TabPageBox box = tabViewPageBox(tabs);
        tick = checkBoxCreate(pages[0], box.x + 10, box.y + 10, "Sound", 0);
        field = textFieldCreate(pages[0], box.x + 10, box.y + 40, 12, "name", FILTER_ANY, 1, 1);
        other = checkBoxCreate(pages[1], box.x + 10, box.y + 10, "Music", 1);
        ASSERT_TRUE(tick && field && other);
        gadgetActivate(tick);
        gadgetActivate(field);
        gadgetActivate(other);
    }
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == tabs;
    }
    bool clickAt(int32_t x, int32_t y) {
        const bool pressed = at(x, y, MOUSE_LEFT);
        return at(x, y, 0) || pressed;
    }
    bool keyed(const std::string& key, int32_t modifiers = 0) {
        headlessSetModifiers(modifiers);
        const bool reported = at(10, 10, 0, key);
        headlessSetModifiers(0);
        return reported;
    }
    std::vector<Colour> pageArea() const {
        const TabPageBox b = tabViewPageBox(tabs);
        return boxPixels(b.x, b.y, b.width, b.height);
    }

    Gadget* tabs = nullptr;
    std::vector<GuiContext*> pages;
    Gadget* tick = nullptr;
    Gadget* field = nullptr;
    Gadget* other = nullptr;
};

}  // namespace

TEST_F(TabViewTest, EveryLookIsTheHeadersPicture) {
    EXPECT_EQ(tabViewPageCount(tabs), 3);
    EXPECT_EQ(tabViewGetChosen(tabs), 0);  // the first page added
    const TabPageBox box = tabViewPageBox(tabs);
    EXPECT_EQ(box.x, 42);
    EXPECT_EQ(box.y, 66);
    EXPECT_EQ(box.width, 396);
    EXPECT_EQ(box.height, 232);
    gadgetActivate(tabs);
    EXPECT_TRUE(looksLike(
        tabs, [] { expectedTabs(0, false); }, PAPER));
    tabViewChoose(tabs, 2);
    EXPECT_TRUE(looksLike(
        tabs, [] { expectedTabs(2, false); }, PAPER));
    guiFocus(root, tabs);
    EXPECT_TRUE(looksLike(
        tabs, [] { expectedTabs(2, true); }, PAPER));
    gadgetDisable(tabs);
    EXPECT_TRUE(looksLike(
        tabs, [] { expectedTabs(2, true); }, PAPER, true));
    gadgetHide(tabs);
    EXPECT_TRUE(boxIs(tabs, PAPER));
    // tabs past the right edge are cut away with the box
    EXPECT_EQ(tabViewTabAt(tabs, 120, Y + 10), 1);
    EXPECT_EQ(tabViewTabAt(tabs, 300, Y + 10), TAB_VIEW_NONE);
    EXPECT_EQ(tabViewTabAt(tabs, 120, Y + STRIP), TAB_VIEW_NONE);
    EXPECT_EQ(tabViewGetCaption(tabs, 1), "Sound");
    EXPECT_EQ(tabViewGetCaption(tabs, 3), "");
    EXPECT_EQ(tabViewGetPage(tabs, -1), nullptr);
}

// A page's gadgets are drawn only while its tab is chosen; changed while put away they draw
// nothing, and show their new state when their page comes back.
TEST_F(TabViewTest, APagesGadgetsShowOnlyWithItsTabAndKeepTheirStates) {
    fillPages();
    gadgetActivate(tabs);
    const std::vector<Colour> first = pageArea();
    checkBoxSetValue(tick, 1);
    const std::vector<Colour> ticked = pageArea();
    EXPECT_NE(first, ticked);
    checkBoxSetValue(tick, 0);
    EXPECT_EQ(pageArea(), first);

    // the second page: only its own check box, on the page's face
    EXPECT_TRUE(clickAt(TAB_X[1] + 10, Y + 10));
    EXPECT_EQ(tabViewGetChange(tabs), TAB_CHANGE_PAGE);
    EXPECT_EQ(tabViewGetChosen(tabs), 1);
    const std::vector<Colour> second = pageArea();
    const TabPageBox box = tabViewPageBox(tabs);
    EXPECT_EQ(getPixel(box.x + 5, box.y + 45), theme.faceColour) << "the field is put away";
    // a put-away gadget changes state and draws nothing
    checkBoxSetValue(tick, 1);
    textFieldSetText(field, "changed");
    gadgetDisable(field);
    EXPECT_EQ(pageArea(), second);
    // back on the first page it shows as it now is
    EXPECT_TRUE(clickAt(TAB_X[0] + 10, Y + 10));
    gadgetActivate(field);
    textFieldSetText(field, "name");
    EXPECT_EQ(pageArea(), ticked);
    EXPECT_EQ(checkBoxGetValue(tick), 1);

    // a hidden view hides its page too, and a page's gadget drawn then draws nothing
    gadgetHide(tabs);
    EXPECT_TRUE(boxIs(tabs, PAPER));
    checkBoxSetValue(tick, 0);
    EXPECT_TRUE(boxIs(tabs, PAPER));
    gadgetActivate(tabs);
    EXPECT_EQ(pageArea(), first);
}

// Presses and keys reach the chosen page's gadgets through the view, and the view reports them.
TEST_F(TabViewTest, ThePagesGadgetsTakeThePointerAndTheKeys) {
    fillPages();
    gadgetActivate(tabs);
    const TabPageBox box = tabViewPageBox(tabs);
    // a click on the check box: the view reports the gadget's change
    EXPECT_TRUE(clickAt(box.x + 14, box.y + 16));
    EXPECT_EQ(tabViewGetChange(tabs), TAB_CHANGE_GADGET);
    EXPECT_EQ(tabViewGetChangedGadget(tabs), tick);
    EXPECT_EQ(checkBoxGetValue(tick), 1);
    // the same place on the second page is its own check box
    tabViewChoose(tabs, 1);
    EXPECT_TRUE(clickAt(box.x + 14, box.y + 16));
    EXPECT_EQ(tabViewGetChangedGadget(tabs), other);
    EXPECT_EQ(checkBoxGetValue(other), 0);
    EXPECT_EQ(checkBoxGetValue(tick), 1);
    // keys to the field of the first page, which a press gave the focus
    tabViewChoose(tabs, 0);
    clickAt(box.x + 30, box.y + 48);
    EXPECT_EQ(pages[0]->focusGadget, field);
    EXPECT_EQ(root->focusGadget, tabs);
    at(10, 10, 0, "s");  // where the press put the cursor
    EXPECT_EQ(textFieldGetText(field), "nasme");
    at(10, 10, 0, END_KEY);
    at(10, 10, 0, "!");
    EXPECT_EQ(textFieldGetText(field), "nasme!");
    EXPECT_TRUE(at(10, 10, 0, ENTER_KEY));  // the field reports its Enter
    EXPECT_EQ(tabViewGetChangedGadget(tabs), field);
    // choosing another page takes the focus back to the tabs
    EXPECT_TRUE(clickAt(TAB_X[2] + 10, Y + 10));
    EXPECT_EQ(pages[0]->focusGadget, nullptr);
    at(10, 10, 0, "x");
    EXPECT_EQ(textFieldGetText(field), "nasme!");
}

// Desktop mode: Tab through the tabs and the page's gadgets and out, Shift+Tab back, Ctrl+Tab
// from page to page, Left and Right on the tabs.
TEST_F(TabViewTest, TheFocusGoesThroughTheTabsAndThePage) {
    guiSetDesktopMode(root, 1);
    Gadget* before = pushButtonCreate(root, 500, 40, 0, "Before");
    Gadget* after = pushButtonCreate(root, 500, 100, 0, "After");
    // registration order: the view, then the buttons; made in this order for the test
    ASSERT_TRUE(before && after);
    fillPages();
    gadgetActivate(tabs);
    gadgetActivate(before);
    gadgetActivate(after);
    guiFocus(root, tabs);
    struct Step {
        const char* what;
        std::string key;
        int32_t modifiers;
        bool reported;
        int32_t chosen;
        const Gadget* rootFocus;
        const Gadget* pageFocus;  // of the chosen page
    };
    const Step steps[] = {
        {"Right: the next page", RIGHT_KEY, 0, true, 1, tabs, nullptr},
        {"Left: back", LEFT_KEY, 0, true, 0, tabs, nullptr},
        {"Left at the first: nothing", LEFT_KEY, 0, false, 0, tabs, nullptr},
        {"Tab: into the page", TAB_KEY, 0, false, 0, tabs, tick},
        {"Tab: the page's next", TAB_KEY, 0, false, 0, tabs, field},
        {"Tab: out of the view", TAB_KEY, 0, false, 0, before, nullptr},
        {"Shift+Tab: back to the view's tabs", BACK_TAB_KEY, 0, false, 0, tabs, nullptr},
        {"Tab, Tab: the field again", TAB_KEY, 0, false, 0, tabs, tick},
        {"", TAB_KEY, 0, false, 0, tabs, field},
        {"Shift+Tab: the page's previous", BACK_TAB_KEY, 0, false, 0, tabs, tick},
        {"Shift+Tab: the tabs", BACK_TAB_KEY, 0, false, 0, tabs, nullptr},
        {"Ctrl+Tab: the next page", TAB_KEY, MODIFIER_CTRL, true, 1, tabs, nullptr},
        {"Ctrl+Tab: the last", TAB_KEY, MODIFIER_CTRL, true, 2, tabs, nullptr},
        {"Ctrl+Tab wraps to the first", TAB_KEY, MODIFIER_CTRL, true, 0, tabs, nullptr},
        {"Ctrl+Shift+Tab wraps to the last", BACK_TAB_KEY, MODIFIER_CTRL, true, 2, tabs, nullptr},
        {"Tab on an empty page: out", TAB_KEY, 0, false, 2, before, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(keyed(s.key, s.modifiers), s.reported);
        if (s.reported) {
            EXPECT_EQ(tabViewGetChange(tabs), TAB_CHANGE_PAGE);
        }
        EXPECT_EQ(tabViewGetChosen(tabs), s.chosen);
        EXPECT_EQ(root->focusGadget, s.rootFocus);
        EXPECT_EQ(pages[static_cast<size_t>(s.chosen)]->focusGadget, s.pageFocus);
    }
    // Space on the check box that has the page's focus ticks it, reported through the view
    tabViewChoose(tabs, 0);
    guiFocus(root, tabs);
    keyed(TAB_KEY);
    EXPECT_TRUE(keyed(" "));
    EXPECT_EQ(tabViewGetChangedGadget(tabs), tick);
    EXPECT_EQ(checkBoxGetValue(tick), 1);
    guiSetDesktopMode(root, 0);
}

// The view's natural size: the size made at, wider where the tabs need it.
TEST_F(TabViewTest, TheNaturalSizeMakesRoomForTheTabs) {
    EXPECT_EQ(gadgetNaturalSize(tabs).width, WIDTH);
    Gadget* narrow = tabViewCreate(root, 0, 0, 50, 80);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(gadgetNaturalSize(narrow).width, 50);
    tabViewAddPage(narrow, "One");      // 40 wide from 4
    tabViewAddPage(narrow, "Two two");  // 72 wide from 44
    EXPECT_EQ(gadgetNaturalSize(narrow).width, 4 + 40 + 72 + 4);
    EXPECT_EQ(gadgetNaturalSize(narrow).height, 80);
}
