// A buffer as one byte string: splitting a text into lines, loading a file, saving one.
//
// Files are raw bytes through POSIX calls. A save writes a new file next to the target and
// renames it over the target only once every byte is on disk, so no failure can leave a
// half-written file in place of a good one.
#include <bevel/text/text_buffer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace bevel {

// --- Setting a text -------------------------------------------------------------------------

// A text arrives in pieces (a string in slices, a file in reads) and is split as it comes, so
// no second copy of a whole text is ever made. The new lines are built beside the buffer's
// old ones and replace them only at the end: running out of memory or a failed read leaves
// the buffer as it was.
struct Splitter {
    std::string_view separator;
    std::string pending;     // the bytes of the line not yet ended by a separator
    std::string expanded;    // a piece with its tabs turned to spaces
    uint64_t position = 0;   // bytes after tab expansion so far, for the tab stops
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    int32_t number = 0;
    int32_t widest = 0;
};

constexpr size_t PIECE = size_t(1) << 18;  // bytes split at a time: stays in the cache

static void freeList(TextLine* line) {
    while (line) {
        TextLine* next = line->next;
        delete line;
        line = next;
    }
}

// Ends a line: the pending bytes followed by `size` bytes of `data`.
static bool endLine(Splitter* split, const char* data, size_t size) {
    TextLine* line = textLineCreate();
    if (!line) return false;
    if (split->pending.empty()) {
        if (size > 0) line->text.assign(data, size);
    } else {
        if (size > 0) split->pending.append(data, size);
        line->text = std::move(split->pending);
        split->pending.clear();
    }
    line->number = ++split->number;
    line->previous = split->last;
    if (split->last) split->last->next = line;
    else split->first = line;
    split->last = line;
    size_t length = line->text.size();
    if (length > static_cast<size_t>(split->widest))
        split->widest = length < INT32_MAX ? static_cast<int32_t>(length) : INT32_MAX;
    return true;
}

// Offset of the first separator at or after `from`, or size when there is none.
static size_t findSeparator(const char* data, size_t size, size_t from, std::string_view separator) {
    if (separator.empty() || from >= size) return size;
    const void* found = separator.size() == 1
        ? std::memchr(data + from, separator[0], size - from)
        : memmem(data + from, size - from, separator.data(), separator.size());
    return found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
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
static bool splitPiece(Splitter* split, const char* data, size_t size) {
    if (!std::memchr(data, '\t', size)) {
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
    for (const char* p = data, *end = data + size; p < end; ++p) {
        if (*p != '\t') {
            *o++ = *p;
            continue;
        }
        size_t fill = TAB_WIDTH - (base + static_cast<size_t>(o - begin)) % TAB_WIDTH;
        for (int32_t k = 0; k < TAB_WIDTH; ++k) o[k] = ' ';
        o += fill;
    }
    size_t length = static_cast<size_t>(o - begin);
    split->position += length;
    return splitBytes(split, begin, length);
}

// Ends the last line and gives the buffer the new lines, cursor at line 1, column 1.
static bool splitFinish(Splitter* split, TextBuffer* buffer) {
    if (!endLine(split, nullptr, 0)) return false;
    textBufferClear(buffer);
    buffer->firstLine = split->first;
    buffer->lastLine = split->last;
    buffer->currentLine = split->first;
    buffer->column = 1;
    buffer->widestLine = split->widest;
    split->first = split->last = nullptr;
    return true;
}

void textBufferSetText(TextBuffer* buffer, const std::string& text, const std::string& separator) {
    Splitter split;
    split.separator = separator;
    bool whole = true;
    for (size_t at = 0; whole && at < text.size(); at += PIECE)
        whole = splitPiece(&split, text.data() + at, std::min(PIECE, text.size() - at));
    if (!whole || !splitFinish(&split, buffer)) freeList(split.first);
}

// --- Files ----------------------------------------------------------------------------------

static bool fail(std::string* reason, int error) {
    if (reason) *reason = std::strerror(error);
    return false;
}

static bool succeed(std::string* reason) {
    if (reason) reason->clear();
    return true;
}

bool textBufferLoadFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // No file of that name: nothing to load, and that is not a failure.
        if (errno == ENOENT || errno == ENOTDIR) return succeed(reason);
        return fail(reason, errno);
    }
    struct stat info;
    int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        close(fd);
        return fail(reason, error);
    }
    // Read to the end, whatever length the file reports (some report none).
    Splitter split;
    split.separator = separator;
    std::unique_ptr<char[]> piece(new (std::nothrow) char[PIECE]);
    if (!piece) error = ENOMEM;
    while (error == 0) {
        ssize_t n = read(fd, piece.get(), PIECE);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        else if (n == 0) break;
        else if (!splitPiece(&split, piece.get(), static_cast<size_t>(n))) error = ENOMEM;
    }
    close(fd);
    if (error == 0 && !splitFinish(&split, buffer)) error = ENOMEM;
    if (error != 0) {
        freeList(split.first);
        return fail(reason, error);
    }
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

// Writes the lines joined by the separator, gathered into large writes.
static bool writeLines(int fd, const TextBuffer* buffer, const std::string& separator) {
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
            if (!writeAll(fd, chunk.get(), static_cast<size_t>(out - chunk.get()))) return false;
            out = chunk.get();
            if (size >= CHUNK) return writeAll(fd, bytes, size);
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
    return writeAll(fd, chunk.get(), static_cast<size_t>(out - chunk.get()));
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

// Creates a new, empty file beside `path` under a name no one else uses; -1 on failure.
static int createTemporary(const std::string& path, std::string* tempName) {
    static unsigned counter = 0;
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 200) base.resize(200);  // room for the suffix within a name's limit
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempName = directory + "." + base + "." + std::to_string(getpid()) + "." +
                    std::to_string(++counter) + ".tmp";
        int fd = open(tempName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Devices and pipes have no contents to protect and cannot be renamed over: write straight in.
static bool saveInPlace(const TextBuffer* buffer, const std::string& path,
                        const std::string& separator, std::string* reason) {
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(reason, errno);
    if (!writeLines(fd, buffer, separator)) {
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

}  // namespace bevel
