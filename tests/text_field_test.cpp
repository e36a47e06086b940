// The text field, driven as a user drives it: presses and keys through the root context's
// poll, then what the dispatcher reports, what the field holds and what it shows.

#include <bevel/widgets/text_field.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <bevel/draw/theme.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include "kit/colours.h"
#include "kit/draws.h"
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

// The field at (10, 50): text cells from x 13, 8 wide, on the row y 53 .. 68.
constexpr int32_t FIELD_X = 10, FIELD_Y = 50, ROW_Y = 60;
// A point 2 pixels inside a visible cell, for example x 15 for column 1 and x 47 for column 5. A
// press there puts the cursor in front of that cell's character, or at the end of a shorter text.
int32_t cellX(int32_t column) { return FIELD_X + 3 + (column - 1) * 8 + 2; }

// Tests make a field, press it with click to give it the focus, send keys with type, and then
// check three things: what root reports, what the text buffer holds and what the pixels show. The
// field is a gadget around an edit view of its own, so scroll position and pressed state are read
// through viewOf.
class TextFieldTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The theme is set to the same values before every test, since many checks compare pixels
        // with its colours.
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        themeInit(1);
    }
    Gadget* field(const std::string& text, int32_t filter = FILTER_ANY, int32_t cursorAtEnd = 0,
                  int32_t enterKeepsFocus = 0) {
        Gadget* gadget =
            textFieldCreate(root, FIELD_X, FIELD_Y, 10, text, filter, cursorAtEnd, enterKeepsFocus);
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and
        // can't be used in a function that returns a pointer.
        EXPECT_NE(gadget, nullptr);
        gadgetActivate(gadget);
        return gadget;
    }
    // Press and release the left button at (x, y), one pass each.
    void click(int32_t x, int32_t y) {
        pass(x, y, MOUSE_LEFT);
        pass(x, y, 0);
    }
    // The pointer is at (100, 200) with no button, outside the field, so the pass brings only the
    // key.
    void type(const std::string& key) { passKey(100, 200, 0, key); }
    // Sends one pass per byte, so it suits plain characters. Keys such as HOME_KEY go through type
    // as a whole.
    void typeEach(const std::string& keys) {
        for (char c : keys) type(std::string(1, c));
    }
    static Gadget* viewOf(Gadget* field) { return field->children[TEXT_FIELD_VIEW]; }
    static int32_t column(Gadget* field) { return gadgetCursorColumn(field); }
    // The text column shown in the first cell, 1 while nothing is scrolled.
    static int32_t leftColumn(Gadget* field) {
        return viewOf(field)->params[EDIT_VIEW_LEFT_COLUMN];
    }
    // Whether the bar cursor is drawn in front of the cell of a column (1 .. 10).
    static bool barAt(int32_t column) {
        // The bar is two pixels wide and straddles the left edge of the cell: for column 1 these
        // are x 12 and 13. The column counts visible cells, so in a scrolled field it differs from
        // the text column. All 16 rows must have the colour, so a partly overdrawn bar doesn't
        // pass.
        const int32_t x = FIELD_X + 3 + (column - 1) * 8 - 1;
        for (int32_t y = 53; y < 69; ++y)
            if (getPixel(x, y) != SELECTION || getPixel(x + 1, y) != SELECTION) return false;
        return true;
    }
    // Whether the field at (10, 50) looks exactly like a new field holding text (focused with
    // the cursor on column, or not focused), drawn below it for the comparison.
    static ::testing::AssertionResult looksLike(const std::string& text, int32_t column,
                                                bool focused = true) {
        // The comparison field lives in a context of its own, so root never lists it and its focus
        // and events stay as the test left them.
        GuiContext* context = guiContextCreate();
        Gadget* fresh =
            textFieldCreate(context, FIELD_X, FIELD_Y + 100, 10, text, FILTER_ANY, 0, 0);
        // The cursor and the pressed flag are set directly, without a press or a poll. All of it
        // happens before gadgetActivate, so the field is already in the wanted state when it is
        // shown.
        textBufferSetCursor(fresh->textBuffer, 1, column);
        editViewShowCursorColumn(viewOf(fresh));
        viewOf(fresh)->pressed = focused ? 1 : 0;
        gadgetActivate(fresh);
        ::testing::AssertionResult same = ::testing::AssertionSuccess();
        // Covers the whole field, 86 by 22 pixels, frame included. Both loops stop at the first
        // difference, so the message names one pixel.
        for (int32_t y = 0; y < 22 && same; ++y)
            for (int32_t x = 0; x < 86 && same; ++x)
                if (getPixel(FIELD_X + x, FIELD_Y + y) != getPixel(FIELD_X + x, FIELD_Y + 100 + y))
                    same = ::testing::AssertionFailure()
                           << "the field differs from a new one showing \"" << text
                           << "\" at pixel (" << x << ", " << y << ")";
        gadgetHide(fresh);
        guiContextFree(context);
        return same;
    }
    // Searches the field inside its outermost pixels for the bar's colour. This works as a test
    // for the cursor because nothing else in these fields is expected to have that colour.
    static bool anyBar() {
        for (int32_t y = 51; y < 71; ++y)
            for (int32_t x = 11; x < 95; ++x)
                if (getPixel(x, y) == SELECTION) return true;
        return false;
    }
};

