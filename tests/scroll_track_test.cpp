// Scroll tracks: the thumb rule, value to thumb and thumb to value (exact, also where the
// products pass 32 bits), page jumps, dragging with its clamps, and the picture.
#include <bevel/widgets/scroll_track.h>

#include <gtest/gtest.h>

#include <string>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr int32_t KEEP = -999999;  // no scrollTrackSetValue in this row

struct TrackCase {
    const char* name;
    int32_t length, minimum, maximum, value, pageSize, vertical;
    int32_t setTo;  // KEEP, or a value for scrollTrackSetValue after creation
    int32_t range, thumbLength, thumbPos, valueAfter;
};

const TrackCase TRACK_CASES[] = {
    {"100 items, page 20", 295, 1, 100, 1, 20, 1, KEEP, 80, 59, 1, 1},
    {"value 81 is the last page", 295, 1, 100, 1, 20, 1, 81, 80, 59, 235, 81},
    {"value 41", 295, 1, 100, 1, 20, 1, 41, 80, 59, 118, 41},
    {"too large a value", 295, 1, 100, 1, 20, 1, 500, 80, 59, 235, 81},
    {"too small a value", 295, 1, 100, 1, 20, 1, -3, 80, 59, 1, 1},
    {"value clamped by the constructor", 295, 1, 100, 90, 20, 1, KEEP, 80, 59, 235, 81},
    {"lying across", 295, 1, 100, 41, 20, 0, KEEP, 80, 59, 118, 41},
    {"one line", 295, 1, 1, 5, 20, 1, KEEP, -19, 293, 1, 1},
    {"maximum below minimum", 295, 10, 5, 0, 20, 1, KEEP, -19, 293, 1, 10},
    {"computed thumb 0 becomes 8", 100, 1, 1000, 1, 1, 1, KEEP, 999, 8, 1, 1},
    {"computed thumb 5 becomes 8", 100, 1, 1000, 1, 56, 1, KEEP, 944, 8, 1, 1},
    {"computed thumb 6 stays", 100, 1, 1000, 1, 61, 1, KEEP, 939, 6, 1, 1},
    {"computed thumb 7 stays", 100, 1, 1000, 1, 71, 1, KEEP, 929, 7, 1, 1},
    // (length - 2) x pageSize = 2 999 800 000 passes 32 bits
    {"long track, half page", 30000, 1, 200000, 1, 100000, 1, KEEP, 100000, 14999, 1, 1},
    {"long track, half way: 7500.5 rounds to even", 30000, 1, 200000, 1, 100000, 1, 50001, 100000,
     14999, 7500, 50001},
    {"long track, last page", 30000, 1, 200000, 1, 100000, 1, 100001, 100000, 14999, 15000, 100001},
    // (value - minimum) x travel = 5 997 400 200 passes 32 bits
    {"long list, last page", 30000, 1, 200000, 1, 20, 1, 199981, 199980, 8, 29991, 199981},
    {"long list, middle", 30000, 1, 200000, 1, 20, 1, 100000, 199980, 8, 14997, 100000},
    {"thumb fills the trough, range 80", 10, 1, 100, 1, 20, 1, 50, 80, 8, 1, 50},
};

struct MoveCase {
    const char* name;
    int32_t length, maximum, pageSize;  // minimum 1, value 1, vertical
    int32_t position;
    int32_t thumbPos, value;
};

const MoveCase MOVE_CASES[] = {
    {"middle", 295, 100, 20, 118, 118, 41},
    {"one pixel on: same value", 295, 100, 20, 119, 119, 41},
    {"before the start", 295, 100, 20, -40, 1, 1},
    {"past the end", 295, 100, 20, 400, 235, 81},
    {"one past the last place", 295, 100, 20, 236, 235, 81},
    {"everything fits", 295, 10, 20, 50, 1, 1},
    // (thumbPos - 1) x range = 5 997 400 200 passes 32 bits
    {"long list, last place", 30000, 200000, 20, 29991, 29991, 199981},
    {"long list, middle", 30000, 200000, 20, 15000, 15000, 100018},
    {"long list, second place", 30000, 200000, 20, 2, 2, 8},
    {"thumb cannot move", 10, 100, 20, 5, 1, 1},
};

}  // namespace

