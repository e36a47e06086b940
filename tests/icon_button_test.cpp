// The icon button: its picture by the header's formulas (ink in the glyph colour, its own
// colours, no pixel where the icon has none, shifted a pixel while pressed), the click it
// reports on a release on it and not off it, and a toggle's value through clicks and the
// setter.
#include <gtest/gtest.h>

#include <cstdint>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/widgets/icon_button.h>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// ink in the top left corner, a red pixel beside it, no pixel elsewhere
const char* const CORNER[ICON_SIZE] = {"#r", "", "", "", "", "", "", "",
                                       "",   "", "", "", "", "", "", ""};

class IconButtonTest : public WidgetTest {
protected:
    void TearDown() override {
        imageDestroy(icon);
        WidgetTest::TearDown();
    }
    Image* icon = iconFromRows(CORNER);
};

TEST_F(IconButtonTest, DrawsItsIconOnTheFaceAndAPixelFurtherWhilePressed) {
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixels[0], 0x00000000u);
    EXPECT_EQ(icon->pixels[1], 0xFFD02020u);
    EXPECT_EQ(icon->pixels[2], MASK_COLOUR);
    Gadget* button = iconButtonCreate(root, 100, 50, icon, 0, "Plain");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width, ICON_BUTTON_SIZE);
    EXPECT_EQ(button->height, ICON_BUTTON_SIZE);
    gadgetActivate(button);
    const Colour face = getPixel(100 + 6, 50 + 6) & 0xFFFFFF;  // where the icon has no pixel
    EXPECT_EQ(getPixel(104, 54) & 0xFFFFFF, GLYPH & 0xFFFFFF);
    EXPECT_EQ(getPixel(105, 54) & 0xFFFFFF, 0xD02020u);
    EXPECT_NE(face, 0xD02020u);
    pass(110, 60, MOUSE_LEFT);  // held: the icon a pixel down and right
    EXPECT_EQ(getPixel(105, 55) & 0xFFFFFF, GLYPH & 0xFFFFFF);
    EXPECT_EQ(getPixel(106, 55) & 0xFFFFFF, 0xD02020u);
    pass(110, 60, 0);
    EXPECT_EQ(getPixel(104, 54) & 0xFFFFFF, GLYPH & 0xFFFFFF);
}

TEST_F(IconButtonTest, ReportsAReleaseOnItAndAToggleKeepsItsValue) {
    Gadget* plain = iconButtonCreate(root, 100, 50, icon, 0, "Plain");
    Gadget* toggle = iconButtonCreate(root, 200, 50, icon, 1, "Toggle");
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    struct Step {
        const char* what;
        Gadget* button;
        int32_t x, y;      // where the press goes
        int32_t releaseX;  // where the release comes
        bool reported;
        int32_t toggleValue;  // after it
    } steps[] = {
        {"a click on the plain one", plain, 110, 60, 110, true, 0},
        {"a press on it let go elsewhere", plain, 110, 60, 400, false, 0},
        {"a click on the toggle: on", toggle, 210, 60, 210, true, 1},
        {"again: off", toggle, 210, 60, 210, true, 0},
        {"a press on it let go elsewhere", toggle, 210, 60, 400, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pass(s.x, s.y, MOUSE_LEFT);
        pass(s.releaseX, s.y, MOUSE_LEFT);
        pass(s.releaseX, s.y, 0);
        EXPECT_EQ(root->changedGadget == s.button, s.reported);
        EXPECT_EQ(iconButtonGetValue(toggle), s.toggleValue);
        EXPECT_EQ(iconButtonGetValue(plain), 0);
    }
    // on: drawn pressed, the icon shifted, until the setter turns it off
    iconButtonSetValue(toggle, 1);
    EXPECT_EQ(getPixel(205, 55) & 0xFFFFFF, GLYPH & 0xFFFFFF);
    iconButtonSetValue(toggle, 0);
    EXPECT_EQ(getPixel(204, 54) & 0xFFFFFF, GLYPH & 0xFFFFFF);
    iconButtonSetValue(plain, 1);
    EXPECT_EQ(iconButtonGetValue(plain), 0);
}

}  // namespace
