// Radio groups: the size from the options, every look against the header's formula, choosing
// with the pointer and the keys (at most one chosen, reports only for a change), and the
// value set by the program.
#include <bevel/widgets/radio_group.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/gadget_text.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
const std::vector<std::string> SIZES = {"Small", "Medium", "Large"};

// The inside of the ring, written out from drawRing's pixels: rows 1 to 10, first and last
// column of each.
void expectedRingFace(int32_t x, int32_t y, Colour colour) {
    const int32_t inside[10][2] = {{3, 8},  {2, 9},  {1, 10}, {1, 10}, {1, 10},
                                   {1, 10}, {1, 10}, {1, 10}, {2, 9},  {3, 8}};
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t c = inside[r][0]; c <= inside[r][1]; ++c) setPixel(x + c, y + 1 + r, colour);
}

// The header's picture at fontHeight 16: rows 20 high, each ring at its row's top + 4.
void expectedGroup(const Gadget* g, const std::vector<std::string>& captions, int32_t chosen,
                   int32_t pressedOption, bool focused) {
    const int32_t x = g->x;
    drawFilledBox(x, g->y, g->width, g->height, FACE);
    for (int32_t i = 1; i <= static_cast<int32_t>(captions.size()); ++i) {
        const int32_t top = g->y + 20 * (i - 1);
        expectedRingFace(x, top + 4, i == pressedOption ? FACE : WHITE);
        drawRing(x, top + 4);
        if (i == chosen) drawBall(x + 2, top + 6, SELECTION);
        const std::string& caption = captions[static_cast<size_t>(i - 1)];
        drawText(x + 18, top + 2, caption, TEXT);
        if (focused && i == std::max(chosen, 1))
            expectedFocusMark(x + 16, top, 8 * static_cast<int32_t>(caption.size()) + 4, 20);
    }
}

class RadioGroupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 399, 299, PAPER);
        group = radioGroupCreate(root, 100, 100, SIZES, 0);
        ASSERT_NE(group, nullptr);
        gadgetActivate(group);
    }
    // The pointer on option i's caption (1 .. 3), or below the group for 0.
    static int32_t rowY(int32_t option) { return option ? 100 + 20 * (option - 1) + 10 : 300; }
    bool at(int32_t option, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(option ? 130 : 300, rowY(option), buttons);
        return root->changedGadget == group;
    }
    ::testing::AssertionResult shows(int32_t chosen, int32_t pressedOption, bool focused) {
        return looksLike(
            group, [&] { expectedGroup(group, SIZES, chosen, pressedOption, focused); }, PAPER);
    }
    Gadget* group = nullptr;
};

}  // namespace

TEST_F(WidgetTest, RadioGroupSizeFollowsItsOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> captions;
        int32_t chosen;
        int32_t width, height, chosenAfter;
    } cases[] = {
        {"three", SIZES, 2, 68, 60, 2},
        {"chosen above the last is the last", SIZES, 9, 68, 60, 3},
        {"chosen below none is none", SIZES, -4, 68, 60, 0},
        {"one empty option", {""}, 1, 20, 20, 1},
        {"no options", {}, 1, 20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* g = radioGroupCreate(root, 10, 10, c.captions, c.chosen);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->width, c.width);
        EXPECT_EQ(g->height, c.height);
        EXPECT_EQ(radioGroupGetValue(g), c.chosenAfter);
        EXPECT_EQ(gadgetLineCount(g), static_cast<int32_t>(c.captions.size()));
        for (size_t i = 0; i < c.captions.size(); ++i)
            EXPECT_EQ(gadgetGetLine(g, static_cast<int32_t>(i + 1)), c.captions[i]);
        gadgetActivate(g);  // drawn without options, too
    }
}

TEST_F(RadioGroupTest, EveryLookIsTheHeadersPicture) {
    struct Look {
        const char* name;
        int32_t chosen, pressedOption;
        bool focused;
    } looks[] = {{"none chosen", 0, 0, false},
                 {"the second chosen", 2, 0, false},
                 {"the third pressed", 2, 3, false},
                 {"focused, none chosen", 0, 0, true},
                 {"focused on the chosen one", 3, 0, true},
                 {"pressed and focused", 1, 1, true}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        group->params[RADIO_GROUP_CHOSEN] = look.chosen;
        group->params[RADIO_GROUP_PRESSED_OPTION] = look.pressedOption;
        group->params[RADIO_GROUP_FOCUSED] = look.focused ? 1 : 0;
        gadgetSetPressed(group, look.pressedOption ? 1 : 0);
        EXPECT_TRUE(shows(look.chosen, look.pressedOption, look.focused));
    }
    group->params[RADIO_GROUP_FOCUSED] = 0;
    gadgetSetPressed(group, 0);
    gadgetDisable(group);
    EXPECT_TRUE(looksLike(
        group, [&] { expectedGroup(group, SIZES, 1, 0, false); }, PAPER, true));
    gadgetHide(group);
    EXPECT_TRUE(boxIs(group, PAPER));
}

