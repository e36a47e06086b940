// The icon button: a button face with a small picture, plain or a toggle.
#include <bevel/widgets/icon_button.h>

#include <algorithm>

#include <bevel/draw/frames.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

// Draws and runs a square button of fixed size whose state is a pressed flag and a value of 0 or 1
// kept in the gadget. The event handler and iconButtonSetValue change that state, and the picture
// is worked out from it afresh at each draw. Icons can be built from rows of characters by
// iconFromRows; iconButtonCreate keeps its own copy, so the image passed in is left to the caller.
// Only a click makes the event handler return 1.
constexpr int32_t ICON_INSET = (ICON_BUTTON_SIZE - ICON_SIZE) / 2;  // 4: the icon's margin

// A toggle that is on looks held down even after the pointer lets go. The result must stay 0 or 1,
// because buttonPicture also uses it as a distance in pixels.
int32_t pressedLook(const Gadget* button) {
    return button->pressed || button->params[ICON_BUTTON_VALUE] == 1 ? 1 : 0;
}

void buttonPicture(const Gadget* button) {
    // p is both the face's pressed state and the shift of the icon, one pixel right and down while
    // the button looks down.
    const int32_t x = button->x, y = button->y, p = pressedLook(button);
    drawFrame(x, y, ICON_BUTTON_SIZE, ICON_BUTTON_SIZE, 1);
    drawButtonFace(x + 1, y + 1, ICON_BUTTON_SIZE - 2, ICON_BUTTON_SIZE - 2, theme.buttonColour, p);
    const Image* icon = button->images[IMAGE_SPARE_1];
    if (!icon) return;
    for (int32_t row = 0; row < icon->height; ++row) {
        for (int32_t column = 0; column < icon->width; ++column) {
            // The mask test comes first, so a see-through pixel is never taken for ink. Of the
            // rest, alpha 0 takes the theme's glyph colour at draw time: 0x00000000 follows the
            // theme, while 0xFF808080 stays grey.
            const Colour pixel = icon->pixels[row * icon->width + column];
            if (pixel == MASK_COLOUR) continue;
            setPixel(x + ICON_INSET + p + column, y + ICON_INSET + p + row,
                     (pixel >> 24) == 0 ? theme.glyphColour : pixel);
        }
    }
}

}  // namespace

// --- Icons ----------------------------------------------------------------------------------

Image* iconFromRows(const char* const rows[ICON_SIZE]) {
    Image* icon = imageCreate(ICON_SIZE, ICON_SIZE);  // all MASK_COLOUR
    if (!icon) return nullptr;
    for (int32_t y = 0; y < ICON_SIZE; ++y) {
        // A row may be shorter than ICON_SIZE: its end stops the loop and the remaining pixels
        // stay see-through. There must still be ICON_SIZE row pointers, none of them null.
        for (int32_t x = 0; x < ICON_SIZE && rows[y][x] != '\0'; ++x) {
            Colour& pixel = icon->pixels[y * ICON_SIZE + x];
            switch (rows[y][x]) {
                case '#':
                    pixel = 0x00000000;
                    break;  // ink: alpha 0
                case 'w':
                    pixel = 0xFFFFFFFF;
                    break;
                // Opaque black, which stays black under every theme, unlike '#'.
                case 'k':
                    pixel = 0xFF000000;
                    break;
                case 'g':
                    pixel = 0xFF808080;
                    break;
                case 'r':
                    pixel = 0xFFD02020;
                    break;
                case 'b':
                    pixel = 0xFF2050D0;
                    break;
                case 'y':
                    pixel = 0xFFF0C020;
                    break;
                // Any other character, such as a space or a dot, leaves the pixel see-through.
                default:
                    break;
            }
        }
    }
    return icon;
}

// --- Make -----------------------------------------------------------------------------------

// In a box of another size it keeps to ICON_BUTTON_SIZE at most.
static void iconButtonPlaced(Gadget* button) {
    widgetTakeSize(button, ICON_BUTTON_SIZE, ICON_BUTTON_SIZE);
}

