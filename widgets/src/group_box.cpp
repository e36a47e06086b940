// The group box: drawGroupBox in a gadget the pointer passes through.
#include <bevel/widgets/group_box.h>

#include <algorithm>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t SMALLEST = 4;  // the groove and a face need this much each way

// The active look: the groove from half a text row down, the caption on its top edge.
void groupBoxPicture(const Gadget* box) {
    const int32_t half = theme.fontHeight / 2;
    const int32_t grooveHeight = box->height - half;
    if (box->width < SMALLEST || grooveHeight < SMALLEST) return;
    // the caption's patch ends one pixel after the text: it must stop short of the groove
    const int32_t fits = (box->width - 11) / std::max(theme.fontWidth, 1);
    const std::string shown = box->caption.substr(0, textCellsFit(box->caption, fits));
    drawGroupBox(box->x, box->y + half, box->width, grooveHeight,
                 textGetUtf8() ? shown : textToFontCodePage(shown));
}

}  // namespace

const GadgetKind GROUP_BOX_KIND = {"group box", ROLE_GROUP, widgetPassThroughPlaced, nullptr};

Gadget* groupBoxCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                       const std::string& caption) {
    Gadget* box =
        gadgetNew(context, &GROUP_BOX_KIND, x, y, std::max(width, 0), std::max(height, 0));
    if (!box) return nullptr;
    box->caption = caption;
    return widgetRegisterPassThrough(box, groupBoxDraw, groupBoxEvent, groupBoxDraw);
}

void groupBoxDraw(Gadget* box) {
    BEVEL_EXPECT_KIND(box, &GROUP_BOX_KIND);
    widgetDraw(box, groupBoxPicture);
}

int32_t groupBoxEvent(Gadget* box, int32_t) {
    BEVEL_EXPECT_KIND(box, &GROUP_BOX_KIND);
    return 0;
}

}  // namespace bevel
