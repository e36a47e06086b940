// The spin box: an integer text field with two small arrow buttons beside it, in a child
// context of its own, holding a value from minimum to maximum, both included. The arrows step
// the value by one on the press and, held, again after 0.8 s and then every 0.05 s (the arrow
// button's repeat); typing goes through the field's integer filter. A press anywhere on it
// takes the keyboard focus; with the focus Up and Down step the value, Enter sets the text
// to the value, and every other key edits the text as in the text field. Each change of the
// value is reported.
//
// The value and the text: while the text holds a number (an optional "-" and digits), the
// value is that number pulled into the range, from the key that made it on; a text without
// one ("", "-") leaves the value as it was. The text itself is rewritten to the value (in
// decimal) by the arrows, Up and Down, Enter, the loss of the focus and the setters, so
// typing an out-of-range number shows it until the input ends.
//
// Geometry for columns (cut as a text box's, widgets/text_box.h): the field is a framed text
// box of one row at (x, y), columns * 8 + 6 by fontHeight + 6; the arrows are small arrow
// buttons (9 x 10) at (x + columns * 8 + 6, y) pointing up and at (x + columns * 8 + 6,
// y + fontHeight - 4) pointing down. The spin box covers both: width = columns * 8 + 15,
// height = fontHeight + 6. Its parts draw themselves (widgets/text_field.h,
// widgets/arrow_button.h); while the spin box has the focus the field shows its bar cursor.
// gadgetSetBounds (gui/gadget.h): the columns that fit the new box beside the arrows
// (textBoxFit with 9 more across) in one row, the size above for them, the parts in the same
// places (the down arrow at the bottom: y + height - 10).
//
// Slot layout:
//   params[SPIN_BOX_MINIMUM]    the smallest value
//   params[SPIN_BOX_MAXIMUM]    the largest value; never below the minimum
//   params[SPIN_BOX_VALUE]      minimum .. maximum
//   params[SPIN_BOX_FOCUSED]    1 from taking the keyboard focus to EVENT_BLUR
//   params[SPIN_BOX_REPORT]     1 while a change the press made waits to be reported
//   childContext                holds the three parts; it keeps no focus gadget of its own
//   children[SPIN_BOX_FIELD]    the text field (FILTER_INTEGER, cursor at the end, Enter keeps
//                               the focus)
//   children[SPIN_BOX_UP]       the small arrow button pointing up: one more
//   children[SPIN_BOX_DOWN]     the small arrow button pointing down: one less
//   textBuffer, ownsTextBuffer 0  the field's buffer, shared
//   images[IMAGE_BACKGROUND]    the saved background
//
// Events (spinBoxEvent): the mouse events go on to the parts through one nested poll of the
// child context.
//   EVENT_PRESS                 the part under the pointer gets it (an arrow steps, the field
//                               puts its cursor there); focused. -1: takes the keyboard focus,
//                               so an arrow's step is reported with the next event instead
//   EVENT_HOLD_*, EVENT_CLICK, EVENT_RELEASE_OUTSIDE  1 when a repeat of the held arrow changed
//                               the value (or a press's change waited), else 0
//   EVENT_KEY                   Up, Down, Enter: as above; any other key goes on to the field;
//                               1 when the value changed, else 0 (so an Enter that changes
//                               nothing is left to the context's default button,
//                               pushButtonDefault)
//   EVENT_FOCUS                 the cursor shows; -1: takes the focus
//   EVENT_BLUR                  the text is rewritten to the value, the cursor hides; 0
//
//   Constants   SpinBoxSlot, SpinBoxChild
//   Make        SPIN_BOX_KIND, spinBoxCreate
//   Value       spinBoxGetValue, spinBoxSetValue, spinBoxSetRange
//   Handlers    spinBoxDraw, spinBoxEvent, spinBoxChange
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

enum SpinBoxSlot : int32_t {
    SPIN_BOX_MINIMUM = 0,
    SPIN_BOX_MAXIMUM = 1,
    SPIN_BOX_VALUE = 2,
    SPIN_BOX_FOCUSED = 3,
    SPIN_BOX_REPORT = 4,
};

enum SpinBoxChild : int32_t {
    SPIN_BOX_FIELD = 0,
    SPIN_BOX_UP = 1,
    SPIN_BOX_DOWN = 2,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind SPIN_BOX_KIND;  // "spin box"; every function below expects one

// A hidden, registered spin box at (x, y) with a field columns wide, showing value pulled into
// minimum .. maximum (a maximum below the minimum raised to it); not drawn. Null when memory
// runs out for it, its child context or any of its parts (nothing is left behind).
Gadget* spinBoxCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t minimum,
                      int32_t maximum, int32_t value);

// --- Value (each setter rewrites the text and redraws the field; none reports) --------------

int32_t spinBoxGetValue(const Gadget* spin);        // minimum .. maximum
void spinBoxSetValue(Gadget* spin, int32_t value);  // pulled into the range
// A new range (a maximum below the minimum raised to it); the value pulled into it.
void spinBoxSetRange(Gadget* spin, int32_t minimum, int32_t maximum);

// --- Handlers -------------------------------------------------------------------------------

void spinBoxDraw(Gadget* spin);                     // redraws the field (the arrows are parts)
int32_t spinBoxEvent(Gadget* spin, int32_t event);  // see the table above
// After the program changed the text through the gadget text interface: the value is read
// from it (pulled into the range), the text rewritten to it and the field redrawn.
void spinBoxChange(Gadget* spin);

}  // namespace bevel
