// The GUI under a fuzzer: one context holding a gadget of every kind and a menu bar, on the
// headless display, fed a script decoded from the input: the pointer inside and outside the
// window and at the ends of 32 bits, button bits, keys (characters, extended keys, the close
// button), modifiers and the wheel, polls, the clock, desktop mode, the window resized and made
// full screen, gadgets moved and resized to any box, and the kinds' own setters and state
// changes with any values. After every step each kind's stated invariants are checked; a
// broken one aborts with what broke.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/group_box.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/message_box.h>
#include <bevel/widgets/progress_bar.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/radio_group.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/separator.h>
#include <bevel/widgets/slider.h>
#include <bevel/widgets/spin_box.h>
#include <bevel/widgets/text_field.h>

#include "fuzz_input.h"
#include "fuzz_script.h"

using namespace bevel;

namespace {

// small, so that opening the screen for every input stays cheap
constexpr int32_t SCREEN_WIDTH = 400;
// The gadgets in build() are placed for this size. A message box copies the screen pixel by pixel
// when it opens and compares it when it closes, 120000 pixels at 400 x 300.
constexpr int32_t SCREEN_HEIGHT = 300;

// --- Invariants -----------------------------------------------------------------------------

bool inContext(const GuiContext* context, const Gadget* gadget) {
    // Only addresses are compared and gadget itself is not read, so null simply gives false. Only
    // the context's own list is searched; parts in a gadget's child context do not count as its
    // members.
    for (const Gadget* g = context->firstGadget; g; g = g->next)
        if (g == gadget) return true;
    return false;
}

// The text buffer's: a buffer without lines has no references, column 1 and widest 0; one
// with lines is linked both ways, numbered 1, 2, 3 ... and has its cursor on one of them.
void checkBuffer(const TextBuffer* buffer) {
    // A gadget may have no buffer at all, and that passes. Callers that need one compare the
    // pointers themselves.
    if (!buffer) return;
    if (!buffer->firstLine) {
        require(!buffer->lastLine && !buffer->currentLine, "a buffer without lines has references");
        require(buffer->column == 1 && buffer->widestLine == 0,
                "an empty buffer's column or widest");
        return;
    }
    // previous trails the walk by one line. It checks each back link on the way, and after the
    // loop it is the last line reached, which lastLine must equal.
    const TextLine* previous = nullptr;
    int32_t number = 0;
    bool cursor = false;
    for (const TextLine* line = buffer->firstLine; line; line = line->next) {
        require(line->previous == previous, "a broken previous link", number);
        // number is raised between the two checks: a broken link is reported with the count of
        // lines before it, while the first line must itself carry 1, the third 3.
        ++number;
        require(line->number == number, "lines out of number", number);
        // widestLine is checked as an upper bound only: with lines of 3 and 5 characters, 5 passes
        // and so does 9, but 4 aborts.
        require(static_cast<int64_t>(line->text.size()) <= buffer->widestLine,
                "a line past widestLine");
        cursor = cursor || line == buffer->currentLine;
        previous = line;
    }
    require(buffer->lastLine == previous, "lastLine is not the last line");
    // Tested after the loop, since the cursor's line may be any of them. A currentLine left
    // pointing at a removed line is caught here, because the walk never meets it.
    require(cursor, "the cursor is on no line");
    require(buffer->column >= 1, "a column below 1", buffer->column);
}

// The track's parameters hold both the program's numbers and the ones derived from them. The
// derived ones are computed again here from the first, so a setter or a resize that updates only
// half of them aborts at the next check.
void checkTrack(const Gadget* track) {
    const int32_t* p = track->params;
    // Positions are measured along the track's own axis, so its height counts when it is vertical
    // and its width otherwise. The sums below are done in 64 bits, because the fuzzer puts limits
    // at the ends of 32 bits.
    int64_t length = p[SCROLL_TRACK_VERTICAL] ? track->height : track->width;
    int64_t minimum = p[SCROLL_TRACK_MINIMUM], value = p[SCROLL_TRACK_VALUE];
    int64_t range = p[SCROLL_TRACK_RANGE], thumbLength = p[SCROLL_TRACK_THUMB_LENGTH];
    require(p[SCROLL_TRACK_MAXIMUM] >= minimum, "maximum below minimum");
    // The number of steps from the lowest to the highest value. Minimum 1, maximum 10 and page
    // size 4 give 10 - 4 + 1 - 1 = 6, so values 1 .. 7. Minimum INT32_MIN, maximum INT32_MAX and
    // page 0 give 4294967296, which the track must store cut to INT32_MAX.
    int64_t exact = int64_t{p[SCROLL_TRACK_MAXIMUM]} - p[SCROLL_TRACK_PAGE_SIZE] + 1 - minimum;
    require(range == std::clamp<int64_t>(exact, INT32_MIN, INT32_MAX), "range", range);
    // A page larger than the content makes the range negative: minimum 1, maximum 5 and page 10
    // give -5. The outer max then leaves the minimum as the only value allowed.
    require(minimum <= value && value <= std::max(minimum, minimum + range), "value out of range",
            value);
    // One pixel at each end belongs to the edge. On a track of length 20 the thumb is at most 18
    // long, and with a thumb of 18 the next check allows only position 1; a thumb of 8 may stand
    // at 1 .. 11.
    require(thumbLength <= length - 2, "thumb longer than the trough", thumbLength);
    require(1 <= p[SCROLL_TRACK_THUMB_POS] && p[SCROLL_TRACK_THUMB_POS] <= length - 1 - thumbLength,
            "thumb outside the trough", p[SCROLL_TRACK_THUMB_POS]);
    require(p[SCROLL_TRACK_DRAGGING] == 0 || p[SCROLL_TRACK_DRAGGING] == 1, "dragging",
            p[SCROLL_TRACK_DRAGGING]);
}

// "Every other field stays zero, empty or null", and the repeat's phases.
void checkArrow(const Gadget* arrow, int32_t direction) {
    // Compared with the direction given at creation, even when that is a number that names none of
    // the four, so an arrow must keep what it was given rather than correct it.
    require(arrow->params[ARROW_BUTTON_DIRECTION] == direction, "direction changed");
    int32_t phase = arrow->params[ARROW_BUTTON_REPEAT_PHASE];
    require(phase == REPEAT_IDLE || phase == REPEAT_WAITING || phase == REPEAT_REPEATING, "phase",
            phase);
    require(arrow->pressed == 0 || arrow->pressed == 1, "pressed", arrow->pressed);
    // The first two slots are left out because the direction and the repeat phase need them, and
    // image 0 is left out below for the same reason. Giving an arrow another parameter means
    // raising this start.
    for (int32_t i = 2; i < GADGET_PARAMS; ++i)
        require(arrow->params[i] == 0, "a slot not zero", i);
    for (int32_t i = 1; i < GADGET_IMAGES; ++i) require(!arrow->images[i], "an image", i);
    require(arrow->caption.empty() && !arrow->textBuffer && !arrow->childContext,
            "a field not empty");
}

// Composites check their child context with the same function that checks the root, and that one
// is defined further down.
void checkContext(const GuiContext* context, bool everClosable);

// For a gadget built of parts. It proves that the child context exists and lists the first parts
// of children, then checks that context; the state inside each part is left to the caller. It must
// run first, since callers go on to read the children without testing them.
void checkComposite(const Gadget* gadget, int32_t parts) {
    require(gadget->childContext != nullptr, "no child context");
    for (int32_t i = 0; i < parts; ++i)
        require(inContext(gadget->childContext, gadget->children[i]),
                "a part outside the child context", i);
    // A child context is held to closeRequested 0 even after the root was polled with the close
    // button allowed, because the request belongs to the root.
    checkContext(gadget->childContext, false);
}

// The bar stores no orientation that is read here. The track's vertical flag decides, and both
// arrows must agree with it, so a vertical bar has up before down and one across has left before
// right.
void checkScrollBar(const Gadget* bar) {
    checkComposite(bar, 3);
    bool vertical = bar->children[SCROLL_BAR_TRACK]->params[SCROLL_TRACK_VERTICAL] != 0;
    checkArrow(bar->children[SCROLL_BAR_FIRST_ARROW], vertical ? ARROW_UP : ARROW_LEFT);
    checkTrack(bar->children[SCROLL_BAR_TRACK]);
    checkArrow(bar->children[SCROLL_BAR_SECOND_ARROW], vertical ? ARROW_DOWN : ARROW_RIGHT);
}

// The bar's value is the list view's topLine, 1 .. lines - rows + 1; the selection an entry.
void checkScrolledList(const Gadget* list) {
    checkComposite(list, 2);
    const Gadget* view = list->children[SCROLLED_LIST_VIEW];
    const Gadget* bar = list->children[SCROLLED_LIST_BAR];
    // The parts come before the relations between them: the comparisons below read the track's
    // numbers, and a failure is easier to place when the bar on its own has already passed.
    checkScrollBar(bar);
    // The list holds a second pointer to its view's buffer and must not be marked as the owner, or
    // two gadgets would claim the same buffer.
    require(list->textBuffer == view->textBuffer && list->ownsTextBuffer == 0,
            "the buffer is not shared");
    checkBuffer(view->textBuffer);
    int32_t lines = gadgetLineCount(list);
    const Gadget* track = bar->children[SCROLL_BAR_TRACK];
    require(track->params[SCROLL_TRACK_MINIMUM] == 1, "the bar's minimum");
    // An empty list keeps the bar at maximum 1, equal to its minimum, instead of 0, which would
    // lie below it.
    require(track->params[SCROLL_TRACK_MAXIMUM] == std::max(lines, 1), "the bar's maximum", lines);
    require(view->params[LIST_VIEW_TOP_LINE] == scrollBarGetValue(bar), "top line and bar differ",
            view->params[LIST_VIEW_TOP_LINE]);
    int32_t top = view->params[LIST_VIEW_TOP_LINE];
    // With 7 lines and 4 rows the top line is 1 .. 4. With 2 lines and 4 rows the formula gives
    // -1, and the max raises it to 1, so a list that fits cannot be scrolled.
    require(1 <= top && top <= std::max(1, lines - view->params[LIST_VIEW_ROWS] + 1), "top line",
            top);
    // Lines are numbered from 1, so 0 is free to stand for no selected entry, and it is the only
    // value an emptied list may have.
    int32_t selected = scrolledListGetSelection(list);
    require(0 <= selected && selected <= lines, "selection", selected);
    require(list->params[SCROLLED_LIST_CLICKED] == 0 || list->params[SCROLLED_LIST_CLICKED] == 1,
            "clicked");
}

// The view's pressed shows the focus; the view keeps the cursor in sight; typing passes the
// filter (for a field whose text no program set).
void checkTextField(const Gadget* field, int32_t filterKept) {
    checkComposite(field, 1);
    const Gadget* view = field->children[TEXT_FIELD_VIEW];
    require(field->textBuffer == view->textBuffer && field->ownsTextBuffer == 0,
            "the buffer is not shared");
    checkBuffer(field->textBuffer);
    // Zero lines pass as well as one. Text with line ends, set or typed, must not split the field
    // into more.
    require(gadgetLineCount(field) <= 1, "a field of more than a line", gadgetLineCount(field));
    // The field takes the focus in its own context, not the view inside it. The view's pressed
    // flag merely mirrors that and has to change whenever the focus does.
    bool focused = field->context->focusGadget == field;
    require(view->pressed == (focused ? 1 : 0),
            "the cursor shows without the focus, or not with it", view->pressed);
    // a box too narrow for one cell (gadgetSetBounds) has nothing in sight, the cursor neither
    int64_t column = gadgetCursorColumn(field), left = view->params[EDIT_VIEW_LEFT_COLUMN];
    const int32_t columns = view->params[EDIT_VIEW_COLUMNS];
    // With left column 3 and 10 columns the cursor may be in 3 .. 12. Column 13 would need the
    // view scrolled first.
    require(columns == 0 || (left <= column && column < left + columns), "the cursor out of sight",
            column);
    // Only the field whose text comes from typing passes FILTER_INTEGER here. The other field is
    // made with -1, because call() sets texts on it that no filter has seen.
    if (filterKept != FILTER_INTEGER) return;
    std::string text = textFieldGetText(field);
    size_t minus = 0;
    for (char c : text) {
        require((c >= '0' && c <= '9') || c == '-', "a character the filter refuses", c);
        minus += c == '-';
    }
    // The empty text and a lone "-" both pass, since a user goes through them while typing a
    // negative number.
    require(minus <= 1, "more than one minus", static_cast<long>(minus));
}

// A focus slot is 1 exactly while its gadget has its context's keyboard focus.
void checkFocusSlot(const Gadget* gadget, int32_t slot) {
    // The gadget's own context is asked, so the same check serves the root's gadgets and the
    // buttons in a message box's context.
    bool focused = gadget->context->focusGadget == gadget;
    require(gadget->params[slot] == (focused ? 1 : 0), "the focus mark and the focus differ",
            gadget->params[slot]);
}

// The kinds that only show: the pointer passes through them, so no event ever reaches them.
void checkPassThrough(const Gadget* gadget) {
    // The label and the progress bar lie over older gadgets, so if one stopped the pointer, the
    // gadgets under it would lose their clicks as well.
    const GuiContext* context = gadget->context;
    require(context->pressedGadget != gadget && context->hoverGadget != gadget &&
                context->changedGadget != gadget,
            "the pointer stopped on a gadget it passes through");
}

void checkSlider(const Gadget* slider) {
    const int32_t* p = slider->params;
    require(p[SLIDER_MINIMUM] <= p[SLIDER_MAXIMUM], "maximum below minimum");
    require(p[SLIDER_MINIMUM] <= p[SLIDER_VALUE] && p[SLIDER_VALUE] <= p[SLIDER_MAXIMUM],
            "value out of range", p[SLIDER_VALUE]);
    require(p[SLIDER_STEP] >= 1, "a step below 1", p[SLIDER_STEP]);
    // made at least as long as the thumb, and shorter only when given less (gadgetSetBounds)
    int64_t length = p[SLIDER_VERTICAL] ? slider->height : slider->width;
    // moveGadget() asks for sizes down to -5, and a box given such a size must end up with length
    // 0, not keep the negative number.
    require(length >= 0, "a negative length", length);
    // The free way of the thumb between the two edge pixels. A slider too short for its thumb has
    // travel 0, which pins the thumb at position 1 instead of giving an empty range of positions.
    int64_t travel = std::max<int64_t>(length - SLIDER_THUMB_LENGTH - 2, 0);
    require(1 <= p[SLIDER_THUMB_POS] && p[SLIDER_THUMB_POS] <= travel + 1, "thumb outside",
            p[SLIDER_THUMB_POS]);
    require(slider->pressed == 0 || slider->pressed == 1, "pressed", slider->pressed);
    checkFocusSlot(slider, SLIDER_FOCUSED);
}

void checkProgressBar(const Gadget* bar) {
    checkPassThrough(bar);
    int64_t maximum = bar->params[PROGRESS_BAR_MAXIMUM], value = bar->params[PROGRESS_BAR_VALUE];
    require(maximum >= 0 && 0 <= value && value <= maximum, "value out of 0 .. maximum", value);
    int64_t inner = bar->width - 2;
    // The same fraction is worked out here apart from the widget. A width of 102 leaves 100
    // inside, and value 1 of 3 fills 33, the remainder dropped. The product is taken in 64 bits,
    // as 100 times a value near INT32_MAX does not fit in 32, and maximum 0 is kept away from the
    // division.
    int64_t filled = maximum == 0 ? 0 : inner * value / maximum;
    require(progressBarFilledWidth(bar) == filled, "the filled width", progressBarFilledWidth(bar));
}

void checkRadioGroup(const Gadget* group) {
    const int32_t* p = group->params;
    checkBuffer(group->textBuffer);
    // Each option's caption is one line of the group's buffer, so the stored count and the line
    // count must move together.
    require(p[RADIO_GROUP_OPTIONS] == textBufferLineCount(group->textBuffer),
            "options and captions");
    // Options count from 1 and 0 means none, here and for the option being pressed. Any value a
    // program sets has to end within 0 .. options.
    require(0 <= p[RADIO_GROUP_CHOSEN] && p[RADIO_GROUP_CHOSEN] <= p[RADIO_GROUP_OPTIONS], "chosen",
            p[RADIO_GROUP_CHOSEN]);
    require(0 <= p[RADIO_GROUP_PRESSED_OPTION] &&
                p[RADIO_GROUP_PRESSED_OPTION] <= p[RADIO_GROUP_OPTIONS],
            "pressed option", p[RADIO_GROUP_PRESSED_OPTION]);
    checkFocusSlot(group, RADIO_GROUP_FOCUSED);
}

// The value is the text's number pulled into the range while the text holds one.
void checkSpinBox(const Gadget* spin) {
    const int32_t* p = spin->params;
    checkComposite(spin, 3);
    // The parts live in a child context, but the spin box itself takes the focus in the outer one.
    // A part that took a focus of its own would make two gadgets believe they get the keys.
    require(spin->childContext->focusGadget == nullptr, "a focus of the parts' own");
    require(p[SPIN_BOX_MINIMUM] <= p[SPIN_BOX_MAXIMUM], "maximum below minimum");
    require(p[SPIN_BOX_MINIMUM] <= p[SPIN_BOX_VALUE] && p[SPIN_BOX_VALUE] <= p[SPIN_BOX_MAXIMUM],
            "value out of range", p[SPIN_BOX_VALUE]);
    checkFocusSlot(spin, SPIN_BOX_FOCUSED);
    const Gadget* field = spin->children[SPIN_BOX_FIELD];
    // The field's cursor follows the spin box's focus mark, not the focus of the field's own
    // context, which stays null. That is why checkTextField() is not used on this field: it would
    // demand a hidden cursor while the spin box has the focus.
    require(field->children[TEXT_FIELD_VIEW]->pressed == p[SPIN_BOX_FOCUSED],
            "the cursor shows without the focus, or not with it");
    checkArrow(spin->children[SPIN_BOX_UP], ARROW_UP);
    checkArrow(spin->children[SPIN_BOX_DOWN], ARROW_DOWN);
    std::string text = textFieldGetText(field);
    // Index of the first digit: 1 after a leading minus, otherwise 0. A minus anywhere later
    // reaches the loop and aborts there.
    size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (digits == text.size()) return;  // "" or "-": no number
    int64_t number = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        require(text[i] >= '0' && text[i] <= '9', "a character the filter refuses", text[i]);
        // The cap at 2 to the power 40 keeps a long run of digits from overflowing: even ten times
        // the cap fits in 64 bits. Since it lies far outside 32 bits, the clamp below still ends
        // at the same limit as the full number would.
        number = std::min<int64_t>(number * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    if (digits) number = -number;
    // Typing need not stay within the range; the value is what gets pulled in. With range 0 .. 50
    // the text "75" goes with value 50 and "-5" with value 0.
    require(
        p[SPIN_BOX_VALUE] == std::clamp<int64_t>(number, p[SPIN_BOX_MINIMUM], p[SPIN_BOX_MAXIMUM]),
        "the value is not the text's number", p[SPIN_BOX_VALUE]);
}

// With a menu in only, just that menu's entries count; with null, those of all the context's
// menus. The entry sought is compared by address and not read.
bool entryOf(const GuiContext* context, const MenuEntry* entry, const Menu* only) {
    for (const Menu* menu = context->firstMenu; menu; menu = menu->next) {
        if (only && menu != only) continue;
        for (const MenuEntry* e = menu->firstEntry; e; e = e->next)
            if (e == entry) return true;
    }
    return false;
}

// The counterpart of inContext() for menus. A menu that was never added to the context, or was
// taken out of it, gives false.
bool menuOf(const GuiContext* context, const Menu* menu) {
    for (const Menu* m = context->firstMenu; m; m = m->next)
        if (m == menu) return true;
    return false;
}

void checkContext(const GuiContext* context, bool everClosable) {
    // This runs in the middle of a composite's check. The subject is put back at the end, so that
    // a later failure names the gadget again instead of "context".
    const char* name = fuzzSubject;
    fuzzSubject = "context";
    // Null is fine for each of the four, but a set reference must lead to a gadget in this
    // context's own list. One left behind by a gadget in another context would send events to the
    // wrong place.
    for (const Gadget* g : {context->pressedGadget, context->hoverGadget, context->focusGadget,
                            context->changedGadget})
        require(!g || inContext(context, g), "a reference to a gadget of no context");
    for (int32_t b : {context->leftButton, context->middleButton, context->rightButton})
        require(b >= BUTTON_UP && b <= BUTTON_PRESSED, "a button state", b);
    require(context->closeRequested == 0 || context->closeRequested == 1, "closeRequested");
    // closeRequested may stay set after the poll that allowed it, so the caller passes whether any
    // poll so far allowed the close button, not whether the last one did.
    require(everClosable || context->closeRequested == 0,
            "closed without the close button allowed");
    for (const Menu* m : {context->openMenu, context->highlightedMenu})
        require(!m || menuOf(context, m), "a reference to no menu of the context");
    require(!context->highlightedEntry ||
                entryOf(context, context->highlightedEntry, context->openMenu),
            "a lit entry outside the open menu");
    require(!context->chosenEntry || entryOf(context, context->chosenEntry, nullptr),
            "a chosen entry of no menu");
    // The context keeps its own copies of the chosen entry's two values. They are compared with
    // the entry so that a program reading the copies learns of the same entry as one reading the
    // pointer.
    if (context->chosenEntry) {
        require(context->chosenValue1 == context->chosenEntry->value1 &&
                    context->chosenValue2 == context->chosenEntry->value2,
                "the chosen values");
    }
    fuzzSubject = name;
}

// --- The gadgets of one run ------------------------------------------------------------------

enum Kind {
    // check() and call() both switch over these kinds without a default. A new kind needs a case
    // in each and a gadget made in build(), or it is never tried.
    ARROW,
    TRACK,
    BAR,
    LIST,
    SCROLLED,
    EDIT,
    FIELD,
    BUTTON,
    CHECK,
    RADIO,
    LABEL,
    GROUP,
    SEPARATOR,
    SLIDER,
    PROGRESS,
    SPIN
};

// The gadget is borrowed: the root context holds it, and the run ends by freeing that context. The
// name is a string literal, so fuzzSubject can keep pointing at it.
struct Entry {
    const char* name;
    Kind kind;
    Gadget* gadget;
    int32_t detail;  // ARROW: its direction; FIELD: the filter its text keeps, or -1
};

// What lasts from step to step of one input. A fresh one is made for each input. While box is set,
// polls go to the box, and steps that could draw on the screen otherwise are skipped.
struct Run {
    GuiContext* root = nullptr;
    std::vector<Entry> gadgets;
    FuzzPointer pointer;
    bool everClosable = false;   // a poll allowed the close button
    MessageBox* box = nullptr;   // a message box asking, polled instead of the root
    std::vector<Colour> screen;  // the screen before the box opened
    int32_t resizes = 0;         // the screen's resize count when the box opened
};

// The screen's pixels, at whatever size it has now.
std::vector<Colour> screenPixels() {
    // The rows are joined into one vector, so comparing two copies also compares their number of
    // pixels. Copies taken at different window sizes are not comparable, which closeMessageBox()
    // takes care of.
    std::vector<Colour> pixels;
    for (int32_t y = 0; y < screenHeight(); ++y)
        for (int32_t x = 0; x < screenWidth(); ++x) pixels.push_back(getPixel(x, y));
    return pixels;
}

// Opens a message box with one to three buttons (none: no box), as a program asks.
void openMessageBox(Run& run, FuzzInput& in) {
    std::string title = in.bytes(20), text = in.bytes(80);
    std::vector<std::string> buttons;
    // Draws 0 .. 4 captions. Asking for none is meant to give no box, and asking for more than a
    // box can have tests that the surplus is dropped, as the count check below demands.
    for (int32_t i = in.below(5); i > 0; --i) buttons.push_back(in.bytes(10));
    // The copy and the resize count must be taken before the box opens, because the box draws over
    // the screen.
    run.screen = screenPixels();
    run.resizes = screenResizeCount();
    run.box = messageBoxOpen(run.root, title, text, buttons);
    trace("messageBoxOpen(root, \"%s\", \"%s\", %zu buttons)", printable(title).c_str(),
          printable(text).c_str(), buttons.size());
    fuzzSubject = "message box";
    // Null is an accepted answer only to a question without buttons; otherwise the run would go on
    // as if the question had never been asked.
    require(run.box || buttons.empty(), "no box for a question with buttons");
    if (!run.box) return;
    const MessageBox* b = run.box;
    require(b->count ==
                std::min<int32_t>(static_cast<int32_t>(buttons.size()), MESSAGE_BOX_MOST_BUTTONS),
            "buttons", b->count);
    // The panel has to fit the screen at its present size, which earlier resizes may have made
    // much smaller than the opening 400 x 300, whatever the length of the title and text.
    require(b->x >= 0 && b->y >= 0 && b->x + b->width <= screenWidth() &&
                b->y + b->height <= screenHeight(),
            "the panel outside the screen");
}

// The box is put away: the screen is as it was before it opened, nothing else having drawn
// (unless the window took another size meanwhile: then the program lays out anew).
void closeMessageBox(Run& run) {
    trace("messageBoxClose(box)");
    messageBoxClose(run.box);
    // Cleared at once, since the pointer is of no use after the close: check() reads the box's
    // fields while it is set, and the next poll has to go to the root again.
    run.box = nullptr;
    fuzzSubject = "message box";
    // After a resize the old copy has another layout and perhaps another number of pixels, so
    // there is nothing to compare it with.
    if (screenResizeCount() != run.resizes) return;
    require(screenPixels() == run.screen, "the screen under the box was not put back");
}

// An empty draw gives seven lines instead. That is one more than the six rows a scrolled list can
// have at most, so there is something to scroll even then.
std::string linesText(FuzzInput& in) {
    std::string text = in.bytes(120);
    return text.empty() ? "one\ntwo\nthree\nfour\nfive\nsix\nseven" : text;
}

// Returns false for a null gadget, so build() can chain the calls with && and stop at the first
// one that could not be made.
bool add(Run& run, const char* name, Kind kind, Gadget* gadget, int32_t detail = 0) {
    if (!gadget) return false;
    run.gadgets.push_back({name, kind, gadget, detail});
    return true;
}

// Every kind, in the window's free places; sizes and values partly from the input.
bool build(Run& run, FuzzInput& in) {
    GuiContext* root = run.root;
    // Values -1 .. 4, handed to the small arrow and remembered as its detail, so that checkArrow()
    // expects exactly this number back.
    int32_t direction = in.below(6) - 1;  // the four, and two no kind knows
    bool made =
        add(run, "arrow up", ARROW, arrowButtonCreate(root, 4, 20, ARROW_UP), ARROW_UP) &&
        add(run, "arrow right", ARROW, arrowButtonCreate(root, 24, 20, ARROW_RIGHT), ARROW_RIGHT) &&
        add(run, "small arrow", ARROW, smallArrowButtonCreate(root, 44, 20, direction),
            direction) &&
        add(run, "vertical track", TRACK,
            scrollTrackCreate(root, 4, 44, in.between(2, 240), in.value(), in.value(), in.value(),
                              in.value(), 1)) &&
        add(run, "track across", TRACK,
            scrollTrackCreate(root, 24, 44, in.between(2, 240), in.value(), in.value(), in.value(),
                              in.value(), 0)) &&
        add(run, "vertical bar", BAR,
            scrollBarCreate(root, 270, 44, in.between(33, 240), in.value(), in.value(), in.value(),
                            in.value(), 1)) &&
        add(run, "bar across", BAR,
            scrollBarCreate(root, 24, 62, 240, in.value(), in.value(), in.value(), in.value(),
                            0)) &&
        add(run, "list view", LIST,
            listViewCreate(root, 290, 44, in.between(0, 12), in.between(0, 6))) &&
        add(run, "scrolled list", SCROLLED,
            scrolledListCreate(root, 24, 82, 18, in.between(1, 6))) &&
        add(run, "edit view", EDIT,
            editViewCreate(root, 195, 150, in.between(0, 24), in.between(0, 8), in.below(4) - 1)) &&
        add(run, "integer field", FIELD,
            textFieldCreate(root, 24, 200, 10, "123", FILTER_INTEGER, 0, 0), FILTER_INTEGER);
    // False makes the caller abort with an out-of-memory message. A creator that refuses one of
    // the odd sizes drawn here would be reported that way too.
    if (!made) return false;
    // Filters from -1 to 6, so that values outside the known ones may reach the field as well.
    int32_t filter = in.below(8) - 1;
    std::string text = in.bytes(30);
    if (!add(run, "field", FIELD,
             textFieldCreate(root, 24, 230, in.between(1, 20), text, filter, in.below(3),
                             in.below(2)),
             -1))
        return false;

    // the lower part: a group box and a separator under the new kinds, a label and a progress
    // bar over the old ones, which the pointer passes through
    made =
        add(run, "group box", GROUP, groupBoxCreate(root, 0, 190, 400, 110, in.bytes(12))) &&
        add(run, "separator", SEPARATOR,
            separatorCreate(root, 4, 196, in.between(-2, 380), in.below(4))) &&
        add(run, "push button", BUTTON,
            pushButtonCreate(root, 120, 205, in.between(-4, 120), in.bytes(12))) &&
        add(run, "check box", CHECK, checkBoxCreate(root, 120, 232, in.bytes(12), in.below(3))) &&
        add(run, "radio group", RADIO,
            radioGroupCreate(root, 230, 200, {"Eins", "Zwei", in.bytes(8)}, in.value())) &&
        add(run, "slider", SLIDER,
            sliderCreate(root, 120, 255, in.between(-4, 160), in.value(), in.value(), in.value(),
                         in.value(), 0)) &&
        add(run, "vertical slider", SLIDER,
            sliderCreate(root, 378, 150, in.between(0, 140), in.value(), in.value(), in.value(),
                         in.value(), 1)) &&
        add(run, "spin box", SPIN,
            spinBoxCreate(root, 230, 262, in.between(1, 8), in.value(), in.value(), in.value())) &&
        add(run, "label", LABEL,
            labelCreate(root, 24, 86, in.between(-4, 200), in.bytes(20), in.below(4),
                        in.below(2))) &&
        add(run, "progress bar", PROGRESS,
            progressBarCreate(root, 290, 100, in.between(-4, 100), in.value(), in.value(),
                              in.below(2)));
    if (!made) return false;
    // The short-circuit means that a byte is drawn only for the push button. Changing the order of
    // such draws changes what an existing input does.
    for (Entry& e : run.gadgets)
        if (e.kind == BUTTON && in.below(2)) pushButtonSetDefault(e.gadget, 1);

    for (Entry& e : run.gadgets) {
        if (e.kind == LIST || e.kind == SCROLLED || e.kind == EDIT)
            gadgetSetText(e.gadget, linesText(in), "\n");
        // Setting the text changes only the buffer. The notification makes the scrolled list bring
        // its bar and top line into step with the new line count, and the first check would abort
        // without it.
        if (e.kind == SCROLLED) gadgetNotifyChange(e.gadget);
    }
    // menus on a bar along the top: one in the standard look, two bare
    Menu* look = menuBarAddMenu(root, "Datei", 0, 60);
    // This menu's entries carry 9 as first value, while those of the two bare menus below carry 1
    // or 2, so a chosen entry can be told apart by its values.
    if (!look || !menuBarAddEntry(look, "Neu", 80, 9, 1) ||
        !menuBarAddEntry(look, "Ende", 80, 9, 2))
        return false;
    for (int32_t m = 0; m < 2; ++m) {
        Menu* menu = menuCreate(m ? "Zwei" : "Eins", 120 + 60 * m, 60, 16);
        if (!menu) return false;
        // The menu joins the root before it gets its entries, so from here on the root holds it,
        // even if an entry cannot be made.
        guiAddMenu(root, menu);
        menu->enabled = in.below(4) != 0;
        for (int32_t i = 0; i < 3; ++i) {
            MenuEntry* entry =
                menuEntryCreate(menu, "entry", 120 + 60 * m, 18 + 16 * i, 80, 16, m + 1, i + 1);
            if (!entry) return false;
            // Menus and entries are each switched off for one of four draws, so that some openings
            // and choices meet disabled ones.
            entry->enabled = in.below(4) != 0;
        }
    }
    guiSetMenusEnabled(root, in.below(2));
    // Comes last, when the list is complete: it runs from the first gadget to the last, and one
    // added afterwards would be left out.
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    return true;
}

// Runs once after building and after each step that was carried out. It only reads, so it cannot
// repair or disturb the state it judges.
void check(const Run& run) {
    fuzzSubject = "root";
    checkContext(run.root, run.everClosable);
    if (run.box) {
        fuzzSubject = "message box";
        // The box may be closed with the window's close button, so a request in its context is in
        // order whatever the root's polls allowed.
        checkContext(run.box->context, true);
        for (int32_t i = 0; i < run.box->count; ++i) {
            require(inContext(run.box->context, run.box->buttons[i]),
                    "a button outside its context", i);
            checkFocusSlot(run.box->buttons[i], PUSH_BUTTON_FOCUSED);
        }
    }
    // The root's gadgets are checked while a box is open too: input given to the box must not
    // change them in a way that breaks their rules.
    for (const Entry& e : run.gadgets) {
        fuzzSubject = e.name;
        const Gadget* g = e.gadget;
        require(g->state >= STATE_HIDDEN && g->state <= STATE_DISABLED, "state", g->state);
        switch (e.kind) {
            case ARROW:
                checkArrow(g, e.detail);
                break;
            case TRACK:
                checkTrack(g);
                break;
            case BAR:
                checkScrollBar(g);
                break;
            case LIST:
                checkBuffer(g->textBuffer);
                // Only the lower bound holds for a bare list view, because call() writes 0 .. 9
                // straight into this slot without asking how many lines there are. The scrolled
                // list sets its own selection and is held to the upper bound as well.
                require(g->params[LIST_VIEW_SELECTED_LINE] >= 0, "selection below 0");
                break;
            case SCROLLED:
                checkScrolledList(g);
                break;
            case EDIT:
                // Whether the cursor is in sight is not asked here, as call() scrolls the bare
                // edit view away from it on purpose. Only a text field promises that.
                checkBuffer(g->textBuffer);
                break;
            case FIELD:
                checkTextField(g, e.detail);
                break;
            case BUTTON:
                require(g->pressed == 0 || g->pressed == 1, "pressed", g->pressed);
                require(g->params[PUSH_BUTTON_DEFAULT] == 0 || g->params[PUSH_BUTTON_DEFAULT] == 1,
                        "default");
                checkFocusSlot(g, PUSH_BUTTON_FOCUSED);
                break;
            case CHECK:
                require(g->params[CHECK_BOX_VALUE] == 0 || g->params[CHECK_BOX_VALUE] == 1,
                        "value");
                checkFocusSlot(g, CHECK_BOX_FOCUSED);
                break;
            case RADIO:
                checkRadioGroup(g);
                break;
            case LABEL:
            case GROUP:
            case SEPARATOR:
                checkPassThrough(g);
                break;
            case SLIDER:
                checkSlider(g);
                break;
            case PROGRESS:
                checkProgressBar(g);
                break;
            case SPIN:
                checkSpinBox(g);
                break;
        }
    }
}

// --- The script -------------------------------------------------------------------------------

void movePointer(Run& run, FuzzInput& in) {
    switch (in.below(4)) {
        case 0: {  // in or just around a gadget
            const Gadget* g =
                run.gadgets[static_cast<size_t>(in.below(static_cast<int32_t>(run.gadgets.size())))]
                    .gadget;
            // The box's present place and size are used, so this still finds gadgets that were
            // moved. With x 100 and width 20 the bounds are 97 and 122 while the box covers 100 ..
            // 119, so both edges are tried from inside and outside.
            run.pointer.x = g->x + in.between(-3, g->width + 2);
            run.pointer.y = g->y + in.between(-3, g->height + 2);
            break;
        }
        case 1:  // anywhere, the ends of 32 bits included
            run.pointer.x = in.value();
            run.pointer.y = in.value();
            break;
        case 2:  // along the window's edges and the menu bar
            // These are the edges of the window as it was opened. After a resize the real edges
            // may lie elsewhere, and the same positions then fall inside or far outside.
            run.pointer.x = in.between(-2, SCREEN_WIDTH + 1);
            run.pointer.y =
                in.below(2) ? in.between(-2, 20) : SCREEN_HEIGHT - 1 + in.between(-1, 1);
            break;
        default:  // a few pixels on, stopping at the ends of 32 bits
            run.pointer.x = static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{run.pointer.x} + in.between(-9, 9), INT32_MIN, INT32_MAX));
            run.pointer.y = static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{run.pointer.y} + in.between(-9, 9), INT32_MIN, INT32_MAX));
            break;
    }
    // The one place where the new position is handed on. run.pointer keeps it, because the next
    // small move and the button steps start from there.
    fuzzPointerAt(run.pointer);
}

