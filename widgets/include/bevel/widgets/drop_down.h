// The drop-down list: a field showing the chosen entry with a button at its right; a press
// opens the list of entries below it (above it when the screen has no room below) over
// everything, the screen under the list saved; a choice, Esc, or a press anywhere else closes
// it and puts that screen back. While the list is open the drop-down holds the capture
// (gui/dispatch.h), so every press comes to it. The list shows at most `rows` entries; the
// keys and the wheel scroll it as little as it takes to show the lit entry.
//
// With the keyboard focus, which a press takes: Up and Down choose the entry before and after
// (the list closed) or light it (open), Page Up, Page Down, Home and End light the entries a
// list away and the first and the last (open), Enter chooses the lit entry, Esc closes, Alt+Down
// opens; a letter or digit chooses (lights, while open) the next entry after the chosen (lit)
// one that starts with it, ignoring case, wrapping. The editable variant (a combo box) has a
// text field for its field, in a child context: typing, the cursor keys and presses on the
// field go to the field through its filter; a choice from the list puts the entry's text in the
// field; Space and letters are text there. Each choice, and in the editable variant each change
// of the field's text, is reported.
//
// Geometry, with W x F the theme's font cell, for `columns` cut as a text box's
// (widgets/text_box.h, textBoxSize with 16 more across), at (x, y):
//   height H = F + 6; width = columns * W + 6 + 16
//   the field     (x, y), (width - 16) x H; the button (bx, y), 16 x H, bx = x + width - 16
//   the list      (x, ly), width x LH, LH = shown * R + 2, R = F + 2, shown = the smaller of
//                 the entries and rows; ly = y + H, or y - LH when ly + LH passes the screen's
//                 height and y - LH is at least 0
//   entry e in the list, from the first shown t: its row at ry = ly + 1 + (e - t) * R
// The picture:
//   the field (a drop-down that is not editable): drawFrame (x, y, width - 16, H, 1) round
//     drawFilledBox (x + 1, y + 1, width - 18, H - 2, fieldColour); the chosen entry's text at
//     (x + 3, y + 3) in textColour, cut to the cells that fit in width - 22; while focused,
//     widgetDrawFocusMark (x + 2, y + 2, width - 20, H - 4). The editable field is its text
//     field's picture (widgets/text_field.h).
//   the button: drawButtonFace (bx, y, 16, H, buttonColour, open), its triangle drawArrow
//     (bx + 4 + open, y + H / 2 - 2 + open, 3, ARROW_DOWN, textColour)
//   the list, while open: drawFilledBox (x, ly, width, LH, fieldColour), drawBox (x, ly, width, LH,
//     textColour); the lit entry's row (x + 1, ry, width - 2, R) in selectionColour with its
//     text in selectedTextColour, the others' text in textColour, each at (x + 3, ry + 1) cut to
//     the cells that fit in width - 6
// Texts are Windows-1252, drawn with drawTextAsTyped (UTF-8 in the UTF-8 text mode).
// gadgetSetBounds (gui/gadget.h): the columns that fit the new box beside the button in one row,
// the size above for them (a list open is closed first); its natural size is its size as made.
//
// Slot layout:
//   params[DROP_DOWN_CHOSEN]    the chosen entry, or DROP_DOWN_NONE
//   params[DROP_DOWN_ROWS]      the most entries the list shows (at least 1)
//   params[DROP_DOWN_EDITABLE]  1: the field is a text field
//   params[DROP_DOWN_OPEN]      1 while the list is open
//   params[DROP_DOWN_LIT]       the entry lit in the open list
//   params[DROP_DOWN_TOP]       the first entry the open list shows
//   params[DROP_DOWN_LIST_Y]    ly, while open
//   params[DROP_DOWN_FOCUSED]   1 from taking the keyboard focus to EVENT_BLUR
//   params[DROP_DOWN_PRESS]     what the left button took hold of: DropPress
//   params[DROP_DOWN_CHANGE]    what the last report was: DropChange
//   kindData                    the entries and the screen saved under the open list; freed
//                               with the drop-down
//   childContext                the editable variant's: holds the field
//   children[DROP_DOWN_FIELD]   the editable variant's text field (cursor at the end, Enter
//                               keeps the focus)
//   images[IMAGE_BACKGROUND]    the saved background
//
// Events (dropDownEvent):
//   EVENT_PRESS                 closed: on the editable field, the field's (its cursor there);
//                               elsewhere the list opens. Open: on the list its entry is lit;
//                               elsewhere the list closes. -1: takes the keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE the entry under the pointer is lit (a press that opened the list
//                               and moves onto it, or a press on it); the field's drag; 0
//   EVENT_CLICK, _RELEASE_OUTSIDE  a release on the list's entry after a press on the list or
//                               one that opened it and moved onto it: chosen, the list closed;
//                               1 when the choice changed. The field's release: 1 when its
//                               text changed. Otherwise 0 (a click that opened it leaves it open)
//   EVENT_KEY                   the keys above; 1 for a change of the choice or the text
//   EVENT_WHEEL                 (desktop mode) scrolls the open list; 0
//   EVENT_FOCUS                 drawn focused (the field's cursor shows); -1: takes the focus
//   EVENT_BLUR                  the list closes; the focus mark goes; 0
//
//   Constants   DropDownSlot, DropDownChild, DropPress, DropChange, DROP_DOWN_NONE,
//               DROP_DOWN_BUTTON
//   Make        DROP_DOWN_KIND, dropDownCreate
//   Entries     dropDownEntryCount, dropDownGetEntry, dropDownInsertEntry, dropDownSetEntry,
//               dropDownRemoveEntry, dropDownSetEntries
//   Choice      dropDownGetChosen, dropDownChoose, dropDownGetText, dropDownIsOpen
//   Reports     dropDownGetChange
//   Handlers    dropDownDraw (also onChange), dropDownEvent
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

