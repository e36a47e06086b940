// The system's files as the text layer needs them: reading a file in pieces, saving one so that
// a failure leaves it as it was, the program's own files (a recovery file), and the signals that
// ask a program to end. Everything that knows the operating system is behind these functions,
// one implementation a system: file_system_posix.cpp, file_system_win32.cpp. The splitting, the
// formats and the encodings above them (text_file.cpp, text_recovery.cpp) are the same
// everywhere. Names are UTF-8 on this side; a failure comes back with the reason in words (the
// system's own, or strerror's for the few of the layer's own: fileErrorText).
//
//   Reasons     fileErrorText, FILE_NOT_REGULAR
//   Reading     FileReadMode, FileReader, fileReaderOpen, fileReaderSize, fileReaderRead,
//               fileReaderClose
//   Saving      FileOutput, fileOutputPut, fileSave
//   Own files   fileReplace, fileReplaceStart, fileReplaceFinish, fileReplaceCancel,
//               fileReplaceNow, fileRemove, fileModifiedAt, fileMakeFolders, fileAbsolute,
//               fileStateFolder, fileProcessId
//   Signals     fileCatchEndSignals, fileReleaseEndSignals, fileHoldEndSignals, fileEndBySignal
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace bevel {

constexpr int FILE_NOT_REGULAR = -1;  // a reason of our own: no regular file

std::string fileErrorText(int error);  // an errno value's strerror text, or ours

// --- Reading --------------------------------------------------------------------------------

enum FileReadMode : int32_t {
    // Any file that can be read, to its end: a pipe once a process writes to it (one that
    // none opens within TEXT_PIPE_WAIT_MS fails with "No such device or address"), a device,
    // a regular file.
    FILE_READ_STREAM = 0,
    FILE_READ_REGULAR = 1,  // regular files only; anything else fails, "Not a regular file"
};

struct FileReader;  // a file open for reading

// Opens the file without waiting (a pipe with no writer cannot hold it up). No file of that
// name: null and *missing true. Null with the reason when it cannot be read (a directory:
// "Is a directory").
FileReader* fileReaderOpen(const std::string& fileName, int32_t mode, bool* missing,
                           std::string* reason);
int64_t fileReaderSize(const FileReader* reader);  // a regular file's size when opened, else 0
// Reads up to size bytes: how many, 0 at the end, -1 with the reason.
int64_t fileReaderRead(FileReader* reader, char* data, size_t size, std::string* reason);
void fileReaderClose(FileReader* reader);  // null is fine

// --- Saving ---------------------------------------------------------------------------------

struct FileOutput;  // where a save's bytes go, gathered into large writes

// Appends bytes to the file being written; false once a write failed.
bool fileOutputPut(FileOutput* output, const char* bytes, size_t size);

// Saves the bytes `produce` puts out as textBufferSaveFile tells (text_buffer.h): through a
// new file put in the target's place, or in place where a new file could not be all the old
// one was, and in place for devices and pipes. True when the file holds them; false with the
// reason, the file as it was. A produce that returns false without a failed write ran out of
// memory.
bool fileSave(const std::string& fileName, const std::function<bool(FileOutput*)>& produce,
              std::string* reason);

// --- The program's own files (a recovery file) ----------------------------------------------

// Writes what produce puts out into `temporary` (made or emptied, readable by its owner only),
// flushed, then put in place of `path`: false with the reason, `path` as it was.
bool fileReplace(const std::string& path, const std::string& temporary,
                 const std::function<bool(FileOutput*)>& produce, std::string* reason);
// The same in steps: the bytes put into the output between start and finish.
FileOutput* fileReplaceStart(const std::string& temporary, std::string* reason);
bool fileReplaceFinish(FileOutput* output, const std::string& path, const std::string& temporary,
                       std::string* reason);
void fileReplaceCancel(FileOutput* output, const std::string& temporary);  // null is fine
// The same for bytes in memory, safe in a signal handler: no allocation, only system calls
// (on POSIX). 0 when done.
int fileReplaceNow(const char* path, const char* temporary, const char* bytes, size_t size);
bool fileRemove(const std::string& path);                        // whether it is gone
bool fileModifiedAt(const std::string& path, int64_t* seconds);  // whether it exists; its time
// Each missing folder of path, readable by its owner only; false with the reason.
bool fileMakeFolders(const std::string& path, std::string* reason);
// The name from the root, the folders' links resolved (the file itself need not exist).
std::string fileAbsolute(const std::string& fileName);
// Where a program keeps what it needs between its runs: $XDG_STATE_HOME, else ~/.local/state
// (POSIX); %LOCALAPPDATA% (Windows).
std::string fileStateFolder();
int64_t fileProcessId();

// --- The signals that ask a program to end --------------------------------------------------

// From now on SIGTERM, SIGINT and SIGHUP (where the system has it) call handler, each held
// while a handler runs; false when one could not be caught. fileReleaseEndSignals puts back
// what was there before.
bool fileCatchEndSignals(void (*handler)(int));
void fileReleaseEndSignals();
void fileHoldEndSignals(bool hold);  // held back in this thread while hold, delivered after
// Ends the program as the signal would have had nothing caught it; safe in a handler.
[[noreturn]] void fileEndBySignal(int signal);

}  // namespace bevel
