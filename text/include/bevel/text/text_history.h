// Edits of a text buffer that can be taken back: every edit is one replacement of a range by
// a text, recorded with the text it took out, so that undo puts the old text back. Typing a
// run of characters, and deleting a run backwards or forwards, counts as one edit. The texts
// are pieces (text_buffer.h), so undo puts back every byte and every line where it was. A
// revision number tells whether the text changed since a moment
// the caller noted (a save, say): undo brings the number back with the text.
//
//   Records     TextEdit, TextHistory, TextEditKind
//   Editing     textHistoryReplace, textHistoryUndo, textHistoryCanUndo, textHistoryForget
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>

namespace bevel {

// Which edits undo takes back together.
enum TextEditKind : int32_t {
    EDIT_OTHER = 0,          // stands alone: a paste, a cut, a line break, a replaced selection
    EDIT_TYPING = 1,         // one typed character; a run of them at the cursor is one edit
    EDIT_ERASE_BACK = 2,     // Backspace; a run of them is one edit
    EDIT_ERASE_FORWARD = 3,  // Delete; a run of them is one edit
};

// One edit as undo takes it back: the text at a place replaced by another.
struct TextEdit {
    int32_t line;            // where both texts begin
    int32_t column;          // as line
    size_t byte;             // where both begin in bytes of the line: what undo goes by, as in the
                             // UTF-8 text mode the columns around an edit may count other
                             // characters once it joined or split some
    TextPiece removed;       // what the edit took out
    TextPiece inserted;      // what it put in
    int32_t cursorLine;      // the cursor before the edit, where undo puts it back
    int32_t cursorColumn;    // as cursorLine
    int32_t kind;            // TextEditKind
    int32_t revisionBefore;  // the history's revision before the edit, which undo gives back
};

// The edits of a text that undo can take back, newest last.
struct TextHistory {
    std::vector<TextEdit> edits;  // oldest first; at most TEXT_HISTORY_LIMIT
    int32_t revision = 0;         // names the text as it is: each edit gives a new number, undo
                                  // gives back the number from before the edit
    int32_t revisionsMade = 0;    // the numbers given so far
};

constexpr size_t TEXT_HISTORY_LIMIT = 200;  // edits kept; older ones cannot be undone

// Replaces the range (as textBufferDeleteRange takes it) by the piece and puts the cursor
// after it; a buffer without lines gets its first line. Records the edit in the history when
// one is given, merged into the last one where kind says so. Returns whether the text
// changed; false when memory ran out (the text is then as it was) or nothing did.
bool textHistoryReplace(TextHistory* history, TextBuffer* buffer, int32_t fromLine,
                        int32_t fromColumn, int32_t toLine, int32_t toColumn, const TextPiece& text,
                        int32_t kind);
// The same with a text whose lines are split at "\n".
bool textHistoryReplace(TextHistory* history, TextBuffer* buffer, int32_t fromLine,
                        int32_t fromColumn, int32_t toLine, int32_t toColumn,
                        const std::string& text, int32_t kind);
// Takes the newest edit back and puts the cursor where it stood before it; false when there
// is none (or memory ran out on the way, leaving the edit recorded).
bool textHistoryUndo(TextHistory* history, TextBuffer* buffer);
bool textHistoryCanUndo(const TextHistory* history);  // null counts as empty
// Drops every edit, for a text changed around the history; the revision moves on. Null is fine.
void textHistoryForget(TextHistory* history);

}  // namespace bevel
