// Sliders: the value and the thumb's place for both orientations and the ends of 32 bits,
// every look against the header's formula, dragging, page jumps and keys with what they
// report.
#include <bevel/widgets/slider.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
// The ends of the value range, where a sum or difference done in 32 bits would overflow.
constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
constexpr int32_t LEAST = std::numeric_limits<int32_t>::min();

// The header's picture, with the thumb's first pixel at thumbPos.
void expectedSlider(const Gadget* s, int32_t thumbPos, bool pressed, bool focused) {
    // The order of drawing matters: the face first, then the trough, then the thumb that covers
    // part of it, and the focus mark on top.
    const int32_t x = s->x, y = s->y;
    drawFilledBox(x, y, s->width, s->height, FACE);
    if (s->params[SLIDER_VERTICAL] == 0) {
        const int32_t length = s->width;
        // The trough keeps one pixel free at both ends and its fill lies one pixel inside the
        // frame: for a length of 200 the frame covers 1 .. 198 and the fill 2 .. 197.
        drawFrame(x + 1, y + 8, length - 2, 4, 1);
        drawFilledBox(x + 2, y + 9, length - 4, 2, TROUGH);
        // The thumb is 11 pixels along the slider and 18 across it, so at thumbPos 76 it covers 76
        // .. 86.
        drawThumbFace(x + thumbPos, y + 1, 11, 18, BUTTON, pressed ? 1 : 0);
    } else {
        // The same picture with the two axes exchanged; the thumb is 18 wide and 11 high here.
        const int32_t length = s->height;
        drawFrame(x + 8, y + 1, 4, length - 2, 1);
        drawFilledBox(x + 9, y + 2, 2, length - 4, TROUGH);
        drawThumbFace(x + 1, y + thumbPos, 18, 11, BUTTON, pressed ? 1 : 0);
    }
    if (focused) expectedFocusMark(x, y, s->width, s->height);
}

int32_t thumbPos(const Gadget* s) { return s->params[SLIDER_THUMB_POS]; }

}  // namespace

