// A fixture for the widget tests: the demos' theme on an open 800 x 600 headless screen and a
// root context, driven one pass at a time or in waiting polls against the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>

#include "colours.h"
#include "user.h"

namespace bevel {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        ASSERT_TRUE(screenOpen(800, 600, 32));
        themeInit(1);
        root = guiContextCreate();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        guiContextFree(root);
        screenClose();
    }

    // One pass without sleeping, the pointer at (x, y) with the given buttons.
    void pass(int32_t x, int32_t y, int32_t buttons) { userPass(root, x, y, buttons); }
    // A press and release at (x, y); whether the gadget reported a change on the press.
    bool click(int32_t x, int32_t y) {
        pass(x, y, MOUSE_LEFT);
        bool changed = root->changedGadget != nullptr;
        pass(x, y, 0);
        pass(x, y, 0);
        return changed;
    }
    // Waiting polls, as a program's loop makes them, until the virtual clock reaches end
    // (a pointer nudge is scripted there so the last wait returns); the moments at which
    // gadget reported a change.
    std::vector<double> changesUntil(const Gadget* gadget, double end, int32_t nudgeX,
                                     int32_t nudgeY) {
        headlessAtMouse(end, nudgeX, nudgeY, 0);
        std::vector<double> at;
        while (headlessNow() < end) {
            guiPoll(root, 1, 0);
            if (root->changedGadget == gadget) at.push_back(headlessNow());
        }
        return at;
    }

    GuiContext* root = nullptr;
};

}  // namespace bevel
