// Bevel beside its peers and limits, each pair measured in the same run:
//   Blend/<w>/<h>        imagePut PUT_BLEND (colour key, alpha 168) of a w x h picture
//   PixmanOver/<w>/<h>   pixman's OVER of the same picture through a solid mask of the same
//                        alpha, the colour-keyed pixels transparent (libpixman-1-dev)
//   Memcpy/<w>/<h>       a memcpy of the same bytes, the floor of any pass over them
//   TextOpaque           37 lines of 100 characters drawn in a box just filled with paper
//                        (the fill not timed): what the reference draws in one
//   TextTransparent      the same 37 lines again and again over a picture
//   Text1252Opaque       TextOpaque through drawText1252
//   TextUtf8Opaque       TextOpaque through drawTextUtf8, in the default size's 8 x 16 cells
//   ReferenceText        the limit of a table renderer: a precomputed 8-pixel row copied per
//                        glyph row, ink and paper in it
//   EditViewKey          a key typed into a focused 64 x 30 edit view (poll, edit, redraw,
//                        present), then Backspace, one of the two per iteration
//   ListSelect           the selection of a focused 60 x 30 scrolled list moved a row by Down
//                        or Up, through the poll
//   ListScroll1M         one wheel step (3 lines) of that list holding 1,000,000 entries
//   ScrollCopies         the two copies such a step cannot do without, as bare memmoves of its
//                        rows: the rows still in view moved on the screen, then the list's band
//                        copied to the window; the floor of a step that keeps its own frame
//   ImGuiEditFrame       a whole Dear ImGui frame of a comparable screen: a 64 x 30 multi-line
//                        input with the same text, a character typed or erased (layout and
//                        vertices, no rasterising; libimgui-dev)
//   ImGuiListFrame       the same for a 60 x 30 list box of selectables, the selection moved
// At the end the program prints the ratio of each pair from the medians of the run.
//
// Run: taskset -c 0,1 build/release/bench/peer_bench --benchmark_repetitions=5
//          --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifdef BEVEL_HAVE_PIXMAN
#include <pixman.h>
#endif
#ifdef BEVEL_HAVE_IMGUI
#include <imgui.h>
#endif

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/scrolled_list.h>
#include "bench_text.h"
#include "font.h"

using namespace bevel;

namespace {

constexpr int32_t W = 800;
constexpr int32_t H = 600;
constexpr int32_t ALPHA = 168;
constexpr Colour INK = 0xFF202020;
constexpr Colour PAPER = 0xFFFFFFFF;

void openScreen() {
    static bool open = false;
    if (open) return;
    headlessUse();
    theme.contrast = 128;
    theme.fadeAlpha = ALPHA;
    if (!screenOpen(W, H, 32)) std::abort();
    themeInit(1);
    open = true;
}

// A picture with some magenta, so the blend's skip test sees both outcomes.
Image* makePicture(int32_t w, int32_t h) {
    Image* image = imageCreate(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if ((x / 7 + y / 5) % 4) setPixel(image, x, y, 0xFF000000u | (x * 2654435761u + y));
    return image;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int32_t s : {16, 32, 64, 128, 256}) b->Args({s, s});
    b->Args({W, H});
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1) * 4);
}

// --- Blending -------------------------------------------------------------------------------

void BM_Blend(benchmark::State& state) {
    openScreen();
    const int32_t w = static_cast<int32_t>(state.range(0)),
                  h = static_cast<int32_t>(state.range(1));
    Image* image = makePicture(w, h);
    screenLock();
    fillRect(0, 0, W - 1, H - 1, 0xFFE8E8E8);
    for (auto _ : state) imagePut(0, 0, image, PUT_BLEND, ALPHA);
    screenUnlock();
    imageDestroy(image);
    setBytes(state);
}
BENCHMARK(BM_Blend)->Apply(sizes);

