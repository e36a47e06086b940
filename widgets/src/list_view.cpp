// The list view: entries from a text buffer, a press selects one.
#include <bevel/widgets/list_view.h>

#include <algorithm>
#include <new>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/list_place.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

// The active look: frame, white face, then the entries from topLine, one per row. Rows
// outside first .. last, and the focus mark outside the screen rows markTop .. markBottom,
// are left out, for a caller that clips the drawing to those rows.
void listRows(const Gadget* list, int32_t first, int32_t last, int32_t markTop,
              int32_t markBottom) {
    const int32_t* p = list->params;
    int32_t columns = p[LIST_VIEW_COLUMNS] > 0 ? p[LIST_VIEW_COLUMNS] : 0;
    int32_t fontHeight = theme.fontHeight;
    textBoxDrawFrame(list);
    // a top line past the end shows no entries
    first = std::max(first, 0);
    last = std::min(last, p[LIST_VIEW_ROWS] - 1);
    const TextLine* line =
        gadgetLineCount(list) == 0 || first > last
            ? nullptr
            : gadgetFindLine(list, static_cast<int32_t>(std::clamp<int64_t>(
                                       int64_t{p[LIST_VIEW_TOP_LINE]} + first, 0, INT32_MAX)));
    if (int64_t{p[LIST_VIEW_TOP_LINE]} < 1) line = nullptr;  // no line 0 and before
    for (int32_t i = first; line && i <= last; ++i, line = line->next) {
        int32_t top = list->y + TEXT_BOX_INSET + fontHeight * i;
        Colour ink = theme.textColour;
        if (int64_t{p[LIST_VIEW_TOP_LINE]} + i == p[LIST_VIEW_SELECTED_LINE]) {
            drawFilledBox(list->x + 1, top, list->width - 2, fontHeight, theme.selectionColour);
            ink = theme.selectedTextColour;
        }
        // the first columns cells: bytes, or in UTF-8 the characters that fit whole
        drawTextAsTyped(list->x + TEXT_BOX_INSET, top,
                        line->text.substr(0, textCellsFit(line->text, columns)), ink);
    }
    // focused (desktop mode, the scrolled list's doing): the kinds' mark just inside the frame
    if (list->pressed == 1)
        widgetDrawFocusMarkRows(list->x + 1, list->y + 1, list->width - 2, list->height - 2,
                                markTop, markBottom);
}

void listPicture(const Gadget* list) {
    listRows(list, 0, list->params[LIST_VIEW_ROWS] - 1, INT32_MIN, INT32_MAX);
}

// Remembers what the screen shows now: the active picture at this top line and selection.
void noteShown(Gadget* list) {
    int32_t* p = list->params;
    p[LIST_VIEW_SHOWN] = list->state == STATE_ACTIVE ? 1 : 0;
    p[LIST_VIEW_SHOWN_TOP] = p[LIST_VIEW_TOP_LINE];
    p[LIST_VIEW_SHOWN_SELECTED] = p[LIST_VIEW_SELECTED_LINE];
    p[LIST_VIEW_SHOWN_PRESSED] = list->pressed;
}

// Rows first .. last (from 0) as the whole picture has them, nothing else touched.
void redrawRows(const Gadget* list, int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, list->params[LIST_VIEW_ROWS] - 1);
    if (first > last) return;
    const int32_t fontHeight = theme.fontHeight;
    const int32_t top = list->y + TEXT_BOX_INSET + fontHeight * first;
    const int32_t bottom = top + fontHeight * (last - first + 1) - 1;
    screenClip(list->x + 1, top, list->width - 2, bottom - top + 1);
    listRows(list, first, last, top, bottom);
    screenUnclip();
}

// The row a line is shown in, or -1 when it is not in view.
int32_t rowOf(const Gadget* list, int64_t top, int64_t line) {
    const int64_t row = line - top;
    return line >= 1 && row >= 0 && row < list->params[LIST_VIEW_ROWS] ? static_cast<int32_t>(row)
                                                                       : -1;
}

ListPlace placeOf(const Gadget* list) {
    return {list->params[LIST_VIEW_SELECTED_LINE], list->params[LIST_VIEW_TOP_LINE]};
}

// The place after an edit, and the list drawn with it.
void showPlace(Gadget* list, ListPlace place) {
    list->params[LIST_VIEW_SELECTED_LINE] = place.selected;
    list->params[LIST_VIEW_TOP_LINE] = place.top;
    gadgetRedraw(list);
}

void drawChanges(Gadget* list);

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the columns and rows that fit, and the top line back in range.
static void listPlaced(Gadget* list) {
    const TextBoxSize box = textBoxFit(list->width, list->height);
    list->params[LIST_VIEW_COLUMNS] = box.columns;
    list->params[LIST_VIEW_ROWS] = box.rows;
    widgetTakeSize(list, box.width, box.height);
    listViewScrollLines(list, 0);
    list->params[LIST_VIEW_SHOWN] = 0;  // not shown in its new box yet
}

