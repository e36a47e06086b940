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

namespace bevel {

constexpr int32_t LEFT_BUTTON = 1;  // readMouse's bit for the left button

// Default theme shades at contrast 128, as the pictures use them.
constexpr Colour FACE = 0x00E8E8E8;        // faceColour, unshaded
constexpr Colour DARK_EDGE = 0xFF686868;   // shadeColour(face, -128)
constexpr Colour LIGHT_EDGE = 0xFFFFFFFF;  // shadeColour(face, 43)
constexpr Colour WHITE_FACE = 0x00FFFFFF;  // a list's interior
constexpr Colour SELECTION = 0x00337FFF;   // selectionColour
constexpr Colour TROUGH = 0xFFD3D3D3;      // shadeColour(face, -21)
constexpr Colour GLYPH = 0x00000000;       // glyphColour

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
    void pass(int32_t x, int32_t y, int32_t buttons) {
        headlessSetMouse(x, y, buttons);
        guiPoll(root, -1, 0);
    }
    // A press and release at (x, y); whether the gadget reported a change on the press.
    bool click(int32_t x, int32_t y) {
        pass(x, y, LEFT_BUTTON);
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
