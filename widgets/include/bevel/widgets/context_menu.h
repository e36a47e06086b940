// The context menu: a pop-up menu of a target gadget, opened at the pointer by a right press on
// the target, or in desktop mode by Shift+F10 or the Menu key while the target has the keyboard
// focus (gui/dispatch.h: guiSetContextMenu, which contextMenuCreate calls). It looks and takes
// the keys as a pull-down of the menu bar (widgets/menu_bar.h): the same raised box, entries,
// shortcuts beside the captions, greyed disabled entries, and the same Up and Down. Its entries
// are the menu records of gui/menu.h, held by the gadget; separators part groups of them.
//
// While open it lies over everything with the screen under it saved, holds the capture (every
// left press, every key and the wheel come to it; the focus stays with the target) and closes
// at a choice, Esc, Shift+F10, the Menu key, Tab or a press anywhere off it, putting the screen
// back. A right press off it closes it too, and opens it again at the pointer when that is on
// the target. Closed, it covers no pixel (a 0 x 0 box) and the pointer never hits it; hidden or
// disabled, its target's right press and keys do nothing.
//
// Geometry, with W the menu font's width (FONT_WIDTH) and the entries' heights h(e) =
// MENU_ENTRY_HEIGHT (20), CONTEXT_MENU_SEPARATOR_HEIGHT (8) for a separator, opened at (px, py):
//   entry width EW = W * the most cells of an entry's caption, plus 2 + its shortcut's cells when
//                it has one, + 16 (at least CONTEXT_MENU_LEAST_WIDTH - 4)
//   the box     width BW = EW + 4, height BH = the sum of h(e) + 4; a point off the screen
//               is first taken to its nearest pixel on it; then x = px when px + BW fits the
//               screen's width, else px - BW when that is at least 0, else 0; y the same with
//               py, BH and the screen's height (so the box is never off the screen where it
//               fits on it)
//   entry e     at (x + 2, y + 2 + the heights of the entries before it), EW x h(e)
//   by a key    (px, py) = (x + 4, y + 4) of the target's box
// The picture (widgets/src/menu_look.h, as the pull-downs): drawFilledBox and drawRaisedBevel
// of the box in faceColour; each entry in faceColour, the lit one in selectionColour with white
// ink, a disabled one's ink shadeColour (faceColour, -96); its caption at (ex + 8, ey + 2), its
// shortcut text ending at ex + EW - 8; a separator drawSeparator (ex + 2, ey + 3, EW - 4, 0).
//
// Choosing: a left release on an enabled entry after a left press on the open menu, a right
// release on one after the pointer moved there from the press that opened it, Enter or Space
// on the lit entry, or an entry's shortcut while open. The menu closes, then reports (the
// change handler's 1): contextMenuGetChosen and contextMenuGetValue tell which. The pointer
// lights the enabled entry under it as it moves; the keys light from the first enabled entry
// (opened by a key, the first is lit): Up and Down the next enabled one, wrapping, Home and End
// the first and the last. A shortcut works here only while the menu is open; a program that
// wants it at any time gives the window the same shortcut (guiAddShortcut, gui/menu.h).
//
// Slot layout:
//   params[CONTEXT_MENU_OPEN]     1 while open
//   params[CONTEXT_MENU_LIT]      the lit entry, or CONTEXT_MENU_NONE
//   params[CONTEXT_MENU_CHOSEN]   the entry chosen last, or CONTEXT_MENU_NONE
//   params[CONTEXT_MENU_PRESS]    1 from a left press on the open menu to its release
//   params[CONTEXT_MENU_MOVED]    1 once the pointer moved after the opening
//   params[CONTEXT_MENU_AT_X]     px of the last opening
//   params[CONTEXT_MENU_AT_Y]     py of the last opening
//   kindData                      the entries (a Menu record of gui/menu.h), the target, the
//                                 opening handler; freed with the gadget
//   images[IMAGE_BACKGROUND]      the screen under the open box
//
// Events (contextMenuEvent):
//   EVENT_CONTEXT                closed: opens at the pointer (a right press) or by the target
//                                (a key), the opening handler first; open: a right press off
//                                the box closes it (and opens it again on the target); 0
//   EVENT_NONE                   the pointer lights the entry under it; a right release on an
//                                enabled entry after a move chooses it: 1, else 0
//   EVENT_PRESS                  on the box: held; off it: the menu closes, the press reaching
//                                nothing else; 0 (the focus stays where it was)
//   EVENT_HOLD_INSIDE, _OUTSIDE  the entry under the pointer is lit; 0
//   EVENT_CLICK, _RELEASE_OUTSIDE  after a press on the box, a release on an enabled entry
//                                chooses it: 1; else 0, and the menu stays open
//   EVENT_KEY                    the keys above; 1 for a choice, else 0
//   EVENT_FOCUS                  0: the focus is never taken
//
//   Constants   ContextMenuSlot, CONTEXT_MENU_NONE, CONTEXT_MENU_SEPARATOR_HEIGHT,
//               CONTEXT_MENU_LEAST_WIDTH
//   Make        CONTEXT_MENU_KIND, ContextMenuOpenHandler, contextMenuCreate,
//               contextMenuSetOnOpen
//   Entries     contextMenuAddEntry, contextMenuAddSeparator, contextMenuSetShortcut,
//               contextMenuEnableEntry, contextMenuEntryCount, contextMenuGetCaption
//   Opening     contextMenuOpen, contextMenuClose, contextMenuIsOpen
//   Reports     contextMenuGetChosen, contextMenuGetValue
//   Handlers    contextMenuDraw (also onChange), contextMenuEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum ContextMenuSlot : int32_t {
    CONTEXT_MENU_OPEN = 0,
    CONTEXT_MENU_LIT = 1,
    CONTEXT_MENU_CHOSEN = 2,
    CONTEXT_MENU_PRESS = 3,
    CONTEXT_MENU_MOVED = 4,
    CONTEXT_MENU_AT_X = 5,
    CONTEXT_MENU_AT_Y = 6,
};