// Each entry a list item; those in the rows shown have their row's box and can be chosen.
static void listDescribe(const Gadget* list, AccessibleNode* node) {
    const int32_t* p = list->params;
    const int32_t rows = std::max(p[LIST_VIEW_ROWS], 1);
    const int32_t rowHeight = std::max((list->height - 2 * TEXT_BOX_INSET) / rows, 0);
    const bool shown = (node->states & ACCESSIBLE_VISIBLE) != 0;
    const int32_t count = gadgetLineCount(list);
    int32_t number = 1;
    for (const TextLine* line = gadgetFindLine(list, 1); line && number <= count;
         line = line->next, ++number) {
        AccessibleNode item;
        item.role = ROLE_LIST_ITEM;
        item.name = accessibleUtf8(gadgetGetLineText(list, line));
        item.source = list;
        item.item = number;
        item.states = (node->states & ACCESSIBLE_ENABLED) | ACCESSIBLE_SELECTABLE;
        if (number == p[LIST_VIEW_SELECTED_LINE]) item.states |= ACCESSIBLE_SELECTED;
        const int64_t row = int64_t{number} - p[LIST_VIEW_TOP_LINE];
        if (shown && row >= 0 && row < p[LIST_VIEW_ROWS]) {
            item.states |= ACCESSIBLE_VISIBLE;
            item.actions = ACTION_ACTIVATE;
            item.x = list->x + TEXT_BOX_INSET;
            item.y = saturate(list->y + TEXT_BOX_INSET + row * rowHeight);
            item.width = std::max(list->width - 2 * TEXT_BOX_INSET, 0);
            item.height = rowHeight;
        }
        node->children.push_back(std::move(item));
    }
}

const GadgetKind LIST_VIEW_KIND = {"list view", ROLE_LIST, listPlaced,  nullptr,
                                   nullptr,     nullptr,   listDescribe};

Gadget* listViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows) {
    const TextBoxSize box = textBoxSize(x, y, columns, rows);
    Gadget* list = gadgetNew(context, &LIST_VIEW_KIND, x, y, box.width, box.height);
    if (!list) return nullptr;
    list->textBuffer = new (std::nothrow) TextBuffer();
    if (!list->textBuffer) {
        gadgetFree(list);
        return nullptr;
    }
    textBufferInit(list->textBuffer);
    list->ownsTextBuffer = 1;
    list->params[LIST_VIEW_SELECTED_LINE] = 0;
    list->params[LIST_VIEW_COLUMNS] = box.columns;
    list->params[LIST_VIEW_ROWS] = box.rows;
    list->params[LIST_VIEW_TOP_LINE] = 1;
    return gadgetRegister(list, listViewDraw, listViewEvent, gadgetIgnore);
}

// --- Entries --------------------------------------------------------------------------------

bool listViewInsertEntry(Gadget* list, int32_t n, const std::string& text) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    if (!textBufferInsertLine(list->textBuffer, n, text)) return false;
    showPlace(list, listPlaceInserted(placeOf(list), n, gadgetLineCount(list),
                                      list->params[LIST_VIEW_ROWS]));
    return true;
}

bool listViewSetEntry(Gadget* list, int32_t n, const std::string& text) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    TextLine* line = gadgetFindLine(list, n);
    if (!line) return false;
    gadgetSetLineText(list, line, text);
    showPlace(list, placeOf(list));
    return true;
}

bool listViewRemoveEntry(Gadget* list, int32_t n) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    if (!textBufferRemoveLine(list->textBuffer, n)) return false;
    showPlace(list, listPlaceRemoved(placeOf(list), n, gadgetLineCount(list),
                                     list->params[LIST_VIEW_ROWS]));
    return true;
}

bool listViewSetEntries(Gadget* list, const std::vector<std::string>& texts) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    if (!textBufferSetLines(list->textBuffer, texts)) return false;
    showPlace(list,
              listPlaceKept(placeOf(list), gadgetLineCount(list), list->params[LIST_VIEW_ROWS]));
    return true;
}

// --- Selection ------------------------------------------------------------------------------

int32_t listViewGetSelection(const Gadget* list) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    return list->params[LIST_VIEW_SELECTED_LINE];
}

void listViewSetSelection(Gadget* list, int32_t line) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    list->params[LIST_VIEW_SELECTED_LINE] = line;
}

// --- Scroll ---------------------------------------------------------------------------------

int32_t listViewGetTopLine(const Gadget* list) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    return list->params[LIST_VIEW_TOP_LINE];
}

void listViewSetTopLine(Gadget* list, int32_t line) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    list->params[LIST_VIEW_TOP_LINE] = line;
}

int32_t listViewGetRows(const Gadget* list) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    return list->params[LIST_VIEW_ROWS];
}

