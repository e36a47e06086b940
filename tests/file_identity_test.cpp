// A save keeps a file the file it was: every name of a hard-linked file shows the new text, a
// file whose folder may not be changed but which may be written is written, and the owner,
// the mode and the extended attributes stay, whether the save replaced the file by a new one
// or wrote it in place after a safe copy; a failure while writing in place puts the old bytes
// back. Both saves are held to it: the plain one and the exact one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_file.h>
#include "kit/user.h"

using namespace bevel;

namespace {

namespace fs = std::filesystem;

constexpr int SKIP = 77;  // a child that could not make its setting

std::string readBack(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void write(const fs::path& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}
std::set<std::string> names(const fs::path& directory) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(directory))
        out.insert(entry.path().filename().string());
    return out;
}
struct stat about(const fs::path& name) {
    struct stat info {};
    stat(name.c_str(), &info);
    return info;
}

// The two saves, each writing the lines "new", "text" (CR LF between, and after, for the exact
// one); the reason of a failure in *reason.
struct Saver {
    const char* name;
    std::string bytes;  // what it writes
    bool (*save)(const std::string& file, const std::string& lines, std::string* reason);
};

bool plainSave(const std::string& file, const std::string& text, std::string* reason) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferSetText(&buffer, text, "\r\n");
    const bool saved = textBufferSaveFile(&buffer, file, "\r\n", reason);
    textBufferDestroy(&buffer);
    return saved;
}
bool exactSave(const std::string& file, const std::string& text, std::string* reason) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferSetText(&buffer, text, "\r\n");
    TextFileFormat format;
    format.lineEnd = LINE_END_CRLF;
    const bool saved = textFileSave(&buffer, file, format, reason);
    textBufferDestroy(&buffer);
    return saved;
}

const Saver SAVERS[] = {{"plain save", "new\r\ntext", plainSave},
                        {"exact save", "new\r\ntext", exactSave}};

// Runs body in a child process and returns its exit status (SKIP: it could not be set up);
// the child is given 60 s.
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// A user with no rights of their own over the test's files.
bool becomeNobody() { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

class FileIdentityTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    fs::path here() const { return scratch.path(); }
};

TEST_F(FileIdentityTest, EveryNameOfAHardLinkedFileShowsTheNewText) {
    for (const Saver& saver : SAVERS) {
        SCOPED_TRACE(saver.name);
        fs::remove_all(here() / "d");
        fs::create_directories(here() / "d" / "elsewhere");
        const fs::path a = here() / "d" / "a.txt", b = here() / "d" / "elsewhere" / "b.txt";
        write(a, "old text that is longer than the new one");
        ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
        chmod(a.c_str(), 0640);
        const ino_t inode = about(a).st_ino;
        std::string reason = "-";
        ASSERT_TRUE(saver.save(a.string(), "new\r\ntext", &reason)) << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(readBack(a), saver.bytes);
        EXPECT_EQ(readBack(b), saver.bytes) << "the other name";
        EXPECT_EQ(about(a).st_ino, inode) << "the same file";
        EXPECT_EQ(about(a).st_nlink, 2u);
        EXPECT_EQ(about(a).st_mode & 07777, 0640u);
        EXPECT_EQ(names(here() / "d"), (std::set<std::string>{"a.txt", "elsewhere"}))
            << "the safe copy is gone";
    }
}

// A folder the user may not change, with a file the user may write: written in place, its safe
// copy in $TMPDIR and gone afterwards. The user is nobody, in a child process.
TEST_F(FileIdentityTest, AFileInAFolderThatMayNotBeChangedIsWrittenInPlace) {
    for (const Saver& saver : SAVERS) {
        SCOPED_TRACE(saver.name);
        fs::remove_all(here() / "locked");
        fs::remove_all(here() / "tmp");
        fs::create_directories(here() / "locked");
        fs::create_directories(here() / "tmp");
        const fs::path file = here() / "locked" / "f.txt";
        write(file, "old");
        chmod(file.c_str(), 0666);
        chmod((here() / "locked").c_str(), 0555);
        chmod((here() / "tmp").c_str(), 0777);
        chmod(here().c_str(), 0755);
        const std::string tmp = (here() / "tmp").string();
        const int status = inChild([&] {
            if (!becomeNobody()) return SKIP;
            setenv("TMPDIR", tmp.c_str(), 1);
            std::string reason;
            if (!saver.save(file.string(), "new\r\ntext", &reason)) {
                std::fprintf(stderr, "%s\n", reason.c_str());
                return 1;
            }
            return 0;
        });
        chmod((here() / "locked").c_str(), 0755);
        ASSERT_NE(status, SKIP) << "no user to run as";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readBack(file), saver.bytes);
        EXPECT_EQ(names(here() / "locked"), std::set<std::string>{"f.txt"});
        EXPECT_TRUE(names(here() / "tmp").empty()) << "the safe copy is gone";
    }
}

