// Hit testing and dispatch of the left button's events and the pass's key.
#include <bevel/gui/dispatch.h>

#include <bevel/draw/display.h>

namespace bevel {

// The box is half-open: with x 10 and width 20 it takes mouseX 10 to 29, so two gadgets side by
// side never both claim the pixel column where they meet.
static bool hits(const Gadget* gadget, int32_t mouseX, int32_t mouseY) {
    if (gadget->state != STATE_ACTIVE) return false;
    if (mouseX < gadget->x || mouseX >= gadget->x + gadget->width) return false;
    if (mouseY < gadget->y || mouseY >= gadget->y + gadget->height) return false;
    const Image* mask = gadget->images[IMAGE_SHAPE_MASK];
    // Read only after the box tests, which keep the offsets within 0 to width - 1 and 0 to height
    // - 1.
    return !mask || getPixel(mask, mouseX - gadget->x, mouseY - gadget->y) != MASK_COLOUR;
}

Gadget* guiHitTest(const GuiContext* context) {
    for (Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next) {
        if (hits(gadget, context->mouseX, context->mouseY)) return gadget;
    }
    return nullptr;
}

void guiDispatch(GuiContext* context) {
    if (!context->firstGadget) return;
    context->changedGadget = nullptr;
    int32_t event = EVENT_NONE;

    // the left button picks the event for the pressed gadget
    switch (context->leftButton) {
        case BUTTON_PRESSED:
            context->hoverGadget = nullptr;
            // A press on empty ground stores null here, which makes the holds and the release that
            // follow do nothing.
            context->pressedGadget = guiHitTest(context);
            if (context->pressedGadget) event = EVENT_PRESS;
            break;
        case BUTTON_HELD:
            if (!context->pressedGadget) break;
            context->hoverGadget = guiHitTest(context);
            // Compared afresh each pass, so dragging off the gadget and back before letting go
            // still ends in a click.
            event = context->hoverGadget == context->pressedGadget ? EVENT_HOLD_INSIDE
                                                                   : EVENT_HOLD_OUTSIDE;
            break;
        case BUTTON_RELEASED:
            if (!context->pressedGadget) break;
            context->hoverGadget = guiHitTest(context);
            event = context->hoverGadget == context->pressedGadget ? EVENT_CLICK
                                                                   : EVENT_RELEASE_OUTSIDE;
            break;
        default: break;
    }

    // mouse event, then the focus moves: the old focus is blurred after the new press ran
    Gadget* pressed = context->pressedGadget;
    int32_t result = 0;
    // pressedGadget outlives the release, so with the button up this gadget goes on getting
    // EVENT_NONE each pass.
    if (pressed) result = gadgetCallEvent(pressed, event);
    if (result > 0) context->changedGadget = pressed;
    if (context->focusGadget && pressed && context->focusGadget != pressed) {
        gadgetCallEvent(context->focusGadget, EVENT_BLUR);
        context->focusGadget = nullptr;
    }
    // Must follow the blur above, which would otherwise clear the focus just given.
    if (result == -1) context->focusGadget = pressed;

    // the key goes to an active focus gadget
    Gadget* focus = context->focusGadget;
    // A gadget focused by this pass's press already gets this pass's key; an inactive one keeps
    // the focus but gets no key.
    if (context->key.empty() || !focus || focus->state != STATE_ACTIVE) return;
    const int32_t keyResult = gadgetCallEvent(focus, EVENT_KEY);
    // Replaces a mouse change reported earlier in the same pass.
    if (keyResult != 0) context->changedGadget = focus;
    if (keyResult == -1) {
        gadgetCallEvent(focus, EVENT_BLUR);
        context->focusGadget = nullptr;
    }
}

}  // namespace bevel
