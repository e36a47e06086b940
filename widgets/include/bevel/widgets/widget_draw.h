// The state handling that every simple gadget kind's draw routine shares.
//
// A gadget draws according to its state: hidden puts back the screen it covered when it was
// made (images[IMAGE_BACKGROUND], every pixel copied), active draws the kind's picture, and
// disabled draws the picture and then lays the saved background over it with the theme's
// fadeAlpha, so that it looks faded. The whole picture is one visible update.
//
// What the kinds that take the keyboard focus share: the focus mark they draw while they have
// it (a dotted outline in the text colour), and the pressed look of a gadget that acts when
// the button is released on it. Kinds that only show something let the pointer pass through
// them to the gadgets under them (widgetRegisterPassThrough).
//
//   Drawing     widgetDraw, widgetDrawFocusMark, widgetDrawFocusMarkRows
//   Focus       widgetSetFocused, widgetTakeReport
//   Pointer     WIDGET_DOUBLE_CLICK, widgetFollowPress, widgetRegisterPassThrough
//   Geometry    widgetCellsThatFit
//   Bounds      widgetPassThroughPlaced, widgetTakeSize
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

using WidgetPicture = void (*)(const Gadget* gadget);  // draws the kind's active look

// Seconds from one click to the next on the same place that make them a double click (the
// table's and the tree's rows).
constexpr double WIDGET_DOUBLE_CLICK = 0.4;

// Locks the screen, draws the gadget by its state with picture for the active look, clipped to
// the gadget's box (screenClip), so nothing it draws reaches past it at any size; unlocks;
// nothing for a gadget whose context is not shown (gui/gadget.h).
void widgetDraw(const Gadget* gadget, WidgetPicture picture);

// The focus mark: every other pixel of the outline of the area (x, y, w, h) in the theme's
// textColour, from the top-left corner on: the outline pixels (px, py) with px - x + py - y
// even. Nothing when w or h is below 1. Locks nothing, like the primitives.
void widgetDrawFocusMark(int32_t x, int32_t y, int32_t w, int32_t h);
// Only the mark's pixels on the screen rows top .. bottom, for a kind that redraws some rows.
void widgetDrawFocusMarkRows(int32_t x, int32_t y, int32_t w, int32_t h, int32_t top,
                             int32_t bottom);

// A kind's focus look, kept in params[slot]: stores focused (1 or 0) and redraws the gadget
// when that changed it.
void widgetSetFocused(Gadget* gadget, int32_t slot, int32_t focused);
// A press that changes a kind's value must also answer -1 to take the focus, so the kind keeps
// the change in params[slot] (1) and reports it with the next event of the press, which always
// follows (a hold or a release): returns what the slot held and clears it.
int32_t widgetTakeReport(Gadget* gadget, int32_t slot);

// The pressed look of a gadget that acts when the left button is released on it, for one
// mouse event: pressed 1 from EVENT_PRESS while the pointer stays on it (EVENT_HOLD_INSIDE),
// 0 while it is off (EVENT_HOLD_OUTSIDE) and from the release on; other events leave it. The
// gadget is redrawn only when pressed changes. Returns whether the event was EVENT_CLICK.
bool widgetFollowPress(Gadget* gadget, int32_t event);

// gadgetRegister for a kind that only shows something: once the whole background is saved, a
// shape mask of mask colour over the whole box (images[IMAGE_SHAPE_MASK]) makes the hit test
// walk on to the gadgets under it, so it never takes a press, and hiding it still puts back
// everything it covered. Null, with the gadget freed, when the mask cannot be made (a gadget
// smaller than 1 x 1 needs none: the pointer is never inside it).
Gadget* widgetRegisterPassThrough(Gadget* gadget, GadgetDrawHandler onDraw,
                                  GadgetEventHandler onEvent, GadgetChangeHandler onChange);

// A count of cells (columns, rows) for a box that starts at `start` and is count * cellSize +
// margins pixels long: cut to the most whose far edge still has a 32-bit coordinate (and
// raised to the fewest whose size does), so no sum over the box can overflow. Counts that
// fit come back unchanged; a cellSize below 1 leaves the count alone.
int32_t widgetCellsThatFit(int32_t count, int32_t cellSize, int32_t margins, int32_t start);

// --- Bounds (the kinds' boundsChanged hooks, gui/gadget.h) ---------------------------------

// The boundsChanged of a kind registered with widgetRegisterPassThrough: the whole background
// of the new box saved again, without the mask, and a mask of the new size (the old one stays
// when memory for it runs out).
void widgetPassThroughPlaced(Gadget* gadget);
// For a kind whose size is a formula of what fits: the gadget takes width x height, cut to the
// box it was given, and saves its background again when that made it smaller.
void widgetTakeSize(Gadget* gadget, int32_t width, int32_t height);

}  // namespace bevel
