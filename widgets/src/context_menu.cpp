// The context menu: entries held as menu records, opened over the screen at the pointer (the
// screen under it saved and put back), the capture while open, the menu bar's look and keys.
#include <bevel/widgets/context_menu.h>

#include <algorithm>
#include <new>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/widget_draw.h>
#include "menu_look.h"

namespace bevel {

namespace {

// Runs a pop-up menu as a gadget that has no size until it opens. The entries hang off a menu
// record of its own, and the open, lit, pressed and chosen state sits in the gadget's params,
// which the pointer, press and key handlers share. Opening runs the caller's handler, lays out the
// box, saves the screen beneath, draws and takes the capture; closing undoes this. Choosing stores
// the entry's number, closes the menu and makes the event handler return 1, after which the number
// and value can be read.
struct MenuData {
    Menu* entries = nullptr;  // its entries; the record is never added to a menu bar
    Gadget* target = nullptr;
    ContextMenuOpenHandler onOpen = nullptr;
    void* openData = nullptr;
};

MenuData* dataOf(const Gadget* menu) { return static_cast<MenuData*>(menu->kindData); }
bool isOpen(const Gadget* menu) { return menu->params[CONTEXT_MENU_OPEN] == 1; }

void freeMenuData(Gadget* menu) {
    // The entries go first, because the struct deleted next holds the pointer to them.
    menuFree(dataOf(menu)->entries);
    delete dataOf(menu);
    menu->kindData = nullptr;
}

// The entry of that number, or null.
MenuEntry* entryOf(const Gadget* menu, int32_t number) {
    // Numbers count from 0. One past the end runs the list out and gives null too, so a number
    // from a caller or from the params can be passed in unchecked.
    if (number < 0) return nullptr;
    MenuEntry* entry = dataOf(menu)->entries->firstEntry;
    for (int32_t i = 0; entry && i < number; ++i) entry = entry->next;
    return entry;
}

// The inverse of entryOf: the third entry gives 2. Separators are counted as well, so the result
// matches the numbers handed out when entries are added.
int32_t numberOf(const Gadget* menu, const MenuEntry* wanted) {
    int32_t number = 0;
    for (const MenuEntry* e = dataOf(menu)->entries->firstEntry; e; e = e->next, ++number) {
        if (e == wanted) return number;
    }
    return CONTEXT_MENU_NONE;
}

// Null counts as not choosable, so the result of a lookup can be passed straight in.
bool choosable(const MenuEntry* entry) { return entry && entry->enabled == 1 && !entry->separator; }

// --- Geometry -------------------------------------------------------------------------------

int32_t cells(const std::string& text) { return static_cast<int32_t>(textCells(text)); }

int32_t entryWidth(const Gadget* menu) {
    int32_t widest = 0;
    for (const MenuEntry* e = dataOf(menu)->entries->firstEntry; e; e = e->next) {
        // The gap of 2 cells is counted only with a shortcut: a caption of 5 cells and a shortcut
        // of 6 take 13, the caption alone 5.
        const int32_t shortcut = e->shortcutText.empty() ? 0 : 2 + cells(e->shortcutText);
        widest = std::max(widest, cells(e->caption) + shortcut);
    }
    // The least width is meant for the whole box, so both edges are taken off before it is
    // compared with the width of an entry.
    return std::max(FONT_WIDTH * widest + 16, CONTEXT_MENU_LEAST_WIDTH - 2 * MENU_BOX_EDGE);
}

// Sums the entries' own heights, since a separator's differs from a normal entry's. layOut steps
// by the same heights, so the last entry ends exactly at the lower edge.
int32_t boxHeight(const Gadget* menu) {
    int32_t height = 2 * MENU_BOX_EDGE;
    for (const MenuEntry* e = dataOf(menu)->entries->firstEntry; e; e = e->next) {
        height += e->height;
    }
    return height;
}

// Where a box of that length starts from the point (taken into the room first): at it, before
// it, or at 0.
int32_t fit(int32_t at, int32_t length, int32_t room) {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    at = std::clamp(at, 0, std::max(room - 1, 0));
    if (int64_t{at} + length <= room) return at;
    // In a room of 800 a box of 200 at 700 would end at 900, so it starts at 500. In a room of 400
    // a box of 300 at 250 fits on neither side and starts at 0.
    return at - length >= 0 ? at - length : 0;
}

// The box at the point and every entry's place in it.
void layOut(Gadget* menu, int32_t px, int32_t py) {
    // The size has to be known before fit can choose the corner, and the corner before the entries
    // get their places. Those places are screen coordinates and hold for this opening only.
    const int32_t ew = entryWidth(menu);
    menu->width = ew + 2 * MENU_BOX_EDGE;
    menu->height = boxHeight(menu);
    menu->x = fit(px, menu->width, screenWidth());
    menu->y = fit(py, menu->height, screenHeight());
    int32_t y = menu->y + MENU_BOX_EDGE;
    for (MenuEntry* e = dataOf(menu)->entries->firstEntry; e; e = e->next) {
        e->x = menu->x + MENU_BOX_EDGE;
        e->y = y;
        e->width = ew;
        y += e->height;
    }
}

bool onBox(const Gadget* menu, int32_t x, int32_t y) {
    // The right and lower edges lie outside, so a closed menu, whose size is 0, contains no point.
    // The sums are made in 64 bits so they cannot overflow.
    return x >= menu->x && x < int64_t{menu->x} + menu->width && y >= menu->y &&
           y < int64_t{menu->y} + menu->height;
}

// The entry under the pointer (separators and disabled ones included), or null.
MenuEntry* entryUnder(const Gadget* menu) {
    const GuiContext* context = menu->context;
    // The entries keep their last places after a close, so a closed menu has to answer null before
    // they are searched.
    if (!isOpen(menu)) return nullptr;
    return menuFindEntry(context, dataOf(menu)->entries);
}

// --- Drawing --------------------------------------------------------------------------------

void menuPicture(const Gadget* menu) {
    if (!isOpen(menu)) return;
    menuLookDrawBox(dataOf(menu)->entries, menu->x, menu->y, menu->width, menu->height);
    // The lit entry is drawn after the box so that its look ends up on top.
    if (MenuEntry* lit = entryOf(menu, menu->params[CONTEXT_MENU_LIT])) menuLookDrawEntry(lit, 1);
}

// --- Behaviour ------------------------------------------------------------------------------

// Lights the entry (null: none), redrawing the two entries that change.
void light(Gadget* menu, MenuEntry* entry) {
    // An entry that cannot be chosen counts as none, so moving onto a separator or off the box
    // puts the light out.
    if (!choosable(entry)) entry = nullptr;
    MenuEntry* old = entryOf(menu, menu->params[CONTEXT_MENU_LIT]);
    // Pointer moves within one entry end here and redraw nothing.
    if (old == entry) return;
    menu->params[CONTEXT_MENU_LIT] = entry ? numberOf(menu, entry) : CONTEXT_MENU_NONE;
    if (old) menuLookDrawEntry(old, 0);
    if (entry) menuLookDrawEntry(entry, 1);
}

// Does nothing when the menu is closed, so callers need not ask first.
void close(Gadget* menu) {
    if (!isOpen(menu)) return;
    int32_t* p = menu->params;
    p[CONTEXT_MENU_OPEN] = 0;
    p[CONTEXT_MENU_PRESS] = 0;
    p[CONTEXT_MENU_LIT] = CONTEXT_MENU_NONE;
    screenLock();
    if (menu->images[IMAGE_BACKGROUND]) {
        // This needs the corner of the box as it was when the screen was saved, and it comes
        // before the image is destroyed.
        imagePut(menu->x, menu->y, menu->images[IMAGE_BACKGROUND], PUT_COPY);
    }
    screenUnlock();
    imageDestroy(menu->images[IMAGE_BACKGROUND]);
    // open looks at this pointer to learn whether the next save worked, so it must not keep the
    // old image.
    menu->images[IMAGE_BACKGROUND] = nullptr;
    menu->width = 0;  // the pointer never hits a closed menu
    menu->height = 0;
    // Let go only if it is still held by this menu; another gadget may have taken it meanwhile.
    if (guiGetCapture(menu->context) == menu) guiSetCapture(menu->context, nullptr);
}

// Opens at the point: the handler, the box, the screen saved, drawn, the capture taken.
bool open(Gadget* menu, int32_t px, int32_t py, bool byKey) {
    MenuData* d = dataOf(menu);
    // An empty menu is turned away before the handler runs, so a handler that fills the menu on
    // opening needs at least one entry there beforehand.
    if (menu->state != STATE_ACTIVE || !d->entries->firstEntry) return false;
    // A menu already open goes first, or its own box would be part of the screen saved for the new
    // one.
    close(menu);
    // Called before the layout, so that entries it adds or disables count for this opening.
    if (d->onOpen) d->onOpen(menu, px, py, d->openData);
    if (!d->entries->firstEntry) return false;  // the handler took every entry away
    layOut(menu, px, py);
    gadgetCaptureBackground(menu);
    // Without the saved screen the box could not be taken away again, so the opening is given up
    // and the size goes back to 0.
    if (!menu->images[IMAGE_BACKGROUND]) {
        menu->width = 0;
        menu->height = 0;
        return false;
    }
    int32_t* p = menu->params;
    p[CONTEXT_MENU_OPEN] = 1;
    p[CONTEXT_MENU_PRESS] = 0;
    p[CONTEXT_MENU_MOVED] = 0;
    p[CONTEXT_MENU_AT_X] = px;
    p[CONTEXT_MENU_AT_Y] = py;
    // Opened by key, the menu lights an entry at once so that Enter has something to choose;
    // opened by pointer, it waits for the pointer to move or press.
    MenuEntry* first = byKey ? menuNextEntry(d->entries, nullptr, 0) : nullptr;
    p[CONTEXT_MENU_LIT] = choosable(first) ? numberOf(menu, first) : CONTEXT_MENU_NONE;
    // The open flag must be set by now, since contextMenuDraw draws nothing for a closed menu.
    gadgetRedraw(menu);
    guiSetCapture(menu->context, menu);
    return true;
}

// The entry chosen: the menu closed first, then the report.
int32_t choose(Gadget* menu, MenuEntry* entry) {
    // Letting go on a separator, a disabled entry or no entry returns 0 and leaves the menu open.
    if (!choosable(entry)) return 0;
    // close clears the lit number but not this one, so it can still be read after the report.
    menu->params[CONTEXT_MENU_CHOSEN] = numberOf(menu, entry);
    close(menu);
    return 1;
}

int32_t onContext(Gadget* menu) {
    const GuiContext* context = menu->context;
    Gadget* target = dataOf(menu)->target;
    if (context->rightButton != BUTTON_PRESSED) {  // a menu key
        // A key gives no point to open at, so a menu without a target cannot be opened this way.
        if (isOpen(menu) || !target) return 0;
        open(menu, target->x + 4, target->y + 4, true);
        return 0;
    }
    if (isOpen(menu)) {
        if (onBox(menu, context->mouseX, context->mouseY)) return 0;
        close(menu);
        // Tested after the close, when the menu has no size, so the hit test finds what lay under
        // it. The menu moves to the new point only if that is on its target.
        if (!target || guiHitTest(context) != target) return 0;
    }
    open(menu, context->mouseX, context->mouseY, false);
    return 0;
}

int32_t onPointer(Gadget* menu) {
    if (!isOpen(menu)) return 0;
    const GuiContext* context = menu->context;
    const bool moved =
        context->mouseX != context->previousMouseX || context->mouseY != context->previousMouseY;
    if (moved) {
        // Stays set until the next opening, so a pointer that moved and came back still counts as
        // moved.
        menu->params[CONTEXT_MENU_MOVED] = 1;
        light(menu, entryUnder(menu));
    }
    // the right button let go on an entry, after the press that opened the menu moved there
    if (context->rightButton == BUTTON_RELEASED && menu->params[CONTEXT_MENU_MOVED] == 1) {
        // Press, drag to an entry and let go chooses in one stroke, while a right click without
        // movement leaves the menu open for a later choice.
        return choose(menu, entryUnder(menu));
    }
    return 0;
}

int32_t onKey(Gadget* menu) {
    if (!isOpen(menu)) return 0;
    const GuiContext* context = menu->context;
    Menu* entries = dataOf(menu)->entries;
    MenuEntry* lit = entryOf(menu, menu->params[CONTEXT_MENU_LIT]);
    const int32_t code = context->keyCode;
    if (context->keyExtended != 0) {
        if (code == SCAN_DOWN || code == SCAN_UP) {
            // With nothing lit, the search starts from null, as it does for Home and End. The last
            // argument is 1 to go backwards.
            light(menu, menuNextEntry(entries, lit, code == SCAN_UP ? 1 : 0));
            return 0;
        }
        if (code == SCAN_HOME || code == SCAN_END) {
            light(menu, menuNextEntry(entries, nullptr, code == SCAN_END ? 1 : 0));
            return 0;
        }
        if (code == SCAN_MENU || code == SCAN_F10) {
            close(menu);
            return 0;
        }
    } else if (code == KEY_ENTER || code == KEY_SPACE) {
        // With nothing lit this passes null, so the key does nothing and the menu stays open.
        return choose(menu, lit);
    } else if (code == KEY_ESC || code == KEY_TAB) {
        close(menu);
        return 0;
    }
    // an entry's shortcut chooses it while the menu is open
    for (MenuEntry* e = entries->firstEntry; e; e = e->next) {
        // The first entry that takes the key ends the search, and choose still turns it down if it
        // cannot be chosen.
        if (menuEntryTakesKey(context, e)) return choose(menu, e);
    }
    return 0;
}

int32_t onPress(Gadget* menu) {
    const GuiContext* context = menu->context;
    if (!isOpen(menu)) return 0;
    if (!onBox(menu, context->mouseX, context->mouseY)) {
        close(menu);  // a press anywhere else, which reaches nothing
        return 0;
    }
    // Remembers that the button went down inside the box; onRelease ignores a release without it.
    menu->params[CONTEXT_MENU_PRESS] = 1;
    light(menu, entryUnder(menu));
    return 0;
}

int32_t onRelease(Gadget* menu) {
    if (!isOpen(menu) || menu->params[CONTEXT_MENU_PRESS] != 1) return 0;
    menu->params[CONTEXT_MENU_PRESS] = 0;
    return choose(menu, entryUnder(menu));
}

int32_t addEntry(Gadget* menu, const std::string& caption, int32_t value, bool separator) {
    close(menu);
    Menu* entries = dataOf(menu)->entries;
    // Taken before the entry is made, the count is the number of the new last one: with 3 entries
    // there, it is 3.
    const int32_t number = contextMenuEntryCount(menu);
    try {
        const int32_t height = separator ? CONTEXT_MENU_SEPARATOR_HEIGHT : MENU_ENTRY_HEIGHT;
        // Place and width are left at 0 because layOut sets them at each opening; only the height
        // has to be right from the start.
        MenuEntry* entry = menuEntryCreate(entries, caption, 0, 0, 0, height, value, 0);
        if (!entry) return CONTEXT_MENU_NONE;
        entry->separator = separator ? 1 : 0;
        entry->enabled = separator ? 0 : 1;
        entry->onHighlight = menuLookDrawEntry;
    } catch (const std::bad_alloc&) {
        return CONTEXT_MENU_NONE;  // the caption's copy
    }
    return number;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A closed menu has no box to fit; an open one is closed by the move.
static void menuPlaced(Gadget* menu) {
    close(menu);
    // Set here as well, because close returns early for a closed menu and would leave the size it
    // was given.
    menu->width = 0;
    menu->height = 0;
}

// Its entries as menu items (a separator as a separator), which while it is open have their
// boxes and can be chosen; closed, nothing of it is shown.
static void menuDescribe(const Gadget* menu, AccessibleNode* node) {
    const bool open = isOpen(menu) && (node->states & ACCESSIBLE_VISIBLE);
    if (!open) node->states &= ~ACCESSIBLE_VISIBLE;
    node->states |= ACCESSIBLE_VERTICAL;
    int32_t number = 0;
    for (const MenuEntry* e = dataOf(menu)->entries->firstEntry; e; e = e->next, ++number) {
        AccessibleNode item;
        item.role = e->separator ? ROLE_SEPARATOR : ROLE_MENU_ITEM;
        item.name = e->separator ? "" : accessibleUtf8(e->caption);
        item.source = menu;
        // Items count from 1, so entry 0 is item 1.
        item.item = number + 1;
        if (e->enabled == 1) item.states |= node->states & ACCESSIBLE_ENABLED;
        // The entries' places are left over from the last opening once the menu is closed, so they
        // are given only while it is open.
        if (open) {
            item.states |= ACCESSIBLE_VISIBLE;
            if (number == menu->params[CONTEXT_MENU_LIT]) item.states |= ACCESSIBLE_SELECTED;
            if (choosable(e)) item.actions = ACTION_ACTIVATE;
            item.x = e->x;
            item.y = e->y;
            item.width = e->width;
            item.height = e->height;
        }
        node->children.push_back(std::move(item));
    }
}

const GadgetKind CONTEXT_MENU_KIND = {"context menu", ROLE_MENU, menuPlaced,  nullptr,
                                      freeMenuData,   nullptr,   menuDescribe};

Gadget* contextMenuCreate(GuiContext* context, Gadget* target) {
    Gadget* menu = gadgetNew(context, &CONTEXT_MENU_KIND, 0, 0, 0, 0);
    if (!menu) return nullptr;
    // 0 is the first entry's number, so "none" has to be stored explicitly.
    menu->params[CONTEXT_MENU_LIT] = CONTEXT_MENU_NONE;
    menu->params[CONTEXT_MENU_CHOSEN] = CONTEXT_MENU_NONE;
    MenuData* d = new (std::nothrow) MenuData();
    menu->kindData = d;
    if (d) d->entries = menuCreate("", 0, 0, 0);
    if (!d || !d->entries) {
        gadgetFree(menu);
        return nullptr;
    }
    d->target = target;
    // Registered only when its data is complete, so the handlers can rely on the entries being
    // there.
    gadgetRegister(menu, contextMenuDraw, contextMenuEvent, contextMenuDraw);
    // Without a target no menu key opens it, but contextMenuOpen still does.
    if (target) guiSetContextMenu(target, menu);
    return menu;
}

void contextMenuSetOnOpen(Gadget* menu, ContextMenuOpenHandler handler, void* data) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    dataOf(menu)->onOpen = handler;
    // Kept as a bare pointer and handed back at each opening, so what it points to must live as
    // long as the handler is set.
    dataOf(menu)->openData = data;
}

// --- Entries --------------------------------------------------------------------------------

int32_t contextMenuAddEntry(Gadget* menu, const std::string& caption, int32_t value) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    return addEntry(menu, caption, value, false);
}

int32_t contextMenuAddSeparator(Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    // A separator takes a number like any entry: after two entries and a separator, the next entry
    // is 3.
    return addEntry(menu, "", 0, true);
}

void contextMenuSetShortcut(Gadget* menu, int32_t entry, int32_t modifiers, int32_t key) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    MenuEntry* e = entryOf(menu, entry);
    if (!e || e->separator) return;
    // The shortcut's text can widen the box, so an open menu cannot keep its layout.
    close(menu);
    try {
        menuEntrySetShortcut(e, modifiers, key);
    } catch (const std::bad_alloc&) {
        menuEntrySetShortcut(e, 0, 0);  // no room for its name: no shortcut
    }
}

