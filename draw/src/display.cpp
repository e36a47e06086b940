// The screen: one framebuffer in memory, every drawing operation on it, and the decision of
// when a finished frame goes to the driver.
//
// Two records make idle programs cheap. `damage` lists the rectangles written since the last
// frame went out, and only they are handed to the driver, which uploads only them: a typed
// letter and a moved cursor far apart are two small rectangles, not the box around both.
// `painted` bounds what was written since the whole screen was last cleared to one colour,
// so clearing to that same colour again only has to undo `painted`.
//
// A program that clears and redraws everything in every pass (the full-screen editor) would
// still pay for a clear, the drawing and a comparison of the whole picture each time, even
// when one letter changed. So the screen also keeps `log`, the drawing operations since that
// clear. A clear to the same colour inside a lock is held back and the operations that
// follow are only collected. At the unlock (or when the screen is read before) the new list
// is compared with the log: the operations both begin and end with are left as they are on
// the screen, and only the rectangle that the others cover is cleared and drawn again. A
// redraw of the same picture touches no pixel at all.

#include <algorithm>
#include <cerrno>
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#endif
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/utf8.h>
#include "driver.h"
#include "font.h"
#include "invariant.h"
#include "pixel_rows.h"
#include "screen_pixels.h"
#include "unicode_font.h"

namespace bevel {

namespace {

constexpr PixelRect NO_PIXELS = {0, 0, -1, -1};
constexpr size_t LOG_LIMIT = 4096;               // operations since a clear, beyond which none
constexpr size_t LOG_BYTES_LIMIT = 1024 * 1024;  // are logged; likewise the bytes of their texts
constexpr size_t DAMAGE_LIMIT = 16;              // rectangles a frame keeps apart; more are joined
constexpr int32_t CLIP_DEPTH = 32;  // screenClips nested; past it nothing draws until back inside

// One drawing operation on the screen, as logged since the last one-colour clear.
enum OpKind : int32_t {
    OP_FILL,
    OP_STROKE,
    OP_LINE,
    OP_PIXEL,
    OP_TEXT,
    OP_TEXT_1252,
    OP_TEXT_UTF8
};
struct DrawOp {
    int32_t kind;
    int32_t x1, y1, x2, y2;  // corners as drawn; a pixel twice; a text the corners of its cells
    Colour colour;
    std::string bytes;     // OP_TEXT, OP_TEXT_1252, OP_TEXT_UTF8
    int32_t fontSize = 0;  // OP_TEXT_UTF8: the size it was drawn in, for drawing it again
    bool operator==(const DrawOp&) const = default;
};

struct Screen {
    DisplayDriver* driver = nullptr;
    Colour* pixels = nullptr;  // what the program drew
    int32_t width = 0;
    int32_t height = 0;
    int32_t textRows = 0;
    Colour foreground = 0xFFFFFFFF;
    Colour background = 0xFF000000;
    int32_t lockDepth = 0;
    std::vector<PixelRect> damage;  // at most DAMAGE_LIMIT, none inside another
    int64_t writes = 0;  // drawing operations that wrote to the screen, ever (screenDrawCount)
    PixelRect painted = NO_PIXELS;
    Colour uniformColour = 0;  // every pixel outside `painted` has this colour
    // While `logging`, the screen is uniformColour with the operations of `log` drawn on it.
    bool logging = false;
    std::vector<DrawOp> log;
    size_t logBytes = 0;
    // A clear held back: the pixels still show `log`, the program has drawn `next` since.
    bool holding = false;
    std::vector<DrawOp> next;
    size_t nextBytes = 0;
    PixelRect clip = NO_PIXELS;   // where drawing may write: the limit, or less while settling
    PixelRect limit = NO_PIXELS;  // the screen, or the innermost screenClip's part of it
    // the limits the open screenClips return to, the outermost first; held in the record, so
    // that a clip never allocates
    PixelRect outerLimits[CLIP_DEPTH] = {};
    int32_t clipDepth = 0;      // the open screenClips, also those nested past CLIP_DEPTH
    bool framePending = false;  // a finished frame waits for the display's next turn
    double frameInterval = 0.0;
    double lastPresent = 0.0;
    // a window the user may resize
    bool resizable = false;
    int32_t minWidth = 1, minHeight = 1;  // as the driver cut them to the display
    int32_t resizeCount = 0;
    bool fullScreen = false;
    std::string error;
};

constexpr int32_t SIZE_LIMIT = 16384;  // either side of the screen, at most

Screen screen;
DisplayDriver* selectedDriver = nullptr;
bool controlCodes = false;  // keySetControlCodes; outlives the screen
bool everyChange = false;   // mouseSetEveryChange; likewise
std::string title;          // screenSetTitle, in UTF-8; "" until set
bool utf8Text = false;      // textSetUtf8; outlives the screen too

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The part of the rectangle between two corners (either order) that drawing may write: on the
// screen and inside screenClip's rectangle, or the narrower clip while settling.
PixelRect clipToScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    return {std::max(x1, screen.clip.x0), std::max(y1, screen.clip.y0),
            std::min(x2, screen.clip.x1), std::min(y2, screen.clip.y1)};
}

bool inClip(int32_t x, int32_t y) {
    return x >= screen.clip.x0 && y >= screen.clip.y0 && x <= screen.clip.x1 && y <= screen.clip.y1;
}

bool onScreen(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < screen.width && y < screen.height;
}

PixelRect wholeScreen() { return {0, 0, screen.width - 1, screen.height - 1}; }

bool clipped() {
    const PixelRect whole = wholeScreen();
    return screen.limit.x0 != whole.x0 || screen.limit.y0 != whole.y0 ||
           screen.limit.x1 != whole.x1 || screen.limit.y1 != whole.y1;
}

Colour* row(int32_t y) { return screen.pixels + static_cast<size_t>(y) * screen.width; }

int64_t areaOf(const PixelRect& r) { return int64_t{r.x1 - r.x0 + 1} * (r.y1 - r.y0 + 1); }

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}