bool listViewScrollLines(Gadget* list, int32_t lines) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    int32_t* p = list->params;
    const int64_t last =
        std::max<int64_t>(int64_t{gadgetLineCount(list)} - p[LIST_VIEW_ROWS] + 1, 1);
    const int32_t before = p[LIST_VIEW_TOP_LINE];
    p[LIST_VIEW_TOP_LINE] =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{before} + lines, 1, last));
    return p[LIST_VIEW_TOP_LINE] != before;
}

// --- Handlers -------------------------------------------------------------------------------

void listViewDraw(Gadget* list) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    if (list->params[LIST_VIEW_CHANGES_ONLY] == 1) {
        list->params[LIST_VIEW_CHANGES_ONLY] = 0;
        drawChanges(list);
        return;
    }
    widgetDraw(list, listPicture);
    noteShown(list);
}

void listViewRedrawChanges(Gadget* list) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    list->params[LIST_VIEW_CHANGES_ONLY] = 1;
    gadgetRedraw(list);
    list->params[LIST_VIEW_CHANGES_ONLY] = 0;  // also when it was not drawn
}

namespace {

// What listViewRedrawChanges asks for: the picture drawn only where it changed.
void drawChanges(Gadget* list) {
    const int32_t* p = list->params;
    const int32_t rows = p[LIST_VIEW_ROWS], fontHeight = theme.fontHeight;
    // rows drawn apart must not share pixels: a UTF-8 font taller than a row is drawn whole
    const bool rowsApart = !textGetUtf8() || fontCellHeight() <= fontHeight;
    if (p[LIST_VIEW_SHOWN] != 1 || list->state != STATE_ACTIVE ||
        list->pressed != p[LIST_VIEW_SHOWN_PRESSED] || rows < 1 || !rowsApart) {
        listViewDraw(list);
        return;
    }
    const int64_t top = p[LIST_VIEW_TOP_LINE], shownTop = p[LIST_VIEW_SHOWN_TOP];
    const int64_t lines = top - shownTop;  // > 0: the entries move up
    // a move keeps the focus mark's dots on their squares only by an even number of pixels
    const bool movable = lines != 0 && (lines < 0 ? -lines : lines) < rows &&
                         (list->pressed != 1 || (lines * fontHeight) % 2 == 0);
    if (lines != 0 && !movable) {
        listViewDraw(list);
        return;
    }
    screenLock();
    if (lines != 0) {
        // the rows still in view move with a copy; only the ones it uncovers are drawn
        const int32_t bandTop = list->y + TEXT_BOX_INSET;
        const int32_t bandBottom = bandTop + fontHeight * rows - 1;
        const int32_t moved = static_cast<int32_t>(lines);
        screenClip(list->x + 1, bandTop, list->width - 2, bandBottom - bandTop + 1);
        screenMove(list->x + 1, bandTop, list->x + list->width - 2, bandBottom, 0,
                   -moved * fontHeight);
        screenUnclip();
        if (moved > 0) redrawRows(list, rows - moved, rows - 1);
        else redrawRows(list, 0, -moved - 1);
    }
    if (p[LIST_VIEW_SELECTED_LINE] != p[LIST_VIEW_SHOWN_SELECTED]) {
        // the bar leaves one row and lands on another
        const int32_t was = rowOf(list, top, p[LIST_VIEW_SHOWN_SELECTED]);
        const int32_t now = rowOf(list, top, p[LIST_VIEW_SELECTED_LINE]);
        if (was >= 0) redrawRows(list, was, was);
        if (now >= 0) redrawRows(list, now, now);
    }
    screenUnlock();
    noteShown(list);
}

}  // namespace

int32_t listViewEvent(Gadget* list, int32_t event) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    if (event == EVENT_WHEEL) {
        // desktop mode: the wheel scrolls, which is not a selection, so nothing is reported
        const int64_t lines = -int64_t{list->context->wheel} * WHEEL_LINES;
        if (listViewScrollLines(list, saturate(lines))) listViewRedrawChanges(list);
        return 0;
    }
    if (event != EVENT_PRESS) return 0;
    int32_t* p = list->params;
    int32_t lineCount = gadgetLineCount(list);
    int32_t row = textBoxRowAt(list, list->context->mouseY);
    int64_t candidate = 0;
    // the pointer's row; below the last entry means the last entry (the top line is unchecked,
    // so the sum is taken wide)
    const TextLine* first = gadgetFindLine(list, 1);
    if (first && !first->text.empty() && row >= 0) {
        candidate = std::min<int64_t>(int64_t{p[LIST_VIEW_TOP_LINE]} + row, lineCount);
    }
    if (candidate < 1) return 0;
    p[LIST_VIEW_SELECTED_LINE] = static_cast<int32_t>(candidate);  // 1 .. lineCount
    listViewRedrawChanges(list);
    return 1;
}

}  // namespace bevel
