// How the interactive text operations grow with the length of the text: each operation at
// 1k, 10k, 100k and 1M lines, as "<operation>/buffer/<lines>", beside a std::vector of
// std::string doing the same work with the same lines and the same drawing calls, as
// "<operation>/vector/<lines>". Real time per operation (one key, one press, one pass):
//   EditPress          a press on a row of an edit view whose top line is n/2, and the redraw
//   EditToEnd          the cursor to the last line (or back to the first), ShowCursorLine, redraw
//   EditEnterBackspace Enter, or Backspace, at line n/2, with ShowCursor* and the redraw
//   EditType           a typed character, or Backspace, at line n/2, with the redraw
//   EditLineMove       the cursor down, or up, a line at n/2, with the redraw
//   EditPageMove       the cursor down, or up, a page at n/2, with the redraw
//   EditRedraw         a redraw of the edit view at a random top line
//   SplitJoinLine2     Enter, or Backspace, at line 2 (the buffer alone)
//   SetCursorFar       the cursor to line n - 1, or to line 2 (the buffer alone)
//   ListRedraw         a redraw of a list view at a random top line
//   ListThumbDrag      one held pass that drags a scrolled list's thumb by two pixels, top near n/2
//   PlainLongLine      an idle pass of the plain view over one line of n characters (the
//                      vector side draws the 100 characters that show)
// and two figures of memory, each taken in a fresh process (this program runs itself):
//   Memory             resident bytes per line of n lines of 10 bytes
//   LoadPeak           the peak resident memory while loading a file of n lines of 60 bytes
//                      (the separator included) into an empty text, over what the text keeps
//   ReloadPeak         the same, loading the file again over the text it gave
//
// Run: build/release/bench/text_growth_bench --benchmark_out=growth.json
// --benchmark_out_format=json Plot: tools/plot_text_growth growth.json docs/text_growth.png One
// size or operation: --benchmark_filter='EditPress/.*/1000000'

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_view.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>

#include "bench_text.h"

using namespace bevel;

namespace {

constexpr int64_t SIZES[] = {1000, 10000, 100000, 1000000};
constexpr int32_t LEFT_BUTTON = 1;

// The views: an edit view of 96 columns by 34 rows, a scrolled list of 60 by 30.
constexpr int32_t EDIT_X = 10, EDIT_Y = 10, EDIT_COLUMNS = 96, EDIT_ROWS = 34;
constexpr int32_t LIST_X = 10, LIST_Y = 10, LIST_COLUMNS = 60, LIST_ROWS = 30;
constexpr int32_t MARGIN = 3;
constexpr Colour WHITE = 0xFFFFFF;

// Line i of every text: 20 to 80 printable bytes, the same on every run.
std::string lineText(uint64_t i) { return benchLine(i, 60); }

std::string wholeText(int64_t lines) { return benchText(lines, 60); }

// A random top line for the redraws, the same sequence on every run.
struct Tops {
    uint64_t state = 88172645463325252ull;
    int32_t next(int32_t lines, int32_t rows) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        int32_t most = std::max(lines - rows + 1, 1);
        return 1 + static_cast<int32_t>(state % static_cast<uint64_t>(most));
    }
};

// --- The plain side -------------------------------------------------------------------------

// A text as a vector of lines with a cursor, its edits written the plain way.
struct VectorText {
    std::vector<std::string> lines;
    size_t line = 0;  // index of the cursor's line
    int32_t column = 1;

    int32_t length(size_t i) const { return static_cast<int32_t>(lines[i].size()); }
    void setCursor(size_t i, int32_t c) {
        line = std::min(i, lines.size() - 1);
        column = std::clamp(c, 1, length(line) + 1);
    }
    void insert(char c) {
        lines[line].insert(static_cast<size_t>(column - 1), 1, c);
        ++column;
    }
    void backspace() {
        if (column > 1) {
            lines[line].erase(static_cast<size_t>(column - 2), 1);
            --column;
        } else if (line > 0) {
            column = length(line - 1) + 1;
            lines[line - 1] += lines[line];
            lines.erase(lines.begin() + static_cast<long>(line));
            --line;
        }
    }
    void lineBreak() {
        std::string rest = lines[line].substr(static_cast<size_t>(column - 1));
        lines[line].resize(static_cast<size_t>(column - 1));
        lines.insert(lines.begin() + static_cast<long>(line) + 1, std::move(rest));
        ++line;
        column = 1;
    }
};

