// The layout: the rounding rules on small cases worked out by hand, bad input, and the
// properties every layout has, checked on many random ones: no two cells of a box overlap,
// every cell lies inside its box, natural sizes are honoured when there is room, and the same
// layout gives the same rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <bevel/gui/gadget.h>
#include <bevel/gui/layout.h>

using namespace bevel;

namespace {

struct Rect {
    int32_t x, y, width, height;
    bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}

// The rectangles of the box's cells, in order.
std::vector<Rect> cellRects(const Layout& layout, int32_t x, int32_t y, int32_t w, int32_t h) {
    const std::vector<LayoutRect> all = layoutCompute(layout, x, y, w, h);
    std::vector<Rect> out;
    for (const Layout& cell : layout.cells) {
        for (const LayoutRect& r : all) {
            if (r.cell == &cell) out.push_back({r.x, r.y, r.width, r.height});
        }
    }
    return out;
}

Layout space(int32_t w, int32_t h, int32_t stretch = 0) {
    Layout cell = layoutSpace(w, h);
    cell.stretch = stretch;
    return cell;
}

// --- The rules, worked out by hand ------------------------------------------------------------

TEST(Layout, RowsShareSpareAndShortRoomAsTheHeaderSays) {
    struct Case {
        const char* what;
        std::vector<Layout> cells;
        int32_t spacing, padding, width;
        std::vector<Rect> want;
    };
    const Case cases[] = {
        // room 100 - 2 * 5 = 90, naturals 30: 60 spare, 20 each
        {"equal stretch",
         {space(10, 4, 1), space(10, 4, 1), space(10, 4, 1)},
         5,
         0,
         100,
         {{0, 0, 30, 20}, {35, 0, 30, 20}, {70, 0, 30, 20}}},
        // 10 spare by 1:2 is 3 and 6, the pixel left over to the first stretching track
        {"uneven stretch",
         {space(0, 4, 1), space(0, 4, 2)},
         0,
         0,
         10,
         {{0, 0, 4, 20}, {4, 0, 6, 20}}},
        // no stretch: the spare pixels stay after the last cell
        {"no stretch", {space(10, 4), space(20, 4)}, 2, 3, 100, {{3, 3, 10, 14}, {15, 3, 20, 14}}},
        // only the second stretches
        {"one stretches",
         {space(10, 4), space(10, 4, 1), space(10, 4)},
         0,
         0,
         50,
         {{0, 0, 10, 20}, {10, 0, 30, 20}, {40, 0, 10, 20}}},
        // naturals 10, 20, 30 in 31: 5, 10, 15 and the pixel left over to the first short one
        {"short room",
         {space(10, 4), space(20, 4), space(30, 4)},
         0,
         0,
         31,
         {{0, 0, 6, 20}, {6, 0, 10, 20}, {16, 0, 15, 20}}},
        // 0, 10, 20 in 16: 0, 5, 10, and the pixel left over to the first still short
        {"short room, an empty track",
         {space(0, 4), space(10, 4), space(20, 4)},
         0,
         0,
         16,
         {{0, 0, 0, 20}, {0, 0, 6, 20}, {6, 0, 10, 20}}},
        // a box too small for its padding: every cell 0 long at its far end
        {"no room", {space(10, 4), space(10, 4)}, 4, 8, 10, {{8, 8, 0, 4}, {10, 8, 0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout row = layoutRow(c.spacing, c.padding);
        row.cells = c.cells;
        const std::vector<Rect> got = cellRects(row, 0, 0, c.width, 20);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.want[i]);
    }
}

TEST(Layout, AlignmentPlacesTheNaturalSizeInTheSlot) {
    struct Case {
        int32_t alignX, alignY;
        Rect want;
    };
    // a 40 x 20 slot at (100, 50) and a cell of 15 x 7: the spare 25 and 13 halve down to 12, 6
    const Case cases[] = {
        {ALIGN_FILL, ALIGN_FILL, {100, 50, 40, 20}},
        {ALIGN_START, ALIGN_START, {100, 50, 15, 7}},
        {ALIGN_CENTRE, ALIGN_CENTRE, {112, 56, 15, 7}},
        {ALIGN_END, ALIGN_END, {125, 63, 15, 7}},
        {ALIGN_END, ALIGN_FILL, {125, 50, 15, 20}},
        {99, -1, {100, 50, 40, 20}},  // unknown: fill
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alignX) + ", " + std::to_string(c.alignY));
        Layout column = layoutColumn();
        Layout cell = space(15, 7);
        cell.alignX = c.alignX;
        cell.alignY = c.alignY;
        layoutAdd(column, cell, 1);
        EXPECT_EQ(cellRects(column, 100, 50, 40, 20)[0], c.want);
    }
}

TEST(Layout, GridTracksTakeTheirLargestCellAndShareWhatASpanNeeds) {
    Layout grid = layoutGrid(4, 2);
    layoutAddAt(grid, space(10, 5), 0, 0);
    layoutAddAt(grid, space(20, 8), 1, 0);
    // over both columns: 50 against 10 + 4 + 20, the 16 short shared evenly, 8 each
    layoutAddAt(grid, space(50, 6), 0, 1, 2, 1);
    EXPECT_EQ(layoutNaturalSize(grid).width, 2 + 18 + 4 + 28 + 2);
    EXPECT_EQ(layoutNaturalSize(grid).height, 2 + 8 + 4 + 6 + 2);
    std::vector<Rect> got = cellRects(grid, 0, 0, 54, 22);
    EXPECT_EQ(got[0], (Rect{2, 2, 18, 8}));
    EXPECT_EQ(got[1], (Rect{24, 2, 28, 8}));
    EXPECT_EQ(got[2], (Rect{2, 14, 50, 6}));
    // with the second column stretching, what the span needs goes to it alone: 10 and 36,
    // then the 20 spare pixels of a larger box too
    grid.columnStretch = {0, 1};
    grid.rowStretch = {1};
    got = cellRects(grid, 0, 0, 74, 32);
    EXPECT_EQ(got[0], (Rect{2, 2, 10, 18}));
    EXPECT_EQ(got[1], (Rect{16, 2, 56, 18}));
    EXPECT_EQ(got[2], (Rect{2, 24, 70, 6}));
}

TEST(Layout, ASpanOverStretchingTracksGivesThemWhatItNeeds) {
    Layout grid = layoutGrid();
    grid.columnStretch = {1, 0, 2};
    layoutAddAt(grid, space(10, 1), 0, 0);
    layoutAddAt(grid, space(10, 1), 1, 0);
    layoutAddAt(grid, space(10, 1), 2, 0);
    // 61 against 30: 31 by 1:0:2 is 10, 0, 20 and one left over to the first stretching one
    layoutAddAt(grid, space(61, 1), 0, 1, 3, 1);
    const std::vector<Rect> got = cellRects(grid, 0, 0, 61, 2);
    EXPECT_EQ(got[0].width, 21);
    EXPECT_EQ(got[1].width, 10);
    EXPECT_EQ(got[2].width, 30);
}

TEST(Layout, ABoxsOwnGadgetTakesTheWholeBoxAndItsCellsTheInside) {
    GuiContext* context = guiContextCreate();
    Gadget* frame = gadgetNew(context, 0, 0, 200, 10);  // asks for more than its cells
    Layout group = layoutColumn(0, 5);
    group.gadget = frame;
    group.paddingTop = 20;
    layoutAdd(group, space(30, 10));
    Layout outer = layoutRow();
    layoutAdd(outer, group);
    // a box's own gadget asks for nothing: 5 + 30 + 5 by 20 + 10 + 5
    EXPECT_EQ(layoutNaturalSize(outer).width, 40);
    EXPECT_EQ(layoutNaturalSize(outer).height, 35);
    const std::vector<LayoutRect> rects = layoutCompute(outer, 10, 10, 100, 100);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ((Rect{rects[1].x, rects[1].y, rects[1].width, rects[1].height}),
              (Rect{10, 10, 40, 100}));
    EXPECT_EQ((Rect{rects[2].x, rects[2].y, rects[2].width, rects[2].height}),
              (Rect{15, 30, 30, 10}));
    gadgetFree(frame);
    guiContextFree(context);
}

// --- Bad input -------------------------------------------------------------------------------

TEST(Layout, BadInputGetsTheStatedResult) {
    constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
    {
        SCOPED_TRACE("negative box, padding, spacing, stretch and space");
        Layout row = layoutRow(-5, -3);
        layoutAdd(row, space(-10, -10), -4);
        layoutAdd(row, space(10, 10), 1);
        EXPECT_EQ(cellRects(row, 7, 8, -100, -1), (std::vector<Rect>{{7, 8, 0, 0}, {7, 8, 0, 0}}));
        EXPECT_EQ(cellRects(row, 0, 0, 30, 10), (std::vector<Rect>{{0, 0, 0, 10}, {0, 0, 30, 10}}));
    }
    {
        SCOPED_TRACE("a box whose far edge would pass 32 bits ends at INT32_MAX");
        Layout row = layoutRow();
        layoutAdd(row, space(10, 10), 1);
        EXPECT_EQ(cellRects(row, MOST - 4, MOST - 1, 1000, 1000)[0],
                  (Rect{MOST - 4, MOST - 1, 4, 1}));
        row.paddingLeft = 10;
        EXPECT_EQ(cellRects(row, MOST - 4, MOST - 1, 1000, 1000)[0], (Rect{MOST, MOST - 1, 0, 1}));
    }
    {
        SCOPED_TRACE("grid cells off the grid or on a taken place get no room");
        Layout grid = layoutGrid(0, 1);
        layoutAddAt(grid, space(10, 10), 0, 0, 2, 2);
        layoutAddAt(grid, space(10, 10), 1, 1);                            // on the first's place
        layoutAddAt(grid, space(10, 10), -1, 0);                           // negative
        layoutAddAt(grid, space(10, 10), 2, 0, 0, 1);                      // no span
        layoutAddAt(grid, space(10, 10), LAYOUT_GRID_LIMIT - 1, 0, 2, 1);  // past the limit
        layoutAddAt(grid, space(10, 10), 2, 0);                            // beside: fine
        const std::vector<Rect> got = cellRects(grid, 50, 60, 100, 100);
        for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(got[i], (Rect{50, 60, 0, 0})) << i;
        EXPECT_GT(got[0].width, 0);
        EXPECT_EQ(got[5].x, got[0].x + got[0].width);
    }
}

TEST(Layout, NestsToAnyDepth) {
    // a hundred thousand columns one in another, a space at the bottom
    Layout layout = space(7, 9);
    for (int i = 0; i < 100000; ++i) {
        Layout outer = layoutColumn(0, i % 2);
        outer.cells.push_back(std::move(layout));
        layout = std::move(outer);
    }
    EXPECT_EQ(layoutNaturalSize(layout).width, 7 + 100000);
    const std::vector<LayoutRect> rects = layoutCompute(layout, 0, 0, 200000, 200000);
    ASSERT_EQ(rects.size(), 100001u);
    EXPECT_EQ(rects.back().x, 50000);
    EXPECT_EQ(rects.back().width, 200000 - 100000);
    // freed when the test ends, level by level, without going as deep
}

// --- Properties of every layout --------------------------------------------------------------

// Random layouts of every kind of cell, nested up to four deep, with some bad input in them.
class LayoutProperties : public ::testing::Test {
protected:
    void TearDown() override {
        for (Gadget* g : gadgets) gadgetFree(g);
        guiContextFree(context);
    }