TEST_F(TextFieldTest, ConstructionMakesAHiddenFieldOverItsOwnEditView) {
    Gadget* f = textFieldCreate(root, 10, 50, 10, "123", FILTER_INTEGER, 0, 0);
    ASSERT_NE(f, nullptr);
    Gadget* v = viewOf(f);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(f->state, STATE_HIDDEN);
    EXPECT_EQ(v->state, STATE_HIDDEN);
    EXPECT_EQ(getPixel(20, 60), theme.faceColour);  // nothing drawn yet
    // Only the field is in root's list. The view hangs in the field's own child context, so root
    // deals with one gadget and the field passes things on.
    EXPECT_EQ(root->firstGadget, f);
    EXPECT_EQ(f->childContext->firstGadget, v);
    // Ten cells of 8 pixels and one row of 16, with 3 pixels on each side: 80 + 6 = 86 and 16 + 6
    // = 22. The view covers exactly the same rectangle.
    EXPECT_EQ(std::vector<int32_t>({f->x, f->y, f->width, f->height}),
              std::vector<int32_t>({10, 50, 86, 22}));
    EXPECT_EQ(std::vector<int32_t>({v->x, v->y, v->width, v->height}),
              std::vector<int32_t>({10, 50, 86, 22}));
    EXPECT_EQ(v->params[EDIT_VIEW_ROWS], 1);
    EXPECT_EQ(v->params[EDIT_VIEW_CURSOR_STYLE], CURSOR_BAR);
    // Field and view share one buffer, so an edit made through either shows in both. The field is
    // marked as not owning it.
    EXPECT_EQ(f->textBuffer, v->textBuffer);
    EXPECT_EQ(f->ownsTextBuffer, 0);
    EXPECT_EQ(textFieldGetText(f), "123");
    EXPECT_EQ(column(f), 1);

    gadgetActivate(f);
    EXPECT_EQ(v->state, STATE_ACTIVE);
    EXPECT_EQ(getPixel(20, 52), WHITE);
    EXPECT_FALSE(anyBar());  // no cursor until pressed

    Gadget* atEnd = textFieldCreate(root, 10, 100, 10, "123", FILTER_ANY, 1, 0);
    ASSERT_NE(atEnd, nullptr);
    EXPECT_EQ(column(atEnd), 4);
    // Only the value 1 puts the cursor at the end; a 2 behaves like 0.
    Gadget* notExactlyOne = textFieldCreate(root, 10, 150, 10, "123", FILTER_ANY, 2, 0);
    ASSERT_NE(notExactlyOne, nullptr);
    EXPECT_EQ(column(notExactlyOne), 1);
}

