// The menu bar: scripted passes over a bar of three titles and a gadget under it, with every
// handler call, the open menu, the choice and the gadget's events checked after each pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/gui/menu.h>
#include "kit/failing_allocator.h"
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

// Drives a small menu bar with scripted mouse and key input, one guiPoll per pass, and compares
// what the handlers logged with what each pass should have caused. The handlers append plain
// strings here, so the order across titles, entries and the gadget is checked along with the calls
// themselves. The log is shared by the whole file and outlives a test, so a test that compares it
// has to clear it after building its bar and before the pass it looks at.
std::vector<std::string> calls;  // every handler call of the current scenario, in order

void logOpen(GuiContext*, Menu* menu) { calls.push_back("open " + menu->caption); }
void logClose(GuiContext*, Menu* menu) { calls.push_back("close " + menu->caption); }
void logTitle(Menu* menu, int32_t on) {
    calls.push_back("lit " + menu->caption + " " + std::to_string(on));
}
// Has the same form as the title's line, so the captions in one bar must differ for the log to
// tell a title from an entry.
void logEntry(MenuEntry* entry, int32_t on) {
    calls.push_back("lit " + entry->caption + " " + std::to_string(on));
}
void ignoreDraw(Gadget*) {}
// The gadget under the bar: takes the focus on a press, logs "G<event>".
int32_t logGadget(Gadget*, int32_t event) {
    // In the expected lists G1 comes on the pass where the button goes down, G2 while it is held,
    // G4 on the release, G0 on a quiet pass and G6 with a key. A pass without any G line is one
    // the menu bar kept from the gadget.
    calls.push_back(std::string("G").append(std::to_string(event)));
    // Without the focus taken here the gadget would not get the later keys: the scenario that
    // types "y" expects G6 only because an earlier pass pressed on it.
    return event == EVENT_PRESS ? -1 : 0;
}

// The title is 40 wide and 16 high from column x. Every handler slot is filled before the menu
// joins the context, so no call can go unlogged.
Menu* addMenu(GuiContext* context, const char* caption, int32_t x, int32_t enabled) {
    Menu* menu = menuCreate(caption, x, 40, 16);
    menu->enabled = enabled;
    menu->onOpen = logOpen;
    menu->onClose = logClose;
    menu->onHighlight = logTitle;
    guiAddMenu(context, menu);
    return menu;
}
MenuEntry* addEntry(Menu* menu, const char* caption, int32_t row, int32_t value1,
                    int32_t enabled = 1) {
    // Row 1 starts at y 16, just under the strip, and row 2 at y 32, so a pointer at y 20 is on
    // the first entry and one at y 36 on the second. An entry is 80 wide, twice its title, so
    // File's entries also reach below the Edit title, and which entry lies at (50, 20) depends on
    // the open menu.
    MenuEntry* entry = menuEntryCreate(menu, caption, menu->x, 16 * row, 80, 16, value1, 0);
    entry->enabled = enabled;
    entry->onHighlight = logEntry;
    return entry;
}

// File (columns 0-39): Open, Gone (disabled); Edit (40-79): Copy; Off (80-119, disabled): Never.
// The strip is rows 0-15; entries are 16 high from row 16. A gadget covers the whole window.
GuiContext* makeBar(int32_t menusEnabled) {
    GuiContext* context = guiContextCreate();
    Menu* file = addMenu(context, "File", 0, 1);
    addEntry(file, "Open", 1, 1);
    addEntry(file, "Gone", 2, 2, 0);
    addEntry(addMenu(context, "Edit", 40, 1), "Copy", 1, 3);
    addEntry(addMenu(context, "Off", 80, 0), "Never", 1, 4);
    // The gadget lies under the strip and the entries too, so input the menu bar does not keep
    // shows up in the log wherever the pointer is.
    gadgetActivate(
        gadgetRegister(gadgetNew(context, 0, 0, 640, 480), ignoreDraw, logGadget, nullptr));
    guiSetMenusEnabled(context, menusEnabled);
    return context;
}

