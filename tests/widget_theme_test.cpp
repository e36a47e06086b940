// A program's own colours (customColours set before themeInit) reach every widget: each
// part that the default theme draws in a theme colour is drawn in the program's colour.
#include <gtest/gtest.h>

#include <bevel/draw/glyphs.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_track.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour OWN_TEXT = 0x00203040;
constexpr Colour OWN_FACE = 0x00C0B0A0;
constexpr Colour OWN_GLYPH = 0x00105010;
constexpr Colour OWN_BUTTON = 0x00A0C0E0;
constexpr Colour OWN_SELECTION = 0x00902050;

class WidgetThemeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        theme.customColours = 1;
        theme.textColour = OWN_TEXT;
        theme.faceColour = OWN_FACE;
        theme.glyphColour = OWN_GLYPH;
        theme.buttonColour = OWN_BUTTON;
        theme.selectionColour = OWN_SELECTION;
        themeInit(1);
    }
    void TearDown() override {
        WidgetTest::TearDown();
        theme.customColours = 0;
    }
    // How many pixels of the area (x, y) w x h have the colour.
    static int32_t count(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour) {
        int32_t n = 0;
        for (int32_t row = y; row < y + h; ++row)
            for (int32_t column = x; column < x + w; ++column) n += getPixel(column, row) == colour;
        return n;
    }
};

TEST_F(WidgetThemeTest, WidgetsDrawInTheProgramsColours) {
    Gadget* arrow = arrowButtonCreate(root, 400, 40, ARROW_UP);
    ASSERT_NE(arrow, nullptr);
    gadgetActivate(arrow);
    EXPECT_EQ(getPixel(407, 45), OWN_GLYPH);                           // the apex
    EXPECT_EQ(getPixel(400 + 14, 40 + 1), shadeColour(OWN_FACE, 43));  // the frame's right edge

    Gadget* track = scrollTrackCreate(root, 100, 50, 295, 1, 100, 1, 20, 1);
    ASSERT_NE(track, nullptr);
    gadgetActivate(track);
    EXPECT_EQ(getPixel(105, 50 + 200), shadeColour(OWN_FACE, -21));  // the trough
    EXPECT_EQ(getPixel(113, 52), shadeColour(OWN_BUTTON, -64));      // the thumb's right edge

    Gadget* list = listViewCreate(root, 200, 50, 18, 4);
    ASSERT_NE(list, nullptr);
    gadgetAppendLine(list, "#####");
    gadgetAppendLine(list, "#####");
    list->params[LIST_VIEW_SELECTED_LINE] = 2;
    gadgetActivate(list);
    EXPECT_GT(count(203, 53, 40, 16, OWN_TEXT), 0);    // the first entry's letters
    EXPECT_EQ(getPixel(201, 53 + 16), OWN_SELECTION);  // the second entry's bar

    Gadget* view = editViewCreate(root, 200, 200, 10, 1, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    textBufferAppendLine(view->textBuffer, "  ");
    textBufferSetCursor(view->textBuffer, 1, 2);
    view->pressed = 1;
    gadgetActivate(view);
    EXPECT_EQ(count(203 + 8 - 1, 203, 2, 16, OWN_SELECTION), 32);  // the bar cursor
}

}  // namespace
