// The edit view: construction, scrolling, the press that places the cursor, drawing, and the
// selection and editing of desktop mode.
#include <bevel/widgets/edit_view.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_history.h>
#include <bevel/text/text_search.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"  // scroll positions are stored unchecked: sums with them are pinned

namespace bevel {

namespace {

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

// --- The UTF-8 text mode: columns are characters, drawn in cells (draw/utf8.h) ----------------

bool utf8() { return textGetUtf8() != 0; }

// A line of the view's text, or none; its columns' bytes come from the buffer, which knows where
// the characters of a long line lie without walking it.
struct LineOf {
    const TextBuffer* buffer;
    const TextLine* line;  // null: an empty line
    const std::string& text() const {
        static const std::string none;
        return line ? line->text : none;
    }
    size_t byteOf(int64_t column) const {  // where the column (from 1) begins
        return textBufferColumnByte(buffer, line, saturate(column));
    }
};

// The cells from column `from` to column `to` (to >= from) of the line: where column `to` is
// drawn, counted from `from`. Columns before 1 and past the line's end take a cell each. Once
// the count passes `most` it stops there: the caller only asks whether it does.
int64_t cellsBetween(const LineOf& of, int64_t from, int64_t to,
                     int64_t most = std::numeric_limits<int64_t>::max()) {
    const std::string& line = of.text();
    int64_t cells = 0;
    int64_t column = from;
    for (; column < 1 && column < to; ++column) ++cells;
    size_t at = of.byteOf(column);
    for (; column < to && cells <= most; ++column) {
        if (at >= line.size()) return cells + (to - column);
        const Utf8Character c = utf8At(line, at);
        at += static_cast<size_t>(c.length);
        cells += characterCells(c.code);
    }
    return cells;
}

// The column whose cells hold the cell `cell` cells right of column `from`, the marks on a
// character going with it; past the line's end a column a cell.
int64_t columnAtCell(const LineOf& of, int64_t from, int64_t cell) {
    const std::string& line = of.text();
    int64_t column = from;
    for (; column < 1 && cell > 0; --cell) ++column;
    size_t at = of.byteOf(column);
    while (at < line.size()) {
        const Utf8Character c = utf8At(line, at);
        const int32_t cells = characterCells(c.code);
        if (cells > cell) return column;
        cell -= cells;
        at += static_cast<size_t>(c.length);
        ++column;
    }
    return column + cell;
}

// The line's characters from leftColumn that fit whole in `columns` cells.
VisibleText visiblePartUtf8(const LineOf& of, int32_t leftColumn, int32_t columns) {
    const std::string& line = of.text();
    const int64_t first = std::max(leftColumn, 1);
    const int64_t firstCell = first - leftColumn;
    if (firstCell >= columns) return {"", 0};
    const size_t start = of.byteOf(first);
    if (start >= line.size()) return {"", 0};
    size_t end = start;
    int64_t used = firstCell;
    while (end < line.size()) {
        const Utf8Character c = utf8At(line, end);
        used += characterCells(c.code);
        if (used > columns) break;
        end += static_cast<size_t>(c.length);
    }
    return {line.substr(start, end - start), static_cast<int32_t>(firstCell)};
}

// A view's own font size (the UTF-8 text mode) stands in for the theme's cell while the view
// draws or reads the pointer; the theme and the font are as they were afterwards.
class ViewFont {
public:
    explicit ViewFont(const Gadget* view) {
        const int32_t size = view->params[EDIT_VIEW_FONT_SIZE];
        if (size == 0 || !utf8()) return;
        savedSize_ = fontGetSize();
        savedWidth_ = theme.fontWidth;
        savedHeight_ = theme.fontHeight;
        if (!fontSetSize(size)) return;
        on_ = true;
        theme.fontWidth = fontCellWidth();
        theme.fontHeight = fontCellHeight();
    }
    ~ViewFont() {
        if (!on_) return;
        fontSetSize(savedSize_);
        theme.fontWidth = savedWidth_;
        theme.fontHeight = savedHeight_;
    }
    ViewFont(const ViewFont&) = delete;
    ViewFont& operator=(const ViewFont&) = delete;

private:
    bool on_ = false;
    int32_t savedSize_ = 0, savedWidth_ = 0, savedHeight_ = 0;
};

// --- Places in the text ---------------------------------------------------------------------

struct Place {
    int32_t line;
    int32_t column;
    bool operator==(const Place&) const = default;
    bool operator<(const Place& o) const {
        return line < o.line || (line == o.line && column < o.column);
    }
};

int32_t lengthOf(const TextBuffer* buffer, int32_t number) {
    return textBufferLineLength(buffer, textBufferFindLine(buffer, number));  // UTF-8: characters
}

// The cursor, its column taken as the line's end where a replaced line left it beyond.
Place cursorOf(const Gadget* view) {
    const TextBuffer* buffer = view->textBuffer;
    const int32_t line = textBufferCurrentLineNumber(buffer);
    return {line, std::min(textBufferCursorColumn(buffer), lengthOf(buffer, line) + 1)};
}

Place anchorOf(const Gadget* view) {
    return {view->params[EDIT_VIEW_ANCHOR_LINE], view->params[EDIT_VIEW_ANCHOR_COLUMN]};
}

void setAnchor(Gadget* view, Place place) {
    view->params[EDIT_VIEW_ANCHOR_LINE] = place.line;
    view->params[EDIT_VIEW_ANCHOR_COLUMN] = place.column;
}

// The selection's two ends, earlier first; both the cursor when there is none.
std::pair<Place, Place> selectionOf(const Gadget* view) {
    const Place cursor = cursorOf(view);
    const Place anchor = anchorOf(view);
    if (anchor.line == 0) return {cursor, cursor};
    return anchor < cursor ? std::pair{anchor, cursor} : std::pair{cursor, anchor};
}

void moveCursor(Gadget* view, Place place) {
    textBufferSetCursor(view->textBuffer, place.line, place.column);
}

bool desktop(const Gadget* view) { return view->context && view->context->desktopMode != 0; }

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the columns and rows of the view's cell that fit, and the top line back in range.
static void editViewPlaced(Gadget* view) {
    const TextBoxSize box = [view] {
        const ViewFont font(view);
        return textBoxFit(view->width, view->height);
    }();
    view->params[EDIT_VIEW_COLUMNS] = box.columns;
    view->params[EDIT_VIEW_ROWS] = box.rows;
    widgetTakeSize(view, box.width, box.height);
    editViewScrollLines(view, 0);
    view->params[EDIT_VIEW_SHOWN] = 0;  // not shown in its new box yet
}

// Its whole text, the cursor and the selection from the anchor to the cursor.
static void viewDescribe(const Gadget* view, AccessibleNode* node) {
    const std::string text = gadgetGetText(view, "\n");
    // the byte of (line, column), from lines and columns counted from 1
    const auto at = [view](int32_t lineNumber, int32_t column) {
        size_t offset = 0;
        int32_t number = 1;
        for (const TextLine* line = gadgetFindLine(view, 1); line && number < lineNumber;
             line = line->next, ++number) {
            offset += line->text.size() + 1;
        }
        return offset + static_cast<size_t>(std::max(column, 1) - 1);
    };
    const size_t cursor = at(gadgetCurrentLineNumber(view), gadgetCursorColumn(view));
    const int32_t* p = view->params;
    const size_t anchor = p[EDIT_VIEW_ANCHOR_LINE] > 0
                              ? at(p[EDIT_VIEW_ANCHOR_LINE], p[EDIT_VIEW_ANCHOR_COLUMN])
                              : cursor;
    accessibleSetText(node, text, cursor, anchor, cursor);
    node->states |= ACCESSIBLE_EDITABLE | ACCESSIBLE_MULTI_LINE | ACCESSIBLE_FOCUSABLE;
}

// The place of a character offset into the text viewDescribe gives, a line's end counting one;
// past the end, the end.
static Place placeOfOffset(const Gadget* view, int32_t offset) {
    const bool utf8 = textGetUtf8() != 0;
    int64_t left = std::max(offset, 0);
    int32_t number = 1;
    for (const TextLine* line = view->textBuffer->firstLine; line; line = line->next, ++number) {
        const std::string& text = line->text;
        size_t at = 0;
        for (; at < text.size() && left > 0; --left) {
            ++at;
            while (utf8 && at < text.size() &&
                   (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
                ++at;
            }
        }
        if (left == 0 || !line->next) return {number, saturate(static_cast<int64_t>(at) + 1)};
        --left;  // the line's end
    }
    return {1, 1};
}

static void viewSelectText(Gadget* view, int32_t anchor, int32_t cursor) {
    if (!view->textBuffer || !view->textBuffer->firstLine) return;
    const Place from = placeOfOffset(view, anchor), to = placeOfOffset(view, cursor);
    moveCursor(view, to);
    setAnchor(view, from == to ? Place{0, 0} : from);
    editViewScrollToCursor(view);
    gadgetRedraw(view);
}

const GadgetKind EDIT_VIEW_KIND = {"edit view", ROLE_TEXT, editViewPlaced, nullptr,
                                   nullptr,     nullptr,   viewDescribe,   viewSelectText};

Gadget* editViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows,
                       int32_t cursorStyle) {
    const TextBoxSize box = textBoxSize(x, y, columns, rows);
    Gadget* view = gadgetNew(context, &EDIT_VIEW_KIND, x, y, box.width, box.height);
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
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    view->params[EDIT_VIEW_LEFT_COLUMN] = column;
}

int32_t editViewGetLeftColumn(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->params[EDIT_VIEW_LEFT_COLUMN];
}

int32_t editViewGetTopLine(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->params[EDIT_VIEW_TOP_LINE];
}

int32_t editViewGetColumns(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->params[EDIT_VIEW_COLUMNS];
}

int32_t editViewGetRows(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->params[EDIT_VIEW_ROWS];
}

bool editViewSetFontSize(Gadget* view, int32_t pixels) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (!utf8()) return false;
    const int32_t saved = fontGetSize();
    if (pixels != 0 && !fontSetSize(pixels)) return false;
    const int32_t width = pixels != 0 ? fontCellWidth() : theme.fontWidth;
    const int32_t height = pixels != 0 ? fontCellHeight() : theme.fontHeight;
    fontSetSize(saved);
    view->params[EDIT_VIEW_FONT_SIZE] = pixels;
    // the cells that fit the box as it is, one at least
    view->params[EDIT_VIEW_COLUMNS] =
        std::max((view->width - 2 * TEXT_BOX_INSET) / std::max(width, 1), 1);
    view->params[EDIT_VIEW_ROWS] =
        std::max((view->height - 2 * TEXT_BOX_INSET) / std::max(height, 1), 1);
    return true;
}

int32_t editViewGetFontSize(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->params[EDIT_VIEW_FONT_SIZE];
}

void editViewSetTopLine(Gadget* view, int32_t line) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    view->params[EDIT_VIEW_TOP_LINE] = line;
}