TEST_F(WidgetTest, ScrollTrackValueAndThumbTable) {
    for (const TrackCase& c : TRACK_CASES) {
        SCOPED_TRACE(c.name);
        Gadget* track = scrollTrackCreate(root, 10, 10, c.length, c.minimum, c.maximum, c.value,
                                          c.pageSize, c.vertical);
        ASSERT_NE(track, nullptr);
        if (c.setTo != KEEP) scrollTrackSetValue(track, c.setTo);
        EXPECT_EQ(track->params[SCROLL_TRACK_RANGE], c.range);
        EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], c.thumbLength);
        EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], c.thumbPos);
        EXPECT_EQ(scrollTrackGetValue(track), c.valueAfter);
        EXPECT_EQ(track->width, c.vertical ? 15 : c.length);
        EXPECT_EQ(track->height, c.vertical ? c.length : 15);
        EXPECT_EQ(track->state, STATE_HIDDEN);
    }
}

TEST_F(WidgetTest, ScrollTrackMoveThumbTable) {
    for (const MoveCase& c : MOVE_CASES) {
        SCOPED_TRACE(c.name);
        Gadget* track = scrollTrackCreate(root, 10, 10, c.length, 1, c.maximum, 1, c.pageSize, 1);
        ASSERT_NE(track, nullptr);
        if (c.length == 10) scrollTrackSetValue(track, 50);  // the minimum must come back
        scrollTrackMoveThumb(track, c.position);
        EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], c.thumbPos);
        EXPECT_EQ(scrollTrackGetValue(track), c.value);
    }
}

TEST_F(WidgetTest, ScrollTrackSetRangeKeepsOrReplacesThePage) {
    Gadget* track = scrollTrackCreate(root, 10, 10, 295, 1, 100, 81, 20, 1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(scrollTrackGetLastVisible(track), 100);
    scrollTrackSetRange(track, 1, 50, 0);  // page kept; value pulled into 1 .. 31
    EXPECT_EQ(track->params[SCROLL_TRACK_PAGE_SIZE], 20);
    EXPECT_EQ(track->params[SCROLL_TRACK_RANGE], 30);
    EXPECT_EQ(scrollTrackGetValue(track), 31);
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], 117);  // nearest(293 x 20 / 50)
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 177);     // travel 176, at the end
    EXPECT_EQ(scrollTrackGetLastVisible(track), 50);
    scrollTrackSetRange(track, 5, 2, 10);  // new page; the maximum rises to the minimum
    EXPECT_EQ(track->params[SCROLL_TRACK_PAGE_SIZE], 10);
    EXPECT_EQ(track->params[SCROLL_TRACK_MAXIMUM], 5);
    EXPECT_EQ(track->params[SCROLL_TRACK_RANGE], -9);
    EXPECT_EQ(scrollTrackGetValue(track), 5);
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], 293);
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 1);
}

// --- Events ---------------------------------------------------------------------------------

class ScrollTrackTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        track = scrollTrackCreate(root, 100, 50, 295, 1, 100, 1, 20, 1);
        ASSERT_NE(track, nullptr);
        gadgetActivate(track);
    }
    // One pass with the pointer p pixels down the track (at column x); whether it reported.
    bool at(int32_t p, int32_t buttons, int32_t x = 107) {
        pass(x, 50 + p, buttons);
        return root->changedGadget == track;
    }
    int32_t value() const { return scrollTrackGetValue(track); }
    int32_t thumbPos() const { return track->params[SCROLL_TRACK_THUMB_POS]; }
    Gadget* track = nullptr;
};

