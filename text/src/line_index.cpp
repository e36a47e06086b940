// The index of a long line's characters (line_index.h).
#include "line_index.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <bevel/draw/utf8.h>

namespace bevel {

namespace {

// Masks the top two bits: 0xA9 & 0xC0 is 0x80, so it continues a character, while 0xC3 gives 0xC0
// and begins one.
bool continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The characters of text[from, to), from a character's start to a block's start or the end;
// eight bytes of ASCII at a time where they are.
int64_t countCharacters(const std::string& text, size_t from, size_t to) {
    int64_t count = 0;
    const char* bytes = text.data();
    size_t at = from;
    while (at < to) {
        if (to - at >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            // The mask tests the top bit of all eight bytes at once, so byte order doesn't matter.
            // One byte of 0x80 or more sends the loop through a single utf8At step, then the test
            // is tried again from there.
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                count += 8;
                continue;
            }
        }
        at += static_cast<size_t>(utf8At(text, at).length);
        ++count;
    }
    return count;
}

// text[from, to) cut into blocks, counted, appended; from and to begin characters as blocks do.
void cutBlocks(const std::string& text, size_t from, size_t to,
               std::vector<LineIndexBlock>* blocks) {
    while (from < to) {
        size_t end = to - from > LINE_INDEX_BLOCK ? from + LINE_INDEX_BLOCK : to;
        while (end < to && continuation(text[end])) ++end;
        blocks->push_back({end - from, countCharacters(text, from, end)});
        from = end;
    }
}

// A null line is what makes the entry free: entryOf no longer matches it, and lineIndexFor
// rebuilds before using it, so the old data and size may stay.
void forget(LineIndex* index) {
    index->line = nullptr;
    index->blocks.clear();
}

bool build(LineIndex* index, const TextLine* line) {
    index->line = line;
    index->data = line->text.data();
    index->size = line->text.size();
    index->blocks.clear();
    try {
        // Enough for every block, since all but the last have at least 16384 bytes: 65536 bytes
        // reserve 5 entries and fill at most 4.
        index->blocks.reserve(index->size / LINE_INDEX_BLOCK + 1);
        cutBlocks(line->text, 0, index->size, &index->blocks);
    } catch (const std::bad_alloc&) {
        forget(index);
        return false;
    }
    index->characters = 0;
    for (const LineIndexBlock& block : index->blocks) index->characters += block.characters;
    return true;
}

LineIndex* entryOf(LineIndexes* cache, const TextLine* line) {
    if (!cache) return nullptr;
    for (LineIndex& index : cache->entries)
        if (index.line == line) return &index;
    return nullptr;
}

// The block holding byte `byte` (below the text's size), and the byte it begins at.
size_t blockOf(const LineIndex* index, size_t byte, size_t* start) {
    size_t at = 0;
    for (size_t i = 0; i < index->blocks.size(); ++i) {
        // A byte on a boundary belongs to the later block: with two blocks of 16384 bytes, byte
        // 16384 gives block 1, starting at 16384.
        if (byte < at + index->blocks[i].bytes) {
            *start = at;
            return i;
        }
        at += index->blocks[i].bytes;
    }
    *start = at - (index->blocks.empty() ? 0 : index->blocks.back().bytes);
    return index->blocks.empty() ? 0 : index->blocks.size() - 1;
}

}  // namespace

LineIndex* lineIndexFor(LineIndexes** cache, const TextLine* line) {
    if (line->text.size() < LINE_INDEX_MIN) return nullptr;
    if (!*cache) *cache = new (std::nothrow) LineIndexes;
    if (!*cache) return nullptr;
    LineIndex* index = entryOf(*cache, line);
    if (!index) {
        // the entry asked for longest ago makes room
        index = &(*cache)->entries[0];
        for (LineIndex& other : (*cache)->entries)
            if (other.used < index->used) index = &other;
    }
    // Counting up before storing keeps used above 0, so entries never asked for, still at 0, are
    // taken first.
    index->used = ++(*cache)->clock;
    // Only address and size are compared. A change that keeps both goes unnoticed here, so edits
    // must be reported through lineIndexEdited or lineIndexForget.
    if (index->line == line && index->data == line->text.data() && index->size == line->text.size())
        return index;
    return build(index, line) ? index : nullptr;
}