// Adds a written rectangle to the frame's damage. One inside another is dropped; when the list
// is full, the new one joins the rectangle whose box around both adds the fewest pixels.
void addDamage(PixelRect r) {
    std::vector<PixelRect>& list = screen.damage;
    for (;;) {
        for (const PixelRect& d : list)
            if (contains(d, r)) return;
        std::erase_if(list, [&](const PixelRect& d) { return contains(r, d); });
        if (list.size() < DAMAGE_LIMIT) {
            list.push_back(r);
            return;
        }
        size_t best = 0;
        int64_t bestGrowth = INT64_MAX;
        for (size_t i = 0; i < list.size(); ++i) {
            const int64_t growth = areaOf(unite(list[i], r)) - areaOf(list[i]);
            if (growth < bestGrowth) bestGrowth = growth, best = i;
        }
        r = unite(list[best], r);  // and again, as the box may now hold others
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

void touch(const PixelRect& r) {
    ++screen.writes;
    addDamage(r);
    screen.painted = unite(screen.painted, r);
}

// Hands the frame to the driver if one is waiting and the display is ready for it: the
// rectangles written since the last one, and nothing else.
void presentIfDue() {
    if (!screen.framePending || screen.lockDepth > 0 || !screen.driver) return;
    double now = screen.driver->seconds();
    if (screen.frameInterval > 0 && now - screen.lastPresent < screen.frameInterval) return;
    screen.framePending = false;
    if (screen.damage.empty()) return;
    screen.driver->presentRects(screen.pixels, screen.width, screen.height, screen.damage.data(),
                                static_cast<int32_t>(screen.damage.size()));
    screen.damage.clear();
    screen.lastPresent = now;
}

// Called after every drawing operation: outside a lock the screen is shown as it is now.
void drawn() {
    if (screen.lockDepth > 0 || screen.damage.empty()) return;
    screen.framePending = true;
    presentIfDue();
}

// Pixels in one colour. The C library's wide-character fill stores as wide as the processor
// allows, and its speed does not hang on where the compiler happened to place a loop of ours.
void fillPixels(Colour* to, size_t count, Colour colour) {
    if constexpr (sizeof(wchar_t) == sizeof(Colour)) {
        std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(colour), count);
    } else {
        std::fill_n(to, count, colour);
    }
}

void fillClipped(const PixelRect& r, Colour colour) {
    if (r.empty()) return;
    size_t n = static_cast<size_t>(r.x1 - r.x0 + 1);
    if (n == static_cast<size_t>(screen.width)) {
        fillPixels(row(r.y0), n * (r.y1 - r.y0 + 1), colour);  // whole rows: one block
    } else {
        for (int32_t y = r.y0; y <= r.y1; ++y) fillPixels(row(y) + r.x0, n, colour);
    }
    touch(r);
}

void perform(const DrawOp& op);

// The pixels an operation may write: its rectangle, a line's box, a text's cells.
PixelRect opArea(const DrawOp& op) { return clipToScreen(op.x1, op.y1, op.x2, op.y2); }

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return !a.empty() && !b.empty() && a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The one-colour clear itself: undoes `painted` when the colour is the one outside it, else
// fills everything. The log starts anew. Inside screenClip's rectangle it only fills that.
void clearNow() {
    if (clipped()) {
        fillClipped(clipToScreen(0, 0, screen.width - 1, screen.height - 1), screen.background);
        return;
    }
    if (screen.uniformColour == screen.background) {
        fillClipped(screen.painted, screen.background);
    } else {
        fillClipped({0, 0, screen.width - 1, screen.height - 1}, screen.background);
    }
    screen.uniformColour = screen.background;
    screen.painted = NO_PIXELS;
    screen.holding = false;
    screen.next.clear();
    screen.nextBytes = 0;
    screen.logging = true;
    screen.log.clear();
    screen.logBytes = 0;
}

// Makes the pixels what the program has drawn since the held-back clear. The operations that
// `log` and `next` both begin and end with give the same pixels outside the rectangle of the
// others; inside it the clear happens now and every new operation reaching it is drawn again.
void settle() {
    if (!screen.holding) return;
    screen.holding = false;
    const std::vector<DrawOp>& was = screen.log;
    const std::vector<DrawOp>& now = screen.next;
    size_t shorter = std::min(was.size(), now.size());
    size_t head = 0;
    while (head < shorter && was[head] == now[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;

    PixelRect redo = NO_PIXELS;
    for (size_t i = head; i < was.size() - tail; ++i) redo = unite(redo, opArea(was[i]));
    for (size_t i = head; i < now.size() - tail; ++i) redo = unite(redo, opArea(now[i]));
    if (!redo.empty()) {
        fillClipped(redo, screen.uniformColour);
        screen.clip = redo;
        for (const DrawOp& op : now)
            if (overlaps(opArea(op), redo)) perform(op);
        screen.clip = screen.limit;
    }
    std::swap(screen.log, screen.next);
    screen.logBytes = screen.nextBytes;
    screen.next.clear();
}

// The screen stops being a clear plus the log: the next clear clears for real.
void stopLogging() {
    settle();
    screen.logging = false;
    screen.log.clear();
    screen.logBytes = 0;
}

// Carries out a drawing operation, or only collects it while a clear is held back.
void draw(DrawOp&& op) {
    bool full =
        screen.logBytes + op.bytes.size() > LOG_BYTES_LIMIT || screen.log.size() >= LOG_LIMIT;
    if (screen.holding) {
        full =
            screen.nextBytes + op.bytes.size() > LOG_BYTES_LIMIT || screen.next.size() >= LOG_LIMIT;
        if (!full) {
            screen.nextBytes += op.bytes.size();
            screen.next.push_back(std::move(op));
            return;
        }
        settle();
    }
    perform(op);
    if (!screen.logging) return;
    if (full) {
        stopLogging();
        return;
    }
    screen.logBytes += op.bytes.size();
    screen.log.push_back(std::move(op));
}

}  // namespace

void displaySelectDriver(DisplayDriver* driver) { selectedDriver = driver; }

DisplayDriver* windowDriver() {
#if defined(__EMSCRIPTEN__)
    return webDriver();
#elif defined(_WIN32)
    return win32Driver();
#else
    return sdlDriver();
#endif
}

// --- Screen ---------------------------------------------------------------------------------

bool screenOpen(int32_t width, int32_t height, int32_t depth, int32_t scale) {
    screenClose();
    screen.error.clear();
    if (depth != 32) {
        screen.error = "only 32 bits per pixel are supported";
        return false;
    }
    if (width < 1 || height < 1 || width > SIZE_LIMIT || height > SIZE_LIMIT || scale < 0) {
        screen.error = "unsupported window size";
        return false;
    }
    size_t count = static_cast<size_t>(width) * height;
    Colour* pixels = newScreenPixels(count);
    DisplayDriver* driver = selectedDriver ? selectedDriver : windowDriver();
    std::string why;
    if (!pixels || !driver->open(width, height, scale, &why)) {
        screen.error = !pixels ? "out of memory" : why;
        freeScreenPixels(pixels);
        return false;
    }
    screen.driver = driver;
    screen.pixels = pixels;
    screen.width = width;
    screen.height = height;
    screen.textRows = driver->textRows(height);
    screen.foreground = 0xFFFFFFFF;
    screen.background = 0xFF000000;
    screen.lockDepth = 0;
    screen.frameInterval = driver->frameInterval();
    driver->setControlCodes(controlCodes);
    driver->setEveryChange(everyChange);
    if (!title.empty()) driver->setTitle(title);
    driver->setUtf8(utf8Text);
    screen.lastPresent = driver->seconds() - screen.frameInterval;
    std::fill_n(pixels, count, screen.background);
    screen.damage.clear();
    screen.damage.reserve(DAMAGE_LIMIT);
    screen.painted = NO_PIXELS;
    screen.uniformColour = screen.background;
    screen.clip = screen.limit = {0, 0, width - 1, height - 1};
    screen.clipDepth = 0;
    screen.logging = true;
    screen.log.clear();
    screen.logBytes = 0;
    screen.holding = false;
    screen.framePending = false;
    // The window starts out showing the cleared screen.
    screen.driver->present(pixels, width, height, {0, 0, width - 1, height - 1});
    return true;
}

bool screenOpenResizable(int32_t width, int32_t height, int32_t depth, int32_t minWidth,
                         int32_t minHeight, int32_t scale) {
    minWidth = std::max(minWidth, 1);
    minHeight = std::max(minHeight, 1);
    if (minWidth > SIZE_LIMIT || minHeight > SIZE_LIMIT) {
        screenClose();
        screen.error = "unsupported minimum window size";
        return false;
    }
    if (!screenOpen(std::max(width, minWidth), std::max(height, minHeight), depth, scale)) {
        return false;
    }
    screen.resizable = screen.driver->setResizable(&minWidth, &minHeight);
    screen.minWidth = minWidth;
    screen.minHeight = minHeight;
    return true;
}

void screenClose() {
    if (screen.driver) screen.driver->close();
    freeScreenPixels(screen.pixels);
    std::string error = screen.error;
    screen = Screen{};
    screen.error = error;
}

std::string screenError() { return screen.error; }

// Kept apart from the screen, whose record a close resets.
static int64_t lockBalance = 0;

int64_t screenLockBalance() { return lockBalance; }

void screenLock() {
    ++lockBalance;
    ++screen.lockDepth;
}

void screenUnlock() {
    --lockBalance;
    if (screen.lockDepth == 0) return;
    if (--screen.lockDepth == 0) {
        settle();
        drawn();
    }
}

void screenMove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy) {
    if (!screen.pixels) return;
    stopLogging();  // not logged, as images are not
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // the pixels that exist on the screen and land inside the clip, taken wide
    const int64_t ox = dx, oy = dy;
    const PixelRect& c = screen.clip;
    const int64_t sx0 = std::max<int64_t>({x1, 0, int64_t{c.x0} - ox});
    const int64_t sy0 = std::max<int64_t>({y1, 0, int64_t{c.y0} - oy});
    const int64_t sx1 = std::min<int64_t>({x2, screen.width - 1, int64_t{c.x1} - ox});
    const int64_t sy1 = std::min<int64_t>({y2, screen.height - 1, int64_t{c.y1} - oy});
    if (sx1 < sx0 || sy1 < sy0) return;
    const size_t span = static_cast<size_t>(sx1 - sx0 + 1) * sizeof(Colour);
    const int32_t tx = static_cast<int32_t>(sx0 + ox);
    // rows in the order that reads each before it is overwritten
    for (int64_t k = 0; k <= sy1 - sy0; ++k) {
        const int64_t sy = oy > 0 ? sy1 - k : sy0 + k;
        std::memmove(row(static_cast<int32_t>(sy + oy)) + tx, row(static_cast<int32_t>(sy)) + sx0,
                     span);
    }
    touch({tx, static_cast<int32_t>(sy0 + oy), static_cast<int32_t>(sx1 + ox),
           static_cast<int32_t>(sy1 + oy)});
    drawn();
}

void screenSetColours(Colour foreground, Colour background) {
    screen.foreground = foreground;
    screen.background = background;
}

void screenClear() {
    if (!screen.pixels) return;
    if (screen.logging && screen.lockDepth > 0 && screen.uniformColour == screen.background) {
        // Held back until the redraw differs from what is on the screen (see the top).
        screen.holding = true;  // a second clear in the same lock starts the list again
        screen.next.clear();
        screen.nextBytes = 0;
        return;
    }
    clearNow();
    drawn();
}

int32_t screenInfo() { return screen.height; }

void screenSetTitle(const std::string& text) {
    title = textGetUtf8() != 0 ? text : textToUtf8(text);
    if (screen.driver) screen.driver->setTitle(title);
}

std::string screenTitle() { return title; }

int64_t screenDrawCount() { return screen.writes; }

void screenMirrorAccessible(const std::string& json) {
    if (screen.driver) screen.driver->mirrorAccessible(json);
}

bool screenMirrorsAccessible() { return screen.driver && screen.driver->mirrorsAccessible(); }

std::string screenAccessibleRequest() {
    return screen.driver ? screen.driver->accessibleRequest() : "";
}

int32_t screenWidth() { return screen.width; }

int32_t screenHeight() { return screen.height; }

bool screenFollowWindow() {
    if (!screen.resizable || screen.lockDepth > 0) return false;
    int32_t width = 0, height = 0;
    if (!screen.driver->resized(&width, &height)) return false;
    // a window system without a window manager lets a window shrink below its minimum: the
    // screen stays at the minimum, and the window shows its top left
    width = std::clamp(width, screen.minWidth, SIZE_LIMIT);
    height = std::clamp(height, screen.minHeight, SIZE_LIMIT);
    if (width == screen.width && height == screen.height) return false;
    settle();
    const size_t count = static_cast<size_t>(width) * height;
    Colour* pixels = newScreenPixels(count);
    if (!pixels) return false;
    // the old picture at the top left, the rest in the background colour
    std::fill_n(pixels, count, screen.background);
    const int32_t keepWidth = std::min(width, screen.width);
    for (int32_t y = 0; y < std::min(height, screen.height); ++y) {
        std::memcpy(pixels + static_cast<size_t>(y) * width, row(y),
                    static_cast<size_t>(keepWidth) * sizeof(Colour));
    }
    freeScreenPixels(screen.pixels);
    screen.pixels = pixels;
    screen.width = width;
    screen.height = height;
    screen.textRows = screen.driver->textRows(height);
    screen.clip = screen.limit = {0, 0, width - 1, height - 1};  // any clip ends with the size
    screen.clipDepth = 0;
    // nothing is known about the new picture: the next clear clears it all
    screen.damage.clear();
    screen.painted = screen.clip;
    screen.logging = false;
    screen.log.clear();
    screen.logBytes = 0;
    screen.framePending = false;
    ++screen.resizeCount;
    screen.driver->present(pixels, width, height, screen.clip);
    screen.lastPresent = screen.driver->seconds();
    return true;
}

int32_t screenResizeCount() { return screen.resizeCount; }

int32_t screenSetFullScreen(int32_t on) {
    if (!screen.resizable || !screen.driver->setFullScreen(on != 0)) return 0;
    screen.fullScreen = on != 0;
    return 1;
}

int32_t screenFullScreen() { return screen.fullScreen ? 1 : 0; }

void screenClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!screen.pixels) return;
    stopLogging();  // what is drawn clipped is not logged: replayed later it would not be
    const PixelRect outer = screen.limit;  // the screen, or the clip this one is inside
    if (screen.clipDepth < CLIP_DEPTH) screen.outerLimits[screen.clipDepth] = outer;
    ++screen.clipDepth;
    if (width < 1 || height < 1 || outer.empty() || screen.clipDepth > CLIP_DEPTH) {
        screen.limit = NO_PIXELS;
    } else {
        screen.limit = {static_cast<int32_t>(std::max<int64_t>(x, outer.x0)),
                        static_cast<int32_t>(std::max<int64_t>(y, outer.y0)),
                        static_cast<int32_t>(std::min<int64_t>(int64_t{x} + width - 1, outer.x1)),
                        static_cast<int32_t>(std::min<int64_t>(int64_t{y} + height - 1, outer.y1))};
        if (screen.limit.empty()) screen.limit = NO_PIXELS;
    }
    screen.clip = screen.limit;
}

