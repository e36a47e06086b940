// The menus of desktop mode: a click opens a menu and leaves it open, F10 and Alt with a
// title's letter open one from the keyboard, the arrows move through the enabled entries and
// the menus, Enter chooses, Esc closes; the Part's press, drag and release stays the rule
// without desktop mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/push_button.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

using Events = std::vector<int32_t>;
const std::string F10_KEY = keyExtendedBytes(SCAN_F10);

class DesktopMenuTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        themeInit(1);
        focus = probeActive(root, 300, 300, 20, 20);
        probeLog.results[{focus, EVENT_FOCUS}] = -1;
        file = menuBarAddMenu(root, "File", 8, 48);
        edit = menuBarAddMenu(root, "Edit", 56, 48);
        help = menuBarAddMenu(root, "Help", 104, 48);
        newEntry = menuBarAddEntry(file, "New", 120, 1, 1);
        open = menuBarAddEntry(file, "Open", 120, 1, 2);
        save = menuBarAddEntry(file, "Save", 120, 1, 3);
        cut = menuBarAddEntry(edit, "Cut", 120, 2, 1);
        about = menuBarAddEntry(help, "About", 120, 3, 1);
        ASSERT_TRUE(newEntry && open && save && cut && about);
        open->enabled = 0;
        menuBarDraw(root, 640);
        guiSetMenusEnabled(root, 1);
    }
    void TearDown() override {
        guiSetDesktopMode(root, 0);
        GuiTest::TearDown();
    }
    void desktop() {
        guiSetDesktopMode(root, 1);
        guiFocus(root, focus);
        probeLog.calls.clear();
    }
    void typed(const std::string& key, int32_t modifiers = 0) {
        headlessSetModifiers(modifiers);
        passKey(500, 400, 0, key);
        headlessSetModifiers(0);
    }
    // A press and a release in the very next pass, as a quick click reads.
    void quickClick(int32_t x, int32_t y) {
        pass(x, y, MOUSE_LEFT);
        pass(x, y, 0);
    }

public:  // named by the steps of the tests below
    Gadget* focus = nullptr;
    Menu *file = nullptr, *edit = nullptr, *help = nullptr;
    MenuEntry *newEntry = nullptr, *open = nullptr, *save = nullptr, *cut = nullptr,
              *about = nullptr;
};

// A quick click on a title opens its menu in desktop mode and leaves it open for a click on an
// entry; a click elsewhere closes it. The Part's menus open only in a held pass.
TEST_F(DesktopMenuTest, AClickOnATitleOpensItsMenuUntilAChoiceOrAClickElsewhere) {
    quickClick(20, 10);
    EXPECT_EQ(root->openMenu, nullptr) << "the Part's rule: no held pass, no menu";

    desktop();
    quickClick(20, 10);
    ASSERT_EQ(root->openMenu, file);
    pass(40, 80, 0);  // the pointer over Save, the button up
    EXPECT_EQ(root->highlightedEntry, save);
    EXPECT_EQ(root->openMenu, file);
    quickClick(40, 80);
    EXPECT_EQ(root->chosenEntry, save);
    EXPECT_EQ(root->openMenu, nullptr);

    quickClick(70, 10);
    ASSERT_EQ(root->openMenu, edit);
    quickClick(70, 10);
    EXPECT_EQ(root->openMenu, nullptr) << "a second click on the title closes it";
    quickClick(70, 10);
    ASSERT_EQ(root->openMenu, edit);
    quickClick(305, 305);
    EXPECT_EQ(root->openMenu, nullptr) << "a click elsewhere closes it";
    EXPECT_EQ(probeLog.events(focus), (Events{EVENT_PRESS, EVENT_CLICK}))
        << "and reaches the gadget there";
}

