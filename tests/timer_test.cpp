// Timers on the virtual clock: each fires at its moment exactly, in order, once or with its
// rhythm; a program's timer calls its handler or ends a waiting poll, a gadget's sends
// EVENT_TIMER; handlers that stop and start timers, a pass that reported a change, an open
// menu, late passes and odd delays.
#include <bevel/gui/timer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <bevel/gui/menu.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

class TimerTest : public GuiTest {
protected:
    // Waiting polls until the clock reaches end (the pointer nudged there ends the last).
    void waitUntil(double end) {
        headlessAtMouse(end, 600, 470, 0);
        while (headlessNow() < end) {
            guiPoll(root, 1, 0);
            if (root->firedTimer != 0) returns.push_back({headlessNow(), root->firedTimer});
        }
    }
    std::vector<std::pair<double, int32_t>> returns;  // (when, firedTimer) of polls with one
};

// Each call a handler saw: when, and which timer.
std::vector<std::pair<double, int32_t>> calls;
void note(GuiContext*, int32_t timer, void*) { calls.push_back({headlessNow(), timer}); }

}  // namespace

TEST_F(TimerTest, AProgramsTimerEndsAWaitingPollAtItsMomentExactly) {
    const int32_t once = timerStart(root, 0.25, 0);
    const int32_t every = timerStart(root, 0.1, 0.3);
    ASSERT_GT(once, 0);
    ASSERT_GT(every, once);  // numbers are never reused
    EXPECT_TRUE(timerRunning(root, once));
    EXPECT_DOUBLE_EQ(timerNextMoment(root), 0.1);
    waitUntil(1.0);
    const std::vector<std::pair<double, int32_t>> want = {
        {0.1, every}, {0.25, once}, {0.4, every}, {0.7, every}, {1.0, every}};
    ASSERT_EQ(returns.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("return " + std::to_string(i + 1));
        EXPECT_EQ(std::llround(returns[i].first * 1e6), std::llround(want[i].first * 1e6));
        EXPECT_EQ(returns[i].second, want[i].second);
    }
    EXPECT_FALSE(timerRunning(root, once));  // a one-shot timer ends as it fires
    EXPECT_TRUE(timerStop(root, every));
    EXPECT_FALSE(timerStop(root, every));  // stopping it again, or an ended one, is harmless
    EXPECT_FALSE(timerStop(root, once));
    EXPECT_EQ(timerNextMoment(root), std::numeric_limits<double>::infinity());
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->firedTimer, 0);  // each call starts without one
}

// A poll that sleeps until something happens wakes for each moment and only for it: an idle
// program with a timer makes one wait a tick.
TEST_F(TimerTest, APollThatSleepsUntilInputWakesAtEachMomentAndNoMore) {
    guiSetWaitForInput(root, 1);
    calls.clear();
    const int32_t ticks = timerStart(root, 0.3, 0.3, note);
    const int32_t once = timerStart(root, 0.45, 0);
    const int64_t sleeps = headlessSleepCount(), waits = headlessWaitCount();
    guiPoll(root, 1, 0);  // ended by the one-shot timer, the tick at 0.3 called on the way
    EXPECT_EQ(root->firedTimer, once);
    EXPECT_EQ(std::llround(headlessNow() * 1e6), 450'000);
    headlessAtMouse(1.0, 5, 5, 0);  // then the pointer ends the next wait
    guiPoll(root, 1, 0);
    EXPECT_EQ(root->mouseX, 5);
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(std::llround(calls[i].first * 1e6), 300'000 * static_cast<int64_t>(i + 1)) << i;
        EXPECT_EQ(calls[i].second, ticks);
    }
    // a wait for each moment (0.3, 0.45, 0.6, 0.9) and the pointer, no millisecond passes
    EXPECT_EQ(headlessWaitCount() - waits, 5);
    EXPECT_EQ(headlessSleepCount(), sleeps);
}

TEST_F(TimerTest, AHandlerIsCalledInsideThePollAndKeepsTheWaitGoing) {
    calls.clear();
    int32_t ticks = timerStart(root, 0.05, 0.05, note);
    ASSERT_GT(ticks, 0);
    headlessAtMouse(0.2005, 10, 10, 0);
    guiPoll(root, 1, 0);  // one wait: the handler's calls do not end it, the pointer does
    EXPECT_EQ(headlessNow(), 0.201);
    const std::vector<std::pair<double, int32_t>> want = {
        {0.05, ticks}, {0.1, ticks}, {0.15, ticks}, {0.2, ticks}};
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(std::llround(calls[i].first * 1e6), std::llround(want[i].first * 1e6)) << i;
        EXPECT_EQ(calls[i].second, ticks);
    }
    EXPECT_EQ(root->firedTimer, ticks);  // the last timer fired in the call
}

