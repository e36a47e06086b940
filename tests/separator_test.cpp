// Separators: the three styles against the header's formula, their sizes and the lengths
// that draw nothing, and the pointer passing through.
#include <bevel/widgets/separator.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <bevel/draw/frames.h>
#include <bevel/widgets/push_button.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// An opaque colour laid under the separators, so a pixel that was never drawn on, or was restored
// by hiding, can be told from a drawn one.
constexpr Colour PAPER = 0xFF203040;

}  // namespace

TEST_F(WidgetTest, SeparatorStylesAndSizesFollowTheHeader) {
    fillRect(0, 0, 799, 599, PAPER);
    struct Case {
        const char* name;
        int32_t length, style;
        int32_t width, height, drawnStyle;
    } cases[] = {
        {"across", 100, SEPARATOR_ACROSS, 100, 2, SEPARATOR_ACROSS},
        {"down", 100, SEPARATOR_DOWN, 2, 100, SEPARATOR_DOWN},
        {"etched", 100, SEPARATOR_ETCHED, 100, 2, SEPARATOR_ETCHED},
        {"an unknown style lies across", 50, 9, 50, 2, SEPARATOR_ACROSS},
        {"one pixel", 1, SEPARATOR_ETCHED, 1, 2, SEPARATOR_ETCHED},
        {"length 0", 0, SEPARATOR_ETCHED, 0, 2, SEPARATOR_ETCHED},
        {"a negative length is 0", -7, SEPARATOR_DOWN, 2, 0, SEPARATOR_DOWN},
    };
    // Cases are stacked down the screen, each at its own y, because the gadgets of earlier cases
    // stay in root.
    int32_t y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* s = separatorCreate(root, 50, y, c.length, c.style);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        EXPECT_EQ(s->params[SEPARATOR_STYLE], c.drawnStyle);
        gadgetActivate(s);
        if (c.width == 0 || c.height == 0) {
            // nothing drawn anywhere near, not even the two pixels of drawEtchedLine at 0
            for (int32_t py = y - 2; py < y + 4; ++py)
                for (int32_t px = 46; px < 54; ++px) EXPECT_EQ(getPixel(px, py), PAPER);
        } else {
            // The style that was asked for plays no part here: style 9 is stored as
            // SEPARATOR_ACROSS, so its picture is drawSeparator with direction 0.
            std::function<void()> expected = [&] {
                if (c.drawnStyle == SEPARATOR_ETCHED) drawEtchedLine(50, s->y, c.length);
                else drawSeparator(50, s->y, c.length, c.drawnStyle == SEPARATOR_DOWN ? 1 : 0);
            };
            EXPECT_TRUE(looksLike(s, expected, PAPER));
            EXPECT_EQ(getPixel(50, y), DARK_EDGE);
            gadgetDisable(s);
            EXPECT_TRUE(looksLike(s, expected, PAPER, true));
            // Hiding comes last, since the looks above need the separator on screen; afterwards
            // its box must be plain paper again.
            gadgetHide(s);
            EXPECT_TRUE(boxIs(s, PAPER));
        }
        // The gap of 6 keeps neighbours out of the block tested for length 0, which starts two
        // rows above y. The separator down at y 18 is 100 high, so the next one starts at 124.
        y += c.height + 6;
    }
}

TEST_F(WidgetTest, ThePointerPassesThroughASeparator) {
    Gadget* s = separatorCreate(root, 10, 20, 100, SEPARATOR_ACROSS);
    Gadget* button = pushButtonCreate(root, 10, 10, 100, "Under");
    ASSERT_TRUE(s && button);
    gadgetActivateRange(s, button);
    // The separator covers rows 20 and 21, inside the button's area, so this point lies on both
    // gadgets. The press and the release must both reach the button.
    userPass(root, 50, 20, MOUSE_LEFT);
    EXPECT_EQ(root->pressedGadget, button);
    userPass(root, 50, 20, 0);
    EXPECT_EQ(root->changedGadget, button);
    // Called directly, the handler answers a press with 0, which leaves the press to the gadget
    // beneath.
    EXPECT_EQ(separatorEvent(s, EVENT_PRESS), 0);
}
