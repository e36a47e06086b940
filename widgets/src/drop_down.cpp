// The drop-down list: the field and its button, the list opened over the screen (which it
// saves and puts back), the capture while open, and the editable variant's text field.
#include <bevel/widgets/drop_down.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/list_place.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

// Shows one chosen entry, or an editable text field, beside a button that opens a list over the
// screen. The entries and the saved screen live in DropData; the choice, the lit entry, the first
// shown row and the kind of press live in params, shared by the handlers. With the list open,
// pointer and keys move the light, and a release or Enter makes it the choice; with it closed,
// keys change the choice directly or go to the text field. A change made by the user is stored by
// report and returned as 1, while changes made by calls are not reported.
constexpr int32_t TEXT_INSET = TEXT_BOX_INSET;  // from an edge to the text

struct DropData {
    std::vector<std::string> entries;
    // Set by open and cleared by close, so it is null while the list is closed.
    Image* under = nullptr;  // the screen under the open list
};

DropData* dataOf(const Gadget* drop) { return static_cast<DropData*>(drop->kindData); }
// Filled in for the editable variant only, so it is used behind a test of editable.
Gadget* fieldOf(const Gadget* drop) { return drop->children[DROP_DOWN_FIELD]; }
bool editable(const Gadget* drop) { return drop->params[DROP_DOWN_EDITABLE] == 1; }
bool isOpen(const Gadget* drop) { return drop->params[DROP_DOWN_OPEN] == 1; }

void freeDropData(Gadget* drop) {
    imageDestroy(dataOf(drop)->under);
    delete dataOf(drop);
    drop->kindData = nullptr;
}

int32_t count(const Gadget* drop) { return static_cast<int32_t>(dataOf(drop)->entries.size()); }
// Takes 64 bits so that a sum of row and offset can be tested before it is narrowed.
bool isEntry(const Gadget* drop, int64_t entry) { return entry >= 0 && entry < count(drop); }
const std::string& entryText(const Gadget* drop, int32_t entry) {
    // Not checked: the number must have passed isEntry. The reference holds only until the entries
    // change.
    return dataOf(drop)->entries[static_cast<size_t>(entry)];
}

// --- Geometry -------------------------------------------------------------------------------

int32_t rowHeight() { return theme.fontHeight + 2; }
int32_t shownRows(const Gadget* drop) {
    // 3 entries in a list made for 8 rows show 3 rows, and 20 entries show 8.
    return std::min(count(drop), drop->params[DROP_DOWN_ROWS]);
}
// The extra 2 pixels are the border, one above the rows and one below.
int32_t listHeight(const Gadget* drop) { return shownRows(drop) * rowHeight() + 2; }

// Below the field, or above it where the screen has room there and not below.
int32_t listTop(const Gadget* drop) {
    // With a field at 500 of height 24, a list of 100 and a screen of 600, the list would end at
    // 624, so it opens at 400. If it fits neither way it stays below and runs off the screen.
    const int64_t below = int64_t{drop->y} + drop->height, height = listHeight(drop);
    if (below + height > screenHeight() && drop->y - height >= 0) {
        return static_cast<int32_t>(drop->y - height);
    }
    return saturate(below);
}

bool inBox(int32_t px, int32_t py, int64_t x, int64_t y, int64_t w, int64_t h) {
    // The far edges lie outside, so a box with no width or height contains nothing.
    return px >= x && px < x + w && py >= y && py < y + h;
}

// The entry of the open list under the pointer, or DROP_DOWN_NONE.
int32_t entryAt(const Gadget* drop, int32_t mouseX, int32_t mouseY) {
    const int32_t ly = drop->params[DROP_DOWN_LIST_Y];
    // The border lines above and below the rows belong to no entry, hence the shift by 1 and the
    // height less 2.
    if (!inBox(mouseX, mouseY, drop->x, int64_t{ly} + 1, drop->width, listHeight(drop) - 2)) {
        return DROP_DOWN_NONE;
    }
    // With rows of 18 pixels, a list at 100 and entry 5 shown first, a pointer at 140 gives 39 /
    // 18 = 2, which is entry 7.
    const int64_t entry = drop->params[DROP_DOWN_TOP] + (int64_t{mouseY} - ly - 1) / rowHeight();
    return isEntry(drop, entry) ? static_cast<int32_t>(entry) : DROP_DOWN_NONE;
}

