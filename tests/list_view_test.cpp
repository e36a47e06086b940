// List views: geometry, which entry a press selects, and the picture of the entries and the
// selection bar.
#include <bevel/widgets/list_view.h>

#include <gtest/gtest.h>

#include <bevel/draw/glyphs.h>

#include <string>
#include <vector>

#include <bevel/gui/gadget_text.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr int32_t X = 10, Y = 10;  // the list's top left; text rows start at Y + 3

struct PressCase {
    const char* name;
    std::vector<std::string> entries;
    int32_t topLine;
    int32_t atY;       // pointer row, from the list's top
    int32_t selected;  // 0: nothing selected and nothing reported
};

const PressCase PRESS_CASES[] = {
    {"first row", {"a", "b", "c"}, 1, 3, 1},
    {"last pixel row of the first row", {"a", "b", "c"}, 1, 3 + 15, 1},
    {"second row", {"a", "b", "c"}, 1, 3 + 16, 2},
    {"below the last entry", {"a", "b", "c"}, 1, 3 + 16 * 9 + 4, 3},
    {"last text pixel row", {"a", "b", "c"}, 1, 326 - 4, 3},
    {"top margin", {"a", "b", "c"}, 1, 2, 0},
    {"bottom margin", {"a", "b", "c"}, 1, 326 - 3, 0},
    {"scrolled to line 5", {"1", "2", "3", "4", "5", "6", "7"}, 5, 3 + 16 * 2 - 1, 6},
    {"empty first line", {"", "b", "c"}, 1, 3 + 16, 0},
    {"no entries", {}, 1, 3, 0},
};

}  // namespace

TEST_F(WidgetTest, ListViewGeometry) {
    Gadget* list = listViewCreate(root, X, Y, 18, 20);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->width, 150);
    EXPECT_EQ(list->height, 326);
    EXPECT_EQ(list->params[LIST_VIEW_TOP_LINE], 1);
    EXPECT_EQ(list->params[LIST_VIEW_SELECTED_LINE], 0);
    EXPECT_EQ(gadgetLineCount(list), 0);
    EXPECT_EQ(list->ownsTextBuffer, 1);
    EXPECT_EQ(list->state, STATE_HIDDEN);
    EXPECT_EQ(getPixel(X, Y), FACE);  // not drawn until activated
}

TEST_F(WidgetTest, ListViewPressSelectsTheEntryUnderThePointer) {
    for (const PressCase& c : PRESS_CASES) {
        SCOPED_TRACE(c.name);
        GuiContext* context = guiContextCreate();
        ASSERT_NE(context, nullptr);
        Gadget* list = listViewCreate(context, X, Y, 18, 20);
        ASSERT_NE(list, nullptr);
        for (const std::string& entry : c.entries) gadgetAppendLine(list, entry);
        listViewSetTopLine(list, c.topLine);
        gadgetActivate(list);
        headlessSetMouse(X + 100, Y + c.atY, MOUSE_LEFT);
        guiPoll(context, -1, 0);
        EXPECT_EQ(list->params[LIST_VIEW_SELECTED_LINE], c.selected);
        EXPECT_EQ(context->changedGadget, c.selected ? list : nullptr);
        EXPECT_EQ(context->focusGadget, nullptr);
        headlessSetMouse(X + 100, Y + c.atY, 0);
        guiPoll(context, -1, 0);  // the release reports nothing
        EXPECT_EQ(context->changedGadget, nullptr);
        guiContextFree(context);
    }
}

TEST_F(WidgetTest, ListViewPressOnTheSelectedEntryReportsAgain) {
    Gadget* list = listViewCreate(root, X, Y, 18, 20);
    ASSERT_NE(list, nullptr);
    gadgetAppendLine(list, "one");
    gadgetAppendLine(list, "two");
    gadgetActivate(list);
    EXPECT_TRUE(click(X + 5, Y + 3 + 16));
    EXPECT_TRUE(click(X + 5, Y + 3 + 16));
    EXPECT_EQ(list->params[LIST_VIEW_SELECTED_LINE], 2);
}

