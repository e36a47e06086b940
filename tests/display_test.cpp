// The display services on the headless screen: drawing, clipping, images, blending, batching
// of frames, and the headless clock and input.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include "font.h"

using namespace bevel;

namespace {

constexpr int32_t W = 64;
constexpr int32_t H = 48;
constexpr Colour BLACK = 0xFF000000;
constexpr Colour RED = 0xFFFF0000;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        ASSERT_TRUE(screenOpen(W, H, 32));
    }
    void TearDown() override { screenClose(); }

    // Every pixel of the screen that is not `background`, as (x, y) pairs.
    static std::vector<std::pair<int32_t, int32_t>> marked(Colour background = BLACK) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (getPixel(x, y) != background) out.push_back({x, y});
        return out;
    }
};

TEST_F(DisplayTest, OpensBlackWithWhiteOnBlackAndTheTextGrid) {
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(screenInfo(), H);
    EXPECT_EQ(screenTextGrid(), (H / 16) << 16 | (W / 8));
    screenClose();
    ASSERT_TRUE(screenOpen(800, 600, 32));
    EXPECT_EQ(screenTextGrid(), 37 << 16 | 100);
    ASSERT_TRUE(screenOpen(640, 480, 32));
    EXPECT_EQ(screenTextGrid(), 30 << 16 | 80);
    drawText(0, 0, "A");  // the foreground is white
    bool white = false;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 8; ++x) white |= getPixel(x, y) == 0xFFFFFFFF;
    EXPECT_TRUE(white);
    EXPECT_FALSE(screenOpen(640, 480, 16));
    EXPECT_FALSE(screenError().empty());
}

TEST_F(DisplayTest, RectanglesTakeCornersInEitherOrderAndKeepAlpha) {
    fillRect(5, 6, 3, 4, 0x12345678);
    std::vector<std::pair<int32_t, int32_t>> want;
    for (int32_t y = 4; y <= 6; ++y)
        for (int32_t x = 3; x <= 5; ++x) want.push_back({x, y});
    EXPECT_EQ(marked(), want);
    EXPECT_EQ(getPixel(4, 5), 0x12345678u);

    screenClear();
    strokeRect(10, 10, 7, 8, RED);  // 4 x 3 outline: only the middle pixels stay empty
    for (int32_t y = 8; y <= 10; ++y)
        for (int32_t x = 7; x <= 10; ++x)
            EXPECT_EQ(getPixel(x, y), (y == 9 && (x == 8 || x == 9)) ? BLACK : RED)
                << x << "," << y;
}

