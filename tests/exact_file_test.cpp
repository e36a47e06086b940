// Files kept exactly (text_file.h): a table of files with their exact bytes and what a load
// finds in them; every file saved again byte for byte; the same through loads in steps, with
// the bytes that matter across the ends of reads; and the files a load refuses.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/glyphs.h>
#include <bevel/draw/utf8.h>
#include <bevel/text/text_file.h>
#include "kit/file_model.h"
#include "kit/random_edits.h"
#include "kit/user.h"

using namespace bevel;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const TextBuffer* buffer) {
    Lines lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

std::string readBack(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

class ExactFileTest : public ::testing::Test {
protected:
    void SetUp() override { textBufferInit(&buffer); }
    void TearDown() override { textBufferDestroy(&buffer); }
    // Loads name, in steps of stepBytes when above 0; checks it against the model of bytes and
    // that a save gives the bytes back.
    void holdsExactly(const std::string& bytes, int64_t stepBytes = 0) {
        write("file.txt", bytes);
        TextFileFormat format;
        std::string reason = "-";
        if (stepBytes > 0) {
            TextFileLoading* loading = textFileLoadStart("file.txt", &reason);
            ASSERT_NE(loading, nullptr) << reason;
            int64_t done = -1, total = -1, before = 0;
            while (textFileLoadStep(loading, stepBytes) > 0) {
                textFileLoadProgress(loading, &done, &total);
                ASSERT_GT(done, before) << "each step reads on";
                before = done;
            }
            ASSERT_TRUE(textFileLoadFinish(loading, &buffer, &format, &reason)) << reason;
        } else {
            ASSERT_TRUE(textFileLoad(&buffer, "file.txt", &format, &reason)) << reason;
        }
        EXPECT_EQ(reason, "");
        const FileModel want = fileModel(bytes);
        ASSERT_EQ(linesOf(&buffer), want.lines);
        EXPECT_EQ(format.lineEnd, want.lineEnd);
        EXPECT_EQ(format.finalLineEnd, want.finalLineEnd);
        EXPECT_EQ(format.encoding, want.encoding);
        EXPECT_EQ(format.lineEnds[LINE_END_LF], want.lf);
        EXPECT_EQ(format.lineEnds[LINE_END_CRLF], want.crlf);
        EXPECT_EQ(format.lineEnds[LINE_END_CR], want.cr);
        EXPECT_EQ(format.exists, 1);
        if (buffer.firstLine) {
            EXPECT_EQ(buffer.currentLine, buffer.firstLine);
            EXPECT_EQ(buffer.column, 1);
        }
        ASSERT_TRUE(textFileSave(&buffer, "again.txt", format, &reason)) << reason;
        EXPECT_EQ(readBack("again.txt"), bytes) << "saved as it was";
    }
    TextBuffer buffer;
    ScratchDirectory directory;
};

// The rules, file by file: the lines, the line end, the final line end and the encoding found.
TEST_F(ExactFileTest, ATableOfFilesAndWhatALoadFinds) {
    const struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
        int32_t lineEnd, finalLineEnd, encoding;
    } cases[] = {
        {"empty: no lines", "", {}, LINE_END_LF, 0, TEXT_ENCODING_UTF8},
        {"one line end: one empty line", "\n", {""}, LINE_END_LF, 1, TEXT_ENCODING_UTF8},
        {"no final line end", "a\nb", {"a", "b"}, LINE_END_LF, 0, TEXT_ENCODING_UTF8},
        {"a final line end is no line", "a\nb\n", {"a", "b"}, LINE_END_LF, 1, TEXT_ENCODING_UTF8},
        {"an empty line at the end", "a\n\n", {"a", ""}, LINE_END_LF, 1, TEXT_ENCODING_UTF8},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, LINE_END_CRLF, 1, TEXT_ENCODING_UTF8},
        {"CR alone", "a\rb", {"a", "b"}, LINE_END_CR, 0, TEXT_ENCODING_UTF8},
        {"a CR at the very end", "a\r", {"a"}, LINE_END_CR, 1, TEXT_ENCODING_UTF8},
        {"tabs stay", "\ta\t\tb\n", {"\ta\t\tb"}, LINE_END_LF, 1, TEXT_ENCODING_UTF8},
        {"CR LF with a bare LF: it stays in its line",
         "a\r\nb\nc\r\n",
         {"a", "b\nc"},
         LINE_END_CRLF,
         1,
         TEXT_ENCODING_UTF8},
        {"the kind most lines end with, not the first",
         "a\r\nb\nc\nd",
         {"a\r", "b", "c", "d"},
         LINE_END_LF,
         0,
         TEXT_ENCODING_UTF8},
        {"equals: the earliest", "a\rb\nc", {"a", "b\nc"}, LINE_END_CR, 0, TEXT_ENCODING_UTF8},
        {"UTF-8 that Windows-1252 holds: decoded",
         "caf\xC3\xA9 \xE2\x82\xAC\n",
         {"caf\xE9 \x80"},
         LINE_END_LF,
         1,
         TEXT_ENCODING_UTF8},
        {"UTF-8 beyond Windows-1252: bytes",
         "\xE2\x86\x92\n",
         {"\xE2\x86\x92"},
         LINE_END_LF,
         1,
         TEXT_ENCODING_BYTES},
        {"Windows-1252 bytes", "caf\xE9\n", {"caf\xE9"}, LINE_END_LF, 1, TEXT_ENCODING_BYTES},
        {"a character Windows-1252 leaves undefined: bytes",
         "\xC2\x81",
         {"\xC2\x81"},
         LINE_END_LF,
         0,
         TEXT_ENCODING_BYTES},
        {"NUL and every control byte stay",
         std::string("a\0\x01\x1F\x7F", 5),
         {std::string("a\0\x01\x1F\x7F", 5)},
         LINE_END_LF,
         0,
         TEXT_ENCODING_UTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("table.txt", c.bytes);
        TextFileFormat format;
        std::string reason;
        ASSERT_TRUE(textFileLoad(&buffer, "table.txt", &format, &reason)) << reason;
        EXPECT_EQ(linesOf(&buffer), c.lines);
        EXPECT_EQ(format.lineEnd, c.lineEnd);
        EXPECT_EQ(format.finalLineEnd, c.finalLineEnd);
        EXPECT_EQ(format.encoding, c.encoding);
        ASSERT_TRUE(textFileSave(&buffer, "table.txt", format, &reason)) << reason;
        EXPECT_EQ(readBack("table.txt"), c.bytes) << "saved byte for byte";
    }
}

TEST_F(ExactFileTest, ItCountsEveryKindOfLineEnd) {
    write("mixed.txt", "a\r\nb\nc\rd\r\n\n\r");
    TextFileFormat format;
    ASSERT_TRUE(textFileLoad(&buffer, "mixed.txt", &format));
    EXPECT_EQ(format.lineEnds[LINE_END_LF], 2);
    EXPECT_EQ(format.lineEnds[LINE_END_CRLF], 2);
    EXPECT_EQ(format.lineEnds[LINE_END_CR], 2);
}

// Random files of every byte value and every mix of line ends: the load finds what the rules
// say, and the save gives the bytes back.
TEST_F(ExactFileTest, EveryRandomFileComesBackByteForByte) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        holdsExactly(randomFileBytes(random, 12, 24));
        if (HasFatalFailure()) return;
    }
}

