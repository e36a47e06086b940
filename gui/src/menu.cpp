// The menu bar: making menus, the context's menu list, and the tracking of one pass.
#include <bevel/gui/menu.h>

#include <new>

#include "invariant.h"

namespace bevel {

// --- Making ---------------------------------------------------------------------------------

Menu* menuCreate(const std::string& caption, int32_t x, int32_t width, int32_t height) {
    Menu* menu = new (std::nothrow) Menu();
    if (!menu) return nullptr;
    menu->enabled = 1;
    menu->x = x;
    menu->width = width;
    menu->height = height;
    menu->caption = caption;
    return menu;
}

MenuEntry* menuEntryCreate(Menu* menu, const std::string& caption, int32_t x, int32_t y,
                           int32_t width, int32_t height, int32_t value1, int32_t value2) {
    MenuEntry* entry = new (std::nothrow) MenuEntry();
    if (!entry) return nullptr;
    entry->enabled = 1;
    entry->x = x;
    entry->y = y;
    entry->width = width;
    entry->height = height;
    entry->caption = caption;
    entry->value1 = value1;
    entry->value2 = value2;
    MenuEntry** tail = &menu->firstEntry;
    while (*tail) tail = &(*tail)->next;
    *tail = entry;
    return entry;
}

void menuFree(Menu* menu) {
    if (!menu) return;
    imageDestroy(menu->image);
    for (MenuEntry* entry = menu->firstEntry; entry;) {
        MenuEntry* next = entry->next;
        delete entry;
        entry = next;
    }
    delete menu;
}

// --- Shortcuts ------------------------------------------------------------------------------

void menuEntrySetShortcut(MenuEntry* entry, int32_t modifiers, int32_t key) {
    entry->shortcutModifiers = key != 0 ? modifiers : 0;
    entry->shortcutKey = key;
    entry->shortcutText = key != 0 ? shortcutName(modifiers, key) : "";
}

MenuEntry* guiAddShortcut(GuiContext* context, int32_t modifiers, int32_t key, int32_t value1,
                          int32_t value2) {
    MenuEntry* entry = new (std::nothrow) MenuEntry();
    if (!entry) return nullptr;
    entry->enabled = 1;
    entry->value1 = value1;
    entry->value2 = value2;
    menuEntrySetShortcut(entry, modifiers, key);
    MenuEntry** tail = &context->firstShortcut;
    while (*tail) tail = &(*tail)->next;
    *tail = entry;
    return entry;
}

namespace {

struct ScanName {
    int32_t scan;
    const char* name;
};
constexpr ScanName SCAN_NAMES[] = {
    {SCAN_HOME, "Home"},  {SCAN_END, "End"},     {SCAN_UP, "Up"},        {SCAN_DOWN, "Down"},
    {SCAN_LEFT, "Left"},  {SCAN_RIGHT, "Right"}, {SCAN_PAGE_UP, "PgUp"}, {SCAN_PAGE_DOWN, "PgDn"},
    {SCAN_INSERT, "Ins"}, {SCAN_DELETE, "Del"},  {SCAN_F11, "F11"},      {SCAN_F12, "F12"},
};

// The key of this call as a shortcut's key, and the modifiers it came with; false for none.
bool shortcutOfKey(const GuiContext* context, int32_t* key, int32_t* modifiers) {
    *modifiers = context->modifiers & (MODIFIER_SHIFT | MODIFIER_CTRL | MODIFIER_ALT);
    if (context->keyCode < 0) return false;
    if (context->keyExtended != 0) {
        *key = SHORTCUT_SCAN + context->keyCode;
        return true;
    }
    const int32_t code = context->keyCode;
    const bool named = code == KEY_BACKSPACE || code == KEY_TAB || code == KEY_ENTER;
    if (code >= 1 && code <= 26 && (!named || (*modifiers & MODIFIER_CTRL))) {
        *key = 'A' + code - 1;  // Ctrl+letter arrives as its control byte
        *modifiers |= MODIFIER_CTRL;
        return true;
    }
    if (code >= 'a' && code <= 'z') {
        *key = code - 'a' + 'A';
    } else {
        *key = code;
        if (!(code >= 'A' && code <= 'Z')) *modifiers &= ~MODIFIER_SHIFT;  // the byte says it
    }
    return true;
}

bool bound(const MenuEntry* entry, int32_t key, int32_t modifiers) {
    return entry->shortcutKey != 0 && entry->shortcutKey == key &&
           entry->shortcutModifiers == modifiers && entry->enabled == 1;
}

}  // namespace

std::string shortcutName(int32_t modifiers, int32_t key) {
    std::string name;
    if (modifiers & MODIFIER_CTRL) name += "Ctrl+";
    if (modifiers & MODIFIER_ALT) name += "Alt+";
    if (modifiers & MODIFIER_SHIFT) name += "Shift+";
    if (key < SHORTCUT_SCAN) {
        if (key == KEY_ENTER) return name + "Enter";
        if (key == KEY_TAB) return name + "Tab";
        if (key == KEY_BACKSPACE) return name + "Backspace";
        if (key == KEY_ESC) return name + "Esc";
        if (key == KEY_SPACE) return name + "Space";
        return name + std::string(1, static_cast<char>(key));
    }
    const int32_t scan = key - SHORTCUT_SCAN;
    if (scan >= SCAN_F1 && scan <= SCAN_F10) return name + "F" + std::to_string(scan - SCAN_F1 + 1);
    for (const ScanName& n : SCAN_NAMES)
        if (n.scan == scan) return name + n.name;
    return name + "#" + std::to_string(scan);
}

MenuEntry* menuFindShortcut(const GuiContext* context) {
    int32_t key = 0, modifiers = 0;
    if (!shortcutOfKey(context, &key, &modifiers)) return nullptr;
    for (Menu* menu = context->firstMenu; menu; menu = menu->next) {
        if (menu->enabled != 1) continue;
        for (MenuEntry* entry = menu->firstEntry; entry; entry = entry->next)
            if (bound(entry, key, modifiers)) return entry;
    }
    for (MenuEntry* entry = context->firstShortcut; entry; entry = entry->next)
        if (bound(entry, key, modifiers)) return entry;
    return nullptr;
}

// --- Context --------------------------------------------------------------------------------

void guiAddMenu(GuiContext* context, Menu* menu) {
    BEVEL_INVARIANT(!invariantListed(context->firstMenu, menu), "a menu is added only once");
    if (!context->firstMenu) context->firstMenu = menu;
    if (context->lastMenu) context->lastMenu->next = menu;
    context->lastMenu = menu;
}

void guiSetMenusEnabled(GuiContext* context, int32_t value) { context->menusEnabled = value; }
int32_t guiGetMenusEnabled(const GuiContext* context) { return context->menusEnabled; }
Menu* guiGetFirstMenu(const GuiContext* context) { return context->firstMenu; }
Menu* guiGetLastMenu(const GuiContext* context) { return context->lastMenu; }
void guiSetMenuBarImage(GuiContext* context, Image* image) {
    // the context owns the image it had: a new one replaces it for good
    if (context->menuBarImage != image) imageDestroy(context->menuBarImage);
    context->menuBarImage = image;
}
Image* guiGetMenuBarImage(const GuiContext* context) { return context->menuBarImage; }

// --- Handler calls (an empty slot does nothing) ---------------------------------------------

static void callOpen(GuiContext* context, Menu* menu) {
    if (menu->onOpen) menu->onOpen(context, menu);
}
static void callHighlight(Menu* menu, int32_t on) {
    if (menu->onHighlight) menu->onHighlight(menu, on);
}
static void callHighlight(MenuEntry* entry, int32_t on) {
    if (entry->onHighlight) entry->onHighlight(entry, on);
}

static void closeOpenMenu(GuiContext* context) {
    Menu* menu = context->openMenu;
    if (!menu) return;
    if (menu->onClose) menu->onClose(context, menu);
    context->openMenu = nullptr;
}

static void openMenu(GuiContext* context, Menu* menu) {
    callOpen(context, menu);
    context->openMenu = menu;
}

// --- Tracking -------------------------------------------------------------------------------

Menu* menuFindTitle(const GuiContext* context) {
    const int32_t x = context->mouseX, y = context->mouseY;
    for (Menu* menu = context->firstMenu; menu; menu = menu->next) {
        if (menu->x <= x && x < menu->x + menu->width && y >= 0 && y < menu->height) return menu;
    }
    return nullptr;
}

MenuEntry* menuFindEntry(const GuiContext* context, const Menu* menu) {
    const int32_t x = context->mouseX, y = context->mouseY;
    for (MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) {
        if (entry->x <= x && x < entry->x + entry->width && entry->y <= y &&
            y < entry->y + entry->height) {
            return entry;
        }
    }
    return nullptr;
}

void menuUpdateHighlight(GuiContext* context, Menu* title) {
    Menu* open = context->openMenu;
    if (!open) {
        if (title && title != context->highlightedMenu) {
            if (context->highlightedMenu) callHighlight(context->highlightedMenu, 0);
            callHighlight(title, 1);
            context->highlightedMenu = title;
        } else if (!title && context->highlightedMenu) {
            callHighlight(context->highlightedMenu, 0);
            context->highlightedMenu = nullptr;
        }
        context->highlightedEntry = nullptr;
        return;
    }

    // an open menu keeps its title lit, whatever title the pointer is on
    if (context->highlightedMenu != open) {
        if (context->highlightedMenu) callHighlight(context->highlightedMenu, 0);
        callHighlight(open, 1);
        context->highlightedMenu = open;
        context->highlightedEntry = nullptr;
    }
    MenuEntry* entry = menuFindEntry(context, open);
    if (entry) {
        if (entry == context->highlightedEntry || open->enabled != 1) return;
        if (context->highlightedEntry) callHighlight(context->highlightedEntry, 0);
        callHighlight(entry, 1);
        context->highlightedEntry = entry;
    } else {
        if (context->highlightedEntry) callHighlight(context->highlightedEntry, 0);
        context->highlightedEntry = nullptr;
    }
}

void menuCloseAll(GuiContext* context) {
    closeOpenMenu(context);
    if (context->highlightedMenu) callHighlight(context->highlightedMenu, 0);
    context->openMenu = nullptr;
    context->menuOpenedByPress = 0;
    context->menuAtPress = nullptr;
    context->menuAtHold = nullptr;
    context->menuAtRelease = nullptr;
    context->menuAtIdle = nullptr;
    context->highlightedMenu = nullptr;
    context->entryAtPress = nullptr;
    context->entryAtRelease = nullptr;
    context->highlightedEntry = nullptr;
}

static void trackPress(GuiContext* context) {
    context->menuAtPress = menuFindTitle(context);
    if (context->menuAtPress) {
        // the menu opens only in the next, held, pass
        context->menuOpenedByPress = context->openMenu ? 0 : 1;
        return;
    }
    if (!context->openMenu) return;
    context->entryAtPress = menuFindEntry(context, context->openMenu);
    if (context->entryAtPress) return;
    closeOpenMenu(context);
    context->menuOpenedByPress = 0;
    menuUpdateHighlight(context, nullptr);
}

static void trackHold(GuiContext* context) {
    Menu* title = menuFindTitle(context);
    context->menuAtHold = title;
    if (context->menuOpenedByPress == 0) return;
    if (title && title != context->openMenu) {
        closeOpenMenu(context);
        openMenu(context, title);
    }
    menuUpdateHighlight(context, title);
}

static void trackRelease(GuiContext* context) {
    Menu* title = menuFindTitle(context);
    context->menuAtRelease = title;
    if (title) {
        // a click on a title opens its menu and leaves it open; a second click closes it
        if (context->menuOpenedByPress == 0) closeOpenMenu(context);
    } else if (Menu* open = context->openMenu) {
        MenuEntry* entry = menuFindEntry(context, open);
        context->entryAtRelease = entry;
        if (entry && entry->enabled == 1 && open->enabled == 1) {
            context->chosenEntry = entry;
            context->chosenValue1 = entry->value1;
            context->chosenValue2 = entry->value2;
            closeOpenMenu(context);
            context->menuOpenedByPress = 0;
        } else if (!entry) {
            closeOpenMenu(context);
            context->menuOpenedByPress = 0;
        }
    }
    menuUpdateHighlight(context, title);
}

static void trackIdle(GuiContext* context) {
    Menu* title = menuFindTitle(context);
    context->menuAtIdle = title;
    if (title && context->openMenu && title != context->openMenu) {
        closeOpenMenu(context);
        openMenu(context, title);
    }
    menuUpdateHighlight(context, title);
    context->chosenEntry = nullptr;
    context->chosenValue1 = 0;
    context->chosenValue2 = 0;
}

void menuTrack(GuiContext* context) {
    if (!context->firstMenu) return;
    switch (context->leftButton) {
        case BUTTON_PRESSED:
            trackPress(context);
            break;
        case BUTTON_HELD:
            trackHold(context);
            break;
        case BUTTON_RELEASED:
            trackRelease(context);
            break;
        default:
            trackIdle(context);
            break;
    }
}

}  // namespace bevel
