// The real window on Windows, on the Win32 API alone: a window of fixed size (or, when the
// program asks, one the user may resize or make full screen) whose client area shows the
// screen through StretchDIBits, the window's messages turned into buffered keys and the
// pointer, and the performance counter for time.
//
// The screen's pixels (0xAARRGGBB, little-endian) are already the bytes of a top-down 32-bit
// device-independent bitmap, so a present copies the changed rectangle into the driver's
// copy of the screen and sends only that rectangle to the window, scaled by GDI.
//
// As in the SDL driver, messages are read once per wait, by the first reading after it, and
// the pointer is sampled once per wait: all readings between two sleeps agree, and a press
// and release that arrive together are read in two passes. A sleep waits on the thread's
// message queue (MsgWaitForMultipleObjects) until its time is up, serving the window's
// messages meanwhile, so the window stays responsive. A program that sleeps until something
// happens (wait) blocks there until an input message or its deadline, so an idle program
// costs nothing; messages that are not input (painting, the system's own) are served and the
// wait goes on. With every change kept (setEveryChange) no press or release is dropped and a
// reading that came from the changes is kept until it was read.
//
// A resizable window takes a sizing frame and a minimum track size; full screen is a popup
// over the whole monitor, the window's place kept for the way back. The window's new client
// size reaches the display through resized(), and the frames that follow have that size;
// until one does, the part of the window the screen does not cover is black.
//
// The process is made DPI-aware before its first window, so the window is as many device
// pixels as asked; a scale of 0 is chosen from the system's DPI.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after <windows.h>, whose types they use
#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "driver.h"
#include "key_queue.h"
#include "win32_keys.h"
#include "win32_text.h"

namespace bevel {

static_assert(W32_BACK == VK_BACK && W32_TAB == VK_TAB && W32_RETURN == VK_RETURN &&
              W32_ESCAPE == VK_ESCAPE && W32_PRIOR == VK_PRIOR && W32_NEXT == VK_NEXT &&
              W32_END == VK_END && W32_HOME == VK_HOME && W32_LEFT == VK_LEFT && W32_UP == VK_UP &&
              W32_RIGHT == VK_RIGHT && W32_DOWN == VK_DOWN && W32_INSERT == VK_INSERT &&
              W32_DELETE == VK_DELETE && W32_NUMPAD0 == VK_NUMPAD0 && W32_DECIMAL == VK_DECIMAL &&
              W32_F1 == VK_F1 && W32_F12 == VK_F12 && W32_APPS == VK_APPS);

namespace {

constexpr size_t MOUSE_CHANGE_LIMIT = 256;  // pointer changes nobody reads, likewise
// ... while every change is to reach the program: a minute of clicks at a thousand a second
constexpr size_t EVERY_CHANGE_LIMIT = 65536;
constexpr double SAMPLE_SECONDS = 0.02;
constexpr int64_t WINDOW_SIZE_LIMIT = 16384;
constexpr double DEFAULT_FRAME_INTERVAL = 1.0 / 60.0;
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD RESIZABLE_STYLE = WINDOW_STYLE | WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr DWORD FULL_SCREEN_STYLE = WS_POPUP;
constexpr int32_t CLIPBOARD_TRIES = 10;  // another program may hold the clipboard a moment
const wchar_t* const WINDOW_CLASS = L"BevelWindow";

// The program's file name without its folder and ".exe", as the window's title.
std::wstring programName() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"Bevel";
    std::wstring name(path, length);
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0)
        name.resize(name.size() - 4);
    return name.empty() ? L"Bevel" : name;
}

// Device pixels from here on, once per process: the newest call the system has, else the
// oldest (Vista's).
void becomeDpiAware() {
    static bool done = false;
    if (done) return;
    done = true;
    using SetContext = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_SYSTEM_AWARE: one scale for the window's whole life
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)))) return;
    SetProcessDPIAware();
}

