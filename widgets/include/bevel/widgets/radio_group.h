// The radio group: a column of options, each a sunken ring with its caption beside it, of
// which at most one is chosen (none only until the first choice): the chosen one shows a ball
// in its ring. A release of the left button on an option chooses it; a press takes the
// keyboard focus, and with the focus the arrow keys move the choice to the option above or
// below (Up and Left, Down and Right; no wrapping), Home and End to the first and the last,
// and Space chooses the option with the focus mark. A choice that changes is reported.
// Options count from 1; 0 means none is chosen.
//
// Geometry for k options whose widest caption has n bytes (each option a row of
// widgets/choice_row.h, row height r = the larger of fontHeight + 4 and 12, from the theme
// when made): width = 8 * n + 20, height = k * r. Option i (from 1) has its row at
// (x, y + (i - 1) * r). The picture: the whole box in faceColour; then in each row, with
// ry = the row's top + (r - 12) / 2:
//   the ring's inside filled in fieldColour, or faceColour while it is pressed; drawRing (x, ry)
//   the chosen option: drawBall (x + 2, ry + 2, selectionColour)
//   the caption at (x + 18, row top + (r - fontHeight) / 2) in textColour
//   while focused, around the chosen option's caption (the first's while none is chosen):
//     widgetDrawFocusMark (x + 16, row top, 8 * its length + 4, r)
// gadgetSetBounds (gui/gadget.h) gives it any size, the rows r high from its top as above.
//
// Slot layout:
//   textBuffer, ownsTextBuffer 1   the captions, one line per option, in order; made by the
//                                  constructor (the options are fixed when it is made)
//   params[RADIO_GROUP_CHOSEN]     the chosen option, 0 = none
//   params[RADIO_GROUP_OPTIONS]    how many options there are (k)
//   params[RADIO_GROUP_ROW_HEIGHT] r
//   params[RADIO_GROUP_PRESSED_OPTION]  the option the left button went down on, 0 = none
//   params[RADIO_GROUP_FOCUSED]    1 from taking the keyboard focus to EVENT_BLUR
//   pressed                        1 while the left button is held on the option it went down
//                                  on: that ring's face is grey
//   images[IMAGE_BACKGROUND]       the saved background
//
// Events (radioGroupEvent):
//   EVENT_PRESS                 the option under the pointer drawn pressed, the group focused;
//                               -1: takes the keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE pressed while the pointer is on that option, not elsewhere; 0
//   EVENT_CLICK                 on the option the press went down on: chosen, drawn; 1 when
//                               the choice changed, else 0
//   EVENT_RELEASE_OUTSIDE       drawn unpressed; 0
//   EVENT_KEY                   the keys above; 1 when the choice changed, else 0
//   EVENT_FOCUS                 drawn focused; -1: takes the focus
//   EVENT_BLUR                  the focus mark goes; 0
//
//   Constants   RadioGroupSlot
//   Make        RADIO_GROUP_KIND, radioGroupCreate
//   Value       radioGroupGetValue, radioGroupSetValue, radioGroupOptionAt
//   Handlers    radioGroupDraw (also onChange), radioGroupEvent
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

enum RadioGroupSlot : int32_t {
    RADIO_GROUP_CHOSEN = 0,
    RADIO_GROUP_OPTIONS = 1,
    RADIO_GROUP_ROW_HEIGHT = 2,
    RADIO_GROUP_PRESSED_OPTION = 3,
    RADIO_GROUP_FOCUSED = 4,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind RADIO_GROUP_KIND;  // "radio group"; every function below expects one

// A hidden, registered group at (x, y) with one option per caption, option chosen (clamped to
// 0 .. the number of options, 0 for none); not drawn. Null when memory runs out for the
// gadget, its buffer or any caption's line (nothing is left behind).
Gadget* radioGroupCreate(GuiContext* context, int32_t x, int32_t y,
                         const std::vector<std::string>& captions, int32_t chosen);

// --- Value ----------------------------------------------------------------------------------

int32_t radioGroupGetValue(const Gadget* group);  // the chosen option, 0 = none
// Chooses the option (clamped to 0 .. the number of options; 0 chooses none); redrawn, not
// reported.
void radioGroupSetValue(Gadget* group, int32_t option);
// The option whose row holds window row mouseY, 0 above and below the options.
int32_t radioGroupOptionAt(const Gadget* group, int32_t mouseY);

// --- Handlers -------------------------------------------------------------------------------

void radioGroupDraw(Gadget* group);                     // rings, ball, captions, focus mark
int32_t radioGroupEvent(Gadget* group, int32_t event);  // see the table above

}  // namespace bevel
