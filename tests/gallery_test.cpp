// gallery from start to end on the headless display: a scripted user works every kind with
// the mouse, then every kind that takes keys with the keyboard alone, and the test reads the
// exit status, the lines written out byte for byte, and pixels of what the program drew.
#include "gallery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>

#include "kit/colours.h"
#include "kit/user.h"

using namespace bevel;

namespace {

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override { headlessUse(); }

    // Runs the program to its end with out on a scratch file; what it wrote there.
    std::string run() {
        std::FILE* out = std::tmpfile();
        EXPECT_NE(out, nullptr);
        try {
            status = galleryRunInLook(out, *look);
        } catch (const HeadlessStall& stall) {
            ADD_FAILURE() << stall.what();
        }
        std::string text;
        std::rewind(out);
        for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
        std::fclose(out);
        return text;
    }
    void click(int32_t x, int32_t y) { user.press(x, y); }
    // A title pressed, held and released: its menu opens and stays open; then an entry.
    void choose(int32_t titleX, int32_t entryY) {
        headlessAtMouse(user.next(), titleX, 10, MOUSE_LEFT);
        headlessAtMouse(user.next(), titleX, 10, MOUSE_LEFT);
        headlessAtMouse(user.next(), titleX, 10, 0);
        click(titleX, entryY);
    }
    void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        headlessAtMouse(user.next(), fromX, fromY, MOUSE_LEFT);
        headlessAtMouse(user.next(), toX, toY, MOUSE_LEFT);
        headlessAtMouse(user.next(), toX, toY, 0);
    }

    ScriptedUser user;  // one action every tenth of a second of virtual time
    int status = -1;
    const ThemeLook* look = &LOOK_STANDARD;  // the look it starts in
};

}  // namespace

TEST_F(GalleryTest, EveryKindWorksWithTheMouse) {
    click(44, 66);           // OK
    click(112, 66);          // Cancel
    click(28, 95);           // the left arrow
    click(48, 95);           // the right one
    click(64, 96);           // the small up arrow
    click(77, 96);           // the small down arrow
    click(322, 64);          // Sound: off
    click(322, 92);          // Music: on
    click(420, 104);         // Large
    drag(685, 64, 728, 64);  // the volume's thumb, 43 pixels on
    click(770, 64);          // the trough after the thumb: a page
    click(663, 116);         // the count's up arrow
    click(663, 128);         // its down arrow
    click(60, 218);          // Cherry
    click(320, 218);         // Blue
    click(396, 473);         // the zoom bar's right arrow
    click(300, 497);         // the hue track after its thumb: a page of 1
    click(620, 187);         // the name field, after its text
    user.keys("!");
    user.key(ENTER_KEY);
    click(454, 230);  // the notes, line 2, column 3
    click(192, 66);   // Ask...: the question's No
    click(400, 324);
    choose(70, 30);  // View > Disable the buttons
    click(44, 66);   // OK, disabled: nothing
    choose(70, 50);  // View > Enable the buttons
    choose(20, 30);  // File > About, and its OK
    click(400, 330);
    choose(20, 50);  // File > Quit: No
    click(440, 324);
    user.close();
    const std::string out = run();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "push button \"OK\": clicked\n"
              "push button \"Cancel\": clicked\n"
              "arrow button \"Left\": fired\n"
              "arrow button \"Right\": fired\n"
              "small arrow button \"Up\": fired\n"
              "small arrow button \"Down\": fired\n"
              "check box \"Sound\": off\n"
              "check box \"Music\": on\n"
              "radio buttons \"Size\": Large\n"
              "slider \"Volume\": 69\n"
              "slider \"Volume\": 79\n"
              "spin box \"Count\": 8\n"
              "spin box \"Count\": 7\n"
              "scrolled list \"Fruits\": 3 Cherry\n"
              "list view \"Colours\": 3 Blue\n"
              "scroll bar \"Zoom\": 2\n"
              "scroll track \"Hue\": 1\n"
              "text field \"Name\": Bevel!\n"
              "edit view \"Notes\": line 2, column 3\n"
              "push button \"Ask...\": clicked\n"
              "message box \"Question\": No\n"
              "menu \"View\": Disable the buttons\n"
              "menu \"View\": Enable the buttons\n"
              "menu \"File\": About\n"
              "message box \"About\": OK\n"
              "menu \"File\": Quit\n"
              "message box \"Quit\": No\n");
    // what the window shows at the end: Sound without its tick, Music with it, the ball in
    // Large's ring, the volume at 79 filling floor(213 * 79 / 100) = 168 pixels of the bar
    EXPECT_EQ(getPixel(319, 64), WHITE);
    EXPECT_EQ(getPixel(319, 92), TEXT);
    EXPECT_NE(getPixel(415, 103), WHITE);
    EXPECT_EQ(getPixel(415, 83), WHITE);
    EXPECT_NE(getPixel(565 + 168, 92), WHITE);
    EXPECT_EQ(getPixel(565 + 169, 92), WHITE);
    // and the echo shows the last line, in the text colour inside its frame
    bool ink = false;
    for (int32_t x = 13; x < 21; ++x)
        for (int32_t y = 543; y < 559; ++y) ink |= getPixel(x, y) == TEXT;
    EXPECT_TRUE(ink);
}