int32_t editViewShowCursorColumn(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    const int32_t cursorColumn = textBufferCursorColumn(view->textBuffer);
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    int32_t& leftColumn = view->params[EDIT_VIEW_LEFT_COLUMN];
    if (cursorColumn < leftColumn) leftColumn = cursorColumn;
    if (utf8()) {
        // the fewest characters left out in front that leave the cursor's cell in view
        const LineOf line = {view->textBuffer, view->textBuffer->currentLine};
        const std::string& text = line.text();
        const int64_t most = int64_t{columns} - 1;
        if (cellsBetween(line, leftColumn, cursorColumn, most) > most) {
            int64_t left = cursorColumn;
            int64_t cells = 0;
            size_t at = line.byteOf(left);
            while (left > 1) {
                const size_t before = at > 0 ? utf8Before(text, at) : 0;
                const int64_t width =
                    at > 0 && before < text.size() ? characterCells(utf8At(text, before).code) : 1;
                if (cells + width > int64_t{columns} - 1) break;
                cells += width;
                at = before;
                --left;
            }
            leftColumn = saturate(left);
        }
        return leftColumn;
    }
    if (cursorColumn > int64_t{leftColumn} + columns - 1)
        leftColumn = saturate(int64_t{cursorColumn} - columns + 1);
    return leftColumn;
}

int32_t editViewShowCursorLine(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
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
        if (cursorLine >= int64_t{topLine} + rows)
            newTop = saturate(int64_t{cursorLine} - rows + 1);
    }
    view->params[EDIT_VIEW_TOP_LINE] = newTop;
    return newTop;
}

void editViewScrollToCursor(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    const int32_t cursorLine = textBufferCurrentLineNumber(view->textBuffer);
    const int32_t rows = slot(view, EDIT_VIEW_ROWS);
    int32_t& topLine = view->params[EDIT_VIEW_TOP_LINE];
    if (cursorLine < topLine) topLine = std::max(cursorLine, 1);
    if (cursorLine >= int64_t{topLine} + rows) topLine = saturate(int64_t{cursorLine} - rows + 1);
    editViewShowCursorColumn(view);
}

bool editViewScrollLines(Gadget* view, int32_t lines) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    const int64_t last = std::max<int64_t>(
        int64_t{textBufferLineCount(view->textBuffer)} - slot(view, EDIT_VIEW_ROWS) + 1, 1);
    int32_t& topLine = view->params[EDIT_VIEW_TOP_LINE];
    const int32_t before = topLine;
    topLine = saturate(std::clamp<int64_t>(int64_t{topLine} + lines, 1, last));
    return topLine != before;
}

// --- Handlers -------------------------------------------------------------------------------

