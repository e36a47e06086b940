// The recovery file of a text: where it lives, what it holds, and the hook that writes it from
// a signal handler. The hook and the program's thread share the copy made for it under one
// atomic state, so the hook never writes a copy being replaced and the program never frees one
// being written; in the program's own thread the signals wait while it changes the copy.
#include <bevel/text/text_recovery.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include "file_system.h"
#include "text_file_internal.h"

namespace bevel {

namespace {

enum CopyState : int { IDLE = 0, CHANGING = 1, WRITING = 2 };

constexpr size_t LONGEST_NAME = 200;  // of a recovery file, ".recovery" aside

}  // namespace

struct TextRecovery {
    std::string path;         // the recovery file
    std::string temporary;    // where a write goes first: the path + "." + our process id + ".tmp"
    std::string encodedPath;  // the file's absolute path, written out
    // The copy for the hook: the recovery file's bytes, made by textRecoveryPrepare.
    char* copy = nullptr;
    size_t copySize = 0;
    std::atomic<int> state{IDLE};
    volatile std::sig_atomic_t copyWritten = 1;  // the recovery file holds the copy (or none)
    volatile std::sig_atomic_t current = 1;      // what was kept holds the text as it is
};

namespace {

std::atomic<TextRecovery*> caught{nullptr};    // the recovery the signals write
volatile std::sig_atomic_t pendingSignal = 0;  // a signal the loop is to answer

// Every byte but letters, digits, ".", "_" and "-" as %XX.
std::string encodePath(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// A name for the path: written out whole, or cut with a hash of the whole (FNV-1a) after it.
std::string nameFor(const std::string& encoded) {
    if (encoded.size() <= LONGEST_NAME) return encoded;
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : encoded) hash = (hash ^ c) * 1099511628211ull;
    char tail[24];
    std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
    return encoded.substr(0, LONGEST_NAME - 17) + tail;
}

std::string headerFor(const TextRecovery* recovery, const TextFileFormat& format) {
    return std::string(TEXT_RECOVERY_PREFIX) + std::to_string(format.lineEnd) + " " +
           std::to_string(format.finalLineEnd) + " " + std::to_string(format.encoding) + " " +
           recovery->encodedPath + "\n";
}

// Takes the copy for the program's thread: the signals wait in this thread, and a hook
// writing in another is waited for.
void takeCopy(TextRecovery* recovery) {
    fileHoldEndSignals(true);
    int idle = IDLE;
    while (!recovery->state.compare_exchange_weak(idle, CHANGING)) idle = IDLE;
}

void giveBackCopy(TextRecovery* recovery) {
    recovery->state.store(IDLE);
    fileHoldEndSignals(false);
}

void dropCopy(TextRecovery* recovery) {
    delete[] recovery->copy;
    recovery->copy = nullptr;
    recovery->copySize = 0;
    recovery->copyWritten = 1;
}

// The hook: the signal handler of SIGTERM, SIGINT and SIGHUP. Only system calls on memory made
// before, no allocation.
void onEndSignal(int signal) {
    const int savedErrno = errno;
    if (pendingSignal != 0) fileEndBySignal(signal);  // asked again: at once
    TextRecovery* recovery = caught.load();
    bool current = true;
    if (recovery) {
        int idle = IDLE;
        if (recovery->state.compare_exchange_strong(idle, WRITING)) {
            if (recovery->copy && recovery->copyWritten == 0 &&
                fileReplaceNow(recovery->path.c_str(), recovery->temporary.c_str(), recovery->copy,
                               recovery->copySize) == 0)
                recovery->copyWritten = 1;
            recovery->state.store(IDLE);
        }
        current = recovery->current != 0 && recovery->copyWritten != 0;
    }
    if (current) fileEndBySignal(signal);  // nothing more to keep
    pendingSignal = signal;
    screenWake();
    errno = savedErrno;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

TextRecovery* textRecoveryCreate(const std::string& fileName, std::string* reason) {
    TextRecovery* recovery = new (std::nothrow) TextRecovery;
    if (!recovery) {
        if (reason) *reason = fileErrorText(ENOMEM);
        return nullptr;
    }
    const std::string folder = fileStateFolder() + "/bevel/recovery";
    std::string why;
    if (!fileMakeFolders(folder, &why)) {
        if (reason) *reason = why;
        delete recovery;
        return nullptr;
    }
    recovery->encodedPath = encodePath(fileAbsolute(fileName));
    recovery->path = folder + "/" + nameFor(recovery->encodedPath) + ".recovery";
    recovery->temporary = recovery->path + "." + std::to_string(fileProcessId()) + ".tmp";
    if (reason) reason->clear();
    return recovery;
}

void textRecoveryFree(TextRecovery* recovery) {
    if (!recovery) return;
    if (caught.load() == recovery) {
        fileReleaseEndSignals();
        caught.store(nullptr);
    }
    dropCopy(recovery);
    delete recovery;
}

const std::string& textRecoveryPath(const TextRecovery* recovery) { return recovery->path; }

// --- An earlier run -------------------------------------------------------------------------

bool textRecoveryFound(const TextRecovery* recovery, int64_t* writtenAt) {
    int64_t at = 0;
    const bool found = fileModifiedAt(recovery->path, &at);
    if (found && writtenAt) *writtenAt = at;
    return found;
}

// The recovery file's first line, without its line feed; false with the error when it cannot
// be read, or has none within LONGEST_HEADER bytes.
constexpr size_t LONGEST_HEADER = size_t(1) << 16;

static bool readHeader(const std::string& path, std::string* header, std::string* why) {
    bool missing = false;
    FileReader* file = fileReaderOpen(path, FILE_READ_REGULAR, &missing, why);
    if (!file) {
        if (missing) *why = fileErrorText(ENOENT);
        return false;
    }
    char chunk[4096];
    size_t end = std::string::npos;
    bool failed = false;
    while (end == std::string::npos && header->size() < LONGEST_HEADER) {
        const int64_t n = fileReaderRead(file, chunk, sizeof chunk, why);
        failed = n < 0;
        if (n <= 0) break;
        header->append(chunk, static_cast<size_t>(n));
        end = header->find('\n');
    }
    fileReaderClose(file);
    if (failed) return false;
    why->clear();  // read: with a header or without
    if (end != std::string::npos) header->resize(end);
    return end != std::string::npos;
}

bool textRecoveryLoad(const TextRecovery* recovery, TextBuffer* buffer, TextFileFormat* format,
                      std::string* reason) {
    // the header: the prefix, three numbers, the path, a line feed
    std::string header, why;
    if (!readHeader(recovery->path, &header, &why) && !why.empty()) {
        if (reason) *reason = why;
        return false;
    }
    TextFileFormat kept;
    int lineEnd = -1, finalLineEnd = -1, encoding = -1;
    const size_t prefix = std::strlen(TEXT_RECOVERY_PREFIX);
    const bool parsed =
        header.compare(0, prefix, TEXT_RECOVERY_PREFIX) == 0 &&
        std::sscanf(header.c_str() + prefix, "%d %d %d", &lineEnd, &finalLineEnd, &encoding) == 3 &&
        lineEnd >= 0 && lineEnd <= 2 && finalLineEnd >= 0 && finalLineEnd <= 1 && encoding >= 0 &&
        encoding <= TEXT_ENCODING_WINDOWS_1252;
    if (!parsed) {
        if (reason) *reason = "Not a recovery file";
        return false;
    }
    kept.lineEnd = lineEnd;
    kept.finalLineEnd = finalLineEnd;
    kept.encoding = encoding;
    TextFileLoading* loading = textFileLoadStartKnown(
        recovery->path, static_cast<int64_t>(header.size()) + 1, kept, reason);
    return loading && textFileLoadFinish(loading, buffer, format, reason);
}

void textRecoveryRemove(TextRecovery* recovery) {
    takeCopy(recovery);
    dropCopy(recovery);
    fileRemove(recovery->path);
    recovery->current = 1;  // the saved file holds the text
    giveBackCopy(recovery);
}

// --- Keeping --------------------------------------------------------------------------------

void textRecoveryChanged(TextRecovery* recovery) { recovery->current = 0; }

bool textRecoveryPrepare(TextRecovery* recovery, const TextBuffer* buffer,
                         const TextFileFormat& format) {
    // the bytes first, in a string that can grow as it likes; then one block the hook can use
    std::string bytes;
    try {
        bytes = headerFor(recovery, format);
        const std::string separator = textLineEndBytes(format.lineEnd);
        const bool utf8 = format.encoding == TEXT_ENCODING_UTF8;
        for (const TextLine* line = buffer->firstLine; line; line = line->next) {
            bytes += utf8 ? textToUtf8(line->text) : line->text;
            if (line->next || format.finalLineEnd == 1) bytes += separator;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    char* copy = new (std::nothrow) char[bytes.size()];
    if (!copy) return false;
    std::memcpy(copy, bytes.data(), bytes.size());
    takeCopy(recovery);
    dropCopy(recovery);
    recovery->copy = copy;
    recovery->copySize = bytes.size();
    recovery->copyWritten = 0;
    recovery->current = 1;
    giveBackCopy(recovery);
    return true;
}

// How the text goes into a recovery file: as its file's format would have it, but a UTF-8
// text whose file is Windows-1252 as it is, since it may hold characters that file cannot and a
// recovery keeps the text, not the file.
static TextFileFormat keptAs(TextFileFormat format) {
    if (format.encoding == TEXT_ENCODING_WINDOWS_1252) format.encoding = TEXT_ENCODING_BYTES;
    return format;
}

bool textRecoveryKeep(TextRecovery* recovery, const TextBuffer* buffer,
                      const TextFileFormat& format, std::string* reason) {
    const std::string header = headerFor(recovery, format);
    std::string why;
    takeCopy(recovery);
    const bool kept = fileReplace(
        recovery->path, recovery->temporary,
        [&](FileOutput* output) {
            return fileOutputPut(output, header.data(), header.size()) &&
                   textFilePut(output, buffer, keptAs(format));
        },
        &why);
    if (kept) {
        dropCopy(recovery);
        recovery->current = 1;
    }
    giveBackCopy(recovery);
    if (!kept) {
        if (reason) *reason = why;
        return false;
    }
    if (reason) reason->clear();
    return true;
}

bool textRecoveryIsCurrent(const TextRecovery* recovery) { return recovery->current != 0; }

// --- In steps -------------------------------------------------------------------------------

// A keep in steps writes a temporary file of its own, so that a hook writing meanwhile cannot
// meet its half-written one.
struct TextRecoveryKeeping {
    TextRecovery* recovery;
    const TextBuffer* buffer;
    TextFileFormat format;
    std::string temporary;
    FileOutput* output;
    const TextLine* next;  // the line to write next
};

TextRecoveryKeeping* textRecoveryKeepStart(TextRecovery* recovery, const TextBuffer* buffer,
                                           const TextFileFormat& format, std::string* reason) {
    TextRecoveryKeeping* keeping = new (std::nothrow) TextRecoveryKeeping;
    if (!keeping) {
        if (reason) *reason = fileErrorText(ENOMEM);
        return nullptr;
    }
    keeping->recovery = recovery;
    keeping->buffer = buffer;
    keeping->format = format;
    keeping->temporary = recovery->temporary + ".steps";
    keeping->next = buffer->firstLine;
    std::string why;
    keeping->output = fileReplaceStart(keeping->temporary, &why);
    const std::string header = headerFor(recovery, format);
    if (keeping->output && !fileOutputPut(keeping->output, header.data(), header.size()))
        why = fileErrorText(ENOSPC);
    if (!keeping->output || !why.empty()) {
        if (reason) *reason = why;
        textRecoveryKeepCancel(keeping);
        return nullptr;
    }
    if (reason) reason->clear();
    return keeping;
}

int32_t textRecoveryKeepStep(TextRecoveryKeeping* keeping, int64_t bytes, std::string* reason) {
    const std::string separator = textLineEndBytes(keeping->format.lineEnd);
    const int32_t encoding = keptAs(keeping->format).encoding;
    bool written = true;
    for (; keeping->next && bytes > 0 && written; keeping->next = keeping->next->next) {
        const TextLine* line = keeping->next;
        written = textFilePutLine(keeping->output, line->text, encoding) &&
                  (!(line->next || keeping->format.finalLineEnd == 1) ||
                   fileOutputPut(keeping->output, separator.data(), separator.size()));
        bytes -= static_cast<int64_t>(line->text.size() + separator.size());
    }
    if (written && keeping->next) return 1;
    // all written, or a write failed: the output knows why, and its finish says so
    TextRecovery* recovery = keeping->recovery;
    std::string why;
    takeCopy(recovery);
    const bool kept = fileReplaceFinish(keeping->output, recovery->path, keeping->temporary, &why);
    if (kept) {
        dropCopy(recovery);
        recovery->current = 1;
    }
    giveBackCopy(recovery);
    delete keeping;
    if (!kept) {
        if (reason) *reason = why;
        return -1;
    }
    if (reason) reason->clear();
    return 0;
}

void textRecoveryKeepCancel(TextRecoveryKeeping* keeping) {
    if (!keeping) return;
    fileReplaceCancel(keeping->output, keeping->temporary);
    delete keeping;
}

// --- Signals --------------------------------------------------------------------------------

bool textRecoveryCatchSignals(TextRecovery* recovery) {
    screenWakeFromSignals();  // a poll asleep in the window system is woken by a signal
    caught.store(recovery);
    if (fileCatchEndSignals(onEndSignal)) return true;
    caught.store(nullptr);
    return false;
}

int32_t textRecoveryPendingSignal() { return pendingSignal; }

void textRecoveryEndBySignal(int32_t signal) { fileEndBySignal(signal); }

}  // namespace bevel
