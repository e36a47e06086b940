// Context menus: the picture against the header's formula and the pull-downs' look, the box
// kept on the screen, the screen put back at every close, choices by the pointer (left click,
// right drag) and by the keys (the menu bar's Up and Down over separators and disabled
// entries), presses off the menu that reach nothing, and the right button driving nothing
// where no menu was given.
#include <bevel/widgets/context_menu.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/menu_bar.h>
#include "kit/kind_look.h"
#include "kit/user.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
// "Copy path" with "Ctrl+Shift+C" is the widest: 9 + 2 + 12 cells, so EW = 8 * 23 + 16 = 200.
constexpr int32_t EW = 200, BW = 204, BH = 20 + 20 + 8 + 20 + 4;
constexpr int32_t COPY_NAME = 0, COPY_PATH = 1, SEPARATOR = 2, SHOW = 3;

// The box at (x, y) as the header draws it, the entry lit (or none).
void expectedMenu(int32_t x, int32_t y, int32_t lit) {
    drawFilledBox(x, y, BW, BH, theme.faceColour);
    drawRaisedBevel(x, y, BW, BH, theme.faceColour);
    const char* captions[] = {"Copy name", "Copy path", "", "Show in tree"};
    const int32_t heights[] = {20, 20, 8, 20};
    int32_t ey = y + 2;
    for (int32_t e = 0; e < 4; ++e) {
        const bool on = e == lit;
        Colour ink = on ? 0xFFFFFFFF : theme.textColour;
        if (e == SHOW) ink = shadeColour(theme.faceColour, -96);
        drawFilledBox(x + 2, ey, EW, heights[e], on ? theme.selectionColour : theme.faceColour);
        if (e == SEPARATOR) {
            drawSeparator(x + 4, ey + 3, EW - 4, 0);
        } else {
            drawText(x + 10, ey + 2, captions[e], ink);
        }
        if (e == COPY_PATH) drawText(x + 2 + EW - 8 - 8 * 12, ey + 2, "Ctrl+Shift+C", ink);
        ey += heights[e];
    }
}

class ContextMenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        target = checkBoxCreate(root, 100, 100, "Target", 0);
        // a check box where the open menu lies: the menu covers it and puts it back
        under = checkBoxCreate(root, 210, 140, "Under", 0);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(under, nullptr);
        gadgetActivate(target);
        gadgetActivate(under);
        menu = contextMenuCreate(root, target);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(contextMenuAddEntry(menu, "Copy name", 10), COPY_NAME);
        ASSERT_EQ(contextMenuAddEntry(menu, "Copy path", 20), COPY_PATH);
        ASSERT_EQ(contextMenuAddSeparator(menu), SEPARATOR);
        ASSERT_EQ(contextMenuAddEntry(menu, "Show in tree", 30), SHOW);
        contextMenuSetShortcut(menu, COPY_PATH, MODIFIER_CTRL | MODIFIER_SHIFT, 'C');
        contextMenuEnableEntry(menu, SHOW, 0);
        gadgetActivate(menu);
        screenBefore = boxPixels(0, 0, 800, 600);
    }
    // One pass; whether the menu reported a choice in it.
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == menu;
    }
    void rightClick(int32_t x, int32_t y) {
        at(x, y, MOUSE_RIGHT);
        at(x, y, 0);
    }
    bool leftClick(int32_t x, int32_t y) {
        const bool pressed = at(x, y, MOUSE_LEFT);
        return at(x, y, 0) || pressed;
    }
    ::testing::AssertionResult menuShows(int32_t x, int32_t y, int32_t lit) {
        if (menu->x != x || menu->y != y || menu->width != BW || menu->height != BH) {
            return ::testing::AssertionFailure() << "box " << menu->x << "," << menu->y << " "
                                                 << menu->width << "x" << menu->height;
        }
        return looksLike(
            menu, [&] { expectedMenu(x, y, lit); }, PAPER);
    }
    bool screenAsBefore() { return boxPixels(0, 0, 800, 600) == screenBefore; }

    Gadget* target = nullptr;
    Gadget* under = nullptr;
    Gadget* menu = nullptr;
    std::vector<Colour> screenBefore;
};

