// The group box: an etched frame with a caption on its top edge, drawn behind a group of
// gadgets to show that they belong together. It only shows: the pointer passes through it to
// the gadgets inside (widgetRegisterPassThrough), so they may be made after it, and it takes
// no keys. Activate it before the gadgets inside, so that they are drawn over its face.
//
// Geometry: width x height as asked (below 0: 0); the box covers the caption's row too. The
// picture, with g = fontHeight / 2 (the theme's, when drawn):
//   drawGroupBox (x, y + g, width, height - g, caption) with the caption cut to the m bytes
//     that fit, m = (width - 11) / 8, and its German letters in the font's code page
//     (textToFontCodePage): the groove's top edge runs through the middle of the caption,
//     whose face-coloured patch starts at the box's top row y
//   nothing while width or height - g is below 4
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas, its background
// and mask made anew.
//
// Slot layout:
//   caption                    the caption (gadgetSetCaption replaces it and redraws)
//   images[IMAGE_BACKGROUND]   the saved background
//   images[IMAGE_SHAPE_MASK]   mask colour all over: the pointer passes through
//
//   Make        GROUP_BOX_KIND, groupBoxCreate
//   Handlers    groupBoxDraw (also onChange), groupBoxEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

extern const GadgetKind GROUP_BOX_KIND;  // "group box"; every function below expects one

// A hidden, registered group box at (x, y), width x height, with caption (may be empty);
// not drawn. Null when memory runs out (nothing is left behind).
Gadget* groupBoxCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                       const std::string& caption);

void groupBoxDraw(Gadget* box);                     // the groove, face and caption, by state
int32_t groupBoxEvent(Gadget* box, int32_t event);  // nothing: returns 0 (it is never hit)

}  // namespace bevel
