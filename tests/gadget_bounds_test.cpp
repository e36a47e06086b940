// Moving and resizing gadgets: after gadgetSetBounds the whole screen is what it would be had
// the gadget been made at its new place and size, in every state; several gadgets moved at
// once keep each one's background right; natural sizes; sizes out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/group_box.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/progress_bar.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/radio_group.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/separator.h>
#include <bevel/widgets/slider.h>
#include <bevel/widgets/spin_box.h>
#include <bevel/widgets/switch.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/tree_view.h>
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

struct KindCase;

class GadgetBoundsTest : public WidgetTest {
protected:
    // Each kind of the list moved to another's box looks as the one made there; and each keeps
    // to a box smaller than anything it was made for (the tests below).
    void expectMovesLookAsMadeThere(const std::vector<KindCase>& kinds);
    void expectKeepToATinyBox(const std::vector<KindCase>& kinds);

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
        {10, 10, -5, 20, 0, 20},     {10, 10, 20, -1, 20, 0}, {10, 10, 0, 0, 0, 0},
        {MOST - 9, 5, 100, 4, 9, 4}, {5, MOST, 4, 100, 4, 0}, {-30, -40, 50, 60, 50, 60},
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

// --- Every kind of the toolkit ----------------------------------------------------------------

namespace {

using Make = std::function<Gadget*(GuiContext* context, int32_t x, int32_t y, bool second)>;

// One kind: how to make one at a first size and one at a second, and the pixels a box may have
// beyond the second's size that its formula gives to no cell (0 for a kind of any size).
struct KindCase {
    const char* kind;
    Make make;
    int32_t slackWidth = 0, slackHeight = 0;
};

Gadget* filled(Gadget* g, int32_t lines) {
    if (!g) return nullptr;
    for (int32_t i = 1; i <= lines; ++i) gadgetAppendLine(g, "entry " + std::to_string(i * 37));
    gadgetNotifyChange(g);
    return g;
}

// A table's cells and a tree's nodes: every one named by its place.
const char* numberedCell(void*, int32_t row, int32_t column) {
    static std::string text;
    text = std::to_string(row);  // appended, not summed: the Windows compiler misreads a sum
    text += ':';
    text += std::to_string(column);
    return text.c_str();
}
void threeChildren(void*, TreeNodeId node, std::vector<TreeChild>& children) {
    if (node >= 100) return;
    for (TreeNodeId i = 1; i <= 3; ++i) children.push_back({node * 10 + i, 1});
}
const char* nodeCaption(void*, TreeNodeId node) {
    static std::string text;
    text = "node " + std::to_string(node);
    return text.c_str();
}

std::vector<KindCase> everyKind() {
    return {
        {"arrow button", [](GuiContext* c, int32_t x, int32_t y,
                            bool) { return arrowButtonCreate(c, x, y, ARROW_RIGHT); }},
        {"small arrow button", [](GuiContext* c, int32_t x, int32_t y,
                                  bool) { return smallArrowButtonCreate(c, x, y, ARROW_DOWN); }},
        {"scroll track across",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return scrollTrackCreate(c, x, y, second ? 210 : 90, 1, 100, 30, 20, 0);
         }},
        {"scroll track down",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return scrollTrackCreate(c, x, y, second ? 150 : 60, 1, 100, 70, 10, 1);
         }},
        {"scroll bar across",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return scrollBarCreate(c, x, y, second ? 240 : 70, 1, 50, 20, 5, 0);
         }},
        {"scroll bar down",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return scrollBarCreate(c, x, y, second ? 180 : 40, 0, 9, 3, 2, 1);
         }},
        {"list view",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             Gadget* list = filled(listViewCreate(c, x, y, second ? 20 : 8, second ? 7 : 3), 12);
             if (list) {
                 listViewSetSelection(list, 4);
                 listViewSetTopLine(list, 3);
             }
             return list;
         },
         7, 15},
        {"scrolled list",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             Gadget* list =
                 filled(scrolledListCreate(c, x, y, second ? 16 : 6, second ? 9 : 3), 20);
             if (list) scrolledListSelect(list, 12);
             return list;
         },
         7, 15},
        {"edit view",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             Gadget* view =
                 filled(editViewCreate(c, x, y, second ? 30 : 10, second ? 6 : 2, CURSOR_BAR), 9);
             if (view) {
                 gadgetSetCursor(view, 5, 4);
                 editViewSetTopLine(view, 2);
                 gadgetSetPressed(view, 1);  // the cursor shows
             }
             return view;
         },
         7, 15},
        {"text field",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return textFieldCreate(c, x, y, second ? 24 : 5, "a text longer than the first box",
                                    FILTER_ANY, 1, 0);
         },
         7, 9},
        {"spin box",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return spinBoxCreate(c, x, y, second ? 7 : 2, -50, 5000, 1234);
         },
         7, 9},
        {"push button",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return pushButtonCreate(c, x, y, second ? 140 : 0, "Press me");
         }},
        {"check box", [](GuiContext* c, int32_t x, int32_t y,
                         bool) { return checkBoxCreate(c, x, y, "Ticked", 1); }},
        {"radio group",
         [](GuiContext* c, int32_t x, int32_t y, bool) {
             return radioGroupCreate(c, x, y, {"One", "Two", "Three"}, 2);
         }},
        {"label",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return labelCreate(c, x, y, second ? 180 : 40, "Centred words", LABEL_CENTRE, 1);
         }},
        {"group box",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return groupBoxCreate(c, x, y, second ? 220 : 60, second ? 130 : 40, "Group");
         }},
        {"separator across",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return separatorCreate(c, x, y, second ? 200 : 30, SEPARATOR_ETCHED);
         }},
        {"separator down",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return separatorCreate(c, x, y, second ? 120 : 30, SEPARATOR_DOWN);
         }},
        {"slider across",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return sliderCreate(c, x, y, second ? 230 : 50, 0, 100, 40, 1, 0);
         }},
        {"slider down",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return sliderCreate(c, x, y, second ? 140 : 30, -5, 5, 2, 1, 1);
         }},
        {"progress bar",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return progressBarCreate(c, x, y, second ? 210 : 30, 100, 45, 1);
         }},
    };
}

