// Spin boxes: the parts' places, the arrows with their repeat against the virtual clock,
// typing through the integer filter, the keys, the text rewritten to the clamped value, and
// the ends of 32 bits.
#include <bevel/widgets/spin_box.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/text_field.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
constexpr int32_t LEAST = std::numeric_limits<int32_t>::min();

// A spin box at (100, 100), 6 columns: the field 54 x 22, the arrows at x 154, y 100 and 112.
constexpr int32_t UP_X = 158, UP_Y = 104, DOWN_X = 158, DOWN_Y = 116;

class SpinBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 399, 299, PAPER);
        spin = spinBoxCreate(root, 100, 100, 6, 0, 99, 7);
        other = checkBoxCreate(root, 100, 200, "Other", 0);
        ASSERT_TRUE(spin && other);
        gadgetActivateRange(spin, other);
    }
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == spin;
    }
    bool type(const std::string& key) { return at(300, 300, 0, key); }
    std::string text() const { return gadgetGetLine(spin, 1); }
    Gadget* field() const { return spin->children[SPIN_BOX_FIELD]; }
    bool cursorShown() const { return field()->children[TEXT_FIELD_VIEW]->pressed == 1; }
    Gadget* spin = nullptr;
    Gadget* other = nullptr;
};

}  // namespace

TEST_F(SpinBoxTest, ItsPartsLieWhereTheHeaderSays) {
    EXPECT_EQ(std::vector<int32_t>({spin->x, spin->y, spin->width, spin->height}),
              std::vector<int32_t>({100, 100, 63, 22}));
    const Gadget* up = spin->children[SPIN_BOX_UP];
    const Gadget* down = spin->children[SPIN_BOX_DOWN];
    EXPECT_EQ(std::vector<int32_t>({field()->x, field()->y, field()->width, field()->height}),
              std::vector<int32_t>({100, 100, 54, 22}));
    EXPECT_EQ(std::vector<int32_t>({up->x, up->y, up->width, up->height}),
              std::vector<int32_t>({154, 100, 9, 10}));
    EXPECT_EQ(std::vector<int32_t>({down->x, down->y, down->width, down->height}),
              std::vector<int32_t>({154, 112, 9, 10}));
    EXPECT_EQ(up->params[ARROW_BUTTON_DIRECTION], ARROW_UP);
    EXPECT_EQ(down->params[ARROW_BUTTON_DIRECTION], ARROW_DOWN);
    EXPECT_EQ(field()->params[TEXT_FIELD_FILTER], FILTER_INTEGER);
    EXPECT_EQ(spin->textBuffer, field()->textBuffer);
    EXPECT_EQ(spin->ownsTextBuffer, 0);
    EXPECT_EQ(text(), "7");
    EXPECT_EQ(spinBoxGetValue(spin), 7);
    EXPECT_EQ(getPixel(100, 100), DARK_EDGE);  // the field's frame, drawn by activation
    EXPECT_EQ(getPixel(154, 100), DARK_EDGE);  // the up arrow's
    EXPECT_EQ(getPixel(158, 110), PAPER);      // between the arrows: what was there
    gadgetDisable(spin);
    EXPECT_EQ(field()->state, STATE_DISABLED);
    gadgetHide(spin);
    EXPECT_TRUE(boxIs(spin, PAPER));
}