#ifdef BEVEL_HAVE_PIXMAN
void BM_PixmanOver(benchmark::State& state) {
    openScreen();
    const int32_t w = static_cast<int32_t>(state.range(0)),
                  h = static_cast<int32_t>(state.range(1));
    Image* picture = makePicture(w, h);
    // the colour key as pixman says it: a transparent (premultiplied zero) pixel
    std::vector<uint32_t> source(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (picture->pixels[i] & 0xFFFFFF) == 0xFF00FF ? 0 : picture->pixels[i];
    std::vector<uint32_t> target(static_cast<size_t>(W) * H, 0xFFE8E8E8);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, source.data(), w * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_x8r8g8b8, W, H, target.data(), W * 4);
    const uint16_t a = static_cast<uint16_t>(ALPHA * 0x101);
    pixman_color_t solid = {0, 0, 0, a};
    pixman_image_t* mask = pixman_image_create_solid_fill(&solid);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, from, mask, to, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    pixman_image_unref(to);
    pixman_image_unref(from);
    imageDestroy(picture);
    setBytes(state);
}
BENCHMARK(BM_PixmanOver)->Apply(sizes);
#endif

void BM_Memcpy(benchmark::State& state) {
    const int32_t w = static_cast<int32_t>(state.range(0)),
                  h = static_cast<int32_t>(state.range(1));
    std::vector<Colour> from(static_cast<size_t>(w) * h, 0xFF123456);
    std::vector<Colour> to(static_cast<size_t>(W) * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Colour));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Memcpy)->Apply(sizes);

// --- Text -----------------------------------------------------------------------------------

constexpr int32_t TEXT_ROWS = 37;
constexpr int32_t TEXT_COLUMNS = 100;

std::vector<std::string> textLines() {
    std::vector<std::string> lines;
    for (int32_t row = 0; row < TEXT_ROWS; ++row) {
        std::string line;
        for (int32_t i = 0; i < TEXT_COLUMNS; ++i)
            line += static_cast<char>(33 + (i * 7 + row * 3) % 90);
        lines.push_back(line);
    }
    return lines;
}

void setCharacters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * TEXT_ROWS * TEXT_COLUMNS);
}

// The lines drawn by draw(x, y, line) in a box just filled with paper.
template <typename Draw>
void opaqueText(benchmark::State& state, Draw draw) {
    openScreen();
    const std::vector<std::string> lines = textLines();
    screenLock();
    for (auto _ : state) {
        state.PauseTiming();  // the paper is the reference's own, so only the text is timed
        fillRect(0, 0, W - 1, TEXT_ROWS * FONT_HEIGHT - 1, PAPER);
        state.ResumeTiming();
        for (int32_t row = 0; row < TEXT_ROWS; ++row) draw(0, row * FONT_HEIGHT, lines[row]);
    }
    screenUnlock();
    setCharacters(state);
}

void BM_TextOpaque(benchmark::State& state) {
    opaqueText(state,
               [](int32_t x, int32_t y, const std::string& line) { drawText(x, y, line, INK); });
}
BENCHMARK(BM_TextOpaque);

void BM_Text1252Opaque(benchmark::State& state) {
    opaqueText(state, [](int32_t x, int32_t y, const std::string& line) {
        drawText1252(x, y, line, INK);
    });
}
BENCHMARK(BM_Text1252Opaque);

void BM_TextUtf8Opaque(benchmark::State& state) {
    fontSetSize(FONT_SIZE_DEFAULT);  // its cells are the reference's 8 x 16
    opaqueText(state, [](int32_t x, int32_t y, const std::string& line) {
        drawTextUtf8(x, y, line, INK);
    });
}
BENCHMARK(BM_TextUtf8Opaque);

void BM_TextTransparent(benchmark::State& state) {
    openScreen();
    const std::vector<std::string> lines = textLines();
    Image* picture = makePicture(W, H);
    screenLock();
    imagePut(0, 0, picture, PUT_COPY);
    for (auto _ : state)
        for (int32_t row = 0; row < TEXT_ROWS; ++row)
            drawText(0, row * FONT_HEIGHT, lines[row], INK);
    screenUnlock();
    imageDestroy(picture);
    setCharacters(state);
}
BENCHMARK(BM_TextTransparent);

