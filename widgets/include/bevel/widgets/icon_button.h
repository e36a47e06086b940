// The icon button: a 16 x 16 icon on a button face, ICON_BUTTON_SIZE square. It is drawn
// pressed while the left button is held on it and reports a click when the button is released
// on it, as the push button does; a toggle also flips its value at that click and stays
// pressed while it is on. It takes no keyboard focus: a toolbar's buttons stand for menu
// entries that the keys already reach. Its tip, a few words saying what it does, is kept in
// its caption for a tooltip to show and for a reader of the screen to say; it draws none.
//
// Geometry at (x, y): width = height = ICON_BUTTON_SIZE. The picture:
//   drawFrame (x, y, size, size, 1)
//   drawButtonFace (x + 1, y + 1, size - 2, size - 2, buttonColour, p), p = 1 while held
//     or while a toggle is on, else 0
//   the icon at (x + 4 + p, y + 4 + p), pixel by pixel: MASK_COLOUR is no pixel, a pixel of
//     alpha 0 (an ink pixel, iconFromRows' '#') is glyphColour, any other its own RGB
// gadgetSetBounds (gui/gadget.h) places it anywhere; in a box of another size it keeps to
// at most ICON_BUTTON_SIZE of it (widgetTakeSize), drawn by the same formulas cut to its box.
//
// Slot layout:
//   params[ICON_BUTTON_TOGGLE]  1: a toggle; 0: a plain button
//   params[ICON_BUTTON_VALUE]   a toggle's value, 0 or 1; 0 for a plain button
//   pressed                     1 while the left button is held on it
//   caption                     the tip ("Open a file"); may be empty
//   images[IMAGE_BACKGROUND]    the saved background
//   images[IMAGE_SPARE_1]       the button's own copy of its icon (16 x 16)
//
// Events (iconButtonEvent):
//   EVENT_PRESS                 drawn pressed; 0
//   EVENT_HOLD_INSIDE, _OUTSIDE pressed while the pointer is on it, raised while it is off; 0
//   EVENT_CLICK                 a toggle flips its value; drawn; 1: reports the click
//   EVENT_RELEASE_OUTSIDE       drawn as it was; 0
//
//   Constants   IconButtonSlot, ICON_SIZE, ICON_BUTTON_SIZE
//   Icons       iconFromRows
//   Make        ICON_BUTTON_KIND, iconButtonCreate
//   Value       iconButtonGetValue, iconButtonSetValue, iconButtonTip
//   Handlers    iconButtonDraw (also onChange), iconButtonEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// The button's params slots, as the slot layout above names them.
enum IconButtonSlot : int32_t {
    ICON_BUTTON_TOGGLE = 0,
    ICON_BUTTON_VALUE = 1,
};

constexpr int32_t ICON_SIZE = 16;         // an icon's width and height
constexpr int32_t ICON_BUTTON_SIZE = 24;  // the button's: the icon, 4 pixels all round

// --- Icons ----------------------------------------------------------------------------------

// A new 16 x 16 icon from 16 rows of 16 characters: '.' is no pixel (MASK_COLOUR), '#' ink
// (drawn in the theme's glyphColour), 'w' white, 'k' black, 'g' grey, 'r' red, 'b' blue,
// 'y' yellow; anything else, or a short row, no pixel. Null when memory runs out.
Image* iconFromRows(const char* const rows[ICON_SIZE]);

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind ICON_BUTTON_KIND;  // "icon button"; every function below expects one

// A hidden, registered button at (x, y) with a copy of icon (16 x 16; a larger one is cut to
// its top left 16 x 16, null none), a toggle when toggle is nonzero, starting off, with the
// tip given. Not drawn; null when memory runs out (nothing is left behind).
Gadget* iconButtonCreate(GuiContext* context, int32_t x, int32_t y, const Image* icon,
                         int32_t toggle, const std::string& tip);

// --- Value ----------------------------------------------------------------------------------

int32_t iconButtonGetValue(const Gadget* button);  // a toggle's 0 or 1; 0 for a plain button
// A toggle's value := value != 0, redrawn when it changed; a plain button stays 0.
void iconButtonSetValue(Gadget* button, int32_t value);
const std::string& iconButtonTip(const Gadget* button);  // what it does, in a few words

// --- Handlers -------------------------------------------------------------------------------

void iconButtonDraw(Gadget* button);                     // frame, face and icon, by state
int32_t iconButtonEvent(Gadget* button, int32_t event);  // follows the press; 1 on a click
}  // namespace bevel
