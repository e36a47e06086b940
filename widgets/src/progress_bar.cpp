// The progress bar: the filled share of a framed box, and the percentage over it.
#include <bevel/widgets/progress_bar.h>

#include <algorithm>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t SMALLEST_WIDTH = 2;  // the frame alone

// value / maximum of whole, rounded down; 0 while maximum is 0.
int64_t shareOf(const Gadget* bar, int64_t whole) {
    // A maximum of zero or less counts as no share at all, which also keeps the division below
    // from dividing by zero.
    const int64_t maximum = bar->params[PROGRESS_BAR_MAXIMUM];
    if (maximum <= 0) return 0;
    // The product is taken before the division, since value / maximum alone would be 0 until the
    // bar is full. With value 2 of 3, a whole of 100 gives 200 / 3 = 66. As whole is 64 bits wide,
    // multiplying two 32-bit sizes cannot overflow.
    return whole * bar->params[PROGRESS_BAR_VALUE] / maximum;
}

void barPicture(const Gadget* bar) {
    textBoxDrawFrame(bar);
    // The same function that callers can ask, so the picture and the reported width agree.
    const int32_t filled = progressBarFilledWidth(bar);
    if (filled >= 1) {
        fillGradient(bar->x + 1, bar->y + 1, filled, bar->height - 2, theme.selectionColour);
    }
    if (bar->params[PROGRESS_BAR_SHOW_PERCENT] != 1) return;
    const std::string percent = std::to_string(shareOf(bar, 100)) + "%";
    const int32_t width = theme.fontWidth * static_cast<int32_t>(percent.size());
    // A percentage too wide for the space between the insets is left out whole, not cut, as "10"
    // for "100%" would mislead.
    if (width > bar->width - 2 * TEXT_BOX_INSET) return;
    // the digits as every other text is drawn, which for them is drawText's font but in the
    // UTF-8 mode's sizes
    drawTextAsTyped(bar->x + (bar->width - width) / 2, bar->y + TEXT_BOX_INSET, percent,
                    theme.textColour);
}

// The maximum must already be stored and be 0 or more, because std::clamp needs its lower bound
// not to exceed its upper one. Does not draw; callers that need a new picture redraw themselves.
void setValue(Gadget* bar, int32_t value) {
    bar->params[PROGRESS_BAR_VALUE] = std::clamp(value, 0, bar->params[PROGRESS_BAR_MAXIMUM]);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

static void barDescribe(const Gadget* bar, AccessibleNode* node) {
    node->hasValue = 1;
    node->value = bar->params[PROGRESS_BAR_VALUE];
    node->maximum = bar->params[PROGRESS_BAR_MAXIMUM];
    node->states |= ACCESSIBLE_HORIZONTAL;
}

const GadgetKind PROGRESS_BAR_KIND = {"progress bar", ROLE_PROGRESS_BAR, widgetPassThroughPlaced,
                                      nullptr,        nullptr,           nullptr,
                                      barDescribe};

Gadget* progressBarCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t maximum,
                          int32_t value, int32_t showPercent) {
    Gadget* bar = gadgetNew(context, &PROGRESS_BAR_KIND, x, y, std::max(width, SMALLEST_WIDTH),
                            theme.fontHeight + 2 * TEXT_BOX_INSET);
    if (!bar) return nullptr;
    // Stored before setValue, which clamps against this slot.
    bar->params[PROGRESS_BAR_MAXIMUM] = std::max(maximum, 0);
    setValue(bar, value);
    bar->params[PROGRESS_BAR_SHOW_PERCENT] = showPercent != 0 ? 1 : 0;
    return widgetRegisterPassThrough(bar, progressBarDraw, progressBarEvent, progressBarDraw);
}

// --- Value ----------------------------------------------------------------------------------

int32_t progressBarGetValue(const Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &PROGRESS_BAR_KIND);
    return bar->params[PROGRESS_BAR_VALUE];
}

void progressBarSetValue(Gadget* bar, int32_t value) {
    BEVEL_EXPECT_KIND(bar, &PROGRESS_BAR_KIND);
    setValue(bar, value);
    gadgetRedraw(bar);
}

void progressBarSetMaximum(Gadget* bar, int32_t maximum) {
    BEVEL_EXPECT_KIND(bar, &PROGRESS_BAR_KIND);
    bar->params[PROGRESS_BAR_MAXIMUM] = std::max(maximum, 0);
    // Clamps the old value again under the new maximum: 80 of 100 becomes 50 when the maximum
    // drops to 50, and raising the maximum later does not bring the 80 back.
    setValue(bar, bar->params[PROGRESS_BAR_VALUE]);
    gadgetRedraw(bar);
}

int32_t progressBarFilledWidth(const Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &PROGRESS_BAR_KIND);
    // The 2 is the frame's pixel on either side. A bar 102 wide at 1 of 3 fills 100 * 1 / 3 = 33
    // pixels, and a full one all 100. The value never exceeds the maximum, so the result fits 32
    // bits.
    return static_cast<int32_t>(shareOf(bar, int64_t{bar->width} - 2));
}

// --- Handlers -------------------------------------------------------------------------------

void progressBarDraw(Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &PROGRESS_BAR_KIND);
    widgetDraw(bar, barPicture);
}

// The bar takes no input: each event reports 0, and only the setters change the value.
int32_t progressBarEvent(Gadget* bar, int32_t) {
    BEVEL_EXPECT_KIND(bar, &PROGRESS_BAR_KIND);
    return 0;
}

}  // namespace bevel
