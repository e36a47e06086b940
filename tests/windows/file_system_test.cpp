// The Windows build's files: the text buffer's loads and saves through Win32 calls with UTF-8
// names, and the faults a save meets on Windows: a read-only file, a folder, a file another
// program holds open, a folder that does not exist. For each fault the old file is whole, the
// reason is the system's, and no new file is left behind. A file of several names is written
// in place, so that every name shows the new text.
//
// The other program is this one, started again with --hold: it opens the file with the
// sharing asked for and keeps it open until its standard input closes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_file.h>

#include "kit/user.h"
#include "win32_text.h"

using namespace bevel;

namespace {

namespace fs = std::filesystem;

constexpr DWORD HOLD_SECONDS = 60;  // the holder ends by itself after this, whatever happens

fs::path utf8Path(const std::string& name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    ASSERT_TRUE(out << bytes) << file;
}

std::set<std::string> names(const fs::path& directory) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::u8string name = entry.path().filename().u8string();
        out.insert(std::string(name.begin(), name.end()));
    }
    return out;
}

std::vector<std::string> linesOf(const TextBuffer* buffer) {
    std::vector<std::string> lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

std::string reasonOf(DWORD code) { return win32ErrorText(code); }

// Another process that holds a file open with the given sharing until it is let go.
class Holder {
public:
    Holder(const fs::path& file, DWORD share) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --hold " + std::to_wstring(share) +
                               L" \"" + file.wstring() + L"\"";
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        if (!CreatePipe(&childIn, &input_, &inherit, 0) ||
            !CreatePipe(&output_, &childOut, &inherit, 0)) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start = {};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = childIn;
        start.hStdOutput = childOut;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                            &start, &process)) {
            ADD_FAILURE() << "cannot start the holder: " << reasonOf(GetLastError());
        } else {
            process_ = process.hProcess;
            id_ = process.dwProcessId;
            CloseHandle(process.hThread);
        }
        CloseHandle(childIn);
        CloseHandle(childOut);
        // it says "held" once the file is open, or why not
        std::string said;
        const DWORD end = GetTickCount() + 20000;
        while (process_ && said.find('\n') == std::string::npos && GetTickCount() < end) {
            DWORD available = 0;
            if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) break;
            if (available == 0) {
                Sleep(5);
                continue;
            }
            char chunk[256];
            DWORD got = 0;
            if (!ReadFile(output_, chunk, std::min<DWORD>(available, sizeof chunk), &got, nullptr))
                break;
            said.append(chunk, got);
        }
        held_ = said == "held\n";
        if (!held_) ADD_FAILURE() << "the holder said \"" << said << "\"";
    }
    ~Holder() {
        if (input_) CloseHandle(input_);  // its standard input ends: it lets go and ends
        if (process_ && WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0) {
            TerminateProcess(process_, 1);
            ADD_FAILURE() << "the holder did not end";
        }
        if (process_) CloseHandle(process_);
        if (output_) CloseHandle(output_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool held() const { return held_; }
    DWORD id() const { return id_; }

private:
    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    DWORD id_ = 0;
    bool held_ = false;
};

// The holder's side: opens the file, says so, and waits for its standard input to end.
int hold(DWORD share, const wchar_t* file) {
    HANDLE handle = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // straight to the pipe: the C library's text mode would make the line end CR LF
    std::string said = handle == INVALID_HANDLE_VALUE
                           ? "cannot open: " + reasonOf(GetLastError()) + "\n"
                           : "held\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), said.data(), static_cast<DWORD>(said.size()),
              &written, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 1;
    char byte;
    DWORD got = 0;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const DWORD end = GetTickCount() + HOLD_SECONDS * 1000;
    while (GetTickCount() < end) {
        DWORD available = 0;
        if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) break;  // closed
        if (available > 0 && !ReadFile(in, &byte, 1, &got, nullptr)) break;
        Sleep(5);
    }
    CloseHandle(handle);
    return 0;
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { textBufferInit(&buffer); }
    void TearDown() override { textBufferDestroy(&buffer); }

    void setText(const std::string& text) { textBufferSetText(&buffer, text, "\r\n"); }

    ScratchDirectory directory;
    TextBuffer buffer;
};

