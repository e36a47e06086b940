// notepad keeps unsaved text safe: asked to end by SIGTERM, SIGINT or SIGHUP it ends as the
// signal asks, the text kept in its recovery file first (a small text from the copy made at
// each change, a large one by the loop); killed outright (SIGKILL), the text it kept a moment
// after the typing stopped survives. The next run on the file offers the text back, and
// Recover, Discard and Cancel each do what they say. A save, a discard and an undo back to the
// saved text leave no recovery file behind. Each run that ends by a signal is a child process
// (POSIX only); the rest runs on Windows too.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/text/text_recovery.h>
#include <bevel/widgets/menu_bar.h>
#include "notepad.h"

#include "kit/drawn_text.h"
#include "kit/user.h"

using namespace bevel;

namespace {

namespace fs = std::filesystem;

const std::string CTRL_S = keyByte(KEY_CTRL_S), CTRL_Z = keyByte(KEY_CTRL_Z);
const std::string SMALL = "old\nlines\n";
const std::string LARGE = [] {  // beyond what notepad copies at every change
    std::string text = "old\n";
    for (int i = 0; i < 20000; ++i) text += std::string(80, 'x') + "\n";
    return text;
}();

std::string readBack(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

struct Ending {
    bool signalled;
    int code;  // the signal, or the exit status
};

class NotepadRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // where the state folder is on each system
        setEnvironment("XDG_STATE_HOME", (directory.path() / "state").string());
        setEnvironment("LOCALAPPDATA", (directory.path() / "state").string());
        fresh();
    }
    void fresh() {
        headlessUse();
        headlessSetStallLimit(2);
        user = ScriptedUser{0.05};
    }
    int run() {
        char program[] = "notepad", file[] = "doc.txt";
        char* argv[] = {program, file, nullptr};
        return runCapturing([&] { return notepadRun(2, argv); }).status;
    }
#ifndef _WIN32
    // notepad in a child process, with the script made before; how it ended.
    Ending runInChild() {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            char program[] = "notepad", file[] = "doc.txt";
            char* argv[] = {program, file, nullptr};
            int status = 1;
            try {
                status = notepadRun(2, argv);
            } catch (...) {
                status = 99;  // a script that ran out
            }
            _exit(status);
        }
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return {false, -1};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
        return {false, WEXITSTATUS(status)};
    }
#endif
    // What the recovery file of doc.txt holds, as the file it would save; "<none>" without one.
    static std::string recovered() {
        TextRecovery* recovery = textRecoveryCreate("doc.txt");
        std::string text = "<none>";
        TextBuffer buffer;
        textBufferInit(&buffer);
        TextFileFormat format;
        if (recovery && textRecoveryFound(recovery) &&
            textRecoveryLoad(recovery, &buffer, &format)) {
            text = textBufferGetText(&buffer, textLineEndBytes(format.lineEnd));
            if (format.finalLineEnd == 1) text += textLineEndBytes(format.lineEnd);
        }
        textBufferDestroy(&buffer);
        textRecoveryFree(recovery);
        return text;
    }
    // The question of the next start, and the answer keys; whether it was asked as it should.
    std::string askedAt(double at) {
        TextRecovery* recovery = textRecoveryCreate("doc.txt");
        int64_t when = 0;
        textRecoveryFound(recovery, &when);
        textRecoveryFree(recovery);
        const std::time_t t = static_cast<std::time_t>(when);
        char written[32];
        std::strftime(written, sizeof written, "%Y-%m-%d %H:%M", std::localtime(&t));
        const std::string question = std::string("Recover unsaved changes from ") + written + "?";
        // the box in the middle, as wide as its one line of text needs, 100 high
        const int32_t left = (800 - (8 * static_cast<int32_t>(question.size()) + 32)) / 2 + 16;
        const int32_t top = (600 - 100) / 2 + 16 + 18;
        auto shown = std::make_shared<std::string>("not looked at");
        headlessAt(at, [=] { *shown = drawnAt(left, top, question); });
        shownQuestion = shown;
        return question;
    }
    std::shared_ptr<std::string> shownQuestion;
    ScratchDirectory directory;
    ScriptedUser user{0.05};
};

// What an earlier run kept, its last line end included, is offered at the start with the time
// it was kept; Recover brings it back and a save writes it, leaving no recovery file.
TEST_F(NotepadRecoveryTest, AnEarlierRunsTextIsOfferedAndRecovered) {
    write("doc.txt", SMALL);
    TextRecovery* earlier = textRecoveryCreate("doc.txt");
    ASSERT_NE(earlier, nullptr);
    TextBuffer kept;
    textBufferInit(&kept);
    textBufferAppendLine(&kept, "kept\r\ttext");  // a bare CR and a tab, as typed
    textBufferAppendLine(&kept, "");              // the line after the last line end
    TextFileFormat format;
    format.lineEnd = LINE_END_CRLF;
    format.encoding = TEXT_ENCODING_BYTES;
    ASSERT_TRUE(textRecoveryKeep(earlier, &kept, format));
    textBufferDestroy(&kept);
    textRecoveryFree(earlier);

    askedAt(user.next());
    user.key(ENTER_KEY);  // Recover
    user.key(CTRL_S);
    user.close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(*shownQuestion, "") << "the question, with the time it was kept";
    EXPECT_EQ(readBack("doc.txt"), "kept\r\ttext\r\n") << "its bytes and line ends as kept";
    EXPECT_EQ(recovered(), "<none>") << "saved: no recovery file is left";
}