// Further kinds, in a list of its own so that neither list's test runs long under the
// sanitizers.
std::vector<KindCase> moreKinds() {
    return {
        {"switch",
         [](GuiContext* c, int32_t x, int32_t y, bool) { return switchCreate(c, x, y, "On", 1); }},
        {"table view",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             Gadget* table = tableViewCreate(c, x, y, second ? 260 : 80, second ? 170 : 70,
                                             numberedCell, nullptr);
             if (!table) return table;
             tableViewAddColumn(table, "Name", 90, TABLE_ALIGN_LEFT);
             tableViewAddColumn(table, "Size", 120, TABLE_ALIGN_RIGHT);
             tableViewSetRowCount(table, 40);
             tableViewSetSort(table, 1, TABLE_SORT_DESCENDING);
             tableViewSelect(table, 30);
             tableViewSetTopRow(table, 27);  // where either size would show it
             return table;
         }},
        {"drop-down list",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return dropDownCreate(c, x, y, second ? 20 : 4, 3, {"One", "Two", "Three"}, 2, 0,
                                   FILTER_ANY);
         },
         7, 9},
        {"editable drop-down list",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             return dropDownCreate(c, x, y, second ? 20 : 4, 3, {"10", "200"}, 1, 1,
                                   FILTER_INTEGER);
         },
         7, 9},
        {"tab view",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             Gadget* tabs = tabViewCreate(c, x, y, second ? 300 : 70, second ? 160 : 40);
             if (!tabs) return tabs;
             tabViewAddPage(tabs, "General");
             tabViewAddPage(tabs, "Sound");
             tabViewChoose(tabs, 1);
             return tabs;
         }},
        {"tree view",
         [](GuiContext* c, int32_t x, int32_t y, bool second) {
             Gadget* tree = treeViewCreate(c, x, y, second ? 200 : 60, second ? 150 : 50,
                                           threeChildren, nodeCaption, nullptr);
             if (!tree) return tree;
             treeViewOpen(tree, 1);
             treeViewOpen(tree, 3);
             treeViewSelect(tree, 6);
             treeViewSetTopRow(tree, 2);
             return tree;
         }},
    };
}

// The box of the second gadget of a case, made aside where it draws nothing.
GadgetSize secondSize(const KindCase& c) {
    GuiContext* aside = guiContextCreate();
    const Gadget* g = c.make(aside, 300, 200, true);
    const GadgetSize size = g ? GadgetSize{g->width, g->height} : GadgetSize{0, 0};
    guiContextFree(aside);
    return size;
}

}  // namespace