// The entry rows of a menu opened at (x, y): the middle of entry e.
int32_t rowY(int32_t y, int32_t e) {
    const int32_t tops[] = {2, 22, 42, 50};
    return y + tops[e] + 8;
}

}  // namespace

TEST_F(ContextMenuTest, ARightPressOpensTheHeadersPictureAtThePointer) {
    EXPECT_EQ(menu->width, 0);  // closed: no box, never hit
    rightClick(120, 108);
    ASSERT_TRUE(contextMenuIsOpen(menu));
    EXPECT_EQ(guiGetCapture(root), menu);
    EXPECT_TRUE(menuShows(120, 108, CONTEXT_MENU_NONE));
    // the pointer lights the enabled entry under it, not a separator nor a disabled one
    at(150, rowY(108, COPY_PATH), 0);
    EXPECT_TRUE(menuShows(120, 108, COPY_PATH));
    at(150, rowY(108, SEPARATOR), 0);
    EXPECT_TRUE(menuShows(120, 108, CONTEXT_MENU_NONE));
    at(150, rowY(108, SHOW), 0);
    EXPECT_TRUE(menuShows(120, 108, CONTEXT_MENU_NONE));
    // Esc closes it and puts the screen back, the check box under it untouched
    EXPECT_FALSE(at(150, rowY(108, SHOW), 0, ESC_KEY));
    EXPECT_FALSE(contextMenuIsOpen(menu));
    EXPECT_EQ(guiGetCapture(root), nullptr);
    EXPECT_EQ(menu->width, 0);
    EXPECT_TRUE(screenAsBefore());
}

// Near an edge the box goes left of and above the pointer (the screen is 800 x 600).
TEST_F(ContextMenuTest, TheBoxStaysOnTheScreen) {
    struct Case {
        int32_t px, py, x, y;
    } cases[] = {
        {120, 108, 120, 108},           {800 - BW, 600 - BH, 800 - BW, 600 - BH},
        {799, 108, 799 - BW, 108},      {120, 599, 120, 599 - BH},
        {799, 599, 799 - BW, 599 - BH}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        ASSERT_TRUE(contextMenuOpen(menu, c.px, c.py));
        EXPECT_TRUE(menuShows(c.x, c.y, CONTEXT_MENU_NONE));
        contextMenuClose(menu);
        EXPECT_TRUE(screenAsBefore());
    }
}

// A left click on an entry chooses it and reports; on a disabled entry or a separator nothing
// is chosen and the menu stays open; a press off the menu closes it and reaches nothing.
TEST_F(ContextMenuTest, TheLeftButtonChoosesAndAPressElsewhereReachesNothing) {
    rightClick(120, 108);
    EXPECT_FALSE(leftClick(150, rowY(108, SHOW)));
    EXPECT_FALSE(leftClick(150, rowY(108, SEPARATOR)));
    EXPECT_TRUE(contextMenuIsOpen(menu));
    EXPECT_EQ(contextMenuGetChosen(menu), CONTEXT_MENU_NONE);
    // "Copy path" lies over the check box "Under": chosen, and the box beneath not ticked
    EXPECT_TRUE(leftClick(215, rowY(108, COPY_PATH)));
    EXPECT_EQ(contextMenuGetChosen(menu), COPY_PATH);
    EXPECT_EQ(contextMenuGetValue(menu), 20);
    EXPECT_FALSE(contextMenuIsOpen(menu));
    EXPECT_EQ(checkBoxGetValue(under), 0);
    EXPECT_TRUE(screenAsBefore());

    // a press off the menu on the other check box closes the menu only
    rightClick(120, 108);
    ASSERT_TRUE(contextMenuIsOpen(menu));
    EXPECT_FALSE(leftClick(105, 105));
    EXPECT_FALSE(contextMenuIsOpen(menu));
    EXPECT_EQ(checkBoxGetValue(target), 0);
    EXPECT_TRUE(screenAsBefore());
    EXPECT_EQ(contextMenuGetChosen(menu), COPY_PATH);  // the last choice, still
}

