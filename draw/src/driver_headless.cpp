// The headless driver: no window, a virtual clock and scripted input, for tests and tools.

#ifdef BEVEL_HEADLESS_PNG
#include <png.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <bevel/draw/headless.h>
#include <bevel/draw/utf8.h>
#include "driver.h"
#include "png_file.h"
#include "screen_pixels.h"

namespace bevel {

namespace {

enum InputKind : int32_t {
    INPUT_MOUSE,
    INPUT_KEY,
    INPUT_MODIFIERS,
    INPUT_WHEEL,
    INPUT_ACTION,
    INPUT_RESIZE,
};

struct ScriptedInput {
    int64_t atMicros;
    int64_t order;  // keeps inputs of the same moment in the order they were scripted
    int32_t kind;   // InputKind
    MouseState mouse;
    std::string key;
    int32_t value;                 // the modifier bits, the wheel's steps, or a new width
    int32_t value2;                // a new height
    std::function<void()> action;  // INPUT_ACTION
};

struct BufferedKey {
    std::string bytes;
    int32_t modifiers;  // held when it entered the buffer
};

constexpr double DEFAULT_STALL_LIMIT = 60.0;
constexpr int32_t DEFAULT_DISPLAY_WIDTH = 1920;  // what full screen takes, unless a test says
constexpr int32_t DEFAULT_DISPLAY_HEIGHT = 1080;
constexpr size_t SHOWN_RECTS_LIMIT =
    65536;  // kept for a test to take; a run nobody asks drops more

class HeadlessDriver final : public DisplayDriver {
public:
    bool open(int32_t width, int32_t height, int32_t, std::string*) override {
        width_ = windowWidth_ = width;
        height_ = windowHeight_ = height;
        if (!showBlank(width, height)) return false;
        resizable_ = fullScreen_ = resizePending_ = false;
        return true;
    }
    void close() override {
        shown_.reset();
        width_ = height_ = windowWidth_ = windowHeight_ = 0;
        resizable_ = fullScreen_ = resizePending_ = false;
    }
    void present(const Colour* pixels, int32_t width, int32_t height,
                 const PixelRect& changed) override {
        presentRects(pixels, width, height, &changed, 1);
    }
    void presentRects(const Colour* pixels, int32_t width, int32_t height, const PixelRect* rects,
                      int32_t count) override {
        if (width != width_ || height != height_) {  // the display took the window's new size
            width_ = width;
            height_ = height;
            if (!showBlank(width, height)) return;
        }
        for (int32_t i = 0; i < count; ++i) {
            const PixelRect& r = rects[i];
            for (int32_t y = r.y0; y <= r.y1; ++y) {
                size_t at = static_cast<size_t>(y) * width + r.x0;
                std::copy_n(pixels + at, r.x1 - r.x0 + 1, shown_.get() + at);
            }
            if (shownRects_.size() < SHOWN_RECTS_LIMIT)
                shownRects_.push_back({r.x0, r.y0, r.x1, r.y1});
        }
        ++presents_;
    }
    std::vector<ShownRect> takeShownRects() { return std::exchange(shownRects_, {}); }
    double frameInterval() override { return frameInterval_; }
    MouseState mouse() override {
        applyDueInput();
        if (!everyChange_ || changes_.empty()) return mouse_;
        frontRead_ = true;
        return changes_.front();
    }
    std::string key() override {
        applyDueInput();
        if (keys_.empty()) {
            keyModifiers_ = modifiers_;
            return "";
        }
        std::string k = std::move(keys_.front().bytes);
        keyModifiers_ = keys_.front().modifiers;
        keys_.pop_front();
        lastInputMicros_ = nowMicros_;
        return k;
    }
    int32_t modifiers() override { return keyModifiers_; }
    int32_t wheel() override {
        applyDueInput();
        int32_t steps = wheel_;
        wheel_ = 0;
        return steps;
    }
    std::string clipboard() override { return clipboard_; }
    bool setClipboard(const std::string& utf8) override {
        clipboard_ = utf8;
        return true;
    }
    void sleep(int32_t milliseconds) override {
        ++sleeps_;
        takeReading();
        nowMicros_ += int64_t{std::max(milliseconds, 0)} * 1000;
        applyDueInput();
        arrived_ = false;
        if (script_.empty() && nowMicros_ - lastInputMicros_ > stallLimitMicros_) throwStall();
    }
    void setTitle(const std::string& utf8) override { title_ = utf8; }
    void setEveryChange(bool on) override {
        everyChange_ = on;
        if (!on) changes_.clear();
    }
    // The clock goes straight to the next scripted input, or to the deadline if that is sooner;
    // with neither, the program would wait for ever.
    void wait(double until) override {
        ++waits_;
        takeReading();
        applyDueInput();
        if (!unread()) {
            const int64_t next = script_.empty() ? INT64_MAX : script_.front().atMicros;
            const int64_t deadline =
                until >= 9e12 ? INT64_MAX : static_cast<int64_t>(std::ceil(until * 1e6));
            const int64_t to = std::min(next, deadline);
            if (to == INT64_MAX) {
                nowMicros_ = std::max(nowMicros_, lastInputMicros_ + stallLimitMicros_ + 1);
                throwStall();
            }
            nowMicros_ = std::max(nowMicros_, to);
            applyDueInput();
        }
        arrived_ = false;
    }
    double seconds() override { return static_cast<double>(nowMicros_) / 1e6; }
    int32_t textRows(int32_t height) override {
        return textRows_ > 0 ? textRows_ : height / FONT_HEIGHT;
    }
    bool setResizable(int32_t* minWidth, int32_t* minHeight) override {
        resizable_ = true;
        minWidth_ = *minWidth = std::min(*minWidth, displayWidth_);
        minHeight_ = *minHeight = std::min(*minHeight, displayHeight_);
        return true;
    }
    bool resized(int32_t* width, int32_t* height) override {
        applyDueInput();
        if (!resizePending_) return false;
        resizePending_ = false;
        *width = windowWidth_;
        *height = windowHeight_;
        return true;
    }
    bool setFullScreen(bool on) override {
        if (!resizable_) return false;
        if (on && !fullScreen_) {
            windowedWidth_ = windowWidth_;
            windowedHeight_ = windowHeight_;
            take(displayWidth_, displayHeight_);
        } else if (!on && fullScreen_) {
            take(windowedWidth_, windowedHeight_);
        }
        fullScreen_ = on;
        return true;
    }
    void setUtf8(bool on) override { utf8_ = on; }
    Composition composition() override {
        applyDueInput();
        return composition_;
    }
    void setCompositionPlace(int32_t x, int32_t y, int32_t width, int32_t height) override {
        compositionPlace_ = {x, y, x + width - 1, y + height - 1};
    }

