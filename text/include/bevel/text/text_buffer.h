// A text as a doubly linked list of lines with one cursor.
//
// The buffer keeps its line records packed in chunks of its own store, freed records reused,
// and finds a line by number from the nearest place it knows: the cursor, the line found
// last, either end, or a mark it keeps every MARK_SPACING lines. So finding a line, placing
// the cursor and checking that a line is the buffer's cost the same in a text of any length;
// a split or a join still renumbers every following line, in one pass over the records.
//
// Lines, columns and line numbers count from 1; column c is the position before the c-th
// byte of the cursor's line, length + 1 the position after its last byte. Bytes are bytes:
// every value, NUL and CR included, passes through unchanged.
//
// In the UTF-8 text mode (draw/utf8.h) a line's length and every column count characters
// instead: column c is the position before the c-th character, a malformed byte being a
// character of its own, and the bytes stay as they are all the same. Left and Right step over
// a whole character and the marks on it (the cursor stands before a mark only at the start of
// a line), Delete takes the character at the cursor with its marks, Backspace the one
// character before it (a mark before its letter), InsertText moves the column past what it
// inserted; where an edit brings bytes together into one character the cursor goes after it.
// widestLine counts characters too; tab stops on loading still count bytes. So that columns
// cost the same in a line of any length, the buffer keeps for the few long lines it measured
// last (64 KiB and more) where their characters lie, and its own edits keep that up; a program
// that rewrites a long line's bytes by hand and keeps their number gives the text through
// textBufferSetLineText instead, or the buffer may go on counting the old characters.
// A buffer either has no lines (all three references null, column 1, widestLine 0) or has lines
// with currentLine one of them. Operations on a buffer without lines do nothing unless said
// otherwise. A column left beyond the end of a line whose text was replaced (SetLine) counts as
// the line's end for the next edit or move along the line; Up and Down clamp it to the line they
// reach.
//
//   Records     TextLine, TextBuffer
//   Lifetime    textBufferInit, textBufferDestroy, textBufferClear
//   Cursor      textBufferSetCursor, textBufferSetCursorLine, textBufferCursorUp/Down/Left/
//               Right/Home/End
//   Queries     textBufferCurrentLineNumber, textBufferCursorColumn, textBufferLineCount,
//               textBufferFindLine, textBufferLineNumber, textBufferWidestLine,
//               textBufferLineLength, textBufferColumnByte
//   Editing     textBufferInsertText, textBufferBackspace, textBufferDeleteChar,
//               textBufferLineBreak
//   Whole text  TEXT_SIZE_LIMIT, TEXT_PIPE_WAIT_MS, textBufferSetText, textBufferLoadFile,
//               textBufferSaveFile, textBufferGetText
//   Lines       textBufferGetLine, textBufferGetLineText, textBufferSetLine,
//               textBufferSetLineText, textBufferAppendLine, textBufferInsertLine,
//               textBufferRemoveLine, textBufferSetLines
//   Ranges      textBufferExtractRange, textBufferDeleteRange, textBufferInsertRange
//   Pieces      TextPiece, textPieceSplit, textPieceJoin, textPieceLineCount,
//               textBufferCopyRange, textBufferInsertPiece
//   List        textLineCreate, textBufferAddEmptyLine, textBufferInsertLineAfter,
//               textBufferRenumber (the building blocks of the operations above)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bevel {

struct TextLineStore;  // the buffer's records and marks; internal to the text buffer

// One line of a text buffer, linked to its neighbours.
struct TextLine {
    std::string text;    // the line's bytes, without any separator
    int32_t number;      // 1-based position in the buffer
    int32_t chunk;       // internal: the store chunk holding the record; -1 from textLineCreate
    TextLine* previous;  // null for the first line
    TextLine* next;      // null for the last line
};

