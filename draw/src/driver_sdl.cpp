// The real window, on SDL2: a window of fixed size (or, when the program asks, one the user may
// resize or make full screen) that shows the screen through SDL's window surface, SDL's events
// turned into buffered keys and the pointer, and SDL's clock.
//
// The window surface is copied into directly and only the changed rectangle is sent to the
// window. With framebuffer acceleration off, SDL's X11 surface is shared memory put straight
// into the window, about ten times cheaper than a texture drawn by OpenGL (present_bench).
//
// The pointer is sampled once per wait: all readings between two sleeps agree, so the nested
// polls of one pass see the same buttons, and a press and release that arrive together are
// read in two passes instead of being lost. A program that never sleeps gets a new reading
// every SAMPLE_SECONDS. Events are likewise read once per wait, by the first reading after
// it, since every read of the X connection is a system call and a polling program passes
// here every millisecond.
//
// A program that sleeps until something happens waits in SDL_WaitEventTimeout, which blocks on
// the X connection; every event ends the wait, and a wait with input still unread (keys in the
// buffer, pointer changes not yet read) returns at once. With every change kept
// (setEveryChange) no press or release is dropped and a reading that came from the changes is
// kept until it was read, so clicks faster than the program's passes all arrive, in order.
//
// On X11 the driver also reads the X events behind SDL's (SDL_SYSWMEVENT), for one thing SDL
// does not tell: whether a key went down while the window had the focus (HeldKeys in
// sdl_keys.h). The X server goes on repeating a key held since before the window had the
// focus, and SDL reports the first repeat as a new press; such a key is ignored until released.

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "clipboard_x11.h"
#include "driver.h"
#include "key_queue.h"
#include "sdl_keys.h"

#include <SDL_syswm.h>  // last: on X11 it brings Xlib, whose macros (KeyPress, None) clash above
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>  // X_SendEvent
#include <dlfcn.h>
#endif

namespace bevel {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL ends a wait of its own by sending the window an event over a second connection to the X
// server. When the window is gone before the server takes that event (the program closed it
// meanwhile), the server answers BadWindow, and Xlib's default handler then ends the program
// with status 1 as SDL closes that connection, after a close that went well. An event sent to
// a window that is gone is lost harmlessly, so that one error is dropped; every other goes on
// to the handler there was before, which for Xlib's own ends the program as before.
using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction previousXErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

// Once, before SDL's video starts: SDL's own handler then passes errors on to this one and
// puts it back when it stops. Xlib is reached through the library SDL loads, so Bevel links
// no X library of its own; without one nothing changes.
void dropErrorsOfEventsToLostWindows() {
    static bool done = false;
    if (done) return;
    done = true;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);  // kept open, as SDL keeps it
    if (!xlib) return;
    using SetHandler = XErrorHandlerFunction (*)(XErrorHandlerFunction);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler")))
        previousXErrorHandler = set(onXError);
}
#endif

constexpr size_t MOUSE_CHANGE_LIMIT = 256;  // pointer changes nobody reads, likewise
// ... while every change is to reach the program: a minute of clicks at a thousand a second
constexpr size_t EVERY_CHANGE_LIMIT = 65536;
constexpr double SAMPLE_SECONDS = 0.02;
constexpr int32_t CLIPBOARD_SLICE_MS = 20;  // a wait's slice while others may ask for our copy
constexpr int64_t WINDOW_SIZE_LIMIT = 16384;
constexpr double DEFAULT_FRAME_INTERVAL = 1.0 / 60.0;

// Whether a comma-separated list of driver names (SDL_VIDEODRIVER) contains the name.
bool listContains(const char* list, const char* name) {
    if (!list || !name) return false;
    size_t n = std::strlen(name);
    for (const char* item = list; *item;) {
        const char* end = std::strchr(item, ',');
        size_t length = end ? static_cast<size_t>(end - item) : std::strlen(item);
        if (length == n && SDL_strncasecmp(item, name, n) == 0) return true;
        if (!end) break;
        item = end + 1;
    }
    return false;
}

