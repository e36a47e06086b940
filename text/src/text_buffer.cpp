// The line list, the cursor, editing at the cursor, queries and whole-line reads and writes,
// and the store the line records come from.
#include <bevel/text/text_buffer.h>

#include <bevel/draw/utf8.h>
#include "line_index.h"
#include "text_buffer_bytes.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else  // a compiler without the sanitizers (mingw-w64): the poisoning does nothing, as without ASan
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace bevel {

// --- The store ------------------------------------------------------------------------------
//
// A buffer's records lie in chunks, arrays of records allocated at once, so a record costs its
// own size and no allocator header; the chunks grow from FIRST_CHUNK records, doubling up to
// LARGEST_CHUNK_ROOM bytes. A freed record gives its text's memory back, is marked with number
// FREE_RECORD and goes on the free list, which the next record is taken from first; the chunks
// are given back when all lines are freed. Records a buffer loaded in one go lie in the order
// of the list, so a walk along it (renumbering, saving) reads memory in order.
//
// The store also keeps the places a line is found from: marks[j] is the line numbered
// j * MARK_SPACING + 1 (rewritten by every renumbering, which passes those lines anyway), and
// found is the line the last search found, and indexes where the characters of its long lines
// lie in the UTF-8 text mode (line_index.h). Under AddressSanitizer free records and the unused
// part of a chunk are poisoned, so a freed line is still caught when used.

struct LineChunk {
    TextLine* records;  // raw room for capacity records; the first `used` of the newest are made
    int32_t capacity;
};

namespace {

constexpr int32_t FIRST_CHUNK = 4;  // records in the store's own room
// The room of the second chunk and of the largest, in bytes; each chunk between has twice
// the room of the one before. A chunk holds as many records as fit in its room less the
// allocator's own few bytes, so a large chunk takes whole pages and no page more.
constexpr size_t SECOND_CHUNK_ROOM = 512;
constexpr size_t LARGEST_CHUNK_ROOM = size_t(1) << 21;
constexpr size_t ALLOCATOR_BYTES = 32;
constexpr int32_t INLINE_CHUNKS = 8;  // chunk entries in the store's own room
constexpr int32_t INLINE_MARKS = 4;   // marks in the store's own room
constexpr int32_t FREE_RECORD = -1;   // the number of a record on the free list

}  // namespace

// One allocation holds the store, its first chunk and the start of both tables, so a buffer
// of a few lines costs one allocation, as a line did on its own.
struct TextLineStore {
    LineChunk* chunks;  // firstChunks until more are needed
    int32_t chunkCount;
    int32_t chunkCapacity;
    int32_t used;           // records made in the newest chunk
    int32_t live;           // records in the list
    TextLine* freeRecords;  // freed records, linked through next
    TextLine** marks;       // marks[j]: the line numbered j * MARK_SPACING + 1; firstMarks first
    int32_t markCount;
    int32_t markCapacity;
    TextLine* found;       // the line the last search found, or null
    bool renumberPending;  // a line was inserted and the lines not yet renumbered
    LineIndexes* indexes;  // null until a long line is measured in the UTF-8 text mode
    LineChunk firstChunks[INLINE_CHUNKS];
    TextLine* firstMarks[INLINE_MARKS];
    alignas(TextLine) unsigned char firstRecords[FIRST_CHUNK * sizeof(TextLine)];
};

namespace {

void poison(TextLine* records, size_t count) {
    ASAN_POISON_MEMORY_REGION(records, count * sizeof(TextLine));
}
void unpoison(TextLine* records, size_t count) {
    ASAN_UNPOISON_MEMORY_REGION(records, count * sizeof(TextLine));
}

// Room for `need` entries in a growing array that starts in the store's own room; false (the
// array as it was) when memory is short.
template <typename T>
bool reserve(T*& array, const T* own, int32_t count, int32_t& capacity, int32_t need) {
    if (need <= capacity) return true;
    int32_t grown = capacity;
    while (grown < need) grown = grown > INT32_MAX / 2 ? need : grown * 2;
    T* larger = new (std::nothrow) T[static_cast<size_t>(grown)];
    if (!larger) return false;
    if (count > 0) std::memcpy(larger, array, sizeof(T) * static_cast<size_t>(count));
    if (array != own) delete[] array;
    array = larger;
    capacity = grown;
    return true;
}

int32_t marksFor(int32_t lines) { return lines > 0 ? (lines - 1) / MARK_SPACING + 1 : 0; }

TextLineStore* storeCreate() {
    TextLineStore* store = new (std::nothrow) TextLineStore;
    if (!store) return nullptr;
    store->chunks = store->firstChunks;
    store->chunkCount = 1;
    store->chunkCapacity = INLINE_CHUNKS;
    store->used = 0;
    store->live = 0;
    store->freeRecords = nullptr;
    store->marks = store->firstMarks;
    store->markCount = 0;
    store->markCapacity = INLINE_MARKS;
    store->found = nullptr;
    store->renumberPending = false;
    store->indexes = nullptr;
    TextLine* records = reinterpret_cast<TextLine*>(store->firstRecords);
    store->chunks[0] = {records, FIRST_CHUNK};
    poison(records, FIRST_CHUNK);
    return store;
}

void storeFree(TextLineStore* store) {
    if (!store) return;
    lineIndexesFree(store->indexes);
    // the records were destroyed with the list; free records hold no memory
    unpoison(store->chunks[0].records, FIRST_CHUNK);
    for (int32_t c = 1; c < store->chunkCount; ++c) {
        unpoison(store->chunks[c].records, static_cast<size_t>(store->chunks[c].capacity));
        ::operator delete(store->chunks[c].records);
    }
    if (store->chunks != store->firstChunks) delete[] store->chunks;
    if (store->marks != store->firstMarks) delete[] store->marks;
    delete store;
}

bool addChunk(TextLineStore* store) {
    if (!reserve(store->chunks, store->firstChunks, store->chunkCount, store->chunkCapacity,
                 store->chunkCount + 1))
        return false;
    size_t bytes = SECOND_CHUNK_ROOM << std::min(store->chunkCount - 1, 12);
    if (bytes > LARGEST_CHUNK_ROOM) bytes = LARGEST_CHUNK_ROOM;
    int32_t capacity = static_cast<int32_t>((bytes - ALLOCATOR_BYTES) / sizeof(TextLine));
    void* room = ::operator new(sizeof(TextLine) * static_cast<size_t>(capacity), std::nothrow);
    if (!room) return false;
    TextLine* records = static_cast<TextLine*>(room);
    poison(records, static_cast<size_t>(capacity));
    store->chunks[store->chunkCount++] = {records, capacity};
    store->used = 0;
    return true;
}

// A new record for the buffer ("", number 0, no links), its store made on the first; null
// when memory is short, with the buffer as it was.
TextLine* newRecord(TextBuffer* buffer) {
    TextLineStore* store = buffer->store;
    if (!store) {
        store = storeCreate();
        if (!store) return nullptr;
        buffer->store = store;
    }
    TextLine* line = nullptr;
    if (reserve(store->marks, store->firstMarks, store->markCount, store->markCapacity,
                marksFor(store->live + 1))) {
        if (store->freeRecords) {
            line = store->freeRecords;
            unpoison(line, 1);
            store->freeRecords = line->next;
            line->number = 0;
            line->next = nullptr;
        } else if (store->used < store->chunks[store->chunkCount - 1].capacity || addChunk(store)) {
            line = store->chunks[store->chunkCount - 1].records + store->used++;
            unpoison(line, 1);
            new (line) TextLine{std::string(), 0, store->chunkCount - 1, nullptr, nullptr};
        }
    }
    if (line) {
        ++store->live;
    } else if (store->live == 0 && !buffer->firstLine) {
        storeFree(store);  // a buffer without lines has no store
        buffer->store = nullptr;
    }
    return line;
}

// Frees a record taken out of the list: back to the store, or to the heap it came from.
void freeRecord(TextBuffer* buffer, TextLine* line) {
    TextLineStore* store = buffer->store;
    if (store) lineIndexForget(store->indexes, line);  // the next record there is another line
    if (line->chunk < 0) {
        delete line;
        return;
    }
    if (!store) return;  // a record of the store is only ever in a buffer that has one
    if (store->found == line) store->found = nullptr;
    // marks[j] is always numbered j * MARK_SPACING + 1; the marks from a freed one on go until
    // the next renumbering makes them again
    int32_t mark = line->number >= 1 ? (line->number - 1) / MARK_SPACING : store->markCount;
    if (mark < store->markCount && store->marks[mark] == line) store->markCount = mark;
    std::string().swap(line->text);
    line->number = FREE_RECORD;
    line->previous = nullptr;
    line->next = store->freeRecords;
    store->freeRecords = line;
    --store->live;
    poison(line, 1);
}

// Whether the record lies in this store and is in use: its chunk number names a chunk of the
// store whose room holds the record's address on a record boundary.
bool inStore(const TextLineStore* store, const TextLine* line) {
    if (!store || line->chunk < 0 || line->chunk >= store->chunkCount) return false;
    if (line->number == FREE_RECORD) return false;
    const LineChunk& chunk = store->chunks[line->chunk];
    const uintptr_t at = reinterpret_cast<uintptr_t>(line);
    const uintptr_t base = reinterpret_cast<uintptr_t>(chunk.records);
    return at >= base && (at - base) % sizeof(TextLine) == 0 &&
           (at - base) / sizeof(TextLine) < static_cast<size_t>(chunk.capacity);
}

}  // namespace

// --- Helpers --------------------------------------------------------------------------------

// A byte count as a column or width; saturates instead of wrapping on absurd lengths.
static int32_t lengthOf(size_t bytes) {
    constexpr size_t most = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(bytes < most ? bytes : most);
}

// Columns count bytes, or characters in the UTF-8 text mode (draw/utf8.h); the byte counts of
// the Windows-1252 path are never asked for more than a size.
static bool utf8() { return textGetUtf8() != 0; }

// A long line's index in the UTF-8 text mode (line_index.h); null for a short line, whose
// characters are walked instead.
static LineIndex* indexOf(const TextBuffer* buffer, const TextLine* line) {
    if (!utf8() || !buffer->store || line->text.size() < LINE_INDEX_MIN) return nullptr;
    return lineIndexFor(&buffer->store->indexes, line);
}

static int32_t lineLength(const TextBuffer* buffer, const TextLine* line) {
    if (!utf8()) return lengthOf(line->text.size());
    const LineIndex* index = indexOf(buffer, line);
    const int64_t characters = index ? index->characters : textCharacters(line->text);
    return lengthOf(static_cast<size_t>(characters));
}

// The byte where column `column` of the line begins; its size for a column past its end.
static size_t byteOf(const TextBuffer* buffer, const TextLine* line, int32_t column) {
    const std::string& text = line->text;
    if (!utf8()) return std::min(static_cast<size_t>(column < 1 ? 0 : column - 1), text.size());
    if (const LineIndex* index = indexOf(buffer, line))
        return lineIndexByte(index, text, int64_t{column} - 1);
    return textCharacterOffset(text, int64_t{column} - 1);
}

// The column of the place after the first `bytes` bytes of the line, a place inside a
// character taken as the place after it: where a cursor stands after an edit that put those
// bytes before it (UTF-8 only; bytes that an edit joined into one character count as one).
static int32_t columnAfter(const TextBuffer* buffer, const TextLine* line, size_t bytes) {
    const std::string& text = line->text;
    int64_t characters = 0;
    if (const LineIndex* index = indexOf(buffer, line)) {
        characters = lineIndexCharactersBefore(index, text, bytes);
    } else {
        for (size_t at = 0; at < bytes && at < text.size(); ++characters)
            at += static_cast<size_t>(utf8At(text, at).length);
    }
    return lengthOf(static_cast<size_t>(characters)) + 1;
}

// The line's bytes at `at` were replaced: `removed` of them by `inserted` new ones. Its index
// follows, whatever the mode, so that it is right when next asked for.
static void edited(TextBuffer* buffer, const TextLine* line, size_t at, size_t removed,
                   size_t inserted) {
    if (buffer->store && (removed > 0 || inserted > 0))
        lineIndexEdited(buffer->store->indexes, line, at, removed, inserted);
}

// A mark (a character of no cells) goes with the character before it: the cursor never
// stands in front of one but at the start of a line.
static bool markAt(const std::string& text, size_t at) {
    return at < text.size() && characterCells(utf8At(text, at).code) == 0;
}

static void growWidest(TextBuffer* buffer, const TextLine* line) {
    buffer->widestLine = std::max(buffer->widestLine, lineLength(buffer, line));
}

// Whether the line is one of the buffer's. A record of the buffer's store is in its list; a
// line of textLineCreate linked in by hand can only be told by walking to its first line.
static bool holdsLine(const TextBuffer* buffer, const TextLine* line) {
    if (!buffer->firstLine || !line) return false;
    if (line->chunk >= 0) return inStore(buffer->store, line);
    const TextLine* head = line;
    while (head->previous) head = head->previous;
    return head == buffer->firstLine;
}

// Numbers from `line` (null: none) to the end again, the lines before it being numbered
// already, and the marks with them: the one loop a split or a join pays for every line after it.
static void renumberFrom(TextBuffer* buffer, TextLine* line) {
    TextLineStore* store = buffer->store;
    int32_t number = line && line->previous ? line->previous->number : 0;
    if (store && line && marksFor(number) > store->markCount) {
        // the marks were cut short by a freed one: make them again from the last one left
        line = store->markCount > 0 ? store->marks[store->markCount - 1] : buffer->firstLine;
        number = line->previous ? line->previous->number : 0;
    }
    TextLine** marks = store ? store->marks : nullptr;
    const int32_t markCapacity = store ? store->markCapacity : 0;
    static_assert((MARK_SPACING & (MARK_SPACING - 1)) == 0, "the loop masks instead of dividing");
    for (; line; line = line->next) {
        line->number = ++number;
        if (((number - 1) & (MARK_SPACING - 1)) == 0 && (number - 1) / MARK_SPACING < markCapacity)
            marks[(number - 1) / MARK_SPACING] = line;
    }
    if (store) {
        int32_t count = buffer->lastLine ? marksFor(buffer->lastLine->number) : 0;
        store->markCount = count < markCapacity ? count : markCapacity;
    }
}

// A column left beyond the line's end by a shortened line is taken as the end, so no edit or
// move works outside the text.
static void settleColumn(TextBuffer* buffer) {
    int32_t end = lineLength(buffer, buffer->currentLine) + 1;
    if (buffer->column > end) buffer->column = end;
    if (buffer->column < 1) buffer->column = 1;
}

// Inserting or breaking on a buffer without lines starts it with one empty line under the
// cursor. False only when that line cannot be allocated.
static bool ensureFirstLine(TextBuffer* buffer) {
    if (buffer->firstLine) return true;
    TextLine* line = textBufferAddEmptyLine(buffer);
    if (!line) return false;
    buffer->currentLine = line;
    buffer->column = 1;
    buffer->widestLine = 0;
    return true;
}

static void freeLines(TextBuffer* buffer) {
    TextLine* line = buffer->firstLine;
    TextLineStore* store = buffer->store;
    // The buffer is consistent (empty) before the first line goes.
    buffer->firstLine = nullptr;
    buffer->lastLine = nullptr;
    buffer->currentLine = nullptr;
    buffer->widestLine = 0;
    buffer->column = 1;
    buffer->store = nullptr;
    while (line) {
        TextLine* next = line->next;
        if (line->chunk < 0) delete line;
        else line->~TextLine();  // its room goes with the store's chunks
        line = next;
    }
    storeFree(store);
}

// Takes `line` out of the list and frees it; the renumbering is the caller's.
static void unlinkAndFree(TextBuffer* buffer, TextLine* line) {
    if (line->previous) line->previous->next = line->next;
    else buffer->firstLine = line->next;
    if (line->next) line->next->previous = line->previous;
    else buffer->lastLine = line->previous;
    freeRecord(buffer, line);
}

// A new record linked in after `line`, one of the buffer's lines but not its last; numbered 0.
static TextLine* linkNewAfter(TextBuffer* buffer, TextLine* line) {
    TextLine* added = newRecord(buffer);
    if (!added) return nullptr;
    added->previous = line;
    added->next = line->next;
    line->next->previous = added;
    line->next = added;
    return added;
}

// --- Lifetime -------------------------------------------------------------------------------

void textBufferInit(TextBuffer* buffer) {
    buffer->currentLine = nullptr;
    buffer->column = 1;
    buffer->firstLine = nullptr;
    buffer->lastLine = nullptr;
    buffer->widestLine = 0;
    buffer->store = nullptr;
}

void textBufferDestroy(TextBuffer* buffer) { freeLines(buffer); }

void textBufferClear(TextBuffer* buffer) { freeLines(buffer); }

// --- Cursor ---------------------------------------------------------------------------------

void textBufferSetCursorLine(TextBuffer* buffer, TextLine* line, int32_t column) {
    // A line of another buffer would leave the cursor outside this one: ignore it.
    if (!holdsLine(buffer, line)) return;
    buffer->currentLine = line;
    buffer->column = column;
    settleColumn(buffer);
}

void textBufferSetCursor(TextBuffer* buffer, int32_t lineNumber, int32_t column) {
    TextLine* line = textBufferFindLine(buffer, lineNumber);
    if (line) textBufferSetCursorLine(buffer, line, column);  // no such line: the cursor stays
}

void textBufferCursorUp(TextBuffer* buffer) {
    if (!buffer->currentLine || !buffer->currentLine->previous) return;
    buffer->currentLine = buffer->currentLine->previous;
    settleColumn(buffer);
}

void textBufferCursorDown(TextBuffer* buffer) {
    if (!buffer->currentLine || !buffer->currentLine->next) return;
    buffer->currentLine = buffer->currentLine->next;
    settleColumn(buffer);
}

void textBufferCursorLeft(TextBuffer* buffer) {
    if (!buffer->currentLine) return;
    settleColumn(buffer);
    if (buffer->column > 1 && utf8()) {
        // back over the character before the cursor and the marks it carries
        const std::string& text = buffer->currentLine->text;
        size_t at = utf8Before(text, byteOf(buffer, buffer->currentLine, buffer->column));
        --buffer->column;
        while (buffer->column > 1 && markAt(text, at)) {
            at = utf8Before(text, at);
            --buffer->column;
        }
    } else if (buffer->column > 1) {
        --buffer->column;
    } else if (buffer->currentLine->previous) {
        buffer->currentLine = buffer->currentLine->previous;
        buffer->column = lineLength(buffer, buffer->currentLine) + 1;
    }
}

void textBufferCursorRight(TextBuffer* buffer) {
    if (!buffer->currentLine) return;
    settleColumn(buffer);
    if (buffer->column <= lineLength(buffer, buffer->currentLine) && utf8()) {
        // over the character at the cursor and the marks it carries
        const std::string& text = buffer->currentLine->text;
        size_t at = byteOf(buffer, buffer->currentLine, buffer->column);
        do {
            at += static_cast<size_t>(utf8At(text, at).length);
            ++buffer->column;
        } while (markAt(text, at));
    } else if (buffer->column <= lineLength(buffer, buffer->currentLine)) {
        ++buffer->column;
    } else if (buffer->currentLine->next) {
        buffer->currentLine = buffer->currentLine->next;
        buffer->column = 1;
    }
}

void textBufferCursorHome(TextBuffer* buffer) {
    if (buffer->currentLine) buffer->column = 1;
}

void textBufferCursorEnd(TextBuffer* buffer) {
    if (buffer->currentLine) buffer->column = lineLength(buffer, buffer->currentLine) + 1;
}

// --- Queries --------------------------------------------------------------------------------

int32_t textBufferCurrentLineNumber(const TextBuffer* buffer) {
    return buffer->currentLine ? buffer->currentLine->number : 0;
}

int32_t textBufferCursorColumn(const TextBuffer* buffer) {
    return buffer->currentLine ? buffer->column : 1;
}

int32_t textBufferLineCount(const TextBuffer* buffer) {
    return buffer->lastLine ? buffer->lastLine->number : 0;
}

// Steps from `line` by `steps` lines (backwards when negative); null past either end.
static TextLine* stepFrom(TextLine* line, int64_t steps) {
    for (; line && steps > 0; --steps) line = line->next;
    for (; line && steps < 0; ++steps) line = line->previous;
    return line;
}

TextLine* textBufferFindLine(const TextBuffer* buffer, int32_t lineNumber) {
    if (!buffer->lastLine || lineNumber < 1 || lineNumber > buffer->lastLine->number)
        return nullptr;
    TextLineStore* store = buffer->store;
    if (!store || store->renumberPending) {
        // Numbers not yet made right (or a list built by hand): the first line with the number.
        TextLine* line = buffer->firstLine;
        while (line && line->number != lineNumber) line = line->next;
        return line;
    }
    // The numbers run 1 ... n along the list, so the walk starts from the known place nearest
    // to the line: either end, the cursor, the line found last, or the marks around it.
    TextLine* from = buffer->firstLine;
    auto distance = [lineNumber](const TextLine* place) {
        int64_t d = int64_t{place->number} - lineNumber;
        return d < 0 ? -d : d;
    };
    auto consider = [&](TextLine* place) {
        if (place && distance(place) < distance(from)) from = place;
    };
    consider(buffer->lastLine);
    consider(buffer->currentLine);
    consider(store->found);
    int32_t mark = (lineNumber - 1) / MARK_SPACING;
    if (mark < store->markCount) consider(store->marks[mark]);
    if (mark + 1 < store->markCount) consider(store->marks[mark + 1]);
    TextLine* line = stepFrom(from, int64_t{lineNumber} - from->number);
    if (line) store->found = line;
    return line;
}

int32_t textBufferLineNumber(const TextBuffer* buffer, const TextLine* line) {
    return buffer->firstLine && line ? line->number : 0;
}

int32_t textBufferWidestLine(const TextBuffer* buffer) { return buffer->widestLine; }

int32_t textBufferLineLength(const TextBuffer* buffer, const TextLine* line) {
    return line ? lineLength(buffer, line) : 0;
}

size_t textBufferColumnByte(const TextBuffer* buffer, const TextLine* line, int32_t column) {
    return line ? byteOf(buffer, line, column) : 0;
}

// --- Editing --------------------------------------------------------------------------------

void textBufferInsertText(TextBuffer* buffer, const std::string& text) {
    if (!ensureFirstLine(buffer)) return;
    settleColumn(buffer);
    TextLine* line = buffer->currentLine;
    const size_t at = byteOf(buffer, line, buffer->column);
    line->text.insert(at, text);
    edited(buffer, line, at, 0, text.size());
    // One column per insert, as one typed key gives; nothing inserted, nothing to step over.
    // UTF-8: past the characters inserted, which is one for a typed key.
    if (utf8() && !text.empty()) buffer->column = columnAfter(buffer, line, at + text.size());
    else if (!text.empty()) ++buffer->column;
    growWidest(buffer, line);
}

void textBufferBackspace(TextBuffer* buffer) {
    TextLine* line = buffer->currentLine;
    if (!line) return;
    settleColumn(buffer);
    if (buffer->column > 1 && utf8()) {
        // the one character before the cursor: a mark goes before the letter it is on
        const size_t end = byteOf(buffer, line, buffer->column);
        const size_t start = utf8Before(line->text, end);
        line->text.erase(start, end - start);
        edited(buffer, line, start, end - start, 0);
        buffer->column = columnAfter(buffer, line, start);
        return;
    }
    if (buffer->column > 1) {
        line->text.erase(static_cast<size_t>(buffer->column - 2), 1);
        edited(buffer, line, static_cast<size_t>(buffer->column - 2), 1, 0);
        --buffer->column;
        return;
    }
    TextLine* previous = line->previous;
    if (!previous) return;
    // Join onto the previous line; the cursor stands where the two texts meet.
    std::string rest = std::move(line->text);
    unlinkAndFree(buffer, line);
    buffer->currentLine = previous;
    buffer->column = lineLength(buffer, previous) + 1;
    const size_t meet = previous->text.size();
    previous->text += rest;
    edited(buffer, previous, meet, 0, rest.size());
    // UTF-8: bytes of the two lines that make one character put the cursor after it
    if (utf8()) buffer->column = columnAfter(buffer, previous, meet);
    growWidest(buffer, previous);
    renumberFrom(buffer, previous->next);
}

void textBufferDeleteChar(TextBuffer* buffer) {
    TextLine* line = buffer->currentLine;
    if (!line) return;
    settleColumn(buffer);
    if (buffer->column <= lineLength(buffer, line) && utf8()) {
        // the character at the cursor with the marks it carries
        const size_t start = byteOf(buffer, line, buffer->column);
        size_t end = start + static_cast<size_t>(utf8At(line->text, start).length);
        while (markAt(line->text, end)) end += static_cast<size_t>(utf8At(line->text, end).length);
        line->text.erase(start, end - start);
        edited(buffer, line, start, end - start, 0);
        buffer->column = columnAfter(buffer, line, start);
        return;
    }
    if (buffer->column <= lineLength(buffer, line)) {
        line->text.erase(static_cast<size_t>(buffer->column - 1), 1);
        edited(buffer, line, static_cast<size_t>(buffer->column - 1), 1, 0);
        return;
    }
    TextLine* next = line->next;
    if (!next) return;
    // Join the next line on; the column stays where the two texts meet.
    std::string rest = std::move(next->text);
    unlinkAndFree(buffer, next);
    const size_t meet = line->text.size();
    line->text += rest;
    edited(buffer, line, meet, 0, rest.size());
    if (utf8()) buffer->column = columnAfter(buffer, line, meet);
    growWidest(buffer, line);
    renumberFrom(buffer, line->next);
}

void textBufferLineBreak(TextBuffer* buffer) {
    if (!ensureFirstLine(buffer)) return;
    settleColumn(buffer);
    TextLine* line = buffer->currentLine;
    bool atEnd = line == buffer->lastLine;
    TextLine* added = atEnd ? textBufferAddEmptyLine(buffer) : linkNewAfter(buffer, line);
    if (!added) return;
    size_t cut = byteOf(buffer, line, buffer->column);
    const size_t size = line->text.size();
    if (cut == 0) {
        added->text = std::move(line->text);
        line->text.clear();
    } else if (cut < line->text.size()) {
        added->text.assign(line->text, cut);
        line->text.resize(cut);
    }
    edited(buffer, line, cut, size - cut, 0);
    buffer->currentLine = added;
    buffer->column = 1;
    if (!atEnd) renumberFrom(buffer, added);
}

// --- Whole text -----------------------------------------------------------------------------

std::string textBufferGetText(const TextBuffer* buffer, const std::string& separator) {
    std::string text;
    if (!buffer->firstLine) return text;
    size_t size = 0;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        size += line->text.size() + (line->next ? separator.size() : 0);
    text.reserve(size);
    for (const TextLine* line = buffer->firstLine; line; line = line->next) {
        text += line->text;
        if (line->next) text += separator;
    }
    return text;
}

// --- Lines ----------------------------------------------------------------------------------

std::string textBufferGetLine(const TextBuffer* buffer, int32_t lineNumber) {
    const TextLine* line = textBufferFindLine(buffer, lineNumber);
    return line ? line->text : std::string();
}

std::string textBufferGetLineText(const TextBuffer*, const TextLine* line) {
    return line ? line->text : std::string();
}

void textBufferSetLine(TextBuffer* buffer, int32_t lineNumber, const std::string& text) {
    TextLine* line = textBufferFindLine(buffer, lineNumber);
    if (line) textBufferSetLineText(buffer, line, text);
}

void textBufferSetLineText(TextBuffer* buffer, TextLine* line, const std::string& text) {
    if (!line) return;
    line->text = text;
    if (buffer->store) lineIndexForget(buffer->store->indexes, line);
    growWidest(buffer, line);
}

void textBufferAppendLine(TextBuffer* buffer, const std::string& text) {
    bool hadLines = buffer->firstLine != nullptr;
    TextLine* line = textBufferAddEmptyLine(buffer);
    if (!line) return;
    line->text = text;
    if (!hadLines) {
        buffer->currentLine = line;
        buffer->column = 1;
    }
    growWidest(buffer, line);
}

bool textBufferInsertLine(TextBuffer* buffer, int32_t lineNumber, const std::string& text) {
    const int32_t count = textBufferLineCount(buffer);
    if (lineNumber < 1 || lineNumber > int64_t{count} + 1) return false;
    TextLine* const next = textBufferFindLine(buffer, lineNumber);  // null: after the last
    TextLine* line = newRecord(buffer);
    if (!line) return false;
    try {
        line->text = text;  // before the line is linked, so a failure leaves the list alone
    } catch (const std::bad_alloc&) {
        freeRecord(buffer, line);
        if (!buffer->firstLine) {
            storeFree(buffer->store);  // a buffer without lines has no store
            buffer->store = nullptr;
        }
        return false;
    }
    line->previous = next ? next->previous : buffer->lastLine;
    line->next = next;
    if (line->previous) line->previous->next = line;
    else buffer->firstLine = line;
    if (next) next->previous = line;
    else buffer->lastLine = line;
    if (count == 0) {
        buffer->currentLine = line;
        buffer->column = 1;
    }
    growWidest(buffer, line);
    renumberFrom(buffer, line);
    return true;
}

bool textBufferRemoveLine(TextBuffer* buffer, int32_t lineNumber) {
    TextLine* line = textBufferFindLine(buffer, lineNumber);
    if (!line) return false;
    if (line == buffer->firstLine && line == buffer->lastLine) {
        freeLines(buffer);
        return true;
    }
    TextLine* const following = line->next;
    if (buffer->currentLine == line) {
        buffer->currentLine = following ? following : line->previous;
        buffer->column = 1;
    }
    unlinkAndFree(buffer, line);
    renumberFrom(buffer, following);
    return true;
}

bool textBufferSetLines(TextBuffer* buffer, const std::vector<std::string>& lines) {
    // the new lines in a buffer of their own first, so that a shortage leaves the old ones
    TextBuffer fresh;
    textBufferInit(&fresh);
    bool made = true;
    try {
        for (size_t i = 0; made && i < lines.size(); ++i) {
            TextLine* line = textBufferAddEmptyLine(&fresh);
            made = line != nullptr;
            if (made) {
                line->text = lines[i];
                growWidest(&fresh, line);
            }
        }
    } catch (const std::bad_alloc&) {
        made = false;
    }
    if (!made) {
        freeLines(&fresh);
        return false;
    }
    freeLines(buffer);
    *buffer = fresh;  // the lines and their store change hands
    buffer->currentLine = buffer->firstLine;
    buffer->column = 1;
    return true;
}

// --- Ranges ---------------------------------------------------------------------------------

namespace {

struct Position {
    TextLine* line;
    int32_t column;
};

// Line number clamped to the buffer, then the column to that line; the buffer has lines.
Position positionAt(const TextBuffer* buffer, int32_t number, int32_t column) {
    const int32_t count = textBufferLineCount(buffer);
    TextLine* line = textBufferFindLine(buffer, number < 1 ? 1 : number > count ? count : number);
    const int32_t end = lineLength(buffer, line) + 1;
    return {line, column < 1 ? 1 : column > end ? end : column};
}

bool before(const Position& a, const Position& b) {
    return a.line->number < b.line->number || (a.line == b.line && a.column < b.column);
}

// The two ends of a range, earlier first.
std::pair<Position, Position> rangeEnds(const TextBuffer* buffer, int32_t fromLine,
                                        int32_t fromColumn, int32_t toLine, int32_t toColumn) {
    Position from = positionAt(buffer, fromLine, fromColumn);
    Position to = positionAt(buffer, toLine, toColumn);
    if (before(to, from)) std::swap(from, to);
    return {from, to};
}

}  // namespace

std::string textBufferExtractRange(const TextBuffer* buffer, int32_t fromLine, int32_t fromColumn,
                                   int32_t toLine, int32_t toColumn, const std::string& separator) {
    if (!buffer->firstLine) return "";
    auto [from, to] = rangeEnds(buffer, fromLine, fromColumn, toLine, toColumn);
    const size_t start = byteOf(buffer, from.line, from.column);
    if (from.line == to.line)
        return from.line->text.substr(start, byteOf(buffer, to.line, to.column) - start);
    std::string text = from.line->text.substr(start);
    for (const TextLine* line = from.line->next; line != to.line; line = line->next) {
        text += separator;
        text += line->text;
    }
    text += separator;
    text.append(to.line->text, 0, byteOf(buffer, to.line, to.column));
    return text;
}

// Removes the bytes from `cut` of `from` up to `end` of `to` (`from` itself or a line after it),
// joining the two lines, and puts the cursor where the range began.
static void deleteBytes(TextBuffer* buffer, TextLine* from, size_t cut, TextLine* to, size_t end) {
    cut = std::min(cut, from->text.size());
    end = std::min(end, to->text.size());
    buffer->currentLine = from;
    if (from == to) {
        // within one line the rest moves up in place: no copy of a long line
        end = std::max(end, cut);
        from->text.erase(cut, end - cut);
        edited(buffer, from, cut, end - cut, 0);
        buffer->column = utf8() ? columnAfter(buffer, from, cut) : lengthOf(cut) + 1;
        return;
    }
    // the first line keeps what stands before the range and takes what follows it
    std::string rest = to->text.substr(end);
    while (from->next && from != to) {
        TextLine* gone = from->next;
        const bool last = gone == to;
        unlinkAndFree(buffer, gone);
        if (last) break;
    }
    const size_t size = from->text.size();
    from->text.resize(cut);
    from->text += rest;
    edited(buffer, from, cut, size - cut, rest.size());
    buffer->column = utf8() ? columnAfter(buffer, from, cut) : lengthOf(cut) + 1;
    growWidest(buffer, from);
    renumberFrom(buffer, from->next);
}

void textBufferDeleteRange(TextBuffer* buffer, int32_t fromLine, int32_t fromColumn, int32_t toLine,
                           int32_t toColumn) {
    if (!buffer->firstLine) return;
    auto [from, to] = rangeEnds(buffer, fromLine, fromColumn, toLine, toColumn);
    deleteBytes(buffer, from.line, byteOf(buffer, from.line, from.column), to.line,
                byteOf(buffer, to.line, to.column));
}

bool textBufferInsertRange(TextBuffer* buffer, const std::string& text,
                           const std::string& separator) {
    return textBufferInsertPiece(buffer, textPieceSplit(text, separator));
}

// --- Pieces ---------------------------------------------------------------------------------

TextPiece textPieceSplit(const std::string& text, const std::string& separator) {
    TextPiece piece;
    piece.bytes.reserve(text.size());
    for (size_t start = 0;;) {
        const size_t end = separator.empty() ? std::string::npos : text.find(separator, start);
        if (end == std::string::npos) {
            piece.bytes.append(text, start);
            return piece;
        }
        piece.bytes.append(text, start, end - start);
        piece.breaks.push_back(piece.bytes.size());
        start = end + separator.size();
    }
}

std::string textPieceJoin(const TextPiece& piece, const std::string& separator) {
    std::string text;
    text.reserve(piece.bytes.size() + piece.breaks.size() * separator.size());
    size_t start = 0;
    for (size_t end : piece.breaks) {
        text.append(piece.bytes, start, end - start);
        text += separator;
        start = end;
    }
    text.append(piece.bytes, start);
    return text;
}

TextPiece textBufferCopyRange(const TextBuffer* buffer, int32_t fromLine, int32_t fromColumn,
                              int32_t toLine, int32_t toColumn) {
    TextPiece piece;
    if (!buffer->firstLine) return piece;
    auto [from, to] = rangeEnds(buffer, fromLine, fromColumn, toLine, toColumn);
    const size_t start = byteOf(buffer, from.line, from.column);
    const size_t end = byteOf(buffer, to.line, to.column);  // in the range's last line
    if (from.line == to.line) {
        piece.bytes.assign(from.line->text, start, end - start);
        return piece;
    }
    size_t size = from.line->text.size() - start + end;
    size_t lines = 1;
    for (const TextLine* line = from.line->next; line != to.line; line = line->next, ++lines)
        size += line->text.size();
    piece.bytes.reserve(size);
    piece.breaks.reserve(lines);
    piece.bytes.append(from.line->text, start);
    for (const TextLine* line = from.line->next; line != to.line; line = line->next) {
        piece.breaks.push_back(piece.bytes.size());
        piece.bytes += line->text;
    }
    piece.breaks.push_back(piece.bytes.size());
    piece.bytes.append(to.line->text, 0, end);
    return piece;
}

// Inserts the piece at byte `cut` of the line, as textBufferInsertPiece does at the cursor.
static bool insertPieceAt(TextBuffer* buffer, TextLine* line, size_t cut, const TextPiece& piece) {
    cut = std::min(cut, line->text.size());
    buffer->currentLine = line;
    const std::string& bytes = piece.bytes;
    if (piece.breaks.empty()) {
        line->text.insert(cut, bytes);
        edited(buffer, line, cut, 0, bytes.size());
        buffer->column = utf8() ? columnAfter(buffer, line, cut + bytes.size())
                                : lengthOf(cut + bytes.size()) + 1;
        growWidest(buffer, line);
        return true;
    }
    // the new lines first, empty, so that a shortage of memory leaves the text as it was
    TextLine* const following = line->next;
    TextLine* after = line;
    for (size_t i = 0; i < piece.breaks.size(); ++i) {
        TextLine* fresh = after == buffer->lastLine ? textBufferAddEmptyLine(buffer)
                                                    : linkNewAfter(buffer, after);
        if (!fresh) {
            while (line->next != following) unlinkAndFree(buffer, line->next);
            return false;
        }
        after = fresh;
    }
    // the last new line takes the piece's last line and the rest of the cursor's line
    const size_t lastStart = piece.breaks.back();
    after->text.reserve(bytes.size() - lastStart + line->text.size() - cut);
    after->text.assign(bytes, lastStart);
    const size_t inserted = after->text.size();
    after->text.append(line->text, cut);
    buffer->column = utf8() ? columnAfter(buffer, after, inserted) : lengthOf(inserted) + 1;
    const size_t size = line->text.size();
    line->text.resize(cut);
    line->text.append(bytes, 0, piece.breaks.front());
    edited(buffer, line, cut, size - cut, piece.breaks.front());
    growWidest(buffer, line);
    TextLine* fill = line->next;
    for (size_t i = 1; i < piece.breaks.size(); ++i, fill = fill->next) {
        fill->text.assign(bytes, piece.breaks[i - 1], piece.breaks[i] - piece.breaks[i - 1]);
        growWidest(buffer, fill);
    }
    growWidest(buffer, after);
    buffer->currentLine = after;
    renumberFrom(buffer, line->next);
    return true;
}

bool textBufferInsertPiece(TextBuffer* buffer, const TextPiece& piece) {
    if (!ensureFirstLine(buffer)) return false;
    settleColumn(buffer);
    return insertPieceAt(buffer, buffer->currentLine,
                         byteOf(buffer, buffer->currentLine, buffer->column), piece);
}

// --- Edits by bytes (text_buffer_bytes.h) ---------------------------------------------------

namespace {

TextLine* clampedLine(const TextBuffer* buffer, int32_t number) {
    const int32_t count = textBufferLineCount(buffer);
    return textBufferFindLine(buffer, number < 1 ? 1 : number > count ? count : number);
}

}  // namespace

void textBufferDeleteBytes(TextBuffer* buffer, int32_t fromLine, size_t fromByte, int32_t toLine,
                           size_t toByte) {
    if (!buffer->firstLine) return;
    TextLine* from = clampedLine(buffer, fromLine);
    TextLine* to = clampedLine(buffer, toLine);
    if (to->number < from->number) to = from;
    deleteBytes(buffer, from, fromByte, to, toByte);
}

bool textBufferInsertBytes(TextBuffer* buffer, int32_t line, size_t byte, const TextPiece& piece) {
    if (!ensureFirstLine(buffer)) return false;
    return insertPieceAt(buffer, clampedLine(buffer, line), byte, piece);
}

// --- List operations ------------------------------------------------------------------------

TextLine* textLineCreate() {
    return new (std::nothrow) TextLine{std::string(), 0, -1, nullptr, nullptr};
}

TextLine* textBufferAddEmptyLine(TextBuffer* buffer) {
    TextLine* line = newRecord(buffer);
    if (!line) return nullptr;
    TextLine* last = buffer->lastLine;
    line->previous = last;
    line->number = last ? last->number + 1 : 1;
    if (last) last->next = line;
    else buffer->firstLine = line;
    buffer->lastLine = line;
    TextLineStore* store = buffer->store;
    int32_t mark = (line->number - 1) / MARK_SPACING;
    if ((line->number - 1) % MARK_SPACING == 0 && mark < store->markCapacity) {
        store->marks[mark] = line;
        store->markCount = mark + 1;
    }
    return line;
}

TextLine* textBufferInsertLineAfter(TextBuffer* buffer, TextLine* line) {
    // A record of this store linked into another buffer's list would be freed twice.
    if (!holdsLine(buffer, line)) return nullptr;
    if (line == buffer->lastLine) return textBufferAddEmptyLine(buffer);  // keeps lastLine right
    TextLine* added = linkNewAfter(buffer, line);
    if (added) buffer->store->renumberPending = true;  // searches go by the numbers as they are
    return added;
}

void textBufferRenumber(TextBuffer* buffer) {
    renumberFrom(buffer, buffer->firstLine);
    if (buffer->store) buffer->store->renumberPending = false;
}

}  // namespace bevel
