// The swatch: a sunken square filled with one colour. A click on it (press and release
// inside) reports a change; what that means is the program's business. The program sets the
// colour with swatchSetColour, which redraws it.
//
// Geometry: size x size at (x, y): a one-pixel sunken frame around the colour.
//
// Slot layout:
//   params[SWATCH_COLOUR]     the colour shown, 0xAARRGGBB (the bits of a Colour)
//   pressed                   1 from a press to its release: the frame is drawn dark all round
//   images[IMAGE_BACKGROUND]  the saved background
//
//   Make        SWATCH_KIND, swatchCreate
//   Colour      swatchGetColour, swatchSetColour
//   Handlers    swatchDraw (also onChange), swatchEvent
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

enum SwatchSlot : int32_t {
    SWATCH_COLOUR = 0,
};

extern const bevel::GadgetKind SWATCH_KIND;  // "swatch"; every function below expects one

// A hidden, registered swatch; not drawn; null when memory runs out.
bevel::Gadget* swatchCreate(bevel::GuiContext* context, int32_t x, int32_t y, int32_t size,
                            bevel::Colour colour);

bevel::Colour swatchGetColour(const bevel::Gadget* swatch);         // the colour shown
void swatchSetColour(bevel::Gadget* swatch, bevel::Colour colour);  // stores it, redraws

void swatchDraw(bevel::Gadget* swatch);  // by state: frame and colour, hidden, disabled
// Press: drawn pressed, 0. Release inside: drawn raised, 1 (changed). Release outside: drawn
// raised, 0. Everything else: 0. Never takes the focus.
int32_t swatchEvent(bevel::Gadget* swatch, int32_t event);
