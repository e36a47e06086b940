// The state handling that every simple gadget kind's draw routine shares.
//
// A gadget draws according to its state: hidden puts back the screen it covered when it was
// made (images[IMAGE_BACKGROUND], every pixel copied), active draws the kind's picture, and
// disabled draws the picture and then lays the saved background over it with the theme's
// fadeAlpha, so that it looks faded. The whole picture is one visible update.
//
//   Drawing     widgetDraw
//   Geometry    widgetCellsThatFit
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

using WidgetPicture = void (*)(const Gadget* gadget);  // draws the kind's active look

// Locks the screen, draws the gadget by its state with picture for the active look, unlocks.
void widgetDraw(const Gadget* gadget, WidgetPicture picture);

// A count of cells (columns, rows) for a box that starts at `start` and is count * cellSize +
// margins pixels long: cut to the most whose far edge still has a 32-bit coordinate (and
// raised to the fewest whose size does), so no sum over the box can overflow. Counts that
// fit come back unchanged; a cellSize below 1 leaves the count alone.
int32_t widgetCellsThatFit(int32_t count, int32_t cellSize, int32_t margins, int32_t start);

}  // namespace bevel