void screenUnclip() {
    if (!screen.pixels) return;
    if (screen.clipDepth == 0) {
        screen.limit = wholeScreen();
    } else if (--screen.clipDepth < CLIP_DEPTH) {
        screen.limit = screen.outerLimits[screen.clipDepth];
    }  // else still nested too deep: nothing is drawn
    screen.clip = screen.limit;
}

int32_t screenTextGrid() {
    return (screen.textRows << 16) | ((screen.width / FONT_WIDTH) & 0xFFFF);
}

// --- Drawing --------------------------------------------------------------------------------

namespace {

void strokePixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    fillClipped(clipToScreen(x1, y1, x2, y1), colour);
    fillClipped(clipToScreen(x1, y2, x2, y2), colour);
    fillClipped(clipToScreen(x1, y1, x1, y2), colour);
    fillClipped(clipToScreen(x2, y1, x2, y2), colour);
}

void linePixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (x1 == x2 || y1 == y2) {
        fillClipped(clipToScreen(x1, y1, x2, y2), colour);
        return;
    }
    // Bresenham from the first end to the second, both included.
    int64_t dx = std::abs(int64_t{x2} - x1), dy = -std::abs(int64_t{y2} - y1);
    int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    int32_t x = x1, y = y1;
    for (;;) {
        if (inClip(x, y)) row(y)[x] = colour;
        if (x == x2 && y == y2) break;
        int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
    touch(clipToScreen(x1, y1, x2, y2));
}

