// Where the characters of a long line lie, for the UTF-8 text mode's columns: so that finding
// a column's byte, a byte's column and a line's length cost the same in a line of any length,
// and an edit inside the line costs what its own bytes do.
//
// An index cuts the line into blocks of about LINE_INDEX_BLOCK bytes and keeps the characters
// of each. A block begins at a byte below 0x80 or above 0xBF: no well-formed sequence holds such
// a byte but as its first, so every walk over the text starts a character there whatever stands
// before it, and a block's count depends on its own bytes alone. An edit recounts the blocks it
// touches (and the one before, whose last character may now take the new bytes) and no others.
//
// A buffer keeps the indexes of the few long lines used last (LineIndexes), each checked against
// its line's text before use: a text whose size or storage moved since is indexed again.
//
//   Records   LineIndexBlock, LineIndex, LineIndexes, LINE_INDEX_MIN, LINE_INDEX_BLOCK
//   Use       lineIndexFor, lineIndexByte, lineIndexCharactersBefore
//   Upkeep    lineIndexEdited, lineIndexForget, lineIndexesFree
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>

namespace bevel {

constexpr size_t LINE_INDEX_MIN = size_t(64) << 10;    // shorter lines are walked instead
constexpr size_t LINE_INDEX_BLOCK = size_t(16) << 10;  // bytes a block aims at
constexpr int32_t LINE_INDEX_CACHE = 8;                // lines indexed at once

struct LineIndexBlock {
    size_t bytes;
    int64_t characters;
};

struct LineIndex {
    const TextLine* line = nullptr;  // null: the entry is free
    const char* data = nullptr;      // the text as it was indexed: its storage and size
    size_t size = 0;
    int64_t characters = 0;  // in the whole line
    uint64_t used = 0;       // when it was last asked for, to give the oldest up first
    std::vector<LineIndexBlock> blocks;
};

struct LineIndexes {
    LineIndex entries[LINE_INDEX_CACHE];
    uint64_t clock = 0;
};

// The line's index, made on the first use (*cache too); null for a line shorter than
// LINE_INDEX_MIN or when memory is short (the caller walks the text then).
LineIndex* lineIndexFor(LineIndexes** cache, const TextLine* line);
// The byte where character n (from 0) begins; the text's size for n at or past its end.
size_t lineIndexByte(const LineIndex* index, const std::string& text, int64_t n);
// The characters that begin before byte `bytes`.
int64_t lineIndexCharactersBefore(const LineIndex* index, const std::string& text, size_t bytes);
// The line's text had `removed` bytes at byte `at` replaced by `inserted` new ones: its index,
// if it has one, follows. A text of another size than that makes is forgotten.
void lineIndexEdited(LineIndexes* cache, const TextLine* line, size_t at, size_t removed,
                     size_t inserted);
void lineIndexForget(LineIndexes* cache, const TextLine* line);  // its text was replaced, or freed
void lineIndexesFree(LineIndexes* cache);                        // null is fine

}  // namespace bevel