const GadgetKind ICON_BUTTON_KIND = {"icon button", ROLE_PUSH_BUTTON, iconButtonPlaced, nullptr};

Gadget* iconButtonCreate(GuiContext* context, int32_t x, int32_t y, const Image* icon,
                         int32_t toggle, const std::string& tip) {
    Gadget* button =
        gadgetNew(context, &ICON_BUTTON_KIND, x, y, ICON_BUTTON_SIZE, ICON_BUTTON_SIZE);
    if (!button) return nullptr;
    // Stored as exactly 0 or 1, since later tests compare with 1.
    button->params[ICON_BUTTON_TOGGLE] = toggle != 0 ? 1 : 0;
    button->params[ICON_BUTTON_VALUE] = 0;
    button->caption = tip;
    if (icon) {
        Image* copy = imageCreate(ICON_SIZE, ICON_SIZE);
        // The gadget is not registered yet, so it is freed here and the caller gets null, just as
        // when gadgetNew fails.
        if (!copy) {
            gadgetFree(button);
            return nullptr;
        }
        // A larger icon is cut to its top left part and a smaller one leaves see-through pixels at
        // the right and bottom. Each image is indexed by its own width: in an icon 10 wide, row 2,
        // column 3 is read from pixel 23.
        for (int32_t row = 0; row < std::min(icon->height, ICON_SIZE); ++row) {
            for (int32_t column = 0; column < std::min(icon->width, ICON_SIZE); ++column) {
                copy->pixels[row * ICON_SIZE + column] = icon->pixels[row * icon->width + column];
            }
        }
        button->images[IMAGE_SPARE_1] = copy;
    }
    return gadgetRegister(button, iconButtonDraw, iconButtonEvent, iconButtonDraw);
}

// --- Value ----------------------------------------------------------------------------------

int32_t iconButtonGetValue(const Gadget* button) {
    BEVEL_EXPECT_KIND(button, &ICON_BUTTON_KIND);
    return button->params[ICON_BUTTON_VALUE];
}

void iconButtonSetValue(Gadget* button, int32_t value) {
    BEVEL_EXPECT_KIND(button, &ICON_BUTTON_KIND);
    // Any value other than 0 counts as on, but a button that is not a toggle always gets 0.
    const int32_t next = button->params[ICON_BUTTON_TOGGLE] == 1 && value != 0 ? 1 : 0;
    if (next == button->params[ICON_BUTTON_VALUE]) return;
    button->params[ICON_BUTTON_VALUE] = next;
    gadgetRedraw(button);
}

// The reference is to the gadget's own string, so it must not be used after the button is freed.
const std::string& iconButtonTip(const Gadget* button) {
    BEVEL_EXPECT_KIND(button, &ICON_BUTTON_KIND);
    return button->caption;
}

// --- Handlers -------------------------------------------------------------------------------

void iconButtonDraw(Gadget* button) {
    BEVEL_EXPECT_KIND(button, &ICON_BUTTON_KIND);
    widgetDraw(button, buttonPicture);
}

int32_t iconButtonEvent(Gadget* button, int32_t event) {
    BEVEL_EXPECT_KIND(button, &ICON_BUTTON_KIND);
    switch (event) {
        case EVENT_PRESS:
            button->pressed = 1;
            gadgetRedraw(button);
            return 0;
        case EVENT_CLICK:
            // the new value first, so that the release draws the button once
            if (button->params[ICON_BUTTON_TOGGLE] == 1) {
                // Flips 0 to 1 and 1 to 0, which relies on the value never being anything else.
                button->params[ICON_BUTTON_VALUE] ^= 1;
            }
            widgetFollowPress(button, event);
            return 1;
        // Leaving the button or releasing outside it changes only the pressed look; the toggle
        // keeps its value.
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
        case EVENT_RELEASE_OUTSIDE:
            widgetFollowPress(button, event);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
