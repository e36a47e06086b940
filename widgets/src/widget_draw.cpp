// The shared state handling of the simple kinds' draw routines, the focus mark, the pressed
// look of release-acting kinds and the registration of kinds the pointer passes through.
#include <bevel/widgets/widget_draw.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include "invariant.h"

namespace bevel {

void widgetDraw(const Gadget* gadget, WidgetPicture picture) {
    if (!guiContextShown(gadget->context)) return;  // a page put away
    const Image* background = gadget->images[IMAGE_BACKGROUND];
    screenLock();
    // whatever its size, a gadget covers only its box
    screenClip(gadget->x, gadget->y, gadget->width, gadget->height);
    if (gadget->state == STATE_HIDDEN) {
        imagePut(gadget->x, gadget->y, background, PUT_COPY);
    } else {
        picture(gadget);
        if (gadget->state == STATE_DISABLED) {
            imagePut(gadget->x, gadget->y, background, PUT_BLEND, theme.fadeAlpha);
        }
    }
    screenUnclip();
    screenUnlock();
}

void widgetDrawFocusMark(int32_t x, int32_t y, int32_t w, int32_t h) {
    widgetDrawFocusMarkRows(x, y, w, h, INT32_MIN, INT32_MAX);
}

void widgetDrawFocusMarkRows(int32_t x, int32_t y, int32_t w, int32_t h, int32_t top,
                             int32_t bottom) {
    if (w < 1 || h < 1) return;
    const Colour ink = theme.textColour;
    // taken wide: a mark may lie along a box that ends at the 32-bit limit
    const int64_t right = int64_t{x} + w - 1, last = int64_t{y} + h - 1;
    auto dot = [&](int64_t px, int64_t py) {
        if ((px - x + py - y) % 2 == 0)
            setPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), ink);
    };
    auto shown = [&](int64_t py) { return py >= top && py <= bottom; };
    for (int64_t px = x; px <= right; ++px) {
        if (shown(y)) dot(px, y);
        if (last != y && shown(last)) dot(px, last);
    }
    for (int64_t py = std::max<int64_t>(int64_t{y} + 1, top); py < last && py <= bottom; ++py) {
        dot(x, py);
        if (right != x) dot(right, py);
    }
}

// The shared helpers serve every kind, so they check the slot they are told of, not the kind.
void widgetSetFocused(Gadget* gadget, int32_t slot, int32_t focused) {
    BEVEL_INVARIANT(slot >= 0 && slot < GADGET_PARAMS, "a kind's focus slot is one of its params");
    if (gadget->params[slot] == focused) return;
    gadget->params[slot] = focused;
    gadgetRedraw(gadget);
}

int32_t widgetTakeReport(Gadget* gadget, int32_t slot) {
    BEVEL_INVARIANT(slot >= 0 && slot < GADGET_PARAMS, "a kind's report slot is one of its params");
    const int32_t report = gadget->params[slot];
    gadget->params[slot] = 0;
    return report;
}

bool widgetFollowPress(Gadget* gadget, int32_t event) {
    int32_t pressed = gadget->pressed;
    switch (event) {
        case EVENT_PRESS:
        case EVENT_HOLD_INSIDE:
            pressed = 1;
            break;
        case EVENT_HOLD_OUTSIDE:
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            pressed = 0;
            break;
        default:
            break;
    }
    if (pressed != gadget->pressed) gadgetSetPressed(gadget, pressed);
    return event == EVENT_CLICK;
}

Gadget* widgetRegisterPassThrough(Gadget* gadget, GadgetDrawHandler onDraw,
                                  GadgetEventHandler onEvent, GadgetChangeHandler onChange) {
    // a new image is all mask colour already
    Image* mask = nullptr;
    if (gadget->width >= 1 && gadget->height >= 1) {
        mask = imageCreate(gadget->width, gadget->height);
        if (!mask) {
            gadgetFree(gadget);
            return nullptr;
        }
    }
    gadgetRegister(gadget, onDraw, onEvent, onChange);  // the background, unmasked
    gadget->images[IMAGE_SHAPE_MASK] = mask;
    return gadget;
}

void widgetPassThroughPlaced(Gadget* gadget) {
    Image* mask = nullptr;
    if (gadget->width >= 1 && gadget->height >= 1) {
        mask = imageCreate(gadget->width, gadget->height);
        if (!mask) return;
    }
    imageDestroy(gadget->images[IMAGE_SHAPE_MASK]);
    gadget->images[IMAGE_SHAPE_MASK] = nullptr;
    gadgetCaptureBackground(gadget);  // all of it: a mask would make it mask colour
    gadget->images[IMAGE_SHAPE_MASK] = mask;
}

void widgetTakeSize(Gadget* gadget, int32_t width, int32_t height) {
    width = std::clamp(width, 0, gadget->width);
    height = std::clamp(height, 0, gadget->height);
    if (width == gadget->width && height == gadget->height) return;
    gadget->width = width;
    gadget->height = height;
    gadgetCaptureBackground(gadget);
}

int32_t widgetCellsThatFit(int32_t count, int32_t cellSize, int32_t margins, int32_t start) {
    if (cellSize < 1) return count;
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    constexpr int64_t least = std::numeric_limits<int32_t>::min();
    // the far edge start + size stays at most `most`, the size itself at least `least`
    int64_t highest = (most - std::max<int64_t>(start, 0) - margins) / cellSize;
    int64_t lowest = (least - margins) / cellSize;  // truncation toward zero rounds it up
    return static_cast<int32_t>(std::clamp<int64_t>(count, lowest, std::max(lowest, highest)));
}

}  // namespace bevel
