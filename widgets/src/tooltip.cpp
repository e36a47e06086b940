// The tooltip: a timer started by each movement on the target, a box shown at the pointer when
// it fires (the screen under it saved) and taken away at the next movement or press.
#include <bevel/widgets/tooltip.h>

#include <algorithm>
#include <cmath>
#include <new>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/timer.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t TEXT_X = 4;                  // from the box's left to the text
constexpr int32_t TEXT_Y = 2;                  // from its top
constexpr int32_t MOST_MS = 24 * 3600 * 1000;  // a day

struct TipData {
    Gadget* target = nullptr;  // not owned
    TooltipTextFunction textFor = nullptr;
    void* textData = nullptr;
};

TipData* dataOf(const Gadget* tip) { return static_cast<TipData*>(tip->kindData); }
Gadget* targetOf(const Gadget* tip) { return dataOf(tip)->target; }

void freeTipData(Gadget* tip) {
    delete dataOf(tip);
    tip->kindData = nullptr;
}
bool isShown(const Gadget* tip) { return tip->params[TOOLTIP_SHOWN] == 1; }

// The cells of the text that fit the screen.
int32_t shownCells(const Gadget* tip) {
    const int32_t w = std::max(theme.fontWidth, 1);
    const int64_t room = std::max<int64_t>((int64_t{screenWidth()} - 2 * TEXT_X) / w, 0);
    return static_cast<int32_t>(std::min<int64_t>(textCells(tip->caption), room));
}

void tipPicture(const Gadget* tip) {
    drawFilledBox(tip->x, tip->y, tip->width, tip->height, theme.faceColour);
    drawBox(tip->x, tip->y, tip->width, tip->height, theme.textColour);
    const std::string shown = tip->caption.substr(0, textCellsFit(tip->caption, shownCells(tip)));
    drawTextAsTyped(tip->x + TEXT_X, tip->y + TEXT_Y, shown, theme.textColour);
}

void stopTimer(Gadget* tip) {
    if (tip->params[TOOLTIP_TIMER] != 0) timerStop(tip->context, tip->params[TOOLTIP_TIMER]);
    tip->params[TOOLTIP_TIMER] = 0;
}

// Takes the shown box away, the screen under it put back.
void takeAway(Gadget* tip) {
    if (!isShown(tip)) return;
    tip->params[TOOLTIP_SHOWN] = 0;
    if (Image* under = tip->images[IMAGE_BACKGROUND]) {
        screenLock();
        imagePut(tip->x, tip->y, under, PUT_COPY);
        screenUnlock();
    }
    imageDestroy(tip->images[IMAGE_BACKGROUND]);
    tip->images[IMAGE_BACKGROUND] = nullptr;
    tip->width = 0;
    tip->height = 0;
}

// Shows the box at the pointer, inside the screen.
void show(Gadget* tip) {
    const GuiContext* context = tip->context;
    const int32_t w = theme.fontWidth * shownCells(tip) + 2 * TEXT_X;
    const int32_t h = theme.fontHeight + 2 * TEXT_Y;
    const int64_t px = context->mouseX, py = context->mouseY;
    const int64_t sw = screenWidth(), sh = screenHeight();
    int64_t x = px + w <= sw ? px : std::max<int64_t>(sw - w, 0);
    int64_t y = py + TOOLTIP_BELOW;
    if (y + h > sh) y = py - h - 2 >= 0 ? py - h - 2 : 0;
    tip->x = static_cast<int32_t>(x);
    tip->y = static_cast<int32_t>(y);
    tip->width = w;
    tip->height = h;
    gadgetCaptureBackground(tip);
    if (!tip->images[IMAGE_BACKGROUND]) {  // no memory for the screen under it: no tip
        tip->width = 0;
        tip->height = 0;
        return;
    }
    tip->params[TOOLTIP_SHOWN] = 1;
    gadgetRedraw(tip);
}

bool onTarget(const Gadget* tip) {
    const Gadget* target = targetOf(tip);
    return target && guiHitTest(tip->context) == target;
}

