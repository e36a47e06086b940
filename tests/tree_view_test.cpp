// Tree views: the picture against the header's formula, opening and closing by the mark, the
// keys and a double click, what the program is asked and when, the selection as rows come and
// go, reloading, and a program whose nodes vanish.
#include <bevel/widgets/tree_view.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/widgets/scroll_bar.h>
#include "kit/draws.h"
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
constexpr int32_t X = 40, Y = 40, WIDTH = 300, HEIGHT = 200;
// At fontHeight 16: rows 18 high from (41, 41), 283 wide, 198 high: 11 rows in view.
constexpr int32_t IX = 41, IY = 41, IW = 283, IH = 198, ROWS_IN_VIEW = 11;

// The program's hierarchy: each node's caption and children; what it was asked.
struct Nodes {
    std::map<TreeNodeId, std::string> captions;
    std::map<TreeNodeId, std::vector<TreeNodeId>> children;
    std::vector<TreeNodeId> asked;  // the nodes whose children were asked for, in turn
};

void childrenOf(void* data, TreeNodeId node, std::vector<TreeChild>& out) {
    Nodes* nodes = static_cast<Nodes*>(data);
    nodes->asked.push_back(node);
    for (TreeNodeId child : nodes->children[node])
        out.push_back({child, nodes->children.count(child) ? 1 : 0});
}

const char* captionOf(void* data, TreeNodeId node) {
    const Nodes* nodes = static_cast<const Nodes*>(data);
    auto found = nodes->captions.find(node);
    return found == nodes->captions.end() ? nullptr : found->second.c_str();
}

// /, with usr (bin, share (doc, man)), etc and home (ann, bob); tmp has children declared but
// none in the end.
Nodes folders() {
    Nodes n;
    n.captions = {{1, "usr"}, {2, "etc"}, {3, "home"}, {4, "bin"}, {5, "share"},
                  {6, "doc"}, {7, "man"}, {8, "ann"},  {9, "bob"}, {10, "tmp"}};
    n.children = {{TREE_VIEW_TOP, {1, 2, 3, 10}}, {1, {4, 5}}, {5, {6, 7}}, {3, {8, 9}}, {10, {}}};
    return n;
}

// A row as the test expects it drawn.
struct Shown {
    std::string caption;
    int32_t depth;
    bool mark, open;
};

void expectedTree(const std::vector<Shown>& rows, int32_t top, int32_t selected, bool focused) {
    drawFrame(X, Y, WIDTH - 15, HEIGHT, 1);
    drawFilledBox(IX, IY, IW, IH, WHITE);
    for (int32_t i = 0; i < ROWS_IN_VIEW && top + i < static_cast<int32_t>(rows.size()); ++i) {
        const Shown& r = rows[static_cast<size_t>(top + i)];
        const int32_t ry = IY + 18 * i, mx = IX + 4 + 16 * r.depth, my = ry + 4;
        const bool lit = top + i == selected;
        if (lit) drawFilledBox(IX, ry, IW, 18, SELECTION);
        if (r.mark) {
            drawFrame(mx, my, 9, 9, 0);
            drawFilledBox(mx + 1, my + 1, 7, 7, WHITE);
            drawLine(mx + 2, my + 4, mx + 6, my + 4, TEXT);
            if (!r.open) drawLine(mx + 4, my + 2, mx + 4, my + 6, TEXT);
        }
        const int32_t fits = std::max(IX + IW - 2 - (mx + 14), 0) / 8;
        drawText(mx + 14, ry + 1, r.caption.substr(0, static_cast<size_t>(fits)),
                 lit ? WHITE : TEXT);
    }
    if (focused) {
        if (selected < 0) expectedFocusMark(IX, IY, IW, IH);
        else if (selected >= top && selected < top + ROWS_IN_VIEW)
            expectedFocusMark(IX, IY + 18 * (selected - top), IW, 18);
    }
}