std::string keyFrom(FuzzInput& in) {
    static const int32_t scans[] = {SCAN_LEFT,      SCAN_RIGHT,       SCAN_UP,       SCAN_DOWN,
                                    SCAN_HOME,      SCAN_END,         SCAN_DELETE,   SCAN_PAGE_UP,
                                    SCAN_PAGE_DOWN, SCAN_INSERT,      SCAN_BACK_TAB, SCAN_F1,
                                    SCAN_F12,       SCAN_CLOSE_WINDOW};
    switch (in.below(5)) {
        case 0:
            // The draw is bounded by the table's own size, so a scan code added to the table is
            // used without any other change.
            return keyExtendedBytes(scans[in.below(static_cast<int32_t>(std::size(scans)))]);
        case 1:
            return keyExtendedBytes(in.byte());  // any second byte
        case 2:
            // The 18 must equal the number of characters in the literal: ten digits, four other
            // characters and four control keys. The closing zero at index 18 is thereby not drawn;
            // a character added to the literal needs the number raised.
            return std::string(1, static_cast<char>("0123456789-.aF\r\b\t\x1b"[in.below(18)]));
        case 3:
            // The close button is in the table above as well; the case of its own makes it come up
            // more often.
            return keyExtendedBytes(SCAN_CLOSE_WINDOW);
        default:
            return std::string(1, static_cast<char>(in.byte()));
    }
}

