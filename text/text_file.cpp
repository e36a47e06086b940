// A buffer as one byte string: splitting a text into lines, loading a file, saving one.
//
// Files are raw bytes through POSIX calls. A save writes a new file next to the target and
// renames it over the target only once every byte is on disk, so no failure can leave a
// half-written file in place of a good one.
#include "text/text_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

// --- Setting a text -------------------------------------------------------------------------

// Tabs become spaces up to the next stop, stops every TAB_WIDTH positions of the whole text.
// A tab at 0-based output offset q moves the byte after it to the next multiple of TAB_WIDTH
// above q, so one pass over the text gives what replacing the tabs one by one would.
static std::string expandTabs(std::string_view text, size_t tabs) {
    std::string out;
    out.reserve(text.size() + tabs * (TAB_WIDTH - 1));
    size_t start = 0;
    while (start < text.size()) {
        const void* found = std::memchr(text.data() + start, '\t', text.size() - start);
        size_t tab = found ? static_cast<const char*>(found) - text.data() : text.size();
        out.append(text.data() + start, tab - start);
        if (!found) break;
        out.append(TAB_WIDTH - out.size() % TAB_WIDTH, ' ');
        start = tab + 1;
    }
    return out;
}

static size_t countTabs(std::string_view text) {
    size_t tabs = 0;
    for (const char* p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\t', end - p))); ++p)
        ++tabs;
    return tabs;
}

// Offset of the first separator at or after `from`, or text.size() when there is none.
static size_t findSeparator(std::string_view text, size_t from, std::string_view separator) {
    if (separator.empty() || from >= text.size()) return text.size();
    const void* found = separator.size() == 1
        ? std::memchr(text.data() + from, separator[0], text.size() - from)
        : memmem(text.data() + from, text.size() - from, separator.data(), separator.size());
    return found ? static_cast<const char*>(found) - text.data() : text.size();
}

static void freeList(TextLine* line) {
    while (line) {
        TextLine* next = line->next;
        delete line;
        line = next;
    }
}

void textBufferSetText(TextBuffer* buffer, const std::string& text, const std::string& separator) {
    size_t tabs = countTabs(text);
    std::string expanded = tabs ? expandTabs(text, tabs) : std::string();
    std::string_view all = tabs ? std::string_view(expanded) : std::string_view(text);

    // The new lines are built beside the old ones, so running out of memory leaves the buffer
    // as it was instead of half replaced.
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    int32_t widest = 0;
    int32_t number = 0;
    size_t start = 0;
    for (;;) {
        size_t end = findSeparator(all, start, separator);
        TextLine* line = textLineCreate();
        if (!line) {
            freeList(first);
            return;
        }
        line->text.assign(all.data() + start, end - start);
        line->number = ++number;
        line->previous = last;
        if (last) last->next = line;
        else first = line;
        last = line;
        if (line->text.size() > static_cast<size_t>(widest))
            widest = line->text.size() < INT32_MAX ? static_cast<int32_t>(line->text.size()) : INT32_MAX;
        if (end >= all.size()) break;
        start = end + separator.size();
    }

    textBufferClear(buffer);
    buffer->firstLine = first;
    buffer->lastLine = last;
    buffer->currentLine = first;
    buffer->column = 1;
    buffer->widestLine = widest;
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

// Reads from fd until the end of the file, starting with room for `expected` bytes.
static bool readAll(int fd, size_t expected, std::string* contents) {
    std::string& data = *contents;
    data.resize(expected > 0 ? expected : 65536);
    size_t got = 0;
    for (;;) {
        if (got == data.size()) data.resize(data.size() * 2);
        ssize_t n = read(fd, &data[got], data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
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
    if (fstat(fd, &info) != 0) {
        int error = errno;
        close(fd);
        return fail(reason, error);
    }
    if (S_ISDIR(info.st_mode)) {
        close(fd);
        return fail(reason, EISDIR);
    }
    std::string contents;
    size_t expected = S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    if (!readAll(fd, expected, &contents)) {
        int error = errno;
        close(fd);
        return fail(reason, error);
    }
    close(fd);
    textBufferSetText(buffer, contents, separator);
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
    std::string chunk;
    chunk.reserve(CHUNK);
    auto put = [&](const std::string& bytes) {
        if (chunk.size() + bytes.size() > CHUNK) {
            if (!writeAll(fd, chunk.data(), chunk.size())) return false;
            chunk.clear();
        }
        if (bytes.size() >= CHUNK) return writeAll(fd, bytes.data(), bytes.size());
        chunk += bytes;
        return true;
    };
    for (const TextLine* line = buffer->firstLine; line; line = line->next) {
        if (!put(line->text)) return false;
        if (line->next && !put(separator)) return false;
    }
    return writeAll(fd, chunk.data(), chunk.size());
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