// A right press opens, a drag onto an entry lights it, the release there chooses; a right
// press off the open menu closes it and opens it again when it is on the target.
TEST_F(ContextMenuTest, TheRightButtonDragsToAChoiceAndMovesTheMenu) {
    at(120, 108, MOUSE_RIGHT);
    ASSERT_TRUE(contextMenuIsOpen(menu));
    at(150, rowY(108, COPY_NAME), MOUSE_RIGHT);
    EXPECT_TRUE(menuShows(120, 108, COPY_NAME));
    EXPECT_TRUE(at(150, rowY(108, COPY_NAME), 0));
    EXPECT_EQ(contextMenuGetChosen(menu), COPY_NAME);
    EXPECT_TRUE(screenAsBefore());

    rightClick(120, 108);
    rightClick(104, 104);  // off the menu, on the target: there anew
    ASSERT_TRUE(contextMenuIsOpen(menu));
    EXPECT_TRUE(menuShows(104, 104, CONTEXT_MENU_NONE));
    rightClick(600, 500);  // on nothing: closed
    EXPECT_FALSE(contextMenuIsOpen(menu));
    EXPECT_TRUE(screenAsBefore());
}

// Desktop mode: Shift+F10 and the Menu key open the focus gadget's menu at its corner with
// the first entry lit; Up and Down skip the separator and the disabled entry, wrapping; Enter
// and Space choose, Esc closes, a shortcut chooses while open; no key reaches the target.
TEST_F(ContextMenuTest, TheKeysFollowTheMenuBarsRules) {
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, target));
    screenBefore = boxPixels(0, 0, 800, 600);  // with the focus mark
    struct Step {
        const char* name;
        std::string key;
        int32_t modifiers;
        bool open;
        int32_t lit;
        int32_t chosen;  // reported in this step, else CONTEXT_MENU_NONE
    } steps[] = {
        {"Shift+F10 opens", keyExtendedBytes(SCAN_F10), MODIFIER_SHIFT, true, COPY_NAME, -1},
        {"Down", DOWN_KEY, 0, true, COPY_PATH, -1},
        {"Down wraps over both", DOWN_KEY, 0, true, COPY_NAME, -1},
        {"Up wraps back", UP_KEY, 0, true, COPY_PATH, -1},
        {"End", END_KEY, 0, true, COPY_PATH, -1},
        {"Home", HOME_KEY, 0, true, COPY_NAME, -1},
        {"Space chooses", " ", 0, false, CONTEXT_MENU_NONE, COPY_NAME},
        {"the Menu key opens", keyExtendedBytes(SCAN_MENU), 0, true, COPY_NAME, -1},
        {"Tab closes", TAB_KEY, 0, false, CONTEXT_MENU_NONE, -1},
        {"the Menu key again", keyExtendedBytes(SCAN_MENU), 0, true, COPY_NAME, -1},
        {"its shortcut chooses", std::string(1, 3), MODIFIER_CTRL | MODIFIER_SHIFT, false,
         CONTEXT_MENU_NONE, COPY_PATH},
        {"Shift+F10 again", keyExtendedBytes(SCAN_F10), MODIFIER_SHIFT, true, COPY_NAME, -1},
        {"Down, Enter", DOWN_KEY, 0, true, COPY_PATH, -1},
        {"Enter chooses", ENTER_KEY, 0, false, CONTEXT_MENU_NONE, COPY_PATH},
        {"Shift+F10 once more", keyExtendedBytes(SCAN_F10), MODIFIER_SHIFT, true, COPY_NAME, -1},
        {"Esc closes", ESC_KEY, 0, false, CONTEXT_MENU_NONE, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        headlessSetModifiers(s.modifiers);
        const bool reported = at(600, 500, 0, s.key);
        EXPECT_EQ(contextMenuIsOpen(menu), s.open);
        EXPECT_EQ(menu->params[CONTEXT_MENU_LIT], s.lit);
        EXPECT_EQ(reported, s.chosen != CONTEXT_MENU_NONE);
        if (s.chosen != CONTEXT_MENU_NONE) {
            EXPECT_EQ(contextMenuGetChosen(menu), s.chosen);
        }
        if (s.open) {
            EXPECT_TRUE(menuShows(104, 104, s.lit));
        }
        EXPECT_EQ(root->focusGadget, target);    // the focus never moves to the menu
        EXPECT_EQ(checkBoxGetValue(target), 0);  // no key reached the check box
    }
    headlessSetModifiers(0);
    EXPECT_TRUE(screenAsBefore());
    // the target without the focus: the keys do not open it
    ASSERT_TRUE(guiFocus(root, under));
    at(600, 500, 0, keyExtendedBytes(SCAN_MENU));
    EXPECT_FALSE(contextMenuIsOpen(menu));
}

