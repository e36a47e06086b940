// A buffer as one byte string: splitting a text into lines, loading a file, saving one, both
// the plain way (text_buffer.h) and exactly (text_file.h). The operating system's part, opening,
// reading and the safe save, is file_system.h's.
#include <bevel/text/text_file.h>

#include <bevel/draw/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include <bevel/draw/glyphs.h>
#include "file_system.h"
#include "text_file_internal.h"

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
    const size_t found = std::string_view(data + from, size - from).find(separator);
    return found == std::string_view::npos ? size : from + found;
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

// Splits bytes as they are, tabs too.
static bool splitAsIs(Splitter* split, const char* data, size_t size, int* error) {
    if (split->position + size > MOST_BYTES) return *error = EFBIG, false;
    split->position += size;
    return splitBytes(split, data, size);
}

// Splits the next piece of a text, its tabs expanded or kept: 0, EFBIG past the limit, or
// ENOMEM however the memory ran out (a null from new (std::nothrow) or std::bad_alloc from a
// growing string).
static int splitPiece(Splitter* split, const char* data, size_t size, bool expandTabs = true) {
    int error = ENOMEM;
    try {
        if (expandTabs ? expandAndSplit(split, data, size, &error)
                       : splitAsIs(split, data, size, &error))
            return 0;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    return error;
}

// Ends the last line (unless the text ended with a separator and endLast is false) and gives
// the buffer the new lines, cursor at line 1, column 1.
static bool splitFinish(Splitter* split, TextBuffer* buffer, bool endLast = true) {
    if (endLast && !endLine(split, nullptr, 0)) return false;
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

// --- Files, the plain way -------------------------------------------------------------------

// A failure whose reason the system gave in words, which `why` holds; any other error is an
// errno value of the layer's own (ENOMEM, EFBIG).
constexpr int SYSTEM_FAILED = -2;

static bool fail(std::string* reason, int error, std::string* why = nullptr) {
    try {
        if (reason && error == SYSTEM_FAILED && why) reason->swap(*why);
        else if (reason) *reason = fileErrorText(error);
    } catch (const std::bad_alloc&) {
        reason->clear();  // no memory left even for the reason: false must still come back
    }
    return false;
}

static bool succeed(std::string* reason) {
    if (reason) reason->clear();
    return true;
}

bool textBufferLoadFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    bool missing = false;
    std::string why;
    FileReader* file = fileReaderOpen(fileName, FILE_READ_STREAM, &missing, &why);
    if (missing) return succeed(reason);  // no file of that name: nothing to load
    int error = file ? 0 : SYSTEM_FAILED;
    // Read to the end, whatever length the file reports (some report none).
    Splitter split;
    split.separator = separator;
    std::unique_ptr<char[]> piece(new (std::nothrow) char[PIECE]);
    if (!piece && error == 0) error = ENOMEM;
    while (error == 0) {
        int64_t n = fileReaderRead(file, piece.get(), PIECE, &why);
        if (n < 0) error = SYSTEM_FAILED;
        if (n <= 0) break;
        error = splitPiece(&split, piece.get(), static_cast<size_t>(n));
    }
    fileReaderClose(file);
    if (error == 0 && !splitFinish(&split, buffer)) error = ENOMEM;
    if (error != 0) return fail(reason, error, &why);
    return succeed(reason);
}

bool textFilePutLine(FileOutput* output, const std::string& text, int32_t encoding) {
    if (encoding != TEXT_ENCODING_UTF8 && encoding != TEXT_ENCODING_WINDOWS_1252)
        return fileOutputPut(output, text.data(), text.size());
    // encoded a slice at a time, so a long line needs no copy of its own; a slice of UTF-8 ends
    // before a character's continuation bytes
    constexpr size_t SLICE = size_t(1) << 16;
    std::string encoded;
    for (size_t at = 0, end; at < text.size(); at = end) {
        end = std::min(at + SLICE, text.size());
        if (encoding == TEXT_ENCODING_UTF8) {
            encoded = textToUtf8(text.substr(at, end - at));
        } else {
            while (end < text.size() && end > at + 1 && (text[end] & 0xC0) == 0x80) --end;
            if (!utf8ToWindows1252(text.substr(at, end - at), &encoded)) return false;
        }
        if (!fileOutputPut(output, encoded.data(), encoded.size())) return false;
    }
    return true;
}

bool textFileEncodable(const TextBuffer* buffer, const TextFileFormat& format) {
    if (format.encoding != TEXT_ENCODING_WINDOWS_1252) return true;
    std::string bytes;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        if (!utf8ToWindows1252(line->text, &bytes)) return false;
    return true;
}

// Puts the lines out joined by the separator, one more after the last when asked, each line in
// the encoding.
static bool putLines(FileOutput* output, const TextBuffer* buffer, std::string_view separator,
                     bool finalSeparator, int32_t encoding) {
    // The lines lie wherever the allocator put them: a second walk a few lines ahead fetches
    // their bytes early, so waiting for memory overlaps with copying.
    const TextLine* ahead = buffer->firstLine;
    for (int i = 0; i < 32 && ahead; ++i) ahead = ahead->next;
    for (const TextLine* line = buffer->firstLine; line; line = line->next) {
        if (ahead) {
            __builtin_prefetch(ahead->text.data());
            ahead = ahead->next;
        }
        if (!textFilePutLine(output, line->text, encoding)) return false;
        if ((line->next || finalSeparator) &&
            !fileOutputPut(output, separator.data(), separator.size()))
            return false;
    }
    return true;
}

bool textBufferSaveFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason) {
    if (!buffer->firstLine) return succeed(reason);  // no text: no file is made or touched
    std::string why;
    if (!fileSave(
            fileName,
            [&](FileOutput* output) {
                return putLines(output, buffer, separator, false, TEXT_ENCODING_BYTES);
            },
            &why))
        return fail(reason, SYSTEM_FAILED, &why);
    return succeed(reason);
}