// Files larger than a read, with the bytes that decide across the end of each read whatever
// its size (a power of two from 4 KiB to 256 KiB): a line end cut in two, a UTF-8 sequence cut
// in two, and the line end's sample at its edge. Loaded whole and in steps of 100 KiB.
TEST_F(ExactFileTest, WhatIsCutByTheEndOfAReadIsTakenWhole) {
    const struct {
        const char* name;
        std::string across;  // put across every boundary
        std::string filler;  // the bytes around
        std::string ending;  // the file's last bytes
    } cases[] = {
        {"CR LF cut in two", "\r\n", "abc", "\r\n"},
        {"a CR then another byte", "\rz", "abc", ""},
        {"UTF-8 cut in two", "\xC3\xA9", "abc\r\n", ""},
        {"three bytes of UTF-8 cut", "\xE2\x82\xAC", "ab\n", "\n"},
        {"UTF-8 until bytes that are not", "\xC3\xA9", "ab\n", "\xE9\n"},
        {"a lead byte at the very end", "\xC3\xA9", "ab\n", "\xC3"},
        {"one long first line, then LF", "", "x", "\nend"},
        {"CR LF mostly, LF after the sample", "\n", "ab\r\n", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (int power = 12; power <= 18; ++power) {
            const size_t boundary = size_t(1) << power;
            const size_t start = boundary - c.across.size() / 2;
            while (bytes.size() < start) bytes += c.filler;
            bytes.resize(start);
            bytes += c.across;
        }
        bytes += c.filler + c.ending;
        holdsExactly(bytes);
        if (HasFatalFailure()) return;
        holdsExactly(bytes, 100 * 1024);
        if (HasFatalFailure()) return;
    }
}

TEST_F(ExactFileTest, ANewFileIsAnEmptyTextAndAnEmptyTextSavesAnEmptyFile) {
    textBufferAppendLine(&buffer, "old");
    TextFileFormat format;
    format.lineEnd = LINE_END_CRLF;
    std::string reason = "-";
    ASSERT_TRUE(textFileLoad(&buffer, "missing.txt", &format, &reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(buffer.firstLine, nullptr) << "no lines";
    EXPECT_EQ(format.exists, 0);
    EXPECT_EQ(format.lineEnd, LINE_END_LF);
    EXPECT_EQ(format.encoding, TEXT_ENCODING_UTF8);

    write("old.txt", "something");
    ASSERT_TRUE(textFileSave(&buffer, "old.txt", format, &reason)) << reason;
    EXPECT_EQ(readBack("old.txt"), "") << "a text without lines is an empty file";
    format.finalLineEnd = 1;
    ASSERT_TRUE(textFileSave(&buffer, "old.txt", format, &reason)) << reason;
    EXPECT_EQ(readBack("old.txt"), "") << "no line, no line end";

    textBufferAppendLine(&buffer, "caf\xE9");
    textBufferAppendLine(&buffer, "\x81");
    format.lineEnd = LINE_END_CRLF;
    ASSERT_TRUE(textFileSave(&buffer, "new.txt", format, &reason)) << reason;
    EXPECT_EQ(readBack("new.txt"), "caf\xC3\xA9\r\n?\r\n")
        << "UTF-8, the undefined byte as ?, a final line end";
    format.encoding = TEXT_ENCODING_BYTES;
    format.finalLineEnd = 0;
    ASSERT_TRUE(textFileSave(&buffer, "new.txt", format, &reason)) << reason;
    EXPECT_EQ(readBack("new.txt"), "caf\xE9\r\n\x81");
}

// A load that cannot be done says why and leaves the buffer and the format as they were; a
// pipe is refused at once, without waiting for a writer.
TEST_F(ExactFileTest, WhatCannotBeLoadedIsRefusedWithAReason) {
    ASSERT_TRUE(std::filesystem::create_directory("folder"));
    struct Case {
        const char* name;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"folder", "Is a directory"}, {"folder/missing/deeper", ""},  // missing: a new text
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    cases.push_back({"pipe", "Not a regular file"});
    cases.push_back({"/dev/null", "Not a regular file"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        textBufferClear(&buffer);
        textBufferAppendLine(&buffer, "kept");
        TextFileFormat format;
        format.lineEnd = LINE_END_CR;
        std::string reason;
        const bool loaded = textFileLoad(&buffer, c.name, &format, &reason);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(loaded, c.reason.empty());
        if (!loaded) {
            EXPECT_EQ(linesOf(&buffer), Lines{"kept"});
            EXPECT_EQ(format.lineEnd, LINE_END_CR);
            EXPECT_EQ(textFileLoadStart(c.name, &reason), nullptr);
        }
    }
}

// The UTF-8 text mode: the text is UTF-8 itself, so a file of UTF-8 is taken byte for byte, a
// stray malformed byte among more characters of several bytes too; any other file is
// Windows-1252, each byte its character. Each is saved back byte for byte, in steps of a few
// bytes as well (a character cut by the end of a read).
TEST_F(ExactFileTest, InTheUtf8ModeAFileIsUtf8OrWindows1252) {
    struct Mode {  // on for this test only, however it ends
        Mode() { textSetUtf8(1); }
        ~Mode() { textSetUtf8(0); }
    } mode;
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
        int32_t encoding;
    } files[] = {
        {"UTF-8",
         "caf\xC3\xA9\r\n\xE6\x9D\xB1\r\n",
         {"caf\xC3\xA9", "\xE6\x9D\xB1"},
         TEXT_ENCODING_BYTES},
        {"a stray byte among more characters",
         "\xC3\xA9\xC3\xA9 \xFF\n",
         {"\xC3\xA9\xC3\xA9 \xFF"},
         TEXT_ENCODING_BYTES},
        {"Windows-1252", "caf\xE9\n", {"caf\xC3\xA9"}, TEXT_ENCODING_WINDOWS_1252},
        {"its five undefined bytes and the euro",
         "\x81\x8D\x8F\x90\x9D\x80",
         {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xE2\x82\xAC"},
         TEXT_ENCODING_WINDOWS_1252},
        {"as many stray bytes as characters",
         "\xC3\xA9\xFF",
         {"\xC3\x83\xC2\xA9\xC3\xBF"},
         TEXT_ENCODING_WINDOWS_1252},
        {"ASCII", "plain\n", {"plain"}, TEXT_ENCODING_BYTES},
    };
    for (const auto& file : files) {
        for (int64_t step : {int64_t{0}, int64_t{1}}) {
            SCOPED_TRACE(std::string(file.name) + (step ? ", in steps of a byte" : ""));
            write("mode.txt", file.bytes);
            TextFileFormat format;
            std::string reason;
            if (step > 0) {
                TextFileLoading* loading = textFileLoadStart("mode.txt", &reason);
                ASSERT_NE(loading, nullptr) << reason;
                while (textFileLoadStep(loading, step) > 0) {
                }
                ASSERT_TRUE(textFileLoadFinish(loading, &buffer, &format, &reason)) << reason;
            } else {
                ASSERT_TRUE(textFileLoad(&buffer, "mode.txt", &format, &reason)) << reason;
            }
            EXPECT_EQ(linesOf(&buffer), file.lines);
            EXPECT_EQ(format.encoding, file.encoding);
            ASSERT_TRUE(textFileSave(&buffer, "again.txt", format, &reason)) << reason;
            EXPECT_EQ(readBack("again.txt"), file.bytes);
        }
    }
    // a character Windows-1252 lacks: such a file cannot hold it, and is not touched
    write("mode.txt", "caf\xE9\n");
    TextFileFormat format;
    ASSERT_TRUE(textFileLoad(&buffer, "mode.txt", &format));
    EXPECT_TRUE(textFileEncodable(&buffer, format));
    buffer.firstLine->text = "caf\xC3\xA9 \xE6\x9D\xB1";  // typed on
    EXPECT_FALSE(textFileEncodable(&buffer, format));
    std::string reason;
    EXPECT_FALSE(textFileSave(&buffer, "mode.txt", format, &reason));
    EXPECT_EQ(reason, std::strerror(EILSEQ));
    EXPECT_EQ(readBack("mode.txt"), "caf\xE9\n");
    format.encoding = TEXT_ENCODING_BYTES;  // saved as UTF-8 instead
    ASSERT_TRUE(textFileSave(&buffer, "mode.txt", format, &reason)) << reason;
    EXPECT_EQ(readBack("mode.txt"), "caf\xC3\xA9 \xE6\x9D\xB1\n");
}

}  // namespace