Entry& pick(Run& run, FuzzInput& in) {
    // The reference stays valid for the whole step, because gadgets are added only in build(). The
    // list is never empty here, as build() has succeeded before the first step.
    return run.gadgets[static_cast<size_t>(in.below(static_cast<int32_t>(run.gadgets.size())))];
}

// A program's call on a gadget: its kind's setters with any values, a state, its text.
void call(Run& run, FuzzInput& in) {
    Entry& e = pick(run, in);
    Gadget* g = e.gadget;
    const char* name = e.name;
    // 0 changes the state and 1 redraws, and both return. 2 and 3 go on to the setters of the
    // gadget's kind, which so get half of the four values.
    switch (in.below(4)) {
        case 0: {  // a state
            int32_t which = in.below(5);
            // The names are indexed by the same number as the switch below, so the two must keep
            // the same order.
            static const char* const states[] = {"activate", "disable", "hide", "restore",
                                                 "activate range"};
            trace("%s: %s", name, states[which]);
            switch (which) {
                case 0:
                    gadgetActivate(g);
                    break;
                case 1:
                    gadgetDisable(g);
                    break;
                case 2:
                    gadgetHide(g);
                    break;
                case 3:
                    gadgetRestoreState(g);
                    break;
                default:
                    // The second end is any gadget of the run, so it may come before the first in
                    // the list or be the same one.
                    gadgetActivateRange(g, pick(run, in).gadget);
                    break;
            }
            return;
        }
        case 1:
            trace("%s: redraw", name);
            gadgetRedraw(g);
            return;
        default:
            break;
    }
    // Declared ahead of the switch and shared by its cases, since C++ does not allow a jump to a
    // case label past an initialised variable of the same scope.
    int32_t a = 0, b = 0, c = 0;
    std::string text;
    switch (e.kind) {
        case ARROW:
            a = in.below(2);
            trace("%s: set pressed %d, then 0", name, a);
            gadgetSetPressed(g, a);
            // The release belongs to the same step, so an arrow is not left held down by a program
            // while the pointer is elsewhere.
            gadgetSetPressed(g, 0);
            break;
        case TRACK:
            switch (in.below(3)) {
                case 0:
                    a = in.value();
                    trace("%s: scrollTrackSetValue(%d)", name, a);
                    scrollTrackSetValue(g, a);
                    break;
                case 1:
                    // Drawn one after the other before the call, which fixes their order; the
                    // compiler may evaluate a call's arguments in any order. The trace can then
                    // also show them before anything goes wrong.
                    a = in.value(), b = in.value(), c = in.value();
                    trace("%s: scrollTrackSetRange(%d, %d, %d)", name, a, b, c);
                    scrollTrackSetRange(g, a, b, c);
                    break;
                default:
                    a = in.value();
                    trace("%s: scrollTrackMoveThumb(%d)", name, a);
                    scrollTrackMoveThumb(g, a);
                    break;
            }
            break;
        case BAR:
            switch (in.below(3)) {
                case 0:
                    a = in.value();
                    trace("%s: scrollBarSetValue(%d)", name, a);
                    scrollBarSetValue(g, a);
                    break;
                case 1:
                    a = in.value(), b = in.value();
                    trace("%s: scrollBarSetRange(%d, %d)", name, a, b);
                    scrollBarSetRange(g, a, b);
                    break;
                default:
                    a = in.value(), b = in.value(), c = in.value();
                    trace("%s: scrollBarSetRangeAndValue(%d, %d, %d)", name, a, b, c);
                    scrollBarSetRangeAndValue(g, a, b, c);
                    break;
            }
            break;
        case LIST:
            switch (in.below(3)) {
                case 0:
                    a = in.value();
                    trace("%s: listViewSetTopLine(%d)", name, a);
                    listViewSetTopLine(g, a);
                    break;
                case 1:
                    a = in.between(0, 9);
                    trace("%s: selected line := %d", name, a);
                    // Written straight into the slot, so no setter pulls it to the number of
                    // lines. A selection past the last line is therefore a state that drawing has
                    // to cope with.
                    g->params[LIST_VIEW_SELECTED_LINE] = a;
                    break;
                default:
                    text = linesText(in);
                    trace("%s: gadgetSetText(\"%s\", \"\\n\")", name, printable(text).c_str());
                    gadgetSetText(g, text, "\n");
                    break;
            }
            break;
        case SCROLLED:  // a program changes the entries and then notifies the list
            switch (in.below(4)) {
                case 0:
                    a = in.value();
                    trace("%s: scrolledListSelect(%d)", name, a);
                    scrolledListSelect(g, a);
                    break;
                case 1:
                    text = in.bytes(20);
                    trace("%s: gadgetAppendLine(\"%s\"), notify", name, printable(text).c_str());
                    gadgetAppendLine(g, text);
                    // Must follow the append within the same step: check() runs right after it and
                    // compares the bar's maximum with the new line count.
                    gadgetNotifyChange(g);
                    break;
                case 2:
                    trace("%s: gadgetClearText, notify", name);
                    gadgetClearText(g);
                    gadgetNotifyChange(g);
                    break;
                default:
                    text = linesText(in);
                    trace("%s: gadgetSetText(\"%s\", \"\\n\"), notify", name,
                          printable(text).c_str());
                    gadgetSetText(g, text, "\n");
                    gadgetNotifyChange(g);
                    break;
            }
            break;
        case EDIT:
            switch (in.below(6)) {
                case 0:
                    a = in.value();
                    trace("%s: editViewSetTopLine(%d)", name, a);
                    editViewSetTopLine(g, a);
                    break;
                case 1:
                    a = in.value();
                    trace("%s: editViewSetLeftColumn(%d)", name, a);
                    editViewSetLeftColumn(g, a);
                    break;
                case 2:
                    trace("%s: editViewShowCursorColumn, editViewShowCursorLine", name);
                    editViewShowCursorColumn(g);
                    editViewShowCursorLine(g);
                    break;
                case 3:
                    a = in.value(), b = in.value();
                    trace("%s: gadgetSetCursor(%d, %d)", name, a, b);
                    gadgetSetCursor(g, a, b);
                    break;
                case 4:  // as a containing field makes it
                    a = in.below(2);
                    trace("%s: pressed := %d", name, a);
                    // A plain write to a field draws nothing by itself. The redraw after this
                    // switch shows it, as it does for the other cases.
                    g->pressed = a;
                    break;
                default:
                    text = linesText(in);
                    trace("%s: gadgetSetText(\"%s\", \"\\n\")", name, printable(text).c_str());
                    gadgetSetText(g, text, "\n");
                    break;
            }
            gadgetRedraw(g);
            break;
        case FIELD:
            if (e.detail == FILTER_INTEGER) break;  // its text comes from typing only
            text = in.bytes(40);
            trace("%s: textFieldSetText(\"%s\")", name, printable(text).c_str());
            textFieldSetText(g, text);
            break;
        case BUTTON:
            if (in.below(2)) {
                a = in.below(2);
                trace("%s: pushButtonSetDefault(%d)", name, a);
                pushButtonSetDefault(g, a);
            } else {
                text = in.bytes(12);
                trace("%s: gadgetSetCaption(\"%s\")", name, printable(text).c_str());
                gadgetSetCaption(g, text);
            }
            break;
        case CHECK:
            a = in.value();
            trace("%s: checkBoxSetValue(%d)", name, a);
            // Any 32-bit number goes in, yet the check afterwards accepts only 0 or 1, so the
            // setter must reduce it.
            checkBoxSetValue(g, a);
            break;
        case RADIO:
            a = in.value();
            trace("%s: radioGroupSetValue(%d)", name, a);
            radioGroupSetValue(g, a);
            break;
        case LABEL:
        case GROUP:
        case SEPARATOR:
            text = in.bytes(20);
            trace("%s: gadgetSetCaption(\"%s\")", name, printable(text).c_str());
            gadgetSetCaption(g, text);
            break;
        case SLIDER:
            if (in.below(2)) {
                a = in.value();
                trace("%s: sliderSetValue(%d)", name, a);
                sliderSetValue(g, a);
            } else {
                a = in.value(), b = in.value();
                trace("%s: sliderSetRange(%d, %d)", name, a, b);
                sliderSetRange(g, a, b);
            }
            break;
        case PROGRESS:
            if (in.below(2)) {
                a = in.value();
                trace("%s: progressBarSetValue(%d)", name, a);
                progressBarSetValue(g, a);
            } else {
                a = in.value();
                trace("%s: progressBarSetMaximum(%d)", name, a);
                progressBarSetMaximum(g, a);
            }
            break;
        case SPIN:
            if (in.below(2)) {
                a = in.value();
                trace("%s: spinBoxSetValue(%d)", name, a);
                // The setter has to rewrite the field's text along with the value, as
                // checkSpinBox() derives the value from the text again.
                spinBoxSetValue(g, a);
            } else {
                a = in.value(), b = in.value();
                trace("%s: spinBoxSetRange(%d, %d)", name, a, b);
                // The limits may come in the wrong order, for instance 10 and 3. The minimum must
                // still not exceed the maximum afterwards, and the value must lie between them.
                spinBoxSetRange(g, a, b);
            }
            break;
    }
}

