// The spin box: a text field and two small arrows in a child context, the value kept in line
// with the text.
#include <bevel/widgets/spin_box.h>

#include <algorithm>
#include <limits>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

constexpr int32_t ARROW_WIDTH = 9;  // a small arrow button pointing up or down
constexpr int32_t ARROW_HEIGHT = 10;

Gadget* fieldOf(const Gadget* spin) { return spin->children[SPIN_BOX_FIELD]; }

int32_t clampValue(const Gadget* spin, int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, spin->params[SPIN_BOX_MINIMUM], spin->params[SPIN_BOX_MAXIMUM]));
}

// Whether the text holds a number (an optional "-" and at least one digit, nothing else), and
// which; beyond 32 bits it stays at the 64-bit value where it passed them, which the range
// then clamps.
bool numberIn(const std::string& text, int64_t* number) {
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    int64_t digits = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        if (digits <= int64_t{1} << 32) digits = digits * 10 + (text[at] - '0');
    }
    *number = text[0] == '-' ? -digits : digits;
    return true;
}

// The text rewritten to the value, the field redrawn.
void showValue(Gadget* spin) {
    textFieldSetText(fieldOf(spin), std::to_string(spin->params[SPIN_BOX_VALUE]));
}

// The value moved to `value` (clamped) and shown; whether it changed.
bool setValue(Gadget* spin, int64_t value) {
    const int32_t before = spin->params[SPIN_BOX_VALUE];
    spin->params[SPIN_BOX_VALUE] = clampValue(spin, value);
    showValue(spin);
    return spin->params[SPIN_BOX_VALUE] != before;
}

// The value read from the text, which stays as typed; whether it changed.
bool readText(Gadget* spin) {
    int64_t number = 0;
    if (!numberIn(textFieldGetText(fieldOf(spin)), &number)) return false;
    const int32_t before = spin->params[SPIN_BOX_VALUE];
    spin->params[SPIN_BOX_VALUE] = clampValue(spin, number);
    return spin->params[SPIN_BOX_VALUE] != before;
}

void setFocused(Gadget* spin, int32_t focused) {
    spin->params[SPIN_BOX_FOCUSED] = focused;
    textFieldShowCursor(fieldOf(spin), focused);
}

// One pass of the parts for a mouse event; whether an arrow's fire changed the value.
bool syncParts(Gadget* spin) {
    GuiContext* parts = spin->childContext;
    guiPoll(parts, -1, 0);
    // the field's keys come from the spin box, so the parts keep no focus gadget: a press on
    // an arrow must not take the field's cursor away
    parts->focusGadget = nullptr;
    const Gadget* changed = parts->changedGadget;
    const int64_t value = spin->params[SPIN_BOX_VALUE];
    if (changed == spin->children[SPIN_BOX_UP]) return setValue(spin, value + 1);
    if (changed == spin->children[SPIN_BOX_DOWN]) return setValue(spin, value - 1);
    return false;
}

