// The tree view's steps with 100,000 open rows beside the same steps with 100: each is one event
// through the poll as a user makes it, the tree drawn again as the event asks, on the headless
// display. The rows are one folder's 100,000 children (or 100) under the first of two top nodes;
// the target is 1 ms a step at 100,000 rows.
//   a scroll step     Down with the selection on the last row in view: the tree scrolls a row
//   a page            Page Down, and back with Page Up
//   open and close    a press on the mark of a node of five children in the middle, twice
//   up to the parent  Left on the last child: the parent found and scrolled to, then End back
//   the wheel         three rows a step, down and back

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/tree_view.h>

using namespace bevel;

namespace {

// Nodes numbered from 1: 1 is the big folder, 2 a file after it; the folder's children are
// 100 .. 100 + count - 1, of which every thousandth has five children of its own.
struct Folder {
    int64_t count;
};

void children(void* data, TreeNodeId node, std::vector<TreeChild>& out) {
    const Folder* folder = static_cast<const Folder*>(data);
    if (node == TREE_VIEW_TOP) {
        out.push_back({1, 1});
        out.push_back({2, 0});
    } else if (node == 1) {
        for (int64_t i = 0; i < folder->count; ++i)
            out.push_back({static_cast<TreeNodeId>(100 + i), i % 1000 == 0 ? 1 : 0});
    } else if (node >= 100 && node < 1'000'000) {
        for (int i = 0; i < 5; ++i) out.push_back({node * 10 + i + 10'000'000, 0});
    }
}

const char* caption(void*, TreeNodeId node) {
    static std::string text;
    text = "node " + std::to_string(node);
    return text.c_str();
}

struct Fixture {
    explicit Fixture(int64_t rows) : folder{rows} {
        headlessUse();
        screenOpen(800, 600, 32);
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        themeInit(1);
        root = guiContextCreate();
        guiSetDesktopMode(root, 1);
        tree = treeViewCreate(root, 10, 10, 400, 580, children, caption, &folder);
        treeViewOpen(tree, 0);
        gadgetActivate(tree);
        guiFocus(root, tree);
    }
    ~Fixture() {
        guiSetDesktopMode(root, 0);
        guiContextFree(root);
        screenClose();
    }
    void key(int32_t scan) {
        headlessPushKey(keyExtendedBytes(scan));
        guiPoll(root, -1, 0);
    }
    void pass(int32_t x, int32_t y, int32_t buttons) {
        headlessSetMouse(x, y, buttons);
        guiPoll(root, -1, 0);
    }
    Folder folder;
    GuiContext* root;
    Gadget* tree;
};

void BM_TreeScrollStep(benchmark::State& state) {
    Fixture f(state.range(0));
    treeViewSelect(f.tree, treeViewRowsInView(f.tree) - 1);
    for (auto _ : state) {
        f.key(SCAN_DOWN);
        if (treeViewGetSelection(f.tree) == treeViewRowCount(f.tree) - 1) {
            state.PauseTiming();
            treeViewSelect(f.tree, treeViewRowsInView(f.tree) - 1);
            treeViewSetTopRow(f.tree, 0);
            state.ResumeTiming();
        }
    }
}

void BM_TreePage(benchmark::State& state) {
    Fixture f(state.range(0));
    treeViewSelect(f.tree, 0);
    for (auto _ : state) {
        f.key(SCAN_PAGE_DOWN);
        f.key(SCAN_PAGE_UP);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

// A node with five children in the middle of the rows, at the top of the view: its mark is
// pressed, opening it, and pressed again, closing it.
void BM_TreeOpenAndClose(benchmark::State& state) {
    Fixture f(state.range(0));
    const int32_t middle = 1 + static_cast<int32_t>(state.range(0) / 2000) * 1000;  // a mark
    treeViewSetTopRow(f.tree, middle);
    const int32_t markX = 10 + 1 + 4 + 16 + 4, rowY = 10 + 1 + 9;
    for (auto _ : state) {
        f.pass(markX, rowY, MOUSE_LEFT);
        f.pass(markX, rowY, 0);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TreeUpToTheParent(benchmark::State& state) {
    Fixture f(state.range(0));
    for (auto _ : state) {
        f.key(SCAN_END);
        f.key(SCAN_UP);  // the last child
        f.key(SCAN_LEFT);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}

void BM_TreeWheel(benchmark::State& state) {
    Fixture f(state.range(0));
    headlessSetMouse(200, 300, 0);
    guiPoll(f.root, -1, 0);
    int32_t steps = -1;
    for (auto _ : state) {
        headlessTurnWheel(steps);
        guiPoll(f.root, -1, 0);
        steps = -steps;
    }
}

}  // namespace

BENCHMARK(BM_TreeScrollStep)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreePage)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeOpenAndClose)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeUpToTheParent)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeWheel)->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
