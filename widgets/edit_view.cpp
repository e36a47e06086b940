// The edit view: construction, scrolling, the press that places the cursor, and drawing.
#include <bevel/widgets/edit_view.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr Colour UNDERLINE_COLOUR = 0xEEEEEE;  // the underline cursor
constexpr int32_t UNDERLINE_HEIGHT = 2;
constexpr int32_t BAR_WIDTH = 2;

int32_t slot(const Gadget* view, EditViewSlot name) { return view->params[name]; }

bool hasCursorStyle(const Gadget* view) {
    const int32_t style = slot(view, EDIT_VIEW_CURSOR_STYLE);
    return style == CURSOR_UNDERLINE || style == CURSOR_BAR;
}

// The part of a line that falls into the visible columns, and the cell it starts in.
struct VisibleText {
    std::string text;
    int32_t firstCell;  // 0 unless leftColumn was set below 1
};

VisibleText visiblePart(const std::string& line, int32_t leftColumn, int32_t columns) {
    const int64_t length = static_cast<int64_t>(line.size());
    const int64_t first = std::max(leftColumn, 1);  // no characters before column 1
    const int64_t count = std::min(int64_t{leftColumn} + columns, length + 1) - first;
    if (first > length || count <= 0) return {"", 0};
    return {line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(count)),
            static_cast<int32_t>(first - leftColumn)};  // below columns, as count is above 0
}

// Scroll positions are stored unchecked, so sums with them are taken wide and pinned.
int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

Gadget* editViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows,
                       int32_t cursorStyle) {
    const TextBoxSize box = textBoxSize(x, y, columns, rows);
    Gadget* view = gadgetNew(context, x, y, box.width, box.height);
    if (!view) return nullptr;
    view->params[EDIT_VIEW_COLUMNS] = box.columns;
    view->params[EDIT_VIEW_ROWS] = box.rows;
    view->params[EDIT_VIEW_LEFT_COLUMN] = 1;
    view->params[EDIT_VIEW_TOP_LINE] = 1;
    view->params[EDIT_VIEW_CURSOR_STYLE] = cursorStyle;
    view->textBuffer = new (std::nothrow) TextBuffer;
    if (!view->textBuffer) {
        gadgetFree(view);
        return nullptr;
    }
    textBufferInit(view->textBuffer);
    view->ownsTextBuffer = 1;
    return gadgetRegister(view, editViewDraw, editViewEvent, gadgetIgnore);
}

// --- Scroll ---------------------------------------------------------------------------------

void editViewSetLeftColumn(Gadget* view, int32_t column) {
    view->params[EDIT_VIEW_LEFT_COLUMN] = column;
}

void editViewSetTopLine(Gadget* view, int32_t line) { view->params[EDIT_VIEW_TOP_LINE] = line; }

int32_t editViewShowCursorColumn(Gadget* view) {
    const int32_t cursorColumn = textBufferCursorColumn(view->textBuffer);
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    int32_t& leftColumn = view->params[EDIT_VIEW_LEFT_COLUMN];
    if (cursorColumn < leftColumn) leftColumn = cursorColumn;
    if (cursorColumn > int64_t{leftColumn} + columns - 1)
        leftColumn = saturate(int64_t{cursorColumn} - columns + 1);
    return leftColumn;
}

int32_t editViewShowCursorLine(Gadget* view) {
    const int32_t cursorLine = textBufferCurrentLineNumber(view->textBuffer);
    const int32_t lineCount = textBufferLineCount(view->textBuffer);
    const int32_t rows = slot(view, EDIT_VIEW_ROWS);
    const int32_t topLine = slot(view, EDIT_VIEW_TOP_LINE);
    int32_t newTop = topLine;
    if (newTop <= cursorLine && cursorLine < int64_t{newTop} + rows) {
        // with the end of the text in view, the last line goes to the last row
        if (newTop <= lineCount && lineCount < int64_t{newTop} + rows) {
            newTop = saturate(std::max<int64_t>(int64_t{lineCount} - rows + 1, 1));
        }
    } else {
        if (cursorLine < newTop) newTop = cursorLine;
        if (cursorLine >= int64_t{topLine} + rows) newTop = saturate(int64_t{cursorLine} - rows + 1);
    }
    view->params[EDIT_VIEW_TOP_LINE] = newTop;
    return newTop;
}