// The edit view's picture from a vector: frame, face, the cursor bar, the visible columns of
// the visible rows. With `selected` (1-based, 0 none) a list view's selection bar instead.
void drawVectorView(const VectorText& text, int32_t x, int32_t y, int32_t columns, int32_t rows,
                    size_t top, int32_t leftColumn, bool cursor, size_t selected) {
    const int32_t fontHeight = theme.fontHeight;
    const int32_t width = columns * FONT_WIDTH + 2 * MARGIN,
                  height = rows * fontHeight + 2 * MARGIN;
    screenLock();
    drawFrame(x, y, width, height, 1);
    drawFilledBox(x + 1, y + 1, width - 2, height - 2, WHITE);
    for (int32_t i = 0; i < rows && top + static_cast<size_t>(i) < text.lines.size(); ++i) {
        const size_t index = top + static_cast<size_t>(i);
        const int32_t rowY = y + MARGIN + fontHeight * i;
        Colour ink = theme.textColour;
        if (cursor && index == text.line)
            drawFilledBox(x + MARGIN + (text.column - leftColumn) * FONT_WIDTH - 1, rowY, 2,
                          fontHeight, theme.selectionColour);
        if (selected == index + 1) {
            drawFilledBox(x + 1, rowY, width - 2, fontHeight, theme.selectionColour);
            ink = WHITE;
        }
        const std::string& line = text.lines[index];
        size_t first = static_cast<size_t>(leftColumn - 1);
        std::string part =
            first < line.size() ? line.substr(first, static_cast<size_t>(columns)) : "";
        drawText(x + MARGIN, rowY, textToFontCodePage(part), ink);
    }
    screenUnlock();
}

// --- The worlds -----------------------------------------------------------------------------

// One screen for every benchmark, opened at the first use.
void openScreen() {
    static bool open = false;
    if (open) return;
    headlessUse();
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(800, 600, 32)) std::abort();
    themeInit(1);
    open = true;
}

// The views and the vector, filled with the same n lines, made once per size and kept.
struct World {
    int32_t lines = 0;
    GuiContext* editRoot = nullptr;
    Gadget* edit = nullptr;
    GuiContext* listRoot = nullptr;
    Gadget* list = nullptr;  // a scrolled list
    VectorText vector;
};

World& world(int64_t lines) {
    static std::map<int64_t, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& w = worlds[lines];
    if (w) return *w;
    openScreen();
    w = std::make_unique<World>();
    w->lines = static_cast<int32_t>(lines);
    const std::string text = wholeText(lines);
    w->editRoot = guiContextCreate();
    w->edit = editViewCreate(w->editRoot, EDIT_X, EDIT_Y, EDIT_COLUMNS, EDIT_ROWS, CURSOR_BAR);
    gadgetSetText(w->edit, text, "\n");
    gadgetSetPressed(w->edit, 1);
    gadgetActivate(w->edit);
    w->listRoot = guiContextCreate();
    w->list = scrolledListCreate(w->listRoot, LIST_X, LIST_Y, LIST_COLUMNS, LIST_ROWS);
    gadgetSetText(w->list, text, "\n");
    gadgetNotifyChange(w->list);
    gadgetActivate(w->list);
    for (int64_t i = 0; i < lines; ++i)
        w->vector.lines.push_back(lineText(static_cast<uint64_t>(i)));
    if (gadgetLineCount(w->edit) != lines || gadgetLineCount(w->list) != lines) std::abort();
    return *w;
}

