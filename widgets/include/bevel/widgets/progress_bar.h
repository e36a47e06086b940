// The progress bar: a framed text box (fieldColour) filled from the left with a gradient in the
// selection colour as far as value / maximum, optionally with the percentage written in the middle.
// It only shows: the pointer passes through it (widgetRegisterPassThrough), and it takes no keys.
//
// Geometry: width as asked (at least 2, the frame), height = fontHeight + 6 (the theme's when
// made). With inner = width - 2 and the value clamped to 0 .. maximum:
//   filled = floor(inner * value / maximum), exact in 64 bits; 0 while maximum is 0
//   percent = floor(100 * value / maximum); 0 while maximum is 0
// The picture:
//   textBoxDrawFrame: drawFrame (x, y, width, height, 1) and the field face inside
//   when filled is 1 or more: fillGradient (x + 1, y + 1, filled, height - 2, selectionColour)
//   with showPercent, the percentage and "%" (n bytes, while they fit in width - 6) in
//     textColour at (x + (width - 8 * n) / 2, y + 3)
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas, its background
// and mask made anew.
//
// Slot layout:
//   params[PROGRESS_BAR_MAXIMUM]       what a full bar stands for; never below 0
//   params[PROGRESS_BAR_VALUE]         0 .. maximum
//   params[PROGRESS_BAR_SHOW_PERCENT]  1: the percentage is written; 0: not
//   images[IMAGE_BACKGROUND]           the saved background
//   images[IMAGE_SHAPE_MASK]           mask colour all over: the pointer passes through
//
//   Constants   ProgressBarSlot
//   Make        PROGRESS_BAR_KIND, progressBarCreate
//   Value       progressBarGetValue, progressBarSetValue, progressBarSetMaximum,
//               progressBarFilledWidth
//   Handlers    progressBarDraw (also onChange), progressBarEvent
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum ProgressBarSlot : int32_t {
    PROGRESS_BAR_MAXIMUM = 0,
    PROGRESS_BAR_VALUE = 1,
    PROGRESS_BAR_SHOW_PERCENT = 2,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind PROGRESS_BAR_KIND;  // "progress bar"; every function below expects one

// A hidden, registered bar at (x, y), width wide; a maximum below 0 is made 0 and the value
// pulled into 0 .. maximum. Not drawn; null when memory runs out (nothing is left behind).
Gadget* progressBarCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t maximum,
                          int32_t value, int32_t showPercent);

// --- Value (each setter redraws) ------------------------------------------------------------

int32_t progressBarGetValue(const Gadget* bar);            // 0 .. maximum
void progressBarSetValue(Gadget* bar, int32_t value);      // pulled into 0 .. maximum
void progressBarSetMaximum(Gadget* bar, int32_t maximum);  // below 0 made 0; the value clamped
int32_t progressBarFilledWidth(const Gadget* bar);         // filled, by the formula above

// --- Handlers -------------------------------------------------------------------------------

void progressBarDraw(Gadget* bar);                     // frame, fill, percentage, by state
int32_t progressBarEvent(Gadget* bar, int32_t event);  // nothing: returns 0 (it is never hit)

}  // namespace bevel