// Every byte but the separator's and the tab (which a load expands), in files whose names
// need UTF-16 on the system's side: written new, then replaced, then loaded back.
TEST_F(FileSystemTest, EveryByteAndAnyNameSurviveASaveAReplaceAndALoad) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\t') bytes += static_cast<char>(b);
    const char* const fileNames[] = {"plain.txt",
                                     "Gr\xC3\xBC\xC3\x9F"
                                     "e \xE2\x82\xAC.txt",
                                     "\xE6\x97\xA5\xE6\x9C\xAC.txt", "face \xF0\x9F\x98\x80.txt"};
    for (const char* name : fileNames) {
        SCOPED_TRACE(name);
        textBufferSetText(&buffer, bytes + "\nsecond", "\n");
        std::string reason = "left over";
        ASSERT_TRUE(textBufferSaveFile(&buffer, name, "\n", &reason)) << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(readBytes(utf8Path(name)), bytes + "\nsecond");

        textBufferSetText(&buffer, "new\nlines\n", "\n");
        ASSERT_TRUE(textBufferSaveFile(&buffer, name, "\r\n", &reason)) << reason;
        EXPECT_EQ(readBytes(utf8Path(name)), "new\r\nlines\r\n");

        writeBytes(utf8Path(name), bytes + "\r\nlast");
        TextBuffer loaded;
        textBufferInit(&loaded);
        ASSERT_TRUE(textBufferLoadFile(&loaded, name, "\r\n", &reason)) << reason;
        EXPECT_EQ(linesOf(&loaded), (std::vector<std::string>{bytes, "last"}));
        textBufferDestroy(&loaded);
        EXPECT_TRUE(fs::remove(utf8Path(name)));
        EXPECT_TRUE(names(directory.path()).empty()) << "a new file left behind";
    }
}

// Several pieces of the load and chunks of the save, with a separator split between two.
TEST_F(FileSystemTest, ABigTextSavesAndLoadsAsItWas) {
    std::string text;
    for (int i = 0; text.size() < 3'000'000; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += "end";
    setText(text);
    std::string reason;
    ASSERT_TRUE(textBufferSaveFile(&buffer, "big.txt", "\r\n", &reason)) << reason;
    EXPECT_TRUE(readBytes("big.txt") == text);
    TextBuffer loaded;
    textBufferInit(&loaded);
    ASSERT_TRUE(textBufferLoadFile(&loaded, "big.txt", "\r\n", &reason)) << reason;
    EXPECT_TRUE(linesOf(&loaded) == linesOf(&buffer));
    textBufferDestroy(&loaded);
}

// What the old file had stays, whole, and the reason is what the system says.
TEST_F(FileSystemTest, ASaveThatCannotBeDoneLeavesTheOldFileAndSaysWhy) {
    const std::string OLD = "old\r\ntext";
    struct Case {
        const char* what;
        std::string target;
        std::function<void()> fault;  // also makes the target
        std::string reason;
        DWORD holdSharing;  // another program holds the target open so; ~0 for none
    };
    const Case cases[] = {
        {"a read-only file", "readonly.txt",
         [&] {
             writeBytes("readonly.txt", OLD);
             SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
         },
         reasonOf(ERROR_ACCESS_DENIED), ~DWORD(0)},
        {"a folder", "folder", [] { fs::create_directory("folder"); }, std::strerror(EISDIR),
         ~DWORD(0)},
        {"a file another program holds open, sharing nothing", "locked.txt",
         [&] { writeBytes("locked.txt", OLD); }, reasonOf(ERROR_SHARING_VIOLATION), 0},
        {"a file another program holds open, sharing all but its removal", "open.txt",
         [&] { writeBytes("open.txt", OLD); }, reasonOf(ERROR_SHARING_VIOLATION),
         FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"a folder that does not exist", "nowhere/file.txt", [] {}, reasonOf(ERROR_PATH_NOT_FOUND),
         ~DWORD(0)},
    };
    setText("new text");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fault();
        const std::set<std::string> before = names(directory.path());
        const bool isFolder = fs::is_directory(c.target);
        {
            std::unique_ptr<Holder> holder;
            if (c.holdSharing != ~DWORD(0)) {
                holder = std::make_unique<Holder>(directory.path() / c.target, c.holdSharing);
                ASSERT_TRUE(holder->held());
            }
            std::string reason;
            EXPECT_FALSE(textBufferSaveFile(&buffer, c.target, "\r\n", &reason));
            EXPECT_EQ(reason, c.reason);
        }
        if (!isFolder && fs::exists(c.target)) {
            EXPECT_EQ(readBytes(c.target), OLD);
        }
        EXPECT_EQ(names(directory.path()), before) << "a new file left behind";
    }
    EXPECT_TRUE(fs::is_empty("folder"));
    SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_NORMAL);  // so the scratch folder goes
}

