// Scroll bars: the layout both ways, a step of one per arrow fire with repeats, nothing
// reported at the ends, page jumps and drags through the track, and the setters.
#include <bevel/widgets/scroll_bar.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/glyphs.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/scroll_track.h>
#include "kit/draws.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

struct Box {
    int32_t x, y, width, height;
};

Box boxOf(const Gadget* g) { return {g->x, g->y, g->width, g->height}; }

bool operator==(const Box& a, const Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ") " << b.width << " x " << b.height;
}

}  // namespace

TEST_F(WidgetTest, ScrollBarLayoutBothWays) {
    struct {
        int32_t vertical;
        Box bar, first, track, second;
        int32_t firstDirection, secondDirection;
    } cases[] = {
        {1,
         {160, 10, 15, 327},
         {160, 10, 15, 16},
         {160, 26, 15, 295},
         {160, 321, 15, 16},
         ARROW_UP,
         ARROW_DOWN},
        {0,
         {20, 400, 327, 15},
         {20, 400, 16, 15},
         {36, 400, 295, 15},
         {331, 400, 16, 15},
         ARROW_LEFT,
         ARROW_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "across");
        Gadget* bar = scrollBarCreate(root, c.bar.x, c.bar.y, 327, 1, 100, 1, 20, c.vertical);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->childContext, nullptr);
        EXPECT_EQ(boxOf(bar), c.bar);
        EXPECT_EQ(boxOf(bar->children[SCROLL_BAR_FIRST_ARROW]), c.first);
        EXPECT_EQ(boxOf(bar->children[SCROLL_BAR_TRACK]), c.track);
        EXPECT_EQ(boxOf(bar->children[SCROLL_BAR_SECOND_ARROW]), c.second);
        EXPECT_EQ(bar->children[SCROLL_BAR_FIRST_ARROW]->params[ARROW_BUTTON_DIRECTION],
                  c.firstDirection);
        EXPECT_EQ(bar->children[SCROLL_BAR_SECOND_ARROW]->params[ARROW_BUTTON_DIRECTION],
                  c.secondDirection);
        EXPECT_EQ(bar->children[SCROLL_BAR_TRACK]->params[SCROLL_TRACK_VERTICAL], c.vertical);
        // registered in the child context in slot order
        EXPECT_EQ(bar->childContext->firstGadget, bar->children[SCROLL_BAR_FIRST_ARROW]);
        EXPECT_EQ(bar->children[SCROLL_BAR_FIRST_ARROW]->next, bar->children[SCROLL_BAR_TRACK]);
        EXPECT_EQ(bar->children[SCROLL_BAR_TRACK]->next, bar->children[SCROLL_BAR_SECOND_ARROW]);
        EXPECT_EQ(bar->children[SCROLL_BAR_SECOND_ARROW]->next, nullptr);
        EXPECT_EQ(bar->params[SCROLL_BAR_POSITION], 1);
    }
}

class ScrollBarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        bar = scrollBarCreate(root, 160, 10, 327, 1, 25, 1, 20, 1);  // values 1 .. 6
        ASSERT_NE(bar, nullptr);
        gadgetActivate(bar);
    }
    int32_t value() const { return scrollBarGetValue(bar); }
    Gadget* bar = nullptr;
};