// A text as a list of lines with one cursor (see the top of this header).
struct TextBuffer {
    TextLine* currentLine;  // the cursor's line; null while there are no lines
    int32_t column;         // cursor column, 1-based
    TextLine* firstLine;    // null: no lines
    TextLine* lastLine;     // null: no lines
    int32_t widestLine;     // greatest line length seen since the lines were last freed
    TextLineStore* store;   // internal: where the records live; null while there are no lines
};

constexpr int32_t TAB_WIDTH = 2;       // tab stops every 2 positions of the whole text
constexpr int32_t MARK_SPACING = 256;  // lines 1, 257, 513 ... are marked for finding lines

// --- Lifetime -------------------------------------------------------------------------------

void textBufferInit(TextBuffer* buffer);     // no lines, column 1, widestLine 0, no store
void textBufferDestroy(TextBuffer* buffer);  // frees every line; the owner frees the record
void textBufferClear(TextBuffer* buffer);    // frees every line: back to the state of Init

// --- Cursor ---------------------------------------------------------------------------------

// Cursor to that line, column clamped to 1 ... length + 1; no such line: the cursor stays.
void textBufferSetCursor(TextBuffer* buffer, int32_t lineNumber, int32_t column);
// The same by reference; null or a line of another buffer: the cursor stays. The check that
// the line is the buffer's costs the same for any line.
void textBufferSetCursorLine(TextBuffer* buffer, TextLine* line, int32_t column);
void textBufferCursorUp(TextBuffer* buffer);     // to the previous line, column clamped to it
void textBufferCursorDown(TextBuffer* buffer);   // to the next line, column clamped to it
void textBufferCursorLeft(TextBuffer* buffer);   // wraps to the end of the previous line
void textBufferCursorRight(TextBuffer* buffer);  // wraps to column 1 of the next line
void textBufferCursorHome(TextBuffer* buffer);   // column 1
void textBufferCursorEnd(TextBuffer* buffer);    // after the line's last byte

// --- Queries --------------------------------------------------------------------------------

int32_t textBufferCurrentLineNumber(const TextBuffer* buffer);  // 0 without lines
int32_t textBufferCursorColumn(const TextBuffer* buffer);       // 1 without lines
int32_t textBufferLineCount(const TextBuffer* buffer);          // 0 without lines
// The line with that number, null if none; walks from the nearest known place (at most
// MARK_SPACING / 2 lines once the numbers are right) and remembers the line it found.
TextLine* textBufferFindLine(const TextBuffer* buffer, int32_t lineNumber);
int32_t textBufferLineNumber(const TextBuffer* buffer, const TextLine* line);  // 0 without lines
int32_t textBufferWidestLine(const TextBuffer* buffer);  // widestLine: no line seen is longer
// The line's length in columns (bytes, or characters in the UTF-8 text mode); 0 for null.
int32_t textBufferLineLength(const TextBuffer* buffer, const TextLine* line);
// The byte where column `column` of the line begins: 0 below column 2, the text's size past its
// end; 0 for null.
size_t textBufferColumnByte(const TextBuffer* buffer, const TextLine* line, int32_t column);

// --- Editing at the cursor, as one key press does -------------------------------------------

void textBufferInsertText(TextBuffer* buffer,
                          const std::string& text);  // column moves by 1 ("" by 0; UTF-8: past it)
void textBufferBackspace(TextBuffer* buffer);        // removes the byte before the cursor, or joins
void textBufferDeleteChar(TextBuffer* buffer);       // removes the byte at the cursor, or joins
void textBufferLineBreak(TextBuffer* buffer);        // splits the line; cursor to the new line

// --- Whole text and files -------------------------------------------------------------------

// The most bytes a text may have once its tabs are expanded, so that every column and line
// number in it fits in 32 bits; a longer text is not taken.
constexpr int64_t TEXT_SIZE_LIMIT = INT32_MAX - 1;
// How long a load or save of a pipe waits for a process to open its other end.
constexpr int32_t TEXT_PIPE_WAIT_MS = 500;

