// Timers when memory runs out: a start that cannot have its record gives 0 and leaves no timer
// behind, and every record a timer had is freed when it ends.
#include <bevel/gui/timer.h>

#include <gtest/gtest.h>

#include "kit/failing_allocator.h"
#include "kit/widget_screen.h"

using namespace bevel;

TEST_F(WidgetTest, RunningOutOfMemoryStartsNoTimer) {
    failNothrowAllocation(1);
    EXPECT_EQ(timerStart(root, 1, 0), 0);
    failNothrowAllocation(0);
    EXPECT_EQ(root->firstTimer, nullptr);
    Gadget* probe = gadgetNew(root, 0, 0, 10, 10);
    ASSERT_NE(probe, nullptr);
    gadgetRegister(probe, gadgetIgnore, nullptr, gadgetIgnore);
    failNothrowAllocation(1);
    EXPECT_EQ(timerStartEvent(probe, 1, 0), 0);
    failNothrowAllocation(0);
    EXPECT_EQ(root->firstTimer, nullptr);
    const long before = allocationsLive();
    EXPECT_GT(timerStart(root, 1, 1), 0);
    EXPECT_EQ(allocationsLive(), before + 1);
    timerStopAll(root);
    EXPECT_EQ(allocationsLive(), before);
}
