// The menu bar: making menus, the context's menu list, and the tracking of one pass.
#include <bevel/gui/menu.h>

#include <new>
#include <vector>

#include "invariant.h"

namespace bevel {

// --- Making ---------------------------------------------------------------------------------

Menu* menuCreate(const std::string& caption, int32_t x, int32_t width, int32_t height) {
    Menu* menu = new (std::nothrow) Menu();
    if (!menu) return nullptr;
    // Enabled is compared with exactly 1 wherever it is tested here, so any other value counts as
    // disabled.
    menu->enabled = 1;
    menu->x = x;
    menu->width = width;
    menu->height = height;
    menu->caption = caption;
    return menu;
}

// Appends the new entry to the end of the menu's list, which fixes the order used by pointer
// tests, shortcut search and the arrow keys. The menu must exist; it owns the entry from here on,
// and menuFree deletes it. When memory runs out the list is left as it was.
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
    // Walking the links rather than the entries lets an empty list and a filled one be handled
    // alike: tail ends on the null link that is to be set.
    MenuEntry** tail = &menu->firstEntry;
    while (*tail) tail = &(*tail)->next;
    *tail = entry;
    return entry;
}

// Frees the menu with its image and entries, but does not unlink it from a context. No context may
// go on using it through its menu list, openMenu, highlightedMenu or highlightedEntry.
void menuFree(Menu* menu) {
    if (!menu) return;
    imageDestroy(menu->image);
    for (MenuEntry* entry = menu->firstEntry; entry;) {
        // The link has to be read before the entry holding it is deleted.
        MenuEntry* next = entry->next;
        delete entry;
        entry = next;
    }
    delete menu;
}

// --- Shortcuts ------------------------------------------------------------------------------

void menuEntrySetShortcut(MenuEntry* entry, int32_t modifiers, int32_t key) {
    // Key 0 means no shortcut: the modifiers and the text are cleared with it, and bound never
    // matches such an entry.
    entry->shortcutModifiers = key != 0 ? modifiers : 0;
    entry->shortcutKey = key;
    entry->shortcutText = key != 0 ? shortcutName(modifiers, key) : "";
}

// Makes an entry that belongs to no menu and puts it at the end of the context's own list.
// menuFindShortcut looks there only after the menus, so an enabled menu's entry with the same key
// wins.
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
    // A negative code means that no key came in this pass.
    if (context->keyCode < 0) return false;
    // Extended keys are shifted up by SHORTCUT_SCAN to keep them apart from byte codes in the one
    // key number. Shift stays in their modifiers.
    if (context->keyExtended != 0) {
        *key = SHORTCUT_SCAN + context->keyCode;
        return true;
    }
    // Codes 1 to 26 stand for Ctrl+A to Ctrl+Z: 19 becomes 'A' + 18, which is 'S', with Ctrl set.
    // Backspace, Tab and Enter also arrive as control bytes, so without Ctrl they are kept as
    // themselves.
    const int32_t code = context->keyCode;
    const bool named = code == KEY_BACKSPACE || code == KEY_TAB || code == KEY_ENTER;
    if (code >= 1 && code <= 26 && (!named || (*modifiers & MODIFIER_CTRL))) {
        *key = 'A' + code - 1;  // Ctrl+letter arrives as its control byte
        *modifiers |= MODIFIER_CTRL;
        return true;
    }
    // Letters are matched in upper case and keep Shift, so a shortcut's letter must be set in
    // upper case. Other byte keys lose Shift, so a shortcut on one of them matches only if it was
    // set without Shift.
    if (code >= 'a' && code <= 'z') {
        *key = code - 'a' + 'A';
    } else {
        *key = code;
        if (!(code >= 'A' && code <= 'Z')) *modifiers &= ~MODIFIER_SHIFT;  // the byte says it
    }
    return true;
}

// Modifiers must match exactly: an entry for Ctrl+S does not answer Ctrl+Alt+S. A disabled entry
// does not match, which lets the search go on to a later one with the same key.
bool bound(const MenuEntry* entry, int32_t key, int32_t modifiers) {
    return entry->shortcutKey != 0 && entry->shortcutKey == key &&
           entry->shortcutModifiers == modifiers && entry->enabled == 1;
}

}  // namespace