// --- Handlers -------------------------------------------------------------------------------

int32_t editViewEvent(Gadget* view, int32_t event) {
    if (event != EVENT_PRESS) return 0;
    const GuiContext* context = view->context;

    // find the line under the pointer, the last one when below the text
    int32_t hitLine = -1;
    int32_t hitColumn = -1;
    int32_t hitLength = 0;
    const int32_t lineCount = textBufferLineCount(view->textBuffer);
    const int32_t row = textBoxRowAt(view, context->mouseY);
    if (row >= 0) {
        hitLine = saturate(std::min<int64_t>(int64_t{slot(view, EDIT_VIEW_TOP_LINE)} + row,
                                             lineCount));
        hitLength = saturate(static_cast<int64_t>(textBufferGetLine(view->textBuffer, hitLine).size()));
    }

    // and the column, just after the line's end when right of it
    const int32_t cell = textBoxCellAt(view, context->mouseX);
    if (cell >= 0 && hasCursorStyle(view)) {
        hitColumn = saturate(std::min<int64_t>(int64_t{slot(view, EDIT_VIEW_LEFT_COLUMN)} + cell,
                                               int64_t{hitLength} + 1));
    }

    if (hitLine == -1 || hitColumn == -1) return 0;
    textBufferSetCursor(view->textBuffer, hitLine, hitColumn);  // nothing on an empty buffer
    return 1;
}

// The active look: frame, white face, the visible lines and the cursor under them.
static void editViewPicture(const Gadget* view) {
    const TextBuffer* buffer = view->textBuffer;
    const int32_t fontHeight = theme.fontHeight;
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    const int32_t rows = slot(view, EDIT_VIEW_ROWS);
    const int32_t leftColumn = slot(view, EDIT_VIEW_LEFT_COLUMN);
    const int32_t topLine = slot(view, EDIT_VIEW_TOP_LINE);
    const int32_t style = slot(view, EDIT_VIEW_CURSOR_STYLE);
    const int32_t textX = view->x + TEXT_BOX_INSET;
    const int32_t textY = view->y + TEXT_BOX_INSET;

    const int32_t lineCount = textBufferLineCount(buffer);
    const TextLine* line = textBufferFindLine(buffer, topLine);  // none: no rows drawn
    const int32_t cursorLine = textBufferCurrentLineNumber(buffer);
    const int32_t cursorColumn = textBufferCursorColumn(buffer);
    const bool cursorVisible =
        topLine <= cursorLine && cursorLine < int64_t{topLine} + rows &&
        leftColumn <= cursorColumn && cursorColumn < int64_t{leftColumn} + columns;
    const bool active = view->pressed == 1;

    textBoxDrawFrame(view);

    if (lineCount == 0) {
        // an empty text still shows where typing will start, whatever the style
        if (active) drawFilledBox(textX, textY, BAR_WIDTH, fontHeight, theme.selectionColour);
        return;
    }
    const Colour textColour = hasCursorStyle(view) ? theme.textColour : 0;
    for (int32_t i = 0; line && i < rows; ++i, line = line->next) {
        const int32_t rowY = textY + fontHeight * i;
        // the cursor goes under the text
        if (active && cursorVisible && int64_t{topLine} + i == cursorLine) {
            const int32_t cellX = saturate(textX + (int64_t{cursorColumn} - leftColumn) * FONT_WIDTH);
            if (style == CURSOR_UNDERLINE) {
                drawFilledBox(cellX, rowY + fontHeight - UNDERLINE_HEIGHT, FONT_WIDTH,
                              UNDERLINE_HEIGHT, UNDERLINE_COLOUR);
            } else if (style == CURSOR_BAR) {
                drawFilledBox(cellX - 1, rowY, BAR_WIDTH, fontHeight, theme.selectionColour);
            }
        }
        const VisibleText visible = visiblePart(line->text, leftColumn, columns);
        drawTextAsTyped(textX + visible.firstCell * FONT_WIDTH, rowY, visible.text, textColour);
    }
}

void editViewDraw(Gadget* view) { widgetDraw(view, editViewPicture); }

}  // namespace bevel
