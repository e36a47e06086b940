// Push buttons: the size from the caption, every look against the header's formula, what a
// user's presses and keys report, and the default button that answers Enter.
#include <bevel/widgets/push_button.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/text_field.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;  // under the gadgets, so that hiding shows it again

// The header's picture of a button of the theme at contrast 128 and fontHeight 16.
void expectedButton(const Gadget* b, const std::string& shown, bool pressed, bool focused,
                    bool isDefault) {
    // A pressed button moves its caption one pixel right and down; s is that shift.
    const int32_t x = b->x, y = b->y, w = b->width, h = b->height, s = pressed ? 1 : 0;
    drawFrame(x, y, w, h, isDefault ? 0 : 1);
    drawButtonFace(x + 1, y + 1, w - 2, h - 2, BUTTON, pressed ? 1 : 0);
    // Centred at 8 pixels a character: "OK" on a button 40 wide starts (40 - 16) / 2 = 12 pixels
    // in.
    drawText(x + (w - 8 * static_cast<int32_t>(shown.size())) / 2 + s, y + 5 + s, shown, TEXT);
    if (focused) expectedFocusMark(x + 3, y + 3, w - 6, h - 6);
}

// Gives each test an active "OK" button at (100, 100). It is 40 by 26, so (110, 110) lies on it
// and (300, 300) is well clear of it.
class PushButtonTest : public WidgetTest {
protected:
    // The base class goes first because the button needs its root. The paper is painted before the
    // button is activated, or it would cover the button.
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 399, 299, PAPER);
        button = pushButtonCreate(root, 100, 100, 0, "OK");
        ASSERT_NE(button, nullptr);
        gadgetActivate(button);
    }
    // One pass; whether the button was reported changed in it.
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        // The key must be queued before the pass, since a pass reads its key while it runs. An
        // empty string queues nothing.
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == button;
    }
    Gadget* button = nullptr;
};

}  // namespace

// The width is the larger of the one asked for and 8 * length + 24: "Cancel" needs 48 + 24 = 72,
// so asking for 10 changes nothing, while 64 for "OK" beats its 40. Zero and negative widths
// therefore mean the caption's own size.
TEST_F(WidgetTest, PushButtonSizeFollowsTheCaption) {
    struct Case {
        const char* caption;
        int32_t width;  // asked for
        int32_t wantWidth;
    } cases[] = {{"OK", 0, 40}, {"OK", 64, 64}, {"Cancel", 10, 72}, {"", 0, 24}, {"OK", -5, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " asked " + std::to_string(c.width));
        Gadget* b = pushButtonCreate(root, 10, 10, c.width, c.caption);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, c.wantWidth);
        EXPECT_EQ(b->height, 26);  // fontHeight + 10
        // A new button stays hidden until it is activated.
        EXPECT_EQ(b->state, STATE_HIDDEN);
        EXPECT_EQ(b->caption, c.caption);
    }
}

TEST_F(PushButtonTest, EveryLookIsTheHeadersPicture) {
    struct Look {
        const char* name;
        bool pressed, focused, isDefault;
    } looks[] = {
        {"normal", false, false, false},
        {"pressed", true, false, false},
        {"focused", false, true, false},
        {"default", false, false, true},
        {"default, focused and pressed", true, true, true},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The state is written straight into the gadget, so every look is reached without pointer
        // or key passes, even combinations that would take several.
        button->pressed = look.pressed ? 1 : 0;
        button->params[PUSH_BUTTON_FOCUSED] = look.focused ? 1 : 0;
        pushButtonSetDefault(button, look.isDefault ? 1 : 0);
        EXPECT_TRUE(looksLike(
            button,
            [&] { expectedButton(button, "OK", look.pressed, look.focused, look.isDefault); },
            PAPER));
        // the corners tell the two frames apart: the default one is dark all round
        EXPECT_EQ(getPixel(100, 100), DARK_EDGE);
        // x 139 is the last column, 100 + 40 - 1. The top left corner is dark in both frames, so
        // only this one shows which was drawn.
        EXPECT_EQ(getPixel(139, 100), look.isDefault ? DARK_EDGE : FACE);
    }
    // The last look left all three flags set; they are cleared so that the disabled picture is
    // that of a plain button.
    pushButtonSetDefault(button, 0);
    button->pressed = 0;
    button->params[PUSH_BUTTON_FOCUSED] = 0;
    gadgetDisable(button);
    EXPECT_TRUE(looksLike(
        button, [&] { expectedButton(button, "OK", false, false, false); }, PAPER, true));
    gadgetHide(button);
    EXPECT_TRUE(boxIs(button, PAPER));
}