// Builds the text shown for a shortcut, with the modifiers in a fixed order: Ctrl and Shift with
// 'S' give "Ctrl+Shift+S". Keys below SHORTCUT_SCAN are byte codes, the others scan codes.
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
    // F1 to F10 are numbered by their distance from SCAN_F1, so SCAN_F1 + 4 gives "F5"; F11 and
    // F12 come from the table.
    if (scan >= SCAN_F1 && scan <= SCAN_F10) return name + "F" + std::to_string(scan - SCAN_F1 + 1);
    for (const ScanName& n : SCAN_NAMES)
        if (n.scan == scan) return name + n.name;
    return name + "#" + std::to_string(scan);
}

// The first match wins, menus in list order before the context's own shortcuts. A disabled menu
// hides all its entries from the search.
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

// Tests this one entry against the pass's key. Unlike menuFindShortcut it does not look at whether
// the entry's menu is enabled.
bool menuEntryTakesKey(const GuiContext* context, const MenuEntry* entry) {
    int32_t key = 0, modifiers = 0;
    return shortcutOfKey(context, &key, &modifiers) && bound(entry, key, modifiers);
}

// --- Context --------------------------------------------------------------------------------

void guiAddMenu(GuiContext* context, Menu* menu) {
    // Adding a menu twice would link the list back into itself, and the loops that follow next
    // would not end.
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

// onClose runs while openMenu still points to the menu; the pointer is cleared only afterwards.
// Does nothing when no menu is open.
static void closeOpenMenu(GuiContext* context) {
    Menu* menu = context->openMenu;
    if (!menu) return;
    if (menu->onClose) menu->onClose(context, menu);
    context->openMenu = nullptr;
}

// onOpen runs before openMenu is set. This does not close another menu, so callers close the open
// one first.
static void openMenu(GuiContext* context, Menu* menu) {
    callOpen(context, menu);
    context->openMenu = menu;
}

// --- Tracking -------------------------------------------------------------------------------

Menu* menuFindTitle(const GuiContext* context) {
    // The ranges leave out their far edge: x 10 with width 50 covers 10 to 59, so adjoining titles
    // never both match. Titles start at the top, y 0.
    const int32_t x = context->mouseX, y = context->mouseY;
    for (Menu* menu = context->firstMenu; menu; menu = menu->next) {
        if (menu->x <= x && x < menu->x + menu->width && y >= 0 && y < menu->height) return menu;
    }
    return nullptr;
}

// Entry positions are compared with the mouse as they are, not relative to the menu. Disabled
// entries are found too, so callers that choose must test enabled themselves.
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

// Brings the lit title and entry in line with the open menu and the pointer. Handlers are called
// only on a change, the old item's off before the new one's on.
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
        // With no menu open no entry can be lit; the pointer is dropped without an off call to the
        // entry.
        context->highlightedEntry = nullptr;
        return;
    }

    // an open menu keeps its title lit, whatever title the pointer is on
    if (context->highlightedMenu != open) {
        if (context->highlightedMenu) callHighlight(context->highlightedMenu, 0);
        callHighlight(open, 1);
        context->highlightedMenu = open;
        // The entry lit before belonged to another menu, so it is forgotten before this menu's
        // entries are looked at.
        context->highlightedEntry = nullptr;
    }
    MenuEntry* entry = menuFindEntry(context, open);
    if (entry) {
        // Entries of a disabled menu are not lit here. A disabled entry in an enabled menu still
        // is, as only the menu is tested.
        if (entry == context->highlightedEntry || open->enabled != 1) return;
        if (context->highlightedEntry) callHighlight(context->highlightedEntry, 0);
        callHighlight(entry, 1);
        context->highlightedEntry = entry;
    } else {
        if (context->highlightedEntry) callHighlight(context->highlightedEntry, 0);
        context->highlightedEntry = nullptr;
    }
}

// Resets the mouse tracking, calling the close and highlight-off handlers before the pointers they
// concern are cleared. The chosen entry and its values are left alone, as is menuByKeys.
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
    // A press hands the lead from the keys back to the mouse.
    context->menuByKeys = 0;
    if (context->menuAtPress) {
        // the menu opens only in the next, held, pass; in desktop mode at once
        context->menuOpenedByPress = context->openMenu ? 0 : 1;
        if (context->desktopMode != 0 && !context->openMenu) {
            openMenu(context, context->menuAtPress);
            menuUpdateHighlight(context, context->menuAtPress);
        }
        return;
    }
    if (!context->openMenu) return;
    // A press on an entry is only recorded; the choice is made on release. A press outside both
    // titles and entries closes the menu.
    context->entryAtPress = menuFindEntry(context, context->openMenu);
    if (context->entryAtPress) return;
    closeOpenMenu(context);
    context->menuOpenedByPress = 0;
    menuUpdateHighlight(context, nullptr);
}