TEST_F(TextFieldTest, FiltersJudgeEachKeyAtTheCursor) {
    struct Row {
        int32_t filter;
        const char* text;
        int32_t column;  // where the press puts the cursor
        const char* key;
        bool accepted;
    };
    // A minus needs column 1 and a text without any minus, so "12-" refuses one even at the front.
    // A digit is judged by itself: 7 is let in before "-12" although the result is "7-12". The
    // filter numbers 6 and -1 name no filter and accept neither key tried.
    const Row rows[] = {
        {FILTER_ANY, "ab", 3, "c", true},
        {FILTER_ANY, "ab", 1, " ", true},
        {FILTER_ANY, "ab", 1, "\xe4", true},  // a byte above 127
        {FILTER_ANY, "ab", 1, "\x1f", false},
        {FILTER_ANY, "ab", 1, "\x1b", false},  // Esc
        {FILTER_ANY, "ab", 1, "\t", false},
        {FILTER_INTEGER, "123", 1, "-", true},
        {FILTER_INTEGER, "", 1, "-", true},
        {FILTER_INTEGER, "-123", 1, "-", false},
        {FILTER_INTEGER, "12-", 1, "-", false},  // a minus anywhere in the text
        {FILTER_INTEGER, "123", 2, "-", false},
        {FILTER_INTEGER, "-12", 1, "7", true},  // a digit in front of the minus
        {FILTER_INTEGER, "123", 4, "0", true},
        {FILTER_INTEGER, "123", 4, "9", true},
        {FILTER_INTEGER, "123", 1, "a", false},
        {FILTER_INTEGER, "123", 1, ".", false},
        {FILTER_INTEGER, "123", 1, " ", false},
        {FILTER_INTEGER, "123", 1, "+", false},
        {FILTER_DECIMAL, "12", 3, ".", true},
        {FILTER_DECIMAL, "12", 1, ".", true},
        {FILTER_DECIMAL, "1.2", 4, ".", false},
        {FILTER_DECIMAL, "1.2", 1, "-", true},
        {FILTER_DECIMAL, "1.2", 2, "-", false},
        {FILTER_DECIMAL, "12", 1, "5", true},
        {FILTER_DECIMAL, "12", 1, "e", false},
        {FILTER_BINARY, "10", 3, "0", true},
        {FILTER_BINARY, "10", 3, "1", true},
        {FILTER_BINARY, "10", 3, "2", false},
        {FILTER_BINARY, "10", 1, "-", false},
        {FILTER_HEX, "f", 2, "0", true},
        {FILTER_HEX, "f", 2, "9", true},
        {FILTER_HEX, "f", 2, "A", true},
        {FILTER_HEX, "f", 2, "F", true},
        {FILTER_HEX, "f", 2, "a", true},
        {FILTER_HEX, "f", 2, "f", true},
        {FILTER_HEX, "f", 2, "G", false},
        {FILTER_HEX, "f", 2, "g", false},
        {FILTER_HEX, "f", 2, "@", false},
        {FILTER_HEX, "f", 2, ".", false},
        {FILTER_HEX_DOTTED, "1.2", 4, ".", true},
        {FILTER_HEX_DOTTED, "1.2", 1, "e", true},
        {FILTER_HEX_DOTTED, "1.2", 1, "G", false},
        {FILTER_HEX_DOTTED, "1.2", 1, "-", false},
        {6, "1", 2, "1", false},
        {-1, "1", 2, " ", false},
    };
    for (const Row& row : rows) {
        // Each row gets its own context, so the focus and any change reported by one row can't
        // affect the next.
        GuiContext* context = guiContextCreate();
        Gadget* f = textFieldCreate(context, FIELD_X, FIELD_Y, 10, row.text, row.filter, 0, 0);
        ASSERT_NE(f, nullptr);
        gadgetActivate(f);
        // The key is shown as an unsigned code, since several of them can't be printed: "\xe4"
        // appears as 228 and not as a negative number.
        const std::string what = "filter " + std::to_string(row.filter) + ", \"" + row.text +
                                 "\", column " + std::to_string(row.column) + ", key code " +
                                 std::to_string(static_cast<unsigned char>(row.key[0]));
        // A press and then a release, polled on this row's context because the fixture's helpers
        // poll root. The braces around MOUSE_LEFT give both list elements the same type, which the
        // loop needs.
        for (int32_t buttons : {int32_t{MOUSE_LEFT}, 0}) {
            headlessSetMouse(cellX(row.column), ROW_Y, buttons);
            guiPoll(context, -1, 0);
        }
        // Confirms that the press put the cursor where the row wants it. The column can't be more
        // than one past the text, or the press would stop at the end.
        EXPECT_EQ(column(f), row.column) << what;
        headlessPushKey(row.key);
        headlessSetMouse(100, 200, 0);
        guiPoll(context, -1, 0);
        std::string expected = row.text;
        // Columns count from 1 and string positions from 0: a "0" at column 4 of "123" is inserted
        // at position 3 and gives "1230".
        if (row.accepted) expected.insert(row.column - 1, row.key);
        EXPECT_EQ(textFieldGetText(f), expected) << what;
        EXPECT_EQ(column(f), row.column + (row.accepted ? 1 : 0)) << what;
        EXPECT_EQ(context->changedGadget, nullptr) << what;  // typing is not reported
        guiContextFree(context);
    }
}