TEST_F(PushButtonTest, ANewCaptionIsCutToTheButtonAndCentred) {
    gadgetSetCaption(button, "Much longer");  // (40 - 8) / 8 = 4 bytes fit
    EXPECT_TRUE(looksLike(
        button, [&] { expectedButton(button, "Much", false, false, false); }, PAPER));
    // The button keeps its 40 pixels when the caption gets shorter, and nothing of the longer text
    // may remain beside the "X".
    gadgetSetCaption(button, "X");
    EXPECT_TRUE(looksLike(
        button, [&] { expectedButton(button, "X", false, false, false); }, PAPER));
}

// Scripted passes: what the pointer and keys do, and what the context shows after each.
TEST_F(PushButtonTest, PressesAndKeysReportAClick) {
    // One pass: the pointer, buttons and key going in, then what must hold after it. The report
    // belongs to that pass alone, while the focus outlasts the release and pressed drops as soon
    // as the pointer leaves the button.
    struct Step {
        int32_t x, y, buttons;
        std::string key;
        bool reported, focused, pressed;
    };
    // The steps of a scenario build on each other: a release means a click only because of the
    // presses before it.
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    } scenarios[] = {
        {"a click reports on the release",
         {{110, 110, MOUSE_LEFT, "", false, true, true},
          {110, 110, MOUSE_LEFT, "", false, true, true},
          {110, 110, 0, "", true, true, false},
          {110, 110, 0, "", false, true, false}}},
        {"raised while the pointer is off it, pressed again when it comes back",
         {{110, 110, MOUSE_LEFT, "", false, true, true},
          {300, 300, MOUSE_LEFT, "", false, true, false},
          {120, 115, MOUSE_LEFT, "", false, true, true},
          {120, 115, 0, "", true, true, false}}},
        {"a release off the button reports nothing",
         {{110, 110, MOUSE_LEFT, "", false, true, true},
          {300, 300, MOUSE_LEFT, "", false, true, false},
          {300, 300, 0, "", false, true, false}}},
        {"with the focus Enter and Space report it, other keys do not",
         {{110, 110, MOUSE_LEFT, "", false, true, true},
          {110, 110, 0, "", true, true, false},
          {300, 300, 0, ENTER_KEY, true, true, false},
          {300, 300, 0, " ", true, true, false},
          {300, 300, 0, "a", false, true, false},
          {300, 300, 0, keyExtendedBytes(KEY_ENTER), false, true, false},
          {300, 300, 0, RIGHT_KEY, false, true, false}}},
        {"without the focus a key reaches nothing",
         {{300, 300, 0, ENTER_KEY, false, false, false}, {300, 300, 0, " ", false, false, false}}},
    };
    for (const Scenario& scenario : scenarios) {
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE(std::string(scenario.name) + ", pass " + std::to_string(i + 1));
            // This call runs the pass, so it has to come before the checks that read the state it
            // leaves.
            EXPECT_EQ(at(step.x, step.y, step.buttons, step.key), step.reported);
            EXPECT_EQ(root->focusGadget == button, step.focused);
            // The focus is held twice, in the context and as the button's own flag that draws the
            // mark; the two must agree after every pass.
            EXPECT_EQ(button->params[PUSH_BUTTON_FOCUSED], step.focused ? 1 : 0);
            EXPECT_EQ(button->pressed, step.pressed ? 1 : 0);
        }
        // the next scenario starts unfocused
        gadgetCallEvent(button, EVENT_BLUR);
        // Calling the blur event by hand clears the button's flag but is not relied on to clear
        // the context's pointer, so that is done here.
        root->focusGadget = nullptr;
    }
}

TEST_F(PushButtonTest, PressingAnotherGadgetTakesTheFocusAndItsMarkAway) {
    Gadget* other = pushButtonCreate(root, 200, 100, 0, "No");
    ASSERT_NE(other, nullptr);
    gadgetActivate(other);
    at(110, 110, MOUSE_LEFT);
    at(110, 110, 0);
    ASSERT_EQ(root->focusGadget, button);
    // Only a press, with no release after it: the focus moves at once, and the other button is
    // expected both pressed and focused below.
    at(210, 110, MOUSE_LEFT);
    EXPECT_EQ(root->focusGadget, other);
    EXPECT_EQ(button->params[PUSH_BUTTON_FOCUSED], 0);
    EXPECT_TRUE(looksLike(
        button, [&] { expectedButton(button, "OK", false, false, false); }, PAPER));
    EXPECT_TRUE(looksLike(
        other, [&] { expectedButton(other, "No", true, true, false); }, PAPER));
}

