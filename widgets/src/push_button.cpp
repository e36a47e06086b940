// The push button: the face, the caption, the focus, and the context's default button.
#include <bevel/widgets/push_button.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t CAPTION_MARGIN = 24;  // pixels of the width beside the caption
constexpr int32_t EXTRA_HEIGHT = 10;    // pixels of the height above and below it
constexpr int32_t FOCUS_INSET = 3;      // the focus mark lies this far inside the edge

// The active look: frame, face, the caption centred (moved a pixel down and right while
// pressed), the focus mark.
void buttonPicture(const Gadget* button) {
    const int32_t* p = button->params;
    const int32_t x = button->x, y = button->y, w = button->width, h = button->height;
    drawFrame(x, y, w, h, p[PUSH_BUTTON_DEFAULT] == 1 ? 0 : 1);
    drawButtonFace(x + 1, y + 1, w - 2, h - 2, theme.buttonColour, button->pressed);
    // At least 1, because the width is divided by it just below.
    const int32_t cell = std::max(theme.fontWidth, 1);
    // The caption is cut to the whole cells that fit in the width less 8 pixels: at w = 100 and a
    // cell of 8, 92 / 8 gives 11 cells. The cut goes through textCellsFit because substr counts
    // bytes, and a cell need not be one byte. Below 8 pixels nothing is shown.
    const std::string shown =
        button->caption.substr(0, textCellsFit(button->caption, std::max(w - 8, 0) / cell));
    const int32_t shift = button->pressed ? 1 : 0;
    // Measured from the cut text, so what is really shown gets centred. Five cells of 8 are 40
    // pixels, which in a width of 100 start at x + 30, or at x + 31 while pressed.
    const int32_t width = cell * static_cast<int32_t>(textCells(shown));
    drawTextAsTyped(x + (w - width) / 2 + shift, y + (h - theme.fontHeight) / 2 + shift, shown,
                    theme.textColour);
    // Drawn last, so that neither the face nor the caption paints over the mark.
    if (p[PUSH_BUTTON_FOCUSED] == 1) {
        widgetDrawFocusMark(x + FOCUS_INSET, y + FOCUS_INSET, w - 2 * FOCUS_INSET,
                            h - 2 * FOCUS_INSET);
    }
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// What the caption asks for, and at least the width the button was asked to have.
static GadgetSize buttonNaturalSize(const Gadget* button) {
    // Ten cells of 8 pixels need 80 + 24 = 104. A button asked to be 80 wide gets 104, one asked
    // to be 150 keeps 150. The sum is taken in 64 bits so that a huge caption cannot wrap before
    // the cap below.
    const int64_t natural = int64_t{theme.fontWidth} * textCells(button->caption) + CAPTION_MARGIN;
    return {static_cast<int32_t>(std::min<int64_t>(
                std::max<int64_t>(button->params[PUSH_BUTTON_WIDTH_ASKED], natural),
                std::numeric_limits<int32_t>::max())),
            theme.fontHeight + EXTRA_HEIGHT};
}

static void buttonDescribe(const Gadget* button, AccessibleNode* node) {
    if (button->params[PUSH_BUTTON_DEFAULT] == 1) node->states |= ACCESSIBLE_DEFAULT;
    accessibleFocusableInDesktopMode(button, node);
    node->actions = ACTION_PRESS;
}

const GadgetKind PUSH_BUTTON_KIND = {
    "push button", ROLE_PUSH_BUTTON, nullptr, buttonNaturalSize, nullptr, nullptr, buttonDescribe};

Gadget* pushButtonCreate(GuiContext* context, int32_t x, int32_t y, int32_t width,
                         const std::string& caption) {
    // a caption longer than any screen is as wide as 32 bits allow
    const int64_t natural = int64_t{theme.fontWidth} * textCells(caption) + CAPTION_MARGIN;
    // The same rule as buttonNaturalSize, written out here because the gadget that function reads
    // does not exist yet. Change both together, or a button would change size when its natural
    // size is next applied.
    const int32_t w = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(width, natural), std::numeric_limits<int32_t>::max()));
    Gadget* button =
        gadgetNew(context, &PUSH_BUTTON_KIND, x, y, w, theme.fontHeight + EXTRA_HEIGHT);
    if (!button) return nullptr;
    button->caption = caption;
    button->params[PUSH_BUTTON_DEFAULT] = 0;
    button->params[PUSH_BUTTON_FOCUSED] = 0;
    // The width as asked, not the w worked out above. If 80 was asked and the caption needed 104,
    // a later caption needing only 64 can bring the natural width back to 80.
    button->params[PUSH_BUTTON_WIDTH_ASKED] = width;
    return gadgetRegister(button, pushButtonDraw, pushButtonEvent, pushButtonDraw);
}

// --- Default --------------------------------------------------------------------------------

void pushButtonSetDefault(Gadget* button, int32_t on) {
    BEVEL_EXPECT_KIND(button, &PUSH_BUTTON_KIND);
    // Only this button's mark changes. Another button marked earlier keeps its own, so moving the
    // default means clearing the old one as well.
    button->params[PUSH_BUTTON_DEFAULT] = on != 0 ? 1 : 0;
    gadgetRedraw(button);
}

// Gives an Enter that nobody used to the default button. It yields nullptr if a gadget has already
// changed or the key is taken, so one key press does not act twice. It reads the context's key and
// changedGadget, so both must already be set for the current round.
Gadget* pushButtonDefault(GuiContext* context) {
    const bool enter = context->keyExtended == 0 && context->keyCode == KEY_ENTER;
    if (!enter || context->changedGadget || context->keyTaken) return nullptr;
    // The first match in list order wins when several buttons are marked; a marked button that is
    // not active is passed over and the search goes on.
    for (Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next) {
        if (gadgetIsKind(gadget, &PUSH_BUTTON_KIND) && gadget->state == STATE_ACTIVE &&
            gadget->params[PUSH_BUTTON_DEFAULT] == 1) {
            // Recorded as if the button itself had reported the change. A second call then returns
            // nullptr until changedGadget is cleared.
            context->changedGadget = gadget;
            return gadget;
        }
    }
    return nullptr;
}

// --- Handlers -------------------------------------------------------------------------------

void pushButtonDraw(Gadget* button) {
    BEVEL_EXPECT_KIND(button, &PUSH_BUTTON_KIND);
    widgetDraw(button, buttonPicture);
}

int32_t pushButtonEvent(Gadget* button, int32_t event) {
    BEVEL_EXPECT_KIND(button, &PUSH_BUTTON_KIND);
    const GuiContext* context = button->context;
    switch (event) {
        case EVENT_PRESS:  // pressed and focused, drawn once
            // Both are set directly and followed by a single redraw; going through
            // widgetSetFocused as well could draw the button twice.
            button->pressed = 1;
            button->params[PUSH_BUTTON_FOCUSED] = 1;
            gadgetRedraw(button);
            return -1;
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            // The button acts only when widgetFollowPress answers true for one of these four
            // events; the press itself never returns 1.
            return widgetFollowPress(button, event) ? 1 : 0;
        case EVENT_KEY: {
            // An extended key can carry the same number in keyCode as Enter or Space, hence the
            // test of keyExtended. A key acts at once, without the pressed look.
            const bool acts = context->keyExtended == 0 &&
                              (context->keyCode == KEY_ENTER || context->keyCode == KEY_SPACE);
            return acts ? 1 : 0;
        }
        case EVENT_FOCUS:
            widgetSetFocused(button, PUSH_BUTTON_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(button, PUSH_BUTTON_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
