// Arrow buttons: the repeat timing against the virtual clock, the triangle's place raised and
// pressed for every direction and both sizes, and the hidden and disabled looks.
#include <bevel/widgets/arrow_button.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <bevel/draw/glyphs.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

std::string listTimes(const std::vector<double>& times) {
    std::string out;
    for (double t : times) out += std::to_string(t) + " ";
    return out;
}

// Decimal seconds are not exact in binary, so a repeat may come one pass (1 ms) after its
// interval.
void expectFastRepeats(const std::vector<double>& fires, size_t from) {
    for (size_t i = from; i < fires.size(); ++i) {
        double gap = fires[i] - fires[i - 1];
        EXPECT_TRUE(gap >= 0.050 - 1e-9 && gap <= 0.051 + 1e-9)
            << "gap before fire " << i << ": " << listTimes(fires);
    }
}

}  // namespace

class ArrowButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        button = arrowButtonCreate(root, 100, 100, ARROW_DOWN);
        ASSERT_NE(button, nullptr);
        gadgetActivate(button);
    }
    Gadget* button = nullptr;
};

// --- Repeat ---------------------------------------------------------------------------------

TEST_F(ArrowButtonTest, PressAndReleaseWithinTheDelayFiresOnce) {
    headlessAtMouse(0.010, 107, 107, MOUSE_LEFT);
    headlessAtMouse(0.790, 107, 107, 0);
    std::vector<double> fires = changesUntil(button, 2.0, 300, 300);
    ASSERT_EQ(fires.size(), 1u) << listTimes(fires);
    EXPECT_NEAR(fires[0], 0.010, 1e-9);
    EXPECT_EQ(button->params[ARROW_BUTTON_REPEAT_PHASE], REPEAT_IDLE);
    EXPECT_EQ(button->pressed, 0);
}

TEST_F(ArrowButtonTest, HoldingFiresOnThePressAfterTheDelayAndThenAtTheFastRate) {
    headlessAtMouse(0.010, 107, 107, MOUSE_LEFT);
    headlessAtMouse(1.010, 107, 107, 0);
    std::vector<double> fires = changesUntil(button, 2.0, 300, 300);
    // press at 0.010; the delay counts from the first hold event, one pass later; then
    // about every 0.05 s until the release at 1.010
    ASSERT_EQ(fires.size(), 5u) << listTimes(fires);
    EXPECT_NEAR(fires[0], 0.010, 1e-9);
    EXPECT_TRUE(fires[1] >= 0.811 - 1e-9 && fires[1] <= 0.812 + 1e-9) << listTimes(fires);
    expectFastRepeats(fires, 2);
}

TEST_F(ArrowButtonTest, DraggingOffSuspendsTheRepeatAndComingBackResumesIt) {
    headlessAtMouse(0.010, 107, 107, MOUSE_LEFT);
    headlessAtMouse(0.300, 300, 300, MOUSE_LEFT);  // off the button, still held
    headlessAtMouse(1.300, 107, 107, MOUSE_LEFT);  // back on: the delay has long passed
    headlessAtMouse(1.500, 107, 107, 0);
    std::vector<double> fires = changesUntil(button, 2.0, 300, 300);
    // nothing while off; the first hold event back on fires at once, then the fast rate
    ASSERT_EQ(fires.size(), 5u) << listTimes(fires);
    EXPECT_NEAR(fires[0], 0.010, 1e-9);
    EXPECT_NEAR(fires[1], 1.300, 1e-9);
    expectFastRepeats(fires, 2);
    EXPECT_EQ(button->pressed, 0);
}

// The real window's clock counts from the machine's start, so after days or weeks of uptime
// it reads in the hundreds of thousands or millions of seconds: the rate must not change.
TEST_F(ArrowButtonTest, HoldingRepeatsAtTheSameRateOnAClockFarFromZero) {
    for (double origin : {604800.0, 2000000.0}) {  // a week, about 23 days
        SCOPED_TRACE(std::to_string(origin));
        headlessAtMouse(origin + 0.010, 107, 107, MOUSE_LEFT);
        headlessAtMouse(origin + 1.010, 107, 107, 0);
        sleepMs(static_cast<int32_t>((origin - headlessNow()) * 1000));  // the clock jumps on
        std::vector<double> fires = changesUntil(button, origin + 2.0, 300, 300);
        ASSERT_EQ(fires.size(), 5u) << listTimes(fires);
        EXPECT_NEAR(fires[0], origin + 0.010, 1e-6);
        EXPECT_NEAR(fires[1], origin + 0.8115, 0.0006) << listTimes(fires);
        for (size_t i = 2; i < fires.size(); ++i) {
            EXPECT_NEAR(fires[i] - fires[i - 1], 0.0505, 0.0006) << listTimes(fires);
        }
    }
}

TEST_F(ArrowButtonTest, ReleasedOffTheButtonEndsThePressSequence) {
    headlessAtMouse(0.010, 107, 107, MOUSE_LEFT);
    headlessAtMouse(0.100, 300, 300, MOUSE_LEFT);
    headlessAtMouse(0.200, 300, 300, 0);
    changesUntil(button, 0.5, 310, 310);
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(button->params[ARROW_BUTTON_REPEAT_PHASE], REPEAT_IDLE);
    // the next press starts its delay afresh
    headlessAtMouse(1.000, 107, 107, MOUSE_LEFT);
    headlessAtMouse(1.500, 107, 107, 0);
    EXPECT_EQ(changesUntil(button, 2.0, 300, 300).size(), 1u);
}

