// The menu bar's look: where menuBarAddMenu and menuBarAddEntry put titles and entries, what a
// user sees while a pull-down is open, and the screen given back whole when it closes.

#include <gtest/gtest.h>

#include <vector>

#include <bevel/draw/theme.h>
#include <bevel/widgets/menu_bar.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

using MenuBarTest = WidgetTest;

TEST_F(MenuBarTest, TitlesAndEntriesTakeTheirPlaces) {
    Menu* file = menuBarAddMenu(root, "File", 8, 64);
    Menu* edit = menuBarAddMenu(root, "Edit", 72, 64);
    ASSERT_TRUE(file && edit);
    EXPECT_EQ(guiGetFirstMenu(root), file);
    EXPECT_EQ(guiGetLastMenu(root), edit);
    MenuEntry* save = menuBarAddEntry(file, "Save", 120, 1, 0);
    MenuEntry* quit = menuBarAddEntry(file, "Quit", 90, 2, 0);
    struct Row {
        const MenuEntry* entry;
        int32_t x, y, width, height, value1;
    } rows[] = {{save, 10, 22, 120, 20, 1}, {quit, 10, 42, 90, 20, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry->caption);
        EXPECT_EQ(r.entry->x, r.x);
        EXPECT_EQ(r.entry->y, r.y);
        EXPECT_EQ(r.entry->width, r.width);
        EXPECT_EQ(r.entry->height, r.height);
        EXPECT_EQ(r.entry->value1, r.value1);
        EXPECT_EQ(r.entry->enabled, 1);
    }
    EXPECT_EQ(file->height, MENU_BAR_HEIGHT);
    EXPECT_EQ(edit->x, 72);
    EXPECT_EQ(edit->width, 64);
}

TEST_F(MenuBarTest, APullDownShowsItsEntriesAndGivesTheScreenBackWhenItCloses) {
    Menu* file = menuBarAddMenu(root, "File", 8, 64);
    menuBarAddEntry(file, "Save", 120, 1, 0);
    menuBarAddEntry(file, "Quit", 120, 2, 0)->enabled = 0;
    guiSetMenusEnabled(root, 1);
    fillRect(0, 20, 799, 599, 0xFF123456);  // something under the pull-down to give back
    menuBarDraw(root, 800);
    EXPECT_EQ(getPixel(400, 10), FACE) << "the strip";
    EXPECT_EQ(getPixel(0, 0), OPAQUE_WHITE) << "its raised edge";

    pass(20, 10, MOUSE_LEFT);  // press on File and hold: it opens
    pass(20, 10, MOUSE_LEFT);
    EXPECT_EQ(root->openMenu, file);
    EXPECT_EQ(getPixel(9, 5), SELECTION) << "the title lit";
    EXPECT_EQ(getPixel(60, 60), FACE) << "the pull-down's face";
    pass(20, 30, MOUSE_LEFT);  // onto Save: lit
    EXPECT_EQ(getPixel(12, 24), SELECTION);
    pass(20, 50, MOUSE_LEFT);  // onto Quit, disabled: the core lights it all the same
    EXPECT_EQ(getPixel(12, 24), FACE) << "Save no longer lit";
    EXPECT_EQ(getPixel(12, 44), SELECTION) << "Quit lit";
    bool greyed = false;  // its caption in the greyed ink, not white
    for (int32_t y = 44; y < 60; ++y)
        for (int32_t x = 18; x < 50; ++x) greyed |= getPixel(x, y) == shadeColour(FACE, -96);
    EXPECT_TRUE(greyed);
    pass(20, 30, MOUSE_LEFT);
    pass(20, 30, 0);  // released on Save: chosen, closed
    EXPECT_EQ(root->chosenValue1, 1);
    EXPECT_EQ(root->openMenu, nullptr);
    for (int32_t y = MENU_BAR_HEIGHT; y < 80; ++y)
        for (int32_t x = 0; x < 140; ++x) ASSERT_EQ(getPixel(x, y), 0xFF123456u) << x << ", " << y;
}

}  // namespace