    int32_t pick(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }

    Layout leaf() {
        if (pick(0, 2) == 0) return layoutSpace(pick(-2, 40), pick(-2, 30));
        Gadget* g = gadgetNew(context, 0, 0, pick(0, 60), pick(0, 30));
        gadgets.push_back(g);
        Layout cell = layoutGadget(g, pick(0, 4), pick(0, 4));
        if (pick(0, 4) == 0) cell.width = pick(1, 50);
        return cell;
    }

    Layout make(int32_t depth) {
        if (depth == 0 || pick(0, 3) == 0) return leaf();
        Layout box = pick(0, 2) == 0   ? layoutRow(pick(-1, 6), pick(-1, 6))
                     : pick(0, 1) == 0 ? layoutColumn(pick(-1, 6), pick(-1, 6))
                                       : layoutGrid(pick(-1, 6), pick(-1, 6));
        box.paddingTop = pick(0, 20);
        box.alignX = pick(0, 3);
        box.alignY = pick(0, 3);
        const int32_t count = pick(0, 5);
        for (int32_t i = 0; i < count; ++i) {
            if (box.kind == LAYOUT_GRID) {
                layoutAddAt(box, make(depth - 1), pick(-1, 3), pick(-1, 3), pick(0, 3), pick(1, 2));
            } else {
                layoutAdd(box, make(depth - 1), pick(-1, 3));
            }
        }
        if (box.kind == LAYOUT_GRID) {
            for (int32_t i = 0; i < 4; ++i) box.columnStretch.push_back(pick(-1, 2));
            for (int32_t i = 0; i < 2; ++i) box.rowStretch.push_back(pick(0, 2));
        }
        return box;
    }

