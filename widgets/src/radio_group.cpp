// The radio group: options in rows, one chosen by a click or the keys.
#include <bevel/widgets/radio_group.h>

#include <algorithm>
#include <limits>
#include <new>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/choice_row.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

// The inside of drawRing's circle, row by row: the first and last column of each of its
// rows 1 to 10 (rows 0 and 11 are the ring's own runs).
constexpr int32_t RING_INSIDE[10][2] = {{3, 8},  {2, 9},  {1, 10}, {1, 10}, {1, 10},
                                        {1, 10}, {1, 10}, {1, 10}, {2, 9},  {3, 8}};

// Fills the inside of the circle so that the ring can be drawn round it. The table starts at the
// circle's row 1, hence the extra 1 in y: its first entry {3, 8} is drawn from x + 3 to x + 8 at y
// + 1.
void drawRingFace(int32_t x, int32_t y, Colour colour) {
    for (int32_t row = 0; row < 10; ++row) {
        drawLine(x + RING_INSIDE[row][0], y + 1 + row, x + RING_INSIDE[row][1], y + 1 + row,
                 colour);
    }
}

// The option the focus mark goes round: the chosen one, or the first while none is.
int32_t markedOption(const Gadget* group) { return std::max(group->params[RADIO_GROUP_CHOSEN], 1); }

// The active look: the face, every option's ring, the ball in the chosen one, the captions.
void groupPicture(const Gadget* group) {
    const int32_t* p = group->params;
    const int32_t rowHeight = p[RADIO_GROUP_ROW_HEIGHT];
    const bool focused = p[RADIO_GROUP_FOCUSED] == 1;
    // The captions are a linked list without numbers, so the loop below moves line and option on
    // together; option 1 is the first line. It stops at whichever ends first.
    const TextLine* line = group->textBuffer->firstLine;
    choiceRowDrawFace(group);
    for (int32_t option = 1; line && option <= p[RADIO_GROUP_OPTIONS];
         ++option, line = line->next) {
        // Options count from 1, rows from 0: with rows of 16 pixels, option 3 starts 32 below the
        // group's top.
        const int32_t rowY = group->y + (option - 1) * rowHeight;
        const int32_t ringY = choiceRowMarkY(rowY, rowHeight);
        // The pressed option keeps its number after the release, so the number alone is not
        // enough; group->pressed tells whether it is still held.
        const bool held = group->pressed != 0 && option == p[RADIO_GROUP_PRESSED_OPTION];
        // Face, then ring, then ball: each is painted over the one before, and the face drawn last
        // would hide the ball.
        drawRingFace(group->x, ringY, choiceRowMarkFace(held));
        drawRing(group->x, ringY);
        if (option == p[RADIO_GROUP_CHOSEN]) {
            drawBall(group->x + 2, ringY + 2, theme.selectionColour);
        }
        choiceRowDrawCaption(group->x, rowY, group->width, rowHeight, line->text,
                             focused && option == markedOption(group));
    }
}

// Chooses an option (already in range); 1 when that changed the choice, which is then drawn.
int32_t choose(Gadget* group, int32_t option) {
    // Choosing the same option again neither draws nor reports, so callers can return this result
    // directly as the event's answer.
    if (option == group->params[RADIO_GROUP_CHOSEN]) return 0;
    group->params[RADIO_GROUP_CHOSEN] = option;
    gadgetRedraw(group);
    return 1;
}