TEST_F(DisplayTest, LinesIncludeBothEnds) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::vector<std::pair<int32_t, int32_t>> pixels;
    };
    const Case cases[] = {
        {2, 3, 2, 3, {{2, 3}}},
        {4, 1, 1, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {1, 3, 1, 1, {{1, 1}, {1, 2}, {1, 3}}},
        {1, 1, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
        {3, 1, 1, 3, {{3, 1}, {2, 2}, {1, 3}}},
        {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
    };
    for (const Case& c : cases) {
        screenClear();
        drawLine(c.x1, c.y1, c.x2, c.y2, RED);
        auto got = marked();
        std::sort(got.begin(), got.end(), [](auto a, auto b) {
            return a.second < b.second || (a.second == b.second && a.first < b.first);
        });
        auto want = c.pixels;
        std::sort(want.begin(), want.end(), [](auto a, auto b) {
            return a.second < b.second || (a.second == b.second && a.first < b.first);
        });
        EXPECT_EQ(got, want) << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2
                             << ")";
    }
}

TEST_F(DisplayTest, EverythingIsClippedAtEveryEdge) {
    Image* image = imageCreate(10, 10);
    imagePut(-5, -5, image, PUT_COPY);
    imagePut(W - 5, H - 5, image, PUT_BLEND, 255);
    imageDestroy(image);
    fillRect(-10, -10, 1, 1, RED);                // top left
    fillRect(W - 2, H - 2, W + 10, H + 10, RED);  // bottom right
    drawLine(-5, 20, W + 5, 20, RED);             // across
    drawLine(30, -100, 30, 100, RED);             // down
    drawLine(-20, -20, 2, 2, RED);                // diagonal from outside
    setPixel(-1, 0, RED);
    setPixel(W, 0, RED);
    setPixel(0, H, RED);
    drawText(W - 4, -8, "AB");
    drawText(-1000000000, 0, std::string(10, 'A'));

    EXPECT_EQ(getPixel(4, 4), MASK_COLOUR);  // the copied image's corner
    EXPECT_EQ(getPixel(0, 0), RED);
    EXPECT_EQ(getPixel(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(0, -1), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(W, 0), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(0, H), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(0, 20), RED);
    EXPECT_EQ(getPixel(W - 1, 20), RED);
    EXPECT_EQ(getPixel(30, 0), RED);
    EXPECT_EQ(getPixel(30, H - 1), RED);
    EXPECT_EQ(getPixel(W - 1, H - 1), RED);  // the blended magenta left the red alone
    EXPECT_EQ(getPixel(2, 2), RED);
}

// A clip limits every way of drawing, and nothing else; an empty one lets nothing through.
TEST_F(DisplayTest, AClipLimitsDrawingAndNotReading) {
    constexpr Colour GREEN = 0xFF00FF00;
    fillRect(0, 0, W - 1, H - 1, GREEN);
    Image* image = imageCreate(W, H);
    imageCapture(0, 0, W - 1, H - 1, image);
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"fill", [] { fillRect(-5, -5, W + 5, H + 5, RED); }},
        {"outline", [] { strokeRect(12, 14, W + 40, H + 40, RED); }},
        {"line", [] { drawLine(0, 0, W - 1, H - 1, RED); }},
        {"pixels",
         [] {
             for (int32_t y = 0; y < H; ++y)
                 for (int32_t x = 0; x < W; ++x) setPixel(x, y, RED);
         }},
        {"text", [] { drawText(-3, 10, std::string(12, '\xDB'), RED); }},
        {"image",
         [&] {
             Image* red = imageCreate(W, H);
             for (int32_t y = 0; y < H; ++y)
                 for (int32_t x = 0; x < W; ++x) setPixel(red, x, y, RED);
             imagePut(0, 0, red, PUT_COPY);
             imagePut(0, 0, red, PUT_BLEND, 255);
             imageDestroy(red);
         }},
        {"clear",
         [] {
             screenSetColours(RED, RED);
             screenLock();  // a clear held back in a lock clears only the clip too
             screenClear();
             screenUnlock();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        imagePut(0, 0, image, PUT_COPY);
        screenClip(10, 12, 20, 8);
        c.draw();
        Image* seen = imageCreate(W, H);
        imageCapture(0, 0, W - 1, H - 1, seen);  // reading sees the whole screen
        screenUnclip();
        int32_t drawnInside = 0;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                const bool inside = x >= 10 && x < 30 && y >= 12 && y < 20;
                if (!inside) {
                    ASSERT_EQ(getPixel(seen, x, y), GREEN) << x << ", " << y;
                }
                if (inside && getPixel(seen, x, y) == RED) ++drawnInside;
            }
        }
        imageDestroy(seen);
        EXPECT_GT(drawnInside, 0);
        // an empty clip: nothing at all
        imagePut(0, 0, image, PUT_COPY);
        screenClip(5, 5, 0, 10);
        c.draw();
        screenUnclip();
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) ASSERT_EQ(getPixel(x, y), GREEN) << x << ", " << y;
    }
    // unclipped again, everything reaches the screen
    fillRect(0, 0, W - 1, H - 1, RED);
    EXPECT_EQ(getPixel(0, 0), RED);
    EXPECT_EQ(getPixel(W - 1, H - 1), RED);
    imageDestroy(image);
}

// Clips nest: each limits drawing to its part of the one before, and its unclip gives that
// one back; nested past 32, nothing is drawn until the clips are undone to within 32.
TEST_F(DisplayTest, ClipsNestInsideEachOther) {
    constexpr Colour GREEN = 0xFF00FF00;
    auto box = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) out.push_back({x, y});
        return out;
    };
    screenClip(10, 10, 30, 20);  // (10, 10)-(39, 29)
    screenClip(20, 5, 30, 30);   // (20, 5)-(49, 34), so (20, 10)-(39, 29) inside the first
    fillRect(0, 0, W - 1, H - 1, RED);
    EXPECT_EQ(marked(), box(20, 10, 39, 29));
    screenUnclip();  // the first clip again, not the whole screen
    fillRect(0, 0, W - 1, H - 1, GREEN);
    EXPECT_EQ(marked(), box(10, 10, 39, 29));
    EXPECT_EQ(getPixel(20, 10), GREEN);
    screenUnclip();
    fillRect(0, 0, W - 1, H - 1, BLACK);
    EXPECT_TRUE(marked().empty());

    for (int i = 0; i < 32; ++i) screenClip(0, 0, W, H);
    setPixel(1, 1, RED);  // 32 deep still draws
    screenClip(0, 0, W, H);
    setPixel(2, 2, RED);  // the 33rd does not
    screenUnclip();
    screenUnclip();
    setPixel(3, 3, RED);  // back to 31
    for (int i = 0; i < 31; ++i) screenUnclip();
    setPixel(4, 4, RED);
    screenUnclip();  // one too many: nothing changes
    setPixel(5, 5, RED);
    const std::vector<std::pair<int32_t, int32_t>> dots = {{1, 1}, {3, 3}, {4, 4}, {5, 5}};
    EXPECT_EQ(marked(), dots);
}

