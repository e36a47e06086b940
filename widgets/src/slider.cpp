// The slider: value and thumb through the scroll track's mapping, drag, pages and keys, one
// code path for both orientations.
#include <bevel/widgets/slider.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

constexpr int32_t TROUGH_OFFSET = 8;  // the trough's first row (or column) across the slider
constexpr int32_t TROUGH_WIDTH = 4;   // its frame's width across

bool isVertical(const Gadget* slider) { return slider->params[SLIDER_VERTICAL] != 0; }
int32_t lengthOf(const Gadget* slider) {
    return isVertical(slider) ? slider->height : slider->width;
}
int64_t travelOf(const Gadget* slider) {
    return int64_t{lengthOf(slider)} - 2 - SLIDER_THUMB_LENGTH;
}
// How far the value can rise above the minimum: up to 2^32 - 1, so kept wide.
int64_t rangeOf(const Gadget* slider) {
    return int64_t{slider->params[SLIDER_MAXIMUM]} - slider->params[SLIDER_MINIMUM];
}
int32_t clampValue(const Gadget* slider, int64_t value) {
    return saturate(
        std::clamp<int64_t>(value, slider->params[SLIDER_MINIMUM], slider->params[SLIDER_MAXIMUM]));
}

void placeThumbFromValue(Gadget* slider) {
    int32_t* p = slider->params;
    const int64_t risen = int64_t{p[SLIDER_VALUE]} - p[SLIDER_MINIMUM];
    // a slider given less length than the thumb's keeps it at its start
    p[SLIDER_THUMB_POS] = saturate(
        scrollTrackThumbPosFor(risen, rangeOf(slider), std::max<int64_t>(travelOf(slider), 0)));
}

// The value moved to `value` (clamped), the thumb with it; whether it changed.
bool moveValue(Gadget* slider, int64_t value) {
    int32_t* p = slider->params;
    const int32_t before = p[SLIDER_VALUE];
    p[SLIDER_VALUE] = clampValue(slider, value);
    placeThumbFromValue(slider);
    return p[SLIDER_VALUE] != before;
}

// One drag step: the thumb's first pixel at position (clamped to the travel), the value from
// it; whether the thumb moved.
bool dragThumbTo(Gadget* slider, int64_t position) {
    int32_t* p = slider->params;
    if (travelOf(slider) < 1) return false;  // a thumb that cannot move keeps the value
    const int64_t last = travelOf(slider) + 1;
    const int32_t place = saturate(std::clamp<int64_t>(position, 1, std::max<int64_t>(last, 1)));
    const bool moved = place != p[SLIDER_THUMB_POS];
    p[SLIDER_THUMB_POS] = place;
    const int64_t risen = scrollTrackRiseAt(place, rangeOf(slider), travelOf(slider));
    p[SLIDER_VALUE] = clampValue(slider, risen + p[SLIDER_MINIMUM]);
    return moved;
}

// The pointer's position along the slider from its first pixel, pinned to 32 bits.
int32_t pointerAlong(const Gadget* slider) {
    const GuiContext* context = slider->context;
    return isVertical(slider) ? saturate(int64_t{context->mouseY} - slider->y)
                              : saturate(int64_t{context->mouseX} - slider->x);
}

int64_t pageOf(const Gadget* slider) {
    return int64_t{SLIDER_PAGE_STEPS} * slider->params[SLIDER_STEP];
}

// The active look: the face, the trough along the middle, the thumb, the focus mark.
void sliderPicture(const Gadget* slider) {
    const int32_t* p = slider->params;
    const bool vertical = isVertical(slider);
    const int32_t x = slider->x, y = slider->y, length = lengthOf(slider);
    // a box given along and across the slider, in x and y by orientation
    auto box = [&](int32_t along, int32_t across, int32_t alongSize, int32_t acrossSize,
                   int32_t* px, int32_t* py, int32_t* w, int32_t* h) {
        *px = x + (vertical ? across : along);
        *py = y + (vertical ? along : across);
        *w = vertical ? acrossSize : alongSize;
        *h = vertical ? alongSize : acrossSize;
    };
    int32_t bx, by, bw, bh;
    drawFilledBox(x, y, slider->width, slider->height, theme.faceColour);
    box(1, TROUGH_OFFSET, length - 2, TROUGH_WIDTH, &bx, &by, &bw, &bh);
    drawFrame(bx, by, bw, bh, 1);
    // the scroll track's trough shade, truncated toward zero
    drawFilledBox(bx + 1, by + 1, bw - 2, bh - 2,
                  shadeColour(theme.faceColour, -theme.contrast / 6));
    box(p[SLIDER_THUMB_POS], 1, SLIDER_THUMB_LENGTH, SLIDER_THICKNESS - 2, &bx, &by, &bw, &bh);
    drawThumbFace(bx, by, bw, bh, theme.buttonColour, slider->pressed);
    if (p[SLIDER_FOCUSED] == 1) widgetDrawFocusMark(x, y, slider->width, slider->height);
}