TEST_F(RadioGroupTest, APressAndReleaseOnAnOptionChoosesIt) {
    struct Step {
        int32_t option;  // under the pointer; 0 off the group
        int32_t buttons;
        bool reported;
        int32_t chosen, pressedLook;  // the option drawn pressed, 0 none
    } steps[] = {
        {2, MOUSE_LEFT, false, 0, 2},  // press on Medium: pressed, focused
        {2, 0, true, 2, 0},            // released on it: chosen and reported
        {2, MOUSE_LEFT, false, 2, 2},  // press on the chosen one again
        {2, 0, false, 2, 0},           // no change, no report
        {1, MOUSE_LEFT, false, 2, 1},  // press on Small, drag onto Large, release there
        {3, MOUSE_LEFT, false, 2, 0},
        {3, 0, false, 2, 0},  // not the option the press went down on: nothing
        {3, MOUSE_LEFT, false, 2, 3},
        {0, MOUSE_LEFT, false, 2, 0},  // off the group
        {3, MOUSE_LEFT, false, 2, 3},  // and back
        {3, 0, true, 3, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_EQ(at(step.option, step.buttons), step.reported);
        EXPECT_EQ(radioGroupGetValue(group), step.chosen);
        EXPECT_EQ(root->focusGadget, group);
        EXPECT_TRUE(shows(step.chosen, step.pressedLook, true));
    }
}

TEST_F(RadioGroupTest, TheKeysMoveTheChoiceWhenTheGroupHasTheFocus) {
    at(0, 0, DOWN_KEY);  // no focus yet: the key reaches nothing
    EXPECT_EQ(radioGroupGetValue(group), 0);
    at(1, MOUSE_LEFT);
    at(0, MOUSE_LEFT);  // released off the group: nothing chosen, the focus taken
    at(0, 0);
    ASSERT_EQ(root->focusGadget, group);
    ASSERT_EQ(radioGroupGetValue(group), 0);
    struct Step {
        std::string key;
        bool reported;
        int32_t chosen;
    } steps[] = {
        {" ", true, 1},  // Space chooses the option with the mark: the first
        {" ", false, 1},       {DOWN_KEY, true, 2},    {RIGHT_KEY, true, 3},
        {DOWN_KEY, false, 3},  // no wrapping at the end
        {UP_KEY, true, 2},     {LEFT_KEY, true, 1},    {UP_KEY, false, 1},  // nor at the start
        {END_KEY, true, 3},    {HOME_KEY, true, 1},    {"2", false, 1},
        {ENTER_KEY, false, 1}, {DELETE_KEY, false, 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("key " + std::to_string(i + 1));
        EXPECT_EQ(at(0, 0, step.key), step.reported);
        EXPECT_EQ(radioGroupGetValue(group), step.chosen);
        EXPECT_TRUE(shows(step.chosen, 0, true));
    }
    // from none, an arrow either way chooses the first
    for (const std::string& key : {UP_KEY, DOWN_KEY}) {
        radioGroupSetValue(group, 0);
        EXPECT_TRUE(at(0, 0, key));
        EXPECT_EQ(radioGroupGetValue(group), 1);
    }
}

TEST_F(RadioGroupTest, TheProgramSetsTheChoiceClampedAndUnreported) {
    struct Case {
        int32_t set, want;
    } cases[] = {{2, 2}, {3, 3}, {4, 3}, {0, 0}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        radioGroupSetValue(group, c.set);
        EXPECT_EQ(radioGroupGetValue(group), c.want);
        EXPECT_TRUE(shows(c.want, 0, false));
    }
    EXPECT_EQ(radioGroupOptionAt(group, 99), 0);
    EXPECT_EQ(radioGroupOptionAt(group, 100), 1);
    EXPECT_EQ(radioGroupOptionAt(group, 139), 2);
    EXPECT_EQ(radioGroupOptionAt(group, 159), 3);
    EXPECT_EQ(radioGroupOptionAt(group, 160), 0);
}

TEST_F(WidgetTest, ARadioGroupWithoutOptionsIgnoresTheKeys) {
    Gadget* empty = radioGroupCreate(root, 10, 10, {}, 0);
    ASSERT_NE(empty, nullptr);
    gadgetActivate(empty);
    EXPECT_EQ(gadgetCallEvent(empty, EVENT_FOCUS), -1);
    root->focusGadget = empty;
    for (const std::string& key : {DOWN_KEY, UP_KEY, HOME_KEY, END_KEY, std::string(" ")}) {
        userPassKey(root, 500, 500, 0, key);
        EXPECT_EQ(root->changedGadget, nullptr);
        EXPECT_EQ(radioGroupGetValue(empty), 0);
    }
}
