// The recovery file of a text (text_recovery.h): where it lives and what it is called, the text
// kept and read back exactly in every format, and the signal hook, in child processes: a
// prepared copy written and the program ended as the signal would have, or the signal left for
// the loop when the text changed since. The signals and the folder's permissions are POSIX's;
// the rest runs on Windows too, in %LOCALAPPDATA%.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/text/text_recovery.h>
#include "kit/random_edits.h"
#include "kit/user.h"

using namespace bevel;

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines linesOf(const TextBuffer* buffer) {
    Lines lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

#ifndef _WIN32
std::string readBack(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How a child process ended.
struct Ending {
    bool exited;
    int status;  // its exit status, or the signal that ended it
};

Ending inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return {true, -1};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status)) return {false, WTERMSIG(status)};
    return {true, WEXITSTATUS(status)};
}
#endif

class TextRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // where the state folder is on each system
        setEnvironment("XDG_STATE_HOME", (scratch.path() / "state").string());
        setEnvironment("LOCALAPPDATA", (scratch.path() / "state").string());
        textBufferInit(&buffer);
    }
    void TearDown() override { textBufferDestroy(&buffer); }
    fs::path folder() const { return scratch.path() / "state" / "bevel" / "recovery"; }
    ScratchDirectory scratch;
    TextBuffer buffer;
};

TEST_F(TextRecoveryTest, ItLivesInTheStateFolderNamedForTheAbsolutePath) {
    std::string reason = "-";
    TextRecovery* recovery = textRecoveryCreate("notes/a b.txt", &reason);
    ASSERT_NE(recovery, nullptr) << reason;
    EXPECT_EQ(reason, "");
    fs::create_directory("notes");
    const std::string absolute = (fs::canonical(scratch.path()) / "notes" / "a b.txt").string();
    std::string encoded;
    for (unsigned char c : absolute) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        encoded += std::isalnum(c) || c == '.' || c == '_' || c == '-' ? std::string(1, c) : hex;
    }
    EXPECT_EQ(fs::path(textRecoveryPath(recovery)).lexically_normal(),
              (folder() / (encoded + ".recovery")).lexically_normal());
    EXPECT_TRUE(fs::is_directory(folder()));
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "readable by its owner only";
#endif
    EXPECT_FALSE(textRecoveryFound(recovery));
    textRecoveryFree(recovery);

    // a path too long for a name: cut, with a hash of the whole
    const std::string deep(300, 'd');
    TextRecovery* one = textRecoveryCreate("/nowhere/" + deep + "/one.txt");
    TextRecovery* other = textRecoveryCreate("/nowhere/" + deep + "/two.txt");
    ASSERT_TRUE(one && other);
    const std::string name = fs::path(textRecoveryPath(one)).filename().string();
    EXPECT_LE(name.size(), 255u);
    EXPECT_NE(textRecoveryPath(one), textRecoveryPath(other));
    textRecoveryFree(one);
    textRecoveryFree(other);
}

// Kept and read back: the same text and format, for random texts of every byte value in every
// format. (A line may hold the line end's bytes, which then end a line when read back: the
// text's bytes are the same, and they are what a save writes.)
TEST_F(TextRecoveryTest, TheTextComesBackExactlyInEveryFormat) {
    TextRecovery* recovery = textRecoveryCreate("doc.txt");
    ASSERT_NE(recovery, nullptr);
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        textBufferClear(&buffer);
        for (const std::string& line : randomLines(random, 6, 12))
            textBufferAppendLine(&buffer, line);
        TextFileFormat format;
        format.lineEnd = static_cast<int32_t>(random() % 3);
        format.finalLineEnd = static_cast<int32_t>(random() % 2);
        format.encoding = TEXT_ENCODING_BYTES;  // UTF-8 holds only what Windows-1252 defines
        std::string reason;
        ASSERT_TRUE(textRecoveryKeep(recovery, &buffer, format, &reason)) << reason;
        EXPECT_TRUE(textRecoveryIsCurrent(recovery));
        int64_t when = 0;
        ASSERT_TRUE(textRecoveryFound(recovery, &when));
        EXPECT_GT(when, 0);
        TextBuffer back;
        textBufferInit(&back);
        TextFileFormat found;
        ASSERT_TRUE(textRecoveryLoad(recovery, &back, &found, &reason)) << reason;
        const std::string separator = textLineEndBytes(format.lineEnd);
        EXPECT_EQ(textBufferGetText(&back, separator), textBufferGetText(&buffer, separator));
        EXPECT_EQ(found.lineEnd, format.lineEnd);
        EXPECT_EQ(found.finalLineEnd, format.finalLineEnd);
        EXPECT_EQ(found.encoding, format.encoding);
        textBufferDestroy(&back);
    }
    // UTF-8: the Windows-1252 text saved as UTF-8 comes back as the same Windows-1252
    textBufferClear(&buffer);
    textBufferAppendLine(&buffer, "caf\xE9 \x80");
    textBufferAppendLine(&buffer, "");
    TextFileFormat utf8;
    utf8.lineEnd = LINE_END_CRLF;
    ASSERT_TRUE(textRecoveryKeep(recovery, &buffer, utf8));
    TextBuffer back;
    textBufferInit(&back);
    TextFileFormat found;
    ASSERT_TRUE(textRecoveryLoad(recovery, &back, &found));
    EXPECT_EQ(linesOf(&back), (Lines{"caf\xE9 \x80", ""})) << "the empty last line too";
    EXPECT_EQ(found.encoding, TEXT_ENCODING_UTF8);
    textBufferDestroy(&back);

    textRecoveryRemove(recovery);
    EXPECT_FALSE(textRecoveryFound(recovery));
    EXPECT_TRUE(textRecoveryIsCurrent(recovery)) << "the saved file holds it";
    textRecoveryFree(recovery);
}

