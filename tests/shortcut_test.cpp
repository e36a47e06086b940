// Shortcut keys: a key with modifiers chooses its menu entry as a release on it would, goes to
// no gadget, and is reported by one poll; the menu bar draws its name at the entry's right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/menu_bar.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

constexpr int32_t CTRL = MODIFIER_CTRL, SHIFT = MODIFIER_SHIFT, ALT = MODIFIER_ALT;
constexpr int32_t F5 = SHORTCUT_SCAN + SCAN_F1 + 4;
using Events = std::vector<int32_t>;

class ShortcutTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        focus = probeActive(root, 200, 200, 20, 20);
        probeLog.results[{focus, EVENT_FOCUS}] = -1;
        file = menuBarAddMenu(root, "File", 8, 48);
        edit = menuBarAddMenu(root, "Edit", 56, 48);
        save = menuBarAddEntry(file, "Save", 160, 1, 1);
        redo = menuBarAddEntry(edit, "Redo", 160, 2, 1);
        reload = menuBarAddEntry(edit, "Reload", 160, 2, 2);
        cut = menuBarAddEntry(edit, "Cut", 160, 2, 3);
        exitEntry = menuBarAddEntry(file, "Exit", 160, 1, 2);
        ASSERT_TRUE(save && redo && reload && cut && exitEntry);
        menuEntrySetShortcut(save, CTRL, 'S');
        menuEntrySetShortcut(redo, CTRL | SHIFT, 'Z');
        menuEntrySetShortcut(reload, 0, F5);
        menuEntrySetShortcut(exitEntry, ALT, 'X');
        menuEntrySetShortcut(cut, CTRL, 'X');
        quit = guiAddShortcut(root, CTRL, 'Q', 9, 9);
        ASSERT_NE(quit, nullptr);
        guiSetMenusEnabled(root, 1);
        guiSetDesktopMode(root, 1);
        guiFocus(root, focus);
        probeLog.calls.clear();
    }
    void TearDown() override {
        guiSetDesktopMode(root, 0);
        GuiTest::TearDown();
    }
    // One pass with the key, typed with the modifiers held.
    void type(int32_t modifiers, const std::string& key) {
        headlessSetModifiers(modifiers);
        passKey(300, 300, 0, key);
        headlessSetModifiers(0);
    }

public:  // named by the cases of the tests below
    Gadget* focus = nullptr;
    Menu* file = nullptr;
    Menu* edit = nullptr;
    MenuEntry *save = nullptr, *redo = nullptr, *reload = nullptr, *cut = nullptr,
              *exitEntry = nullptr, *quit = nullptr;
};

