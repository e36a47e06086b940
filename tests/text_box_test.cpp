// The framed text box the text kinds share: its size from cells, the cell under the pointer
// up to the frame's last pixel, the frame's picture, and presses while the theme's font
// height is 0, which no kind may divide by.
#include <bevel/widgets/text_box.h>

#include <gtest/gtest.h>

#include <string>

#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/text_field.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr int32_t MOST = 2147483647;

}  // namespace

TEST_F(WidgetTest, TextBoxSizeFromColumnsAndRows) {
    const struct {
        const char* name;
        int32_t x, y, columns, rows, extraWidth, extraHeight;
        TextBoxSize want;
    } rows[] = {
        {"the listdemo list", 10, 10, 18, 20, 0, 0, {18, 20, 150, 326}},
        {"the fielddemo field", 10, 50, 10, 1, 0, 0, {10, 1, 86, 22}},
        {"no cells", 0, 0, 0, 0, 0, 0, {0, 0, 6, 6}},
        {"too many columns",
         10,
         20,
         300000000,
         1,
         0,
         0,
         {(MOST - 10 - 6) / 8, 1, (MOST - 10 - 6) / 8 * 8 + 6, 22}},
        {"too many rows, a bar beside and a pixel below",
         10,
         20,
         18,
         300000000,
         15,
         1,
         {18, (MOST - 20 - 7) / 16, 150, (MOST - 20 - 7) / 16 * 16 + 6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TextBoxSize got =
            textBoxSize(row.x, row.y, row.columns, row.rows, row.extraWidth, row.extraHeight);
        EXPECT_EQ(got.columns, row.want.columns);
        EXPECT_EQ(got.rows, row.want.rows);
        EXPECT_EQ(got.width, row.want.width);
        EXPECT_EQ(got.height, row.want.height);
    }
}

// A box at (10, 50) of 10 columns and 2 rows: 86 x 38, text from (13, 53) to (92, 84).
TEST_F(WidgetTest, TextBoxCellUnderThePointerStopsAtTheMargins) {
    Gadget* box = editViewCreate(root, 10, 50, 10, 2, CURSOR_BAR);
    ASSERT_NE(box, nullptr);
    const struct {
        int32_t at, want;
    } rowCases[] = {{50, -1}, {52, -1}, {53, 0},  {68, 0}, {69, 1},
                    {84, 1},  {85, -1}, {87, -1}, {-5, -1}},
      cellCases[] = {{10, -1}, {12, -1}, {13, 0},  {20, 0}, {21, 1},
                     {92, 9},  {93, -1}, {95, -1}, {-5, -1}};
    for (const auto& c : rowCases) EXPECT_EQ(textBoxRowAt(box, c.at), c.want) << "y " << c.at;
    for (const auto& c : cellCases) EXPECT_EQ(textBoxCellAt(box, c.at), c.want) << "x " << c.at;
}

TEST_F(WidgetTest, TextBoxFrameIsSunkenAroundAWhiteFace) {
    Gadget* box = gadgetNew(root, 100, 100, 30, 20);
    ASSERT_NE(box, nullptr);
    textBoxDrawFrame(box);
    EXPECT_EQ(getPixel(100, 100), DARK_EDGE);   // top left
    EXPECT_EQ(getPixel(129, 100), FACE);        // top right corner
    EXPECT_EQ(getPixel(129, 110), LIGHT_EDGE);  // right edge
    EXPECT_EQ(getPixel(101, 101), WHITE);       // the face from the first pixel inside
    EXPECT_EQ(getPixel(128, 118), WHITE);       // to the last
    EXPECT_EQ(getPixel(131, 110), FACE);        // nothing outside
    gadgetFree(box);
}

// A program may change the theme after making its gadgets. With fontHeight 0 there is no text
// row to press on: nothing is selected and no cursor moves, where dividing by it would stop
// the program.
TEST_F(WidgetTest, PressesWhileTheFontHeightIsZeroHitNoRow) {
    const struct {
        const char* name;
        Gadget* (*create)(GuiContext*);
        int32_t (*moved)(const Gadget*);  // the selection or the cursor's line after the press
    } kinds[] = {
        {"list view", [](GuiContext* c) { return listViewCreate(c, 10, 50, 18, 5); },
         [](const Gadget* g) { return g->params[LIST_VIEW_SELECTED_LINE]; }},
        {"scrolled list", [](GuiContext* c) { return scrolledListCreate(c, 10, 50, 18, 5); },
         [](const Gadget* g) { return scrolledListGetSelection(g); }},
        {"edit view", [](GuiContext* c) { return editViewCreate(c, 10, 50, 18, 5, CURSOR_BAR); },
         [](const Gadget* g) { return gadgetCurrentLineNumber(g) * 100 + gadgetCursorColumn(g); }},
        {"text field",
         [](GuiContext* c) { return textFieldCreate(c, 10, 50, 18, "one", FILTER_ANY, 0, 0); },
         [](const Gadget* g) { return gadgetCurrentLineNumber(g) * 100 + gadgetCursorColumn(g); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        GuiContext* context = guiContextCreate();
        ASSERT_NE(context, nullptr);
        Gadget* gadget = kind.create(context);
        ASSERT_NE(gadget, nullptr);
        if (gadgetLineCount(gadget) == 0) {
            for (const char* line : {"one", "two", "three"}) gadgetAppendLine(gadget, line);
            gadgetNotifyChange(gadget);
        }
        textBufferSetCursor(gadget->textBuffer, 1, 1);
        gadgetActivate(gadget);
        const int32_t before = kind.moved(gadget);
        theme.fontHeight = 0;
        userPass(context, 10 + 3 + 8 * 2, 50 + 3 + 16 + 2, MOUSE_LEFT);  // row 2, cell 3
        EXPECT_EQ(context->changedGadget, nullptr);
        EXPECT_EQ(kind.moved(gadget), before);
        userPass(context, 10 + 3 + 8 * 2, 50 + 3 + 16 + 2, 0);
        theme.fontHeight = 16;
        guiContextFree(context);
    }
}