TEST_F(FileSystemTest, ALoadThatCannotReadLeavesTheBufferAndSaysWhy) {
    setText("kept");
    fs::create_directory("folder");
    writeBytes("locked.txt", "locked");
    Holder holder(directory.path() / "locked.txt", 0);
    ASSERT_TRUE(holder.held());
    struct Case {
        const char* name;
        bool loads;
        std::string reason;
    };
    const Case cases[] = {
        {"folder", false, std::strerror(EISDIR)},
        {"locked.txt", false, reasonOf(ERROR_SHARING_VIOLATION)},
        {"missing.txt", true, ""},  // nothing to load is no failure, and loads nothing
        {"nowhere/missing.txt", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason = "left over";
        EXPECT_EQ(textBufferLoadFile(&buffer, c.name, "\r\n", &reason), c.loads);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(linesOf(&buffer), std::vector<std::string>{"kept"});
    }
}

// A save killed between writing its new file and the replace leaves that file; the next save
// of the same target removes it, unless its process still runs.
TEST_F(FileSystemTest, TheNextSaveRemovesTheNewFileOfAKilledSave) {
    writeBytes("doc.txt", "old");
    // a process that has ended: its id names no process now
    DWORD ended = 0;
    {
        writeBytes("other.txt", "x");
        Holder finished(directory.path() / "other.txt", FILE_SHARE_READ);
        ended = finished.id();
    }
    Holder running(directory.path() / "other.txt", FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(running.held());
    const std::string killed = ".doc.txt." + std::to_string(ended) + ".3.tmp";
    const std::string alive = ".doc.txt." + std::to_string(running.id()) + ".1.tmp";
    const std::string others[] = {".doc.txt.x.1.tmp",
                                  ".other.txt." + std::to_string(ended) + ".1.tmp",
                                  ".doc.txt." + std::to_string(ended) + ".tmp"};
    writeBytes(killed, "half");
    writeBytes(alive, "being written");
    for (const std::string& other : others) writeBytes(other, "not a save's");

    setText("new");
    std::string reason;
    ASSERT_TRUE(textBufferSaveFile(&buffer, "doc.txt", "\r\n", &reason)) << reason;
    EXPECT_EQ(readBytes("doc.txt"), "new");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(alive));
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(other)) << other;
}

// A file with two names (a hard link) is written in place: both names show each new text,
// longer and shorter than the old, through the plain save and the exact one; the file stays
// one file, and neither the new file of a save nor the safe copy of the old bytes is left.
TEST_F(FileSystemTest, EveryNameOfAHardLinkedFileShowsTheNewText) {
    writeBytes("doc.txt", "old\r\ntext\r\n");
    ASSERT_TRUE(CreateHardLinkW(L"other.txt", L"doc.txt", nullptr)) << reasonOf(GetLastError());
    const std::string texts[] = {"a longer text than the old one\r\nin two lines", "short"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        setText(text);
        std::string reason;
        ASSERT_TRUE(textBufferSaveFile(&buffer, "doc.txt", "\r\n", &reason)) << reason;
        EXPECT_EQ(readBytes("doc.txt"), text);
        EXPECT_EQ(readBytes("other.txt"), text) << "the other name";
    }
    TextFileFormat format;
    format.lineEnd = LINE_END_CR;
    format.finalLineEnd = 1;
    format.encoding = TEXT_ENCODING_BYTES;
    textBufferSetText(&buffer, "exact\nsave", "\n");
    std::string reason;
    ASSERT_TRUE(textFileSave(&buffer, "other.txt", format, &reason)) << reason;
    EXPECT_EQ(readBytes("other.txt"), "exact\rsave\r");
    EXPECT_EQ(readBytes("doc.txt"), "exact\rsave\r") << "saved through the other name";
    EXPECT_EQ(names(directory.path()), (std::set<std::string>{"doc.txt", "other.txt"}));
    HANDLE file = CreateFileW(L"doc.txt", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION about;
    ASSERT_TRUE(GetFileInformationByHandle(file, &about));
    CloseHandle(file);
    EXPECT_EQ(about.nNumberOfLinks, 2u) << "still one file of two names";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) {
        int wideCount = 0;
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
        if (!wide || wideCount != 4) return 2;
        return hold(static_cast<DWORD>(std::wcstoul(wide[2], nullptr, 10)), wide[3]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
