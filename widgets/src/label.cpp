// The label: static text in a box of its own, aligned, framed or not.
#include <bevel/widgets/label.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

// The active look: the face (and frame), then the text placed by the alignment.
void labelPicture(const Gadget* label) {
    const int32_t* p = label->params;
    const bool framed = p[LABEL_FRAMED] == 1;
    // Without a frame the text starts right at the box's corner; with one it keeps TEXT_BOX_INSET
    // away on each side.
    const int32_t inset = framed ? TEXT_BOX_INSET : 0;
    if (framed) {
        drawFrame(label->x, label->y, label->width, label->height, 1);
        drawFilledBox(label->x + 1, label->y + 1, label->width - 2, label->height - 2,
                      theme.faceColour);
    } else if (label->width >= 1 && label->height >= 1) {
        drawFilledBox(label->x, label->y, label->width, label->height, theme.faceColour);
    }
    // A box narrower than its margins gives 0 here, not a negative width, so no text fits.
    const int32_t area = std::max(label->width - 2 * inset, 0);
    const int32_t cell = std::max(theme.fontWidth, 1);
    // Only whole cells are shown. With an area of 100 and cells 8 wide, at most 12 cells fit.
    const std::string shown = label->caption.substr(0, textCellsFit(label->caption, area / cell));
    // Measured after the cut, so long text leaves less than one cell over. Five cells of 8 in an
    // area of 100 leave 60: centred text starts at 30, right-aligned text at 60, and any other
    // alignment value at 0.
    const int32_t spare = area - cell * static_cast<int32_t>(textCells(shown));
    const int32_t offset = p[LABEL_ALIGN] == LABEL_CENTRE  ? spare / 2
                           : p[LABEL_ALIGN] == LABEL_RIGHT ? spare
                                                           : 0;
    drawTextAsTyped(label->x + inset + offset, label->y + inset, shown, theme.textColour);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// The width it was asked for, or its text's own; one row.
static GadgetSize labelNaturalSize(const Gadget* label) {
    const int32_t margins = label->params[LABEL_FRAMED] == 1 ? 2 * TEXT_BOX_INSET : 0;
    const int32_t asked = label->params[LABEL_WIDTH_ASKED];
    // Multiplied in 64 bits and capped below, so very long text cannot overflow the width.
    const int64_t own = int64_t{theme.fontWidth} * textCells(label->caption) + margins;
    return {asked > 0
                ? asked
                : static_cast<int32_t>(std::min<int64_t>(own, std::numeric_limits<int32_t>::max())),
            theme.fontHeight + margins};
}

const GadgetKind LABEL_KIND = {"label", ROLE_LABEL, widgetPassThroughPlaced, labelNaturalSize};

Gadget* labelCreate(GuiContext* context, int32_t x, int32_t y, int32_t width,
                    const std::string& text, int32_t align, int32_t framed) {
    const int32_t margins = framed != 0 ? 2 * TEXT_BOX_INSET : 0;
    // Kept before width is replaced, so that 0 or less still tells labelNaturalSize to measure the
    // caption with the current font instead of returning a fixed width.
    const int32_t asked = width;
    if (width <= 0) {
        // The same sum as in labelNaturalSize, needed here because the gadget does not exist yet;
        // the two must be changed together.
        width = static_cast<int32_t>(
            std::min<int64_t>(int64_t{theme.fontWidth} * textCells(text) + margins,
                              std::numeric_limits<int32_t>::max()));
    }
    Gadget* label = gadgetNew(context, &LABEL_KIND, x, y, width, theme.fontHeight + margins);
    if (!label) return nullptr;
    label->caption = text;
    label->params[LABEL_ALIGN] = align;
    label->params[LABEL_FRAMED] = framed != 0 ? 1 : 0;
    label->params[LABEL_WIDTH_ASKED] = asked;
    return widgetRegisterPassThrough(label, labelDraw, labelEvent, labelDraw);
}

// --- Handlers -------------------------------------------------------------------------------

void labelDraw(Gadget* label) {
    BEVEL_EXPECT_KIND(label, &LABEL_KIND);
    widgetDraw(label, labelPicture);
}

// A label reacts to no event and reports 0 for each.
int32_t labelEvent(Gadget* label, int32_t) {
    BEVEL_EXPECT_KIND(label, &LABEL_KIND);
    return 0;
}

}  // namespace bevel
