// The scroll bar: two arrows and a track in a child context, one code path for both
// orientations.
#include <bevel/widgets/scroll_bar.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/scroll_track.h>
#include "saturate.h"

namespace bevel {

namespace {

Gadget* trackOf(const Gadget* bar) { return bar->children[SCROLL_BAR_TRACK]; }

// The parts along a bar of the given length: an arrow at each end, as long as a bar twice
// SCROLL_BAR_ARROW_LENGTH allows, the track between them.
void placeParts(Gadget* bar) {
    const bool vertical = bar->params[SCROLL_BAR_VERTICAL] != 0;
    const int32_t length = vertical ? bar->height : bar->width;
    const int32_t thickness = vertical ? bar->width : bar->height;
    const int32_t arrow = std::min(SCROLL_BAR_ARROW_LENGTH, length / 2);
    const int32_t dx = vertical ? 0 : 1, dy = vertical ? 1 : 0;
    auto place = [&](int32_t part, int32_t at, int32_t along) {
        gadgetPlace(bar->children[part], bar->x + at * dx, bar->y + at * dy,
                    vertical ? thickness : along, vertical ? along : thickness);
    };
    place(SCROLL_BAR_FIRST_ARROW, 0, arrow);
    place(SCROLL_BAR_TRACK, arrow, length - 2 * arrow);
    place(SCROLL_BAR_SECOND_ARROW, length - arrow, arrow);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// Its track's value and range.
static void barDescribe(const Gadget* bar, AccessibleNode* node) {
    if (const Gadget* track = bar->children[SCROLL_BAR_TRACK]) {
        const AccessibleNode part = accessibleDescribeGadget(track);
        node->hasValue = part.hasValue;
        node->value = part.value;
        node->minimum = part.minimum;
        node->maximum = part.maximum;
    }
    node->states |=
        bar->params[SCROLL_BAR_VERTICAL] != 0 ? ACCESSIBLE_VERTICAL : ACCESSIBLE_HORIZONTAL;
}

const GadgetKind SCROLL_BAR_KIND = {"scroll bar", ROLE_SCROLL_BAR, placeParts, nullptr,
                                    nullptr,      nullptr,         barDescribe};

Gadget* scrollBarCreate(GuiContext* context, int32_t x, int32_t y, int32_t length, int32_t minimum,
                        int32_t maximum, int32_t value, int32_t pageSize, int32_t vertical) {
    Gadget* bar = vertical
                      ? gadgetNew(context, &SCROLL_BAR_KIND, x, y, SCROLL_TRACK_THICKNESS, length)
                      : gadgetNew(context, &SCROLL_BAR_KIND, x, y, length, SCROLL_TRACK_THICKNESS);
    if (!bar) return nullptr;
    bar->params[SCROLL_BAR_POSITION] = value;
    bar->params[SCROLL_BAR_VERTICAL] = vertical ? 1 : 0;

    // the parts, in the child context: offsets along the bar become x or y by orientation
    GuiContext* parts = guiContextCreate();
    bar->childContext = parts;
    if (!parts) {
        gadgetFree(bar);
        return nullptr;
    }
    int32_t dx = vertical ? 0 : 1;
    int32_t dy = vertical ? 1 : 0;
    int32_t secondAt = length - SCROLL_BAR_ARROW_LENGTH;
    bar->children[SCROLL_BAR_FIRST_ARROW] =
        arrowButtonCreate(parts, x, y, vertical ? ARROW_UP : ARROW_LEFT);
    bar->children[SCROLL_BAR_TRACK] = scrollTrackCreate(
        parts, x + SCROLL_BAR_ARROW_LENGTH * dx, y + SCROLL_BAR_ARROW_LENGTH * dy,
        length - 2 * SCROLL_BAR_ARROW_LENGTH, minimum, maximum, value, pageSize, vertical ? 1 : 0);
    bar->children[SCROLL_BAR_SECOND_ARROW] = arrowButtonCreate(
        parts, x + secondAt * dx, y + secondAt * dy, vertical ? ARROW_DOWN : ARROW_RIGHT);
    for (int32_t part : {SCROLL_BAR_FIRST_ARROW, SCROLL_BAR_TRACK, SCROLL_BAR_SECOND_ARROW}) {
        if (!bar->children[part]) {
            gadgetFree(bar);  // with the child context and the parts already made
            return nullptr;
        }
    }
    return gadgetRegister(bar, gadgetIgnore, scrollBarEvent, gadgetIgnore);
}

// --- Value ----------------------------------------------------------------------------------

int32_t scrollBarGetValue(const Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    return scrollTrackGetValue(trackOf(bar));
}

void scrollBarSetValue(Gadget* bar, int32_t value) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    Gadget* track = trackOf(bar);
    int32_t before[GADGET_PARAMS];
    std::copy(std::begin(track->params), std::end(track->params), before);
    scrollTrackSetValue(track, value);
    // the same value and thumb draw the same picture: a list scrolled against its end, or
    // whose selection moves within the page, leaves its bar alone
    if (!std::equal(std::begin(before), std::end(before), std::begin(track->params)))
        gadgetRedraw(track);
}

void scrollBarSetRange(Gadget* bar, int32_t minimum, int32_t maximum) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    scrollTrackSetRange(trackOf(bar), minimum, maximum, 0);
    gadgetRedraw(trackOf(bar));
}

void scrollBarSetPageSize(Gadget* bar, int32_t pageSize) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    scrollTrackSetPageSize(trackOf(bar), pageSize);
}

