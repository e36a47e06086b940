// The edit view: its box, where a press puts the cursor, the two show operations, and the
// pixels of both cursor styles, of an empty view and of the hidden and faded looks.

#include <bevel/widgets/edit_view.h>

#include <gtest/gtest.h>

#include <bevel/draw/glyphs.h>

#include <string>
#include <utility>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

class EditViewTest : public WidgetTest {
protected:
    // A view at (10, 50) holding the lines, active.
    Gadget* view(int32_t columns, int32_t rows, int32_t style,
                 const std::vector<std::string>& lines) {
        Gadget* gadget = editViewCreate(root, 10, 50, columns, rows, style);
        EXPECT_NE(gadget, nullptr);
        for (const std::string& line : lines) textBufferAppendLine(gadget->textBuffer, line);
        gadgetActivate(gadget);
        return gadget;
    }
    // Press and release the left button at (x, y); returns the gadget the press reported.
    Gadget* click(int32_t x, int32_t y) { return userClick(root, x, y); }
};

// Every pixel of the rectangle (x, y) w x h has the colour; reports the first that has not.
::testing::AssertionResult allPixels(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour) {
    for (int32_t row = y; row < y + h; ++row)
        for (int32_t column = x; column < x + w; ++column)
            if (getPixel(column, row) != colour)
                return ::testing::AssertionFailure()
                       << "pixel (" << column << ", " << row << ") is 0x" << std::hex
                       << getPixel(column, row) << ", expected 0x" << colour;
    return ::testing::AssertionSuccess();
}

// The cell at (x, y) shows exactly the glyph of c in the text colour on white, as drawText
// puts it on a white patch in a free corner of the screen.
::testing::AssertionResult cellShows(int32_t x, int32_t y, char c, bool windows1252 = false) {
    const int32_t refX = 600, refY = 440;
    fillRect(refX, refY, refX + 7, refY + 15, WHITE);
    if (windows1252) drawText1252(refX, refY, std::string(1, c), theme.textColour);
    else drawText(refX, refY, std::string(1, c), theme.textColour);
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t column = 0; column < 8; ++column)
            if (getPixel(x + column, y + row) != getPixel(refX + column, refY + row))
                return ::testing::AssertionFailure()
                       << "cell at (" << x << ", " << y << ") differs from '" << c << "' at ("
                       << column << ", " << row << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(EditViewTest, BoxFollowsColumnsRowsAndFontHeightAndStartsHiddenAndEmpty) {
    const int32_t before = getPixel(10, 50);
    Gadget* one = editViewCreate(root, 10, 50, 10, 1, CURSOR_BAR);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->width, 86);
    EXPECT_EQ(one->height, 22);
    EXPECT_EQ(one->state, STATE_HIDDEN);
    EXPECT_EQ(getPixel(10, 50), before);  // not drawn
    EXPECT_EQ(one->params[EDIT_VIEW_LEFT_COLUMN], 1);
    EXPECT_EQ(one->params[EDIT_VIEW_TOP_LINE], 1);
    EXPECT_EQ(one->ownsTextBuffer, 1);
    EXPECT_EQ(textBufferLineCount(one->textBuffer), 0);
    EXPECT_EQ(root->firstGadget, one);

    Gadget* three = editViewCreate(root, 0, 0, 20, 3, CURSOR_UNDERLINE);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->width, 166);
    EXPECT_EQ(three->height, 54);
}

// Text area of the view at (10, 50): x 13 .. 92 (10 cells), y 53 .. 116 (4 rows of 16).
TEST_F(EditViewTest, PressPutsTheCursorOnTheCharacterUnderThePointer) {
    struct Row {
        const char* what;
        int32_t leftColumn;
        int32_t x, y;
        bool moved;  // reported as changed, cursor placed
        int32_t line, column;
    };
    const Row rows[] = {
        {"first pixel of the first cell", 1, 13, 53, true, 1, 1},
        {"inside the second cell", 1, 13 + 8 + 2, 57, true, 1, 2},
        {"far right of the text", 1, 92, 60, true, 1, 4},
        {"second row, fifth cell", 1, 13 + 4 * 8, 53 + 16, true, 2, 5},
        {"below the last line", 1, 13 + 8, 53 + 3 * 16 + 15, true, 3, 2},
        {"scrolled sideways", 3, 13, 53 + 16, true, 2, 3},
        {"scrolled past the line's end", 5, 13, 53, true, 1, 4},
        {"left margin", 1, 12, 60, false, 1, 1},
        {"right margin", 1, 93, 60, false, 1, 1},
        {"top margin", 1, 30, 52, false, 1, 1},
        {"bottom margin", 1, 30, 117, false, 1, 1},
        {"frame", 1, 10, 50, false, 1, 1},
    };
    Gadget* v = view(10, 4, CURSOR_BAR, {"123", "abcdef", "xy"});
    for (const Row& row : rows) {
        textBufferSetCursor(v->textBuffer, 1, 1);
        editViewSetLeftColumn(v, row.leftColumn);
        Gadget* changed = click(row.x, row.y);
        EXPECT_EQ(changed, row.moved ? v : nullptr) << row.what;
        EXPECT_EQ(textBufferCurrentLineNumber(v->textBuffer), row.line) << row.what;
        EXPECT_EQ(textBufferCursorColumn(v->textBuffer), row.column) << row.what;
    }
}