// One pass: the input set before the poll, then the state expected after it.
struct Step {
    int32_t x, y, buttons;
    // Empty pushes no key, and the context's key is then expected to be empty as well.
    std::string key;
    std::vector<std::string> calls;  // in this pass
    std::string open;                // caption of the open menu, "" for none
    // Zero can stand for no choice because every entry in makeBar has a value1 from 1 to 4.
    int32_t chosen;                  // chosenValue1, 0 for no choice
};

// Press, hold and release on File: the usual way to open it. Holding on goes on quietly.
const std::vector<Step> openFile = {
    {10, 5, MOUSE_LEFT, "", {"G1"}, "", 0},
    {10, 5, MOUSE_LEFT, "", {"open File", "lit File 1"}, "File", 0},
    {10, 5, MOUSE_LEFT, "", {}, "File", 0},
    {10, 5, 0, "", {}, "File", 0},
};

// The opening passes count in the pass number of a failure message: after openFile's four, a
// scenario's own first pass is pass 5.
std::vector<Step> after(const std::vector<Step>& first, const std::vector<Step>& then) {
    std::vector<Step> all = first;
    all.insert(all.end(), then.begin(), then.end());
    return all;
}

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    int32_t menusEnabled = 1;
};

using MenuTest = GuiTest;

// A press on a title first goes to the gadget as G1, and the menu opens on the next pass if the
// button is still held there. While a menu is open the gadget hears nothing; the pass that closes
// it hands the gadget its release or press again, after the menu's own calls. A switch is logged
// as close old, open new, unlight old, light new. An entry still lit when its menu closes gets no
// call to unlight it, so "lit Open 0" is missing from those lists.
TEST_F(MenuTest, ScenariosOfTheMenuBar) {
    const Scenario scenarios[] = {
        {"press and release with no hold leaves the menu closed",
         {{10, 5, MOUSE_LEFT, "", {"G1"}, "", 0},
          {10, 5, 0, "", {"lit File 1", "G4"}, "", 0},
          {10, 5, 0, "y", {"G0", "G6"}, "", 0}}},
        {"press, hold and release on a title opens it and leaves it open",
         after(openFile, {{10, 5, 0, "", {}, "File", 0}})},
        {"a second click on the open title closes it",
         after(openFile, {{10, 5, MOUSE_LEFT, "", {}, "File", 0},
                          {10, 5, 0, "", {"close File", "G4"}, "", 0}})},
        {"moving over another title with the button up switches menus",
         after(openFile,
               {{50, 5, 0, "", {"close File", "open Edit", "lit File 0", "lit Edit 1"}, "Edit", 0},
                {60, 5, 0, "", {}, "Edit", 0}})},
        {"the entry lit in the menu left behind is not called again",
         after(openFile,
               {{10, 20, 0, "", {"lit Open 1"}, "File", 0},
                {50, 5, 0, "", {"close File", "open Edit", "lit File 0", "lit Edit 1"}, "Edit", 0},
                {50, 20, 0, "", {"lit Copy 1"}, "Edit", 0}})},
        {"dragging to another title and releasing on its entry chooses it",
         {{10, 5, MOUSE_LEFT, "", {"G1"}, "", 0},
          {10, 5, MOUSE_LEFT, "", {"open File", "lit File 1"}, "File", 0},
          {50,
           5,
           MOUSE_LEFT,
           "",
           {"close File", "open Edit", "lit File 0", "lit Edit 1"},
           "Edit",
           0},
          {50, 20, MOUSE_LEFT, "", {"lit Copy 1"}, "Edit", 0},
          {50, 20, 0, "", {"close Edit", "lit Edit 0", "G4"}, "", 3},
          {50, 20, 0, "", {"G0"}, "", 0}}},
        {"a disabled entry is lit but not chosen; the choice lasts until the button is up",
         after(openFile, {{10, 36, 0, "", {"lit Gone 1"}, "File", 0},
                          {10, 36, MOUSE_LEFT, "", {}, "File", 0},
                          {10, 36, 0, "", {}, "File", 0},
                          {10, 20, 0, "", {"lit Gone 0", "lit Open 1"}, "File", 0},
                          {10, 20, MOUSE_LEFT, "", {}, "File", 0},
                          {10, 20, 0, "", {"close File", "lit File 0", "G4"}, "", 1},
                          {10, 20, 0, "", {"G0"}, "", 0}})},
        {"the entries of a disabled menu are neither lit nor chosen",
         {{90, 5, MOUSE_LEFT, "", {"G1"}, "", 0},
          {90, 5, MOUSE_LEFT, "", {"open Off", "lit Off 1"}, "Off", 0},
          {90, 20, MOUSE_LEFT, "", {}, "Off", 0},
          {90, 20, 0, "", {}, "Off", 0}}},
        {"a press on the open title and a drag to another switches nothing; the release closes",
         after(openFile,
               {{10, 5, MOUSE_LEFT, "", {}, "File", 0},
                {50, 5, MOUSE_LEFT, "", {}, "File", 0},
                {50, 5, 0, "", {"close File", "lit File 0", "lit Edit 1", "G4"}, "", 0}})},
        {"a press that began off the bar opens nothing when dragged over a title",
         {{300, 300, MOUSE_LEFT, "", {"G1"}, "", 0},
          {10, 5, MOUSE_LEFT, "", {"G2"}, "", 0},
          {10, 5, 0, "", {"lit File 1", "G4"}, "", 0}}},
        {"a release outside the bar and the entries closes the menu",
         {{10, 5, MOUSE_LEFT, "", {"G1"}, "", 0},
          {10, 5, MOUSE_LEFT, "", {"open File", "lit File 1"}, "File", 0},
          {300, 300, MOUSE_LEFT, "", {}, "File", 0},
          {300, 300, 0, "", {"close File", "lit File 0", "G4"}, "", 0}}},
        {"a press outside closes the menu and reaches the gadget in the same pass",
         after(openFile, {{300, 300, MOUSE_LEFT, "", {"close File", "lit File 0", "G1"}, "", 0}})},
        {"a key while a menu is open stays in the context",
         after(openFile,
               {{10, 5, 0, "x", {}, "File", 0},
                {300, 300, MOUSE_LEFT, "z", {"close File", "lit File 0", "G1", "G6"}, "", 0}})},
        {"below the strip no title is found",
         {{10, 16, MOUSE_LEFT, "", {"G1"}, "", 0},
          {10, 16, MOUSE_LEFT, "", {"G2"}, "", 0},
          {10, 16, 0, "", {"G4"}, "", 0}}},
        {"with menus disabled nothing is tracked",
         {{10, 5, MOUSE_LEFT, "", {"G1"}, "", 0},
          {10, 5, MOUSE_LEFT, "", {"G2"}, "", 0},
          {10, 5, 0, "", {"G4"}, "", 0}},
         0},
    };
    for (const Scenario& scenario : scenarios) {
        // Each scenario gets a new bar, so no open menu, lit title or focus carries over from the
        // one before.
        GuiContext* bar = makeBar(scenario.menusEnabled);
        calls.clear();
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE(std::string(scenario.name) + ", pass " + std::to_string(i + 1));
            if (!step.key.empty()) headlessPushKey(step.key);
            // The input has to be in place before the poll, which turns it into this pass's
            // events.
            headlessSetMouse(step.x, step.y, step.buttons);
            guiPoll(bar, -1, 0);
            EXPECT_EQ(calls, step.calls);
            EXPECT_EQ(bar->openMenu ? bar->openMenu->caption : "", step.open);
            EXPECT_EQ(bar->chosenValue1, step.chosen);
            // The entry and its value must appear and vanish together; one left set without the
            // other fails here.
            EXPECT_EQ(bar->chosenEntry != nullptr, step.chosen != 0);
            EXPECT_EQ(bar->key, step.key);
            // Leaves the next pass to be compared with its own calls alone.
            calls.clear();
        }
        guiContextFree(bar);
    }
}