TEST_F(ScrollTrackTest, TroughPressesJumpAPageAndReportEvenAtTheEnds) {
    EXPECT_TRUE(at(0, MOUSE_LEFT));  // before the thumb at the first page: no change
    EXPECT_EQ(value(), 1);
    at(0, 0);
    EXPECT_TRUE(at(200, MOUSE_LEFT));
    EXPECT_EQ(value(), 21);
    EXPECT_EQ(thumbPos(), 60);                  // nearest(20 / 80 x 234 + 1) = 59.5, to even
    EXPECT_EQ(getPixel(101, 50 + 59), TROUGH);  // and drawn there at once
    EXPECT_EQ(getPixel(101, 50 + 60), LIGHT_EDGE);
    EXPECT_FALSE(at(200, MOUSE_LEFT));  // holding does not repeat the jump
    EXPECT_EQ(value(), 21);
    at(200, 0);
    scrollTrackSetValue(track, 81);
    EXPECT_TRUE(at(294, MOUSE_LEFT));  // after the thumb at the last page: no change
    EXPECT_EQ(value(), 81);
    at(294, 0);
    EXPECT_EQ(track->pressed, 0);
}

// The thumb's first and last pixel take hold of it; the pixels just before and after jump.
TEST_F(ScrollTrackTest, PressesAtTheThumbsEdgesTakeHoldOrJump) {
    struct {
        int32_t value, p;  // thumb at 1 .. 59 for value 1, at 118 .. 176 for value 41
        bool onThumb;
        int32_t valueAfter;
    } rows[] = {{1, 1, true, 1},     {1, 59, true, 1},    {1, 60, false, 21},  {41, 117, false, 21},
                {41, 118, true, 41}, {41, 176, true, 41}, {41, 177, false, 61}};
    for (const auto& row : rows) {
        SCOPED_TRACE("value " + std::to_string(row.value) + ", p " + std::to_string(row.p));
        scrollTrackSetValue(track, row.value);
        EXPECT_TRUE(at(row.p, MOUSE_LEFT));
        EXPECT_EQ(track->params[SCROLL_TRACK_DRAGGING], row.onThumb ? 1 : 0);
        EXPECT_EQ(track->pressed, row.onThumb ? 1 : 0);
        EXPECT_EQ(value(), row.valueAfter);
        at(row.p, 0);
    }
}

TEST_F(ScrollTrackTest, DragFollowsThePointerAndStopsAtBothEnds) {
    EXPECT_TRUE(at(10, MOUSE_LEFT));  // on the thumb (1 .. 59), nine pixels into it
    EXPECT_EQ(track->params[SCROLL_TRACK_DRAGGING], 1);
    EXPECT_EQ(track->params[SCROLL_TRACK_GRAB_OFFSET], 9);
    EXPECT_EQ(track->pressed, 1);
    EXPECT_TRUE(at(10 + 117, MOUSE_LEFT));
    EXPECT_EQ(thumbPos(), 118);
    EXPECT_EQ(value(), 41);
    // one pixel on: the thumb moves and is drawn there, the value stays, nothing is reported
    EXPECT_FALSE(at(10 + 118, MOUSE_LEFT));
    EXPECT_EQ(thumbPos(), 119);
    EXPECT_EQ(value(), 41);
    EXPECT_EQ(getPixel(101, 50 + 118), TROUGH);
    EXPECT_EQ(getPixel(101, 50 + 119), 0xFFFAFFFFu);  // the held thumb's top edge
    // off the track sideways and far below: only the position along the track counts
    EXPECT_TRUE(at(540, MOUSE_LEFT, 400));
    EXPECT_EQ(thumbPos(), 235);
    EXPECT_EQ(value(), 81);
    EXPECT_TRUE(at(-49, MOUSE_LEFT, 400));
    EXPECT_EQ(thumbPos(), 1);
    EXPECT_EQ(value(), 1);
    EXPECT_FALSE(at(-49, 0, 400));  // released outside
    EXPECT_EQ(track->params[SCROLL_TRACK_DRAGGING], 0);
    EXPECT_EQ(track->pressed, 0);
    EXPECT_FALSE(at(-49, 0, 400));
}

