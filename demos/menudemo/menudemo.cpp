// menudemo: a menu bar drawn by its own handlers; the core decides what opens and is lit.
#include "menudemo.h"

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>

using namespace bevel;

// Layout: the title strip is rows 0..BAR_HEIGHT-1, titles TITLE_WIDTH wide from x = 8; each
// pull-down hangs below its title with its entries ENTRY_HEIGHT high, 2 pixels inside its edge.
static const int32_t BAR_HEIGHT = 20;
static const int32_t TITLE_WIDTH = 64;
static const int32_t ENTRY_WIDTH = 120;
static const int32_t ENTRY_HEIGHT = 20;
static const Colour LIT_TEXT = 0xFFFFFFFF;

struct EntryRow {
    const char* caption;
    int32_t enabled;
};
struct MenuRow {
    const char* title;
    EntryRow entries[3];  // a null caption ends the list
};
// value1 is the menu's number, value2 the entry's, both from 1
static const MenuRow MENUS[] = {
    {"File", {{"New", 1}, {"Open", 1}, {"Save", 1}}},
    {"Edit", {{"Cut", 1}, {"Copy", 1}, {"Paste", 0}}},
    {"Help", {{"About", 1}, {nullptr, 0}}},
};

// --- Drawing: the handlers only draw ---------------------------------------------------------

struct Box {
    int32_t x, y, width, height;
};

static Box pullDownBox(const Menu* menu) {
    int32_t entries = 0;
    for (const MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) ++entries;
    return {menu->x, BAR_HEIGHT, ENTRY_WIDTH + 4, entries * ENTRY_HEIGHT + 4};
}

static void drawTitle(Menu* menu, int32_t on) {
    screenLock();
    const Colour face = on ? theme.selectionColour : theme.faceColour;
    drawFilledBox(menu->x, 2, menu->width, BAR_HEIGHT - 4, face);
    drawText(menu->x + 8, 2, menu->caption, on ? LIT_TEXT : theme.textColour);
    screenUnlock();
}

static void drawEntry(MenuEntry* entry, int32_t on) {
    Colour ink = on ? LIT_TEXT : theme.textColour;
    if (entry->enabled != 1) ink = shadeColour(theme.faceColour, -96);  // greyed out
    screenLock();
    drawFilledBox(entry->x, entry->y, entry->width, entry->height,
                  on ? theme.selectionColour : theme.faceColour);
    drawText(entry->x + 8, entry->y + 2, entry->caption, ink);
    screenUnlock();
}

// Keeps what was under the pull-down in the menu's image, to put back when it closes.
static void openPullDown(GuiContext*, Menu* menu) {
    const Box box = pullDownBox(menu);
    if (!menu->image) menu->image = imageCreate(box.width, box.height);  // freed with the menu
    screenLock();
    imageCapture(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1, menu->image);
    drawFilledBox(box.x, box.y, box.width, box.height, theme.faceColour);
    drawRaisedBevel(box.x, box.y, box.width, box.height, theme.faceColour);
    for (MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) drawEntry(entry, 0);
    screenUnlock();
}

static void closePullDown(GuiContext*, Menu* menu) {
    const Box box = pullDownBox(menu);
    imagePut(box.x, box.y, menu->image, PUT_COPY);
}

static void drawBar(GuiContext* context) {
    screenLock();
    drawFilledBox(0, 0, 640, BAR_HEIGHT, theme.faceColour);
    drawRaisedBevel(0, 0, 640, BAR_HEIGHT, theme.faceColour);
    for (Menu* menu = guiGetFirstMenu(context); menu; menu = menu->next) drawTitle(menu, 0);
    screenUnlock();
}

static void showChoice(const MenuEntry* entry) {
    screenLock();
    drawFilledBox(8, 440, 624, 20, theme.faceColour);
    drawText(8, 442, "Last chosen: " + entry->caption);
    screenUnlock();
}

// --- The menus -------------------------------------------------------------------------------

static bool addMenus(GuiContext* context) {
    int32_t x = 8;
    int32_t number = 1;
    for (const MenuRow& row : MENUS) {
        Menu* menu = menuCreate(row.title, x, TITLE_WIDTH, BAR_HEIGHT);
        if (!menu) return false;
        guiAddMenu(context, menu);  // from here on the context frees it
        menu->onOpen = openPullDown;
        menu->onClose = closePullDown;
        menu->onHighlight = drawTitle;
        int32_t y = BAR_HEIGHT + 2;
        for (int32_t i = 0; i < 3 && row.entries[i].caption; ++i) {
            MenuEntry* entry = menuEntryCreate(menu, row.entries[i].caption, x + 2, y, ENTRY_WIDTH,
                                               ENTRY_HEIGHT, number, i + 1);
            if (!entry) return false;
            entry->enabled = row.entries[i].enabled;
            entry->onHighlight = drawEntry;
            y += ENTRY_HEIGHT;
        }
        x += TITLE_WIDTH;
        ++number;
    }
    return true;
}

int menuDemoRun() {
    // the look, then the window
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(640, 480, 32)) {
        std::fprintf(stderr, "menudemo: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);

    GuiContext* root = guiContextCreate();
    if (!root || !addMenus(root)) {
        std::fprintf(stderr, "menudemo: out of memory\n");
        guiContextFree(root);
        screenClose();
        return 1;
    }
    drawBar(root);
    guiSetMenusEnabled(root, 1);

    while (!root->closeRequested) {
        guiPoll(root, 1, 1);
        const MenuEntry* chosen = root->chosenEntry;
        if (!chosen) continue;
        std::printf("chosen: %s %d %d\n", chosen->caption.c_str(), root->chosenValue1,
                    root->chosenValue2);
        std::fflush(stdout);
        showChoice(chosen);
        // take the report out, so that it is written once; the core would keep it until
        // the button is next seen up
        root->chosenEntry = nullptr;
    }

    guiContextFree(root);
    screenClose();
    return 0;
}
