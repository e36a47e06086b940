// The scroll track: value, thumb and page jumps, one code path for both orientations.
#include <bevel/widgets/scroll_track.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

constexpr int32_t MIN_THUMB = 6;    // a computed thumb shorter than this ...
constexpr int32_t SHORT_THUMB = 8;  // ... is made this long (6 and 7 stay as they are)

// numerator / denominator (> 0) to the nearest integer, halves to the even neighbour, exactly.
int64_t roundedQuotient(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // make it the floor
        remainder += denominator;
        quotient -= 1;
    }
    int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0)) quotient += 1;
    return quotient;
}

int32_t trackLength(const Gadget* track) {
    return track->params[SCROLL_TRACK_VERTICAL] ? track->height : track->width;
}

int32_t travelOf(const Gadget* track) {
    return trackLength(track) - 2 - track->params[SCROLL_TRACK_THUMB_LENGTH];
}

// The thumb's share of the trough is the visible share of the items: at least 8 pixels
// (unless it came out as 6 or 7), never longer than the trough.
int32_t thumbLengthFor(int32_t length, int32_t minimum, int32_t maximum, int32_t pageSize) {
    int64_t inner = int64_t{length} - 2;
    int64_t items = int64_t{maximum} - minimum + 1;
    int64_t thumb = roundedQuotient(inner * pageSize, items);
    if (thumb < MIN_THUMB) thumb = SHORT_THUMB;
    if (thumb > inner) thumb = inner;
    return saturate(thumb);
}

int32_t rangeFor(int32_t minimum, int32_t maximum, int32_t pageSize) {
    return saturate(int64_t{maximum} - pageSize + 1 - minimum);
}

// value pulled into minimum .. minimum + range (just minimum when range is below 1).
int32_t clampValue(int64_t value, int32_t minimum, int32_t range) {
    int64_t highest = int64_t{minimum} + range;
    if (value > highest) value = highest;
    if (value < minimum) value = minimum;
    return saturate(value);
}

void placeThumbFromValue(Gadget* track) {
    int32_t* p = track->params;
    int64_t risen = int64_t{p[SCROLL_TRACK_VALUE]} - p[SCROLL_TRACK_MINIMUM];
    p[SCROLL_TRACK_THUMB_POS] =
        saturate(scrollTrackThumbPosFor(risen, p[SCROLL_TRACK_RANGE], travelOf(track)));
}

// scrollTrackMoveThumb without the drawing: the thumb's first pixel at position (clamped) and
// the value derived from it, so that a drag step can draw once.
void placeThumbAt(Gadget* track, int32_t position) {
    int32_t* p = track->params;
    int32_t last = trackLength(track) - 1 - p[SCROLL_TRACK_THUMB_LENGTH];
    if (position < 1) position = 1;
    if (position > last) position = last;  // the thumb ends at the last inner pixel at most
    p[SCROLL_TRACK_THUMB_POS] = position;
    // The value follows the thumb; a thumb that cannot move leaves it at the minimum.
    int64_t risen = scrollTrackRiseAt(position, p[SCROLL_TRACK_RANGE], travelOf(track));
    p[SCROLL_TRACK_VALUE] = saturate(risen + p[SCROLL_TRACK_MINIMUM]);
}

// The active look: sunken frame, a trough a shade darker than the face, the thumb.
void trackPicture(const Gadget* track) {
    const int32_t* p = track->params;
    bool vertical = p[SCROLL_TRACK_VERTICAL] != 0;
    int32_t thumbPos = p[SCROLL_TRACK_THUMB_POS];
    int32_t thumbLength = p[SCROLL_TRACK_THUMB_LENGTH];
    drawFrame(track->x, track->y, track->width, track->height, 1);
    // this one shade is truncated toward zero, not rounded
    drawFilledBox(track->x + 1, track->y + 1, track->width - 2, track->height - 2,
                  shadeColour(theme.faceColour, -theme.contrast / 6));
    drawThumbFace(track->x + (vertical ? 1 : thumbPos), track->y + (vertical ? thumbPos : 1),
                  vertical ? track->width - 2 : thumbLength,
                  vertical ? thumbLength : track->height - 2, theme.buttonColour, track->pressed);
}

