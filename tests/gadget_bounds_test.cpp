// Moving and resizing gadgets: after gadgetSetBounds the whole screen is what it would be had
// the gadget been made at its new place and size, in every state; several gadgets moved at
// once keep each one's background right; natural sizes; sizes out of range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/gui/gadget.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// A program's own kind without hooks: a frame and a fill in its colour (params[0]).
void tilePicture(Gadget* tile) {
    screenLock();
    if (tile->state == STATE_HIDDEN) {
        imagePut(tile->x, tile->y, tile->images[IMAGE_BACKGROUND], PUT_COPY);
    } else {
        drawFrame(tile->x, tile->y, tile->width, tile->height, 1);
        drawFilledBox(tile->x + 1, tile->y + 1, tile->width - 2, tile->height - 2,
                      static_cast<Colour>(tile->params[0]));
        if (tile->state == STATE_DISABLED) {
            imagePut(tile->x, tile->y, tile->images[IMAGE_BACKGROUND], PUT_BLEND, 168);
        }
    }
    screenUnlock();
}

Gadget* tileCreate(GuiContext* context, int32_t x, int32_t y, int32_t w, int32_t h, Colour c) {
    Gadget* tile = gadgetNew(context, x, y, w, h);
    if (!tile) return nullptr;
    tile->params[0] = static_cast<int32_t>(c);
    return gadgetRegister(tile, tilePicture, nullptr, gadgetIgnore);
}

// A composite of the program's: a tile with a smaller tile inset by 4 as its part, which its
// kind's boundsChanged keeps inset.
void pairPlaced(Gadget* pair) {
    gadgetPlace(pair->children[0], pair->x + 4, pair->y + 4, pair->width - 8, pair->height - 8);
}
const GadgetKind PAIR_KIND = {"pair", 0, pairPlaced, nullptr};

Gadget* pairCreate(GuiContext* context, int32_t x, int32_t y, int32_t w, int32_t h) {
    Gadget* pair = gadgetNew(context, &PAIR_KIND, x, y, w, h);
    if (!pair) return nullptr;
    pair->params[0] = static_cast<int32_t>(0xFF2040A0u);
    pair->childContext = guiContextCreate();
    pair->children[0] = tileCreate(pair->childContext, x + 4, y + 4, w - 8, h - 8, 0xFFC0A020u);
    return gadgetRegister(pair, tilePicture, nullptr, gadgetIgnore);
}

// A background no capture could guess: stripes of two colours.
void stripes() {
    for (int32_t y = 0; y < 600; y += 6) fillRect(0, y, 799, y + 2, 0xFF90A0B0);
}

std::vector<Colour> screenPixels() { return boxPixels(0, 0, 800, 600); }

// "" when the two screens agree, else the first pixel that differs.
std::string firstDifference(const std::vector<Colour>& got, const std::vector<Colour>& want) {
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        char at[80];
        std::snprintf(at, sizeof at, "(%zu, %zu): %08X, not %08X", i % 800, i / 800, got[i],
                      want[i]);
        return at;
    }
    return "";
}

class GadgetBoundsTest : public WidgetTest {
protected:
    // The screen after `make` at its first place and `move`, against the screen after `make`
    // at the second place, both on the stripes, each with `state` applied.
    void expectSameAsMadeThere(const std::function<Gadget*(GuiContext*, int32_t, int32_t)>& make,
                               const std::function<void(Gadget*)>& move, void (*state)(Gadget*)) {
        stripes();
        Gadget* moved = make(root, 40, 30);
        ASSERT_NE(moved, nullptr);
        state(moved);
        move(moved);
        const std::vector<Colour> got = screenPixels();
        GuiContext* fresh = guiContextCreate();
        themeInit(1);
        stripes();
        Gadget* made = make(fresh, 300, 200);
        state(made);
        EXPECT_EQ(firstDifference(got, screenPixels()), "");
        guiContextFree(fresh);
        themeInit(1);
    }
};

TEST_F(GadgetBoundsTest, AMovedGadgetLooksAsIfMadeThereInEveryState) {
    void (*states[])(Gadget*) = {gadgetActivate, gadgetDisable, gadgetHide};
    for (void (*state)(Gadget*) : states) {
        SCOPED_TRACE(state == gadgetActivate  ? "active"
                     : state == gadgetDisable ? "disabled"
                                              : "hidden");
        // a tile made 50 x 20 and one made 120 x 40, the first moved and resized to the second's
        // box
        expectSameAsMadeThere(
            [](GuiContext* c, int32_t x, int32_t y) {
                return tileCreate(c, x, y, x == 40 ? 50 : 120, x == 40 ? 20 : 40, 0xFF30C050);
            },
            [](Gadget* g) { gadgetSetBounds(g, 300, 200, 120, 40); }, state);
        // a composite, whose kind places its part
        expectSameAsMadeThere(
            [](GuiContext* c, int32_t x, int32_t y) {
                return pairCreate(c, x, y, x == 40 ? 30 : 90, x == 40 ? 30 : 60);
            },
            [](Gadget* g) { gadgetSetBounds(g, 300, 200, 90, 60); }, state);
    }
}