// SDL falls back to video drivers that show nothing when no display can be reached.
bool showsNothing(const char* driver) {
    return driver &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

std::string noDisplayReason() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no display to open a window on (DISPLAY is not set)";
    return std::string("no display to open a window on (cannot reach DISPLAY=") + display + ")";
}

const char* windowTitle() {
#ifdef __GLIBC__
    return program_invocation_short_name;
#else
    return "Bevel";
#endif
}

// Copies a w x h block of screen pixels (stride in pixels) into 32-bit output rows, each pixel
// as a scale x scale square; opaque is ORed in for formats that would honour the alpha byte.
void expand(const Colour* from, int32_t stride, int32_t w, int32_t h, int32_t scale, Colour opaque,
            unsigned char* to, int32_t pitch) {
    size_t rowBytes = static_cast<size_t>(w) * scale * sizeof(Colour);
    for (int32_t y = 0; y < h; ++y) {
        const Colour* in = from + static_cast<size_t>(y) * stride;
        Colour* out = reinterpret_cast<Colour*>(to + static_cast<size_t>(y) * scale * pitch);
        if (scale == 1 && opaque == 0) {
            std::memcpy(out, in, rowBytes);
        } else {
            for (int32_t x = 0; x < w; ++x) std::fill_n(out + x * scale, scale, in[x] | opaque);
        }
        for (int32_t k = 1; k < scale; ++k) {
            std::memcpy(to + (static_cast<size_t>(y) * scale + k) * pitch, out, rowBytes);
        }
    }
}

// The AT-SPI bridge (atspi_bridge.h), loaded when a program first mirrors its accessible tree:
// a program that never does links and loads no accessibility library. Where it is: the path
// in BEVEL_ATSPI_MODULE, else the build's own module, else by name from the library path.
class AtspiModule {
public:
    // Loads and starts the bridge once; whether it is on the bus.
    bool start(void (*wake)(), const char* program) {
        if (tried_) return started_;
        tried_ = true;
        const char* chosen = std::getenv("BEVEL_ATSPI_MODULE");
        void* handle = chosen && *chosen ? dlopen(chosen, RTLD_NOW | RTLD_LOCAL) : nullptr;
#ifdef BEVEL_ATSPI_MODULE_PATH
        if (!handle) handle = dlopen(BEVEL_ATSPI_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
        if (!handle) handle = dlopen("libbevel-atspi.so", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return false;
        start_ =
            reinterpret_cast<int (*)(void (*)(), const char*)>(dlsym(handle, "bevelAtspiStart"));
        mirror_ = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "bevelAtspiMirror"));
        origin_ = reinterpret_cast<void (*)(int, int)>(dlsym(handle, "bevelAtspiSetOrigin"));
        take_ = reinterpret_cast<int (*)(char*, int)>(dlsym(handle, "bevelAtspiTakeRequest"));
        stop_ = reinterpret_cast<void (*)()>(dlsym(handle, "bevelAtspiStop"));
        started_ = start_ && mirror_ && origin_ && take_ && stop_ && start_(wake, program) != 0;
        return started_;
    }
    void mirror(const std::string& json, int32_t x, int32_t y) {
        if (!started_) return;
        origin_(x, y);
        mirror_(json.c_str());
    }
    std::string take() {
        if (!started_) return "";
        std::string request(256, '\0');
        int size = take_(request.data(), static_cast<int>(request.size()));
        if (size > static_cast<int>(request.size())) {  // an edit's long text
            request.resize(static_cast<size_t>(size));
            size = take_(request.data(), size);
        }
        request.resize(size > 0 ? static_cast<size_t>(size) - 1 : 0);
        return request;
    }
    void stop() {
        if (started_) stop_();
        started_ = false;
        tried_ = false;  // a new session may start it again
    }

private:
    bool tried_ = false, started_ = false;
    int (*start_)(void (*)(), const char*) = nullptr;
    void (*mirror_)(const char*) = nullptr;
    void (*origin_)(int, int) = nullptr;
    int (*take_)(char*, int) = nullptr;
    void (*stop_)() = nullptr;
};