bool onField(const Gadget* drop, int32_t mouseX, int32_t mouseY) {
    return inBox(mouseX, mouseY, drop->x, drop->y, drop->width - DROP_DOWN_BUTTON, drop->height);
}

// --- Drawing --------------------------------------------------------------------------------

// The text cut to the cells that fit in width pixels.
void drawCut(int32_t x, int32_t y, int32_t width, const std::string& text, Colour colour) {
    // A negative width counts as 0 cells, and a font width below 1 as 1, so the division cannot
    // fail.
    const int32_t cells = std::max(width, 0) / std::max(theme.fontWidth, 1);
    // The cells are turned into a length in the string first, because a character may take more
    // than one byte.
    drawTextAsTyped(x, y, text.substr(0, textCellsFit(text, cells)), colour);
}

// The active look: the field (not editable: the parts draw the editable one) and the button.
void dropPicture(const Gadget* drop) {
    const int32_t x = drop->x, y = drop->y, h = drop->height;
    const int32_t fieldWidth = drop->width - DROP_DOWN_BUTTON;
    if (!editable(drop)) {
        drawFrame(x, y, fieldWidth, h, 1);
        drawFilledBox(x + 1, y + 1, fieldWidth - 2, h - 2, theme.fieldColour);
        const int32_t chosen = drop->params[DROP_DOWN_CHOSEN];
        // With no choice the field is left blank.
        if (isEntry(drop, chosen)) {
            drawCut(x + TEXT_INSET, y + TEXT_INSET, fieldWidth - 2 * TEXT_INSET,
                    entryText(drop, chosen), theme.textColour);
        }
        if (drop->params[DROP_DOWN_FOCUSED] == 1) {
            widgetDrawFocusMark(x + 2, y + 2, fieldWidth - 4, h - 4);
        }
    }
    const int32_t bx = x + fieldWidth, open = isOpen(drop) ? 1 : 0;
    drawButtonFace(bx, y, DROP_DOWN_BUTTON, h, theme.buttonColour, open);
    // open is 0 or 1 and doubles as a pixel offset, so the arrow moves down and right with the
    // pressed button.
    drawArrow(bx + 4 + open, y + h / 2 - 2 + open, 3, ARROW_DOWN, theme.textColour);
}

// The open list, over whatever lies there.
void drawList(const Gadget* drop) {
    // Uses the place stored by open instead of working it out again, so the list stays exactly
    // over the screen that was saved.
    const int32_t x = drop->x, ly = drop->params[DROP_DOWN_LIST_Y], w = drop->width;
    const int32_t lh = listHeight(drop);
    screenLock();
    // Keeps the drawing inside the area that close will restore.
    screenClip(x, ly, w, lh);
    drawFilledBox(x, ly, w, lh, theme.fieldColour);
    drawBox(x, ly, w, lh, theme.textColour);
    const int32_t top = drop->params[DROP_DOWN_TOP];
    for (int32_t i = 0; i < shownRows(drop) && isEntry(drop, int64_t{top} + i); ++i) {
        const int32_t entry = top + i, ry = ly + 1 + i * rowHeight();
        const bool lit = entry == drop->params[DROP_DOWN_LIT];
        if (lit) drawFilledBox(x + 1, ry, w - 2, rowHeight(), theme.selectionColour);
        drawCut(x + TEXT_INSET, ry + 1, w - 2 * TEXT_INSET, entryText(drop, entry),
                lit ? theme.selectedTextColour : theme.textColour);
    }
    screenUnclip();
    screenUnlock();
}

// --- Behaviour ------------------------------------------------------------------------------

int32_t report(Gadget* drop, int32_t change) {
    // Returning 1 lets a handler store the kind of change and report it in one step.
    drop->params[DROP_DOWN_CHANGE] = change;
    return 1;
}

// The first shown entry moved as little as it takes to show the lit one.
void showLit(Gadget* drop) {
    int32_t* p = drop->params;
    const int32_t shown = std::max(shownRows(drop), 1);
    if (p[DROP_DOWN_LIT] < p[DROP_DOWN_TOP]) p[DROP_DOWN_TOP] = p[DROP_DOWN_LIT];
    // With 8 rows shown from entry 0, lighting entry 10 makes entry 3 the first, so the lit one is
    // in the last row.
    if (p[DROP_DOWN_LIT] >= p[DROP_DOWN_TOP] + shown)
        p[DROP_DOWN_TOP] = p[DROP_DOWN_LIT] - shown + 1;
    // Keeps the last rows filled: with 20 entries and 8 rows the first shown entry is at most 12.
    p[DROP_DOWN_TOP] = std::clamp(p[DROP_DOWN_TOP], 0, std::max(count(drop) - shown, 0));
}

