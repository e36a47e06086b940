// notepad: one edit view with its two scroll bars, a menu bar and a status line, all in a root
// context with desktop mode on; the loop keeps the bars and the status line in line with the
// view after every poll, and lays the window out again whenever it takes a new size.
#include "notepad.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_file.h>
#include <bevel/text/text_recovery.h>
#include <bevel/text/text_search.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/file_dialog.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/message_box.h>
#include <bevel/widgets/progress_bar.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/text_field.h>

using namespace bevel;

namespace {

// --- Layout: the menu bar, the view with a bar at its right and one below, the status line ---

constexpr int32_t WIDTH = 800;  // the window at the start; the user may resize it
constexpr int32_t HEIGHT = 600;
constexpr int32_t MIN_WIDTH = 640;
constexpr int32_t MIN_HEIGHT = 480;
constexpr int32_t BAR = 15;            // a scroll bar's thickness
constexpr int32_t STATUS_HEIGHT = 20;  // the status line at the bottom
constexpr int32_t VIEW_X = 0;
constexpr int32_t VIEW_Y = MENU_BAR_HEIGHT;
constexpr int32_t COLUMNS = (WIDTH - BAR - 6) / 8;
constexpr int32_t ROWS = (HEIGHT - MENU_BAR_HEIGHT - BAR - STATUS_HEIGHT - 6) / 16;
constexpr int32_t ENTRY_WIDTH = 176;

// What the menu entries report in chosenValue1.
enum Command : int32_t {
    SAVE = 1,
    QUIT,
    UNDO,
    CUT,
    COPY,
    PASTE,
    SELECT_ALL,
    LARGER,
    SMALLER,
    FIND,
    REPLACE,
    GO_TO_LINE,
    FIND_NEXT,
    FIND_PREVIOUS,
    NEW,
    OPEN,
    SAVE_AS,
};
constexpr int32_t F3 = SCAN_F1 + 2;  // Find next; with Shift, the previous

// --- The find bar: under the menu bar while shown, the view below it --------------------------

// What the bar is showing.
enum BarMode : int32_t { BAR_HIDDEN = 0, BAR_FIND, BAR_REPLACE, BAR_GO_TO };

constexpr int32_t BAR_LABEL = 112;  // the labels' width, so that the two fields line up
constexpr int32_t BAR_GAP = 4;      // between the bar's parts, and round them

struct FindBar {
    int32_t mode = BAR_HIDDEN;
    Gadget* findLabel = nullptr;  // "Find:" or "Go to line:"
    Gadget* find = nullptr;       // what to look for
    Gadget* line = nullptr;       // the line to go to (digits only), in the find field's place
    Gadget* matchCase = nullptr;
    Gadget* next = nullptr;
    Gadget* previous = nullptr;
    Gadget* replaceLabel = nullptr;
    Gadget* replacement = nullptr;
    Gadget* replace = nullptr;
    Gadget* replaceAll = nullptr;
    Layout findRow, goToRow, replaceRow;
    std::string note;  // what the last search said, in the status line
};

// --- The file --------------------------------------------------------------------------------

struct Document {
    std::string name;           // as given on the command line or chosen; "" for a new text
    TextFileFormat format;      // as the file was found, and as it is saved
    int32_t savedRevision = 0;  // the view's revision when it was last opened or saved
};

// --- The window's parts ----------------------------------------------------------------------

struct Notepad {
    Document document;
    FindBar bar;
    GuiContext* root = nullptr;
    Gadget* view = nullptr;
    Gadget* down = nullptr;    // the vertical bar: the view's top line
    Gadget* across = nullptr;  // the bar below: its left column
    Layout layout;             // the view and its bars between the menu bar and the status line
    std::string status;        // as last drawn
    std::string title;         // as last given to the window
    int32_t shownLines = 0, shownTop = 0, shownWidest = 0, shownLeft = 0;  // as the bars show
    // keeping unsaved text safe
    TextRecovery* recovery = nullptr;        // null when it cannot be kept (said once on stderr)
    int32_t seenRevision = 0;                // the view's revision at the last look
    double changedAt = 0;                    // when it last changed
    bool keepDue = false;                    // a change not yet in the recovery file
    int64_t textBytes = 0;                   // the text's size when last measured
    TextRecoveryKeeping* keeping = nullptr;  // a large text being kept, a step a turn
};

// An entry of a menu reporting the command, with Ctrl and the letter as its shortcut if given.
bool addEntry(Menu* menu, const char* caption, Command command, char letter = 0) {
    MenuEntry* entry = menu ? menuBarAddEntry(menu, caption, ENTRY_WIDTH, command, 0) : nullptr;
    if (entry && letter) menuEntrySetShortcut(entry, MODIFIER_CTRL, letter);
    return entry != nullptr;
}

bool addMenus(GuiContext* root) {
    Menu* file = menuBarAddMenu(root, "File", 8, 64);
    Menu* edit = menuBarAddMenu(root, "Edit", 72, 64);
    Menu* view = menuBarAddMenu(root, "View", 136, 64);
    MenuEntry* saveAs = nullptr;
    if (!(addEntry(file, "Save", SAVE, 'S') && addEntry(file, "Quit", QUIT) &&
          addEntry(file, "New", NEW, 'N') && addEntry(file, "Open...", OPEN, 'O') &&
          (saveAs = menuBarAddEntry(file, "Save As...", ENTRY_WIDTH, SAVE_AS, 0)) != nullptr &&
          addEntry(edit, "Undo", UNDO, 'Z') && addEntry(edit, "Cut", CUT, 'X') &&
          addEntry(edit, "Copy", COPY, 'C') && addEntry(edit, "Paste", PASTE, 'V') &&
          addEntry(edit, "Select all", SELECT_ALL, 'A') && addEntry(edit, "Find...", FIND, 'F'))) {
        return false;
    }
    menuEntrySetShortcut(saveAs, MODIFIER_CTRL | MODIFIER_SHIFT, 'S');
    MenuEntry* next = menuBarAddEntry(edit, "Find next", ENTRY_WIDTH, FIND_NEXT, 0);
    if (!next) return false;
    menuEntrySetShortcut(next, 0, SHORTCUT_SCAN + F3);
    return addEntry(edit, "Replace...", REPLACE, 'H') &&
           addEntry(edit, "Go to line...", GO_TO_LINE, 'G') &&
           guiAddShortcut(root, MODIFIER_SHIFT, SHORTCUT_SCAN + F3, FIND_PREVIOUS, 0) &&
           addEntry(view, "Larger font", LARGER, '+') &&
           addEntry(view, "Smaller font", SMALLER, '-') &&
           guiAddShortcut(root, MODIFIER_CTRL, '=', LARGER, 0);  // + without its Shift
}

bool makeParts(Notepad* pad) {
    pad->view = editViewCreate(pad->root, VIEW_X, VIEW_Y, COLUMNS, ROWS, CURSOR_BAR);
    if (!pad->view) return false;
    const Gadget* view = pad->view;
    pad->down = scrollBarCreate(pad->root, WIDTH - BAR, VIEW_Y, view->height, 1, 1, 1, ROWS, 1);
    pad->across =
        scrollBarCreate(pad->root, VIEW_X, VIEW_Y + view->height, view->width, 1, 1, 1, COLUMNS, 0);
    // the view takes all the room the bars leave; a bar at the right edge, one at the bottom
    pad->layout = layoutGrid();
    pad->layout.columnStretch = {1, 0};
    pad->layout.rowStretch = {1, 0};
    layoutAddAt(pad->layout, layoutGadget(pad->view), 0, 0);
    layoutAddAt(pad->layout, layoutGadget(pad->down), 1, 0);
    layoutAddAt(pad->layout, layoutGadget(pad->across), 0, 1);
    layoutAddAt(pad->layout, layoutSpace(BAR, BAR), 1, 1);
    return pad->down && pad->across && addMenus(pad->root);
}

// The find bar's parts, hidden until Ctrl+F, Ctrl+H or Ctrl+G shows them; placed by placeBar.
bool makeBar(Notepad* pad) {
    FindBar& bar = pad->bar;
    GuiContext* root = pad->root;
    bar.findLabel = labelCreate(root, 0, 0, BAR_LABEL, "Find:", LABEL_LEFT, 0);
    bar.find = textFieldCreate(root, 0, 0, 20, "", FILTER_ANY, 1, 1);
    bar.line = textFieldCreate(root, 0, 0, 10, "", FILTER_INTEGER, 1, 1);
    bar.matchCase = checkBoxCreate(root, 0, 0, "Match case", 0);
    bar.next = pushButtonCreate(root, 0, 0, 0, "Next");
    bar.previous = pushButtonCreate(root, 0, 0, 0, "Previous");
    bar.replaceLabel = labelCreate(root, 0, 0, BAR_LABEL, "Replace with:", LABEL_LEFT, 0);
    bar.replacement = textFieldCreate(root, 0, 0, 20, "", FILTER_ANY, 1, 1);
    bar.replace = pushButtonCreate(root, 0, 0, 0, "Replace");
    bar.replaceAll = pushButtonCreate(root, 0, 0, 0, "Replace all");
    return bar.findLabel && bar.find && bar.line && bar.matchCase && bar.next && bar.previous &&
           bar.replaceLabel && bar.replacement && bar.replace && bar.replaceAll;
}

// How high the bar is in its mode: a row of parts, two for Replace, none while hidden.
int32_t barHeight(const Notepad* pad) {
    const int32_t row = pad->bar.next->height + BAR_GAP;
    switch (pad->bar.mode) {
        case BAR_HIDDEN:
            return 0;
        case BAR_REPLACE:
            return 2 * row + BAR_GAP;
        default:
            return row + BAR_GAP;
    }
}

// One row of the bar at y: the label, the field as wide as the room left, then the buttons
// from the right edge leftwards.
void placeRow(Gadget* label, Gadget* field, std::initializer_list<Gadget*> right, int32_t y,
              int32_t width) {
    const int32_t h = right.size() ? (*right.begin())->height : field->height;
    int32_t x = width - BAR_GAP;
    for (auto it = std::rbegin(right); it != std::rend(right); ++it) {
        Gadget* g = *it;
        x -= g->width;
        gadgetSetBounds(g, x, y + (h - g->height) / 2, g->width, g->height);
        x -= BAR_GAP;
    }
    gadgetSetBounds(label, BAR_GAP, y + (h - label->height) / 2, BAR_LABEL, label->height);
    const int32_t fieldX = BAR_GAP + BAR_LABEL;
    gadgetSetBounds(field, fieldX, y + (h - field->height) / 2, std::max(x - fieldX, 0),
                    field->height);
}

void placeBar(Notepad* pad, int32_t width) {
    FindBar& bar = pad->bar;
    if (bar.mode == BAR_HIDDEN) return;
    const int32_t y = MENU_BAR_HEIGHT + BAR_GAP;
    if (bar.mode == BAR_GO_TO) {
        placeRow(bar.findLabel, bar.line, {bar.next}, y, width);
        return;
    }
    placeRow(bar.findLabel, bar.find, {bar.matchCase, bar.next, bar.previous}, y, width);
    if (bar.mode == BAR_REPLACE) {
        placeRow(bar.replaceLabel, bar.replacement, {bar.replace, bar.replaceAll},
                 y + bar.next->height + BAR_GAP, width);
    }
}

// The file's name as the window and the status line show it.
std::string shownName(const Document& document) {
    return document.name.empty() ? "untitled" : document.name;
}

// The window's title: the file's name, marked with a star while the text differs from it.
void showTitle(Notepad* pad, bool changed) {
    const std::string name = std::filesystem::path(shownName(pad->document)).filename().string();
    std::string title = changed ? "*" : "";
    title += name;  // UTF-8, as the mode has every text
    title += " - notepad";
    if (title == pad->title) return;
    pad->title = title;
    screenSetTitle(title);
}

// The name of the file's encoding: UTF-8 when its bytes are the text's.
const char* encodingName(const TextFileFormat& format) {
    return format.encoding == TEXT_ENCODING_WINDOWS_1252 ? "Windows-1252" : "UTF-8";
}

// The status line: where the cursor is, the file's encoding, and whether the text differs from
// the file.
void showStatus(Notepad* pad) {
    const bool changed = editViewRevision(pad->view) != pad->document.savedRevision;
    showTitle(pad, changed);
    const std::string status = shownName(pad->document) + "    Line " +
                               std::to_string(gadgetCurrentLineNumber(pad->view)) + ", column " +
                               std::to_string(gadgetCursorColumn(pad->view)) + "    " +
                               encodingName(pad->document.format) + (changed ? "    changed" : "") +
                               (pad->bar.note.empty() ? "" : "    " + pad->bar.note);
    if (status == pad->status) return;
    pad->status = status;
    const int32_t top = screenHeight() - STATUS_HEIGHT;
    screenLock();
    drawFilledBox(0, top, screenWidth(), STATUS_HEIGHT, theme.faceColour);
    drawTextAsTyped(8, top + 2, status, theme.textColour);
    screenUnlock();
}

// The bars show where the view stands; only what moved is drawn again.
void followView(Notepad* pad) {
    Gadget* view = pad->view;
    editViewScrollLines(view, 0);  // a text that lost lines pulls its top line back in range
    const int32_t lines = std::max(gadgetLineCount(view), 1);
    const int32_t top = view->params[EDIT_VIEW_TOP_LINE];
    const int32_t widest = gadgetWidestLine(view) + 1;  // the cursor may stand after the widest
    const int32_t left = view->params[EDIT_VIEW_LEFT_COLUMN];
    if (lines != pad->shownLines || top != pad->shownTop) {
        scrollBarSetRangeAndValue(pad->down, 1, lines, top);
        pad->shownLines = lines;
        pad->shownTop = top;
    }
    if (widest != pad->shownWidest || left != pad->shownLeft) {
        scrollBarSetRangeAndValue(pad->across, 1, widest, left);
        pad->shownWidest = widest;
        pad->shownLeft = left;
    }
    showStatus(pad);
}

// Everything where the window's size puts it: the parts between the menu bar and the status
// line, the menu bar across the top, the status line at the bottom, the cursor in view.
void layOut(Notepad* pad) {
    const int32_t width = screenWidth(), height = screenHeight();
    screenLock();
    screenClear();  // what was drawn at the old size, the status line too
    placeBar(pad, width);
    const int32_t top = MENU_BAR_HEIGHT + barHeight(pad);
    layoutApply(pad->layout, 0, top, width, height - top - STATUS_HEIGHT);
    const int32_t topLine = editViewGetTopLine(pad->view);
    const int32_t left = editViewGetLeftColumn(pad->view);
    editViewScrollToCursor(pad->view);
    if (editViewGetTopLine(pad->view) != topLine || editViewGetLeftColumn(pad->view) != left) {
        gadgetRedraw(pad->view);
    }
    menuBarDraw(pad->root, width);
    pad->status.clear();  // drawn again by followView
    pad->shownLines = pad->shownTop = pad->shownWidest = pad->shownLeft = 0;
    followView(pad);
    screenUnlock();
}

// The bars moved by the user move the view.
void followBars(Notepad* pad, const Gadget* changed) {
    if (changed == pad->down) {
        editViewSetTopLine(pad->view, scrollBarGetValue(pad->down));
        pad->shownTop = scrollBarGetValue(pad->down);
    } else if (changed == pad->across) {
        editViewSetLeftColumn(pad->view, scrollBarGetValue(pad->across));
        pad->shownLeft = scrollBarGetValue(pad->across);
    } else {
        return;
    }
    gadgetRedraw(pad->view);
}

// --- Finding, replacing, going to a line -------------------------------------------------------

// The bar in the mode (BAR_HIDDEN hides it), laid out with the view below it, the focus in its
// first field (in the view when hidden).
void showBar(Notepad* pad, int32_t mode) {
    FindBar& bar = pad->bar;
    Gadget* const all[] = {bar.findLabel, bar.find,      bar.line,         bar.matchCase,
                           bar.next,      bar.previous,  bar.replaceLabel, bar.replacement,
                           bar.replace,   bar.replaceAll};
    auto shown = [&](const Gadget* g) {
        if (mode == BAR_HIDDEN) return false;
        if (mode == BAR_GO_TO) return g == bar.findLabel || g == bar.line || g == bar.next;
        const bool findRow = g != bar.line && g != bar.replaceLabel && g != bar.replacement &&
                             g != bar.replace && g != bar.replaceAll;
        return findRow || (mode == BAR_REPLACE && g != bar.line);
    };
    screenLock();
    for (Gadget* g : all) gadgetHide(g);
    bar.mode = mode;
    gadgetSetCaption(bar.findLabel, mode == BAR_GO_TO ? "Go to line:" : "Find:");
    if (mode == BAR_GO_TO) textFieldSetText(bar.line, "");  // a new number each time
    bar.note.clear();
    layOut(pad);
    for (Gadget* g : all) {
        if (shown(g)) gadgetActivate(g);
    }
    screenUnlock();
    if (mode == BAR_HIDDEN) guiFocus(pad->root, pad->view);
    else guiFocus(pad->root, mode == BAR_GO_TO ? bar.line : bar.find);
}

// Ctrl+F and Ctrl+H: the bar, with the selection to look for when it lies in one line.
void askToFind(Notepad* pad, int32_t mode) {
    const std::string selected = editViewSelectedText(pad->view);
    if (!selected.empty() && selected.find('\n') == std::string::npos) {
        textFieldSetText(pad->bar.find, selected);
    }
    showBar(pad, mode);
}

int32_t searchFlags(const Notepad* pad, bool backwards) {
    return (checkBoxGetValue(pad->bar.matchCase) ? TEXT_SEARCH_MATCH_CASE : 0) |
           (backwards ? TEXT_SEARCH_BACKWARDS : 0);
}

// The next match after the cursor (or the previous one before the selection), selected and
// shown; the status line says when there is none. Whether one was found.
bool findNext(Notepad* pad, bool backwards) {
    FindBar& bar = pad->bar;
    const std::string text = textFieldGetText(bar.find);
    if (text.empty()) {
        if (bar.mode == BAR_HIDDEN) showBar(pad, BAR_FIND);  // F3 with nothing to look for
        return false;
    }
    Gadget* view = pad->view;
    const TextBuffer* buffer = view->textBuffer;
    int32_t line = textBufferCurrentLineNumber(buffer), column = textBufferCursorColumn(buffer);
    const int32_t anchorLine = view->params[EDIT_VIEW_ANCHOR_LINE];
    const int32_t anchorColumn = view->params[EDIT_VIEW_ANCHOR_COLUMN];
    if (backwards && anchorLine != 0 &&
        (anchorLine < line || (anchorLine == line && anchorColumn < column))) {
        line = anchorLine;  // from the selection's start
        column = anchorColumn;
    }
    const TextMatch match = textSearch(buffer, text, line, column, searchFlags(pad, backwards));
    if (match.line == 0) {
        bar.note = "\"" + text + "\" not found";
        return false;
    }
    bar.note.clear();
    editViewSelectRange(view, match.line, match.column, match.line, match.endColumn);
    return true;
}

// Replace: the selection when it is a match, then the next match.
void replaceOne(Notepad* pad) {
    FindBar& bar = pad->bar;
    const std::string text = textFieldGetText(bar.find);
    const std::string selected = editViewSelectedText(pad->view);
    const bool matchCase = checkBoxGetValue(bar.matchCase) != 0;
    auto folded = [](std::string t) {
        for (char& c : t) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        return t;
    };
    if (!text.empty() && (matchCase ? selected == text : folded(selected) == folded(text))) {
        editViewReplaceSelection(pad->view, textFieldGetText(bar.replacement));
    }
    findNext(pad, false);
}

// Replace all, in one edit that one Undo takes back.
void replaceEvery(Notepad* pad) {
    FindBar& bar = pad->bar;
    const std::string text = textFieldGetText(bar.find);
    if (text.empty()) return;
    const int64_t replaced = editViewReplaceAll(pad->view, text, textFieldGetText(bar.replacement),
                                                searchFlags(pad, false));
    bar.note = replaced < 0    ? "cannot replace: out of memory"
               : replaced == 0 ? "\"" + text + "\" not found"
                               : "replaced " + std::to_string(replaced);
}

// Go to line: the cursor to the start of the line typed (the last when past it), the bar away.
void goToLine(Notepad* pad) {
    // the digits typed, as large as they come; a "-" (the field lets one in) is before line 1
    const std::string typed = textFieldGetText(pad->bar.line);
    int64_t wanted = 0;
    bool digits = false;
    for (char c : typed) {
        if (c < '0' || c > '9') continue;
        digits = true;
        wanted = std::min<int64_t>(wanted * 10 + (c - '0'), INT32_MAX);
    }
    if (!digits) return;  // nothing to go to: the bar stays
    if (typed[0] == '-') wanted = 1;
    const int32_t last = std::max(gadgetLineCount(pad->view), 1);
    const int32_t line = static_cast<int32_t>(std::clamp<int64_t>(wanted, 1, last));
    showBar(pad, BAR_HIDDEN);
    editViewSelectRange(pad->view, line, 1, line, 1);
    editViewSelectNone(pad->view);
}

// What the bar's parts reported after a poll.
void followBar(Notepad* pad, const Gadget* changed) {
    FindBar& bar = pad->bar;
    if (bar.mode == BAR_HIDDEN || !changed) return;
    if (changed == bar.next && bar.mode == BAR_GO_TO) goToLine(pad);
    else if (changed == bar.line) goToLine(pad);
    else if (changed == bar.find || changed == bar.next) findNext(pad, false);
    else if (changed == bar.previous) findNext(pad, true);
    else if (changed == bar.replace || changed == bar.replacement) replaceOne(pad);
    else if (changed == bar.replaceAll) replaceEvery(pad);
}

// --- Loading -------------------------------------------------------------------------------

constexpr int64_t LOAD_STEP = int64_t(16) << 20;  // bytes read between two looks at the window
constexpr int32_t PROGRESS_WIDTH = 400;

// Ends a load that is not to be used, with the reason it failed, if it did.
void endLoad(TextFileLoading* loading, std::string* reason) {
    TextBuffer unused;
    textBufferInit(&unused);
    TextFileFormat format;
    textFileLoadFinish(loading, &unused, &format, reason);
    textBufferDestroy(&unused);
}

// Reads the rest of a large file while the window shows how far it is and answers its close
// button; false when the user closed it meanwhile, or the load failed.
bool loadWithProgress(Notepad* pad, TextFileLoading* loading, const std::string& name) {
    const int32_t x = (WIDTH - PROGRESS_WIDTH) / 2, y = HEIGHT / 2;
    Gadget* bar = progressBarCreate(pad->root, x, y, PROGRESS_WIDTH, 1000, 0, 1);
    if (!bar) return textFileLoadStep(loading, INT64_MAX) == 0;  // no bar: read on without it
    screenLock();
    drawTextAsTyped(x, y - 24, "Loading " + name, theme.textColour);
    screenUnlock();
    gadgetActivate(bar);
    int32_t more = 1;
    while (more > 0) {
        more = textFileLoadStep(loading, LOAD_STEP);
        int64_t done = 0, total = 0;
        textFileLoadProgress(loading, &done, &total);
        progressBarSetValue(bar, total > 0 ? static_cast<int32_t>(done * 1000 / total) : 0);
        guiPoll(pad->root, 0, 1);  // the window stays alive: drawn, moved, closed
        if (pad->root->closeRequested) return false;
    }
    gadgetHide(bar);
    screenLock();
    drawFilledBox(0, y - 24, WIDTH, 16, theme.faceColour);
    screenUnlock();
    return more == 0;
}

// --- Keeping unsaved text safe (text/text_recovery.h) ---------------------------------------

constexpr double KEEP_PAUSE = 1.0;                // seconds after the last change the text is kept
constexpr int64_t COPY_LIMIT = int64_t(1) << 20;  // texts up to this size are copied at each
                                                  // change, so the signals keep every key
constexpr int64_t KEEP_IN_ONE = int64_t(64) << 20;  // larger texts are kept a step a turn
constexpr int64_t KEEP_STEP = int64_t(16) << 20;

int64_t sizeOf(const TextBuffer* text) {
    int64_t bytes = 0;
    for (const TextLine* line = text->firstLine; line; line = line->next)
        bytes += static_cast<int64_t>(line->text.size()) + 1;
    return bytes;
}

// The text can no longer be kept: said once, and the program goes on without.
void giveUpKeeping(Notepad* pad, const std::string& reason) {
    std::fprintf(stderr, "notepad: cannot keep unsaved text in %s: %s\n",
                 textRecoveryPath(pad->recovery).c_str(), reason.c_str());
    textRecoveryFree(pad->recovery);
    pad->recovery = nullptr;
    pad->keepDue = false;
}

void stopKeepingInSteps(Notepad* pad) {
    textRecoveryKeepCancel(pad->keeping);
    pad->keeping = nullptr;
}

void keepNow(Notepad* pad) {
    stopKeepingInSteps(pad);
    std::string reason;
    const TextBuffer* text = pad->view->textBuffer;
    if (!textRecoveryKeep(pad->recovery, text, pad->document.format, &reason))
        return giveUpKeeping(pad, reason);
    pad->keepDue = false;
    pad->textBytes = sizeOf(text);
}

// After every poll: a change is noted (and copied, for a small text), and kept in the recovery
// file a moment after the changes stop, a large text a step a turn, so the window stays
// answered; a text back as it was saved needs none.
void keepSafe(Notepad* pad) {
    if (!pad->recovery) return;
    const int32_t revision = editViewRevision(pad->view);
    if (revision != pad->seenRevision) {
        pad->seenRevision = revision;
        stopKeepingInSteps(pad);  // it held on to lines that may be gone
        if (revision == pad->document.savedRevision) {
            textRecoveryRemove(pad->recovery);
            pad->keepDue = false;
            return;
        }
        textRecoveryChanged(pad->recovery);
        if (pad->textBytes <= COPY_LIMIT)
            textRecoveryPrepare(pad->recovery, pad->view->textBuffer, pad->document.format);
        pad->changedAt = timerSeconds();
        pad->keepDue = true;
    }
    // the same sum as the loop's wake (guiWakeAt), so that the pass it wakes keeps the text
    if (!pad->keepDue || timerSeconds() < pad->changedAt + KEEP_PAUSE) return;
    if (pad->textBytes <= KEEP_IN_ONE) return keepNow(pad);
    std::string reason;
    if (!pad->keeping) {
        pad->keeping = textRecoveryKeepStart(pad->recovery, pad->view->textBuffer,
                                             pad->document.format, &reason);
        if (!pad->keeping) return giveUpKeeping(pad, reason);
    }
    const int32_t more = textRecoveryKeepStep(pad->keeping, KEEP_STEP, &reason);
    if (more == 1) return;
    pad->keeping = nullptr;  // done or failed, and freed
    if (more < 0) return giveUpKeeping(pad, reason);
    pad->keepDue = false;
    pad->textBytes = sizeOf(pad->view->textBuffer);
}

// A signal that asked the program to end: the text as it is kept first.
void answerSignal(Notepad* pad) {
    const int32_t signal = textRecoveryPendingSignal();
    if (signal == 0) return;
    if (pad->recovery && !textRecoveryIsCurrent(pad->recovery)) keepNow(pad);
    textRecoveryEndBySignal(signal);
}

// The view shows the text: its lines change hands, the cursor at the start.
void showText(Notepad* pad, TextBuffer* text) {
    if (!text->firstLine) textBufferAppendLine(text, "");
    textBufferDestroy(pad->view->textBuffer);
    *pad->view->textBuffer = *text;
    textBufferInit(text);
    gadgetSetCursor(pad->view, 1, 1);
    gadgetRedraw(pad->view);
}

// Offers the text an earlier run kept; false when the user chose to end instead.
bool offerRecovery(Notepad* pad) {
    int64_t when = 0;
    if (!pad->recovery || !textRecoveryFound(pad->recovery, &when)) return true;
    const std::time_t at = static_cast<std::time_t>(when);
    char written[32] = "?";
    if (const std::tm* local = std::localtime(&at))
        std::strftime(written, sizeof written, "%Y-%m-%d %H:%M", local);
    // Recover first, the default; Cancel last, the answer to Esc: nothing is lost either way
    const int32_t answer = messageBox(pad->root, "Recover",
                                      std::string("Recover unsaved changes from ") + written + "?",
                                      {"Recover", "Discard", "Cancel"});
    if (answer == 2) {
        textRecoveryRemove(pad->recovery);
        return true;
    }
    if (answer != 1) return false;
    TextBuffer text;
    textBufferInit(&text);
    TextFileFormat format;
    std::string reason;
    if (!textRecoveryLoad(pad->recovery, &text, &format, &reason)) {
        messageBox(pad->root, "Recover", "Cannot recover the text:\n" + reason, {"OK"});
        return true;  // the recovery file stays for another try
    }
    showText(pad, &text);
    pad->document.format = format;
    pad->document.savedRevision = -1;  // no revision of the view: the text differs from the file
    pad->textBytes = sizeOf(pad->view->textBuffer);
    return true;
}

// --- Saving and asking -----------------------------------------------------------------------

// The text kept safe under the file's own recovery from now on (none for a new text); the
// last file's recovery let go.
void keepSafeAs(Notepad* pad, const std::string& name) {
    stopKeepingInSteps(pad);
    textRecoveryFree(pad->recovery);
    pad->recovery = nullptr;
    pad->keepDue = false;
    if (name.empty()) return;
    std::string why;
    pad->recovery = textRecoveryCreate(name, &why);
    if (!pad->recovery)
        std::fprintf(stderr, "notepad: cannot keep unsaved text: %s\n", why.c_str());
    else textRecoveryCatchSignals(pad->recovery);
}

// Whether the text can go into the format's encoding, or the user agreed to UTF-8 for it.
bool encodable(Notepad* pad, const std::string& name, TextFileFormat& format) {
    if (textFileEncodable(pad->view->textBuffer, format)) return true;
    // a character the file's encoding has no byte for: nothing is saved but in UTF-8
    const int32_t answer = messageBox(pad->root, "Save",
                                      name +
                                          " is in Windows-1252, which lacks a character of "
                                          "the text.\nSave it in UTF-8?",
                                      {"Save as UTF-8", "Cancel"});
    if (answer != 1) return false;
    format.encoding = TEXT_ENCODING_BYTES;
    return true;
}

// Writes the text to the file named, in the format (text/text_file.h); says why in a message
// box when that fails, the file as it was. Whether the file now holds the text.
bool saveTo(Notepad* pad, const std::string& name, TextFileFormat& format) {
    if (!encodable(pad, name, format)) return false;
    std::string reason;
    if (textFileSave(pad->view->textBuffer, name, format, &reason)) return true;
    const std::string why = "Cannot save " + name + ":\n" + reason;
    if (messageBox(pad->root, "Save", why, {"OK"}) == 0) {
        std::fprintf(stderr, "notepad: cannot save %s: %s\n", name.c_str(), reason.c_str());
    }
    return false;
}

// The text saved: the revision noted, the recovery file gone.
void saved(Notepad* pad) {
    pad->document.savedRevision = editViewRevision(pad->view);
    stopKeepingInSteps(pad);
    if (pad->recovery) textRecoveryRemove(pad->recovery);
    pad->keepDue = false;
    showStatus(pad);
}

bool saveAs(Notepad* pad);

// Writes the text to the file as it was found; a new text is saved as a name the user
// chooses. Whether the file now holds the text.
bool save(Notepad* pad) {
    Document& document = pad->document;
    if (document.name.empty()) return saveAs(pad);
    if (!saveTo(pad, document.name, document.format)) return false;
    saved(pad);
    return true;
}

const std::vector<std::string> FILTERS = {"Text files (*.txt)", "All files (*)"};

// Save As: a name from the file chooser, the text written there in the file's format; only
// once it is written does the window's file become that one (a failed save keeps the old name
// and the old file whole).
bool saveAs(Notepad* pad) {
    Document& document = pad->document;
    const std::filesystem::path old(document.name);
    const std::string path =
        fileDialog(pad->root, FILE_DIALOG_SAVE, "Save As", old.parent_path().string(),
                   document.name.empty() ? "untitled.txt" : old.filename().string(), FILTERS);
    if (path.empty()) return false;
    TextFileFormat format = document.format;
    if (!saveTo(pad, path, format)) return false;
    if (pad->recovery) textRecoveryRemove(pad->recovery);  // its text is in the new file
    document.name = path;
    document.format = format;
    keepSafeAs(pad, path);
    saved(pad);
    return true;
}

// Whether the text shown may go (for Quit, New, Open): at once when it is saved, else after the
// user said so (saving first, when asked to and the save works).
bool mayLeave(Notepad* pad, const char* title) {
    if (editViewRevision(pad->view) == pad->document.savedRevision) return true;
    // Save first, the default for Enter; Cancel last, the answer to Esc (and to no box at all)
    const int32_t answer =
        messageBox(pad->root, title, "Save the changes to " + shownName(pad->document) + "?",
                   {"Save", "Discard", "Cancel"});
    if (answer == 1) return save(pad);
    if (answer == 2 && pad->recovery) {  // thrown away
        stopKeepingInSteps(pad);
        textRecoveryRemove(pad->recovery);
    }
    return answer == 2;
}

// Whether the program may end.
bool mayEnd(Notepad* pad) { return mayLeave(pad, "Quit"); }

// The text shown from its start as the window's file: the undo of the last one forgotten, its
// recovery the new file's.
void showDocument(Notepad* pad, TextBuffer* text, const std::string& name,
                  const TextFileFormat& format) {
    showText(pad, text);
    editViewForgetEdits(pad->view);
    pad->document.name = name;
    pad->document.format = format;
    pad->document.savedRevision = editViewRevision(pad->view);
    pad->seenRevision = pad->document.savedRevision;
    pad->textBytes = sizeOf(pad->view->textBuffer);
    keepSafeAs(pad, name);
    showStatus(pad);
}

// File > Open: a file from the chooser in place of the text (asked about first when it
// changed), read as at the start, a large one with the progress bar; a file that cannot be
// read says why and the text stays.
void openFile(Notepad* pad) {
    if (!mayLeave(pad, "Open")) return;
    const std::filesystem::path old(pad->document.name);
    const std::string path =
        fileDialog(pad->root, FILE_DIALOG_OPEN, "Open", old.parent_path().string(), "", FILTERS);
    if (path.empty()) return;
    std::string reason;
    TextFileLoading* loading = textFileLoadStart(path, &reason);
    const int32_t more = loading ? textFileLoadStep(loading, LOAD_STEP) : -1;
    bool read = more >= 0 && (more == 0 || loadWithProgress(pad, loading, path));
    if (!read && pad->root->closeRequested) {  // closed while loading: the text as it was
        textFileLoadCancel(loading);
        return;
    }
    TextBuffer text;
    textBufferInit(&text);
    TextFileFormat format;
    if (read) read = textFileLoadFinish(loading, &text, &format, &reason);
    else if (loading) endLoad(loading, &reason);
    if (!read) {
        textBufferDestroy(&text);
        messageBox(pad->root, "Open", "Cannot read " + path + ":\n" + reason, {"OK"});
        return;
    }
    // as at the start: the line after a final line end shown, the save ending the text there
    if (format.finalLineEnd == 1 || !text.firstLine) textBufferAppendLine(&text, "");
    format.finalLineEnd = 0;
    showDocument(pad, &text, path, format);
    offerRecovery(pad);  // an earlier run's unsaved text of that file; Cancel keeps the file
    pad->seenRevision = editViewRevision(pad->view);
}

// File > New: an empty text without a name (asked about first when the text changed); its
// first save asks for one.
void newText(Notepad* pad) {
    if (!mayLeave(pad, "New")) return;
    TextBuffer text;
    textBufferInit(&text);
    textBufferAppendLine(&text, "");
    showDocument(pad, &text, "", TextFileFormat());
}

// A paste that put nothing in for a reason says why.
void tellPasteProblem(Notepad* pad) {
    const std::string why = editViewPasteProblem();
    if (!why.empty()) messageBox(pad->root, "Paste", "Cannot paste: " + why, {"OK"});
}

// The text a font size larger or smaller (the menus and the status line keep theirs), laid
// out again so the view takes the whole cells of its new size that fit its place.
void zoom(Notepad* pad, int32_t steps) {
    Gadget* view = pad->view;
    const int32_t size = editViewGetFontSize(view) != 0 ? editViewGetFontSize(view) : fontGetSize();
    if (editViewSetFontSize(view, fontStepSize(size, steps))) layOut(pad);
}

// Carries out a menu entry's command; whether the program is to end.
bool carryOut(Notepad* pad, int32_t command) {
    Gadget* view = pad->view;
    switch (command) {
        case SAVE:
            save(pad);
            break;
        case QUIT:
            return mayEnd(pad);
        case UNDO:
            editViewUndo(view);
            break;
        case CUT:
            editViewCut(view);
            break;
        case COPY:
            editViewCopy(view);
            break;
        case PASTE:
            editViewPaste(view);
            tellPasteProblem(pad);
            break;
        case SELECT_ALL:
            editViewSelectAll(view);
            break;
        case LARGER:
        case SMALLER:
            zoom(pad, command == LARGER ? 1 : -1);
            break;
        case NEW:
            newText(pad);
            break;
        case OPEN:
            openFile(pad);
            break;
        case SAVE_AS:
            saveAs(pad);
            break;
        case FIND:
        case REPLACE:
            askToFind(pad, command == FIND ? BAR_FIND : BAR_REPLACE);
            break;
        case GO_TO_LINE:
            showBar(pad, BAR_GO_TO);
            break;
        case FIND_NEXT:
        case FIND_PREVIOUS:
            findNext(pad, command == FIND_PREVIOUS);
            break;
        default:
            break;
    }
    return false;
}

// Ends the program: the window closed, everything freed; the status given back.
int end(Notepad* pad, int status) {
    stopKeepingInSteps(pad);
    accessibleStop();
    if (pad->root)
        guiSetDesktopMode(pad->root, 0);  // the display's settings too, for what runs next
    guiContextFree(pad->root);
    textRecoveryFree(pad->recovery);
    screenClose();
    textSetUtf8(0);
    return status;
}

int fail(const std::string& why, Notepad* pad) {
    std::fprintf(stderr, "notepad: %s\n", why.c_str());
    return end(pad, 1);
}

}  // namespace