enum DropDownSlot : int32_t {
    DROP_DOWN_CHOSEN = 0,
    DROP_DOWN_ROWS = 1,
    DROP_DOWN_EDITABLE = 2,
    DROP_DOWN_OPEN = 3,
    DROP_DOWN_LIT = 4,
    DROP_DOWN_TOP = 5,
    DROP_DOWN_LIST_Y = 6,
    DROP_DOWN_FOCUSED = 7,
    DROP_DOWN_PRESS = 8,
    DROP_DOWN_CHANGE = 9,
};

enum DropDownChild : int32_t {
    DROP_DOWN_FIELD = 0,
};

// What the left button took hold of (params[DROP_DOWN_PRESS]).
enum DropPress : int32_t {
    DROP_PRESS_NONE = 0,    // nothing, or a press that closed the list
    DROP_PRESS_OPENED = 1,  // the press opened the list
    DROP_PRESS_LIST = 2,    // on the open list, or moved onto it from the press that opened it
    DROP_PRESS_FIELD = 3,   // the editable field
};

// What the last report was (dropDownGetChange).
enum DropChange : int32_t {
    DROP_CHANGE_NONE = 0,    // no report yet
    DROP_CHANGE_CHOICE = 1,  // another entry is chosen: dropDownGetChosen
    DROP_CHANGE_TEXT = 2,    // the editable field's text changed: dropDownGetText
};

constexpr int32_t DROP_DOWN_NONE = -1;    // no entry
constexpr int32_t DROP_DOWN_BUTTON = 16;  // the button's width

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind DROP_DOWN_KIND;  // "drop-down list"; every function below expects one

// A hidden, registered drop-down at (x, y) of columns (cut as above) showing at most rows
// entries (at least 1) in its list, with the entries and the chosen one (out of range: none);
// editable nonzero makes its field a text field through filter (TextFilter, widgets/
// text_field.h) holding the chosen entry's text. Not drawn; null when memory runs out (nothing
// is left behind).
Gadget* dropDownCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows,
                       const std::vector<std::string>& entries, int32_t chosen, int32_t editable,
                       int32_t filter);

// --- Entries --------------------------------------------------------------------------------

int32_t dropDownEntryCount(const Gadget* drop);                   // how many entries
std::string dropDownGetEntry(const Gadget* drop, int32_t entry);  // "" for no such entry
// One entry edited, the list closed first, the choice moved by the rule of widgets/list_place.h
// (it stays on its entry; a removed choice goes: none), the editable field given the chosen
// entry's text; redrawn, not reported. Entries count from 0 here: the rule's entry n is entry
// n - 1. False, and nothing changed, for an entry out of range or when memory runs out.
bool dropDownInsertEntry(Gadget* drop, int32_t entry, const std::string& text);  // count: appends
bool dropDownSetEntry(Gadget* drop, int32_t entry, const std::string& text);     // its text anew
bool dropDownRemoveEntry(Gadget* drop, int32_t entry);                           // it goes
// The entries replaced (the list closed first); the choice kept where its number still exists,
// else none; redrawn. False, and nothing changed, when memory runs out. Not reported.
bool dropDownSetEntries(Gadget* drop, const std::vector<std::string>& entries);

// --- Choice ---------------------------------------------------------------------------------

int32_t dropDownGetChosen(const Gadget* drop);  // the chosen entry, or DROP_DOWN_NONE
// Chooses the entry (out of range: none), the editable field taking its text; redrawn; not
// reported.
void dropDownChoose(Gadget* drop, int32_t entry);
// The editable field's text, or the chosen entry's ("" with none).
std::string dropDownGetText(const Gadget* drop);
bool dropDownIsOpen(const Gadget* drop);  // the list is open

// --- Reports --------------------------------------------------------------------------------

int32_t dropDownGetChange(const Gadget* drop);  // DropChange of the last report

// --- Handlers -------------------------------------------------------------------------------

// The field, the button and the open list, by state; also onChange.
void dropDownDraw(Gadget* drop);
int32_t dropDownEvent(Gadget* drop, int32_t event);  // see the table above

}  // namespace bevel