TEST_F(SpinBoxTest, TheArrowsStepTheValueAndRepeatWhileHeld) {
    struct Step {
        int32_t x, y, buttons;
        bool reported;
        int32_t value;
    } steps[] = {
        {UP_X, UP_Y, MOUSE_LEFT, false, 8},  // the press steps and takes the focus
        {UP_X, UP_Y, MOUSE_LEFT, true, 8},   // the next event reports the step
        {UP_X, UP_Y, 0, false, 8},          {DOWN_X, DOWN_Y, MOUSE_LEFT, false, 7},
        {DOWN_X, DOWN_Y, 0, true, 7},  // released at once: the release reports it
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_EQ(at(steps[i].x, steps[i].y, steps[i].buttons), steps[i].reported);
        EXPECT_EQ(spinBoxGetValue(spin), steps[i].value);
        EXPECT_EQ(text(), std::to_string(steps[i].value));
        EXPECT_EQ(root->focusGadget, spin);
        EXPECT_TRUE(cursorShown());  // focused: the field shows its cursor
    }
    // held for a second: the press, the first repeat after 0.8 s, then every 0.05 s
    const double start = headlessNow();
    headlessAtMouse(start + 0.010, UP_X, UP_Y, MOUSE_LEFT);
    headlessAtMouse(start + 1.010, UP_X, UP_Y, 0);
    std::vector<double> reports = changesUntil(spin, start + 1.5, 300, 300);
    EXPECT_EQ(spinBoxGetValue(spin), 7 + 5);  // at 0.010, 0.811, 0.861, 0.911, 0.961 s
    EXPECT_EQ(reports.size(), 5u);            // each step once, the first one a pass late
    EXPECT_EQ(text(), "12");
    // at the ends the arrows change nothing and report nothing
    spinBoxSetValue(spin, 99);
    EXPECT_FALSE(at(UP_X, UP_Y, MOUSE_LEFT));
    EXPECT_FALSE(at(UP_X, UP_Y, 0));
    EXPECT_EQ(spinBoxGetValue(spin), 99);
}