// The list opened: the screen under it saved, the capture taken; false when there is nothing
// to show or no memory for the saved screen.
bool open(Gadget* drop) {
    int32_t* p = drop->params;
    DropData* d = dataOf(drop);
    if (isOpen(drop) || count(drop) == 0) return false;
    const int32_t ly = listTop(drop), lh = listHeight(drop);
    // Made before any state changes, so a failure leaves the list closed and everything as it was.
    d->under = imageCreate(drop->width, lh);
    if (!d->under) return false;
    // The second corner is part of the captured area, hence the 1 taken off. It must happen before
    // the list is drawn, or the list would be in its own background.
    imageCapture(drop->x, ly, drop->x + drop->width - 1, ly + lh - 1, d->under);
    p[DROP_DOWN_OPEN] = 1;
    p[DROP_DOWN_LIST_Y] = ly;
    // The list starts at the current choice, or at the first entry when there is none.
    p[DROP_DOWN_LIT] = isEntry(drop, p[DROP_DOWN_CHOSEN]) ? p[DROP_DOWN_CHOSEN] : 0;
    p[DROP_DOWN_TOP] = 0;
    // Needs the lit entry and a first row of 0 to start from. Nothing is drawn here; callers
    // redraw the gadget, which draws the list last.
    showLit(drop);
    guiSetCapture(drop->context, drop);
    return true;
}

// The list closed: the screen under it put back, the capture let go.
void close(Gadget* drop) {
    DropData* d = dataOf(drop);
    if (!isOpen(drop)) return;
    // Only the list area is restored below, so callers that need the button's released look redraw
    // the gadget themselves.
    drop->params[DROP_DOWN_OPEN] = 0;
    screenLock();
    imagePut(drop->x, drop->params[DROP_DOWN_LIST_Y], d->under, PUT_COPY);
    screenUnlock();
    imageDestroy(d->under);
    d->under = nullptr;
    // The capture may have gone to another gadget by now, and then it is left alone.
    if (guiGetCapture(drop->context) == drop) guiSetCapture(drop->context, nullptr);
}

// The entry chosen, the editable field given its text; whether the choice changed.
bool choose(Gadget* drop, int32_t entry) {
    const int32_t before = drop->params[DROP_DOWN_CHOSEN];
    // A number outside the entries clears the choice, so callers may pass one unchecked.
    drop->params[DROP_DOWN_CHOSEN] = isEntry(drop, entry) ? entry : DROP_DOWN_NONE;
    if (editable(drop)) {
        // Set even when the choice stays the same, so picking an entry replaces typed text.
        // Typing, in turn, does not change the chosen number, so the two can differ.
        textFieldSetText(fieldOf(drop), isEntry(drop, entry) ? entryText(drop, entry) : "");
    }
    return drop->params[DROP_DOWN_CHOSEN] != before;
}

// The next entry after `after` that starts with the letter, ignoring case, wrapping; or none.
int32_t nextStartingWith(const Gadget* drop, int32_t after, char letter) {
    const int32_t n = count(drop);
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    for (int32_t i = 1; i <= n; ++i) {
        // Adding n keeps the sum from going negative when nothing is chosen yet. With 5 entries
        // and a start at 3 the order is 4, 0, 1, 2, 3, so the start itself is tried last. With no
        // entries the loop does not run, and nothing is divided by 0.
        const int32_t entry = static_cast<int32_t>((int64_t{after} + i + n) % n);
        const std::string& text = entryText(drop, entry);
        // The cast is needed because tolower is undefined for the negative values a plain char can
        // have.
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == lower)
            return entry;
    }
    return DROP_DOWN_NONE;
}

// One nested poll of the editable field; whether its text changed.
bool pollField(Gadget* drop) {
    // The field's text before and after the poll is compared, so moving its cursor does not count
    // as a change.
    const std::string before = textFieldGetText(fieldOf(drop));
    guiPoll(drop->childContext, -1, 0);
    drop->childContext->focusGadget = nullptr;  // its keys come from the drop-down
    return textFieldGetText(fieldOf(drop)) != before;
}

