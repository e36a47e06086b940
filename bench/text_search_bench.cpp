// Finding and replacing in a large text, each beside the plainest code that does the same work
// with the same bytes, so their ratio shows what the line list and the search cost:
//   Find / FindBaseline               a text of 1 million lines of about 40 bytes, the one match
//                                     on the last line, looked for from the first: the whole text
//                                     walked once (the baseline: std::string::find over the
//                                     same bytes in one string)
//   FindFolded                        the same with letters of either case alike
//   ReplaceAll / ReplaceAllBaseline   100,000 matches (one every tenth line) replaced in one
//                                     edit, history kept (the baseline: the same replacements
//                                     into a new std::string of the whole text)
// The targets: Find from the first line to the last match at most 100 ms, Replace all of
// 100,000 matches at most 1 s. Run: build/release/bench/text_search_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_history.h>
#include <bevel/text/text_search.h>

using namespace bevel;

namespace {

constexpr int32_t LINES = 1000000;

// Line i: "line i of the text, nothing to see here" and, every tenth line, "needle" in it; the
// last line holds "target" alone.
std::string makeText(bool needles) {
    std::string text;
    for (int32_t i = 1; i <= LINES; ++i) {
        text += "line " + std::to_string(i) + " of the text";
        text += needles && i % 10 == 0 ? ", a needle here" : ", nothing to see here";
        text += i == LINES ? " target\n" : "\n";
    }
    return text;
}

const std::string& plainText() {
    static const std::string text = makeText(false);
    return text;
}
const std::string& needleText() {
    static const std::string text = makeText(true);
    return text;
}

void fill(TextBuffer* buffer, const std::string& text) {
    textBufferInit(buffer);
    textBufferSetText(buffer, text, "\n");
}

// "Target" with either case: the last line's "target".
void FindFolded(benchmark::State& state) {
    TextBuffer buffer;
    fill(&buffer, plainText());
    for (auto _ : state) {
        const TextMatch match = textSearch(&buffer, "Target", 1, 1, 0);
        benchmark::DoNotOptimize(match);
        if (match.line != LINES) state.SkipWithError("no match on the last line");
    }
    textBufferDestroy(&buffer);
}

void FindExact(benchmark::State& state) {
    TextBuffer buffer;
    fill(&buffer, plainText());
    for (auto _ : state) {
        const TextMatch match = textSearch(&buffer, "target", 1, 1, TEXT_SEARCH_MATCH_CASE);
        benchmark::DoNotOptimize(match);
        if (match.line != LINES) state.SkipWithError("no match on the last line");
    }
    textBufferDestroy(&buffer);
}

void FindBaseline(benchmark::State& state) {
    const std::string& text = plainText();
    for (auto _ : state) benchmark::DoNotOptimize(text.find("target"));
}

void ReplaceAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TextBuffer buffer;
        fill(&buffer, needleText());
        TextHistory history;
        state.ResumeTiming();
        const int64_t replaced =
            textReplaceAll(&history, &buffer, "needle", "pin", TEXT_SEARCH_MATCH_CASE);
        if (replaced != LINES / 10) state.SkipWithError("not every needle replaced");
        state.PauseTiming();
        textBufferDestroy(&buffer);
        state.ResumeTiming();
    }
}

void ReplaceAllBaseline(benchmark::State& state) {
    const std::string& text = needleText();
    for (auto _ : state) {
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find("needle"); at != std::string::npos;
             at = text.find("needle", from)) {
            out.append(text, from, at - from);
            out += "pin";
            from = at + 6;
        }
        out.append(text, from, std::string::npos);
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace

BENCHMARK(FindBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(FindExact)->Unit(benchmark::kMillisecond);
BENCHMARK(FindFolded)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);
