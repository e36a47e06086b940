// Hit testing and event dispatch: the left button's events go to the pressed gadget, keys to
// the focus gadget, and the handlers' results become the context's reports.
//
// Results of onEvent as the dispatch reads them:
//   mouse events (EVENT_NONE .. EVENT_RELEASE_OUTSIDE): > 0 the pressed gadget becomes
//     changedGadget; -1 it takes the keyboard focus; 0 or another negative value: nothing.
//   EVENT_KEY: nonzero the focus gadget becomes changedGadget; -1 in addition it receives
//     EVENT_BLUR and loses the focus (so -2 reports a change and keeps the focus).
//   EVENT_BLUR: ignored.
// Pressing another gadget blurs the old focus gadget after the new one's press handler ran;
// a press that hits nothing leaves the focus alone.
//
// Desktop mode: what people expect of a desktop program. Off until guiSetDesktopMode switches
// it on for a context (a program calls it once for its root context; a composite's parts live in
// child contexts that stay without it, and the composite does the new things itself). While it is
// on:
//   - every poll pass also reads readModifiers into the context's modifiers and readWheel
//     into its wheel; a wheel step is something that happened;
//   - the wheel goes as EVENT_WHEEL to the gadget under the pointer (the hit test); a result
//     > 0 makes it changedGadget;
//   - a press on a gadget that did not take the focus itself offers it the focus
//     (EVENT_FOCUS), so every gadget that takes keys gets them after a click; only a press
//     on a gadget that takes the focus (by -1 or by the offer) takes it from another one, so
//     a click on a scroll bar leaves the keys where they went (without desktop mode every
//     press of another gadget blurs the focus gadget, and so does every pass in which the
//     last pressed gadget is not the focus gadget, which only a press can bring about there);
//   - Tab and Shift+Tab (KEY_EXTENDED, SCAN_BACK_TAB) move the focus to the next or previous
//     gadget in registration order that is active and takes it, wrapping at the ends; they
//     are not sent as keys, and stay in the context's key for the program. A focus gadget
//     whose kind has a focusTab hook (gui/gadget.h) is asked first: one that moved the focus
//     among its own parts (a tab view among its page's gadgets) answers 1 and keeps the focus,
//     2 when that also changed what it reports (another page, for Ctrl+Tab), which makes it
//     changedGadget; 0 lets the context move the focus on;
//   - readKey delivers Ctrl+letter and Shift+Tab (keySetControlCodes is switched with it);
//   - readMouse keeps every press and release, however fast (mouseSetEveryChange too), and a
//     waiting poll sleeps until something happens (gui/poll.h);
//   - the text views draw every Windows-1252 character as itself (textSetFullCodePage too);
//   - the menus open with a click and from the keyboard, and shortcuts choose entries
//     (gui/menu.h).
// Gadgets that take keys answer EVENT_FOCUS with -1 and show a focus mark until EVENT_BLUR;
// each kind's header says what it does with the switch on.
//
// Capture: while a gadget holds the capture (guiSetCapture: an open drop-down list, which
// lies over other gadgets and closes at a click elsewhere), every left press goes to it
// wherever the pointer is, and so do that press's holds and release (EVENT_HOLD_OUTSIDE and
// EVENT_RELEASE_OUTSIDE off its box), and in desktop mode the wheel. A capture that is not the
// focus gadget (an open context menu, which leaves the focus where it was) also takes every key,
// Tab included, and EVENT_NONE in each pass with the left button up. Null, the default: none.
//
// Pop-ups of a gadget, each off until a program gives the gadget one:
//   - its context menu (guiSetContextMenu): a right press on the gadget, or in desktop mode
//     Shift+F10 or the Menu key (SCAN_MENU) while it has the focus, sends the menu
//     EVENT_CONTEXT (the key then goes nowhere else); a right press anywhere first sends it to
//     an open one holding the capture. A result > 0 makes the menu changedGadget.
//   - its tooltip (guiSetTooltip): in a pass in which the pointer moved, a button went down, a
//     key came or the wheel turned, before anything else, the tooltip last told and the
//     tooltip of the gadget now under the pointer receive EVENT_POINTER (each once). Its
//     result is ignored.
// Without either the right button drives no gadget, as before.
//
//   Dispatch    WHEEL_LINES, guiHitTest, guiDispatch
//   Focus       guiSetDesktopMode, guiGetDesktopMode, guiFocus, guiFocusNext
//   Capture     guiSetCapture, guiGetCapture
//   Pop-ups     guiSetContextMenu, guiSetTooltip
#pragma once

#include <bevel/gui/gadget.h>

namespace bevel {

constexpr int32_t WHEEL_LINES = 3;  // lines, or scroll values, that one step of the wheel moves

// The first active gadget in registration order whose box (and shape mask, if any) holds the
// pointer; null when none.
Gadget* guiHitTest(const GuiContext* context);
void guiDispatch(GuiContext* context);  // one pass of events to the pressed and focus gadgets

// Stores desktopMode and switches keySetControlCodes, mouseSetEveryChange and
// textSetFullCodePage with it (the keys, the pointer and the font are the display's, one
// setting each for the whole program).
void guiSetDesktopMode(GuiContext* context, int32_t value);
int32_t guiGetDesktopMode(const GuiContext* context);  // desktopMode
// Offers the focus to the gadget (EVENT_FOCUS) unless it has it; when it takes it, the old
// focus gadget gets EVENT_BLUR. Returns whether the gadget has the focus afterwards. Hidden
// and disabled gadgets are not asked.
bool guiFocus(GuiContext* context, Gadget* gadget);
// The focus to the next active gadget after the focus gadget (before it when backwards is
// nonzero; from the list's start or end without one) that takes it, wrapping; returns the
// focus gadget afterwards, which stays the same when no other gadget takes the focus.
Gadget* guiFocusNext(GuiContext* context, int32_t backwards);

// The gadget takes every left press and the wheel until it lets go (null); see Capture.
void guiSetCapture(GuiContext* context, Gadget* gadget);
Gadget* guiGetCapture(const GuiContext* context);  // captureGadget

// The gadget's context menu (null: none); see Pop-ups.
void guiSetContextMenu(Gadget* gadget, Gadget* menu);
// The gadget's tooltip (null: none); from the first one the context tells tooltips of the pointer.
void guiSetTooltip(Gadget* gadget, Gadget* tooltip);

}  // namespace bevel