TEST_F(WidgetTest, ListViewDrawsEntriesCutToItsColumnsAndTheSelectionBar) {
    Gadget* list = listViewCreate(root, X, Y, 18, 20);
    ASSERT_NE(list, nullptr);
    gadgetActivate(list);
    // empty: the frame and a white face only
    EXPECT_EQ(getPixel(X, Y), DARK_EDGE);
    EXPECT_EQ(getPixel(X + 149, Y), FACE);
    EXPECT_EQ(getPixel(X + 149, Y + 1), LIGHT_EDGE);
    EXPECT_EQ(getPixel(X + 1, Y + 325), LIGHT_EDGE);
    EXPECT_EQ(getPixel(X, Y + 325), FACE);
    for (int32_t y = Y + 1; y < Y + 325; ++y) {
        for (int32_t x = X + 1; x < X + 149; ++x)
            ASSERT_EQ(getPixel(x, y), WHITE) << x << ", " << y;
    }

    gadgetAppendLine(list, std::string(30, '#'));
    gadgetAppendLine(list, "second");
    gadgetRedraw(list);
    // the first 18 cells carry ink; the 19th and later stay white
    auto inkIn = [&](int32_t x0, int32_t x1, int32_t row, Colour ink) {
        int32_t n = 0;
        for (int32_t y = Y + 3 + 16 * row; y < Y + 3 + 16 * (row + 1); ++y)
            for (int32_t x = x0; x < x1; ++x) n += getPixel(x, y) == ink;
        return n;
    };
    EXPECT_GT(inkIn(X + 3 + 17 * 8, X + 3 + 18 * 8, 0, 0x00000000), 0);  // cell 18
    EXPECT_EQ(inkIn(X + 3 + 18 * 8, X + 149, 0, 0x00000000), 0);         // beyond it
    EXPECT_GT(inkIn(X + 3, X + 3 + 8, 1, 0x00000000), 0);

    // selecting the second entry: a bar over the whole inner width, one row high, white text
    ASSERT_TRUE(click(X + 5, Y + 3 + 16));
    EXPECT_EQ(getPixel(X + 1, Y + 3 + 16), SELECTION);
    EXPECT_EQ(getPixel(X + 148, Y + 3 + 31), SELECTION);
    EXPECT_EQ(getPixel(X + 1, Y + 3 + 15), WHITE);
    EXPECT_EQ(getPixel(X + 1, Y + 3 + 32), WHITE);
    EXPECT_EQ(getPixel(X, Y + 3 + 16), DARK_EDGE);
    EXPECT_GT(inkIn(X + 3, X + 3 + 8, 1, WHITE), 0);
    EXPECT_EQ(inkIn(X + 3, X + 3 + 8, 1, 0x00000000), 0);
    // and back to the first: the old bar is gone
    ASSERT_TRUE(click(X + 5, Y + 3));
    EXPECT_EQ(getPixel(X + 1, Y + 3), SELECTION);
    EXPECT_EQ(getPixel(X + 1, Y + 3 + 16), WHITE);
    // a selection scrolled out of view shows no bar; a top line past the end shows nothing
    listViewSetTopLine(list, 2);
    gadgetRedraw(list);
    EXPECT_EQ(inkIn(X + 1, X + 149, 0, SELECTION), 0);
    listViewSetTopLine(list, 5);
    gadgetRedraw(list);
    EXPECT_EQ(inkIn(X + 3, X + 3 + 8, 0, 0x00000000), 0);
}

// Only rows lines are drawn: the entries after them leave the bottom margin and the screen
// below the list alone.
TEST_F(WidgetTest, ListViewDrawsNoMoreThanItsRows) {
    Gadget* list = listViewCreate(root, X, Y, 18, 2);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 4; ++i) gadgetAppendLine(list, "########");
    gadgetActivate(list);
    ASSERT_EQ(list->height, 38);
    for (int32_t y = Y + 35; y < Y + 37; ++y)  // the bottom margin, inside the frame
        for (int32_t x = X + 1; x < X + 149; ++x)
            ASSERT_EQ(getPixel(x, y), WHITE) << x << ", " << y;
    for (int32_t y = Y + 38; y < Y + 38 + 16; ++y)  // below the list
        for (int32_t x = X; x < X + 150; ++x) ASSERT_EQ(getPixel(x, y), FACE) << x << ", " << y;
}

TEST_F(WidgetTest, ListViewShowsGermanLettersAsTyped) {
    Gadget* list = listViewCreate(root, X, Y, 18, 20);
    ASSERT_NE(list, nullptr);
    gadgetAppendLine(list, "\xfc\xdf");  // Windows-1252 u-umlaut, sharp s
    gadgetActivate(list);
    // the same letters drawn from the font's own code page, on white in a free corner
    fillRect(600, 500, 615, 515, WHITE);
    drawText(600, 500, "\x81\xe1", theme.textColour);
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t column = 0; column < 16; ++column)
            ASSERT_EQ(getPixel(X + 3 + column, Y + 3 + row), getPixel(600 + column, 500 + row))
                << column << ", " << row;
}

TEST_F(WidgetTest, ListViewShowsEveryCharacterAsTypedWithTheFullCodePage) {
    Gadget* list = listViewCreate(root, X, Y, 18, 20);
    ASSERT_NE(list, nullptr);
    gadgetAppendLine(list, "\xe9\x80\xa9");  // e acute, euro, copyright
    textSetFullCodePage(1);
    gadgetActivate(list);
    textSetFullCodePage(0);
    fillRect(600, 500, 623, 515, WHITE);
    drawText1252(600, 500, "\xe9\x80\xa9", theme.textColour);
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t column = 0; column < 24; ++column)
            ASSERT_EQ(getPixel(X + 3 + column, Y + 3 + row), getPixel(600 + column, 500 + row))
                << column << ", " << row;
}