TEST_F(TimerTest, AGadgetsTimerSendsItEventTimerAndReportsWhatItSays) {
    Gadget* quiet = probeActive(root, 0, 0, 100, 100);
    Gadget* loud = probeActive(root, 200, 0, 100, 100);
    probeLog.results[{loud, EVENT_TIMER}] = 1;
    int32_t firedWhileQuiet = -1;
    probeLog.hooks[quiet] = [&](Gadget* g, int32_t event) {
        if (event == EVENT_TIMER) firedWhileQuiet = g->context->firedTimer;
    };
    const int32_t q = timerStartEvent(quiet, 0.02, 0);
    const int32_t l = timerStartEvent(loud, 0.03, 0);
    headlessAtMouse(0.1, 50, 50, 0);
    guiPoll(root, 1, 0);  // the quiet one's event reports nothing: the wait goes on
    EXPECT_EQ(firedWhileQuiet, q);
    EXPECT_EQ(headlessNow(), 0.03);
    EXPECT_EQ(root->changedGadget, loud);
    EXPECT_EQ(root->firedTimer, l);
    EXPECT_EQ(probeLog.events(quiet), (std::vector<int32_t>{EVENT_TIMER}));
    EXPECT_EQ(probeLog.events(loud), (std::vector<int32_t>{EVENT_TIMER}));

    // timerStopGadget ends that gadget's timers only
    const int32_t a = timerStartEvent(quiet, 1, 1), b = timerStartEvent(quiet, 2, 0);
    const int32_t c = timerStartEvent(loud, 1, 0);
    timerStopGadget(quiet);
    EXPECT_FALSE(timerRunning(root, a) || timerRunning(root, b));
    EXPECT_TRUE(timerRunning(root, c));
}

// Due together: earliest moment first, ties in the order started; a reporting timer ends the
// pass and the next pass fires the rest; handlers may stop or start timers as they run.
TEST_F(TimerTest, DueTimersFireInOrderAndHandlersMayChangeTheList) {
    calls.clear();
    static int32_t victim = 0;
    static int32_t started = 0;
    const int32_t first = timerStart(root, 0.010, 0, note);
    const int32_t second = timerStart(root, 0.005, 0, note);
    const int32_t stopper =
        timerStart(root, 0.010, 0, [](GuiContext* context, int32_t timer, void*) {
            calls.push_back({headlessNow(), timer});
            timerStop(context, victim);                 // one still due in this pass
            started = timerStart(context, 0, 0, note);  // due now: fires next pass
        });
    victim = timerStart(root, 0.010, 0, note);
    const int32_t report = timerStart(root, 0.008, 0);  // no handler: reports
    sleepMs(20);                                        // a late pass: all five are due
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->firedTimer, report);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, second);  // 5 ms, before the report at 8 ms
    guiPoll(root, -1, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].second, first);
    EXPECT_EQ(calls[2].second, stopper);
    EXPECT_FALSE(timerRunning(root, victim));
    EXPECT_TRUE(timerRunning(root, started));
    guiPoll(root, -1, 0);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].second, started);
    EXPECT_EQ(root->firstTimer, nullptr);
}

