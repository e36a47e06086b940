// The Win32 window driver in a real window: its title, the wait until input or a deadline, every
// pointer change kept, a window the user resizes and full screen. Input comes as the window
// messages the system would send, posted to the window (from another thread where a wait must
// be woken), so each case is exact; what the window shows is read back from its device context.
//
// It needs a display: the Wine window tests run it under Wine in a private X server
// (tests/window_test.cpp); the Windows build's own test run, which has none, leaves it out.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"

using namespace bevel;

namespace {

constexpr int32_t WIDTH = 320;
constexpr int32_t HEIGHT = 200;
constexpr double NO_DEADLINE = std::numeric_limits<double>::infinity();

// Posts a message to the window after a pause, from a thread of its own, while the test's
// thread waits.
class LaterPost {
public:
    LaterPost(HWND window, UINT message, WPARAM w, LPARAM l, int32_t milliseconds)
        : thread_([=] {
              std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
              PostMessageW(window, message, w, l);
          }) {}
    ~LaterPost() { thread_.join(); }

private:
    std::thread thread_;
};

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(driver->open(WIDTH, HEIGHT, 1, &error)) << error;
        window = FindWindowW(L"BevelWindow", nullptr);
        ASSERT_NE(window, nullptr);
        // the pointer over the window, at (10, 10) of the screen, as a user's would be
        POINT corner = {10, 10};
        ClientToScreen(window, &corner);
        SetCursorPos(corner.x, corner.y);
        post(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        driver->sleep(1);
        while (!driver->key().empty()) {
        }
    }
    void TearDown() override {
        driver->setEveryChange(false);
        driver->close();
    }

    void post(UINT message, WPARAM w, LPARAM l) { PostMessageW(window, message, w, l); }

    std::wstring title() const {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        return text;
    }

    SIZE client() const {
        RECT r = {};
        GetClientRect(window, &r);
        return {r.right, r.bottom};
    }

    // The window's pixel at client (x, y) as 0xRRGGBB.
    uint32_t pixel(int32_t x, int32_t y) const {
        HDC dc = GetDC(window);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    // Presents a whole screen of one colour with a different pixel at its bottom right.
    void presentScreen(int32_t width, int32_t height, Colour colour, Colour corner) {
        std::vector<Colour> pixels(static_cast<size_t>(width) * height, colour);
        pixels.back() = corner;
        driver->present(pixels.data(), width, height, {0, 0, width - 1, height - 1});
    }

    // Serves the window's messages for a moment, as a program's passes would.
    void serve() {
        for (int i = 0; i < 5; ++i) driver->sleep(2);
    }

    DisplayDriver* driver = win32Driver();
    HWND window = nullptr;
};

TEST_F(Win32WindowTest, TheTitleIsTheProgramsInUtf8) {
    const char* titles[] = {
        "Bevel gallery",
        "*doc.txt - notepad",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC 1",         // Grüße € 1: beyond ASCII and Windows-1252's A0..FF
        "\xF0\x9F\x98\x80 a pair",  // a character beyond the Basic Multilingual Plane
        "",
    };
    const wchar_t* wide[] = {L"Bevel gallery", L"*doc.txt - notepad", L"Gr\u00FC\u00DFe \u20AC 1",
                             L"\U0001F600 a pair", L""};
    for (size_t i = 0; i < std::size(titles); ++i) {
        SCOPED_TRACE(titles[i]);
        driver->setTitle(titles[i]);
        EXPECT_EQ(title(), wide[i]);
    }
    driver->setTitle("kept");
    driver->setTitle("not \xFF UTF-8");  // the display only sends UTF-8: nothing half-made
    EXPECT_EQ(title(), L"kept");
}

// The wait ends at its deadline, never before it, when nothing comes; messages that are not
// input (here the null message and one of the program's own) are served without ending it.
TEST_F(Win32WindowTest, AWaitWithoutInputEndsAtItsDeadlineAndNotBefore) {
    for (double seconds : {0.0, 0.001, 0.05, 0.2}) {
        SCOPED_TRACE(seconds);
        const double until = driver->seconds() + seconds;
        LaterPost null(window, WM_NULL, 0, 0, 5);
        LaterPost own(window, WM_APP, 0, 0, 10);
        driver->wait(until);
        EXPECT_GE(driver->seconds(), until);
        EXPECT_EQ(driver->key(), "");
    }
    const double past = driver->seconds() - 1;
    driver->wait(past);  // a deadline gone by: back at once, with a reading
    EXPECT_EQ(driver->mouse().x, 10);
}

// Without a deadline only input ends the wait: a key, a typed character, a click, the wheel,
// the close button, posted while it waits; input already buffered ends it at once.
TEST_F(Win32WindowTest, AWaitWithoutADeadlineEndsWithTheInputThatComes) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM w;
        LPARAM l;
        std::string key;  // the key it gives
        int32_t buttons;  // the pointer's buttons after it
        int32_t wheel;    // the wheel's steps
    };
    const Case cases[] = {
        {"Enter", WM_KEYDOWN, VK_RETURN, 0x001C0001, "\r", 0, 0},
        {"a typed e acute", WM_CHAR, 0xE9, 0, "\xE9", 0, 0},
        {"the close button", WM_CLOSE, 0, 0, keyExtendedBytes(SCAN_CLOSE_WINDOW), 0, 0},
        {"a press", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30), "", MOUSE_LEFT, 0},
        {"a release", WM_LBUTTONUP, 0, MAKELPARAM(40, 30), "", 0, 0},
        {"the wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(50, 50), "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            LaterPost input(window, c.message, c.w, c.l, 50);
            LaterPost before(window, WM_NULL, 0, 0, 10);  // served, and the wait goes on
            driver->wait(NO_DEADLINE);
        }
        EXPECT_EQ(driver->key(), c.key);
        EXPECT_EQ(driver->mouse().buttons, c.buttons);
        EXPECT_EQ(driver->wheel(), c.wheel);
    }
    // two keys in: the first taken, the second still ends the next wait at once
    post(WM_CHAR, 'x', 0);
    post(WM_CHAR, 'y', 0);
    driver->wait(NO_DEADLINE);
    EXPECT_EQ(driver->key(), "x");
    driver->wait(NO_DEADLINE);
    EXPECT_EQ(driver->key(), "y");
}

