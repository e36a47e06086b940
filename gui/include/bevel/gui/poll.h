// The poll: one call per turn of the program's loop reads the pointer and a key, advances
// the button state machines, notes the close button, runs the menu bar and dispatches.
//
// waitMode below 0: one pass, no sleep (nested polls of a composite's child context).
// waitMode 0: one pass after a 1 ms sleep. waitMode above 0: passes, each after a 1 ms
// sleep, until one ends with something that happened (pointer moved, a button state
// changed, a key was read, the close button was used, a gadget reported a change, a menu
// entry was chosen or a timer reported, gui/timer.h; with desktop mode on, gui/dispatch.h,
// also a turn of the wheel; the screen took a new size), or until screenWake (draw/display.h)
// was called, from a signal handler say. Every pass fires the context's timers that are due
// after its dispatch. The results are read from the context afterwards.
//
// A window the user may resize (draw/display.h, screenOpenResizable): every pass of a poll
// with waitMode 0 or above first gives the screen the window's new size (screenFollowWindow).
// The context's resized is 1 after a poll in which the screen's size changed since this
// context's last such poll, else 0; the program then lays its gadgets out again for
// screenWidth() x screenHeight() (gui/layout.h) and draws what else depends on the size. The
// new part of the screen is in the background colour; the gadgets have not moved. Many
// resizes before the program looks again are one report, of the last size. Nested polls
// (waitMode below 0) leave the size and resized alone, so nothing changes size while a
// composite handles an event. A message box's polls follow the window too: the program's
// context reports the change at its next poll.
//
// Sleeping until something happens: a program that waits in the poll still wakes every
// millisecond. With waitsForInput on (guiSetWaitForInput, and in desktop mode) a waiting poll
// (waitMode above 0) sleeps in waitForInput instead, until input arrives, the window must be
// drawn again, the context's wakeAt or its earliest timer's moment comes (gui/timer.h), so an
// idle program costs nothing between them. Input that is
// already waiting starts the pass at once. While a button is down, and in the pass after one
// went up, the passes keep their 1 ms (or less, with input waiting): that is how a held arrow
// button repeats and a drag scrolls. A pass at or after wakeAt is something that happened; the
// poll then sets wakeAt back to 0.
//
// Closing: the close button (with closeEnabled) sets the context's closeRequested, and no poll
// clears it, so a program that ends when it is set ends however many polls later it looks. A
// program that asks first ("Save the changes?") and is told to go on refuses the request with
// guiRefuseClose; the next use of the close button asks again. guiRequestClose is the close
// button's effect for a program's own way out (a Quit entry) and a message box's close answer.
//
//   Poll        guiPoll
//   Closing     guiRequestClose, guiRefuseClose
//   Waiting     guiSetWaitForInput, guiGetWaitForInput, guiWakeAt
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

// One poll of the context; closeEnabled nonzero lets the close button set closeRequested.
void guiPoll(GuiContext* context, int32_t waitMode, int32_t closeEnabled);

void guiRequestClose(GuiContext* context);  // closeRequested := 1, as the close button does
void guiRefuseClose(GuiContext* context);   // closeRequested := 0: the program goes on

// Stores waitsForInput: nonzero lets a waiting poll sleep until something happens (above).
void guiSetWaitForInput(GuiContext* context, int32_t value);
int32_t guiGetWaitForInput(const GuiContext* context);  // waitsForInput
// The next waiting poll returns by this timerSeconds() at the latest (wakeAt); 0 for none.
void guiWakeAt(GuiContext* context, double seconds);

}  // namespace bevel