// A press: the cursor to the character under the pointer; 1 when it was placed.
static int32_t placeCursorAtPress(Gadget* view) {
    const GuiContext* context = view->context;
    const ViewFont font(view);

    // find the line under the pointer, the last one when below the text
    int32_t hitLine = -1;
    int32_t hitColumn = -1;
    int32_t hitLength = 0;
    const TextLine* hitText = nullptr;
    const int32_t lineCount = textBufferLineCount(view->textBuffer);
    const int32_t row = textBoxRowAt(view, context->mouseY);
    if (row >= 0) {
        hitLine =
            saturate(std::min<int64_t>(int64_t{slot(view, EDIT_VIEW_TOP_LINE)} + row, lineCount));
        const TextLine* line =
            textBufferFindLine(view->textBuffer, hitLine);  // its length, no copy
        hitLength = textBufferLineLength(view->textBuffer, line);
        hitText = line;
    }

    // and the column, just after the line's end when right of it
    const int32_t cell = textBoxCellAt(view, context->mouseX);
    if (cell >= 0 && hasCursorStyle(view)) {
        const int64_t left = slot(view, EDIT_VIEW_LEFT_COLUMN);
        const int64_t at =
            utf8() && hitText ? columnAtCell({view->textBuffer, hitText}, left, cell) : left + cell;
        hitColumn = saturate(std::min<int64_t>(at, int64_t{hitLength} + 1));
    }

    if (hitLine == -1 || hitColumn == -1) return 0;
    textBufferSetCursor(view->textBuffer, hitLine, hitColumn);  // nothing on an empty buffer
    return 1;
}

// --- Drawing --------------------------------------------------------------------------------