TEST_F(SpinBoxTest, TypingGoesThroughTheIntegerFilterAndTheValueFollows) {
    at(150, 110, MOUSE_LEFT);  // right of the text: the cursor after the 7
    at(150, 110, 0);
    ASSERT_EQ(root->focusGadget, spin);
    struct Step {
        std::string key;
        bool reported;
        std::string text;
        int32_t value;
    } steps[] = {
        {"4", true, "74", 74},
        {"a", false, "74", 74},
        {"-", false, "74", 74},  // not on column 1
        {"5", true, "745", 99},  // beyond the maximum: the value is clamped ...
        {"1", false, "7451", 99},
        {ENTER_KEY, false, "99", 99},  // ... and Enter writes it back
        {BACKSPACE_KEY, true, "9", 9},
        {BACKSPACE_KEY, false, "", 9},  // no number: the value stays
        {ENTER_KEY, false, "9", 9},
        {UP_KEY, true, "10", 10},
        {DOWN_KEY, true, "9", 9},
        {HOME_KEY, false, "9", 9},
        {"-", true, "-9", 0},         // below the minimum: the minimum
        {DELETE_KEY, false, "-", 0},  // "-" alone is no number
        {"3", false, "-3", 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("key " + std::to_string(i + 1));
        EXPECT_EQ(type(step.key), step.reported);
        EXPECT_EQ(text(), step.text);
        EXPECT_EQ(spinBoxGetValue(spin), step.value);
        EXPECT_TRUE(cursorShown());
    }
    // leaving it writes the value back and hides the cursor
    userClick(root, 105, 210);
    EXPECT_EQ(root->focusGadget, other);
    EXPECT_EQ(text(), "0");
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(spin->params[SPIN_BOX_FOCUSED], 0);
}

TEST_F(SpinBoxTest, APressOnAnArrowKeepsTheFieldFocused) {
    at(150, 110, MOUSE_LEFT);
    at(150, 110, 0);
    type("2");  // 72
    // the press on the arrow does not blur the field: it is drawn once, with the new text
    static int draws = 0;
    Gadget* view = field()->children[TEXT_FIELD_VIEW];
    view->onDraw = [](Gadget* v) {
        ++draws;
        editViewDraw(v);
    };
    at(UP_X, UP_Y, MOUSE_LEFT);
    EXPECT_EQ(draws, 1);
    at(UP_X, UP_Y, 0);
    EXPECT_EQ(text(), "73");
    EXPECT_TRUE(cursorShown());
    EXPECT_TRUE(type("1"));  // the cursor is after the text: 731, clamped
    EXPECT_EQ(text(), "731");
    EXPECT_EQ(spinBoxGetValue(spin), 99);
    // Tab offers the focus in desktop mode: taken, the cursor shows
    userClick(root, 105, 210);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(gadgetCallEvent(spin, EVENT_FOCUS), -1);
    EXPECT_TRUE(cursorShown());
}

TEST_F(WidgetTest, SpinBoxRangesAndTheEndsOfThirtyTwoBits) {
    struct Case {
        const char* name;
        int32_t minimum, maximum, value;
        int32_t wantMaximum, wantValue;
        std::string typed;  // after a press at the text's end
        int32_t afterTyping;
        std::string key;  // then
        int32_t afterKey;
    } cases[] = {
        {"the minimum above the maximum", 50, 10, 0, 50, 50, "", 50, UP_KEY, 50},
        {"at the top of 32 bits", LEAST, MOST, MOST, MOST, MOST, "", MOST, UP_KEY, MOST},
        {"at the bottom", LEAST, MOST, LEAST, MOST, LEAST, "", LEAST, DOWN_KEY, LEAST},
        {"a number longer than 64 bits", LEAST, MOST, 0, MOST, 0, "99999999999999999999999", MOST,
         ENTER_KEY, MOST},
        {"a negative one", LEAST, MOST, 0, MOST, 0, "", 0, "", 0},
        {"a range of one", 5, 5, 9, 5, 5, "7", 5, DOWN_KEY, 5},
    };
    int32_t y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* spin = spinBoxCreate(root, 10, y, 12, c.minimum, c.maximum, c.value);
        ASSERT_NE(spin, nullptr);
        gadgetActivate(spin);
        EXPECT_EQ(spin->params[SPIN_BOX_MAXIMUM], c.wantMaximum);
        EXPECT_EQ(spinBoxGetValue(spin), c.wantValue);
        EXPECT_EQ(gadgetGetLine(spin, 1), std::to_string(c.wantValue));
        userClick(root, 95, y + 10);
        for (char key : c.typed) userPassKey(root, 500, 500, 0, std::string(1, key));
        EXPECT_EQ(spinBoxGetValue(spin), c.afterTyping);
        if (!c.key.empty()) userPassKey(root, 500, 500, 0, c.key);
        EXPECT_EQ(spinBoxGetValue(spin), c.afterKey);
        y += 30;
    }
    // "-" and digits from column 1: a negative number beyond 32 bits is the minimum
    Gadget* spin = spinBoxCreate(root, 10, 300, 20, LEAST, MOST, 0);
    ASSERT_NE(spin, nullptr);
    gadgetActivate(spin);
    userClick(root, 14, 310);  // on the first cell: the cursor before the 0
    for (char key : std::string("-99999999999"))
        userPassKey(root, 500, 500, 0, std::string(1, key));
    EXPECT_EQ(gadgetGetLine(spin, 1), "-999999999990");
    EXPECT_EQ(spinBoxGetValue(spin), LEAST);
}

TEST_F(SpinBoxTest, TheProgramSetsTheValueAndTheText) {
    spinBoxSetValue(spin, 120);
    EXPECT_EQ(spinBoxGetValue(spin), 99);
    EXPECT_EQ(text(), "99");
    spinBoxSetRange(spin, 10, 20);
    EXPECT_EQ(spinBoxGetValue(spin), 20);
    EXPECT_EQ(text(), "20");
    gadgetSetLine(spin, 1, "15");  // through the gadget text interface, then notified
    gadgetNotifyChange(spin);
    EXPECT_EQ(spinBoxGetValue(spin), 15);
    gadgetSetLine(spin, 1, "abc");
    gadgetNotifyChange(spin);
    EXPECT_EQ(spinBoxGetValue(spin), 15);
    EXPECT_EQ(text(), "15");
    at(300, 300, 0);
    EXPECT_EQ(root->changedGadget, nullptr);
}