TEST_F(WidgetTest, SliderValueAndThumbTable) {
    struct Case {
        const char* name;
        int32_t x, length, minimum, maximum, value, step, vertical;
        int32_t wantLength, wantMaximum, wantValue, wantStep, wantThumbPos;
    } cases[] = {
        // travel = 200 - 13 = 187; thumbPos = nearest(value / 100 * 187 + 1)
        {"40 of 0 .. 100", 10, 200, 0, 100, 40, 1, 0, 200, 100, 40, 1, 76},
        {"the minimum", 10, 200, 0, 100, 0, 1, 0, 200, 100, 0, 1, 1},
        {"the maximum", 10, 200, 0, 100, 100, 1, 0, 200, 100, 100, 1, 188},
        {"down", 10, 200, 0, 100, 40, 1, 1, 200, 100, 40, 1, 76},
        {"a value above the range", 10, 200, 0, 100, 500, 1, 0, 200, 100, 100, 1, 188},
        {"a value below the range", 10, 200, -5, 5, -6, 1, 0, 200, 5, -5, 1, 1},
        {"the minimum above the maximum", 10, 200, 50, 10, 70, 1, 0, 200, 50, 50, 1, 1},
        {"a step below 1", 10, 200, 0, 100, 40, -3, 0, 200, 100, 40, 1, 76},
        // 2^31 / 2^31 * 187 + 1 and 2^30 / 2^31 * 187 + 1 = 94.5, to even
        {"a range of 2^31, the top", 10, 200, LEAST, 0, 0, 1, 0, 200, 0, 0, 1, 188},
        {"a range of 2^31, half way", 10, 200, LEAST, 0, LEAST / 2, 1, 0, 200, 0, LEAST / 2, 1, 94},
        // 2^31 / (2^32 - 1) * 187 + 1 is a hair above 94.5
        {"all of 32 bits, 0", 10, 200, LEAST, MOST, 0, 1, 0, 200, MOST, 0, 1, 95},
        {"all of 32 bits, the top", 10, 200, LEAST, MOST, MOST, 1, 0, 200, MOST, MOST, 1, 188},
        {"zero length is the thumb and its margins", 10, 0, 0, 100, 40, 1, 0, 13, 100, 40, 1, 1},
        {"a negative length too", 10, -50, 0, 100, 40, 1, 1, 13, 100, 40, 1, 1},
        {"a length past 32 bits is cut", MOST - 100, 1000, 0, 100, 100, 1, 0, 100, 100, 100, 1, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 13 taken from the length is the thumb's 11 pixels and a margin of one at both ends.
        // In the last case x + length may not pass MOST, so 1000 becomes 100, the travel is 87 and
        // the top value puts the thumb at 88.
        Gadget* s = sliderCreate(root, c.x, 10, c.length, c.minimum, c.maximum, c.value, c.step,
                                 c.vertical);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(c.vertical ? s->height : s->width, c.wantLength);
        EXPECT_EQ(c.vertical ? s->width : s->height, SLIDER_THICKNESS);
        EXPECT_EQ(s->params[SLIDER_MAXIMUM], c.wantMaximum);
        EXPECT_EQ(sliderGetValue(s), c.wantValue);
        EXPECT_EQ(s->params[SLIDER_STEP], c.wantStep);
        EXPECT_EQ(thumbPos(s), c.wantThumbPos);
        // Creation alone leaves the slider hidden, so the cases can share one place on the screen
        // without drawing over each other.
        EXPECT_EQ(s->state, STATE_HIDDEN);
    }
}

// Two sliders with the same range, value and length, one per orientation, so that one table of
// positions along the slider serves both. Tests drive them through at(), which makes one pass and
// tells whether that pass reported a change of the slider.
class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The paper goes down before activation, because the tests of hiding expect to find it
        // again under the sliders.
        fillRect(0, 0, 399, 299, PAPER);
        across = sliderCreate(root, 100, 100, 200, 0, 100, 40, 1, 0);  // thumb at 76 .. 86
        down = sliderCreate(root, 50, 20, 200, 0, 100, 40, 1, 1);      // the same, down
        ASSERT_TRUE(across && down);
        gadgetActivateRange(across, down);
    }
    // One pass with the pointer `along` pixels into the slider, in its middle across.
    bool at(Gadget* s, int32_t along, int32_t buttons, const std::string& key = "") {
        // The key is queued before the pass, so that this same pass can take it.
        if (!key.empty()) headlessPushKey(key);
        const bool vertical = s->params[SLIDER_VERTICAL] != 0;
        // The other coordinate is the middle of the 20 pixel thickness. Positions beyond the
        // length are allowed and put the pointer off the slider, as a drag or a key pass needs.
        pass(vertical ? s->x + 10 : s->x + along, vertical ? s->y + along : s->y + 10, buttons);
        return root->changedGadget == s;
    }
    Gadget* across = nullptr;
    Gadget* down = nullptr;
};

TEST_F(SliderTest, EveryLookIsTheHeadersPicture) {
    struct Look {
        const char* name;
        int32_t value;
        bool pressed, focused;
        int32_t thumb;
    } looks[] = {{"normal", 40, false, false, 76},
                 {"dragged", 40, true, false, 76},
                 {"focused", 40, false, true, 76},
                 {"at the minimum", 0, false, false, 1},
                 {"at the maximum, dragged and focused", 100, true, true, 188}};
    for (Gadget* s : {across, down}) {
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(s == across ? "across, " : "down, ") + look.name);
            // The look is set through the fields, without a press or a focus event, so no drag or
            // page jump can disturb the value. Both flags are in place before sliderSetValue,
            // which redraws with them.
            s->params[SLIDER_FOCUSED] = look.focused ? 1 : 0;
            s->pressed = look.pressed ? 1 : 0;
            sliderSetValue(s, look.value);
            EXPECT_EQ(thumbPos(s), look.thumb);
            EXPECT_TRUE(looksLike(
                s, [&] { expectedSlider(s, look.thumb, look.pressed, look.focused); }, PAPER));
        }
        // Both flags are cleared and the value put back to 40 because the disabled picture below
        // is expected with a raised thumb at 76 and no focus mark.
        s->params[SLIDER_FOCUSED] = 0;
        s->pressed = 0;
        sliderSetValue(s, 40);
        gadgetDisable(s);
        EXPECT_TRUE(looksLike(
            s, [&] { expectedSlider(s, 76, false, false); }, PAPER, true));
        gadgetHide(s);
        EXPECT_TRUE(boxIs(s, PAPER));
    }
}

