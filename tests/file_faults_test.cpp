// The faults a save meets on a real system, through the two programs that save: editdemo
// (types "neu", then Esc) and fielddemo (closes at once, saving its "123"). For each fault the
// old file is whole or the new one complete, never a mix; where the text cannot be saved the
// program says why on standard error in one line and exits 1. Each run is a child process, so
// a fault may need root's powers (a private tmpfs) or a lesser user's (a read-only directory).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "editdemo.h"
#include "fielddemo.h"
#include "kit/child.h"
#include "kit/user.h"

using namespace bevel;

namespace {

namespace fs = std::filesystem;

const std::string FILE_NAME = "editierterText.txt";
const std::string OLD_TEXT = "alt\r\nalt";  // what an earlier save left
const std::string MISSING = "<missing>";
constexpr int SKIP = 77;  // a child that could not make its fault

struct Program {
    const char* name;
    std::string text;  // what it saves
    int (*run)();      // its loop, with the scripted user of this test
};

int editDemo() {
    headlessUse();
    headlessSetStallLimit(1);
    for (const std::string& key : {std::string("n"), std::string("e"), std::string("u"), ESC_KEY})
        headlessPushKey(key);
    int status = editDemoRun();
    screenClose();
    return status;
}

int fieldDemo() {
    headlessUse();
    headlessSetStallLimit(1);
    ScriptedUser user;
    user.close();
    return fieldDemoRun();
}

const Program PROGRAMS[] = {{"editdemo", "neu", editDemo}, {"fielddemo", "123", fieldDemo}};

std::string readFile(const fs::path& file) {
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return MISSING;
    std::string bytes;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<size_t>(n));
    close(fd);
    return bytes;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

std::set<std::string> names(const fs::path& directory) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(directory))
        out.insert(entry.path().filename().string());
    return out;
}

struct Outcome {
    bool exited;  // else killed by `signal`
    int status;
    int signal;
    std::string err;
};

// Runs the program in a child process in the current directory, after `fault` ran there (a
// nonzero result ends the child with it, SKIP when the fault cannot be made here); `after`
// checks in the child what only it can see, and a nonzero result replaces the exit status;
// `meanwhile` runs here while the child runs.
Outcome runInChild(const Program& program, const std::function<int()>& fault,
                   const std::function<int()>& after = nullptr,
                   const std::function<void()>& meanwhile = nullptr) {
    char errName[] = "/tmp/bevel-fault-err-XXXXXX";
    int errFd = mkstemp(errName);
    EXPECT_GE(errFd, 0);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        dup2(errFd, 2);
        int made = fault ? fault() : 0;
        if (made != 0) _exit(made);
        int status = program.run();
        std::fflush(nullptr);
        int seen = after ? after() : 0;
        _exit(seen != 0 ? seen : status);
    }
    close(errFd);
    if (meanwhile) meanwhile();
    const int status = waitForChild(child);
    Outcome outcome{WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                    WIFSIGNALED(status) ? WTERMSIG(status) : 0, readFile(errName)};
    unlink(errName);
    return outcome;
}

std::string failure(const Program& program, const std::string& reason) {
    return std::string(program.name) + ": cannot save " + FILE_NAME + ": " + reason + "\n";
}

// A user without rights of their own over the test's files.
int becomeNobody() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return SKIP;
    return 0;
}

class FileFaultTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    fs::path here() const { return scratch.path(); }
    fs::path file() const { return here() / FILE_NAME; }
};

// Faults the save cannot get past: the program says so, the old file (if any) is whole.
TEST_F(FileFaultTest, ASaveThatCannotBeDoneLeavesTheOldFileAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> setUp;  // in the parent, in the test's directory
        std::function<int()> fault;                  // in the child, before the program
        std::string reason;
        std::string left;  // FILE_NAME's bytes afterwards, or MISSING
    };
    const Case cases[] = {
        {"the directory is gone", nullptr,
         [] {
             if (mkdir("gone", 0700) != 0 || chdir("gone") != 0 || rmdir("../gone") != 0) return 3;
             return 0;
         },
         "No such file or directory", MISSING},
        {"the directory is read-only and so is the file",
         [](const fs::path& at) {
             writeFile(at / FILE_NAME, OLD_TEXT);
             chmod((at / FILE_NAME).c_str(), 0444);
             chmod(at.c_str(), 0555);
         },
         becomeNobody, "Permission denied", OLD_TEXT},
        {"the target is a directory",
         [](const fs::path& at) { fs::create_directory(at / FILE_NAME); }, nullptr,
         "Is a directory", MISSING},
        {"the target is /dev/full",
         [](const fs::path& at) { fs::create_symlink("/dev/full", at / FILE_NAME); }, nullptr,
         "No space left on device", ""},
        {"the target is a pipe no one reads",
         [](const fs::path& at) { ASSERT_EQ(mkfifo((at / FILE_NAME).c_str(), 0600), 0); }, nullptr,
         "No such device or address", ""},
    };
    for (const Program& program : PROGRAMS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ", " + c.name);
            fs::remove_all(file());
            if (c.setUp) c.setUp(here());
            Outcome outcome = runInChild(program, c.fault);
            chmod(here().c_str(), 0700);
            ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.signal;
            ASSERT_NE(outcome.status, SKIP) << "no user to run as";
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.err, failure(program, c.reason));
            if (fs::is_fifo(file()) || fs::is_directory(file()) || fs::is_symlink(file())) continue;
            EXPECT_EQ(readFile(file()), c.left);
            EXPECT_EQ(names(here()), c.left == MISSING ? std::set<std::string>{}
                                                       : std::set<std::string>{FILE_NAME})
                << "a temporary file was left";
        }
    }
}