static void trackHold(GuiContext* context) {
    Menu* title = menuFindTitle(context);
    context->menuAtHold = title;
    // Holding opens or switches menus only while this flag is set. It is 0 after a press on a
    // title with a menu already open, which leaves that menu for trackRelease to close.
    if (context->menuOpenedByPress == 0) return;
    if (title && title != context->openMenu) {
        closeOpenMenu(context);
        openMenu(context, title);
    }
    menuUpdateHighlight(context, title);
}

// Ends a click or drag. On a first click the press sets menuOpenedByPress to 1, so a release on a
// title keeps the menu; on a second click the press finds a menu open, sets 0, and the release
// closes it.
static void trackRelease(GuiContext* context) {
    Menu* title = menuFindTitle(context);
    context->menuAtRelease = title;
    if (title) {
        // a click on a title opens its menu and leaves it open; a second click closes it
        if (context->menuOpenedByPress == 0) closeOpenMenu(context);
    } else if (Menu* open = context->openMenu) {
        MenuEntry* entry = menuFindEntry(context, open);
        context->entryAtRelease = entry;
        // Both the entry and its menu must be enabled to be chosen. Releasing on a disabled entry
        // fits neither branch, so the menu stays open; releasing off the entries closes it with no
        // choice.
        if (entry && entry->enabled == 1 && open->enabled == 1) {
            // The choice is stored before the menu closes, so onClose already finds it in the
            // context. It stays until trackIdle clears it in a later pass.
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
    const bool moved =
        context->mouseX != context->previousMouseX || context->mouseY != context->previousMouseY;
    // Without this early return, a resting pointer that is not on the entry lit by the keys would
    // put it out again through menuUpdateHighlight. The last choice is still cleared.
    if (context->menuByKeys != 0 && !moved) {  // the keys lead while the pointer rests
        context->chosenEntry = nullptr;
        context->chosenValue1 = 0;
        context->chosenValue2 = 0;
        return;
    }
    context->menuByKeys = 0;
    // Once a menu is open, moving onto another title switches to that menu without a button.
    if (title && context->openMenu && title != context->openMenu) {
        closeOpenMenu(context);
        openMenu(context, title);
    }
    menuUpdateHighlight(context, title);
    context->chosenEntry = nullptr;
    context->chosenValue1 = 0;
    context->chosenValue2 = 0;
}

static void trackButton(GuiContext* context);

// --- The keys of desktop mode ----------------------------------------------------------------

namespace {}  // namespace

// Finds the next enabled entry, going round at the ends. It may come back to from itself when that
// is the only enabled one, and gives null when none is.
MenuEntry* menuNextEntry(Menu* menu, MenuEntry* from, int32_t backwards) {
    std::vector<MenuEntry*> entries;
    for (MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) entries.push_back(entry);
    const size_t count = entries.size();
    size_t at = 0;
    while (at < count && entries[at] != from) ++at;
    // With 3 entries, forwards starts at 2 and first tries (2 + 1) % 3 = 0; backwards starts at 0
    // and first tries (0 + 3 - 1) % 3 = 2. With no entries the loop below does not run, so at is
    // not used.
    if (at == count) at = backwards ? 0 : count - 1;  // none lit: start at either end
    for (size_t step = 1; step <= count; ++step) {
        MenuEntry* entry = entries[(backwards ? at + count - step : at + step) % count];
        if (entry->enabled == 1) return entry;
    }
    return nullptr;
}

namespace {

// Moves the highlight to the given entry, whatever the pointer is on; null only puts out the lit
// one.
void lightEntry(GuiContext* context, MenuEntry* entry) {
    if (entry == context->highlightedEntry) return;
    if (context->highlightedEntry) callHighlight(context->highlightedEntry, 0);
    if (entry) callHighlight(entry, 1);
    context->highlightedEntry = entry;
}

// Opens the menu and lights its first enabled entry. menuUpdateHighlight must come first: it
// lights the title and may light an entry under the pointer, which lightEntry then replaces. For a
// menu already open only the highlight changes.
void openByKey(GuiContext* context, Menu* menu) {
    if (context->openMenu != menu) {
        closeOpenMenu(context);
        openMenu(context, menu);
    }
    context->menuOpenedByPress = 0;
    context->menuByKeys = 1;
    menuUpdateHighlight(context, menu);
    lightEntry(context, menu->enabled == 1 ? menuNextEntry(menu, nullptr, 0) : nullptr);
}

// Gives the lead back to the mouse, so the title under the pointer, if any, is lit again.
void closeByKey(GuiContext* context) {
    closeOpenMenu(context);
    context->menuOpenedByPress = 0;
    context->menuByKeys = 0;
    menuUpdateHighlight(context, menuFindTitle(context));
}

// Letters are compared as they are; menuKeys passes them in upper case. An access key of 0 means
// the menu has none.
Menu* menuWithAccessKey(const GuiContext* context, int32_t letter) {
    for (Menu* menu = context->firstMenu; menu; menu = menu->next)
        if (menu->accessKey != 0 && menu->accessKey == letter) return menu;
    return nullptr;
}

// The menu before or after the open one, wrapping.
Menu* neighbour(const GuiContext* context, bool backwards) {
    // A menu must be open here. Backwards, before starts as the last menu, so when the open one is
    // first the loop does not run and the last is returned.
    Menu* open = context->openMenu;
    if (!backwards) return open->next ? open->next : context->firstMenu;
    Menu* before = context->lastMenu;
    for (Menu* menu = context->firstMenu; menu && menu != open; menu = menu->next) before = menu;
    return before;
}

// This pass's key for the menus; whether they took it.
bool menuKeys(GuiContext* context) {
    if (context->keyCode < 0) return false;
    const bool extended = context->keyExtended != 0;
    const int32_t code = context->keyCode;
    const bool alt = (context->modifiers & MODIFIER_ALT) != 0;
    const int32_t letter = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    Menu* open = context->openMenu;
    const Gadget* focus = context->focusGadget;
    const bool shift = (context->modifiers & MODIFIER_SHIFT) != 0;
    // Shift+F10 is left to the focused gadget when that has a context menu; otherwise it acts like
    // F10, which opens the first menu or closes the open one.
    if (extended && code == SCAN_F10 && shift && focus && focus->contextMenu) return false;
    if (extended && code == SCAN_F10) {
        if (open) closeByKey(context);
        else openByKey(context, context->firstMenu);
        return true;
    }
    if (!extended && alt) {
        if (Menu* menu = menuWithAccessKey(context, letter)) {
            openByKey(context, menu);
            return true;
        }
    }
    if (!open) return false;
    if (!extended && code == KEY_ESC) {
        closeByKey(context);
    } else if (!extended && code == KEY_ENTER) {
        // Enter with no enabled entry lit chooses nothing and leaves the menu open, though the key
        // still counts as taken.
        MenuEntry* entry = context->highlightedEntry;
        if (entry && entry->enabled == 1 && open->enabled == 1) {
            context->chosenEntry = entry;
            context->chosenValue1 = entry->value1;
            context->chosenValue2 = entry->value2;
            context->chosenByKey = 1;
            closeByKey(context);
        }
    } else if (extended && (code == SCAN_DOWN || code == SCAN_UP)) {
        context->menuByKeys = 1;
        if (open->enabled == 1)
            lightEntry(context,
                       menuNextEntry(open, context->highlightedEntry, code == SCAN_UP ? 1 : 0));
    } else if (extended && (code == SCAN_LEFT || code == SCAN_RIGHT)) {
        openByKey(context, neighbour(context, code == SCAN_LEFT));
    }
    return true;  // an open menu takes every key
}

// The access keys are shown while Alt is held or the keys drive the menus.
void showAccessKeys(GuiContext* context) {
    const int32_t shown =
        (context->modifiers & MODIFIER_ALT) != 0 || context->menuByKeys != 0 ? 1 : 0;
    // Runs only on a change. Each menu then gets a highlight call with its present state, so its
    // handler can act on the new accessKeyShown.
    if (shown == context->menuKeysShown) return;
    context->menuKeysShown = shown;
    for (Menu* menu = context->firstMenu; menu; menu = menu->next) {
        menu->accessKeyShown = shown;
        callHighlight(menu, menu == context->highlightedMenu ? 1 : 0);
    }
}

}  // namespace

void menuTrack(GuiContext* context) {
    // The key handling relies on this test: F10 opens firstMenu without checking it.
    if (!context->firstMenu) return;
    // The mouse goes first because an idle pass clears the choice; an entry chosen with Enter
    // afterwards is thus kept for the rest of this pass.
    trackButton(context);
    if (context->desktopMode == 0) return;
    if (!context->key.empty() && menuKeys(context)) context->keyTaken = 1;
    showAccessKeys(context);
}

static void trackButton(GuiContext* context) {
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
