// The separator: drawSeparator or drawEtchedLine in a gadget the pointer passes through.
#include <bevel/widgets/separator.h>

#include <algorithm>

#include <bevel/draw/frames.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t THICKNESS = 2;  // the two lines side by side

// The length along the separator's direction.
int32_t lengthOf(const Gadget* separator) {
    // Just SEPARATOR_DOWN runs along the height; the etched style lies across, so it takes the
    // width like the default.
    return separator->params[SEPARATOR_STYLE] == SEPARATOR_DOWN ? separator->height
                                                                : separator->width;
}

// Position and length are read from the gadget at each draw, so a changed box needs no other state
// updated.
void separatorPicture(const Gadget* separator) {
    const int32_t length = lengthOf(separator);
    switch (separator->params[SEPARATOR_STYLE]) {
        case SEPARATOR_DOWN:
            drawSeparator(separator->x, separator->y, length, 1);
            break;
        case SEPARATOR_ETCHED:  // the etched line checks no length
            if (length >= 1) drawEtchedLine(separator->x, separator->y, length);
            break;
        default:
            drawSeparator(separator->x, separator->y, length, 0);
            break;
    }
}

}  // namespace

// The bit is added with |= so that states already in the node stay; an etched line counts as
// horizontal.
static void separatorDescribe(const Gadget* separator, AccessibleNode* node) {
    node->states |= separator->params[SEPARATOR_STYLE] == SEPARATOR_DOWN ? ACCESSIBLE_VERTICAL
                                                                         : ACCESSIBLE_HORIZONTAL;
}

const GadgetKind SEPARATOR_KIND = {"separator", ROLE_SEPARATOR, widgetPassThroughPlaced, nullptr,
                                   nullptr,     nullptr,        separatorDescribe};

Gadget* separatorCreate(GuiContext* context, int32_t x, int32_t y, int32_t length, int32_t style) {
    // A negative length becomes 0: -5 across asks for a box 0 wide and 2 high.
    length = std::max(length, 0);
    // Unknown styles become SEPARATOR_ACROSS before the box is chosen, so the stored style and the
    // box's orientation agree.
    if (style != SEPARATOR_DOWN && style != SEPARATOR_ETCHED) style = SEPARATOR_ACROSS;
    Gadget* separator = style == SEPARATOR_DOWN
                            ? gadgetNew(context, &SEPARATOR_KIND, x, y, THICKNESS, length)
                            : gadgetNew(context, &SEPARATOR_KIND, x, y, length, THICKNESS);
    if (!separator) return nullptr;
    // Set before registration hands over the handlers, as drawing takes the direction from this
    // slot.
    separator->params[SEPARATOR_STYLE] = style;
    // separatorDraw is passed twice, so a change is answered by a plain redraw.
    return widgetRegisterPassThrough(separator, separatorDraw, separatorEvent, separatorDraw);
}

void separatorDraw(Gadget* separator) {
    BEVEL_EXPECT_KIND(separator, &SEPARATOR_KIND);
    widgetDraw(separator, separatorPicture);
}

// The result is 0 whatever the event, so the separator has nothing to report.
int32_t separatorEvent(Gadget* separator, int32_t) {
    BEVEL_EXPECT_KIND(separator, &SEPARATOR_KIND);
    return 0;
}

}  // namespace bevel