TEST_F(TextFieldTest, PressTakesTheFocusAndShowsTheCursorUnderThePointer) {
    Gadget* f = field("123", FILTER_INTEGER);
    click(cellX(2), ROW_Y);
    EXPECT_EQ(root->focusGadget, f);
    EXPECT_EQ(root->changedGadget, nullptr);  // a press is no change
    EXPECT_EQ(viewOf(f)->pressed, 1);
    EXPECT_EQ(column(f), 2);
    EXPECT_TRUE(barAt(2));

    // x 90 lies in the tenth cell, far past the three characters, so the cursor stops at column 4.
    click(90, ROW_Y);  // right of the text, on the same field
    EXPECT_EQ(root->focusGadget, f);
    EXPECT_EQ(column(f), 4);
    EXPECT_TRUE(barAt(4));
    EXPECT_FALSE(barAt(2));
    type("4");
    EXPECT_EQ(textFieldGetText(f), "1234");
    EXPECT_TRUE(barAt(5));
}

TEST_F(TextFieldTest, EnterReportsTheChangeAndGivesUpTheFocus) {
    Gadget* f = field("123", FILTER_INTEGER);
    click(90, ROW_Y);
    type("4");
    type(ENTER_KEY);
    EXPECT_EQ(root->changedGadget, f);
    EXPECT_EQ(root->focusGadget, nullptr);
    EXPECT_EQ(viewOf(f)->pressed, 0);
    EXPECT_EQ(column(f), 1);  // back home
    EXPECT_FALSE(anyBar());

    // Without a focused gadget the key is left in root->key for the program to read.
    type("5");  // goes nowhere
    EXPECT_EQ(textFieldGetText(f), "1234");
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(root->key, "5");
}

TEST_F(TextFieldTest, EnterWithEnterKeepsFocusReportsTheChangeAndKeepsTheFocus) {
    Gadget* f = field("123", FILTER_INTEGER, 0, 1);
    click(90, ROW_Y);
    type(ENTER_KEY);
    EXPECT_EQ(root->changedGadget, f);
    EXPECT_EQ(root->focusGadget, f);
    EXPECT_EQ(viewOf(f)->pressed, 1);
    // The cursor goes back to the start even though the focus stays, so the 9 typed next lands in
    // front of the text.
    EXPECT_EQ(column(f), 1);
    EXPECT_TRUE(barAt(1));  // the screen shows where the next key goes
    EXPECT_FALSE(barAt(4));
    type("9");
    EXPECT_EQ(textFieldGetText(f), "9123");
    EXPECT_EQ(root->changedGadget, nullptr);

    // Once its view is no longer pressed, the field has nothing to do on an idle pass and returns
    // 0.
    gadgetSetPressed(viewOf(f), 0);
    EXPECT_EQ(textFieldEvent(f, EVENT_NONE), 0);
}

