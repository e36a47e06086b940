// The row that a check box and each option of a radio group are drawn in: a 12 x 12 mark at
// its left, vertically centred, and the caption beside it, with the focus mark around the
// caption while the gadget has the keyboard focus.
//
// Geometry of a row at (x, y) for a caption of n bytes, fontHeight from the theme when made:
//   height = the larger of fontHeight + 4 and 12; width = 8 * n + 20
//   the mark's 12 x 12 box at (x, y + (height - 12) / 2)
//   the caption at (x + 18, y + (height - fontHeight) / 2), in textColour
//   the focus mark: widgetDrawFocusMark (x + 16, y, 8 * n + 4, height)
//
//   Constants   CHOICE_MARK_SIZE
//   Geometry    choiceRowHeight, choiceRowWidth, choiceRowMarkY
//   Drawing     choiceRowDrawFace, choiceRowDrawCaption, choiceRowMarkFace
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

constexpr int32_t CHOICE_MARK_SIZE = 12;  // the box of the tick or the ring

// --- Geometry -------------------------------------------------------------------------------

int32_t choiceRowHeight();                             // max(fontHeight + 4, 12)
int32_t choiceRowWidth(int64_t captionLength);         // 8 * n + 20, cut to 32 bits
int32_t choiceRowMarkY(int32_t rowY, int32_t height);  // rowY + (height - 12) / 2

// --- Drawing --------------------------------------------------------------------------------

// The gadget's whole box in the face colour, so nothing of an old picture stays.
void choiceRowDrawFace(const Gadget* gadget);
// The caption of a row at (x, rowY), cut to the cells that fit in width, and, when focused,
// the focus mark around it (around the caption as shown).
void choiceRowDrawCaption(int32_t x, int32_t rowY, int32_t width, int32_t height,
                          const std::string& caption, bool focused);
// The face inside the mark: the theme's fieldColour, or faceColour while the mark is pressed.
Colour choiceRowMarkFace(bool pressed);

}  // namespace bevel