// Clicks faster than the program's passes: with every change kept, each of 300 presses and
// releases (more than the 256 changes kept otherwise) is one reading, in order, and stays the
// reading until the program read it, however many waits it takes.
TEST_F(Win32WindowTest, EveryChangeKeepsEachPressAndReleaseUntilItWasRead) {
    driver->setEveryChange(true);
    constexpr int32_t CLICKS = 300;
    for (int32_t i = 0; i < CLICKS; ++i) {
        post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20 + i % 7, 30));
        post(WM_LBUTTONUP, 0, MAKELPARAM(20 + i % 7, 30));
    }
    driver->wait(NO_DEADLINE);
    driver->wait(NO_DEADLINE);  // a wait with the reading unread keeps it
    std::vector<int32_t> buttons;
    for (int32_t i = 0; i < 2 * CLICKS; ++i) {
        const MouseState m = driver->mouse();
        ASSERT_EQ(m.x, 20 + (i / 2) % 7) << "reading " << i;
        buttons.push_back(m.buttons);
        driver->wait(driver->seconds() + 1);
    }
    for (int32_t i = 0; i < 2 * CLICKS; ++i)
        ASSERT_EQ(buttons[i], i % 2 == 0 ? MOUSE_LEFT : 0) << "reading " << i;
    EXPECT_EQ(driver->mouse().buttons, 0);  // the pointer as it is, at the last release
}

// A fixed window stays as it is: no resize, no full screen, frames of another size ignored.
TEST_F(Win32WindowTest, AFixedWindowKeepsItsSize) {
    EXPECT_FALSE(driver->setFullScreen(true));
    int32_t width = 0, height = 0;
    EXPECT_FALSE(driver->resized(&width, &height));
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME, 0);
    presentScreen(WIDTH, HEIGHT, 0xFF0000FF, 0xFFFF0000);
    presentScreen(WIDTH + 10, HEIGHT, 0xFF00FF00, 0xFF00FF00);
    EXPECT_EQ(pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(pixel(WIDTH - 1, HEIGHT - 1), 0xFF0000u);
}

