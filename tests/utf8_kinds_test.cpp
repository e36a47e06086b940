// The kinds in the UTF-8 text mode: texts measured in cells (a CJK ideograph two, a mark
// none), the cursor, a press and the scrolling by characters, typing a character of several
// bytes, the text field's filters on code points, and geometry in the cell of the font size.

#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/text_field.h>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

const std::string EAST = "\xE6\x9D\xB1";     // 東, two cells
const std::string CAPITAL = "\xE4\xBA\xAC";  // 京
const std::string ACUTE = "\xCC\x81";        // a combining mark, no cell

class Utf8Kinds : public WidgetTest {
protected:
    void SetUp() override {
        textSetUtf8(1);
        WidgetTest::SetUp();  // themeInit takes the mode's cell
    }
    void TearDown() override {
        WidgetTest::TearDown();
        textSetUtf8(0);
        fontSetSize(FONT_SIZE_DEFAULT);
        theme = Theme{};
    }
    // The x of the bar cursor's first pixel in an active view at (10, 10): one left of its cell.
    static int32_t barX(int32_t cell) { return 10 + 3 + 8 * cell - 1; }
    // Whether row y of the view holds the selection colour at x.
    static bool bar(int32_t x, int32_t y) {
        return (getPixel(x, y) & 0xFFFFFF) == (theme.selectionColour & 0xFFFFFF);
    }
};

TEST_F(Utf8Kinds, TheEditViewPlacesCharactersAndTheCursorByCells) {
    Gadget* view = editViewCreate(root, 10, 10, 10, 1, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    gadgetAppendLine(view, "a" + EAST + "e" + ACUTE + "x");  // cells 0, 1-2, 3 (with its mark), 4
    gadgetActivate(view);
    gadgetSetPressed(view, 1);
    struct Case {
        int32_t column;  // the cursor's, in characters
        int32_t cell;    // where its bar stands
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 3}, Case{5, 4}, Case{6, 5}}) {
        SCOPED_TRACE(c.column);
        gadgetSetCursor(view, 1, c.column);
        gadgetRedraw(view);
        EXPECT_TRUE(bar(barX(c.cell), 14));
        EXPECT_TRUE(bar(barX(c.cell) + 1, 14));
    }
    // a press on a cell: the character it belongs to, both halves of 東 before it
    struct Press {
        int32_t cell;
        int32_t column;
    };
    for (const Press& p : {Press{0, 1}, Press{1, 2}, Press{2, 2}, Press{3, 3}, Press{4, 5},
                           Press{5, 6}, Press{9, 6}}) {
        SCOPED_TRACE(p.cell);
        click(10 + 3 + 8 * p.cell + 2, 15);
        EXPECT_EQ(gadgetCursorColumn(view), p.column);
    }
}

