// The label: a line of static text, left-aligned, centred or right-aligned in its box, in the
// theme's text colour, with or without a sunken frame. It only shows: the pointer passes
// through it to whatever lies under it (widgetRegisterPassThrough), and it takes no keys.
//
// Geometry for a text of n bytes: width = the width asked for, or when that is 0 or less the
// text's own width, 8 * n, and 6 more when framed; height = fontHeight, and 6 more when framed
// (the theme's fontHeight when made). The picture:
//   framed: drawFrame (x, y, width, height, 1) and the face colour inside it; the text area
//     is (x + 3, y + 3), width - 6 wide
//   not framed: the whole box in the face colour; the text area is (x, y), width wide
//   the text cut to the m bytes that fit (area width / 8), in textColour, at the area's left
//     (LABEL_LEFT), at its left + (area width - 8 * m) / 2 (LABEL_CENTRE) or at its right
//     - 8 * m (LABEL_RIGHT); drawn with drawTextAsTyped
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas (the text cut to
// the new area, its background and its mask made anew); its natural size (gadgetNaturalSize) is
// the size above for the width asked and the text as it is now.
//
// Slot layout:
//   caption                    the text (gadgetSetCaption replaces it and redraws)
//   params[LABEL_ALIGN]        a LabelAlign
//   params[LABEL_FRAMED]       1: the sunken frame; 0: none
//   params[LABEL_WIDTH_ASKED]  the width labelCreate was given; 0 or less: the text's own
//   images[IMAGE_BACKGROUND]   the saved background
//   images[IMAGE_SHAPE_MASK]   mask colour all over: the pointer passes through
//
//   Constants   LabelSlot, LabelAlign
//   Make        LABEL_KIND, labelCreate
//   Handlers    labelDraw (also onChange), labelEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum LabelSlot : int32_t {
    LABEL_ALIGN = 0,
    LABEL_FRAMED = 1,
    LABEL_WIDTH_ASKED = 2,
};

// Where the text lies in the label's box.
enum LabelAlign : int32_t {
    LABEL_LEFT = 0,
    LABEL_CENTRE = 1,
    LABEL_RIGHT = 2,  // any other value aligns as LABEL_LEFT
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind LABEL_KIND;  // "label"; every function below expects one

// A hidden, registered label at (x, y) showing text; framed nonzero gives the sunken frame.
// Not drawn; null when memory runs out (nothing is left behind).
Gadget* labelCreate(GuiContext* context, int32_t x, int32_t y, int32_t width,
                    const std::string& text, int32_t align, int32_t framed);

// --- Handlers -------------------------------------------------------------------------------

void labelDraw(Gadget* label);                     // face, frame, text, by state
int32_t labelEvent(Gadget* label, int32_t event);  // nothing: returns 0 (it is never hit)

}  // namespace bevel
