// Splitting a text into lines with its tab stops, and loading and saving files: exact bytes
// both ways, and failures that leave the file and the buffer as they were.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include <bevel/text/text_buffer.h>
#include "kit/child.h"
#include "kit/text_model.h"

using namespace bevel;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const TextBuffer* buffer) {
    Lines lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

class TextTest : public ::testing::Test {
protected:
    TextBuffer buffer;
    void SetUp() override { textBufferInit(&buffer); }
    void TearDown() override { textBufferDestroy(&buffer); }
    std::pair<int32_t, int32_t> cursor() const {
        return {textBufferCurrentLineNumber(&buffer), textBufferCursorColumn(&buffer)};
    }
};

// --- Setting a text -------------------------------------------------------------------------

TEST_F(TextTest, SplitsAtEverySeparator) {
    struct Case {
        std::string text, separator;
        Lines lines;
    };
    const Case cases[] = {
        {"", "\r\n", {""}},
        {"a\r\nb", "\r\n", {"a", "b"}},
        {"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
        {"\r\n", "\r\n", {"", ""}},
        {"a\r\n\r\nb", "\r\n", {"a", "", "b"}},
        {"a\r\nb", "", {"a\r\nb"}},
        {"a\r\nb", "xyz", {"a\r\nb"}},
        {"a\nb\n", "\r\n", {"a\nb\n"}},
        {"a\r\nb\r\n", "\n", {"a\r", "b\r", ""}},
        {"aaa", "aa", {"", "a"}},
        {std::string("\0\xff\0", 3),
         std::string("\xff", 1),
         {std::string("\0", 1), std::string("\0", 1)}},
    };
    for (const Case& c : cases) {
        textBufferSetCursor(&buffer, 1, 1);
        textBufferSetText(&buffer, c.text, c.separator);
        EXPECT_EQ(linesOf(&buffer), c.lines) << "text " << testing::PrintToString(c.text);
        EXPECT_EQ(cursor(), std::make_pair(1, 1));
        size_t widest = 0;
        for (const std::string& line : c.lines) widest = std::max(widest, line.size());
        EXPECT_EQ(textBufferWidestLine(&buffer), static_cast<int32_t>(widest));
        int32_t number = 0;
        for (const TextLine* line = buffer.firstLine; line; line = line->next)
            EXPECT_EQ(line->number, ++number);
        EXPECT_EQ(buffer.lastLine->number, number);
    }
}

TEST_F(TextTest, SettingATextReplacesLinesCursorAndWidest) {
    textBufferAppendLine(&buffer, "a much longer line than any after");
    textBufferAppendLine(&buffer, "two");
    textBufferSetCursor(&buffer, 2, 3);
    textBufferSetText(&buffer, "x\ny", "\n");
    EXPECT_EQ(linesOf(&buffer), (Lines{"x", "y"}));
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(textBufferWidestLine(&buffer), 1);
}

TEST_F(TextTest, TabsStopEveryTwoPositionsOfTheWholeText) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"\tx", {"  x"}},
        {"a\tx", {"a x"}},
        {"ab\tc", {"ab  c"}},
        {"\t\tx", {"    x"}},
        {"ab\r\n\tx", {"ab", "  x"}},   // the tab stands at position 5
        {"abc\r\n\tx", {"abc", " x"}},  // at position 6
        {"\t\r\n\t", {"  ", "  "}},     // at positions 1 and 5
    };
    for (const Case& c : cases) {
        textBufferSetText(&buffer, c.text, "\r\n");
        EXPECT_EQ(linesOf(&buffer), c.lines) << "text " << testing::PrintToString(c.text);
    }
}

TEST_F(TextTest, TabExpansionGivesWhatTheRuleGivesTabByTab) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', '\t', '\t', '\r', '\n', ' '};
    const std::string separators[] = {"", "\r\n", "\n", " ", "\t"};
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 24, 'a');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        const std::string& separator = separators[round % std::size(separators)];
        textBufferSetText(&buffer, text, separator);
        ASSERT_EQ(linesOf(&buffer), splitByRule(expandTabsByRule(text), separator))
            << "text " << testing::PrintToString(text) << ", separator "
            << testing::PrintToString(separator);
    }
}

