// notepad on files of gigabytes and on a line of hundreds of megabytes, and the loads and saves
// under it: a program of its own, not Google Benchmark, as each figure is one run of the whole
// program on the headless display, timed by the wall clock, with the memory from
// /proc/self/status (VmHWM, the peak resident size, reset through /proc/self/clear_refs).
//
//   big_file_bench make FILE MEGABYTES LINE_BYTES   a file of lines of that many bytes (LF
//                                                   included), or one line when LINE_BYTES is 0
//   big_file_bench open FILE     notepad opens it and is closed once it shows the text: when the
//                                first frame came, how long the load took, the longest time
//                                the window went unanswered meanwhile, the peak memory
//   big_file_bench close FILE    the close button a moment into the load: how soon it ended
//   big_file_bench save FILE     loads it, then Ctrl+S: the save's time and its peak memory
//   big_file_bench type FILE     20 keys typed at the start of the first line, then 20 in its
//                                middle and 20 at its end: the time of each key's pass
//   big_file_bench keep FILE     a key typed, then the text kept in the recovery file a moment
//                                later, a step a turn: how long it took, the longest time the
//                                window went unanswered meanwhile
//   big_file_bench paste MEGABYTES   another program's text of that size on the clipboard,
//                                pasted into an empty text (the headless clipboard)
//   big_file_bench load FILE     the exact load alone (text_file.h), and its save, for the
//                                memory of the text layer without the program
//
// Run by hand, one figure a process (docs/PERFORMANCE.md gives the commands and the figures);
// the files are large, so they are made where there is room (not /dev/shm), e.g.
//   build/release/bench/big_file_bench make /tmp/2g.txt 2000 1000
//   /usr/bin/time -v build/release/bench/big_file_bench open /tmp/2g.txt
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/text/text_file.h>
#include <bevel/widgets/menu_bar.h>
#include "notepad.h"

using namespace bevel;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// VmHWM or VmRSS in bytes.
int64_t memory(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field)) * 1024;
    return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

int64_t fileSize(const char* name) {
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    return static_cast<int64_t>(in.tellg());
}

int runNotepad(const char* file) {
    setenv("XDG_STATE_HOME", "/tmp/big_file_bench-state", 1);
    std::string name = file;
    char program[] = "notepad";
    char* argv[] = {program, name.data(), nullptr};
    return notepadRun(2, argv);
}

std::string control(int32_t code) { return std::string(1, static_cast<char>(code)); }

int make(const char* file, int64_t megabytes, int64_t lineBytes) {
    std::ofstream out(file, std::ios::binary);
    const int64_t total = megabytes * 1000 * 1000;
    std::string line;
    if (lineBytes > 0) {
        for (int64_t i = 0; i < lineBytes - 1; ++i) line += static_cast<char>('a' + i % 26);
        line += '\n';
    } else {
        line.assign(1 << 20, 'x');
    }
    for (int64_t written = 0; written < total; written += static_cast<int64_t>(line.size()))
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    return out ? 0 : 1;
}

// Samples the wall clock at every pass of the program's loop: a pass is 1 ms of virtual time.
struct Passes {
    std::vector<double> at;  // wall seconds since the start, one a sampled pass
    std::vector<int64_t> presents;
    Clock::time_point start = Clock::now();
    void sampleUntil(double virtualSeconds) {
        for (double t = 0.0005; t < virtualSeconds; t += 0.001)
            headlessAt(t, [this] {
                at.push_back(secondsSince(start));
                presents.push_back(headlessPresentCount());
            });
    }
};

int open(const char* file) {
    headlessUse();
    headlessSetStallLimit(5);
    Passes passes;
    passes.sampleUntil(2.0);
    headlessAtKey(2.0, keyExtendedBytes(KEY_CLOSE_WINDOW));  // once the text shows
    int64_t loaded = 0;
    headlessAt(1.999, [&] { loaded = memory("VmRSS:"); });
    const int status = runNotepad(file);
    const double total = secondsSince(passes.start);
    // the load's steps are the passes more than 5 ms apart; after the last the text shows
    double first = -1, longest = 0, loadedAt = 0;
    for (size_t i = 0; i < passes.at.size(); ++i) {
        if (first < 0 && passes.presents[i] > 0) first = passes.at[i];
        if (i == 0) continue;
        const double gap = passes.at[i] - passes.at[i - 1];
        longest = std::max(longest, gap);
        if (gap > 0.005) loadedAt = passes.at[i];
    }
    const double size = static_cast<double>(fileSize(file));
    std::printf("open %s: %.0f MB, status %d\n", file, size / 1e6, status);
    std::printf("  first frame after %.3f s; the longest wait between two passes %.3f s\n", first,
                longest);
    std::printf("  loaded and shown after %.3f s; all done (closed, freed) after %.3f s\n",
                loadedAt, total);
    std::printf("  resident when loaded %.0f MB (%.2f x the file), peak %.0f MB (%.2f x)\n",
                loaded / 1e6, loaded / size, memory("VmHWM:") / 1e6, memory("VmHWM:") / size);
    return status;
}

