// editdemo end to end on the headless display: keys typed, Esc, and the exact bytes of the file
// it leaves in its current directory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/text/text_view.h>
#include "driver.h"
#include "editdemo.h"

#include "kit/user.h"

using namespace bevel;

namespace {

// Runs the whole editor program on a display without a window and judges it by its exit status,
// the file it leaves, its console output and the pixels shown. The fixture gives the tests a
// scratch directory, queues the keys and reads the file back. Most of the editing rules sit in one
// table of key sequences and expected bytes; separate tests cover an old file, the picture, a save
// that fails and a window that cannot open. The marker below stands for a missing file, so that it
// differs from an empty one.
const std::string NO_FILE = "<no file>";

// Each run happens in a fresh directory of its own, as the program's current directory.
class EditDemoTest : public ::testing::Test {
protected:
    // Closed after the test body, so a test can still read pixels and draw once run() has
    // returned.
    void TearDown() override { screenClose(); }

    ScratchDirectory directory;

    // Types the keys one per pass and runs the program to its end.
    static int run(const std::vector<std::string>& keys) {
        headlessUse();
        headlessSetStallLimit(1);  // a script without Esc fails in a second, not a minute
        // All keys are queued up front, because editDemoRun returns only when the program has
        // ended.
        for (const std::string& key : keys) headlessPushKey(key);
        return editDemoRun();
    }
    static std::string saved() {
        // Binary mode keeps "\r\n" as two bytes on every platform.
        std::ifstream in("editierterText.txt", std::ios::binary);
        if (!in) return NO_FILE;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(EditDemoTest, KeysEditTheTextAndEscSavesIt) {
    struct Case {
        const char* name;
        // One element is pushed as one key, so an extended key stays whole.
        std::vector<std::string> keys;
        std::string file;
    };
    // In "up and down" the cursor stands at column 2 after "d"; Up keeps that column, so X lands
    // between a and b. Down from column 3 stops at the end of "d", where Y goes.
    const Case cases[] = {
        {"typing and Enter", {"a", "b", "c", ENTER_KEY, "d", "e", ESC_KEY}, "abc\r\nde"},
        {"Esc first", {ESC_KEY}, NO_FILE},
        {"Enter then Esc", {ENTER_KEY, ESC_KEY}, "\r\n"},
        {"high bytes are characters", {"\x80", "\xe4", "\xff", ESC_KEY}, "\x80\xe4\xff"},
        {"the close button goes on", {CLOSE_KEY, "x", CLOSE_KEY, "y", ESC_KEY}, "xy"},
        {"control codes insert nothing",
         {"\t", "\x01", "\x1f", "\n", "a", "\x7f", ESC_KEY},
         "a\x7f"},
        {"moves on the empty text",
         {LEFT_KEY, RIGHT_KEY, UP_KEY, DOWN_KEY, HOME_KEY, END_KEY, DELETE_KEY, BACKSPACE_KEY,
          ESC_KEY},
         NO_FILE},
        {"left", {"a", "b", LEFT_KEY, "X", ESC_KEY}, "aXb"},
        {"right and left across lines",
         {"a", ENTER_KEY, "b", HOME_KEY, LEFT_KEY, "X", RIGHT_KEY, RIGHT_KEY, "Y", ESC_KEY},
         "aX\r\nbY"},
        {"up and down",
         {"a", "b", "c", ENTER_KEY, "d", UP_KEY, "X", DOWN_KEY, "Y", ESC_KEY},
         "aXbc\r\ndY"},
        {"home, end, delete", {"a", "b", "c", HOME_KEY, DELETE_KEY, END_KEY, "Z", ESC_KEY}, "bcZ"},
        {"backspace", {"a", "b", BACKSPACE_KEY, "c", ESC_KEY}, "ac"},
        {"backspace joins lines", {"a", ENTER_KEY, "b", HOME_KEY, BACKSPACE_KEY, ESC_KEY}, "ab"},
        {"delete joins lines", {"a", ENTER_KEY, "b", UP_KEY, END_KEY, DELETE_KEY, ESC_KEY}, "ab"},
        {"other extended keys do nothing",
         {"a", keyExtendedBytes(SCAN_F1), keyExtendedBytes(SCAN_PAGE_UP), ESC_KEY},
         "a"},
        {"an extended code 27 ends too", {"a", keyExtendedBytes(27), "b", ESC_KEY}, "a"},
    };
    for (const Case& c : cases) {
        // The cases share one directory, so a file left by the case before would hide that this
        // one saved nothing.
        std::filesystem::remove("editierterText.txt");
        EXPECT_EQ(run(c.keys), 0) << c.name;
        EXPECT_EQ(saved(), c.file) << c.name;
    }
}

TEST_F(EditDemoTest, EscBeforeAnyTextLeavesAnOldFileAlone) {
    {
        int fd = open("editierterText.txt", O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(write(fd, "old", 3), 3);
        close(fd);
    }
    EXPECT_EQ(run({UP_KEY, ESC_KEY}), 0);
    EXPECT_EQ(saved(), "old");
}

TEST_F(EditDemoTest, EachPassShowsTheWholeText) {
    EXPECT_EQ(run({"h", "i", ENTER_KEY, "!", UP_KEY, ESC_KEY}), 0);
    // Copied before the test draws its own picture over the screen.
    std::vector<Colour> shown;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) shown.push_back(headlessShownPixel(x, y));

    // The same text drawn by the view itself, cursor on line 1 at column 2.
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferSetText(&buffer, "hi\n!", "\n");
    textBufferSetCursor(&buffer, 1, 2);
    screenClear();
    textBufferDraw(&buffer);
    textBufferDestroy(&buffer);
    // The copy was filled row by row, so pixel (x, y) is at y * 800 + x.
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            ASSERT_EQ(shown[static_cast<size_t>(y * 800 + x)], getPixel(x, y)) << x << "," << y;
    EXPECT_EQ(headlessSleepCount(), 6) << "one pass per key";
}

TEST_F(EditDemoTest, AFailedSaveExitsWithOneAndSaysWhy) {
    // A directory under the file's name makes the save fail with a predictable reason.
    std::filesystem::create_directory("editierterText.txt");
    const ProgramRun program = runCapturing([] { return run({"a", ESC_KEY}); });
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(program.err, "editdemo: cannot save editierterText.txt: Is a directory\n");
    EXPECT_EQ(program.out, "");
    EXPECT_TRUE(std::filesystem::is_directory("editierterText.txt"));
}

// A display that has no window to give.
struct NoWindow : DisplayDriver {
    // The text set here must reappear at the end of the program's message.
    bool open(int32_t, int32_t, int32_t, std::string* error) override {
        *error = "no display here";
        return false;
    }
    void close() override {}
    void present(const Colour*, int32_t, int32_t, const PixelRect&) override {}
    MouseState mouse() override { return {-1, -1, -1}; }
    std::string key() override { return ""; }
    void sleep(int32_t) override {}
    double seconds() override { return 0; }
};

TEST_F(EditDemoTest, NoWindowExitsWithOneAndSaysWhy) {
    NoWindow none;
    displaySelectDriver(&none);
    // Called directly, since run() would select the headless display again.
    const ProgramRun program = runCapturing(editDemoRun);
    // The driver is a local that is gone before TearDown closes the screen, so the headless
    // display is put back first.
    headlessUse();
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(program.err, "editdemo: cannot open a window: no display here\n");
    EXPECT_EQ(saved(), NO_FILE);
}

}  // namespace