// The reference: every glyph row of the font precomputed as 8 pixels of ink and paper, so a
// character is 16 copies of 32 bytes and nothing else.
struct ReferenceText {
    std::vector<Colour> rows;  // [glyph][row][pixel]
    ReferenceText(Colour ink, Colour paper) : rows(256 * FONT_HEIGHT * FONT_WIDTH) {
        for (int32_t g = 0; g < 256; ++g)
            for (int32_t r = 0; r < FONT_HEIGHT; ++r)
                for (int32_t c = 0; c < FONT_WIDTH; ++c)
                    rows[(g * FONT_HEIGHT + r) * FONT_WIDTH + c] =
                        (FONT_CP437[g][r] & (0x80 >> c)) ? ink : paper;
    }
    void draw(Colour* screen, int32_t stride, int32_t x, int32_t y,
              const std::string& bytes) const {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const Colour* glyph = &rows[static_cast<size_t>(static_cast<unsigned char>(bytes[i])) *
                                        FONT_HEIGHT * FONT_WIDTH];
            Colour* to = screen + static_cast<size_t>(y) * stride + x + i * FONT_WIDTH;
            for (int32_t r = 0; r < FONT_HEIGHT; ++r, to += stride)
                std::memcpy(to, glyph + r * FONT_WIDTH, FONT_WIDTH * sizeof(Colour));
        }
    }
};

