// The gallery's first frame: from the call of its loop (which opens the screen first) to its
// first wait, with every gadget drawn, on the headless display. Each iteration runs in a fresh
// process, as a program starts: the pages of the screen and of the allocator are new there,
// and their first touches are part of what a start costs.
//
// Run: build/release/bench/first_frame_bench --benchmark_repetitions=5
//          --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "gallery.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FirstFrame {
    double seconds;
    double cpuSeconds;  // the process's own time on a core, which a loaded machine leaves as is
    double pageFaults;  // minor faults: the first touches of new pages
};

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// In the child: the gallery to its first wait, where a scripted action notes the time and
// closes the window; what it took goes to the parent through the pipe.
[[noreturn]] void runChild(int to) {
    bevel::headlessUse();
    Clock::time_point start, waited;
    FirstFrame frame{0, 0, 0};
    bevel::headlessAt(0.0005, [&] {
        waited = Clock::now();
        frame.cpuSeconds = cpuSeconds() - frame.cpuSeconds;
        frame.pageFaults = minorFaults() - frame.pageFaults;
        bevel::headlessPushKey(bevel::keyExtendedBytes(bevel::SCAN_CLOSE_WINDOW));
    });
    std::FILE* out = std::fopen("/dev/null", "w");
    frame.pageFaults = minorFaults();
    frame.cpuSeconds = cpuSeconds();
    start = Clock::now();
    const int status = galleryRun(out);
    frame.seconds = std::chrono::duration<double>(waited - start).count();
    const bool ok = status == 0 && waited > start &&
                    write(to, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
    std::_Exit(ok ? 0 : 1);
}

void BM_GalleryFirstFrame(benchmark::State& state) {
    double faults = 0, cpu = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            runChild(pipeEnds[1]);
        }
        close(pipeEnds[1]);
        FirstFrame frame{-1, 0, 0};
        const bool read_ =
            read(pipeEnds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!read_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the gallery did not reach its first wait");
            return;
        }
        state.SetIterationTime(frame.seconds);
        faults += frame.pageFaults;
        cpu += frame.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GalleryFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