// The pointer's position along the track, from the track's first pixel; a pointer beyond
// what 32 bits can hold from there is as far off as they can.
int32_t pointerAlong(const Gadget* track) {
    const GuiContext* context = track->context;
    return track->params[SCROLL_TRACK_VERTICAL] ? saturate(int64_t{context->mouseY} - track->y)
                                                : saturate(int64_t{context->mouseX} - track->x);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new length: the thumb's length and place for the same value.
static void trackPlaced(Gadget* track) {
    int32_t* p = track->params;
    p[SCROLL_TRACK_THUMB_LENGTH] =
        thumbLengthFor(trackLength(track), p[SCROLL_TRACK_MINIMUM], p[SCROLL_TRACK_MAXIMUM],
                       p[SCROLL_TRACK_PAGE_SIZE]);
    placeThumbFromValue(track);
}

static void trackDescribe(const Gadget* track, AccessibleNode* node) {
    const int32_t* p = track->params;
    node->hasValue = 1;
    node->value = p[SCROLL_TRACK_VALUE];
    node->minimum = p[SCROLL_TRACK_MINIMUM];
    node->maximum = saturate(int64_t{p[SCROLL_TRACK_MINIMUM]} + std::max(p[SCROLL_TRACK_RANGE], 0));
    node->states |= p[SCROLL_TRACK_VERTICAL] != 0 ? ACCESSIBLE_VERTICAL : ACCESSIBLE_HORIZONTAL;
}

const GadgetKind SCROLL_TRACK_KIND = {"scroll track", ROLE_SCROLL_BAR, trackPlaced,  nullptr,
                                      nullptr,        nullptr,         trackDescribe};

Gadget* scrollTrackCreate(GuiContext* context, int32_t x, int32_t y, int32_t length,
                          int32_t minimum, int32_t maximum, int32_t value, int32_t pageSize,
                          int32_t vertical) {
    if (maximum < minimum) maximum = minimum;
    int32_t range = rangeFor(minimum, maximum, pageSize);
    value = clampValue(value, minimum, range);
    Gadget* track =
        vertical ? gadgetNew(context, &SCROLL_TRACK_KIND, x, y, SCROLL_TRACK_THICKNESS, length)
                 : gadgetNew(context, &SCROLL_TRACK_KIND, x, y, length, SCROLL_TRACK_THICKNESS);
    if (!track) return nullptr;
    int32_t* p = track->params;
    p[SCROLL_TRACK_VALUE] = value;
    p[SCROLL_TRACK_MINIMUM] = minimum;
    p[SCROLL_TRACK_MAXIMUM] = maximum;
    p[SCROLL_TRACK_VERTICAL] = vertical;
    p[SCROLL_TRACK_THUMB_LENGTH] = thumbLengthFor(length, minimum, maximum, pageSize);
    p[SCROLL_TRACK_PAGE_SIZE] = pageSize;
    p[SCROLL_TRACK_RANGE] = range;
    placeThumbFromValue(track);
    return gadgetRegister(track, scrollTrackDraw, scrollTrackEvent, gadgetIgnore);
}

// --- Value ----------------------------------------------------------------------------------

int32_t scrollTrackGetValue(const Gadget* track) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    return track->params[SCROLL_TRACK_VALUE];
}

void scrollTrackSetValue(Gadget* track, int32_t value) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    int32_t* p = track->params;
    p[SCROLL_TRACK_VALUE] = clampValue(value, p[SCROLL_TRACK_MINIMUM], p[SCROLL_TRACK_RANGE]);
    placeThumbFromValue(track);
}