TEST_F(Utf8Kinds, TheEditViewScrollsByCharactersUntilTheCursorsCellShows) {
    Gadget* view = editViewCreate(root, 10, 10, 10, 1, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    std::string line;
    for (int i = 0; i < 20; ++i) line += i % 2 ? EAST : CAPITAL;  // 40 cells
    gadgetAppendLine(view, line);
    gadgetSetCursor(view, 1, 21);
    // four ideographs (8 cells) and the cursor's cell after them fit in 10 cells
    EXPECT_EQ(editViewShowCursorColumn(view), 17);
    gadgetSetCursor(view, 1, 12);
    EXPECT_EQ(editViewShowCursorColumn(view), 12);
    gadgetSetCursor(view, 1, 16);
    EXPECT_EQ(editViewShowCursorColumn(view), 12);  // 4 ideographs from 12: still in view
    gadgetActivate(view);
    // from column 12 the view shows five ideographs whole: the fifth's box in cells 8 and 9
    EXPECT_EQ(getPixel(10 + 3 + 8 * 8 + 1, 10 + 3 + 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(getPixel(10 + 3 + 8 * 8 + 14, 10 + 3 + 2) & 0xFFFFFF, 0u);
}

TEST_F(Utf8Kinds, TypingACharacterOfSeveralBytesInsertsItWhole) {
    guiSetDesktopMode(root, 1);
    Gadget* view = editViewCreate(root, 10, 10, 20, 3, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    gadgetActivate(view);
    guiFocus(root, view);
    for (const std::string& key : {std::string("\xD0\x96"), EAST, std::string("a"), ACUTE,
                                   std::string("\xF0\x9F\x98\x80")}) {
        userPassKey(root, 0, 0, 0, key);
    }
    EXPECT_EQ(gadgetGetLine(view, 1), "\xD0\x96" + EAST + "a" + ACUTE + "\xF0\x9F\x98\x80");
    EXPECT_EQ(gadgetCursorColumn(view), 6);
    userPassKey(root, 0, 0, 0, LEFT_KEY);
    userPassKey(root, 0, 0, 0, LEFT_KEY);  // over the emoji, then over a and its mark
    EXPECT_EQ(gadgetCursorColumn(view), 3);
    userPassKey(root, 0, 0, 0, DELETE_KEY);  // a with its mark
    userPassKey(root, 0, 0, 0, BACKSPACE_KEY);
    EXPECT_EQ(gadgetGetLine(view, 1), "\xD0\x96\xF0\x9F\x98\x80");
    userPassKey(root, 0, 0, 0, keyByte(KEY_CTRL_Z));
    EXPECT_EQ(gadgetGetLine(view, 1), "\xD0\x96" + EAST + "\xF0\x9F\x98\x80");
    guiSetDesktopMode(root, 0);
}

// The input method's composition shows at the cursor of the focused view until it is typed.
TEST_F(Utf8Kinds, TheCompositionShowsAtTheCursorUntilItIsTyped) {
    guiSetDesktopMode(root, 1);
    Gadget* view = editViewCreate(root, 10, 10, 20, 2, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    gadgetAppendLine(view, "ab");
    gadgetActivate(view);
    guiFocus(root, view);
    gadgetSetCursor(view, 1, 2);  // between a and b: the composition's cell is cell 1
    const int32_t cellX = 10 + 3 + 8, rowY = 10 + 3;
    headlessCompose("\xE3\x81\xAB\xE3\x81\xBB", 1);  // にほ, its cursor after に
    userPass(root, 0, 0, 0);
    int32_t x, y, w, h;
    ASSERT_TRUE(headlessCompositionPlace(&x, &y, &w, &h));
    EXPECT_EQ(x, cellX);
    EXPECT_EQ(y, rowY);
    EXPECT_EQ(h, 16);
    // underlined across its four cells, over b; the input method's cursor after に
    for (int32_t c = 0; c < 32; ++c) {
        if (c == 15 || c == 16) continue;  // the input method's cursor, drawn over the line
        EXPECT_EQ(getPixel(cellX + c, rowY + 15) & 0xFFFFFF, 0u) << c;
    }
    EXPECT_TRUE(bar(cellX + 16 - 1, rowY + 4));
    EXPECT_EQ(gadgetGetLine(view, 1), "ab");     // nothing typed yet
    headlessCommit("\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
    for (int i = 0; i < 3; ++i) userPass(root, 0, 0, 0);
    EXPECT_EQ(gadgetGetLine(view, 1),
              "a\xE6\x97\xA5\xE6\x9C\xAC"
              "b");
    EXPECT_EQ(gadgetCursorColumn(view), 4);
    EXPECT_EQ(readComposition().text, "");
    EXPECT_NE(getPixel(cellX + 5 * 8 + 2, rowY + 15) & 0xFFFFFF, 0u);  // no underline left
    guiSetDesktopMode(root, 0);
}

TEST_F(Utf8Kinds, TheTextFieldsFiltersJudgeCharacters) {
    struct Case {
        int32_t filter;
        std::string typed;
        std::string kept;
    };
    const std::string arabicThree = "\xD9\xA3", fullwidthOne = "\xEF\xBC\x91";
    const Case cases[] = {
        {FILTER_INTEGER, "1" + arabicThree + fullwidthOne + "2", "12"},
        {FILTER_ANY, "\xD0\x96" + EAST + "x", "\xD0\x96" + EAST + "x"},
        {FILTER_HEX,
         "a\xC3\xA4"
         "f",
         "af"},  // ä is no hex digit, though its bytes hold one
        {FILTER_DECIMAL, "-1.5." + EAST, "-1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        GuiContext* context = guiContextCreate();
        Gadget* field = textFieldCreate(context, 10, 10, 10, "", c.filter, 1, 1);
        ASSERT_NE(field, nullptr);
        gadgetActivate(field);
        userClick(context, 20, 15);
        for (size_t at = 0; at < c.typed.size();) {
            const size_t length = static_cast<size_t>(utf8At(c.typed, at).length);
            userPassKey(context, 20, 15, 0, c.typed.substr(at, length));
            at += length;
        }
        EXPECT_EQ(textFieldGetText(field), c.kept);
        guiContextFree(context);
    }
}

TEST_F(Utf8Kinds, CaptionsAndEntriesAreMeasuredInCells) {
    // "東京" is six bytes but four cells
    Gadget* label = labelCreate(root, 10, 10, 0, EAST + CAPITAL, LABEL_LEFT, 0);
    Gadget* button = pushButtonCreate(root, 10, 40, 0, EAST + CAPITAL);
    Gadget* list = listViewCreate(root, 10, 80, 5, 2);
    ASSERT_TRUE(label && button && list);
    EXPECT_EQ(label->width, 4 * 8);
    Gadget* ascii = pushButtonCreate(root, 10, 70, 0, "abcd");
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(button->width, ascii->width);
    // a five-cell list shows two ideographs of three, never half of one
    gadgetAppendLine(list, EAST + CAPITAL + EAST);
    gadgetActivate(list);
    bool inkInFifthCell = false;
    for (int32_t x = 10 + 3 + 32; x < 10 + 3 + 40; ++x)
        for (int32_t y = 83; y < 99; ++y) inkInFifthCell |= (getPixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_FALSE(inkInFifthCell);
    bool inkInFourthCell = false;
    for (int32_t x = 10 + 3 + 24; x < 10 + 3 + 32; ++x)
        for (int32_t y = 83; y < 99; ++y) inkInFourthCell |= (getPixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_TRUE(inkInFourthCell);
}

TEST_F(Utf8Kinds, KindsMadeAfterASizeIsSetTakeItsCell) {
    ASSERT_TRUE(fontSetSize(32));
    themeInit(0);
    ASSERT_EQ(theme.fontWidth, 16);
    ASSERT_EQ(theme.fontHeight, 32);
    Gadget* view = editViewCreate(root, 10, 10, 10, 2, CURSOR_BAR);
    Gadget* field = textFieldCreate(root, 10, 100, 6, "", FILTER_ANY, 1, 0);
    Gadget* label = labelCreate(root, 10, 200, 0, "abc", LABEL_LEFT, 0);
    ASSERT_TRUE(view && field && label);
    EXPECT_EQ(view->width, 10 * 16 + 6);
    EXPECT_EQ(view->height, 2 * 32 + 6);
    EXPECT_EQ(field->width, 6 * 16 + 6);
    EXPECT_EQ(field->height, 32 + 6);
    EXPECT_EQ(label->width, 3 * 16);
    EXPECT_EQ(label->height, 32);
    // a press lands on the cell of the 16-pixel-wide font
    gadgetAppendLine(view, "abcdef");
    gadgetActivate(view);
    click(10 + 3 + 16 * 2 + 3, 20);
    EXPECT_EQ(gadgetCursorColumn(view), 3);
}

// A view with a font size of its own fits a new box with cells of that size, as a layout or
// a zoomed notepad resizing it needs; the theme's cell stays 8 x 16.
TEST_F(Utf8Kinds, AViewWithItsOwnFontSizeFitsANewBoxInItsCells) {
    struct Case {
        int32_t size, cellWidth, cellHeight;
    };
    for (const Case c : {Case{0, 8, 16}, Case{20, 10, 20}, Case{32, 16, 32}}) {
        SCOPED_TRACE("font size " + std::to_string(c.size));
        Gadget* view = editViewCreate(root, 10, 10, 10, 2, CURSOR_BAR);
        ASSERT_TRUE(view);
        ASSERT_TRUE(editViewSetFontSize(view, c.size));
        gadgetSetBounds(view, 20, 30, 200, 100);
        const int32_t columns = (200 - 6) / c.cellWidth, rows = (100 - 6) / c.cellHeight;
        EXPECT_EQ(editViewGetColumns(view), columns);
        EXPECT_EQ(editViewGetRows(view), rows);
        EXPECT_EQ(view->width, columns * c.cellWidth + 6);
        EXPECT_EQ(view->height, rows * c.cellHeight + 6);
        EXPECT_EQ(theme.fontWidth, 8);
        EXPECT_EQ(theme.fontHeight, 16);
        EXPECT_EQ(fontGetSize(), FONT_SIZE_DEFAULT);
    }
}

// A layout asks a kind for its natural size: a caption's cells, not its bytes, as the kind
// measured it when it was made (7 bytes in 4 cells; 6 bytes in 4 cells).
TEST_F(Utf8Kinds, NaturalSizesCountCellsNotBytes) {
    for (const std::string& caption : {std::string("\xC5\x81\xC3\xB3"
                                                   "d\xC5\xBA"),
                                       EAST + CAPITAL}) {
        SCOPED_TRACE(caption);
        Gadget* made[] = {labelCreate(root, 10, 10, 0, caption, LABEL_LEFT, 0),
                          labelCreate(root, 10, 40, 0, caption, LABEL_LEFT, 1),
                          pushButtonCreate(root, 10, 70, 0, caption),
                          checkBoxCreate(root, 10, 110, caption, 0)};
        for (const Gadget* gadget : made) {
            ASSERT_TRUE(gadget);
            SCOPED_TRACE(gadget->kind->name);
            const GadgetSize natural = gadgetNaturalSize(gadget);
            EXPECT_EQ(natural.width, gadget->width);
            EXPECT_EQ(natural.height, gadget->height);
        }
        EXPECT_EQ(made[0]->width, 4 * 8);
    }
}

}  // namespace
