// The poll: passes of reading input, advancing the buttons, closing, menus and dispatch.
#include <bevel/gui/poll.h>

#include <bevel/draw/display.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>
#include "invariant.h"

namespace bevel {

// One button's next state; outside the window a button counts as up, whatever its bit says.
static int32_t advanceButton(int32_t state, bool down) {
    const bool wasDown = state == BUTTON_HELD || state == BUTTON_PRESSED;
    if (down) return wasDown ? BUTTON_HELD : BUTTON_PRESSED;
    return wasDown ? BUTTON_RELEASED : BUTTON_UP;
}

// One pass; returns whether something happened in it.
static bool pollPass(GuiContext* context, int32_t closeEnabled) {
    context->previousMouseX = context->mouseX;
    context->previousMouseY = context->mouseY;
    context->previousLeftButton = context->leftButton;
    context->previousMiddleButton = context->middleButton;
    context->previousRightButton = context->rightButton;

    // read input
    const MouseState mouse = readMouse();
    context->mouseX = mouse.x;
    context->mouseY = mouse.y;
    context->key = readKey();
    if (context->desktopMode != 0) {
        context->modifiers = readModifiers();
        context->wheel = readWheel();
    }

    // advance the buttons
    const bool inside = context->mouseX >= 0 && context->mouseY >= 0;
    const int32_t bits = inside ? mouse.buttons : 0;
    context->leftButton = advanceButton(context->leftButton, bits & MOUSE_LEFT);
    context->middleButton = advanceButton(context->middleButton, bits & MOUSE_MIDDLE);
    context->rightButton = advanceButton(context->rightButton, bits & MOUSE_RIGHT);

    bool happened = context->mouseX != context->previousMouseX ||
                    context->mouseY != context->previousMouseY ||
                    context->leftButton != context->previousLeftButton ||
                    context->middleButton != context->previousMiddleButton ||
                    context->rightButton != context->previousRightButton || context->wheel != 0;

    // the key, and the close button among the extended keys
    if (!context->key.empty()) {
        const KeyPress key = keySplit(context->key);
        context->key = key.key;
        context->keyCode = key.code;
        context->keyExtended = key.extended;
        happened = true;
    }
    if (context->keyExtended != 0 && context->keyCode == KEY_CLOSE_WINDOW && closeEnabled != 0) {
        context->closeRequested = 1;
        happened = true;
    }

    // menus first; an open pull-down keeps every event from the gadgets
    if (context->menusEnabled != 0) menuTrack(context);
    if (!context->openMenu) guiDispatch(context);
    return happened || context->changedGadget || context->chosenEntry;
}

void guiPoll(GuiContext* context, int32_t waitMode, int32_t closeEnabled) {
    [[maybe_unused]] const int64_t locks = screenLockBalance();
    context->key.clear();
    context->keyCode = -1;
    context->keyExtended = 0;
    context->wheel = 0;
    for (;;) {
        if (waitMode >= 0) sleepMs(1);
        const bool last = waitMode <= 0;
        if (pollPass(context, closeEnabled) || last) break;
    }
    // the handlers' drawing is done: each of their locks must have had its unlock
    BEVEL_INVARIANT(screenLockBalance() == locks,
                    "a handler left the screen locked, or unlocked it without a lock");
}

}  // namespace bevel
