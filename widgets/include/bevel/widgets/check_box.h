// The check box: a small sunken box that holds a tick or not, with its caption beside it. A
// release of the left button on it, or Space while it has the keyboard focus, turns the tick
// on or off and reports a change; a press takes the focus.
//
// Geometry for a caption of n bytes (the row of widgets/choice_row.h): width = 8 * n + 20,
// height = the larger of fontHeight + 4 and 12. The picture, with by = y + (height - 12) / 2:
//   the whole box in faceColour
//   drawFrame (x, by, 12, 12, 1) and inside it a 10 x 10 face at (x + 1, by + 1): fieldColour,
//     or faceColour while pressed
//   the tick, when the value is 1: drawCheckMark (x + 2, by + 2, textColour)
//   the caption at (x + 18, y + (height - fontHeight) / 2) in textColour, cut to the width
//   while focused: widgetDrawFocusMark (x + 16, y, 8 * n + 4, height)
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas; its natural
// size (gadgetNaturalSize) is the size above for its caption as it is now.
//
// Slot layout:
//   caption                     the text beside the box (gadgetSetCaption redraws it)
//   params[CHECK_BOX_VALUE]     1: ticked; 0: not
//   params[CHECK_BOX_FOCUSED]   1 from taking the keyboard focus to EVENT_BLUR: the focus mark
//   pressed                     1 while the left button is held on it: the grey face
//   images[IMAGE_BACKGROUND]    the saved background
//
// Events (checkBoxEvent):
//   EVENT_PRESS                 drawn pressed and focused; -1: takes the keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE pressed while the pointer is on it, not while it is off; 0
//   EVENT_CLICK                 the value turns over, drawn; 1: reported
//   EVENT_RELEASE_OUTSIDE       drawn unpressed, the value stays; 0
//   EVENT_KEY                   Space: the value turns over, drawn; 1. Any other key: 0
//   EVENT_FOCUS                 drawn focused; -1: takes the focus
//   EVENT_BLUR                  the focus mark goes; 0
//
//   Constants   CheckBoxSlot
//   Make        CHECK_BOX_KIND, checkBoxCreate
//   Value       checkBoxGetValue, checkBoxSetValue
//   Handlers    checkBoxDraw (also onChange), checkBoxEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum CheckBoxSlot : int32_t {
    CHECK_BOX_VALUE = 0,
    CHECK_BOX_FOCUSED = 1,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind CHECK_BOX_KIND;  // "check box"; every function below expects one

// A hidden, registered check box at (x, y), ticked when value is nonzero; not drawn. Null
// when memory runs out (nothing is left behind).
Gadget* checkBoxCreate(GuiContext* context, int32_t x, int32_t y, const std::string& caption,
                       int32_t value);

// --- Value ----------------------------------------------------------------------------------

int32_t checkBoxGetValue(const Gadget* box);        // 1 ticked, 0 not
void checkBoxSetValue(Gadget* box, int32_t value);  // nonzero ticks it; redrawn, not reported

// --- Handlers -------------------------------------------------------------------------------

void checkBoxDraw(Gadget* box);                     // box, tick, caption, focus mark, by state
int32_t checkBoxEvent(Gadget* box, int32_t event);  // see the table above

}  // namespace bevel