Gadget frameOf(const Gadget* tree) {
    Gadget box;
    box.x = tree->x;
    box.y = tree->y;
    box.width = tree->width - 15;
    box.height = tree->height;
    return box;
}

class TreeViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        nodes = folders();
        tree = treeViewCreate(root, X, Y, WIDTH, HEIGHT, childrenOf, captionOf, &nodes);
        ASSERT_NE(tree, nullptr);
        gadgetActivate(tree);
    }
    ::testing::AssertionResult shows(const std::vector<Shown>& rows, int32_t top, int32_t selected,
                                     bool focused) {
        const Gadget box = frameOf(tree);
        return looksLike(
            &box, [&] { expectedTree(rows, top, selected, focused); }, PAPER);
    }
    // The rows as the tree holds them: caption, depth, mark, open.
    std::vector<Shown> held() const {
        std::vector<Shown> out;
        for (int32_t r = 0; r < treeViewRowCount(tree); ++r) {
            const char* caption = captionOf(const_cast<Nodes*>(&nodes), treeViewRowNode(tree, r));
            out.push_back({caption ? caption : "", treeViewRowDepth(tree, r),
                           treeViewRowHasChildren(tree, r), treeViewRowIsOpen(tree, r)});
        }
        return out;
    }
    std::string outline() const {
        std::string out;
        for (const Shown& r : held())
            out += std::string(static_cast<size_t>(2 * r.depth), ' ') +
                   (r.mark ? (r.open ? "-" : "+") : " ") + r.caption + "\n";
        return out;
    }
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == tree;
    }
    bool clickAt(int32_t x, int32_t y) {
        const bool pressed = at(x, y, MOUSE_LEFT);
        return at(x, y, 0) || pressed;
    }
    static int32_t rowY(int32_t shown) { return IY + 18 * shown + 9; }
    static int32_t markX(int32_t depth) { return IX + 4 + 16 * depth + 4; }

    Nodes nodes;
    Gadget* tree = nullptr;
};

}  // namespace

TEST_F(TreeViewTest, TheTopNodesAreAskedForAtOnceAndDrawnAsTheHeaderSays) {
    EXPECT_EQ(nodes.asked, (std::vector<TreeNodeId>{TREE_VIEW_TOP}));
    EXPECT_EQ(outline(), "+usr\n etc\n+home\n+tmp\n");
    EXPECT_TRUE(shows(held(), 0, TREE_VIEW_NONE, false));
    EXPECT_EQ(tree->children[TREE_VIEW_BAR]->x, X + WIDTH - 15);
    EXPECT_EQ(treeViewRowsInView(tree), ROWS_IN_VIEW);
    // disabled and hidden
    gadgetDisable(tree);
    const Gadget box = frameOf(tree);
    EXPECT_TRUE(looksLike(
        &box, [&] { expectedTree(held(), 0, TREE_VIEW_NONE, false); }, PAPER, true));
    gadgetHide(tree);
    EXPECT_TRUE(boxIs(tree, PAPER));
}