enum Step {
    MOVE,
    BUTTONS,
    OUTSIDE,
    KEY,
    MODIFIERS,
    WHEEL,
    POLL,
    CLOCK,
    CALL,
    DESKTOP,
    MENUS,
    FOCUS,
    CLIPBOARD,
    DEFAULT_BUTTON,
    MESSAGE,
    RESIZE,
    BOUNDS,
    // Not a step but their number, the bound for the draw in the main loop, so it has to stay
    // last. A step added before it needs a case there, and if it may happen while a box asks, a
    // place in that condition too.
    STEPS
};

// The user gives the window a size (the headless window keeps it within 1 .. 16384 and its
// minimum of 1 x 1), or full screen on or off; the next waiting poll takes it.
void resizeWindow(FuzzInput& in) {
    if (in.below(8) == 0) {
        const int32_t on = in.below(2);
        trace("screenSetFullScreen(%d)", on);
        screenSetFullScreen(on);
        return;
    }
    // Each side chooses for itself between a tiny or even negative size and an ordinary one, so
    // windows like 3 x 700 come up as well.
    const int32_t w = in.below(4) == 0 ? in.between(-5, 20) : in.between(1, 1200);
    const int32_t h = in.below(4) == 0 ? in.between(-5, 20) : in.between(1, 900);
    trace("resize to %d x %d", w, h);
    headlessResize(w, h);
}

