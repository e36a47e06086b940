// The gadget text interface: each operation reaches the gadget's buffer, and a gadget without
// a buffer gets 0, null or "" and nothing happens.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>

#ifdef _WIN32
#include "win32_text.h"
#endif

using namespace bevel;

namespace {

// Checks the text functions of a gadget by their return values, by the text read back and by the
// scratch file they write. The fixture gives each test one gadget tied to an initialised buffer
// and one left as constructed, plus a scratch path that does not exist when the test starts. One
// test runs the operations on the bare gadget, one looks at an empty buffer, one drives a single
// text through a long chain of edits, and the last compares the reasons given by saves and loads.
// Within a test the steps build on each other, so moving one changes what later lines must expect.
class GadgetTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        textBufferInit(&buffer);
        withBuffer.textBuffer = &buffer;
        // The process id keeps test programs running side by side off each other's file. Tests in
        // one process share the name, which is why the file is removed both before and after each
        // test.
        dir = (std::filesystem::temp_directory_path() / ("gadget_text_" + std::to_string(getpid())))
                  .string();
        std::remove(path().c_str());
    }
    void TearDown() override {
        textBufferDestroy(&buffer);
        std::remove(path().c_str());
    }
    std::string path() const { return dir + ".txt"; }
    // Binary mode keeps "\r\n" as two bytes on Windows too. A missing file reads as "", so only a
    // comparison with non-empty text proves that the file exists.
    static std::string slurp(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TextBuffer buffer;
    Gadget withBuffer;
    Gadget without;
    std::string dir;  // per-process prefix of the scratch file
};

TEST_F(GadgetTextTest, WithoutABufferNothingHappens) {
    Gadget* g = &without;
    // The operations have different signatures, so each is wrapped in a call without arguments and
    // one loop can check them. On failure the index printed counts from 0 in this order.
    const std::function<int32_t()> changing[] = {
        [&] { return gadgetInsertText(g, "a"); },
        [&] { return gadgetBackspace(g); },
        [&] { return gadgetDeleteChar(g); },
        [&] { return gadgetLineBreak(g); },
        [&] { return gadgetSetCursor(g, 1, 1); },
        [&] { return gadgetSetCursorLine(g, nullptr, 1); },
        [&] { return gadgetCursorUp(g); },
        [&] { return gadgetCursorDown(g); },
        [&] { return gadgetCursorLeft(g); },
        [&] { return gadgetCursorRight(g); },
        [&] { return gadgetCursorHome(g); },
        [&] { return gadgetCursorEnd(g); },
        [&] { return gadgetLoadFile(g, path(), "\n"); },
        [&] { return gadgetSetText(g, "a\nb", "\n"); },
        [&] { return gadgetSaveFile(g, path(), "\n"); },
        [&] { return gadgetSetLine(g, 1, "x"); },
        [&] { return gadgetSetLineText(g, nullptr, "x"); },
        [&] { return gadgetAppendLine(g, "x"); },
        [&] { return gadgetClearText(g); },
    };
    for (size_t i = 0; i < std::size(changing); ++i)
        EXPECT_EQ(changing[i](), 0) << "operation " << i;
    EXPECT_EQ(gadgetCurrentLineNumber(g), 0);
    EXPECT_EQ(gadgetCursorColumn(g), 0);
    EXPECT_EQ(gadgetLineCount(g), 0);
    EXPECT_EQ(gadgetFindLine(g, 1), nullptr);
    EXPECT_EQ(gadgetLineNumber(g, nullptr), 0);
    EXPECT_EQ(gadgetWidestLine(g), 0);
    EXPECT_EQ(gadgetGetText(g, "\n"), "");
    EXPECT_EQ(gadgetGetLine(g, 1), "");
    EXPECT_EQ(gadgetGetLineText(g, nullptr), "");
    EXPECT_FALSE(std::ifstream(path()).good());  // the save wrote nothing
}