void scrollTrackSetRange(Gadget* track, int32_t minimum, int32_t maximum, int32_t pageSize) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    int32_t* p = track->params;
    if (pageSize > 0) p[SCROLL_TRACK_PAGE_SIZE] = pageSize;
    else pageSize = p[SCROLL_TRACK_PAGE_SIZE];
    if (maximum < minimum) maximum = minimum;
    int32_t range = rangeFor(minimum, maximum, pageSize);
    p[SCROLL_TRACK_VALUE] = clampValue(p[SCROLL_TRACK_VALUE], minimum, range);
    p[SCROLL_TRACK_MINIMUM] = minimum;
    p[SCROLL_TRACK_MAXIMUM] = maximum;
    p[SCROLL_TRACK_THUMB_LENGTH] = thumbLengthFor(trackLength(track), minimum, maximum, pageSize);
    p[SCROLL_TRACK_RANGE] = range;
    placeThumbFromValue(track);
}

void scrollTrackSetPageSize(Gadget* track, int32_t pageSize) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    const int32_t* p = track->params;
    scrollTrackSetRange(track, p[SCROLL_TRACK_MINIMUM], p[SCROLL_TRACK_MAXIMUM],
                        std::max(pageSize, 1));
}

void scrollTrackMoveThumb(Gadget* track, int32_t position) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    placeThumbAt(track, position);
    gadgetRedraw(track);
}

int32_t scrollTrackGetLastVisible(const Gadget* track) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    return saturate(int64_t{track->params[SCROLL_TRACK_VALUE]} +
                    track->params[SCROLL_TRACK_PAGE_SIZE] - 1);
}

// --- Mapping --------------------------------------------------------------------------------

int64_t scrollTrackThumbPosFor(int64_t risen, int64_t range, int64_t travel) {
    if (range < 1) return 1;
    // nearest(risen / range * travel + 1), with the 1 inside the rounding
    return roundedQuotient(risen * travel + range, range);
}

int64_t scrollTrackRiseAt(int64_t position, int64_t range, int64_t travel) {
    if (range < 1 || travel < 1) return 0;
    return roundedQuotient((position - 1) * range, travel);
}

// --- Handlers -------------------------------------------------------------------------------

void scrollTrackDraw(Gadget* track) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    widgetDraw(track, trackPicture);
}

int32_t scrollTrackEvent(Gadget* track, int32_t event) {
    BEVEL_EXPECT_KIND(track, &SCROLL_TRACK_KIND);
    int32_t* p = track->params;
    int32_t along = pointerAlong(track);
    switch (event) {
        case EVENT_PRESS: {
            int32_t thumbPos = p[SCROLL_TRACK_THUMB_POS];
            if (along >= thumbPos && along < thumbPos + p[SCROLL_TRACK_THUMB_LENGTH]) {
                // on the thumb: take hold of it
                p[SCROLL_TRACK_GRAB_OFFSET] = along - thumbPos;
                p[SCROLL_TRACK_DRAGGING] = 1;
                gadgetSetPressed(track, 1);
                return 1;
            }
            // on the trough: one page towards the pointer; reported even at the ends
            int64_t page = along < thumbPos ? -int64_t{p[SCROLL_TRACK_PAGE_SIZE]}
                                            : int64_t{p[SCROLL_TRACK_PAGE_SIZE]};
            scrollTrackSetValue(track, saturate(p[SCROLL_TRACK_VALUE] + page));
            gadgetRedraw(track);
            p[SCROLL_TRACK_DRAGGING] = 0;
            return 1;
        }
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE: {  // the drag goes on off the track, along its axis only
            if (p[SCROLL_TRACK_DRAGGING] != 1) return 0;
            const int32_t before = p[SCROLL_TRACK_VALUE];
            p[SCROLL_TRACK_VALUE_BEFORE_DRAG] = before;  // kept for readers of the slots
            placeThumbAt(track, saturate(int64_t{along} - p[SCROLL_TRACK_GRAB_OFFSET]));
            // a step that changed the value is drawn pressed; either way the track draws once
            if (p[SCROLL_TRACK_VALUE] == before) {
                gadgetRedraw(track);
                return 0;
            }
            gadgetSetPressed(track, 1);  // draws
            return 1;
        }
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            p[SCROLL_TRACK_DRAGGING] = 0;
            gadgetSetPressed(track, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