// A cell cut by the edge of the area, pixel by pixel.
void cutCellPixels(const DrawOp& op, const std::uint8_t* glyph, int64_t cellX,
                   const PixelRect& area) {
    for (int32_t r = area.y0 - op.y1; r <= area.y1 - op.y1; ++r) {
        unsigned bits = glyph[r];
        if (!bits) continue;
        Colour* out = row(op.y1 + r);
        for (int32_t c = 0; c < FONT_WIDTH; ++c) {
            int64_t px = cellX + c;
            if ((bits & (0x80u >> c)) && px >= area.x0 && px <= area.x1) out[px] = op.colour;
        }
    }
}

void textPixels(const DrawOp& op) {
    const int32_t x = op.x1, y = op.y1;
    const std::string& bytes = op.bytes;
    const std::uint8_t(*font)[16] = op.kind == OP_TEXT_1252 ? FONT_WINDOWS_1252 : FONT_CP437;
    PixelRect area = clipToScreen(op.x1, op.y1, op.x2, op.y2);
    if (area.empty()) return;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    // Only the cells that reach the area are visited: the whole ones go to the row kernel in
    // one run, the cut ones at either end pixel by pixel.
    const int64_t count = static_cast<int64_t>(bytes.size());
    const int64_t first = (int64_t{area.x0} - x) / FONT_WIDTH;
    const int64_t last = std::min<int64_t>((int64_t{area.x1} - x) / FONT_WIDTH, count - 1);
    const int64_t wholeFirst = (int64_t{area.x0} - x + FONT_WIDTH - 1) / FONT_WIDTH;
    const int64_t wholeLast =
        std::min<int64_t>((int64_t{area.x1} - x + 1) / FONT_WIDTH - 1, count - 1);
    auto cellX = [&](int64_t i) { return int64_t{x} + int64_t{FONT_WIDTH} * i; };
    if (first < wholeFirst && first <= last)
        cutCellPixels(op, font[text[first]], cellX(first), area);
    if (wholeFirst <= wholeLast) {
        GlyphRun run{row(area.y0) + cellX(wholeFirst),
                     static_cast<size_t>(screen.width),
                     font,
                     text + wholeFirst,
                     static_cast<size_t>(wholeLast - wholeFirst + 1),
                     area.y0 - y,
                     area.y1 - y,
                     op.colour};
        pixelKernels().drawGlyphs(run);
    }
    if (last > std::max(wholeLast, first - 1) && last >= wholeFirst)
        cutCellPixels(op, font[text[last]], cellX(last), area);
    touch(area);
}

