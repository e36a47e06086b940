// Progress bars: the filled width for every kind of value and maximum (the ends of 32 bits and
// a maximum of 0 among them), the picture against the header's formula, and the pointer
// passing through.
#include <bevel/widgets/progress_bar.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <bevel/draw/frames.h>
#include <bevel/widgets/push_button.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// Unlike the white of the bar's inside, so a missing frame or a bar left behind after hiding shows
// up in the comparisons.
constexpr Colour PAPER = 0xFF203040;
// Multiplying a value this large by a width of 200 does not fit in 32 bits, so the cases built on
// it need a wider intermediate result.
constexpr int32_t MOST = std::numeric_limits<int32_t>::max();

// Paints the expected picture with the display's own calls. Only the box comes from the gadget;
// the filled width and the text come from the caller, so a wrong calculation in the bar cannot
// confirm itself.
void expectedBar(const Gadget* b, int32_t filled, const std::string& percent) {
    drawFrame(b->x, b->y, b->width, b->height, 1);
    drawFilledBox(b->x + 1, b->y + 1, b->width - 2, b->height - 2, WHITE);
    if (filled > 0) fillGradient(b->x + 1, b->y + 1, filled, b->height - 2, SELECTION);
    // Centred at 8 pixels a character: "40%" on a bar 202 wide starts (202 - 24) / 2 = 89 pixels
    // in.
    if (!percent.empty())
        drawText(b->x + (b->width - 8 * static_cast<int32_t>(percent.size())) / 2, b->y + 3,
                 percent, TEXT);
}

}  // namespace

// The fill is (width - 2) * value / maximum, rounded down: 200 * 2 / 3 gives 133. The maximum is
// limited to 0 or more before the value is limited to 0..maximum, so -7 and 5 end as 0 and 0.
TEST_F(WidgetTest, ProgressBarFillsTheShareOfItsWidthExactly) {
    fillRect(0, 0, 799, 599, PAPER);
    struct Case {
        const char* name;
        int32_t width, maximum, value;
        int32_t wantWidth, wantMaximum, wantValue, filled;
        std::string percent;  // as drawn; "" when it does not fit
    } cases[] = {
        {"40 of 100", 202, 100, 40, 202, 100, 40, 80, "40%"},
        {"empty", 202, 100, 0, 202, 100, 0, 0, "0%"},
        {"full", 202, 100, 100, 202, 100, 100, 200, "100%"},
        {"a third, rounded down", 202, 3, 1, 202, 3, 1, 66, "33%"},
        {"two thirds, rounded down", 202, 3, 2, 202, 3, 2, 133, "66%"},
        {"a value above the maximum is the maximum", 202, 10, 50, 202, 10, 10, 200, "100%"},
        {"a value below 0 is 0", 202, 10, -5, 202, 10, 0, 0, "0%"},
        {"a maximum of 0: empty, no division", 202, 0, 5, 202, 0, 0, 0, "0%"},
        {"a maximum below 0 is 0", 202, -7, 5, 202, 0, 0, 0, "0%"},
        {"the ends of 32 bits", 202, MOST, MOST - 1, 202, MOST, MOST - 1, 199, "99%"},
        {"one short of full at 32 bits", 2002, MOST, MOST - 1, 2002, MOST, MOST - 1, 1999, "99%"},
        {"too narrow for the percentage", 20, 100, 100, 20, 100, 100, 18, ""},
        {"zero width is the frame alone", 0, 100, 50, 2, 100, 50, 0, ""},
    };
    int32_t y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* bar = progressBarCreate(root, 10, y, c.width, c.maximum, c.value, 1);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->width, c.wantWidth);
        EXPECT_EQ(bar->height, 22);  // fontHeight + 6
        EXPECT_EQ(bar->params[PROGRESS_BAR_MAXIMUM], c.wantMaximum);
        EXPECT_EQ(progressBarGetValue(bar), c.wantValue);
        EXPECT_EQ(progressBarFilledWidth(bar), c.filled);
        gadgetActivate(bar);
        // The bar of 2002 pixels is wider than the screen, so only its numbers are checked.
        if (c.wantWidth <= 800) {
            EXPECT_TRUE(looksLike(
                bar, [&] { expectedBar(bar, c.filled, c.percent); }, PAPER));
            // the last filled column and the first white one
            if (c.filled > 0) {
                // The inside starts at x 11, so a fill of 80 covers 11 to 90, and 10 + filled is
                // its last column.
                EXPECT_NE(getPixel(10 + c.filled, y + 10), WHITE);
            }
            // A full bar has no white column left; the next pixel would be the frame. The row y +
            // 1 lies above the text, which starts at y + 3.
            if (c.filled < c.wantWidth - 2) {
                EXPECT_EQ(getPixel(11 + c.filled, y + 1), WHITE);
            }
        }
        gadgetHide(bar);
        y += 26;
    }
}

TEST_F(WidgetTest, ProgressBarLooksAndSetters) {
    fillRect(0, 0, 399, 299, PAPER);
    // A width of 102 leaves 100 pixels inside, so each filled width below reads as a percentage:
    // 10 of 50 gives 20.
    Gadget* bar = progressBarCreate(root, 20, 20, 102, 50, 10, 0);
    ASSERT_NE(bar, nullptr);
    gadgetActivate(bar);
    EXPECT_TRUE(looksLike(
        bar, [&] { expectedBar(bar, 20, ""); }, PAPER));  // no percentage
    progressBarSetValue(bar, 60);
    EXPECT_EQ(progressBarGetValue(bar), 50);
    EXPECT_TRUE(looksLike(
        bar, [&] { expectedBar(bar, 100, ""); }, PAPER));
    progressBarSetMaximum(bar, 200);  // the value stays, the share shrinks
    EXPECT_EQ(progressBarGetValue(bar), 50);
    EXPECT_TRUE(looksLike(
        bar, [&] { expectedBar(bar, 25, ""); }, PAPER));
    progressBarSetMaximum(bar, 20);  // the value follows the maximum down
    EXPECT_EQ(progressBarGetValue(bar), 20);
    progressBarSetMaximum(bar, 0);
    EXPECT_EQ(progressBarGetValue(bar), 0);
    EXPECT_TRUE(looksLike(
        bar, [&] { expectedBar(bar, 0, ""); }, PAPER));
    // The maximum has to rise first: while it is 0, a value of 3 would be cut to 0.
    progressBarSetMaximum(bar, 4);
    progressBarSetValue(bar, 3);
    gadgetDisable(bar);
    EXPECT_TRUE(looksLike(
        bar, [&] { expectedBar(bar, 75, ""); }, PAPER, true));
    gadgetHide(bar);
    EXPECT_TRUE(boxIs(bar, PAPER));
}

TEST_F(WidgetTest, ThePointerPassesThroughAProgressBar) {
    // Both gadgets start at the same corner with the same width, so the click at (50, 15) falls
    // inside both.
    Gadget* bar = progressBarCreate(root, 10, 10, 200, 100, 50, 1);
    Gadget* button = pushButtonCreate(root, 10, 10, 200, "Under");
    ASSERT_TRUE(bar && button);
    gadgetActivateRange(bar, button);
    EXPECT_EQ(userClick(root, 50, 15), nullptr);  // the button reports on the release
    EXPECT_EQ(root->changedGadget, button);
    // Called directly, the bar's handler answers a press with 0, so it has no change to report.
    EXPECT_EQ(progressBarEvent(bar, EVENT_PRESS), 0);
}
