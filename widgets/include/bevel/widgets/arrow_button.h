// The arrow button: a bevelled push button with a triangle pointing left, right, up or down,
// that fires on the press and, while it stays held, again after 0.8 s and then every 0.05 s.
// The scroll bar (widgets/scroll_bar.h) puts one at each end. The small arrow button is the
// same gadget at 10 x 9 pixels with a smaller triangle.
//
// Sizes (width x height):   ARROW_LEFT, ARROW_RIGHT   ARROW_UP, ARROW_DOWN
//   arrow button                  16 x 15                  15 x 16
//   small arrow button            10 x 9                    9 x 10
// Any other direction gets the up/down size and draws no triangle. The triangle (size n = 4,
// or 2 for the small one: n + 1 pixels deep along its direction, 2n + 1 across) lies in the
// middle of the box, at (length - n - 1) / 2 along it and (breadth - 2n - 1) / 2 across it,
// rounded down: 5 and 3, or 3 and 2, at the sizes above. gadgetSetBounds (gui/gadget.h) gives
// a button any size, the triangle in the middle of the new box.
//
// Slot layout:
//   params[ARROW_BUTTON_DIRECTION]     where the triangle points: ARROW_LEFT .. ARROW_DOWN
//   params[ARROW_BUTTON_REPEAT_PHASE]  REPEAT_IDLE, REPEAT_WAITING (for the first repeat) or
//                                      REPEAT_REPEATING
//   pressed                            1 from the press to the release: drawn sunken, the
//                                      triangle moved one pixel the way it points
//   images[IMAGE_BACKGROUND]           the saved background
// Every other field stays zero, empty or null.
//
// The repeat timing rests on one stamp shared by all arrow buttons (only one can be held at
// a time): the timerSeconds() at which the current hold began or the last repeat fired.
//
//   Constants   ArrowButtonSlot, RepeatPhase, ARROW_REPEAT_DELAY, ARROW_REPEAT_INTERVAL
//   Make        ARROW_BUTTON_KIND, SMALL_ARROW_BUTTON_KIND, arrowButtonCreate,
//               smallArrowButtonCreate
//   Handlers    arrowButtonDraw, smallArrowButtonDraw, arrowButtonEvent
#pragma once

#include <cstdint>

#include <bevel/draw/glyphs.h>
#include <bevel/gui/gadget.h>

namespace bevel {

enum ArrowButtonSlot : int32_t {
    ARROW_BUTTON_DIRECTION = 0,
    ARROW_BUTTON_REPEAT_PHASE = 1,
};

// Where a held arrow button is in its repeat.
enum RepeatPhase : int32_t {
    REPEAT_IDLE = 0,       // not held, or the press has had no hold event yet
    REPEAT_WAITING = 1,    // held: waiting for the first repeat
    REPEAT_REPEATING = 2,  // held past the first delay: firing at the fast rate
};

constexpr double ARROW_REPEAT_DELAY = 0.8;      // seconds from the first hold to the first repeat
constexpr double ARROW_REPEAT_INTERVAL = 0.05;  // seconds between later repeats

// --- Make (hidden, registered, not drawn; null when memory runs out) ------------------------

extern const GadgetKind ARROW_BUTTON_KIND;        // "arrow button"
extern const GadgetKind SMALL_ARROW_BUTTON_KIND;  // "small arrow button"; the event takes both

// An arrow button at (x, y) pointing the direction (ArrowDirection), sized as the table above.
Gadget* arrowButtonCreate(GuiContext* context, int32_t x, int32_t y, int32_t direction);
Gadget* smallArrowButtonCreate(GuiContext* context, int32_t x, int32_t y, int32_t direction);

// --- Handlers -------------------------------------------------------------------------------

void arrowButtonDraw(Gadget* button);       // sunken frame, shaded face, size-4 triangle, by state
void smallArrowButtonDraw(Gadget* button);  // the same with the size-2 triangle
// Press: drawn pressed, returns 1. Hold inside: returns 1 when a repeat is due. Release
// (inside or out): phase back to idle, drawn raised. Everything else: 0. Never takes the focus.
int32_t arrowButtonEvent(Gadget* button, int32_t event);

}  // namespace bevel