// screenMove copies a rectangle as if through an image, whichever way it overlaps itself; what
// would land off the screen or outside the clip is lost, and what it wrote is shown.
TEST_F(DisplayTest, MoveCopiesARectangleWithinTheScreenAndTheClip) {
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2, dx, dy;
        int32_t clipX = 0, clipY = 0, clipW = W, clipH = H;
    };
    const Case cases[] = {
        {"down, overlapping", 4, 4, 40, 30, 0, 5},
        {"up, overlapping", 4, 10, 40, 40, 0, -7},
        {"right, overlapping", 2, 3, 30, 20, 3, 0},
        {"left and down", 10, 3, 50, 20, -4, 2},
        {"corners the other way round", 40, 30, 4, 4, 1, 1},
        {"partly off the screen", -10, -5, 20, 20, 6, 8},
        {"landing partly off the screen", 30, 30, 63, 47, 10, 10},
        {"landing off the screen", 0, 0, 10, 10, W, 0},
        {"the clip cuts where it lands", 0, 0, 40, 40, 2, 3, 5, 6, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Colour> before(static_cast<size_t>(W) * H);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                before[static_cast<size_t>(y) * W + x] =
                    0xFF000000u | static_cast<Colour>(y * W + x);
                setPixel(x, y, before[static_cast<size_t>(y) * W + x]);
            }
        std::vector<Colour> expected = before;
        for (int32_t y = std::min(c.y1, c.y2); y <= std::max(c.y1, c.y2); ++y)
            for (int32_t x = std::min(c.x1, c.x2); x <= std::max(c.x1, c.x2); ++x) {
                const int32_t tx = x + c.dx, ty = y + c.dy;
                const bool from = x >= 0 && y >= 0 && x < W && y < H;
                const bool to = tx >= c.clipX && ty >= c.clipY && tx < c.clipX + c.clipW &&
                                ty < c.clipY + c.clipH && tx >= 0 && ty >= 0 && tx < W && ty < H;
                if (from && to)
                    expected[static_cast<size_t>(ty) * W + tx] =
                        before[static_cast<size_t>(y) * W + x];
            }
        screenClip(c.clipX, c.clipY, c.clipW, c.clipH);
        screenMove(c.x1, c.y1, c.x2, c.y2, c.dx, c.dy);
        screenUnclip();
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                ASSERT_EQ(getPixel(x, y), expected[static_cast<size_t>(y) * W + x])
                    << x << ", " << y;
                ASSERT_EQ(headlessShownPixel(x, y), getPixel(x, y)) << x << ", " << y;
            }
    }
}

