// The edit view: a framed text box (fieldColour) showing a window onto its own text buffer, rows
// lines high and columns characters wide, scrolled both ways, with the buffer's cursor drawn as a
// bar or an underline while the view is active. A press moves the cursor to the character
// under the pointer; keys are the business of the gadget that contains the view (the text
// field of widgets/text_field.h).
//
// Desktop mode (gui/dispatch.h): in a context with it on, the view is a text editor of its own.
// It takes the focus (shown by its cursor) and the keys: the arrows, Home, End (with Ctrl the
// start and end of the text), Page Up and Page Down move the cursor, with Shift they select;
// a press places the cursor, Shift+press and a drag select; Ctrl+A selects all; typing, Enter,
// Backspace and Delete edit, replacing the selection; Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes
// every line of the clipboard; Ctrl+Z undoes the last edit, back through up to
// TEXT_HISTORY_LIMIT of them. Copying and undo are exact: the program keeps what it copied
// byte for byte with its lines, so a paste inside the program gives back every byte (a CR or
// LF inside a line, a tab, a control byte, one Windows-1252 leaves undefined) where it was, and
// undo puts back the very bytes an edit took. The system's clipboard gets the copy in UTF-8 with
// "\n" between lines; another program's text comes from it as clipboardGetText converts it, cut
// into lines at "\r\n", "\r" and "\n", every other byte kept. The view scrolls to keep the cursor
// in sight, and the wheel scrolls it three lines a step. Each edit and move is reported (result 1),
// so the program can follow the view. The selection is drawn in the selection colour with
// selectedTextColour text. The text field uses the same selection and editing for its one line
// (editViewKey). A program that changes the text itself afterwards calls editViewForgetEdits, as
// undo works on positions.
//
// Geometry, that of a framed text box (widgets/text_box.h): width = columns * fontWidth + 6,
// height = rows * fontHeight + 6 (the theme's cell: 8 wide but in the UTF-8 text mode). Text
// row i (from 0) has its top left at (x + 3, y + 3 + fontHeight * i); the buffer's column c
// (from 1) is drawn at x + 3 + (c - leftColumn) * 8. The text is Windows-1252, drawn with
// drawTextAsTyped: the German letters show as they were typed, and every other character too
// once textSetFullCodePage is on.
// gadgetSetBounds (gui/gadget.h): the view takes the columns and rows that fit the new box and
// their size (textBoxFit, in the view's own font cell when it has one); a top line that leaves
// rows empty while lines above it are hidden comes back until they fill the rows
// (editViewScrollLines by 0); the cursor stays where it is, in view or not
// (editViewScrollToCursor brings it back).
//
// UTF-8 text mode (draw/utf8.h): the text is UTF-8 and columns, leftColumn among them, count
// characters; column c is drawn at x + 3 + fontWidth * (the cells of the characters from
// leftColumn up to c), a row shows the characters from leftColumn that fit whole in columns
// cells, a press goes before the character whose cells hold the pointer, and Show Cursor
// Column leaves out in front the fewest characters that keep the cursor's cell in view. While
// the view is active, the input method's composition (readComposition) is drawn at the
// cursor on a white patch, underlined, with its own cursor, and placed there for the input
// method (compositionPlace).
//
// Slot layout:
//   params[EDIT_VIEW_COLUMNS]       visible width in character cells
//   params[EDIT_VIEW_ROWS]          visible lines
//   params[EDIT_VIEW_LEFT_COLUMN]   first visible column, from 1
//   params[EDIT_VIEW_TOP_LINE]      line shown in the first row, from 1
//   params[EDIT_VIEW_CURSOR_STYLE]  CURSOR_UNDERLINE or CURSOR_BAR; any other value shows no
//                                   cursor, draws the text in plainTextColour (black in the
//                                   standard look) and ignores presses
//   pressed                         exactly 1: the view is active and shows its cursor (set by
//                                   the containing gadget while it has the keyboard focus)
//   textBuffer, ownsTextBuffer 1    the text, made by the constructor and freed with the view
//   params[EDIT_VIEW_ANCHOR_LINE]   the selection's other end, the cursor being one (desktop
//   params[EDIT_VIEW_ANCHOR_COLUMN] mode); line 0: no selection
//   params[EDIT_VIEW_DRAGGING]      1 from a press that placed the cursor to the release (desktop
//                                   mode): the pointer selects while held
//   params[EDIT_VIEW_FONT_SIZE]     UTF-8 text mode: 0 for the theme's cell, else the pixel size
//                                   of the font the view draws and measures in (its own zoom)
//   params[EDIT_VIEW_SHOWN]         what the screen shows since the view was last drawn: 0
//                                   unknown, 1 the active picture, 2 that with the cursor
//   params[EDIT_VIEW_SHOWN_TOP]     the top line it was drawn with
//   params[EDIT_VIEW_SHOWN_LEFT]    the left column it was drawn with
//   params[EDIT_VIEW_SHOWN_CURSOR_LINE]    the cursor's line it was drawn with
//   params[EDIT_VIEW_SHOWN_CURSOR_COLUMN]  the cursor's column it was drawn with
//   params[EDIT_VIEW_SHOWN_ANCHOR_LINE]    the anchor's line it was drawn with
//   params[EDIT_VIEW_SHOWN_ANCHOR_COLUMN]  the anchor's column it was drawn with
//                                   An event of desktop mode that finds these as the record is
//                                   redraws only the parts of rows that change (a typed key:
//                                   its line from the cursor on; a cursor move: two cells), and
//                                   after a scroll by fewer lines than rows moves the rows still
//                                   in view with screenMove
//   images[IMAGE_BACKGROUND]        the saved background
//   history                         the edits editViewUndo takes back, made on the first edit
//
//   Constants   EditViewSlot, CursorStyle
//   Make        EDIT_VIEW_KIND, editViewCreate
//   Scroll      editViewSetLeftColumn, editViewSetTopLine, editViewGetLeftColumn,
//               editViewGetTopLine, editViewGetColumns, editViewGetRows, editViewSetFontSize,
//               editViewGetFontSize, editViewShowCursorColumn,
//               editViewShowCursorLine, editViewScrollToCursor, editViewScrollLines
//   Handlers    editViewDraw, editViewEvent (onChange is gadgetIgnore)
//   Selection   editViewHasSelection, editViewSelectedText, editViewSelectAll, editViewSelectNone,
//               editViewSelectRange, editViewBeginSelection, editViewPointAt,
//               editViewSetDragging, editViewDragTo
//   Editing     EditViewFilter, editViewKey, editViewCopy, editViewCut, editViewPaste,
//               editViewPasteProblem, editViewReplaceSelection, editViewReplaceAll, editViewUndo,
//               editViewRevision, editViewForgetEdits
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum EditViewSlot : int32_t {
    EDIT_VIEW_COLUMNS = 0,
    EDIT_VIEW_ROWS = 1,
    EDIT_VIEW_LEFT_COLUMN = 2,
    EDIT_VIEW_TOP_LINE = 3,
    EDIT_VIEW_CURSOR_STYLE = 4,
    EDIT_VIEW_ANCHOR_LINE = 5,
    EDIT_VIEW_ANCHOR_COLUMN = 6,
    EDIT_VIEW_DRAGGING = 7,
    EDIT_VIEW_FONT_SIZE = 8,
    EDIT_VIEW_SHOWN = 9,
    EDIT_VIEW_SHOWN_TOP = 10,
    EDIT_VIEW_SHOWN_LEFT = 11,
    EDIT_VIEW_SHOWN_CURSOR_LINE = 12,
    EDIT_VIEW_SHOWN_CURSOR_COLUMN = 13,
    EDIT_VIEW_SHOWN_ANCHOR_LINE = 14,
    EDIT_VIEW_SHOWN_ANCHOR_COLUMN = 15,
};

