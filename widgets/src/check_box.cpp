// The check box: the box and its tick, the caption, the value turned by a click or Space.
#include <bevel/widgets/check_box.h>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/widgets/choice_row.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

// The active look: the row's face, the sunken box with its face and tick, the caption.
void boxPicture(const Gadget* box) {
    const int32_t* p = box->params;
    const int32_t markY = choiceRowMarkY(box->y, box->height);
    choiceRowDrawFace(box);
    drawFrame(box->x, markY, CHOICE_MARK_SIZE, CHOICE_MARK_SIZE, 1);
    // The face is inset by the frame's one pixel on each side, so it fills the inside of the box
    // and leaves the frame's edge standing.
    drawFilledBox(box->x + 1, markY + 1, CHOICE_MARK_SIZE - 2, CHOICE_MARK_SIZE - 2,
                  choiceRowMarkFace(box->pressed != 0));
    if (p[CHECK_BOX_VALUE] == 1) drawCheckMark(box->x + 2, markY + 2, theme.textColour);
    choiceRowDrawCaption(box->x, box->y, box->width, box->height, box->caption,
                         p[CHECK_BOX_FOCUSED] == 1);
}

// Both EVENT_CLICK and EVENT_KEY end here and hand its 1 on as their answer. The single redraw
// also shows whatever the caller changed in the gadget beforehand.
int32_t toggle(Gadget* box) {
    box->params[CHECK_BOX_VALUE] = box->params[CHECK_BOX_VALUE] == 1 ? 0 : 1;
    gadgetRedraw(box);
    return 1;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

static GadgetSize boxNaturalSize(const Gadget* box) {
    // The same formula as in checkBoxCreate, measured from the caption the gadget holds now, so
    // the two must change together.
    return {choiceRowWidth(textCells(box->caption)), choiceRowHeight()};
}

// The state flags are added to those already in the node, while actions is replaced outright.
static void boxDescribe(const Gadget* box, AccessibleNode* node) {
    node->states |= ACCESSIBLE_CHECKABLE;
    if (box->params[CHECK_BOX_VALUE] != 0) node->states |= ACCESSIBLE_CHECKED;
    accessibleFocusableInDesktopMode(box, node);
    node->actions = ACTION_TOGGLE;
}

const GadgetKind CHECK_BOX_KIND = {"check box", ROLE_CHECK_BOX, nullptr,    boxNaturalSize,
                                   nullptr,     nullptr,        boxDescribe};

// The size is worked out from the caption argument because the gadget does not hold one yet.
// checkBoxDraw is registered as the change handler too, so a notification just redraws.
Gadget* checkBoxCreate(GuiContext* context, int32_t x, int32_t y, const std::string& caption,
                       int32_t value) {
    Gadget* box = gadgetNew(context, &CHECK_BOX_KIND, x, y, choiceRowWidth(textCells(caption)),
                            choiceRowHeight());
    if (!box) return nullptr;
    box->caption = caption;
    // Stored as 0 or 1 only: a raw 5 would be described as checked, yet boxPicture draws the tick
    // for exactly 1.
    box->params[CHECK_BOX_VALUE] = value != 0 ? 1 : 0;
    box->params[CHECK_BOX_FOCUSED] = 0;
    return gadgetRegister(box, checkBoxDraw, checkBoxEvent, checkBoxDraw);
}

// --- Value ----------------------------------------------------------------------------------

int32_t checkBoxGetValue(const Gadget* box) {
    BEVEL_EXPECT_KIND(box, &CHECK_BOX_KIND);
    return box->params[CHECK_BOX_VALUE];
}

// Redraws even when the value stays the same.
void checkBoxSetValue(Gadget* box, int32_t value) {
    BEVEL_EXPECT_KIND(box, &CHECK_BOX_KIND);
    box->params[CHECK_BOX_VALUE] = value != 0 ? 1 : 0;
    gadgetRedraw(box);
}

// --- Handlers -------------------------------------------------------------------------------

void checkBoxDraw(Gadget* box) {
    BEVEL_EXPECT_KIND(box, &CHECK_BOX_KIND);
    widgetDraw(box, boxPicture);
}

int32_t checkBoxEvent(Gadget* box, int32_t event) {
    BEVEL_EXPECT_KIND(box, &CHECK_BOX_KIND);
    const GuiContext* context = box->context;
    switch (event) {
        case EVENT_PRESS:  // pressed and focused, drawn once
            // Both fields are set directly, since widgetFollowPress and widgetSetFocused would
            // each redraw for their own change.
            box->pressed = 1;
            box->params[CHECK_BOX_FOCUSED] = 1;
            gadgetRedraw(box);
            return -1;
        case EVENT_CLICK:  // unpressed and turned over, drawn once
            // Cleared before toggle, whose redraw then shows the raised box and the new value
            // together.
            box->pressed = 0;
            return toggle(box);
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
        case EVENT_RELEASE_OUTSIDE:
            // A release outside ends the pressed look and leaves the value alone. The result can
            // be dropped, as EVENT_CLICK never reaches this call.
            widgetFollowPress(box, event);
            return 0;
        case EVENT_KEY:
            if (context->keyExtended != 0 || context->keyCode != KEY_SPACE) return 0;
            return toggle(box);
        case EVENT_FOCUS:
            // After a press the slot already holds 1, so this draws nothing more.
            widgetSetFocused(box, CHECK_BOX_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(box, CHECK_BOX_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
