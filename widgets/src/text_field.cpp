// The text field: construction, the filters, the key handling and the nested poll.
#include <bevel/widgets/text_field.h>

#include <algorithm>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>

namespace bevel {

namespace {

Gadget* viewOf(const Gadget* field) { return field->children[TEXT_FIELD_VIEW]; }

bool isDigit(int32_t code) { return code >= '0' && code <= '9'; }
bool isHexDigit(int32_t code) {
    return isDigit(code) || (code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f');
}
// A minus sign only leads, and only once.
bool minusAllowed(const std::string& line, int32_t column) {
    return column == 1 && line.find('-') == std::string::npos;
}

// The filter's verdict on a character going into line at column.
bool acceptsIn(const Gadget* field, int32_t code, const std::string& line, int32_t column) {
    switch (field->params[TEXT_FIELD_FILTER]) {
        case FILTER_ANY:
            return code >= KEY_SPACE;
        case FILTER_INTEGER:
            return isDigit(code) || (code == '-' && minusAllowed(line, column));
        case FILTER_DECIMAL:
            return isDigit(code) || (code == '.' && line.find('.') == std::string::npos) ||
                   (code == '-' && minusAllowed(line, column));
        case FILTER_BINARY:
            return code == '0' || code == '1';
        case FILTER_HEX:
            return isHexDigit(code);
        case FILTER_HEX_DOTTED:
            return isHexDigit(code) || code == '.';
        default:
            return false;
    }
}

// Judged on the line itself: a copy would cost the whole text on every key.
bool accepts(const Gadget* field, int32_t code) {
    const TextLine* line = gadgetFindLine(field, 1);
    const std::string none;
    return acceptsIn(field, code, line ? line->text : none, gadgetCursorColumn(field));
}

// After every edit or move: keep the cursor in sight and show the result.
void showCursor(Gadget* field) {
    editViewShowCursorColumn(viewOf(field));
    gadgetRedraw(viewOf(field));
}

// textFieldSync without the drawing: the nested poll, the view scrolled to a cursor it moved;
// whether a part reported a change.
bool pollView(Gadget* field) {
    Gadget* view = viewOf(field);
    GuiContext* child = field->childContext;
    guiPoll(child, -1, 0);  // the view sees the pointer through its own context
    if (!child->changedGadget) return false;
    if (child->changedGadget == view) editViewShowCursorColumn(view);
    return true;
}

int32_t handleExtendedKey(Gadget* field, int32_t code) {
    TextBuffer* buffer = field->textBuffer;
    switch (code) {
        case SCAN_LEFT:
            textBufferCursorLeft(buffer);
            break;
        case SCAN_RIGHT:
            textBufferCursorRight(buffer);
            break;
        case SCAN_HOME:
            textBufferCursorHome(buffer);
            break;
        case SCAN_END:
            textBufferCursorEnd(buffer);
            break;
        case SCAN_DELETE:
            textBufferDeleteChar(buffer);
            break;
        default:
            break;
    }
    showCursor(field);  // every two-byte key redraws once, handled or not
    return 0;
}

int32_t handleKey(Gadget* field, const std::string& key, int32_t code) {
    if (code == KEY_BACKSPACE) {
        textBufferBackspace(field->textBuffer);
        showCursor(field);
        return 0;
    }
    if (code == KEY_ENTER) {
        textFieldPlaceCursor(field);
        // the focus may stay, so the cursor's new place must be seen now
        gadgetRedraw(viewOf(field));
        return field->params[TEXT_FIELD_ENTER_KEEPS_FOCUS] != 0 ? -2 : -1;
    }
    if (accepts(field, code)) {  // no filter lets Backspace or Enter through
        textBufferInsertText(field->textBuffer, key);
        showCursor(field);
    }
    return 0;
}

// Desktop mode: the one line edited with a selection, the clipboard and undo.
int32_t desktopEvent(Gadget* field, int32_t event) {
    const GuiContext* context = field->context;
    Gadget* view = viewOf(field);
    switch (event) {
        case EVENT_PRESS: {
            // the view places the cursor; Shift+press selects from where it was
            const bool extend =
                (context->modifiers & MODIFIER_SHIFT) != 0 && gadgetLineCount(field) > 0;
            if (!extend) editViewSelectNone(view);
            else editViewBeginSelection(view);
            textFieldSync(field);
            editViewSetDragging(view, 1);
            gadgetSetPressed(view, 1);  // focused: the cursor shows
            return -1;
        }
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
            textFieldSync(field);
            if (editViewDragTo(view, context->mouseX, context->mouseY)) showCursor(field);
            return 0;
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            textFieldSync(field);
            editViewSetDragging(view, 0);
            return 0;
        case EVENT_KEY:
            if (context->keyExtended == 0 && context->keyCode == KEY_ENTER) {
                editViewSelectNone(view);
                return handleKey(field, context->key, context->keyCode);
            }
            if (editViewKey(view, context, 1, acceptsIn, field)) showCursor(field);
            return 0;
        case EVENT_FOCUS:
            gadgetSetPressed(view, 1);
            return -1;
        case EVENT_BLUR:
            editViewSelectNone(view);
            editViewSetDragging(view, 0);
            textFieldPlaceCursor(field);
            gadgetSetPressed(view, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the columns that fit in one row, the view over the same box, and the text scrolled
// as far left as the cursor stays in sight, as in a field made there.
static void fieldPlaced(Gadget* field) {
    const TextBoxSize box = textBoxFit(field->width, field->height);
    const int32_t oneRow = std::min(theme.fontHeight + 2 * TEXT_BOX_INSET, field->height);
    widgetTakeSize(field, box.width, oneRow);
    Gadget* view = viewOf(field);
    gadgetPlace(view, field->x, field->y, field->width, field->height);
    const int64_t fromLeft =
        int64_t{gadgetCursorColumn(field)} - editViewGetColumns(view) + 1;  // cursor in sight
    if (editViewGetLeftColumn(view) > fromLeft)
        editViewSetLeftColumn(view, static_cast<int32_t>(std::max<int64_t>(fromLeft, 1)));
    editViewShowCursorColumn(view);
}

// Desktop mode's Tab, for a field that asked to report it: a change of the field's, the focus
// kept where it is.
static int32_t fieldTab(Gadget* field) {
    const GuiContext* context = field->context;
    const bool tab = context->keyExtended == 0 && context->keyCode == KEY_TAB;
    return tab && field->params[TEXT_FIELD_TAB_REPORTS] != 0 ? 2 : 0;
}

// Its view's one line, cursor and selection.
static void fieldDescribe(const Gadget* field, AccessibleNode* node) {
    if (const Gadget* view = field->children[TEXT_FIELD_VIEW]) {
        const AccessibleNode part = accessibleDescribeGadget(view);
        node->hasText = part.hasText;
        node->text = part.text;
        node->cursor = part.cursor;
        node->selectionStart = part.selectionStart;
        node->selectionEnd = part.selectionEnd;
    }
    node->states |= ACCESSIBLE_EDITABLE | ACCESSIBLE_FOCUSABLE;
}

// Its view's text is its own.
static void fieldSelectText(Gadget* field, int32_t anchor, int32_t cursor) {
    if (Gadget* view = field->children[TEXT_FIELD_VIEW])
        view->kind->selectText(view, anchor, cursor);
}

const GadgetKind TEXT_FIELD_KIND = {"text field", ROLE_TEXT, fieldPlaced,   nullptr,
                                    nullptr,      fieldTab,  fieldDescribe, fieldSelectText};

Gadget* textFieldCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns,
                        const std::string& text, int32_t filter, int32_t cursorAtEnd,
                        int32_t enterKeepsFocus) {
    // one row of the edit view's box, which the view covers exactly
    const TextBoxSize box = textBoxSize(x, y, columns, 1);
    Gadget* field = gadgetNew(context, &TEXT_FIELD_KIND, x, y, box.width, box.height);
    if (!field) return nullptr;
    field->params[TEXT_FIELD_FILTER] = filter;
    field->params[TEXT_FIELD_CURSOR_AT_END] = cursorAtEnd;
    field->params[TEXT_FIELD_ENTER_KEEPS_FOCUS] = enterKeepsFocus;

    // the edit view in a context of its own; the field cannot work without it
    field->childContext = guiContextCreate();
    if (field->childContext) {
        field->children[TEXT_FIELD_VIEW] =
            editViewCreate(field->childContext, x, y, box.columns, 1, CURSOR_BAR);
    }
    Gadget* view = viewOf(field);
    if (!view) {
        gadgetFree(field);  // with the child context, if there is one
        return nullptr;
    }
    field->textBuffer = view->textBuffer;
    field->ownsTextBuffer = 0;

    if (!text.empty()) {
        textBufferAppendLine(field->textBuffer, text);  // line 1, with the cursor
        if (textBufferLineCount(field->textBuffer) == 0) {
            gadgetFree(field);  // a field that lost its text would pass for an empty one
            return nullptr;
        }
        gadgetNotifyChange(view);
    }
    textFieldPlaceCursor(field);
    return gadgetRegister(field, textFieldDraw, textFieldEvent, textFieldDraw);
}

// --- Text -----------------------------------------------------------------------------------

std::string textFieldGetText(const Gadget* field) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    return gadgetGetLine(field, 1);
}

void textFieldSetText(Gadget* field, const std::string& text) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    gadgetSetLine(field, 1, text);
    editViewSelectNone(viewOf(field));
    if (viewOf(field)->history) editViewForgetEdits(viewOf(field));  // undo works on positions
    textFieldPlaceCursor(field);
    gadgetRedraw(viewOf(field));
}

void textFieldSetTabReports(Gadget* field, int32_t on) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    field->params[TEXT_FIELD_TAB_REPORTS] = on != 0 ? 1 : 0;
}

// --- Handlers -------------------------------------------------------------------------------

void textFieldDraw(Gadget* field) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    gadgetRedraw(viewOf(field));
}

int32_t textFieldEvent(Gadget* field, int32_t event) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    const GuiContext* context = field->context;
    if (context->desktopMode != 0) return desktopEvent(field, event);
    switch (event) {
        case EVENT_PRESS:
            pollView(field);
            gadgetSetPressed(viewOf(field), 1);  // focused: the cursor shows; the one draw
            return -1;
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            textFieldSync(field);
            return 0;
        case EVENT_KEY:
            if (context->keyExtended != 0) return handleExtendedKey(field, context->keyCode);
            return handleKey(field, context->key, context->keyCode);
        case EVENT_BLUR:
            textFieldPlaceCursor(field);
            gadgetSetPressed(viewOf(field), 0);  // the cursor hides
            return 0;
        default:
            return 0;
    }
}

// --- Steps of the handlers ------------------------------------------------------------------

void textFieldPlaceCursor(Gadget* field) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    Gadget* view = viewOf(field);
    if (field->params[TEXT_FIELD_CURSOR_AT_END] == 1) {
        editViewSetLeftColumn(view, 1);
        textBufferCursorEnd(field->textBuffer);
    } else {
        textBufferCursorHome(field->textBuffer);
    }
    editViewShowCursorColumn(view);
}

void textFieldSync(Gadget* field) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    if (pollView(field)) gadgetRedraw(viewOf(field));
}

void textFieldShowCursor(Gadget* field, int32_t shown) {
    BEVEL_EXPECT_KIND(field, &TEXT_FIELD_KIND);
    const int32_t pressed = shown != 0 ? 1 : 0;
    if (gadgetGetPressed(viewOf(field)) != pressed) gadgetSetPressed(viewOf(field), pressed);
}

}  // namespace bevel