// Replaces the lines by the text split at every separator, tabs expanded first; cursor 1, 1.
// An empty separator, or one that does not occur, gives one line; the result has a line always.
// A text beyond TEXT_SIZE_LIMIT, or one that memory cannot hold, leaves the buffer as it was.
void textBufferSetText(TextBuffer* buffer, const std::string& text, const std::string& separator);
// Reads a whole file into the buffer as textBufferSetText does. A missing file leaves the
// buffer as it was and returns true; a file that cannot be read (a directory, no permission,
// a read error) leaves it as it was and returns false with the reason (strerror text) in
// *reason when given; *reason is "" after a success. So does a file beyond TEXT_SIZE_LIMIT
// ("File too large", EFBIG; /dev/zero is one) and one for which memory runs out ("Cannot
// allocate memory"). A pipe is read to its end once a process has it open for writing; one
// that none opens within TEXT_PIPE_WAIT_MS fails with "No such device or address" (ENXIO).
bool textBufferLoadFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason = nullptr);
// Writes the lines joined by the separator into a new file beside the target, flushed to disk,
// then renamed over the target, so a failed save leaves an existing file as it was. The new
// file is named "." + the target's name + "." + the process id + "." + a count + ".tmp"; a
// save killed before its rename leaves it behind, and the next save of the same file removes
// every such file whose process no longer exists. The new file takes the old one's permission
// bits, owner and group, and extended attributes (its access lists among them). Where it could
// not be all the old one was, the file is written in place instead, after a safe copy: when
// the file has other names (hard links), when its owner, group or an attribute cannot be given
// to a new file, or when its folder lets no file be added or replaced although the file may be
// written. Then the old bytes are first copied to a file named as the new one would be but with
// ".orig" (beside the target, or in $TMPDIR or /tmp when its folder may not be written) and
// flushed to disk; the new bytes overwrite the old ones, cut to their length, flushed; and the
// copy is removed. A failure on the way puts the old bytes back from the copy; a save killed
// midway leaves the copy, which no later save removes. So every name of a file shows the same
// text after a save, and the file keeps its owner, mode and attributes. On Windows the new
// file replaces the old by ReplaceFileW, which keeps its attributes and access list, and a file
// with other names, or in a folder that lets none be added, is written in place after the
// copy. A symbolic link stays a link and the file it names is saved; devices and pipes are
// written in place (a pipe once a process has it open for reading: one that none opens within
// TEXT_PIPE_WAIT_MS fails with "No such device or address", ENXIO, and one whose reader leaves
// fails with "Broken pipe" without the signal); a file that may not be written is refused, as
// opening it for writing would be.
// Returns whether the text reached the file (false with the strerror text in *reason when
// given, "" after a success). A buffer without lines writes nothing, leaves any file alone,
// returns true.
bool textBufferSaveFile(TextBuffer* buffer, const std::string& fileName,
                        const std::string& separator, std::string* reason = nullptr);
std::string textBufferGetText(const TextBuffer* buffer,
                              const std::string& separator);  // "" without lines

// --- Lines ----------------------------------------------------------------------------------

std::string textBufferGetLine(const TextBuffer* buffer, int32_t lineNumber);  // "" if no such line
std::string textBufferGetLineText(const TextBuffer* buffer, const TextLine* line);  // "" for null
void textBufferSetLine(TextBuffer* buffer, int32_t lineNumber,
                       const std::string& text);  // no such line: nothing
void textBufferSetLineText(TextBuffer* buffer, TextLine* line,
                           const std::string& text);  // column untouched
void textBufferAppendLine(TextBuffer* buffer,
                          const std::string& text);  // first line gets the cursor
// A new line holding the text, numbered lineNumber: before that line, or after the last for
// line count + 1 (a buffer without lines takes it as its first, with the cursor). The cursor
// stays on its line. False, with nothing changed, for any other number or when memory is short.
bool textBufferInsertLine(TextBuffer* buffer, int32_t lineNumber, const std::string& text);
// Takes the line out, the lines after it moving up one. The cursor on it goes to column 1 of the
// line that takes its number, or of the new last line; the only line gone leaves no lines (as
// textBufferClear). False, with nothing changed, when there is no such line.
bool textBufferRemoveLine(TextBuffer* buffer, int32_t lineNumber);
// Replaces the lines by these, one line each, byte for byte (no tabs expanded, no separator
// looked for; none: no lines); cursor at line 1, column 1. False, with the buffer as it was,
// when memory is short.
bool textBufferSetLines(TextBuffer* buffer, const std::vector<std::string>& lines);

