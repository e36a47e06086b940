// The list view: entries from a text buffer, a press selects one.
#include <bevel/widgets/list_view.h>

#include <algorithm>
#include <new>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/text/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t TEXT_INSET = 3;         // from the gadget's edge to the text
constexpr Colour WHITE = 0xFFFFFF;        // the face, and the text on the selection bar

// The active look: frame, white face, then the entries from topLine, one per row.
void listPicture(const Gadget* list) {
    const int32_t* p = list->params;
    int32_t columns = p[LIST_VIEW_COLUMNS] > 0 ? p[LIST_VIEW_COLUMNS] : 0;
    int32_t fontHeight = theme.fontHeight;
    drawFrame(list->x, list->y, list->width, list->height, 1);
    drawFilledBox(list->x + 1, list->y + 1, list->width - 2, list->height - 2, WHITE);
    if (gadgetLineCount(list) == 0) return;
    // a top line past the end shows no entries
    const TextLine* line = gadgetFindLine(list, p[LIST_VIEW_TOP_LINE]);
    for (int32_t i = 0; line && i < p[LIST_VIEW_ROWS]; ++i, line = line->next) {
        int32_t top = list->y + TEXT_INSET + fontHeight * i;
        Colour ink = theme.textColour;
        if (int64_t{p[LIST_VIEW_TOP_LINE]} + i == p[LIST_VIEW_SELECTED_LINE]) {
            drawFilledBox(list->x + 1, top, list->width - 2, fontHeight, theme.selectionColour);
            ink = WHITE;
        }
        drawText(list->x + TEXT_INSET, top, textToFontCodePage(line->text.substr(0, columns)), ink);
    }
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

Gadget* listViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows) {
    columns = widgetCellsThatFit(columns, FONT_WIDTH, 2 * TEXT_INSET, x);
    rows = widgetCellsThatFit(rows, theme.fontHeight, 2 * TEXT_INSET, y);
    Gadget* list = gadgetNew(context, x, y, columns * FONT_WIDTH + 2 * TEXT_INSET,
                             rows * theme.fontHeight + 2 * TEXT_INSET);
    if (!list) return nullptr;
    list->textBuffer = new (std::nothrow) TextBuffer();
    if (!list->textBuffer) {
        gadgetFree(list);
        return nullptr;
    }
    textBufferInit(list->textBuffer);
    list->ownsTextBuffer = 1;
    list->params[LIST_VIEW_SELECTED_LINE] = 0;
    list->params[LIST_VIEW_COLUMNS] = columns;
    list->params[LIST_VIEW_ROWS] = rows;
    list->params[LIST_VIEW_TOP_LINE] = 1;
    return gadgetRegister(list, listViewDraw, listViewEvent, gadgetIgnore);
}

// --- Scroll ---------------------------------------------------------------------------------

void listViewSetTopLine(Gadget* list, int32_t line) { list->params[LIST_VIEW_TOP_LINE] = line; }

// --- Handlers -------------------------------------------------------------------------------

void listViewDraw(Gadget* list) { widgetDraw(list, listPicture); }

int32_t listViewEvent(Gadget* list, int32_t event) {
    if (event != EVENT_PRESS) return 0;
    int32_t* p = list->params;
    int32_t lineCount = gadgetLineCount(list);
    int32_t fontHeight = theme.fontHeight;
    int64_t intoY = int64_t{list->context->mouseY} - list->y - TEXT_INSET;  // from the text's top
    int64_t candidate = 0;
    // the pointer's row; below the last entry means the last entry (the top line is unchecked,
    // so the sum is taken wide)
    bool onText = intoY >= 0 && intoY < int64_t{list->height} - 2 * TEXT_INSET;
    if (!gadgetGetLine(list, 1).empty() && onText && fontHeight > 0) {
        candidate = std::min<int64_t>(p[LIST_VIEW_TOP_LINE] + intoY / fontHeight, lineCount);
    }
    if (candidate < 1) return 0;
    p[LIST_VIEW_SELECTED_LINE] = static_cast<int32_t>(candidate);  // 1 .. lineCount
    gadgetRedraw(list);
    return 1;
}

}  // namespace bevel
