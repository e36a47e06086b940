// menudemo end to end on the headless display: scripted clicks on the menu bar, and the lines
// the program writes for them.

#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/headless.h>
#include "menudemo.h"

#include "kit/user.h"

using namespace bevel;

namespace {

// The demo's layout: titles File 8-71, Edit 72-135, Help 136-199 on rows 0-19; entries 20
// rows high from row 22 (File: New, Open, Save; Edit: Cut, Copy, Paste (disabled)).
TEST(MenuDemo, ChosenEntriesAreWrittenAndTheDisabledOneIsNot) {
    headlessUse();
    // drag from the Edit title down to Copy
    headlessAtMouse(0.010, 100, 10, MOUSE_LEFT);
    headlessAtMouse(0.020, 100, 50, MOUSE_LEFT);
    headlessAtMouse(0.030, 100, 50, 0);
    // click File open, then click New
    headlessAtMouse(0.100, 30, 10, MOUSE_LEFT);
    headlessAtMouse(0.110, 30, 10, 0);
    headlessAtMouse(0.200, 30, 30, 0);
    headlessAtMouse(0.210, 30, 30, MOUSE_LEFT);
    headlessAtMouse(0.220, 30, 30, 0);
    // click Edit open, click the disabled Paste, then click outside to close
    headlessAtMouse(0.300, 100, 10, MOUSE_LEFT);
    headlessAtMouse(0.310, 100, 10, 0);
    headlessAtMouse(0.400, 100, 70, 0);
    headlessAtMouse(0.410, 100, 70, MOUSE_LEFT);
    headlessAtMouse(0.420, 100, 70, 0);
    headlessAtMouse(0.500, 300, 300, MOUSE_LEFT);
    headlessAtMouse(0.510, 300, 300, 0);
    // Help > About by one drag, then the close button
    headlessAtMouse(0.600, 150, 10, MOUSE_LEFT);
    headlessAtMouse(0.610, 150, 30, MOUSE_LEFT);
    headlessAtMouse(0.620, 150, 30, 0);
    headlessAtKey(0.700, CLOSE_KEY);

    const ProgramRun program = runCapturing(menuDemoRun);
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.err, "");
    EXPECT_EQ(program.out, "chosen: Copy 2 2\nchosen: New 1 1\nchosen: About 3 1\n");
    EXPECT_FALSE(headlessPendingInput());
}

}  // namespace