void perform(const DrawOp& op) {
    switch (op.kind) {
        case OP_FILL:
            fillClipped(clipToScreen(op.x1, op.y1, op.x2, op.y2), op.colour);
            break;
        case OP_STROKE:
            strokePixels(op.x1, op.y1, op.x2, op.y2, op.colour);
            break;
        case OP_LINE:
            linePixels(op.x1, op.y1, op.x2, op.y2, op.colour);
            break;
        case OP_PIXEL:
            if (inClip(op.x1, op.y1)) {
                row(op.y1)[op.x1] = op.colour;
                touch({op.x1, op.y1, op.x1, op.y1});
            }
            break;
        case OP_TEXT:
        case OP_TEXT_1252:
            textPixels(op);
            break;
        case OP_TEXT_UTF8: {
            const PixelRect area = clipToScreen(op.x1, op.y1, op.x2, op.y2);
            if (area.empty()) break;
            utf8TextPixels(screen.pixels, screen.width, area.x0, area.y0, area.x1, area.y1, op.x1,
                           op.y1, op.bytes, op.colour, op.fontSize);
            touch(area);
            break;
        }
    }
}

}  // namespace

namespace {

// Whether a screenClip keeps every pixel of the box from being written. Nothing is logged
// while one is set, so an operation that draws nothing can be left out whole.
bool clippedAway(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return clipped() && clipToScreen(x1, y1, x2, y2).empty();
}

}  // namespace