#ifndef _WIN32
// Each signal, with a small text (kept from the copy made at the last key) and a large one
// (kept by the loop when the signal came): the program ends as the signal asks, the file as
// it was; the next run offers the text, Recover brings it back, a save writes it.
TEST_F(NotepadRecoveryTest, EachSignalEndsItWithTheTextKept) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const std::string* original : {&SMALL, &LARGE}) {
            SCOPED_TRACE("signal " + std::to_string(signal) +
                         (original == &SMALL ? ", small text" : ", large text"));
            write("doc.txt", *original);
            fresh();
            user.keys("new");
            headlessAt(user.next(), [signal] { raise(signal); });  // before it would keep it
            const Ending ending = runInChild();
            EXPECT_TRUE(ending.signalled) << "exit status " << ending.code;
            EXPECT_EQ(ending.code, signal);
            EXPECT_EQ(readBack("doc.txt"), *original) << "the file is untouched";
            ASSERT_EQ(recovered(), "new" + *original);

            fresh();
            askedAt(user.next());
            user.key(ENTER_KEY);  // Recover
            user.key(CTRL_S);
            user.close();
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(*shownQuestion, "") << "the question, with the time it was kept";
            EXPECT_EQ(readBack("doc.txt"), "new" + *original);
            EXPECT_EQ(recovered(), "<none>") << "saved: no recovery file is left";
            EXPECT_FALSE(headlessPendingInput());
        }
    }
}

// Killed outright, it keeps nothing then; what it kept a moment after the typing stopped is
// there.
TEST_F(NotepadRecoveryTest, AfterSigkillTheLastKeptTextSurvives) {
    write("doc.txt", SMALL);
    user.keys("kept");
    const double last = user.next();
    headlessAt(last + 1.5, [] { raise(SIGKILL); });  // past the moment it keeps the text
    const Ending ending = runInChild();
    EXPECT_TRUE(ending.signalled);
    EXPECT_EQ(ending.code, SIGKILL);
    EXPECT_EQ(recovered(), "kept" + SMALL);
}

// A signal while the question at the close button waits: the program ends, the text kept.
TEST_F(NotepadRecoveryTest, ASignalWhileABoxWaitsEndsItWithTheTextKept) {
    write("doc.txt", SMALL);
    user.keys("x");
    user.close();  // "Save the changes?" waits
    headlessAt(user.next(), [] { raise(SIGTERM); });
    const Ending ending = runInChild();
    EXPECT_TRUE(ending.signalled);
    EXPECT_EQ(ending.code, SIGTERM);
    EXPECT_EQ(recovered(), "x" + SMALL);
}

// The answers at the next start: Discard throws the kept text away and opens the file; Cancel
// (Esc) ends at once and changes nothing.
TEST_F(NotepadRecoveryTest, DiscardAndCancelDoWhatTheySay) {
    write("doc.txt", SMALL);
    user.keys("lost");
    headlessAt(user.next(), [] { raise(SIGTERM); });
    ASSERT_TRUE(runInChild().signalled);
    ASSERT_EQ(recovered(), "lost" + SMALL);

    fresh();
    user.key(ESC_KEY);  // Cancel
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(recovered(), "lost" + SMALL) << "kept for the next start";
    EXPECT_EQ(readBack("doc.txt"), SMALL);

    fresh();
    user.key(TAB_KEY);  // the first button, then Discard
    user.key(TAB_KEY);
    user.key(ENTER_KEY);
    user.keys("!");
    user.key(CTRL_S);
    user.close();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(recovered(), "<none>");
    EXPECT_EQ(readBack("doc.txt"), "!" + SMALL) << "the file's own text was opened";
}

#endif

// Nothing unsaved, no recovery file: after a save, after a discard at the close button, and
// after an undo back to the saved text, each once the text had been kept.
TEST_F(NotepadRecoveryTest, NoRecoveryFileIsLeftForATextThatIsSaved) {
    const struct {
        const char* name;
        std::vector<std::string> keys;  // after the typing and the pause
        std::string file;
    } cases[] = {
        {"saved", {CTRL_S}, "ab" + SMALL},
        {"undone", {CTRL_Z}, SMALL},
        {"discarded", {CLOSE_KEY, TAB_KEY, TAB_KEY, ENTER_KEY}, SMALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("doc.txt", SMALL);
        fresh();
        user.keys("ab");
        bool kept = false;
        headlessAt(user.next() + 1.5, [&kept] { kept = recovered() == "ab" + SMALL; });
        double at = user.next() + 1.6;
        for (const std::string& k : c.keys) headlessAtKey(at += 0.05, k);
        if (c.keys[0] != CLOSE_KEY) headlessAtKey(at += 0.05, CLOSE_KEY);
        EXPECT_EQ(run(), 0);
        EXPECT_TRUE(kept) << "kept a moment after the typing";
        EXPECT_EQ(recovered(), "<none>");
        EXPECT_EQ(readBack("doc.txt"), c.file);
    }
}

}  // namespace