// A member over a frame: moved in the order frame, member, the member saves the frame's new
// picture as its background, as when it was made after the frame; the old places are clean
// even where the two overlap each other's old and new boxes.
TEST_F(GadgetBoundsTest, ManyMovedAtOnceKeepEachOnesBackground) {
    auto make = [](GuiContext* c, int32_t x, int32_t y, int32_t step) {
        Gadget* frame = tileCreate(c, x, y, 100 + step, 60, 0xFFE0E0A0);
        gadgetActivate(frame);  // drawn before the member is made over it
        Gadget* member = tileCreate(c, x + 10, y + 10, 40 + step, 20, 0xFF4050E0);
        gadgetActivate(member);
        return std::vector<Gadget*>{frame, member};
    };
    stripes();
    std::vector<Gadget*> moved = make(root, 60, 60, 0);
    gadgetDisable(moved[1]);
    const GadgetBounds moves[] = {{moved[0], 90, 80, 130, 60}, {moved[1], 100, 90, 70, 20}};
    gadgetSetBoundsList(moves, 2);
    const std::vector<Colour> got = screenPixels();
    // hidden again, the member first, each puts back what it found there: the stripes
    gadgetHide(moved[1]);
    gadgetHide(moved[0]);
    const std::vector<Colour> hidden = screenPixels();
    themeInit(1);
    stripes();
    EXPECT_EQ(firstDifference(hidden, screenPixels()), "") << "hidden";
    GuiContext* fresh = guiContextCreate();
    themeInit(1);
    stripes();
    std::vector<Gadget*> made = make(fresh, 90, 80, 30);
    gadgetDisable(made[1]);
    EXPECT_EQ(firstDifference(got, screenPixels()), "") << "moved";
    guiContextFree(fresh);
}

TEST_F(GadgetBoundsTest, SizesOutOfRangeAreCutAsTheHeaderSays) {
    constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t x, y, width, height;
        int32_t wantWidth, wantHeight;
    };
    const Case cases[] = {
        {10, 10, -5, 20, 0, 20},      {10, 10, 20, -1, 20, 0}, {10, 10, 0, 0, 0, 0},
        {MOST - 9, 5, 100, 4, 10, 4}, {5, MOST, 4, 100, 4, 1}, {-30, -40, 50, 60, 50, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                     std::to_string(c.width) + " x " + std::to_string(c.height));
        Gadget* g = gadgetNew(root, 0, 0, 10, 10);
        ASSERT_NE(g, nullptr);
        g = gadgetRegister(g, gadgetIgnore, nullptr, gadgetIgnore);
        gadgetActivate(g);
        gadgetSetBounds(g, c.x, c.y, c.width, c.height);
        EXPECT_EQ(g->x, c.x);
        EXPECT_EQ(g->y, c.y);
        EXPECT_EQ(g->width, c.wantWidth);
        EXPECT_EQ(g->height, c.wantHeight);
        // a background of the box's size, or none for an empty box
        const Image* background = g->images[IMAGE_BACKGROUND];
        EXPECT_EQ(background != nullptr, c.wantWidth > 0 && c.wantHeight > 0);
    }
}

// The natural size is what the gadget was made at, moved or not, unless its kind says more.
TEST_F(GadgetBoundsTest, TheNaturalSizeIsTheMadeSizeOrTheKinds) {
    Gadget* tile = tileCreate(root, 10, 10, 33, 17, 0xFF000080);
    ASSERT_NE(tile, nullptr);
    gadgetSetBounds(tile, 50, 60, 200, 5);
    EXPECT_EQ(gadgetNaturalSize(tile).width, 33);
    EXPECT_EQ(gadgetNaturalSize(tile).height, 17);
    static const GadgetKind WIDE = {"wide", 0, nullptr, [](const Gadget* g) {
                                        return GadgetSize{g->width * 2, 7};
                                    }};
    Gadget* wide = gadgetNew(root, &WIDE, 0, 0, 12, 3);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(gadgetNaturalSize(wide).width, 24);
    EXPECT_EQ(gadgetNaturalSize(wide).height, 7);
    gadgetFree(wide);
}

// The kind's hook runs once per move, after the new box and its background are in place.
TEST_F(GadgetBoundsTest, TheKindLearnsItsNewBoxAfterItsBackground) {
    static int32_t calls = 0;
    static int32_t seenWidth = 0;
    static const GadgetKind WATCHED = {"watched", 0,
                                       [](Gadget* g) {
                                           ++calls;
                                           const Image* b = g->images[IMAGE_BACKGROUND];
                                           seenWidth = b ? b->width : -1;
                                       },
                                       nullptr};
    Gadget* g = gadgetNew(root, &WATCHED, 0, 0, 12, 3);
    ASSERT_NE(g, nullptr);
    g = gadgetRegister(g, gadgetIgnore, nullptr, gadgetIgnore);
    EXPECT_EQ(calls, 0);  // made, not moved
    gadgetSetBounds(g, 5, 5, 40, 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenWidth, 40);
}

}  // namespace