TEST_F(SliderTest, DraggingTheThumbMovesTheValueWithIt) {
    for (Gadget* s : {across, down}) {
        SCOPED_TRACE(s == across ? "across" : "down");
        struct Step {
            int32_t along, buttons;
            bool reported;
            int32_t value, thumb;
            bool pressed;
        } steps[] = {
            {80, MOUSE_LEFT, false, 40, 76, true},    // on the thumb, 4 pixels into it
            {81, MOUSE_LEFT, true, 41, 77, true},     // nearest(76 * 100 / 187) = 41
            {82, MOUSE_LEFT, false, 41, 78, true},    // 41.2 is 41 still: moved, not reported
            {4, MOUSE_LEFT, true, 0, 1, true},        // before the start
            {900, MOUSE_LEFT, true, 100, 188, true},  // past the end, far off the slider
            {85, MOUSE_LEFT, true, 43, 81, true},     // nearest(80 * 100 / 187) = 43
            {85, 0, false, 43, 81, false},            // released: 43 puts the thumb at 81 too
            {300, 0, false, 43, 81, false},
        };
        // The passes build on each other. The press 4 pixels into the thumb fixes the grip, so the
        // thumb starts at along - 4, held within 1 .. 188, and the value follows from that place:
        // 81 gives 77, then 76 * 100 / 187 = 40.6, which is 41.
        for (size_t i = 0; i < std::size(steps); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE("pass " + std::to_string(i + 1));
            // A report needs a new value: on the third pass the thumb moves from 77 to 78 but the
            // value is still 41, so there is none.
            EXPECT_EQ(at(s, step.along, step.buttons), step.reported);
            EXPECT_EQ(sliderGetValue(s), step.value);
            EXPECT_EQ(thumbPos(s), step.thumb);
            EXPECT_EQ(s->pressed, step.pressed ? 1 : 0);
            // The focus comes with the first press and outlasts the release, which is why the
            // picture below has the focus mark on all passes.
            EXPECT_EQ(root->focusGadget, s);
            EXPECT_TRUE(looksLike(
                s, [&] { expectedSlider(s, step.thumb, step.pressed, true); }, PAPER));
        }
    }
}

TEST_F(SliderTest, APressOnTheTroughJumpsAPageReportedWithTheNextEvent) {
    struct Step {
        int32_t along, buttons;
        bool reported;
        int32_t value;
    } steps[] = {
        {195, MOUSE_LEFT, false, 50},  // after the thumb: +10, the press takes the focus
        {195, MOUSE_LEFT, true, 50},   // the next event reports it; holding jumps no more
        {195, MOUSE_LEFT, false, 50},
        {195, 0, false, 50},
        {5, MOUSE_LEFT, false, 40},  // before the thumb: -10
        {5, 0, true, 40},            // released at once: the release reports it
        {195, MOUSE_LEFT, false, 50},
        {195, 0, true, 50},
    };
    // A page is ten steps, here 10. The press changes the value at once but its own pass reports
    // nothing; the report waits for the next event, whether that is a held button or the release.
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_EQ(at(across, steps[i].along, steps[i].buttons), steps[i].reported);
        EXPECT_EQ(sliderGetValue(across), steps[i].value);
        // A press on the trough does not take hold of the thumb, so moving on with the button down
        // would not drag it.
        EXPECT_EQ(across->pressed, 0);
    }
    // from other places: the page is clamped, and a press that changes nothing reports nothing
    struct Jump {
        const char* name;
        int32_t from, along, to;
        bool reported;
    } jumps[] = {
        {"after the thumb at the maximum", 100, 199, 100, false},
        {"on the border before the thumb at the minimum", 0, 0, 0, false},
        {"after the thumb near the maximum", 95, 199, 100, true},
        {"before the thumb near the minimum", 3, 0, 0, true},
        {"before the thumb at 179", 95, 100, 85, true},
        {"on the thumb (7 .. 17): a drag, no page", 3, 10, 3, false},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.name);
        // Setting the start value makes no report, so one seen below can come from the jump alone.
        // At 95 the thumb starts at 179, hence a press at 100 is before it and gives 85; at 0 it
        // starts at 1, which leaves pixel 0 as the place before it.
        sliderSetValue(across, jump.from);
        EXPECT_FALSE(at(across, jump.along, MOUSE_LEFT));
        // The release must be passed in any case: it delivers the waiting report and lets the next
        // round begin with a fresh press.
        EXPECT_EQ(at(across, jump.along, 0), jump.reported);
        EXPECT_EQ(sliderGetValue(across), jump.to);
    }
}