// With a menu bar, Shift+F10 is the focus gadget's menu's; F10 still opens the bar.
TEST_F(ContextMenuTest, ShiftF10GoesToTheContextMenuBeforeTheMenuBar) {
    guiSetDesktopMode(root, 1);
    Menu* file = menuBarAddMenu(root, "File", 0, 40);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(menuBarAddEntry(file, "Quit", 80, 1, 0), nullptr);
    guiSetMenusEnabled(root, 1);
    ASSERT_TRUE(guiFocus(root, target));
    headlessSetModifiers(MODIFIER_SHIFT);
    at(600, 500, 0, keyExtendedBytes(SCAN_F10));
    EXPECT_TRUE(contextMenuIsOpen(menu));
    EXPECT_EQ(root->openMenu, nullptr);
    at(600, 500, 0, ESC_KEY);
    headlessSetModifiers(0);
    at(600, 500, 0, keyExtendedBytes(SCAN_F10));
    EXPECT_FALSE(contextMenuIsOpen(menu));
    EXPECT_EQ(root->openMenu, file);
}

// A hidden or disabled menu never opens; a right press on a gadget without a menu, or on
// nothing, drives no gadget at all.
TEST_F(ContextMenuTest, TheRightButtonDrivesNothingElse) {
    for (void (*state)(Gadget*) : {gadgetHide, gadgetDisable}) {
        state(menu);
        rightClick(120, 108);
        EXPECT_FALSE(contextMenuIsOpen(menu));
        EXPECT_FALSE(contextMenuOpen(menu, 120, 108));
        EXPECT_TRUE(screenAsBefore());
    }
    gadgetActivate(menu);
    rightClick(215, 145);  // the other check box
    EXPECT_FALSE(contextMenuIsOpen(menu));
    EXPECT_EQ(checkBoxGetValue(under), 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    // a menu without entries does not open
    Gadget* empty = contextMenuCreate(root, under);
    ASSERT_NE(empty, nullptr);
    gadgetActivate(empty);
    rightClick(215, 145);
    EXPECT_FALSE(contextMenuIsOpen(empty));
    EXPECT_TRUE(screenAsBefore());
}

// The opening handler runs before the box is saved and drawn, with the point; what it draws
// there is under the menu and comes back when it closes.
TEST_F(ContextMenuTest, TheOpeningHandlerRunsFirst) {
    struct Seen {
        int32_t x = -1, y = -1, calls = 0;
    } seen;
    contextMenuSetOnOpen(
        menu,
        [](Gadget* m, int32_t x, int32_t y, void* data) {
            Seen* s = static_cast<Seen*>(data);
            s->x = x;
            s->y = y;
            ++s->calls;
            checkBoxSetValue(static_cast<Gadget*>(m->context->firstGadget), 1);
        },
        &seen);
    rightClick(120, 108);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.x, 120);
    EXPECT_EQ(seen.y, 108);
    EXPECT_TRUE(menuShows(120, 108, CONTEXT_MENU_NONE));
    contextMenuClose(menu);
    EXPECT_EQ(checkBoxGetValue(target), 1);
    EXPECT_NE(boxPixels(0, 0, 800, 600), screenBefore);  // the tick shows, as drawn before
}
