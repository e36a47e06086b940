// The separator: a groove of a dark and a light line that parts one group of gadgets from the
// next, across or down. It only shows: the pointer passes through it
// (widgetRegisterPassThrough), and it takes no keys.
//
// Geometry for a length (below 0: 0): across, length x 2; down, 2 x length. The picture:
//   SEPARATOR_ACROSS   drawSeparator (x, y, length, 0): S(F, -c) over S(F, c/2)
//   SEPARATOR_DOWN     drawSeparator (x, y, length, 1): S(F, -c) left of S(F, c/2)
//   SEPARATOR_ETCHED   drawEtchedLine (x, y, length): S(F, -c) over S(F, c); nothing for a
//                      length of 0
// gadgetSetBounds (gui/gadget.h): the length is the new width (down: height), the thickness
// whatever the box has; its background and mask are made anew.
//
// Slot layout:
//   params[SEPARATOR_STYLE]    a SeparatorStyle (any other value is made SEPARATOR_ACROSS)
//   images[IMAGE_BACKGROUND]   the saved background
//   images[IMAGE_SHAPE_MASK]   mask colour all over: the pointer passes through
//
//   Constants   SeparatorSlot, SeparatorStyle
//   Make        SEPARATOR_KIND, separatorCreate
//   Handlers    separatorDraw (also onChange), separatorEvent
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum SeparatorSlot : int32_t {
    SEPARATOR_STYLE = 0,
};

// Which way the groove runs, and how deep.
enum SeparatorStyle : int32_t {
    SEPARATOR_ACROSS = 0,  // left to right, the light line below
    SEPARATOR_DOWN = 1,    // top to bottom, the light line to the right
    SEPARATOR_ETCHED = 2,  // left to right, at the full contrast of drawEtchedLine
};

extern const GadgetKind SEPARATOR_KIND;  // "separator"; every function below expects one

// A hidden, registered separator at (x, y), length pixels long; not drawn. Null when memory
// runs out (nothing is left behind).
Gadget* separatorCreate(GuiContext* context, int32_t x, int32_t y, int32_t length, int32_t style);

void separatorDraw(Gadget* separator);                     // the two lines, by state
int32_t separatorEvent(Gadget* separator, int32_t event);  // nothing: returns 0 (never hit)

}  // namespace bevel