void BM_ReferenceText(benchmark::State& state) {
    const std::vector<std::string> lines = textLines();
    const ReferenceText reference(INK, PAPER);
    std::vector<Colour> screen(static_cast<size_t>(W) * H);
    for (auto _ : state) {
        for (int32_t row = 0; row < TEXT_ROWS; ++row)
            reference.draw(screen.data(), W, 0, row * FONT_HEIGHT, lines[row]);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    setCharacters(state);
}
BENCHMARK(BM_ReferenceText);

// --- Events in the views --------------------------------------------------------------------

constexpr int32_t EDIT_COLUMNS = 64, EDIT_ROWS = 30;
constexpr int32_t LIST_COLUMNS = 60, LIST_ROWS = 30;

// Line i of every text: 20 to 60 printable bytes, the same on every run.
std::string lineText(uint64_t i) { return benchLine(i, 40); }

std::string wholeText(int64_t lines) { return benchText(lines, 40); }

// One pass of the poll with a key pushed, as a program's loop runs it.
void typeKey(GuiContext* root, const std::string& key) {
    headlessPushKey(key);
    guiPoll(root, -1, 0);
}

void BM_EditViewKey(benchmark::State& state) {
    openScreen();
    GuiContext* root = guiContextCreate();
    guiSetDesktopMode(root, 1);
    Gadget* edit = editViewCreate(root, 10, 10, EDIT_COLUMNS, EDIT_ROWS, CURSOR_BAR);
    gadgetSetText(edit, wholeText(EDIT_ROWS + 10), "\n");
    gadgetActivate(edit);
    guiFocus(root, edit);
    textBufferSetCursor(edit->textBuffer, EDIT_ROWS / 2, 10);
    gadgetRedraw(edit);
    headlessSetMouse(0, 0, 0);
    guiPoll(root, -1, 0);
    bool typed = false;
    for (auto _ : state) {
        typeKey(root, typed ? "\b" : "x");
        typed = !typed;
    }
    if (gadgetGetLine(edit, EDIT_ROWS / 2).size() != lineText(EDIT_ROWS / 2 - 1).size() + typed)
        state.SkipWithError("the keys did not reach the text");
    guiContextFree(root);
}
BENCHMARK(BM_EditViewKey);

struct ListScreen {
    GuiContext* root = nullptr;
    Gadget* list = nullptr;
    explicit ListScreen(int64_t entries) {
        openScreen();
        root = guiContextCreate();
        guiSetDesktopMode(root, 1);
        list = scrolledListCreate(root, 10, 10, LIST_COLUMNS, LIST_ROWS);
        gadgetSetText(list, wholeText(entries), "\n");
        gadgetNotifyChange(list);
        gadgetActivate(list);
        guiFocus(root, list);
        headlessSetMouse(100, 100, 0);  // over the list, for the wheel
        guiPoll(root, -1, 0);
    }
    ~ListScreen() { guiContextFree(root); }
};

void BM_ListSelect(benchmark::State& state) {
    ListScreen s(1000);
    scrolledListSelect(s.list, 10);
    scrolledListSelect(s.list, 10);  // at the top, its row in the middle of the first page
    bool down = true;
    for (auto _ : state) {
        typeKey(s.root, keyExtendedBytes(down ? SCAN_DOWN : SCAN_UP));
        down = !down;
    }
    if (scrolledListGetSelection(s.list) != (state.iterations() % 2 ? 11 : 10))
        state.SkipWithError("the keys did not move the selection");
}
BENCHMARK(BM_ListSelect);

void BM_ListScroll1M(benchmark::State& state) {
    static ListScreen s(1000000);  // made once: its million entries take a while
    int32_t step = -1;             // towards the user: down the list
    int64_t n = 0;
    for (auto _ : state) {
        headlessTurnWheel(step);
        guiPoll(s.root, -1, 0);
        if (++n % 1000 == 0) step = -step;
    }
}
BENCHMARK(BM_ListScroll1M);

void BM_ScrollCopies(benchmark::State& state) {
    // the list's band as the step has it: 60 cells and the two inner edge columns wide, 30
    // rows of the font tall, 3 of them uncovered; the screen and the window W x H each
    const int32_t fontHeight = 16, bandX = 11, bandY = 13;
    const size_t bandBytes = size_t{LIST_COLUMNS * 8 + 4} * sizeof(Colour);
    const int32_t bandRows = LIST_ROWS * fontHeight, moved = 3 * fontHeight;
    std::vector<Colour> screenPixels(size_t{W} * H, PAPER), windowPixels(size_t{W} * H, INK);
    auto at = [](std::vector<Colour>& pixels, int32_t x, int32_t y) {
        return pixels.data() + static_cast<size_t>(y) * W + x;
    };
    for (auto _ : state) {
        for (int32_t y = bandY; y < bandY + bandRows - moved; ++y)
            std::memmove(at(screenPixels, bandX, y), at(screenPixels, bandX, y + moved), bandBytes);
        for (int32_t y = bandY; y < bandY + bandRows; ++y)
            std::memmove(at(windowPixels, bandX, y), at(screenPixels, bandX, y), bandBytes);
        benchmark::DoNotOptimize(windowPixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollCopies);

#ifdef BEVEL_HAVE_IMGUI
// Dear ImGui with its default font built, a display of the same size, no renderer.
struct ImGuiScreen {
    ImGuiScreen() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(W, H);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        io.KeyMap[ImGuiKey_Backspace] = 8;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~ImGuiScreen() { ImGui::DestroyContext(); }
    static void frame(void (*body)(void*), void* data) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(W, H));
        ImGui::Begin("screen", nullptr, ImGuiWindowFlags_NoDecoration);
        body(data);
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
};

void BM_ImGuiEditFrame(benchmark::State& state) {
    ImGuiScreen imgui;
    std::string text = wholeText(EDIT_ROWS + 10);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(text.size() + 4096, '\0');
    struct Edit {
        std::vector<char>* buffer;
        bool first;
    } edit{&buffer, true};
    auto body = [](void* data) {
        Edit* e = static_cast<Edit*>(data);
        if (e->first) ImGui::SetKeyboardFocusHere();
        e->first = false;
        const float cell = ImGui::GetFontSize();
        ImGui::InputTextMultiline("##text", e->buffer->data(), e->buffer->size(),
                                  ImVec2(EDIT_COLUMNS * cell * 0.5f + 6, EDIT_ROWS * cell + 6));
    };
    ImGuiIO& io = ImGui::GetIO();
    for (int i = 0; i < 3; ++i) ImGuiScreen::frame(body, &edit);  // focused and settled
    bool typed = false;
    for (auto _ : state) {
        if (typed) io.KeysDown[8] = true;
        else io.AddInputCharacter('x');
        ImGuiScreen::frame(body, &edit);
        io.KeysDown[8] = false;
        typed = !typed;
    }
    if (std::strlen(buffer.data()) != text.size() + typed)
        state.SkipWithError("the keys did not reach the text");
}
BENCHMARK(BM_ImGuiEditFrame);

void BM_ImGuiListFrame(benchmark::State& state) {
    ImGuiScreen imgui;
    struct List {
        std::vector<std::string> entries;
        int selected = 10;
    } list;
    for (int i = 0; i < 1000; ++i) list.entries.push_back(lineText(static_cast<uint64_t>(i)));
    auto body = [](void* data) {
        List* l = static_cast<List*>(data);
        const float cell = ImGui::GetTextLineHeightWithSpacing();
        if (ImGui::BeginListBox("##list", ImVec2(LIST_COLUMNS * 7.0f + 21, LIST_ROWS * cell))) {
            ImGuiListClipper clipper;
            clipper.Begin(static_cast<int>(l->entries.size()));
            while (clipper.Step())
                for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
                    if (ImGui::Selectable(l->entries[i].c_str(), i == l->selected)) l->selected = i;
            ImGui::EndListBox();
        }
    };
    bool down = true;
    for (auto _ : state) {
        list.selected += down ? 1 : -1;
        down = !down;
        ImGuiScreen::frame(body, &list);
    }
}
BENCHMARK(BM_ImGuiListFrame);
#endif

// --- The ratios -----------------------------------------------------------------------------

// Keeps the median (or, without repetitions, the one) CPU time of every benchmark: on a shared
// machine the real time also counts the turns other processes took on the same cores.
class Medians : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const double ns = run.GetAdjustedCPUTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                nanoseconds[name.substr(0, name.rfind("_median"))] = ns;
            } else if (!nanoseconds.count(name)) {
                nanoseconds[name] = ns;
            }
        }
    }
};