// The focus look: the editable field's cursor, or the focus mark.
void setFocused(Gadget* drop, int32_t focused) {
    // Here the cursor shows the focus, so no mark is drawn over the field.
    if (editable(drop)) {
        drop->params[DROP_DOWN_FOCUSED] = focused;
        textFieldShowCursor(fieldOf(drop), focused);
    } else {
        widgetSetFocused(drop, DROP_DOWN_FOCUSED, focused);
    }
}

int32_t press(Gadget* drop) {
    int32_t* p = drop->params;
    const GuiContext* context = drop->context;
    const int32_t mx = context->mouseX, my = context->mouseY;
    // Cleared first, so that a press which hits nothing leaves no kind from an earlier one for
    // hold and release.
    p[DROP_DOWN_PRESS] = DROP_PRESS_NONE;
    if (p[DROP_DOWN_FOCUSED] != 1) setFocused(drop, 1);
    if (isOpen(drop)) {
        const int32_t entry = entryAt(drop, mx, my);
        if (entry != DROP_DOWN_NONE) {
            p[DROP_DOWN_PRESS] = DROP_PRESS_LIST;
            // The press only lights the entry; the choice waits for the release. A press on the
            // list's border matches neither branch and leaves the list open.
            p[DROP_DOWN_LIT] = entry;
            drawList(drop);
        } else if (!inBox(mx, my, drop->x, p[DROP_DOWN_LIST_Y], drop->width, listHeight(drop))) {
            close(drop);  // a press anywhere else
            gadgetRedraw(drop);
        }
    } else if (editable(drop) && onField(drop, mx, my)) {
        p[DROP_DOWN_PRESS] = DROP_PRESS_FIELD;
        // Polled at once, so the field's own context sees the button go down in it.
        pollField(drop);
    } else if (inBox(mx, my, drop->x, drop->y, drop->width, drop->height) && open(drop)) {
        // Kept apart from a press on the list, so that letting go without reaching an entry leaves
        // the list open. When open fails, as with no entries, the press stays at none.
        p[DROP_DOWN_PRESS] = DROP_PRESS_OPENED;
        gadgetRedraw(drop);  // the button pressed, then the list
    }
    return -1;
}

int32_t hold(Gadget* drop) {
    int32_t* p = drop->params;
    const GuiContext* context = drop->context;
    if (p[DROP_DOWN_PRESS] == DROP_PRESS_FIELD) {
        // While the button is held the field goes on being polled, wherever the pointer is,
        // because the press began in it.
        return pollField(drop) ? report(drop, DROP_CHANGE_TEXT) : 0;
    }
    if (!isOpen(drop) || p[DROP_DOWN_PRESS] == DROP_PRESS_NONE) return 0;
    const int32_t entry = entryAt(drop, context->mouseX, context->mouseY);
    // Off the entries the last light stays on.
    if (entry == DROP_DOWN_NONE) return 0;
    p[DROP_DOWN_PRESS] = DROP_PRESS_LIST;  // dragged onto the list from the press that opened it
    // Redrawn only when the light moves, not at every poll of a held button.
    if (entry != p[DROP_DOWN_LIT]) {
        p[DROP_DOWN_LIT] = entry;
        drawList(drop);
    }
    return 0;
}

int32_t release(Gadget* drop) {
    int32_t* p = drop->params;
    const GuiContext* context = drop->context;
    // Read before it is cleared, since the kind of press decides what the release does.
    const int32_t held = p[DROP_DOWN_PRESS];
    p[DROP_DOWN_PRESS] = DROP_PRESS_NONE;
    if (held == DROP_PRESS_FIELD) return pollField(drop) ? report(drop, DROP_CHANGE_TEXT) : 0;
    // A click on the button therefore opens the list and leaves it open, and a second click
    // chooses; pressing, dragging and letting go does both at once.
    if (held != DROP_PRESS_LIST || !isOpen(drop)) return 0;
    const int32_t entry = entryAt(drop, context->mouseX, context->mouseY);
    if (entry == DROP_DOWN_NONE) return 0;  // let go off the list: it stays open
    close(drop);
    const bool changed = choose(drop, entry);
    gadgetRedraw(drop);
    // Picking the entry already chosen closes the list without a report.
    return changed ? report(drop, DROP_CHANGE_CHOICE) : 0;
}

