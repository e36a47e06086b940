// The text field: a one-line input gadget. A composite holding a one-row edit view with a bar
// cursor (widgets/edit_view.h) in its child context. A press takes the keyboard focus and puts
// the cursor under the pointer; typed characters are inserted when the field's filter lets
// them through; Left, Right, Home, End, Delete and Backspace move and edit; Enter ends the
// input and reports the field as changed. The view scrolls sideways to keep the cursor in
// sight. The text is line 1 of the edit view's buffer, which the field shares, so the whole
// gadget text interface (gui/gadget_text.h) works on the field too.
//
// Desktop mode (gui/dispatch.h): the field also takes the focus Tab offers (EVENT_FOCUS), and
// edits its one line as the edit view edits its text (editViewKey with singleLine): Shift and
// the mouse select, Ctrl+A, C, X and V, Ctrl+Z; each typed or pasted character is judged by
// the filter. Enter and the loss of the focus end the selection.
//
// Geometry: a framed text box of one row (widgets/text_box.h), columns * 8 + 6 by
// fontHeight + 6; the edit view covers the same box. gadgetSetBounds (gui/gadget.h): the
// columns that fit the new box (textBoxFit) and one row, the view over the same box, the text
// scrolled as in a field made there: as far left as keeps the cursor in sight.
//
// Slot layout:
//   params[TEXT_FIELD_FILTER]             a CharacterFilter: what typing may insert
//   params[TEXT_FIELD_CURSOR_AT_END]      exactly 1: when an input ends (and at creation) the
//                                         cursor goes after the last character; else column 1
//   params[TEXT_FIELD_ENTER_KEEPS_FOCUS]  nonzero: Enter reports a change and keeps the focus;
//                                         0: Enter reports a change and gives the focus up
//   params[TEXT_FIELD_TAB_REPORTS]        nonzero: in desktop mode Tab (without Shift) is the
//                                         field's to report, as a change with the context's
//                                         key KEY_TAB, instead of moving the focus (a path's
//                                         completion); 0, as made: Tab moves the focus
//   childContext                          holds the edit view
//   children[TEXT_FIELD_VIEW]             the edit view; its pressed is 1 while the field is
//                                         focused (the cursor is shown)
//   textBuffer, ownsTextBuffer 0          the edit view's buffer, shared
//   images[IMAGE_BACKGROUND]              the saved background
//
// Results of textFieldEvent: -1 on a press (take the focus); -1 on EVENT_FOCUS in desktop mode
// (take the focus offered, the cursor shown); -1 on Enter with enterKeepsFocus 0 (changed,
// give the focus up); -2 on Enter with enterKeepsFocus nonzero (changed, keep the focus); 0
// otherwise, EVENT_BLUR among them (the cursor placed as at the end of an input and hidden).
//
//   Constants   TextFieldSlot, TextFieldChild, CharacterFilter
//   Make        TEXT_FIELD_KIND, textFieldCreate
//   Text        textFieldGetText, textFieldSetText, textFieldSetTabReports
//   Handlers    textFieldDraw (also onChange), textFieldEvent
//   Steps       textFieldPlaceCursor, textFieldSync, textFieldShowCursor
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum TextFieldSlot : int32_t {
    TEXT_FIELD_FILTER = 0,
    TEXT_FIELD_CURSOR_AT_END = 1,
    TEXT_FIELD_ENTER_KEEPS_FOCUS = 2,
    TEXT_FIELD_TAB_REPORTS = 3,
};

enum TextFieldChild : int32_t {
    TEXT_FIELD_VIEW = 0,
};

// Which typed characters the field inserts; each key is judged alone, deleting never is.
enum CharacterFilter : int32_t {
    FILTER_ANY = 0,         // every code of 32 or more
    FILTER_INTEGER = 1,     // 0-9; "-" only on column 1 while the text holds no "-"
    FILTER_DECIMAL = 2,     // as FILTER_INTEGER, and one "." while the text holds none
    FILTER_BINARY = 3,      // 0 and 1
    FILTER_HEX = 4,         // 0-9, A-F, a-f
    FILTER_HEX_DOTTED = 5,  // 0-9, A-F, a-f and any number of "."
};                          // any other value lets nothing in

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind TEXT_FIELD_KIND;  // "text field"; every function below expects one

// A hidden, registered field at (x, y), columns wide (cut to what 32-bit coordinates can
// hold, widgetCellsThatFit), holding text (an empty text leaves the buffer without lines
// until the first character is typed); not drawn. Null when memory runs
// out for the field, its child context, its edit view or the line holding the text (nothing
// is left behind).
Gadget* textFieldCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns,
                        const std::string& text, int32_t filter, int32_t cursorAtEnd,
                        int32_t enterKeepsFocus);

// --- Text -----------------------------------------------------------------------------------

std::string textFieldGetText(const Gadget* field);  // a copy of line 1; "" without lines
// Replaces the text of line 1 (nothing without a line 1), places the cursor as at the end of
// an input and redraws.
void textFieldSetText(Gadget* field, const std::string& text);
// params[TEXT_FIELD_TAB_REPORTS] := on != 0: whether the field reports Tab (above).
void textFieldSetTabReports(Gadget* field, int32_t on);

// --- Handlers -------------------------------------------------------------------------------

void textFieldDraw(Gadget* field);  // redraws the edit view
// Press, hold, release, key, blur, and in desktop mode focus: see the results above.
int32_t textFieldEvent(Gadget* field, int32_t event);

// --- Steps of the handlers ------------------------------------------------------------------

// The cursor back to where an input ends: after the text when cursorAtEnd is 1, else column 1,
// with the view scrolled to it. No redraw; nothing without lines.
void textFieldPlaceCursor(Gadget* field);
// One pass of the child context for a mouse event: a press there moves the cursor; on any
// change the view scrolls to the cursor and is redrawn.
void textFieldSync(Gadget* field);
// For a gadget that gives the field its keys (the spin box): the cursor shown, as while the
// field has the focus (shown nonzero), or hidden; the view is redrawn only when that changes.
void textFieldShowCursor(Gadget* field, int32_t shown);

}  // namespace bevel