TEST_F(MenuTest, AChoiceEndsAWaitingPollAndTheNextUpPassClearsIt) {
    GuiContext* bar = makeBar(1);
    for (const Step& step : openFile) {
        headlessSetMouse(step.x, step.y, step.buttons);
        guiPoll(bar, -1, 0);
    }
    // These moves happen at their times on the virtual clock, while the polls below wait. File is
    // open with the button up at this point, so moving over Edit is enough to switch, and the
    // press and release on Copy then choose it.
    headlessAtMouse(0.010, 50, 5, 0);   // over Edit: switches
    headlessAtMouse(0.020, 50, 20, 0);  // onto Copy
    headlessAtMouse(0.030, 50, 20, MOUSE_LEFT);
    headlessAtMouse(0.040, 50, 20, 0);
    while (!bar->chosenEntry && headlessNow() < 1.0) guiPoll(bar, 1, 1);
    // The loop ends at the very moment of the release, so the poll returned for the choice and not
    // at some later wake-up. The limit of 1.0 in the loop keeps a choice that never comes from
    // hanging the test.
    EXPECT_EQ(headlessNow(), 0.040);
    ASSERT_NE(bar->chosenEntry, nullptr);
    EXPECT_EQ(bar->chosenEntry->caption, "Copy");
    EXPECT_EQ(bar->chosenValue1, 3);
    const int64_t sleeps = headlessSleepCount();
    guiPoll(bar, 1, 1);
    // The old choice does not make this poll return at once: it sleeps one time, and its pass with
    // the button up clears both the entry and the value.
    EXPECT_EQ(headlessSleepCount() - sleeps, 1);
    EXPECT_EQ(bar->chosenEntry, nullptr);
    EXPECT_EQ(bar->chosenValue1, 0);
    guiContextFree(bar);
}