int32_t middle(const World& w) { return w.lines / 2; }
TextBuffer* editBuffer(const World& w) { return w.edit->textBuffer; }

// The edit view at line n/2, the cursor there at column 5, and the vector the same.
void editAtMiddle(World& w) {
    editViewSetTopLine(w.edit, middle(w) - EDIT_ROWS / 2);
    editViewSetLeftColumn(w.edit, 1);
    textBufferSetCursor(editBuffer(w), middle(w), 5);
    w.vector.setCursor(static_cast<size_t>(middle(w) - 1), 5);
    gadgetRedraw(w.edit);
}

void showAndRedraw(Gadget* edit) {
    editViewShowCursorLine(edit);
    editViewShowCursorColumn(edit);
    gadgetRedraw(edit);
}

// The vector's ShowCursorLine and ShowCursorColumn: the same arithmetic on its own numbers.
struct VectorScroll {
    size_t top = 0;  // index of the first visible line
    int32_t left = 1;
    void show(const VectorText& t, int32_t rows, int32_t columns) {
        size_t count = t.lines.size();
        if (t.line < top) top = t.line;
        if (t.line >= top + static_cast<size_t>(rows)) top = t.line - static_cast<size_t>(rows) + 1;
        if (count >= top && count < top + static_cast<size_t>(rows))
            top = count > static_cast<size_t>(rows) ? count - static_cast<size_t>(rows) : 0;
        if (t.column < left) left = t.column;
        if (t.column > left + columns - 1) left = t.column - columns + 1;
    }
};

void drawVectorEdit(const World& w, const VectorScroll& s) {
    drawVectorView(w.vector, EDIT_X, EDIT_Y, EDIT_COLUMNS, EDIT_ROWS, s.top, s.left, true, 0);
}

void label(benchmark::State& state) {
    state.counters["lines"] = static_cast<double>(state.range(0));
}

// --- Edit view ------------------------------------------------------------------------------

// The pointer on two rows and columns in turn, pressed then released, as a user's click.
struct PressPoint {
    int32_t x, y;
};
constexpr PressPoint PRESSES[] = {
    {EDIT_X + MARGIN + 10 * FONT_WIDTH + 3, EDIT_Y + MARGIN + 5 * 16 + 7},
    {EDIT_X + MARGIN + 40 * FONT_WIDTH + 3, EDIT_Y + MARGIN + 25 * 16 + 7}};

void editPressBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    editAtMiddle(w);
    size_t i = 0;
    for (auto _ : state) {
        const PressPoint p = PRESSES[i++ & 1];
        headlessSetMouse(p.x, p.y, LEFT_BUTTON);
        guiPoll(w.editRoot, -1, 0);
        gadgetRedraw(w.edit);
        headlessSetMouse(p.x, p.y, 0);
        guiPoll(w.editRoot, -1, 0);
    }
    int32_t want = middle(w) - EDIT_ROWS / 2 + ((i - 1) & 1 ? 25 : 5);
    if (textBufferCurrentLineNumber(editBuffer(w)) != want)
        state.SkipWithError("the press missed its line");
    label(state);
}

void editPressVector(benchmark::State& state) {
    World& w = world(state.range(0));
    VectorScroll s{static_cast<size_t>(middle(w) - EDIT_ROWS / 2 - 1), 1};
    size_t i = 0;
    for (auto _ : state) {
        const PressPoint p = PRESSES[i++ & 1];
        size_t row = static_cast<size_t>((p.y - EDIT_Y - MARGIN) / theme.fontHeight);
        int32_t cell = (p.x - EDIT_X - MARGIN) / FONT_WIDTH;
        w.vector.setCursor(s.top + row, s.left + cell);
        drawVectorEdit(w, s);
    }
    label(state);
}

void editToEndBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    editAtMiddle(w);
    size_t i = 0;
    for (auto _ : state) {
        textBufferSetCursor(editBuffer(w), i++ & 1 ? 1 : w.lines, 1);
        showAndRedraw(w.edit);
    }
    label(state);
}

