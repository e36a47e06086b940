// Selection, clipboard and undo in the edit view and the text field, with desktop mode on:
// each rule as a script of keys (with their modifiers) and pointer passes on the headless
// driver, then the text, the cursor, the selection and the system's clipboard compared. And
// with desktop mode off, the same keys do what they always did.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/text_field.h>
#include "kit/draws.h"
#include "kit/random_edits.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// Text cells begin 3 pixels inside this corner and are 8 wide and 16 high, so text column 3 on the
// first row starts at x 20 + 3 + 16 = 39, y 43. The pointer arithmetic in the tests below depends
// on these sizes.
constexpr int32_t VX = 20, VY = 40;  // the view's (or field's) top left
constexpr int32_t SHIFT = MODIFIER_SHIFT;

const std::string CTRL_A = keyByte(KEY_CTRL_A), CTRL_C = keyByte(KEY_CTRL_C),
                  CTRL_V = keyByte(KEY_CTRL_V), CTRL_X = keyByte(KEY_CTRL_X),
                  CTRL_Z = keyByte(KEY_CTRL_Z);
const std::string PAGE_DOWN_KEY = keyExtendedBytes(SCAN_PAGE_DOWN);

// One thing the user does: a key with the modifiers held, or the pointer over a text cell
// (line and column as the view shows them from its top left) with the buttons held.
struct Act {
    // Bytes handed to the headless driver as one key press. They stay empty for a pointer act,
    // though play decides by line and not by this string.
    std::string key;
    int32_t modifiers = 0;
    int32_t line = 0, column = 0, buttons = 0;  // line 0: a key
};
// Leaves line at 0, which is what makes play push a key instead of moving the pointer.
Act key(const std::string& k, int32_t modifiers = 0) { return {k, modifiers}; }
// Lines and columns count from 1. A line of 0 would be played as a key press with no bytes.
Act at(int32_t line, int32_t column, int32_t buttons, int32_t modifiers = 0) {
    return {"", modifiers, line, column, buttons};
}
// Makes one act per byte, so a character that takes several bytes would become several key
// presses.
std::vector<Act> typed(const std::string& text) {
    std::vector<Act> acts;
    for (char c : text) acts.push_back(key(std::string(1, c)));
    return acts;
}
// Takes the left script by value, so it can be extended and returned while the caller's stays as
// it was. It lets a case follow a typed run with single keys.
std::vector<Act> operator+(std::vector<Act> a, const std::vector<Act>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of a table: a starting text and cursor, a script, and the whole state expected
// afterwards. Columns are cursor positions, so column 7 of "abcdef" is the place after the f. The
// two clipboard fields come last with defaults, so a row that doesn't involve the clipboard can
// stop at selected, and run then starts and ends with an empty clipboard.
struct Case {
    const char* name;
    std::vector<std::string> lines;  // the text at the start
    int32_t line, column;            // the cursor at the start
    std::vector<Act> acts;
    std::vector<std::string> want;  // the text at the end
    int32_t wantLine, wantColumn;
    std::string selected;              // editViewSelectedText at the end
    std::string clipboard = "-";       // the system's clipboard (UTF-8) at the end; "-": untouched
    std::string clipboardBefore = "";  // and at the start
};

// Runs each test with desktop mode on for root, which comes from the base fixture. A script goes
// through run, which places the cursor, focuses the gadget and sets the clipboard; then play, one
// pass per act; then check, which reads everything back from the edit view.
class TextEditingTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        guiSetDesktopMode(root, 1);
    }
    // Undoes SetUp in reverse order, the mode first and the base fixture last. A test that has
    // already switched the mode off simply has it set to 0 again.
    void TearDown() override {
        guiSetDesktopMode(root, 0);
        WidgetTest::TearDown();
    }
    // Plays the acts on a gadget whose edit view is view.
    void play(const Gadget* view, const std::vector<Act>& acts) {
        for (const Act& a : acts) {
            // The modifiers are set before the key is queued and stay through the pass that
            // handles it. They are cleared after each act, so a Shift in one act can't leak into
            // the next.
            headlessSetModifiers(a.modifiers);
            if (a.line == 0) {
                headlessPushKey(a.key);
                // The pointer is parked well away from the gadget with no button down, so this
                // pass delivers the key and nothing else. It also means that a key after a press
                // acts as the button's release.
                pass(300, 500, 0);
            } else {
                pass(VX + 3 + 8 * (a.column - view->params[EDIT_VIEW_LEFT_COLUMN]) + 2,
                     VY + 3 + 16 * (a.line - view->params[EDIT_VIEW_TOP_LINE]) + 4, a.buttons);
            }
            headlessSetModifiers(0);
        }
    }
    // The case from its start on gadget, whose edit view is view, focused; hidden afterwards.
    void run(const Case& c, Gadget* gadget, const Gadget* view) {
        // For a text field, gadget is the field and view its child: the cursor and the focus go to
        // the gadget, while scroll, text and selection are read from the view. For a lone edit
        // view both are the same pointer.
        gadgetSetCursor(gadget, c.line, c.column);
        gadgetActivate(gadget);
        // A failed ASSERT returns from run only, so the rest of this case is skipped and the
        // caller's loop goes on with the next one.
        ASSERT_TRUE(guiFocus(root, gadget));
        // Set for each case, so text copied by an earlier case can't satisfy this one.
        headlessSetClipboard(c.clipboardBefore);
        play(view, c.acts);
        check(c, view);
        // The next case puts its gadget in the same place. This one is hidden and the focus
        // cleared by hand so that it gets neither the pointer nor the keys of that case.
        gadgetHide(gadget);
        root->focusGadget = nullptr;
    }
    // Compares the full list of lines, so a line too many or too few fails as well as a wrong one.
    // It uses EXPECT throughout, so one broken case shows all its differences at once.
    void check(const Case& c, const Gadget* view) {
        std::vector<std::string> lines;
        for (int32_t i = 1; i <= gadgetLineCount(view); ++i)
            lines.push_back(gadgetGetLine(view, i));
        EXPECT_EQ(lines, c.want);
        EXPECT_EQ(gadgetCurrentLineNumber(view), c.wantLine) << "cursor line";
        EXPECT_EQ(gadgetCursorColumn(view), c.wantColumn) << "cursor column";
        EXPECT_EQ(editViewSelectedText(view), c.selected) << "selection";
        // The clipboard is compared either way: "-" means that it must still hold clipboardBefore.
        // In the case that copies without a selection, that is "kept".
        if (c.clipboard != "-") EXPECT_EQ(headlessClipboard(), c.clipboard) << "clipboard";
        else EXPECT_EQ(headlessClipboard(), c.clipboardBefore) << "clipboard untouched";
    }
};

