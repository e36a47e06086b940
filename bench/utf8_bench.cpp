// The UTF-8 text mode against the Windows-1252 path it sits beside, in the same run:
//   drawTextUtf8 of an 80-column line in five scripts (Latin with accents and a combining
//   mark, Cyrillic, Greek, CJK ideographs two cells each, Hangul), through Unifont
//   vs drawText1252 of an 80-column Windows-1252 line
// Both are drawn inside one screen lock, line after line down an 800x600 screen, so the
// kernels are timed without presenting. And keys in a text of a million UTF-8 lines, as
// notepad gets them: a desktop-mode edit view, focused, each key a poll pass that edits or
// moves, scrolls and redraws the view (Right, Down, typing a CJK ideograph and Backspace),
// beside the same keys on the same text in Windows-1252 bytes. And typing into one line of 50
// or 500 MB, at its start and at its end, in either mode.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include "unicode_font.h"

using namespace bevel;

namespace {

constexpr int32_t W = 800;
constexpr int32_t H = 600;

// 80 cells of each: the Windows-1252 line is its bytes, the mixed one 80 cells of UTF-8
const std::string LINE_1252 = std::string(
                                  "Gr\xFC\xDF"
                                  "e aus K\xF6ln, \xE0 bient\xF4t \xE9t\xE9: na\xEFve fa\xE7"
                                  "ade, \x80 5 "
                                  "\xA7 12 \xB1 3\xB0, se\xF1or, sm\xF8rrebr\xF8"
                                  "d & \xE6"
                                  "ble ")
                                  .substr(0, 80);
const std::string LINE_MIXED =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA e\xCC\x81t\xC3\xA9 "  // Łódź été (e + mark)
    "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xD0\xBF\xD1\x80\xD0\xB8"  // Москва при
    "\xD0\xB2\xD0\xB5\xD1\x82 "                                                  // вет
    "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7"  // Αθήνα καλη
    "\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "                                          // μέρα
    "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\x8F "                          // 東京の夏
    "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 "                                      // 한국어
    "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 abc 123 \xCE\xA9 \xD0\xAF \xE8\xAA\x9E xyz!";  // 中文字,
                                                                                         // Ω Я 語

struct Screen {
    Screen() {
        headlessUse();
        screenOpen(W, H, 32);
        fontUseUnifont();
    }
    ~Screen() { screenClose(); }
};

template <typename Draw>
void drawLines(benchmark::State& state, const std::string& line, Draw draw) {
    Screen screen;
    screenLock();
    int32_t y = 0;
    for (auto _ : state) {
        draw(0, y, line);
        y = (y + 16) % (H - 16);
    }
    screenUnlock();
    state.SetItemsProcessed(state.iterations() * 80);  // cells
}

void BM_DrawLine1252(benchmark::State& state) {
    drawLines(state, LINE_1252, [](int32_t x, int32_t y, const std::string& s) {
        drawText1252(x, y, s, 0xFF000000);
    });
}
BENCHMARK(BM_DrawLine1252);

void BM_DrawLineUtf8Mixed(benchmark::State& state) {
    if (utf8Cells(LINE_MIXED) != 80) state.SkipWithError("the mixed line is not 80 cells");
    drawLines(state, LINE_MIXED, [](int32_t x, int32_t y, const std::string& s) {
        drawTextUtf8(x, y, s, 0xFF000000);
    });
}
BENCHMARK(BM_DrawLineUtf8Mixed);

// A million lines like the mixed one, in an 800x600 notepad-like view, the cursor in the
// middle; each iteration is one key and the pass that handles it.
void keys(benchmark::State& state, bool utf8, const std::vector<std::string>& script) {
    Screen screen;
    textSetUtf8(utf8 ? 1 : 0);
    theme.contrast = 128;
    themeInit(1);
    GuiContext* root = guiContextCreate();
    guiSetDesktopMode(root, 1);
    Gadget* view = editViewCreate(root, 0, 20, 97, 34, CURSOR_BAR);
    std::string text;
    const std::string line = utf8 ? LINE_MIXED : LINE_1252;
    text.reserve((line.size() + 1) * 1000000);
    for (int i = 0; i < 1000000; ++i) text += line + "\n";
    textBufferSetText(view->textBuffer, text, "\n");
    text.clear();
    gadgetActivate(view);
    guiFocus(root, view);
    gadgetSetCursor(view, 500000, 10);
    editViewScrollToCursor(view);
    size_t next = 0;
    for (auto _ : state) {
        headlessPushKey(script[next++ % script.size()]);
        guiPoll(root, -1, 0);
    }
    guiSetDesktopMode(root, 0);
    guiContextFree(root);
    textSetUtf8(0);
}

const std::vector<std::string> MOVES = {keyExtendedBytes(SCAN_RIGHT), keyExtendedBytes(SCAN_DOWN),
                                        keyExtendedBytes(SCAN_LEFT), keyExtendedBytes(SCAN_UP)};

void BM_KeysMove1252(benchmark::State& state) { keys(state, false, MOVES); }
BENCHMARK(BM_KeysMove1252)->Unit(benchmark::kMicrosecond);
void BM_KeysMoveUtf8(benchmark::State& state) { keys(state, true, MOVES); }
BENCHMARK(BM_KeysMoveUtf8)->Unit(benchmark::kMicrosecond);
void BM_KeysType1252(benchmark::State& state) {
    keys(state, false, {"x", std::string(1, KEY_BACKSPACE)});
}
BENCHMARK(BM_KeysType1252)->Unit(benchmark::kMicrosecond);
void BM_KeysTypeUtf8(benchmark::State& state) {
    keys(state, true, {"\xE6\x9D\xB1", std::string(1, KEY_BACKSPACE)});
}
BENCHMARK(BM_KeysTypeUtf8)->Unit(benchmark::kMicrosecond);

// One line of that many megabytes of the mixed line (or of the Windows-1252 one) over and
// over, in the same view, the cursor at its start or at its end; each iteration is a pass that
// types a character there or one that takes it back with Backspace.
void longLine(benchmark::State& state, bool utf8, bool atEnd) {
    Screen screen;
    textSetUtf8(utf8 ? 1 : 0);
    theme.contrast = 128;
    themeInit(1);
    GuiContext* root = guiContextCreate();
    guiSetDesktopMode(root, 1);
    Gadget* view = editViewCreate(root, 0, 20, 97, 34, CURSOR_BAR);
    const std::string& piece = utf8 ? LINE_MIXED : LINE_1252;
    std::string line;
    const size_t size = static_cast<size_t>(state.range(0)) * 1000 * 1000;
    line.reserve(size + piece.size());
    while (line.size() < size) line += piece;
    textBufferSetLines(view->textBuffer, {line});
    line = std::string();
    gadgetActivate(view);
    guiFocus(root, view);
    if (atEnd) textBufferCursorEnd(view->textBuffer);
    editViewScrollToCursor(view);
    const std::string typed = utf8 ? "\xE6\x9D\xB1" : "x";
    // the first key grows the line's room once (and the UTF-8 mode indexes it): not timed
    headlessPushKey(typed);
    guiPoll(root, -1, 0);
    headlessPushKey(std::string(1, KEY_BACKSPACE));
    guiPoll(root, -1, 0);
    size_t next = 0;
    for (auto _ : state) {
        headlessPushKey(next++ % 2 == 0 ? typed : std::string(1, KEY_BACKSPACE));
        guiPoll(root, -1, 0);
    }
    guiSetDesktopMode(root, 0);
    guiContextFree(root);
    textSetUtf8(0);
}

void BM_LongLineStart1252(benchmark::State& state) { longLine(state, false, false); }
BENCHMARK(BM_LongLineStart1252)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
void BM_LongLineStartUtf8(benchmark::State& state) { longLine(state, true, false); }
BENCHMARK(BM_LongLineStartUtf8)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
void BM_LongLineEnd1252(benchmark::State& state) { longLine(state, false, true); }
BENCHMARK(BM_LongLineEnd1252)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
void BM_LongLineEndUtf8(benchmark::State& state) { longLine(state, true, true); }
BENCHMARK(BM_LongLineEndUtf8)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
