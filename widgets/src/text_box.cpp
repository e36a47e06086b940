// The framed text box: size, the cell under the pointer, the frame.
#include <bevel/widgets/text_box.h>

#include <algorithm>

#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

// The cell (from 0) that a window coordinate falls in along one side of the box, or -1 on its
// frame and margins; positions are taken wide, as the box may end at the 32-bit limit.
int32_t cellAlong(int32_t position, int32_t start, int32_t length, int32_t cellSize) {
    const int64_t into = int64_t{position} - start - TEXT_BOX_INSET;
    if (cellSize < 1 || into < 0 || into >= int64_t{length} - 2 * TEXT_BOX_INSET) return -1;
    return static_cast<int32_t>(into / cellSize);
}

}  // namespace

TextBoxSize textBoxSize(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t extraWidth,
                        int32_t extraHeight) {
    const int32_t fontHeight = theme.fontHeight;
    const int32_t fontWidth = theme.fontWidth;
    columns = widgetCellsThatFit(columns, fontWidth, 2 * TEXT_BOX_INSET + extraWidth, x);
    rows = widgetCellsThatFit(rows, fontHeight, 2 * TEXT_BOX_INSET + extraHeight, y);
    return {columns, rows, columns * fontWidth + 2 * TEXT_BOX_INSET,
            rows * fontHeight + 2 * TEXT_BOX_INSET};
}

TextBoxSize textBoxFit(int32_t width, int32_t height, int32_t extraWidth, int32_t extraHeight) {
    const int64_t roomX = std::max<int64_t>(int64_t{width} - extraWidth, 0);
    const int64_t roomY = std::max<int64_t>(int64_t{height} - extraHeight, 0);
    const int32_t fontWidth = theme.fontWidth, fontHeight = theme.fontHeight;
    const int64_t columns =
        fontWidth < 1 ? 0 : std::max<int64_t>((roomX - 2 * TEXT_BOX_INSET) / fontWidth, 0);
    const int64_t rows =
        fontHeight < 1 ? 0 : std::max<int64_t>((roomY - 2 * TEXT_BOX_INSET) / fontHeight, 0);
    return {static_cast<int32_t>(columns), static_cast<int32_t>(rows),
            static_cast<int32_t>(std::min(columns * fontWidth + 2 * TEXT_BOX_INSET, roomX)),
            static_cast<int32_t>(std::min(rows * fontHeight + 2 * TEXT_BOX_INSET, roomY))};
}

int32_t textBoxRowAt(const Gadget* box, int32_t mouseY) {
    return cellAlong(mouseY, box->y, box->height, theme.fontHeight);
}

int32_t textBoxCellAt(const Gadget* box, int32_t mouseX) {
    return cellAlong(mouseX, box->x, box->width, theme.fontWidth);
}

void textBoxDrawFrame(const Gadget* box) {
    drawFrame(box->x, box->y, box->width, box->height, 1);
    drawFilledBox(box->x + 1, box->y + 1, box->width - 2, box->height - 2, theme.fieldColour);
}

}  // namespace bevel