// Tab and Shift+Tab reach every kind that takes keys, in the order they were made, and each
// does with its keys what its header says.
TEST_F(GalleryTest, EveryKindThatTakesKeysWorksWithTheKeyboard) {
    auto tab = [&] { user.key(TAB_KEY); };
    tab();
    user.key(" ");  // OK
    tab();
    user.key(ENTER_KEY);  // Cancel
    tab();
    user.key(" ");  // Ask..., and the question's Esc
    user.key(ESC_KEY);
    tab();
    user.key(" ");  // Sound
    tab();
    user.key(" ");  // Music
    tab();
    user.key(DOWN_KEY);  // Size
    user.key(UP_KEY);
    tab();
    user.key(RIGHT_KEY);  // Volume
    user.key(END_KEY);
    tab();
    user.key(UP_KEY);  // Count
    user.key("5");
    user.key(ENTER_KEY);
    tab();
    user.key(DOWN_KEY);  // Fruits
    user.key(DOWN_KEY);
    tab();
    user.key("!");  // Name, whose Enter gives the focus up
    user.key(ENTER_KEY);
    user.key(ENTER_KEY);     // no focus: the default button
    user.key(BACK_TAB_KEY);  // from the end backwards: the cities in UTF-8, then Notes
    user.key(BACK_TAB_KEY);
    user.key("x");
    user.close();
    const std::string out = run();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "push button \"OK\": clicked\n"
              "push button \"Cancel\": clicked\n"
              "push button \"Ask...\": clicked\n"
              "message box \"Question\": Cancel\n"
              "check box \"Sound\": off\n"
              "check box \"Music\": on\n"
              "radio buttons \"Size\": Large\n"
              "radio buttons \"Size\": Medium\n"
              "slider \"Volume\": 41\n"
              "slider \"Volume\": 100\n"
              "spin box \"Count\": 8\n"
              "spin box \"Count\": 85\n"
              "push button \"OK\": clicked\n"  // the spin box's Enter changed nothing
              "scrolled list \"Fruits\": 1 Apple\n"
              "scrolled list \"Fruits\": 2 Banana\n"
              "text field \"Name\": Bevel!\n"
              "push button \"OK\": clicked\n"
              "edit view \"Notes\": line 1, column 2\n");
    // the full volume fills the bar (213 pixels inside its frame at 565, 82)
    EXPECT_NE(getPixel(565 + 213, 92), WHITE);
}

// File > Quit ends the program once its question is answered Yes (Enter, the default); the
// window's close button ends it even while a question is open, answering it as Esc would.
TEST_F(GalleryTest, QuitAsksFirstAndTheCloseButtonEndsItEvenDuringAQuestion) {
    choose(20, 50);
    user.key(ENTER_KEY);
    EXPECT_EQ(run(), "menu \"File\": Quit\nmessage box \"Quit\": Yes\n");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(headlessPendingInput());

    headlessUse();
    user = ScriptedUser();
    click(192, 66);  // Ask...
    user.close();
    EXPECT_EQ(run(), "push button \"Ask...\": clicked\nmessage box \"Question\": Cancel\n");
    EXPECT_EQ(status, 0);
}