TEST_F(TimerTest, APeriodicTimerKeepsItsRhythmAndDropsMomentsItMissed) {
    calls.clear();
    const int32_t ticks = timerStart(root, 0.1, 0.1, note);
    sleepMs(350);
    guiPoll(root, -1, 0);  // three moments passed: it fires once
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(timerNextMoment(root), 0.4);
    sleepMs(40);  // 0.39: not yet
    guiPoll(root, -1, 0);
    EXPECT_EQ(calls.size(), 1u);
    sleepMs(15);  // 0.405: fired late, yet the next moment stays on the rhythm
    guiPoll(root, -1, 0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(timerNextMoment(root), 0.5);
    EXPECT_TRUE(timerRunning(root, ticks));
}

TEST_F(TimerTest, AReportedChangeOrAnOpenMenuHoldsTheGadgetsTimersBack) {
    Gadget* button = probeActive(root, 0, 100, 100, 100);
    Gadget* waiting = probeActive(root, 200, 100, 100, 100);
    probeLog.results[{button, EVENT_PRESS}] = 1;
    probeLog.results[{waiting, EVENT_TIMER}] = 1;
    timerStartEvent(waiting, 0, 0);
    pass(50, 150, MOUSE_LEFT);  // the press reports: the timer waits for the next pass
    EXPECT_EQ(root->changedGadget, button);
    EXPECT_TRUE(probeLog.events(waiting).empty());
    pass(50, 150, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, waiting);

    // a pull-down is open: the gadgets get nothing, their timers included; a program's fires
    Menu* menu = menuCreate("File", 0, 60, 20);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menuEntryCreate(menu, "Quit", 0, 20, 80, 20, 1, 1), nullptr);
    guiAddMenu(root, menu);
    guiSetMenusEnabled(root, 1);
    pass(10, 10, 0);
    pass(10, 10, MOUSE_LEFT);
    pass(10, 10, MOUSE_LEFT);  // it opens in the held pass after the press
    ASSERT_EQ(root->openMenu, menu);
    probeLog.calls.clear();
    const int32_t gadgets = timerStartEvent(waiting, 0, 0);
    const int32_t program = timerStart(root, 0, 0);
    pass(10, 10, MOUSE_LEFT);
    EXPECT_EQ(root->firedTimer, program);
    EXPECT_TRUE(timerRunning(root, gadgets));
    EXPECT_TRUE(probeLog.events(waiting).empty());
    pass(200, 300, 0);  // released off the menu: it closes, and the gadget's timer fires
    EXPECT_FALSE(timerRunning(root, gadgets));
    EXPECT_EQ(probeLog.events(waiting), (std::vector<int32_t>{EVENT_TIMER}));
}

// Moments in whole microseconds after the start; -1: none (the timer ended).
int64_t microsAfter(double moment, double start) {
    return std::isinf(moment) ? -1 : std::llround((moment - start) * 1e6);
}

TEST_F(TimerTest, OddDelaysAndPeriodsAreMadeSafe) {
    constexpr int64_t ENDED = -1;
    struct Case {
        const char* name;
        double delay, period;
        int64_t moment;     // the first moment, in microseconds after the start
        int64_t nextAfter;  // the one after the first fire
    } cases[] = {
        {"below 0", -5, 0, 0, ENDED},
        {"not a number", std::nan(""), std::nan(""), 0, ENDED},
        {"rounded to microseconds", 0.0000014, 0.0025004, 1, 2501},
        {"a period too short", 0, 1e-9, 0, 1000},
        {"a period below 0", 0.5, -1, 500000, ENDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiContext* context = guiContextCreate();
        ASSERT_NE(context, nullptr);
        const double start = headlessNow();
        ASSERT_GT(timerStart(context, c.delay, c.period), 0);
        EXPECT_EQ(microsAfter(timerNextMoment(context), start), c.moment);
        sleepMs(static_cast<int32_t>((c.moment + 999) / 1000));
        guiPoll(context, -1, 0);
        EXPECT_NE(context->firedTimer, 0);
        EXPECT_EQ(microsAfter(timerNextMoment(context), start), c.nextAfter);
        guiContextFree(context);  // frees the timers still running
    }
    // far away: the longest delay, at which the moment cannot overflow
    const double start = headlessNow();
    ASSERT_GT(timerStart(root, 1e300, 1e300), 0);
    EXPECT_DOUBLE_EQ(timerNextMoment(root), start + TIMER_MOST_SECONDS);
}