namespace {

// The input method's composition at the cursor of an active view (the UTF-8 text mode): on a
// patch of the field colour over what follows the cursor, underlined, with the input method's own
// cursor in it, no wider than the room cells left in the row. Tells the input method where it is
// shown.
void drawComposition(int32_t cellX, int32_t rowY, int64_t room) {
    const int32_t cell = theme.fontWidth;
    const int32_t fontHeight = theme.fontHeight;
    compositionPlace(cellX, rowY, cell, fontHeight);
    const Composition composing = readComposition();
    if (composing.text.empty()) return;
    const std::string shown = composing.text.substr(0, textCellsFit(composing.text, room));
    const int32_t width = static_cast<int32_t>(textCells(shown)) * cell;
    drawFilledBox(cellX, rowY, width, fontHeight, theme.fieldColour);
    drawTextAsTyped(cellX, rowY, shown, theme.textColour);
    drawFilledBox(cellX, rowY + fontHeight - 1, width, 1, theme.textColour);
    const std::string before = shown.substr(0, textCharacterOffset(shown, composing.cursor));
    const int32_t caretX = cellX + static_cast<int32_t>(textCells(before)) * cell;
    drawFilledBox(caretX - 1, rowY, BAR_WIDTH, fontHeight, theme.selectionColour);
}

// One row in the UTF-8 text mode: the selection's bar, the cursor, then the characters that
// fit, placed by their cells. selectedFrom < selectedTo when part of the row is selected.
void editViewRowUtf8(const Gadget* view, const LineOf& text, int32_t rowY, int64_t selectedFrom,
                     int64_t selectedTo, bool cursorHere, int64_t cursorColumn, Colour textColour) {
    const int32_t fontHeight = theme.fontHeight;
    const int32_t cell = theme.fontWidth;
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    const int32_t leftColumn = slot(view, EDIT_VIEW_LEFT_COLUMN);
    const int32_t style = slot(view, EDIT_VIEW_CURSOR_STYLE);
    const int32_t textX = view->x + TEXT_BOX_INSET;
    const int64_t pastVisible = columnAtCell(text, leftColumn, columns);
    const int64_t firstShown = std::max<int64_t>(selectedFrom, leftColumn);
    const int64_t pastShown = std::min(selectedTo, pastVisible);
    auto xOf = [&](int64_t column) {
        return saturate(textX + cellsBetween(text, leftColumn, column) * cell);
    };
    if (firstShown < pastShown) {
        const int32_t from = xOf(firstShown);
        drawFilledBox(from, rowY, xOf(pastShown) - from, fontHeight, theme.selectionColour);
    }
    if (cursorHere && cursorColumn >= leftColumn && cursorColumn < pastVisible) {
        const int32_t cellX = xOf(cursorColumn);
        if (style == CURSOR_UNDERLINE) {
            drawFilledBox(cellX, rowY + fontHeight - UNDERLINE_HEIGHT, cell, UNDERLINE_HEIGHT,
                          theme.cursorColour);
        } else if (style == CURSOR_BAR) {
            drawFilledBox(cellX - 1, rowY, BAR_WIDTH, fontHeight, theme.selectionColour);
        }
    }
    const VisibleText visible = visiblePartUtf8(text, leftColumn, columns);
    const int32_t textLeft = textX + visible.firstCell * cell;
    auto composition = [&] {
        if (!cursorHere || style != CURSOR_BAR || cursorColumn < leftColumn ||
            cursorColumn >= pastVisible)
            return;
        const int64_t before = cellsBetween(text, leftColumn, cursorColumn);
        drawComposition(xOf(cursorColumn), rowY, columns - before);
    };
    if (firstShown >= pastShown) {
        drawTextAsTyped(textLeft, rowY, visible.text, textColour);
        composition();
        return;
    }
    // before, in and after the selection; the selected part in selectedTextColour on the bar
    const int64_t firstColumn = int64_t{leftColumn} + visible.firstCell;
    const size_t into = textCharacterOffset(visible.text, firstShown - firstColumn);
    const size_t upTo = textCharacterOffset(visible.text, pastShown - firstColumn);
    const std::string before = visible.text.substr(0, into);
    const std::string selected = visible.text.substr(into, upTo - into);
    drawTextAsTyped(textLeft, rowY, before, textColour);
    const int32_t selectedX = textLeft + static_cast<int32_t>(textCells(before)) * cell;
    drawTextAsTyped(selectedX, rowY, selected, theme.selectedTextColour);
    drawTextAsTyped(selectedX + static_cast<int32_t>(textCells(selected)) * cell, rowY,
                    visible.text.substr(upTo), textColour);
    composition();
}

// All that the picture of one row depends on.
struct RowLook {
    bool line = false;                      // a line is shown in the row
    std::string text;                       // its visible characters
    int32_t firstCell = 0;                  // the cell they start in
    int64_t firstShown = 0, pastShown = 0;  // the selected columns in view, if first < past
    int64_t cursorColumn = -1;              // the cursor drawn in this row, or -1
    bool operator==(const RowLook&) const = default;
};

// All that the active picture depends on: the rows, and what is drawn on an empty text.
struct ViewLook {
    int32_t topLine = 0, leftColumn = 0;
    int32_t rowCount = 0;  // the view's rows
    bool empty = true;     // no lines: only the bar at the first cell while active
    bool active = false;   // pressed exactly 1: the cursor shows
    // the rows that show a line, from the first; the rows after them are blank, and a view of
    // millions of rows over a short text keeps only these
    std::vector<RowLook> rows;
};

// Row i of a look: a blank one past the lines.
const RowLook& rowOf(const ViewLook& look, int64_t i) {
    static const RowLook blank;
    return i >= 0 && i < static_cast<int64_t>(look.rows.size()) ? look.rows[static_cast<size_t>(i)]
                                                                : blank;
}

// The selected columns of line number lineNumber, its line end as one cell after its last
// character: from .. before to, none when from == to.
std::pair<int64_t, int64_t> selectedColumns(const TextBuffer* buffer, const TextLine* line,
                                            int32_t lineNumber, Place start, Place end) {
    if (lineNumber < start.line || lineNumber > end.line) return {0, 0};
    return {lineNumber == start.line ? start.column : 1,
            lineNumber == end.line ? end.column : textBufferLineLength(buffer, line) + 2};
}

// The look of a view in the Windows-1252 text.
ViewLook lookOf(const Gadget* view) {
    const TextBuffer* buffer = view->textBuffer;
    ViewLook look;
    look.topLine = slot(view, EDIT_VIEW_TOP_LINE);
    look.leftColumn = slot(view, EDIT_VIEW_LEFT_COLUMN);
    look.empty = textBufferLineCount(buffer) == 0;
    look.active = view->pressed == 1;
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    const int32_t rows = std::max(slot(view, EDIT_VIEW_ROWS), 0);
    const int32_t topLine = look.topLine, leftColumn = look.leftColumn;
    const int32_t cursorLine = textBufferCurrentLineNumber(buffer);
    const int32_t cursorColumn = textBufferCursorColumn(buffer);
    const bool cursorVisible = topLine <= cursorLine && cursorLine < int64_t{topLine} + rows &&
                               leftColumn <= cursorColumn &&
                               cursorColumn < int64_t{leftColumn} + columns;
    const auto [selectionStart, selectionEnd] = selectionOf(view);
    look.rowCount = rows;
    const TextLine* line = look.empty ? nullptr : textBufferFindLine(buffer, topLine);
    if (line) {
        const int64_t shown = int64_t{textBufferLineCount(buffer)} - line->number + 1;
        look.rows.reserve(static_cast<size_t>(std::clamp<int64_t>(shown, 0, rows)));
    }
    for (int32_t i = 0; line && i < rows; ++i, line = line->next) {
        RowLook& row = look.rows.emplace_back();
        row.line = true;
        const auto [selectedFrom, selectedTo] = selectedColumns(
            buffer, line, saturate(int64_t{topLine} + i), selectionStart, selectionEnd);
        row.firstShown = std::max<int64_t>(selectedFrom, leftColumn);
        row.pastShown = std::min<int64_t>(selectedTo, int64_t{leftColumn} + columns);
        if (row.firstShown >= row.pastShown) row.firstShown = row.pastShown = 0;
        if (look.active && cursorVisible && int64_t{topLine} + i == cursorLine)
            row.cursorColumn = cursorColumn;
        VisibleText visible = visiblePart(line->text, leftColumn, columns);
        row.text = std::move(visible.text);
        row.firstCell = visible.firstCell;
    }
    return look;
}

// The active look: frame, white face, the visible lines and the cursor under them. Rows
// outside first .. last are left out, for a caller that clips the drawing to them.
void drawLook(const Gadget* view, const ViewLook& look, int32_t first, int32_t last) {
    const int32_t fontHeight = theme.fontHeight;
    const int32_t style = slot(view, EDIT_VIEW_CURSOR_STYLE);
    const int32_t leftColumn = look.leftColumn;
    const int32_t textX = view->x + TEXT_BOX_INSET;
    const int32_t textY = view->y + TEXT_BOX_INSET;

    textBoxDrawFrame(view);

    if (look.empty) {
        // an empty text still shows where typing will start, whatever the style
        if (look.active) drawFilledBox(textX, textY, BAR_WIDTH, fontHeight, theme.selectionColour);
        return;
    }
    const Colour textColour = hasCursorStyle(view) ? theme.textColour : theme.plainTextColour;
    first = std::max(first, 0);
    last = std::min<int32_t>(last, static_cast<int32_t>(look.rows.size()) - 1);
    for (int32_t i = first; i <= last && look.rows[static_cast<size_t>(i)].line; ++i) {
        const RowLook& row = look.rows[static_cast<size_t>(i)];
        const int32_t rowY = textY + fontHeight * i;
        const int64_t firstShown = row.firstShown, pastShown = row.pastShown;
        if (firstShown < pastShown) {
            drawFilledBox(saturate(textX + (firstShown - leftColumn) * FONT_WIDTH), rowY,
                          saturate((pastShown - firstShown) * FONT_WIDTH), fontHeight,
                          theme.selectionColour);
        }
        // the cursor goes under the text
        if (row.cursorColumn >= 0) {
            const int32_t cellX = saturate(textX + (row.cursorColumn - leftColumn) * FONT_WIDTH);
            if (style == CURSOR_UNDERLINE) {
                drawFilledBox(cellX, rowY + fontHeight - UNDERLINE_HEIGHT, FONT_WIDTH,
                              UNDERLINE_HEIGHT, theme.cursorColour);
            } else if (style == CURSOR_BAR) {
                drawFilledBox(cellX - 1, rowY, BAR_WIDTH, fontHeight, theme.selectionColour);
            }
        }
        const int32_t textLeft = textX + row.firstCell * FONT_WIDTH;
        if (firstShown >= pastShown) {
            drawTextAsTyped(textLeft, rowY, row.text, textColour);
            continue;
        }
        // before, in and after the selection; the selected part in selectedTextColour on the bar
        const int64_t firstColumn = int64_t{leftColumn} + row.firstCell;
        const size_t into = static_cast<size_t>(std::clamp<int64_t>(
            firstShown - firstColumn, 0, static_cast<int64_t>(row.text.size())));
        const size_t upTo = static_cast<size_t>(
            std::clamp<int64_t>(pastShown - firstColumn, 0, static_cast<int64_t>(row.text.size())));
        drawTextAsTyped(textLeft, rowY, row.text.substr(0, into), textColour);
        drawTextAsTyped(textLeft + static_cast<int32_t>(into) * FONT_WIDTH, rowY,
                        row.text.substr(into, upTo - into), theme.selectedTextColour);
        drawTextAsTyped(textLeft + static_cast<int32_t>(upTo) * FONT_WIDTH, rowY,
                        row.text.substr(upTo), textColour);
    }
}

// The active look in the UTF-8 text mode, where it is always drawn whole: the characters take
// cells that are not their bytes, and the font may be taller than a row.
void utf8Picture(const Gadget* view) {
    const TextBuffer* buffer = view->textBuffer;
    const int32_t fontHeight = theme.fontHeight;
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    const int32_t rows = slot(view, EDIT_VIEW_ROWS);
    const int32_t topLine = slot(view, EDIT_VIEW_TOP_LINE);
    const int32_t textX = view->x + TEXT_BOX_INSET;
    const int32_t textY = view->y + TEXT_BOX_INSET;
    const int32_t cursorLine = textBufferCurrentLineNumber(buffer);
    const int32_t cursorColumn = textBufferCursorColumn(buffer);
    const bool active = view->pressed == 1;

    textBoxDrawFrame(view);

    if (textBufferLineCount(buffer) == 0) {
        // an empty text still shows where typing will start, whatever the style
        if (active) {
            drawFilledBox(textX, textY, BAR_WIDTH, fontHeight, theme.selectionColour);
            drawComposition(textX, textY, columns);
        }
        return;
    }
    const Colour textColour = hasCursorStyle(view) ? theme.textColour : 0;
    const auto [selectionStart, selectionEnd] = selectionOf(view);
    const TextLine* line = textBufferFindLine(buffer, topLine);  // none: no rows drawn
    for (int32_t i = 0; line && i < rows; ++i, line = line->next) {
        const int32_t rowY = textY + fontHeight * i;
        const auto [selectedFrom, selectedTo] = selectedColumns(
            buffer, line, saturate(int64_t{topLine} + i), selectionStart, selectionEnd);
        const bool cursorHere = active && int64_t{topLine} + i == cursorLine;
        editViewRowUtf8(view, {buffer, line}, rowY, selectedFrom, selectedTo, cursorHere,
                        cursorColumn, textColour);
    }
}

// The active look: frame, white face, the visible lines and the cursor under them.
void editViewPicture(const Gadget* view) {
    const ViewFont font(view);
    if (utf8()) utf8Picture(view);
    else drawLook(view, lookOf(view), 0, INT32_MAX);
}

// Remembers what the screen shows now, for redrawChanges to trust a look taken before an event.
void noteShown(Gadget* view) {
    int32_t* p = view->params;
    p[EDIT_VIEW_SHOWN] = view->state != STATE_ACTIVE ? 0 : view->pressed == 1 ? 2 : 1;
    p[EDIT_VIEW_SHOWN_TOP] = p[EDIT_VIEW_TOP_LINE];
    p[EDIT_VIEW_SHOWN_LEFT] = p[EDIT_VIEW_LEFT_COLUMN];
    p[EDIT_VIEW_SHOWN_CURSOR_LINE] = textBufferCurrentLineNumber(view->textBuffer);
    p[EDIT_VIEW_SHOWN_CURSOR_COLUMN] = textBufferCursorColumn(view->textBuffer);
    p[EDIT_VIEW_SHOWN_ANCHOR_LINE] = p[EDIT_VIEW_ANCHOR_LINE];
    p[EDIT_VIEW_SHOWN_ANCHOR_COLUMN] = p[EDIT_VIEW_ANCHOR_COLUMN];
}

// Whether the screen shows the view as the record is now: drawn active since, nothing moved.
bool showsRecord(const Gadget* view) {
    const int32_t* p = view->params;
    return view->state == STATE_ACTIVE && p[EDIT_VIEW_SHOWN] == (view->pressed == 1 ? 2 : 1) &&
           p[EDIT_VIEW_SHOWN_TOP] == p[EDIT_VIEW_TOP_LINE] &&
           p[EDIT_VIEW_SHOWN_LEFT] == p[EDIT_VIEW_LEFT_COLUMN] &&
           p[EDIT_VIEW_SHOWN_CURSOR_LINE] == textBufferCurrentLineNumber(view->textBuffer) &&
           p[EDIT_VIEW_SHOWN_CURSOR_COLUMN] == textBufferCursorColumn(view->textBuffer) &&
           p[EDIT_VIEW_SHOWN_ANCHOR_LINE] == p[EDIT_VIEW_ANCHOR_LINE] &&
           p[EDIT_VIEW_SHOWN_ANCHOR_COLUMN] == p[EDIT_VIEW_ANCHOR_COLUMN];
}

// What the screen shows before an event, when it shows the record; else an empty look, which
// makes redrawChanges draw everything, as it always does in the UTF-8 text mode.
ViewLook lookBefore(const Gadget* view) {
    return !utf8() && showsRecord(view) ? lookOf(view) : ViewLook{};
}

// The pixel columns of a row that can differ between two looks of it, as inclusive ranges.
std::vector<std::pair<int64_t, int64_t>> changedSpans(const Gadget* view, const RowLook& was,
                                                      const RowLook& now, int32_t leftColumn) {
    std::vector<std::pair<int64_t, int64_t>> spans;
    if (was == now) return spans;
    const int64_t textX = int64_t{view->x} + TEXT_BOX_INSET;
    const int64_t right = int64_t{view->x} + view->width - 2;
    auto columnX = [&](int64_t column) { return textX + (column - leftColumn) * FONT_WIDTH; };
    if (was.line != now.line || was.firstCell != now.firstCell) return {{view->x + 1, right}};
    // the text from its first different character on
    size_t same = 0;
    while (same < was.text.size() && same < now.text.size() && was.text[same] == now.text[same])
        ++same;
    if (same < std::max(was.text.size(), now.text.size()))
        spans.push_back({textX + (now.firstCell + static_cast<int64_t>(same)) * FONT_WIDTH, right});
    // the selection's cells, old and new
    if (was.firstShown != now.firstShown || was.pastShown != now.pastShown) {
        for (const RowLook* r : {&was, &now})
            if (r->firstShown < r->pastShown)
                spans.push_back({columnX(r->firstShown), columnX(r->pastShown) - 1});
    }
    // the cursor's cells, old and new: the bar reaches one pixel into the cell before
    if (was.cursorColumn != now.cursorColumn) {
        for (const RowLook* r : {&was, &now})
            if (r->cursorColumn >= 0)
                spans.push_back(
                    {columnX(r->cursorColumn) - 1, columnX(r->cursorColumn) + FONT_WIDTH - 1});
    }
    // joined where they touch, kept inside the face
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int64_t, int64_t>> joined;
    for (auto [from, to] : spans) {
        from = std::max<int64_t>(from, view->x + 1);
        to = std::min(to, right);
        if (from > to) continue;
        if (!joined.empty() && from <= joined.back().second + 1)
            joined.back().second = std::max(joined.back().second, to);
        else joined.push_back({from, to});
    }
    return joined;
}

// The look an event found on the screen, handed to the draw routine for the one redraw the
// event asks for: the handler decides, the draw routine draws the difference.
struct LookOnScreen {
    const Gadget* view = nullptr;
    const ViewLook* look = nullptr;
};
LookOnScreen lookOnScreen;

void drawChanges(Gadget* view, const ViewLook& before);

// Asks for the redraw of what changed since the look before.
void redrawChanges(Gadget* view, const ViewLook& before) {
    lookOnScreen = {view, &before};
    gadgetRedraw(view);
    lookOnScreen = {};
}

// Draws what differs between the look before an event and the view's look now: the pixel
// spans of the rows that changed, after a vertical scroll of fewer lines than rows the rows
// still in view moved with a copy first; everything when the look before is not known, on a
// sideways scroll or between an empty text and one with lines.
void drawChanges(Gadget* view, const ViewLook& before) {
    const ViewLook after = lookOf(view);
    const int32_t rows = after.rowCount;
    const int64_t lines = int64_t{after.topLine} - before.topLine;  // > 0: the text moves up
    // UTF-8 text takes cells that are not its bytes, in a font of its own size: drawn whole
    if (textGetUtf8() || before.rowCount != after.rowCount || rows == 0 || before.empty ||
        after.empty || before.leftColumn != after.leftColumn || before.active != after.active ||
        (lines < 0 ? -lines : lines) >= rows) {
        widgetDraw(view, editViewPicture);
        noteShown(view);
        return;
    }
    const int32_t fontHeight = theme.fontHeight;
    const int32_t textY = view->y + TEXT_BOX_INSET;
    const int32_t left = view->x + 1, right = view->x + view->width - 2;
    screenLock();
    if (lines != 0) {
        const int32_t bottom = textY + fontHeight * rows - 1;
        screenClip(left, textY, right - left + 1, bottom - textY + 1);
        screenMove(left, textY, right, bottom, 0, -static_cast<int32_t>(lines) * fontHeight);
        screenUnclip();
    }
    // past the lines of both looks every row is blank before and after
    const int64_t distance = lines < 0 ? -lines : lines;
    const int32_t limit = static_cast<int32_t>(std::min<int64_t>(
        rows, std::max<int64_t>(static_cast<int64_t>(after.rows.size()),
                                static_cast<int64_t>(before.rows.size()) + distance)));
    for (int32_t i = 0; i < limit; ++i) {
        // the row that showed this one's place before: moved here, or the row here itself
        // where the move uncovered it
        int64_t was = i + lines;
        if (was < 0 || was >= rows) was = i;
        const int32_t rowY = textY + fontHeight * i;
        const std::vector<std::pair<int64_t, int64_t>> spans =
            changedSpans(view, rowOf(before, was), rowOf(after, i), after.leftColumn);
        for (const auto& [from, to] : spans) {
            screenClip(static_cast<int32_t>(from), rowY, static_cast<int32_t>(to - from + 1),
                       fontHeight);
            drawLook(view, after, i, i);
            screenUnclip();
        }
    }
    screenUnlock();
    noteShown(view);
}

}  // namespace