// From the bridge's thread: a request waits, so the program's wait ends (SDL_PushEvent may be
// called from any thread).
void wakeForAccessible() {
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

class SdlDriver final : public DisplayDriver {
public:
    bool open(int32_t width, int32_t height, int32_t scale, std::string* error) override {
        close();
        std::string why;
        bool surfaceFailed = false;
        if (!start(width, height, scale, "0", &why, &surfaceFailed)) {
            // A video driver without a surface of its own (Wayland, for one) gets SDL's
            // texture-backed one instead.
            if (!surfaceFailed || !start(width, height, scale, "1", &why, &surfaceFailed)) {
                if (error) *error = why;
                return false;
            }
        }
        frame_.assign(static_cast<size_t>(width) * height, 0xFF000000);
        frameInterval_ = DEFAULT_FRAME_INTERVAL;
        SDL_DisplayMode mode;
        int32_t display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
            mode.refresh_rate > 0) {
            frameInterval_ = 1.0 / mode.refresh_rate;
        }
        SDL_EventState(SDL_DROPFILE, SDL_DISABLE);  // their events own memory we would have to free
        SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
        // the X events themselves, to know which keys went down while the window had the focus
        const bool x11 = SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
        SDL_EventState(SDL_SYSWMEVENT, x11 ? SDL_ENABLE : SDL_DISABLE);
        heldKeys_ = {};
        skipKeys_ = false;
        SDL_StartTextInput();
        const char* video = SDL_GetCurrentVideoDriver();
        x11Clipboard_ = video && std::strcmp(video, "x11") == 0 && x11ClipboardUsable();
        pump();
        // The pointer may already be over the new window.
        int32_t x = 0, y = 0;
        buttons_ = SDL_GetMouseState(&x, &y);
        pointerX_ = x;
        pointerY_ = y;
        inside_ = SDL_GetMouseFocus() == window_;
        keyQueueReset(&keys_, sdlModifiers(static_cast<uint16_t>(SDL_GetModState())));
        mouseChanges_.clear();
        sampleQueued_ = sampleRead_ = false;
        arrived_ = false;
        wheel_ = 0;
        sample();
        return true;
    }

    void close() override {
        if (!window_) return;
        x11ClipboardClose();
        x11Clipboard_ = false;
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        window_ = nullptr;
        surface_ = nullptr;
        resizable_ = resizePending_ = false;
        frame_ = {};
        staging_ = {};
        keyQueueReset(&keys_, 0);
        mouseChanges_.clear();
        wheel_ = 0;
        inside_ = false;
        pumpedSinceWait_ = false;
        exposed_ = repaintPending_ = false;
    }

    void present(const Colour* pixels, int32_t width, int32_t height,
                 const PixelRect& changed) override {
        presentRects(pixels, width, height, &changed, 1);
    }

    // Each rectangle is copied and sent on its own, all in one update of the window.
    void presentRects(const Colour* pixels, int32_t width, int32_t height, const PixelRect* rects,
                      int32_t count) override {
        if (!window_) return;
        if (width != width_ || height != height_) {
            // the display took the size the window was given: a new surface, all of it drawn
            if (!resizable_) return;
            frame_.assign(static_cast<size_t>(width) * height, 0xFF000000);
            width_ = width;
            height_ = height;
            repaintPending_ = true;
        }
        areas_.clear();
        for (int32_t i = 0; i < count; ++i) {
            PixelRect r = {std::max(rects[i].x0, 0), std::max(rects[i].y0, 0),
                           std::min(rects[i].x1, width - 1), std::min(rects[i].y1, height - 1)};
            if (r.empty()) continue;
            size_t span = static_cast<size_t>(r.x1 - r.x0 + 1) * sizeof(Colour);
            for (int32_t y = r.y0; y <= r.y1; ++y) {
                size_t at = static_cast<size_t>(y) * width + r.x0;
                std::memcpy(frame_.data() + at, pixels + at, span);
            }
            if (!repaintPending_) copyToSurface(r);
        }
        if (repaintPending_) {
            repaint();
        } else if (!areas_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, areas_.data(), static_cast<int>(areas_.size()));
        }
    }

    double frameInterval() override { return window_ ? frameInterval_ : 0.0; }

    MouseState mouse() override {
        if (!window_) return {-1, -1, -1};
        refresh();
        if (seconds() - sampledAt_ >= SAMPLE_SECONDS) sample();
        sampleRead_ = true;
        return sampled_;
    }

    std::string key() override {
        if (!window_) return "";
        refresh();
        return keyQueueTake(&keys_);
    }

    int32_t modifiers() override { return keys_.reported; }

    int32_t wheel() override {
        if (!window_) return 0;
        refresh();
        int32_t steps = wheel_;
        wheel_ = 0;
        return steps;
    }

    void setControlCodes(bool on) override { controlCodes_ = on; }

    void setTitle(const std::string& utf8) override {
        if (window_) SDL_SetWindowTitle(window_, utf8.c_str());
    }

    void setEveryChange(bool on) override { everyChange_ = on; }

    // --- The UTF-8 text mode ---
    void setUtf8(bool on) override {
        utf8_ = on;
        if (!on) composition_ = {};
    }
    Composition composition() override { return composition_; }
    void setCompositionPlace(int32_t x, int32_t y, int32_t width, int32_t height) override {
        if (!window_) return;
        SDL_Rect place = {x * scale_, y * scale_, width * scale_, height * scale_};
        SDL_SetTextInputRect(&place);
    }

    // On X11 the clipboard is spoken on a connection of its own (clipboard_x11.h), which takes
    // and serves texts of any size; elsewhere SDL's.
    std::string clipboard() override {
        clipboardProblem_.clear();
        if (!window_) return "";
        if (x11Clipboard_) {
            std::string text;
            if (!x11ClipboardGet(&text, &clipboardProblem_)) return "";
            return text;
        }
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    std::string clipboardProblem() override { return clipboardProblem_; }

    bool setClipboard(const std::string& utf8) override {
        if (!window_) return false;
        if (x11Clipboard_) return x11ClipboardSet(utf8);
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }

    void sleep(int32_t milliseconds) override {
        if (window_) {
            refresh();
            sample();
        }
        if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
        pumpedSinceWait_ = false;
        arrived_ = false;
    }

    // An event of our own, which ends SDL's wait; SDL_PushEvent may be called from any thread.
    void wake() override {
        if (!window_) return;
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }

    void wait(double until) override {
        if (!window_) {
            sleep(1);
            return;
        }
        refresh();
        if (!unread()) {
            waitForEvent(until);
            pump();
        }
        arrived_ = false;
        sample();
    }

    double seconds() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    bool setResizable(int32_t* minWidth, int32_t* minHeight) override {
        if (!window_) return false;
        // a minimum the display cannot show would leave part of the window off it
        SDL_Rect usable = {0, 0, 0, 0};
        const int32_t display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            *minWidth = std::max(std::min(*minWidth, usable.w / scale_), 1);
            *minHeight = std::max(std::min(*minHeight, usable.h / scale_), 1);
        }
        SDL_SetWindowMinimumSize(window_, *minWidth * scale_, *minHeight * scale_);
        SDL_SetWindowResizable(window_, SDL_TRUE);
        resizable_ = true;
        return true;
    }

    bool resized(int32_t* width, int32_t* height) override {
        if (!window_ || !resizable_) return false;
        refresh();
        if (!resizePending_) return false;
        resizePending_ = false;
        *width = std::max(windowWidth_ / scale_, 1);
        *height = std::max(windowHeight_ / scale_, 1);
        return true;
    }

    bool setFullScreen(bool on) override {
        if (!window_ || !resizable_) return false;
        return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }

    // The desktop's screen readers get the tree through the AT-SPI bridge, started with the
    // first tree and stopped with the session.
    void mirrorAccessible(const std::string& json) override {
        if (json.empty()) {
            atspi_.stop();
            return;
        }
        if (!window_ || !atspi_.start(wakeForAccessible, program_invocation_short_name)) return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        atspi_.mirror(json, x, y);
    }

    bool mirrorsAccessible() override {
        return window_ && atspi_.start(wakeForAccessible, program_invocation_short_name);
    }

    std::string accessibleRequest() override { return atspi_.take(); }

