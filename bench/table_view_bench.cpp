// The table view's steps on 1,000,000 rows beside the same steps on 100 rows: each is one
// event through the poll as a user makes it, the table drawn again as the event asks, on the
// headless display (the frame's present included). The table asks only for the cells in view,
// so the two should cost the same; the target is 1 ms a step at a million rows.
//   a scroll step     Down with the cursor on the last row in view: the table scrolls a row
//   a page            Page Down, and back with Page Up
//   a selection       a click on another row in view (press and release)
//   Shift+End         every row from the cursor to the last one selected, scrolled there
//   the wheel         three rows a step, down and back
// And the memory a table holds beyond the program's data: the heap's bytes in use after it was
// made, given its rows and every row selected, less those before, for 100 and 1,000,000 rows
// (TableMemory, bytes in its counters).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/table_view.h>

using namespace bevel;

// The bytes the heap holds in use (glibc's count), for the memory figure.
static int64_t heapInUse() { return static_cast<int64_t>(mallinfo2().uordblks); }

namespace {

// Cells made up from their place, as a program's data would give them: a name, a size, a date.
const char* cell(void*, int32_t row, int32_t column) {
    static std::string text;
    switch (column) {
        case 0:
            text = "file-" + std::to_string(row) + ".txt";
            break;
        case 1:
            text = std::to_string(int64_t{row} * 37 % 100000);
            break;
        case 2:
            text = "2026-12-" + std::to_string(1 + row % 28);
            break;
        default:
            text = row % 3 ? "text" : "image";
            break;
    }
    return text.c_str();
}

struct Fixture {
    explicit Fixture(int32_t rows) {
        headlessUse();
        screenOpen(800, 600, 32);
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        themeInit(1);
        root = guiContextCreate();
        guiSetDesktopMode(root, 1);
        table = tableViewCreate(root, 10, 10, 780, 580, cell, nullptr);
        tableViewAddColumn(table, "Name", 300, TABLE_ALIGN_LEFT);
        tableViewAddColumn(table, "Size", 120, TABLE_ALIGN_RIGHT);
        tableViewAddColumn(table, "Modified", 160, TABLE_ALIGN_LEFT);
        tableViewAddColumn(table, "Kind", 120, TABLE_ALIGN_LEFT);
        tableViewSetRowCount(table, rows);
        gadgetActivate(table);
        guiFocus(root, table);
    }
    ~Fixture() {
        guiSetDesktopMode(root, 0);
        guiContextFree(root);
        screenClose();
    }
    void key(int32_t scan, int32_t modifiers = 0) {
        headlessSetModifiers(modifiers);
        headlessPushKey(keyExtendedBytes(scan));
        guiPoll(root, -1, 0);
    }
    void pass(int32_t x, int32_t y, int32_t buttons) {
        headlessSetMouse(x, y, buttons);
        guiPoll(root, -1, 0);
    }
    GuiContext* root;
    Gadget* table;
};

void BM_TableScrollStep(benchmark::State& state) {
    Fixture f(static_cast<int32_t>(state.range(0)));
    tableViewSelect(f.table, tableViewRowsInView(f.table) - 1);  // the last row in view
    for (auto _ : state) {
        f.key(SCAN_DOWN);  // one row further: the table scrolls by one
        if (tableViewGetSelection(f.table) == tableViewGetRowCount(f.table) - 1) {
            state.PauseTiming();
            tableViewSelect(f.table, tableViewRowsInView(f.table) - 1);
            tableViewSetTopRow(f.table, 0);
            state.ResumeTiming();
        }
    }
}

void BM_TablePage(benchmark::State& state) {
    Fixture f(static_cast<int32_t>(state.range(0)));
    tableViewSelect(f.table, 0);
    for (auto _ : state) {
        f.key(SCAN_PAGE_DOWN);
        f.key(SCAN_PAGE_UP);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_TableSelectionClick(benchmark::State& state) {
    Fixture f(static_cast<int32_t>(state.range(0)));
    tableViewSetTopRow(f.table, tableViewGetRowCount(f.table) / 2);  // somewhere in the middle
    int32_t y = 100;
    for (auto _ : state) {
        f.pass(200, y, MOUSE_LEFT);
        f.pass(200, y, 0);
        y = y == 100 ? 300 : 100;  // another row each time
    }
}

void BM_TableShiftEnd(benchmark::State& state) {
    Fixture f(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        tableViewSelect(f.table, 0);
        tableViewSetTopRow(f.table, 0);
        state.ResumeTiming();
        f.key(SCAN_END, MODIFIER_SHIFT);
    }
}

void BM_TableWheel(benchmark::State& state) {
    Fixture f(static_cast<int32_t>(state.range(0)));
    headlessSetMouse(300, 300, 0);
    guiPoll(f.root, -1, 0);
    int32_t steps = -1;
    for (auto _ : state) {
        headlessTurnWheel(steps);
        guiPoll(f.root, -1, 0);
        steps = -steps;
    }
}

// The bytes a table takes for the given rows, every row selected: they must not grow with rows.
void BM_TableMemory(benchmark::State& state) {
    int64_t bytes = 0;
    for (auto _ : state) {
        headlessUse();
        screenOpen(800, 600, 32);
        themeInit(1);
        GuiContext* root = guiContextCreate();
        guiSetDesktopMode(root, 1);
        const int64_t before = heapInUse();
        Gadget* table = tableViewCreate(root, 10, 10, 780, 580, cell, nullptr);
        tableViewAddColumn(table, "Name", 300, TABLE_ALIGN_LEFT);
        tableViewAddColumn(table, "Size", 120, TABLE_ALIGN_RIGHT);
        tableViewSetRowCount(table, static_cast<int32_t>(state.range(0)));
        tableViewSelectRange(table, 0, tableViewGetRowCount(table) - 1, 0);
        bytes = heapInUse() - before;
        guiSetDesktopMode(root, 0);
        guiContextFree(root);
        screenClose();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_TableScrollStep)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TablePage)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableSelectionClick)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableShiftEnd)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableWheel)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableMemory)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
