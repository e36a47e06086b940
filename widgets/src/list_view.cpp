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
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/list_place.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

constexpr Colour SELECTED_INK = 0xFFFFFF;  // the text on the selection bar

// The active look: frame, white face, then the entries from topLine, one per row.
void listPicture(const Gadget* list) {
    const int32_t* p = list->params;
    int32_t columns = p[LIST_VIEW_COLUMNS] > 0 ? p[LIST_VIEW_COLUMNS] : 0;
    int32_t fontHeight = theme.fontHeight;
    textBoxDrawFrame(list);
    // a top line past the end shows no entries
    const TextLine* line =
        gadgetLineCount(list) == 0 ? nullptr : gadgetFindLine(list, p[LIST_VIEW_TOP_LINE]);
    for (int32_t i = 0; line && i < p[LIST_VIEW_ROWS]; ++i, line = line->next) {
        int32_t top = list->y + TEXT_BOX_INSET + fontHeight * i;
        Colour ink = theme.textColour;
        if (int64_t{p[LIST_VIEW_TOP_LINE]} + i == p[LIST_VIEW_SELECTED_LINE]) {
            drawFilledBox(list->x + 1, top, list->width - 2, fontHeight, theme.selectionColour);
            ink = SELECTED_INK;
        }
        // the first columns cells: bytes, or in UTF-8 the characters that fit whole
        drawTextAsTyped(list->x + TEXT_BOX_INSET, top,
                        line->text.substr(0, textCellsFit(line->text, columns)), ink);
    }
    // focused (desktop mode, the scrolled list's doing): the kinds' mark just inside the frame
    if (list->pressed == 1)
        widgetDrawFocusMark(list->x + 1, list->y + 1, list->width - 2, list->height - 2);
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

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the columns and rows that fit, and the top line back in range.
static void listPlaced(Gadget* list) {
    const TextBoxSize box = textBoxFit(list->width, list->height);
    list->params[LIST_VIEW_COLUMNS] = box.columns;
    list->params[LIST_VIEW_ROWS] = box.rows;
    widgetTakeSize(list, box.width, box.height);
    listViewScrollLines(list, 0);
}

const GadgetKind LIST_VIEW_KIND = {"list view", 0, listPlaced, nullptr};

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
    widgetDraw(list, listPicture);
}

int32_t listViewEvent(Gadget* list, int32_t event) {
    BEVEL_EXPECT_KIND(list, &LIST_VIEW_KIND);
    if (event == EVENT_WHEEL) {
        // desktop mode: the wheel scrolls, which is not a selection, so nothing is reported
        const int64_t lines = -int64_t{list->context->wheel} * WHEEL_LINES;
        if (listViewScrollLines(list, saturate(lines))) gadgetRedraw(list);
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
    gadgetRedraw(list);
    return 1;
}

}  // namespace bevel