// Links are followed: the file a link names gets the new text, and the link stays a link.
TEST_F(FileFaultTest, ASaveThroughALinkWritesTheFileItNames) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.name);
        for (const char* target : {"real.txt", "nowhere.txt"}) {  // an old file, and none yet
            fs::remove_all(here() / "real.txt");
            fs::remove_all(here() / "nowhere.txt");
            fs::remove(file());
            writeFile(here() / "real.txt", OLD_TEXT);
            fs::create_symlink(target, file());
            Outcome outcome = runInChild(program, nullptr);
            EXPECT_TRUE(outcome.exited && outcome.status == 0) << target << ": " << outcome.err;
            EXPECT_TRUE(fs::is_symlink(file())) << target;
            EXPECT_EQ(readFile(here() / target), program.text) << target;
            if (std::string(target) != "real.txt") {
                EXPECT_EQ(readFile(here() / "real.txt"), OLD_TEXT)
                    << "a file the link does not name";
            }
        }
    }
}

// A pipe someone reads gets the text; one no one reads fails above, after a short wait. The
// reader has its end before the program starts, so the save never waits for it, and it reads
// without waiting, until the program has closed the pipe or the time is up.
TEST_F(FileFaultTest, APipeWithAReaderGetsTheText) {
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.name);
        const int fd = open(file().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string got;
        bool closed = false;
        Outcome outcome = runInChild(program, nullptr, nullptr, [&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            char chunk[256];
            // no hang-up until a writer has come and gone
            while (!closed && std::chrono::steady_clock::now() < end) {
                struct pollfd ready = {fd, POLLIN, 0};
                if (poll(&ready, 1, 10) <= 0) continue;
                ssize_t n = read(fd, chunk, sizeof chunk);
                if (n > 0) got.append(chunk, static_cast<size_t>(n));
                closed = n == 0;
            }
        });
        close(fd);
        EXPECT_TRUE(closed) << "the program did not write the pipe and close it within 30 s";
        EXPECT_TRUE(outcome.exited && outcome.status == 0) << outcome.err;
        EXPECT_EQ(got, program.text);
    }
}

// A full disk, as a tmpfs of 64 KiB filled to the last block, mounted in a mount namespace of
// the child's own so nothing outlives it. Needs root's powers, which CI has.
TEST_F(FileFaultTest, AFullDiskLeavesTheOldFileAndSaysSo) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.name);
        Outcome outcome = runInChild(
            program,
            [dir = here()] {
                if (unshare(CLONE_NEWNS) != 0) return SKIP;
                if (mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0) return SKIP;
                if (mount("bevel-full", dir.c_str(), "tmpfs", 0, "size=64k") != 0) return SKIP;
                if (chdir(dir.c_str()) != 0) return 3;
                int fd = open(FILE_NAME.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0 || write(fd, OLD_TEXT.data(), OLD_TEXT.size()) !=
                                  static_cast<ssize_t>(OLD_TEXT.size()))
                    return 4;
                close(fd);
                fd = open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
                char block[4096] = {};
                while (write(fd, block, sizeof block) > 0) {
                }
                close(fd);
                return 0;
            },
            [] {  // the tmpfs is the child's alone: it looks at the files itself
                if (readFile(FILE_NAME) != OLD_TEXT) return 5;
                if (names(".") != std::set<std::string>{FILE_NAME, "filler"}) return 6;
                return 0;
            });
        if (outcome.exited && outcome.status == SKIP) {
            GTEST_SKIP()
                << "a tmpfs cannot be mounted here (needs root's CAP_SYS_ADMIN and a mount "
                   "namespace of its own)";
        }
        ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.signal;
        EXPECT_EQ(outcome.status, 1) << "5: the old file changed; 6: a temporary file was left";
        EXPECT_EQ(outcome.err, failure(program, "No space left on device"));
    }
}

// A save killed before its rename: the old file is whole and nothing is said (nothing can
// be); the temporary file it left is removed by the next save, which writes the text whole.
TEST_F(FileFaultTest, ASaveKilledHalfwayLeavesTheOldFileAndTheNextSaveCleansUp) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.name);
        fs::remove_all(file());
        writeFile(file(), OLD_TEXT);
        Outcome killed = runInChild(program, [] {
            // killed at the second byte of the new file: a write past the limit raises SIGXFSZ
            std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
            struct rlimit one = {1, 1};
            return setrlimit(RLIMIT_FSIZE, &one) == 0 ? 0 : 3;
        });
        ASSERT_FALSE(killed.exited) << "not killed: status " << killed.status << ", " << killed.err;
        EXPECT_EQ(killed.signal, SIGKILL);
        EXPECT_EQ(readFile(file()), OLD_TEXT);
        EXPECT_EQ(names(here()).size(), 2u) << "the temporary file is left";

        Outcome next = runInChild(program, nullptr);
        EXPECT_TRUE(next.exited && next.status == 0) << next.err;
        EXPECT_EQ(readFile(file()), program.text);
        EXPECT_EQ(names(here()), std::set<std::string>{FILE_NAME});
    }
}

}  // namespace