TEST_F(WidgetTest, ScrollTrackWhoseThumbCannotMoveKeepsTheMinimumWhenDragged) {
    Gadget* track = scrollTrackCreate(root, 400, 50, 10, 1, 100, 50, 20, 1);
    ASSERT_NE(track, nullptr);
    gadgetActivate(track);
    ASSERT_EQ(track->params[SCROLL_TRACK_THUMB_LENGTH], 8);  // the whole trough, range 80
    pass(405, 53, MOUSE_LEFT);
    pass(405, 58, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, track);  // 50 became the minimum
    EXPECT_EQ(scrollTrackGetValue(track), 1);
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 1);
    pass(405, 20, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(scrollTrackGetValue(track), 1);
}

// --- Picture --------------------------------------------------------------------------------

TEST_F(ScrollTrackTest, FrameTroughAndThumbFaceRaisedAndHeld) {
    EXPECT_EQ(getPixel(100, 50), DARK_EDGE);
    EXPECT_EQ(getPixel(114, 50), FACE);        // top-right corner
    EXPECT_EQ(getPixel(114, 51), LIGHT_EDGE);  // right edge
    EXPECT_EQ(getPixel(105, 50 + 200), TROUGH);
    EXPECT_EQ(getPixel(101, 51), LIGHT_EDGE);   // thumb: shadeColour(button, 64)
    EXPECT_EQ(getPixel(102, 52), 0xFFE4F4FFu);  // first gradient row: button + 21
    EXPECT_EQ(getPixel(113, 52), 0xFF8F9FBFu);  // thumb's right edge: button - 64
    EXPECT_EQ(getPixel(105, 50 + 60), TROUGH);  // just after the 59-pixel thumb
    at(10, MOUSE_LEFT);                         // held: the darker thumb
    EXPECT_EQ(getPixel(102, 52), 0xFFCFDFFFu);  // (button - 21) + 21
    EXPECT_EQ(getPixel(113, 52), 0xFF7A8AAAu);  // (button - 21) - 64
    at(10, 0);                                  // let go: light again
    EXPECT_EQ(getPixel(102, 52), 0xFFE4F4FFu);
    EXPECT_EQ(getPixel(113, 52), 0xFF8F9FBFu);
}

// The trough's shade is contrast / 6 cut toward zero: at contrast 130 that is 21, where
// rounding would give 22.
TEST_F(WidgetTest, ScrollTrackTroughShadeIsTruncated) {
    theme.contrast = 130;
    Gadget* track = scrollTrackCreate(root, 100, 50, 295, 1, 100, 1, 20, 1);
    ASSERT_NE(track, nullptr);
    gadgetActivate(track);
    EXPECT_EQ(getPixel(105, 50 + 200), 0xFFD3D3D3u);
}

TEST_F(WidgetTest, ScrollTrackLyingAcrossDrawsItsThumbAlongX) {
    Gadget* track = scrollTrackCreate(root, 100, 300, 295, 1, 100, 41, 20, 0);
    ASSERT_NE(track, nullptr);
    gadgetActivate(track);
    EXPECT_EQ(getPixel(100 + 117, 305), TROUGH);
    EXPECT_EQ(getPixel(100 + 118, 305), LIGHT_EDGE);        // the thumb's left edge
    EXPECT_EQ(getPixel(100 + 118 + 58, 305), 0xFF8F9FBFu);  // its right edge
    EXPECT_EQ(getPixel(100 + 118 + 59, 305), TROUGH);
    pass(100 + 118 + 5, 305, MOUSE_LEFT);
    pass(100 + 118 + 5 + 20, 200, MOUSE_LEFT);  // dragged along x, pointer above the track
    EXPECT_EQ(root->changedGadget, track);
    EXPECT_EQ(track->params[SCROLL_TRACK_THUMB_POS], 138);
    EXPECT_EQ(scrollTrackGetValue(track), 48);  // nearest(137 x 80 / 234) + 1
}
