// The swatch: a gadget kind of a program's own, built like the toolkit's kinds.
#include "swatch.h"

#include <bevel/draw/frames.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>

using namespace bevel;

// The active look; widgetDraw adds hidden and disabled.
static void swatchPicture(const Gadget* swatch) {
    drawFrame(swatch->x, swatch->y, swatch->width, swatch->height, swatch->pressed ? 0 : 1);
    drawFilledBox(swatch->x + 1, swatch->y + 1, swatch->width - 2, swatch->height - 2,
                  swatchGetColour(swatch));
}

// A screen reader calls it a push button, as it is clicked like one.
const GadgetKind SWATCH_KIND = {"swatch", ROLE_PUSH_BUTTON};

Gadget* swatchCreate(GuiContext* context, int32_t x, int32_t y, int32_t size, Colour colour) {
    Gadget* swatch = gadgetNew(context, &SWATCH_KIND, x, y, size, size);
    if (!swatch) return nullptr;
    swatch->params[SWATCH_COLOUR] = static_cast<int32_t>(colour);
    return gadgetRegister(swatch, swatchDraw, swatchEvent, swatchDraw);
}

Colour swatchGetColour(const Gadget* swatch) {
    BEVEL_EXPECT_KIND(swatch, &SWATCH_KIND);
    return static_cast<Colour>(swatch->params[SWATCH_COLOUR]);
}

void swatchSetColour(Gadget* swatch, Colour colour) {
    BEVEL_EXPECT_KIND(swatch, &SWATCH_KIND);
    swatch->params[SWATCH_COLOUR] = static_cast<int32_t>(colour);
    gadgetRedraw(swatch);
}

void swatchDraw(Gadget* swatch) {
    BEVEL_EXPECT_KIND(swatch, &SWATCH_KIND);
    widgetDraw(swatch, swatchPicture);
}

int32_t swatchEvent(Gadget* swatch, int32_t event) {
    BEVEL_EXPECT_KIND(swatch, &SWATCH_KIND);
    switch (event) {
        case EVENT_PRESS:
            gadgetSetPressed(swatch, 1);
            return 0;
        case EVENT_CLICK:
            gadgetSetPressed(swatch, 0);
            return 1;
        case EVENT_RELEASE_OUTSIDE:
            gadgetSetPressed(swatch, 0);
            return 0;
        default:
            return 0;
    }
}
