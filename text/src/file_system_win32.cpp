// The system's files on Windows (see file_system.h): UTF-8 names as UTF-16 towards the system,
// the reasons in the system's words (FormatMessage).
//
// A save writes ".<name>.<process>.<count>.tmp" beside the target, flushes it
// (FlushFileBuffers) and then puts it in the target's place in one step: ReplaceFileW over
// a file that exists, which keeps the old file's attributes and permissions, or MoveFileExW
// where the target is new. A file with other names (hard links), or one in a folder that lets
// no file be added although the file may be written, is written in place instead, after a
// safe copy of its bytes named the same with ".orig", flushed: the new bytes over the old, cut
// to their length and flushed, then the copy goes; a failure puts the old bytes back from it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include <bevel/text/text_buffer.h>
#include "file_system.h"
#include "win32_text.h"

namespace bevel {

// The steps the interface is made of: a file open for reading, and a safe save under way.
struct SystemFile {
    void* handle = nullptr;  // the system's, while open
};

struct SafeSave {
    void* handle = nullptr;  // what is being written: the new file, or a device in place
    std::wstring target;     // the file to replace, links followed
    std::wstring temporary;  // the new file beside it; empty when writing in place
    std::wstring original;   // writing a file in place: the safe copy of its old bytes
    bool targetExists = false;
};

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD LARGEST_WRITE = DWORD(1) << 30;

bool fail(std::string* reason, const std::string& why) {
    if (reason) *reason = why;
    return false;
}

bool failWithSystem(std::string* reason, DWORD code) { return fail(reason, win32ErrorText(code)); }

bool succeed(std::string* reason) {
    if (reason) reason->clear();
    return true;
}

bool wideName(const std::string& name, std::wstring* wide, std::string* reason) {
    if (name.empty()) return failWithSystem(reason, ERROR_PATH_NOT_FOUND);
    if (!win32Wide(name, wide)) return fail(reason, "the file name is not UTF-8");
    return true;
}

bool isMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// The folder part of a path, with its last separator ("" for a bare name).
std::wstring folderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);  // "C:name"
    return L"";
}

// The full path of a name: the replace step takes no other (Wine's, at least).
std::wstring fullPath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

