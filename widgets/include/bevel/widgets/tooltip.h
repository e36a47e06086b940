// The tooltip: a short text in a small box near the pointer, shown once the pointer has rested
// on the target gadget for the tooltip's delay (a timer, gui/timer.h), and gone at the next
// movement, press, key or wheel step (gui/dispatch.h: guiSetTooltip, which tooltipCreate calls,
// tells it of each). After a press or a key on the target it stays away until the pointer has
// left the target. Its box never passes the screen's edges: it moves left and above the
// pointer where there is no room right and below, and a text wider than the screen is cut.
// Hidden or disabled, it never shows. A target with parts that each want their own words (a
// table's column headers) gives a text function (tooltipSetTextFor), asked as the delay ends
// for the pointer's place: its text is shown there, and an empty one shows nothing. It takes no
// keys; shown, it lies over everything with the screen under it saved, which is put back as it
// goes; not shown, its box is 0 x 0.
//
// Geometry for a text of n cells (textCells), W x F the theme's font cell, the pointer at
// (px, py) when the delay ends:
//   width w = W * m + 8, m the smaller of n and (screen width - 8) / W; height h = F + 4
//   x = px when px + w fits the screen's width, else the screen's width - w (at least 0)
//   y = py + TOOLTIP_BELOW (20, below the pointer's arrow) when y + h fits the screen's height,
//       else py - h - 2 when that is at least 0, else 0
// The picture: drawFilledBox (x, y, w, h, faceColour), drawBox (x, y, w, h, textColour), the
//   text's first m cells at (x + 4, y + 2) in textColour, drawn with drawTextAsTyped.
//
// Slot layout:
//   caption                     the text (gadgetSetCaption: a shown tip goes, to come anew)
//   params[TOOLTIP_DELAY_MS]    the rest before it shows, in milliseconds (0 or more)
//   params[TOOLTIP_SHOWN]       1 while shown
//   params[TOOLTIP_TIMER]       the running timer's number, or 0
//   params[TOOLTIP_QUIET]       1 after a press or key on the target until the pointer leaves it
//   kindData                    the target (not owned) and the text function; freed with it
//   images[IMAGE_BACKGROUND]    the screen under the shown box
//
// Events (tooltipEvent):
//   EVENT_POINTER   a shown tip goes, its timer stops; a move on the target (not quiet) starts
//                   the timer anew; a press or key on it makes it quiet; off it, quiet ends; 0
//   EVENT_TIMER     its timer: when the pointer is on the target, the text function's text
//                   (with one) becomes the caption, and a caption not empty is shown; 0
//
//   Constants   TooltipSlot, TOOLTIP_BELOW, TOOLTIP_DELAY
//   Make        TOOLTIP_KIND, tooltipCreate, TooltipTextFunction, tooltipSetTextFor
//   State       tooltipIsShown
//   Handlers    tooltipDraw, tooltipEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum TooltipSlot : int32_t {
    TOOLTIP_DELAY_MS = 0,
    TOOLTIP_SHOWN = 1,
    TOOLTIP_TIMER = 2,
    TOOLTIP_QUIET = 3,
};

constexpr int32_t TOOLTIP_BELOW = 20;  // from the pointer down to the box
constexpr double TOOLTIP_DELAY = 0.5;  // seconds: the usual rest before a tip shows

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind TOOLTIP_KIND;  // "tooltip"; every function below expects one

// A hidden, registered tooltip of the target showing text after delay seconds (below 0 or not
// a number: 0; rounded to whole milliseconds, at most a day). Not drawn; null when memory runs
// out (nothing is left behind, the target given no tooltip).
Gadget* tooltipCreate(GuiContext* context, Gadget* target, const std::string& text, double delay);
// The text for the pointer at window pixel (x, y) on the target; "" for none there.
using TooltipTextFunction = std::string (*)(void* data, int32_t x, int32_t y);
// Asks textFor (with data) for the text at each showing instead of keeping one; null: the caption.
void tooltipSetTextFor(Gadget* tip, TooltipTextFunction textFor, void* data);

// --- State ----------------------------------------------------------------------------------

bool tooltipIsShown(const Gadget* tip);  // on the screen now

// --- Handlers -------------------------------------------------------------------------------

// The shown box by state; not shown, nothing.
void tooltipDraw(Gadget* tip);
int32_t tooltipEvent(Gadget* tip, int32_t event);  // see the table above

}  // namespace bevel