// A gadget moved and resized to any place, the ends of 32 bits included, at sizes up to twice
// the screen's (larger ones would only ask for backgrounds no memory holds): afterwards it and
// all its parts lie inside the box (a box whose far edge passes INT32_MAX ends there).
void moveGadget(Run& run, FuzzInput& in) {
    // Composites have to lay out their parts anew to pass the test below, and check() then judges
    // the numbers derived from the new size, such as thumb positions and visible columns.
    Entry& e = pick(run, in);
    const bool far = in.below(6) == 0;
    const int32_t x = far ? in.int32() : in.between(-60, SCREEN_WIDTH + 20);
    const int32_t y = far ? in.int32() : in.between(-60, SCREEN_HEIGHT + 20);
    const int32_t w = in.between(-5, 2 * SCREEN_WIDTH);
    const int32_t h = in.between(-5, 2 * SCREEN_HEIGHT);
    trace("gadgetSetBounds(%s, %d, %d, %d, %d)", e.name, x, y, w, h);
    gadgetSetBounds(e.gadget, x, y, w, h);
    fuzzSubject = e.name;
    // A negative size counts as 0: x 10 with w -5 gives right 10, so the gadget must have no
    // width. The sum needs 64 bits: x 2147483640 with w 100 gives 2147483740, past INT32_MAX.
    const int64_t right = int64_t{x} + std::max(w, 0), bottom = int64_t{y} + std::max(h, 0);
    // A stack instead of recursion. It reaches parts of parts, as in a scrolled list that holds a
    // bar that holds a track, and measures each against the outermost box.
    std::vector<const Gadget*> pending = {e.gadget};
    while (!pending.empty()) {
        const Gadget* g = pending.back();
        pending.pop_back();
        require(g->x >= x && g->y >= y && int64_t{g->x} + g->width <= right &&
                    int64_t{g->y} + g->height <= bottom,
                "a box or a part outside the box given", g->width);
        if (!g->childContext) continue;
        // Slots of children that hold no part are null and are skipped.
        for (const Gadget* child : g->children)
            if (child) pending.push_back(child);
    }
}

}  // namespace