// Each kind made at one size and moved to another's box (and a little more, where its formula
// leaves pixels over) looks, the whole screen over, as the one made there, in every state.
void GadgetBoundsTest::expectMovesLookAsMadeThere(const std::vector<KindCase>& kinds) {
    void (*states[])(Gadget*) = {gadgetActivate, gadgetDisable, gadgetHide};
    for (const KindCase& c : kinds) {
        const GadgetSize to = secondSize(c);
        ASSERT_GT(to.width, 0) << c.kind;
        for (void (*state)(Gadget*) : states) {
            SCOPED_TRACE(std::string(c.kind) + (state == gadgetActivate  ? ", active"
                                                : state == gadgetDisable ? ", disabled"
                                                                         : ", hidden"));
            expectSameAsMadeThere([&](GuiContext* context, int32_t x,
                                      int32_t y) { return c.make(context, x, y, x == 300); },
                                  [&](Gadget* g) {
                                      gadgetSetBounds(g, 300, 200, to.width + c.slackWidth,
                                                      to.height + c.slackHeight);
                                      EXPECT_EQ(g->width, to.width);
                                      EXPECT_EQ(g->height, to.height);
                                  },
                                  state);
        }
    }
}

// In a box smaller than anything it was made for, down to none at all, a kind keeps to the box
// it was given: the old place shows what was under it, and nothing is drawn outside the box.
void GadgetBoundsTest::expectKeepToATinyBox(const std::vector<KindCase>& kinds) {
    struct Box {
        int32_t width, height;
    };
    const Box boxes[] = {{0, 0},  {1, 1},  {2, 3},  {5, 4}, {9, 9},
                         {17, 6}, {3, 30}, {40, 2}, {-7, 8}};
    for (const KindCase& c : kinds) {
        for (const Box& b : boxes) {
            SCOPED_TRACE(std::string(c.kind) + " in " + std::to_string(b.width) + " x " +
                         std::to_string(b.height));
            themeInit(1);
            stripes();
            const std::vector<Colour> before = screenPixels();
            GuiContext* context = guiContextCreate();
            Gadget* g = c.make(context, 40, 30, false);
            ASSERT_NE(g, nullptr);
            gadgetActivate(g);
            gadgetSetBounds(g, 300, 200, b.width, b.height);
            EXPECT_GE(g->x, 300);
            EXPECT_GE(g->y, 200);
            EXPECT_LE(g->width, std::max(b.width, 0));
            EXPECT_LE(g->height, std::max(b.height, 0));
            gadgetDisable(g);  // drawn again, faded
            gadgetActivate(g);
            const std::vector<Colour> after = screenPixels();
            // each row outside the box, whole or in the two parts left and right of it
            for (int32_t y = 0; y < 600; ++y) {
                const bool rowInBox = b.width > 0 && y >= 200 && y < 200 + b.height;
                const int32_t parts[2][2] = {{0, rowInBox ? 300 : 800},
                                             {rowInBox ? 300 + b.width : 800, 800}};
                int32_t drawnAt = -1;
                for (const auto& part : parts) {
                    const auto row = static_cast<std::ptrdiff_t>(y) * 800;
                    const auto first = after.begin() + row + part[0];
                    const auto last = after.begin() + row + part[1];
                    const auto differs = std::mismatch(first, last, before.begin() + row + part[0]);
                    if (differs.first != last) {
                        drawnAt = static_cast<int32_t>(differs.first - (after.begin() + row));
                        break;
                    }
                }
                if (drawnAt >= 0) {
                    ADD_FAILURE() << "drawn at (" << drawnAt << ", " << y << ")";
                    break;
                }
            }
            guiContextFree(context);
        }
    }
}

TEST_F(GadgetBoundsTest, EveryKindMovedLooksAsIfMadeThere) {
    expectMovesLookAsMadeThere(everyKind());
}
TEST_F(GadgetBoundsTest, MoreKindsMovedLookAsIfMadeThere) {
    expectMovesLookAsMadeThere(moreKinds());
}

TEST_F(GadgetBoundsTest, EveryKindKeepsToATinyBox) { expectKeepToATinyBox(everyKind()); }
TEST_F(GadgetBoundsTest, MoreKindsKeepToATinyBox) { expectKeepToATinyBox(moreKinds()); }