TEST_F(GadgetTextTest, AnEmptyBufferSavesNoFileAndReportsItsCursor) {
    // Nothing is written here, so the load further down really does meet a missing file.
    EXPECT_EQ(gadgetSaveFile(&withBuffer, path(), "\r\n"), 1);
    EXPECT_FALSE(std::ifstream(path()).good());
    // Columns count from 1, even while the buffer has no lines; 0 is the answer of a gadget
    // without a buffer.
    EXPECT_EQ(gadgetCursorColumn(&withBuffer), 1);
    EXPECT_EQ(gadgetLineCount(&withBuffer), 0);
    EXPECT_EQ(gadgetLoadFile(&withBuffer, path(), "\n"), 1);  // missing file: still 1
    EXPECT_EQ(gadgetSaveFile(&withBuffer, "/no/such/dir/file.txt", "\n"), 1);
}

TEST_F(GadgetTextTest, EveryOperationReachesTheBuffer) {
    Gadget* g = &withBuffer;
    EXPECT_EQ(gadgetSetText(g, "one\ntwo\nthree", "\n"), 1);
    EXPECT_EQ(gadgetLineCount(g), 3);
    EXPECT_EQ(gadgetWidestLine(g), 5);
    EXPECT_EQ(gadgetSetCursor(g, 2, 2), 1);
    EXPECT_EQ(gadgetCurrentLineNumber(g), 2);
    EXPECT_EQ(gadgetCursorColumn(g), 2);
    // Column 2 lies before the "w" of "two", so the insert gives "tXwo" and leaves the cursor
    // after the X. Backspace then takes the X and delete takes the "w", leaving "to".
    EXPECT_EQ(gadgetInsertText(g, "X"), 1);
    EXPECT_EQ(gadgetGetLine(g, 2), "tXwo");
    EXPECT_EQ(gadgetBackspace(g), 1);
    EXPECT_EQ(gadgetDeleteChar(g), 1);
    EXPECT_EQ(gadgetGetLine(g, 2), "to");
    // The end is one past the last character: "to" has 2 characters, so column 3.
    EXPECT_EQ(gadgetCursorEnd(g), 1);
    EXPECT_EQ(gadgetCursorColumn(g), 3);
    EXPECT_EQ(gadgetCursorHome(g), 1);
    EXPECT_EQ(gadgetCursorColumn(g), 1);
    EXPECT_EQ(gadgetCursorRight(g), 1);
    EXPECT_EQ(gadgetCursorColumn(g), 2);
    EXPECT_EQ(gadgetCursorLeft(g), 1);
    EXPECT_EQ(gadgetCursorColumn(g), 1);
    EXPECT_EQ(gadgetCursorDown(g), 1);
    EXPECT_EQ(gadgetCurrentLineNumber(g), 3);
    EXPECT_EQ(gadgetCursorUp(g), 1);
    EXPECT_EQ(gadgetCurrentLineNumber(g), 2);
    EXPECT_EQ(gadgetLineBreak(g), 1);
    EXPECT_EQ(gadgetLineCount(g), 4);
    EXPECT_EQ(gadgetGetText(g, "|"), "one||to|three");

    TextLine* third = gadgetFindLine(g, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(gadgetLineNumber(g, third), 3);
    EXPECT_EQ(gadgetGetLineText(g, third), "to");
    EXPECT_EQ(gadgetSetLineText(g, third, "TO"), 1);
    EXPECT_EQ(gadgetSetLine(g, 1, "ONE"), 1);
    EXPECT_EQ(gadgetSetCursorLine(g, third, 99), 1);  // column clamped by the buffer
    EXPECT_EQ(gadgetCurrentLineNumber(g), 3);
    EXPECT_EQ(gadgetCursorColumn(g), 3);
    EXPECT_EQ(gadgetAppendLine(g, "last"), 1);
    EXPECT_EQ(gadgetGetText(g, "|"), "ONE||TO|three|last");

    EXPECT_EQ(gadgetSaveFile(g, path(), "\r\n"), 1);
    EXPECT_EQ(slurp(path()), "ONE\r\n\r\nTO\r\nthree\r\nlast");
    // Emptying the buffer first means the 5 lines counted below can only come from the file.
    EXPECT_EQ(gadgetClearText(g), 1);
    EXPECT_EQ(gadgetLineCount(g), 0);
    EXPECT_EQ(gadgetLoadFile(g, path(), "\r\n"), 1);
    EXPECT_EQ(gadgetLineCount(g), 5);
    EXPECT_EQ(gadgetGetLine(g, 5), "last");
}

// The integer result says only whether there is a buffer; the reason says whether the file
// operation worked, and why not.
TEST_F(GadgetTextTest, FileOperationsGiveTheReasonOfTheirBuffer) {
    textBufferAppendLine(&buffer, "text");
    TextBuffer empty;
    textBufferInit(&empty);
    Gadget withEmpty;
    withEmpty.textBuffer = &empty;
    const std::string directory = path() + ".dir";  // a file name that no save can replace
    ASSERT_TRUE(std::filesystem::create_directory(directory));
#ifdef _WIN32
    const std::string noFolder = win32ErrorText(3);  // ERROR_PATH_NOT_FOUND, in the system's words
#else
    const std::string noFolder = "No such file or directory";
#endif
    // Order matters: the first row writes the file that the second loads. Each row also runs
    // twice, so an operation has to give the same result when repeated.
    const struct {
        const char* what;
        std::function<int32_t(std::string*)> operation;
        int32_t result;
        std::string reason;
    } rows[] = {
        {"save", [&](std::string* r) { return gadgetSaveFile(&withBuffer, path(), "\n", r); }, 1,
         ""},
        {"load what was saved",
         [&](std::string* r) { return gadgetLoadFile(&withBuffer, path(), "\n", r); }, 1, ""},
        {"load a missing file",
         [&](std::string* r) { return gadgetLoadFile(&withBuffer, path() + ".none", "\n", r); }, 1,
         ""},
        {"save an empty buffer: no file, no failure",
         [&](std::string* r) { return gadgetSaveFile(&withEmpty, path() + ".none", "\n", r); }, 1,
         ""},
        {"save into a missing folder",
         [&](std::string* r) {
             return gadgetSaveFile(&withBuffer, "/no/such/folder/file.txt", "\n", r);
         },
         1, noFolder},
        {"save over a folder",
         [&](std::string* r) { return gadgetSaveFile(&withBuffer, directory, "\n", r); }, 1,
         "Is a directory"},
        {"load a folder",
         [&](std::string* r) { return gadgetLoadFile(&withBuffer, directory, "\n", r); }, 1,
         "Is a directory"},
        {"save without a buffer",
         [&](std::string* r) { return gadgetSaveFile(&without, path() + ".none", "\n", r); }, 0,
         NO_TEXT_BUFFER_REASON},
        {"load without a buffer",
         [&](std::string* r) { return gadgetLoadFile(&without, path(), "\n", r); }, 0,
         NO_TEXT_BUFFER_REASON},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting with old text shows that a success clears the reason instead of leaving it as
        // it was.
        std::string reason = "left over from before";
        EXPECT_EQ(row.operation(&reason), row.result);
        EXPECT_EQ(reason, row.reason);
        EXPECT_EQ(row.operation(nullptr), row.result);  // the reason is optional
    }
    EXPECT_EQ(slurp(path()), "text");
    // Two rows save to this name, one with an empty buffer and one with no buffer, and neither may
    // create it.
    EXPECT_FALSE(std::ifstream(path() + ".none").good());
    // The saved file was loaded twice by now, so a count of 1 also shows that loading replaces the
    // text rather than adding to it.
    EXPECT_EQ(gadgetLineCount(&withBuffer), 1);  // the failed load left the text alone
    // TearDown knows only the fixture's own buffer and file, so the second buffer and the folder
    // are cleaned up here.
    textBufferDestroy(&empty);
    std::filesystem::remove(directory);
}

}  // namespace
