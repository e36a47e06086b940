// The file services the text files stand on: reading a file in pieces, and saving one so that
// a failure leaves it as it was. Everything that knows the operating system is behind these
// few functions, one implementation a system (file_posix.cpp); the splitting, the formats and
// the encodings above them (text_file.cpp) are the same everywhere.
//
// Errors are errno values (0: none) and FILE_NOT_REGULAR; fileErrorText gives the reason a
// caller reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace bevel {

constexpr int FILE_NOT_REGULAR = -1;  // an error of our own: no regular file

std::string fileErrorText(int error);  // strerror's text, or ours

// --- Reading --------------------------------------------------------------------------------

enum FileReadMode : int32_t {
    // Any file that can be read, to its end: a pipe once a process writes to it (one that
    // none opens within TEXT_PIPE_WAIT_MS fails with ENXIO), a device, a regular file.
    FILE_READ_STREAM = 0,
    FILE_READ_REGULAR = 1,  // regular files only; anything else fails with FILE_NOT_REGULAR
};

struct FileReader;  // a file open for reading

// Opens the file without waiting (a pipe with no writer cannot hold it up). No file of that
// name: null, *missing true, *error 0. Null with *error when it cannot be read (a directory is
// EISDIR).
FileReader* fileReaderOpen(const std::string& fileName, int32_t mode, int* error, bool* missing);
int64_t fileReaderSize(const FileReader* reader);  // a regular file's size when opened, else 0
// Reads up to size bytes: how many, 0 at the end, -1 with *error.
int64_t fileReaderRead(FileReader* reader, char* data, size_t size, int* error);
void fileReaderClose(FileReader* reader);  // null is fine

// --- Saving ---------------------------------------------------------------------------------

struct FileOutput;  // where a save's bytes go, gathered into large writes

// Appends bytes to the file being saved; false once a write failed (the save then fails).
bool fileOutputPut(FileOutput* output, const char* bytes, size_t size);

// Saves the bytes `produce` puts out (it returns false to stop, the save failing with ENOMEM)
// as textBufferSaveFile tells (text_buffer.h): through a new file renamed over the target, or
// in place for devices and pipes. 0 when the file holds them, else the error.
int fileSave(const std::string& fileName, const std::function<bool(FileOutput*)>& produce);

// --- Files of the program's own (a recovery file) ----------------------------------------

// Writes what produce puts out into `temporary` (made or emptied, readable by its owner only),
// flushed, then renamed over `path`: 0 or the error, `path` as it was on failure.
int fileReplace(const std::string& path, const std::string& temporary,
                const std::function<bool(FileOutput*)>& produce);
// The same in steps: the bytes put into the output between start and finish; finish flushes
// and renames (0 or the error), cancel removes what was written.
FileOutput* fileReplaceStart(const std::string& temporary, int* error);
int fileReplaceFinish(FileOutput* output, const std::string& path, const std::string& temporary);
void fileReplaceCancel(FileOutput* output, const std::string& temporary);
// The same for bytes in memory, safe in a signal handler: no allocation, only system calls.
int fileReplaceNow(const char* path, const char* temporary, const char* bytes, size_t size);
int fileRemove(const std::string& path);                         // 0, or the error
bool fileModifiedAt(const std::string& path, int64_t* seconds);  // whether it exists; its time
int fileMakeFolders(
    const std::string& path);  // each missing folder of path, owner only; 0 or error
std::string fileAbsolute(const std::string& fileName);  // from the root, links in folders resolved
std::string
fileStateFolder();  // where a program keeps its state: $XDG_STATE_HOME or ~/.local/state
int64_t fileProcessId();

// --- Signals that ask the program to end -------------------------------------------------

// The signals a program is asked to end by: terminate, interrupt, hang-up.
extern const int END_SIGNALS[3];
// From now on each of them calls handler (with that signal held while it runs); false when one
// could not be caught. fileReleaseEndSignals puts back what was there before.
bool fileCatchEndSignals(void (*handler)(int));
void fileReleaseEndSignals();
void fileHoldEndSignals(bool hold);  // held back in this thread while hold, delivered after
// Ends the program as the signal would have had nothing caught it; safe in a handler.
[[noreturn]] void fileEndBySignal(int signal);

}  // namespace bevel