void contextMenuEnableEntry(Gadget* menu, int32_t entry, int32_t enabled) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    MenuEntry* e = entryOf(menu, entry);
    if (!e || e->separator) return;
    e->enabled = enabled != 0 ? 1 : 0;
    // Must come before the redraw below, which reads the lit number to pick the look. The size
    // does not change, so the menu can stay open.
    if (menu->params[CONTEXT_MENU_LIT] == entry && e->enabled == 0) light(menu, nullptr);
    if (isOpen(menu)) menuLookDrawEntry(e, menu->params[CONTEXT_MENU_LIT] == entry ? 1 : 0);
}

int32_t contextMenuEntryCount(const Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    int32_t count = 0;
    for (const MenuEntry* e = dataOf(menu)->entries->firstEntry; e; e = e->next) ++count;
    return count;
}

std::string contextMenuGetCaption(const Gadget* menu, int32_t entry) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    const MenuEntry* e = entryOf(menu, entry);
    return e ? e->caption : "";
}

// --- Opening --------------------------------------------------------------------------------

bool contextMenuOpen(Gadget* menu, int32_t x, int32_t y) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    return open(menu, x, y, false);
}

void contextMenuClose(Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    close(menu);
}

bool contextMenuIsOpen(const Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    return isOpen(menu);
}