TEST_F(DisplayTest, ImagesStartMagentaAndNeedASize) {
    EXPECT_EQ(imageCreate(0, 5), nullptr);
    EXPECT_EQ(imageCreate(5, -1), nullptr);
    Image* image = imageCreate(3, 2);
    ASSERT_NE(image, nullptr);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(getPixel(image, x, y), MASK_COLOUR);
    EXPECT_EQ(getPixel(image, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(nullptr, 0, 0), 0xFFFFFFFFu);
    setPixel(image, 2, 1, 0x01020304);
    setPixel(image, 9, 9, RED);  // outside: ignored
    EXPECT_EQ(getPixel(image, 2, 1), 0x01020304u);
    imageDestroy(image);
    imageDestroy(nullptr);
    imagePut(0, 0, nullptr, PUT_COPY);
    EXPECT_TRUE(marked().empty());
}

TEST_F(DisplayTest, CaptureThenPutRestoresTheScreen) {
    for (int32_t x = 0; x < 8; ++x) fillRect(x, 0, x, 7, 0xFF000000 | (x * 0x10203));
    Image* saved = imageCreate(4, 3);
    imageCapture(5, 4, 2, 2, saved);  // corners in either order: (2, 2)-(5, 4)
    EXPECT_EQ(getPixel(saved, 0, 0), getPixel(2, 2));
    EXPECT_EQ(getPixel(saved, 3, 2), getPixel(5, 4));
    fillRect(0, 0, 10, 10, RED);
    imagePut(2, 2, saved, PUT_COPY);
    EXPECT_EQ(getPixel(3, 3), 0xFF000000 | (3 * 0x10203));
    EXPECT_EQ(getPixel(1, 2), RED);
    EXPECT_EQ(getPixel(6, 2), RED);
    // A capture that reaches off the screen leaves those image pixels as they were.
    Image* edge = imageCreate(4, 4);
    imageCapture(-2, -2, 1, 1, edge);
    EXPECT_EQ(getPixel(edge, 0, 0), MASK_COLOUR);
    EXPECT_EQ(getPixel(edge, 2, 2), RED);
    imageDestroy(saved);
    imageDestroy(edge);
}

TEST_F(DisplayTest, ImagesAsWideAsTheScreenAreCopiedRowForRow) {
    Image* image = imageCreate(W, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < W; ++x) setPixel(image, x, y, 0xFF000000u | (y << 8) | x);
    for (int32_t top : {-3, 0, 20, H - 4}) {  // cut off above, whole, whole, cut off below
        screenClear();
        imagePut(0, top, image, PUT_COPY);
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                bool inside = y >= top && y < top + 6;
                Colour want = inside ? 0xFF000000u | ((y - top) << 8) | x : BLACK;
                ASSERT_EQ(getPixel(x, y), want)
                    << "image at y " << top << ", pixel " << x << "," << y;
                ASSERT_EQ(headlessShownPixel(x, y), want)
                    << "image at y " << top << ", pixel " << x << "," << y;
            }
        }
    }
    imageDestroy(image);
}

TEST_F(DisplayTest, BlendMovesEachChannelByTheAlphaRoundingDown) {
    struct Case {
        Colour d, s;
        int32_t a;
        Colour want;
    };
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 255, 0xFFFFFFFF},  // a = 255 gives the source
        {0x00E8E8E8, 0xFF686868, 255, 0xFF686868},
        {0xFF102030, 0xFF405060, 0, 0xFF102030},    // a = 0 draws nothing
        {0xFF000000, 0xFFFFFFFF, 127, 0xFF7F7F7F},  // 255 * 128 / 256 = 127.5 -> 127
        {0xFFFFFFFF, 0xFF000000, 127, 0xFF7F7F7F},  // 255 - 127.5 -> 127: floor, not truncation
        {0xFF646464, 0xFFE8E8E8, 168, 0xFFBBBBBB},  // 100 + floor(132 * 169 / 256) = 100 + 87
        {0x00E8E8E8, 0xFF000000, 168, 0xA84E4E4E},  // alpha moves like a colour channel
        {0xFF123456, 0xFFFF00FF, 200, 0xFF123456},  // magenta is skipped
        {0xFF123456, 0x00FF00FF, 200, 0xFF123456},  // whatever its alpha
    };
    for (const Case& c : cases) {
        fillRect(0, 0, 0, 0, c.d);
        Image* image = imageCreate(1, 1);
        setPixel(image, 0, 0, c.s);
        imagePut(0, 0, image, PUT_BLEND, c.a);
        imageDestroy(image);
        EXPECT_EQ(getPixel(0, 0), c.want)
            << std::hex << "d " << c.d << " s " << c.s << " a " << std::dec << c.a;
    }
}