// The keys, one a pass, and where each leaves the menus.
TEST_F(DesktopMenuTest, TheKeysOpenMoveChooseAndCloseSkippingDisabledEntries) {
    desktop();
    struct Step {
        const char* name;
        std::string key;
        int32_t modifiers;
        Menu* DesktopMenuTest::*openMenu;     // null member: none open
        MenuEntry* DesktopMenuTest::*lit;     // null member: none lit
        MenuEntry* DesktopMenuTest::*chosen;  // null member: none chosen
    } steps[] = {
        {"F10 opens the first menu", F10_KEY, 0, &DesktopMenuTest::file, &DesktopMenuTest::newEntry,
         nullptr},
        {"Down skips the disabled Open", DOWN_KEY, 0, &DesktopMenuTest::file,
         &DesktopMenuTest::save, nullptr},
        {"Down wraps", DOWN_KEY, 0, &DesktopMenuTest::file, &DesktopMenuTest::newEntry, nullptr},
        {"Up wraps back", UP_KEY, 0, &DesktopMenuTest::file, &DesktopMenuTest::save, nullptr},
        {"Right opens the next menu", RIGHT_KEY, 0, &DesktopMenuTest::edit, &DesktopMenuTest::cut,
         nullptr},
        {"Right wraps past the last", RIGHT_KEY, 0, &DesktopMenuTest::help, &DesktopMenuTest::about,
         nullptr},
        {"", RIGHT_KEY, 0, &DesktopMenuTest::file, &DesktopMenuTest::newEntry, nullptr},
        {"Left wraps before the first", LEFT_KEY, 0, &DesktopMenuTest::help,
         &DesktopMenuTest::about, nullptr},
        {"Esc closes", ESC_KEY, 0, nullptr, nullptr, nullptr},
        {"Alt+E opens Edit", "e", MODIFIER_ALT, &DesktopMenuTest::edit, &DesktopMenuTest::cut,
         nullptr},
        {"Enter chooses the lit entry", ENTER_KEY, 0, nullptr, nullptr, &DesktopMenuTest::cut},
        {"Alt+F opens File", "f", MODIFIER_ALT, &DesktopMenuTest::file, &DesktopMenuTest::newEntry,
         nullptr},
        {"F10 closes", F10_KEY, 0, nullptr, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        typed(s.key, s.modifiers);
        EXPECT_EQ(root->openMenu, s.openMenu ? this->*s.openMenu : nullptr);
        if (root->openMenu) {
            EXPECT_EQ(root->highlightedMenu, root->openMenu);
            EXPECT_EQ(root->highlightedEntry, s.lit ? this->*s.lit : nullptr);
        }
        EXPECT_EQ(root->chosenEntry, s.chosen ? this->*s.chosen : nullptr);
    }
    EXPECT_EQ(probeLog.events(focus), Events{}) << "every key went to the menus";
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->chosenEntry, nullptr) << "the choice is reported by one poll";
    typed("x", MODIFIER_ALT);  // no menu has X
    EXPECT_EQ(probeLog.events(focus), Events{EVENT_KEY});

    // the Enter that chose an entry answers no default button
    Gadget* ok = pushButtonCreate(root, 400, 200, 0, "OK");
    ASSERT_NE(ok, nullptr);
    pushButtonSetDefault(ok, 1);
    gadgetActivate(ok);
    typed(F10_KEY);
    typed(ENTER_KEY);
    EXPECT_EQ(root->chosenEntry, newEntry);
    EXPECT_EQ(pushButtonDefault(root), nullptr);
    typed(ENTER_KEY);
    EXPECT_EQ(pushButtonDefault(root), ok);
}

// The pointer resting somewhere does not take the lit entry away from the keys; moving it
// over an entry does.
TEST_F(DesktopMenuTest, TheKeysLeadUntilThePointerMoves) {
    desktop();
    pass(70, 10, 0);  // resting on Edit's title
    passKey(70, 10, 0, F10_KEY);
    passKey(70, 10, 0, DOWN_KEY);
    pass(70, 10, 0);
    EXPECT_EQ(root->openMenu, file);
    EXPECT_EQ(root->highlightedEntry, save);
    pass(40, 40, 0);  // over New
    EXPECT_EQ(root->highlightedEntry, newEntry);
}

// While Alt is held, or the keys drive the menus, each title underlines its first letter.
TEST_F(DesktopMenuTest, TheAccessKeysAreUnderlinedWhileAltIsHeld) {
    desktop();
    const int32_t underX = 8 + 8 + 3, underY = 2 + 14;  // under the F of File
    const Colour face = getPixel(underX, underY);
    headlessSetModifiers(MODIFIER_ALT);
    pass(500, 400, 0);
    EXPECT_EQ(getPixel(underX, underY), theme.textColour);
    EXPECT_EQ(getPixel(56 + 8 + 3, underY), theme.textColour) << "Edit's E";
    headlessSetModifiers(0);
    pass(500, 400, 0);
    EXPECT_EQ(getPixel(underX, underY), face);
    typed(F10_KEY);
    EXPECT_NE(getPixel(underX, underY), face) << "shown while the keys drive the menus";
    typed(ESC_KEY);
    EXPECT_EQ(getPixel(underX, underY), face);
}

}  // namespace
