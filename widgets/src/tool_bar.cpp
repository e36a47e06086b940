// The tool bar: icon buttons in a row, grooves between groups, the clicked one reported.
#include <bevel/widgets/tool_bar.h>

#include <algorithm>
#include <bit>

#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/icon_button.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t LEFT_MARGIN = 4, TOP_MARGIN = 2, BUTTON_GAP = 2, SEPARATOR_WIDTH = 10;

// Where button i lies across, by the header's formula, whether it exists yet or not.
int32_t buttonX(const Gadget* bar, int32_t i) {
    // Bit i stands for a groove to the left of button i, so button i is pushed right by its own
    // groove and by those before it. For i = 2 the mask is 8 - 1 = 7, bits 0 to 2. At i = 31 the
    // unsigned shift wraps to 0 and the mask becomes all ones.
    const uint32_t before =
        static_cast<uint32_t>(bar->params[TOOL_BAR_SEPARATORS]) & ((2u << i) - 1);  // bits 0 .. i
    return bar->x + LEFT_MARGIN + (ICON_BUTTON_SIZE + BUTTON_GAP) * i +
           SEPARATOR_WIDTH * std::popcount(before);
}

void barPicture(const Gadget* bar) {
    fillRect(bar->x, bar->y, bar->x + bar->width - 1, bar->y + bar->height - 1, theme.faceColour);
    drawEtchedLine(bar->x, bar->y + TOOL_BAR_HEIGHT - 2, bar->width);
    for (int32_t i = 0; i < bar->params[TOOL_BAR_COUNT]; ++i) {
        if ((bar->params[TOOL_BAR_SEPARATORS] >> i) & 1) {
            // buttonX already includes this groove's 10 pixels, which leaves 12 between the
            // buttons with the ordinary gap. For a button at 100 the one before ends at 88, and
            // the groove goes at 94, midway. A separator with no button after it yet is not drawn.
            drawSeparator(buttonX(bar, i) - SEPARATOR_WIDTH / 2 - 1, bar->y + 4,
                          TOOL_BAR_HEIGHT - 8, 1);
        }
    }
}

void placeButtons(Gadget* bar) {
    widgetTakeSize(bar, bar->width, TOOL_BAR_HEIGHT);
    for (int32_t i = 0; i < bar->params[TOOL_BAR_COUNT]; ++i) {
        gadgetPlace(bar->children[i], buttonX(bar, i), bar->y + TOP_MARGIN, ICON_BUTTON_SIZE,
                    ICON_BUTTON_SIZE);
    }
}

GadgetSize naturalSize(const Gadget* bar) {
    const int32_t count = bar->params[TOOL_BAR_COUNT];
    // An empty bar needs its own case, as buttonX(bar, -1) would shift by a negative amount.
    const int32_t right = count == 0 ? bar->x + LEFT_MARGIN
                                     : buttonX(bar, count - 1) + ICON_BUTTON_SIZE + LEFT_MARGIN;
    return {right - bar->x, TOOL_BAR_HEIGHT};
}

// The bar and its buttons, as they are; one update.
void drawAll(Gadget* bar) {
    screenLock();
    // The bar goes first, because its background fill covers the area the buttons stand on.
    gadgetRedraw(bar);
    for (int32_t i = 0; i < bar->params[TOOL_BAR_COUNT]; ++i) gadgetRedraw(bar->children[i]);
    screenUnlock();
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

const GadgetKind TOOL_BAR_KIND = {"tool bar", ROLE_TOOL_BAR, placeButtons, naturalSize};

Gadget* toolBarCreate(GuiContext* context, int32_t x, int32_t y, int32_t width) {
    Gadget* bar = gadgetNew(context, &TOOL_BAR_KIND, x, y, std::max(width, 0), TOOL_BAR_HEIGHT);
    if (!bar) return nullptr;
    GuiContext* parts = guiContextCreate();
    bar->childContext = parts;
    if (!parts) {
        gadgetFree(bar);
        return nullptr;
    }
    return gadgetRegister(bar, toolBarDraw, toolBarEvent, toolBarDraw);
}

Gadget* toolBarAddButton(Gadget* bar, const Image* icon, int32_t toggle, const std::string& tip) {
    BEVEL_EXPECT_KIND(bar, &TOOL_BAR_KIND);
    const int32_t i = bar->params[TOOL_BAR_COUNT];
    if (i >= TOOL_BAR_BUTTONS) return nullptr;
    // The place is worked out before the count goes up; a separator added since the last button
    // has set bit i, so it already moves this one.
    Gadget* button = iconButtonCreate(bar->childContext, buttonX(bar, i), bar->y + TOP_MARGIN, icon,
                                      toggle, tip);
    if (!button) return nullptr;
    bar->children[i] = button;
    // Counted only once the button exists and is stored, so the loops up to the count meet no
    // empty slot.
    bar->params[TOOL_BAR_COUNT] = i + 1;
    // made hidden, it takes the bar's state; a groove before it is drawn with the whole bar
    if (bar->state == STATE_DISABLED) button->state = STATE_DISABLED;
    if (bar->state == STATE_ACTIVE) button->state = STATE_ACTIVE;
    if (bar->state == STATE_HIDDEN) return button;
    if ((bar->params[TOOL_BAR_SEPARATORS] >> i) & 1) drawAll(bar);
    else gadgetRedraw(button);
    return button;
}

void toolBarAddSeparator(Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &TOOL_BAR_KIND);
    if (bar->params[TOOL_BAR_COUNT] >= TOOL_BAR_BUTTONS) return;
    // The bit is that of the next button to be added. Calling twice in a row sets the same bit and
    // still gives one groove.
    bar->params[TOOL_BAR_SEPARATORS] |= 1 << bar->params[TOOL_BAR_COUNT];
}

// --- Clicks ---------------------------------------------------------------------------------

int32_t toolBarClicked(const Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &TOOL_BAR_KIND);
    // Counted from 1, with 0 for none. The next event of whatever kind clears it, so read it
    // before then.
    return bar->params[TOOL_BAR_CLICKED];
}

Gadget* toolBarButton(const Gadget* bar, int32_t n) {
    BEVEL_EXPECT_KIND(bar, &TOOL_BAR_KIND);
    return n >= 1 && n <= bar->params[TOOL_BAR_COUNT] ? bar->children[n - 1] : nullptr;
}

// --- Handlers -------------------------------------------------------------------------------

void toolBarDraw(Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &TOOL_BAR_KIND);
    widgetDraw(bar, barPicture);
}

int32_t toolBarEvent(Gadget* bar, int32_t event) {
    BEVEL_EXPECT_KIND(bar, &TOOL_BAR_KIND);
    // Cleared ahead of the range test, so that an event the bar ignores also drops the old click.
    bar->params[TOOL_BAR_CLICKED] = 0;
    if (event < EVENT_PRESS || event > EVENT_RELEASE_OUTSIDE) return 0;
    guiPoll(bar->childContext, -1, 0);  // the buttons take the pointer
    const Gadget* changed = bar->childContext->changedGadget;
    for (int32_t i = 0; i < bar->params[TOOL_BAR_COUNT]; ++i) {
        // Stored as index + 1 to keep 0 free for none: a change in children[2] gives 3, and
        // toolBarButton(bar, 3) returns that same button.
        if (changed && changed == bar->children[i]) bar->params[TOOL_BAR_CLICKED] = i + 1;
    }
    return bar->params[TOOL_BAR_CLICKED] != 0 ? 1 : 0;
}

}  // namespace bevel
