// The poll: one call per turn of the program's loop reads the pointer and a key, advances
// the button state machines, notes the close button, runs the menu bar and dispatches.
//
// waitMode below 0: one pass, no sleep (nested polls of a composite's child context).
// waitMode 0: one pass after a 1 ms sleep. waitMode above 0: passes, each after a 1 ms
// sleep, until one ends with something that happened (pointer moved, a button state
// changed, a key was read, the close button was used, a gadget reported a change or a menu
// entry was chosen; with desktop mode on, gui/dispatch.h, also a turn of the wheel). The
// results are read from the context afterwards.
//
//   Poll        guiPoll
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

// One poll of the context; closeEnabled nonzero lets the close button set closeRequested.
void guiPoll(GuiContext* context, int32_t waitMode, int32_t closeEnabled);

}  // namespace bevel