TEST_F(DisplayTest, TextWritesOnlyGlyphPixelsEightApart) {
    fillRect(0, 0, W - 1, 15, 0xFF0000FF);
    drawText(0, 0, std::string("\xDB\x00\xDB", 3), RED);  // full block, blank, full block
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 24; ++x) {
            bool ink = (FONT_CP437[0xDB][y] >> (7 - x % 8)) & 1;
            Colour want = (x / 8 != 1 && ink) ? RED : 0xFF0000FF;
            ASSERT_EQ(getPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(DisplayTest, LockedDrawingIsShownAtTheOutermostUnlock) {
    int64_t before = headlessPresentCount();
    screenLock();
    screenLock();
    fillRect(0, 0, 3, 3, RED);
    screenUnlock();
    EXPECT_EQ(headlessShownPixel(1, 1), BLACK);
    EXPECT_EQ(headlessPresentCount(), before);
    screenUnlock();
    EXPECT_EQ(headlessShownPixel(1, 1), RED);
    EXPECT_EQ(headlessPresentCount(), before + 1);
    screenUnlock();             // an unpaired unlock does nothing
    fillRect(5, 5, 5, 5, RED);  // unlocked drawing is shown at once
    EXPECT_EQ(headlessShownPixel(5, 5), RED);
    EXPECT_EQ(headlessPresentCount(), before + 2);
}

TEST_F(DisplayTest, AFrameEqualToTheLastShownIsNotPresented) {
    fillRect(0, 0, 9, 9, RED);
    int64_t before = headlessPresentCount();
    for (int i = 0; i < 5; ++i) {  // the redraw of an unchanged picture, as an idle editor does
        screenLock();
        screenClear();
        fillRect(0, 0, 9, 9, RED);
        screenUnlock();
    }
    EXPECT_EQ(headlessPresentCount(), before);
    screenSetColours(0xFFFFFFFF, 0xFF00FF00);
    screenClear();  // a new colour clears every pixel, not just the drawn region
    EXPECT_TRUE(marked(0xFF00FF00).empty());
    EXPECT_EQ(headlessShownPixel(W - 1, H - 1), 0xFF00FF00u);
    fillRect(20, 20, 30, 30, RED);
    screenClear();  // the same colour again: only the drawn region needed undoing
    EXPECT_TRUE(marked(0xFF00FF00).empty());
    EXPECT_EQ(headlessShownPixel(25, 25), 0xFF00FF00u);
}

// --- Redrawing a whole picture in every pass -------------------------------------------------
// The screen skips what a redraw repeats; whatever it skips, the picture must be the one a
// plain clear and drawing give.

struct Op {
    char kind;  // f fillRect, s strokeRect, l drawLine, p setPixel, t drawText
    int32_t x1, y1, x2, y2;
    Colour colour;
    std::string text;
};
using Frame = std::vector<Op>;

void drawOp(const Op& op) {
    switch (op.kind) {
        case 'f':
            fillRect(op.x1, op.y1, op.x2, op.y2, op.colour);
            break;
        case 's':
            strokeRect(op.x1, op.y1, op.x2, op.y2, op.colour);
            break;
        case 'l':
            drawLine(op.x1, op.y1, op.x2, op.y2, op.colour);
            break;
        case 'p':
            setPixel(op.x1, op.y1, op.colour);
            break;
        case 't':
            drawText(op.x1, op.y1, op.text, op.colour);
            break;
    }
}

std::vector<Colour> screenPixels() {
    std::vector<Colour> out;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) out.push_back(getPixel(x, y));
    return out;
}

std::vector<Colour> shownPixels() {
    std::vector<Colour> out;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) out.push_back(headlessShownPixel(x, y));
    return out;
}

// The picture of a frame drawn on a new screen without a lock: one real clear, then each
// operation at once.
std::vector<Colour> plainPicture(const Frame& frame) {
    headlessUse();
    EXPECT_TRUE(screenOpen(W, H, 32));
    screenClear();
    for (const Op& op : frame) drawOp(op);
    std::vector<Colour> pixels = screenPixels();
    screenClose();
    return pixels;
}

// Where two pictures first differ, or "" when they are equal.
std::string firstDifference(const std::vector<Colour>& got, const std::vector<Colour>& want) {
    for (size_t i = 0; i < want.size(); ++i) {
        if (got[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, not %08X", int(i % W),
                          int(i / W), got[i], want[i]);
            return text;
        }
    }
    return "";
}

// Draws each frame inside a lock after a clear, as the full-screen editor does, and compares
// the screen and the window with the plain picture after every unlock.
void expectFramesAsDrawnPlainly(const std::vector<Frame>& frames) {
    std::vector<std::vector<Colour>> want;
    for (const Frame& frame : frames) want.push_back(plainPicture(frame));
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    for (size_t f = 0; f < frames.size(); ++f) {
        screenLock();
        screenClear();
        for (const Op& op : frames[f]) drawOp(op);
        screenUnlock();
        EXPECT_EQ(firstDifference(screenPixels(), want[f]), "")
            << "frame " << f << " on the screen";
        EXPECT_EQ(firstDifference(shownPixels(), want[f]), "") << "frame " << f << " in the window";
    }
    screenClose();
}

const Frame BASE = {
    {'t', 0, 0, 0, 0, 0xFFFFFFFF, "Hello"},  {'f', 36, 4, 60, 20, RED, ""},
    {'t', 30, 6, 0, 0, 0xFF0000FF, "AB"},  // over the fill's left half
    {'t', 0, 16, 0, 0, 0xFFFFFFFF, "World"}, {'l', 0, 47, 63, 30, 0xFF00FF00, ""},
    {'p', 5, 40, 0, 0, 0xFF123456, ""},      {'s', 30, 30, 50, 45, 0xFFFFFFFF, ""},
};

Frame with(Frame frame, size_t at, const Op& op) {
    frame[at] = op;
    return frame;
}