// --- Reports --------------------------------------------------------------------------------

int32_t contextMenuGetChosen(const Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    // Keeps the last choice: opening again, or closing without choosing, does not reset it.
    return menu->params[CONTEXT_MENU_CHOSEN];
}

int32_t contextMenuGetValue(const Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    const MenuEntry* e = entryOf(menu, menu->params[CONTEXT_MENU_CHOSEN]);
    // 0 also stands for "nothing chosen"; where 0 is a real value, contextMenuGetChosen tells the
    // two apart.
    return e ? e->value1 : 0;
}

// --- Handlers -------------------------------------------------------------------------------

void contextMenuDraw(Gadget* menu) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    if (menu->state != STATE_ACTIVE) close(menu);  // hidden or disabled: no menu
    if (isOpen(menu)) widgetDraw(menu, menuPicture);
}

int32_t contextMenuEvent(Gadget* menu, int32_t event) {
    BEVEL_EXPECT_KIND(menu, &CONTEXT_MENU_KIND);
    switch (event) {
        case EVENT_CONTEXT:
            return onContext(menu);
        case EVENT_NONE:
            return onPointer(menu);
        case EVENT_PRESS:
            return onPress(menu);
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
            // The light follows the held button only if the press began in the box, and goes out
            // when the pointer leaves the entries.
            if (isOpen(menu) && menu->params[CONTEXT_MENU_PRESS] == 1)
                light(menu, entryUnder(menu));
            return 0;
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            // Both kinds of release end alike, because entryUnder decides from the pointer's place
            // whether an entry was hit.
            return onRelease(menu);
        case EVENT_KEY:
            return onKey(menu);
        default:
            return 0;
    }
}

}  // namespace bevel