// Each key, the entry it chooses (null: none), and so whether the focus gadget gets it.
TEST_F(ShortcutTest, AKeyWithItsModifiersChoosesItsEntryAndReachesNoGadget) {
    struct Case {
        const char* name;
        int32_t modifiers;
        std::string key;
        MenuEntry* ShortcutTest::*chosen;  // null member: nothing chosen
    } cases[] = {
        {"Ctrl+S", CTRL, keyByte(KEY_CTRL_S), &ShortcutTest::save},
        {"a control byte says Ctrl by itself", 0, keyByte(KEY_CTRL_S), &ShortcutTest::save},
        {"Ctrl+Shift+Z", CTRL | SHIFT, keyByte(KEY_CTRL_Z), &ShortcutTest::redo},
        {"Ctrl+Z is not Ctrl+Shift+Z", CTRL, keyByte(KEY_CTRL_Z), nullptr},
        {"an extended key", 0, keyExtendedBytes(SCAN_F1 + 4), &ShortcutTest::reload},
        {"F5 with Shift is another key", SHIFT, keyExtendedBytes(SCAN_F1 + 4), nullptr},
        {"Alt+X, typed as x", ALT, "x", &ShortcutTest::exitEntry},
        {"x alone is typed", 0, "x", nullptr},
        {"Ctrl+X is not Alt+X", CTRL, keyByte(KEY_CTRL_X), &ShortcutTest::cut},
        {"Tab is not Ctrl+I", 0, TAB_KEY, nullptr},
        {"a shortcut of no menu", CTRL, keyByte(KEY_CTRL_A + 'Q' - 'A'), &ShortcutTest::quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probeLog.calls.clear();
        type(c.modifiers, c.key);
        MenuEntry* want = c.chosen ? this->*c.chosen : nullptr;
        EXPECT_EQ(root->chosenEntry, want);
        EXPECT_EQ(root->chosenValue1, want ? want->value1 : 0);
        EXPECT_EQ(root->chosenValue2, want ? want->value2 : 0);
        const bool tab = c.key == TAB_KEY;  // moves the focus instead of reaching the gadget
        EXPECT_EQ(probeLog.events(focus), want || tab ? Events{} : Events{EVENT_KEY});
        guiPoll(root, -1, 0);  // a choice by key is reported by one poll
        EXPECT_EQ(root->chosenEntry, nullptr);
        guiFocus(root, focus);
    }
}

// An entry or menu that is not enabled chooses nothing, and its key goes on to the gadget; so
// does every shortcut without desktop mode, or while a pull-down is open.
TEST_F(ShortcutTest, WhatCannotBeChosenLetsTheKeyGoOn) {
    const auto ctrlS = [&] {
        probeLog.calls.clear();
        type(CTRL, keyByte(KEY_CTRL_S));
    };
    save->enabled = 0;
    ctrlS();
    EXPECT_EQ(root->chosenEntry, nullptr);
    EXPECT_EQ(probeLog.events(focus), Events{EVENT_KEY});
    save->enabled = 1;
    file->enabled = 0;
    ctrlS();
    EXPECT_EQ(root->chosenEntry, nullptr);
    file->enabled = 1;
    ctrlS();
    EXPECT_EQ(root->chosenEntry, save);
    guiPoll(root, -1, 0);

    guiSetDesktopMode(root, 0);
    ctrlS();
    EXPECT_EQ(root->chosenEntry, nullptr);
    guiSetDesktopMode(root, 1);
    pass(20, 10, MOUSE_LEFT);  // the File menu opens
    pass(20, 10, MOUSE_LEFT);
    ASSERT_EQ(root->openMenu, file);
    headlessSetModifiers(CTRL);
    passKey(20, 10, MOUSE_LEFT, keyByte(KEY_CTRL_S));  // still held on the title
    headlessSetModifiers(0);
    ASSERT_EQ(root->openMenu, file);
    EXPECT_EQ(root->chosenEntry, nullptr);
    menuCloseAll(root);

    menuEntrySetShortcut(save, 0, 0);  // taken away
    EXPECT_EQ(save->shortcutText, "");
    ctrlS();
    EXPECT_EQ(root->chosenEntry, nullptr);
}

TEST_F(ShortcutTest, NamesAreTheModifiersThenTheKey) {
    struct Case {
        int32_t modifiers, key;
        const char* name;
    } cases[] = {
        {CTRL, 'S', "Ctrl+S"},
        {CTRL | SHIFT, 'Z', "Ctrl+Shift+Z"},
        {ALT | CTRL, 'X', "Ctrl+Alt+X"},
        {0, F5, "F5"},
        {0, SHORTCUT_SCAN + SCAN_F10, "F10"},
        {0, SHORTCUT_SCAN + SCAN_F12, "F12"},
        {SHIFT, SHORTCUT_SCAN + SCAN_DELETE, "Shift+Del"},
        {CTRL, KEY_ENTER, "Ctrl+Enter"},
        {0, '+', "+"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortcutName(c.modifiers, c.key), c.name);
}

// The menu bar draws the shortcut's name so that it ends 8 pixels before the entry's right
// edge: the same pixels as a caption padded with spaces to that edge.
TEST(ShortcutLookTest, TheNameIsDrawnAtTheEntrysRightEdge) {
    std::vector<Colour> pictures[2];
    for (int32_t padded = 0; padded < 2; ++padded) {
        headlessUse();
        ASSERT_TRUE(screenOpen(640, 480, 32));
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        themeInit(1);
        GuiContext* root = guiContextCreate();
        Menu* file = menuBarAddMenu(root, "File", 8, 64);
        MenuEntry* entry = menuBarAddEntry(file, padded ? "Save        Ctrl+S" : "Save", 160, 1, 0);
        ASSERT_NE(entry, nullptr);
        if (!padded) menuEntrySetShortcut(entry, CTRL, 'S');
        menuBarDraw(root, 640);
        file->onOpen(root, file);
        entry->onHighlight(entry, 1);
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 200; ++x) pictures[padded].push_back(getPixel(x, y));
        guiContextFree(root);
        screenClose();
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

}  // namespace