TEST(DisplayRedraw, RedrawnPicturesEqualPlainlyDrawnOnes) {
    Frame shorter(BASE.begin(), BASE.end() - 1);
    Frame longer = BASE;
    longer.push_back({'t', 34, 12, 0, 0, 0xFFFFFF00, "CD"});
    Frame reversed(BASE.rbegin(), BASE.rend());
    Frame offScreen = BASE;
    offScreen.insert(offScreen.begin() + 2, {'t', -100, -100, 0, 0, RED, "far"});
    Frame manyPixels;  // more operations than the screen keeps a list of
    for (int32_t i = 0; i < 5000; ++i)
        manyPixels.push_back({'p', i % W, (i / W) % H, 0, 0, 0xFF000000u | i, ""});
    const std::vector<Frame> frames = {
        BASE,
        BASE,                                                    // the same again
        with(BASE, 3, {'t', 0, 16, 0, 0, 0xFFFFFFFF, "Wor1d"}),  // one letter in the middle
        BASE,
        shorter,                                                // the last operation gone
        longer,                                                 // one more at the end
        with(BASE, 0, {'t', 1, 0, 0, 0, 0xFFFFFFFF, "Hello"}),  // the first one moved
        with(BASE, 1, {'f', 36, 4, 60, 20, 0xFF00FFFF, ""}),    // a fill under a text recoloured
        reversed,
        {},  // nothing but the clear
        BASE,
        offScreen,
        manyPixels,
        BASE,
        BASE,
    };
    expectFramesAsDrawnPlainly(frames);
}

TEST(DisplayRedraw, ARandomWalkOfEditsEqualsPlainDrawing) {
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    auto randomOp = [&]() {
        Op op{"fsltp"[next(5)],
              int32_t(next(80)) - 8,
              int32_t(next(64)) - 8,
              int32_t(next(80)) - 8,
              int32_t(next(64)) - 8,
              0xFF000000u | next(0x1000000),
              ""};
        if (op.kind == 't') op.text = std::string(1 + next(6), char('A' + next(26)));
        return op;
    };
    std::vector<Frame> frames = {BASE};
    for (int i = 0; i < 300; ++i) {
        Frame frame = frames.back();
        switch (next(5)) {
            case 0:
                break;  // unchanged
            case 1:
                if (!frame.empty()) frame[next(uint32_t(frame.size()))] = randomOp();
                break;
            case 2:
                frame.insert(frame.begin() + next(uint32_t(frame.size()) + 1), randomOp());
                break;
            case 3:
                if (!frame.empty()) frame.erase(frame.begin() + next(uint32_t(frame.size())));
                break;
            case 4:
                if (!frame.empty()) frame[next(uint32_t(frame.size()))].colour ^= 0x00808080;
                break;
        }
        frames.push_back(frame);
    }
    expectFramesAsDrawnPlainly(frames);
}

TEST(DisplayRedraw, ReadsInsideARedrawSeeThePictureSoFar) {
    const std::vector<Colour> base = plainPicture(BASE);
    const std::vector<Colour> first = plainPicture({BASE[0]});
    const std::vector<Colour> cleared = plainPicture({});
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    for (const Op& op : BASE) drawOp(op);

    screenLock();
    screenClear();
    EXPECT_EQ(firstDifference(screenPixels(), cleared), "") << "a read after the clear";
    for (const Op& op : BASE) drawOp(op);
    screenUnlock();
    EXPECT_EQ(firstDifference(screenPixels(), base), "");

    screenLock();
    screenClear();
    drawOp(BASE[0]);
    Image* image = imageCreate(W, H);
    imageCapture(0, 0, W - 1, H - 1, image);
    EXPECT_EQ(getPixel(image, 40, 10), BLACK) << "a capture after the first operation";
    EXPECT_EQ(firstDifference(screenPixels(), first), "") << "a read after the first operation";
    for (size_t i = 1; i < BASE.size(); ++i) drawOp(BASE[i]);
    screenUnlock();
    EXPECT_EQ(firstDifference(screenPixels(), base), "");
    EXPECT_EQ(firstDifference(shownPixels(), base), "");

    // a second clear in the same lock starts the picture again
    screenLock();
    screenClear();
    for (const Op& op : BASE) drawOp(op);
    screenClear();
    drawOp(BASE[0]);
    screenUnlock();
    EXPECT_EQ(firstDifference(screenPixels(), first), "") << "after two clears";
    EXPECT_EQ(firstDifference(shownPixels(), first), "") << "after two clears";

    // a new background colour clears every pixel, inside a lock too
    screenSetColours(0xFFFFFFFF, 0xFF00FF00);
    screenLock();
    screenClear();
    screenUnlock();
    EXPECT_EQ(firstDifference(shownPixels(), std::vector<Colour>(W * H, 0xFF00FF00)), "");
    imageDestroy(image);
    screenClose();
}

