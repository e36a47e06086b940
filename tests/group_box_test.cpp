// Group boxes: the groove and caption against the header's formula, the smallest sizes, and
// the pointer passing through to the gadgets inside, which may be made after the box.
#include <bevel/widgets/group_box.h>

#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/frames.h>
#include <bevel/widgets/push_button.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;

}  // namespace

TEST_F(WidgetTest, GroupBoxLooksFollowTheHeader) {
    fillRect(0, 0, 799, 599, PAPER);
    struct Case {
        const char* name;
        int32_t width, height;
        std::string caption;
        std::string shown;  // the caption as drawGroupBox gets it; "-" for no picture at all
    } cases[] = {
        {"a caption", 200, 100, "Choices", "Choices"},
        {"no caption", 200, 100, "", ""},
        {"a caption cut to the width", 50, 100, "Choices", "Choi"},  // (50 - 11) / 8 = 4
        {"German letters in the font's code page", 200, 100,
         "Gr\xF6\xDF"
         "e",
         "Gr\x94\xE1"
         "e"},
        {"the smallest that is drawn", 4, 12, "Choices", ""},
        {"too narrow", 3, 100, "Choices", "-"},
        {"too low", 200, 11, "Choices", "-"},
        {"nothing at all", -5, -5, "Choices", "-"},
    };
    int32_t x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* box = groupBoxCreate(root, x, 20, c.width, c.height, c.caption);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width, std::max(c.width, 0));
        EXPECT_EQ(box->height, std::max(c.height, 0));
        gadgetActivate(box);
        auto expected = [&] {
            if (c.shown != "-")
                drawGroupBox(box->x, box->y + 8, box->width, box->height - 8, c.shown);
        };
        EXPECT_TRUE(looksLike(box, expected, PAPER));
        if (c.shown != "-" && !c.shown.empty()) {
            EXPECT_EQ(getPixel(x + 8, 20), FACE);   // the caption's patch starts at the top row
            EXPECT_EQ(getPixel(x, 28), DARK_EDGE);  // the groove half a row below it
        }
        gadgetDisable(box);
        EXPECT_TRUE(looksLike(box, expected, PAPER, true));
        gadgetHide(box);
        EXPECT_TRUE(boxIs(box, PAPER));
        x += std::max(c.width, 0) + 10;
        if (x > 600) x = 10;
    }
}

TEST_F(WidgetTest, GadgetsInsideAGroupBoxTakeThePressesAndTheBoxNone) {
    Gadget* box = groupBoxCreate(root, 10, 10, 300, 200, "Buttons");
    Gadget* inside = pushButtonCreate(root, 30, 40, 0, "Inside");
    ASSERT_TRUE(box && inside);
    gadgetActivateRange(box, inside);
    EXPECT_EQ(userClick(root, 20, 100), nullptr);  // the box's empty face
    EXPECT_EQ(root->pressedGadget, nullptr);
    userPass(root, 40, 50, MOUSE_LEFT);
    EXPECT_EQ(root->pressedGadget, inside);
    EXPECT_EQ(root->focusGadget, inside);
    userPass(root, 40, 50, 0);
    EXPECT_EQ(root->changedGadget, inside);
    userClick(root, 20, 100);
    EXPECT_EQ(root->focusGadget, inside);  // a press on the box takes no focus away
    // hiding the box puts back all it covered, the face under the caption too
    gadgetHide(inside);
    gadgetHide(box);
    EXPECT_TRUE(boxIs(box, FACE));
    EXPECT_EQ(groupBoxEvent(box, EVENT_PRESS), 0);
}
