// The pull-down menu bar of a context: titles side by side in a strip along the top of the
// window, each with a list of entries. The core decides which menu is open and what is
// highlighted and reports a chosen entry in the context (chosenEntry, chosenValue1,
// chosenValue2); all drawing is left to the handlers of the menus and entries.
//
// A program makes its menus with menuCreate and their entries with menuEntryCreate (which
// appends the entry to its menu), fills in the handlers, appends each menu with guiAddMenu
// and switches tracking on with guiSetMenusEnabled. From guiAddMenu on the context owns the
// menu, its entries and its image and frees them (with delete) in guiContextFree. An empty
// handler slot does nothing.
//
// While a pull-down is open, the poll sends the gadgets no events at all, keys included.
//
// Desktop mode (gui/dispatch.h) makes the menus work as on every desktop. A press on a title
// opens its menu at once, and a click leaves it open until a choice, Esc or a click elsewhere.
// F10 opens the first menu, Alt and a title's accessKey its menu, each with its first enabled
// entry lit; while a menu is open Up and Down light the next or previous enabled entry
// (wrapping), Left and Right open the menu before or after (wrapping), Enter chooses the lit
// entry, Esc and F10 close the menu (Shift+F10 is the focus gadget's when it has a context
// menu, gui/dispatch.h); the poll reports a choice by key as a release would, for
// one poll. The keys lead until the pointer moves over the menus again. While Alt is held or
// the keys drive the menus, every title's accessKeyShown is 1 and the core draws the titles
// anew (onHighlight), so that the handlers can mark the key. Without desktop mode the menus
// follow the rules above to the letter: press, drag and release.
//
// Shortcuts: an entry can carry a key with modifiers (menuEntrySetShortcut) that chooses it as a
// release on it would: the poll reports it in chosenEntry, chosenValue1 and chosenValue2, and
// its key goes to no gadget; the handlers draw its shortcutText beside the caption. A shortcut
// of no menu (guiAddShortcut) reports an entry of the context's own that is never shown. A key
// is a character's byte (a letter as its capital: 'S' for Ctrl+S) or SHORTCUT_SCAN plus a
// ScanCode; the modifiers are KeyModifier bits and must be exactly those held (Shift aside for
// a character other than a letter, whose byte already says it). Shortcuts are read in desktop
// mode (gui/dispatch.h), which delivers Ctrl+letter and the modifiers, while no pull-down is
// open; an entry or menu that is not enabled lets its key go on to the gadgets. A choice by
// key is reported by one poll: the next one clears it.
//
//   Records     Menu, MenuEntry, handler types
//   Making      menuCreate, menuEntryCreate, menuFree
//   Shortcuts   SHORTCUT_SCAN, menuEntrySetShortcut, guiAddShortcut, shortcutName,
//               menuFindShortcut, menuEntryTakesKey
//   Context     guiAddMenu, guiSetMenusEnabled, guiGetMenusEnabled, guiGetFirstMenu,
//               guiGetLastMenu, guiSetMenuBarImage, guiGetMenuBarImage
//   Tracking    menuTrack, menuCloseAll, menuFindTitle, menuFindEntry, menuUpdateHighlight,
//               menuNextEntry
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// --- Records --------------------------------------------------------------------------------

using MenuHandler = void (*)(GuiContext* context, Menu* menu);             // onOpen, onClose
using MenuHighlightHandler = void (*)(Menu* menu, int32_t on);             // on: 1 lit, 0 normal
using MenuEntryHighlightHandler = void (*)(MenuEntry* entry, int32_t on);  // the same

// One title of the menu bar and its pull-down.
struct Menu {
    Menu* next = nullptr;             // next menu of the context; null for the last
    int32_t enabled = 0;              // exactly 1: its entries can be highlighted and chosen
    int32_t x = 0;                    // the title covers columns x .. x + width - 1
    int32_t width = 0;                // as x says
    int32_t height = 0;               // and rows 0 .. height - 1
    std::string caption;              // title text, for the handlers
    Image* image = nullptr;           // for the handlers' use; freed with the menu
    MenuEntry* firstEntry = nullptr;  // the pull-down's entries, linked through next
    MenuHandler onClose = nullptr;    // takes the pull-down off the screen
    MenuHandler onOpen = nullptr;     // draws the pull-down
    MenuHighlightHandler onHighlight = nullptr;  // draws the title lit or normal
    int32_t accessKey = 0;       // desktop mode: Alt and this capital letter open it; 0: none
    int32_t accessKeyShown = 0;  // 1: the handlers mark accessKey in the caption (Alt is held,
                                 // or the keys drive the menus)
};