size_t lineIndexByte(const LineIndex* index, const std::string& text, int64_t n) {
    if (n <= 0) return 0;
    size_t at = 0;
    int64_t before = 0;
    for (const LineIndexBlock& block : index->blocks) {
        // A block ending exactly at character n is still skipped, which leaves `at` on the next
        // block's start with nothing to walk. Otherwise the walk below stays within one block.
        if (before + block.characters > n) break;
        before += block.characters;
        at += block.bytes;
    }
    for (; at < text.size() && before < n; ++before)
        at += static_cast<size_t>(utf8At(text, at).length);
    return std::min(at, text.size());
}

int64_t lineIndexCharactersBefore(const LineIndex* index, const std::string& text, size_t bytes) {
    size_t at = 0;
    int64_t before = 0;
    for (const LineIndexBlock& block : index->blocks) {
        // Only blocks wholly before `bytes` are added; the walk below counts the rest, including a
        // character that `bytes` falls inside.
        if (at + block.bytes > bytes) break;
        before += block.characters;
        at += block.bytes;
    }
    for (; at < bytes && at < text.size(); ++before)
        at += static_cast<size_t>(utf8At(text, at).length);
    return before;
}

void lineIndexEdited(LineIndexes* cache, const TextLine* line, size_t at, size_t removed,
                     size_t inserted) {
    LineIndex* index = entryOf(cache, line);
    if (!index) return;
    const std::string& text = line->text;
    // Testing size < removed first keeps the unsigned subtractions after it from wrapping.
    if (index->size < removed || at > index->size - removed ||
        text.size() != index->size - removed + inserted || text.size() < LINE_INDEX_MIN) {
        forget(index);
        return;
    }
    // the blocks from the one before the edit's first byte to the one of its last removed byte
    // (the one before it when it removed none): their bytes are counted again
    size_t firstStart = 0, lastStart = 0;
    const size_t first = blockOf(index, at > 0 ? at - 1 : 0, &firstStart);
    // The max keeps 0 - 1 from wrapping when nothing is removed at byte 0. For 10 bytes removed at
    // 16384, with blocks of 16384, first is block 0 and last is block 1 (byte 16393).
    const size_t last = blockOf(index, std::max(at + removed, size_t{1}) - 1, &lastStart);
    const size_t oldEnd = lastStart + index->blocks[last].bytes;
    // The same boundary in the new text: an oldEnd of 32768 with 10 bytes removed and 4 inserted
    // becomes 32762. The blocks after it keep their bytes and counts.
    const size_t newEnd = oldEnd - removed + inserted;
    try {
        std::vector<LineIndexBlock> fresh;
        cutBlocks(text, firstStart, newEnd, &fresh);
        // The old counts must come off the total before their blocks are overwritten or erased
        // below.
        for (size_t i = first; i <= last; ++i) index->characters -= index->blocks[i].characters;
        for (const LineIndexBlock& block : fresh) index->characters += block.characters;
        const auto from = index->blocks.begin() + static_cast<std::ptrdiff_t>(first);
        const auto to = index->blocks.begin() + static_cast<std::ptrdiff_t>(last) + 1;
        if (fresh.size() == last - first + 1) {
            std::copy(fresh.begin(), fresh.end(), from);
        } else {
            index->blocks.erase(from, to);
            // The position is worked out again because erase invalidated `from`.
            index->blocks.insert(index->blocks.begin() + static_cast<std::ptrdiff_t>(first),
                                 fresh.begin(), fresh.end());
        }
    } catch (const std::bad_alloc&) {
        forget(index);
        return;
    }
    // The edit may have moved the string's storage; without the new address and size, the next
    // lineIndexFor would index the whole line again.
    index->data = text.data();
    index->size = text.size();
}

void lineIndexForget(LineIndexes* cache, const TextLine* line) {
    if (LineIndex* index = entryOf(cache, line)) forget(index);
}

void lineIndexesFree(LineIndexes* cache) { delete cache; }

}  // namespace bevel