// The entry point libFuzzer calls again and again in one process. What is global, such as the
// theme, the screen and the desktop mode, therefore has to be set or put back within each call, or
// an input would behave differently depending on those before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    fuzzTarget = "gui fuzz";
    headlessUse();
    headlessSetStallLimit(1e9);
    // The theme is a global that outlives the run, so these three are drawn anew each time. They
    // are set before themeInit() and before the first gadget is made, and they use the first bytes
    // of the input.
    theme.customColours = in.below(2);
    theme.contrast = in.byte();
    theme.fadeAlpha = in.byte();
    if (!screenOpenResizable(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 1, 1)) broken("no headless screen");
    themeInit(1);
    Run run;
    run.root = guiContextCreate();
    // The root is tested first, since build() uses it without asking. Either failure aborts the
    // whole process, so nothing needs to be released on this path.
    if (!run.root || !build(run, in)) broken("out of memory while building");
    trace("theme: customColours %d, contrast %d, fadeAlpha %d", theme.customColours, theme.contrast,
          theme.fadeAlpha);
    // Writes down what the input made of the random sizes and values, so that a failing run can be
    // understood from its trace alone.
    for (const Entry& e : run.gadgets) {
        const Gadget* g = e.gadget;
        trace("%s at (%d, %d), %d x %d; params %d %d %d %d %d %d %d %d; caption \"%s\"; %d lines",
              e.name, g->x, g->y, g->width, g->height, g->params[0], g->params[1], g->params[2],
              g->params[3], g->params[4], g->params[5], g->params[6], g->params[7],
              printable(g->caption).c_str(), gadgetLineCount(g));
    }
    // Checked before the first step, so that a gadget already broken by its creation is not blamed
    // on whatever step comes next.
    check(run);

    // The limit bounds the time one long input can take. A step skipped while a box asks still
    // counts and has used up input, so such steps cannot keep the loop going.
    for (int steps = 0; !in.done() && steps < 2000; ++steps) {
        int32_t step = in.below(STEPS);
        // while a box asks, the program only waits for it: nothing else may draw meanwhile
        if (run.box && step != MOVE && step != BUTTONS && step != OUTSIDE && step != KEY &&
            step != MODIFIERS && step != WHEEL && step != POLL && step != CLOCK && step != RESIZE)
            continue;
        switch (step) {
            case MOVE:
                movePointer(run, in);
                break;
            case BUTTONS:
                fuzzButtons(in, run.pointer);
                break;
            case OUTSIDE:
                fuzzPointerOutside();
                break;
            case KEY:
                fuzzKey(keyFrom(in));
                break;
            case MODIFIERS:
                fuzzModifiers(in);
                break;
            case WHEEL:
                fuzzWheel(in);
                break;
            case POLL: {
                // Both values are drawn before it is known whether a box is open, so a poll uses
                // the same amount of input in either case.
                int32_t closeEnabled = in.below(2);
                int32_t waitMode = in.below(4) == 0 ? 0 : -1;
                if (run.box) {  // the box answers the close button and passes it on
                    // Set before the poll, because the box hands a close request on to the root
                    // and the check after this step would otherwise refuse it.
                    run.everClosable = true;
                    int32_t answer = messageBoxPoll(run.box, waitMode);
                    trace("messageBoxPoll(box, %d): %d", waitMode, answer);
                    fuzzSubject = "message box";
                    // 0 means that the question is still open, and 1 .. count is the button
                    // chosen. It has to be tested before the close, as it reads the box's count.
                    require(answer >= 0 && answer <= run.box->count, "an answer of no button",
                            answer);
                    if (answer > 0) closeMessageBox(run);
                    break;
                }
                // Never set back to false. A request made while closing was allowed may still
                // stand after later polls that forbid it.
                run.everClosable = run.everClosable || closeEnabled;
                trace("guiPoll(root, %d, %d)", waitMode, closeEnabled);
                guiPoll(run.root, waitMode, closeEnabled);
                break;
            }
            case MESSAGE:
                if (!run.box) openMessageBox(run, in);
                break;
            case RESIZE:
                // Also allowed while a box asks. The resize count then differs from the one saved,
                // and closeMessageBox() leaves out the comparison of pixels.
                resizeWindow(in);
                break;
            case BOUNDS:
                moveGadget(run, in);
                break;
            case CLOCK: {
                int32_t ms = in.between(1, 1200);
                trace("sleepMs(%d)", ms);
                sleepMs(ms);
                break;
            }
            case CALL:
                call(run, in);
                break;
            case DESKTOP: {
                int32_t on = in.below(2);
                trace("guiSetDesktopMode(root, %d)", on);
                guiSetDesktopMode(run.root, on);
                break;
            }
            case MENUS: {
                int32_t on = in.below(2);
                trace("guiSetMenusEnabled(root, %d)", on);
                guiSetMenusEnabled(run.root, on);
                break;
            }
            case CLIPBOARD: {
                std::string text = in.bytes(40);
                trace("clipboard \"%s\"", printable(text).c_str());
                headlessSetClipboard(text);
                break;
            }
            case DEFAULT_BUTTON:  // as a program after a poll
                trace("pushButtonDefault(root)");
                pushButtonDefault(run.root);
                break;
            case FOCUS:
                if (in.below(2)) {
                    Entry& e = pick(run, in);
                    trace("guiFocus(root, %s)", e.name);
                    // Any kind may be named here, also one that only shows. Whatever the context
                    // decides, the focus slots and the fields' cursors must agree with it
                    // afterwards.
                    guiFocus(run.root, e.gadget);
                } else {
                    int32_t backwards = in.below(2);
                    trace("guiFocusNext(root, %d)", backwards);
                    guiFocusNext(run.root, backwards);
                }
                break;
            default:
                break;
        }
        check(run);
    }
    // An input can end in the middle of a question. The box was opened on the root, so it is
    // closed before the root is freed, and this also tests the restored screen for such inputs.
    if (run.box) closeMessageBox(run);
    guiSetDesktopMode(run.root, 0);  // its switches are the display's, for the whole program
    // Freed while the screen is still open, and only after the desktop mode was switched off,
    // because that call still needs the context.
    guiContextFree(run.root);
    screenClose();
    return 0;
}
