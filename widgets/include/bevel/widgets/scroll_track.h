// The scroll track: a 15-pixel-thick sunken trough with a movable thumb, the middle part of a
// scroll bar (widgets/scroll_bar.h). It holds a value from minimum to minimum + range and
// knows how many items are visible at once (pageSize), which sets the thumb's length and the
// step of a page jump. A press on the trough before or after the thumb jumps a page; a press
// on the thumb drags it, and the value follows the thumb. It lies across (vertical 0) or
// down (vertical nonzero); both run through the same code.
//
// Along the track, length is height (vertical) or width (across); the other side is 15. The
// trough inside the one-pixel border is length - 2 long, and the thumb can travel
// travel = length - 2 - thumbLength pixels. Positions along the track count from its x or y.
//
// Slot layout:
//   params[SCROLL_TRACK_MINIMUM]            smallest value
//   params[SCROLL_TRACK_MAXIMUM]            largest item number; never below minimum
//   params[SCROLL_TRACK_THUMB_POS]          the thumb's first pixel; 1 = just inside the
//                                           border, at most length - 1 - thumbLength
//   params[SCROLL_TRACK_GRAB_OFFSET]        where in the thumb the drag took hold, in pixels
//   params[SCROLL_TRACK_DRAGGING]           1 while the thumb is dragged, else 0
//   params[SCROLL_TRACK_VERTICAL]           nonzero: top to bottom; 0: left to right
//   params[SCROLL_TRACK_THUMB_LENGTH]       the thumb's length in pixels, at most length - 2
//   params[SCROLL_TRACK_PAGE_SIZE]          items visible at once; the page-jump step
//   params[SCROLL_TRACK_RANGE]              maximum - pageSize + 1 - minimum: how far value
//                                           can rise above minimum; 0 or less when all fits
//   params[SCROLL_TRACK_VALUE_BEFORE_DRAG]  value before the latest drag step
//   params[SCROLL_TRACK_VALUE]              minimum .. minimum + range (minimum if range < 1)
//   pressed                                 1 while the thumb is held: drawn darker
//   images[IMAGE_BACKGROUND]                the saved background
//
// Rounding is to the nearest integer, halves to the even neighbour, of the exact quotient;
// the products behind it are taken in 64 bits, so long lists and long tracks stay exact.
//
// gadgetSetBounds (gui/gadget.h): the new length along the track (any thickness across it);
// the thumb's length and place are computed for it as for a track made that long, the value
// and the range kept.
//
//   Constants   ScrollTrackSlot, SCROLL_TRACK_THICKNESS
//   Make        SCROLL_TRACK_KIND, scrollTrackCreate
//   Value       scrollTrackGetValue, scrollTrackSetValue, scrollTrackSetRange,
//               scrollTrackSetPageSize, scrollTrackMoveThumb, scrollTrackGetLastVisible
//   Mapping     scrollTrackThumbPosFor, scrollTrackRiseAt (shared with widgets/slider.h)
//   Handlers    scrollTrackDraw, scrollTrackEvent (onChange is gadgetIgnore)
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum ScrollTrackSlot : int32_t {
    SCROLL_TRACK_MINIMUM = 0,
    SCROLL_TRACK_MAXIMUM = 1,
    SCROLL_TRACK_THUMB_POS = 2,
    SCROLL_TRACK_GRAB_OFFSET = 3,
    SCROLL_TRACK_DRAGGING = 4,
    SCROLL_TRACK_VERTICAL = 5,
    SCROLL_TRACK_THUMB_LENGTH = 6,
    SCROLL_TRACK_PAGE_SIZE = 7,
    SCROLL_TRACK_RANGE = 8,
    SCROLL_TRACK_VALUE_BEFORE_DRAG = 14,
    SCROLL_TRACK_VALUE = 15,
};

constexpr int32_t SCROLL_TRACK_THICKNESS = 15;  // across the track, in pixels

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind SCROLL_TRACK_KIND;  // "scroll track"; every function below expects one

// A hidden, registered track at (x, y), length pixels along; maximum is raised to minimum and
// value pulled into its range. Not drawn; null when memory runs out.
Gadget* scrollTrackCreate(GuiContext* context, int32_t x, int32_t y, int32_t length,
                          int32_t minimum, int32_t maximum, int32_t value, int32_t pageSize,
                          int32_t vertical);

// --- Value (only scrollTrackMoveThumb redraws) ----------------------------------------------

int32_t scrollTrackGetValue(const Gadget* track);        // the current value
void scrollTrackSetValue(Gadget* track, int32_t value);  // clamps, stores, places the thumb
// New minimum and maximum, and pageSize unless it is 0 or less; the value is clamped into the
// new range, and the thumb's length and place recomputed.
void scrollTrackSetRange(Gadget* track, int32_t minimum, int32_t maximum, int32_t pageSize);
// scrollTrackSetRange with the minimum and maximum kept and a new pageSize (below 1: 1).
void scrollTrackSetPageSize(Gadget* track, int32_t pageSize);
// Puts the thumb's first pixel at position (clamped to 1 .. length - 1 - thumbLength), derives
// the value from it (minimum when the thumb cannot move) and redraws.
void scrollTrackMoveThumb(Gadget* track, int32_t position);
int32_t scrollTrackGetLastVisible(const Gadget* track);  // value + pageSize - 1

// --- Mapping: between a value and the thumb's place, exact in 64 bits -----------------------

// The thumb position (from 1) for a value risen above the minimum, on a track whose value can
// rise range above it and whose thumb travels `travel` pixels: nearest(risen / range * travel
// + 1); 1 when range is below 1. Exact while risen * travel and the range fit in 63 bits.
int64_t scrollTrackThumbPosFor(int64_t risen, int64_t range, int64_t travel);
// How far above the minimum the value of a thumb at position (from 1) stands:
// nearest((position - 1) * range / travel); 0 when range or travel is below 1.
int64_t scrollTrackRiseAt(int64_t position, int64_t range, int64_t travel);

// --- Handlers -------------------------------------------------------------------------------

void scrollTrackDraw(Gadget* track);  // frame, darker trough, thumb face, by state
// Press on the thumb starts a drag; press before or after it jumps a page (1 either way).
// Hold, inside or out, while dragging: the thumb follows the pointer along the track; 1 when
// the value changed. Release: the drag ends, drawn unpressed; 0. Never takes the focus.
int32_t scrollTrackEvent(Gadget* track, int32_t event);

}  // namespace bevel