private:
    // Starts SDL's video and opens the window with the given framebuffer acceleration hint.
    // *surfaceFailed tells that only the window surface was missing.
    bool start(int32_t width, int32_t height, int32_t scale, const char* acceleration,
               std::string* why, bool* surfaceFailed) {
        *surfaceFailed = false;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, acceleration);
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the close button is one key
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");         // Ctrl+C ends the program as usual
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses counts
        bool onlyX11 = false;
#ifdef __linux__
        // Without a Wayland compositor, trying Wayland only prints noise on stderr.
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY")) {
            const char* display = std::getenv("DISPLAY");
            if (!display || !*display) {
                *why = noDisplayReason();
                return false;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            onlyX11 = true;
        }
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
        dropErrorsOfEventsToLostWindows();
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *why = onlyX11 ? noDisplayReason() : SDL_GetError();
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (showsNothing(driver) && !listContains(SDL_GetHint(SDL_HINT_VIDEODRIVER), driver)) {
            *why = noDisplayReason();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        if (scale == 0) scale = chooseScale(width, height);
        if (int64_t{width} * scale > WINDOW_SIZE_LIMIT ||
            int64_t{height} * scale > WINDOW_SIZE_LIMIT) {
            *why = "the window would be too large at scale " + std::to_string(scale);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // Neither resizable nor full screen, unless the program asks for it later.
        window_ = SDL_CreateWindow(windowTitle(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, SDL_WINDOW_SHOWN);
        if (window_) surface_ = SDL_GetWindowSurface(window_);
        if (!window_ || !surface_) {
            *surfaceFailed = window_ != nullptr;
            *why = std::string(window_ ? "no surface to draw into: " : "") + SDL_GetError();
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            surface_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        width_ = width;
        height_ = height;
        scale_ = scale;
        return true;
    }

    int32_t chooseScale(int32_t width, int32_t height) {
        float dpi = 0;
        SDL_Rect usable = {0, 0, 0, 0};
        if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) dpi = 0;
        SDL_GetDisplayUsableBounds(0, &usable);
        return sdlAutoScale(dpi, usable.w, usable.h, width, height);
    }

    // Sleeps until SDL has an event or seconds() reaches until. While the program holds the
    // clipboard, other programs ask for it on the clipboard's own connection, which SDL's wait
    // does not watch: then the sleep goes in slices, each ending with their answers, so a paste
    // elsewhere waits a slice at most.
    void waitForEvent(double until) {
        for (;;) {
            const double left = until - seconds();
            if (left <= 0) return;
            const bool serving = x11Clipboard_ && x11ClipboardServing();
            if (!serving && std::isinf(until)) {
                SDL_WaitEvent(nullptr);
                return;
            }
            double milliseconds = std::min(std::ceil(left * 1000.0), 1e9);
            if (serving) milliseconds = std::min(milliseconds, double(CLIPBOARD_SLICE_MS));
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) || !serving) return;
            x11ClipboardServe();
        }
    }

    // Pumps unless that already happened since the last wait (and not too long ago).
    void refresh() {
        if (pumpedSinceWait_ && seconds() - pumpedAt_ < SAMPLE_SECONDS) return;
        pump();
    }

    // Reads every waiting event; keeps the window's picture up when the window system lost it.
    void pump() {
        if (!window_) return;
        if (x11Clipboard_) x11ClipboardServe();  // other programs asking for what we copied
        SDL_PumpEvents();
        pumpedSinceWait_ = true;
        pumpedAt_ = seconds();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            handle(event);
        }
        if (repaintPending_) {
            repaint();
        } else if (exposed_) {
            SDL_UpdateWindowSurface(window_);
        }
        exposed_ = false;
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_SYSWMEVENT) {
            noteWindowSystemEvent(event);
            return;
        }
        if (event.type != SDL_POLLSENTINEL) arrived_ = true;
        // the key and text events SDL made of a key held since before the focus came
        if (skipKeys_ && (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
                          event.type == SDL_TEXTEDITING)) {
            return;
        }
        // a key event carries the modifiers as they are after it, so in event order they
        // are the ones held for the keys and text that follow
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            keys_.held = sdlModifiers(event.key.keysym.mod);
        }
        if (utf8_ && event.type == SDL_TEXTEDITING) {
            composition_ = {event.edit.text, std::max(event.edit.start, 0)};
        } else if (utf8_ && event.type == SDL_TEXTINPUT) {
            composition_ = {};  // committed: it comes as the keys typed
        }
        for (std::string& key : sdlEventKeys(event, controlCodes_, utf8_))
            keyQueuePush(&keys_, std::move(key));
        // the Menu key, for a desktop program's context menus
        if (controlCodes_ && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_APPLICATION)
            keyQueuePush(&keys_, keyExtendedBytes(SCAN_MENU));
        switch (event.type) {
            case SDL_MOUSEWHEEL:
                wheel_ += sdlWheelSteps(event.wheel);
                break;
            case SDL_MOUSEMOTION:
                pointerX_ = event.motion.x;
                pointerY_ = event.motion.y;
                buttons_ = event.motion.state;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                pointerX_ = event.button.x;
                pointerY_ = event.button.y;
                if (event.type == SDL_MOUSEBUTTONDOWN) buttons_ |= SDL_BUTTON(event.button.button);
                else buttons_ &= ~SDL_BUTTON(event.button.button);
                noteMouseChange();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_ENTER:
                        inside_ = true;
                        noteMouseChange();
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        inside_ = false;
                        noteMouseChange();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        repaintPending_ = true;  // a new surface
                        if (resizable_) {
                            windowWidth_ = event.window.data1;
                            windowHeight_ = event.window.data2;
                            resizePending_ = true;
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }

    // SDL sends each X event this way before the events it makes of it, so what follows an X
    // key press up to the next X event is that press's key and text.
    void noteWindowSystemEvent(const SDL_Event& event) {
        skipKeys_ = false;
#if defined(SDL_VIDEO_DRIVER_X11)
        const SDL_SysWMmsg* message = event.syswm.msg;
        if (!message || message->subsystem != SDL_SYSWM_X11) return;
        const XEvent& x = message->msg.x11.event;
        switch (x.type) {
            case KeymapNotify:  // follows every FocusIn and EnterNotify
                sdlHeldAtFocus(&heldKeys_, x.xkeymap.key_vector);
                break;
            case FocusOut:
                sdlHeldFocusLost(&heldKeys_);
                break;
            case KeyPress:
                skipKeys_ = !sdlHeldKeyPress(&heldKeys_, static_cast<int32_t>(x.xkey.keycode));
                break;
            case KeyRelease:
                sdlHeldKeyRelease(&heldKeys_, static_cast<int32_t>(x.xkey.keycode));
                break;
            default:
                break;
        }
#else
        (void)event;
#endif
    }

    MouseState pointer() const {
        return sdlMouseState(pointerX_, pointerY_, buttons_, inside_, scale_, width_, height_);
    }

    // The next reading: the oldest change not yet read, else the pointer as it is now. With
    // every change kept, a change nobody has read yet stays the reading.
    void sample() {
        sampledAt_ = seconds();
        if (everyChange_ && sampleQueued_ && !sampleRead_) return;
        sampleQueued_ = !mouseChanges_.empty();
        sampleRead_ = false;
        if (mouseChanges_.empty()) {
            sampled_ = pointer();
        } else {
            sampled_ = mouseChanges_.front();
            mouseChanges_.pop_front();
        }
    }

    // Button changes and crossings are kept until read, so that none is missed.
    void noteMouseChange() {
        const size_t limit = everyChange_ ? EVERY_CHANGE_LIMIT : MOUSE_CHANGE_LIMIT;
        if (mouseChanges_.size() >= limit) mouseChanges_.pop_front();
        mouseChanges_.push_back(pointer());
    }

    // Input the program has not seen: events since the last wait, keys, changes, wheel steps.
    bool unread() const {
        return arrived_ || !keys_.keys.empty() || !mouseChanges_.empty() || wheel_ != 0 ||
               (sampleQueued_ && !sampleRead_) || resizePending_;
    }

    // Draws the whole screen into a (new) window surface, the rest of it black.
    void repaint() {
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return;  // tried again at the next pump
        repaintPending_ = false;
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        areas_.clear();
        copyToSurface({0, 0, width_ - 1, height_ - 1});
        if (areas_.empty()) {
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, areas_.data(), 1);
        }
    }

    // Copies the rectangle of the screen into the window surface and adds that part of the
    // window to areas_, to be shown; nothing when none of it fits in the surface.
    void copyToSurface(PixelRect r) {
        int32_t s = scale_;
        // A window manager may have made the window smaller than asked for.
        r.x1 = std::min(r.x1, surface_->w / s - 1);
        r.y1 = std::min(r.y1, surface_->h / s - 1);
        if (r.empty()) return;
        int32_t w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
        Uint32 format = surface_->format->format;
        bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        Colour opaque = format == SDL_PIXELFORMAT_RGB888 ? 0 : 0xFF000000;
        if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
        unsigned char* at = static_cast<unsigned char*>(surface_->pixels) +
                            static_cast<size_t>(r.y0) * s * surface_->pitch +
                            static_cast<size_t>(r.x0) * s * surface_->format->BytesPerPixel;
        const Colour* from = frame_.data() + static_cast<size_t>(r.y0) * width_ + r.x0;
        if (direct) {
            expand(from, width_, w, h, s, opaque, at, surface_->pitch);
        } else {
            // Any other pixel layout: scaled into a buffer first, then converted by SDL.
            int32_t pitch = w * s * static_cast<int32_t>(sizeof(Colour));
            staging_.resize(static_cast<size_t>(w) * s * h * s);
            unsigned char* buffer = reinterpret_cast<unsigned char*>(staging_.data());
            expand(from, width_, w, h, s, opaque, buffer, pitch);
            SDL_ConvertPixels(w * s, h * s, SDL_PIXELFORMAT_ARGB8888, buffer, pitch, format, at,
                              surface_->pitch);
        }
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        areas_.push_back({r.x0 * s, r.y0 * s, w * s, h * s});
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t scale_ = 1;
    bool resizable_ = false;      // the program asked for a window the user may resize
    bool resizePending_ = false;  // it took a size that resized() has not reported yet
    int32_t windowWidth_ = 0;     // that size, in the window system's pixels
    int32_t windowHeight_ = 0;
    double frameInterval_ = DEFAULT_FRAME_INTERVAL;
    std::vector<Colour> frame_;    // the screen as last presented, to repaint a new surface
    std::vector<Colour> staging_;  // scaled pixels waiting for conversion
    std::vector<SDL_Rect> areas_;  // the parts of the window surface a present updates
    KeyQueue keys_;      // typed and not yet read; its held modifiers after the last key event read
    int32_t wheel_ = 0;  // steps not yet read
    bool x11Clipboard_ = false;     // the clipboard through clipboard_x11.h
    std::string clipboardProblem_;  // why the last clipboard() gave nothing, or ""
    bool controlCodes_ = false;
    bool utf8_ = false;  // the UTF-8 text mode: text as UTF-8 keys, the composition kept
    Composition composition_;
    std::deque<MouseState> mouseChanges_;  // pointer readings not yet taken, oldest first
    MouseState sampled_ = {-1, -1, -1};    // what mouse() reports until the next sample
    bool sampleQueued_ = false;            // sampled_ is one of the changes
    bool sampleRead_ = false;              // mouse() reported sampled_
    bool everyChange_ = false;             // no change is dropped (setEveryChange)
    bool arrived_ = false;                 // an event came since the last wait or sleep
    double sampledAt_ = 0.0;
    bool pumpedSinceWait_ = false;
    double pumpedAt_ = 0.0;
    int32_t pointerX_ = 0;  // window pixels
    int32_t pointerY_ = 0;
    uint32_t buttons_ = 0;  // SDL's button mask
    bool inside_ = false;
    HeldKeys heldKeys_;            // which keys went down while the window had the focus
    bool skipKeys_ = false;        // SDL's key events of the current X event are not delivered
    bool exposed_ = false;         // the window system lost the window's picture
    bool repaintPending_ = false;  // the window surface must be fetched anew
    AtspiModule atspi_;            // the desktop's screen readers, once a session started
};

SdlDriver sdl;

}  // namespace

DisplayDriver* sdlDriver() { return &sdl; }

}  // namespace bevel
