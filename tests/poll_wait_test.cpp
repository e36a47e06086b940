// The waiting poll of a program that sleeps until something happens (desktop mode, or its own
// choice): it wakes for input, for the context's wakeAt and for a frame due on the display,
// keeps the held button's passes, and with every change kept no click is lost however fast.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

enum Waiting { PART, DESKTOP, OWN_CHOICE };

void setWaiting(GuiContext* root, Waiting waiting) {
    if (waiting == DESKTOP) guiSetDesktopMode(root, 1);
    if (waiting == OWN_CHOICE) guiSetWaitForInput(root, 1);
}

class PollWaitTest : public WidgetTest {
protected:
    void TearDown() override {
        guiSetDesktopMode(root, 0);  // the display's switches, for the next test
        WidgetTest::TearDown();
    }
};

// 2,000 clicks a millisecond apart, each press and release half a millisecond apart: in desktop
// mode every one reaches the check box, in order; the sampling of the Part programs keeps its
// rule of one reading a pass and loses most of them.
TEST_F(PollWaitTest, EveryClickReachesTheDispatchInDesktopModeHoweverFast) {
    struct Case {
        Waiting waiting;
        bool all;  // every click toggles the box
    } cases[] = {{DESKTOP, true}, {PART, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting == DESKTOP ? "desktop mode" : "the Part's sampling");
        headlessUse();
        ASSERT_TRUE(screenOpen(800, 600, 32));
        guiContextFree(root);
        root = guiContextCreate();
        Gadget* box = checkBoxCreate(root, 100, 100, "Sound", 0);
        ASSERT_NE(box, nullptr);
        gadgetActivate(box);
        setWaiting(root, c.waiting);
        constexpr int32_t CLICKS = 2000;
        for (int32_t i = 0; i < CLICKS; ++i) {
            headlessAtMouse(0.1 + 0.001 * i, 105, 108, MOUSE_LEFT);
            headlessAtMouse(0.1 + 0.001 * i + 0.0005, 105, 108, 0);
        }
        int32_t toggles = 0, value = 0;
        bool alternates = true;
        while (headlessPendingInput() && headlessNow() < 30) {
            guiPoll(root, 1, 1);
            if (root->changedGadget != box) continue;
            ++toggles;
            alternates &= checkBoxGetValue(box) != value;
            value = checkBoxGetValue(box);
        }
        if (c.all) {
            EXPECT_EQ(toggles, CLICKS);
            EXPECT_TRUE(alternates);
            EXPECT_EQ(checkBoxGetValue(box), 0) << "an even number of toggles";
        } else {
            EXPECT_LT(toggles, CLICKS / 2);
        }
        guiSetDesktopMode(root, 0);
    }
}

// With nothing to do the poll sleeps until the next input instead of waking every millisecond;
// the Part's poll sleeps its milliseconds. The key arrives at the same moment either way.
TEST_F(PollWaitTest, AWaitingPollSleepsUntilTheNextInput) {
    struct Case {
        const char* name;
        Waiting waiting;
        bool sleeps;  // in waitForInput, not in 1 ms steps
    } cases[] = {{"desktop mode", DESKTOP, true},
                 {"the program's choice", OWN_CHOICE, true},
                 {"the Part's poll", PART, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headlessUse();
        ASSERT_TRUE(screenOpen(800, 600, 32));
        guiContextFree(root);
        root = guiContextCreate();
        setWaiting(root, c.waiting);
        headlessAtKey(5.0, "a");
        guiPoll(root, 1, 1);
        EXPECT_EQ(root->key, "a");
        EXPECT_NEAR(headlessNow(), 5.0, 0.0015);
        if (c.sleeps) {
            EXPECT_EQ(headlessSleepCount(), 0);
            EXPECT_LE(headlessWaitCount(), 2);
        } else {
            EXPECT_GE(headlessSleepCount(), 5000);
            EXPECT_EQ(headlessWaitCount(), 0);
        }
        guiSetDesktopMode(root, 0);
        guiSetWaitForInput(root, 0);
    }
}

// wakeAt ends a wait with nothing else to do, once: the poll sets it back, and the next wait
// lasts till the input.
TEST_F(PollWaitTest, TheContextsWakeTimeEndsTheWaitOnce) {
    guiSetDesktopMode(root, 1);
    headlessAtKey(10.0, "k");
    guiWakeAt(root, 2.5);
    guiPoll(root, 1, 1);
    EXPECT_DOUBLE_EQ(headlessNow(), 2.5);
    EXPECT_EQ(root->keyCode, -1);
    EXPECT_EQ(root->wakeAt, 0.0);
    guiPoll(root, 1, 1);
    EXPECT_DOUBLE_EQ(headlessNow(), 10.0);
    EXPECT_EQ(root->key, "k");
}

// A held arrow button repeats on the timer while the poll sleeps between inputs: the passes
// go on every millisecond while a button is down, within a few milliseconds of the Part's.
TEST_F(PollWaitTest, AHeldArrowButtonRepeatsAsInThePartsPoll) {
    std::vector<double> moments[2];
    for (Waiting waiting : {PART, DESKTOP}) {
        headlessUse();
        ASSERT_TRUE(screenOpen(800, 600, 32));
        guiContextFree(root);
        root = guiContextCreate();
        Gadget* arrow = arrowButtonCreate(root, 100, 100, ARROW_UP);
        ASSERT_NE(arrow, nullptr);
        gadgetActivate(arrow);
        setWaiting(root, waiting);
        headlessAtMouse(0.2, 105, 105, MOUSE_LEFT);
        headlessAtMouse(1.6, 105, 105, 0);
        moments[waiting == DESKTOP] = changesUntil(arrow, 2.0, 300, 300);
        guiSetDesktopMode(root, 0);
    }
    EXPECT_GE(moments[0].size(), 10u);  // the press, then the repeats from 1.0 s on
    ASSERT_EQ(moments[1].size(), moments[0].size());
    for (size_t i = 0; i < moments[0].size(); ++i) {
        EXPECT_NEAR(moments[1][i], moments[0][i], 0.005) << "change " << i;
    }
}

// A frame held back for the display's next turn goes out at that turn, not with the next
// input, however long that takes.
TEST_F(PollWaitTest, AFrameHeldForTheDisplaysTurnIsShownWhileThePollSleeps) {
    headlessUse();
    headlessSetFrameInterval(0.02);
    ASSERT_TRUE(screenOpen(800, 600, 32));
    guiContextFree(root);
    root = guiContextCreate();
    guiSetDesktopMode(root, 1);
    fillRect(0, 0, 9, 9, 0xFF112233);  // shown at once: the first frame since the open
    fillRect(0, 0, 9, 9, 0xFF445566);  // held for the next turn
    Colour shownAtOne = 0;
    headlessAt(1.0, [&] { shownAtOne = headlessShownPixel(5, 5); });
    headlessAtKey(1.0, "x");
    guiPoll(root, 1, 1);
    EXPECT_EQ(shownAtOne & 0xFFFFFF, 0x445566u);
    EXPECT_EQ(root->key, "x");
}

// With nothing scripted and no wake time the program would wait for ever: the headless wait
// says so instead.
TEST_F(PollWaitTest, AWaitWithNothingLeftToComeStalls) {
    guiSetDesktopMode(root, 1);
    EXPECT_THROW(guiPoll(root, 1, 1), HeadlessStall);
}

}  // namespace
