// Windows that resize: the screen takes the window's new size at the program's next poll,
// which reports it; what was drawn stays at the top left; minimums, full screen, storms of
// resizes and the window of fixed size, which never changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/message_box.h>

using namespace bevel;

namespace {

constexpr Colour BACK = 0xFF203040;
constexpr Colour INK = 0xFFC08040;

class ResizeTest : public ::testing::Test {
protected:
    void SetUp() override { headlessUse(); }
    void TearDown() override {
        guiContextFree(root);
        screenClose();
    }
    // A resizable 400 x 300 screen, minimum 200 x 100, in BACK with an INK block at the top
    // left, and a root context.
    void open() {
        ASSERT_TRUE(screenOpenResizable(400, 300, 32, 200, 100));
        screenSetColours(INK, BACK);
        screenClear();
        fillRect(0, 0, 49, 49, INK);
        root = guiContextCreate();
        ASSERT_NE(root, nullptr);
    }
    // One poll of the program's kind (waitMode 0: one pass after a sleep).
    bool poll() {
        guiPoll(root, 0, 0);
        return root->resized == 1;
    }
    // Whether the window shows exactly the screen as drawn.
    static bool shownAsDrawn() {
        for (int32_t y = 0; y < screenHeight(); ++y)
            for (int32_t x = 0; x < screenWidth(); ++x)
                if (headlessShownPixel(x, y) != getPixel(x, y)) return false;
        return true;
    }

