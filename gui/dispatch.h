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
//   Dispatch    guiHitTest, guiDispatch
#pragma once

#include <bevel/gui/gadget.h>

namespace bevel {

// The first active gadget in registration order whose box (and shape mask, if any) holds the
// pointer; null when none.
Gadget* guiHitTest(const GuiContext* context);
void guiDispatch(GuiContext* context);  // one pass of events to the pressed and focus gadgets

}  // namespace bevel