TEST_F(TextFieldTest, PressingAnotherGadgetBlursTheFieldAndPutsTheCursorBack) {
    // Covers both resting places of the cursor: after losing the focus it goes to column 1, or to
    // column 4 behind "123".
    for (int32_t cursorAtEnd : {0, 1}) {
        Gadget* f = field("123", FILTER_INTEGER, cursorAtEnd);
        Gadget* other = probeActive(root, 200, 200, 20, 20);
        click(cellX(2), ROW_Y);
        ASSERT_EQ(root->focusGadget, f);
        click(205, 205);
        EXPECT_EQ(root->focusGadget, nullptr) << "cursorAtEnd " << cursorAtEnd;
        EXPECT_EQ(viewOf(f)->pressed, 0) << "cursorAtEnd " << cursorAtEnd;
        EXPECT_EQ(column(f), cursorAtEnd ? 4 : 1) << "cursorAtEnd " << cursorAtEnd;
        EXPECT_FALSE(anyBar()) << "cursorAtEnd " << cursorAtEnd;
        // The press that takes the focus from the field isn't used up by doing so: the other
        // gadget still gets it as its first event.
        EXPECT_EQ(probeLog.events(other).front(), EVENT_PRESS);
        gadgetHide(f);
        gadgetHide(other);
    }
}

TEST_F(TextFieldTest, TwelveCharactersScrollTenColumnsAndEnterScrollsBack) {
    Gadget* f = field("123", FILTER_INTEGER);
    click(90, ROW_Y);
    typeEach("456789012");
    ASSERT_EQ(textFieldGetText(f), "123456789012");
    // After twelve characters the cursor stands at 13. Ten cells ending with the cursor's show
    // columns 4 to 13, so the left column is 13 - 10 + 1 = 4.
    EXPECT_EQ(column(f), 13);
    EXPECT_EQ(leftColumn(f), 4);
    EXPECT_TRUE(barAt(10));  // the cursor cell is the last visible one

    type(HOME_KEY);
    EXPECT_EQ(leftColumn(f), 1);
    EXPECT_TRUE(barAt(1));
    type(END_KEY);
    EXPECT_EQ(leftColumn(f), 4);
    type(ENTER_KEY);
    EXPECT_EQ(column(f), 1);
    EXPECT_EQ(leftColumn(f), 1);
    EXPECT_EQ(textFieldGetText(f), "123456789012");
}

TEST_F(TextFieldTest, CursorAtEndScrollsToTheEndWhenAnInputEnds) {
    Gadget* f = field("123456789012", FILTER_ANY, 1);
    EXPECT_EQ(column(f), 13);
    EXPECT_EQ(leftColumn(f), 4);
    click(cellX(1), ROW_Y);
    EXPECT_EQ(column(f), 4);  // the 4th character sits in the first cell
    // With cursorAtEnd set, Enter returns the cursor to the end and not to column 1, and the view
    // scrolls along with it.
    type(ENTER_KEY);
    EXPECT_EQ(column(f), 13);
    EXPECT_EQ(leftColumn(f), 4);
    click(cellX(1), ROW_Y);  // column 4 in the first cell again
    type(BACKSPACE_KEY);     // the cursor leaves the view on the left: the view follows
    EXPECT_EQ(textFieldGetText(f), "12456789012");
    EXPECT_EQ(column(f), 3);
    EXPECT_EQ(leftColumn(f), 3);
    EXPECT_TRUE(barAt(1));
}

