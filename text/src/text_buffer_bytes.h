// Edits of a text buffer by byte offsets instead of columns, for undo: in the UTF-8 text mode
// an edit may join bytes into one character or split one, so that the columns around it count
// other characters afterwards, and only bytes say exactly where its texts lie.
//
//   Editing   textBufferDeleteBytes, textBufferInsertBytes
#pragma once

#include <cstddef>
#include <cstdint>

#include <bevel/text/text_buffer.h>

namespace bevel {

// Needs lines: removes the bytes from fromByte of line fromLine up to toByte of line toLine
// (line numbers clamped to the buffer, bytes to their lines; an end before the start is the
// start), joining the two lines, and puts the cursor where the range began.
void textBufferDeleteBytes(TextBuffer* buffer, int32_t fromLine, size_t fromByte, int32_t toLine,
                           size_t toByte);
// Inserts the piece at that byte of that line (clamped likewise) as textBufferInsertPiece does
// at the cursor, and puts the cursor after it; a buffer without lines gets its first line.
bool textBufferInsertBytes(TextBuffer* buffer, int32_t line, size_t byte, const TextPiece& piece);

}  // namespace bevel