TEST_F(SliderTest, TheKeysMoveTheValueWithTheFocus) {
    Gadget* s = sliderCreate(root, 100, 200, 200, -50, 50, 0, 5, 0);
    ASSERT_NE(s, nullptr);
    gadgetActivate(s);
    // The pointer is over the slider here, which is not enough: a key needs the focus.
    EXPECT_FALSE(at(s, 0, 0, RIGHT_KEY));  // no focus yet
    EXPECT_EQ(sliderGetValue(s), 0);
    // At 0 the thumb starts at 94, so a press at 5 is before it. The press serves to take the
    // focus; the jump to -50 is a side effect.
    at(s, 5, MOUSE_LEFT);  // -50 .. 50 step 5: a page is 50, from 0 to -50
    // This pass uses up the report of the jump, which would otherwise turn up with the first key
    // of the table. The value is then put back to 0.
    at(s, 5, 0);
    sliderSetValue(s, 0);
    struct Step {
        std::string key;
        bool reported;
        int32_t value;
    } steps[] = {
        {RIGHT_KEY, true, 5},
        {DOWN_KEY, true, 10},
        {LEFT_KEY, true, 5},
        {UP_KEY, true, 0},
        {keyExtendedBytes(SCAN_PAGE_DOWN), true, 50},
        {RIGHT_KEY, false, 50},
        {keyExtendedBytes(SCAN_PAGE_UP), true, 0},
        {HOME_KEY, true, -50},
        {LEFT_KEY, false, -50},
        {END_KEY, true, 50},
        {END_KEY, false, 50},
        {"5", false, 50},
        {ENTER_KEY, false, 50},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("key " + std::to_string(i + 1));
        // The pointer is 300 pixels along, past the slider's end, so the keys arrive through the
        // focus alone. A key that leaves the value as it is, such as Right at 50, reports nothing.
        EXPECT_EQ(at(s, 300, 0, steps[i].key), steps[i].reported);
        EXPECT_EQ(sliderGetValue(s), steps[i].value);
        // The thumb's place is taken from the slider itself, so this checks that the picture
        // agrees with the stored place, not that the place is right.
        EXPECT_TRUE(looksLike(
            s, [&] { expectedSlider(s, thumbPos(s), false, true); }, PAPER));
    }
}