// Resizable: a sizing frame around the same client area, a minimum cut to what the display
// shows, the window's new size reported once (the last of several), frames of that size shown
// and the part of a larger window the screen does not cover black; smaller than the minimum
// the window does not go.
TEST_F(Win32WindowTest, AResizableWindowReportsItsNewSizesAndShowsFramesOfThem) {
    presentScreen(WIDTH, HEIGHT, 0xFF0000FF, 0xFFFF0000);
    int32_t minWidth = 200, minHeight = 120;
    ASSERT_TRUE(driver->setResizable(&minWidth, &minHeight));
    EXPECT_EQ(minWidth, 200);
    EXPECT_EQ(minHeight, 120);
    EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME, 0);
    EXPECT_EQ(client().cx, WIDTH);
    EXPECT_EQ(client().cy, HEIGHT);
    int32_t width = 0, height = 0;
    serve();
    EXPECT_FALSE(driver->resized(&width, &height)) << "the frame changed, the size did not";

    RECT outer;
    GetWindowRect(window, &outer);
    const int32_t frameWidth = (outer.right - outer.left) - WIDTH;
    const int32_t frameHeight = (outer.bottom - outer.top) - HEIGHT;
    for (int32_t w : {360, 420}) {  // two sizes before the program looks: the last one
        SetWindowPos(window, nullptr, 0, 0, w + frameWidth, 260 + frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    serve();
    ASSERT_TRUE(driver->resized(&width, &height));
    EXPECT_EQ(width, 420);
    EXPECT_EQ(height, 260);
    EXPECT_FALSE(driver->resized(&width, &height)) << "reported once";
    // until the display takes the size, the old picture and black beside and below it
    EXPECT_EQ(pixel(WIDTH - 1, HEIGHT - 1), 0xFF0000u);
    EXPECT_EQ(pixel(WIDTH + 50, 10), 0x000000u);
    EXPECT_EQ(pixel(10, HEIGHT + 30), 0x000000u);
    presentScreen(420, 260, 0xFF00FF00, 0xFFFFFFFF);
    EXPECT_EQ(pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(pixel(WIDTH + 50, 10), 0x00FF00u);
    EXPECT_EQ(pixel(419, 259), 0xFFFFFFu);

    SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    serve();
    EXPECT_EQ(client().cx, 200);
    EXPECT_EQ(client().cy, 120);
    ASSERT_TRUE(driver->resized(&width, &height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 120);

    // a minimum taller than the display is cut to what it shows (the X server's 768 rows, less
    // the frame), and the window grows to it
    minHeight = 100000;
    ASSERT_TRUE(driver->setResizable(&minWidth, &minHeight));
    EXPECT_LT(minHeight, 768);
    EXPECT_GT(minHeight, 600);
    serve();
    ASSERT_TRUE(driver->resized(&width, &height));
    EXPECT_EQ(height, minHeight);
    EXPECT_EQ(client().cy, minHeight);
}

// A new size ends a wait, as input does: the program has to follow it.
TEST_F(Win32WindowTest, ANewSizeEndsAWait) {
    int32_t minWidth = 100, minHeight = 100;
    ASSERT_TRUE(driver->setResizable(&minWidth, &minHeight));
    serve();
    std::thread resize([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    driver->wait(NO_DEADLINE);
    resize.join();
    int32_t width = 0, height = 0;
    EXPECT_TRUE(driver->resized(&width, &height));
    EXPECT_EQ(width, client().cx);
    EXPECT_EQ(height, client().cy);
}

// Full screen covers the monitor without a frame and reports its size; back, the window has
// its frame, its place and its size again.
TEST_F(Win32WindowTest, FullScreenCoversTheMonitorAndComesBackToTheWindowsPlace) {
    int32_t minWidth = 100, minHeight = 100;
    ASSERT_TRUE(driver->setResizable(&minWidth, &minHeight));
    serve();
    RECT before;
    GetWindowRect(window, &before);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& m = monitor.rcMonitor;

    ASSERT_TRUE(driver->setFullScreen(true));
    serve();
    RECT now;
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, m.left);
    EXPECT_EQ(now.top, m.top);
    EXPECT_EQ(now.right, m.right);
    EXPECT_EQ(now.bottom, m.bottom);
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(driver->resized(&width, &height));
    EXPECT_EQ(width, m.right - m.left);
    EXPECT_EQ(height, m.bottom - m.top);
    EXPECT_TRUE(driver->setFullScreen(true)) << "asked again, it stays";

    ASSERT_TRUE(driver->setFullScreen(false));
    serve();
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.top, before.top);
    EXPECT_EQ(now.right, before.right);
    EXPECT_EQ(now.bottom, before.bottom);
    EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME, 0);
    ASSERT_TRUE(driver->resized(&width, &height));
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
}

}  // namespace