// The whole text expanded the simple way (pad to the next even length at each tab) and split
// in one go: the reference for texts too long for the tab-by-tab rule.
Lines splitWhole(const std::string& text, const std::string& separator) {
    std::string expanded;
    for (char c : text) {
        if (c == '\t') expanded.append(2 - expanded.size() % 2, ' ');
        else expanded += c;
    }
    return splitByRule(expanded, separator);
}

// Long texts are split a piece at a time; separators and tabs anywhere across the seams of
// the pieces must split as in one go.
TEST_F(TextTest, LongTextsSplitAsInOneGo) {
    // A tab, a separator and a letter over and over, shifted by one more byte in each round,
    // so that some seam falls at every point of a separator and on either side of a tab.
    for (const std::string separator : {"\r\n", "\n", "abc", "aa", ""}) {
        std::string pattern = "\t" + separator + "y";
        for (size_t shift = 0; shift < pattern.size(); ++shift) {
            std::string text(shift, 'x');
            while (text.size() < 600000) text += pattern;
            textBufferSetText(&buffer, text, separator);
            Lines want = splitWhole(text, separator);
            Lines got = linesOf(&buffer);
            ASSERT_EQ(got.size(), want.size()) << "separator " << testing::PrintToString(separator);
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(got[i], want[i])
                    << "line " << i + 1 << ", separator " << testing::PrintToString(separator);
        }
    }
}

// --- Files ----------------------------------------------------------------------------------

// Each test works in a directory of its own, removed afterwards.
class TextFileTest : public TextTest {
protected:
    std::string directory;
    void SetUp() override {
        TextTest::SetUp();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bevel-text-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, ignored))
            chmod(entry.path().c_str(), 0700);
        std::filesystem::remove_all(directory, ignored);
        TextTest::TearDown();
    }
    std::string path(const std::string& name) const { return directory + "/" + name; }

    static std::string read(const std::string& file) {
        std::string bytes;
        int fd = open(file.c_str(), O_RDONLY);
        if (fd < 0) return "<missing>";
        char chunk[4096];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, static_cast<size_t>(n));
        close(fd);
        return bytes;
    }
    static void write(const std::string& file, const std::string& bytes) {
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            out.insert(entry.path().filename().string());
        return out;
    }
    void give(const Lines& lines) {
        textBufferClear(&buffer);
        for (const std::string& line : lines) textBufferAppendLine(&buffer, line);
    }
};

