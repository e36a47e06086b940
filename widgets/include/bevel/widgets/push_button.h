// The push button: a caption centred on a raised button face. It is drawn pressed while the
// left button is held on it and reports a change when the button is released on it; a press
// takes the keyboard focus, and with the focus Enter and Space report it too. One button of a
// context can be its default: drawn with a dark frame all round, it answers an Enter that no
// gadget took (pushButtonDefault, called by the program after a poll).
//
// Geometry for a caption of n bytes: width = the larger of the width asked for and
// 8 * n + 24, height = fontHeight + 10 (the theme's fontHeight when made). The picture:
//   drawFrame (x, y, width, height, sunken)   sunken 1, or 0 (dark all round) for the default
//   drawButtonFace (x + 1, y + 1, width - 2, height - 2, buttonColour, pressed)
//   the caption in textColour at (x + (width - 8 * m) / 2 + s, y + (height - fontHeight) / 2
//     + s), m = the bytes that fit, at most (width - 8) / 8, s = 1 while pressed, else 0
//   while focused: widgetDrawFocusMark (x + 3, y + 3, width - 6, height - 6)
// The caption is Windows-1252 text drawn with drawTextAsTyped. gadgetSetBounds (gui/gadget.h)
// gives it any size, drawn by the same formulas; its natural size (gadgetNaturalSize) is the
// size above for its caption as it is now.
//
// Slot layout:
//   caption                      the text on the button (gadgetSetCaption redraws it)
//   params[PUSH_BUTTON_DEFAULT]  1: the context's default button (pushButtonSetDefault)
//   params[PUSH_BUTTON_FOCUSED]  1 from taking the keyboard focus to EVENT_BLUR: the focus mark
//   params[PUSH_BUTTON_WIDTH_ASKED]  the width pushButtonCreate was given
//   pressed                      1 while the left button is held on it: the pressed face
//   images[IMAGE_BACKGROUND]     the saved background
//
// Events (pushButtonEvent):
//   EVENT_PRESS                  drawn pressed and focused; -1: takes the keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE  pressed while the pointer is on it, raised while it is off; 0
//   EVENT_CLICK                  drawn raised; 1: reports the click
//   EVENT_RELEASE_OUTSIDE        drawn raised; 0
//   EVENT_KEY                    Enter or Space: 1, reported; any other key: 0
//   EVENT_FOCUS                  drawn focused; -1: takes the focus
//   EVENT_BLUR                   the focus mark goes; 0
//
//   Constants   PushButtonSlot
//   Make        PUSH_BUTTON_KIND, pushButtonCreate
//   Default     pushButtonSetDefault, pushButtonDefault
//   Handlers    pushButtonDraw (also onChange), pushButtonEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum PushButtonSlot : int32_t {
    PUSH_BUTTON_DEFAULT = 0,
    PUSH_BUTTON_FOCUSED = 1,
    PUSH_BUTTON_WIDTH_ASKED = 2,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind PUSH_BUTTON_KIND;  // "push button"; every function below expects one

// A hidden, registered button at (x, y) showing caption, at least width pixels wide (0 for
// the caption's own width); not drawn. Null when memory runs out (nothing is left behind).
Gadget* pushButtonCreate(GuiContext* context, int32_t x, int32_t y, int32_t width,
                         const std::string& caption);

// --- Default --------------------------------------------------------------------------------

void pushButtonSetDefault(Gadget* button, int32_t on);  // on nonzero: the default look; redrawn
// Called after a poll of context: when that poll read Enter (one byte), no gadget reported a
// change and no menu took the key (keyTaken, gui/menu.h), the first active default push button of
// the context becomes the context's changedGadget, as if clicked, and is returned; null otherwise.
Gadget* pushButtonDefault(GuiContext* context);

// --- Handlers -------------------------------------------------------------------------------

void pushButtonDraw(Gadget* button);                     // frame, face, caption, focus mark
int32_t pushButtonEvent(Gadget* button, int32_t event);  // see the table above

}  // namespace bevel
