// Setting, loading and saving a large text, each beside the plainest code that does the same
// work with the same bytes, so their ratio shows what the line list costs:
//   SetText / SplitBaseline          a 64 MiB text of 1 million lines
//   SetTextTabs at 32 and 64 MiB     one tab in every 8 bytes: twice the text, twice the time
//   LoadFile / ReadSplitBaseline     a 64 MiB file of 1 million lines (also beside read alone)
//   SaveFile / WriteBaseline         the same back to disk, write + fsync (also beside the
//                                    same lines in a vector of strings, WriteLinesBaseline)
//   .../long:1                       the same with a 64 MiB file of about 1000 lines
// Run: build/release/bench/text_buffer_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>

using namespace bevel;

namespace {

constexpr size_t MIB = size_t(1) << 20;
constexpr size_t LINES_PER_64_MIB = 1000000;

// `size` bytes in lines of random length split by "\n", `lines` of them on average (about
// one per 67 bytes unless said); with `tabs`, every 8th byte of a line is a tab.
std::string makeText(size_t size, bool tabs, size_t lines = 0) {
    std::mt19937 random(1);
    if (lines == 0) lines = LINES_PER_64_MIB * size / (64 * MIB);
    size_t average = size / lines;  // separator included
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        size_t length = average / 2 + random() % average;
        for (size_t i = 0; i < length && text.size() < size; ++i)
            text += tabs && i % 8 == 7 ? '\t' : static_cast<char>('!' + random() % 90);
        if (text.size() < size) text += '\n';
    }
    return text;
}

const std::string& text64() {
    static const std::string text = makeText(64 * MIB, false);
    return text;
}

// 64 MiB in about a thousand lines: the cost of the file itself, hardly any of the lines.
const std::string& longLines64() {
    static const std::string text = makeText(64 * MIB, false, 1024);
    return text;
}

// A directory for the files, removed at exit. The name is made before the exit handler is
// registered, so it still exists when the handler runs.
const std::string& benchDirectory() {
    static std::string directory;
    if (directory.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bevel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        directory = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        });
    }
    return directory;
}

void writeFile(const std::string& path, const std::string& bytes, bool sync) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    if (sync) fsync(fd);
    close(fd);
}

// --- Setting a text -------------------------------------------------------------------------

void SplitBaseline(benchmark::State& state) {
    const std::string& text = text64();
    for (auto _ : state) {
        std::vector<std::string> lines;
        const char* start = text.data();
        const char* end = start + text.size();
        for (;;) {
            const char* found = static_cast<const char*>(std::memchr(start, '\n', end - start));
            lines.emplace_back(start, (found ? found : end) - start);
            if (!found) break;
            start = found + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(SplitBaseline)->Unit(benchmark::kMillisecond);

void SetText(benchmark::State& state) {
    const std::string& text = text64();
    TextBuffer buffer;
    textBufferInit(&buffer);
    for (auto _ : state) textBufferSetText(&buffer, text, "\n");
    if (textBufferLineCount(&buffer) < 900000) state.SkipWithError("the text was not split");
    textBufferDestroy(&buffer);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(SetText)->Unit(benchmark::kMillisecond);

void SetTextTabs(benchmark::State& state) {
    std::string text = makeText(static_cast<size_t>(state.range(0)) * MIB, true);
    TextBuffer buffer;
    textBufferInit(&buffer);
    for (auto _ : state) textBufferSetText(&buffer, text, "\n");
    textBufferDestroy(&buffer);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(SetTextTabs)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// --- Files ----------------------------------------------------------------------------------

const std::string& fileText(const benchmark::State& state) {
    return state.range(0) == 0 ? text64() : longLines64();
}

// The whole file with one length query and plain reads: the baseline of loading.
std::string readWhole(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY);
    struct stat info;
    fstat(fd, &info);
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = read(fd, &bytes[done], bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
    return bytes;
}

void ReadBaseline(benchmark::State& state) {
    std::string path = benchDirectory() + "/read.txt";
    writeFile(path, fileText(state), false);
    for (auto _ : state) {
        std::string bytes = readWhole(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text64().size()));
}
BENCHMARK(ReadBaseline)->ArgName("long")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ReadSplitBaseline(benchmark::State& state) {
    std::string path = benchDirectory() + "/read.txt";
    writeFile(path, text64(), false);
    for (auto _ : state) {
        std::string bytes = readWhole(path);
        std::vector<std::string> lines;
        const char* start = bytes.data();
        const char* end = start + bytes.size();
        for (;;) {
            const char* found = static_cast<const char*>(std::memchr(start, '\n', end - start));
            lines.emplace_back(start, (found ? found : end) - start);
            if (!found) break;
            start = found + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text64().size()));
}
BENCHMARK(ReadSplitBaseline)->Unit(benchmark::kMillisecond);

void LoadFile(benchmark::State& state) {
    std::string path = benchDirectory() + "/load.txt";
    writeFile(path, fileText(state), false);
    TextBuffer buffer;
    textBufferInit(&buffer);
    for (auto _ : state)
        if (!textBufferLoadFile(&buffer, path, "\n")) state.SkipWithError("load failed");
    textBufferDestroy(&buffer);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text64().size()));
}
BENCHMARK(LoadFile)->ArgName("long")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void WriteBaseline(benchmark::State& state) {
    std::string path = benchDirectory() + "/write.txt";
    for (auto _ : state) writeFile(path, text64(), state.range(0) != 0);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text64().size()));
}
BENCHMARK(WriteBaseline)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Plain code with the same layout: a million separately allocated strings, gathered into
// large writes, then fsync.
void WriteLinesBaseline(benchmark::State& state) {
    std::string path = benchDirectory() + "/lines.txt";
    std::vector<std::string> lines;
    const std::string& text = text64();
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::vector<char> chunk(MIB);
    for (auto _ : state) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t used = 0;
        auto flush = [&] {
            if (write(fd, chunk.data(), used) != static_cast<ssize_t>(used)) std::abort();
            used = 0;
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            if (used + lines[i].size() + 1 > chunk.size()) flush();
            std::memcpy(chunk.data() + used, lines[i].data(), lines[i].size());
            used += lines[i].size();
            if (i + 1 < lines.size()) chunk[used++] = '\n';
        }
        flush();
        fsync(fd);
        close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(WriteLinesBaseline)->Unit(benchmark::kMillisecond);

void SaveFile(benchmark::State& state) {
    std::string path = benchDirectory() + "/save.txt";
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferSetText(&buffer, fileText(state), "\n");
    for (auto _ : state)
        if (!textBufferSaveFile(&buffer, path, "\n")) state.SkipWithError("save failed");
    textBufferDestroy(&buffer);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text64().size()));
}
BENCHMARK(SaveFile)->ArgName("long")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