TEST_F(EditViewTest, PressOnAnEmptyBufferReportsAndLeavesItEmpty) {
    Gadget* v = view(10, 1, CURSOR_BAR, {});
    EXPECT_EQ(click(40, 60), v);
    EXPECT_EQ(textBufferLineCount(v->textBuffer), 0);
    EXPECT_EQ(textBufferCursorColumn(v->textBuffer), 1);
}

TEST_F(EditViewTest, ViewWithoutACursorStyleIgnoresPresses) {
    Gadget* v = view(10, 1, 2, {"123"});
    textBufferSetCursor(v->textBuffer, 1, 1);
    EXPECT_EQ(click(13 + 2 * 8, 60), nullptr);
    EXPECT_EQ(textBufferCursorColumn(v->textBuffer), 1);
    EXPECT_EQ(editViewEvent(v, EVENT_CLICK), 0);
}

TEST_F(EditViewTest, ShowCursorColumnScrollsJustEnough) {
    struct Row {
        int32_t leftColumn, cursorColumn, expected;
    };
    const Row rows[] = {
        {1, 13, 4},             // past the right edge: the cursor cell becomes the last visible one
        {4, 13, 4},             // already the last visible cell
        {4, 14, 5}, {4, 7, 4},  // visible: no change
        {4, 2, 2},              // left of the view
        {1, 1, 1},
    };
    Gadget* v = view(10, 1, CURSOR_BAR, {"abcdefghijklmnopqrst"});
    for (const Row& row : rows) {
        editViewSetLeftColumn(v, row.leftColumn);
        textBufferSetCursor(v->textBuffer, 1, row.cursorColumn);
        EXPECT_EQ(editViewShowCursorColumn(v), row.expected)
            << "left " << row.leftColumn << ", cursor " << row.cursorColumn;
        EXPECT_EQ(v->params[EDIT_VIEW_LEFT_COLUMN], row.expected);
    }
}

TEST_F(EditViewTest, ShowCursorLineScrollsAndPullsTheEndDown) {
    struct Row {
        int32_t lines, topLine, cursorLine, expected;
    };
    const Row rows[] = {
        {30, 25, 27, 21},                 // end of the text in view: last line to the last row
        {30, 21, 30, 21}, {30, 1, 5, 1},  // visible, the end is not: no change
        {30, 1, 15, 6},                   // below the view
        {30, 20, 3, 3},                   // above the view
        {5, 3, 4, 1},                     // a short text never scrolls below line 1
    };
    for (const Row& row : rows) {
        Gadget* v = editViewCreate(root, 10, 50, 10, 10, CURSOR_BAR);
        ASSERT_NE(v, nullptr);
        for (int32_t i = 1; i <= row.lines; ++i) textBufferAppendLine(v->textBuffer, "line");
        textBufferSetCursor(v->textBuffer, row.cursorLine, 1);
        editViewSetTopLine(v, row.topLine);
        EXPECT_EQ(editViewShowCursorLine(v), row.expected)
            << row.lines << " lines, top " << row.topLine << ", cursor " << row.cursorLine;
        EXPECT_EQ(v->params[EDIT_VIEW_TOP_LINE], row.expected);
    }
}

TEST_F(EditViewTest, FrameAndFaceOfAnActiveView) {
    view(10, 1, CURSOR_BAR, {});
    // sunken frame: dark top and left, light right and bottom, plain face corners
    EXPECT_TRUE(allPixels(10, 50, 85, 1, DARK_EDGE));
    EXPECT_TRUE(allPixels(10, 51, 1, 20, DARK_EDGE));
    EXPECT_EQ(getPixel(95, 50), FACE);
    EXPECT_EQ(getPixel(10, 71), FACE);
    EXPECT_TRUE(allPixels(95, 51, 1, 21, LIGHT_EDGE));
    EXPECT_TRUE(allPixels(11, 71, 84, 1, LIGHT_EDGE));
    // white inside, and nothing beyond the box
    EXPECT_TRUE(allPixels(11, 51, 84, 20, WHITE));
    EXPECT_EQ(getPixel(96, 50), FACE);
    EXPECT_EQ(getPixel(10, 72), FACE);
}