// New colours after a held-back clear belong to what follows it: the clear keeps the colour it
// was made in, and text without a colour takes the new foreground. Inside nested locks too.
TEST(DisplayRedraw, ColoursSetAfterTheClearDoNotChangeIt) {
    const Colour GREEN = 0xFF00FF00, BLUE = 0xFF0000FF;
    auto drawPass = [&](bool locked) {
        if (locked) screenLock();
        screenSetColours(0xFFFFFFFF, BLACK);
        screenClear();
        if (locked) screenLock();
        screenSetColours(BLUE, GREEN);
        drawText(2, 2, "Hi");
        fillRect(30, 20, 40, 30, RED);
        if (locked) screenUnlock();
        if (locked) screenUnlock();
    };
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    drawPass(false);
    const std::vector<Colour> want = screenPixels();
    screenClose();

    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    for (const Op& op : BASE) drawOp(op);
    for (int pass = 0; pass < 3; ++pass) {
        drawPass(true);
        EXPECT_EQ(firstDifference(screenPixels(), want), "") << "pass " << pass;
        EXPECT_EQ(firstDifference(shownPixels(), want), "") << "pass " << pass;
    }
    screenClose();
}

TEST(DisplayRedraw, AnImagePutInARedrawIsDrawnAndLaterRedrawsStillMatch) {
    Image* image = imageCreate(20, 20);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            if ((x + y) % 3) setPixel(image, x, y, 0xFF000000u | (x * 0x0A0B0C + y));
    // the base picture with a blended image after its first operation
    auto drawWithImage = [image]() {
        drawOp(BASE[0]);
        imagePut(40, 0, image, PUT_BLEND, 128);
        for (size_t i = 1; i < BASE.size(); ++i) drawOp(BASE[i]);
    };
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    drawWithImage();
    const std::vector<Colour> withImage = screenPixels();
    screenClose();
    const std::vector<Colour> base = plainPicture(BASE);

    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    for (int pass = 0; pass < 4; ++pass) {
        screenLock();
        screenClear();
        if (pass == 1) {
            drawWithImage();
        } else {
            for (const Op& op : BASE) drawOp(op);
        }
        screenUnlock();
        const std::vector<Colour>& want = pass == 1 ? withImage : base;
        EXPECT_EQ(firstDifference(screenPixels(), want), "") << "pass " << pass;
        EXPECT_EQ(firstDifference(shownPixels(), want), "") << "pass " << pass;
    }
    screenClose();
    imageDestroy(image);
}

TEST(DisplayRate, FramesWaitForTheDisplaysNextTurnAtMostOneInterval) {
    headlessUse();
    headlessSetFrameInterval(0.016);
    ASSERT_TRUE(screenOpen(W, H, 32));
    fillRect(0, 0, 0, 0, RED);  // the first frame goes out at once
    EXPECT_EQ(headlessShownPixel(0, 0), RED);
    fillRect(1, 0, 1, 0, RED);  // too soon: held back
    fillRect(2, 0, 2, 0, RED);
    EXPECT_EQ(headlessShownPixel(1, 0), BLACK);
    int64_t presents = headlessPresentCount();
    for (int i = 0; i < 16; ++i) sleepMs(1);
    EXPECT_EQ(headlessShownPixel(2, 0), RED);
    EXPECT_EQ(headlessPresentCount(), presents + 1);
    screenClose();
}

TEST(HeadlessClock, SleepAdvancesVirtualTimeAndScriptedInputArrivesOnTime) {
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    EXPECT_EQ(timerSeconds(), 0.0);
    headlessAtMouse(0.5, 40, 30, 1);
    headlessAtKey(0.5, "x");
    headlessAtKey(0.2, "\xff\x48");
    for (int i = 0; i < 199; ++i) sleepMs(1);
    EXPECT_EQ(readKey(), "");
    sleepMs(1);
    EXPECT_EQ(readKey(), "\xff\x48");
    EXPECT_EQ(readMouse().buttons, 0);
    for (int i = 0; i < 300; ++i) sleepMs(1);
    EXPECT_DOUBLE_EQ(timerSeconds(), 0.5);
    EXPECT_EQ(headlessSleepCount(), 500);
    MouseState m = readMouse();
    EXPECT_EQ(m.x, 40);
    EXPECT_EQ(m.y, 30);
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(readKey(), "x");
    EXPECT_FALSE(headlessPendingInput());
    headlessMouseOutside();
    m = readMouse();
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -1);
    EXPECT_EQ(m.buttons, -1);
    screenClose();
}

