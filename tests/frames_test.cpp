// The frame and bevel primitives, pixel by pixel on the headless screen with the default
// theme at contrast 128: outline colours, gradient rows, boxes, the group box and the lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include "font.h"
#include "kit/draw_probe.h"

using namespace bevel;

namespace {

// Colours of the six outline pieces, in the order they are drawn.
struct Outline {
    // The two corner fields are single pixels, and the braced lists below fill the six fields in
    // this order. A sunken frame, for example, has its top and left dark, both of these corners in
    // the face colour, and its right and bottom white.
    Colour top, topRight, right, bottom, bottomLeft, left;
};

// A test draws, records what it expects with expect and expectArea, and then compares the two
// through differences(), where an empty string means a match. A later expectation replaces an
// earlier one on the same pixel, so the order of these calls matters.
class FramesTest : public DrawTest {
protected:
    // The six pieces in drawing order, so that the later ones win where small areas overlap.
    void expectOutline(int32_t x, int32_t y, int32_t w, int32_t h, const Outline& o) {
        // The order settles narrow areas: with x = 40, y = 10, w = 1 and h = 5 the right and left
        // pieces share column 40. Row 10 ends as topRight, rows 11 to 13 as left and row 14 as
        // bottomLeft.
        expectArea(x, y, x + w - 2, y, o.top);
        expect(x + w - 1, y, o.topRight);
        // The right piece takes the bottom right corner, so the bottom piece stops one pixel
        // before it.
        expectArea(x + w - 1, y + 1, x + w - 1, y + h - 1, o.right);
        expectArea(x + 1, y + h - 1, x + w - 2, y + h - 1, o.bottom);
        expect(x, y + h - 1, o.bottomLeft);
        expectArea(x, y + 1, x, y + h - 2, o.left);
    }
    // Row i inside the outline in S(base, amounts[i]).
    void expectRows(int32_t x0, int32_t x1, int32_t y0, Colour base,
                    const std::vector<int32_t>& amounts) {
        // The amounts must be as many as the rows to check: an area 16 high has 14 rows inside its
        // outline.
        for (size_t i = 0; i < amounts.size(); ++i)
            expectArea(x0, y0 + static_cast<int32_t>(i), x1, y0 + static_cast<int32_t>(i),
                       shadeColour(base, amounts[i]));
    }
};

TEST_F(FramesTest, SunkenFrameWorkedExample) {
    // The last column is 10 + 5 - 1 = 14 and the last row 20 + 4 - 1 = 23. The corner at 14, 23
    // belongs to the white right side.
    drawFrame(10, 20, 5, 4, 1);
    expectArea(10, 20, 13, 20, DARK_EDGE);
    expectArea(10, 21, 10, 22, DARK_EDGE);
    expect(14, 20, FACE);
    expect(10, 23, FACE);
    expectArea(14, 21, 14, 23, OPAQUE_WHITE);
    expectArea(11, 23, 13, 23, OPAQUE_WHITE);
    EXPECT_EQ(differences(), "");
}

TEST_F(FramesTest, OutlineColoursOfEachBevel) {
    const Colour light = shadeColour(BUTTON, 128);
    const Colour dark = shadeColour(BUTTON, -128);
    struct Case {
        const char* name;
        std::function<void(int32_t, int32_t, int32_t, int32_t)> draw;
        Outline outline;
    };
    // The pressed bevel is given 7, not 1, so that a nonzero value other than 1 is held to the
    // pressed look as well.
    const Case cases[] = {
        {"frame sunken",
         [](int32_t x, int32_t y, int32_t w, int32_t h) { drawFrame(x, y, w, h, 1); },
         {DARK_EDGE, FACE, OPAQUE_WHITE, OPAQUE_WHITE, FACE, DARK_EDGE}},
        {"frame flat",
         [](int32_t x, int32_t y, int32_t w, int32_t h) { drawFrame(x, y, w, h, 0); },
         {DARK_EDGE, DARK_EDGE, DARK_EDGE, DARK_EDGE, DARK_EDGE, DARK_EDGE}},
        {"bevel",
         [](int32_t x, int32_t y, int32_t w, int32_t h) { drawBevel(x, y, w, h, BUTTON, 0); },
         {light, light, dark, dark, light, light}},
        {"bevel pressed",
         [](int32_t x, int32_t y, int32_t w, int32_t h) { drawBevel(x, y, w, h, BUTTON, 7); },
         {dark, dark, light, light, dark, dark}},
        {"raised bevel",
         [](int32_t x, int32_t y, int32_t w, int32_t h) { drawRaisedBevel(x, y, w, h, BUTTON); },
         {light, BUTTON, dark, dark, BUTTON, light}},
    };
    struct Area {
        int32_t x, y, w, h;
    };
    // An ordinary area, one two pixels high, and one a single pixel wide.
    for (Area a : {Area{3, 4, 6, 5}, Area{20, 10, 7, 2}, Area{40, 10, 1, 5}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(a.x) + ", " +
                         std::to_string(a.y) + " size " + std::to_string(a.w) + "x" +
                         std::to_string(a.h));
            // The cases draw on the same area, so a piece left undrawn could be hidden by the one
            // before: the sunken and the flat frame both have a dark top.
            clear();
            c.draw(a.x, a.y, a.w, a.h);
            expectOutline(a.x, a.y, a.w, a.h, c.outline);
            EXPECT_EQ(differences(), "");
        }
    }
}

