// editdemo end to end on the headless display: keys typed, Esc, and the exact bytes of the file
// it leaves in its current directory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <bevel/draw/display.h>
#include <bevel/draw/driver.h>
#include <bevel/draw/headless.h>
#include "editdemo.h"
#include <bevel/text/text_view.h>

using namespace bevel;

namespace {

const std::string ESC = "\x1b";
const std::string ENTER = "\r";
const std::string BACKSPACE = "\b";
std::string extended(int code) { return std::string{static_cast<char>(KEY_EXTENDED), static_cast<char>(code)}; }
const std::string LEFT = extended(SCAN_LEFT), RIGHT = extended(SCAN_RIGHT), UP = extended(SCAN_UP),
                  DOWN = extended(SCAN_DOWN), HOME = extended(SCAN_HOME), END = extended(SCAN_END),
                  DELETE = extended(SCAN_DELETE), CLOSE = extended(SCAN_CLOSE_WINDOW);
const std::string NO_FILE = "<no file>";

// Each run happens in a fresh directory of its own, as the program's current directory.
class EditDemoTest : public ::testing::Test {
protected:
    std::filesystem::path home;
    std::filesystem::path directory;
    void SetUp() override {
        home = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "bevel-editdemo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        screenClose();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(directory);
    }

    // Types the keys one per pass and runs the program to its end.
    static int run(const std::vector<std::string>& keys) {
        headlessUse();
        headlessSetStallLimit(1);  // a script without Esc fails in a second, not a minute
        for (const std::string& key : keys) headlessPushKey(key);
        return editDemoRun();
    }
    static std::string saved() {
        int fd = open("editierterText.txt", O_RDONLY);
        if (fd < 0) return NO_FILE;
        std::string bytes;
        char chunk[4096];
        for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
        close(fd);
        return bytes;
    }
};

TEST_F(EditDemoTest, KeysEditTheTextAndEscSavesIt) {
    struct Case { const char* name; std::vector<std::string> keys; std::string file; };
    const Case cases[] = {
        {"typing and Enter", {"a", "b", "c", ENTER, "d", "e", ESC}, "abc\r\nde"},
        {"Esc first", {ESC}, NO_FILE},
        {"Enter then Esc", {ENTER, ESC}, "\r\n"},
        {"high bytes are characters", {"\x80", "\xe4", "\xff", ESC}, "\x80\xe4\xff"},
        {"the close button goes on", {CLOSE, "x", CLOSE, "y", ESC}, "xy"},
        {"control codes insert nothing", {"\t", "\x01", "\x1f", "\n", "a", "\x7f", ESC}, "a\x7f"},
        {"moves on the empty text", {LEFT, RIGHT, UP, DOWN, HOME, END, DELETE, BACKSPACE, ESC}, NO_FILE},
        {"left", {"a", "b", LEFT, "X", ESC}, "aXb"},
        {"right and left across lines", {"a", ENTER, "b", HOME, LEFT, "X", RIGHT, RIGHT, "Y", ESC}, "aX\r\nbY"},
        {"up and down", {"a", "b", "c", ENTER, "d", UP, "X", DOWN, "Y", ESC}, "aXbc\r\ndY"},
        {"home, end, delete", {"a", "b", "c", HOME, DELETE, END, "Z", ESC}, "bcZ"},
        {"backspace", {"a", "b", BACKSPACE, "c", ESC}, "ac"},
        {"backspace joins lines", {"a", ENTER, "b", HOME, BACKSPACE, ESC}, "ab"},
        {"delete joins lines", {"a", ENTER, "b", UP, END, DELETE, ESC}, "ab"},
        {"other extended keys do nothing", {"a", extended(SCAN_F1), extended(SCAN_PAGE_UP), ESC}, "a"},
        {"an extended code 27 ends too", {"a", extended(27), "b", ESC}, "a"},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(run({UP, ESC}), 0);
    EXPECT_EQ(saved(), "old");
}

TEST_F(EditDemoTest, EachPassShowsTheWholeText) {
    EXPECT_EQ(run({"h", "i", ENTER, "!", UP, ESC}), 0);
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
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            ASSERT_EQ(shown[static_cast<size_t>(y * 800 + x)], getPixel(x, y)) << x << "," << y;
    EXPECT_EQ(headlessSleepCount(), 6) << "one pass per key";
}

TEST_F(EditDemoTest, AFailedSaveExitsWithOneAndSaysWhy) {
    std::filesystem::create_directory("editierterText.txt");
    testing::internal::CaptureStderr();
    int status = run({"a", ESC});
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "editdemo: cannot save editierterText.txt: Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_directory("editierterText.txt"));
}

// A display that has no window to give.
struct NoWindow : DisplayDriver {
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
    testing::internal::CaptureStderr();
    int status = editDemoRun();
    std::string said = testing::internal::GetCapturedStderr();
    headlessUse();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "editdemo: cannot open a window: no display here\n");
    EXPECT_EQ(saved(), NO_FILE);
}

}  // namespace
