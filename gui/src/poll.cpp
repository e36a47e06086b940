// The poll: passes of reading input, advancing the buttons, closing, menus and dispatch.
#include <bevel/gui/poll.h>

#include <algorithm>

#include <bevel/draw/display.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/timer.h>
#include "invariant.h"

namespace bevel {

// One button's next state; outside the window a button counts as up, whatever its bit says.
static int32_t advanceButton(int32_t state, bool down) {
    const bool wasDown = state == BUTTON_HELD || state == BUTTON_PRESSED;
    if (down) return wasDown ? BUTTON_HELD : BUTTON_PRESSED;
    return wasDown ? BUTTON_RELEASED : BUTTON_UP;
}

// One pass; returns whether something happened in it. A program's own poll (follow) also
// gives the screen the window's new size and reports it.
static bool pollPass(GuiContext* context, int32_t closeEnabled, bool follow) {
    context->previousMouseX = context->mouseX;
    context->previousMouseY = context->mouseY;
    context->previousLeftButton = context->leftButton;
    context->previousMiddleButton = context->middleButton;
    context->previousRightButton = context->rightButton;

    // the window's size, then the input
    bool resized = false;
    if (follow) {
        screenFollowWindow();
        resized = screenResizeCount() != context->screenResizes;
        context->screenResizes = screenResizeCount();
        if (resized) context->resized = 1;
    }
    MouseState mouse = readMouse();
    accessibleSteerPointer(context, &mouse);  // an assistive tool's click, while one is under way
    context->mouseX = mouse.x;
    context->mouseY = mouse.y;
    context->key = readKey();
    accessibleSteerKey(context, &context->key);  // a screen reader's edit, a key a pass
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

    bool happened =
        context->mouseX != context->previousMouseX || context->mouseY != context->previousMouseY ||
        context->leftButton != context->previousLeftButton ||
        context->middleButton != context->previousMiddleButton ||
        context->rightButton != context->previousRightButton || context->wheel != 0 || resized;

    // the key, and the close button among the extended keys
    if (!context->key.empty()) {
        const KeyPress key = keySplit(context->key);
        context->key = key.key;
        context->keyCode = key.code;
        context->keyExtended = key.extended;
        happened = true;
    }
    if (context->keyExtended != 0 && context->keyCode == KEY_CLOSE_WINDOW && closeEnabled != 0) {
        guiRequestClose(context);
        happened = true;
    }

    // menus first; an open pull-down keeps every event from the gadgets
    if (context->menusEnabled != 0) menuTrack(context);
    if (!context->openMenu && context->desktopMode != 0 && !context->key.empty() &&
        context->keyTaken == 0) {
        if (MenuEntry* entry = menuFindShortcut(context)) {
            context->chosenEntry = entry;
            context->chosenValue1 = entry->value1;
            context->chosenValue2 = entry->value2;
            context->chosenByKey = 1;
            context->keyTaken = 1;
        }
    }
    if (accessibleServePass(context)) happened = true;  // a screen reader's requests
    if (!context->openMenu) guiDispatch(context);
    // then the timers whose moment has come
    if (timerFireDue(context)) happened = true;
    return happened || context->changedGadget || context->chosenEntry;
}

// Whether the buttons rest: none down, none just gone up (which moves on by itself).
static bool buttonsRest(const GuiContext* context) {
    return context->leftButton == BUTTON_UP && context->middleButton == BUTTON_UP &&
           context->rightButton == BUTTON_UP;
}

// The wait before a pass of a poll that sleeps until something happens: it ends by the
// earliest timer's moment (half a microsecond before it, so a clock that counts whole
// microseconds wakes at that one and not the next).
static void waitForPass(const GuiContext* context) {
    double deadline = context->wakeAt > 0 ? context->wakeAt : NO_DEADLINE;
    deadline = std::min(deadline, timerNextMoment(context) - 0.5e-6);
    if (!buttonsRest(context) || accessibleActing()) {
        deadline = std::min(deadline, timerSeconds() + 0.001);
    }
    waitForInput(deadline);
}

void guiPoll(GuiContext* context, int32_t waitMode, int32_t closeEnabled) {
    [[maybe_unused]] const int64_t locks = screenLockBalance();
    context->key.clear();
    context->keyCode = -1;
    context->keyExtended = 0;
    context->keyTaken = 0;
    context->wheel = 0;
    context->firedTimer = 0;
    if (context->chosenByKey != 0) {  // reported by the last call
        context->chosenEntry = nullptr;
        context->chosenValue1 = 0;
        context->chosenValue2 = 0;
        context->chosenByKey = 0;
    }
    context->resized = 0;
    // the program has done all it does between polls: assistive technology follows it now
    if (waitMode >= 0) accessibleServe(context);
    const bool sleeps = waitMode > 0 && (context->waitsForInput != 0 || context->desktopMode != 0);
    for (;;) {
        if (sleeps) waitForPass(context);
        else if (waitMode >= 0) sleepMs(1);
        const bool last = waitMode <= 0;
        bool happened = pollPass(context, closeEnabled, waitMode >= 0);
        if (sleeps && context->wakeAt > 0 && timerSeconds() >= context->wakeAt) {
            context->wakeAt = 0;
            happened = true;
        }
        if (happened || last || screenTakeWake()) break;
    }
    // the handlers' drawing is done: each of their locks must have had its unlock
    BEVEL_INVARIANT(screenLockBalance() == locks,
                    "a handler left the screen locked, or unlocked it without a lock");
}

void guiRequestClose(GuiContext* context) { context->closeRequested = 1; }
void guiRefuseClose(GuiContext* context) { context->closeRequested = 0; }

void guiSetWaitForInput(GuiContext* context, int32_t value) { context->waitsForInput = value; }
int32_t guiGetWaitForInput(const GuiContext* context) { return context->waitsForInput; }
void guiWakeAt(GuiContext* context, double seconds) { context->wakeAt = seconds; }

}  // namespace bevel