// The Win32Modifier bits as they were when the message being handled was sent.
uint32_t modifiersNow() {
    uint32_t bits = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000) bits |= W32_SHIFT;
    if (GetKeyState(VK_CONTROL) & 0x8000) bits |= W32_CONTROL;
    if (GetKeyState(VK_MENU) & 0x8000) bits |= W32_MENU;
    if (GetKeyState(VK_NUMLOCK) & 0x0001) bits |= W32_NUM_LOCK;
    return bits;
}

int32_t buttonsOf(WPARAM keys) {
    return ((keys & MK_LBUTTON) ? MOUSE_LEFT : 0) | ((keys & MK_RBUTTON) ? MOUSE_RIGHT : 0) |
           ((keys & MK_MBUTTON) ? MOUSE_MIDDLE : 0);
}

class Win32Driver final : public DisplayDriver {
public:
    bool open(int32_t width, int32_t height, int32_t scale, std::string* error) override {
        close();
        frame_.assign(static_cast<size_t>(width) * height, 0xFF000000);  // for the first paint
        std::string why;
        if (!start(width, height, scale, &why)) {
            frame_ = {};
            if (error) *error = why;
            return false;
        }
        frameInterval_ = DEFAULT_FRAME_INTERVAL;
        DEVMODEW mode = {};
        mode.dmSize = sizeof mode;
        if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
            mode.dmDisplayFrequency > 1) {
            frameInterval_ = 1.0 / mode.dmDisplayFrequency;
        }
        // Waits of a millisecond last about that, not the system's default tick of 15.6 ms.
        timeBeginPeriod(1);
        mouseChanges_.clear();
        sampleQueued_ = sampleRead_ = false;
        arrived_ = false;
        keyState_ = modifiersNow();
        keyQueueReset(&keys_, win32Modifiers(keyState_));
        wheel_ = wheelRest_ = 0;
        text_ = {};
        // The pointer may already be over the new window.
        POINT onScreen, at;
        inside_ = false;
        if (GetCursorPos(&onScreen)) {
            at = onScreen;
            ScreenToClient(window_, &at);
            pointerX_ = at.x;
            pointerY_ = at.y;
            RECT client;
            GetClientRect(window_, &client);
            inside_ = PtInRect(&client, at) && WindowFromPoint(onScreen) == window_;
            if (inside_) trackLeave();
        }
        buttons_ = 0;
        pump();
        sample();
        return true;
    }

    void close() override {
        if (!window_) return;
        if (GetCapture() == window_) ReleaseCapture();
        HWND window = window_;
        window_ = nullptr;  // the messages of the destruction are no longer ours
        DestroyWindow(window);
        timeEndPeriod(1);
        frame_ = {};
        keyQueueReset(&keys_, 0);
        mouseChanges_.clear();
        sampleQueued_ = sampleRead_ = false;
        arrived_ = false;
        resizable_ = resizePending_ = fullScreen_ = false;
        keyState_ = 0;
        wheel_ = wheelRest_ = 0;
        inside_ = false;
        pumpedSinceWait_ = false;
    }

    void present(const Colour* pixels, int32_t width, int32_t height,
                 const PixelRect& changed) override {
        if (!window_) return;
        bool whole = false;
        if (width != width_ || height != height_) {
            // the display took the size the window was given: all of it is drawn anew
            if (!resizable_) return;
            frame_.assign(static_cast<size_t>(width) * height, 0xFF000000);
            width_ = width;
            height_ = height;
            whole = true;
        }
        PixelRect r = {std::max(changed.x0, 0), std::max(changed.y0, 0),
                       std::min(changed.x1, width - 1), std::min(changed.y1, height - 1)};
        if (r.empty()) return;
        size_t span = static_cast<size_t>(r.x1 - r.x0 + 1) * sizeof(Colour);
        for (int32_t y = r.y0; y <= r.y1; ++y) {
            size_t at = static_cast<size_t>(y) * width + r.x0;
            std::memcpy(frame_.data() + at, pixels + at, span);
        }
        HDC dc = GetDC(window_);
        if (!dc) return;
        if (whole) blackenOutside(dc);
        show(dc, r);
        ReleaseDC(window_, dc);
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
    void setUtf8(bool on) override { utf8_ = on; }  // typed text as UTF-8 keys

    void setTitle(const std::string& utf8) override {
        std::wstring title;
        if (window_ && win32Wide(utf8, &title)) SetWindowTextW(window_, title.c_str());
    }

    void setEveryChange(bool on) override { everyChange_ = on; }

    std::string clipboard() override {
        if (!window_ || !IsClipboardFormatAvailable(CF_UNICODETEXT) || !openClipboard()) return "";
        std::string out;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                size_t limit = GlobalSize(data) / sizeof(wchar_t);  // the text may lack its zero
                out = win32Utf8(text, wcsnlen(text, limit));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return out;
    }

    bool setClipboard(const std::string& utf8) override {
        if (!window_) return false;
        std::wstring text;
        if (!win32Wide(utf8, &text)) return false;
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        if (!data) return false;
        wchar_t* to = static_cast<wchar_t*>(GlobalLock(data));
        if (!to) {
            GlobalFree(data);
            return false;
        }
        std::memcpy(to, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(data);
        if (!openClipboard()) {
            GlobalFree(data);
            return false;
        }
        bool done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
        if (!done) GlobalFree(data);  // else the clipboard owns it
        return done;
    }

    void sleep(int32_t milliseconds) override {
        if (window_) {
            refresh();
            sample();
        }
        if (milliseconds > 0) serve(milliseconds);
        pumpedSinceWait_ = false;
        arrived_ = false;
    }

    void wait(double until) override {
        if (!window_) {
            sleep(1);
            return;
        }
        refresh();
        // each wake serves the messages; only input, or the deadline, ends the wait
        while (!unread()) {
            const double left = until - seconds();
            if (left <= 0) break;
            const DWORD ms = std::isinf(until)
                                 ? INFINITE
                                 : static_cast<DWORD>(std::min(std::ceil(left * 1000.0), 1e9));
            const DWORD woke =
                MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (woke == WAIT_FAILED) {
                Sleep(1);  // the wait itself failed: the caller's loop comes back
                pump();
                break;
            }
            pump();
        }
        arrived_ = false;
        sample();
    }

    double seconds() override {
        static const double frequency = [] {
            LARGE_INTEGER f;
            QueryPerformanceFrequency(&f);
            return static_cast<double>(f.QuadPart);
        }();
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart) / frequency;
    }

    bool setResizable(int32_t* minWidth, int32_t* minHeight) override {
        if (!window_) return false;
        // a minimum the display cannot show would leave part of the window off it
        RECT area = {0, 0, 0, 0}, frame = {0, 0, 0, 0};
        AdjustWindowRectEx(&frame, RESIZABLE_STYLE, FALSE, 0);
        if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
            const int32_t usableWidth = (area.right - area.left) - (frame.right - frame.left);
            const int32_t usableHeight = (area.bottom - area.top) - (frame.bottom - frame.top);
            if (usableWidth > 0 && usableHeight > 0) {
                *minWidth = std::max(std::min(*minWidth, usableWidth / scale_), 1);
                *minHeight = std::max(std::min(*minHeight, usableHeight / scale_), 1);
            }
        }
        minWidth_ = *minWidth;
        minHeight_ = *minHeight;
        resizable_ = true;
        // the sizing frame around the same client area
        setStyle(RESIZABLE_STYLE);
        RECT outer = {0, 0, windowWidth_, windowHeight_};
        AdjustWindowRectEx(&outer, RESIZABLE_STYLE, FALSE, 0);
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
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
        if (on == fullScreen_) return true;
        if (on) {
            MONITORINFO monitor = {};
            monitor.cbSize = sizeof monitor;
            placement_.length = sizeof placement_;
            if (!GetWindowPlacement(window_, &placement_) ||
                !GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
                return false;
            }
            const RECT& m = monitor.rcMonitor;
            setStyle(FULL_SCREEN_STYLE);
            SetWindowPos(window_, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                         SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        } else {
            setStyle(RESIZABLE_STYLE);
            SetWindowPlacement(window_, &placement_);  // where and how large it was
            SetWindowPos(
                window_, nullptr, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        }
        fullScreen_ = on;
        return true;
    }

    // The window's messages; see handle.
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    bool start(int32_t width, int32_t height, int32_t scale, std::string* why) {
        becomeDpiAware();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = windowProcedure;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
            windowClass.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));      // IDI_APPLICATION
            windowClass.lpszClassName = WINDOW_CLASS;
            if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
                *why = "cannot register the window class: " + win32ErrorText(GetLastError());
                return false;
            }
            registered = true;
        }
        RECT area = {0, 0, 0, 0};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        if (scale == 0) {
            HDC screen = GetDC(nullptr);
            int32_t dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
            if (screen) ReleaseDC(nullptr, screen);
            scale =
                win32AutoScale(dpi, area.right - area.left, area.bottom - area.top, width, height);
        }
        if (int64_t{width} * scale > WINDOW_SIZE_LIMIT ||
            int64_t{height} * scale > WINDOW_SIZE_LIMIT) {
            *why = "the window would be too large at scale " + std::to_string(scale);
            return false;
        }
        // The outer size whose client area is the screen, centred in the work area.
        RECT outer = {0, 0, width * scale, height * scale};
        AdjustWindowRectEx(&outer, WINDOW_STYLE, FALSE, 0);
        int32_t outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
        int32_t x = area.left + std::max<int32_t>(0, (area.right - area.left - outerWidth) / 2);
        int32_t y = area.top + std::max<int32_t>(0, (area.bottom - area.top - outerHeight) / 2);
        width_ = width;
        height_ = height;
        scale_ = scale;
        windowWidth_ = width * scale;
        windowHeight_ = height * scale;
        HWND window = CreateWindowExW(0, WINDOW_CLASS, programName().c_str(), WINDOW_STYLE, x, y,
                                      outerWidth, outerHeight, nullptr, nullptr, instance, nullptr);
        if (!window) {
            *why = "cannot open a window: " + win32ErrorText(GetLastError());
            return false;
        }
        window_ = window;
        ShowWindow(window_, SW_SHOWNORMAL);
        SetForegroundWindow(window_);
        return true;
    }

    // Reads the messages unless that already happened since the last wait (and not too long ago).
    void refresh() {
        if (pumpedSinceWait_ && seconds() - pumpedAt_ < SAMPLE_SECONDS) return;
        pump();
    }

    void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {  // the system asks the program to end
                addKey(keyExtendedBytes(SCAN_CLOSE_WINDOW));
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        pumpedSinceWait_ = true;
        pumpedAt_ = seconds();
    }

    // Waits the milliseconds out, serving the window's messages as they come.
    void serve(int32_t milliseconds) {
        if (!window_) {
            Sleep(static_cast<DWORD>(milliseconds));
            return;
        }
        const double end = seconds() + milliseconds / 1000.0;
        for (;;) {
            double left = end - seconds();
            if (left <= 0) return;
            DWORD ms = static_cast<DWORD>(left * 1000.0 + 0.999);
            DWORD woke =
                MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (woke == WAIT_TIMEOUT) return;
            if (woke != WAIT_OBJECT_0) {
                Sleep(ms);  // the wait itself failed: the time is still kept
                return;
            }
            pump();
        }
    }

    void addKey(std::string bytes) {
        if (!bytes.empty()) keyQueuePush(&keys_, std::move(bytes));
    }

    // The window's style, shown at once; it stays visible.
    void setStyle(DWORD style) {
        SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VISIBLE));
    }

    // The keys held as a key message left them: for its translation and the keys it types.
    void noteKeyState(uint32_t state) {
        keyState_ = state;
        keys_.held = win32Modifiers(state);
    }

    void trackLeave() {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window_, 0};
        TrackMouseEvent(&track);
    }

    // One message of the window; true when it was handled and *result is the answer. Input
    // that changes what the program reads counts as arrived, and ends a wait.
    bool handle(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
        *result = 0;
        switch (message) {
            case WM_CLOSE:  // the close button, Alt+F4, the system menu: a key, no more
                addKey(keyExtendedBytes(SCAN_CLOSE_WINDOW));
                return true;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                arrived_ = true;
                noteKeyState(modifiersNow());
                addKey(win32KeyDownBytes(static_cast<uint32_t>(w), keyState_, controlCodes_));
                // the Menu key, for a desktop program's context menus
                if (controlCodes_ && w == W32_APPS) addKey(keyExtendedBytes(SCAN_MENU));
                // Alt+F4 goes on to become the close button; F10 and Alt alone do not open
                // the window menu
                return !(message == WM_SYSKEYDOWN && w == VK_F4);
            case WM_KEYUP:
            case WM_SYSKEYUP:
                arrived_ = true;
                noteKeyState(modifiersNow());
                return true;
            case WM_CHAR:
            case WM_SYSCHAR: {
                arrived_ = true;
                if (utf8_) {
                    std::string character = text_.takeUtf8(static_cast<char16_t>(w));
                    if (!character.empty()) addKey(std::move(character));
                    return true;
                }
                int32_t byte = text_.take(static_cast<char16_t>(w));
                if (byte >= 0) addKey(std::string(1, static_cast<char>(byte)));
                return true;
            }
            case WM_KILLFOCUS:
                arrived_ = true;
                noteKeyState(keyState_ & W32_NUM_LOCK);  // the keys come up where we do not see it
                return false;
            case WM_MOUSEMOVE:
                // the system repeats a move where nothing moved (a window changed under it)
                if (!inside_ || pointerX_ != GET_X_LPARAM(l) || pointerY_ != GET_Y_LPARAM(l) ||
                    buttons_ != buttonsOf(w)) {
                    arrived_ = true;
                }
                pointerX_ = GET_X_LPARAM(l);
                pointerY_ = GET_Y_LPARAM(l);
                buttons_ = buttonsOf(w);
                if (!inside_) {
                    inside_ = true;
                    trackLeave();
                    noteMouseChange();
                }
                return true;
            case WM_MOUSELEAVE:
                arrived_ = true;
                inside_ = false;
                noteMouseChange();
                return true;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
                arrived_ = true;
                pointerX_ = GET_X_LPARAM(l);
                pointerY_ = GET_Y_LPARAM(l);
                buttons_ = buttonsOf(w);
                // held buttons keep reporting to the window, also outside it, until released
                if (buttons_ && GetCapture() != window_) SetCapture(window_);
                if (!buttons_ && GetCapture() == window_) ReleaseCapture();
                noteMouseChange();
                return true;
            case WM_CAPTURECHANGED:
                if (buttons_ && reinterpret_cast<HWND>(l) != window_) {
                    arrived_ = true;
                    buttons_ = 0;  // taken away: the buttons count as released
                    noteMouseChange();
                }
                return true;
            case WM_MOUSEWHEEL:
                arrived_ = true;
                wheel_ += win32WheelSteps(GET_WHEEL_DELTA_WPARAM(w), &wheelRest_);
                return true;
            case WM_SIZE:
                // minimized, the window keeps its size for the program
                if (w != SIZE_MINIMIZED &&
                    (LOWORD(l) != windowWidth_ || HIWORD(l) != windowHeight_)) {
                    windowWidth_ = LOWORD(l);
                    windowHeight_ = HIWORD(l);
                    if (resizable_) resizePending_ = true;
                }
                return true;
            case WM_GETMINMAXINFO:
                if (!resizable_) return false;
                limitSize(reinterpret_cast<MINMAXINFO*>(l));
                return true;
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window_, &paint);
                if (dc) {
                    blackenOutside(dc);
                    show(dc, {0, 0, width_ - 1, height_ - 1});
                    EndPaint(window_, &paint);
                }
                return true;
            }
            case WM_ERASEBKGND:
                *result = 1;  // WM_PAINT covers every pixel
                return true;
            default:
                return false;
        }
    }

    MouseState pointer() const {
        return win32MouseState(pointerX_, pointerY_, buttons_, inside_, scale_, width_, height_);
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

    // The user makes the window no smaller than the program's minimum, with the frame of the
    // style it has now.
    void limitSize(MINMAXINFO* limits) const {
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
        RECT outer = {0, 0, minWidth_ * scale_, minHeight_ * scale_};
        AdjustWindowRectEx(&outer, style, FALSE, 0);
        limits->ptMinTrackSize.x = outer.right - outer.left;
        limits->ptMinTrackSize.y = outer.bottom - outer.top;
    }

    // Input the program has not seen: messages since the last wait, keys, changes, wheel steps.
    bool unread() const {
        return arrived_ || !keys_.keys.empty() || !mouseChanges_.empty() || wheel_ != 0 ||
               (sampleQueued_ && !sampleRead_) || resizePending_;
    }

    // Paints the part of the client area the screen does not cover black: a window larger than
    // the screen the display has taken so far.
    void blackenOutside(HDC dc) {
        RECT client;
        if (!GetClientRect(window_, &client)) return;
        const LONG right = int64_t{width_} * scale_ > client.right ? client.right : width_ * scale_;
        const LONG bottom =
            int64_t{height_} * scale_ > client.bottom ? client.bottom : height_ * scale_;
        const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT beside = {right, 0, client.right, client.bottom};
        const RECT below = {0, bottom, right, client.bottom};
        if (beside.left < beside.right) FillRect(dc, &beside, black);
        if (below.top < below.bottom) FillRect(dc, &below, black);
    }

    // Sends the rectangle of the driver's copy of the screen to the window, each pixel as a
    // scale x scale square. The bitmap handed over begins at the rectangle's first row, so
    // where GDI counts a top-down bitmap's rows from does not matter.
    void show(HDC dc, const PixelRect& r) {
        if (frame_.empty()) return;
        int32_t w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1, s = scale_;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -h;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const Colour* rows = frame_.data() + static_cast<size_t>(r.y0) * width_;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, r.x0 * s, r.y0 * s, w * s, h * s, r.x0, 0, w, h, rows, &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    bool openClipboard() {
        for (int32_t attempt = 0; attempt < CLIPBOARD_TRIES; ++attempt) {
            if (OpenClipboard(window_)) return true;
            Sleep(5);
        }
        return false;
    }

    HWND window_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t scale_ = 1;
    int32_t windowWidth_ = 0;  // the client area, in device pixels
    int32_t windowHeight_ = 0;
    bool resizable_ = false;      // the program asked for a window the user may resize
    bool resizePending_ = false;  // it took a size that resized() has not reported yet
    bool fullScreen_ = false;
    int32_t minWidth_ = 1;  // the smallest the user may make it, in logical pixels
    int32_t minHeight_ = 1;
    WINDOWPLACEMENT placement_ = {};  // where it was before full screen
    double frameInterval_ = DEFAULT_FRAME_INTERVAL;
    std::vector<Colour> frame_;  // the screen as last presented, for WM_PAINT
    KeyQueue keys_;              // typed and not yet read
    Win32TextDecoder text_;
    uint32_t keyState_ = 0;  // Win32Modifier bits after the last key message read
    int32_t wheel_ = 0;      // steps not yet read
    int32_t wheelRest_ = 0;  // a delta short of a step
    bool controlCodes_ = false;
    bool utf8_ = false;                    // the UTF-8 text mode
    std::deque<MouseState> mouseChanges_;  // pointer readings not yet taken, oldest first
    MouseState sampled_ = {-1, -1, -1};    // what mouse() reports until the next sample
    bool sampleQueued_ = false;            // sampled_ is one of the changes
    bool sampleRead_ = false;              // mouse() reported sampled_
    bool everyChange_ = false;             // no change is dropped (setEveryChange)
    bool arrived_ = false;                 // input came since the last wait or sleep
    double sampledAt_ = 0.0;
    bool pumpedSinceWait_ = false;
    double pumpedAt_ = 0.0;
    int32_t pointerX_ = 0;  // client pixels
    int32_t pointerY_ = 0;
    int32_t buttons_ = 0;  // MouseButtonBit set
    bool inside_ = false;
};

Win32Driver win32;

LRESULT CALLBACK Win32Driver::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    if (window == win32.window_ && win32.handle(message, w, l, &result)) return result;
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

DisplayDriver* win32Driver() { return &win32; }

}  // namespace bevel
