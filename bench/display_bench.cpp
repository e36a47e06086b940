// Kernels of the display services against the plain operation each one is bounded by:
//   fillRect of the whole screen      vs std::fill over the same number of pixels
//   imagePut PUT_COPY of 800x600      vs memcpy of the same bytes
//   imagePut PUT_BLEND of 800x600     vs SDL's software blit with colour key and alpha modulation
// and two figures of their own: drawText of a full 100x37 screen, and one editor pass
// (clear, 37 lines of 100 characters, cursor, unlock) through textBufferDraw.
//
// Drawing happens inside one screen lock so the kernels are timed without presenting;
// the editor pass unlocks every time, as the program does.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_view.h>

using namespace bevel;

namespace {

constexpr int32_t W = 800;
constexpr int32_t H = 600;

struct Screen {
    Screen() {
        headlessUse();
        screenOpen(W, H, 32);
    }
    ~Screen() { screenClose(); }
};

// A picture with some magenta, so the blend's skip test sees both outcomes.
Image* makePicture() {
    Image* image = imageCreate(W, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if ((x / 7 + y / 5) % 4) setPixel(image, x, y, 0xFF000000u | (x * 2654435761u + y));
    return image;
}

void BM_FillRectScreen(benchmark::State& state) {
    Screen screen;
    screenLock();
    Colour c = 0xFF102030;
    for (auto _ : state) {
        fillRect(0, 0, W - 1, H - 1, c);
        c ^= 0x00FFFFFF;
    }
    screenUnlock();
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(BM_FillRectScreen);

void BM_StdFillBaseline(benchmark::State& state) {
    std::vector<Colour> pixels(W * H);
    Colour c = 0xFF102030;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), c);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        c ^= 0x00FFFFFF;
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(BM_StdFillBaseline);

void BM_ImagePutCopy(benchmark::State& state) {
    Screen screen;
    Image* image = makePicture();
    screenLock();
    for (auto _ : state) imagePut(0, 0, image, PUT_COPY);
    screenUnlock();
    imageDestroy(image);
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(BM_ImagePutCopy);

void BM_MemcpyBaseline(benchmark::State& state) {
    std::vector<Colour> from(W * H, 0xFF123456), to(W * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), W * H * sizeof(Colour));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(BM_MemcpyBaseline);

void BM_ImagePutBlend(benchmark::State& state) {
    Screen screen;
    Image* image = makePicture();
    screenLock();
    fillRect(0, 0, W - 1, H - 1, 0xFFE8E8E8);
    for (auto _ : state) imagePut(0, 0, image, PUT_BLEND, 168);
    screenUnlock();
    imageDestroy(image);
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(BM_ImagePutBlend);

// The same pixels through SDL's blitter: 32-bit surfaces, magenta as colour key, constant alpha.
void BM_SdlBlitColourKeyAlphaBaseline(benchmark::State& state) {
    Screen screen;
    Image* image = makePicture();
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(image->pixels, W, H, 32, W * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(to, nullptr, 0xE8E8E8);
    SDL_SetColorKey(from, SDL_TRUE, 0xFF00FF);
    SDL_SetSurfaceAlphaMod(from, 168);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    imageDestroy(image);
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}
BENCHMARK(BM_SdlBlitColourKeyAlphaBaseline);

void BM_DrawTextFullScreen(benchmark::State& state) {
    Screen screen;
    std::string line;
    for (int i = 0; i < 100; ++i) line += static_cast<char>(33 + (i * 7) % 90);
    screenLock();
    for (auto _ : state)
        for (int32_t row = 0; row < 37; ++row) drawText(0, row * 16, line, 0xFFFFFFFF);
    screenUnlock();
    state.SetItemsProcessed(state.iterations() * 3700);  // characters
}
BENCHMARK(BM_DrawTextFullScreen);

// One pass of the full-screen editor with a full screen of text, nothing changed since the
// last pass (the editor's usual case), and with one character typed per pass.
void editorPass(benchmark::State& state, bool typing) {
    Screen screen;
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
    for (auto _ : state) {
        if (typing) {
            textBufferInsertText(&buffer, "x");
            if (textBufferCursorColumn(&buffer) > 100) textBufferCursorHome(&buffer);
        }
        textBufferDraw(&buffer);
    }
    textBufferDestroy(&buffer);
    state.counters["presents"] = static_cast<double>(headlessPresentCount());
}

void BM_EditorPassIdle(benchmark::State& state) { editorPass(state, false); }
BENCHMARK(BM_EditorPassIdle);

void BM_EditorPassTyping(benchmark::State& state) { editorPass(state, true); }
BENCHMARK(BM_EditorPassTyping);

}  // namespace