TEST_F(ScrollBarTest, EachArrowFireIsOneStepAndTheEndsReportNothing) {
    // the up arrow at the minimum fires, but nothing moves
    EXPECT_FALSE(click(167, 15));
    EXPECT_EQ(value(), 1);
    EXPECT_TRUE(click(167, 325));
    EXPECT_EQ(value(), 2);
    EXPECT_EQ(bar->params[SCROLL_BAR_POSITION], 2);
    // the thumb is drawn at its new place: nearest(1 / 5 x 59 + 1) = 13 down the track
    EXPECT_EQ(getPixel(161, 26 + 12), TROUGH);
    EXPECT_EQ(getPixel(161, 26 + 13), LIGHT_EDGE);
    EXPECT_TRUE(click(167, 15));
    EXPECT_EQ(value(), 1);
    // holding the down arrow: one on the press, one after the delay, then the fast rate
    // until the last value, 6; after that nothing more is reported
    headlessAtMouse(headlessNow() + 0.010, 167, 325, MOUSE_LEFT);
    double pressAt = headlessNow() + 0.010;
    headlessAtMouse(pressAt + 1.5, 167, 325, 0);
    std::vector<double> changes = changesUntil(bar, pressAt + 2.0, 400, 400);
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_NEAR(changes[0], pressAt, 1e-9);
    EXPECT_NEAR(changes[1], pressAt + 0.801, 0.0011);
    EXPECT_NEAR(changes[4], pressAt + 0.951, 0.004);
    EXPECT_EQ(value(), 6);
    EXPECT_EQ(bar->children[SCROLL_BAR_SECOND_ARROW]->pressed, 0);
}

TEST_F(ScrollBarTest, TroughJumpsAPageAndTheThumbDrags) {
    Gadget* track = bar->children[SCROLL_BAR_TRACK];
    // page 20 over values 1 .. 6: one jump goes to the end; the next one is no change
    EXPECT_TRUE(click(167, 300));
    EXPECT_EQ(value(), 6);
    EXPECT_FALSE(click(167, 300));
    EXPECT_TRUE(click(167, 30));
    EXPECT_EQ(value(), 1);
    // the thumb: 234 of 293 pixels, travel 59; drag it 30 pixels down
    ASSERT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], 234);
    pass(167, 100, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, nullptr);  // taking hold changes nothing
    pass(167, 130, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, bar);
    EXPECT_EQ(value(), 4);  // nearest(30 x 5 / 59) + 1
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 31);
    pass(500, 130, MOUSE_LEFT);  // off the bar: the drag goes on, nothing changes
    EXPECT_EQ(root->changedGadget, nullptr);
    pass(500, 131, MOUSE_LEFT);  // a pixel that changes no value
    EXPECT_EQ(root->changedGadget, nullptr);
    pass(500, 131, 0);
    EXPECT_EQ(track->pressed, 0);
    EXPECT_EQ(value(), 4);
}

// Each pass draws each part that changed once: a drag step that moves the value once, not
// by the thumb's move, the pressed look and the bar each; a page jump once, not by the track
// and again by the bar.
TEST_F(ScrollBarTest, EachPassDrawsEachChangedPartOnce) {
    Gadget* first = bar->children[SCROLL_BAR_FIRST_ARROW];
    Gadget* track = bar->children[SCROLL_BAR_TRACK];
    Gadget* second = bar->children[SCROLL_BAR_SECOND_ARROW];
    for (Gadget* part : {first, track, second}) drawWatch(part);
    const struct {
        const char* what;
        int32_t x, y, buttons;
        int32_t value;
        int firstDraws, trackDraws, secondDraws;
    } passes[] = {
        {"take hold of the thumb", 167, 100, MOUSE_LEFT, 1, 0, 1, 0},
        {"drag it 30 pixels down", 167, 130, MOUSE_LEFT, 4, 0, 1, 0},
        {"a pixel more, the same value", 500, 131, MOUSE_LEFT, 4, 0, 1, 0},
        {"let go", 500, 131, 0, 4, 0, 1, 0},
        {"nothing happens", 500, 131, 0, 4, 0, 0, 0},
        {"press the down arrow", 167, 325, MOUSE_LEFT, 5, 0, 1, 1},
        {"let go of it", 167, 325, 0, 5, 0, 0, 1},
        {"press the trough below the thumb", 167, 318, MOUSE_LEFT, 6, 0, 1, 0},
        {"let go of the trough", 167, 318, 0, 6, 0, 1, 0},
        {"press the up arrow", 167, 15, MOUSE_LEFT, 5, 1, 1, 0},
    };
    for (const auto& step : passes) {
        SCOPED_TRACE(step.what);
        drawCountReset();
        pass(step.x, step.y, step.buttons);
        EXPECT_EQ(value(), step.value);
        EXPECT_EQ(drawCount(first), step.firstDraws);
        EXPECT_EQ(drawCount(track), step.trackDraws);
        EXPECT_EQ(drawCount(second), step.secondDraws);
    }
    drawWatchEnd();
}