// Each event draws the button once when its look changes, and not at all when it does not.
TEST_F(PushButtonTest, EachEventDrawsOnlyWhatChanged) {
    // Static, so that the lambda below can count in it without a capture.
    static int draws = 0;
    // The replacement still calls the real drawing, so the button behaves as usual. It is set
    // after SetUp activated the button, so that drawing is not counted.
    button->onDraw = [](Gadget* b) {
        ++draws;
        pushButtonDraw(b);
    };
    // The first press changes both focus and pressed, yet must cost one draw. After that a draw is
    // due only when the pointer crosses the button's edge or the button is released, not for moves
    // on either side.
    struct Step {
        int32_t x, y, buttons;
        int draws;
    } steps[] = {{110, 110, MOUSE_LEFT, 1}, {112, 110, MOUSE_LEFT, 0}, {300, 300, MOUSE_LEFT, 1},
                 {300, 301, MOUSE_LEFT, 0}, {110, 110, MOUSE_LEFT, 1}, {110, 110, 0, 1},
                 {110, 111, 0, 0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        // Reset for each pass, so the count is that pass's own and not a running total.
        draws = 0;
        at(steps[i].x, steps[i].y, steps[i].buttons);
        EXPECT_EQ(draws, steps[i].draws);
    }
}

// --- The default button ---------------------------------------------------------------------

TEST_F(PushButtonTest, TheDefaultButtonAnswersAnEnterThatNoGadgetTook) {
    // The fixture's button stays active beside these three, to stand for another button that can
    // hold the focus.
    Gadget* cancel = pushButtonCreate(root, 200, 100, 0, "Cancel");
    Gadget* box = checkBoxCreate(root, 100, 150, "Sound", 0);
    Gadget* field = textFieldCreate(root, 100, 200, 10, "", FILTER_ANY, 0, 0);
    ASSERT_TRUE(cancel && box && field);
    // The range runs from cancel to field and takes in the check box created between them.
    gadgetActivateRange(cancel, field);
    pushButtonSetDefault(cancel, 1);
    EXPECT_EQ(cancel->params[PUSH_BUTTON_DEFAULT], 1);
    EXPECT_EQ(getPixel(cancel->x + cancel->width - 1, cancel->y), DARK_EDGE);  // drawn so

    // Each case gives the focus to one gadget or none, sends a key, then asks pushButtonDefault
    // whether the default button should answer it.
    struct Case {
        const char* name;
        std::string key;
        Gadget* focusBy;  // pressed first to take the focus, or null
        Gadget* want;     // the changed gadget after pushButtonDefault
    } cases[] = {
        {"Enter with no focus", ENTER_KEY, nullptr, cancel},
        {"Enter on a focused check box, which ignores it", ENTER_KEY, box, cancel},
        {"Enter that ends a field's input is the field's", ENTER_KEY, field, field},
        {"Enter on another focused button is that button's", ENTER_KEY, button, button},
        {"another key", "a", nullptr, nullptr},
        {"an extended key with Enter's code", keyExtendedBytes(KEY_ENTER), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blur event goes to the gadget before the pointer is cleared, since afterwards there
        // is no way left to reach it.
        if (root->focusGadget) gadgetCallEvent(root->focusGadget, EVENT_BLUR);
        root->focusGadget = nullptr;
        if (c.focusBy) {
            userClick(root, c.focusBy->x + 5, c.focusBy->y + 5);
            ASSERT_EQ(root->focusGadget, c.focusBy);
        }
        // The pointer is at (500, 500), clear of all the gadgets, so the key can reach one only
        // through the focus.
        userPassKey(root, 500, 500, 0, c.key);
        // Called after the pass, because it depends on what the pass left: if a gadget has already
        // reported a change for the Enter, as the field does, the default button stays out.
        Gadget* fired = pushButtonDefault(root);
        EXPECT_EQ(root->changedGadget, c.want);
        // The return value names the default button only when it fired. When it does, it also
        // becomes the context's changed gadget, so a program can treat it like a click.
        EXPECT_EQ(fired, c.want == cancel ? cancel : nullptr);
    }

    // a disabled default button answers nothing; the first active default one does
    if (root->focusGadget) gadgetCallEvent(root->focusGadget, EVENT_BLUR);
    root->focusGadget = nullptr;
    gadgetDisable(cancel);
    // Both buttons are marked default now, but cancel is disabled and must be passed over.
    pushButtonSetDefault(button, 1);
    userPassKey(root, 500, 500, 0, ENTER_KEY);
    EXPECT_EQ(pushButtonDefault(root), button);
    gadgetDisable(button);
    userPassKey(root, 500, 500, 0, ENTER_KEY);
    EXPECT_EQ(pushButtonDefault(root), nullptr);
    // With both default buttons disabled the Enter is left unanswered, and no change is reported.
    EXPECT_EQ(root->changedGadget, nullptr);
}