int close(const char* file) {
    headlessUse();
    headlessSetStallLimit(5);
    const Clock::time_point start = Clock::now();
    double asked = 0;
    headlessAt(0.0045, [&] { asked = secondsSince(start); });
    headlessAtKey(0.005, keyExtendedBytes(KEY_CLOSE_WINDOW));  // the fifth pass of the load
    const int status = runNotepad(file);
    const double ended = secondsSince(start);
    std::printf("close %s: status %d; closed at %.3f s, ended %.3f s after that\n", file, status,
                asked, ended - asked);
    return status;
}

int save(const char* file) {
    headlessUse();
    headlessSetStallLimit(5);
    int64_t before = 0;
    Clock::time_point start;
    double took = 0;
    headlessAt(1.0, [&] {
        before = memory("VmRSS:");
        resetPeak();
        start = Clock::now();
    });
    headlessAtKey(1.0005, control(KEY_CTRL_S));
    headlessAt(1.5, [&] { took = secondsSince(start); });
    int64_t peak = 0;
    headlessAt(1.5005, [&] { peak = memory("VmHWM:"); });
    headlessAtKey(1.6, keyExtendedBytes(KEY_CLOSE_WINDOW));
    const int status = runNotepad(file);
    const double size = static_cast<double>(fileSize(file));
    std::printf("save %s: %.0f MB, status %d, %.3f s\n", file, size / 1e6, status, took);
    std::printf(
        "  resident before %.0f MB (%.2f x the file); peak while saving %.0f MB (%.2f x, "
        "%.1f MB over before)\n",
        before / 1e6, before / size, peak / 1e6, peak / size, (peak - before) / 1e6);
    return status;
}

int type(const char* file) {
    headlessUse();
    headlessSetStallLimit(5);
    std::vector<double> costs;
    Clock::time_point before;
    double at = 1.0;
    auto key = [&](const std::string& k, int32_t modifiers = 0) {
        headlessAt(at - 0.0005, [&] { before = Clock::now(); });
        headlessAtModifiers(at, modifiers);
        headlessAtKey(at, k);
        headlessAtModifiers(at, 0);
        headlessAt(at + 0.0005, [&] { costs.push_back(secondsSince(before)); });
        at += 0.01;
    };
    for (int i = 0; i < 20; ++i) key(std::string(1, static_cast<char>('a' + i)));
    key(keyExtendedBytes(SCAN_END));
    for (int i = 0; i < 20; ++i) key(std::string(1, static_cast<char>('A' + i)));
    headlessAtKey(at + 0.1, control(KEY_CTRL_Z));  // the typing undone: nothing to ask
    headlessAtKey(at + 0.2, control(KEY_CTRL_Z));
    headlessAtKey(at + 0.3, keyExtendedBytes(KEY_CLOSE_WINDOW));
    const int status = runNotepad(file);
    auto report = [&](const char* where, size_t from, size_t to) {
        std::vector<double> part(costs.begin() + static_cast<long>(from),
                                 costs.begin() + static_cast<long>(to));
        std::sort(part.begin(), part.end());
        std::printf("  %s: median %.2f ms, the slowest %.2f ms, the first %.2f ms\n", where,
                    1e3 * part[part.size() / 2], 1e3 * part.back(), 1e3 * costs[from]);
    };
    std::printf("type %s: %.0f MB, status %d, per key (its pass and one idle pass):\n", file,
                fileSize(file) / 1e6, status);
    if (costs.size() >= 41) {
        report("at the start of the line", 0, 20);
        report("at its end", 21, 41);
    }
    return status;
}