    // Whether each cell of a grid gets room, by the header's rule, worked out apart.
    static std::vector<bool> placedCells(const Layout& grid) {
        std::vector<bool> placed;
        std::set<std::pair<int32_t, int32_t>> taken;
        for (const Layout& c : grid.cells) {
            bool ok = c.column >= 0 && c.row >= 0 && c.columnSpan >= 1 && c.rowSpan >= 1 &&
                      int64_t{c.column} + c.columnSpan <= LAYOUT_GRID_LIMIT &&
                      int64_t{c.row} + c.rowSpan <= LAYOUT_GRID_LIMIT;
            for (int32_t r = c.row; ok && r < c.row + c.rowSpan; ++r)
                for (int32_t k = c.column; ok && k < c.column + c.columnSpan; ++k)
                    ok = !taken.count({k, r});
            for (int32_t r = c.row; ok && r < c.row + c.rowSpan; ++r)
                for (int32_t k = c.column; k < c.column + c.columnSpan; ++k) taken.insert({k, r});
            placed.push_back(ok);
        }
        return placed;
    }

    static bool empty(const LayoutRect& r) { return r.width <= 0 || r.height <= 0; }
    static bool inside(const LayoutRect& a, const LayoutRect& box) {
        return empty(a) || (a.x >= box.x && a.y >= box.y &&
                            int64_t{a.x} + a.width <= int64_t{box.x} + box.width &&
                            int64_t{a.y} + a.height <= int64_t{box.y} + box.height);
    }
    static bool overlap(const LayoutRect& a, const LayoutRect& b) {
        return !empty(a) && !empty(b) && a.x < int64_t{b.x} + b.width &&
               b.x < int64_t{a.x} + a.width && a.y < int64_t{b.y} + b.height &&
               b.y < int64_t{a.y} + a.height;
    }