TEST_F(TextFieldTest, EditingAndMovingKeys) {
    struct Row {
        const char* what;
        int32_t startColumn;
        std::string key;
        const char* text;
        int32_t column;
    };
    // The keys that can't do anything, such as Backspace on column 1 or Up in a single line, must
    // leave text and cursor alone. The loop checks that they keep the focus as well.
    const Row rows[] = {
        {"Backspace on column 1", 1, BACKSPACE_KEY, "123", 1},
        {"Delete after the end", 4, DELETE_KEY, "123", 4},
        {"Backspace", 3, BACKSPACE_KEY, "13", 2},
        {"Delete", 1, DELETE_KEY, "23", 1},
        {"Left", 3, LEFT_KEY, "123", 2},
        {"Left on column 1", 1, LEFT_KEY, "123", 1},
        {"Right", 3, RIGHT_KEY, "123", 4},
        {"Right at the end", 4, RIGHT_KEY, "123", 4},
        {"Home", 3, HOME_KEY, "123", 1},
        {"End", 2, END_KEY, "123", 4},
        {"Up", 3, UP_KEY, "123", 3},
        {"Down", 3, DOWN_KEY, "123", 3},
        {"Esc", 3, "\x1b", "123", 3},
    };
    for (const Row& row : rows) {
        GuiContext* context = guiContextCreate();
        Gadget* f = textFieldCreate(context, FIELD_X, FIELD_Y, 10, "123", FILTER_ANY, 0, 0);
        ASSERT_NE(f, nullptr);
        gadgetActivate(f);
        for (int32_t buttons : {int32_t{MOUSE_LEFT}, 0}) {
            headlessSetMouse(cellX(row.startColumn), ROW_Y, buttons);
            guiPoll(context, -1, 0);
        }
        ASSERT_EQ(column(f), row.startColumn) << row.what;
        headlessPushKey(row.key);
        // The mouse isn't set again, so the pointer still rests on the field with the button up:
        // the key must work there without the pointer moving the cursor.
        guiPoll(context, -1, 0);
        EXPECT_EQ(textFieldGetText(f), row.text) << row.what;
        EXPECT_EQ(gadgetLineCount(f), 1) << row.what;
        EXPECT_EQ(column(f), row.column) << row.what;
        EXPECT_EQ(context->changedGadget, nullptr) << row.what;
        EXPECT_EQ(context->focusGadget, f) << row.what;
        EXPECT_TRUE(barAt(row.column)) << row.what;
        // Compares with a freshly drawn field, which catches remains of deleted characters or of
        // the old bar that the text checks can't see.
        EXPECT_TRUE(looksLike(row.text, row.column)) << row.what;
        guiContextFree(context);
    }
}