constexpr int32_t CONTEXT_MENU_NONE = -1;             // no entry
constexpr int32_t CONTEXT_MENU_SEPARATOR_HEIGHT = 8;  // a separator's row
constexpr int32_t CONTEXT_MENU_LEAST_WIDTH = 64;      // the narrowest box

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind CONTEXT_MENU_KIND;  // "context menu"; every function below expects one

// Called as the menu is about to open at (x, y), before it saves the screen: the program may
// choose what lies there (a table's row under the pointer) or change the entries.
using ContextMenuOpenHandler = void (*)(Gadget* menu, int32_t x, int32_t y, void* data);

// A hidden, registered, closed context menu of the target (null: opened only by
// contextMenuOpen), with no entries. Not drawn; null when memory runs out (nothing is left
// behind, the target given no menu).
Gadget* contextMenuCreate(GuiContext* context, Gadget* target);
// The handler called at every opening (null: none) with data.
void contextMenuSetOnOpen(Gadget* menu, ContextMenuOpenHandler handler, void* data);

// --- Entries (each closes an open menu first) ----------------------------------------------

// An enabled entry at the end reporting value when chosen; its number, or CONTEXT_MENU_NONE
// when memory runs out.
int32_t contextMenuAddEntry(Gadget* menu, const std::string& caption, int32_t value);
int32_t contextMenuAddSeparator(Gadget* menu);  // a separator at the end; as above
// The entry's shortcut, shown beside its caption (gui/menu.h: menuEntrySetShortcut); key 0: none.
void contextMenuSetShortcut(Gadget* menu, int32_t entry, int32_t modifiers, int32_t key);
void contextMenuEnableEntry(Gadget* menu, int32_t entry, int32_t enabled);  // 0 greys it
int32_t contextMenuEntryCount(const Gadget* menu);  // entries, separators included
// The entry's caption; "" for a separator or no such entry.
std::string contextMenuGetCaption(const Gadget* menu, int32_t entry);

// --- Opening --------------------------------------------------------------------------------

// Opens it at (x, y) as a right press there would (the opening handler first); false when it
// is not active, has no entries or memory runs out for the saved screen.
bool contextMenuOpen(Gadget* menu, int32_t x, int32_t y);
void contextMenuClose(Gadget* menu);         // closes it, the screen put back; not reported
bool contextMenuIsOpen(const Gadget* menu);  // open now

// --- Reports --------------------------------------------------------------------------------

int32_t contextMenuGetChosen(const Gadget* menu);  // the entry chosen last, or CONTEXT_MENU_NONE
int32_t contextMenuGetValue(const Gadget* menu);   // its value; 0 with none

// --- Handlers -------------------------------------------------------------------------------

// The open box with its entries, by state; closed, nothing (also onChange).
void contextMenuDraw(Gadget* menu);
int32_t contextMenuEvent(Gadget* menu, int32_t event);  // see the table above

}  // namespace bevel
