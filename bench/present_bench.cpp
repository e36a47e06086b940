// The cost of showing one 800x600 frame in a real window, by presentation path: SDL's window
// surface with and without framebuffer acceleration, an SDL renderer (default and software)
// with a streaming texture, and the window driver itself. Each path shows the whole frame
// and a text-field-sized rectangle (200x22). Needs a display (e.g. Xvfb and DISPLAY); the
// process CPU time next to the real time shows how many cores a path keeps busy.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <bevel/draw/driver.h>

using namespace bevel;

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr SDL_Rect FIELD = {300, 289, 200, 22};

// Two frames to alternate, so that every present really changes the picture.
struct Frames {
    std::vector<Colour> pixels[2];
    Frames() {
        for (int f = 0; f < 2; ++f) {
            pixels[f].resize(static_cast<size_t>(WIDTH) * HEIGHT);
            for (int y = 0; y < HEIGHT; ++y) {
                for (int x = 0; x < WIDTH; ++x) {
                    pixels[f][static_cast<size_t>(y) * WIDTH + x] =
                        0xFF000000u | static_cast<Colour>((x * 7 + y * 3 + f * 0x404040) & 0xFFFFFF);
                }
            }
        }
    }
};
const Frames frames;

SDL_Rect areaOf(const benchmark::State& state) {
    return state.range(0) ? FIELD : SDL_Rect{0, 0, WIDTH, HEIGHT};
}

bool startVideo(benchmark::State& state, const char* acceleration) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, acceleration);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.SkipWithError("no display");
        return false;
    }
    return true;
}

// SDL's window surface; acceleration "0" is X11 shared memory, "1" a texture drawn by OpenGL.
void windowSurface(benchmark::State& state, const char* acceleration) {
    if (!startVideo(state, acceleration)) return;
    SDL_Window* window = SDL_CreateWindow("present_bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) {
        state.SkipWithError(surface ? "the window surface is not 32 bits" : SDL_GetError());
    } else {
        SDL_Rect area = areaOf(state);
        int f = 0;
        for (auto _ : state) {
            SDL_PumpEvents();
            const Colour* from = frames.pixels[f ^= 1].data();
            for (int y = area.y; y < area.y + area.h; ++y) {
                std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch + area.x * 4,
                            from + y * WIDTH + area.x, static_cast<size_t>(area.w) * 4);
            }
            SDL_UpdateWindowSurfaceRects(window, &area, 1);
        }
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_WindowSurface(benchmark::State& state) { windowSurface(state, "0"); }
void BM_WindowSurfaceAccelerated(benchmark::State& state) { windowSurface(state, "1"); }

// A streaming texture updated in the changed rectangle, then drawn and presented in full.
void renderer(benchmark::State& state, Uint32 flags) {
    if (!startVideo(state, "0")) return;
    SDL_Window* window = SDL_CreateWindow("present_bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
        SDL_Rect area = areaOf(state);
        int f = 0;
        for (auto _ : state) {
            SDL_PumpEvents();
            const Colour* from = frames.pixels[f ^= 1].data();
            SDL_UpdateTexture(texture, &area, from + area.y * WIDTH + area.x, WIDTH * 4);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_Renderer(benchmark::State& state) { renderer(state, SDL_RENDERER_ACCELERATED); }
void BM_SoftwareRenderer(benchmark::State& state) { renderer(state, SDL_RENDERER_SOFTWARE); }

// The window driver as the display services use it; the second argument is the scale.
void BM_Driver(benchmark::State& state) {
    DisplayDriver* driver = sdlDriver();
    std::string error;
    if (!driver->open(WIDTH, HEIGHT, static_cast<int32_t>(state.range(1)), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Rect a = areaOf(state);
    PixelRect changed = {a.x, a.y, a.x + a.w - 1, a.y + a.h - 1};
    int f = 0;
    for (auto _ : state) {
        driver->mouse();  // pumps the events, as every poll does
        driver->present(frames.pixels[f ^= 1].data(), WIDTH, HEIGHT, changed);
    }
    driver->close();
}

// Argument 0: the whole frame, 1: the text field's rectangle.
BENCHMARK(BM_WindowSurface)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowSurfaceAccelerated)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftwareRenderer)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Driver)->ArgsProduct({{0, 1}, {1, 2}})->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