// The file a symbolic link (or junction) names, so a save replaces that file and the link
// stays a link; any other name is its own target.
std::wstring followLinks(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE file = CreateFileW(path.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;  // a link to nothing: the save replaces it
    std::wstring target(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD length =
            GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
        if (length == 0) {
            target = path;
            break;
        }
        if (length < target.size()) {
            target.resize(length);
            break;
        }
        target.assign(length + 1, L'\0');  // the size it needs, with its zero
    }
    CloseHandle(file);
    return target;
}

// The naming of a save's new file: "." + the target's name (cut to 200 units, so the whole
// stays within a name's limit) + "." + the process's id + "." + a count + ".tmp".
std::wstring temporaryPrefix(const std::wstring& target) {
    std::wstring folder = folderOf(target);
    std::wstring base = target.substr(folder.size());
    if (base.size() > 200) base.resize(200);
    return folder + L"." + base + L".";
}

// The process id in a name "<prefix><digits>.<digits>.tmp", 0 for any other name.
DWORD temporaryOwner(const std::wstring& name, const std::wstring& prefix) {
    const std::wstring suffix = L".tmp";
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    std::wstring middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    size_t dot = middle.find(L'.');
    if (dot == 0 || dot == std::wstring::npos || dot + 1 == middle.size()) return 0;
    uint64_t id = 0;
    for (size_t i = 0; i < middle.size(); ++i) {
        if (i == dot) continue;
        if (middle[i] < L'0' || middle[i] > L'9') return 0;
        if (i < dot && (id = id * 10 + (middle[i] - L'0')) > 0xFFFFFFFFu) return 0;
    }
    return static_cast<DWORD>(id);
}

// Removes the new files that saves of this target left when their process ended before
// the replace (a killed save): no one else would. A file whose process still runs stays.
void removeStaleTemporaries(const std::wstring& target) {
    const std::wstring prefix = temporaryPrefix(target);
    const std::wstring folder = folderOf(target);
    const std::wstring namePrefix = prefix.substr(folder.size());
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((prefix + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const DWORD self = GetCurrentProcessId();
    do {
        DWORD owner = temporaryOwner(found.cFileName, namePrefix);
        if (owner == 0 || owner == self) continue;
        // no process of that id, or one that has ended (the system may keep its record a while)
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, owner);
        bool ended = process ? WaitForSingleObject(process, 0) == WAIT_OBJECT_0
                             : GetLastError() == ERROR_INVALID_PARAMETER;
        if (process) CloseHandle(process);
        if (ended) DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A new, empty file beside the target (or in `folder`, ending in a separator) under a name
// no one else uses, ending in suffix.
HANDLE createTemporary(const std::wstring& target, std::wstring* name,
                       const wchar_t* suffix = L".tmp", const std::wstring& folder = L"") {
    static unsigned counter = 0;
    std::wstring prefix = temporaryPrefix(target);
    if (!folder.empty()) prefix = folder + prefix.substr(folderOf(target).size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = prefix + std::to_wstring(GetCurrentProcessId()) + L"." +
                std::to_wstring(++counter) + suffix;
        HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

void closeHandle(void** handle) {
    if (*handle) CloseHandle(static_cast<HANDLE>(*handle));
    *handle = nullptr;
}

// Copies every byte from one handle's start to another's, cuts the second to their length and
// flushes it; 0 or the system's error code.
DWORD copyContents(HANDLE from, HANDLE to) {
    constexpr DWORD CHUNK = DWORD(1) << 20;
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[CHUNK]);
    if (!chunk) return ERROR_NOT_ENOUGH_MEMORY;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN) ||
        !SetFilePointerEx(to, start, nullptr, FILE_BEGIN))
        return GetLastError();
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(from, chunk.get(), CHUNK, &read, nullptr)) return GetLastError();
        if (read == 0) break;
        for (DWORD done = 0; done < read;) {
            DWORD written = 0;
            if (!WriteFile(to, chunk.get() + done, read - done, &written, nullptr))
                return GetLastError();
            done += written;
        }
    }
    if (!SetEndOfFile(to) || !FlushFileBuffers(to)) return GetLastError();
    return 0;
}

// Gets a file ready to be written in place: its old bytes in a safe copy beside it, flushed,
// and the file open for writing from its start. The copy's name goes into save->original.
bool beginInPlace(SafeSave* save, std::string* reason) {
    HANDLE file = CreateFileW(save->target.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failWithSystem(reason, GetLastError());
    std::wstring copyName;
    HANDLE copy = createTemporary(save->target, &copyName, L".orig");
    if (copy == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // its folder may not be written: the copy goes to the user's temporary folder
        wchar_t temporary[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
        if (length > 0 && length <= MAX_PATH)
            copy = createTemporary(save->target, &copyName, L".orig", temporary);
    }
    DWORD code = copy == INVALID_HANDLE_VALUE ? GetLastError() : copyContents(file, copy);
    if (copy != INVALID_HANDLE_VALUE) CloseHandle(copy);
    LARGE_INTEGER start{};
    if (code == 0 && !SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) code = GetLastError();
    if (code != 0) {  // the file is untouched: only the copy goes
        if (copy != INVALID_HANDLE_VALUE) DeleteFileW(copyName.c_str());
        CloseHandle(file);
        return failWithSystem(reason, code);
    }
    save->handle = file;
    save->original = copyName;
    return succeed(reason);
}

// A save in place that failed: the old bytes back from the safe copy, which then goes; when
// they cannot be put back the copy stays, for the user.
void undoInPlace(SafeSave* save) {
    HANDLE copy = CreateFileW(save->original.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool whole =
        copy != INVALID_HANDLE_VALUE && copyContents(copy, static_cast<HANDLE>(save->handle)) == 0;
    if (copy != INVALID_HANDLE_VALUE) CloseHandle(copy);
    closeHandle(&save->handle);
    if (whole) DeleteFileW(save->original.c_str());
    save->original.clear();
}

// Whether the open file has other names than the one being saved.
bool hasOtherNames(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION about;
    return GetFileInformationByHandle(file, &about) && about.nNumberOfLinks > 1;
}

}  // namespace

// --- Reading --------------------------------------------------------------------------------

static bool systemOpenForReading(const std::string& name, SystemFile* file, bool* missing,
                                 std::string* reason) {
    file->handle = nullptr;
    *missing = false;
    std::wstring wide;
    if (!wideName(name, &wide, reason)) return false;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && isMissing(GetLastError())) {
        *missing = true;
        return succeed(reason);
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(reason, std::strerror(EISDIR));
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        if (isMissing(code)) {  // gone since
            *missing = true;
            return succeed(reason);
        }
        return failWithSystem(reason, code);
    }
    file->handle = handle;
    return succeed(reason);
}

static bool systemRead(SystemFile* file, char* data, size_t size, size_t* got,
                       std::string* reason) {
    DWORD read = 0;
    DWORD asked = static_cast<DWORD>(std::min<size_t>(size, LARGEST_WRITE));
    if (!ReadFile(static_cast<HANDLE>(file->handle), data, asked, &read, nullptr)) {
        DWORD code = GetLastError();
        if (code != ERROR_BROKEN_PIPE) return failWithSystem(reason, code);  // else its end
        read = 0;
    }
    *got = read;
    return true;
}

static void systemClose(SystemFile* file) { closeHandle(&file->handle); }

// --- Saving ---------------------------------------------------------------------------------

static bool safeSaveBegin(const std::string& name, SafeSave* save, std::string* reason) {
    *save = SafeSave{};
    std::wstring wide;
    if (!wideName(name, &wide, reason)) return false;
    save->target = fullPath(followLinks(wide));
    const wchar_t* target = save->target.c_str();

    DWORD attributes = GetFileAttributesW(target);
    save->targetExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!save->targetExists && !isMissing(GetLastError()))
        return failWithSystem(reason, GetLastError());
    if (save->targetExists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(reason, std::strerror(EISDIR));
    if (save->targetExists) {
        // A file we may not write stays as it is, though replacing it might be allowed: a
        // read-only file, or one another program holds open and lets no one else write it or
        // replace it. Asked now, before anything is written.
        HANDLE file = CreateFileW(target, GENERIC_WRITE | DELETE, SHARE_ALL, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return failWithSystem(reason, GetLastError());
        if (GetFileType(file) != FILE_TYPE_DISK) {
            // a device or a pipe has no contents to protect and cannot be replaced: in place
            save->handle = file;
            return succeed(reason);
        }
        const bool linked = hasOtherNames(file);
        CloseHandle(file);
        // a new file would be one name of it only: every name is to show the new text
        if (linked) return beginInPlace(save, reason);
    }
    removeStaleTemporaries(save->target);
    HANDLE file = createTemporary(save->target, &save->temporary);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        save->temporary.clear();
        // a folder we may not add to: the file itself may still be written
        if (save->targetExists && code == ERROR_ACCESS_DENIED) return beginInPlace(save, reason);
        return failWithSystem(reason, code);
    }
    save->handle = file;
    return succeed(reason);
}

static void safeSaveAbandon(SafeSave* save);

static bool safeSaveCommit(SafeSave* save, std::string* reason) {
    HANDLE file = static_cast<HANDLE>(save->handle);
    if (!save->original.empty()) {  // in place over the old bytes: cut to the new length
        if (!SetEndOfFile(file) || !FlushFileBuffers(file)) {
            DWORD code = GetLastError();
            safeSaveAbandon(save);
            return failWithSystem(reason, code);
        }
        closeHandle(&save->handle);
        DeleteFileW(save->original.c_str());
        save->original.clear();
        return succeed(reason);
    }
    if (save->temporary.empty()) {  // a device in place: nothing to flush or replace
        closeHandle(&save->handle);
        return succeed(reason);
    }
    if (!FlushFileBuffers(file)) {
        DWORD code = GetLastError();
        safeSaveAbandon(save);
        return failWithSystem(reason, code);
    }
    closeHandle(&save->handle);
    const wchar_t* target = save->target.c_str();
    const wchar_t* temporary = save->temporary.c_str();
    constexpr DWORD MOVE = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    bool replaced =
        save->targetExists &&
        ReplaceFileW(target, temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    DWORD code = replaced ? 0 : GetLastError();
    if (!replaced && (!save->targetExists || code == ERROR_FILE_NOT_FOUND ||
                      code == ERROR_UNABLE_TO_MOVE_REPLACEMENT)) {
        // A new target, one that went away meanwhile, or a replace that removed the old file
        // but could not rename the new one: the new file, complete, is moved into place.
        replaced = MoveFileExW(temporary, target, MOVE);
        if (!replaced && code == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            // the old file is gone: the new one is the text's only copy and stays
            std::string kept = win32Utf8(temporary, save->temporary.size());
            save->temporary.clear();
            return fail(reason, win32ErrorText(GetLastError()) + "; the text is in " + kept);
        }
        if (!replaced) code = GetLastError();
    }
    if (!replaced) {
        safeSaveAbandon(save);
        return failWithSystem(reason, code);
    }
    save->temporary.clear();
    return succeed(reason);
}

static void safeSaveAbandon(SafeSave* save) {
    if (!save->original.empty()) undoInPlace(save);
    closeHandle(&save->handle);
    if (!save->temporary.empty()) DeleteFileW(save->temporary.c_str());
    save->temporary.clear();
}

// --- The interface of file_system.h, on the steps above -----------------------------------

std::string fileErrorText(int error) {
    if (error == FILE_NOT_REGULAR) return "Not a regular file";
    return std::strerror(error);
}

struct FileReader {
    SystemFile file;
    int64_t size = 0;
};

FileReader* fileReaderOpen(const std::string& fileName, int32_t mode, bool* missing,
                           std::string* reason) {
    FileReader* reader = new (std::nothrow) FileReader;
    if (!reader) {
        *reason = fileErrorText(ENOMEM);
        return nullptr;
    }
    try {
        if (!systemOpenForReading(fileName, &reader->file, missing, reason) || *missing) {
            delete reader;
            return nullptr;
        }
    } catch (const std::bad_alloc&) {  // the name, wide
        delete reader;
        *reason = fileErrorText(ENOMEM);
        return nullptr;
    }
    HANDLE handle = static_cast<HANDLE>(reader->file.handle);
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        LARGE_INTEGER size;
        if (GetFileSizeEx(handle, &size)) reader->size = size.QuadPart;
    } else if (mode == FILE_READ_REGULAR) {
        fileReaderClose(reader);
        *reason = fileErrorText(FILE_NOT_REGULAR);
        return nullptr;
    }
    return reader;
}

int64_t fileReaderSize(const FileReader* reader) { return reader->size; }

int64_t fileReaderRead(FileReader* reader, char* data, size_t size, std::string* reason) {
    size_t got = 0;
    try {
        if (!systemRead(&reader->file, data, size, &got, reason)) return -1;
    } catch (const std::bad_alloc&) {  // the reason's words
        *reason = fileErrorText(ENOMEM);
        return -1;
    }
    return static_cast<int64_t>(got);
}

void fileReaderClose(FileReader* reader) {
    if (!reader) return;
    systemClose(&reader->file);
    delete reader;
}

// The bytes gathered into large writes, to a handle of the file being written.
struct FileOutput {
    static constexpr size_t CHUNK = size_t(1) << 20;
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::unique_ptr<char[]> chunk;
    size_t used = 0;
    bool failed = false;
    std::string reason;  // the first write's failure
};

namespace {

bool writeOut(FileOutput* output, const char* data, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD part = static_cast<DWORD>(std::min<size_t>(size, LARGEST_WRITE));
        if (!WriteFile(output->handle, data, part, &written, nullptr) || written == 0) {
            const DWORD code =
                written == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
            output->failed = true;
            output->reason = win32ErrorText(code);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool flushOut(FileOutput* output) {
    if (output->failed) return false;
    const bool written = writeOut(output, output->chunk.get(), output->used);
    output->used = 0;
    return written;
}

// Runs produce into the output and writes what is left; false with the reason.
bool produceInto(FileOutput* output, const std::function<bool(FileOutput*)>& produce,
                 std::string* reason) {
    output->chunk.reset(new (std::nothrow) char[FileOutput::CHUNK]);
    if (!output->chunk) return fail(reason, std::strerror(ENOMEM));
    if (!produce(output) || !flushOut(output))
        return fail(reason, output->failed ? output->reason : std::strerror(ENOMEM));
    return true;
}

}  // namespace

bool fileOutputPut(FileOutput* output, const char* bytes, size_t size) {
    if (output->failed) return false;
    if (size > FileOutput::CHUNK - output->used) {
        if (!flushOut(output)) return false;
        if (size >= FileOutput::CHUNK) return writeOut(output, bytes, size);
    }
    std::memcpy(output->chunk.get() + output->used, bytes, size);
    output->used += size;
    return true;
}

bool fileSave(const std::string& fileName, const std::function<bool(FileOutput*)>& produce,
              std::string* reason) {
    SafeSave save;
    try {
        if (!safeSaveBegin(fileName, &save, reason)) return false;
        FileOutput output;
        output.handle = static_cast<HANDLE>(save.handle);
        if (!produceInto(&output, produce, reason)) {
            safeSaveAbandon(&save);
            return false;
        }
        return safeSaveCommit(&save, reason);
    } catch (const std::bad_alloc&) {  // a name or a reason that found no memory
        safeSaveAbandon(&save);
        return fail(reason, std::strerror(ENOMEM));
    }
}

// --- The program's own files ---------------------------------------------------------------

namespace {

// A new file of ours, or one emptied, for a replace.
HANDLE createOwn(const std::string& temporary, std::string* reason) {
    std::wstring wide;
    if (!wideName(temporary, &wide, reason)) return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) failWithSystem(reason, GetLastError());
    return file;
}

// Flushes and closes the new file and puts it in the path's place; the new file goes on failure.
bool putInPlace(HANDLE file, const std::string& path, const std::string& temporary,
                std::string* reason) {
    const bool flushed = FlushFileBuffers(file);
    const DWORD flushCode = flushed ? 0 : GetLastError();
    CloseHandle(file);
    std::wstring from, to;
    if (!wideName(temporary, &from, reason) || !wideName(path, &to, reason)) return false;
    if (!flushed) {
        DeleteFileW(from.c_str());
        return failWithSystem(reason, flushCode);
    }
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(from.c_str());
        return failWithSystem(reason, code);
    }
    return true;
}

}  // namespace

bool fileReplace(const std::string& path, const std::string& temporary,
                 const std::function<bool(FileOutput*)>& produce, std::string* reason) {
    FileOutput output;
    output.handle = createOwn(temporary, reason);
    if (output.handle == INVALID_HANDLE_VALUE) return false;
    if (!produceInto(&output, produce, reason)) {
        CloseHandle(output.handle);
        std::wstring wide;
        if (win32Wide(temporary, &wide)) DeleteFileW(wide.c_str());
        return false;
    }
    return putInPlace(output.handle, path, temporary, reason);
}

FileOutput* fileReplaceStart(const std::string& temporary, std::string* reason) {
    FileOutput* output = new (std::nothrow) FileOutput;
    if (output) output->chunk.reset(new (std::nothrow) char[FileOutput::CHUNK]);
    if (!output || !output->chunk) {
        delete output;
        *reason = std::strerror(ENOMEM);
        return nullptr;
    }
    output->handle = createOwn(temporary, reason);
    if (output->handle == INVALID_HANDLE_VALUE) {
        delete output;
        return nullptr;
    }
    return output;
}

bool fileReplaceFinish(FileOutput* output, const std::string& path, const std::string& temporary,
                       std::string* reason) {
    if (!flushOut(output)) {
        *reason = output->reason;
        fileReplaceCancel(output, temporary);
        return false;
    }
    const bool put = putInPlace(output->handle, path, temporary, reason);
    delete output;
    return put;
}

void fileReplaceCancel(FileOutput* output, const std::string& temporary) {
    if (!output) return;
    if (output->handle != INVALID_HANDLE_VALUE) CloseHandle(output->handle);
    std::wstring wide;
    if (win32Wide(temporary, &wide)) DeleteFileW(wide.c_str());
    delete output;
}

// On Windows a console's signals come to a thread of their own, where this may allocate.
int fileReplaceNow(const char* path, const char* temporary, const char* bytes, size_t size) {
    std::string reason;
    FileOutput output;
    output.handle = createOwn(temporary, &reason);
    if (output.handle == INVALID_HANDLE_VALUE) return 1;
    if (!writeOut(&output, bytes, size)) {
        CloseHandle(output.handle);
        std::wstring wide;
        if (win32Wide(temporary, &wide)) DeleteFileW(wide.c_str());
        return 1;
    }
    return putInPlace(output.handle, path, temporary, &reason) ? 0 : 1;
}

bool fileRemove(const std::string& path) {
    std::wstring wide;
    if (!win32Wide(path, &wide)) return false;
    return DeleteFileW(wide.c_str()) || isMissing(GetLastError());
}

bool fileModifiedAt(const std::string& path, int64_t* seconds) {
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA about;
    if (!win32Wide(path, &wide) ||
        !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &about))
        return false;
    // 100-nanosecond ticks since 1601 to seconds since 1970
    const uint64_t ticks = (uint64_t(about.ftLastWriteTime.dwHighDateTime) << 32) |
                           about.ftLastWriteTime.dwLowDateTime;
    *seconds = static_cast<int64_t>(ticks / 10000000ull) - 11644473600ll;
    return true;
}

bool fileMakeFolders(const std::string& path, std::string* reason) {
    std::wstring wide;
    if (!wideName(path, &wide, reason)) return false;
    for (size_t at = wide.find_first_of(L"\\/", 3);; at = wide.find_first_of(L"\\/", at + 1)) {
        const std::wstring folder = wide.substr(0, at);
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return failWithSystem(reason, GetLastError());
        if (at == std::wstring::npos) return true;
    }
}

std::string fileAbsolute(const std::string& fileName) {
    std::wstring wide;
    if (!win32Wide(fileName, &wide)) return fileName;
    const std::wstring full = fullPath(wide);
    return win32Utf8(full.c_str(), full.size());
}

std::string fileStateFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local && *local) return win32Utf8(local, std::wcslen(local));
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile && *profile) return win32Utf8(profile, std::wcslen(profile)) + "\\AppData\\Local";
    return ".";
}

int64_t fileProcessId() { return static_cast<int64_t>(GetCurrentProcessId()); }

// --- The signals that ask a program to end --------------------------------------------------

namespace {
void (*endHandler)(int) = nullptr;
void (*interruptBefore)(int) = SIG_DFL;
void (*terminateBefore)(int) = SIG_DFL;
}  // namespace

bool fileCatchEndSignals(void (*handler)(int)) {
    fileReleaseEndSignals();
    endHandler = handler;
    interruptBefore = std::signal(SIGINT, handler);
    terminateBefore = std::signal(SIGTERM, handler);
    return interruptBefore != SIG_ERR && terminateBefore != SIG_ERR;
}

void fileReleaseEndSignals() {
    if (!endHandler) return;
    std::signal(SIGINT, interruptBefore == SIG_ERR ? SIG_DFL : interruptBefore);
    std::signal(SIGTERM, terminateBefore == SIG_ERR ? SIG_DFL : terminateBefore);
    endHandler = nullptr;
}

void fileHoldEndSignals(bool) {}  // a console's signals come in a thread of their own

void fileEndBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(3);  // what the C library's own ending by a signal gives on Windows
}

}  // namespace bevel