TEST_F(TextFileTest, EveryByteValueSurvivesASaveAndALoad) {
    std::string ascending;
    for (int c = 0; c < 256; ++c)
        if (c != '\t') ascending += static_cast<char>(c);  // a loaded tab becomes spaces
    std::string descending(ascending.rbegin(), ascending.rend());
    auto without = [](std::string s, char c) { return s.erase(s.find(c), 1); };
    struct Case {
        std::string separator;
        Lines lines;
    };
    const Case cases[] = {
        {"\r\n", {ascending, "", descending, "x"}},
        {"\n", {without(ascending, '\n'), "", without(descending, '\n')}},
        {"", {ascending, descending}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (size_t i = 0; i < c.lines.size(); ++i) joined += (i ? c.separator : "") + c.lines[i];
        give(c.lines);
        std::string reason = "stale";
        ASSERT_TRUE(textBufferSaveFile(&buffer, path("t.txt"), c.separator, &reason)) << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(read(path("t.txt")), joined)
            << "separator " << testing::PrintToString(c.separator);
        EXPECT_EQ(textBufferGetText(&buffer, c.separator), joined);

        textBufferClear(&buffer);
        ASSERT_TRUE(textBufferLoadFile(&buffer, path("t.txt"), c.separator));
        Lines back = c.separator.empty() ? Lines{joined} : c.lines;
        EXPECT_EQ(linesOf(&buffer), back) << "separator " << testing::PrintToString(c.separator);
        EXPECT_EQ(cursor(), std::make_pair(1, 1));
        EXPECT_EQ(textBufferWidestLine(&buffer), static_cast<int32_t>(back[0].size()));
    }
    EXPECT_EQ(names(), std::set<std::string>{"t.txt"}) << "no temporary file is left behind";
}

TEST_F(TextFileTest, SavesTheLinesWithSeparatorsBetweenOnly) {
    give({"a", "b"});
    ASSERT_TRUE(textBufferSaveFile(&buffer, path("f"), "\r\n"));
    EXPECT_EQ(read(path("f")), "a\r\nb");
    give({""});
    ASSERT_TRUE(textBufferSaveFile(&buffer, path("f"), "\r\n"));
    EXPECT_EQ(read(path("f")), "");

    // A buffer without lines writes nothing: no new file, an old one untouched.
    textBufferClear(&buffer);
    write(path("old"), "keep");
    EXPECT_TRUE(textBufferSaveFile(&buffer, path("old"), "\r\n"));
    EXPECT_TRUE(textBufferSaveFile(&buffer, path("new"), "\r\n"));
    EXPECT_EQ(read(path("old")), "keep");
    EXPECT_EQ(names(), (std::set<std::string>{"f", "old"}));
}

TEST_F(TextFileTest, LoadsAFileAsSettingItsTextDoes) {
    give({"kept", "lines"});
    textBufferSetCursor(&buffer, 2, 3);
    EXPECT_TRUE(textBufferLoadFile(&buffer, path("missing"), "\r\n"));
    EXPECT_TRUE(textBufferLoadFile(&buffer, path("no/such/dir"), "\r\n"));
    EXPECT_EQ(linesOf(&buffer), (Lines{"kept", "lines"})) << "a missing file loads nothing";
    EXPECT_EQ(cursor(), std::make_pair(2, 3));

    write(path("empty"), "");
    EXPECT_TRUE(textBufferLoadFile(&buffer, path("empty"), "\r\n"));
    EXPECT_EQ(linesOf(&buffer), Lines{""});
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(textBufferWidestLine(&buffer), 0);

    write(path("tabs"), "a\tb\r\n\tc\r\n");
    EXPECT_TRUE(textBufferLoadFile(&buffer, path("tabs"), "\r\n"));
    EXPECT_EQ(linesOf(&buffer), (Lines{"a b", " c", ""}));  // the second tab is at position 6
    EXPECT_EQ(textBufferWidestLine(&buffer), 3);

    // Files that report no length still load whole.
    EXPECT_TRUE(textBufferLoadFile(&buffer, "/proc/self/cmdline", ""));
    EXPECT_FALSE(linesOf(&buffer)[0].empty());
}

TEST_F(TextFileTest, ALoadThatCannotReadLeavesTheBufferAndSaysWhy) {
    give({"mine"});
    textBufferCursorEnd(&buffer);
    std::filesystem::create_directory(path("dir"));
    struct Case {
        std::string file;
        std::string why;
    };
    std::vector<Case> cases = {
        {path("dir"), "Is a directory"},
        {"/proc/self/mem", "Input/output error"},  // a read that fails at once
    };
    if (geteuid() != 0) {
        write(path("locked"), "secret");
        chmod(path("locked").c_str(), 0);
        cases.push_back({path("locked"), "Permission denied"});
    }
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(textBufferLoadFile(&buffer, c.file, "\r\n", &reason)) << c.file;
        EXPECT_EQ(reason, c.why) << c.file;
        EXPECT_EQ(linesOf(&buffer), Lines{"mine"}) << c.file;
        EXPECT_EQ(cursor(), std::make_pair(1, 5)) << c.file;
    }
}

TEST_F(TextFileTest, ASaveThatFailsLeavesTheOldFileAndSaysWhy) {
    give({"new", "text"});
    write(path("plain"), "old");
    std::filesystem::create_directory(path("dir"));
    write(path("dir/inside"), "old");
    struct Case {
        std::string file;
        std::string why;
        std::string unchanged;
    };
    std::vector<Case> cases = {
        {path("dir"), "Is a directory", path("dir/inside")},
        {path("plain/child"), "Not a directory", path("plain")},
        {"/proc/bevel-cannot-be-made", "No such file or directory", ""},
        {"/dev/full", "No space left on device", ""},
    };
    if (geteuid() != 0) {
        std::filesystem::create_directory(path("locked"));
        write(path("locked/file"), "old");
        chmod(path("locked").c_str(), 0555);
        cases.push_back({path("locked/file"), "Permission denied", path("locked/file")});
    }
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(textBufferSaveFile(&buffer, c.file, "\r\n", &reason)) << c.file;
        EXPECT_EQ(reason, c.why) << c.file;
        if (!c.unchanged.empty()) {
            EXPECT_EQ(read(c.unchanged), "old") << c.file;
        }
    }
    std::set<std::string> left = {"dir", "plain"};
    if (geteuid() != 0) left.insert("locked");
    EXPECT_EQ(names(), left) << "no temporary file is left behind";
    EXPECT_TRUE(std::filesystem::is_directory(path("dir")));
}