TEST_F(MenuTest, CloseAllClosesUnlightsAndClearsEveryTrackingField) {
    GuiContext* bar = makeBar(1);
    for (const Step& step : openFile) {
        headlessSetMouse(step.x, step.y, step.buttons);
        guiPoll(bar, -1, 0);
    }
    headlessSetMouse(10, 20, 0);
    guiPoll(bar, -1, 0);  // Open lit
    // Makes sure there is a lit entry to clear; otherwise the check that it is null at the end
    // would prove nothing.
    ASSERT_NE(bar->highlightedEntry, nullptr);
    calls.clear();
    menuCloseAll(bar);
    // The title is told that it is no longer lit, but the entry is not: its pointer is cleared
    // without a call to its handler.
    EXPECT_EQ(calls, (std::vector<std::string>{"close File", "lit File 0"}));
    EXPECT_EQ(bar->openMenu, nullptr);
    EXPECT_EQ(bar->menuOpenedByPress, 0);
    EXPECT_EQ(bar->menuAtPress, nullptr);
    EXPECT_EQ(bar->menuAtHold, nullptr);
    EXPECT_EQ(bar->menuAtRelease, nullptr);
    EXPECT_EQ(bar->menuAtIdle, nullptr);
    EXPECT_EQ(bar->highlightedMenu, nullptr);
    EXPECT_EQ(bar->entryAtPress, nullptr);
    EXPECT_EQ(bar->entryAtRelease, nullptr);
    EXPECT_EQ(bar->highlightedEntry, nullptr);
    guiContextFree(bar);
}