TEST_F(EditViewTest, BarCursorStraddlesTheLeftEdgeOfItsCellAfterScrolling) {
    // columns 12 and 13 are blank, so the bar stands alone in the picture
    Gadget* v = view(10, 1, CURSOR_BAR, {"abcdefghijk  lmno"});
    textBufferSetCursor(v->textBuffer, 1, 13);
    ASSERT_EQ(editViewShowCursorColumn(v), 4);
    gadgetSetPressed(v, 1);

    const int32_t barX = 10 + 3 + 9 * 8 - 1;
    EXPECT_TRUE(allPixels(barX, 53, 2, 16, SELECTION));
    EXPECT_TRUE(allPixels(barX - 7, 53, 7, 16, WHITE));  // the rest of the blank 12th column
    EXPECT_TRUE(allPixels(barX + 2, 53, 6, 16, WHITE));  // the rest of the blank 13th column
    EXPECT_TRUE(allPixels(barX, 52, 2, 1, WHITE));       // nothing above or below the cell
    EXPECT_TRUE(allPixels(barX, 69, 2, 1, WHITE));
    // the text from its 4th character on, cut at the 10th cell
    const std::string shown = "defghijk";
    for (int32_t cell = 0; cell < 8; ++cell)
        EXPECT_TRUE(cellShows(13 + cell * 8, 53, shown[cell])) << "cell " << cell;
    EXPECT_TRUE(allPixels(93, 53, 2, 16, WHITE));  // "l" and on are not drawn in the margin

    gadgetSetPressed(v, 0);  // inactive: no cursor
    EXPECT_TRUE(allPixels(barX, 53, 2, 16, WHITE));
}

// The bar is drawn first and the letters over it: where "M" has ink in the pixel columns the
// bar covers (the last of the cell before, the first of its own), the ink shows.
TEST_F(EditViewTest, LettersAreDrawnOverTheBarCursor) {
    Gadget* v = view(10, 1, CURSOR_BAR, {"MM"});
    textBufferSetCursor(v->textBuffer, 1, 2);
    gadgetSetPressed(v, 1);
    fillRect(600, 440, 615, 455, WHITE);
    drawText(600, 440, "MM", theme.textColour);  // the same letters, without a cursor
    const int32_t barX = 13 + 8 - 1;
    int32_t inked = 0;
    for (int32_t row = 0; row < 16; ++row) {
        for (int32_t dx = 0; dx < 2; ++dx) {
            const bool ink = getPixel(600 + 7 + dx, 440 + row) == theme.textColour;
            inked += ink;
            EXPECT_EQ(getPixel(barX + dx, 53 + row), ink ? theme.textColour : SELECTION)
                << "row " << row << ", column " << dx;
        }
    }
    EXPECT_GT(inked, 0);  // "M" does reach into the bar
}

TEST_F(EditViewTest, UnderlineCursorLiesUnderItsCell) {
    Gadget* v = view(10, 2, CURSOR_UNDERLINE, {"12", "123"});
    textBufferSetCursor(v->textBuffer, 2, 4);  // after the last character of line 2
    gadgetSetPressed(v, 1);

    const int32_t cellX = 13 + 3 * 8, rowY = 53 + 16;
    EXPECT_TRUE(allPixels(cellX, rowY + 14, 8, 2, UNDERLINE));
    EXPECT_TRUE(allPixels(cellX, rowY, 8, 14, WHITE));
    EXPECT_TRUE(allPixels(cellX - 1, rowY + 14, 1, 2, WHITE));
    EXPECT_TRUE(allPixels(cellX + 8, rowY + 14, 1, 2, WHITE));
    EXPECT_TRUE(allPixels(cellX, rowY + 16, 8, 1, WHITE));
    EXPECT_TRUE(allPixels(13 + 2 * 8, 53 + 14, 8, 2, WHITE));  // only on the cursor's line
    EXPECT_TRUE(cellShows(13, rowY, '1'));
    EXPECT_TRUE(cellShows(13 + 2 * 8, rowY, '3'));
}

