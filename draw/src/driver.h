// The boundary between the display services and whatever shows the screen.
//
// A driver opens the window, shows finished frames, delivers input and keeps time; the
// framebuffer, all drawing and the decision of when to present stay in draw/display.cpp.
// Four drivers exist, one file each: the SDL2 window (driver_sdl.cpp), the page's canvas in
// the browser build (driver_web.cpp), Win32's window in the Windows build (driver_win32.cpp)
// and the headless driver for tests (driver_headless.cpp).
// The toolkit above draw/ and the programs never see this interface, and it is not installed;
// outside draw/ only tests and benchmarks include it, to choose the real window's driver, to
// stand in for a driver, or to time one.
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// A rectangle of pixels, x0..x1 and y0..y1 inclusive; empty when x1 < x0.
struct PixelRect {
    int32_t x0, y0, x1, y1;
    bool empty() const { return x1 < x0 || y1 < y0; }
};

class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    // Opens a window of width x height logical pixels, each shown scale x scale (0 = choose).
    // On failure returns false and says why in *error.
    virtual bool open(int32_t width, int32_t height, int32_t scale, std::string* error) = 0;
    virtual void close() = 0;
    // Shows a finished frame. Only the pixels inside changed differ from the last frame shown.
    virtual void present(const Colour* pixels, int32_t width, int32_t height,
                         const PixelRect& changed) = 0;
    // The same for a frame that differs only inside the count rectangles (on the screen, none
    // inside another, some may overlap). This default shows the box around them through
    // present; a driver that can update several parts of its window at once does so.
    virtual void presentRects(const Colour* pixels, int32_t width, int32_t height,
                              const PixelRect* rects, int32_t count) {
        PixelRect box = {width, height, -1, -1};
        for (int32_t i = 0; i < count; ++i) {
            box.x0 = rects[i].x0 < box.x0 ? rects[i].x0 : box.x0;
            box.y0 = rects[i].y0 < box.y0 ? rects[i].y0 : box.y0;
            box.x1 = rects[i].x1 > box.x1 ? rects[i].x1 : box.x1;
            box.y1 = rects[i].y1 > box.y1 ? rects[i].y1 : box.y1;
        }
        if (!box.empty()) present(pixels, width, height, box);
    }
    // Seconds between two frames the display can show; 0 shows every frame at once.
    virtual double frameInterval() { return 0.0; }
    virtual MouseState mouse() = 0;
    virtual std::string key() = 0;  // next buffered key, "" when none
    // KeyModifier bits of the key last taken by key(), or those held now after a key() that
    // found none.
    virtual int32_t modifiers() { return 0; }
    virtual int32_t wheel() { return 0; }  // steps since the last call, positive away from the user
    // Ctrl+letter as its control byte and Shift+Tab as KEY_EXTENDED, SCAN_BACK_TAB (see
    // keySetControlCodes); off until switched on.
    virtual void setControlCodes(bool) {}
    virtual std::string clipboard() { return ""; }  // UTF-8; "" when empty
    // Why the last clipboard() gave "" though a program held text there; "" when it did not fail.
    virtual std::string clipboardProblem() { return ""; }
    virtual bool setClipboard(const std::string&) { return false; }  // UTF-8
    virtual void sleep(int32_t milliseconds) = 0;
    virtual double seconds() = 0;
    virtual int32_t textRows(int32_t height) { return height / FONT_HEIGHT; }

    // --- The window -----------------------------------------------------------------------
    virtual void setTitle(const std::string& utf8) { (void)utf8; }  // what the window is called

    // --- Waiting for input (a program that sleeps until something happens) ---------------
    // On: every press, release and crossing of the pointer is kept until it was read, in
    // order, however many (see mouseSetEveryChange); off: the driver may drop the oldest.
    virtual void setEveryChange(bool) {}
    // Waits until input is unread (anything that arrived since the last wait or sleep, or
    // buffered and not yet taken), the window must be drawn again, or seconds() reaches until
    // (infinity: no such time); then takes the next pointer reading, as sleep() does. The
    // default sleeps 1 ms, which leaves the waiting to the caller's loop.
    virtual void wait(double until) {
        (void)until;
        sleep(1);
    }
    // Ends a wait() under way, or the next one, at once; safe from another thread (not from a
    // signal handler: screenWake hands it to a thread of its own). The default does nothing, for
    // a driver whose wait does not block.
    virtual void wake() {}

    // --- A window the user may resize (screenOpenResizable); a fixed window never asks ---
    // The frames present() receives take the size the display last took from resized().
    // Lets the user resize the open window, not below *minWidth x *minHeight logical pixels,
    // which it cuts to what the display shows. False: this driver keeps the window's size.
    virtual bool setResizable(int32_t* /*minWidth*/, int32_t* /*minHeight*/) { return false; }
    // The window's logical size, when it changed since the last call (to the last size when
    // it changed several times); false when it did not.
    virtual bool resized(int32_t* /*width*/, int32_t* /*height*/) { return false; }
    // Full screen on or off; the new size comes through resized(). False: it cannot.
    virtual bool setFullScreen(bool /*on*/) { return false; }

    // --- The UTF-8 text mode (draw/utf8.h) ---
    // On: typed text arrives as one key per UTF-8 character, and a change of the input
    // method's composition as the key KEY_EXTENDED, SCAN_COMPOSITION; off until switched on.
    virtual void setUtf8(bool) {}
    virtual Composition composition() { return {}; }  // being composed now, UTF-8
    // Where the composition is shown, in logical pixels, for the input method's own window.
    virtual void setCompositionPlace(int32_t, int32_t, int32_t, int32_t) {}

    // --- Assistive technology (gui/accessible.h) -----------------------------------------
    // The window's accessible tree as JSON (accessibleNodeJson), each time it changed while a
    // session is on; a driver whose platform shows it (the page's hidden mirror) keeps it.
    virtual void mirrorAccessible(const std::string& /*json*/) {}
    // Whether the platform shows a mirror at all (the page's; the desktop's bus, which it joins
    // now): when none does and the program does not listen, nothing is described at each poll.
    virtual bool mirrorsAccessible() { return false; }
    // The next request from assistive technology (screenAccessibleRequest's); "" none.
    virtual std::string accessibleRequest() { return ""; }
};

DisplayDriver* sdlDriver();       // the real window on the desktop
DisplayDriver* webDriver();       // the real window in the browser: the page's canvas
DisplayDriver* win32Driver();     // the real window on Windows
DisplayDriver* headlessDriver();  // memory only, virtual clock, scripted input
DisplayDriver* windowDriver();    // the real window of this build: SDL's, the canvas, or Win32's
// Which driver the next screenOpen uses; the real window unless a test chose headless.
void displaySelectDriver(DisplayDriver* driver);

}  // namespace bevel