TEST_F(FramesTest, ButtonAndThumbGradientsAtHeight16) {
    // Row i has floor(128/6 - i * 64/14), rounded down below zero too: row 0 gives 21, row 5 gives
    // -1.52 and so -2, row 13 gives -38.1 and so -39.
    const std::vector<int32_t> buttonRows = {21,  16,  12,  7,   3,   -2,  -7,
                                             -11, -16, -20, -25, -29, -34, -39};
    // The same start with a smaller fall, 128/3 over the 14 rows: row 7 is exactly 0, and row 8,
    // at -3.05, becomes -4.
    const std::vector<int32_t> thumbRows = {21, 18, 15, 12, 9, 6, 3, 0, -4, -7, -10, -13, -16, -19};
    const Colour darkerButton = opaque(186, 202, 234);  // S(button, -c/6)
    auto raised = [](Colour b) {
        return Outline{shadeColour(b, 64),  b, shadeColour(b, -64),
                       shadeColour(b, -64), b, shadeColour(b, 64)};
    };
    // A pressed button has one edge colour all round, shaded from the darker face and not from
    // BUTTON.
    const Colour pressedEdge = shadeColour(darkerButton, -64);
    struct Case {
        const char* name;
        std::function<void()> draw;
        Colour base;
        Outline outline;
        const std::vector<int32_t>& rows;
    };
    const Case cases[] = {
        {"button", [] { drawButtonFace(5, 3, 12, 16, BUTTON, 0); }, BUTTON, raised(BUTTON),
         buttonRows},
        {"button pressed",
         [] { drawButtonFace(5, 3, 12, 16, BUTTON, 1); },
         darkerButton,
         {pressedEdge, pressedEdge, pressedEdge, pressedEdge, pressedEdge, pressedEdge},
         buttonRows},
        {"thumb", [] { drawThumbFace(5, 3, 12, 16, BUTTON, 0); }, BUTTON, raised(BUTTON),
         thumbRows},
        {"thumb darker", [] { drawThumbFace(5, 3, 12, 16, BUTTON, 1); }, darkerButton,
         raised(darkerButton), thumbRows},
    };
    // A literal colour pins shadeColour itself, which otherwise supplies both edges and rows of
    // the expected picture.
    EXPECT_EQ(shadeColour(BUTTON, -64), opaque(143, 159, 191));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.draw();
        expectOutline(5, 3, 12, 16, c.outline);
        // Inside the outline the columns run from 5 + 1 to 5 + 12 - 2 = 15, and the 14 rows from 4
        // to 17.
        expectRows(6, 15, 4, c.base, c.rows);
        EXPECT_EQ(differences(), "");
    }
}

TEST_F(FramesTest, ButtonFaceBelowThreeRowsHasNoGradient) {
    const Outline raised = {OPAQUE_WHITE,          BUTTON, opaque(143, 159, 191),
                            opaque(143, 159, 191), BUTTON, OPAQUE_WHITE};
    drawButtonFace(5, 3, 12, 2, BUTTON, 0);
    // At height 2 the outline takes both rows; at height 3 a single row is left, with the first
    // gradient amount.
    expectOutline(5, 3, 12, 2, raised);
    EXPECT_EQ(differences(), "");

    clear();
    drawButtonFace(5, 3, 12, 3, BUTTON, 0);
    expectOutline(5, 3, 12, 3, raised);
    expectArea(6, 4, 15, 4, shadeColour(BUTTON, 21));  // floor(c / 6)
    EXPECT_EQ(differences(), "");
}

TEST_F(FramesTest, FillGradientSpansTheWholeWidth) {
    fillGradient(4, 2, 10, 16, BUTTON);
    expectArea(4, 2, 13, 2, OPAQUE_WHITE);  // S(C, c/2)
    // There is no outline here, so the rows reach both side columns. Between the end rows, row i
    // has floor(32 - i * 64/14): row 1 gives 27, row 8 gives -4.57 and so -5.
    expectRows(4, 13, 3, BUTTON, {32, 27, 22, 18, 13, 9, 4, 0, -5, -10, -14, -19, -23, -28});
    expectArea(4, 17, 13, 17, opaque(143, 159, 191));  // S(C, -c/2)
    EXPECT_EQ(differences(), "");

    clear();  // two rows: the light one and the dark one, nothing between
    fillGradient(4, 2, 10, 2, BUTTON);
    expectArea(4, 2, 13, 2, OPAQUE_WHITE);
    expectArea(4, 3, 13, 3, opaque(143, 159, 191));
    EXPECT_EQ(differences(), "");
}