// The disk filling up halfway, made with a file size limit, which binds root too.
TEST_F(TextFileTest, ASaveCutOffHalfwayLeavesTheOldFile) {
    write(path("f"), "the old contents");
    give({std::string(10000, 'x'), std::string(10000, 'y')});
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason;
    bool saved_ok = textBufferSaveFile(&buffer, path("f"), "\r\n", &reason);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(read(path("f")), "the old contents");
    EXPECT_EQ(names(), std::set<std::string>{"f"});
}

TEST_F(TextFileTest, AReplacedFileKeepsItsPermissionBits) {
    give({"text"});
    for (mode_t mode : {0640, 0604, 0755, 0600}) {
        write(path("f"), "old");
        ASSERT_EQ(chmod(path("f").c_str(), mode), 0);
        ASSERT_TRUE(textBufferSaveFile(&buffer, path("f"), "\r\n"));
        struct stat info;
        ASSERT_EQ(stat(path("f").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(read(path("f")), "text");
    }
    mode_t oldMask = umask(027);
    ASSERT_TRUE(textBufferSaveFile(&buffer, path("fresh"), "\r\n"));
    umask(oldMask);
    struct stat info;
    ASSERT_EQ(stat(path("fresh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "a new file is made as any other: 0666 less the mask";
}

// A read-only file is not replaced, although the directory would allow the rename. Run as a
// user without rights of its own over the file (root drops to nobody in a child process).
TEST_F(TextFileTest, AFileThatMayNotBeWrittenIsLeftAlone) {
    give({"new"});
    write(path("readonly"), "old");
    ASSERT_EQ(chmod(path("readonly").c_str(), 0444), 0);
    ASSERT_EQ(chmod(directory.c_str(), 0777), 0);  // the directory lets anyone rename in it
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string reason;
        bool saved = textBufferSaveFile(&buffer, path("readonly"), "\r\n", &reason);
        _exit(saved ? 1 : reason == "Permission denied" ? 0 : 2);
    }
    const int status = waitForChild(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the file was replaced; 2: another reason; 3: no user to run as";
    EXPECT_EQ(read(path("readonly")), "old");
    EXPECT_EQ(names(), std::set<std::string>{"readonly"}) << "no temporary file is left behind";
}

TEST_F(TextFileTest, ASaveThroughASymbolicLinkReplacesTheFileItNames) {
    give({"new"});
    std::filesystem::create_directory(path("sub"));
    write(path("sub/target"), "old");
    ASSERT_EQ(symlink("target", path("sub/relative").c_str()), 0);
    ASSERT_EQ(symlink(path("sub/relative").c_str(), path("chain").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", path("dangling").c_str()), 0);

    ASSERT_TRUE(textBufferSaveFile(&buffer, path("chain"), "\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(path("chain")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("sub/relative")));
    EXPECT_EQ(read(path("sub/target")), "new");

    ASSERT_TRUE(textBufferSaveFile(&buffer, path("dangling"), "\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling")));
    EXPECT_EQ(read(path("nowhere")), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"chain", "dangling", "nowhere", "sub"}));
}

// A pipe hands the text over in reads of a few bytes, so separators and tabs come split over
// several reads.
TEST_F(TextFileTest, ATextArrivingInSmallReadsLoadsTheSame) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    std::mt19937 random(5);
    const char alphabet[] = {'a', 'b', 'c', '\t', '\r', '\n'};
    std::string text(3000, 'a');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    for (const std::string separator : {"\r\n", "abc"}) {
        // The writer has its end before the load begins (a reader held here lets it open at
        // once), and the pipe holds the whole text: whenever each side runs, none waits.
        const int held = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const int fd = open(path("pipe").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::thread writer([&, fd] {
            std::mt19937 sizes(9);
            for (size_t at = 0; at < text.size();) {
                size_t n = std::min<size_t>(1 + sizes() % 4, text.size() - at);
                if (::write(fd, text.data() + at, n) != static_cast<ssize_t>(n)) break;
                at += n;
                usleep(50);  // let the reader take each bit on its own
            }
            close(fd);
        });
        bool loaded = textBufferLoadFile(&buffer, path("pipe"), separator);
        writer.join();
        close(held);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(linesOf(&buffer), splitWhole(text, separator))
            << "separator " << testing::PrintToString(separator);
    }
}

// --- Pipes, endless sources and killed saves ------------------------------------------------

// A process on the pipe's other end, as a thread: it opens the pipe after `openAfter` ms (or
// never, with -1), keeps it open for `holdFor` ms, then writes or reads and closes. It waits
// for nothing without a bound, so that one that comes too late fails the test instead of
// hanging it: it opens without waiting (a writer again every millisecond while no reader is
// there), reads only what has come, and gives up once the load or save has returned (join).
struct PipePeer {
    std::thread thread;
    std::atomic<bool> over{false};  // the load or save has returned
    std::string got;                // what a reading peer read

    void write(const std::string& file, int openAfter, int holdFor, const std::string& bytes) {
        thread = std::thread([=, this] {
            // a reader that has left makes the write fail instead of ending the test
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(openAfter));
            int fd;
            while ((fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
                if (errno != ENXIO || over) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(holdFor));
            if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) < 0) {
            }
            close(fd);
        });
    }
    // Reads at most `most` bytes, then closes its end.
    void read(const std::string& file, int openAfter, size_t most) {
        thread = std::thread([=, this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(openAfter));
            int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return;
            // Nothing to read and no hang-up means no writer has come yet.
            char chunk[4096];
            while (got.size() < most) {
                struct pollfd ready = {fd, POLLIN, 0};
                int events = poll(&ready, 1, 10);
                if ((events == 0 && over) || (events < 0 && errno != EINTR)) break;
                if (events <= 0) continue;
                ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, most - got.size()));
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
                if (n > 0) got.append(chunk, static_cast<size_t>(n));
            }
            close(fd);
        });
    }
    void join() {
        over = true;
        if (thread.joinable()) thread.join();
    }
};

// Whether a SIGPIPE is waiting for this thread.
bool sigpipePending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

TEST_F(TextFileTest, APipeIsLoadedOnceAWriterHasItAndFailsWhenNoneComes) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    const int wait = TEXT_PIPE_WAIT_MS;
    struct Case {
        const char* name;
        int openAfter, holdFor;
        std::string bytes;
        bool loads;
        Lines lines;
    };
    const Case cases[] = {
        {"no writer", -1, 0, "", false, {"kept"}},
        {"a writer that comes soon", wait / 5, 0, "a\r\nb", true, {"a", "b"}},
        {"a writer silent past the wait", 0, wait * 3 / 2, "late", true, {"late"}},
        {"a writer that comes late and is silent", wait / 5, wait * 3 / 2, "late", true, {"late"}},
        {"a writer that writes nothing", wait / 5, 0, "", true, {""}},
    };
    for (const Case& c : cases) {
        give({"kept"});
        PipePeer writer;
        if (c.openAfter >= 0) writer.write(path("pipe"), c.openAfter, c.holdFor, c.bytes);
        std::string reason;
        EXPECT_EQ(textBufferLoadFile(&buffer, path("pipe"), "\r\n", &reason), c.loads) << c.name;
        writer.join();
        EXPECT_EQ(reason, c.loads ? "" : "No such device or address") << c.name;
        EXPECT_EQ(linesOf(&buffer), c.lines) << c.name;
    }
}