void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (!screen.pixels || clippedAway(x1, y1, x2, y2)) return;
    draw({OP_FILL, x1, y1, x2, y2, colour, {}});
    drawn();
}

void strokeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (!screen.pixels || clippedAway(x1, y1, x2, y2)) return;
    draw({OP_STROKE, x1, y1, x2, y2, colour, {}});
    drawn();
}

void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
    if (!screen.pixels || clippedAway(x1, y1, x2, y2)) return;
    draw({OP_LINE, x1, y1, x2, y2, colour, {}});
    drawn();
}

void setPixel(int32_t x, int32_t y, Colour colour) {
    if (!screen.pixels || !onScreen(x, y) || clippedAway(x, y, x, y)) return;
    draw({OP_PIXEL, x, y, x, y, colour, {}});
    drawn();
}

void setPixel(Image* image, int32_t x, int32_t y, Colour colour) {
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return;
    image->pixels[static_cast<size_t>(y) * image->width + x] = colour;
}

Colour getPixel(int32_t x, int32_t y) {
    if (!screen.pixels || !onScreen(x, y)) return 0xFFFFFFFF;
    settle();
    return row(y)[x];
}

Colour getPixel(const Image* image, int32_t x, int32_t y) {
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0xFFFFFFFF;
    return image->pixels[static_cast<size_t>(y) * image->width + x];
}

// One text operation of either font table.
static void textOp(int32_t kind, int32_t x, int32_t y, const std::string& bytes, Colour colour) {
    if (!screen.pixels || bytes.empty()) return;
    int64_t right = int64_t{x} + int64_t{FONT_WIDTH} * static_cast<int64_t>(bytes.size()) - 1;
    int64_t bottom = int64_t{y} + FONT_HEIGHT - 1;
    if (clippedAway(x, y, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
                    static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))))
        return;
    draw({kind, x, y, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
          static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX)), colour, bytes});
    drawn();
}

void drawText(int32_t x, int32_t y, const std::string& bytes) {
    drawText(x, y, bytes, screen.foreground);
}

void drawText(int32_t x, int32_t y, const std::string& bytes, Colour colour) {
    textOp(OP_TEXT, x, y, bytes, colour);
}

void drawText1252(int32_t x, int32_t y, const std::string& text) {
    drawText1252(x, y, text, screen.foreground);
}

