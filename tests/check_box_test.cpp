// Check boxes: the size from the caption, every look against the header's formula, clicks and
// Space turning the tick over and reporting it, and the value set by the program.
#include <bevel/widgets/check_box.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;

// The header's picture at fontHeight 16: a row 20 high, the box at y + 4, the caption at y + 2.
void expectedBox(const Gadget* b, const std::string& shown, bool ticked, bool pressed,
                 bool focused) {
    const int32_t x = b->x, y = b->y;
    drawFilledBox(x, y, b->width, b->height, FACE);
    drawFrame(x, y + 4, 12, 12, 1);
    drawFilledBox(x + 1, y + 5, 10, 10, pressed ? FACE : WHITE);
    if (ticked) drawCheckMark(x + 2, y + 6, TEXT);
    drawText(x + 18, y + 2, shown, TEXT);
    if (focused) expectedFocusMark(x + 16, y, 8 * static_cast<int32_t>(shown.size()) + 4, 20);
}

class CheckBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 399, 299, PAPER);
        box = checkBoxCreate(root, 100, 100, "Sound", 0);
        ASSERT_NE(box, nullptr);
        gadgetActivate(box);
    }
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == box;
    }
    Gadget* box = nullptr;
};

}  // namespace

TEST_F(WidgetTest, CheckBoxSizeFollowsTheCaptionAndTheFont) {
    struct Case {
        const char* caption;
        int32_t fontHeight;
        int32_t width, height;
    } cases[] = {{"Sound", 16, 60, 20},
                 {"", 16, 20, 20},
                 {"Sound", 8, 60, 12},
                 {"Sound", 0, 60, 12},
                 {"Sound", 14, 60, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " at fontHeight " + std::to_string(c.fontHeight));
        theme.fontHeight = c.fontHeight;
        Gadget* b = checkBoxCreate(root, 10, 10, c.caption, 7);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, c.width);
        EXPECT_EQ(b->height, c.height);
        EXPECT_EQ(checkBoxGetValue(b), 1);  // any nonzero value ticks it
    }
    theme.fontHeight = 16;
}

TEST_F(CheckBoxTest, EveryLookIsTheHeadersPicture) {
    struct Look {
        const char* name;
        bool ticked, pressed, focused;
    } looks[] = {{"normal", false, false, false}, {"ticked", true, false, false},
                 {"pressed", false, true, false}, {"ticked and pressed", true, true, false},
                 {"focused", false, false, true}, {"all at once", true, true, true}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        box->params[CHECK_BOX_VALUE] = look.ticked ? 1 : 0;
        box->params[CHECK_BOX_FOCUSED] = look.focused ? 1 : 0;
        gadgetSetPressed(box, look.pressed ? 1 : 0);
        EXPECT_TRUE(looksLike(
            box, [&] { expectedBox(box, "Sound", look.ticked, look.pressed, look.focused); },
            PAPER));
    }
    // the focus mark leaves nothing behind when it goes
    box->params[CHECK_BOX_FOCUSED] = 0;
    gadgetSetPressed(box, 0);
    EXPECT_TRUE(looksLike(
        box, [&] { expectedBox(box, "Sound", true, false, false); }, PAPER));
    gadgetDisable(box);
    EXPECT_TRUE(looksLike(
        box, [&] { expectedBox(box, "Sound", true, false, false); }, PAPER, true));
    gadgetHide(box);
    EXPECT_TRUE(boxIs(box, PAPER));
    // a caption longer than the box is cut to it
    gadgetActivate(box);
    gadgetSetCaption(box, "Sound effects");
    EXPECT_TRUE(looksLike(
        box, [&] { expectedBox(box, "Sound", true, false, false); }, PAPER));
}

TEST_F(CheckBoxTest, ClicksAndSpaceTurnTheTickOverAndReportIt) {
    struct Step {
        int32_t x, y, buttons;
        std::string key;
        bool reported;
        int32_t value;
        bool pressed;
    } steps[] = {
        {105, 110, MOUSE_LEFT, "", false, 0, true},   // press: focus, no change yet
        {140, 110, MOUSE_LEFT, "", false, 0, true},   // held on the caption: still on it
        {140, 110, 0, "", true, 1, false},            // released on it: ticked
        {300, 300, MOUSE_LEFT, "", false, 1, false},  // a press on nothing keeps the focus
        {300, 300, 0, " ", true, 0, false},           // Space: off again
        {300, 300, 0, " ", true, 1, false},
        {300, 300, 0, ENTER_KEY, false, 1, false},  // Enter is not the check box's
        {300, 300, 0, "x", false, 1, false},
        {110, 110, MOUSE_LEFT, "", false, 1, true},
        {300, 300, MOUSE_LEFT, "", false, 1, false},  // dragged off: not pressed
        {300, 300, 0, "", false, 1, false},           // released off: nothing changes
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_EQ(at(step.x, step.y, step.buttons, step.key), step.reported);
        EXPECT_EQ(checkBoxGetValue(box), step.value);
        EXPECT_EQ(box->pressed, step.pressed ? 1 : 0);
        EXPECT_EQ(root->focusGadget, box);
        EXPECT_TRUE(looksLike(
            box, [&] { expectedBox(box, "Sound", step.value == 1, step.pressed, true); }, PAPER));
    }
}

TEST_F(CheckBoxTest, TheProgramSetsTheValueWithoutAReport) {
    checkBoxSetValue(box, 5);
    EXPECT_EQ(checkBoxGetValue(box), 1);
    EXPECT_TRUE(looksLike(
        box, [&] { expectedBox(box, "Sound", true, false, false); }, PAPER));
    checkBoxSetValue(box, 0);
    EXPECT_EQ(checkBoxGetValue(box), 0);
    at(300, 300, 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    // the focus is offered by the desktop dispatch and taken; EVENT_BLUR gives the mark up
    EXPECT_EQ(gadgetCallEvent(box, EVENT_FOCUS), -1);
    EXPECT_EQ(box->params[CHECK_BOX_FOCUSED], 1);
    EXPECT_EQ(gadgetCallEvent(box, EVENT_BLUR), 0);
    EXPECT_TRUE(looksLike(
        box, [&] { expectedBox(box, "Sound", false, false, false); }, PAPER));
}