void editViewDraw(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (lookOnScreen.view == view) {
        const ViewLook& before = *lookOnScreen.look;
        lookOnScreen = {};
        drawChanges(view, before);
        return;
    }
    widgetDraw(view, editViewPicture);
    noteShown(view);
}

// Desktop mode: the view edits on its own and takes the focus.
static int32_t desktopEvent(Gadget* view, int32_t event) {
    const GuiContext* context = view->context;
    switch (event) {
        case EVENT_PRESS: {
            // Shift+press selects from where the cursor was, a plain press starts afresh
            const ViewLook shown = lookBefore(view);
            const Place before = cursorOf(view);
            const bool extend = (context->modifiers & MODIFIER_SHIFT) != 0;
            if (!placeCursorAtPress(view)) return 0;
            if (!extend) editViewSelectNone(view);
            else if (anchorOf(view).line == 0) setAnchor(view, before);
            view->params[EDIT_VIEW_DRAGGING] = 1;
            editViewScrollToCursor(view);
            redrawChanges(view, shown);
            return 1;
        }
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE: {
            // a drag from a press that placed the cursor selects; a pass in which the pointer
            // took the cursor nowhere new is no change, and draws nothing
            if (view->params[EDIT_VIEW_DRAGGING] != 1) return 0;
            const ViewLook shown = lookBefore(view);
            const Place before = cursorOf(view);
            if (!editViewPointAt(view, context->mouseX, context->mouseY, 1)) return 0;
            if (cursorOf(view) == before) return 0;  // an anchor made here selects nothing yet
            editViewScrollToCursor(view);
            redrawChanges(view, shown);
            return 1;
        }
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            view->params[EDIT_VIEW_DRAGGING] = 0;
            return 0;
        case EVENT_KEY: {
            const ViewLook shown = lookBefore(view);
            if (!editViewKey(view, context, 0, nullptr, nullptr)) return 0;
            editViewScrollToCursor(view);
            redrawChanges(view, shown);
            return 1;
        }
        case EVENT_WHEEL: {
            const ViewLook shown = lookBefore(view);
            if (!editViewScrollLines(view, saturate(-int64_t{context->wheel} * WHEEL_LINES)))
                return 0;
            redrawChanges(view, shown);
            return 1;
        }
        case EVENT_FOCUS:
            if (!hasCursorStyle(view)) return 0;
            gadgetSetPressed(view, 1);  // the cursor shows where keys will go
            return -1;
        case EVENT_BLUR:
            gadgetSetPressed(view, 0);
            return 0;
        default:
            return 0;
    }
}