void scrollBarSetRangeAndValue(Gadget* bar, int32_t minimum, int32_t maximum, int32_t value) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    scrollTrackSetRange(trackOf(bar), minimum, maximum, 0);
    scrollTrackSetValue(trackOf(bar), value);
    gadgetRedraw(trackOf(bar));
}

// --- Handlers -------------------------------------------------------------------------------

int32_t scrollBarTurnWheel(Gadget* bar) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    int32_t* p = bar->params;
    Gadget* track = trackOf(bar);
    const int32_t previous = p[SCROLL_BAR_POSITION];
    p[SCROLL_BAR_PREVIOUS_POSITION] = previous;  // kept for readers of the slots
    // away from the user is towards the start, as an arrow towards it
    const int64_t next =
        int64_t{scrollTrackGetValue(track)} - int64_t{bar->context->wheel} * WHEEL_LINES;
    scrollTrackSetValue(track, saturate(next));
    p[SCROLL_BAR_POSITION] = scrollTrackGetValue(track);
    if (p[SCROLL_BAR_POSITION] == previous) return 0;
    gadgetRedraw(track);
    return 1;
}

int32_t scrollBarEvent(Gadget* bar, int32_t event) {
    BEVEL_EXPECT_KIND(bar, &SCROLL_BAR_KIND);
    if (event == EVENT_WHEEL) return scrollBarTurnWheel(bar);
    if (event < EVENT_PRESS || event > EVENT_RELEASE_OUTSIDE) return 0;
    int32_t* p = bar->params;
    Gadget* track = trackOf(bar);
    const int32_t previous = p[SCROLL_BAR_POSITION];
    p[SCROLL_BAR_PREVIOUS_POSITION] = previous;  // kept for readers of the slots

    // the parts get their own press, hold and release events
    guiPoll(bar->childContext, -1, 0);
    const Gadget* changed = bar->childContext->changedGadget;
    bool stepped = false;
    if (changed) {
        p[SCROLL_BAR_POSITION] = scrollTrackGetValue(track);
        int32_t step = changed == bar->children[SCROLL_BAR_FIRST_ARROW]    ? -1
                       : changed == bar->children[SCROLL_BAR_SECOND_ARROW] ? 1
                                                                           : 0;
        if (step != 0) {  // an arrow fired: one step, as far as the track allows
            const int32_t before = p[SCROLL_BAR_POSITION];
            int64_t next = int64_t{before} + step;
            scrollTrackSetValue(track, saturate(next));
            p[SCROLL_BAR_POSITION] = scrollTrackGetValue(track);
            stepped = p[SCROLL_BAR_POSITION] != before;
        }
    }
    const bool moved = p[SCROLL_BAR_POSITION] != previous;
    // a track that changed has drawn itself; after an arrow's step the bar draws it, also a
    // step back to the position it last read (the setters leave that behind), which is no
    // change to report and yet moves the thumb
    if ((moved || stepped) && changed != track) gadgetRedraw(track);
    return moved ? 1 : 0;
}

}  // namespace bevel
