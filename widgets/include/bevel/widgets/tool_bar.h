// The tool bar: a strip of icon buttons (widgets/icon_button.h), left to right, with grooves
// between groups. A click on a button is the bar's change: the bar reports it (result 1) and
// toolBarClicked says which button it was. The buttons are the bar's parts, made by
// toolBarAddButton, at most TOOL_BAR_BUTTONS of them.
//
// Geometry at (x, y), width wide: height TOOL_BAR_HEIGHT. Button i (from 0) lies at
//   (x + 4 + 26 * i + 10 * s, y + 2), s = the separators before it
// (each button ICON_BUTTON_SIZE wide with 2 pixels after it; a separator 10 pixels wide). The
// picture: the face colour over the box, drawEtchedLine (x, y + TOOL_BAR_HEIGHT - 2, width)
// along the bottom, and for each separator before button i a groove drawSeparator
// (bx - 6, y + 4, TOOL_BAR_HEIGHT - 8, 1), bx that button's x; the buttons draw themselves.
// Its natural size (gadgetNaturalSize) is as wide as its buttons and separators, plus 4, by
// TOOL_BAR_HEIGHT; gadgetSetBounds (gui/gadget.h) moves the buttons with it and keeps the
// height at most TOOL_BAR_HEIGHT.
//
// Slot layout:
//   params[TOOL_BAR_COUNT]       the buttons made, 0 .. TOOL_BAR_BUTTONS
//   params[TOOL_BAR_SEPARATORS]  bit i: a separator before button i (TOOL_BAR_BUTTONS for
//                                the next one, made by toolBarAddSeparator)
//   params[TOOL_BAR_CLICKED]     the button the last reported event clicked, from 1; 0 none
//   childContext                 owns the buttons
//   children[0 ..]               the buttons, in their order
//   images[IMAGE_BACKGROUND]     the saved background
//
// Events (toolBarEvent): presses, holds and releases go on to the buttons through one nested
// poll of the child context; 1 when a button reported its click (toolBarClicked names it),
// else 0 with toolBarClicked 0.
//
//   Constants   ToolBarSlot, TOOL_BAR_HEIGHT, TOOL_BAR_BUTTONS
//   Make        TOOL_BAR_KIND, toolBarCreate, toolBarAddButton, toolBarAddSeparator
//   Clicks      toolBarClicked, toolBarButton
//   Handlers    toolBarDraw (also onChange), toolBarEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// The bar's params slots, as the slot layout above names them.
enum ToolBarSlot : int32_t {
    TOOL_BAR_COUNT = 0,
    TOOL_BAR_SEPARATORS = 1,
    TOOL_BAR_CLICKED = 2,
};

constexpr int32_t TOOL_BAR_HEIGHT = 30;                // a button and 2 pixels above, 4 below
constexpr int32_t TOOL_BAR_BUTTONS = GADGET_CHILDREN;  // the most buttons a bar holds

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind TOOL_BAR_KIND;  // "tool bar"; every function below expects one

// A hidden, registered, empty bar at (x, y), width wide (at least 0). Not drawn; null when
// memory runs out (nothing is left behind).
Gadget* toolBarCreate(GuiContext* context, int32_t x, int32_t y, int32_t width);
// A new icon button (iconButtonCreate's icon, toggle and tip) at the bar's next place, in the
// bar's state and drawn if the bar shows; null, and nothing made, when the bar has
// TOOL_BAR_BUTTONS or memory runs out.
Gadget* toolBarAddButton(Gadget* bar, const Image* icon, int32_t toggle, const std::string& tip);
void toolBarAddSeparator(Gadget* bar);  // a groove before the next button; drawn then

// --- Clicks ---------------------------------------------------------------------------------

int32_t toolBarClicked(const Gadget* bar);            // the button last clicked, from 1; 0 none
Gadget* toolBarButton(const Gadget* bar, int32_t n);  // button n, from 1; null outside 1 .. count

// --- Handlers -------------------------------------------------------------------------------

void toolBarDraw(Gadget* bar);                     // face, bottom line and grooves, by state
int32_t toolBarEvent(Gadget* bar, int32_t event);  // 1 when a button was clicked, else 0

}  // namespace bevel