// What the poll and the editor do with each key readKey can give: two bytes are an extended
// key, anything else stays whole.
TEST(KeySplit, TwoBytesAreAnExtendedKeyAndEverythingElseStaysWhole) {
    const struct {
        std::string bytes, key;
        int32_t code, extended;
    } rows[] = {
        {"", "", -1, 0},
        {"a", "a", 'a', 0},
        {"\xE4", "\xE4", 0xE4, 0},  // codes are unsigned
        {"\r", "\r", KEY_ENTER, 0},
        {"\xFF\x48", "\x48", SCAN_UP, KEY_EXTENDED},
        {"\xFF\x6B", "k", KEY_CLOSE_WINDOW, KEY_EXTENDED},
        {std::string("\0\x50", 2), "\x50", SCAN_DOWN, 0},  // a zero first byte marks nothing
        {"abc", "abc", 'a', 0},                            // more than two: not extended
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("bytes \"" + row.bytes + "\"");
        const KeyPress key = keySplit(row.bytes);
        EXPECT_EQ(key.key, row.key);
        EXPECT_EQ(key.code, row.code);
        EXPECT_EQ(key.extended, row.extended);
    }
    EXPECT_EQ(keyExtendedBytes(SCAN_DELETE), "\xFF\x53");
    EXPECT_EQ(keyExtendedBytes(KEY_CLOSE_WINDOW), "\xFF\x6B");
}

// An action scripted for a moment runs in the sleep that reaches it, in order with the input
// of that moment, and may script more.
TEST(HeadlessClock, ScriptedActionsRunOnTimeBetweenTheInputs) {
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    std::string seen;
    headlessAtKey(0.1, "a");
    headlessAt(0.1, [&] {
        seen += "action at " + std::to_string(headlessSleepCount()) + " sleeps;";
        headlessAt(0.2, [&] { seen += "then the one it scripted"; });
    });
    headlessAtKey(0.1, "b");
    for (int i = 0; i < 99; ++i) sleepMs(1);
    EXPECT_EQ(seen, "");
    sleepMs(1);
    EXPECT_EQ(seen, "action at 100 sleeps;");
    EXPECT_EQ(readKey(), "a");
    EXPECT_EQ(readKey(), "b");
    for (int i = 0; i < 100; ++i) sleepMs(1);
    EXPECT_EQ(seen, "action at 100 sleeps;then the one it scripted");
    EXPECT_FALSE(headlessPendingInput());
    screenClose();
}

// The picture tools' check: a PNG of the screen matches it, pixel for pixel, until one changes.
TEST(HeadlessPicture, APngOfTheScreenMatchesItUntilAPixelChanges) {
    headlessUse();
    ASSERT_TRUE(screenOpen(W, H, 32));
    fillRect(2, 3, 20, 10, RED);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("display_test_" + std::to_string(getpid()) + ".png"))
                                 .string();
#ifdef BEVEL_NO_PNG  // a build without libpng says so instead
    EXPECT_FALSE(headlessSavePng(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(headlessComparePng(path).find("no PNG support"), std::string::npos);
    screenClose();
    return;
#endif
    ASSERT_TRUE(headlessSavePng(path));
    EXPECT_EQ(headlessComparePng(path), "");
    setPixel(2, 3, 0x00FF0000);  // red with another alpha: a PNG of the screen keeps no alpha
    EXPECT_EQ(headlessComparePng(path), "");
    setPixel(W - 1, H - 1, RED);
    EXPECT_EQ(headlessComparePng(path), "1 pixel differs from " + path + ", the first at (" +
                                            std::to_string(W - 1) + ", " + std::to_string(H - 1) +
                                            ") is FF0000 on the screen, 000000 in the file");
    EXPECT_NE(headlessComparePng(path + ".none"), "");
    std::filesystem::remove(path);
    screenClose();
}

TEST(HeadlessClock, AWaitWithNoInputLeftFailsInsteadOfHanging) {
    headlessUse();
    headlessSetStallLimit(2.0);
    ASSERT_TRUE(screenOpen(W, H, 32));
    headlessAtKey(1.0, "a");
    EXPECT_THROW(
        {
            for (;;) sleepMs(1);
        },
        HeadlessStall);
    EXPECT_NEAR(timerSeconds(), 3.0, 0.002);
    screenClose();
}

}  // namespace