// A key while the list is open: light, choose, close.
int32_t openKey(Gadget* drop) {
    int32_t* p = drop->params;
    const GuiContext* context = drop->context;
    const int32_t lit = p[DROP_DOWN_LIT], last = count(drop) - 1;
    const int32_t page = std::max(shownRows(drop), 1);
    // Held in 64 bits so that a page added to the lit entry cannot overflow before the clamp.
    int64_t target = lit;
    if (context->keyExtended != 0) {
        switch (context->keyCode) {
            case SCAN_UP:
                target = lit - 1;
                break;
            case SCAN_DOWN:
                target = lit + 1;
                break;
            case SCAN_PAGE_UP:
                target = int64_t{lit} - page;
                break;
            case SCAN_PAGE_DOWN:
                target = int64_t{lit} + page;
                break;
            case SCAN_HOME:
                target = 0;
                break;
            case SCAN_END:
                target = last;
                break;
            default:
                return 0;
        }
    } else if (context->keyCode == KEY_ENTER) {
        close(drop);
        // Uses the lit number read on entry to this function, so closing the list first does not
        // matter.
        const bool changed = choose(drop, lit);
        gadgetRedraw(drop);
        return changed ? report(drop, DROP_CHANGE_CHOICE) : 0;
    } else if (context->keyCode == KEY_ESC) {
        // The light is dropped and the choice stays what it was before the list opened.
        close(drop);
        gadgetRedraw(drop);
        return 0;
    } else if (!editable(drop) && std::isalnum(static_cast<unsigned char>(context->keyCode))) {
        // Starts after the lit entry, so pressing the same letter again steps through the entries
        // that begin with it.
        target = nextStartingWith(drop, lit, static_cast<char>(context->keyCode));
        if (target == DROP_DOWN_NONE) return 0;
    } else {
        return 0;
    }
    // With 20 entries and 8 rows, a page down from 15 asks for 23 and gets 19. An arrow at either
    // end changes nothing, so it redraws nothing.
    target = std::clamp<int64_t>(target, 0, last);
    if (target != lit) {
        p[DROP_DOWN_LIT] = static_cast<int32_t>(target);
        // The first shown row has to be moved before the list is drawn, or the light could fall
        // outside it.
        showLit(drop);
        drawList(drop);
    }
    return 0;
}

