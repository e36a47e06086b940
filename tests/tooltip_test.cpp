// Tooltips on the virtual clock: shown exactly when the pointer has rested for the delay, gone
// at the next movement, press or key with the screen put back, quiet after a press until the
// pointer leaves, the box kept on the screen, and never shown hidden or disabled.
#include <bevel/widgets/tooltip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/push_button.h>
#include "kit/kind_look.h"
#include "kit/user.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
const std::string TIP_TEXT = "Opens the folder";  // 16 cells: the box 136 x 20

void expectedTip(int32_t x, int32_t y, int32_t w, const std::string& text) {
    drawFilledBox(x, y, w, 20, theme.faceColour);
    drawBox(x, y, w, 20, theme.textColour);
    drawText(x + 4, y + 2, text, theme.textColour);
}

class TooltipTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        guiSetDesktopMode(root, 1);  // a waiting poll sleeps to the next moment
        button = pushButtonCreate(root, 100, 100, 0, "Open");
        ASSERT_NE(button, nullptr);
        gadgetActivate(button);
        tip = tooltipCreate(root, button, TIP_TEXT, 0.5);
        ASSERT_NE(tip, nullptr);
        gadgetActivate(tip);
        screenBefore = boxPixels(0, 0, 800, 600);
    }
    // Runs the program's waiting polls until the clock reaches end.
    void runUntil(double end) {
        headlessAtMouse(end, root->mouseX, root->mouseY, 0);
        while (headlessNow() < end) guiPoll(root, 1, 0);
    }
    // A check at that moment of the virtual clock.
    void checkAt(double seconds, std::function<void()> check) { headlessAt(seconds, check); }
    ::testing::AssertionResult shownAt(int32_t x, int32_t y, int32_t w, const std::string& text) {
        if (!tooltipIsShown(tip)) return ::testing::AssertionFailure() << "not shown";
        if (tip->x != x || tip->y != y || tip->width != w || tip->height != 20) {
            return ::testing::AssertionFailure()
                   << "box " << tip->x << "," << tip->y << " " << tip->width << "x" << tip->height;
        }
        return looksLike(
            tip, [&] { expectedTip(x, y, w, text); }, PAPER);
    }
    ::testing::AssertionResult gone() {
        if (tooltipIsShown(tip)) return ::testing::AssertionFailure() << "still shown";
        if (boxPixels(0, 0, 800, 600) != screenBefore) {
            return ::testing::AssertionFailure() << "the screen was not put back";
        }
        return ::testing::AssertionSuccess();
    }

    // Not shown, and where its box was (x, y, w x 20) the screen is as before.
    ::testing::AssertionResult goneFrom(int32_t x, int32_t y, int32_t w) {
        if (tooltipIsShown(tip)) return ::testing::AssertionFailure() << "still shown";
        for (int32_t r = y; r < y + 20; ++r) {
            const std::vector<Colour> row = boxPixels(x, r, w, 1);
            const auto from = screenBefore.begin() + r * 800 + x;
            if (!std::equal(row.begin(), row.end(), from)) {
                return ::testing::AssertionFailure() << "row " << r << " was not put back";
            }
        }
        return ::testing::AssertionSuccess();
    }

    Gadget* button = nullptr;
    Gadget* tip = nullptr;
    std::vector<Colour> screenBefore;
};

}  // namespace