// How the view shows its cursor while active.
enum CursorStyle : int32_t {
    CURSOR_UNDERLINE = 0,  // a bar in cursorColour (light grey) under the cell
    CURSOR_BAR = 1,        // a 2-pixel bar in the selection colour across the cell's left edge
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind EDIT_VIEW_KIND;  // "edit view"; every function below expects one

// A hidden, registered view at (x, y) with an empty buffer, leftColumn 1 and topLine 1;
// columns and rows are cut to what 32-bit coordinates can hold (widgetCellsThatFit). Not
// drawn; null when memory runs out (nothing is left behind).
Gadget* editViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows,
                       int32_t cursorStyle);

// --- Scroll (none of these redraws) ---------------------------------------------------------

void editViewSetLeftColumn(Gadget* view, int32_t column);  // stores leftColumn, unchecked
int32_t editViewGetLeftColumn(const Gadget* view);         // leftColumn
int32_t editViewGetTopLine(const Gadget* view);            // topLine
int32_t editViewGetColumns(const Gadget* view);            // the visible columns
int32_t editViewGetRows(const Gadget* view);               // the visible rows
void editViewSetTopLine(Gadget* view, int32_t line);       // stores topLine, unchecked
// UTF-8 text mode: the view draws and measures in the font of that pixel size (FONT_SIZES; 0:
// the theme's cell), its box as it is, its columns and rows those of the new cell that fit
// (one at least); false, and nothing changed, outside the mode or for another size. The
// program redraws it. A zoom of the text alone: the theme and the other gadgets keep theirs.
bool editViewSetFontSize(Gadget* view, int32_t pixels);
int32_t editViewGetFontSize(const Gadget* view);  // 0 for the theme's cell
int32_t editViewShowCursorColumn(Gadget* view);   // scrolls sideways to the cursor; new leftColumn
// Scrolls vertically to the cursor's line and, while the last line is in view too, pulls the
// view down until the last line sits in the last row; returns the new topLine.
int32_t editViewShowCursorLine(Gadget* view);
// Scrolls as little as it takes, both ways, for the cursor's cell to be in view.
void editViewScrollToCursor(Gadget* view);
// Moves topLine by lines (negative: up), kept within 1 .. lines - rows + 1; whether it moved.
bool editViewScrollLines(Gadget* view, int32_t lines);