int32_t editViewEvent(Gadget* view, int32_t event) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (desktop(view)) return desktopEvent(view, event);
    return event == EVENT_PRESS ? placeCursorAtPress(view) : 0;
}

// --- Selection ------------------------------------------------------------------------------

bool editViewHasSelection(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    const auto [start, end] = selectionOf(view);
    return start < end;
}

std::string editViewSelectedText(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    const auto [start, end] = selectionOf(view);
    if (!(start < end)) return "";
    return textBufferExtractRange(view->textBuffer, start.line, start.column, end.line, end.column,
                                  "\n");
}

void editViewSelectAll(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    TextBuffer* buffer = view->textBuffer;
    if (!buffer->firstLine) return;
    setAnchor(view, {1, 1});
    const int32_t last = textBufferLineCount(buffer);
    textBufferSetCursor(buffer, last, lengthOf(buffer, last) + 1);
    editViewScrollToCursor(view);
    gadgetRedraw(view);
}

void editViewSelectNone(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    setAnchor(view, {0, 0});
}

void editViewSelectRange(Gadget* view, int32_t anchorLine, int32_t anchorColumn, int32_t line,
                         int32_t column) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    TextBuffer* buffer = view->textBuffer;
    if (!buffer->firstLine) return;
    textBufferSetCursor(buffer, anchorLine, anchorColumn);  // clamped as the cursor is
    setAnchor(view, cursorOf(view));
    textBufferSetCursor(buffer, line, column);
    editViewScrollToCursor(view);
    gadgetRedraw(view);
}

void editViewBeginSelection(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (anchorOf(view).line == 0) setAnchor(view, cursorOf(view));
}

bool editViewPointAt(Gadget* view, int32_t mouseX, int32_t mouseY, int32_t extend) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    TextBuffer* buffer = view->textBuffer;
    if (!buffer->firstLine || !hasCursorStyle(view)) return false;
    const ViewFont font(view);
    // the pointer taken into the visible text: a row and a cell of the box
    const int32_t rows = slot(view, EDIT_VIEW_ROWS);
    const int32_t columns = slot(view, EDIT_VIEW_COLUMNS);
    const int64_t intoY = int64_t{mouseY} - view->y - TEXT_BOX_INSET;
    const int64_t intoX = int64_t{mouseX} - view->x - TEXT_BOX_INSET;
    const int64_t row =
        theme.fontHeight > 0 ? std::clamp<int64_t>(intoY / theme.fontHeight, 0, rows - 1) : 0;
    const int32_t cellWidth = std::max(theme.fontWidth, 1);
    const int64_t cell = std::clamp<int64_t>(intoX < 0 ? 0 : intoX / cellWidth, 0, columns);
    const int32_t line = saturate(
        std::clamp<int64_t>(slot(view, EDIT_VIEW_TOP_LINE) + row, 1, textBufferLineCount(buffer)));
    const int64_t left = slot(view, EDIT_VIEW_LEFT_COLUMN);
    const TextLine* pointed = utf8() ? textBufferFindLine(buffer, line) : nullptr;
    const int64_t at = pointed ? columnAtCell({buffer, pointed}, left, cell) : left + cell;
    const int32_t column =
        saturate(std::clamp<int64_t>(at, 1, int64_t{lengthOf(buffer, line)} + 1));
    const Place before = cursorOf(view);
    const Place anchorBefore = anchorOf(view);
    if (extend && anchorBefore.line == 0) setAnchor(view, before);
    moveCursor(view, {line, column});
    if (!extend) editViewSelectNone(view);
    return !(cursorOf(view) == before) || !(anchorOf(view) == anchorBefore);
}

void editViewSetDragging(Gadget* view, int32_t on) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    view->params[EDIT_VIEW_DRAGGING] = on != 0 ? 1 : 0;
}

