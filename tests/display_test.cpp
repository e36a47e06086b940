// The display services on the headless screen: drawing, clipping, images, blending, batching
// of frames, and the headless clock and input.

#include <gtest/gtest.h>

#include <vector>

#include "draw/display.h"
#include "draw/font.h"
#include "draw/headless.h"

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
            EXPECT_EQ(getPixel(x, y), (y == 9 && (x == 8 || x == 9)) ? BLACK : RED) << x << "," << y;
}

TEST_F(DisplayTest, LinesIncludeBothEnds) {
    struct Case { int32_t x1, y1, x2, y2; std::vector<std::pair<int32_t, int32_t>> pixels; };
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
        std::sort(got.begin(), got.end(), [](auto a, auto b) { return a.second < b.second || (a.second == b.second && a.first < b.first); });
        auto want = c.pixels;
        std::sort(want.begin(), want.end(), [](auto a, auto b) { return a.second < b.second || (a.second == b.second && a.first < b.first); });
        EXPECT_EQ(got, want) << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
    }
}

TEST_F(DisplayTest, EverythingIsClippedAtEveryEdge) {
    Image* image = imageCreate(10, 10);
    imagePut(-5, -5, image, PUT_COPY);
    imagePut(W - 5, H - 5, image, PUT_BLEND, 255);
    imageDestroy(image);
    fillRect(-10, -10, 1, 1, RED);         // top left
    fillRect(W - 2, H - 2, W + 10, H + 10, RED);  // bottom right
    drawLine(-5, 20, W + 5, 20, RED);      // across
    drawLine(30, -100, 30, 100, RED);      // down
    drawLine(-20, -20, 2, 2, RED);         // diagonal from outside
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

TEST_F(DisplayTest, BlendMovesEachChannelByTheAlphaRoundingDown) {
    struct Case { Colour d, s; int32_t a; Colour want; };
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
        EXPECT_EQ(getPixel(0, 0), c.want) << std::hex << "d " << c.d << " s " << c.s << " a " << std::dec << c.a;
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
    screenUnlock();  // an unpaired unlock does nothing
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
