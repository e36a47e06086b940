// A buffer as one byte string: splitting a text into lines, loading a file, saving one.
//
// Files are raw bytes through POSIX calls, or on Windows through file_system.h. A save writes
// a new file next to the target and renames it over the target only once every byte is on
// disk, so no failure can leave a half-written file in place of a good one.
#include <bevel/text/text_buffer.h>

#ifdef _WIN32
#include "file_system.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <bevel/draw/utf8.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <thread>

namespace bevel {

// --- Setting a text -------------------------------------------------------------------------

// A text arrives in pieces (a string in slices, a file in reads) and is split as it comes, so
// no second copy of a whole text is ever made. The new lines are built beside the buffer's
// old ones, in a buffer of their own whose store packs them in the order they come, and
// replace them only at the end: running out of memory, a text beyond TEXT_SIZE_LIMIT or a
// failed read leaves the buffer as it was.
struct Splitter {
    std::string_view separator;
    std::string pending;    // the bytes of the line not yet ended by a separator
    std::string expanded;   // a piece with its tabs turned to spaces
    uint64_t position = 0;  // bytes after tab expansion so far, for the tab stops
    TextBuffer lines;       // the new lines until they change hands; freed with the splitter
    int32_t widest = 0;
    Splitter() { textBufferInit(&lines); }
    ~Splitter() { textBufferDestroy(&lines); }
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;
};

constexpr size_t PIECE = size_t(1) << 18;  // bytes split at a time: stays in the cache
constexpr uint64_t MOST_BYTES = TEXT_SIZE_LIMIT;
constexpr int32_t PIPE_WAIT_MS = TEXT_PIPE_WAIT_MS;

// Ends a line: the pending bytes followed by `size` bytes of `data`.
static bool endLine(Splitter* split, const char* data, size_t size) {
    // linked before its bytes come, so a string that cannot grow leaves nothing outside the list
    TextLine* line = textBufferAddEmptyLine(&split->lines);
    if (!line) return false;
    if (split->pending.empty()) {
        if (size > 0) line->text.assign(data, size);
    } else {
        if (size > 0) split->pending.append(data, size);
        line->text = std::move(split->pending);
        split->pending.clear();
    }
    // a line's length counts bytes, or characters in the UTF-8 text mode
    const size_t length =
        textGetUtf8() ? static_cast<size_t>(textCharacters(line->text)) : line->text.size();
    if (length > static_cast<size_t>(split->widest))
        split->widest = length < INT32_MAX ? static_cast<int32_t>(length) : INT32_MAX;
    return true;
}

// Offset of the first separator at or after `from`, or size when there is none.
static size_t findSeparator(const char* data, size_t size, size_t from,
                            std::string_view separator) {
    if (separator.empty() || from >= size) return size;
    if (separator.size() == 1) {
        const void* found = std::memchr(data + from, separator[0], size - from);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
    }
#ifdef _WIN32
    size_t found = std::string_view(data + from, size - from).find(separator);
    return found == std::string_view::npos ? size : from + found;
#else
    const void* found = memmem(data + from, size - from, separator.data(), separator.size());
    return found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
#endif
}

// Splits bytes whose tabs are already expanded.
static bool splitBytes(Splitter* split, const char* data, size_t size) {
    std::string_view separator = split->separator;
    size_t at = 0;
    // A separator may have begun in the bytes of an earlier piece: look at its last
    // separator-length - 1 bytes joined to the first bytes of this one.
    if (separator.size() > 1 && !split->pending.empty()) {
        size_t tail = std::min(split->pending.size(), separator.size() - 1);
        std::string window = split->pending.substr(split->pending.size() - tail);
        window.append(data, std::min(size, separator.size() - 1));
        size_t match = window.find(separator);
        if (match < tail) {
            split->pending.resize(split->pending.size() - (tail - match));
            if (!endLine(split, data, 0)) return false;
            at = match + separator.size() - tail;
        }
    }
    for (;;) {
        size_t end = findSeparator(data, size, at, separator);
        if (end == size) break;
        if (!endLine(split, data + at, end - at)) return false;
        at = end + separator.size();
    }
    split->pending.append(data + at, size - at);
    return true;
}

// Tabs become spaces up to the next stop, stops every TAB_WIDTH positions of the whole text.
// A tab at 0-based offset q of the expanded text moves the byte after it to the next multiple
// of TAB_WIDTH above q, so one pass gives what replacing the tabs one by one would.
static bool expandAndSplit(Splitter* split, const char* data, size_t size, int* error) {
    if (!std::memchr(data, '\t', size)) {
        if (split->position + size > MOST_BYTES) return *error = EFBIG, false;
        split->position += size;
        return splitBytes(split, data, size);
    }
    // Room for the worst case, every byte a tab; a plain byte loop beats searching when tabs
    // are dense, and a piece only comes here when it has one.
    std::string& out = split->expanded;
    if (out.size() < size * TAB_WIDTH) out.resize(size * TAB_WIDTH);
    char* const begin = &out[0];
    char* o = begin;
    size_t base = static_cast<size_t>(split->position % TAB_WIDTH);
    for (const char *p = data, *end = data + size; p < end; ++p) {
        if (*p != '\t') {
            *o++ = *p;
            continue;
        }
        size_t fill = TAB_WIDTH - (base + static_cast<size_t>(o - begin)) % TAB_WIDTH;
        for (int32_t k = 0; k < TAB_WIDTH; ++k) o[k] = ' ';
        o += fill;
    }
    size_t length = static_cast<size_t>(o - begin);
    if (split->position + length > MOST_BYTES) return *error = EFBIG, false;
    split->position += length;
    return splitBytes(split, begin, length);
}

// Splits the next piece of a text: 0, EFBIG past the limit, or ENOMEM however the memory ran
// out (a null from new (std::nothrow) or std::bad_alloc from a growing string).
static int splitPiece(Splitter* split, const char* data, size_t size) {
    int error = ENOMEM;
    try {
        if (expandAndSplit(split, data, size, &error)) return 0;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    return error;
}

// Ends the last line and gives the buffer the new lines, cursor at line 1, column 1.
static bool splitFinish(Splitter* split, TextBuffer* buffer) {
    if (!endLine(split, nullptr, 0)) return false;
    textBufferClear(buffer);
    *buffer = split->lines;  // the lines and their store change hands
    buffer->currentLine = buffer->firstLine;
    buffer->column = 1;
    buffer->widestLine = split->widest;
    textBufferInit(&split->lines);
    return true;
}

void textBufferSetText(TextBuffer* buffer, const std::string& text, const std::string& separator) {
    Splitter split;
    split.separator = separator;
    int error = 0;
    for (size_t at = 0; error == 0 && at < text.size(); at += PIECE)
        error = splitPiece(&split, text.data() + at, std::min(PIECE, text.size() - at));
    if (error == 0) splitFinish(&split, buffer);  // else the new lines go with the splitter
}

// --- Files ----------------------------------------------------------------------------------

static bool fail(std::string* reason, int error) {
    try {
        if (reason) *reason = std::strerror(error);
    } catch (const std::bad_alloc&) {
        reason->clear();  // no memory left even for the reason: false must still come back
    }
    return false;
}

static bool succeed(std::string* reason) {
    if (reason) reason->clear();
    return true;
}

#ifndef _WIN32

// Reads and writes on fd wait again (it was opened without waiting).
static int clearNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

// Waits up to PIPE_WAIT_MS for the pipe to have bytes or to have had a writer that left;
// whether it did.
static bool writerComes(int fd) {
    struct pollfd pipe = {fd, POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(PIPE_WAIT_MS);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        int ready = poll(&pipe, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

bool textBufferLoadFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    // Opened without waiting, so that a pipe no one writes cannot hold the load up for ever.
    int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // No file of that name: nothing to load, and that is not a failure.
        if (errno == ENOENT || errno == ENOTDIR) return succeed(reason);
        return fail(reason, errno);
    }
    struct stat info;
    int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    // A pipe read without waiting tells whether a writer has it open (no bytes yet: EAGAIN)
    // or none does (0); with none, one is given a moment to come, as a program started beside
    // us would, and asked again.
    bool awaitingWriter = error == 0 && S_ISFIFO(info.st_mode);
    bool waited = false, writerCame = false;
    if (error == 0 && !awaitingWriter) error = clearNonBlocking(fd);
    // Read to the end, whatever length the file reports (some report none).
    Splitter split;
    split.separator = separator;
    std::unique_ptr<char[]> piece(new (std::nothrow) char[PIECE]);
    if (!piece && error == 0) error = ENOMEM;
    while (error == 0) {
        ssize_t n = read(fd, piece.get(), PIECE);
        if (n < 0 && errno == EINTR) continue;
        if (awaitingWriter) {
            if (n == 0 && !waited) {
                writerCame = writerComes(fd);
                waited = true;
                continue;
            }
            if (n == 0 && !writerCame) {
                error = ENXIO;
                break;
            }
            awaitingWriter = false;
            error = clearNonBlocking(fd);
            if (n <= 0) continue;  // read again, now waiting for the writer's bytes or its end
        }
        if (n < 0) error = errno;
        else if (n == 0) break;
        else error = splitPiece(&split, piece.get(), static_cast<size_t>(n));
    }
    close(fd);
    if (error == 0 && !splitFinish(&split, buffer)) error = ENOMEM;
    if (error != 0) return fail(reason, error);
    return succeed(reason);
}

static bool writeAll(int fd, const char* data, size_t size) {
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

#endif  // !_WIN32

// Hands the lines joined by the separator to write(bytes, size), gathered into large pieces;
// false as soon as write fails (errno ENOMEM when no piece could be had).
template <typename Write>
static bool joinLines(const TextBuffer* buffer, const std::string& separator, Write&& write) {
    constexpr size_t CHUNK = size_t(1) << 20;
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[CHUNK]);
    if (!chunk) {
        errno = ENOMEM;
        return false;
    }
    char* out = chunk.get();
    char* const limit = out + CHUNK;
    // Appends bytes to the chunk, writing it out first when they do not fit; bytes of a
    // chunk's size or more go out directly.
    auto put = [&](const char* bytes, size_t size) {
        if (size > static_cast<size_t>(limit - out)) {
            if (!write(chunk.get(), static_cast<size_t>(out - chunk.get()))) return false;
            out = chunk.get();
            if (size >= CHUNK) return write(bytes, size);
        }
        std::memcpy(out, bytes, size);
        out += size;
        return true;
    };
    // The lines lie wherever the allocator put them: a second walk a few lines ahead fetches
    // their bytes early, so waiting for memory overlaps with copying.
    const TextLine* ahead = buffer->firstLine;
    for (int i = 0; i < 32 && ahead; ++i) ahead = ahead->next;
    for (const TextLine* line = buffer->firstLine; line; line = line->next) {
        if (ahead) {
            __builtin_prefetch(ahead->text.data());
            ahead = ahead->next;
        }
        if (!put(line->text.data(), line->text.size())) return false;
        if (line->next && !put(separator.data(), separator.size())) return false;
    }
    return write(chunk.get(), static_cast<size_t>(out - chunk.get()));
}

#ifndef _WIN32

// Writes the lines joined by the separator.
static bool writeLines(int fd, const TextBuffer* buffer, const std::string& separator) {
    return joinLines(buffer, separator,
                     [fd](const char* data, size_t size) { return writeAll(fd, data, size); });
}

static std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file they name, so a save replaces that file and the links
// stay links. A name that is no link (or does not exist yet) is its own target.
static std::string resolveLinks(std::string path) {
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
// within a name's limit) + "." + the saving process's id + "." + a count + ".tmp", beside it.
struct TemporaryNaming {
    std::string directory;  // "" or ending in "/"
    std::string prefix;     // "." + the name + "."
};

static TemporaryNaming temporaryNaming(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    return {slash == std::string::npos ? "" : path.substr(0, slash + 1), "." + base + "."};
}

// Creates a new, empty file beside `path` under a name no one else uses; -1 on failure.
static int createTemporary(const std::string& path, std::string* tempName) {
    static unsigned counter = 0;
    TemporaryNaming naming = temporaryNaming(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempName = naming.directory + naming.prefix + std::to_string(getpid()) + "." +
                    std::to_string(++counter) + ".tmp";
        int fd = open(tempName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process id in a name that follows the naming for this prefix ("<digits>.<digits>.tmp"
// after it), or 0 for any other name.
static pid_t temporaryOwner(std::string_view name, std::string_view prefix) {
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
static void removeStaleTemporaries(const std::string& path) {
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
static int openInPlace(const std::string& path) {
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

// Writes the lines with SIGPIPE held back in this thread, so a reader that leaves midway
// makes the write fail with EPIPE instead of ending the program; a SIGPIPE this raised is
// taken away again, one that was pending before is left for the program.
static bool writeLinesInPlace(int fd, const TextBuffer* buffer, const std::string& separator) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    bool written = writeLines(fd, buffer, separator);
    int error = errno;
    if (!written && error == EPIPE && !wasPending) {
        const struct timespec now = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

// Devices and pipes have no contents to protect and cannot be renamed over: write straight in.
static bool saveInPlace(const TextBuffer* buffer, const std::string& path,
                        const std::string& separator, std::string* reason) {
    int fd = openInPlace(path);
    if (fd < 0) return fail(reason, errno);
    if (!writeLinesInPlace(fd, buffer, separator)) {
        int error = errno;
        close(fd);
        return fail(reason, error);
    }
    if (close(fd) != 0) return fail(reason, errno);
    return succeed(reason);
}

bool textBufferSaveFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    if (!buffer->firstLine) return succeed(reason);  // no text: no file is made or touched
    std::string path = resolveLinks(fileName);

    struct stat existing;
    bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return fail(reason, EISDIR);
    // A file we may not write stays as it is, although replacing it by a rename would work.
    if (exists && access(path.c_str(), W_OK) != 0) return fail(reason, errno);
    if (exists && !S_ISREG(existing.st_mode)) return saveInPlace(buffer, path, separator, reason);

    removeStaleTemporaries(path);
    std::string tempName;
    int fd = createTemporary(path, &tempName);
    if (fd < 0) return fail(reason, errno);
    bool written = true;
    if (exists) {
        // The new file takes the old one's owner where allowed (else it stays ours) and its
        // permission bits; the owner first, since a change of owner clears set-id bits.
        bool sameOwner = fchown(fd, existing.st_uid, existing.st_gid) == 0;
        (void)sameOwner;
        written = fchmod(fd, existing.st_mode & 07777) == 0;
    }
    written = written && writeLines(fd, buffer, separator) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(tempName.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(tempName.c_str());
        return fail(reason, error);
    }
    // Make the rename itself durable; the text is already safe if this fails.
    int directory = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return succeed(reason);
}

#else  // _WIN32

// On Windows the system's side is file_system_win32.cpp; splitting and joining are the same.

// The reason a step gave, handed on without a copy (which could fail for want of memory).
static bool failWith(std::string* reason, std::string* why) {
    if (reason) reason->swap(*why);
    return false;
}

bool textBufferLoadFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    SystemFile file;
    try {
        bool missing = false;
        std::string why;
        if (!systemOpenForReading(fileName, &file, &missing, &why)) return failWith(reason, &why);
        if (missing) return succeed(reason);  // nothing to load, and that is not a failure
        Splitter split;
        split.separator = separator;
        std::unique_ptr<char[]> piece(new (std::nothrow) char[PIECE]);
        int error = piece ? 0 : ENOMEM;
        while (error == 0) {
            size_t got = 0;
            if (!systemRead(&file, piece.get(), PIECE, &got, &why)) {
                systemClose(&file);
                return failWith(reason, &why);
            }
            if (got == 0) break;
            error = splitPiece(&split, piece.get(), got);
        }
        systemClose(&file);
        if (error == 0 && !splitFinish(&split, buffer)) error = ENOMEM;
        if (error != 0) return fail(reason, error);
        return succeed(reason);
    } catch (const std::bad_alloc&) {  // a name or a reason that found no memory
        systemClose(&file);
        return fail(reason, ENOMEM);
    }
}

bool textBufferSaveFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    if (!buffer->firstLine) return succeed(reason);  // no text: no file is made or touched
    SafeSave save;
    try {
        std::string why;
        if (!safeSaveBegin(fileName, &save, &why)) return failWith(reason, &why);
        bool writeFailed = false;
        bool written = joinLines(buffer, separator, [&](const char* data, size_t size) {
            writeFailed = !safeSaveWrite(&save, data, size, &why);
            return !writeFailed;
        });
        if (!written) {
            safeSaveAbandon(&save);
            return writeFailed ? failWith(reason, &why) : fail(reason, ENOMEM);
        }
        if (!safeSaveCommit(&save, &why)) return failWith(reason, &why);
        return succeed(reason);
    } catch (const std::bad_alloc&) {
        safeSaveAbandon(&save);
        return fail(reason, ENOMEM);
    }
}

#endif  // _WIN32

}  // namespace bevel