void editToEndVector(benchmark::State& state) {
    World& w = world(state.range(0));
    VectorScroll s;
    size_t i = 0;
    for (auto _ : state) {
        w.vector.setCursor(i++ & 1 ? 0 : w.vector.lines.size() - 1, 1);
        s.show(w.vector, EDIT_ROWS, EDIT_COLUMNS);
        drawVectorEdit(w, s);
    }
    label(state);
}

// Two edits in turn that undo each other, each followed by what a program does after a key.
template <void (*First)(TextBuffer*), void (*Second)(TextBuffer*)>
void editKeysBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    editAtMiddle(w);
    size_t i = 0;
    for (auto _ : state) {
        (i++ & 1 ? Second : First)(editBuffer(w));
        showAndRedraw(w.edit);
    }
    if ((i & 1) != 0) Second(editBuffer(w));
    if (textBufferLineCount(editBuffer(w)) != w.lines)
        state.SkipWithError("the keys did not undo each other");
    label(state);
}

void enterKey(TextBuffer* b) { textBufferLineBreak(b); }
void backspaceKey(TextBuffer* b) { textBufferBackspace(b); }
void typeKey(TextBuffer* b) { textBufferInsertText(b, "x"); }
void downKey(TextBuffer* b) { textBufferCursorDown(b); }
void upKey(TextBuffer* b) { textBufferCursorUp(b); }
void pageDownKey(TextBuffer* b) {
    textBufferSetCursor(b, textBufferCurrentLineNumber(b) + EDIT_ROWS, textBufferCursorColumn(b));
}
void pageUpKey(TextBuffer* b) {
    textBufferSetCursor(b, textBufferCurrentLineNumber(b) - EDIT_ROWS, textBufferCursorColumn(b));
}

template <void (*First)(VectorText&), void (*Second)(VectorText&)>
void editKeysVector(benchmark::State& state) {
    World& w = world(state.range(0));
    w.vector.setCursor(static_cast<size_t>(middle(w) - 1), 5);
    VectorScroll s{static_cast<size_t>(middle(w) - EDIT_ROWS / 2 - 1), 1};
    size_t i = 0;
    for (auto _ : state) {
        (i++ & 1 ? Second : First)(w.vector);
        s.show(w.vector, EDIT_ROWS, EDIT_COLUMNS);
        drawVectorEdit(w, s);
    }
    if ((i & 1) != 0) Second(w.vector);
    label(state);
}

void enterVector(VectorText& t) { t.lineBreak(); }
void backspaceVector(VectorText& t) { t.backspace(); }
void typeVector(VectorText& t) { t.insert('x'); }
void downVector(VectorText& t) { t.setCursor(t.line + 1, t.column); }
void upVector(VectorText& t) { t.setCursor(t.line - 1, t.column); }
void pageDownVector(VectorText& t) { t.setCursor(t.line + EDIT_ROWS, t.column); }
void pageUpVector(VectorText& t) { t.setCursor(t.line - EDIT_ROWS, t.column); }

void editRedrawBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    editAtMiddle(w);
    Tops tops;
    for (auto _ : state) {
        editViewSetTopLine(w.edit, tops.next(w.lines, EDIT_ROWS));
        gadgetRedraw(w.edit);
    }
    label(state);
}

void editRedrawVector(benchmark::State& state) {
    World& w = world(state.range(0));
    Tops tops;
    for (auto _ : state) {
        VectorScroll s{static_cast<size_t>(tops.next(w.lines, EDIT_ROWS) - 1), 1};
        drawVectorEdit(w, s);
    }
    label(state);
}

// --- The buffer alone -----------------------------------------------------------------------

void splitJoinBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    TextBuffer* b = editBuffer(w);
    textBufferSetCursor(b, 2, 3);
    size_t i = 0;
    for (auto _ : state) (i++ & 1 ? textBufferBackspace : textBufferLineBreak)(b);
    if ((i & 1) != 0) textBufferBackspace(b);
    if (textBufferLineCount(b) != w.lines || textBufferFindLine(b, w.lines)->number != w.lines)
        state.SkipWithError("split and join lost a line");
    label(state);
}

void splitJoinVector(benchmark::State& state) {
    World& w = world(state.range(0));
    w.vector.setCursor(1, 3);
    size_t i = 0;
    for (auto _ : state) {
        if (i++ & 1) w.vector.backspace();
        else w.vector.lineBreak();
    }
    if ((i & 1) != 0) w.vector.backspace();
    label(state);
}

void setCursorBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    TextBuffer* b = editBuffer(w);
    size_t i = 0;
    for (auto _ : state) textBufferSetCursor(b, i++ & 1 ? 2 : w.lines - 1, 1);
    if (textBufferCurrentLineNumber(b) != ((i & 1) ? w.lines - 1 : 2))
        state.SkipWithError("the cursor stayed");
    label(state);
}

void setCursorVector(benchmark::State& state) {
    World& w = world(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        w.vector.setCursor(i++ & 1 ? 1 : w.vector.lines.size() - 2, 1);
        benchmark::DoNotOptimize(w.vector.line);
    }
    label(state);
}

// --- List view ------------------------------------------------------------------------------

Gadget* listViewOf(const World& w) { return w.list->children[SCROLLED_LIST_VIEW]; }

void drawVectorList(const World& w, size_t top) {
    drawVectorView(w.vector, LIST_X, LIST_Y, LIST_COLUMNS, LIST_ROWS, top, 1, false, 0);
}

void listRedrawBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    Tops tops;
    for (auto _ : state) {
        listViewSetTopLine(listViewOf(w), tops.next(w.lines, LIST_ROWS));
        gadgetRedraw(listViewOf(w));
    }
    label(state);
}

void listRedrawVector(benchmark::State& state) {
    World& w = world(state.range(0));
    Tops tops;
    for (auto _ : state) drawVectorList(w, static_cast<size_t>(tops.next(w.lines, LIST_ROWS) - 1));
    label(state);
}

// The thumb of the list's bar at the middle, grabbed; each pass moves the pointer two pixels
// down or back up, held, and the list follows.
void listDragBuffer(benchmark::State& state) {
    World& w = world(state.range(0));
    scrolledListSelect(w.list, middle(w));
    const Gadget* bar = w.list->children[SCROLLED_LIST_BAR];
    const Gadget* track = bar->children[SCROLL_BAR_TRACK];
    const int32_t x = track->x + SCROLL_TRACK_THICKNESS / 2;
    const int32_t y = track->y + track->params[SCROLL_TRACK_THUMB_POS] +
                      track->params[SCROLL_TRACK_THUMB_LENGTH] / 2;
    headlessSetMouse(x, y, 0);
    guiPoll(w.listRoot, -1, 0);
    headlessSetMouse(x, y, LEFT_BUTTON);
    guiPoll(w.listRoot, -1, 0);
    const int32_t before = listViewOf(w)->params[LIST_VIEW_TOP_LINE];
    size_t i = 0;
    int32_t moved = 0;
    for (auto _ : state) {
        headlessSetMouse(x, y + (i++ & 1 ? 0 : 2), LEFT_BUTTON);
        guiPoll(w.listRoot, -1, 0);
        if (i == 1) moved = listViewOf(w)->params[LIST_VIEW_TOP_LINE] - before;
    }
    headlessSetMouse(x, y, 0);
    guiPoll(w.listRoot, -1, 0);
    guiPoll(w.listRoot, -1, 0);
    if (moved <= 0) state.SkipWithError("the drag moved nothing");
    state.counters["step"] = moved;
    label(state);
}

