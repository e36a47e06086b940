// listdemo from start to end on the headless display: a scripted user types and presses,
// and the test reads the exit status, standard output byte for byte, and the last picture.
#include "listdemo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include "driver.h"  // to pick the real window's driver for the one test that needs it

#include "kit/colours.h"
#include "kit/user.h"

using namespace bevel;

namespace {

// The list is at (10, 10): text row r spans y 13 + 16r .. 28 + 16r; the bar's arrows are at
// (160, 10) and (160, 321), its track at (160, 26) to (174, 320).
constexpr int32_t ENTRY_X = 60;
int32_t rowY(int32_t row) { return 13 + 16 * row + 8; }

class ListDemoTest : public ::testing::Test {
protected:
    void SetUp() override { headlessUse(); }

    void press(int32_t x, int32_t y) { user.press(x, y); }
    void key(const std::string& k) { user.key(k); }
    void keys(int n) {
        for (int i = 0; i < n; ++i) key("x");
    }

    // Runs the program with standard output into a file and returns what reached the file
    // before the stream was closed: only what the program flushed itself.
    std::string run() {
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("listdemo_test_" + std::to_string(getpid()) + ".out");
        std::FILE* out = std::fopen(file.string().c_str(), "wb");
        EXPECT_NE(out, nullptr);
        if (!out) return "";
        status = listDemoRun(out);
        std::ifstream in(file, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        in.close();
        std::fclose(out);
        std::filesystem::remove(file);
        return text;
    }

    ScriptedUser user;  // one action every tenth of a second of virtual time
    int status = -1;
};

TEST_F(ListDemoTest, KeysAddEntriesAndAPressOnTheThirdOfFiveWritesIt) {
    keys(5);
    press(ENTRY_X, rowY(2));
    user.close();
    EXPECT_EQ(run(), "selektierter Eintrag: 3\n");
    EXPECT_EQ(status, 0);
}

TEST_F(ListDemoTest, EveryPressOnAnEntryWritesALineAndBelowTheLastMeansTheLast) {
    key(UP_KEY);  // an extended key adds an entry too
    keys(4);
    press(ENTRY_X, rowY(0));
    press(ENTRY_X, rowY(0));  // the same entry again
    press(ENTRY_X, rowY(12));
    press(ENTRY_X, 10 + 326 - 4);  // the last pixel row with text
    user.close();
    EXPECT_EQ(run(),
              "selektierter Eintrag: 1\n"
              "selektierter Eintrag: 1\n"
              "selektierter Eintrag: 5\n"
              "selektierter Eintrag: 5\n");
}

TEST_F(ListDemoTest, PressesOnAnEmptyListTheMarginsAndTheScrollBarWriteNothing) {
    press(ENTRY_X, rowY(0));
    keys(25);
    press(167, 15);      // up arrow
    press(167, 330);     // down arrow
    press(167, 40);      // trough above the thumb
    press(167, 300);     // the thumb
    press(ENTRY_X, 11);  // top margin
    press(400, 400);     // beside the list
    user.close();
    EXPECT_EQ(run(), "");
    EXPECT_EQ(status, 0);
}

TEST_F(ListDemoTest, HoldingAndReleasingOnAnEntryWritesOneLine) {
    keys(3);
    headlessAtMouse(1.0, ENTRY_X, rowY(1), 1);
    headlessAtMouse(1.5, ENTRY_X + 20, rowY(1) + 2, 1);  // moved while held
    headlessAtMouse(3.0, ENTRY_X + 20, rowY(1) + 2, 0);
    headlessAtKey(3.5, CLOSE_KEY);
    EXPECT_EQ(run(), "selektierter Eintrag: 2\n");
}

TEST_F(ListDemoTest, TwentyFiveKeysSelectTheLastEntryAndScrollItIntoView) {
    keys(25);
    press(ENTRY_X, rowY(19));  // the last row shows entry 25 ...
    press(ENTRY_X, rowY(0));   // ... and the first entry 6
    user.close();
    EXPECT_EQ(run(), "selektierter Eintrag: 25\nselektierter Eintrag: 6\n");
}

TEST_F(ListDemoTest, TheCloseButtonEndsTheProgramAfterOneLastEntry) {
    keys(2);
    user.close();
    headlessAtKey(10.0, "x");  // never read: the program has ended
    EXPECT_EQ(run(), "");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(headlessPendingInput());
    // the close key's entry is the third, selected, in the third row
    EXPECT_EQ(getPixel(11, 13 + 16 * 2), SELECTION);
    EXPECT_EQ(getPixel(158, 13 + 16 * 3 - 1), SELECTION);
    EXPECT_EQ(getPixel(11, 13 + 16 * 3), WHITE);
    EXPECT_EQ(getPixel(11, 13 + 16 * 1), WHITE);
}

TEST_F(ListDemoTest, LastPictureAfterTwentyFiveEntries) {
    keys(24);
    user.close();  // the 25th entry
    run();
    EXPECT_EQ(getPixel(10, 10), 0xFF686868u);  // the list's sunken frame
    EXPECT_EQ(getPixel(159, 10), 0x00E8E8E8u);
    EXPECT_EQ(getPixel(159, 11), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(11, 11), WHITE);
    EXPECT_EQ(getPixel(11, 13 + 16 * 19), SELECTION);  // entry 25 in the last row
    EXPECT_EQ(getPixel(11, 13 + 16 * 18), WHITE);
    // the thumb, 234 pixels, sits at the end of the trough (thumbPos 60), below the trough
    EXPECT_EQ(getPixel(165, 26 + 59), 0xFFD3D3D3u);
    EXPECT_EQ(getPixel(161, 26 + 60), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(162, 26 + 61), 0xFFE4F4FFu);
    EXPECT_EQ(headlessShownPixel(11, 13 + 16 * 19), SELECTION);  // and the window shows it
}

#ifndef _WIN32  // SDL's window, which the Windows build has not
// With no display the real window cannot open: the program says why and fails at once.
TEST(ListDemoWindowTest, AWindowThatCannotOpenIsReportedWithStatusOne) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
            displaySelectDriver(sdlDriver());
            const int status = listDemoRun(stdout);
            std::fflush(stderr);
            _exit(status);
        },
        testing::ExitedWithCode(1), "^listdemo: cannot open a window: .+\n$");
}

#endif

}  // namespace