TEST_F(FramesTest, BoxesTakeTheirCornersInEitherOrder) {
    drawFilledBox(2, 2, 4, 3, 0x00ABCDEF);
    expectArea(2, 2, 5, 4, 0x00ABCDEF);
    drawBox(10, 2, 5, 4, 0xFF112233);
    expectArea(10, 2, 14, 5, 0xFF112233);
    // The inside of an unfilled box keeps the background, so this must come after the area that
    // covers the whole box.
    expectArea(11, 3, 13, 4, PAPER);
    // width 0: the corners x and x - 1 give two columns
    drawFilledBox(30, 2, 0, 3, 0xFF445566);
    expectArea(29, 2, 30, 4, 0xFF445566);
    drawBox(40, 2, 0, 4, 0xFF778899);
    expectArea(39, 2, 40, 5, 0xFF778899);
    EXPECT_EQ(differences(), "");
}

TEST_F(FramesTest, GroupBoxGrooveFaceAndCaption) {
    // Both boxes are 39 x 23, one pixel less each way than the 40 x 24 asked for, which leaves
    // room for the light one's shift. Dark must follow light: at 11, 42 the light left side
    // crosses the dark bottom, and dark wins.
    auto groove = [&] {
        expectArea(11, 21, 49, 21, OPAQUE_WHITE);  // light box one pixel down and right
        expectArea(11, 43, 49, 43, OPAQUE_WHITE);
        expectArea(11, 21, 11, 43, OPAQUE_WHITE);
        expectArea(49, 21, 49, 43, OPAQUE_WHITE);
        expectArea(10, 20, 48, 20, DARK_EDGE);  // dark box over it
        expectArea(10, 42, 48, 42, DARK_EDGE);
        expectArea(10, 20, 10, 42, DARK_EDGE);
        expectArea(48, 20, 48, 42, DARK_EDGE);
        expectArea(12, 22, 47, 41, FACE);
    };
    drawGroupBox(10, 20, 40, 24, "");
    groove();
    EXPECT_EQ(differences(), "");

    clear();
    drawGroupBox(10, 20, 40, 24, "Ab");
    // The caption's patch hides part of the groove's top lines, rows 20 and 21, so the groove has
    // to be expected first.
    groove();
    // caption patch from t = 20 - 16 / 2 = 12, one pixel wider and taller than the text
    expectArea(18, 12, 34, 28, FACE);
    const std::string caption = "Ab";
    // The highest bit of a font row is its leftmost pixel. The letters start at x = 18, so "b"
    // begins at 26.
    for (size_t i = 0; i < caption.size(); ++i)
        for (int32_t r = 0; r < 16; ++r)
            for (int32_t c = 0; c < 8; ++c)
                if (FONT_CP437[static_cast<unsigned char>(caption[i])][r] & (0x80 >> c))
                    expect(18 + 8 * static_cast<int32_t>(i) + c, 12 + r, 0x00000000);
    EXPECT_EQ(differences(), "");
}

TEST_F(FramesTest, SeparatorsAndEtchedLines) {
    drawSeparator(5, 5, 6, 0);
    expectArea(5, 5, 10, 5, DARK_EDGE);
    expectArea(5, 6, 10, 6, OPAQUE_WHITE);  // S(F, c/2)
    drawSeparator(20, 5, 6, 1);
    expectArea(20, 5, 20, 10, DARK_EDGE);
    expectArea(21, 5, 21, 10, OPAQUE_WHITE);
    drawSeparator(30, 5, 1, 1);
    expect(30, 5, DARK_EDGE);
    expect(31, 5, OPAQUE_WHITE);
    // No expectation follows these two calls, so a pixel drawn by either would show up in
    // differences().
    drawSeparator(40, 5, 0, 0);  // nothing for lengths below 1
    drawSeparator(40, 5, -3, 1);
    drawEtchedLine(5, 30, 5);
    expectArea(5, 30, 9, 30, DARK_EDGE);
    expectArea(5, 31, 9, 31, OPAQUE_WHITE);  // S(F, c)
    drawEtchedLine(30, 30, 0);               // length unchecked: the line from x to x - 1
    expectArea(29, 30, 30, 30, DARK_EDGE);
    expectArea(29, 31, 30, 31, OPAQUE_WHITE);
    EXPECT_EQ(differences(), "");
}

}  // namespace
