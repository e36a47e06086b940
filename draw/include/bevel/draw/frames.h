// Boxes, frames, bevels and gradient faces that the widgets draw themselves from.
//
// Each primitive draws on the screen and returns nothing; none locks the screen (the
// widget's draw routine does). An area at (x, y) of w x h covers columns x to x + w - 1 and
// rows y to y + h - 1. Shades come from the theme's contrast c through shadeColour.
//
// The bevel outline of drawFrame, drawBevel, drawRaisedBevel, drawButtonFace and
// drawThumbFace is six pieces, in this order: top (x, y)-(x + w - 2, y), the top-right
// pixel, right (x + w - 1, y + 1)-(x + w - 1, y + h - 1), bottom (x + w - 2, y + h - 1)-
// (x + 1, y + h - 1), the bottom-left pixel, left (x, y + h - 2)-(x, y + 1).
//
//   Boxes       drawFilledBox, drawBox
//   Bevels      drawFrame, drawBevel, drawRaisedBevel
//   Faces       drawButtonFace, drawThumbFace, fillGradient
//   Grouping    drawGroupBox, drawSeparator, drawEtchedLine
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

void drawFilledBox(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour);  // solid area
void drawBox(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour);        // one-pixel outline
// Outline in shades of faceColour: sunken nonzero gives dark top and left, light right and
// bottom and plain face corners; sunken 0 is dark all round.
void drawFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sunken);
// Outline light top-left and dark bottom-right in shades of colour; pressed swaps them.
void drawBevel(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, int32_t pressed);
// As the unpressed drawBevel, with the two corner pixels in colour itself.
void drawRaisedBevel(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour);
// Button: outline and a vertical gradient inside; pressed darkens it and flattens the edges.
void drawButtonFace(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, int32_t pressed);
// Scroll thumb: outline and a flatter gradient than a button; darker shades the base down.
void drawThumbFace(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, int32_t darker);
// Vertical gradient over the whole width: a light top row, a falling middle, a dark bottom row.
void fillGradient(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour);
// Etched double frame around a face-coloured area, the caption (if any) on the top edge.
void drawGroupBox(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption);
// A dark and a light line side by side, across (vertical 0) or down; nothing for length < 1.
void drawSeparator(int32_t x, int32_t y, int32_t length, int32_t vertical);
// A dark line over a light one, across; the length is not checked.
void drawEtchedLine(int32_t x, int32_t y, int32_t length);

}  // namespace bevel