// A press on a mark opens or closes its node, asking the program only for a node it opens.
TEST_F(TreeViewTest, TheMarkOpensAndClosesAndTheProgramIsAskedOnlyThen) {
    struct Step {
        const char* what;
        int32_t x, shown;
        bool reported;
        int32_t change;
        const char* outline;
        int32_t selected;
    } steps[] = {
        {"usr's mark", markX(0), 0, true, TREE_CHANGE_OPENED,
         "-usr\n   bin\n  +share\n etc\n+home\n+tmp\n", TREE_VIEW_NONE},
        {"share's mark", markX(1), 2, true, TREE_CHANGE_OPENED,
         "-usr\n   bin\n  -share\n     doc\n     man\n etc\n+home\n+tmp\n", TREE_VIEW_NONE},
        {"a row: selected", 200, 3, true, TREE_CHANGE_SELECTION,
         "-usr\n   bin\n  -share\n     doc\n     man\n etc\n+home\n+tmp\n", 3},
        {"usr closed: the selection goes up to it", markX(0), 0, true, TREE_CHANGE_CLOSED,
         "+usr\n etc\n+home\n+tmp\n", 0},
        {"tmp has no children after all: its mark goes", markX(0), 3, true, TREE_CHANGE_OPENED,
         "+usr\n etc\n+home\n tmp\n", 0},
        {"a mark that is no more: the row is selected", markX(0), 3, true, TREE_CHANGE_SELECTION,
         "+usr\n etc\n+home\n tmp\n", 3},
        {"below the rows: nothing", 200, 9, false, TREE_CHANGE_SELECTION,
         "+usr\n etc\n+home\n tmp\n", 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(clickAt(s.x, rowY(s.shown)), s.reported);
        EXPECT_EQ(treeViewGetChange(tree), s.change);
        EXPECT_EQ(outline(), s.outline);
        EXPECT_EQ(treeViewGetSelection(tree), s.selected);
        EXPECT_TRUE(shows(held(), 0, s.selected, true));
    }
    EXPECT_EQ(nodes.asked, (std::vector<TreeNodeId>{TREE_VIEW_TOP, 1, 5, 10}));
    EXPECT_EQ(treeViewGetChangedNode(tree), 10u);
}

TEST_F(TreeViewTest, TheKeysMoveOpenAndCloseAsAnOutlineDoes) {
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, tree));
    struct Step {
        const char* what;
        std::string key;
        int32_t change;  // TREE_CHANGE_NONE: not reported
        int32_t selected;
        const char* outline;
    } steps[] = {
        {"Down from none: the first", DOWN_KEY, TREE_CHANGE_SELECTION, 0,
         "+usr\n etc\n+home\n+tmp\n"},
        {"Right opens usr", RIGHT_KEY, TREE_CHANGE_OPENED, 0,
         "-usr\n   bin\n  +share\n etc\n+home\n+tmp\n"},
        {"Right again: its first child", RIGHT_KEY, TREE_CHANGE_SELECTION, 1,
         "-usr\n   bin\n  +share\n etc\n+home\n+tmp\n"},
        {"Right on bin, a leaf: nothing", RIGHT_KEY, TREE_CHANGE_NONE, 1,
         "-usr\n   bin\n  +share\n etc\n+home\n+tmp\n"},
        {"Down", DOWN_KEY, TREE_CHANGE_SELECTION, 2, "-usr\n   bin\n  +share\n etc\n+home\n+tmp\n"},
        {"Left on a closed node: its parent", LEFT_KEY, TREE_CHANGE_SELECTION, 0,
         "-usr\n   bin\n  +share\n etc\n+home\n+tmp\n"},
        {"Left on an open one closes it", LEFT_KEY, TREE_CHANGE_CLOSED, 0,
         "+usr\n etc\n+home\n+tmp\n"},
        {"Left on a top node: nothing", LEFT_KEY, TREE_CHANGE_NONE, 0, "+usr\n etc\n+home\n+tmp\n"},
        {"End", END_KEY, TREE_CHANGE_SELECTION, 3, "+usr\n etc\n+home\n+tmp\n"},
        {"Up", UP_KEY, TREE_CHANGE_SELECTION, 2, "+usr\n etc\n+home\n+tmp\n"},
        {"Enter", ENTER_KEY, TREE_CHANGE_ACTIVATE, 2, "+usr\n etc\n+home\n+tmp\n"},
        {"Home", HOME_KEY, TREE_CHANGE_SELECTION, 0, "+usr\n etc\n+home\n+tmp\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(at(600, 500, 0, s.key), s.change != TREE_CHANGE_NONE);
        if (s.change != TREE_CHANGE_NONE) {
            EXPECT_EQ(treeViewGetChange(tree), s.change);
        }
        EXPECT_EQ(treeViewGetSelection(tree), s.selected);
        EXPECT_EQ(outline(), s.outline);
        EXPECT_TRUE(shows(held(), 0, s.selected, true));
    }
}