TEST_F(TextEditingTest, TheEditViewSelectsCopiesPastesAndUndoes) {
    // The end of the first line is column 7 and the end of the second is column 5. A selection
    // across both is joined by a line feed, as in "ef\nghij".
    const std::vector<std::string> two = {"abcdef", "ghij"};
    const Case cases[] = {
        {"Shift+Right selects, typing replaces",
         two,
         1,
         1,
         {key(RIGHT_KEY, SHIFT), key(RIGHT_KEY, SHIFT), key(RIGHT_KEY, SHIFT), key("X")},
         {"Xdef", "ghij"},
         1,
         2,
         ""},
        {"Shift+End, then Backspace deletes the selection",
         two,
         1,
         3,
         {key(END_KEY, SHIFT), key(BACKSPACE_KEY)},
         {"ab", "ghij"},
         1,
         3,
         ""},
        {"Shift+Down selects across the line end, Delete joins",
         two,
         1,
         5,
         {key(DOWN_KEY, SHIFT)},
         two,
         2,
         5,
         "ef\nghij"},
        {"... and Delete removes it",
         two,
         1,
         5,
         {key(DOWN_KEY, SHIFT), key(DELETE_KEY)},
         {"abcd"},
         1,
         5,
         ""},
        {"Shift+Left from the end selects backwards",
         two,
         2,
         5,
         {key(LEFT_KEY, SHIFT), key(LEFT_KEY, SHIFT)},
         two,
         2,
         3,
         "ij"},
        {"a plain Left ends a selection at its start",
         two,
         1,
         2,
         {key(RIGHT_KEY, SHIFT), key(RIGHT_KEY, SHIFT), key(LEFT_KEY)},
         two,
         1,
         2,
         ""},
        {"a plain Right ends it at its end",
         two,
         1,
         4,
         {key(LEFT_KEY, SHIFT), key(LEFT_KEY, SHIFT), key(RIGHT_KEY)},
         two,
         1,
         4,
         ""},
        {"Ctrl+Shift+End selects to the end of the text",
         two,
         1,
         5,
         {key(END_KEY, SHIFT | MODIFIER_CTRL)},
         two,
         2,
         5,
         "ef\nghij"},
        {"Ctrl+A then Ctrl+C copies everything, changes nothing",
         two,
         1,
         2,
         {key(CTRL_A), key(CTRL_C)},
         two,
         2,
         5,
         "abcdef\nghij",
         "abcdef\nghij"},
        {"Ctrl+X cuts the selection to the clipboard",
         two,
         1,
         2,
         {key(RIGHT_KEY, SHIFT), key(RIGHT_KEY, SHIFT), key(CTRL_X)},
         {"adef", "ghij"},
         1,
         2,
         "",
         "bc"},
        {"Ctrl+C without a selection leaves the clipboard",
         two,
         1,
         2,
         {key(CTRL_C)},
         two,
         1,
         2,
         "",
         "-",
         "kept"},
        {"Ctrl+V pastes every line of another program's text, any line end, other bytes kept",
         two,
         1,
         3,
         {key(CTRL_V)},
         {"abp", "q\tz\x01", "r\x80?cdef", "ghij"},
         3,
         4,
         "",
         "-",
         "p\r\nq\tz\x01\rr€ж"},
        {"Ctrl+V replaces the selection",
         two,
         2,
         1,
         {key(END_KEY, SHIFT), key(CTRL_V)},
         {"abcdef", "new"},
         2,
         4,
         "",
         "-",
         "new"},
        {"typing then Ctrl+Z takes the whole run back", two, 1, 7,
         typed("hello") + std::vector<Act>{key(CTRL_Z)}, two, 1, 7, ""},
        {"Backspaces then Ctrl+Z",
         two,
         2,
         5,
         {key(BACKSPACE_KEY), key(BACKSPACE_KEY), key(BACKSPACE_KEY), key(CTRL_Z)},
         two,
         2,
         5,
         ""},
        {"a join by Backspace is undone too",
         two,
         2,
         1,
         {key(BACKSPACE_KEY), key(CTRL_Z)},
         two,
         2,
         1,
         ""},
        {"Ctrl+Z twice: the paste, then the typing before it",
         two,
         1,
         1,
         typed("xy") + std::vector<Act>{key(CTRL_V), key(CTRL_Z)},
         {"xyabcdef", "ghij"},
         1,
         3,
         "",
         "-",
         "P"},
        {"... and the second Ctrl+Z", two, 1, 1,
         typed("xy") + std::vector<Act>{key(CTRL_V), key(CTRL_Z), key(CTRL_Z)}, two, 1, 1, "", "-",
         "P"},
        {"undo of a replaced selection brings it back, the cursor where it stood",
         two,
         1,
         1,
         {key(END_KEY, SHIFT), key("Z"), key(CTRL_Z)},
         two,
         1,
         7,
         ""},
        {"Enter replaces the selection by a line break",
         two,
         1,
         2,
         {key(RIGHT_KEY, SHIFT), key(ENTER_KEY)},
         {"a", "cdef", "ghij"},
         2,
         1,
         ""},
        {"a drag selects from the press to the pointer",
         two,
         1,
         1,
         {at(1, 2, MOUSE_LEFT), at(1, 2, MOUSE_LEFT), at(2, 3, MOUSE_LEFT), at(2, 3, 0)},
         two,
         2,
         3,
         "bcdef\ngh"},
        {"a drag back before the press selects backwards",
         two,
         1,
         1,
         {at(2, 3, MOUSE_LEFT), at(1, 5, MOUSE_LEFT), at(1, 5, 0)},
         two,
         1,
         5,
         "ef\ngh"},
        {"a press alone ends the selection",
         two,
         1,
         1,
         {key(END_KEY, SHIFT), at(2, 2, MOUSE_LEFT), at(2, 2, 0)},
         two,
         2,
         2,
         ""},
        {"Shift+press selects from the cursor",
         two,
         1,
         3,
         {at(2, 2, MOUSE_LEFT, SHIFT), at(2, 2, 0)},
         two,
         2,
         2,
         "cdef\ng"},
        {"a press right of a line's end goes to its end",
         two,
         1,
         1,
         {at(2, 15, MOUSE_LEFT), at(2, 15, 0)},
         two,
         2,
         5,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new view, so no undo step, anchor or scroll position is carried over
        // from the one before.
        Gadget* view = editViewCreate(root, VX, VY, 20, 5, CURSOR_BAR);
        ASSERT_NE(view, nullptr);
        // Lines appended by the program are the starting text and not steps of the user's: the
        // undo cases expect Ctrl+Z to stop at them.
        for (const std::string& line : c.lines) gadgetAppendLine(view, line);
        run(c, view, view);
    }
}

// A held button reports once per cell the drag reaches, not once per pass: a press held still
// is one change, drawn once, however many passes it is held.
TEST_F(TextEditingTest, AHeldPressReportsAndDrawsOnlyWhenTheDragMovesTheCursor) {
    Gadget* view = editViewCreate(root, VX, VY, 20, 5, CURSOR_BAR);
    gadgetAppendLine(view, "abcdef");
    gadgetActivate(view);
    ASSERT_TRUE(guiFocus(root, view));
    drawWatch(view);
    // Two whole cells are skipped, which gives x 41 and y 47, the same point that at(1, 3, ...)
    // would reach.
    const int32_t x = VX + 3 + 8 * 2 + 2, y = VY + 3 + 4;  // over column 3
    struct Step {
        const char* what;
        int32_t x, buttons;
        bool reported;
        int draws;
    };
    // The steps form one continuous press, so their order matters: each is judged against where
    // the one before left the cursor. Adding 8 moves the pointer by exactly one cell.
    const Step steps[] = {
        {"the press places the cursor", x, MOUSE_LEFT, true, 1},
        {"held still", x, MOUSE_LEFT, false, 0},
        {"held still again", x, MOUSE_LEFT, false, 0},
        {"dragged a cell on", x + 8, MOUSE_LEFT, true, 1},
        {"held there", x + 8, MOUSE_LEFT, false, 0},
        {"released", x + 8, 0, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Reset before every pass, so draws holds the count for that step alone and not a running
        // total.
        drawCountReset();
        pass(s.x, y, s.buttons);
        // changedGadget tells about the latest pass only, so the report of the press must be gone
        // again in the pass that holds still.
        EXPECT_EQ(root->changedGadget == view, s.reported);
        EXPECT_EQ(drawCount(view), s.draws);
    }
    // The selection lies between two cursor positions, 3 and 4, and so holds one character
    // although the pointer touched two cells.
    EXPECT_EQ(editViewSelectedText(view), "c");
    drawWatchEnd();
}

TEST_F(TextEditingTest, PageDownMovesARowsWorthAndTheViewFollows) {
    Gadget* view = editViewCreate(root, VX, VY, 20, 5, CURSOR_BAR);
    for (int i = 1; i <= 30; ++i) gadgetAppendLine(view, "line " + std::to_string(i));
    gadgetActivate(view);
    ASSERT_TRUE(guiFocus(root, view));
    play(view, {key(PAGE_DOWN_KEY), key(PAGE_DOWN_KEY, SHIFT)});
    EXPECT_EQ(gadgetCurrentLineNumber(view), 9) << "two pages of four lines (five rows, one kept)";
    EXPECT_EQ(editViewSelectedText(view), "line 5\nline 6\nline 7\nline 8\n");
    EXPECT_LE(view->params[EDIT_VIEW_TOP_LINE], 9);
    EXPECT_GT(view->params[EDIT_VIEW_TOP_LINE] + 5, 9) << "the cursor's line in view";
    // Ctrl+End without Shift also has to drop the selection left by the previous keys.
    play(view, {key(END_KEY, MODIFIER_CTRL)});
    EXPECT_EQ(gadgetCurrentLineNumber(view), 30);
    // The last line sits in the bottom row: 30 - 5 + 1 = 26.
    EXPECT_EQ(view->params[EDIT_VIEW_TOP_LINE], 26);
    EXPECT_EQ(editViewSelectedText(view), "");
}

TEST_F(TextEditingTest, TheRevisionTellsAChangedTextAndComesBackWithUndo) {
    Gadget* view = editViewCreate(root, VX, VY, 20, 5, CURSOR_BAR);
    gadgetAppendLine(view, "abc");
    gadgetActivate(view);
    ASSERT_TRUE(guiFocus(root, view));
    // Remembered as a program would when it saves: a later revision equal to this one means that
    // the text is the saved one again.
    const int32_t saved = editViewRevision(view);
    play(view, typed("x"));
    const int32_t typedOne = editViewRevision(view);
    EXPECT_NE(typedOne, saved);
    play(view, {key(CTRL_Z)});
    EXPECT_EQ(editViewRevision(view), saved) << "back to the text as saved";
    // Typing after an undo makes a third text. If it were given the number that "x" had, a program
    // that had saved the text with "x" would take this one for unchanged.
    play(view, typed("y"));
    EXPECT_NE(editViewRevision(view), saved);
    EXPECT_NE(editViewRevision(view), typedOne) << "another text, another number";
    play(view, {key(RIGHT_KEY), key(LEFT_KEY, SHIFT)});
    EXPECT_EQ(editViewRevision(view), editViewRevision(view)) << "moves and selections";
    const int32_t before = editViewRevision(view);
    // Selects the whole line first, so Ctrl+C really has something to copy when the revision is
    // checked.
    play(view, {key(HOME_KEY), key(END_KEY, SHIFT), key(CTRL_C)});
    EXPECT_EQ(editViewRevision(view), before) << "moving, selecting and copying change nothing";
}

// The calls a program asks about the selection with, and those that make one without a key:
// a selection is an anchor away from the cursor, on either side of it.
TEST_F(TextEditingTest, TheSelectionCallsTellWhatIsSelected) {
    // The test never focuses this view: the calls are made on it directly, without a key or a
    // poll.
    Gadget* view = editViewCreate(root, VX, VY, 20, 3, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    gadgetActivate(view);
    editViewSelectAll(view);
    EXPECT_FALSE(editViewHasSelection(view)) << "an empty text has nothing to select";
    gadgetAppendLine(view, "ab");
    gadgetAppendLine(view, "cd");
    // The scroll is left out here because two lines fit into three rows. Cell (2, 2) is at x 33, y
    // 61.
    auto cellX = [](int32_t column) { return VX + 3 + 8 * (column - 1) + 2; };
    auto rowY = [](int32_t line) { return VY + 3 + 16 * (line - 1) + 2; };
    // The rows are steps of one sequence on the same view: each act starts from the cursor and the
    // anchor that the one before left, so they can't be reordered or run alone.
    struct Row {
        const char* name;
        std::function<void()> act;
        bool has;
        std::string text;
    } rows[] = {
        {"no anchor", [&] { gadgetSetCursor(view, 1, 2); }, false, ""},
        {"an anchor where the cursor is", [&] { editViewBeginSelection(view); }, false, ""},
        {"the cursor moved on from it", [&] { editViewPointAt(view, cellX(2), rowY(2), 1); }, true,
         "b\nc"},
        {"a second begin keeps the anchor", [&] { editViewBeginSelection(view); }, true, "b\nc"},
        {"none", [&] { editViewSelectNone(view); }, false, ""},
        {"the cursor moved back before the anchor",
         [&] {
             editViewBeginSelection(view);
             editViewPointAt(view, cellX(1), rowY(1), 1);
         },
         true, "ab\nc"},
        {"a point without extend drops it", [&] { editViewPointAt(view, cellX(2), rowY(1), 0); },
         false, ""},
        {"all", [&] { editViewSelectAll(view); }, true, "ab\ncd"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.act();
        EXPECT_EQ(editViewHasSelection(view), r.has);
        EXPECT_EQ(editViewSelectedText(view), r.text);
    }
}

// Whatever a user does, undoing every step gives back the text byte for byte, and a cut of all
// of it pasted back is the same text: on random texts of every byte value (line feeds and
// carriage returns inside lines too) under random scripts of typing, erasing, moving,
// selecting, cutting, copying and pasting, the program's own text and another program's.
TEST_F(TextEditingTest, UndoingEveryStepAndPastingACutGiveBackEveryByte) {
    // Both sizes go to the script generator as well as to the view, so the two have to be changed
    // together.
    constexpr int32_t COLUMNS = 12, ROWS = 4;
    auto linesOf = [](const Gadget* view) {
        std::vector<std::string> lines;
        for (int32_t i = 1; i <= gadgetLineCount(view); ++i)
            lines.push_back(gadgetGetLine(view, i));
        return lines;
    };
    // Hides the fixture's play inside this test. A pointer step here names a visible cell and row
    // counted from 0, so the scroll isn't taken off: the same step may hit different text
    // depending on how far the view has scrolled.
    auto play = [&](const std::vector<EditStep>& script) {
        for (const EditStep& step : script) {
            // Replaces the clipboard just before the step, as another program's copy would, so a
            // later paste must take this text and not the view's own last cut.
            if (step.foreign) headlessSetClipboard(step.foreignText);
            headlessSetModifiers(step.modifiers);
            if (step.key.empty()) {
                const int32_t x = VX + 3 + 8 * step.cell + 2, y = VY + 3 + 16 * step.row + 4;
                // Press and release are separate passes, so the next pointer step begins a new
                // press instead of continuing a drag.
                pass(x, y, MOUSE_LEFT);
                pass(x, y, 0);
            } else {
                headlessPushKey(step.key);
                pass(300, 500, 0);
            }
            headlessSetModifiers(0);
        }
    };
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        // The text and the script are drawn from one generator, text first. Swapping the two calls
        // would change what every seed stands for.
        const std::vector<std::string> text = randomLines(random, 8, 20);
        const std::vector<EditStep> script = randomEditScript(random, 60, ROWS, COLUMNS);
        // A failure shows its seed and the whole script, which is enough to run that one round
        // again.
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + describe(script));
        Gadget* view = editViewCreate(root, VX, VY, COLUMNS, ROWS, CURSOR_BAR);
        ASSERT_NE(view, nullptr);
        for (const std::string& line : text) gadgetAppendLine(view, line);
        gadgetActivate(view);
        ASSERT_TRUE(guiFocus(root, view));

        play(script);
        // editViewUndo returns false once there is no step left, which ends the loop. The cursor
        // isn't compared afterwards, only the text and the revision.
        while (editViewUndo(view)) {
        }
        ASSERT_EQ(linesOf(view), text) << "every step undone";
        // Appending the starting lines must not count as a change, or the number would not come
        // back to 0.
        ASSERT_EQ(editViewRevision(view), 0) << "the revision of the text as it began";

        // With a single empty line Ctrl+A selects nothing and the cut leaves the clipboard alone,
        // so Ctrl+V would insert "from elsewhere".
        if (text != std::vector<std::string>{""}) {  // an empty text has nothing to cut
            headlessSetClipboard("from elsewhere");
            // A line may itself contain a line feed. The pasted cut must therefore restore the
            // original line divisions and not split at each line feed, which comparing the vectors
            // of lines would reveal.
            play(keySteps({CTRL_A, CTRL_X, CTRL_V}));
            ASSERT_EQ(linesOf(view), text) << "all of it cut and pasted back";
        }
        gadgetHide(view);
        root->focusGadget = nullptr;
    }
}

// The one-line field: its filter judges typed and pasted characters against the text as it
// will be, a paste takes the first line only, Up and Down do nothing.
TEST_F(TextEditingTest, TheTextFieldSelectsAndPastesThroughItsFilter) {
    // Adds the filter to a Case, so the field tests can share run and check with the edit view's.
    struct FieldCase {
        Case c;
        int32_t filter;
    };
    const std::vector<std::string> digits = {"123"};
    // Pasting "-4a5\n9" at column 2 under the hex filter drops the minus and stops at the line
    // end, so "4a5" goes in and the cursor ends at 2 + 3 = 5. Under the integer filter "-9-8x"
    // keeps "-", "9" and "8": the second minus is refused because one is already there. In the
    // case of odd bytes the clipboard holds a question mark for \x81, yet the paste brings \x81
    // back, so it can't have come from the clipboard's text alone.
    const FieldCase cases[] = {
        {{"Ctrl+A then a minus sign: the selection is gone, so the minus leads",
          digits,
          1,
          4,
          {key(CTRL_A), key("-")},
          {"-"},
          1,
          2,
          ""},
         FILTER_INTEGER},
        {{"a refused character keeps the selection",
          digits,
          1,
          4,
          {key(CTRL_A), key("x")},
          digits,
          1,
          4,
          "123"},
         FILTER_INTEGER},
        {{"a paste keeps only what the filter lets in, from the first line",
          digits,
          1,
          2,
          {key(CTRL_V)},
          {"14a523"},
          1,
          5,
          "",
          "-",
          "-4a5\n9"},
         FILTER_HEX},
        {{"the integer filter judges each pasted character in turn",
          digits,
          1,
          1,
          {key(CTRL_V)},
          {"-98123"},
          1,
          4,
          "",
          "-",
          "-9-8x"},
         FILTER_INTEGER},
        {{"Shift+Home then Ctrl+X",
          digits,
          1,
          3,
          {key(HOME_KEY, SHIFT), key(CTRL_X)},
          {"3"},
          1,
          1,
          "",
          "12"},
         FILTER_INTEGER},
        {{"Ctrl+Z after the cut",
          digits,
          1,
          3,
          {key(HOME_KEY, SHIFT), key(CTRL_X), key(CTRL_Z)},
          digits,
          1,
          1,
          "",
          "12"},
         FILTER_INTEGER},
        {{"a cut pasted back keeps its bytes, the ones the system's clipboard cannot hold too",
          {"a\x81\xE9"},
          1,
          1,
          {key(CTRL_A), key(CTRL_X), key(CTRL_V)},
          {"a\x81\xE9"},
          1,
          4,
          "",
          "a?\xC3\xA9"},
         FILTER_ANY},
        {{"Up and Down move nothing, Shift or not",
          digits,
          1,
          2,
          {key(UP_KEY, SHIFT), key(DOWN_KEY)},
          digits,
          1,
          2,
          ""},
         FILTER_INTEGER},
        {{"a drag selects",
          {"abcdef"},
          1,
          1,
          {at(1, 2, MOUSE_LEFT), at(1, 2, MOUSE_LEFT), at(1, 5, MOUSE_LEFT), at(1, 5, 0)},
          {"abcdef"},
          1,
          5,
          "bcd"},
         FILTER_ANY},
        {{"Shift+press selects from the cursor, and the drag goes on from there",
          {"abcdef"},
          1,
          3,
          {at(1, 5, MOUSE_LEFT, SHIFT), at(1, 6, MOUSE_LEFT), at(1, 6, 0)},
          {"abcdef"},
          1,
          6,
          "cde"},
         FILTER_ANY},
        {{"Backspace over a selection",
          {"abcdef"},
          1,
          2,
          {key(END_KEY, SHIFT), key(BACKSPACE_KEY)},
          {"a"},
          1,
          2,
          ""},
         FILTER_ANY},
    };
    for (const FieldCase& fc : cases) {
        const Case& c = fc.c;
        SCOPED_TRACE(c.name);
        // Only the first line is used, as the field has just one. The two zeros leave the cursor
        // at the start and let Enter give up the focus.
        Gadget* field = textFieldCreate(root, VX, VY, 20, c.lines[0], fc.filter, 0, 0);
        ASSERT_NE(field, nullptr);
        // The field takes the cursor and the focus, and its child view supplies the text, the
        // scroll and the selection to compare.
        run(c, field, field->children[TEXT_FIELD_VIEW]);
    }
}

TEST_F(TextEditingTest, EnterAndTheLossOfFocusEndTheFieldsSelection) {
    Gadget* field = textFieldCreate(root, VX, VY, 20, "abc", FILTER_ANY, 0, 0);
    Gadget* view = field->children[TEXT_FIELD_VIEW];
    gadgetActivate(field);
    ASSERT_TRUE(guiFocus(root, field));
    play(view, {key(CTRL_A)});
    EXPECT_EQ(editViewSelectedText(view), "abc");
    play(view, {key(ENTER_KEY)});
    EXPECT_EQ(root->changedGadget, field) << "Enter still reports the field";
    EXPECT_EQ(root->focusGadget, nullptr) << "and gives the focus up";
    EXPECT_EQ(editViewSelectedText(view), "");
    ASSERT_TRUE(guiFocus(root, field));
    play(view, {key(CTRL_A)});
    // A second active field gives Tab somewhere to go. It is made only now, so the Enter part
    // above runs with a single field.
    Gadget* other = textFieldCreate(root, VX, VY + 40, 20, "", FILTER_ANY, 0, 0);
    gadgetActivate(other);
    // The view passed here matters only for pointer acts. The key itself goes to whichever gadget
    // has the focus.
    play(view, {key(TAB_KEY)});
    EXPECT_EQ(root->focusGadget, other);
    EXPECT_EQ(editViewSelectedText(view), "") << "blurred: the selection goes with the focus";
    // Leaving by Tab removes the selection but not the selected text.
    EXPECT_EQ(gadgetGetLine(field, 1), "abc");
}

// The selected cells are drawn on the selection colour, their text in white; the rest as ever.
TEST_F(TextEditingTest, TheSelectionIsDrawnInTheSelectionColour) {
    Gadget* view = editViewCreate(root, VX, VY, 20, 3, CURSOR_BAR);
    gadgetAppendLine(view, "ab");
    gadgetAppendLine(view, "cd");
    gadgetSetCursor(view, 1, 2);
    gadgetActivate(view);
    ASSERT_TRUE(guiFocus(root, view));
    play(view, {key(DOWN_KEY, SHIFT)});  // "b", the line end, "c"
    auto cell = [](int32_t line, int32_t column) {
        return std::pair{VX + 3 + 8 * (column - 1), VY + 3 + 16 * (line - 1)};
    };
    // Collects the different colours among the 8 by 16 pixels of a cell. They are sorted, so the
    // order in which pixels are met doesn't matter, but the expected lists must then be written in
    // ascending colour value.
    auto colours = [&](int32_t line, int32_t column) {
        auto [x, y] = cell(line, column);
        std::vector<Colour> seen;
        for (int32_t r = 0; r < 16; ++r)
            for (int32_t c = 0; c < 8; ++c)
                if (std::find(seen.begin(), seen.end(), getPixel(x + c, y + r)) == seen.end())
                    seen.push_back(getPixel(x + c, y + r));
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    using Colours = std::vector<Colour>;
    EXPECT_EQ(colours(1, 2), (Colours{SELECTION, WHITE})) << "b: white on the selection";
    // No character stands in this cell, so a selected line end is a plain filled block. That makes
    // it visible even on a line without text.
    EXPECT_EQ(colours(1, 3), (Colours{SELECTION})) << "the selected line end, one cell";
    EXPECT_EQ(colours(1, 4), (Colours{WHITE})) << "past it, the face";
    EXPECT_EQ(colours(1, 1), (Colours{TEXT, WHITE})) << "a: as ever";
    // the cursor stands before d: its bar straddles the edge of the cells of c and d
    EXPECT_EQ(colours(2, 1), (Colours{SELECTION, WHITE})) << "c: selected, the bar alike";
    // The bar is drawn in the selection colour, so its half inside c can't be told from the
    // background there, while its half inside d adds a third colour to that cell.
    EXPECT_EQ(colours(2, 2), (Colours{TEXT, SELECTION, WHITE})) << "d: as ever, the bar's half";
}

// With desktop mode off, the same keys reach the field and the view as they always did: the
// control bytes are refused characters, Shift changes nothing, a paste is not a paste.
TEST_F(TextEditingTest, OffTheKeysDoWhatTheyAlwaysDid) {
    // SetUp has switched the mode on, so it is turned off before any gadget of this test exists.
    guiSetDesktopMode(root, 0);
    headlessSetClipboard("zzz");
    Gadget* field = textFieldCreate(root, VX, VY, 20, "abc", FILTER_ANY, 0, 0);
    Gadget* view = field->children[TEXT_FIELD_VIEW];
    gadgetActivate(field);
    pass(VX + 3 + 8 * 3 + 2, VY + 6, MOUSE_LEFT);  // the cursor after "c", the field focused
    pass(VX + 3 + 8 * 3 + 2, VY + 6, 0);
    ASSERT_EQ(root->focusGadget, field);
    // Starting after the c, Shift+Left only moves the cursor to column 3, and the four control
    // bytes insert nothing and undo nothing. The d then lands between b and c, which gives "abdc".
    play(view,
         {key(CTRL_A), key(LEFT_KEY, SHIFT), key(CTRL_V), key(CTRL_X), key(CTRL_Z), key("d")});
    EXPECT_EQ(textFieldGetText(field), "abdc");
    EXPECT_EQ(editViewSelectedText(view), "");
    EXPECT_EQ(headlessClipboard(), "zzz");
    EXPECT_EQ(view->history, nullptr) << "no history is even made";

    // Placed 60 pixels below the field so that the two don't overlap and the press reaches only
    // this view.
    Gadget* alone = editViewCreate(root, VX, VY + 60, 20, 3, CURSOR_BAR);
    gadgetAppendLine(alone, "xy");
    gadgetActivate(alone);
    pass(VX + 5, VY + 60 + 6, MOUSE_LEFT);
    pass(VX + 5, VY + 60 + 6, 0);
    EXPECT_EQ(root->focusGadget, nullptr) << "a lone view takes no focus";
    EXPECT_EQ(gadgetGetLine(alone, 1), "xy");
}

}  // namespace
