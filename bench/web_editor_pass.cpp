// The frame time of the full-screen editor in the browser: the editor pass of display_bench
// (clear, 37 lines of 100 characters, cursor, unlock, the changed part put into the canvas)
// timed in the page, nothing changed since the last pass and one character typed per pass.
// The browser build makes it as build/web/bench/web_editor_pass.html; bench/web_cost.mjs
// loads it and prints what it writes to standard output.
//
// The page's clock is coarse (a tenth of a millisecond without cross-origin isolation), so
// each figure is the mean of a batch of passes; the median of the batches is written.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_view.h>

using namespace bevel;

namespace {

constexpr int32_t BATCHES = 15;
constexpr int32_t PASSES = 400;  // per batch

double medianMicroseconds(TextBuffer* buffer, bool typing) {
    std::vector<double> batches;
    for (int32_t batch = 0; batch < BATCHES; ++batch) {
        double start = timerSeconds();
        for (int32_t pass = 0; pass < PASSES; ++pass) {
            if (typing) {
                textBufferInsertText(buffer, "x");
                if (textBufferCursorColumn(buffer) > 100) textBufferCursorHome(buffer);
            }
            textBufferDraw(buffer);
        }
        batches.push_back((timerSeconds() - start) / PASSES * 1e6);
        sleepMs(1);  // the page shows the frame, and stays responsive
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

}  // namespace

int main() {
    if (!screenOpen(800, 600, 32)) {
        std::fprintf(stderr, "web_editor_pass: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    TextBuffer buffer;
    textBufferInit(&buffer);
    std::string text;
    for (int32_t row = 0; row < 37; ++row) {
        if (row) text += "\r\n";
        for (int i = 0; i < 100; ++i) text += static_cast<char>(33 + (i * 7 + row) % 90);
    }
    textBufferSetText(&buffer, text, "\r\n");
    textBufferSetCursor(&buffer, 37, 1);
    textBufferDraw(&buffer);

    std::printf("editor pass, nothing changed: %.2f us\n", medianMicroseconds(&buffer, false));
    std::printf("editor pass, one letter typed: %.2f us\n", medianMicroseconds(&buffer, true));
    std::printf("done\n");
    textBufferDestroy(&buffer);
    screenClose();
    return 0;
}