TEST_F(TextFileTest, APipeIsSavedOnceAReaderHasItAndFailsWhenNoneComesOrItLeaves) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    const std::string big(1 << 20, 'x');  // more than a pipe holds: the reader must take part
    struct Case {
        const char* name;
        int openAfter;
        size_t reads;
        std::string why;
    };
    const Case cases[] = {
        {"no reader", -1, 0, "No such device or address"},
        {"a reader that comes soon", TEXT_PIPE_WAIT_MS / 5, big.size() + 5, ""},
        {"a reader that leaves after ten bytes", 0, 10, "Broken pipe"},
    };
    for (const Case& c : cases) {
        give({big, "end"});
        PipePeer reader;
        if (c.openAfter >= 0) reader.read(path("pipe"), c.openAfter, c.reads);
        std::string reason = "stale";
        EXPECT_EQ(textBufferSaveFile(&buffer, path("pipe"), "\r\n", &reason), c.why.empty())
            << c.name;
        reader.join();
        EXPECT_EQ(reason, c.why) << c.name;
        if (c.why.empty()) {
            EXPECT_TRUE(reader.got == big + "\r\nend")
                << c.name << ": " << reader.got.size() << " bytes";
        }
        EXPECT_FALSE(sigpipePending()) << c.name << ": the save's own SIGPIPE is taken away";
        EXPECT_TRUE(std::filesystem::is_fifo(path("pipe"))) << c.name;
    }
    EXPECT_EQ(names(), std::set<std::string>{"pipe"});
}