TEST_F(TreeViewTest, ADoubleClickInDesktopModeOpensAndClosesTheRow) {
    guiSetDesktopMode(root, 1);
    EXPECT_TRUE(clickAt(200, rowY(2)));  // home selected
    EXPECT_TRUE(clickAt(200, rowY(2)));  // and at once again: opened
    EXPECT_EQ(treeViewGetChange(tree), TREE_CHANGE_OPENED);
    EXPECT_EQ(outline(), "+usr\n etc\n-home\n   ann\n   bob\n+tmp\n");
    EXPECT_FALSE(clickAt(200, rowY(2)));  // a third click begins again
    EXPECT_TRUE(clickAt(200, rowY(2)));
    EXPECT_EQ(treeViewGetChange(tree), TREE_CHANGE_CLOSED);
    EXPECT_FALSE(clickAt(200, rowY(2)));
    sleepMs(500);
    EXPECT_FALSE(clickAt(200, rowY(2)));  // too late to pair with the one before
    EXPECT_TRUE(clickAt(200, rowY(2)));   // but in time for this one
    EXPECT_EQ(treeViewGetChange(tree), TREE_CHANGE_OPENED);
}

// The selection stays on its node as rows above it open and close; reloading asks again.
TEST_F(TreeViewTest, TheSelectionFollowsItsNodeAndAReloadAsksAgain) {
    treeViewOpen(tree, 2);               // home
    treeViewSelect(tree, 4);             // bob
    EXPECT_TRUE(treeViewOpen(tree, 0));  // usr opens above it
    EXPECT_EQ(treeViewRowNode(tree, treeViewGetSelection(tree)), 9u);
    EXPECT_TRUE(treeViewClose(tree, 0));
    EXPECT_EQ(treeViewRowNode(tree, treeViewGetSelection(tree)), 9u);
    EXPECT_FALSE(treeViewOpen(tree, 1));   // etc has no mark
    EXPECT_FALSE(treeViewClose(tree, 1));  // nor is it open
    EXPECT_FALSE(treeViewOpen(tree, 99));
    EXPECT_EQ(treeViewParentRow(tree, 4), 2);
    EXPECT_EQ(treeViewParentRow(tree, 2), TREE_VIEW_NONE);
    EXPECT_EQ(treeViewFindRow(tree, 9), 4);
    // a new folder in home, and ann gone: the reload shows it, the selection stays on bob
    nodes.children[3] = {9, 11};
    nodes.captions[11] = "cat";
    EXPECT_TRUE(treeViewReload(tree, 2));
    EXPECT_EQ(outline(), "+usr\n etc\n-home\n   bob\n   cat\n+tmp\n");
    EXPECT_EQ(treeViewRowNode(tree, treeViewGetSelection(tree)), 9u);
    EXPECT_EQ(treeViewGetChangedNode(tree), 1u);  // a reload is no one's open or close
    // bob gone too: the selection goes to home
    nodes.children[3] = {11};
    EXPECT_TRUE(treeViewReload(tree, 2));
    EXPECT_EQ(treeViewGetSelection(tree), 2);
    EXPECT_TRUE(treeViewReload(tree, 0));  // closed: nothing to ask
    EXPECT_TRUE(shows(held(), 0, 2, false));
}

