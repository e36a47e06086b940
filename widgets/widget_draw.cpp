// The shared state handling of the simple kinds' draw routines.
#include <bevel/widgets/widget_draw.h>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>

namespace bevel {

void widgetDraw(const Gadget* gadget, WidgetPicture picture) {
    const Image* background = gadget->images[IMAGE_BACKGROUND];
    screenLock();
    if (gadget->state == STATE_HIDDEN) {
        imagePut(gadget->x, gadget->y, background, PUT_COPY);
    } else {
        picture(gadget);
        if (gadget->state == STATE_DISABLED) {
            imagePut(gadget->x, gadget->y, background, PUT_BLEND, theme.fadeAlpha);
        }
    }
    screenUnlock();
}

}  // namespace bevel