// --- Handlers -------------------------------------------------------------------------------

void editViewDraw(Gadget* view);  // frame, field face, visible text and cursor, by state
// A press inside the text area puts the cursor on the character under the pointer (after the
// line's end when right of it, on the last line when below it) and returns 1; a press on the
// margins, a view without a cursor style and every other event return 0. In desktop mode as
// told at the top: 1 for every edit, move, selection and scroll, -1 to take the focus; a held
// button reports (and draws) only the passes in which the drag took the cursor somewhere new.
int32_t editViewEvent(Gadget* view, int32_t event);

// --- Selection (none of these redraws but editViewSelectAll) --------------------------------

bool editViewHasSelection(const Gadget* view);         // an anchor that is not where the cursor is
std::string editViewSelectedText(const Gadget* view);  // its lines joined by "\n"; "" for none
void editViewSelectAll(Gadget* view);   // the anchor at the text's start, the cursor at its end
void editViewSelectNone(Gadget* view);  // drops the anchor
// The anchor at (anchorLine, anchorColumn) and the cursor at (line, column), each clamped as
// the cursor is; scrolled to the cursor and redrawn (a match found, say).
void editViewSelectRange(Gadget* view, int32_t anchorLine, int32_t anchorColumn, int32_t line,
                         int32_t column);
// The anchor where the cursor is, unless one is set already: the cursor's next move selects.
void editViewBeginSelection(Gadget* view);
// The cursor to the cell under the pointer, the pointer taken into the visible text when it is
// outside it; with extend the anchor stays (or is set where the cursor was), else it follows
// the cursor. Whether the cursor or the selection changed.
bool editViewPointAt(Gadget* view, int32_t mouseX, int32_t mouseY, int32_t extend);
// For a gadget that feeds the view its pointer (the text field): on nonzero from a press that
// placed the cursor, 0 at the release, as desktop mode's own press and release set it.
void editViewSetDragging(Gadget* view, int32_t on);
// While dragging, editViewPointAt with extend; false when not dragging.
bool editViewDragTo(Gadget* view, int32_t mouseX, int32_t mouseY);

// --- Editing (every edit goes through the view's history) -----------------------------------

// Whether a character may go into the text: its code, the line it would go into as it is
// without the selection, and the column it would take there. owner is passed through.
using EditViewFilter = bool (*)(const Gadget* owner, int32_t code, const std::string& line,
                                int32_t column);
// One key of the context (key, keyCode, keyExtended, modifiers) as desktop mode edits it: all
// of the view's keys, or with singleLine nonzero those of one line (no Up, Down, pages or
// Enter; a paste takes the clipboard's first line), each typed or pasted character judged by
// filter when one is given. Returns 1 when it moved, selected or edited anything, or (UTF-8
// text mode) the input method's composition changed, else 0; draws nothing, the caller
// scrolls and redraws.
int32_t editViewKey(Gadget* view, const GuiContext* context, int32_t singleLine,
                    EditViewFilter filter, const Gadget* owner);
bool editViewCopy(Gadget* view);   // the selection onto the clipboard; false without one
bool editViewCut(Gadget* view);    // copied, then deleted; scrolled and redrawn
bool editViewPaste(Gadget* view);  // every line of the clipboard for the selection; redrawn
// Why the last paste, in any view, put nothing in though the clipboard may have held text (the
// system's clipboard could not be read, memory ran out); "" after one that did not fail.
std::string editViewPasteProblem();
// The selection (or nothing, at the cursor) replaced by text, its lines split at "\n", as one
// edit; scrolled and redrawn. False when nothing changed (no lines, no memory).
bool editViewReplaceSelection(Gadget* view, const std::string& text);
// Every match of text replaced (text/text_search.h, textReplaceAll) as one edit that one undo
// takes back; the selection dropped, scrolled and redrawn when anything changed. How many.
int64_t editViewReplaceAll(Gadget* view, const std::string& text, const std::string& replacement,
                           int32_t flags);
bool editViewUndo(Gadget* view);  // the last edit taken back; redrawn; false without one
// A number for the text as it is: it changes with every edit and comes back with undo, so a
// program notes it at a save and compares; 0 before the first edit.
int32_t editViewRevision(const Gadget* view);
// No undo past this point; the revision moves on, and the next event draws the whole view.
void editViewForgetEdits(Gadget* view);

}  // namespace bevel
