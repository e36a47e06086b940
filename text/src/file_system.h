// The system's files as the text buffer's loads and saves need them, on systems without the
// POSIX calls of text_file.cpp: Windows (file_system_win32.cpp). Names are UTF-8 on this side;
// every failure comes back as false with the reason in words.
//
// The safe save keeps the same promise as on POSIX: the target is the old file, whole, or the
// new one, complete. The bytes go into a new file beside the target, which is flushed to the
// disk and only then put in the target's place in one step.
//
//   Reading     SystemFile, systemOpenForReading, systemRead, systemClose
//   Saving      SafeSave, safeSaveBegin, safeSaveWrite, safeSaveCommit, safeSaveAbandon
#pragma once

#include <cstddef>
#include <string>

namespace bevel {

// --- Reading --------------------------------------------------------------------------------

struct SystemFile {
    void* handle = nullptr;  // the system's, while open
};

// Opens a file to read it from the start. A name under which nothing exists is no failure:
// true with *missing set and nothing opened. A folder fails.
bool systemOpenForReading(const std::string& name, SystemFile* file, bool* missing,
                          std::string* reason);
// Reads up to size bytes into data; *got is 0 at the end.
bool systemRead(SystemFile* file, char* data, size_t size, size_t* got, std::string* reason);
void systemClose(SystemFile* file);  // a file not open is fine

// --- Saving ---------------------------------------------------------------------------------

struct SafeSave {
    void* handle = nullptr;  // what is being written: the new file, or a device in place
    std::wstring target;     // the file to replace, links followed
    std::wstring temporary;  // the new file beside it; empty when writing in place
    bool targetExists = false;
};

// Starts a save to name. A folder, a file that may not be written (read-only, or held open
// by a program that lets no one else write it) and a folder that takes no new file fail
// here, before anything changed. Removes what saves killed before they were done left behind.
bool safeSaveBegin(const std::string& name, SafeSave* save, std::string* reason);
bool safeSaveWrite(SafeSave* save, const char* data, size_t size, std::string* reason);
// Flushes the new file to the disk and puts it in the target's place. On failure the target
// is as it was and the new file is gone.
bool safeSaveCommit(SafeSave* save, std::string* reason);
void safeSaveAbandon(SafeSave* save);  // after a failure: the new file is removed

}  // namespace bevel