// --- Ranges ---------------------------------------------------------------------------------

// A range is given by two positions, each a line number and a column, in either order: the
// line number is clamped to 1 ... line count, then the column to 1 ... that line's length + 1.
// It runs from the earlier position up to, not including, the later one, and holds one
// separator for every line end it crosses.

// The range's text, its lines joined by the separator; "" without lines.
std::string textBufferExtractRange(const TextBuffer* buffer, int32_t fromLine, int32_t fromColumn,
                                   int32_t toLine, int32_t toColumn, const std::string& separator);
// Needs lines: removes the range, joining its first and last line, and puts the cursor where
// it began.
void textBufferDeleteRange(TextBuffer* buffer, int32_t fromLine, int32_t fromColumn, int32_t toLine,
                           int32_t toColumn);
// Inserts the text at the cursor, split into lines at every separator (an empty separator
// splits nothing; tabs stay), and puts the cursor after it; a buffer without lines gets its
// first line. False, with the text as it was, when memory for the new lines runs out.
bool textBufferInsertRange(TextBuffer* buffer, const std::string& text,
                           const std::string& separator);

// --- Pieces ---------------------------------------------------------------------------------

// A piece of text held exactly: the bytes of its lines one after another, and where each line
// after the first begins. No byte is reserved as a line end, so a line may hold "\n" or "\r"
// like any other byte, and a piece taken out of a buffer goes back in byte for byte with its
// lines where they were: what the clipboard and undo keep.
struct TextPiece {
    std::string bytes;           // every line's bytes, nothing between them
    std::vector<size_t> breaks;  // offsets in bytes where lines 2, 3 ... begin, ascending
};

// The text cut at every separator (which goes); an empty separator cuts nothing.
TextPiece textPieceSplit(const std::string& text, const std::string& separator);
std::string textPieceJoin(const TextPiece& piece, const std::string& separator);  // the reverse
// How many lines the piece holds: one more than its breaks, so an empty piece is one empty line.
inline size_t textPieceLineCount(const TextPiece& piece) { return piece.breaks.size() + 1; }

// The range's lines as a piece (positions as textBufferExtractRange takes them); an empty
// piece without lines.
TextPiece textBufferCopyRange(const TextBuffer* buffer, int32_t fromLine, int32_t fromColumn,
                              int32_t toLine, int32_t toColumn);
// Inserts the piece at the cursor, its first line joining the cursor's line and each other
// line a new one, and puts the cursor after it; a buffer without lines gets its first line.
// False, with the text as it was, when memory for the new lines runs out. Inserting within
// one line moves the line's rest once, so typing into a long line costs no copy of it.
bool textBufferInsertPiece(TextBuffer* buffer, const TextPiece& piece);

// --- List operations ------------------------------------------------------------------------

// A line of its own on the heap: "", number 0, chunk -1, no links; null if no memory. A buffer
// frees such a line with delete when it is linked into its list by hand.
TextLine* textLineCreate();
// A record from the buffer's store after the last line, numbered; cursor untouched. Null
// when memory is short.
TextLine* textBufferAddEmptyLine(TextBuffer* buffer);
// A new empty line right after `line`, numbered 0 until textBufferRenumber; after the last
// line it is added as textBufferAddEmptyLine does. Null when `line` is null or not one of
// the buffer's lines, or memory is short.
TextLine* textBufferInsertLineAfter(TextBuffer* buffer, TextLine* line);
void textBufferRenumber(TextBuffer* buffer);  // numbers 1, 2, 3 ... again, and the marks

}  // namespace bevel
