// Finding a text in a text buffer, and replacing every match of it. A match lies within one
// line (the text looked for holds no line break); with TEXT_SEARCH_MATCH_CASE off, the letters
// A-Z and a-z match either case, every other byte only itself. Positions are the buffer's
// (text/text_buffer.h): lines and columns from 1, columns counting characters in the UTF-8
// text mode and bytes outside it; a match never begins inside a character.
//
// The search walks the lines once from where it starts, round the end of the text back to
// where it started, and compares each line with a Boyer-Moore-Horspool search: a text of a
// million lines costs one pass over its bytes.
//
//   Records     TextSearchFlags, TextMatch
//   Searching   textSearch
//   Replacing   textReplaceAll
#pragma once

#include <cstdint>
#include <string>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_history.h>

namespace bevel {

// How a search compares and which way it goes (bits).
enum TextSearchFlags : int32_t {
    TEXT_SEARCH_MATCH_CASE = 1,  // letters match their own case only
    TEXT_SEARCH_BACKWARDS = 2,   // towards the text's start
};

// Where a match lies: columns column .. endColumn - 1 of the line; line 0 for none.
struct TextMatch {
    int32_t line = 0;       // the match's line; 0 when there is none
    int32_t column = 0;     // its first column
    int32_t endColumn = 0;  // the column after its last
};

// --- Searching ------------------------------------------------------------------------------

// Forwards, the first match that begins at or after (line, column); backwards, the last one
// that begins before it; past the text's end (or start) the search goes on from the other end
// up to where it began. None for an empty text or one with a line break, or a buffer without
// lines. The position is clamped into the text as textBufferSetCursor clamps it.
TextMatch textSearch(const TextBuffer* buffer, const std::string& text, int32_t line,
                     int32_t column, int32_t flags);

// --- Replacing ------------------------------------------------------------------------------

// Every match, from the text's start and none overlapping another, replaced by replacement (a
// text without line breaks), in one edit that textHistoryUndo takes back whole: the lines from
// the first match's to the last one's replaced by themselves with the matches replaced. The
// cursor goes to the end of the last match's line. Returns how many were replaced (where each
// already was the replacement, nothing changed and no edit is recorded): 0 when none was, -1 when
// memory ran out or replacement holds a line break (the text as it was).
int64_t textReplaceAll(TextHistory* history, TextBuffer* buffer, const std::string& text,
                       const std::string& replacement, int32_t flags);

}  // namespace bevel