// The ends of 32 bits: steps, pages and drags never pass them, and a slider whose thumb
// cannot move keeps its value when dragged.
TEST_F(WidgetTest, SliderAtTheEndsOfThirtyTwoBits) {
    Gadget* wide = sliderCreate(root, 10, 10, 200, LEAST, MOST, MOST - 3, MOST, 0);
    ASSERT_NE(wide, nullptr);
    gadgetActivate(wide);
    // The focus is given by hand, in the context and in the slider's own flag, since a press would
    // page or drag and so lose the start value MOST - 3.
    root->focusGadget = wide;
    wide->params[SLIDER_FOCUSED] = 1;
    // One step is MOST, so value plus step is far beyond 32 bits; the result must stop at MOST and
    // not wrap to a negative number.
    userPassKey(root, 500, 500, 0, RIGHT_KEY);
    EXPECT_EQ(sliderGetValue(wide), MOST);
    // The whole range is about two steps wide, so a page of ten steps down from the top ends at
    // LEAST.
    userPassKey(root, 500, 500, 0, keyExtendedBytes(SCAN_PAGE_UP));
    EXPECT_EQ(sliderGetValue(wide), LEAST);
    EXPECT_EQ(thumbPos(wide), 1);
    // dragged to the middle: (95 - 1) * (2^32 - 1) / 187 above the minimum, to the nearest
    userPass(root, 10 + 5, 20, MOUSE_LEFT);
    // The thumb was at 1 and was gripped at 5, 4 pixels in, so the pointer at 99 puts its start at
    // 95.
    userPass(root, 10 + 99, 20, MOUSE_LEFT);
    EXPECT_EQ(thumbPos(wide), 95);
    // The distance is taken in 64 bits, because 2158967517 is more than an int32_t holds.
    EXPECT_EQ(int64_t{sliderGetValue(wide)} - LEAST, 2158967517);
    // The button has to come up here, so that the press on the next slider is a new one and not
    // part of this drag.
    userPass(root, 10 + 99, 20, 0);

    // Length 0 grows to 13, which leaves the thumb a travel of 0. A drag then has no distance to
    // turn into a value, and dividing by the travel would be a division by zero.
    Gadget* stuck = sliderCreate(root, 10, 50, 0, 0, 100, 40, 1, 0);
    ASSERT_NE(stuck, nullptr);
    gadgetActivate(stuck);
    userPass(root, 12, 60, MOUSE_LEFT);  // on its thumb
    EXPECT_EQ(stuck->pressed, 1);        // held by its thumb
    // Far past the end the thumb still starts at 1, and the value stays 40 instead of falling to
    // an end of the range.
    userPass(root, 300, 60, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(sliderGetValue(stuck), 40);
    userPass(root, 300, 60, 0);
    EXPECT_EQ(thumbPos(stuck), 1);
}

TEST_F(SliderTest, TheSettersClampAndRedrawWithoutAReport) {
    // The value 40 is above the new range and becomes 20, its maximum, so the thumb goes to the
    // far end at 188.
    sliderSetRange(across, 10, 20);
    EXPECT_EQ(sliderGetValue(across), 20);
    EXPECT_EQ(thumbPos(across), 188);
    // With both ends at 30 there is only one value, and the thumb rests at the start, although 30
    // is the maximum too.
    sliderSetRange(across, 30, 5);  // the maximum rises to the minimum
    EXPECT_EQ(across->params[SLIDER_MAXIMUM], 30);
    EXPECT_EQ(sliderGetValue(across), 30);
    EXPECT_EQ(thumbPos(across), 1);
    // Widening the range again does not bring an old value back, so the value is set anew below.
    sliderSetRange(across, 0, 100);
    sliderSetValue(across, 41);
    EXPECT_EQ(thumbPos(across), 78);  // nearest(41 / 100 * 187 + 1) = 77.67
    EXPECT_TRUE(looksLike(
        across, [&] { expectedSlider(across, 78, false, false); }, PAPER));
    // A pass without button or key would deliver a waiting report, as the release does after a
    // page jump; none may have been left by the setters.
    at(across, 300, 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    // The answer -1 accepts the focus, and the flag is set by the event itself. After the blur the
    // picture must be the one from before, without the focus mark.
    EXPECT_EQ(gadgetCallEvent(across, EVENT_FOCUS), -1);
    EXPECT_EQ(across->params[SLIDER_FOCUSED], 1);
    EXPECT_EQ(gadgetCallEvent(across, EVENT_BLUR), 0);
    EXPECT_TRUE(looksLike(
        across, [&] { expectedSlider(across, 78, false, false); }, PAPER));
}
