// The slider: a thumb on a narrow sunken trough that picks a value from minimum to maximum,
// both included. Dragging the thumb moves the value with it; a press on the trough before or
// after the thumb moves it one page (ten steps) that way; with the keyboard focus, which a
// press takes, the arrow keys move it a step (Left and Up down, Right and Down up), Page Up
// and Page Down a page, Home and End to the minimum and the maximum. It lies across
// (vertical 0, the minimum at the left) or down (the minimum at the top); both run through
// the same code. Every change of the value is reported.
//
// Geometry: along the slider its length (raised to at least SLIDER_THUMB_LENGTH + 2 = 13, and
// cut so that its far edge has a 32-bit coordinate); across it SLIDER_THICKNESS = 20. The
// thumb is SLIDER_THUMB_LENGTH = 11 along and 18 across, one pixel inside the box; its first
// pixel is at thumbPos from the slider's start, 1 .. travel + 1 with travel = length - 13. The
// value and the thumb's place map onto each other as the scroll track's do
// (scrollTrackThumbPosFor, scrollTrackRiseAt), exact in 64 bits, with range = maximum -
// minimum: thumbPos = nearest((value - minimum) / range * travel + 1). The picture, across
// (down: the same with x and y, width and height exchanged):
//   the whole box in faceColour
//   the trough: drawFrame (x + 1, y + 8, length - 2, 4, 1) and inside it (x + 2, y + 9,
//     length - 4, 2) in shadeColour (faceColour, -contrast / 6), the scroll track's shade
//   the thumb: drawThumbFace (x + thumbPos, y + 1, 11, 18, buttonColour, pressed)
//   while focused: widgetDrawFocusMark (x, y, width, height)
// gadgetSetBounds (gui/gadget.h): the length is the new width (down: height), as given, and
// the thumb goes where the value puts it on the new travel; a length below 13 leaves the thumb
// at 1, cut at the slider's end.
//
// Slot layout:
//   params[SLIDER_MINIMUM]      the smallest value
//   params[SLIDER_MAXIMUM]      the largest value; never below the minimum
//   params[SLIDER_VALUE]        minimum .. maximum
//   params[SLIDER_STEP]         what an arrow key moves; at least 1 (a page is 10 steps)
//   params[SLIDER_VERTICAL]     1: top to bottom; 0: left to right
//   params[SLIDER_THUMB_POS]    the thumb's first pixel from the slider's start
//   params[SLIDER_GRAB_OFFSET]  where in the thumb the drag took hold, in pixels
//   params[SLIDER_FOCUSED]      1 from taking the keyboard focus to EVENT_BLUR: the focus mark
//   params[SLIDER_REPORT]       1 while a change the press made waits to be reported
//   pressed                     1 while the thumb is dragged: drawn darker
//   images[IMAGE_BACKGROUND]    the saved background
//
// Events (sliderEvent):
//   EVENT_PRESS                 on the thumb: the drag begins; on the trough: a page towards
//                               the pointer; focused. -1: takes the keyboard focus, so a
//                               change of the page is reported with the next event instead
//   EVENT_HOLD_INSIDE, _OUTSIDE while dragging the thumb follows the pointer along the slider
//                               (also off it) and the value follows the thumb (a thumb with no
//                               travel keeps the value); 1 when the value changed (or a
//                               press's change waited), else 0
//   EVENT_CLICK, _RELEASE_OUTSIDE  the drag ends, the thumb is put where the value puts it; 1
//                               only for a press's change that waited, else 0
//   EVENT_KEY                   the keys above; 1 when the value changed, else 0
//   EVENT_WHEEL                 (desktop mode, gui/dispatch.h) a step for each step of the
//                               wheel, turned away from the user towards the minimum as Up
//                               moves it; 1 when the value changed, else 0
//   EVENT_FOCUS                 drawn focused; -1: takes the focus
//   EVENT_BLUR                  the focus mark goes; 0
//
//   Constants   SliderSlot, SLIDER_THICKNESS, SLIDER_THUMB_LENGTH, SLIDER_PAGE_STEPS
//   Make        SLIDER_KIND, sliderCreate
//   Value       sliderGetValue, sliderSetValue, sliderSetRange
//   Handlers    sliderDraw (also onChange), sliderEvent
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum SliderSlot : int32_t {
    SLIDER_MINIMUM = 0,
    SLIDER_MAXIMUM = 1,
    SLIDER_VALUE = 2,
    SLIDER_STEP = 3,
    SLIDER_VERTICAL = 4,
    SLIDER_THUMB_POS = 5,
    SLIDER_GRAB_OFFSET = 6,
    SLIDER_FOCUSED = 7,
    SLIDER_REPORT = 8,
};

constexpr int32_t SLIDER_THICKNESS = 20;     // across the slider, in pixels
constexpr int32_t SLIDER_THUMB_LENGTH = 11;  // the thumb along it
constexpr int32_t SLIDER_PAGE_STEPS = 10;    // the steps of a page

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind SLIDER_KIND;  // "slider"; every function below expects one

// A hidden, registered slider at (x, y), length pixels along; a maximum below the minimum is
// raised to it, the value pulled into the range, a step below 1 made 1. Not drawn; null when
// memory runs out.
Gadget* sliderCreate(GuiContext* context, int32_t x, int32_t y, int32_t length, int32_t minimum,
                     int32_t maximum, int32_t value, int32_t step, int32_t vertical);

// --- Value (each setter redraws; none reports) ----------------------------------------------

int32_t sliderGetValue(const Gadget* slider);        // minimum .. maximum
void sliderSetValue(Gadget* slider, int32_t value);  // pulled into the range; the thumb follows
// A new range (a maximum below the minimum raised to it); the value pulled into it.
void sliderSetRange(Gadget* slider, int32_t minimum, int32_t maximum);

// --- Handlers -------------------------------------------------------------------------------

void sliderDraw(Gadget* slider);                     // trough, thumb, focus mark, by state
int32_t sliderEvent(Gadget* slider, int32_t event);  // see the table above

}  // namespace bevel
