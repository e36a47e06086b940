// The drop-down list, the context menu, the tab view and the tooltip as they grow: each step is
// one or two events through the poll as a user makes them, every gadget drawn again as the
// event asks, on the headless display, in desktop mode. The sizes are each kind's own measure
// of growth; the smallest is the baseline.
//   drop-down open and close    Alt+Down opens the list over a check box, Esc closes it, at
//                               10, 1,000 and 100,000 entries
//   drop-down letter            a letter while closed: the next entry that starts with it, the
//                               one match at the list's far end (a walk over every entry)
//   context menu open, close    a right press opens the menu at the pointer, Esc closes it, at
//                               4, 40 and 400 entries
//   tab view page               Ctrl+Tab to the next page, each page a check box and a switch,
//                               at 2, 20 and 200 pages
//   tooltip move                a pointer move on the target (the tip goes, its timer starts
//                               anew) among 1, 100 and 10,000 other gadgets, which the hit
//                               test of every move walks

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
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/context_menu.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/switch.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/tooltip.h>

using namespace bevel;

namespace {

struct Screen {
    Screen() {
        headlessUse();
        screenOpen(800, 600, 32);
        theme.customColours = 0;
        theme.contrast = 128;
        theme.fadeAlpha = 168;
        themeInit(1);
        root = guiContextCreate();
        guiSetDesktopMode(root, 1);
    }
    ~Screen() {
        guiSetDesktopMode(root, 0);
        guiContextFree(root);
        screenClose();
    }
    void key(const std::string& bytes, int32_t modifiers = 0) {
        headlessSetModifiers(modifiers);
        headlessPushKey(bytes);
        guiPoll(root, -1, 0);
    }
    void pass(int32_t x, int32_t y, int32_t buttons) {
        headlessSetMouse(x, y, buttons);
        guiPoll(root, -1, 0);
    }
    GuiContext* root;
};

std::vector<std::string> entries(int64_t count) {
    std::vector<std::string> list;
    for (int64_t i = 0; i < count; ++i) list.push_back("entry " + std::to_string(i));
    list.back() = "zebra";  // the one entry starting with z, at the far end
    return list;
}

void BM_DropDownOpenAndClose(benchmark::State& state) {
    Screen s;
    gadgetActivate(checkBoxCreate(s.root, 44, 70, "Under", 0));
    Gadget* drop =
        dropDownCreate(s.root, 40, 40, 20, 12, entries(state.range(0)), 0, 0, FILTER_ANY);
    gadgetActivate(drop);
    guiFocus(s.root, drop);
    for (auto _ : state) {
        s.key(keyExtendedBytes(SCAN_DOWN), MODIFIER_ALT);
        s.key(std::string(1, static_cast<char>(KEY_ESC)));
    }
    if (dropDownIsOpen(drop)) state.SkipWithError("the list stayed open");
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_DropDownLetter(benchmark::State& state) {
    Screen s;
    Gadget* drop =
        dropDownCreate(s.root, 40, 40, 20, 12, entries(state.range(0)), 0, 0, FILTER_ANY);
    gadgetActivate(drop);
    guiFocus(s.root, drop);
    const int32_t last = static_cast<int32_t>(state.range(0)) - 1;
    for (auto _ : state) {
        s.key("z");  // to the last entry
        state.PauseTiming();
        if (dropDownGetChosen(drop) != last) state.SkipWithError("the letter found nothing");
        dropDownChoose(drop, 0);
        state.ResumeTiming();
    }
}

void BM_ContextMenuOpenAndClose(benchmark::State& state) {
    Screen s;
    Gadget* target = checkBoxCreate(s.root, 40, 40, "Target", 0);
    gadgetActivate(target);
    Gadget* menu = contextMenuCreate(s.root, target);
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (i % 10 == 9) contextMenuAddSeparator(menu);
        else contextMenuAddEntry(menu, "entry " + std::to_string(i), static_cast<int32_t>(i));
    }
    gadgetActivate(menu);
    for (auto _ : state) {
        s.pass(50, 48, MOUSE_RIGHT);
        s.pass(50, 48, 0);
        s.key(std::string(1, static_cast<char>(KEY_ESC)));
    }
    if (contextMenuIsOpen(menu)) state.SkipWithError("the menu stayed open");
    state.SetItemsProcessed(state.iterations() * 3);
}

void BM_TabViewPage(benchmark::State& state) {
    Screen s;
    Gadget* tabs = tabViewCreate(s.root, 10, 10, 780, 580);
    for (int64_t i = 0; i < state.range(0); ++i) {
        GuiContext* page = tabViewAddPage(tabs, std::to_string(i));
        const TabPageBox box = tabViewPageBox(tabs);
        gadgetActivate(checkBoxCreate(page, box.x + 10, box.y + 10, "Sound", 0));
        gadgetActivate(switchCreate(page, box.x + 10, box.y + 40, "Wi-Fi", 1));
    }
    gadgetActivate(tabs);
    guiFocus(s.root, tabs);
    for (auto _ : state) s.key(std::string(1, static_cast<char>(KEY_TAB)), MODIFIER_CTRL);
}

void BM_TooltipMove(benchmark::State& state) {
    Screen s;
    for (int64_t i = 0; i < state.range(0); ++i) {  // small boxes down the left, never under it
        Gadget* other = gadgetNew(s.root, static_cast<int32_t>(i % 100), 300, 1, 1);
        gadgetRegister(other, gadgetIgnore, nullptr, gadgetIgnore);
        gadgetActivate(other);
    }
    Gadget* target = checkBoxCreate(s.root, 400, 100, "Target", 0);
    gadgetActivate(target);
    gadgetActivate(tooltipCreate(s.root, target, "Turns the sound on and off", 0.5));
    int32_t x = 402;
    for (auto _ : state) {
        s.pass(x, 104, 0);
        x = x == 402 ? 404 : 402;
    }
}

}  // namespace

BENCHMARK(BM_DropDownOpenAndClose)->Arg(10)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropDownLetter)->Arg(10)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextMenuOpenAndClose)->Arg(4)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabViewPage)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TooltipMove)->Arg(1)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);