    void reset() { *this = HeadlessDriver{}; }
    void setMouse(MouseState m) {
        moveMouse(m);
        noteInput();
    }
    void pushKey(const std::string& key) {
        keys_.push_back({key, modifiers_});
        noteInput();
    }
    void setModifiers(int32_t bits) {
        modifiers_ = bits;
        noteInput();
    }
    // As an input method does it: the new composition, and the key that says so (in the
    // UTF-8 text mode only, as a real window gives it).
    void compose(const std::string& text, int32_t cursor) {
        composition_ = {text, cursor};
        if (utf8_) pushKey(keyExtendedBytes(SCAN_COMPOSITION));
    }
    void turnWheel(int32_t steps) {
        wheel_ += steps;
        noteInput();
    }
    void script(double seconds, int32_t kind, MouseState m, const std::string& key,
                int32_t value = 0, std::function<void()> action = nullptr, int32_t value2 = 0) {
        ScriptedInput input{toMicros(seconds), nextOrder_++, kind, m, key, value, value2,
                            std::move(action)};
        auto later = std::upper_bound(script_.begin(), script_.end(), input,
                                      [](const ScriptedInput& a, const ScriptedInput& b) {
                                          return a.atMicros < b.atMicros ||
                                                 (a.atMicros == b.atMicros && a.order < b.order);
                                      });
        script_.insert(later, std::move(input));
    }
    // The user drags the window's edge: a window of fixed size, or one full screen, stays as
    // it is; the size is kept within the minimum and 1 .. 16384.
    void resizeWindow(int32_t width, int32_t height) {
        lastInputMicros_ = nowMicros_;
        if (!resizable_ || fullScreen_) return;
        take(std::clamp(width, std::min(minWidth_, 16384), 16384),
             std::clamp(height, std::min(minHeight_, 16384), 16384));
    }
    bool window(int32_t* minWidth, int32_t* minHeight, bool* fullScreen) const {
        *minWidth = minWidth_;
        *minHeight = minHeight_;
        *fullScreen = fullScreen_;
        return resizable_;
    }
    bool pendingInput() const { return !script_.empty() || !keys_.empty() || wheel_ != 0; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Colour shownPixel(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
        return shown_[static_cast<size_t>(y) * width_ + x];
    }

    std::string clipboard_;                        // UTF-8, as the system would hold it
    std::string title_;                            // UTF-8, as the window would be called
    PixelRect compositionPlace_ = {0, 0, -1, -1};  // as the program last placed it
    int64_t sleeps_ = 0;
    int64_t waits_ = 0;
    int64_t presents_ = 0;
    int64_t stallLimitMicros_ = toMicros(DEFAULT_STALL_LIMIT);
    int32_t textRows_ = 0;
    double frameInterval_ = 0.0;
    int32_t displayWidth_ = DEFAULT_DISPLAY_WIDTH;
    int32_t displayHeight_ = DEFAULT_DISPLAY_HEIGHT;

private:
    void take(int32_t width, int32_t height) {
        windowWidth_ = width;
        windowHeight_ = height;
        resizePending_ = true;
    }

    static int64_t toMicros(double seconds) { return static_cast<int64_t>(seconds * 1e6 + 0.5); }

    [[noreturn]] void throwStall() const {
        throw HeadlessStall("headless display: the program waited " +
                            std::to_string(stallLimitMicros_ / 1000000) +
                            " s of virtual time with no scripted input left");
    }

    void noteInput() {
        lastInputMicros_ = nowMicros_;
        arrived_ = true;
    }

    // The pointer moves; with every change kept, a press, release or crossing is queued, and
    // the change the program read already is done with.
    void moveMouse(MouseState m) {
        if (everyChange_) {
            takeReading();
            const MouseState& last = changes_.empty() ? mouse_ : changes_.back();
            if (m.buttons != last.buttons || (m.x < 0) != (last.x < 0)) changes_.push_back(m);
        }
        mouse_ = m;
    }

    // A wait or sleep begins: the change the program read is done with.
    void takeReading() {
        if (everyChange_ && frontRead_ && !changes_.empty()) changes_.pop_front();
        frontRead_ = false;
    }

    // a new size of the window counts too: the program has to follow it
    bool unread() const {
        return arrived_ || !keys_.empty() || wheel_ != 0 || !changes_.empty() || resizePending_;
    }

    void applyDueInput() {
        while (!script_.empty() && script_.front().atMicros <= nowMicros_) {
            // taken off first: an action may script more
            ScriptedInput input = std::move(script_.front());
            script_.erase(script_.begin());
            switch (input.kind) {
                case INPUT_KEY:
                    keys_.push_back({input.key, modifiers_});
                    break;
                case INPUT_MODIFIERS:
                    modifiers_ = input.value;
                    break;
                case INPUT_WHEEL:
                    wheel_ += input.value;
                    break;
                case INPUT_ACTION:
                    input.action();
                    break;
                case INPUT_RESIZE:
                    resizeWindow(input.value, input.value2);
                    break;
                default:
                    moveMouse(input.mouse);
                    break;
            }
            noteInput();
        }
    }

    // The window's picture before anything is shown there: black all over.
    bool showBlank(int32_t width, int32_t height) {
        const size_t count = static_cast<size_t>(width) * height;
        shown_.reset();  // the old frame goes first, so that both are never held at once
        shown_.reset(newScreenPixels(count));
        if (!shown_) {
            width_ = height_ = 0;  // nothing shown; the next present tries again
            return false;
        }
        std::fill_n(shown_.get(), count, Colour{0xFF000000});
        return true;
    }

    int32_t width_ = 0;  // the frames shown
    int32_t height_ = 0;
    ScreenPixels shown_;  // width_ x height_, as the window shows them
    std::vector<ShownRect> shownRects_;
    // the window: its size, as the user or full screen left it, and what it may take
    int32_t windowWidth_ = 0;
    int32_t windowHeight_ = 0;
    bool resizePending_ = false;  // a size the display has not taken yet
    bool resizable_ = false;
    int32_t minWidth_ = 1;
    int32_t minHeight_ = 1;
    bool fullScreen_ = false;
    int32_t windowedWidth_ = 0;  // the size before full screen
    int32_t windowedHeight_ = 0;
    MouseState mouse_ = {0, 0, 0};
    std::deque<BufferedKey> keys_;
    int32_t modifiers_ = 0;           // held now
    int32_t keyModifiers_ = 0;        // what modifiers() reports
    int32_t wheel_ = 0;               // steps not yet read
    bool everyChange_ = false;        // setEveryChange
    std::deque<MouseState> changes_;  // presses, releases, crossings not yet done with
    bool frontRead_ = false;          // mouse() reported the oldest of them
    bool arrived_ = false;            // input came since the last wait or sleep
    std::vector<ScriptedInput> script_;
    bool utf8_ = false;
    Composition composition_;
    int64_t nextOrder_ = 0;
    int64_t nowMicros_ = 0;
    int64_t lastInputMicros_ = 0;
};

HeadlessDriver headless;

}  // namespace

DisplayDriver* headlessDriver() { return &headless; }

void headlessUse() {
    headless.reset();
    displaySelectDriver(&headless);
}

void headlessSetStallLimit(double seconds) {
    headless.stallLimitMicros_ = static_cast<int64_t>(seconds * 1e6);
}
void headlessSetTextRows(int32_t rows) { headless.textRows_ = rows; }
void headlessSetFrameInterval(double seconds) { headless.frameInterval_ = seconds; }

void headlessSetMouse(int32_t x, int32_t y, int32_t buttons) { headless.setMouse({x, y, buttons}); }
void headlessMouseOutside() { headless.setMouse({-1, -1, -1}); }
void headlessPushKey(const std::string& key) { headless.pushKey(key); }
void headlessSetModifiers(int32_t bits) { headless.setModifiers(bits); }
void headlessTurnWheel(int32_t steps) { headless.turnWheel(steps); }
void headlessAtMouse(double seconds, int32_t x, int32_t y, int32_t buttons) {
    headless.script(seconds, INPUT_MOUSE, {x, y, buttons}, "");
}
void headlessAtKey(double seconds, const std::string& key) {
    headless.script(seconds, INPUT_KEY, {0, 0, 0}, key);
}
void headlessAtModifiers(double seconds, int32_t bits) {
    headless.script(seconds, INPUT_MODIFIERS, {0, 0, 0}, "", bits);
}
void headlessAtWheel(double seconds, int32_t steps) {
    headless.script(seconds, INPUT_WHEEL, {0, 0, 0}, "", steps);
}
void headlessAt(double seconds, std::function<void()> action) {
    headless.script(seconds, INPUT_ACTION, {0, 0, 0}, "", 0, std::move(action));
}
void headlessResize(int32_t width, int32_t height) { headless.resizeWindow(width, height); }
void headlessAtResize(double seconds, int32_t width, int32_t height) {
    headless.script(seconds, INPUT_RESIZE, {0, 0, 0}, "", width, nullptr, height);
}
void headlessSetDisplaySize(int32_t width, int32_t height) {
    headless.displayWidth_ = std::clamp(width, 1, 16384);
    headless.displayHeight_ = std::clamp(height, 1, 16384);
}
bool headlessWindow(int32_t* minWidth, int32_t* minHeight, bool* fullScreen) {
    return headless.window(minWidth, minHeight, fullScreen);
}
void headlessSetClipboard(const std::string& utf8) { headless.clipboard_ = utf8; }
void headlessCompose(const std::string& text, int32_t cursor) { headless.compose(text, cursor); }
void headlessAtCompose(double seconds, const std::string& text, int32_t cursor) {
    headlessAt(seconds, [text, cursor] { headless.compose(text, cursor); });
}
void headlessCommit(const std::string& text) {
    headless.compose("", 0);
    for (size_t at = 0; at < text.size();) {  // one key per character, as a window gives them
        const size_t length = static_cast<size_t>(utf8At(text, at).length);
        headless.pushKey(text.substr(at, length));
        at += length;
    }
}
void headlessAtCommit(double seconds, const std::string& text) {
    headlessAt(seconds, [text] { headlessCommit(text); });
}
bool headlessCompositionPlace(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    const PixelRect& r = headless.compositionPlace_;
    if (r.empty()) return false;
    *x = r.x0, *y = r.y0, *width = r.x1 - r.x0 + 1, *height = r.y1 - r.y0 + 1;
    return true;
}
std::string headlessClipboard() { return headless.clipboard_; }
std::string headlessTitle() { return headless.title_; }
bool headlessPendingInput() { return headless.pendingInput(); }

double headlessNow() { return headless.seconds(); }
int64_t headlessSleepCount() { return headless.sleeps_; }
int64_t headlessWaitCount() { return headless.waits_; }

int64_t headlessPresentCount() { return headless.presents_; }
std::vector<ShownRect> headlessTakeShownRects() { return headless.takeShownRects(); }
Colour headlessShownPixel(int32_t x, int32_t y) { return headless.shownPixel(x, y); }

#ifdef BEVEL_HEADLESS_PNG

bool headlessSavePng(const std::string& path) {
    int32_t width = headless.width(), height = headless.height();
    if (width < 1 || height < 1) return false;
    // The drawn screen, read through the public services: this driver only sees shown frames.
    std::vector<Colour> drawn(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            drawn[static_cast<size_t>(y) * width + x] = getPixel(x, y);
    }
    return pngWrite(path, drawn.data(), width, height);
}

std::string headlessComparePng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return "cannot read " + path;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read) return "cannot read " + path;
    const int32_t width = headless.width(), height = headless.height();
    if (static_cast<int64_t>(image.width) != width ||
        static_cast<int64_t>(image.height) != height) {
        return path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               ", the screen " + std::to_string(width) + " x " + std::to_string(height);
    }
    int64_t differ = 0;
    std::string first;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const png_byte* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const Colour want = Colour{p[0]} << 16 | Colour{p[1]} << 8 | p[2];
            const Colour got = getPixel(x, y) & 0xFFFFFF;
            if (got == want) continue;
            if (differ++ == 0) {
                char at[96];
                std::snprintf(at, sizeof at, "(%d, %d) is %06X on the screen, %06X in the file", x,
                              y, got, want);
                first = at;
            }
        }
    }
    if (differ == 0) return "";
    return std::to_string(differ) + (differ == 1 ? " pixel differs" : " pixels differ") + " from " +
           path + ", the first at " + first;
}

#else  // built without libpng (the Windows build): no pictures, and saying so

bool headlessSavePng(const std::string&) { return false; }

std::string headlessComparePng(const std::string& path) {
    return "cannot read " + path + ": this build has no PNG support (built without libpng)";
}

#endif

}  // namespace bevel