// The owner, the group and the mode stay: replaced by a new file where it can be all the old
// one was (here as root), written in place where a new file could not belong to them (here as
// nobody, saving root's file).
TEST_F(FileIdentityTest, OwnerAndModeStayEitherWay) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a file to another user";
    for (const Saver& saver : SAVERS) {
        SCOPED_TRACE(saver.name);
        const fs::path theirs = here() / "theirs.txt";
        write(theirs, "old");
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        chmod(theirs.c_str(), 0604);
        std::string reason;
        ASSERT_TRUE(saver.save(theirs.string(), "new\r\ntext", &reason)) << reason;
        EXPECT_EQ(readBack(theirs), saver.bytes);
        EXPECT_EQ(about(theirs).st_uid, 65534u);
        EXPECT_EQ(about(theirs).st_gid, 65534u);
        EXPECT_EQ(about(theirs).st_mode & 07777, 0604u);

        const fs::path roots = here() / "roots.txt";
        write(roots, "old");
        chmod(roots.c_str(), 0666);
        chmod(here().c_str(), 0777);
        const ino_t inode = about(roots).st_ino;
        const int status = inChild([&] {
            if (!becomeNobody()) return SKIP;
            std::string why;
            return saver.save(roots.string(), "new\r\ntext", &why) ? 0 : 1;
        });
        chmod(here().c_str(), 0700);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readBack(roots), saver.bytes);
        EXPECT_EQ(about(roots).st_uid, 0u) << "still root's";
        EXPECT_EQ(about(roots).st_ino, inode) << "written in place";
        EXPECT_EQ(about(roots).st_mode & 07777, 0666u);
        fs::remove(theirs);
        fs::remove(roots);
        EXPECT_TRUE(names(here()).empty()) << "nothing left behind";
    }
}

TEST_F(FileIdentityTest, ExtendedAttributesStay) {
    for (const Saver& saver : SAVERS) {
        SCOPED_TRACE(saver.name);
        const fs::path file = here() / "tagged.txt";
        write(file, "old");
        const std::string tag = "kept";
        if (setxattr(file.c_str(), "user.bevel", tag.data(), tag.size(), 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system";
        std::string reason;
        ASSERT_TRUE(saver.save(file.string(), "new\r\ntext", &reason)) << reason;
        EXPECT_EQ(readBack(file), saver.bytes);
        char value[16] = {};
        EXPECT_EQ(getxattr(file.c_str(), "user.bevel", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), tag);
        fs::remove(file);
    }
}

// A write in place that fails midway (the file may grow no further than 64 bytes) puts the
// old bytes back, for every name, and says why.
TEST_F(FileIdentityTest, AWriteInPlaceThatFailsPutsTheOldBytesBack) {
    const std::string old = "the old text, which every name shows";
    const std::string longer(4000, 'x');
    for (const Saver& saver : SAVERS) {
        SCOPED_TRACE(saver.name);
        const fs::path a = here() / "a.txt", b = here() / "b.txt";
        fs::remove(a);
        fs::remove(b);
        write(a, old);
        ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
        char errName[] = "/tmp/bevel-identity-err-XXXXXX";
        const int errFd = mkstemp(errName);
        ASSERT_GE(errFd, 0);
        const int status = inChild([&] {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            const struct rlimit limit = {64, 64};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return SKIP;
            std::string reason;
            if (saver.save(a.string(), longer, &reason)) return 0;
            (void)!::write(errFd, reason.data(), reason.size());
            return 1;
        });
        close(errFd);
        const std::string reason = readBack(errName);
        unlink(errName);
        ASSERT_NE(status, SKIP);
        EXPECT_EQ(status, 1) << "the save failed";
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(readBack(a), old);
        EXPECT_EQ(readBack(b), old);
        EXPECT_EQ(names(here()), (std::set<std::string>{"a.txt", "b.txt"}))
            << "the safe copy is gone once the old bytes are back";
    }
}

}  // namespace