void drawText1252(int32_t x, int32_t y, const std::string& text, Colour colour) {
    textOp(OP_TEXT_1252, x, y, text, colour);
}

void drawTextUtf8(int32_t x, int32_t y, const std::string& text) {
    drawTextUtf8(x, y, text, screen.foreground);
}

void drawTextUtf8(int32_t x, int32_t y, const std::string& text, Colour colour) {
    if (!screen.pixels || text.empty()) return;
    const int64_t cells = utf8Cells(text);
    // marks alone still take the first cell to be drawn over
    const int64_t right = int64_t{x} + int64_t{fontCellWidth()} * std::max<int64_t>(cells, 1) - 1;
    const int64_t bottom = int64_t{y} + fontCellHeight() - 1;
    if (clippedAway(x, y, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
                    static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))))
        return;
    DrawOp op{OP_TEXT_UTF8,
              x,
              y,
              static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
              static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX)),
              colour,
              text,
              fontGetSize()};
    draw(std::move(op));
    drawn();
}

// --- Images ---------------------------------------------------------------------------------

Image* imageCreate(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count > std::numeric_limits<size_t>::max() / sizeof(Colour)) return nullptr;
    Image* image = new (std::nothrow) Image{width, height, nullptr};
    if (!image) return nullptr;
    image->pixels = new (std::nothrow) Colour[count];
    if (!image->pixels) {
        delete image;
        return nullptr;
    }
    std::fill_n(image->pixels, count, MASK_COLOUR);
    return image;
}

void imageDestroy(Image* image) {
    if (!image) return;
    delete[] image->pixels;
    delete image;
}

void imageCapture(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Image* image) {
    if (!image || !screen.pixels) return;
    settle();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // The rectangle's pixels that exist both on the screen and in the image.
    const int64_t right = std::min<int64_t>(x2, int64_t{x1} + image->width - 1);
    const int64_t bottom = std::min<int64_t>(y2, int64_t{y1} + image->height - 1);
    // the whole screen, whatever the clip: it limits drawing, not reading
    PixelRect from = {std::max(x1, 0), std::max(y1, 0),
                      static_cast<int32_t>(std::min<int64_t>(right, screen.width - 1)),
                      static_cast<int32_t>(std::min<int64_t>(bottom, screen.height - 1))};
    if (from.empty()) return;
    size_t span = static_cast<size_t>(from.x1 - from.x0 + 1) * sizeof(Colour);
    for (int32_t y = from.y0; y <= from.y1; ++y) {
        Colour* to = image->pixels + static_cast<size_t>(y - y1) * image->width + (from.x0 - x1);
        std::memcpy(to, row(y) + from.x0, span);
    }
}

void imagePut(int32_t x, int32_t y, const Image* image, int32_t mode, int32_t alpha) {
    if (!image || !screen.pixels) return;
    if (mode == PUT_BLEND && alpha <= 0) return;
    stopLogging();  // images are not logged: their pixels may change between two puts
    PixelRect to = clipToScreen(
        x, y, static_cast<int32_t>(std::min<int64_t>(int64_t{x} + image->width - 1, INT32_MAX)),
        static_cast<int32_t>(std::min<int64_t>(int64_t{y} + image->height - 1, INT32_MAX)));
    if (to.empty()) return;
    int32_t n = to.x1 - to.x0 + 1;
    if (mode == PUT_COPY && n == screen.width && image->width == screen.width) {
        // whole rows on both sides: one block
        const Colour* from = image->pixels + static_cast<size_t>(to.y0 - y) * image->width;
        std::memcpy(row(to.y0), from, static_cast<size_t>(to.y1 - to.y0 + 1) * n * sizeof(Colour));
        touch(to);
        drawn();
        return;
    }
    uint32_t a1 = static_cast<uint32_t>(std::min(alpha, 255)) + 1;
    const BlendRow blendRow = pixelKernels().blendRow;
    for (int32_t py = to.y0; py <= to.y1; ++py) {
        const Colour* from =
            image->pixels + static_cast<size_t>(py - y) * image->width + (to.x0 - x);
        Colour* out = row(py) + to.x0;
        if (mode == PUT_COPY) {
            std::memcpy(out, from, static_cast<size_t>(n) * sizeof(Colour));
            continue;
        }
        blendRow(out, from, n, a1);
    }
    touch(to);
    drawn();
}

// --- Input and time -------------------------------------------------------------------------

MouseState readMouse() {
    if (!screen.driver) return {-1, -1, -1};
    presentIfDue();
    return screen.driver->mouse();
}

std::string readKey() {
    if (!screen.driver) return "";
    presentIfDue();
    return screen.driver->key();
}