// --- Files, exactly -------------------------------------------------------------------------

const char* textLineEndBytes(int32_t lineEnd) {
    return lineEnd == LINE_END_CRLF ? "\r\n" : lineEnd == LINE_END_CR ? "\r" : "\n";
}

// A load under way. The bytes go through three steps as they come: the line ends are counted;
// while every byte so far was UTF-8 that Windows-1252 can hold, they are decoded to it (a
// sequence cut by the end of a read waits for the next); and the text is split into lines
// once the line end is known. Bytes that are no such UTF-8 turn the load into one of bytes:
// the lines so far go back to the very bytes they came from, and the rest are taken as they
// are. Until the line end is known (TEXT_LINE_END_SAMPLE bytes read, or a first line end
// beyond them) the text waits whole in `early`.
struct TextFileLoading {
    FileReader* file = nullptr;  // null for a file that does not exist
    int64_t total = 0;           // its size when opened
    int64_t done = 0;            // bytes read
    int error = 0;
    std::string why;     // the system's reason, for error SYSTEM_FAILED
    bool ended = false;  // every byte read
    bool utf8 = true;    // the bytes so far were UTF-8 that Windows-1252 holds
    std::string carry;   // the start of a UTF-8 sequence the last read cut off
    // the UTF-8 text mode: the bytes are the text's; whether they read as UTF-8 is judged by
    // the characters of several bytes and the malformed bytes among them
    bool textIsUtf8 = false;
    int64_t wide = 0, malformed = 0;
    std::string scanCarry;  // as carry, for the judgement
    std::unique_ptr<char[]> piece;
    // line ends, counted in the file's bytes
    int64_t feeds = 0, returns = 0, pairs = 0;  // "\n", "\r", "\r\n"
    bool lastWasReturn = false;
    std::string sample;          // the file's first TEXT_LINE_END_SAMPLE + 1 bytes
    int32_t sampleLineEnd = -2;  // what the sample says, once read whole (-1: none in it)
    size_t searched = 0;         // how far `early` was searched for a line end
    bool lineEndKnown = false;
    int32_t lineEnd = LINE_END_LF;
    std::string early;  // the text read before the line end was known
    Splitter split;
    // a file of a format told, not found: the bytes to skip first, and the format
    int64_t skip = 0;
    bool known = false;
    TextFileFormat format;
};