void listDragVector(benchmark::State& state) {
    World& w = world(state.range(0));
    // the same jump as the thumb's two pixels: the range over the travel, twice
    const Gadget* track = w.list->children[SCROLLED_LIST_BAR]->children[SCROLL_BAR_TRACK];
    int64_t travel = track->height - 2 - track->params[SCROLL_TRACK_THUMB_LENGTH];
    int64_t step = travel > 0 ? 2 * int64_t{track->params[SCROLL_TRACK_RANGE]} / travel : 0;
    size_t top = static_cast<size_t>(middle(w) - 1);
    size_t i = 0;
    for (auto _ : state) drawVectorList(w, top + (i++ & 1 ? 0 : static_cast<size_t>(step)));
    state.counters["step"] = static_cast<double>(step);
    label(state);
}

// --- Plain view -----------------------------------------------------------------------------

std::string longLine(int64_t length) {
    std::string text(static_cast<size_t>(length), ' ');
    for (int64_t k = 0; k < length; ++k)
        text[static_cast<size_t>(k)] = static_cast<char>('a' + k % 26);
    return text;
}

void plainLongLineBuffer(benchmark::State& state) {
    openScreen();
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferAppendLine(&buffer, longLine(state.range(0)));
    textBufferSetCursor(&buffer, 1, 50);
    textBufferDraw(&buffer);
    for (auto _ : state) textBufferDraw(&buffer);
    textBufferDestroy(&buffer);
    label(state);
}

void plainLongLineVector(benchmark::State& state) {
    openScreen();
    const std::string line = longLine(state.range(0));
    const size_t shown = static_cast<size_t>(800 / CELL_WIDTH);
    auto pass = [&] {
        screenLock();
        screenClear();
        drawText(0, 0, textToFontCodePage(line.substr(0, shown)));
        drawText(49 * CELL_WIDTH, 1, "_");
        screenUnlock();
    };
    pass();
    for (auto _ : state) pass();
    label(state);
}

// --- Memory, each figure in a fresh process ---------------------------------------------------

// A field of /proc/self/status in kB.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

// Resets the peak (VmHWM) to the present size where the kernel allows it.
void resetPeak() {
    int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0) return;
    if (write(fd, "5", 1) != 1) {
    }
    close(fd);
}

std::string fileOfLines(int64_t lines) {
    static std::string directory;
    if (directory.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bevel-growth-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        directory = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        });
    }
    std::string path = directory + "/" + std::to_string(lines) + ".txt";
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (int64_t i = 0; i < lines; ++i) {
            std::string line = lineText(static_cast<uint64_t>(i));
            while (line.size() < 59) line += line;
            out << line.substr(0, 59) << '\n';
        }
    }
    return path;
}

// The plain load: the whole file in one string, split into the vector.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<std::string> lines;
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.emplace_back(bytes, start, end - start);
        start = end + 1;
    }
    return lines;
}

// The child's side: one measurement, printed as "kept peak" in bytes above what the process
// held at its start: what the text keeps (the memory freed on the way given back first) and
// the peak on the way. A reload loads the file once before the peak is reset.
int measureInChild(const std::string& what, const std::string& side, int64_t lines,
                   const std::string& path) {
    const long start = statusKb("VmRSS:");
    TextBuffer buffer;
    textBufferInit(&buffer);
    std::vector<std::string> vector;
    if (what == "reload" && side == "buffer" && !textBufferLoadFile(&buffer, path, "\n")) return 1;
    if (what == "reload" && side == "vector") vector = readLines(path);
    const long before = statusKb("VmRSS:");
    resetPeak();
    const long peakBefore = statusKb("VmHWM:");
    if (what == "memory" && side == "buffer") {
        for (int64_t i = 0; i < lines; ++i) textBufferAppendLine(&buffer, "0123456789");
    } else if (what == "memory") {
        for (int64_t i = 0; i < lines; ++i) vector.emplace_back("0123456789");
    } else if (side == "buffer") {
        if (!textBufferLoadFile(&buffer, path, "\n")) return 1;
    } else {
        std::vector<std::string> loaded = readLines(path);
        vector.swap(loaded);  // the old lines go only once the new ones are all there
    }
    const long peak = std::max(statusKb("VmHWM:"), std::max(peakBefore, before));
    malloc_trim(0);
    const long after = statusKb("VmRSS:");
    if (side == "buffer" && textBufferLineCount(&buffer) < lines) return 1;
    std::printf("%ld %ld\n", (after - start) * 1024, (peak - start) * 1024);
    textBufferDestroy(&buffer);
    return 0;
}

