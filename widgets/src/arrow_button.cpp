// The arrow button and its small variant: one behaviour, two sizes.
#include <bevel/widgets/arrow_button.h>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

// When the current hold began or the last repeat fired, in timerSeconds(). Only one button
// can be held at a time, so all of them share it. A double, like the clock: a clock counting
// from the machine's start reads millions of seconds after some weeks, which a float rounds
// by a tenth of a second and more.
double repeatStamp = 0.0;

// What sets the two sizes apart: the box and the triangle in it.
struct ArrowButtonSize {
    int32_t longSide;   // along the direction of a left or right button
    int32_t shortSide;  // across it
    int32_t glyph;      // drawArrow's size: n + 1 pixels deep, 2n + 1 across
};

constexpr ArrowButtonSize NORMAL_SIZE = {16, 15, 4};
constexpr ArrowButtonSize SMALL_SIZE = {10, 9, 2};

bool pointsSideways(int32_t direction) {
    return direction == ARROW_LEFT || direction == ARROW_RIGHT;
}

Gadget* createArrowButton(GuiContext* context, const GadgetKind* kind, int32_t x, int32_t y,
                          int32_t direction, const ArrowButtonSize& size, GadgetDrawHandler draw,
                          GadgetChangeHandler change) {
    bool sideways = pointsSideways(direction);
    Gadget* button = gadgetNew(context, kind, x, y, sideways ? size.longSide : size.shortSide,
                               sideways ? size.shortSide : size.longSide);
    if (!button) return nullptr;
    button->params[ARROW_BUTTON_DIRECTION] = direction;
    button->params[ARROW_BUTTON_REPEAT_PHASE] = REPEAT_IDLE;
    return gadgetRegister(button, draw, arrowButtonEvent, change);
}

// The active look: sunken frame, button face, and the triangle, which moves one pixel the way
// it points while pressed.
void drawArrowButtonPicture(const Gadget* button, const ArrowButtonSize& size) {
    int32_t direction = button->params[ARROW_BUTTON_DIRECTION];
    int32_t shift = button->pressed ? 1 : 0;
    int32_t towards = (direction == ARROW_LEFT || direction == ARROW_UP) ? -shift : shift;
    bool sideways = pointsSideways(direction);
    // the triangle in the middle of the box, rounded towards the top left
    const int32_t length = sideways ? button->width : button->height;
    const int32_t breadth = sideways ? button->height : button->width;
    const int32_t along = (length - (size.glyph + 1)) / 2 + towards;
    const int32_t across = (breadth - (2 * size.glyph + 1)) / 2;
    drawFrame(button->x, button->y, button->width, button->height, 1);
    drawButtonFace(button->x + 1, button->y + 1, button->width - 2, button->height - 2,
                   theme.buttonColour, button->pressed);
    drawArrow(button->x + (sideways ? along : across), button->y + (sideways ? across : along),
              size.glyph, direction, theme.glyphColour);
}

void normalPicture(const Gadget* button) { drawArrowButtonPicture(button, NORMAL_SIZE); }
void smallPicture(const Gadget* button) { drawArrowButtonPicture(button, SMALL_SIZE); }

// One hold event: 1 when a repeat is due. The fast test comes first, so the event that ends
// the first delay fires once, not twice.
int32_t repeatStep(Gadget* button) {
    int32_t& phase = button->params[ARROW_BUTTON_REPEAT_PHASE];
    double now = timerSeconds();
    if (phase == REPEAT_REPEATING && now >= repeatStamp + ARROW_REPEAT_INTERVAL) {
        repeatStamp = now;
        return 1;
    }
    now = timerSeconds();
    if (phase == REPEAT_WAITING && now >= repeatStamp + ARROW_REPEAT_DELAY) {
        repeatStamp = now;
        phase = REPEAT_REPEATING;
        return 1;
    }
    now = timerSeconds();
    if (phase == REPEAT_IDLE) {
        repeatStamp = now;
        phase = REPEAT_WAITING;
    }
    return 0;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// Named by its direction unless it has a caption or a name.
static void arrowDescribe(const Gadget* arrow, AccessibleNode* node) {
    static const char* const DIRECTIONS[] = {"Left", "Right", "Up", "Down"};
    const int32_t direction = arrow->params[ARROW_BUTTON_DIRECTION];
    if (node->name.empty() && direction >= ARROW_LEFT && direction <= ARROW_DOWN) {
        node->name = DIRECTIONS[direction];
    }
    node->actions = ACTION_PRESS;
}

const GadgetKind ARROW_BUTTON_KIND = {"arrow button", ROLE_PUSH_BUTTON, nullptr,      nullptr,
                                      nullptr,        nullptr,          arrowDescribe};
const GadgetKind SMALL_ARROW_BUTTON_KIND = {
    "small arrow button", ROLE_PUSH_BUTTON, nullptr, nullptr, nullptr, nullptr, arrowDescribe};

Gadget* arrowButtonCreate(GuiContext* context, int32_t x, int32_t y, int32_t direction) {
    // A notified arrow button simply redraws.
    return createArrowButton(context, &ARROW_BUTTON_KIND, x, y, direction, NORMAL_SIZE,
                             arrowButtonDraw, arrowButtonDraw);
}

Gadget* smallArrowButtonCreate(GuiContext* context, int32_t x, int32_t y, int32_t direction) {
    // Nothing notifies the small one; a notification does nothing.
    return createArrowButton(context, &SMALL_ARROW_BUTTON_KIND, x, y, direction, SMALL_SIZE,
                             smallArrowButtonDraw, gadgetIgnore);
}

// --- Handlers -------------------------------------------------------------------------------

void arrowButtonDraw(Gadget* button) {
    BEVEL_EXPECT_KIND(button, &ARROW_BUTTON_KIND);
    widgetDraw(button, normalPicture);
}

void smallArrowButtonDraw(Gadget* button) {
    BEVEL_EXPECT_KIND(button, &SMALL_ARROW_BUTTON_KIND);
    widgetDraw(button, smallPicture);
}

int32_t arrowButtonEvent(Gadget* button, int32_t event) {
    // one behaviour for both sizes
    if (!gadgetIsKind(button, &SMALL_ARROW_BUTTON_KIND))
        BEVEL_EXPECT_KIND(button, &ARROW_BUTTON_KIND);
    switch (event) {
        case EVENT_PRESS:
            gadgetSetPressed(button, 1);
            return 1;
        case EVENT_HOLD_INSIDE:
            return repeatStep(button);
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            button->params[ARROW_BUTTON_REPEAT_PHASE] = REPEAT_IDLE;
            gadgetSetPressed(button, 0);
            return 0;
        default:  // held outside: stays pressed, the phase waits for the pointer to come back
            return 0;
    }
}

}  // namespace bevel
