// The state handling that every simple gadget kind's draw routine shares.
//
// A gadget draws according to its state: hidden puts back the screen it covered when it was
// made (images[IMAGE_BACKGROUND], every pixel copied), active draws the kind's picture, and
// disabled draws the picture and then lays the saved background over it with the theme's
// fadeAlpha, so that it looks faded. The whole picture is one visible update.
//
//   Drawing     widgetDraw
#pragma once

#include <bevel/gui/gadget.h>

namespace bevel {

using WidgetPicture = void (*)(const Gadget* gadget);  // draws the kind's active look

// Locks the screen, draws the gadget by its state with picture for the active look, unlocks.
void widgetDraw(const Gadget* gadget, WidgetPicture picture);

}  // namespace bevel
