// Labels: the size from the text, the three alignments framed and not against the header's
// formula, a new text replacing the old, and the pointer passing through to what lies under.
#include <bevel/widgets/label.h>

#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/frames.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/push_button.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;

// The header's picture at fontHeight 16: the text `shown` placed `offset` pixels into the area.
void expectedLabel(const Gadget* l, bool framed, const std::string& shown, int32_t offset) {
    const int32_t inset = framed ? 3 : 0;
    if (framed) {
        drawFrame(l->x, l->y, l->width, l->height, 1);
        drawFilledBox(l->x + 1, l->y + 1, l->width - 2, l->height - 2, FACE);
    } else {
        drawFilledBox(l->x, l->y, l->width, l->height, FACE);
    }
    drawText(l->x + inset + offset, l->y + inset, shown, TEXT);
}

}  // namespace

TEST_F(WidgetTest, LabelSizeAndEveryLookFollowTheHeader) {
    fillRect(0, 0, 399, 299, PAPER);
    struct Case {
        const char* name;
        int32_t width;  // asked for
        std::string text;
        int32_t align, framed;
        int32_t wantWidth, wantHeight;
        std::string shown;
        int32_t offset;  // of the text in its area
    } cases[] = {
        {"own width", 0, "Hello", LABEL_LEFT, 0, 40, 16, "Hello", 0},
        {"own width, framed", -3, "Hello", LABEL_RIGHT, 1, 46, 22, "Hello", 0},
        {"left", 100, "Hello", LABEL_LEFT, 0, 100, 16, "Hello", 0},
        {"centred", 100, "Hello", LABEL_CENTRE, 0, 100, 16, "Hello", 30},
        {"centred, an odd spare", 99, "Hello", LABEL_CENTRE, 0, 99, 16, "Hello", 29},
        {"right", 100, "Hello", LABEL_RIGHT, 0, 100, 16, "Hello", 60},
        {"right, framed", 100, "Hello", LABEL_RIGHT, 1, 100, 22, "Hello", 54},
        {"an unknown alignment is left", 100, "Hello", 7, 1, 100, 22, "Hello", 0},
        {"cut to the width", 30, "Hello", LABEL_RIGHT, 0, 30, 16, "Hel", 6},
        {"cut inside the frame", 30, "Hello", LABEL_CENTRE, 1, 30, 22, "Hel", 0},
        {"empty", 50, "", LABEL_CENTRE, 1, 50, 22, "", 22},
    };
    int32_t y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* label = labelCreate(root, 10, y, c.width, c.text, c.align, c.framed);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->width, c.wantWidth);
        EXPECT_EQ(label->height, c.wantHeight);
        EXPECT_EQ(label->caption, c.text);
        gadgetActivate(label);
        EXPECT_TRUE(looksLike(
            label, [&] { expectedLabel(label, c.framed != 0, c.shown, c.offset); }, PAPER));
        gadgetDisable(label);
        EXPECT_TRUE(looksLike(
            label, [&] { expectedLabel(label, c.framed != 0, c.shown, c.offset); }, PAPER, true));
        gadgetHide(label);
        EXPECT_TRUE(boxIs(label, PAPER));
        y += 24;
    }
}

TEST_F(WidgetTest, ALabelsNewTextReplacesTheOld) {
    Gadget* label = labelCreate(root, 10, 10, 120, "a long first text", LABEL_LEFT, 0);
    ASSERT_NE(label, nullptr);
    gadgetActivate(label);
    gadgetSetCaption(label, "short");
    EXPECT_TRUE(looksLike(
        label, [&] { expectedLabel(label, false, "short", 0); }, FACE));
}

// A label lying over a button and over empty space: presses on it reach the button, or
// nothing, and leave the keyboard focus where it was.
TEST_F(WidgetTest, ThePointerPassesThroughALabel) {
    Gadget* label = labelCreate(root, 10, 10, 300, "over everything", LABEL_LEFT, 1);
    Gadget* button = pushButtonCreate(root, 20, 10, 0, "Go");
    Gadget* box = checkBoxCreate(root, 10, 100, "Sound", 0);
    ASSERT_TRUE(label && button && box);
    gadgetActivateRange(label, box);
    EXPECT_EQ(label->images[IMAGE_SHAPE_MASK]->width, label->width);
    userClick(root, 15, 110);
    ASSERT_EQ(root->focusGadget, box);
    EXPECT_EQ(userClick(root, 200, 15), nullptr);  // on the label only
    EXPECT_EQ(root->pressedGadget, nullptr);
    EXPECT_EQ(root->focusGadget, box);
    userPass(root, 25, 15, MOUSE_LEFT);  // on the label over the button
    EXPECT_EQ(root->pressedGadget, button);
    userPass(root, 25, 15, 0);
    EXPECT_EQ(root->changedGadget, button);
    EXPECT_EQ(labelEvent(label, EVENT_PRESS), 0);
}