// Each handled event draws the edit view once: a press that moves the cursor and shows it,
// and each key, Delete too, which once drew before and after deleting. Enter ends the input
// with two events, the key and the blur that follows it, one draw each.
TEST_F(TextFieldTest, EachEventDrawsTheViewOnce) {
    Gadget* f = field("12345", FILTER_INTEGER);
    drawWatch(viewOf(f));
    // The steps build on each other. The press puts the cursor at column 3, Delete removes the 3
    // and Backspace the 2, leaving the cursor at column 2 of "145"; Left moves it to 1, so the 7
    // goes in front. Up still costs a draw, while a refused letter costs none.
    const struct {
        const char* what;
        std::string key;  // "" for the press
        const char* text;
        int draws;
    } steps[] = {
        {"the press", "", "12345", 1},
        {"Delete", DELETE_KEY, "1245", 1},
        {"Backspace", BACKSPACE_KEY, "145", 1},
        {"Left", LEFT_KEY, "145", 1},
        {"Up, which moves nothing", UP_KEY, "145", 1},
        {"a digit", "7", "7145", 1},
        {"a letter the filter refuses", "a", "7145", 0},
        {"Enter and the blur after it", ENTER_KEY, "7145", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        drawCountReset();
        if (step.key.empty()) {
            pass(cellX(3), ROW_Y, MOUSE_LEFT);
        } else {
            type(step.key);
        }
        EXPECT_EQ(textFieldGetText(f), step.text);
        EXPECT_EQ(drawCount(viewOf(f)), step.draws);
        if (step.key.empty()) pass(cellX(3), ROW_Y, 0);  // the release draws nothing
        // The counter isn't reset after the release, so the same number again shows that the
        // release added no draw.
        EXPECT_EQ(drawCount(viewOf(f)), step.draws);
    }
    drawWatchEnd();
}

TEST_F(TextFieldTest, EmptyInitialTextGetsItsFirstLineFromTheFirstKey) {
    // An empty text creates no line at all, so the field starts with a line count of 0 and not
    // with one empty line.
    Gadget* f = field("", FILTER_INTEGER);
    EXPECT_EQ(gadgetLineCount(f), 0);
    EXPECT_FALSE(anyBar());
    click(cellX(5), ROW_Y);
    EXPECT_EQ(root->focusGadget, f);
    // without a line the bar starts at the first cell's left edge, not across it
    for (int32_t y = 53; y < 69; ++y) {
        ASSERT_EQ(getPixel(13, y), SELECTION) << y;
        ASSERT_EQ(getPixel(14, y), SELECTION) << y;
        ASSERT_EQ(getPixel(12, y), WHITE) << y;
    }
    type(BACKSPACE_KEY);  // nothing to delete, still no line
    type(DELETE_KEY);
    EXPECT_EQ(gadgetLineCount(f), 0);
    type("7");
    EXPECT_EQ(gadgetLineCount(f), 1);
    EXPECT_EQ(textFieldGetText(f), "7");
    EXPECT_EQ(column(f), 2);
    EXPECT_TRUE(barAt(2));
    type(ENTER_KEY);
    EXPECT_EQ(root->changedGadget, f);
    EXPECT_EQ(column(f), 1);
}

TEST_F(TextFieldTest, SetTextReplacesLineOneAndPlacesTheCursor) {
    Gadget* f = field("123456", FILTER_ANY, 1);
    textFieldSetText(f, "ab");
    EXPECT_EQ(textFieldGetText(f), "ab");
    EXPECT_EQ(column(f), 3);
    EXPECT_EQ(gadgetLineCount(f), 1);

    Gadget* empty = field("", FILTER_ANY);
    // Only an existing first line is replaced, so on a field that has no line yet the call leaves
    // the text empty.
    textFieldSetText(empty, "ab");  // no line 1 to replace
    EXPECT_EQ(gadgetLineCount(empty), 0);
    EXPECT_EQ(textFieldGetText(empty), "");
}

// A program that changes the text through the gadget text interface notifies the field,
// which shows the new text.
TEST_F(TextFieldTest, ANotifiedFieldShowsItsNewText) {
    Gadget* f = field("123");
    EXPECT_EQ(gadgetSetLine(f, 1, "MMMM"), 1);
    gadgetNotifyChange(f);
    // Compared as a field without focus at column 1, because this one was never pressed and must
    // show no bar.
    EXPECT_TRUE(looksLike("MMMM", 1, false));
}

TEST_F(TextFieldTest, HoldingAndReleasingElsewhereKeepTheFocusAndTheCursor) {
    Gadget* f = field("123", FILTER_ANY);
    pass(cellX(2), ROW_Y, MOUSE_LEFT);
    // The button is still down when the pointer leaves, so this is a drag and not a new press
    // elsewhere, which would take the focus away.
    pass(300, 300, MOUSE_LEFT);  // dragged off the field
    pass(300, 300, 0);           // released elsewhere
    EXPECT_EQ(root->focusGadget, f);
    EXPECT_EQ(column(f), 2);
    EXPECT_TRUE(barAt(2));
    pass(300, 300, 0);  // EVENT_NONE
    EXPECT_TRUE(barAt(2));
}

}  // namespace