void ratio(const Medians& m, const std::string& what, const std::string& of, const std::string& to,
           const char* target) {
    auto a = m.nanoseconds.find(of), b = m.nanoseconds.find(to);
    if (a == m.nanoseconds.end() || b == m.nanoseconds.end()) return;
    std::printf("%-44s %10.2f us %10.2f us %6.2f   %s\n", what.c_str(), a->second / 1000,
                b->second / 1000, a->second / b->second, target);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef BEVEL_HAVE_PIXMAN
    std::printf("peer_bench: built without pixman (libpixman-1-dev): no PixmanOver\n");
#endif
#ifndef BEVEL_HAVE_IMGUI
    std::printf("peer_bench: built without Dear ImGui (libimgui-dev): no ImGui frames\n");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    benchmark::Shutdown();
    std::printf("\n%-44s %13s %13s %6s   %s\n", "ratio (medians of this run)", "Bevel", "peer",
                "ratio", "target");
    for (const char* size : {"16/16", "32/32", "64/64", "128/128", "256/256", "800/600"}) {
        const std::string s = size;
        ratio(medians, "blend / pixman OVER " + s, "BM_Blend/" + s, "BM_PixmanOver/" + s, "<= 1.0");
        ratio(medians, "blend / memcpy " + s, "BM_Blend/" + s, "BM_Memcpy/" + s, "");
    }
    ratio(medians, "opaque text / reference", "BM_TextOpaque", "BM_ReferenceText", "<= 1.2");
    ratio(medians, "opaque drawText1252 / reference", "BM_Text1252Opaque", "BM_ReferenceText",
          "<= 1.2");
    ratio(medians, "opaque drawTextUtf8 / reference", "BM_TextUtf8Opaque", "BM_ReferenceText",
          "<= 1.2");
    ratio(medians, "transparent text / reference", "BM_TextTransparent", "BM_ReferenceText",
          "<= 1.5");
    ratio(medians, "edit view key / ImGui frame", "BM_EditViewKey", "BM_ImGuiEditFrame", "<= 0.5");
    ratio(medians, "list selection / ImGui frame", "BM_ListSelect", "BM_ImGuiListFrame", "<= 0.5");
    auto scroll = medians.nanoseconds.find("BM_ListScroll1M");
    if (scroll != medians.nanoseconds.end())
        std::printf("%-44s %10.2f us %13s %6s   %s\n", "3-line scroll step, 1M entries",
                    scroll->second / 1000, "", "", "<= 60 us");
    ratio(medians, "scroll step / its two copies", "BM_ListScroll1M", "BM_ScrollCopies", "");
    return 0;
}