bool editViewDragTo(Gadget* view, int32_t mouseX, int32_t mouseY) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->params[EDIT_VIEW_DRAGGING] == 1 && editViewPointAt(view, mouseX, mouseY, 1);
}

// --- Editing --------------------------------------------------------------------------------

namespace {

TextPiece lineBreak() { return {"", {0}}; }  // what Enter puts in

TextHistory* historyOf(Gadget* view) {
    if (!view->history) view->history = new (std::nothrow) TextHistory();
    return view->history;  // null when memory is short: the edit still happens, without undo
}

// The selection, or the empty range at the cursor, replaced by the piece; the anchor goes.
bool replaceSelection(Gadget* view, const TextPiece& text, int32_t kind) {
    const auto [start, end] = selectionOf(view);
    editViewSelectNone(view);
    return textHistoryReplace(historyOf(view), view->textBuffer, start.line, start.column, end.line,
                              end.column, text, kind);
}

// Backspace or Delete without a selection: the character, or line end, before or at the cursor.
bool eraseAtCursor(Gadget* view, bool backwards) {
    const TextBuffer* buffer = view->textBuffer;
    const Place at = cursorOf(view);
    if (at.line == 0) return false;
    Place from = at, to = at;
    if (backwards) {
        if (at.column > 1) from.column = at.column - 1;
        else if (at.line > 1) from = {at.line - 1, lengthOf(buffer, at.line - 1) + 1};
        else return false;
    } else {
        if (at.column <= lengthOf(buffer, at.line) && utf8()) {
            // the character at the cursor and the marks on it, as the buffer's Delete takes them
            const std::string& text = buffer->currentLine->text;
            size_t next = textBufferColumnByte(buffer, buffer->currentLine, at.column);
            do {
                next += static_cast<size_t>(utf8At(text, next).length);
                ++to.column;
            } while (next < text.size() && characterCells(utf8At(text, next).code) == 0);
        } else if (at.column <= lengthOf(buffer, at.line)) {
            to.column = at.column + 1;
        } else if (at.line < textBufferLineCount(buffer)) to = {at.line + 1, 1};
        else return false;
    }
    return textHistoryReplace(historyOf(view), view->textBuffer, from.line, from.column, to.line,
                              to.column, TextPiece(),
                              backwards ? EDIT_ERASE_BACK : EDIT_ERASE_FORWARD);
}

// The line the selection lies in, as it would be without it, and where it begins.
std::pair<std::string, int32_t> lineWithoutSelection(const Gadget* view) {
    const auto [start, end] = selectionOf(view);
    const std::string line = textBufferGetLine(view->textBuffer, start.line);
    const size_t from = textCharacterOffset(line, start.column - 1);  // bytes, or characters
    if (start.line != end.line) return {line.substr(0, from), start.column};
    return {line.substr(0, from) + line.substr(textCharacterOffset(line, end.column - 1)),
            start.column};
}

// --- The program's clipboard ----------------------------------------------------------------
//
// What the program copied is kept here as it was, every byte and every line, beside the text
// the system's clipboard was given for other programs. A paste takes the kept piece while the
// system's clipboard still holds that text, so a cut and a paste inside the program give the
// same bytes back; once another program has copied something, its text is taken instead.

struct ProgramClip {
    TextPiece piece;     // what was copied, exactly
    std::string system;  // what clipboardGetText gives while the system holds our copy
    bool held = false;
};

ProgramClip& programClip() {
    static ProgramClip clip;
    return clip;
}

// Puts the piece on the system's clipboard, its lines joined by "\n", and keeps it.
bool clipSet(TextPiece piece) {
    ProgramClip& clip = programClip();
    clip.held = false;
    const std::string text = textPieceJoin(piece, "\n");
    if (!clipboardSetText(text)) return false;
    // as the system gives it back: UTF-8 made of Windows-1252 and read back, or in the UTF-8
    // text mode the text itself
    clip.system = utf8() ? text : textFromUtf8(textToUtf8(text));
    clip.piece = std::move(piece);
    clip.held = true;
    return true;
}

// Another program's text, cut into lines at each of the line ends systems use ("\r\n", "\r",
// "\n"); every other byte stays as it came.
TextPiece systemPiece(const std::string& text) {
    TextPiece piece;
    piece.bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            piece.bytes += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        piece.breaks.push_back(piece.bytes.size());
    }
    return piece;
}

// What a paste puts in: the program's own copy while the system still holds it, else the
// system's text.
TextPiece clipGet() {
    ProgramClip& clip = programClip();
    std::string text = clipboardGetText();
    if (clip.held && text == clip.system) return clip.piece;
    return systemPiece(text);
}

std::string pasteProblem;  // of the last paste, in any view

bool paste(Gadget* view, bool singleLine, EditViewFilter filter, const Gadget* owner) {
    auto [line, column] = lineWithoutSelection(view);
    TextPiece piece;
    pasteProblem.clear();
    try {
        piece = clipGet();
    } catch (const std::bad_alloc&) {
        pasteProblem = "there is not enough memory for the clipboard's text";
        return false;
    }
    if (piece.bytes.empty() && piece.breaks.empty()) {
        pasteProblem = clipboardGetProblem();
        return false;
    }
    if (singleLine && !piece.breaks.empty()) {
        piece.bytes.resize(piece.breaks.front());
        piece.breaks.clear();
    }
    if (filter) {
        // each character judged as if typed, after those before it went in; a line end is no
        // character and passes (only a multi-line view has them)
        TextPiece accepted;
        size_t next = 0;
        for (size_t at = 0; at < piece.bytes.size();) {
            for (; next < piece.breaks.size() && piece.breaks[next] == at; ++next) {
                accepted.breaks.push_back(accepted.bytes.size());
                line.clear();
                column = 1;
            }
            // a character: a byte, or in UTF-8 its sequence within its line, judged by its
            // code point
            const size_t lineEnd =
                next < piece.breaks.size() ? piece.breaks[next] : piece.bytes.size();
            Utf8Character c = utf8()
                                  ? utf8At(piece.bytes, at)
                                  : Utf8Character{static_cast<unsigned char>(piece.bytes[at]), 1};
            if (at + static_cast<size_t>(c.length) > lineEnd) c = {UTF8_MALFORMED, 1};
            const std::string one = piece.bytes.substr(at, static_cast<size_t>(c.length));
            at += one.size();
            const int32_t code =
                c.code == UTF8_MALFORMED ? static_cast<unsigned char>(one[0]) : c.code;
            if (!filter(owner, code, line, column)) continue;
            line.insert(textCharacterOffset(line, column - 1), one);
            accepted.bytes += one;
            ++column;
        }
        for (; next < piece.breaks.size(); ++next) accepted.breaks.push_back(accepted.bytes.size());
        piece = std::move(accepted);
    }
    if (piece.bytes.empty() && piece.breaks.empty()) return false;
    return replaceSelection(view, piece, EDIT_OTHER);
}

// A move of the cursor by a key; with Shift the selection follows it, without it ends.
void moveByKey(Gadget* view, bool extend, void (*move)(TextBuffer*)) {
    const Place before = cursorOf(view);
    if (extend && anchorOf(view).line == 0) setAnchor(view, before);
    move(view->textBuffer);
    if (!extend) editViewSelectNone(view);
}