// A key while the list is closed: choose the entry before or after, open, or type.
int32_t closedKey(Gadget* drop) {
    const GuiContext* context = drop->context;
    const int32_t chosen = drop->params[DROP_DOWN_CHOSEN];
    const bool extended = context->keyExtended != 0;
    // Alt counts only in desktop mode; elsewhere Alt with Down acts like Down alone.
    const bool alt = context->desktopMode != 0 && (context->modifiers & MODIFIER_ALT) != 0;
    if ((extended && context->keyCode == SCAN_DOWN && alt) ||
        (!extended && !editable(drop) && context->keyCode == KEY_SPACE)) {
        // Space opens only the plain variant, as in the editable one it is text for the field.
        // With no entries nothing opens and nothing is redrawn.
        if (open(drop)) gadgetRedraw(drop);
        return 0;
    }
    // One below "none", so the test further down can tell a key that chooses nothing from one that
    // moved the choice.
    int64_t target = DROP_DOWN_NONE - 1;
    // With no choice yet, both arrows take the first entry. From entry 0, Up gives -1, which the
    // clamp below turns back into 0, so nothing changes.
    if (extended && context->keyCode == SCAN_UP) target = chosen < 0 ? 0 : chosen - 1;
    if (extended && context->keyCode == SCAN_DOWN) target = chosen < 0 ? 0 : int64_t{chosen} + 1;
    if (!extended && !editable(drop) &&
        std::isalnum(static_cast<unsigned char>(context->keyCode))) {
        target = nextStartingWith(drop, chosen, static_cast<char>(context->keyCode));
        if (target == DROP_DOWN_NONE) return 0;
    }
    if (target >= DROP_DOWN_NONE) {
        // Without entries the clamp's upper bound would be -1, below its lower one.
        if (count(drop) == 0) return 0;
        const bool changed =
            choose(drop, static_cast<int32_t>(std::clamp<int64_t>(target, 0, count(drop) - 1)));
        if (changed) gadgetRedraw(drop);
        return changed ? report(drop, DROP_CHANGE_CHOICE) : 0;
    }
    if (!editable(drop)) return 0;
    // any other key edits the field's text, as typed into the field itself
    GuiContext* parts = drop->childContext;
    // The field has its own context, so the key is copied there before its handler is called. A
    // key that only moves the cursor leaves the text equal and reports nothing.
    const std::string before = textFieldGetText(fieldOf(drop));
    parts->key = context->key;
    parts->keyCode = context->keyCode;
    parts->keyExtended = context->keyExtended;
    parts->modifiers = context->modifiers;
    gadgetCallEvent(fieldOf(drop), EVENT_KEY);
    return textFieldGetText(fieldOf(drop)) != before ? report(drop, DROP_CHANGE_TEXT) : 0;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the columns that fit beside the button in one row, the editable field with them.
static void dropPlaced(Gadget* drop) {
    close(drop);
    const TextBoxSize box = textBoxFit(drop->width, drop->height, DROP_DOWN_BUTTON);
    // One row of text with its insets, but no more than the height given: with a 16 pixel font and
    // insets of 4 that is 24, or 20 in a height of 20.
    const int32_t oneRow = std::min(theme.fontHeight + 2 * TEXT_BOX_INSET, drop->height);
    // Where the box is too narrow, the button gets only the width left beside the text.
    const int32_t button = std::min(DROP_DOWN_BUTTON, drop->width - box.width);
    widgetTakeSize(drop, box.width + button, oneRow);
    if (editable(drop)) gadgetPlace(fieldOf(drop), drop->x, drop->y, box.width, oneRow);
}

// Its entries as list items, the chosen one selected; while the list is open those in its rows
// have their boxes there and can be chosen. The editable variant's text is its field's.
static void dropDescribe(const Gadget* drop, AccessibleNode* node) {
    const int32_t* p = drop->params;
    node->states |= ACCESSIBLE_FOCUSABLE | ACCESSIBLE_EXPANDABLE;
    if (isOpen(drop)) node->states |= ACCESSIBLE_EXPANDED;
    if (editable(drop)) {
        // The field's text and cursor are copied into this node, so the drop-down and its field
        // are described as one.
        const AccessibleNode field = accessibleDescribeGadget(fieldOf(drop));
        node->hasText = field.hasText;
        node->text = field.text;
        node->cursor = field.cursor;
        node->selectionStart = field.selectionStart;
        node->selectionEnd = field.selectionEnd;
        node->states |= ACCESSIBLE_EDITABLE;
    } else {
        node->actions = ACTION_PRESS;  // a click opens the list, or closes it
    }
    const bool shown = isOpen(drop) && (node->states & ACCESSIBLE_VISIBLE);
    for (int32_t entry = 0; entry < count(drop); ++entry) {
        AccessibleNode item;
        item.role = ROLE_LIST_ITEM;
        item.name = accessibleUtf8(entryText(drop, entry));
        item.source = drop;
        // Items count from 1, while entries count from 0.
        item.item = entry + 1;
        item.states = (node->states & ACCESSIBLE_ENABLED) | ACCESSIBLE_SELECTABLE;
        if (entry == p[DROP_DOWN_CHOSEN]) item.states |= ACCESSIBLE_SELECTED;
        // With entry 5 shown first, entry 7 is in row 2 and entry 4 in row -1, which is not shown.
        // Such entries are still described, but without a box or an action.
        const int64_t row = int64_t{entry} - p[DROP_DOWN_TOP];
        if (shown && row >= 0 && row < shownRows(drop)) {
            item.states |= ACCESSIBLE_VISIBLE;
            item.actions = ACTION_ACTIVATE;
            item.x = drop->x + 1;
            // The same sum as in drawList, so the box matches the row on the screen.
            item.y = saturate(int64_t{p[DROP_DOWN_LIST_Y]} + 1 + row * rowHeight());
            item.width = std::max(drop->width - 2, 0);
            item.height = rowHeight();
        }
        node->children.push_back(std::move(item));
    }
}

const GadgetKind DROP_DOWN_KIND = {"drop-down list", ROLE_COMBO_BOX, dropPlaced,  nullptr,
                                   freeDropData,     nullptr,        dropDescribe};

Gadget* dropDownCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns, int32_t rows,
                       const std::vector<std::string>& entries, int32_t chosen, int32_t editable,
                       int32_t filter) {
    const TextBoxSize box = textBoxSize(x, y, columns, 1, DROP_DOWN_BUTTON);
    Gadget* drop =
        gadgetNew(context, &DROP_DOWN_KIND, x, y, box.width + DROP_DOWN_BUTTON, box.height);
    if (!drop) return nullptr;
    int32_t* p = drop->params;
    // Keeps at least one row, so a list with entries is not opened without any.
    p[DROP_DOWN_ROWS] = std::max(rows, 1);
    p[DROP_DOWN_EDITABLE] = editable != 0 ? 1 : 0;
    DropData* d = new (std::nothrow) DropData();
    drop->kindData = d;
    if (!d) {
        gadgetFree(drop);
        return nullptr;
    }
    try {
        // Copying can run out of memory; it is caught here so that creation gives null instead of
        // throwing.
        d->entries = entries;
    } catch (const std::bad_alloc&) {
        gadgetFree(drop);
        return nullptr;
    }
    // A starting choice outside the entries becomes none.
    p[DROP_DOWN_CHOSEN] = chosen >= 0 && chosen < count(drop) ? chosen : DROP_DOWN_NONE;
    if (editable != 0) {
        // the field, in the child context
        GuiContext* parts = guiContextCreate();
        // Stored before it is checked, so that gadgetFree below releases it if the field cannot be
        // made.
        drop->childContext = parts;
        if (parts) {
            const std::string text = isEntry(drop, p[DROP_DOWN_CHOSEN])
                                         ? entries[static_cast<size_t>(p[DROP_DOWN_CHOSEN])]
                                         : "";
            drop->children[DROP_DOWN_FIELD] =
                textFieldCreate(parts, x, y, box.columns, text, filter, 1, 1);
        }
        if (!parts || !fieldOf(drop)) {
            gadgetFree(drop);  // with the child context
            return nullptr;
        }
    }
    // Registered last, when the entries and any field exist, so the handlers need not expect a
    // half-made gadget.
    return gadgetRegister(drop, dropDownDraw, dropDownEvent, dropDownDraw);
}

