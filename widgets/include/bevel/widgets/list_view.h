// The list view: a framed text box (fieldColour) showing the lines of its own text buffer, one
// entry per line, from a settable top line, cut to columns characters; a press on an entry selects
// it, and the selected entry is drawn in selectedTextColour on a bar of the selection colour. It
// has no scroll bar of its own (the scrolled list of widgets/scrolled_list.h adds one) and no
// keyboard use. Entries are 1-based line numbers; 0 means nothing is selected.
//
// Geometry, that of a framed text box (widgets/text_box.h): width = columns * 8 + 6, height =
// rows * fontHeight + 6 (fontHeight of the theme when made). Text row i (from 0) has its top
// left at (x + 3, y + 3 + fontHeight * i). gadgetSetBounds (gui/gadget.h): the view takes the
// columns and rows that fit the new box and their size (textBoxFit), and a top line that
// leaves rows empty while entries above it are hidden comes back until they fill the rows.
// Entries are Windows-1252 text, drawn with drawTextAsTyped: the German letters show as they
// were typed, and every other character too once textSetFullCodePage is on.
//
// Slot layout:
//   params[LIST_VIEW_COLUMNS]        visible width in character cells; longer lines are cut
//   params[LIST_VIEW_ROWS]           visible lines
//   params[LIST_VIEW_TOP_LINE]       number of the line in the first row, from 1
//   params[LIST_VIEW_SELECTED_LINE]  number of the selected line, 0 = none
//   params[LIST_VIEW_SHOWN]          1 while the screen shows the active picture as last drawn,
//   params[LIST_VIEW_SHOWN_TOP]      at this top line,
//   params[LIST_VIEW_SHOWN_SELECTED] with this selection
//   params[LIST_VIEW_SHOWN_PRESSED]  and this pressed (listViewRedrawChanges draws from them)
//   params[LIST_VIEW_CHANGES_ONLY]   1 during listViewRedrawChanges: its redraw draws only that
//   pressed                          exactly 1: focused (desktop mode, set by the scrolled list):
//                                    widgetDrawFocusMark (x + 1, y + 1, width - 2, height - 2)
//                                    over everything else
//   textBuffer, ownsTextBuffer 1     the entries, made by the constructor, freed with the view
//   images[IMAGE_BACKGROUND]         the saved background
// Fill and read the entries through the gadget text interface (gui/gadget_text.h), which
// leaves the selection and the top line alone, or by number with the Entries calls, which keep
// them on their entries by the rule of widgets/list_place.h.
//
//   Constants   ListViewSlot
//   Make        LIST_VIEW_KIND, listViewCreate
//   Entries     listViewInsertEntry, listViewSetEntry, listViewRemoveEntry, listViewSetEntries
//   Selection   listViewGetSelection, listViewSetSelection
//   Scroll      listViewGetTopLine, listViewSetTopLine, listViewGetRows, listViewScrollLines
//   Handlers    listViewDraw, listViewRedrawChanges, listViewEvent (onChange is gadgetIgnore)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

enum ListViewSlot : int32_t {
    LIST_VIEW_COLUMNS = 0,
    LIST_VIEW_ROWS = 1,
    LIST_VIEW_TOP_LINE = 2,
    LIST_VIEW_SHOWN = 3,
    LIST_VIEW_SHOWN_TOP = 4,
    LIST_VIEW_SHOWN_SELECTED = 5,
    LIST_VIEW_SHOWN_PRESSED = 6,
    LIST_VIEW_CHANGES_ONLY = 7,
    LIST_VIEW_SELECTED_LINE = 15,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind LIST_VIEW_KIND;  // "list view"; every function below expects one

// A hidden, registered view at (x, y) with an empty buffer, topLine 1 and nothing selected;
// columns and rows are cut to what 32-bit coordinates can hold (widgetCellsThatFit). Not
// drawn; null when memory runs out (nothing is left behind).
Gadget* listViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows);

// --- Entries --------------------------------------------------------------------------------
//
// Each moves the selection and the top line by the rule of widgets/list_place.h and redraws;
// false, with nothing changed, for a number outside the entries or when memory is short.

// A new entry n, before the one there; n = entries + 1 appends.
bool listViewInsertEntry(Gadget* list, int32_t n, const std::string& text);
bool listViewSetEntry(Gadget* list, int32_t n, const std::string& text);  // entry n's text
bool listViewRemoveEntry(Gadget* list, int32_t n);                        // entry n taken out
// Every entry anew, one a text, byte for byte; the selection and top line keep their numbers
// where those still exist.
bool listViewSetEntries(Gadget* list, const std::vector<std::string>& texts);

// --- Selection ------------------------------------------------------------------------------

int32_t listViewGetSelection(const Gadget* list);       // selectedLine: from 1, 0 = none
void listViewSetSelection(Gadget* list, int32_t line);  // stores selectedLine, unchecked; no redraw

// --- Scroll ---------------------------------------------------------------------------------

int32_t listViewGetTopLine(const Gadget* list);       // topLine: the line in the first row
void listViewSetTopLine(Gadget* list, int32_t line);  // stores topLine, unchecked; no redraw
int32_t listViewGetRows(const Gadget* list);          // the rows in view
// Moves topLine by lines (negative: up) within 1 .. entries - rows + 1; whether it moved. No
// redraw.
bool listViewScrollLines(Gadget* list, int32_t lines);

// --- Handlers -------------------------------------------------------------------------------

void listViewDraw(Gadget* list);  // frame, field face, the visible entries, by state
// The same picture, drawn only where the top line or the selection changed it since the view
// was last drawn, the entries being as they were: the rows the bar left and reached; after a
// scroll by fewer entries than rows, the rows still in view moved with screenMove and the
// uncovered ones drawn. Anything else (not shown, not active, pressed changed) draws it all.
// It goes through gadgetRedraw, so the view's onDraw is what draws.
void listViewRedrawChanges(Gadget* list);
// A press on a text row selects the entry shown there (the last entry when below it), redraws
// what changed and returns 1, also for the entry already selected. A press on the top or bottom
// margin, on a list whose first line is empty, and every other event return 0. In desktop mode
// (gui/dispatch.h) the wheel scrolls it WHEEL_LINES entries a step (result 0).
int32_t listViewEvent(Gadget* list, int32_t event);

}  // namespace bevel