namespace {

// The end of the longest prefix of data that holds whole UTF-8 sequences: a lead byte at the
// end with fewer continuation bytes than it announces is left for the next read.
size_t wholeSequences(const char* data, size_t size) {
    size_t back = 0;
    while (back < 3 && back < size &&
           (static_cast<unsigned char>(data[size - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back == size) return size;  // continuation bytes alone: malformed, found as such
    const unsigned char lead = static_cast<unsigned char>(data[size - 1 - back]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back + 1 ? size - 1 - back : size;
}

bool allAscii(const char* data, size_t size) {
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        high |= word;
    }
    for (; i < size; ++i) high |= static_cast<unsigned char>(data[i]);
    return (high & 0x8080808080808080ull) == 0;
}

int64_t countOf(const char* data, size_t size, std::string_view pattern) {
    int64_t count = 0;
    const std::string_view text(data, size);
    for (size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + pattern.size()))
        ++count;
    return count;
}

// Counts "\n", "\r" and "\r\n", a pair cut by the end of the last read too.
void countLineEnds(TextFileLoading* loading, const char* data, size_t size) {
    if (size == 0) return;
    loading->feeds += countOf(data, size, "\n");
    loading->returns += countOf(data, size, "\r");
    loading->pairs += countOf(data, size, "\r\n");
    if (loading->lastWasReturn && data[0] == '\n') ++loading->pairs;
    loading->lastWasReturn = data[size - 1] == '\r';
}

// The line end most line ends in the sample are, the earliest of equals; -1 for none. The
// sample holds one byte more than it judges, to tell a "\r\n" cut by its end; a shorter
// sample is the whole file.
int32_t mostUsedLineEnd(const std::string& sample) {
    constexpr size_t judged = static_cast<size_t>(TEXT_LINE_END_SAMPLE);
    const size_t size = std::min(sample.size(), judged);
    int64_t count[3] = {0, 0, 0};
    int32_t first = -1;
    for (size_t i = 0; i < size; ++i) {
        int32_t kind;
        if (sample[i] == '\n') {
            kind = LINE_END_LF;
        } else if (sample[i] != '\r') {
            continue;
        } else if (i + 1 < sample.size() && sample[i + 1] == '\n') {
            kind = LINE_END_CRLF;
            ++i;
        } else {
            kind = LINE_END_CR;
        }
        ++count[kind];
        if (first < 0) first = kind;
    }
    int32_t best = first;
    for (int32_t kind = 0; best >= 0 && kind < 3; ++kind)
        if (count[kind] > count[best]) best = kind;
    return best;
}

// The line end of the first line in the text read so far, -1 while it cannot be told yet;
// each byte is searched once, from where the last search stopped.
int32_t firstLineEnd(TextFileLoading* loading) {
    const std::string& text = loading->early;
    const size_t at = text.find_first_of("\r\n", loading->searched);
    if (at == std::string::npos) {
        loading->searched = text.size();
        return loading->ended ? LINE_END_LF : -1;
    }
    if (text[at] == '\n') return LINE_END_LF;
    if (at + 1 < text.size()) return text[at + 1] == '\n' ? LINE_END_CRLF : LINE_END_CR;
    loading->searched = at;  // a "\r" at the end: its partner may come
    return loading->ended ? LINE_END_CR : -1;
}

// Once enough is read, fixes the line end and splits the text that waited for it.
int settleLineEnd(TextFileLoading* loading) {
    if (loading->lineEndKnown) return 0;
    if (loading->sampleLineEnd == -2) {
        if (!loading->ended && loading->done <= TEXT_LINE_END_SAMPLE) return 0;
        loading->sampleLineEnd = mostUsedLineEnd(loading->sample);
    }
    int32_t kind = loading->sampleLineEnd;
    if (kind < 0) kind = firstLineEnd(loading);
    if (kind < 0) return 0;
    loading->lineEndKnown = true;
    loading->lineEnd = kind;
    Splitter& split = loading->split;
    split.separator = textLineEndBytes(kind);
    // the text before its first line end changes hands as it is: a long first line is not
    // copied
    std::string& early = loading->early;
    const size_t firstEnd = std::min(early.find_first_of("\r\n"), early.size());
    std::string rest;
    try {
        rest = early.substr(firstEnd);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    early.resize(firstEnd);
    split.pending = std::move(early);
    split.position = split.pending.size();
    early.clear();
    return splitPiece(&split, rest.data(), rest.size(), false);
}

// Text (decoded when the file is UTF-8): split, or kept until the line end is known.
int takeText(TextFileLoading* loading, const char* data, size_t size) {
    if (loading->lineEndKnown) return splitPiece(&loading->split, data, size, false);
    try {
        loading->early.append(data, size);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    if (loading->early.size() > MOST_BYTES) return EFBIG;
    return settleLineEnd(loading);
}

// The lines so far back to the bytes they were decoded from; the size limit counts those.
bool backToBytes(TextFileLoading* loading) {
    Splitter& split = loading->split;
    try {
        uint64_t bytes = 0;
        split.widest = 0;
        for (TextLine* line = split.lines.firstLine; line; line = line->next) {
            line->text = textToUtf8(line->text);
            bytes += line->text.size() + split.separator.size();
            split.widest = std::max<int32_t>(
                split.widest, static_cast<int32_t>(std::min<size_t>(line->text.size(), INT32_MAX)));
        }
        split.pending = textToUtf8(split.pending);
        loading->early = textToUtf8(loading->early);
        split.position = bytes + split.pending.size();
    } catch (const std::bad_alloc&) {
        return false;
    }
    loading->utf8 = false;
    return true;
}

// The UTF-8 text mode's judgement: the characters of several bytes and the malformed bytes in
// the file so far; a sequence cut by the end of a read waits for the next.
int judgeCharacters(TextFileLoading* loading, const char* data, size_t size) {
    try {
        std::string text = std::move(loading->scanCarry);
        loading->scanCarry.clear();
        text.append(data, size);
        const size_t whole = wholeSequences(text.data(), text.size());
        if (!allAscii(text.data(), whole)) {
            for (size_t at = 0; at < whole;) {
                const Utf8Character c = utf8At(text, at);
                if (c.code == UTF8_MALFORMED) ++loading->malformed;
                else if (c.length > 1) ++loading->wide;
                at += static_cast<size_t>(c.length);
            }
        }
        loading->scanCarry.assign(text, whole);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    return 0;
}

// One read's bytes through the three steps.
int takeBytes(TextFileLoading* loading, const char* data, size_t size) {
    countLineEnds(loading, data, size);
    constexpr size_t sampled = static_cast<size_t>(TEXT_LINE_END_SAMPLE) + 1;
    if (loading->sample.size() < sampled)
        loading->sample.append(data, std::min(size, sampled - loading->sample.size()));
    if (loading->textIsUtf8 && !loading->known) {
        if (int error = judgeCharacters(loading, data, size); error != 0) return error;
    }
    if (!loading->utf8) return takeText(loading, data, size);
    std::string joined;
    if (!loading->carry.empty()) {
        try {
            joined = loading->carry;
            joined.append(data, size);
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        loading->carry.clear();
        data = joined.data();
        size = joined.size();
    }
    const size_t whole = wholeSequences(data, size);
    if (allAscii(data, whole)) {
        if (int error = takeText(loading, data, whole); error != 0) return error;
    } else {
        std::string bytes, decoded;
        try {
            bytes.assign(data, whole);
            decoded = textFromUtf8(bytes);
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        if (!loading->known && textToUtf8(decoded) != bytes) {
            if (!backToBytes(loading)) return ENOMEM;
            return takeText(loading, data, size);
        }
        if (int error = takeText(loading, decoded.data(), decoded.size()); error != 0) return error;
    }
    loading->carry.assign(data + whole, size - whole);
    return 0;
}

// After the last read: a UTF-8 sequence still cut off was never whole, and the line end is
// decided by what there is.
int takeEnd(TextFileLoading* loading) {
    loading->malformed += static_cast<int64_t>(loading->scanCarry.size());  // never whole
    loading->scanCarry.clear();
    if (!loading->carry.empty()) {
        std::string rest = std::move(loading->carry);
        loading->carry.clear();
        if (!backToBytes(loading)) return ENOMEM;
        if (int error = takeText(loading, rest.data(), rest.size()); error != 0) return error;
    }
    return settleLineEnd(loading);
}

}  // namespace

// The split lines' Windows-1252 bytes as UTF-8, one character a byte, a line at a time (the
// longest line is as many characters as it had bytes); false when memory runs out, the buffer
// untouched.
static bool toUtf8(Splitter* split) {
    try {
        split->widest = 0;
        for (TextLine* line = split->lines.firstLine; line; line = line->next) {
            split->widest = std::max<int32_t>(split->widest, static_cast<int32_t>(std::min<size_t>(
                                                                 line->text.size(), INT32_MAX)));
            line->text = utf8FromWindows1252(line->text);
        }
        split->pending = utf8FromWindows1252(split->pending);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

TextFileLoading* textFileLoadStart(const std::string& fileName, std::string* reason) {
    TextFileLoading* loading = new (std::nothrow) TextFileLoading;
    if (!loading) {
        fail(reason, ENOMEM);
        return nullptr;
    }
    // the UTF-8 text mode keeps the bytes: no decoding to Windows-1252
    loading->textIsUtf8 = textGetUtf8() != 0;
    loading->utf8 = !loading->textIsUtf8;
    bool missing = false;
    loading->file = fileReaderOpen(fileName, FILE_READ_REGULAR, &missing, &loading->why);
    if (!loading->file && !missing) {
        fail(reason, SYSTEM_FAILED, &loading->why);
        delete loading;
        return nullptr;
    }
    if (loading->file) {
        loading->total = fileReaderSize(loading->file);
        loading->piece.reset(new (std::nothrow) char[PIECE]);
        if (!loading->piece) {
            textFileLoadCancel(loading);
            fail(reason, ENOMEM);
            return nullptr;
        }
    } else {
        loading->ended = true;
    }
    succeed(reason);
    return loading;
}

int32_t textFileLoadStep(TextFileLoading* loading, int64_t bytes) {
    while (loading->error == 0 && !loading->ended && bytes > 0) {
        int64_t n = fileReaderRead(loading->file, loading->piece.get(), PIECE, &loading->why);
        if (n < 0) {
            loading->error = SYSTEM_FAILED;
            break;
        }
        if (n == 0) {
            loading->ended = true;
            loading->error = takeEnd(loading);
            break;
        }
        loading->done += n;
        bytes -= n;
        const int64_t skipped = std::min(n, loading->skip);
        loading->skip -= skipped;
        loading->error =
            takeBytes(loading, loading->piece.get() + skipped, static_cast<size_t>(n - skipped));
    }
    return loading->error != 0 ? -1 : loading->ended ? 0 : 1;
}

void textFileLoadProgress(const TextFileLoading* loading, int64_t* done, int64_t* total) {
    *done = loading->done;
    *total = std::max(loading->total, loading->done);
}

bool textFileLoadFinish(TextFileLoading* loading, TextBuffer* buffer, TextFileFormat* format,
                        std::string* reason) {
    while (textFileLoadStep(loading, INT64_MAX) > 0) {
    }
    int error = loading->error;
    TextFileFormat found;
    // The UTF-8 text mode: a file that reads as UTF-8 (a stray malformed byte among more
    // characters of several bytes included) is the text as it is; any other is Windows-1252,
    // each byte a character.
    const bool windows1252 = loading->textIsUtf8 && !loading->known && loading->malformed > 0 &&
                             loading->malformed >= loading->wide;
    if (error == 0) {
        // A text that ends with its line end has no line after it; an empty one has no lines.
        // A known format says whether the last line end is the file's or the end of a last,
        // empty line.
        Splitter& split = loading->split;
        const bool endsWithLineEnd = split.pending.empty() && split.lines.firstLine &&
                                     (!loading->known || loading->format.finalLineEnd == 1);
        if (windows1252 && !toUtf8(&split)) error = ENOMEM;
        else if (split.pending.empty() && !split.lines.firstLine) textBufferClear(buffer);
        else if (!splitFinish(&split, buffer, !endsWithLineEnd)) error = ENOMEM;
        found.finalLineEnd = endsWithLineEnd ? 1 : 0;
    }
    if (error == 0) {
        found.lineEnd = loading->lineEnd;
        found.encoding = windows1252     ? TEXT_ENCODING_WINDOWS_1252
                         : loading->utf8 ? TEXT_ENCODING_UTF8
                                         : TEXT_ENCODING_BYTES;
        if (loading->known) {
            found.finalLineEnd = loading->format.finalLineEnd;
            found.encoding = loading->format.encoding;
        }
        found.lineEnds[LINE_END_LF] = loading->feeds - loading->pairs;
        found.lineEnds[LINE_END_CRLF] = loading->pairs;
        found.lineEnds[LINE_END_CR] = loading->returns - loading->pairs;
        found.exists = loading->file ? 1 : 0;
        *format = found;
    }
    std::string why = std::move(loading->why);
    textFileLoadCancel(loading);
    if (error != 0) return fail(reason, error, &why);
    return succeed(reason);
}

void textFileLoadCancel(TextFileLoading* loading) {
    if (!loading) return;
    fileReaderClose(loading->file);
    delete loading;
}

TextFileLoading* textFileLoadStartKnown(const std::string& fileName, int64_t skip,
                                        const TextFileFormat& format, std::string* reason) {
    TextFileLoading* loading = textFileLoadStart(fileName, reason);
    if (!loading) return nullptr;
    loading->skip = skip;
    loading->known = true;
    loading->format = format;
    loading->lineEndKnown = true;
    loading->lineEnd = format.lineEnd == LINE_END_CRLF || format.lineEnd == LINE_END_CR
                           ? format.lineEnd
                           : LINE_END_LF;
    loading->split.separator = textLineEndBytes(loading->lineEnd);
    loading->utf8 = format.encoding == TEXT_ENCODING_UTF8;
    return loading;
}

bool textFilePut(FileOutput* output, const TextBuffer* buffer, const TextFileFormat& format) {
    return putLines(output, buffer, textLineEndBytes(format.lineEnd), format.finalLineEnd == 1,
                    format.encoding);
}

bool textFileLoad(TextBuffer* buffer, const std::string& fileName, TextFileFormat* format,
                  std::string* reason) {
    TextFileLoading* loading = textFileLoadStart(fileName, reason);
    return loading && textFileLoadFinish(loading, buffer, format, reason);
}

bool textFileSave(const TextBuffer* buffer, const std::string& fileName,
                  const TextFileFormat& format, std::string* reason) {
    // a character the encoding has no byte for: refused before the file is touched
    if (!textFileEncodable(buffer, format)) return fail(reason, EILSEQ);
    std::string why;
    if (!fileSave(
            fileName, [&](FileOutput* output) { return textFilePut(output, buffer, format); },
            &why))
        return fail(reason, SYSTEM_FAILED, &why);
    return succeed(reason);
}

}  // namespace bevel