// --- Entries --------------------------------------------------------------------------------

int32_t dropDownEntryCount(const Gadget* drop) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    return count(drop);
}

std::string dropDownGetEntry(const Gadget* drop, int32_t entry) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    // Returns a copy. An empty result can mean an empty entry or no such entry.
    return isEntry(drop, entry) ? entryText(drop, entry) : "";
}

namespace {

// The choice after an edit of the entries, by the rule of list_place.h (which counts from 1).
void moveChoice(Gadget* drop, ListPlace (*rule)(ListPlace, int32_t, int32_t, int32_t),
                int32_t entry) {
    ListPlace place;
    // The rule counts from 1, so choice 2 goes in as 3.
    place.selected = drop->params[DROP_DOWN_CHOSEN] + 1;
    // The rule gets the count after the edit, so this has to run once the entries have changed.
    place = rule(place, entry + 1, count(drop), std::max(shownRows(drop), 1));
    // A 0 from the rule becomes -1, which choose stores as no choice. In the editable variant this
    // also sets the field's text, so typed text is replaced.
    choose(drop, place.selected - 1);
}

}  // namespace

bool dropDownInsertEntry(Gadget* drop, int32_t entry, const std::string& text) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    // A number equal to the count is allowed and adds at the end.
    if (entry < 0 || entry > count(drop)) return false;
    std::vector<std::string>& entries = dataOf(drop)->entries;
    try {
        entries.insert(entries.begin() + entry, text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Closed only after the insertion worked, so a failure leaves an open list as it is. The
    // redraw below must not come first, as the list would then be drawn at a new height.
    close(drop);
    moveChoice(drop, listPlaceInserted, entry);
    gadgetRedraw(drop);
    return true;
}

bool dropDownSetEntry(Gadget* drop, int32_t entry, const std::string& text) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    if (!isEntry(drop, entry)) return false;
    try {
        dataOf(drop)->entries[static_cast<size_t>(entry)] = text;
    } catch (const std::bad_alloc&) {
        return false;
    }
    close(drop);
    if (drop->params[DROP_DOWN_CHOSEN] == entry) choose(drop, entry);  // the field's text too
    gadgetRedraw(drop);
    return true;
}