int32_t onPointer(Gadget* tip) {
    const GuiContext* context = tip->context;
    takeAway(tip);
    stopTimer(tip);
    if (!onTarget(tip)) {
        tip->params[TOOLTIP_QUIET] = 0;
        return 0;
    }
    const bool pressed =
        context->leftButton == BUTTON_PRESSED || context->middleButton == BUTTON_PRESSED ||
        context->rightButton == BUTTON_PRESSED || !context->key.empty() || context->wheel != 0;
    if (pressed) tip->params[TOOLTIP_QUIET] = 1;
    if (tip->params[TOOLTIP_QUIET] == 1 || tip->state != STATE_ACTIVE) return 0;
    tip->params[TOOLTIP_TIMER] = timerStartEvent(tip, tip->params[TOOLTIP_DELAY_MS] / 1000.0, 0);
    return 0;
}

int32_t onTimer(Gadget* tip) {
    const GuiContext* context = tip->context;
    if (context->firedTimer != tip->params[TOOLTIP_TIMER]) return 0;
    tip->params[TOOLTIP_TIMER] = 0;  // a one-shot timer ends as it fires
    if (tip->state != STATE_ACTIVE || !onTarget(tip)) return 0;
    const TipData* d = dataOf(tip);
    if (d->textFor) {
        try {
            tip->caption = d->textFor(d->textData, context->mouseX, context->mouseY);
        } catch (const std::bad_alloc&) {
            return 0;  // no room for the text: no tip
        }
    }
    if (!tip->caption.empty()) show(tip);
    return 0;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A tip has no box of its own to fit: a move takes a shown one away.
static void tipPlaced(Gadget* tip) {
    takeAway(tip);
    tip->width = 0;
    tip->height = 0;
}

// A new text: a shown tip goes, to come with it at the next rest.
static void tipChanged(Gadget* tip) { takeAway(tip); }

// Its text is its name; it is shown only while it is on the screen.
static void tipDescribe(const Gadget* tip, AccessibleNode* node) {
    if (!isShown(tip)) node->states &= ~ACCESSIBLE_VISIBLE;
}

const GadgetKind TOOLTIP_KIND = {"tooltip",   ROLE_TOOLTIP, tipPlaced,  nullptr,
                                 freeTipData, nullptr,      tipDescribe};

Gadget* tooltipCreate(GuiContext* context, Gadget* target, const std::string& text, double delay) {
    Gadget* tip = gadgetNew(context, &TOOLTIP_KIND, 0, 0, 0, 0);
    if (!tip) return nullptr;
    TipData* d = new (std::nothrow) TipData();
    tip->kindData = d;
    if (!d) {
        gadgetFree(tip);
        return nullptr;
    }
    d->target = target;
    try {
        tip->caption = text;
    } catch (const std::bad_alloc&) {
        gadgetFree(tip);
        return nullptr;
    }
    const double ms = std::isnan(delay) ? 0.0 : std::clamp(delay * 1000.0, 0.0, double{MOST_MS});
    tip->params[TOOLTIP_DELAY_MS] = static_cast<int32_t>(std::lround(ms));
    gadgetRegister(tip, tooltipDraw, tooltipEvent, tipChanged);
    if (target) guiSetTooltip(target, tip);
    return tip;
}

void tooltipSetTextFor(Gadget* tip, TooltipTextFunction textFor, void* data) {
    BEVEL_EXPECT_KIND(tip, &TOOLTIP_KIND);
    dataOf(tip)->textFor = textFor;
    dataOf(tip)->textData = data;
}

// --- State ----------------------------------------------------------------------------------

bool tooltipIsShown(const Gadget* tip) {
    BEVEL_EXPECT_KIND(tip, &TOOLTIP_KIND);
    return isShown(tip);
}

// --- Handlers -------------------------------------------------------------------------------

void tooltipDraw(Gadget* tip) {
    BEVEL_EXPECT_KIND(tip, &TOOLTIP_KIND);
    if (tip->state != STATE_ACTIVE) takeAway(tip);  // hidden or disabled: never shown
    if (isShown(tip)) widgetDraw(tip, tipPicture);
}

int32_t tooltipEvent(Gadget* tip, int32_t event) {
    BEVEL_EXPECT_KIND(tip, &TOOLTIP_KIND);
    switch (event) {
        case EVENT_POINTER:
            return onPointer(tip);
        case EVENT_TIMER:
            return onTimer(tip);
        default:
            return 0;
    }
}

}  // namespace bevel
