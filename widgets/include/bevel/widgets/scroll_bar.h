// The scroll bar: an arrow button at each end and a scroll track between them, in a child
// context of its own. Each fire of an arrow (the press and every repeat) moves the value by
// one, a press on the trough by a page, a drag wherever the thumb goes; the bar reports a
// change (result 1) only when the value really moved. It lies across (vertical 0) or down.
//
// Layout for a bar of length pixels at (x, y), all in screen pixels:
//                      vertical (15 x length)          across (length x 15)
//   first arrow        ARROW_UP at (x, y)              ARROW_LEFT at (x, y)
//   track              (x, y + 16), length - 32        (x + 16, y), length - 32
//   second arrow       ARROW_DOWN at (x, y + len - 16) ARROW_RIGHT at (x + len - 16, y)
// gadgetSetBounds (gui/gadget.h): the bar takes any length and thickness, its parts the same
// places for the new length; a bar shorter than 32 has arrows length / 2 long (rounded down)
// and the track the rest.
//
// Slot layout:
//   params[SCROLL_BAR_POSITION]           the value as the bar last read it from its track
//                                         (the constructor's value at first)
//   params[SCROLL_BAR_PREVIOUS_POSITION]  position at the start of the event being handled
//   params[SCROLL_BAR_VERTICAL]           1: down; 0: across
//   childContext                          owns the three parts
//   children[SCROLL_BAR_FIRST_ARROW]      ARROW_UP or ARROW_LEFT
//   children[SCROLL_BAR_TRACK]            the scroll track, which holds the value
//   children[SCROLL_BAR_SECOND_ARROW]     ARROW_DOWN or ARROW_RIGHT
//   images[IMAGE_BACKGROUND]              the saved background (the bar itself never draws:
//                                         its parts do, as the state setters reach them)
//
// The setters work on the track alone and redraw it; position catches up at the next event
// in which a part reports a change. So the result compares with the value last read: after a
// setter, an arrow's step may report more than one step, or nothing when it steps back to
// exactly that value; the thumb is drawn where the value is either way.
//
//   Constants   ScrollBarSlot, ScrollBarChild, SCROLL_BAR_ARROW_LENGTH
//   Make        SCROLL_BAR_KIND, scrollBarCreate
//   Value       scrollBarGetValue, scrollBarSetValue, scrollBarSetRange,
//               scrollBarSetRangeAndValue, scrollBarSetPageSize
//   Handlers    scrollBarEvent, scrollBarTurnWheel (onDraw and onChange are gadgetIgnore)
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum ScrollBarSlot : int32_t {
    SCROLL_BAR_POSITION = 0,
    SCROLL_BAR_PREVIOUS_POSITION = 1,
    SCROLL_BAR_VERTICAL = 2,
};

enum ScrollBarChild : int32_t {
    SCROLL_BAR_FIRST_ARROW = 0,
    SCROLL_BAR_TRACK = 1,
    SCROLL_BAR_SECOND_ARROW = 2,
};

constexpr int32_t SCROLL_BAR_ARROW_LENGTH = 16;  // each arrow's extent along the bar

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind SCROLL_BAR_KIND;  // "scroll bar"; every function below expects one

// A hidden, registered bar; minimum, maximum, value and pageSize go to the track unchanged.
// Not drawn; null when memory runs out (nothing is left behind).
Gadget* scrollBarCreate(GuiContext* context, int32_t x, int32_t y, int32_t length, int32_t minimum,
                        int32_t maximum, int32_t value, int32_t pageSize, int32_t vertical);

// --- Value ----------------------------------------------------------------------------------

int32_t scrollBarGetValue(const Gadget* bar);  // the track's value
// The track's value (clamped); the track is redrawn when that moved its value or thumb.
void scrollBarSetValue(Gadget* bar, int32_t value);
// New minimum and maximum for the track, its page size kept; redrawn.
void scrollBarSetRange(Gadget* bar, int32_t minimum, int32_t maximum);
// The same, then the track's value (clamped); redrawn once.
void scrollBarSetRangeAndValue(Gadget* bar, int32_t minimum, int32_t maximum, int32_t value);
// The track's page size (below 1: 1), its range kept and its value clamped; not drawn, so a
// kind's boundsChanged may call it.
void scrollBarSetPageSize(Gadget* bar, int32_t pageSize);

// --- Handlers -------------------------------------------------------------------------------

// Mouse events go on to the parts through one nested poll of the child context; returns 1
// when the value moved, else 0 (also at the ends, and for keys, blur and no event). The wheel
// (sent in desktop mode, gui/dispatch.h) goes to scrollBarTurnWheel.
int32_t scrollBarEvent(Gadget* bar, int32_t event);
// The context's wheel steps as WHEEL_LINES values each, away from the user towards the
// minimum; redraws the track and returns 1 when the value moved, else 0.
int32_t scrollBarTurnWheel(Gadget* bar);

}  // namespace bevel
