// The switch: the track and its thumb, the caption, the value turned by a click, a drag or
// Space.
#include <bevel/widgets/switch.h>

#include <algorithm>
#include <cstdlib>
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

constexpr int32_t CAPTION_OFFSET = 40;  // from the switch's left to the caption
constexpr int32_t MARK_OFFSET = 38;     // from its left to the focus mark
// Both the natural width and the drawing use this margin, so a switch at its natural width shows
// its whole caption. With a font width of 8 and 10 cells the width is 122, and (122 - 42) / 8
// gives the 10 cells back. The focus mark then ends at 38 + 80 + 4 = 122, the right edge.
constexpr int32_t CAPTION_MARGIN = 42;  // the width beside the caption

int32_t heightFor() { return std::max(theme.fontHeight + 4, SWITCH_TRACK_HEIGHT); }

int32_t widthFor(const std::string& caption) {
    // The product is taken in 64 bits and capped at the largest 32-bit value, so a very long
    // caption cannot wrap to a negative width.
    const int64_t width = int64_t{theme.fontWidth} * textCells(caption) + CAPTION_MARGIN;
    return static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max()));
}

GadgetSize switchNaturalSize(const Gadget* toggle) {
    return {widthFor(toggle->caption), heightFor()};
}

// The thumb's offset at rest, from the stored value and not from where a drag has left it.
int32_t restingThumb(const Gadget* toggle) {
    return toggle->params[SWITCH_VALUE] == 1 ? SWITCH_TRAVEL : 0;
}

// The active look: the face, the track in the value's colour, the thumb, the caption.
void switchPicture(const Gadget* toggle) {
    const int32_t* p = toggle->params;
    const int32_t x = toggle->x, y = toggle->y;
    const int32_t trackY = y + (toggle->height - SWITCH_TRACK_HEIGHT) / 2;
    drawFilledBox(x, y, toggle->width, toggle->height, theme.faceColour);
    drawFrame(x, trackY, SWITCH_TRACK_WIDTH, SWITCH_TRACK_HEIGHT, 1);
    const Colour inside = p[SWITCH_VALUE] == 1 ? theme.selectionColour
                                               : shadeColour(theme.faceColour, -theme.contrast / 6);
    drawFilledBox(x + 1, trackY + 1, SWITCH_TRACK_WIDTH - 2, SWITCH_TRACK_HEIGHT - 2, inside);
    // The thumb's offset counts from inside the one-pixel frame, so 0 touches the frame's left
    // edge.
    drawThumbFace(x + 1 + p[SWITCH_THUMB], trackY + 1, SWITCH_THUMB_WIDTH, SWITCH_TRACK_HEIGHT - 2,
                  theme.buttonColour, toggle->pressed);

    // the caption, cut to the cells that fit
    const int32_t cell = std::max(theme.fontWidth, 1);
    const std::string& caption = toggle->caption;
    // A font width of 0 cannot divide by zero here, and a switch narrower than the margin asks for
    // 0 cells, not a negative count. The focus mark below is measured on this cut text, not on the
    // full caption.
    const std::string shown = caption.substr(
        0, textCellsFit(caption, std::max(toggle->width - CAPTION_MARGIN, 0) / cell));
    drawTextAsTyped(x + CAPTION_OFFSET, y + (toggle->height - theme.fontHeight) / 2, shown,
                    theme.textColour);
    if (p[SWITCH_FOCUSED] == 1) {
        widgetDrawFocusMark(x + MARK_OFFSET, y, cell * static_cast<int32_t>(textCells(shown)) + 4,
                            toggle->height);
    }
}

// The value as given, the thumb at its end; whether the value changed.
bool settle(Gadget* toggle, int32_t value) {
    int32_t* p = toggle->params;
    const int32_t before = p[SWITCH_VALUE];
    // Any non-zero value is stored as 1. This comes before the thumb is placed, because
    // restingThumb reads the stored value.
    p[SWITCH_VALUE] = value != 0 ? 1 : 0;
    p[SWITCH_THUMB] = restingThumb(toggle);
    return p[SWITCH_VALUE] != before;
}

// The end of a press, inside or out: the value it leaves and the thumb at its end, drawn.
int32_t release(Gadget* toggle, bool inside) {
    int32_t* p = toggle->params;
    int32_t value = p[SWITCH_VALUE];
    // After a drag only the thumb's position decides, even when the pointer is let go outside.
    // With a travel of 20, a thumb at 10 leaves the value 1 and one at 9 leaves it 0. Without a
    // drag, a release inside flips the value and one outside keeps it.
    if (p[SWITCH_DRAGGING] == 1) value = p[SWITCH_THUMB] >= SWITCH_TRAVEL / 2 ? 1 : 0;
    else if (inside) value = value == 1 ? 0 : 1;
    const bool changed = settle(toggle, value);
    p[SWITCH_DRAGGING] = 0;
    toggle->pressed = 0;
    // Drawn even when the value is unchanged, since the pressed look ends and the thumb may have
    // to go back to its end.
    gadgetRedraw(toggle);
    return changed ? 1 : 0;
}

