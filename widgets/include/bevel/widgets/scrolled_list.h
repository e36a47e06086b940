// The scrolled list: a list view (widgets/list_view.h) with a vertical scroll bar
// (widgets/scroll_bar.h) on its right edge, both in a child context. It shares the list
// view's text buffer, so a program fills it through the gadget text interface
// (gui/gadget_text.h) on the scrolled list itself and then calls gadgetNotifyChange on it.
// It reports a change (result 1) only when a press selected an entry; scrolling, by the
// arrows, the trough or the thumb, is handled inside and reports nothing.
//
// The change notification clears the selection and shows the list from its first entry. A
// program that edits entries by number instead (the Entries calls) keeps the selection and
// the top line on their entries by the rule of widgets/list_place.h, and needs no
// notification; after scrolledListSetKeepPlace(list, 1) the notification too keeps them where
// their numbers still exist.
//
// Desktop mode (gui/dispatch.h): the wheel over the list or its bar scrolls it WHEEL_LINES
// entries a step, reporting nothing. The list takes the keyboard focus (by a press or by Tab)
// and shows it with the focus mark inside the list view's frame (the view's pressed is 1 while
// focused). With the focus, Up and Down move the selection by one entry, Page Up and Page Down
// by the rows in view, Home and End to the first and last entry (from no selection, Down and
// Up both go to the first); the list scrolls as little as it takes to show it and reports the
// selection as a press does (result 1). Other keys go by unreported, for the program.
//
// Geometry for columns and rows (fontHeight of the theme; the list view is a framed text box,
// widgets/text_box.h):
//   the scrolled list  (x, y), columns * 8 + 21 by rows * fontHeight + 6
//   list view          (x, y), columns * 8 + 6 by rows * fontHeight + 6
//   scroll bar         (x + columns * 8 + 6, y), 15 by rows * fontHeight + 7 (one pixel longer
//                      than the list, so it ends one pixel below the scrolled list's box)
// The bar's value is the list view's topLine: 1 .. lines - rows + 1 (1 while all fit).
// gadgetSetBounds (gui/gadget.h): the columns and rows that fit the new box beside the bar
// (textBoxFit with 15 more across) and the size above for them, the bar's extra pixel only
// where the box given has room for it; the bar's page is the new rows, and the top line stays
// as far as the bar's range keeps it. Its natural size (gadgetNaturalSize) is the size it was
// made at and that one pixel more down, so a layout leaves room for the whole bar.
//
// Slot layout:
//   params[SCROLLED_LIST_KEEP_PLACE]  1: the change notification keeps the selection and the
//                                     top line (scrolledListSetKeepPlace); 0, as made: clears
//   params[SCROLLED_LIST_CLICKED]     1 when, in the event being handled, the list view
//                                     reported a selection; else 0
//   childContext                      owns the two parts
//   children[SCROLLED_LIST_VIEW]      the list view
//   children[SCROLLED_LIST_BAR]       the vertical scroll bar
//   textBuffer, ownsTextBuffer 0      the list view's buffer, shared (freed with the view)
//   images[IMAGE_BACKGROUND]          the saved background
//
//   Constants   ScrolledListSlot, ScrolledListChild
//   Make        SCROLLED_LIST_KIND, scrolledListCreate
//   Entries     scrolledListInsertEntry, scrolledListSetEntry, scrolledListRemoveEntry,
//               scrolledListSetEntries, scrolledListSetKeepPlace
//   Selection   scrolledListGetSelection, scrolledListSelect
//   Handlers    scrolledListSync, scrolledListDraw, scrolledListEvent, scrolledListKey,
//               scrolledListChange
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

enum ScrolledListSlot : int32_t {
    SCROLLED_LIST_KEEP_PLACE = 0,
    SCROLLED_LIST_CLICKED = 15,
};

enum ScrolledListChild : int32_t {
    SCROLLED_LIST_VIEW = 0,
    SCROLLED_LIST_BAR = 1,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind SCROLLED_LIST_KIND;  // "scrolled list"; every function below expects one

// A hidden, registered scrolled list with no entries, the bar's range 1 .. 1; columns and rows
// are cut to what 32-bit coordinates can hold (widgetCellsThatFit). Not drawn; null when
// memory runs out (nothing is left behind).
Gadget* scrolledListCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns,
                           int32_t rows);

// --- Entries --------------------------------------------------------------------------------
//
// As the list view's (widgets/list_view.h), with the bar's range following the entries: each
// moves the selection and the top line by the rule of widgets/list_place.h and redraws; false,
// with nothing changed, for a number outside the entries or when memory is short.

bool scrolledListInsertEntry(Gadget* list, int32_t n, const std::string& text);    // n+1: append
bool scrolledListSetEntry(Gadget* list, int32_t n, const std::string& text);       // entry n's text
bool scrolledListRemoveEntry(Gadget* list, int32_t n);                             // entry n goes
bool scrolledListSetEntries(Gadget* list, const std::vector<std::string>& texts);  // all anew
// 1: gadgetNotifyChange keeps the selection and the top line where their numbers still exist
// (listPlaceKept); 0, as made: it clears the selection and shows the first entry.
void scrolledListSetKeepPlace(Gadget* list, int32_t keep);

// --- Selection ------------------------------------------------------------------------------

int32_t scrolledListGetSelection(const Gadget* list);  // the selected entry, 0 when none
// Selects entry n (clamped to 0 .. the number of entries; 0 clears the selection), scrolls it
// as near the top as the scroll range allows and redraws.
void scrolledListSelect(Gadget* list, int32_t n);

// --- Handlers -------------------------------------------------------------------------------

// One nested poll of the parts; sets the clicked slot when the list view reported a
// selection, and when the bar moved shows the lines from its new value.
void scrolledListSync(Gadget* list);
void scrolledListDraw(Gadget* list);  // redraws the list view (the bar's parts draw themselves)
// Mouse events: scrolledListSync, then 1 when an entry was selected, else 0. Keys, blur and
// no event: 0, without polling. In desktop mode as told at the top.
int32_t scrolledListEvent(Gadget* list, int32_t event);
// Desktop mode's keys: a navigation key selects and shows an entry and returns 1; any other
// key, or a list without entries, 0.
int32_t scrolledListKey(Gadget* list);
// After the entries changed: nothing selected, the bar's range 1 .. lines with value 1, the
// list shown from its first line. With keep place set: the bar's range 1 .. lines, the
// selection and the top line kept by listPlaceKept.
void scrolledListChange(Gadget* list);

}  // namespace bevel
