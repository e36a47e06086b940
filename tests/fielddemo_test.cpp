// fielddemo from start to end on the headless display: a scripted user presses the field,
// types and closes the window; the test reads the exit status, the console and the file.

#include "fielddemo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <bevel/draw/headless.h>
#include "driver.h"  // to pick the real window's driver for the one test that needs it

#include "kit/user.h"

using namespace bevel;

namespace {

namespace fs = std::filesystem;

const char* const FILE_NAME = "editierterText.txt";

// The field is at (10, 50), 10 cells from x 13, its text row y 53 .. 68.
constexpr int32_t FIRST_CELL_X = 15, RIGHT_OF_TEXT_X = 80, ROW_Y = 60;

// Each test runs the program in a fresh empty directory of its own.
class FieldDemoTest : public ::testing::Test {
protected:
    void SetUp() override { headlessUse(); }

    void press(int32_t x, int32_t y) { user.press(x, y); }
    void key(const std::string& k) { user.key(k); }
    void keys(const std::string& ks) { user.keys(ks); }

    // Runs the program to its end; returns its exit status and keeps what it wrote.
    int run() {
        const ProgramRun program = runCapturing(fieldDemoRun);
        out = program.out;
        err = program.err;
        return program.status;
    }
    std::string saved() const {
        std::ifstream in(directory.path() / FILE_NAME, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    ScratchDirectory directory;
    ScriptedUser user;  // one action every tenth of a second of virtual time
    std::string out, err;
};

TEST_F(FieldDemoTest, ClosingAtOnceSavesTheInitialText) {
    user.close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), "123");
    EXPECT_EQ(entries(), std::vector<std::string>{FILE_NAME});
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST_F(FieldDemoTest, MinusOnlyLeadsAndOnlyOnceLettersAndPointsAreRefused) {
    press(FIRST_CELL_X, ROW_Y);
    keys("--a.x ");
    user.close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), "-123");
}

TEST_F(FieldDemoTest, DigitsAfterTheTextAndEnter) {
    press(RIGHT_OF_TEXT_X, ROW_Y);
    keys("45");
    key(ENTER_KEY);
    keys("6");  // the field has let go of the focus
    user.close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), "12345");
}

TEST_F(FieldDemoTest, DeletingEverythingSavesAnEmptyFile) {
    press(RIGHT_OF_TEXT_X, ROW_Y);
    key(BACKSPACE_KEY);
    key(BACKSPACE_KEY);
    key(HOME_KEY);
    key(DELETE_KEY);
    key(DELETE_KEY);  // nothing left to delete
    user.close();
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(fs::exists(directory.path() / FILE_NAME));
    EXPECT_EQ(fs::file_size(directory.path() / FILE_NAME), 0u);
}

TEST_F(FieldDemoTest, ClosingWhileTheFieldHasTheFocusSavesTheTextUnchangedByTheClose) {
    press(RIGHT_OF_TEXT_X, ROW_Y);
    key("9");
    user.close();  // reaches the focused field as a key too
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), "1239");
}

TEST_F(FieldDemoTest, AnExistingFileIsReplaced) {
    std::ofstream(directory.path() / FILE_NAME, std::ios::binary) << "an older and longer text\r\n";
    user.close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(saved(), "123");
}

// The text cannot reach the file: the program says so and why, and fails.
TEST_F(FieldDemoTest, AFailedSaveIsReportedAndTouchesNothing) {
    fs::create_directory(directory.path() / FILE_NAME);
    user.close();
    EXPECT_EQ(run(), 1);
    const std::string prefix = "fielddemo: cannot save editierterText.txt: ";
    ASSERT_EQ(err.rfind(prefix, 0), 0u) << err;
    EXPECT_GT(err.size(), prefix.size() + 1) << "no reason given: " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fs::is_directory(directory.path() / FILE_NAME));
    EXPECT_TRUE(fs::is_empty(directory.path() / FILE_NAME));
    EXPECT_EQ(entries(), std::vector<std::string>{FILE_NAME});  // no temporary file left
}

#ifndef _WIN32  // SDL's window, which the Windows build has not
// With no display the real window cannot open: the program says why and fails at once.
TEST(FieldDemoWindowTest, AWindowThatCannotOpenIsReportedWithStatusOne) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
            displaySelectDriver(sdlDriver());
            const int status = fieldDemoRun();
            std::fflush(stderr);
            _exit(status);
        },
        testing::ExitedWithCode(1), "^fielddemo: cannot open a window: .+\n$");
}

#endif

}  // namespace