// An endless source (a link to /dev/zero) stops at the limit instead of filling the memory.
TEST_F(TextFileTest, ASourceBeyondTheLimitFailsAndLeavesTheBuffer) {
    ASSERT_EQ(symlink("/dev/zero", path("zero").c_str()), 0);
    give({"kept"});
    std::string reason;
    EXPECT_FALSE(textBufferLoadFile(&buffer, path("zero"), "\n", &reason));
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(linesOf(&buffer), Lines{"kept"});
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED =
    true;  // the sanitizer's shadow memory needs more address space than a cap leaves
#else
constexpr bool SANITIZED = false;
#endif

// The same source under a cap on the address space: memory runs out long before the limit,
// and the load says so instead of throwing std::bad_alloc out of it.
TEST_F(TextFileTest, ALoadThatRunsOutOfMemoryFailsAndSaysSo) {
    if (SANITIZED) GTEST_SKIP() << "an address space cap cannot be set under AddressSanitizer";
    ASSERT_EQ(symlink("/dev/zero", path("zero").c_str()), 0);
    give({"kept"});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit cap = {size_t(1) << 30, size_t(1) << 30};
        if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
        std::string reason;
        bool loaded = textBufferLoadFile(&buffer, path("zero"), "\r\n", &reason);
        bool kept = linesOf(&buffer) == Lines{"kept"};
        _exit(loaded ? 1 : reason != "Cannot allocate memory" ? 2 : !kept ? 4 : 0);
    }
    const int status = waitForChild(child);
    ASSERT_TRUE(WIFEXITED(status)) << "the load ended the process with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: loaded; 2: another reason; 3: no cap; 4: buffer changed";
}

// A save killed between writing its temporary file and the rename: the old file is whole, the
// temporary file stays behind, and the next save of that file removes it.
TEST_F(TextFileTest, TheNextSaveRemovesTheTemporaryFileOfAKilledSave) {
    write(path("f"), "the old contents");
    give({std::string(10000, 'x'), std::string(10000, 'y')});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // killed at the 4097th byte: a write past the size limit raises SIGXFSZ
        std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
        struct rlimit small = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        textBufferSaveFile(&buffer, path("f"), "\r\n");
        _exit(0);
    }
    const int status = waitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(read(path("f")), "the old contents");
    std::set<std::string> present = names();
    ASSERT_EQ(present.size(), 2u);
    present.erase("f");
    const std::string left = *present.begin();
    const std::string naming = ".f." + std::to_string(child) + ".";
    EXPECT_EQ(left.substr(0, naming.size()), naming);
    EXPECT_EQ(read(path(left)), std::string(4096, 'x'));

    // Files of the naming whose process lives, or of other names, are not touched.
    const std::vector<std::string> others = {
        ".f." + std::to_string(getppid()) + ".1.tmp",  // a live process
        ".f." + std::to_string(getpid()) + ".99.tmp",  // this one
        ".g." + std::to_string(child) + ".1.tmp",      // another file's
        ".f." + std::to_string(child) + ".1.tmp.old",
        ".f." + std::to_string(child) + ".tmp",
        ".f.x" + std::to_string(child) + ".1.tmp",
        ".f.99999999999.1.tmp",
        "f.1.1.tmp",
    };
    for (const std::string& other : others) write(path(other), "other");
    std::set<std::string> expected(others.begin(), others.end());
    expected.insert("f");
    give({"new"});
    ASSERT_TRUE(textBufferSaveFile(&buffer, path("f"), "\r\n"));
    EXPECT_EQ(read(path("f")), "new");
    EXPECT_EQ(names(), expected);
}

}  // namespace
