// What a resize costs the gallery, measured in its own loop on the headless display: from the
// moment the window takes a new size to the end of the pass after the program laid itself out
// again and drew every gadget (the new framebuffer, layoutApply, the menu bar), for windows
// alternating between 800 x 600 and 1024 x 640. Beside it, a plain full redraw of a screen of
// that size: the gallery's own picture put back whole (imagePut of the screen, then presented),
// the least any redraw of all of it costs. Wall time of the process, not virtual time.
//
//     taskset -c 2,3 build/release/bench/relayout_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "gallery.h"

using namespace bevel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t RESIZES = 40;

// One run of the gallery with RESIZES resizes; the seconds each took, in order.
std::vector<double> resizeTimes() {
    headlessUse();
    std::vector<double> times;
    Clock::time_point started;
    for (int32_t i = 0; i < RESIZES; ++i) {
        const double at = 0.1 + 0.01 * i;
        headlessAt(at, [&started, i] {
            started = Clock::now();
            if (i % 2 == 0) headlessResize(1024, 640);
            else headlessResize(800, 600);
        });
        // a millisecond of virtual time later the program has polled, laid out and polled again
        headlessAt(at + 0.002, [&] {
            times.push_back(std::chrono::duration<double>(Clock::now() - started).count());
        });
    }
    headlessAtKey(0.2 + 0.01 * RESIZES, keyExtendedBytes(KEY_CLOSE_WINDOW));
    std::FILE* out = std::fopen("/dev/null", "w");
    galleryRun(out);
    std::fclose(out);
    screenClose();
    return times;
}

void BM_GalleryRelayoutAfterResize(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<double> times = resizeTimes();
        state.ResumeTiming();
        double total = 0;
        for (double t : times) total += t;
        state.SetIterationTime(total / static_cast<double>(times.size()));
    }
    state.SetLabel("per resize");
}
BENCHMARK(BM_GalleryRelayoutAfterResize)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: the gallery's whole picture at 1024 x 640, put back on the screen and shown.
void BM_PlainFullRedraw(benchmark::State& state) {
    headlessUse();
    Image* picture = nullptr;
    headlessAt(0.1, [] { headlessResize(1024, 640); });
    headlessAt(0.2, [&picture] {
        picture = imageCreate(screenWidth(), screenHeight());
        imageCapture(0, 0, screenWidth() - 1, screenHeight() - 1, picture);
    });
    headlessAtKey(0.3, keyExtendedBytes(KEY_CLOSE_WINDOW));
    std::FILE* out = std::fopen("/dev/null", "w");
    galleryRun(out);  // leaves its last picture on the open screen
    std::fclose(out);
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        screenLock();
        screenClear();
        imagePut(0, 0, picture, PUT_COPY);
        screenUnlock();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    }
    imageDestroy(picture);
    screenClose();
}
BENCHMARK(BM_PlainFullRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