KeyPress keySplit(const std::string& bytes) {
    if (bytes.empty()) return {"", -1, 0};
    // UTF-8 text has two-byte characters of its own, but never the byte KEY_EXTENDED
    const bool utf8 = textGetUtf8() != 0;
    if (bytes.size() == 2 && (!utf8 || static_cast<unsigned char>(bytes[0]) == KEY_EXTENDED)) {
        return {bytes.substr(1), static_cast<unsigned char>(bytes[1]),
                static_cast<unsigned char>(bytes[0])};
    }
    if (utf8) {
        const Utf8Character c = utf8At(bytes, 0);
        if (c.code != UTF8_MALFORMED) return {bytes, c.code, 0};
    }
    return {bytes, static_cast<unsigned char>(bytes[0]), 0};
}

std::string keyExtendedBytes(int32_t scanCode) {
    return std::string{static_cast<char>(KEY_EXTENDED), static_cast<char>(scanCode)};
}

int32_t readModifiers() { return screen.driver ? screen.driver->modifiers() : 0; }

int32_t readWheel() { return screen.driver ? screen.driver->wheel() : 0; }

void keySetControlCodes(int32_t on) {
    controlCodes = on != 0;
    if (screen.driver) screen.driver->setControlCodes(controlCodes);
}

int32_t keyGetControlCodes() { return controlCodes ? 1 : 0; }

void mouseSetEveryChange(int32_t on) {
    everyChange = on != 0;
    if (screen.driver) screen.driver->setEveryChange(everyChange);
}

int32_t mouseGetEveryChange() { return everyChange ? 1 : 0; }
// --- The UTF-8 text mode's switch and the input method ----------------------------------------

void textSetUtf8(int32_t on) {
    utf8Text = on != 0;
    if (screen.driver) screen.driver->setUtf8(utf8Text);
}

int32_t textGetUtf8() { return utf8Text ? 1 : 0; }

Composition readComposition() {
    if (!screen.driver || !utf8Text) return {};
    return screen.driver->composition();
}

void compositionPlace(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (screen.driver && utf8Text) screen.driver->setCompositionPlace(x, y, width, height);
}

// --- Clipboard ------------------------------------------------------------------------------

namespace {
std::string clipboardProblem;  // of the last clipboardGetText
}

std::string clipboardGetText() {
    clipboardProblem.clear();
    if (!screen.driver) return "";
    try {
        std::string text = screen.driver->clipboard();
        if (!utf8Text) text = textFromUtf8(text);
        clipboardProblem = screen.driver->clipboardProblem();
        return text;
    } catch (const std::bad_alloc&) {
        clipboardProblem = std::strerror(ENOMEM);
        return "";
    }
}

std::string clipboardGetProblem() { return clipboardProblem; }

bool clipboardSetText(const std::string& text) {
    return screen.driver && screen.driver->setClipboard(utf8Text ? text : textToUtf8(text));
}

// --- Time -----------------------------------------------------------------------------------

void sleepMs(int32_t milliseconds) {
    DisplayDriver* driver = screen.driver ? screen.driver : selectedDriver;
    if (!driver) driver = windowDriver();
    presentIfDue();
    driver->sleep(milliseconds);
    presentIfDue();
}

void waitForInput(double deadline) {
    if (!screen.driver) {
        sleepMs(1);
        return;
    }
    presentIfDue();
    // a frame held back for the display's next turn wakes the wait when that turn comes
    if (screen.framePending)
        deadline = std::min(deadline, screen.lastPresent + screen.frameInterval);
    screen.driver->wait(deadline);
    presentIfDue();
}

double timerSeconds() {
    DisplayDriver* driver = screen.driver ? screen.driver : selectedDriver;
    if (!driver) driver = windowDriver();
    return driver->seconds();
}

// --- Waking --------------------------------------------------------------------------------

// A signal handler may only set a flag and make system calls; a wait that sleeps in the window
// system needs the driver's wake, which takes locks. So screenWake writes a byte down a pipe,
// and a thread of its own, blocking every signal, reads it and wakes the driver.

namespace {

volatile std::sig_atomic_t woken = 0;  // set by screenWake, perhaps in a signal handler
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
int wakePipe[2] = {-1, -1};
#endif

}  // namespace

void screenWakeFromSignals() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    if (wakePipe[1] >= 0 || pipe2(wakePipe, O_CLOEXEC) != 0) return;
    try {
        std::thread([] {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr);
            for (char byte; read(wakePipe[0], &byte, 1) >= 0 || errno == EINTR;)
                windowDriver()->wake();
        }).detach();
    } catch (const std::system_error&) {  // no thread: the flag alone, seen at the next pass
        close(wakePipe[0]);
        close(wakePipe[1]);
        wakePipe[0] = wakePipe[1] = -1;
    }
#endif
}

void screenWake() {
    woken = 1;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    if (wakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        (void)!write(wakePipe[1], &byte, 1);
        errno = saved;
    }
#endif
}

bool screenTakeWake() {
    if (woken == 0) return false;
    woken = 0;
    return true;
}

}  // namespace bevel