TEST_F(TooltipTest, ShownAfterTheRestAndGoneAtTheNextMoveOrPress) {
    constexpr double EPSILON = 1e-6;    // the clock counts whole microseconds
    headlessAtMouse(0.1, 110, 105, 0);  // onto the button
    checkAt(0.6 - EPSILON, [&] { EXPECT_TRUE(gone()); });
    checkAt(0.6 + EPSILON, [&] { EXPECT_TRUE(shownAt(110, 125, 136, TIP_TEXT)); });
    headlessAtMouse(0.7, 112, 106, 0);  // a move on the button: gone, the rest starts anew
    checkAt(0.7 + EPSILON, [&] { EXPECT_TRUE(gone()); });
    checkAt(1.2 - EPSILON, [&] { EXPECT_TRUE(gone()); });
    checkAt(1.2 + EPSILON, [&] { EXPECT_TRUE(shownAt(112, 126, 136, TIP_TEXT)); });
    headlessAtMouse(1.3, 112, 106, MOUSE_LEFT);  // a press: gone, and quiet on the button
    headlessAtMouse(1.4, 112, 106, 0);
    headlessAtMouse(1.5, 114, 106, 0);
    checkAt(1.3 + EPSILON, [&] { EXPECT_TRUE(goneFrom(112, 126, 136)); });  // the button pressed
    checkAt(2.5, [&] { EXPECT_FALSE(tooltipIsShown(tip)); });
    headlessAtMouse(2.6, 600, 500, 0);  // off the button, and back: it comes again
    headlessAtMouse(2.7, 104, 104, 0);
    checkAt(3.2 - EPSILON, [&] { EXPECT_FALSE(tooltipIsShown(tip)); });
    checkAt(3.2 + EPSILON, [&] { EXPECT_TRUE(shownAt(104, 124, 136, TIP_TEXT)); });
    headlessAt(3.3, [] { headlessPushKey("x"); });                       // a key: gone
    checkAt(3.3 + 0.01, [&] { EXPECT_TRUE(goneFrom(104, 124, 136)); });  // the button focused
    runUntil(4.0);
    EXPECT_FALSE(tooltipIsShown(tip));
}

// Near the right and bottom edges the box moves left and above the pointer; a text wider
// than the screen is cut to the cells that fit. The target covers the whole screen.
TEST_F(TooltipTest, TheBoxNeverPassesTheScreensEdges) {
    Gadget* everywhere = gadgetNew(root, 0, 0, 800, 600);
    ASSERT_NE(everywhere, nullptr);
    gadgetRegister(everywhere, gadgetIgnore, nullptr, gadgetIgnore);
    gadgetActivate(everywhere);
    const std::string wide(120, 'w');  // 120 cells: cut to (800 - 8) / 8 = 99
    Gadget* wideTip = tooltipCreate(root, everywhere, TIP_TEXT, 0.25);
    ASSERT_NE(wideTip, nullptr);
    gadgetActivate(wideTip);
    tip = wideTip;
    struct Case {
        int32_t px, py, x, y;
    } cases[] = {
        {10, 10, 10, 30},   {700, 10, 664, 30},   {799, 10, 664, 30},   {10, 570, 10, 548},
        {10, 590, 10, 568}, {799, 599, 664, 577}, {664, 560, 664, 580},
    };
    double at = 0.0;
    for (const Case& c : cases) {
        headlessAtMouse(at += 1.0, c.px, c.py, 0);
        checkAt(at + 0.5, [c, this] {
            SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
            EXPECT_TRUE(shownAt(c.x, c.y, 136, TIP_TEXT));
        });
    }
    runUntil(at + 1.0);
    // the wide text, cut
    headlessAt(at + 1.5, [&] { gadgetSetCaption(wideTip, wide); });
    headlessAtMouse(at + 2.0, 300, 300, 0);
    checkAt(at + 2.5, [&] { EXPECT_TRUE(shownAt(0, 320, 800, std::string(99, 'w'))); });
    runUntil(at + 3.0);
    // disabled or hidden, it never shows
    for (void (*state)(Gadget*) : {gadgetDisable, gadgetHide}) {
        state(wideTip);
        headlessAtMouse(at += 5.0, 400, 400, 0);
        runUntil(at + 2.0);
        EXPECT_FALSE(tooltipIsShown(wideTip));
    }
}

// A text function gives each place its own words, asked as the delay ends; where it has none
// nothing shows.
TEST_F(TooltipTest, ATextFunctionNamesEachPlace) {
    tooltipSetTextFor(
        tip, [](void*, int32_t x, int32_t) -> std::string { return x < 120 ? "Left half" : ""; },
        nullptr);
    headlessAtMouse(0.1, 104, 104, 0);
    checkAt(0.6 + 1e-6, [&] { EXPECT_TRUE(shownAt(104, 124, 8 * 9 + 8, "Left half")); });
    headlessAtMouse(1.0, 130, 104, 0);
    checkAt(1.6, [&] { EXPECT_FALSE(tooltipIsShown(tip)); });
    runUntil(2.0);
}