int32_t handleKey(Gadget* slider) {
    const GuiContext* context = slider->context;
    const int32_t* p = slider->params;
    if (context->keyExtended == 0) return 0;
    const int64_t value = p[SLIDER_VALUE];
    int64_t next = value;
    switch (context->keyCode) {
        case SCAN_LEFT:
        case SCAN_UP:
            next = value - p[SLIDER_STEP];
            break;
        case SCAN_RIGHT:
        case SCAN_DOWN:
            next = value + p[SLIDER_STEP];
            break;
        case SCAN_PAGE_UP:
            next = value - pageOf(slider);
            break;
        case SCAN_PAGE_DOWN:
            next = value + pageOf(slider);
            break;
        case SCAN_HOME:
            next = p[SLIDER_MINIMUM];
            break;
        case SCAN_END:
            next = p[SLIDER_MAXIMUM];
            break;
        default:
            return 0;
    }
    if (!moveValue(slider, next)) return 0;
    gadgetRedraw(slider);
    return 1;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

static void sliderDescribe(const Gadget* slider, AccessibleNode* node) {
    const int32_t* p = slider->params;
    node->hasValue = 1;
    node->value = p[SLIDER_VALUE];
    node->minimum = p[SLIDER_MINIMUM];
    node->maximum = p[SLIDER_MAXIMUM];
    node->states |= p[SLIDER_VERTICAL] != 0 ? ACCESSIBLE_VERTICAL : ACCESSIBLE_HORIZONTAL;
    accessibleFocusableInDesktopMode(slider, node);
}

const GadgetKind SLIDER_KIND = {"slider", ROLE_SLIDER, placeThumbFromValue, nullptr,
                                nullptr,  nullptr,     sliderDescribe};

Gadget* sliderCreate(GuiContext* context, int32_t x, int32_t y, int32_t length, int32_t minimum,
                     int32_t maximum, int32_t value, int32_t step, int32_t vertical) {
    const int32_t start = vertical ? y : x;
    const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - std::max(start, 0);
    length = saturate(std::min<int64_t>(std::max(length, SLIDER_THUMB_LENGTH + 2), room));
    Gadget* slider = vertical ? gadgetNew(context, &SLIDER_KIND, x, y, SLIDER_THICKNESS, length)
                              : gadgetNew(context, &SLIDER_KIND, x, y, length, SLIDER_THICKNESS);
    if (!slider) return nullptr;
    int32_t* p = slider->params;
    p[SLIDER_MINIMUM] = minimum;
    p[SLIDER_MAXIMUM] = std::max(maximum, minimum);
    p[SLIDER_STEP] = std::max(step, 1);
    p[SLIDER_VERTICAL] = vertical != 0 ? 1 : 0;
    p[SLIDER_VALUE] = clampValue(slider, value);
    placeThumbFromValue(slider);
    return gadgetRegister(slider, sliderDraw, sliderEvent, sliderDraw);
}

// --- Value ----------------------------------------------------------------------------------

int32_t sliderGetValue(const Gadget* slider) {
    BEVEL_EXPECT_KIND(slider, &SLIDER_KIND);
    return slider->params[SLIDER_VALUE];
}

void sliderSetValue(Gadget* slider, int32_t value) {
    BEVEL_EXPECT_KIND(slider, &SLIDER_KIND);
    moveValue(slider, value);
    gadgetRedraw(slider);
}

void sliderSetRange(Gadget* slider, int32_t minimum, int32_t maximum) {
    BEVEL_EXPECT_KIND(slider, &SLIDER_KIND);
    slider->params[SLIDER_MINIMUM] = minimum;
    slider->params[SLIDER_MAXIMUM] = std::max(maximum, minimum);
    moveValue(slider, slider->params[SLIDER_VALUE]);
    gadgetRedraw(slider);
}

// --- Handlers -------------------------------------------------------------------------------

void sliderDraw(Gadget* slider) {
    BEVEL_EXPECT_KIND(slider, &SLIDER_KIND);
    widgetDraw(slider, sliderPicture);
}

int32_t sliderEvent(Gadget* slider, int32_t event) {
    BEVEL_EXPECT_KIND(slider, &SLIDER_KIND);
    int32_t* p = slider->params;
    const int32_t along = pointerAlong(slider);
    switch (event) {
        case EVENT_PRESS: {
            const int32_t thumbPos = p[SLIDER_THUMB_POS];
            if (along >= thumbPos && int64_t{along} < int64_t{thumbPos} + SLIDER_THUMB_LENGTH) {
                // on the thumb: take hold of it
                p[SLIDER_GRAB_OFFSET] = along - thumbPos;
                slider->pressed = 1;  // held: the drag goes on until the release
                p[SLIDER_REPORT] = 0;
            } else {
                // on the trough: a page towards the pointer
                const int64_t page = along < thumbPos ? -pageOf(slider) : pageOf(slider);
                p[SLIDER_REPORT] = moveValue(slider, int64_t{p[SLIDER_VALUE]} + page) ? 1 : 0;
            }
            p[SLIDER_FOCUSED] = 1;
            gadgetRedraw(slider);  // once, with the focus mark
            return -1;
        }
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE: {  // the drag goes on off the slider, along its axis only
            const int32_t report = widgetTakeReport(slider, SLIDER_REPORT);
            if (slider->pressed != 1) return report;
            const int32_t before = p[SLIDER_VALUE];
            if (dragThumbTo(slider, int64_t{along} - p[SLIDER_GRAB_OFFSET])) gadgetRedraw(slider);
            return p[SLIDER_VALUE] != before ? 1 : report;
        }
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE: {
            const int32_t oldPos = p[SLIDER_THUMB_POS];
            const bool wasPressed = slider->pressed != 0;
            slider->pressed = 0;
            placeThumbFromValue(slider);  // the thumb where the value puts it
            if (wasPressed || p[SLIDER_THUMB_POS] != oldPos) gadgetRedraw(slider);
            return widgetTakeReport(slider, SLIDER_REPORT);
        }
        case EVENT_KEY:
            return handleKey(slider);
        case EVENT_WHEEL: {
            // a step a step, away from the user towards the minimum, as Up moves it
            const int64_t next =
                int64_t{p[SLIDER_VALUE]} - int64_t{slider->context->wheel} * p[SLIDER_STEP];
            if (!moveValue(slider, next)) return 0;
            gadgetRedraw(slider);
            return 1;
        }
        case EVENT_FOCUS:
            widgetSetFocused(slider, SLIDER_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(slider, SLIDER_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