int keep(const char* file) {
    headlessUse();
    headlessSetStallLimit(10);
    Passes passes;
    headlessAtKey(1.0, "k");
    passes.sampleUntil(8.0);
    headlessAtKey(8.0, std::string(1, static_cast<char>(KEY_CTRL_Z)));  // undone: nothing to ask
    headlessAtKey(8.1, keyExtendedBytes(KEY_CLOSE_WINDOW));
    const int status = runNotepad(file);
    // the keep's steps: passes more than 5 ms apart after the key
    double first = -1, last = 0, longest = 0;
    for (size_t i = 1001; i < passes.at.size(); ++i) {
        const double gap = passes.at[i] - passes.at[i - 1];
        if (gap <= 0.005) continue;
        if (first < 0) first = passes.at[i - 1];
        last = passes.at[i];
        longest = std::max(longest, gap);
    }
    std::printf(
        "keep %s: %.0f MB, status %d; kept in %.3f s, the longest wait between two "
        "passes %.3f s\n",
        file, fileSize(file) / 1e6, status, first < 0 ? 0.0 : last - first, longest);
    return status;
}

int paste(int64_t megabytes) {
    headlessUse();
    headlessSetStallLimit(5);
    std::string text;
    for (int64_t i = 0; static_cast<int64_t>(text.size()) < megabytes * 1000 * 1000; ++i)
        text += "line " + std::to_string(i) + " of the text another program copied\n";
    headlessSetClipboard(text);
    Clock::time_point start;
    double took = 0;
    headlessAt(0.9995, [&] { start = Clock::now(); });
    headlessAtKey(1.0, control(KEY_CTRL_V));
    headlessAt(1.0015, [&] { took = secondsSince(start); });
    headlessAtKey(1.1, control(KEY_CTRL_Z));
    headlessAtKey(1.2, keyExtendedBytes(KEY_CLOSE_WINDOW));
    const int status = runNotepad("/tmp/big_file_bench-paste.txt");
    std::printf("paste of %.0f MB: status %d, %.3f s\n", text.size() / 1e6, status, took);
    return status;
}

int load(const char* file) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    TextFileFormat format;
    std::string reason;
    resetPeak();
    const int64_t base = memory("VmRSS:");
    Clock::time_point start = Clock::now();
    const bool loaded = textFileLoad(&buffer, file, &format, &reason);
    const double loadTime = secondsSince(start);
    const int64_t kept = memory("VmRSS:") - base, loadPeak = memory("VmHWM:") - base;
    resetPeak();
    const int64_t beforeSave = memory("VmRSS:");
    start = Clock::now();
    const std::string copy = std::string(file) + ".saved";
    const bool saved = loaded && textFileSave(&buffer, copy, format, &reason);
    const double saveTime = secondsSince(start);
    const int64_t savePeak = memory("VmHWM:") - beforeSave;
    unlink(copy.c_str());
    const double size = static_cast<double>(fileSize(file));
    std::printf("load %s: %.0f MB: %s %.3f s, keeps %.0f MB (%.2f x), peak %.0f MB (%.2f x)\n",
                file, size / 1e6, loaded ? "loaded" : reason.c_str(), loadTime, kept / 1e6,
                kept / size, loadPeak / 1e6, loadPeak / size);
    std::printf("  save: %s %.3f s, peak %.1f MB over the text\n", saved ? "saved" : reason.c_str(),
                saveTime, savePeak / 1e6);
    textBufferDestroy(&buffer);
    return loaded && saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 5) return make(argv[2], std::atoll(argv[3]), std::atoll(argv[4]));
    if (mode == "open" && argc == 3) return open(argv[2]);
    if (mode == "close" && argc == 3) return close(argv[2]);
    if (mode == "save" && argc == 3) return save(argv[2]);
    if (mode == "type" && argc == 3) return type(argv[2]);
    if (mode == "keep" && argc == 3) return keep(argv[2]);
    if (mode == "paste" && argc == 3) return paste(std::atoll(argv[2]));
    if (mode == "load" && argc == 3) return load(argv[2]);
    std::fprintf(stderr,
                 "usage: big_file_bench make FILE MEGABYTES LINE_BYTES | open FILE | close FILE |"
                 " save FILE | type FILE | keep FILE | paste MEGABYTES | load FILE\n");
    return 2;
}