TEST_F(TextRecoveryTest, AFileThatIsNoRecoveryFileIsRefused) {
    TextRecovery* recovery = textRecoveryCreate("doc.txt");
    ASSERT_NE(recovery, nullptr);
    for (const std::string& bytes : {std::string("hello\nworld\n"), std::string("no line end"),
                                     std::string(TEXT_RECOVERY_PREFIX) + "7 0 0 x\ntext"}) {
        SCOPED_TRACE(bytes);
        std::ofstream(textRecoveryPath(recovery), std::ios::binary) << bytes;
        textBufferClear(&buffer);
        textBufferAppendLine(&buffer, "kept");
        TextFileFormat format;
        std::string reason;
        EXPECT_FALSE(textRecoveryLoad(recovery, &buffer, &format, &reason));
        EXPECT_EQ(reason, "Not a recovery file");
        EXPECT_EQ(linesOf(&buffer), Lines{"kept"});
    }
    textRecoveryRemove(recovery);
    std::string reason;
    TextFileFormat format;
    EXPECT_FALSE(textRecoveryLoad(recovery, &buffer, &format, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    textRecoveryFree(recovery);
}

#ifndef _WIN32
// Each signal that asks a program to end: with a prepared copy that holds the text, the hook
// writes it and the program ends as the signal would have (no exit of its own); with the
// text changed since, the hook writes the older copy, notes the signal, wakes the poll and
// returns, and a second signal ends the program at once.
TEST_F(TextRecoveryTest, TheHookWritesThePreparedCopyAndEndsTheProgram) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        TextRecovery* recovery = textRecoveryCreate("doc.txt");
        ASSERT_NE(recovery, nullptr);
        textRecoveryRemove(recovery);
        const Ending current = inChild([&] {
            textBufferAppendLine(&buffer, "unsaved");
            TextFileFormat format;
            format.finalLineEnd = 1;
            textRecoveryChanged(recovery);
            if (!textRecoveryPrepare(recovery, &buffer, format)) return 3;
            if (!textRecoveryCatchSignals(recovery)) return 4;
            raise(signal);
            return 5;  // not reached: the signal ends it
        });
        EXPECT_FALSE(current.exited);
        EXPECT_EQ(current.status, signal);
        TextBuffer back;
        textBufferInit(&back);
        TextFileFormat found;
        ASSERT_TRUE(textRecoveryLoad(recovery, &back, &found));
        EXPECT_EQ(linesOf(&back), Lines{"unsaved"});
        EXPECT_EQ(found.finalLineEnd, 1);
        textBufferDestroy(&back);

        const Ending changed = inChild([&] {
            textBufferAppendLine(&buffer, "older");
            TextFileFormat format;
            textRecoveryPrepare(recovery, &buffer, format);
            textRecoveryChanged(recovery);  // typed on since the copy
            if (!textRecoveryCatchSignals(recovery)) return 4;
            screenTakeWake();
            raise(signal);
            if (textRecoveryPendingSignal() != signal) return 6;
            if (!screenTakeWake()) return 7;
            if (readBack(textRecoveryPath(recovery)).find("older") == std::string::npos) return 8;
            raise(signal);  // asked again: at once
            return 9;
        });
        EXPECT_FALSE(changed.exited) << "exit status " << changed.status;
        EXPECT_EQ(changed.status, signal);
        textRecoveryFree(recovery);
    }
}

// Freed, a recovery lets the signals go: they do what they did before.
TEST_F(TextRecoveryTest, FreeingItLetsTheSignalsGo) {
    const Ending ending = inChild([&] {
        signal(SIGHUP, SIG_IGN);
        TextRecovery* recovery = textRecoveryCreate("doc.txt");
        if (!recovery || !textRecoveryCatchSignals(recovery)) return 3;
        textRecoveryFree(recovery);
        raise(SIGHUP);  // ignored again
        return 0;
    });
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.status, 0);
}
#endif

}  // namespace
