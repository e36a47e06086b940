// The cost of showing one 800x600 frame in a real window, by presentation path: SDL's window
// surface with and without framebuffer acceleration, an SDL renderer (default and software)
// with a streaming texture, and the window driver itself. Each path shows the whole frame
// and a text-field-sized rectangle (200x22). The process CPU time next to the real time shows
// how many cores a path keeps busy.
//
// The run starts an X server of its own (Xvfb, on a display number it picks itself), so a
// busy or missing display of the caller's changes nothing; without Xvfb the run is skipped
// with one line saying so.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver.h"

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
                        0xFF000000u |
                        static_cast<Colour>((x * 7 + y * 3 + f * 0x404040) & 0xFFFFFF);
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
                std::memcpy(
                    static_cast<unsigned char*>(surface->pixels) + y * surface->pitch + area.x * 4,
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
BENCHMARK(BM_WindowSurface)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowSurfaceAccelerated)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftwareRenderer)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Driver)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Starts Xvfb on a display number it picks and writes to a pipe; the server's process, or -1
// with the reason in *why.
pid_t startXvfb(std::string* display, std::string* why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *why = std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // the copy is left open for Xvfb
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: otherwise the server resets whenever its last client leaves
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-noreset",    "-nolisten",
                          "tcp",  "-screen",    "0", "1024x768x24", nullptr};
    pid_t pid = -1;
    int error =
        posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        *why = error == ENOENT ? "Xvfb is not installed (tools/deps installs xvfb)"
                               : std::strerror(error);
        return -1;
    }
    std::string number;
    for (int waited = 0; waited < 200 && number.find('\n') == std::string::npos; ++waited) {
        pollfd ready = {fds[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char chunk[16];
        ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) break;  // it gave up
        number.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        *why = "Xvfb did not start within 20 s";
        return -1;
    }
    display->assign(":").append(number, 0, number.find('\n'));
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::string display, why;
    pid_t server = startXvfb(&display, &why);
    if (server < 0) {
        std::printf("present_bench: skipped, no X server of its own: %s\n", why.c_str());
        return 0;
    }
    setenv("DISPLAY", display.c_str(), 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