int32_t handleKey(Gadget* spin) {
    const GuiContext* context = spin->context;
    const int64_t value = spin->params[SPIN_BOX_VALUE];
    if (context->keyExtended != 0 && context->keyCode == SCAN_UP) return setValue(spin, value + 1);
    if (context->keyExtended != 0 && context->keyCode == SCAN_DOWN)
        return setValue(spin, value - 1);
    if (context->keyExtended == 0 && context->keyCode == KEY_ENTER) {
        const bool changed = readText(spin);
        showValue(spin);
        return changed ? 1 : 0;
    }
    // any other key edits the text, as typed into the field itself
    GuiContext* parts = spin->childContext;
    parts->key = context->key;
    parts->keyCode = context->keyCode;
    parts->keyExtended = context->keyExtended;
    gadgetCallEvent(fieldOf(spin), EVENT_KEY);
    return readText(spin) ? 1 : 0;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the field's columns that fit beside the arrows in one row, the arrows at its right.
static void spinPlaced(Gadget* spin) {
    const TextBoxSize box = textBoxFit(spin->width, spin->height, ARROW_WIDTH);
    const int32_t oneRow = std::min(theme.fontHeight + 2 * TEXT_BOX_INSET, spin->height);
    const int32_t arrowWidth = std::min(ARROW_WIDTH, spin->width - box.width);
    widgetTakeSize(spin, box.width + arrowWidth, oneRow);
    const int32_t arrowHeight = std::min(ARROW_HEIGHT, spin->height);
    gadgetPlace(fieldOf(spin), spin->x, spin->y, box.width, spin->height);
    gadgetPlace(spin->children[SPIN_BOX_UP], spin->x + box.width, spin->y, arrowWidth, arrowHeight);
    gadgetPlace(spin->children[SPIN_BOX_DOWN], spin->x + box.width,
                spin->y + spin->height - arrowHeight, arrowWidth, arrowHeight);
}

static void spinDescribe(const Gadget* spin, AccessibleNode* node) {
    const int32_t* p = spin->params;
    node->hasValue = 1;
    node->value = p[SPIN_BOX_VALUE];
    node->minimum = p[SPIN_BOX_MINIMUM];
    node->maximum = p[SPIN_BOX_MAXIMUM];
    accessibleFocusableInDesktopMode(spin, node);
}

const GadgetKind SPIN_BOX_KIND = {"spin box", ROLE_SPIN_BUTTON, spinPlaced,  nullptr,
                                  nullptr,    nullptr,          spinDescribe};

Gadget* spinBoxCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t minimum,
                      int32_t maximum, int32_t value) {
    const TextBoxSize box = textBoxSize(x, y, columns, 1, ARROW_WIDTH);
    Gadget* spin = gadgetNew(context, &SPIN_BOX_KIND, x, y, box.width + ARROW_WIDTH, box.height);
    if (!spin) return nullptr;
    int32_t* p = spin->params;
    p[SPIN_BOX_MINIMUM] = minimum;
    p[SPIN_BOX_MAXIMUM] = std::max(maximum, minimum);
    p[SPIN_BOX_VALUE] = clampValue(spin, value);
    p[SPIN_BOX_FOCUSED] = 0;
    p[SPIN_BOX_REPORT] = 0;

    // the parts, in the child context; the spin box cannot work without any of them
    GuiContext* parts = guiContextCreate();
    spin->childContext = parts;
    if (parts) {
        spin->children[SPIN_BOX_FIELD] = textFieldCreate(
            parts, x, y, box.columns, std::to_string(p[SPIN_BOX_VALUE]), FILTER_INTEGER, 1, 1);
        spin->children[SPIN_BOX_UP] = smallArrowButtonCreate(parts, x + box.width, y, ARROW_UP);
        spin->children[SPIN_BOX_DOWN] =
            smallArrowButtonCreate(parts, x + box.width, y + box.height - ARROW_HEIGHT, ARROW_DOWN);
    }
    for (int32_t part : {SPIN_BOX_FIELD, SPIN_BOX_UP, SPIN_BOX_DOWN}) {
        if (!spin->children[part]) {
            gadgetFree(spin);  // with the child context and the parts already made
            return nullptr;
        }
    }
    spin->textBuffer = fieldOf(spin)->textBuffer;
    spin->ownsTextBuffer = 0;
    return gadgetRegister(spin, spinBoxDraw, spinBoxEvent, spinBoxChange);
}

// --- Value ----------------------------------------------------------------------------------

int32_t spinBoxGetValue(const Gadget* spin) {
    BEVEL_EXPECT_KIND(spin, &SPIN_BOX_KIND);
    return spin->params[SPIN_BOX_VALUE];
}

void spinBoxSetValue(Gadget* spin, int32_t value) {
    BEVEL_EXPECT_KIND(spin, &SPIN_BOX_KIND);
    setValue(spin, value);
}

void spinBoxSetRange(Gadget* spin, int32_t minimum, int32_t maximum) {
    BEVEL_EXPECT_KIND(spin, &SPIN_BOX_KIND);
    spin->params[SPIN_BOX_MINIMUM] = minimum;
    spin->params[SPIN_BOX_MAXIMUM] = std::max(maximum, minimum);
    setValue(spin, spin->params[SPIN_BOX_VALUE]);
}

// --- Handlers -------------------------------------------------------------------------------

void spinBoxDraw(Gadget* spin) {
    BEVEL_EXPECT_KIND(spin, &SPIN_BOX_KIND);
    gadgetRedraw(fieldOf(spin));
}

int32_t spinBoxEvent(Gadget* spin, int32_t event) {
    BEVEL_EXPECT_KIND(spin, &SPIN_BOX_KIND);
    switch (event) {
        case EVENT_PRESS:
            spin->params[SPIN_BOX_REPORT] = syncParts(spin) ? 1 : 0;
            setFocused(spin, 1);
            return -1;
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE: {
            const int32_t report = widgetTakeReport(spin, SPIN_BOX_REPORT);
            return syncParts(spin) ? 1 : report;
        }
        case EVENT_KEY:
            return handleKey(spin);
        case EVENT_FOCUS:
            setFocused(spin, 1);
            return -1;
        case EVENT_BLUR:
            readText(spin);
            spin->params[SPIN_BOX_FOCUSED] = 0;
            // the text rewritten, then the cursor back to its end and hidden: one draw
            gadgetSetLine(fieldOf(spin), 1, std::to_string(spin->params[SPIN_BOX_VALUE]));
            gadgetCallEvent(fieldOf(spin), EVENT_BLUR);
            return 0;
        default:
            return 0;
    }
}

void spinBoxChange(Gadget* spin) {
    BEVEL_EXPECT_KIND(spin, &SPIN_BOX_KIND);
    readText(spin);
    showValue(spin);
}

}  // namespace bevel
