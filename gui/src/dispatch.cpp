// Hit testing and dispatch of the left button's events and the pass's key.
#include <bevel/gui/dispatch.h>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>

namespace bevel {

static bool hits(const Gadget* gadget, int32_t mouseX, int32_t mouseY) {
    if (gadget->state != STATE_ACTIVE) return false;
    if (mouseX < gadget->x || mouseX >= gadget->x + gadget->width) return false;
    if (mouseY < gadget->y || mouseY >= gadget->y + gadget->height) return false;
    const Image* mask = gadget->images[IMAGE_SHAPE_MASK];
    return !mask || getPixel(mask, mouseX - gadget->x, mouseY - gadget->y) != MASK_COLOUR;
}

Gadget* guiHitTest(const GuiContext* context) {
    for (Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next) {
        if (hits(gadget, context->mouseX, context->mouseY)) return gadget;
    }
    return nullptr;
}

// The held capture, while its gadget is active; else null.
static Gadget* activeCapture(const GuiContext* context) {
    Gadget* capture = context->captureGadget;
    return capture && capture->state == STATE_ACTIVE ? capture : nullptr;
}

// Tooltips hear of every movement and press before anything else, so a shown one is gone
// before the press reaches what lay under it.
static void tellTooltips(GuiContext* context) {
    const bool moved =
        context->mouseX != context->previousMouseX || context->mouseY != context->previousMouseY;
    const bool pressed =
        context->leftButton == BUTTON_PRESSED || context->middleButton == BUTTON_PRESSED ||
        context->rightButton == BUTTON_PRESSED || !context->key.empty() || context->wheel != 0;
    if (!moved && !pressed) return;
    const Gadget* under = guiHitTest(context);
    Gadget* tip = under ? under->tooltip : nullptr;
    if (context->tooltipTold && context->tooltipTold != tip)
        gadgetCallEvent(context->tooltipTold, EVENT_POINTER);
    if (tip) gadgetCallEvent(tip, EVENT_POINTER);
    context->tooltipTold = tip;
}

// Whether this pass's key is a menu key: Shift+F10, or the Menu key (desktop mode).
static bool menuKey(const GuiContext* context) {
    if (context->desktopMode == 0 || context->keyExtended == 0) return false;
    return context->keyCode == SCAN_MENU ||
           (context->keyCode == SCAN_F10 && (context->modifiers & MODIFIER_SHIFT) != 0);
}

// The right button on a gadget with a context menu, or a menu key while it has the focus,
// opens the menu; an open one hears of every right press first. Whether the key was used.
static bool contextMenus(GuiContext* context) {
    Gadget* menu = nullptr;
    bool byKey = false;
    if (context->rightButton == BUTTON_PRESSED) {
        Gadget* open = activeCapture(context);
        if (open && gadgetCallEvent(open, EVENT_CONTEXT) > 0) context->changedGadget = open;
        const Gadget* under = guiHitTest(context);
        if (under && under->contextMenu != open) menu = under->contextMenu;
    } else if (menuKey(context) && !activeCapture(context)) {
        const Gadget* focus = context->focusGadget;
        if (focus && focus->state == STATE_ACTIVE) menu = focus->contextMenu;
        byKey = menu != nullptr;
    }
    if (menu && menu->state == STATE_ACTIVE && gadgetCallEvent(menu, EVENT_CONTEXT) > 0)
        context->changedGadget = menu;
    return byKey;
}

void guiDispatch(GuiContext* context) {
    if (!context->firstGadget) return;
    context->changedGadget = nullptr;
    int32_t event = EVENT_NONE;
    if (context->tooltips != 0) tellTooltips(context);

    // the left button picks the event for the pressed gadget
    switch (context->leftButton) {
        case BUTTON_PRESSED: {
            context->hoverGadget = nullptr;
            Gadget* capture = context->captureGadget;
            context->pressedGadget =
                capture && capture->state == STATE_ACTIVE ? capture : guiHitTest(context);
            if (context->pressedGadget) event = EVENT_PRESS;
            break;
        }
        case BUTTON_HELD:
            if (!context->pressedGadget) break;
            context->hoverGadget = guiHitTest(context);
            event = context->hoverGadget == context->pressedGadget ? EVENT_HOLD_INSIDE
                                                                   : EVENT_HOLD_OUTSIDE;
            break;
        case BUTTON_RELEASED:
            if (!context->pressedGadget) break;
            context->hoverGadget = guiHitTest(context);
            event = context->hoverGadget == context->pressedGadget ? EVENT_CLICK
                                                                   : EVENT_RELEASE_OUTSIDE;
            break;
        default:
            break;
    }

    // mouse event, then the focus moves: the old focus is blurred after the new press ran
    Gadget* pressed = context->pressedGadget;
    int32_t result = 0;
    if (pressed) result = gadgetCallEvent(pressed, event);
    if (result > 0) context->changedGadget = pressed;
    // a capture opened without the left button (a context menu) follows the pointer too
    Gadget* capture = activeCapture(context);
    if (capture && capture != pressed && context->leftButton == BUTTON_UP &&
        gadgetCallEvent(capture, EVENT_NONE) > 0) {
        context->changedGadget = capture;
    }
    if (contextMenus(context)) return;
    if (context->desktopMode == 0) {
        if (context->focusGadget && pressed && context->focusGadget != pressed) {
            gadgetCallEvent(context->focusGadget, EVENT_BLUR);
            context->focusGadget = nullptr;
        }
        if (result == -1) context->focusGadget = pressed;
    } else {
        // desktop mode: a press moves the focus only to a gadget that takes keys, by its -1 or
        // by taking the focus offered; a press elsewhere (a scroll bar) and the passes after
        // a press leave a focus as it is, however it was given
        if (event == EVENT_PRESS && pressed && pressed != context->focusGadget) {
            if (result == -1) {
                if (context->focusGadget) gadgetCallEvent(context->focusGadget, EVENT_BLUR);
                context->focusGadget = pressed;
            } else {
                guiFocus(context, pressed);
            }
        }
        // the wheel goes to the gadget under the pointer
        if (context->wheel != 0) {
            Gadget* under = context->captureGadget ? context->captureGadget : guiHitTest(context);
            if (under && gadgetCallEvent(under, EVENT_WHEEL) > 0) context->changedGadget = under;
        }
        if (context->keyTaken != 0) return;  // it chose a menu entry
        // Tab and Shift+Tab move the focus instead of reaching a gadget, unless a pop-up other
        // than the focus gadget holds the capture: that takes every key
        const Gadget* popUp = activeCapture(context);
        const bool tab = context->keyExtended == 0 && context->keyCode == KEY_TAB;
        const bool backTab = context->keyExtended != 0 && context->keyCode == SCAN_BACK_TAB;
        if ((tab || backTab) && (!popUp || popUp == context->focusGadget)) {
            // a focus gadget with parts of its own (a tab view's page) may take it first
            Gadget* focus = context->focusGadget;
            const int32_t kept = focus && focus->state == STATE_ACTIVE && focus->kind->focusTab
                                     ? focus->kind->focusTab(focus)
                                     : 0;
            if (kept > 0) {
                if (kept == 2) context->changedGadget = focus;
                return;
            }
            guiFocusNext(context, backTab ? 1 : 0);
            return;
        }
    }

    // the key goes to an active focus gadget, or to a pop-up holding the capture
    Gadget* popUp = activeCapture(context);
    if (popUp && popUp != context->focusGadget) {
        if (!context->key.empty() && gadgetCallEvent(popUp, EVENT_KEY) > 0)
            context->changedGadget = popUp;
        return;
    }
    Gadget* focus = context->focusGadget;
    if (context->key.empty() || !focus || focus->state != STATE_ACTIVE) return;
    const int32_t keyResult = gadgetCallEvent(focus, EVENT_KEY);
    if (keyResult != 0) context->changedGadget = focus;
    if (keyResult == -1) {
        gadgetCallEvent(focus, EVENT_BLUR);
        context->focusGadget = nullptr;
    }
}

}  // namespace bevel

