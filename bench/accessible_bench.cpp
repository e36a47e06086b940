// What describing costs a program whose accessible session is on: each poll describes the
// window, so an edit view's whole text is read every time. Beside the plainest reading of the
// same text (gadgetGetText, which any reader of it pays), so their ratio shows what the node,
// its cursor and its JSON add:
//   GetText/N       the view's N lines of 60 characters joined, the baseline
//   Describe/N      the view's node (text, cursor, selection)
//   DescribeJson/N  the node and the JSON a mirror receives
// Run: build/release/bench/accessible_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/edit_view.h>

using namespace bevel;

namespace {

// A view of the given lines, the cursor in the middle of them, on a fresh headless screen.
struct View {
    explicit View(int64_t lines) {
        headlessUse();
        screenOpen(640, 480, 32);
        root = guiContextCreate();
        view = editViewCreate(root, 0, 0, 60, 20, CURSOR_BAR);
        std::string text;
        for (int64_t i = 0; i < lines; ++i) {
            text += std::string(59, static_cast<char>('a' + i % 26)) + "!\n";
        }
        gadgetSetText(view, text, "\n");
        gadgetSetCursor(view, static_cast<int32_t>(lines / 2), 30);
    }
    ~View() {
        guiContextFree(root);
        screenClose();
    }
    GuiContext* root;
    Gadget* view;
};

void GetText(benchmark::State& state) {
    View v(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(gadgetGetText(v.view, "\n"));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 60);
}

void Describe(benchmark::State& state) {
    View v(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(accessibleDescribeGadget(v.view));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 60);
}

void DescribeJson(benchmark::State& state) {
    View v(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(accessibleNodeJson(accessibleDescribeGadget(v.view)));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 60);
}

}  // namespace

BENCHMARK(GetText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Describe)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DescribeJson)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