// --- Drawing --------------------------------------------------------------------------------

struct ApexCase {
    bool small;
    int32_t direction;
    int32_t width, height;
    int32_t apexX, apexY;  // raised; pressed it moves one pixel the way it points
    int32_t stepX, stepY;
};

TEST_F(WidgetTest, ArrowButtonSizesAndTriangleApexRaisedAndPressed) {
    const ApexCase cases[] = {
        {false, ARROW_LEFT, 16, 15, 5, 7, -1, 0}, {false, ARROW_RIGHT, 16, 15, 9, 7, 1, 0},
        {false, ARROW_UP, 15, 16, 7, 5, 0, -1},   {false, ARROW_DOWN, 15, 16, 7, 9, 0, 1},
        {true, ARROW_LEFT, 10, 9, 3, 4, -1, 0},   {true, ARROW_RIGHT, 10, 9, 5, 4, 1, 0},
        {true, ARROW_UP, 9, 10, 4, 3, 0, -1},     {true, ARROW_DOWN, 9, 10, 4, 5, 0, 1},
    };
    int32_t x = 20;
    for (const ApexCase& c : cases) {
        SCOPED_TRACE(std::string(c.small ? "small " : "") + "direction " +
                     std::to_string(c.direction));
        Gadget* b = c.small ? smallArrowButtonCreate(root, x, 50, c.direction)
                            : arrowButtonCreate(root, x, 50, c.direction);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, c.width);
        EXPECT_EQ(b->height, c.height);
        gadgetActivate(b);
        int32_t ax = x + c.apexX, ay = 50 + c.apexY;
        EXPECT_EQ(getPixel(ax, ay), GLYPH);
        EXPECT_NE(getPixel(ax + c.stepX, ay + c.stepY), GLYPH);  // nothing beyond the apex
        EXPECT_EQ(getPixel(x, 50), DARK_EDGE);                   // the sunken frame
        gadgetSetPressed(b, 1);
        EXPECT_EQ(getPixel(ax + c.stepX, ay + c.stepY), GLYPH);
        EXPECT_NE(getPixel(ax + 2 * c.stepX, ay + 2 * c.stepY), GLYPH);
        x += 30;
    }
}

TEST_F(WidgetTest, ArrowButtonTriangleRowsPointDown) {
    Gadget* b = arrowButtonCreate(root, 40, 40, ARROW_DOWN);
    ASSERT_NE(b, nullptr);
    gadgetActivate(b);
    // rows y + 5 .. y + 9, row i from x + 3 + i to x + 11 - i
    for (int32_t i = 0; i <= 4; ++i) {
        for (int32_t c = 0; c < 15; ++c) {
            bool inside = c >= 3 + i && c <= 11 - i;
            EXPECT_EQ(getPixel(40 + c, 45 + i) == GLYPH, inside) << "row " << i << " col " << c;
        }
    }
}

// Hidden puts back what was under the gadget; disabled is the active picture faded towards
// it. Every simple kind draws through the same state handling; the arrow buttons stand here.
TEST_F(WidgetTest, ArrowButtonHiddenRestoresAndDisabledFades) {
    for (bool small : {false, true}) {
        SCOPED_TRACE(small ? "small" : "normal");
        fillRect(200, 200, 240, 240, 0xFFC02040);
        for (int32_t i = 0; i < 40; ++i) setPixel(200 + i, 200 + i, 0xFF10E010);  // a pattern
        Gadget* b = small ? smallArrowButtonCreate(root, 205, 207, ARROW_RIGHT)
                          : arrowButtonCreate(root, 205, 207, ARROW_RIGHT);
        ASSERT_NE(b, nullptr);
        std::vector<Colour> under, active;
        auto grab = [&](std::vector<Colour>& into) {
            into.clear();
            for (int32_t y = b->y; y < b->y + b->height; ++y)
                for (int32_t x = b->x; x < b->x + b->width; ++x) into.push_back(getPixel(x, y));
        };
        grab(under);
        gadgetActivate(b);
        grab(active);
        EXPECT_NE(active, under);
        gadgetDisable(b);
        std::vector<Colour> disabled;
        grab(disabled);
        for (size_t i = 0; i < active.size(); ++i) {
            ASSERT_EQ(disabled[i], fadedPixel(active[i], under[i], theme.fadeAlpha))
                << "pixel " << i;
        }
        gadgetHide(b);
        std::vector<Colour> hidden;
        grab(hidden);
        EXPECT_EQ(hidden, under);
    }
}

TEST_F(WidgetTest, ArrowButtonNeverTakesTheFocusAndANotifiedOneRedraws) {
    Gadget* b = arrowButtonCreate(root, 40, 40, ARROW_UP);
    ASSERT_NE(b, nullptr);
    gadgetActivate(b);
    pass(45, 45, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, b);
    EXPECT_EQ(root->focusGadget, nullptr);
    EXPECT_EQ(b->pressed, 1);
    EXPECT_EQ(getPixel(47, 44), GLYPH);  // pressed apex
    pass(45, 45, 0);
    EXPECT_EQ(root->changedGadget, nullptr);  // the release never fires
    fillRect(40, 40, 54, 55, 0xFF123456);
    gadgetNotifyChange(b);
    EXPECT_EQ(getPixel(47, 45), GLYPH);  // drawn again, raised
    EXPECT_EQ(getPixel(40, 40), DARK_EDGE);
}