    // The properties for the box at `at` and, below it, for all it holds.
    void check(const Layout& box, const std::map<const Layout*, LayoutRect>& at, bool room) {
        const LayoutRect& r = at.at(&box);
        const GadgetSize natural = layoutNaturalSize(box);
        if (room) {
            const bool fillX = box.alignX < ALIGN_START || box.alignX > ALIGN_END;
            const bool fillY = box.alignY < ALIGN_START || box.alignY > ALIGN_END;
            EXPECT_TRUE(fillX ? r.width >= natural.width : r.width == natural.width)
                << r.width << " for " << natural.width;
            EXPECT_TRUE(fillY ? r.height >= natural.height : r.height == natural.height)
                << r.height << " for " << natural.height;
        }
        if (box.kind < LAYOUT_ROW || box.kind > LAYOUT_GRID) return;
        const std::vector<bool> placed =
            box.kind == LAYOUT_GRID ? placedCells(box) : std::vector<bool>(box.cells.size(), true);
        for (size_t i = 0; i < box.cells.size(); ++i) {
            const LayoutRect& a = at.at(&box.cells[i]);
            EXPECT_TRUE(inside(a, r)) << "cell " << i;
            for (size_t k = i + 1; k < box.cells.size(); ++k) {
                EXPECT_FALSE(overlap(a, at.at(&box.cells[k]))) << "cells " << i << " and " << k;
            }
            if (!placed[i]) {
                EXPECT_TRUE(empty(a)) << "cell " << i << " has no place";
                continue;
            }
            check(box.cells[i], at, room);
        }
    }

    std::mt19937 random{20};
    GuiContext* context = guiContextCreate();
    std::vector<Gadget*> gadgets;
};

TEST_F(LayoutProperties, HoldForRandomLayoutsInRandomBoxes) {
    for (int32_t round = 0; round < 400; ++round) {
        const Layout layout = make(4);
        const GadgetSize natural = layoutNaturalSize(layout);
        const bool room = pick(0, 1) == 0;
        const int32_t w = room ? natural.width + pick(0, 100) : pick(-5, natural.width);
        const int32_t h = room ? natural.height + pick(0, 100) : pick(-5, natural.height);
        const int32_t x = pick(-50, 50), y = pick(-50, 50);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(w) + " x " +
                     std::to_string(h));
        const std::vector<LayoutRect> rects = layoutCompute(layout, x, y, w, h);
        std::map<const Layout*, LayoutRect> at;
        for (const LayoutRect& r : rects) at[r.cell] = r;
        const LayoutRect whole = {&layout, x, y, std::max(w, 0), std::max(h, 0)};
        EXPECT_EQ(rects[0].width, whole.width);
        EXPECT_EQ(rects[0].height, whole.height);
        // every cell inside the box given
        for (const LayoutRect& r : rects) EXPECT_TRUE(inside(r, whole));
        // the root fills the box given, so only the natural size of the cells is checked there
        Layout filling = layout;
        filling.alignX = filling.alignY = ALIGN_FILL;
        std::map<const Layout*, LayoutRect> filled;
        const std::vector<LayoutRect> again = layoutCompute(filling, x, y, w, h);
        for (const LayoutRect& r : again) filled[r.cell] = r;
        check(filling, filled, room);
        // the same input, the same rectangles: twice, and for a copy
        ASSERT_EQ(again.size(), rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ((Rect{again[i].x, again[i].y, again[i].width, again[i].height}),
                      (Rect{rects[i].x, rects[i].y, rects[i].width, rects[i].height}));
        }
    }
}

}  // namespace