TEST_F(ScrollBarTest, SettersMoveTheTrackAloneAndThePositionCatchesUpLater) {
    Gadget* track = bar->children[SCROLL_BAR_TRACK];
    scrollBarSetRange(bar, 1, 100);  // page 20 kept: values 1 .. 81
    EXPECT_EQ(track->params[SCROLL_TRACK_RANGE], 80);
    EXPECT_EQ(track->params[SCROLL_TRACK_PAGE_SIZE], 20);
    scrollBarSetValue(bar, 50);
    EXPECT_EQ(value(), 50);
    EXPECT_EQ(bar->params[SCROLL_BAR_POSITION], 1);
    // the thumb was redrawn at its new place: nearest(49 / 80 x 234 + 1) = 144
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 144);
    EXPECT_EQ(getPixel(161, 26 + 143), TROUGH);
    EXPECT_EQ(getPixel(161, 26 + 144), LIGHT_EDGE);
    // the next press compares against the old position: a change of 50
    EXPECT_TRUE(click(167, 325));
    EXPECT_EQ(value(), 51);
    // so at the last value a press that cannot move it still reports the catch-up, once
    scrollBarSetValue(bar, 81);
    EXPECT_TRUE(click(167, 325));
    EXPECT_FALSE(click(167, 325));
    EXPECT_EQ(value(), 81);
    scrollBarSetRangeAndValue(bar, 1, 10, 9);  // the value is clamped by the new range
    EXPECT_EQ(value(), 1);
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], 293);
    scrollBarSetValue(bar, 7);
    EXPECT_EQ(value(), 1);
}

// The position a setter leaves behind: an arrow's step from a set value back to exactly that
// position is no change the bar reports, and yet the value moved, so the thumb must move too.
TEST_F(ScrollBarTest, AnArrowStepBackToTheLastReadPositionStillMovesTheThumb) {
    Gadget* track = bar->children[SCROLL_BAR_TRACK];
    scrollBarSetRange(bar, 1, 100);  // values 1 .. 81
    scrollBarSetValue(bar, 2);
    ASSERT_EQ(bar->params[SCROLL_BAR_POSITION], 1);  // as last read
    EXPECT_FALSE(click(167, 15));                    // the up arrow: 2 to 1, the old position
    EXPECT_EQ(value(), 1);
    ASSERT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 1);
    ASSERT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], 59);
    // drawn at the top of the trough again, not still from 4 down
    EXPECT_EQ(getPixel(161, 26 + 1), LIGHT_EDGE);
    EXPECT_EQ(getPixel(161, 26 + 1 + 59), TROUGH);
}

TEST_F(ScrollBarTest, KeysBlurAndIdleEventsDoNotPollTheParts) {
    for (int32_t event : {EVENT_NONE, EVENT_KEY, EVENT_BLUR}) {
        headlessSetMouse(167, 325, MOUSE_LEFT);
        EXPECT_EQ(scrollBarEvent(bar, event), 0);
        EXPECT_EQ(bar->childContext->leftButton, BUTTON_UP) << "event " << event;
    }
}

TEST_F(ScrollBarTest, HidingTheBarRestoresWhatWasUnderEachPart) {
    EXPECT_EQ(getPixel(160, 10), DARK_EDGE);
    gadgetHide(bar);
    for (int32_t y = 10; y < 337; ++y) {
        for (int32_t x = 160; x < 175; ++x) ASSERT_EQ(getPixel(x, y), FACE) << x << ", " << y;
    }
}