bool dropDownRemoveEntry(Gadget* drop, int32_t entry) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    if (!isEntry(drop, entry)) return false;
    // Closed before the entry goes, so that no first row or light is left pointing past the
    // shorter list.
    close(drop);
    std::vector<std::string>& entries = dataOf(drop)->entries;
    entries.erase(entries.begin() + entry);
    moveChoice(drop, listPlaceRemoved, entry);
    gadgetRedraw(drop);
    return true;
}

bool dropDownSetEntries(Gadget* drop, const std::vector<std::string>& entries) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    std::vector<std::string> copy;
    try {
        // The copy is made first, so running out of memory leaves the old entries in place; the
        // swap that follows cannot fail.
        copy = entries;
    } catch (const std::bad_alloc&) {
        return false;
    }
    close(drop);
    dataOf(drop)->entries.swap(copy);
    // The choice is kept by number, not by text: choice 2 stays 2 whatever the new entry says, and
    // only a number past the end is cleared.
    if (!isEntry(drop, drop->params[DROP_DOWN_CHOSEN])) choose(drop, DROP_DOWN_NONE);
    gadgetRedraw(drop);
    return true;
}

// --- Choice ---------------------------------------------------------------------------------

int32_t dropDownGetChosen(const Gadget* drop) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    return drop->params[DROP_DOWN_CHOSEN];
}

void dropDownChoose(Gadget* drop, int32_t entry) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    // The result is dropped, so a choice made by a call is not reported. An open list stays open
    // with its light unmoved.
    choose(drop, entry);
    gadgetRedraw(drop);
}

std::string dropDownGetText(const Gadget* drop) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    // This is what the user typed, which need not match any entry.
    if (editable(drop)) return textFieldGetText(fieldOf(drop));
    const int32_t chosen = drop->params[DROP_DOWN_CHOSEN];
    return isEntry(drop, chosen) ? entryText(drop, chosen) : "";
}

bool dropDownIsOpen(const Gadget* drop) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    return isOpen(drop);
}

// --- Reports --------------------------------------------------------------------------------

int32_t dropDownGetChange(const Gadget* drop) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    // Keeps the kind of the last report, so it is meant to be read when the event handler has
    // returned 1.
    return drop->params[DROP_DOWN_CHANGE];
}

// --- Handlers -------------------------------------------------------------------------------

void dropDownDraw(Gadget* drop) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    if (drop->state != STATE_ACTIVE) close(drop);  // hidden or disabled: no list
    widgetDraw(drop, dropPicture);
    if (editable(drop)) gadgetRedraw(fieldOf(drop));
    // Drawn last, so that the list lies over the field and button if they overlap.
    if (isOpen(drop)) drawList(drop);
}

int32_t dropDownEvent(Gadget* drop, int32_t event) {
    BEVEL_EXPECT_KIND(drop, &DROP_DOWN_KIND);
    switch (event) {
        case EVENT_PRESS:
            return press(drop);
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
            // The open list lies outside the gadget's own box, so holding inside and outside are
            // treated alike, and so are the two kinds of release.
            return hold(drop);
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            return release(drop);
        case EVENT_KEY:
            return isOpen(drop) ? openKey(drop) : closedKey(drop);
        case EVENT_WHEEL:
            if (isOpen(drop)) {
                int32_t* p = drop->params;
                const int32_t shown = std::max(shownRows(drop), 1);
                // A positive wheel value shows earlier entries. Only the first shown row moves;
                // the light stays on its entry, and the next key that moves it brings it back into
                // view through showLit.
                p[DROP_DOWN_TOP] = static_cast<int32_t>(std::clamp<int64_t>(
                    int64_t{p[DROP_DOWN_TOP]} - int64_t{drop->context->wheel} * WHEEL_LINES, 0,
                    std::max(count(drop) - shown, 0)));
                drawList(drop);
            }
            return 0;
        case EVENT_FOCUS:
            setFocused(drop, 1);
            return -1;
        case EVENT_BLUR:
            if (isOpen(drop)) {
                // The list goes with the focus, so the saved screen is put back before another
                // gadget is used.
                close(drop);
                gadgetRedraw(drop);
            }
            setFocused(drop, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