TEST_F(MenuTest, MenusAppendAtTheTailAndTheContextKeepsTheBarImage) {
    Menu* a = menuCreate("A", 0, 10, 10);
    Menu* b = menuCreate("B", 10, 10, 10);
    Menu* c = menuCreate("C", 20, 10, 10);
    guiAddMenu(root, a);
    EXPECT_EQ(guiGetFirstMenu(root), a);
    EXPECT_EQ(guiGetLastMenu(root), a);
    guiAddMenu(root, b);
    guiAddMenu(root, c);
    EXPECT_EQ(guiGetFirstMenu(root), a);
    EXPECT_EQ(guiGetLastMenu(root), c);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(guiGetMenusEnabled(root), 0);
    // A value other than 1 shows that the setting is kept as given and not reduced to 0 or 1.
    guiSetMenusEnabled(root, 5);
    EXPECT_EQ(guiGetMenusEnabled(root), 5);
    Image* image = imageCreate(640, 16);
    guiSetMenuBarImage(root, image);
    EXPECT_EQ(guiGetMenuBarImage(root), image);  // freed with the context
    // Creating an entry also attaches it to its menu, at the tail, so there is no separate call to
    // add it.
    MenuEntry* first = menuEntryCreate(a, "1", 0, 10, 10, 10, 7, 8);
    MenuEntry* second = menuEntryCreate(a, "2", 0, 20, 10, 10, 9, 10);
    EXPECT_EQ(a->firstEntry, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(first->enabled, 1);
    EXPECT_EQ(a->enabled, 1);
}

// The context owns its bar image: a new one frees the old, the same one again is kept, and
// the last is freed with the context; not a block is left.
TEST_F(MenuTest, ANewBarImageFreesTheOneBefore) {
    // Taken before the context exists, so the count at the end covers the context and all three
    // images.
    const long before = allocationsLive();
    GuiContext* bar = guiContextCreate();
    ASSERT_NE(bar, nullptr);
    Image* first = imageCreate(640, 16);
    Image* second = imageCreate(640, 16);
    guiSetMenuBarImage(bar, first);
    guiSetMenuBarImage(bar, second);
    // Freeing the held image before comparing it with the new one would leave the context with a
    // dead pointer here.
    guiSetMenuBarImage(bar, second);  // the one it holds: still there
    EXPECT_EQ(guiGetMenuBarImage(bar), second);
    // Reads a pixel to show that the image's memory is still there; nothing has drawn on it, so it
    // has the colour imageCreate gave it.
    EXPECT_EQ(getPixel(second, 0, 0), MASK_COLOUR);
    guiSetMenuBarImage(bar, nullptr);
    EXPECT_EQ(guiGetMenuBarImage(bar), nullptr);
    // Left in place on purpose, so that guiContextFree has an image to free.
    guiSetMenuBarImage(bar, imageCreate(8, 8));
    guiContextFree(bar);
    EXPECT_EQ(allocationsLive(), before);
}

// A program may leave menu handlers empty: tracking goes on and choices are still reported.
TEST_F(MenuTest, EmptyHandlerSlotsDoNothing) {
    GuiContext* bar = guiContextCreate();
    Menu* menu = menuCreate("Bare", 0, 40, 16);
    menuEntryCreate(menu, "Item", 0, 16, 80, 16, 42, 43);
    guiAddMenu(bar, menu);
    guiSetMenusEnabled(bar, 1);
    // Press on the title, hold to open, drag onto the entry and release, with no handler set on
    // the menu or the entry.
    const int32_t script[][3] = {
        {5, 5, MOUSE_LEFT}, {5, 5, MOUSE_LEFT}, {5, 20, MOUSE_LEFT}, {5, 20, 0}};
    for (const auto& at : script) {
        headlessSetMouse(at[0], at[1], at[2]);
        guiPoll(bar, -1, 0);
    }
    // Two different values show that each reaches its own field of the context.
    EXPECT_EQ(bar->chosenValue1, 42);
    EXPECT_EQ(bar->chosenValue2, 43);
    EXPECT_EQ(bar->openMenu, nullptr);
    // Goes back over the title with no menu open, then closes everything, so these paths also meet
    // the empty slots.
    headlessSetMouse(5, 5, 0);
    guiPoll(bar, -1, 0);
    menuCloseAll(bar);
    guiContextFree(bar);
}

}  // namespace
