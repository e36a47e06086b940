// The switch: an on/off slide switch with its caption beside it. A sunken track holds a thumb
// at its left end (off) or its right end (on); a click on it, or Space while it has the
// keyboard focus, moves the thumb to the other end and reports a change. The thumb can also be
// dragged: once the pointer has moved SWITCH_DRAG_START pixels from the press the thumb follows
// it along the track, and at the release the switch is on when the thumb's left edge is at
// least half way along, else off. A press takes the focus.
//
// Geometry for a caption of n cells, W x F the theme's font cell (fontWidth x fontHeight):
//   height = the larger of F + 4 and SWITCH_TRACK_HEIGHT (16); width = W * n + 42
//   the track at (x, ty), ty = y + (height - 16) / 2, SWITCH_TRACK_WIDTH (34) x 16
//   the thumb's travel = 34 - 2 - SWITCH_THUMB_WIDTH (16) = 16 pixels; its offset 0 .. 16
//   along it: 0 when off and 16 when on, the pointer's while dragged
// The picture:
//   the whole box in faceColour
//   drawFrame (x, ty, 34, 16, 1) and inside it (x + 1, ty + 1, 32, 14) in selectionColour
//     when on, in the trough shade shadeColour (faceColour, -contrast / 6) when off
//   the thumb: drawThumbFace (x + 1 + offset, ty + 1, 16, 14, buttonColour, pressed)
//   the caption at (x + 40, y + (height - F) / 2) in textColour, cut to the cells that fit
//     in width - 42
//   while focused: widgetDrawFocusMark (x + 38, y, W * m + 4, height), m the cells shown
// The caption is Windows-1252 text drawn with drawTextAsTyped (UTF-8 in the UTF-8 text mode).
// Its natural size (gui/layout.h) is the width and height above; in a box of another size the
// track stays at the left, centred in the height, and the caption is cut to what fits.
//
// Slot layout:
//   caption                     the text beside the switch (gadgetSetCaption redraws it)
//   params[SWITCH_VALUE]        1: on; 0: off
//   params[SWITCH_FOCUSED]      1 from taking the keyboard focus to EVENT_BLUR: the focus mark
//   params[SWITCH_THUMB]        the thumb's offset along the track, 0 .. SWITCH_TRAVEL
//   params[SWITCH_PRESS_X]      the pointer's column at the press
//   params[SWITCH_PRESS_THUMB]  the thumb's offset at the press
//   params[SWITCH_DRAGGING]     1 once the pointer has moved SWITCH_DRAG_START from the press
//   pressed                     1 from a press to its release: the thumb's pressed face
//   images[IMAGE_BACKGROUND]    the saved background
//
// Events (switchEvent):
//   EVENT_PRESS                 drawn pressed and focused; -1: takes the keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE dragging once the pointer is SWITCH_DRAG_START pixels or more
//                               from the press along x: the thumb at the press's offset plus
//                               the pointer's move, within 0 .. travel; 0
//   EVENT_CLICK                 not dragged: the value turns over; dragged: on when the thumb
//                               is at travel / 2 or more, else off. The thumb goes to the
//                               value's end, drawn unpressed; 1 when the value changed, else 0
//   EVENT_RELEASE_OUTSIDE       dragged: as EVENT_CLICK; not dragged: nothing changes; 0 or 1
//   EVENT_KEY                   Space: the value turns over, drawn; 1. Any other key: 0
//   EVENT_FOCUS                 drawn focused; -1: takes the focus
//   EVENT_BLUR                  the focus mark goes; 0
//
//   Constants   SwitchSlot, SWITCH_TRACK_WIDTH, SWITCH_TRACK_HEIGHT, SWITCH_THUMB_WIDTH,
//               SWITCH_TRAVEL, SWITCH_DRAG_START
//   Make        SWITCH_KIND, switchCreate
//   Value       switchGetValue, switchSetValue
//   Handlers    switchDraw (also onChange), switchEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum SwitchSlot : int32_t {
    SWITCH_VALUE = 0,
    SWITCH_FOCUSED = 1,
    SWITCH_THUMB = 2,
    SWITCH_PRESS_X = 3,
    SWITCH_PRESS_THUMB = 4,
    SWITCH_DRAGGING = 5,
};

constexpr int32_t SWITCH_TRACK_WIDTH = 34;   // the track, frame included
constexpr int32_t SWITCH_TRACK_HEIGHT = 16;  // the track, and the least height of the switch
constexpr int32_t SWITCH_THUMB_WIDTH = 16;   // the thumb along the track (14 high)
constexpr int32_t SWITCH_TRAVEL = SWITCH_TRACK_WIDTH - 2 - SWITCH_THUMB_WIDTH;  // 16
constexpr int32_t SWITCH_DRAG_START = 3;  // pixels the pointer moves before the thumb follows

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind SWITCH_KIND;  // "switch"; every function below expects one

// A hidden, registered switch at (x, y), on when value is nonzero; not drawn. Null when
// memory runs out (nothing is left behind).
Gadget* switchCreate(GuiContext* context, int32_t x, int32_t y, const std::string& caption,
                     int32_t value);

// --- Value ----------------------------------------------------------------------------------

int32_t switchGetValue(const Gadget* toggle);        // 1 on, 0 off
void switchSetValue(Gadget* toggle, int32_t value);  // nonzero: on; redrawn, not reported

// --- Handlers -------------------------------------------------------------------------------

void switchDraw(Gadget* toggle);                     // track, thumb, caption, focus, by state
int32_t switchEvent(Gadget* toggle, int32_t event);  // see the table above

}  // namespace bevel
