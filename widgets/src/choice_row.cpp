// The row of a check box or a radio option: its size, the caption and its focus mark.
#include <bevel/widgets/choice_row.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t CAPTION_OFFSET = 18;  // from the row's left to the caption
constexpr int32_t MARK_OFFSET = 16;     // from the row's left to the focus mark
constexpr int32_t CAPTION_MARGIN = 20;  // the row's width beside the caption

}  // namespace

int32_t choiceRowHeight() { return std::max(theme.fontHeight + 4, CHOICE_MARK_SIZE); }

int32_t choiceRowWidth(int64_t captionLength) {
    return static_cast<int32_t>(std::min<int64_t>(theme.fontWidth * captionLength + CAPTION_MARGIN,
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t choiceRowMarkY(int32_t rowY, int32_t height) {
    return rowY + (height - CHOICE_MARK_SIZE) / 2;
}

void choiceRowDrawFace(const Gadget* gadget) {
    if (gadget->width < 1 || gadget->height < 1) return;
    drawFilledBox(gadget->x, gadget->y, gadget->width, gadget->height, theme.faceColour);
}

void choiceRowDrawCaption(int32_t x, int32_t rowY, int32_t width, int32_t height,
                          const std::string& caption, bool focused) {
    const int32_t cell = std::max(theme.fontWidth, 1);
    const std::string shown =
        caption.substr(0, textCellsFit(caption, std::max(width - CAPTION_MARGIN, 0) / cell));
    drawTextAsTyped(x + CAPTION_OFFSET, rowY + (height - theme.fontHeight) / 2, shown,
                    theme.textColour);
    if (focused) {
        widgetDrawFocusMark(x + MARK_OFFSET, rowY,
                            cell * static_cast<int32_t>(textCells(shown)) + 4, height);
    }
}

Colour choiceRowMarkFace(bool pressed) { return pressed ? theme.faceColour : theme.fieldColour; }

}  // namespace bevel