// Ctrl+Page Down turns to the second page: a table sorted by a header and with a context menu,
// a tree, a tab view with a gadget on each page, a drop-down list and a switch; Ctrl+Page Up
// turns back. Each change is one line, as on the first page.
TEST_F(GalleryTest, TheSecondPageHasTheDataViewsAndThePopUps) {
    const std::string pageDown = keyExtendedBytes(SCAN_PAGE_DOWN);
    headlessAtModifiers(user.next(), MODIFIER_CTRL);
    user.key(pageDown);
    headlessAtModifiers(user.next(), 0);
    click(255, 65);  // the Weight header
    click(60, 85);   // the first row: the lightest
    headlessAtMouse(user.next(), 60, 121, MOUSE_RIGHT);
    headlessAtMouse(user.next(), 60, 121, 0);
    click(100, 131);  // Copy name
    click(491, 63);   // Berries' mark
    click(132, 410);  // the Network tab
    click(50, 450);   // its switch
    click(671, 408);  // the Kind list's button, then Citrus
    click(600, 448);
    click(514, 467);  // Ripe only
    headlessAtModifiers(user.next(), MODIFIER_CTRL);
    user.key(keyExtendedBytes(SCAN_PAGE_UP));
    headlessAtModifiers(user.next(), 0);
    headlessAt(user.next(), [] {
        EXPECT_EQ(getPixel(22, 54) & 0xFFFFFF, DARK_EDGE & 0xFFFFFF) << "OK's frame, back";
    });
    user.close();
    EXPECT_EQ(run(),
              "page \"Data views\": shown\n"
              "table \"Fruit\": sorted by weight, ascending\n"
              "table \"Fruit\": Grape\n"
              "context menu \"Fruit\": Copy name\n"
              "tree \"Kinds\": expanded Berries\n"
              "tab view \"Settings\": Network\n"
              "tab view \"Settings\": Wi-Fi on\n"
              "drop-down list \"Kind\": Citrus\n"
              "switch \"Ripe only\": on\n"
              "page \"Gadgets\": shown\n");
    EXPECT_EQ(status, 0);
}

// A look chosen in View while the program runs redraws the whole window: it then shows,
// pixel for pixel, what the program shows when it starts in that look, with every gadget
// in its state (the buttons disabled and faded over their new background, Music ticked,
// Cherry picked). Going back to the standard look from the dark one gives the picture of a
// program that never left it.
TEST_F(GalleryTest, ALookChosenWhileRunningDrawsWhatStartingInItDraws) {
    struct Case {
        const ThemeLook* look;
        std::vector<int32_t> entries;  // View's rows chosen after Disable the buttons, from 0
    };
    const Case cases[] = {
        {&LOOK_DARK, {3}},
        {&LOOK_HIGH_CONTRAST, {4}},
        {&LOOK_STANDARD, {3, 2}},
        {&LOOK_DARK, {4, 3}},
    };
    constexpr int32_t DISABLE_ROW = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look->name) + " after " + std::to_string(c.entries.size()));
        // the same user, started in the look or choosing it first; what the window shows
        auto screen = [&](const ThemeLook& start, const std::vector<int32_t>& entries) {
            headlessUse();
            user = ScriptedUser();
            choose(70, 32 + 20 * DISABLE_ROW);
            for (int32_t row : entries) choose(70, 32 + 20 * row);
            click(290, 90);                           // Music
            click(60, 230);                           // Cherry
            headlessAtMouse(user.next(), 5, 590, 0);  // the pointer out of the way
            std::vector<Colour> pixels;
            headlessAt(user.next(), [&] {
                for (int32_t y = 0; y < 600; ++y)
                    for (int32_t x = 0; x < 800; ++x) pixels.push_back(getPixel(x, y) & 0xFFFFFF);
            });
            user.close();
            look = &start;
            run();
            EXPECT_EQ(status, 0);
            return pixels;
        };
        const std::vector<Colour> started = screen(*c.look, {});
        const std::vector<Colour> switched = screen(LOOK_STANDARD, c.entries);
        ASSERT_EQ(started.size(), 800u * 600u);
        ASSERT_EQ(switched.size(), started.size());
        int32_t differ = 0;
        for (size_t i = 0; i < started.size(); ++i) {
            if (started[i] == switched[i]) continue;
            if (differ++ == 0) {
                ADD_FAILURE() << "first difference at (" << i % 800 << ", " << i / 800 << "): 0x"
                              << std::hex << switched[i] << " for 0x" << started[i];
            }
        }
        EXPECT_EQ(differ, 0);
    }
}