int notepadRun(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notepad FILE\n");
        return 2;
    }
    Notepad pad;
    pad.document.name = argv[1];
    // every text UTF-8, the file's too (text/text_file.h), with Unifont's glyphs for the
    // scripts beyond Terminus's
    textSetUtf8(1);
    fontUseUnifont();

    // the file first: a program that cannot open it opens no window; one that is read in a
    // step is read before the window opens, a larger one with the window showing how far
    std::string reason;
    TextFileLoading* loading = textFileLoadStart(pad.document.name, &reason);
    const int32_t more = loading ? textFileLoadStep(loading, LOAD_STEP) : -1;
    if (more < 0) {
        if (loading) endLoad(loading, &reason);
        std::fprintf(stderr, "notepad: cannot read %s: %s\n", argv[1], reason.c_str());
        textSetUtf8(0);
        return 1;
    }

    // the look, the window, the parts
    themeSetStandard();
    if (!screenOpenResizable(WIDTH, HEIGHT, 32, MIN_WIDTH, MIN_HEIGHT)) {
        textFileLoadCancel(loading);
        std::fprintf(stderr, "notepad: cannot open a window: %s\n", screenError().c_str());
        textSetUtf8(0);
        return 1;
    }
    themeInit(1);
    pad.root = guiContextCreate();
    if (!pad.root || !makeParts(&pad) || !makeBar(&pad)) {
        textFileLoadCancel(loading);
        return fail("out of memory", &pad);
    }
    guiSetDesktopMode(pad.root, 1);
    if (more > 0 && !loadWithProgress(&pad, loading, pad.document.name)) {
        if (pad.root->closeRequested) {  // closed while loading: nothing was changed
            textFileLoadCancel(loading);
            return end(&pad, 0);
        }
        endLoad(loading, &reason);
        std::fprintf(stderr, "notepad: cannot read %s: %s\n", argv[1], reason.c_str());
        return end(&pad, 1);
    }
    TextBuffer text;
    textBufferInit(&text);
    if (!textFileLoadFinish(loading, &text, &pad.document.format, &reason)) {
        std::fprintf(stderr, "notepad: cannot read %s: %s\n", argv[1], reason.c_str());
        return end(&pad, 1);
    }
    // the line after a final line end is shown, as an editor's reader expects, and the save
    // ends the text there
    TextFileFormat& format = pad.document.format;
    if (format.finalLineEnd == 1 || !text.firstLine) textBufferAppendLine(&text, "");
    format.finalLineEnd = 0;
    if (!text.firstLine) return fail("out of memory for the text of " + pad.document.name, &pad);
    guiSetMenusEnabled(pad.root, 1);
    showText(&pad, &text);  // the loaded lines change hands, no copy
    pad.document.savedRevision = editViewRevision(pad.view);
    // placed while still hidden, so nothing is drawn twice
    layoutApply(pad.layout, 0, MENU_BAR_HEIGHT, screenWidth(),
                screenHeight() - MENU_BAR_HEIGHT - STATUS_HEIGHT);
    pad.textBytes = sizeOf(pad.view->textBuffer);
    gadgetActivate(pad.view);
    gadgetActivate(pad.down);
    gadgetActivate(pad.across);
    menuBarDraw(pad.root, screenWidth());
    guiFocus(pad.root, pad.view);
    followView(&pad);
    accessibleStart(pad.root);  // screen readers follow the window, and may edit the text

    // unsaved text is kept safe from here on; an earlier run's is offered first
    std::string why;
    pad.recovery = textRecoveryCreate(pad.document.name, &why);
    if (!pad.recovery) std::fprintf(stderr, "notepad: cannot keep unsaved text: %s\n", why.c_str());
    if (!offerRecovery(&pad)) return end(&pad, 0);
    pad.seenRevision = editViewRevision(pad.view);
    followView(&pad);
    if (pad.recovery) textRecoveryCatchSignals(pad.recovery);

    for (;;) {
        // until something happens, or the moment a change is to be kept; a pass at a time while
        // a large text is kept a step a pass
        if (pad.keepDue) guiWakeAt(pad.root, pad.changedAt + KEEP_PAUSE);
        guiPoll(pad.root, pad.keeping ? 0 : 1, 1);
        answerSignal(&pad);
        GuiContext* root = pad.root;
        bool quit = false;
        if (root->chosenEntry) {  // from the menus or a shortcut
            quit = carryOut(&pad, root->chosenValue1);
            root->chosenEntry =
                nullptr;  // carried out once; the core keeps it till the button is up
        }
        if (root->keyExtended != 0 && root->keyCode == SCAN_F11) {
            screenSetFullScreen(screenFullScreen() ? 0 : 1);
        }
        followBars(&pad, root->changedGadget);
        followBar(&pad, root->changedGadget);
        if (pad.bar.mode != BAR_HIDDEN && root->keyExtended == 0 && root->keyCode == KEY_ESC) {
            showBar(&pad, BAR_HIDDEN);  // Esc puts the bar away
        }
        if (root->resized) layOut(&pad);
        followView(&pad);
        keepSafe(&pad);
        if (root->closeRequested) {
            quit = quit || mayEnd(&pad);
            if (!quit) guiRefuseClose(root);  // asked and answered: a cancel keeps it running
        }
        if (quit) break;
    }
    return end(&pad, 0);
}