int32_t handleKey(Gadget* group) {
    const GuiContext* context = group->context;
    const int32_t* p = group->params;
    const int32_t last = p[RADIO_GROUP_OPTIONS];
    // Without options every key must be ignored: markedOption and the arrows would otherwise come
    // up with option 1, which does not exist.
    if (last < 1) return 0;
    const int32_t chosen = p[RADIO_GROUP_CHOSEN];
    if (context->keyExtended == 0) {
        // Space matters only while nothing is chosen: it then takes the first option. Otherwise
        // the marked option is the chosen one and choose returns 0.
        return context->keyCode == KEY_SPACE ? choose(group, markedOption(group)) : 0;
    }
    switch (context->keyCode) {
        case SCAN_UP:
        case SCAN_LEFT:
            // Stops at the first option instead of wrapping. With nothing chosen, max(0 - 1, 1)
            // also lands on option 1.
            return choose(group, std::max(chosen - 1, 1));
        case SCAN_DOWN:
        case SCAN_RIGHT:
            // Stops at the last option; with nothing chosen, 0 + 1 picks the first.
            return choose(group, std::min(chosen + 1, last));
        case SCAN_HOME:
            return choose(group, 1);
        case SCAN_END:
            return choose(group, last);
        default:
            return 0;
    }
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// Each option a radio button in its row.
static void groupDescribe(const Gadget* group, AccessibleNode* node) {
    accessibleFocusableInDesktopMode(group, node);
    const int32_t* p = group->params;
    for (int32_t option = 1; option <= p[RADIO_GROUP_OPTIONS]; ++option) {
        AccessibleNode button;
        button.role = ROLE_RADIO_BUTTON;
        button.name = accessibleUtf8(gadgetGetLine(group, option));
        button.source = group;
        // The children all share the group as their source, so the option's number, from 1, is
        // what tells them apart.
        button.item = option;
        // Enabled and visible are copied from the group's own node, so these must be set there
        // before this runs. Focus is not copied to the options.
        button.states =
            (node->states & (ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE)) | ACCESSIBLE_CHECKABLE;
        if (p[RADIO_GROUP_CHOSEN] == option) button.states |= ACCESSIBLE_CHECKED;
        button.actions = ACTION_TOGGLE;
        button.x = group->x;
        // Taken in 64 bits and pinned, so that the far rows of a very long group do not wrap round
        // to a place above it.
        button.y = saturate(group->y + int64_t{option - 1} * p[RADIO_GROUP_ROW_HEIGHT]);
        button.width = group->width;
        button.height = p[RADIO_GROUP_ROW_HEIGHT];
        node->children.push_back(std::move(button));
    }
}

const GadgetKind RADIO_GROUP_KIND = {"radio group", ROLE_RADIO_GROUP, nullptr,      nullptr,
                                     nullptr,       nullptr,          groupDescribe};

Gadget* radioGroupCreate(GuiContext* context, int32_t x, int32_t y,
                         const std::vector<std::string>& captions, int32_t chosen) {
    const int32_t options = static_cast<int32_t>(
        std::min<size_t>(captions.size(), std::numeric_limits<int32_t>::max()));
    // Measured in text cells rather than bytes, so a caption with multi-byte characters does not
    // widen the group more than it shows.
    size_t widest = 0;
    for (const std::string& caption : captions)
        widest = std::max(widest, static_cast<size_t>(textCells(caption)));
    const int32_t rowHeight = choiceRowHeight();
    const int32_t height = static_cast<int32_t>(
        std::min<int64_t>(int64_t{options} * rowHeight, std::numeric_limits<int32_t>::max()));
    Gadget* group = gadgetNew(context, &RADIO_GROUP_KIND, x, y,
                              choiceRowWidth(static_cast<int64_t>(widest)), height);
    if (!group) return nullptr;
    // The nothrow form turns a lack of memory into a null pointer, so this failure ends like the
    // others: the group is freed and the caller gets nullptr.
    group->textBuffer = new (std::nothrow) TextBuffer();
    if (!group->textBuffer) {
        gadgetFree(group);
        return nullptr;
    }
    textBufferInit(group->textBuffer);
    // Set before the captions are appended, so that when one fails, gadgetFree already finds the
    // buffer marked as the group's own.
    group->ownsTextBuffer = 1;
    for (int32_t i = 0; i < options; ++i) {
        textBufferAppendLine(group->textBuffer, captions[static_cast<size_t>(i)]);
        // The append's success is judged by the line count: after the caption at index 2 there
        // must be 3 lines.
        if (textBufferLineCount(group->textBuffer) != i + 1) {
            gadgetFree(group);  // a group that lost an option would choose the wrong one
            return nullptr;
        }
    }
    int32_t* p = group->params;
    p[RADIO_GROUP_OPTIONS] = options;
    p[RADIO_GROUP_ROW_HEIGHT] = rowHeight;
    // 0 means no option is chosen. For three options, a chosen of 5 becomes 3 and -1 becomes 0.
    p[RADIO_GROUP_CHOSEN] = std::clamp(chosen, 0, options);
    p[RADIO_GROUP_PRESSED_OPTION] = 0;
    p[RADIO_GROUP_FOCUSED] = 0;
    return gadgetRegister(group, radioGroupDraw, radioGroupEvent, radioGroupDraw);
}

// --- Value ----------------------------------------------------------------------------------

int32_t radioGroupGetValue(const Gadget* group) {
    BEVEL_EXPECT_KIND(group, &RADIO_GROUP_KIND);
    return group->params[RADIO_GROUP_CHOSEN];
}

void radioGroupSetValue(Gadget* group, int32_t option) {
    BEVEL_EXPECT_KIND(group, &RADIO_GROUP_KIND);
    // Unlike a click or a key, this can also clear the choice, with 0 or less. It redraws even
    // when the choice stays the same.
    group->params[RADIO_GROUP_CHOSEN] = std::clamp(option, 0, group->params[RADIO_GROUP_OPTIONS]);
    gadgetRedraw(group);
}

// The option whose row holds mouseY, counted from 1, or 0 for none. With the group at y = 100 and
// rows of 16, mouseY 120 is 20 pixels in, and 20 / 16 + 1 gives option 2. The horizontal position
// is not looked at.
int32_t radioGroupOptionAt(const Gadget* group, int32_t mouseY) {
    BEVEL_EXPECT_KIND(group, &RADIO_GROUP_KIND);
    const int32_t rowHeight = group->params[RADIO_GROUP_ROW_HEIGHT];
    const int64_t into = int64_t{mouseY} - group->y;
    // The test for a negative distance is needed because division truncates towards zero: one
    // pixel above the group, -1 / 16 + 1 would name option 1.
    if (rowHeight < 1 || into < 0) return 0;
    const int64_t option = into / rowHeight + 1;
    return option <= group->params[RADIO_GROUP_OPTIONS] ? static_cast<int32_t>(option) : 0;
}

// --- Handlers -------------------------------------------------------------------------------

void radioGroupDraw(Gadget* group) {
    BEVEL_EXPECT_KIND(group, &RADIO_GROUP_KIND);
    widgetDraw(group, groupPicture);
}

int32_t radioGroupEvent(Gadget* group, int32_t event) {
    BEVEL_EXPECT_KIND(group, &RADIO_GROUP_KIND);
    int32_t* p = group->params;
    // Only the press, the hold inside and the click use this; it is worked out from the pointer's
    // place at the time of the event, not at the press.
    const int32_t under = radioGroupOptionAt(group, group->context->mouseY);
    switch (event) {
        case EVENT_PRESS:  // that option pressed, the group focused, drawn once
            // A press that hits no option stores 0 and shows nothing pressed, but the group still
            // takes the focus.
            p[RADIO_GROUP_PRESSED_OPTION] = under;
            group->pressed = under != 0 ? 1 : 0;
            group->params[RADIO_GROUP_FOCUSED] = 1;
            gadgetRedraw(group);
            return -1;
        case EVENT_HOLD_INSIDE:  // pressed only while on the option it went down on
            // Sliding from option 2 to option 3 stays inside the gadget, yet is passed on as a
            // hold outside, so option 2 stops looking pressed. Sliding back passes it on as inside
            // again.
            widgetFollowPress(group, under == p[RADIO_GROUP_PRESSED_OPTION] && under != 0
                                         ? EVENT_HOLD_INSIDE
                                         : EVENT_HOLD_OUTSIDE);
            return 0;
        case EVENT_CLICK:
            // The click counts only on the option that was pressed. The test against 0 is needed
            // because a press and a release that both miss the options would match as 0 and 0.
            if (under != 0 && under == p[RADIO_GROUP_PRESSED_OPTION] &&
                under != p[RADIO_GROUP_CHOSEN]) {
                // Cleared before choose, whose redraw then shows both changes. The tests above
                // ensure the option differs from the chosen one, so choose does redraw and returns
                // 1.
                group->pressed = 0;  // unpressed and chosen, drawn once
                return choose(group, under);
            }
            // A click that changes nothing, such as one on the option already chosen, still has to
            // end the press; choose would return without drawing.
            widgetFollowPress(group, event);
            return 0;
        case EVENT_HOLD_OUTSIDE:
        case EVENT_RELEASE_OUTSIDE:
            widgetFollowPress(group, event);
            return 0;
        case EVENT_KEY:
            // Reports 1 only if the key really moved the choice, so Down on the last option gives
            // 0.
            return handleKey(group);
        case EVENT_FOCUS:
            widgetSetFocused(group, RADIO_GROUP_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            widgetSetFocused(group, RADIO_GROUP_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