// A hold: the thumb follows the pointer once it has moved far enough; drawn when it moved.
void drag(Gadget* toggle) {
    int32_t* p = toggle->params;
    if (toggle->pressed != 1) return;
    const int64_t moved = int64_t{toggle->context->mouseX} - p[SWITCH_PRESS_X];
    // The threshold counts only until the drag starts. After that small distances move the thumb
    // too, so it can be brought back to where it began.
    if (p[SWITCH_DRAGGING] == 0 && std::abs(moved) < SWITCH_DRAG_START) return;
    p[SWITCH_DRAGGING] = 1;
    // Measured from the thumb at the press, not from its last position, so repeated holds do not
    // add up. With a travel of 20, a press at 20 and a move of -25 give -5, held at 0.
    const int32_t thumb =
        static_cast<int32_t>(std::clamp<int64_t>(p[SWITCH_PRESS_THUMB] + moved, 0, SWITCH_TRAVEL));
    if (thumb == p[SWITCH_THUMB]) return;
    p[SWITCH_THUMB] = thumb;
    gadgetRedraw(toggle);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

static void switchDescribe(const Gadget* toggle, AccessibleNode* node) {
    node->states |= ACCESSIBLE_CHECKABLE;
    if (toggle->params[SWITCH_VALUE] != 0) node->states |= ACCESSIBLE_CHECKED;
    accessibleFocusableInDesktopMode(toggle, node);
    node->actions = ACTION_TOGGLE;
}

// The address of this table is what the kind checks compare with. The switch keeps its state in
// params, so it has no kind data to free.
const GadgetKind SWITCH_KIND = {"switch", ROLE_TOGGLE_BUTTON, nullptr, switchNaturalSize, nullptr,
                                nullptr,  switchDescribe};

Gadget* switchCreate(GuiContext* context, int32_t x, int32_t y, const std::string& caption,
                     int32_t value) {
    Gadget* toggle = gadgetNew(context, &SWITCH_KIND, x, y, widthFor(caption), heightFor());
    if (!toggle) return nullptr;
    toggle->caption = caption;
    // Value and thumb are set before the gadget is registered with its draw handler, so its first
    // picture shows them at rest.
    settle(toggle, value);
    return gadgetRegister(toggle, switchDraw, switchEvent, switchDraw);
}

// --- Value ----------------------------------------------------------------------------------

int32_t switchGetValue(const Gadget* toggle) {
    BEVEL_EXPECT_KIND(toggle, &SWITCH_KIND);
    return toggle->params[SWITCH_VALUE];
}

void switchSetValue(Gadget* toggle, int32_t value) {
    BEVEL_EXPECT_KIND(toggle, &SWITCH_KIND);
    settle(toggle, value);
    gadgetRedraw(toggle);
}

// --- Handlers -------------------------------------------------------------------------------

void switchDraw(Gadget* toggle) {
    BEVEL_EXPECT_KIND(toggle, &SWITCH_KIND);
    widgetDraw(toggle, switchPicture);
}

// Returns 1 when the user changed the value and 0 when nothing is to be reported; a press or a
// gained focus answers -1. A press stores the start that later holds and the release work from.
int32_t switchEvent(Gadget* toggle, int32_t event) {
    BEVEL_EXPECT_KIND(toggle, &SWITCH_KIND);
    int32_t* p = toggle->params;
    const GuiContext* context = toggle->context;
    switch (event) {
        case EVENT_PRESS:  // pressed and focused, drawn once
            toggle->pressed = 1;
            p[SWITCH_PRESS_X] = context->mouseX;
            p[SWITCH_PRESS_THUMB] = p[SWITCH_THUMB];
            p[SWITCH_DRAGGING] = 0;
            p[SWITCH_FOCUSED] = 1;
            gadgetRedraw(toggle);
            return -1;
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
            drag(toggle);
            return 0;
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            // release clears pressed, so a click or release without a press before it changes
            // nothing.
            if (toggle->pressed != 1) return 0;
            return release(toggle, event == EVENT_CLICK);
        case EVENT_KEY:
            // An extended key's code is a scan code, so it is turned away before the number is
            // compared with Space.
            if (context->keyExtended != 0 || context->keyCode != KEY_SPACE) return 0;
            // The flip always changes the value, so 1 is returned without asking settle.
            settle(toggle, p[SWITCH_VALUE] == 1 ? 0 : 1);
            gadgetRedraw(toggle);
            return 1;
        case EVENT_FOCUS:
            widgetSetFocused(toggle, SWITCH_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(toggle, SWITCH_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