void memoryInChild(benchmark::State& state, const char* what, const char* side) {
    const int64_t lines = state.range(0);
    std::string path = std::string(what) != "memory" ? fileOfLines(lines) : "";
    std::string count = std::to_string(lines);
    long kept = 0, peak = 0;
    for (auto _ : state) {
        int pipes[2];
        if (pipe(pipes) != 0) std::abort();
        pid_t child = fork();
        if (child == 0) {
            dup2(pipes[1], 1);
            close(pipes[0]);
            execl("/proc/self/exe", "text_growth_bench", "--measure", what, side, count.c_str(),
                  path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipes[1]);
        char reply[128] = {};
        ssize_t n = read(pipes[0], reply, sizeof reply - 1);
        close(pipes[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(reply, "%ld %ld", &kept, &peak) != 2) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    if (std::string(what) == "memory") {
        state.counters["bytes_per_line"] = static_cast<double>(kept) / static_cast<double>(lines);
    } else {
        state.counters["kept_MB"] = static_cast<double>(kept) / 1e6;
        state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
        state.counters["peak_over_kept"] =
            kept > 0 ? static_cast<double>(peak) / static_cast<double>(kept) : 0;
        state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    }
    label(state);
}

// --- Registration ---------------------------------------------------------------------------

using Body = void (*)(benchmark::State&);

void pair(const char* operation, Body buffer, Body vector) {
    for (const auto& [side, body] : {std::pair{"buffer", buffer}, std::pair{"vector", vector}}) {
        auto* b = benchmark::RegisterBenchmark((std::string(operation) + "/" + side).c_str(), body);
        for (int64_t n : SIZES) b->Arg(n);
        b->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
}

void registerAll() {
    pair("EditPress", editPressBuffer, editPressVector);
    pair("EditToEnd", editToEndBuffer, editToEndVector);
    pair("EditEnterBackspace", editKeysBuffer<enterKey, backspaceKey>,
         editKeysVector<enterVector, backspaceVector>);
    pair("EditType", editKeysBuffer<typeKey, backspaceKey>,
         editKeysVector<typeVector, backspaceVector>);
    pair("EditLineMove", editKeysBuffer<downKey, upKey>, editKeysVector<downVector, upVector>);
    pair("EditPageMove", editKeysBuffer<pageDownKey, pageUpKey>,
         editKeysVector<pageDownVector, pageUpVector>);
    pair("EditRedraw", editRedrawBuffer, editRedrawVector);
    pair("SplitJoinLine2", splitJoinBuffer, splitJoinVector);
    pair("SetCursorFar", setCursorBuffer, setCursorVector);
    pair("ListRedraw", listRedrawBuffer, listRedrawVector);
    pair("ListThumbDrag", listDragBuffer, listDragVector);
    pair("PlainLongLine", plainLongLineBuffer, plainLongLineVector);
    for (const auto& [name, what] : {std::pair{"Memory", "memory"}, std::pair{"LoadPeak", "load"},
                                     std::pair{"ReloadPeak", "reload"}}) {
        for (const char* side : {"buffer", "vector"}) {
            auto* b = benchmark::RegisterBenchmark(
                (std::string(name) + "/" + side).c_str(),
                [what = what, side](benchmark::State& s) { memoryInChild(s, what, side); });
            for (int64_t n : SIZES) b->Arg(n);
            b->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--measure") == 0)
        return measureInChild(argv[2], argv[3], std::atoll(argv[4]), argv[5]);
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