// Nodes the program reported and then lost: their captions are drawn empty, and opening one
// that has nothing left shows it as a leaf.
TEST_F(TreeViewTest, NodesThatVanishDrawEmptyAndOpenToNothing) {
    treeViewOpen(tree, 0);  // usr: bin, share
    nodes.captions.erase(5);
    nodes.children.erase(5);
    gadgetNotifyChange(tree);
    EXPECT_EQ(outline(), "-usr\n   bin\n  +\n etc\n+home\n+tmp\n");
    EXPECT_TRUE(shows(held(), 0, TREE_VIEW_NONE, false));
    EXPECT_TRUE(clickAt(markX(1), rowY(2)));
    EXPECT_EQ(outline(), "-usr\n   bin\n   \n etc\n+home\n+tmp\n");
    // a program that reports the top's name as a child: left out
    nodes.children[2] = {TREE_VIEW_TOP, 4};
    nodes.captions[2] = "etc";
    Gadget* other = treeViewCreate(root, 400, 40, 200, 200, childrenOf, captionOf, &nodes);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(treeViewOpen(other, 1));  // etc: bin alone
    EXPECT_EQ(treeViewRowCount(other), 5);
    EXPECT_EQ(treeViewRowNode(other, 2), 4u);
    // no functions at all: an empty tree
    Gadget* bare = treeViewCreate(root, 400, 300, 200, 200, nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(treeViewRowCount(bare), 0);
    gadgetActivate(bare);
    ASSERT_TRUE(guiFocus(root, bare));
    headlessPushKey(DOWN_KEY);
    pass(600, 500, 0);
    EXPECT_EQ(treeViewGetSelection(bare), TREE_VIEW_NONE);
}

// 100,000 open rows: the keys, the wheel and closing the node that holds them look at the rows
// in view and move the rows once. (bench/tree_view_bench times them.)
TEST_F(TreeViewTest, ManyRowsScrollAndCloseWithTheSelectionKept) {
    for (TreeNodeId i = 0; i < 100'000; ++i) nodes.children[2].push_back(1000 + i);
    gadgetHide(tree);
    tree = treeViewCreate(root, X, Y, WIDTH, HEIGHT, childrenOf, captionOf, &nodes);
    ASSERT_NE(tree, nullptr);
    gadgetActivate(tree);
    ASSERT_TRUE(treeViewOpen(tree, 1));  // etc, with 100,000 children
    EXPECT_EQ(treeViewRowCount(tree), 100'004);
    // the bar's up arrow back to the value it last read, after a setter: unreported by the
    // bar, followed by the tree
    const Gadget* bar = tree->children[TREE_VIEW_BAR];
    clickAt(bar->x + 7, bar->y + bar->height - 8);
    EXPECT_EQ(treeViewGetTopRow(tree), 1);
    treeViewSetTopRow(tree, 2);
    clickAt(bar->x + 7, bar->y + 8);
    EXPECT_EQ(treeViewGetTopRow(tree), 1);
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, tree));
    at(600, 500, 0, END_KEY);
    EXPECT_EQ(treeViewGetSelection(tree), 100'003);  // tmp
    EXPECT_EQ(treeViewGetTopRow(tree), 100'004 - ROWS_IN_VIEW);
    at(600, 500, 0, UP_KEY);    // home
    at(600, 500, 0, UP_KEY);    // the last of etc's children
    at(600, 500, 0, LEFT_KEY);  // from there to etc
    EXPECT_EQ(treeViewGetSelection(tree), 1);
    EXPECT_EQ(treeViewGetTopRow(tree), 1);
    EXPECT_EQ(scrollBarGetValue(tree->children[TREE_VIEW_BAR]), 1);
    at(600, 500, 0, LEFT_KEY);  // closed
    EXPECT_EQ(treeViewRowCount(tree), 4);
    EXPECT_EQ(treeViewGetTopRow(tree), 0);
}

TEST_F(TreeViewTest, EachEventDrawsTheTreeOnce) {
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, tree));
    drawWatch(tree);
    struct Step {
        const char* what;
        int32_t x, y, buttons;
        std::string key;
        int draws;
    } steps[] = {
        {"a key that moves", 600, 500, 0, DOWN_KEY, 1},
        {"Right that opens", 600, 500, 0, RIGHT_KEY, 1},
        {"a key that moves nothing", 600, 500, 0, "x", 0},
        {"a press on a mark", markX(0), rowY(0), MOUSE_LEFT, "", 1},
        {"released", markX(0), rowY(0), 0, "", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        drawCountReset();
        at(s.x, s.y, s.buttons, s.key);
        EXPECT_EQ(drawCount(tree), s.draws);
    }
    drawWatchEnd();
}
