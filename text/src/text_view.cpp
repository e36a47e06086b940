// The plain view: the picture is rebuilt completely inside one lock, so the window never
// shows a half-drawn text.
#include <bevel/text/text_view.h>

#include <climits>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>

namespace bevel {

void textBufferDraw(const TextBuffer* buffer) {
    if (!buffer->firstLine) return;
    screenLock();
    screenClear();
    // Lines below the screen would be clipped away whole: the walk stops at the bottom edge,
    // and a line is converted and drawn only as far as the screen's cells reach (the last one
    // maybe in part), so a long line costs no more than a short one.
    int64_t bottom = screenInfo();
    size_t shown = static_cast<size_t>(screenTextGrid() & 0xFFFF) + 1;
    int64_t y = 0;
    for (const TextLine* line = buffer->firstLine; line && y < bottom;
         line = line->next, y += CELL_HEIGHT) {
        if (line->text.size() <= shown) drawTextAsTyped(0, static_cast<int32_t>(y), line->text);
        else drawTextAsTyped(0, static_cast<int32_t>(y), line->text.substr(0, shown));
    }
    int64_t cursorX = int64_t{CELL_WIDTH} * textBufferCursorColumn(buffer) - CELL_WIDTH;
    int64_t cursorY =
        int64_t{CELL_HEIGHT} * textBufferCurrentLineNumber(buffer) - (CELL_HEIGHT - 1);
    if (cursorX <= INT_MAX && cursorY <= INT_MAX)
        drawText(static_cast<int32_t>(cursorX), static_cast<int32_t>(cursorY), "_");
    screenUnlock();
}

}  // namespace bevel
