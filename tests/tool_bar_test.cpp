// The tool bar: its buttons where the header's formula puts them, grooves and all, which
// button a click reports, the most it holds, and that a move takes the buttons along.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>
#include <bevel/widgets/icon_button.h>
#include <bevel/widgets/tool_bar.h>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

TEST_F(WidgetTest, AToolBarPlacesItsButtonsAndReportsWhichWasClicked) {
    Gadget* bar = toolBarCreate(root, 10, 40, 400);
    ASSERT_NE(bar, nullptr);
    gadgetActivate(bar);
    Gadget* made[TOOL_BAR_BUTTONS] = {};
    for (int32_t i = 0; i < TOOL_BAR_BUTTONS; ++i) {
        if (i == 2 || i == 3) toolBarAddSeparator(bar);  // grooves before the third and fourth
        made[i] = toolBarAddButton(bar, nullptr, i == 5 ? 1 : 0, "tip " + std::to_string(i));
        ASSERT_NE(made[i], nullptr);
        EXPECT_EQ(made[i]->state, STATE_ACTIVE);
    }
    EXPECT_EQ(toolBarAddButton(bar, nullptr, 0, "one too many"), nullptr);  // full
    const int32_t separatorsBefore[TOOL_BAR_BUTTONS] = {0, 0, 1, 2, 2, 2, 2, 2};
    for (int32_t i = 0; i < TOOL_BAR_BUTTONS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toolBarButton(bar, i + 1), made[i]);
        EXPECT_EQ(made[i]->x, 10 + 4 + 26 * i + 10 * separatorsBefore[i]);
        EXPECT_EQ(made[i]->y, 42);
        EXPECT_EQ(iconButtonTip(made[i]), "tip " + std::to_string(i));
    }
    EXPECT_EQ(toolBarButton(bar, 0), nullptr);
    EXPECT_EQ(toolBarButton(bar, TOOL_BAR_BUTTONS + 1), nullptr);
    EXPECT_EQ(gadgetNaturalSize(bar).width, made[7]->x + ICON_BUTTON_SIZE + 4 - 10);
    EXPECT_EQ(gadgetNaturalSize(bar).height, TOOL_BAR_HEIGHT);
    // the groove before the third: dark and light beside each other, not the face
    const int32_t groove = made[2]->x - 6;
    EXPECT_NE(getPixel(groove, 50) & 0xFFFFFF, getPixel(groove + 1, 50) & 0xFFFFFF);

    for (int32_t i : {0, 3, 5, 7}) {
        SCOPED_TRACE(i);
        pass(made[i]->x + 10, made[i]->y + 10, MOUSE_LEFT);
        pass(made[i]->x + 10, made[i]->y + 10, 0);
        EXPECT_EQ(root->changedGadget, bar);
        EXPECT_EQ(toolBarClicked(bar), i + 1);
    }
    pass(395, 45, MOUSE_LEFT);  // past the last button: nothing
    pass(395, 45, 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(toolBarClicked(bar), 0);

    gadgetSetBounds(bar, 20, 100, 380, 60);
    EXPECT_EQ(bar->height, TOOL_BAR_HEIGHT);
    EXPECT_EQ(made[3]->x, 20 + 4 + 26 * 3 + 10 * 2);
    EXPECT_EQ(made[3]->y, 102);
}

}  // namespace
