// The system's files on POSIX systems (see file_system.h): raw bytes through open, read and
// write. A save writes a
// new file next to the target and renames it over the target only once every byte is on disk,
// so no failure can leave a half-written file in place of a good one; where a new file could
// not be all the old one was (another name of it, its owner, its attributes, a folder that
// may not be changed), the save writes in place after a safe copy instead.
#include "file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <thread>

#include <bevel/text/text_buffer.h>

namespace bevel {

namespace {

constexpr int32_t PIPE_WAIT_MS = TEXT_PIPE_WAIT_MS;

// Reads and writes on fd wait again (it was opened without waiting).
int clearNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

// Waits up to PIPE_WAIT_MS for the pipe to have bytes or to have had a writer that left;
// whether it did.
bool writerComes(int fd) {
    struct pollfd pipe = {fd, POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(PIPE_WAIT_MS);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        int ready = poll(&pipe, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

}  // namespace

std::string fileErrorText(int error) {
    if (error == FILE_NOT_REGULAR) return "Not a regular file";
    return std::strerror(error);
}

// --- Reading --------------------------------------------------------------------------------

struct FileReader {
    int fd;
    int64_t size;
    // A pipe read without waiting tells whether a writer has it open (no bytes yet: EAGAIN)
    // or none does (0); with none, one is given a moment to come, as a program started beside
    // us would, and asked again.
    bool awaitingWriter;
    bool waited;
    bool writerCame;
};

static FileReader* openReader(const std::string& fileName, int32_t mode, int* error,
                              bool* missing) {
    *error = 0;
    *missing = false;
    // Opened without waiting, so that a pipe no one writes cannot hold the load up for ever.
    int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // No file of that name: nothing to read, and that is not a failure.
        if (errno == ENOENT || errno == ENOTDIR) *missing = true;
        else *error = errno;
        return nullptr;
    }
    struct stat info;
    int failure = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (failure == 0 && mode == FILE_READ_REGULAR && !S_ISREG(info.st_mode))
        failure = FILE_NOT_REGULAR;
    const bool pipe = failure == 0 && S_ISFIFO(info.st_mode);
    if (failure == 0 && !pipe) failure = clearNonBlocking(fd);
    FileReader* reader = failure == 0 ? new (std::nothrow) FileReader : nullptr;
    if (failure == 0 && !reader) failure = ENOMEM;
    if (failure != 0) {
        close(fd);
        *error = failure;
        return nullptr;
    }
    *reader = {fd, S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0, pipe, false,
               false};
    return reader;
}

FileReader* fileReaderOpen(const std::string& fileName, int32_t mode, bool* missing,
                           std::string* reason) {
    int error = 0;
    FileReader* reader = openReader(fileName, mode, &error, missing);
    if (!reader && error != 0) *reason = fileErrorText(error);
    return reader;
}

int64_t fileReaderSize(const FileReader* reader) { return reader->size; }

static int64_t readReader(FileReader* reader, char* data, size_t size, int* error) {
    for (;;) {
        ssize_t n = read(reader->fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (reader->awaitingWriter) {
            if (n == 0 && !reader->waited) {
                reader->writerCame = writerComes(reader->fd);
                reader->waited = true;
                continue;
            }
            if (n == 0 && !reader->writerCame) {
                *error = ENXIO;
                return -1;
            }
            reader->awaitingWriter = false;
            if (int failure = clearNonBlocking(reader->fd); failure != 0) {
                *error = failure;
                return -1;
            }
            if (n <= 0) continue;  // read again, now waiting for the writer's bytes or its end
        }
        if (n < 0) {
            *error = errno;
            return -1;
        }
        return n;
    }
}

int64_t fileReaderRead(FileReader* reader, char* data, size_t size, std::string* reason) {
    int error = 0;
    const int64_t n = readReader(reader, data, size, &error);
    if (n < 0) *reason = fileErrorText(error);
    return n;
}

void fileReaderClose(FileReader* reader) {
    if (!reader) return;
    close(reader->fd);
    delete reader;
}

// --- Saving ---------------------------------------------------------------------------------

namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

struct FileOutput {
    static constexpr size_t CHUNK = size_t(1) << 20;
    int fd;
    std::unique_ptr<char[]> chunk;
    size_t used = 0;
    uint64_t written = 0;  // bytes put so far
    int error = 0;         // the first write's failure
};

bool fileOutputPut(FileOutput* output, const char* bytes, size_t size) {
    if (output->error != 0) return false;
    output->written += size;
    // bytes go to the chunk, which is written out first when they do not fit; bytes of a
    // chunk's size or more go out directly
    if (size > FileOutput::CHUNK - output->used) {
        if (!writeAll(output->fd, output->chunk.get(), output->used)) {
            output->error = errno;
            return false;
        }
        output->used = 0;
        if (size >= FileOutput::CHUNK) {
            if (writeAll(output->fd, bytes, size)) return true;
            output->error = errno;
            return false;
        }
    }
    std::memcpy(output->chunk.get() + output->used, bytes, size);
    output->used += size;
    return true;
}

namespace {

// Runs produce into fd and writes what is left; 0 or the error. *written: the bytes it put.
int produceInto(int fd, const std::function<bool(FileOutput*)>& produce,
                uint64_t* written = nullptr) {
    FileOutput output;
    output.fd = fd;
    output.chunk.reset(new (std::nothrow) char[FileOutput::CHUNK]);
    if (!output.chunk) return ENOMEM;
    if (!produce(&output)) return output.error != 0 ? output.error : ENOMEM;
    if (output.error == 0 && !writeAll(fd, output.chunk.get(), output.used)) output.error = errno;
    if (written) *written = output.written;
    return output.error;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file they name, so a save replaces that file and the links
// stay links. A name that is no link (or does not exist yet) is its own target.
std::string resolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(path.c_str(), &target[0], target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;  // let open report it
        target.resize(static_cast<size_t>(n));
        path = target[0] == '/' ? target : directoryOf(path) + "/" + target;
    }
    return path;
}

// A save's temporary file is "." + the target's name (cut to 200 bytes, so the whole stays
// within a name's limit) + "." + the saving process's id + "." + a count + ".tmp", beside it;
// the safe copy of an in-place save is named the same with ".orig".
struct TemporaryNaming {
    std::string directory;  // "" or ending in "/"
    std::string prefix;     // "." + the name + "."
};

TemporaryNaming temporaryNaming(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    return {slash == std::string::npos ? "" : path.substr(0, slash + 1), "." + base + "."};
}

// Creates a new, empty file under a name no one else uses, beside `path` or in `directory`
// when one is given; -1 on failure.
int createTemporary(const std::string& path, std::string* tempName, const char* suffix = ".tmp",
                    const std::string& directory = "", mode_t mode = 0666) {
    static unsigned counter = 0;
    TemporaryNaming naming = temporaryNaming(path);
    if (!directory.empty()) naming.directory = directory + "/";
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempName = naming.directory + naming.prefix + std::to_string(getpid()) + "." +
                    std::to_string(++counter) + suffix;
        int fd = open(tempName->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process id in a name that follows the naming for this prefix ("<digits>.<digits>.tmp"
// after it), or 0 for any other name.
pid_t temporaryOwner(std::string_view name, std::string_view prefix) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == middle.size()) return 0;
    int64_t pid = 0;
    for (size_t i = 0; i < middle.size(); ++i) {
        if (i == dot) continue;
        if (middle[i] < '0' || middle[i] > '9') return 0;
        if (i < dot && (pid = pid * 10 + (middle[i] - '0')) > INT32_MAX) return 0;
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporary files that earlier saves of `path` left when their process died
// before the rename (a killed save): no one else would ever remove them. A file whose
// process still runs, or may (another user's), stays.
void removeStaleTemporaries(const std::string& path) {
    TemporaryNaming naming = temporaryNaming(path);
    DIR* directory = opendir(naming.directory.empty() ? "." : naming.directory.c_str());
    if (!directory) return;
    const pid_t self = getpid();
    while (const struct dirent* entry = readdir(directory)) {
        pid_t owner = temporaryOwner(entry->d_name, naming.prefix);
        if (owner <= 0 || owner == self) continue;
        if (kill(owner, 0) != 0 && errno == ESRCH) unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

// Opens a device or pipe for writing without waiting; a pipe that no process reads is given
// PIPE_WAIT_MS for a reader to come (ENXIO until one does), as a program started beside us
// would. Writes on the descriptor wait again, as usual.
int openInPlace(const std::string& path) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(PIPE_WAIT_MS);
    for (;;) {
        int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            int error = clearNonBlocking(fd);
            if (error == 0) return fd;
            close(fd);
            errno = error;
            return -1;
        }
        if (errno != ENXIO || std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Writes with SIGPIPE held back in this thread, so a reader that leaves midway makes the write
// fail with EPIPE instead of ending the program; a SIGPIPE this raised is taken away again, one
// that was pending before is left for the program.
int produceIntoPipe(int fd, const std::function<bool(FileOutput*)>& produce) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    int error = produceInto(fd, produce);
    if (error == EPIPE && !wasPending) {
        const struct timespec now = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

// Devices and pipes have no contents to protect and cannot be renamed over: write straight in.
int saveInPlace(const std::string& path, const std::function<bool(FileOutput*)>& produce) {
    int fd = openInPlace(path);
    if (fd < 0) return errno;
    int error = produceIntoPipe(fd, produce);
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Gives the new file the old one's extended attributes (its access lists among them); false
// when one of them cannot be given, or read.
bool copyAttributes(const std::string& path, int fd) {
#ifdef __EMSCRIPTEN__
    (void)path;  // the browser's file system keeps no attributes
    (void)fd;
    return true;
#else
    ssize_t size = listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them has none to lose
    if (size == 0) return true;
    std::string names(static_cast<size_t>(size), '\0');
    size = listxattr(path.c_str(), &names[0], names.size());
    if (size < 0) return false;
    names.resize(static_cast<size_t>(size));
    std::string value;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        ssize_t length = getxattr(path.c_str(), name, nullptr, 0);
        if (length < 0) return false;
        value.resize(static_cast<size_t>(length));
        length = getxattr(path.c_str(), name, &value[0], value.size());
        if (length < 0 || fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0) != 0)
            return false;
    }
    return true;
#endif
}

// Copies every byte of `from` (read from its start) into `to` at its start, flushed to disk;
// 0 or the error. *size: the bytes copied.
int copyContents(int from, int to, uint64_t* size) {
    *size = 0;
    if (lseek(from, 0, SEEK_SET) < 0 || lseek(to, 0, SEEK_SET) < 0) return errno;
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[FileOutput::CHUNK]);
    if (!chunk) return ENOMEM;
    for (;;) {
        ssize_t n = read(from, chunk.get(), FileOutput::CHUNK);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        if (!writeAll(to, chunk.get(), static_cast<size_t>(n))) return errno;
        *size += static_cast<uint64_t>(n);
    }
    if (ftruncate(to, static_cast<off_t>(*size)) != 0 || fsync(to) != 0) return errno;
    return 0;
}

// Writes the file in place, for one a new file could not stand in for: first a safe copy of
// its bytes beside it (or in the temporary folder, when its own may not be written), flushed
// to disk; then the new bytes over the old, cut to their length and flushed; then the copy
// goes. A failure on the way puts the old bytes back from the copy; a save that is killed
// midway leaves the copy behind for the user. Every name of the file, its owner, its mode and
// its extended attributes stay, as it is the same file.
int saveOverInPlace(const std::string& path, const std::function<bool(FileOutput*)>& produce) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    std::string copyName;
    int copy = createTemporary(path, &copyName, ".orig", "", 0600);
    if (copy < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const char* folder = std::getenv("TMPDIR");
        copy = createTemporary(path, &copyName, ".orig", folder && *folder ? folder : "/tmp", 0600);
    }
    if (copy < 0) {
        int error = errno;
        close(fd);
        return error;
    }
    uint64_t oldSize = 0, newSize = 0;
    int error = copyContents(fd, copy, &oldSize);
    if (error != 0) {  // the file is untouched: only the copy goes
        close(copy);
        unlink(copyName.c_str());
        close(fd);
        return error;
    }
    if (lseek(fd, 0, SEEK_SET) < 0) error = errno;
    if (error == 0) error = produceInto(fd, produce, &newSize);
    if (error == 0 && ftruncate(fd, static_cast<off_t>(newSize)) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    bool whole = error == 0;
    if (!whole) {
        uint64_t restored = 0;
        whole = copyContents(copy, fd, &restored) == 0 && restored == oldSize;
    }
    close(copy);
    if (close(fd) != 0 && error == 0) error = errno;
    if (whole) unlink(copyName.c_str());  // else the old bytes are still there, for the user
    return error;
}

// Whether a new file put in place of the old one could be all the old one was: the only name
// of it, with its owner and group and its extended attributes. The new file, open as fd, is
// given them on the way.
bool standsIn(const std::string& path, const struct stat& existing, int fd) {
    if (existing.st_nlink > 1) return false;
    // the owner first, since a change of owner clears set-id bits
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0) return false;
    if (fchmod(fd, existing.st_mode & 07777) != 0) return false;
    return copyAttributes(path, fd);
}

}  // namespace

static int saveFile(const std::string& fileName, const std::function<bool(FileOutput*)>& produce) {
    std::string path = resolveLinks(fileName);

    struct stat existing;
    bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return EISDIR;
    // A file we may not write stays as it is, although replacing it by a rename would work.
    if (exists && access(path.c_str(), W_OK) != 0) return errno;
    if (exists && !S_ISREG(existing.st_mode)) return saveInPlace(path, produce);

    removeStaleTemporaries(path);
    std::string tempName;
    int fd = createTemporary(path, &tempName);
    if (fd < 0) {
        // a folder we may not add to: the file itself may still be written
        if (exists && (errno == EACCES || errno == EPERM)) return saveOverInPlace(path, produce);
        return errno;
    }
    if (exists && !standsIn(path, existing, fd)) {
        close(fd);
        unlink(tempName.c_str());
        return saveOverInPlace(path, produce);
    }
    int error = produceInto(fd, produce);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    bool inPlace = false;
    if (error == 0 && rename(tempName.c_str(), path.c_str()) != 0) {
        error = errno;
        // a folder that lets us add but not replace (sticky, the file another's): in place
        inPlace = exists && (error == EPERM || error == EACCES);
    }
    if (error != 0) {
        unlink(tempName.c_str());
        return inPlace ? saveOverInPlace(path, produce) : error;
    }
    // Make the rename itself durable; the text is already safe if this fails.
    int directory = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return 0;
}

bool fileSave(const std::string& fileName, const std::function<bool(FileOutput*)>& produce,
              std::string* reason) {
    const int error = saveFile(fileName, produce);
    if (error != 0) *reason = fileErrorText(error);
    return error == 0;
}

// --- Files of the program's own ------------------------------------------------------------

bool fileReplace(const std::string& path, const std::string& temporary,
                 const std::function<bool(FileOutput*)>& produce, std::string* reason) {
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    int error = fd < 0 ? errno : produceInto(fd, produce);
    if (fd >= 0) {
        if (error == 0 && fsync(fd) != 0) error = errno;
        if (close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
        if (error != 0) unlink(temporary.c_str());
    }
    if (error != 0) *reason = fileErrorText(error);
    return error == 0;
}

FileOutput* fileReplaceStart(const std::string& temporary, std::string* reason) {
    FileOutput* output = new (std::nothrow) FileOutput;
    if (output) output->chunk.reset(new (std::nothrow) char[FileOutput::CHUNK]);
    if (!output || !output->chunk) {
        delete output;
        *reason = fileErrorText(ENOMEM);
        return nullptr;
    }
    output->fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (output->fd < 0) {
        *reason = fileErrorText(errno);
        delete output;
        return nullptr;
    }
    return output;
}

bool fileReplaceFinish(FileOutput* output, const std::string& path, const std::string& temporary,
                       std::string* reason) {
    int error = output->error;
    if (error == 0 && !writeAll(output->fd, output->chunk.get(), output->used)) error = errno;
    if (error == 0 && fsync(output->fd) != 0) error = errno;
    if (close(output->fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    delete output;
    if (error != 0) *reason = fileErrorText(error);
    return error == 0;
}

void fileReplaceCancel(FileOutput* output, const std::string& temporary) {
    if (!output) return;
    close(output->fd);
    unlink(temporary.c_str());
    delete output;
}

int fileReplaceNow(const char* path, const char* temporary, const char* bytes, size_t size) {
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes, size) && fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary, path) != 0) error = errno;
    if (error != 0) unlink(temporary);
    return error;
}

bool fileRemove(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

bool fileModifiedAt(const std::string& path, int64_t* seconds) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    *seconds = static_cast<int64_t>(info.st_mtime);
    return true;
}

bool fileMakeFolders(const std::string& path, std::string* reason) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            *reason = fileErrorText(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

std::string fileAbsolute(const std::string& fileName) {
    // the folder resolved (the file itself need not exist yet), the name as given
    const size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : fileName.substr(0, slash);
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) {
        if (!fileName.empty() && fileName[0] == '/') return fileName;
        return getcwd(resolved, sizeof resolved) ? std::string(resolved) + "/" + fileName
                                                 : fileName;
    }
    const std::string base = resolved;
    return (base == "/" ? "" : base) + "/" + name;
}

std::string fileStateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return state;  // a relative one is to be ignored
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/state";
}

int64_t fileProcessId() { return static_cast<int64_t>(getpid()); }

// --- Signals that ask the program to end ---------------------------------------------------

namespace {
const int END_SIGNALS[3] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction endSignalsBefore[3];
bool endSignalsCaught = false;
}  // namespace

bool fileCatchEndSignals(void (*handler)(int)) {
    fileReleaseEndSignals();
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : END_SIGNALS) sigaddset(&action.sa_mask, signal);  // one handler at a time
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        if (sigaction(END_SIGNALS[i], &action, &endSignalsBefore[i]) != 0) {
            for (int j = 0; j < i; ++j) sigaction(END_SIGNALS[j], &endSignalsBefore[j], nullptr);
            return false;
        }
    }
    endSignalsCaught = true;
    return true;
}

void fileReleaseEndSignals() {
    if (!endSignalsCaught) return;
    for (int i = 0; i < 3; ++i) sigaction(END_SIGNALS[i], &endSignalsBefore[i], nullptr);
    endSignalsCaught = false;
}

void fileHoldEndSignals(bool hold) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : END_SIGNALS) sigaddset(&set, signal);
    pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

void fileEndBySignal(int signal) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);  // only if the signal's own action did not end it
}

}  // namespace bevel