void moveTo(Gadget* view, bool extend, Place place) {
    const Place before = cursorOf(view);
    if (extend && anchorOf(view).line == 0) setAnchor(view, before);
    moveCursor(view, place);
    if (!extend) editViewSelectNone(view);
}

}  // namespace

int32_t editViewKey(Gadget* view, const GuiContext* context, int32_t singleLine,
                    EditViewFilter filter, const Gadget* owner) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    TextBuffer* buffer = view->textBuffer;
    const bool shift = (context->modifiers & MODIFIER_SHIFT) != 0;
    const bool ctrl = (context->modifiers & MODIFIER_CTRL) != 0;
    const bool multiLine = singleLine == 0;
    const int32_t code = context->keyCode;
    const auto [start, end] = selectionOf(view);
    const bool selected = start < end;
    const int32_t lines = textBufferLineCount(buffer);

    if (context->keyExtended != 0) {
        switch (code) {
            case SCAN_LEFT:
                // a plain arrow ends a selection at its own side
                if (selected && !shift) moveTo(view, false, start);
                else moveByKey(view, shift, textBufferCursorLeft);
                return 1;
            case SCAN_RIGHT:
                if (selected && !shift) moveTo(view, false, end);
                else moveByKey(view, shift, textBufferCursorRight);
                return 1;
            case SCAN_HOME:
                if (ctrl && multiLine) moveTo(view, shift, {1, 1});
                else moveByKey(view, shift, textBufferCursorHome);
                return 1;
            case SCAN_END:
                if (ctrl && multiLine) moveTo(view, shift, {lines, lengthOf(buffer, lines) + 1});
                else moveByKey(view, shift, textBufferCursorEnd);
                return 1;
            case SCAN_UP:
            case SCAN_DOWN:
            case SCAN_PAGE_UP:
            case SCAN_PAGE_DOWN: {
                if (!multiLine) return 0;
                // a page is the rows in view but one, so a line stays in sight
                const int32_t page = std::max(slot(view, EDIT_VIEW_ROWS) - 1, 1);
                const int32_t step = code == SCAN_UP        ? -1
                                     : code == SCAN_DOWN    ? 1
                                     : code == SCAN_PAGE_UP ? -page
                                                            : page;
                const Place at = cursorOf(view);
                const int32_t line =
                    saturate(std::clamp<int64_t>(int64_t{at.line} + step, 1, lines));
                if (code == SCAN_PAGE_UP || code == SCAN_PAGE_DOWN) editViewScrollLines(view, step);
                moveTo(view, shift, {line, std::min(at.column, lengthOf(buffer, line) + 1)});
                return 1;
            }
            case SCAN_COMPOSITION:  // the UTF-8 mode's input method: shown by a redraw
                return utf8() ? 1 : 0;
            case SCAN_DELETE:
                return (selected ? replaceSelection(view, TextPiece(), EDIT_OTHER)
                                 : eraseAtCursor(view, false))
                           ? 1
                           : 0;
            default:
                return 0;
        }
    }

    switch (code) {
        case KEY_BACKSPACE:
            return (selected ? replaceSelection(view, TextPiece(), EDIT_OTHER)
                             : eraseAtCursor(view, true))
                       ? 1
                       : 0;
        case KEY_ENTER:
            return multiLine && replaceSelection(view, lineBreak(), EDIT_OTHER) ? 1 : 0;
        case KEY_CTRL_A:
            if (!buffer->firstLine) return 0;
            setAnchor(view, {1, 1});
            moveCursor(view, {lines, lengthOf(buffer, lines) + 1});
            return 1;
        case KEY_CTRL_C:
            return editViewCopy(view) ? 1 : 0;
        case KEY_CTRL_X:
            return editViewCopy(view) && replaceSelection(view, TextPiece(), EDIT_OTHER) ? 1 : 0;
        case KEY_CTRL_V:
            return paste(view, !multiLine, filter, owner) ? 1 : 0;
        case KEY_CTRL_Z:
            if (!textHistoryUndo(view->history, buffer)) return 0;
            editViewSelectNone(view);
            return 1;
        default:
            break;
    }
    // other control keys; a character is one byte, or one character's bytes in UTF-8
    const bool oneCharacter =
        context->key.size() == 1 ||
        (utf8() && utf8At(context->key, 0).length == static_cast<int32_t>(context->key.size()) &&
         utf8At(context->key, 0).code != UTF8_MALFORMED);
    if (code < KEY_SPACE || !oneCharacter) return 0;
    if (ctrl && (context->modifiers & MODIFIER_ALT) == 0) return 0;  // a shortcut, not typing
    if (filter && editViewHasSelection(view)) {
        const auto [line, column] = lineWithoutSelection(view);
        if (!filter(owner, code, line, column)) return 0;
    } else if (filter) {
        // without a selection the cursor's line as it stands: a copy would cost the whole text
        // on every key
        const TextLine* line = view->textBuffer->currentLine;
        const std::string none;
        if (!filter(owner, code, line ? line->text : none, cursorOf(view).column)) return 0;
    }
    return replaceSelection(view, TextPiece{context->key, {}}, EDIT_TYPING) ? 1 : 0;
}

bool editViewCopy(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (!editViewHasSelection(view)) return false;
    const auto [start, end] = selectionOf(view);
    return clipSet(
        textBufferCopyRange(view->textBuffer, start.line, start.column, end.line, end.column));
}

bool editViewCut(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (!editViewCopy(view) || !replaceSelection(view, TextPiece(), EDIT_OTHER)) return false;
    editViewScrollToCursor(view);
    gadgetRedraw(view);
    return true;
}

bool editViewPaste(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (!paste(view, false, nullptr, nullptr)) return false;
    editViewScrollToCursor(view);
    gadgetRedraw(view);
    return true;
}

bool editViewReplaceSelection(Gadget* view, const std::string& text) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (!view->textBuffer->firstLine) return false;
    if (!replaceSelection(view, textPieceSplit(text, "\n"), EDIT_OTHER)) return false;
    editViewScrollToCursor(view);
    gadgetRedraw(view);
    return true;
}

int64_t editViewReplaceAll(Gadget* view, const std::string& text, const std::string& replacement,
                           int32_t flags) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    editViewSelectNone(view);
    const int64_t replaced =
        textReplaceAll(historyOf(view), view->textBuffer, text, replacement, flags);
    if (replaced > 0) {
        editViewScrollToCursor(view);
        gadgetRedraw(view);
    }
    return replaced;
}

bool editViewUndo(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (!textHistoryUndo(view->history, view->textBuffer)) return false;
    editViewSelectNone(view);
    editViewScrollToCursor(view);
    gadgetRedraw(view);
    return true;
}

std::string editViewPasteProblem() { return pasteProblem; }

int32_t editViewRevision(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    return view->history ? view->history->revision : 0;
}

void editViewForgetEdits(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &EDIT_VIEW_KIND);
    if (TextHistory* history = historyOf(view)) textHistoryForget(history);
    editViewSelectNone(view);
    view->params[EDIT_VIEW_SHOWN] = 0;  // the text changed behind the view's back
}

}  // namespace bevel