TEST_F(EditViewTest, EmptyActiveViewShowsABarAtTheFirstCellWhateverTheStyle) {
    for (int32_t style : {int32_t{CURSOR_BAR}, int32_t{CURSOR_UNDERLINE}, 7}) {
        Gadget* v = view(10, 1, style, {});
        EXPECT_TRUE(allPixels(11, 51, 84, 20, WHITE)) << "style " << style;  // inactive
        gadgetSetPressed(v, 1);
        EXPECT_TRUE(allPixels(13, 53, 2, 16, SELECTION)) << "style " << style;
        EXPECT_TRUE(allPixels(12, 53, 1, 16, WHITE)) << "style " << style;
        EXPECT_TRUE(allPixels(15, 53, 78, 16, WHITE)) << "style " << style;
        gadgetHide(v);
    }
}

TEST_F(EditViewTest, RowsScrolledPastTheirEndAreBlank) {
    Gadget* v = view(10, 2, CURSOR_BAR, {"abc", "abcdefgh"});
    editViewSetLeftColumn(v, 5);
    gadgetRedraw(v);
    EXPECT_TRUE(allPixels(13, 53, 80, 16, WHITE));
    EXPECT_TRUE(cellShows(13, 69, 'e'));
    editViewSetTopLine(v, 3);  // past the last line: nothing to show
    gadgetRedraw(v);
    EXPECT_TRUE(allPixels(11, 51, 84, 36, WHITE));
}

// Only rows lines are drawn, and a cursor outside the visible columns is not drawn at all.
TEST_F(EditViewTest, NothingIsDrawnBeyondTheRowsAndColumns) {
    Gadget* v = view(10, 1, CURSOR_BAR, {"##########M", "########"});
    textBufferSetCursor(v->textBuffer, 1, 11);  // on the "M", just right of the view
    gadgetSetPressed(v, 1);
    EXPECT_TRUE(allPixels(93, 51, 2, 20, WHITE));   // the right margin
    EXPECT_TRUE(allPixels(11, 69, 84, 2, WHITE));   // the bottom margin
    EXPECT_TRUE(allPixels(10, 72, 100, 32, FACE));  // below the view
}

TEST_F(EditViewTest, TextIsBlackWithoutACursorStyle) {
    theme.customColours = 1;
    theme.textColour = 0x00C00000;
    themeInit(1);
    Gadget* v = view(10, 1, 5, {"H"});
    // which of the two colours the glyph's pixels have
    auto glyphColours = [] {
        std::pair<bool, bool> blackAndRed{false, false};
        for (int32_t row = 53; row < 69; ++row)
            for (int32_t column = 13; column < 21; ++column) {
                blackAndRed.first |= getPixel(column, row) == 0x00000000;
                blackAndRed.second |= getPixel(column, row) == 0x00C00000;
            }
        return blackAndRed;
    };
    EXPECT_EQ(glyphColours(), std::make_pair(true, false));
    v->params[EDIT_VIEW_CURSOR_STYLE] = CURSOR_BAR;
    gadgetRedraw(v);
    EXPECT_EQ(glyphColours(), std::make_pair(false, true));
}

TEST_F(EditViewTest, HiddenPutsTheBackgroundBackAndDisabledFadesTowardsIt) {
    Gadget* v = view(10, 1, CURSOR_BAR, {});
    EXPECT_EQ(getPixel(40, 60), WHITE);
    gadgetDisable(v);
    // white 255 moves towards the face's 232 by floor(-23 * 169 / 256) = -16
    EXPECT_EQ(getPixel(40, 60), 0x00EFEFEFu);
    gadgetHide(v);
    EXPECT_TRUE(allPixels(10, 50, 86, 22, FACE));
}

}  // namespace

TEST_F(EditViewTest, GermanLettersShowAsTyped) {
    view(10, 1, CURSOR_BAR, {"\xe4\xd6"});  // Windows-1252 a-umlaut, O-umlaut
    EXPECT_TRUE(cellShows(13, 53, '\x84'));
    EXPECT_TRUE(cellShows(21, 53, '\x99'));
}

TEST_F(EditViewTest, EveryCharacterShowsAsTypedWithTheFullCodePage) {
    textSetFullCodePage(1);
    view(10, 1, CURSOR_BAR, {"\xf1\xbd\xd8"});  // n tilde, one half, O slash
    textSetFullCodePage(0);
    for (int32_t cell = 0; cell < 3; ++cell)
        EXPECT_TRUE(cellShows(13 + 8 * cell, 53, "\xf1\xbd\xd8"[cell], true)) << "cell " << cell;
    EXPECT_FALSE(cellShows(13, 53, '\xf1')) << "not the code page 437 glyph of the byte";
}