// What each kind asks a layout for: its size as made, or its caption's formula as it is now.
TEST_F(GadgetBoundsTest, EveryKindsNaturalSize) {
    struct Case {
        const char* kind;
        std::function<Gadget*(GuiContext*)> make;
        std::function<void(Gadget*)> change;  // after which the natural size is asked again
        GadgetSize want, wantAfter;
    };
    const Case cases[] = {
        {"push button, caption",
         [](GuiContext* c) { return pushButtonCreate(c, 0, 0, 0, "OK"); },
         [](Gadget* g) { gadgetSetCaption(g, "Longer caption"); },
         {40, 26},
         {136, 26}},
        {"push button, width asked",
         [](GuiContext* c) { return pushButtonCreate(c, 0, 0, 64, "OK"); },
         [](Gadget* g) { gadgetSetCaption(g, "Longer caption"); },
         {64, 26},
         {136, 26}},
        {"check box",
         [](GuiContext* c) { return checkBoxCreate(c, 0, 0, "Sound", 0); },
         [](Gadget* g) { gadgetSetCaption(g, "Sound and music"); },
         {60, 20},
         {140, 20}},
        {"label, own width",
         [](GuiContext* c) { return labelCreate(c, 0, 0, 0, "Name", LABEL_LEFT, 0); },
         [](Gadget* g) { gadgetSetCaption(g, "A longer name"); },
         {32, 16},
         {104, 16}},
        {"label, framed, width asked",
         [](GuiContext* c) { return labelCreate(c, 0, 0, 100, "Name", LABEL_LEFT, 1); },
         [](Gadget* g) { gadgetSetCaption(g, "A longer name"); },
         {100, 22},
         {100, 22}},
        {"list view",
         [](GuiContext* c) { return listViewCreate(c, 0, 0, 12, 6); },
         [](Gadget* g) { gadgetSetBounds(g, 5, 5, 300, 300); },
         {102, 102},
         {102, 102}},
        {"scrolled list, the bar's pixel below",
         [](GuiContext* c) { return scrolledListCreate(c, 0, 0, 18, 14); },
         [](Gadget* g) { gadgetSetBounds(g, 5, 5, 50, 50); },
         {165, 231},
         {165, 231}},
        {"text field",
         [](GuiContext* c) { return textFieldCreate(c, 0, 0, 20, "x", FILTER_ANY, 1, 0); },
         [](Gadget* g) { gadgetSetBounds(g, 5, 5, 40, 22); },
         {166, 22},
         {166, 22}},
        {"slider",
         [](GuiContext* c) { return sliderCreate(c, 0, 0, 178, 0, 10, 5, 1, 0); },
         [](Gadget* g) { gadgetSetBounds(g, 5, 5, 40, 20); },
         {178, 20},
         {178, 20}},
        {"scroll bar",
         [](GuiContext* c) { return scrollBarCreate(c, 0, 0, 100, 1, 9, 1, 1, 1); },
         [](Gadget* g) { gadgetSetBounds(g, 5, 5, 15, 400); },
         {15, 100},
         {15, 100}},
        {"radio group",
         [](GuiContext* c) {
             return radioGroupCreate(c, 0, 0, {"Small", "Large"}, 1);
         },
         [](Gadget*) {},
         {60, 40},
         {60, 40}},
        {"table view, its columns across and the height made at",
         [](GuiContext* c) {
             Gadget* table = tableViewCreate(c, 0, 0, 200, 120, numberedCell, nullptr);
             if (table) tableViewAddColumn(table, "Name", 150, TABLE_ALIGN_LEFT);
             return table;
         },
         [](Gadget* g) {
             tableViewAddColumn(g, "Size", 90, TABLE_ALIGN_RIGHT);
             gadgetSetBounds(g, 5, 5, 100, 300);
         },
         {167, 120},
         {257, 120}},
        {"table view, no columns",
         [](GuiContext* c) { return tableViewCreate(c, 0, 0, 10, 300, numberedCell, nullptr); },
         [](Gadget* g) { tableViewAddColumn(g, "N", 8, TABLE_ALIGN_LEFT); },
         {63, 300},
         {63, 300}},
        {"tree view",
         [](GuiContext* c) {
             return treeViewCreate(c, 0, 0, 140, 90, threeChildren, nodeCaption, nullptr);
         },
         [](Gadget* g) { gadgetSetBounds(g, 5, 5, 300, 40); },
         {140, 90},
         {140, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Gadget* g = c.make(root);
        ASSERT_NE(g, nullptr);
        GadgetSize got = gadgetNaturalSize(g);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        c.change(g);
        got = gadgetNaturalSize(g);
        EXPECT_EQ(got.width, c.wantAfter.width);
        EXPECT_EQ(got.height, c.wantAfter.height);
    }
}