// One entry of a pull-down.
struct MenuEntry {
    MenuEntry* next = nullptr;  // next entry of the same menu; null for the last
    int32_t enabled = 0;        // exactly 1: the entry can be chosen
    int32_t x = 0;              // the entry's box in window pixels: its left
    int32_t y = 0;              // its top
    int32_t width = 0;          // across
    int32_t height = 0;         // down
    std::string caption;        // entry text, for the handlers
    int32_t value1 = 0;         // reported as chosenValue1
    int32_t value2 = 0;         // reported as chosenValue2
    MenuEntryHighlightHandler onHighlight = nullptr;  // draws the entry lit or normal
    int32_t shortcutModifiers = 0;                    // KeyModifier bits of its shortcut
    int32_t shortcutKey = 0;   // its shortcut's key (see Shortcuts above); 0: none
    std::string shortcutText;  // its shortcut as the handlers show it: "Ctrl+S"
    int32_t separator = 0;     // 1: a line between groups of entries, never lit nor chosen
};

// --- Making ---------------------------------------------------------------------------------

// A new enabled menu whose title covers columns x .. x + width - 1, rows 0 .. height - 1, no
// entries, no handlers; null if out of memory.
Menu* menuCreate(const std::string& caption, int32_t x, int32_t width, int32_t height);
// A new enabled entry with that box and values, appended to the menu's entries; null (and
// nothing appended) if out of memory.
MenuEntry* menuEntryCreate(Menu* menu, const std::string& caption, int32_t x, int32_t y,
                           int32_t width, int32_t height, int32_t value1, int32_t value2);
void menuFree(Menu* menu);  // frees a menu that no context owns: image, entries, record

// --- Shortcuts ------------------------------------------------------------------------------

constexpr int32_t SHORTCUT_SCAN = 256;  // plus a ScanCode: the key of an extended key

// Gives the entry the shortcut, and shortcutText its name (shortcutName); key 0 takes it away.
void menuEntrySetShortcut(MenuEntry* entry, int32_t modifiers, int32_t key);
// A shortcut of no menu, reported as an entry of the context's own with the two values (and
// freed with the context); null when memory runs out.
MenuEntry* guiAddShortcut(GuiContext* context, int32_t modifiers, int32_t key, int32_t value1,
                          int32_t value2);
// "Ctrl+Shift+Z", "Alt+X", "F5", "Del": the modifiers as Ctrl+, Alt+, Shift+, then the key.
std::string shortcutName(int32_t modifiers, int32_t key);
// The enabled entry (of an enabled menu, or of the context's own) whose shortcut is the key of
// this call with the modifiers held; null when none.
MenuEntry* menuFindShortcut(const GuiContext* context);
// Whether the key of this call with the modifiers held is the enabled entry's shortcut.
bool menuEntryTakesKey(const GuiContext* context, const MenuEntry* entry);

// --- Context --------------------------------------------------------------------------------

void guiAddMenu(GuiContext* context, Menu* menu);  // appends at the tail; its next untouched
void guiSetMenusEnabled(GuiContext* context, int32_t value);  // stores menusEnabled
int32_t guiGetMenusEnabled(const GuiContext* context);        // menusEnabled
Menu* guiGetFirstMenu(const GuiContext* context);             // firstMenu
Menu* guiGetLastMenu(const GuiContext* context);              // lastMenu
// Stores menuBarImage, which the context now owns; a different image it held is destroyed.
void guiSetMenuBarImage(GuiContext* context, Image* image);
Image* guiGetMenuBarImage(const GuiContext* context);  // menuBarImage

// --- Tracking -------------------------------------------------------------------------------

void menuTrack(GuiContext* context);  // one step of the tracking, by leftButton
// Closes the open menu (onClose), unlights the lit title (onHighlight 0), then clears every
// tracking field; the lit entry receives no call.
void menuCloseAll(GuiContext* context);
Menu* menuFindTitle(const GuiContext* context);  // first title under the pointer, or null
MenuEntry* menuFindEntry(const GuiContext* context, const Menu* menu);  // first entry under it
void menuUpdateHighlight(GuiContext* context, Menu* title);  // moves the title/entry highlight
// The first enabled entry after `from` (before it, backwards), wrapping; from the first (last)
// entry when the menu does not hold `from`; null when none is enabled. The keys' Up and Down.
MenuEntry* menuNextEntry(Menu* menu, MenuEntry* from, int32_t backwards);

}  // namespace bevel