namespace bevel {

void guiSetDesktopMode(GuiContext* context, int32_t value) {
    context->desktopMode = value;
    keySetControlCodes(value != 0 ? 1 : 0);
    mouseSetEveryChange(value != 0 ? 1 : 0);
    textSetFullCodePage(value != 0 ? 1 : 0);
}

int32_t guiGetDesktopMode(const GuiContext* context) { return context->desktopMode; }

void guiSetCapture(GuiContext* context, Gadget* gadget) { context->captureGadget = gadget; }
Gadget* guiGetCapture(const GuiContext* context) { return context->captureGadget; }

void guiSetContextMenu(Gadget* gadget, Gadget* menu) { gadget->contextMenu = menu; }

void guiSetTooltip(Gadget* gadget, Gadget* tooltip) {
    gadget->tooltip = tooltip;
    if (tooltip) gadget->context->tooltips = 1;
}

bool guiFocus(GuiContext* context, Gadget* gadget) {
    if (!gadget) return false;
    if (context->focusGadget == gadget) return true;
    if (gadget->state != STATE_ACTIVE || gadgetCallEvent(gadget, EVENT_FOCUS) != -1) return false;
    // as with a press: the new gadget first, then the old one lets go
    if (context->focusGadget) gadgetCallEvent(context->focusGadget, EVENT_BLUR);
    context->focusGadget = gadget;
    return true;
}

namespace {

constexpr int64_t RUN = 32;  // gadgets a backward walk collects at a time, on the stack

// Offers the focus to the count gadgets from first on, in order; whether one took it.
bool offerForwards(GuiContext* context, Gadget* first, int64_t count) {
    for (Gadget* gadget = first; gadget && count > 0; gadget = gadget->next, --count) {
        if (guiFocus(context, gadget)) return true;
    }
    return false;
}

// The same, the last one first. The list links only forwards, so a long run is halved (its
// second half first) until a half fits a small array: n log n steps and no allocation, however
// many gadgets there are.
bool offerBackwards(GuiContext* context, Gadget* first, int64_t count) {
    if (count <= RUN) {
        Gadget* run[RUN];
        int64_t n = 0;
        for (Gadget* gadget = first; gadget && n < count; gadget = gadget->next) run[n++] = gadget;
        while (n > 0) {
            if (guiFocus(context, run[--n])) return true;
        }
        return false;
    }
    Gadget* middle = first;
    const int64_t half = count / 2;
    for (int64_t i = 0; i < half && middle; ++i) middle = middle->next;
    return offerBackwards(context, middle, count - half) || offerBackwards(context, first, half);
}

}  // namespace

Gadget* guiFocusNext(GuiContext* context, int32_t backwards) {
    // the list as a ring that starts after the focus gadget (at the first gadget when the list
    // does not hold it), walked once in registration order or against it; the focus gadget is
    // not asked again. Counted first, so gadgets made meanwhile are not asked either.
    Gadget* const focus = context->focusGadget;
    int64_t count = 0, before = -1;  // gadgets in all, and before the focus gadget
    for (const Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next, ++count) {
        if (gadget == focus) before = count;
    }
    Gadget* after = before < 0 ? context->firstGadget : focus->next;
    const int64_t afterCount = before < 0 ? count : count - before - 1;
    const int64_t beforeCount = before < 0 ? 0 : before;
    if (backwards != 0) {
        if (!offerBackwards(context, context->firstGadget, beforeCount))
            offerBackwards(context, after, afterCount);
    } else if (!offerForwards(context, after, afterCount)) {
        offerForwards(context, context->firstGadget, beforeCount);
    }
    return context->focusGadget;
}

}  // namespace bevel
