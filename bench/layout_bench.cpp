// The layout's cost for 1,000 cells, beside what it is bounded by:
//   layoutCompute of 1,000 cells (a column of 50 rows of 20, a grid of 40 x 25)
//       vs a loop that only writes 1,000 rectangles into a vector, the least any layout costs
//   layoutApply of the same 1,000 cells as gadgets (each moved, its 8 x 8 background saved,
//   drawn as one fill) vs gadgetSetBoundsList of the same moves without the layout

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/layout.h>

using namespace bevel;

namespace {

constexpr int32_t CELLS = 1000;

struct Screen {
    Screen() {
        headlessUse();
        screenOpen(800, 600, 32);
        context = guiContextCreate();
    }
    ~Screen() {
        guiContextFree(context);
        screenClose();
    }
    GuiContext* context;
};

void blockPicture(Gadget* g) {
    fillRect(g->x, g->y, g->x + g->width - 1, g->y + g->height - 1, 0xFF336699);
}

// 1,000 small gadgets, or null cells (spaces) when no context is given.
std::vector<Layout> cells(GuiContext* context) {
    std::vector<Layout> out;
    for (int32_t i = 0; i < CELLS; ++i) {
        if (!context) {
            out.push_back(layoutSpace(8 + i % 5, 8));
            continue;
        }
        Gadget* g = gadgetNew(context, 0, 0, 8 + i % 5, 8);
        gadgetRegister(g, blockPicture, nullptr, gadgetIgnore);
        gadgetActivate(g);
        out.push_back(layoutGadget(g));
    }
    return out;
}

Layout rowsOfCells(std::vector<Layout> leaves) {
    Layout column = layoutColumn(1, 2);
    for (int32_t r = 0; r < CELLS / 20; ++r) {
        Layout row = layoutRow(1);
        for (int32_t c = 0; c < 20; ++c) layoutAdd(row, leaves[r * 20 + c], c % 3 == 0 ? 1 : 0);
        layoutAdd(column, row, r % 2);
    }
    return column;
}

Layout gridOfCells(std::vector<Layout> leaves) {
    Layout grid = layoutGrid(1, 2);
    for (int32_t i = 0; i < CELLS; ++i) layoutAddAt(grid, leaves[i], i % 40, i / 40);
    grid.columnStretch.assign(40, 1);
    return grid;
}

void BM_LayoutComputeRows(benchmark::State& state) {
    const Layout layout = rowsOfCells(cells(nullptr));
    int32_t width = 700;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layoutCompute(layout, 0, 0, width, 580));
        width = width == 700 ? 760 : 700;  // a resize every time
    }
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_LayoutComputeRows);

void BM_LayoutComputeGrid(benchmark::State& state) {
    const Layout layout = gridOfCells(cells(nullptr));
    int32_t width = 700;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layoutCompute(layout, 0, 0, width, 580));
        width = width == 700 ? 760 : 700;
    }
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_LayoutComputeGrid);

// The floor: 1,000 rectangles written into a new vector, nothing computed.
void BM_RectanglesBaseline(benchmark::State& state) {
    const Layout leaf = layoutSpace(8, 8);
    for (auto _ : state) {
        std::vector<LayoutRect> out(CELLS + 1);
        for (int32_t i = 0; i < CELLS; ++i) out[i] = {&leaf, i % 40 * 9, i / 40 * 9, 8, 8};
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_RectanglesBaseline);

void BM_LayoutApplyGrid(benchmark::State& state) {
    Screen screen;
    const Layout layout = gridOfCells(cells(screen.context));
    int32_t width = 700;
    screenLock();  // timed without presenting, as a program's relayout in one lock
    for (auto _ : state) {
        layoutApply(layout, 0, 0, width, 580);
        width = width == 700 ? 760 : 700;
    }
    screenUnlock();
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_LayoutApplyGrid);

// The same moves without the layout: what placing and drawing the gadgets costs by itself.
void BM_SetBoundsListBaseline(benchmark::State& state) {
    Screen screen;
    const Layout layout = gridOfCells(cells(screen.context));
    std::vector<GadgetBounds> moves[2];
    int32_t widths[2] = {700, 760};
    for (int32_t k = 0; k < 2; ++k) {
        for (const LayoutRect& r : layoutCompute(layout, 0, 0, widths[k], 580)) {
            if (r.cell->gadget) moves[k].push_back({r.cell->gadget, r.x, r.y, r.width, r.height});
        }
    }
    int32_t k = 0;
    screenLock();
    for (auto _ : state) {
        gadgetSetBoundsList(moves[k].data(), static_cast<int32_t>(moves[k].size()));
        k ^= 1;
    }
    screenUnlock();
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_SetBoundsListBaseline);

}  // namespace