    GuiContext* root = nullptr;
};

TEST_F(ResizeTest, AFixedWindowNeverChangesItsSize) {
    ASSERT_TRUE(screenOpen(640, 480, 32));
    root = guiContextCreate();
    headlessResize(800, 600);
    EXPECT_FALSE(poll());
    EXPECT_EQ(screenWidth(), 640);
    EXPECT_EQ(screenHeight(), 480);
    EXPECT_EQ(screenSetFullScreen(1), 0);
    EXPECT_EQ(screenFullScreen(), 0);
    EXPECT_FALSE(poll());
    EXPECT_EQ(screenResizeCount(), 0);
    int32_t w, h;
    bool full;
    EXPECT_FALSE(headlessWindow(&w, &h, &full));
}

TEST_F(ResizeTest, TheNextPollTakesTheNewSizeAndReportsItOnce) {
    open();
    EXPECT_FALSE(poll());
    headlessResize(500, 350);
    EXPECT_EQ(screenWidth(), 400);  // not before the poll
    EXPECT_TRUE(poll());
    EXPECT_EQ(screenWidth(), 500);
    EXPECT_EQ(screenHeight(), 350);
    EXPECT_EQ(screenTextGrid(), (350 / 16) << 16 | 500 / 8);
    EXPECT_EQ(screenResizeCount(), 1);
    // the old picture at the top left, the new part in the background colour, all shown
    EXPECT_EQ(getPixel(49, 49), INK);
    EXPECT_EQ(getPixel(50, 50), BACK);
    EXPECT_EQ(getPixel(499, 349), BACK);
    EXPECT_TRUE(shownAsDrawn());
    EXPECT_FALSE(poll());  // once
    // smaller: cut at the new edges
    headlessResize(30, 20);  // below the minimum: the window system keeps 200 x 100
    EXPECT_TRUE(poll());
    EXPECT_EQ(screenWidth(), 200);
    EXPECT_EQ(screenHeight(), 100);
    EXPECT_EQ(getPixel(49, 49), INK);
    EXPECT_TRUE(shownAsDrawn());
    // drawing goes on at the new size, clipped to it
    fillRect(150, 50, 1000, 1000, INK);
    EXPECT_EQ(getPixel(199, 99), INK);
    EXPECT_TRUE(shownAsDrawn());
}

TEST_F(ResizeTest, AWaitingPollEndsWithAResize) {
    open();
    headlessAtResize(0.5, 300, 300);
    guiPoll(root, 1, 0);
    EXPECT_EQ(root->resized, 1);
    EXPECT_NEAR(headlessNow(), 0.5, 0.002);
    EXPECT_EQ(screenHeight(), 300);
}

// Resizes that come faster than the program polls make one report, of the last size; a
// program that follows each report lays out for every size it saw, and ends at the last.
TEST_F(ResizeTest, AStormOfResizesEndsAtTheLastSize) {
    open();
    for (int32_t i = 0; i < 100; ++i) headlessResize(200 + i * 7, 100 + i * 3);
    EXPECT_TRUE(poll());
    EXPECT_FALSE(poll());
    EXPECT_EQ(screenWidth(), 200 + 99 * 7);
    // a hundred within a second of the program's own loop: each poll sees the size of its time
    for (int32_t i = 0; i < 100; ++i) headlessAtResize(0.01 * i + 1.0, 900 - i * 6, 700 - i * 5);
    headlessAtMouse(2.1, 1, 1, 0);
    int32_t reports = 0;
    while (headlessNow() < 2.1) {
        guiPoll(root, 1, 0);
        if (root->resized) {
            ++reports;
            ASSERT_GE(screenWidth(), 200);
            ASSERT_GE(screenHeight(), 100);
            fillRect(0, 0, screenWidth() - 1, screenHeight() - 1, INK);  // a full redraw
        }
    }
    EXPECT_GE(reports, 1);
    EXPECT_LE(reports, 100);
    EXPECT_EQ(screenWidth(), 900 - 99 * 6);
    EXPECT_EQ(screenHeight(), 700 - 99 * 5);
    EXPECT_TRUE(shownAsDrawn());
}

TEST_F(ResizeTest, MinimumsAsTheHeaderSays) {
    struct Case {
        const char* what;
        int32_t width, height, minWidth, minHeight;
        bool opens;
        int32_t wantWidth, wantHeight, wantMinWidth, wantMinHeight;
    };
    const Case cases[] = {
        {"a size below the minimum is raised", 100, 50, 640, 480, true, 640, 480, 640, 480},
        {"a minimum below 1 is 1", 300, 200, -5, 0, true, 300, 200, 1, 1},
        {"larger than the display: cut to it", 3000, 2000, 2500, 1500, true, 3000, 2000, 1920,
         1080},
        {"over 16384: no window", 100, 100, 20000, 100, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headlessUse();
        EXPECT_EQ(screenOpenResizable(c.width, c.height, 32, c.minWidth, c.minHeight), c.opens);
        if (!c.opens) {
            EXPECT_EQ(screenError(), "unsupported minimum window size");
            EXPECT_EQ(screenWidth(), 0);
            continue;
        }
        EXPECT_EQ(screenWidth(), c.wantWidth);
        EXPECT_EQ(screenHeight(), c.wantHeight);
        int32_t w, h;
        bool full;
        ASSERT_TRUE(headlessWindow(&w, &h, &full));
        EXPECT_EQ(w, c.wantMinWidth);
        EXPECT_EQ(h, c.wantMinHeight);
        screenClose();
    }
}

TEST_F(ResizeTest, DownToOnePixel) {
    ASSERT_TRUE(screenOpenResizable(100, 100, 32, 1, 1));
    root = guiContextCreate();
    headlessResize(1, 1);
    EXPECT_TRUE(poll());
    EXPECT_EQ(screenWidth(), 1);
    EXPECT_EQ(screenHeight(), 1);
    EXPECT_EQ(screenTextGrid(), 0);  // no text cell fits
    fillRect(-10, -10, 10, 10, INK);
    EXPECT_EQ(getPixel(0, 0), INK);
    headlessResize(0, -4);  // what no window can be: kept at 1 x 1
    EXPECT_FALSE(poll());
    EXPECT_EQ(screenWidth(), 1);
}

TEST_F(ResizeTest, FullScreenAndBack) {
    open();
    headlessSetDisplaySize(1280, 720);
    EXPECT_EQ(screenSetFullScreen(1), 1);
    EXPECT_EQ(screenFullScreen(), 1);
    EXPECT_TRUE(poll());
    EXPECT_EQ(screenWidth(), 1280);
    EXPECT_EQ(screenHeight(), 720);
    headlessResize(500, 500);  // a full screen window is not dragged
    EXPECT_FALSE(poll());
    EXPECT_EQ(screenSetFullScreen(0), 1);
    EXPECT_EQ(screenFullScreen(), 0);
    EXPECT_TRUE(poll());
    EXPECT_EQ(screenWidth(), 400);
    EXPECT_EQ(screenHeight(), 300);
    EXPECT_TRUE(shownAsDrawn());
}

// A composite's nested poll never changes the size under the program; a lock holds it off.
TEST_F(ResizeTest, NestedPollsAndLocksLeaveTheSizeAlone) {
    open();
    headlessResize(600, 400);
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->resized, 0);
    EXPECT_EQ(screenWidth(), 400);
    screenLock();
    EXPECT_FALSE(screenFollowWindow());
    EXPECT_EQ(screenWidth(), 400);
    screenUnlock();
    EXPECT_TRUE(poll());
    EXPECT_EQ(screenWidth(), 600);
}

// The resize that a message box's own polls took is reported to the program's context at its
// next poll; a context made after a resize has nothing to report.
TEST_F(ResizeTest, EveryContextLearnsOfAResizeOnce) {
    open();
    headlessAtResize(0.2, 640, 480);
    headlessAtKey(0.4, std::string(1, static_cast<char>(KEY_ENTER)));
    EXPECT_EQ(messageBox(root, "Size", "Resize me", {"OK"}), 1);
    EXPECT_EQ(screenWidth(), 640);
    EXPECT_TRUE(poll());
    EXPECT_FALSE(poll());
    GuiContext* later = guiContextCreate();
    guiPoll(later, 0, 0);
    EXPECT_EQ(later->resized, 0);
    guiContextFree(later);
}

}  // namespace
