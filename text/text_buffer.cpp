// The line list, the cursor, editing at the cursor, queries and whole-line reads and writes.
#include <bevel/text/text_buffer.h>

#include <cstddef>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace bevel {

// --- Helpers --------------------------------------------------------------------------------

// A byte count as a column or width; saturates instead of wrapping on absurd lengths.
static int32_t lengthOf(size_t bytes) {
    constexpr size_t most = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(bytes < most ? bytes : most);
}

// Lengths and columns count bytes, not characters. Columns start at 1, so a line of 3 bytes has
// the columns 1 to 4, the last one standing after its text.
static int32_t lineLength(const TextLine* line) { return lengthOf(line->text.size()); }

// Only raises the value: when the widest line is shortened or removed, the old width stays until
// the buffer is emptied. Read widestLine as an upper bound.
static void growWidest(TextBuffer* buffer, const TextLine* line) {
    if (lineLength(line) > buffer->widestLine) buffer->widestLine = lineLength(line);
}

// Numbers from `line` to the end again; the lines before it are numbered already.
static void renumberFrom(TextLine* line) {
    // The count goes on from the previous line's number, so that one must be right. A null line is
    // fine: callers pass the line after an edit, which may not exist.
    int32_t number = line && line->previous ? line->previous->number : 0;
    for (; line; line = line->next) line->number = ++number;
}

// A column left beyond the line's end by a shortened line is taken as the end, so no edit or
// move works outside the text.
static void settleColumn(TextBuffer* buffer) {
    // Needs a current line. With "abc" the end is 4, so a column of 9 becomes 4 and a column of 0
    // becomes 1.
    int32_t end = lineLength(buffer->currentLine) + 1;
    if (buffer->column > end) buffer->column = end;
    if (buffer->column < 1) buffer->column = 1;
}

// Inserting or breaking on a buffer without lines starts it with one empty line under the
// cursor. False only when that line cannot be allocated.
static bool ensureFirstLine(TextBuffer* buffer) {
    if (buffer->firstLine) return true;
    // Adding a line leaves the cursor alone, so it is placed here; the callers go on to use
    // currentLine without a check.
    TextLine* line = textBufferAddEmptyLine(buffer);
    if (!line) return false;
    buffer->currentLine = line;
    buffer->column = 1;
    buffer->widestLine = 0;
    return true;
}

static void freeLines(TextBuffer* buffer) {
    TextLine* line = buffer->firstLine;
    // The buffer is consistent (empty) before the first line goes.
    buffer->firstLine = nullptr;
    buffer->lastLine = nullptr;
    buffer->currentLine = nullptr;
    buffer->widestLine = 0;
    buffer->column = 1;
    while (line) {
        // The next pointer is read before the line that holds it is deleted.
        TextLine* next = line->next;
        delete line;
        line = next;
    }
}

// Takes `line` out of the list and frees it; the renumbering is the caller's.
static void unlinkAndFree(TextBuffer* buffer, TextLine* line) {
    // Where a neighbour is missing, the buffer's own first or last pointer moves instead. The
    // cursor is not looked at: a caller that frees the current line must point currentLine
    // elsewhere.
    if (line->previous) line->previous->next = line->next;
    else buffer->firstLine = line->next;
    if (line->next) line->next->previous = line->previous;
    else buffer->lastLine = line->previous;
    delete line;
}

// --- Lifetime -------------------------------------------------------------------------------

void textBufferInit(TextBuffer* buffer) {
    // Sets the fields without reading them, so it suits raw memory. Lines a buffer already holds
    // would be lost, not freed; textBufferClear is for those.
    buffer->currentLine = nullptr;
    buffer->column = 1;
    buffer->firstLine = nullptr;
    buffer->lastLine = nullptr;
    buffer->widestLine = 0;
}

// Frees the lines, not the TextBuffer itself, which is left empty and can be filled again.
void textBufferDestroy(TextBuffer* buffer) { freeLines(buffer); }

void textBufferClear(TextBuffer* buffer) { freeLines(buffer); }

// --- Cursor ---------------------------------------------------------------------------------

void textBufferSetCursorLine(TextBuffer* buffer, TextLine* line, int32_t column) {
    // The check below walks back to the head of the list, so its cost grows with the line's
    // number.
    if (!buffer->firstLine || !line) return;
    // A line of another buffer would leave the cursor outside this one: ignore it.
    const TextLine* head = line;
    while (head->previous) head = head->previous;
    if (head != buffer->firstLine) return;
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
    // The column is kept and cut to the new line's end, and the cut is not remembered: going from
    // column 10 through a line of 3 bytes to a long one ends at column 4.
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
    // Settled first, so that a stale column beyond the end does not swallow key presses that would
    // seem to do nothing.
    settleColumn(buffer);
    if (buffer->column > 1) {
        --buffer->column;
    } else if (buffer->currentLine->previous) {
        buffer->currentLine = buffer->currentLine->previous;
        buffer->column = lineLength(buffer->currentLine) + 1;
    }
}

void textBufferCursorRight(TextBuffer* buffer) {
    if (!buffer->currentLine) return;
    settleColumn(buffer);
    // The column may step to one past the last byte, where typing appends; only the next step goes
    // to the following line.
    if (buffer->column <= lineLength(buffer->currentLine)) {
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
    if (buffer->currentLine) buffer->column = lineLength(buffer->currentLine) + 1;
}

// --- Queries --------------------------------------------------------------------------------

int32_t textBufferCurrentLineNumber(const TextBuffer* buffer) {
    return buffer->currentLine ? buffer->currentLine->number : 0;
}

int32_t textBufferCursorColumn(const TextBuffer* buffer) {
    // The column is given as stored. After textBufferSetLineText has shortened the current line it
    // may lie beyond the end until the next move or edit settles it.
    return buffer->currentLine ? buffer->column : 1;
}

int32_t textBufferLineCount(const TextBuffer* buffer) {
    // The last line's number serves as the count, so it holds only while the numbering is up to
    // date.
    return buffer->lastLine ? buffer->lastLine->number : 0;
}

TextLine* textBufferFindLine(const TextBuffer* buffer, int32_t lineNumber) {
    if (!buffer->lastLine || lineNumber < 1 || lineNumber > buffer->lastLine->number) return nullptr;
    // Numbers run 1 ... n along the list, so the walk may start from the nearer end.
    if (lineNumber > buffer->lastLine->number / 2) {
        for (TextLine* line = buffer->lastLine; line; line = line->previous)
            if (line->number == lineNumber) return line;
    } else {
        for (TextLine* line = buffer->firstLine; line; line = line->next)
            if (line->number == lineNumber) return line;
    }
    // Reached only when the numbers have a gap, as after a textBufferInsertLineAfter not yet
    // followed by a renumbering.
    return nullptr;
}

int32_t textBufferLineNumber(const TextBuffer* buffer, const TextLine* line) {
    // The number is read from the line itself; whether the line belongs to this buffer is not
    // checked.
    return buffer->firstLine && line ? line->number : 0;
}

int32_t textBufferWidestLine(const TextBuffer* buffer) { return buffer->widestLine; }

// --- Editing --------------------------------------------------------------------------------

void textBufferInsertText(TextBuffer* buffer, const std::string& text) {
    if (!ensureFirstLine(buffer)) return;
    settleColumn(buffer);
    TextLine* line = buffer->currentLine;
    // Column 1 inserts before the first byte, hence the 1 taken off. Line ends inside the text are
    // not split here; textBufferInsertRange does that.
    line->text.insert(static_cast<size_t>(buffer->column - 1), text);
    // One column per insert, as one typed key gives; nothing inserted, nothing to step over.
    if (!text.empty()) ++buffer->column;
    growWidest(buffer, line);
}

void textBufferBackspace(TextBuffer* buffer) {
    TextLine* line = buffer->currentLine;
    if (!line) return;
    settleColumn(buffer);
    if (buffer->column > 1) {
        // The byte before the cursor goes: at column 3 of "abcd" that is index 1, the "b", and the
        // cursor moves to column 2.
        line->text.erase(static_cast<size_t>(buffer->column - 2), 1);
        --buffer->column;
        return;
    }
    TextLine* previous = line->previous;
    // At the very start of the text there is nothing to join.
    if (!previous) return;
    // Join onto the previous line; the cursor stands where the two texts meet.
    std::string rest = std::move(line->text);
    unlinkAndFree(buffer, line);
    buffer->currentLine = previous;
    // Taken before the rest is appended; afterwards the length would put the cursor at the end of
    // the joined line.
    buffer->column = lineLength(previous) + 1;
    previous->text += rest;
    growWidest(buffer, previous);
    renumberFrom(previous->next);
}

void textBufferDeleteChar(TextBuffer* buffer) {
    TextLine* line = buffer->currentLine;
    if (!line) return;
    settleColumn(buffer);
    // Up to the last byte, the byte under the cursor goes and the column stays. Only one past the
    // end is the next line joined on.
    if (buffer->column <= lineLength(line)) {
        line->text.erase(static_cast<size_t>(buffer->column - 1), 1);
        return;
    }
    TextLine* next = line->next;
    if (!next) return;
    // Join the next line on; the column stays where the two texts meet.
    std::string rest = std::move(next->text);
    unlinkAndFree(buffer, next);
    line->text += rest;
    growWidest(buffer, line);
    renumberFrom(line->next);
}

void textBufferLineBreak(TextBuffer* buffer) {
    if (!ensureFirstLine(buffer)) return;
    settleColumn(buffer);
    TextLine* line = buffer->currentLine;
    // Asked before the new line is added, since adding moves lastLine. A line added at the end
    // gets its number at once; one in the middle needs the renumbering below.
    bool atEnd = line == buffer->lastLine;
    TextLine* added = atEnd ? textBufferAddEmptyLine(buffer) : textBufferInsertLineAfter(buffer, line);
    if (!added) return;
    size_t cut = static_cast<size_t>(buffer->column - 1);
    // With "hello" and column 3 the cut is 2, giving "he" and "llo". At column 1 the whole text
    // moves down; at the line's end neither branch runs and the new line stays empty. Neither part
    // is longer than the old line, so widestLine needs no update.
    if (cut == 0) {
        added->text = std::move(line->text);
        line->text.clear();
    } else if (cut < line->text.size()) {
        added->text.assign(line->text, cut);
        line->text.resize(cut);
    }
    buffer->currentLine = added;
    buffer->column = 1;
    if (!atEnd) renumberFrom(added);
}

// --- Whole text -----------------------------------------------------------------------------

std::string textBufferGetText(const TextBuffer* buffer, const std::string& separator) {
    std::string text;
    if (!buffer->firstLine) return text;
    // The exact size is added up first, so the text is built with one allocation. Separators stand
    // between lines, not after the last: "ab" and "c" with a line feed make 4 bytes.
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
    // A missing line and an empty one both give an empty string; textBufferFindLine tells them
    // apart.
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
    // The text is stored as it comes, without splitting at line ends, and the cursor's column is
    // left for the next move or edit to settle.
    line->text = text;
    growWidest(buffer, line);
}

void textBufferAppendLine(TextBuffer* buffer, const std::string& text) {
    bool hadLines = buffer->firstLine != nullptr;
    TextLine* line = textBufferAddEmptyLine(buffer);
    if (!line) return;
    line->text = text;
    // Only the first line takes the cursor; later ones leave it where it is.
    if (!hadLines) {
        buffer->currentLine = line;
        buffer->column = 1;
    }
    growWidest(buffer, line);
}

// --- Ranges ---------------------------------------------------------------------------------

namespace {

// A place between bytes, before the byte at the column. It holds a plain pointer, so it is valid
// only until its line is freed.
struct Position {
    TextLine* line;
    int32_t column;
};

// Line number clamped to the buffer, then the column to that line; the buffer has lines.
Position positionAt(const TextBuffer* buffer, int32_t number, int32_t column) {
    const int32_t count = textBufferLineCount(buffer);
    TextLine* line = textBufferFindLine(buffer, number < 1 ? 1 : number > count ? count : number);
    const int32_t end = lineLength(line) + 1;
    return {line, column < 1 ? 1 : column > end ? end : column};
}

// Compares by line number, so the numbering must be up to date. Equal positions are not before
// each other.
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
    const size_t start = static_cast<size_t>(from.column - 1);
    // The end column is not part of the range: columns 2 to 4 of "hello" give "el".
    if (from.line == to.line) return from.line->text.substr(start, static_cast<size_t>(to.column - from.column));
    std::string text = from.line->text.substr(start);
    for (const TextLine* line = from.line->next; line != to.line; line = line->next) {
        text += separator;
        text += line->text;
    }
    text += separator;
    text.append(to.line->text, 0, static_cast<size_t>(to.column - 1));
    return text;
}

void textBufferDeleteRange(TextBuffer* buffer, int32_t fromLine, int32_t fromColumn, int32_t toLine,
                           int32_t toColumn) {
    if (!buffer->firstLine) return;
    auto [from, to] = rangeEnds(buffer, fromLine, fromColumn, toLine, toColumn);
    // the first line keeps what stands before the range and takes what follows it
    std::string rest = to.line->text.substr(static_cast<size_t>(to.column - 1));
    // Frees the lines after the first, up to and including the range's last; a range within one
    // line skips the loop. The end is recognised before the line is freed, and to.line must not be
    // used afterwards.
    while (from.line->next && from.line != to.line) {
        TextLine* gone = from.line->next;
        const bool last = gone == to.line;
        unlinkAndFree(buffer, gone);
        if (last) break;
    }
    from.line->text.resize(static_cast<size_t>(from.column - 1));
    from.line->text += rest;
    // The cursor may have stood on a freed line, so it is always moved to the start of the range.
    buffer->currentLine = from.line;
    buffer->column = from.column;
    growWidest(buffer, from.line);
    renumberFrom(from.line->next);
}

bool textBufferInsertRange(TextBuffer* buffer, const std::string& text, const std::string& separator) {
    if (!ensureFirstLine(buffer)) return false;
    settleColumn(buffer);
    // the pieces between separators; the first joins the cursor's line, each other one a new line
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        // An empty separator would be found at the same place forever, so the text is then taken
        // as one piece. A separator at the end of the text gives an empty last piece, and so a new
        // line.
        size_t end = separator.empty() ? std::string::npos : text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    // the new lines first, empty, so that a shortage of memory leaves the text as it was
    TextLine* line = buffer->currentLine;
    // Marks where the new lines stop, for taking them out again after a failure; null when the
    // cursor is on the last line.
    TextLine* const following = line->next;
    TextLine* after = line;
    for (size_t i = 1; i < pieces.size(); ++i) {
        TextLine* fresh = textBufferInsertLineAfter(buffer, after);
        if (!fresh) {
            while (line->next != following) unlinkAndFree(buffer, line->next);
            return false;
        }
        after = fresh;
    }

    // Inserting "X", a separator and "Y" at column 3 of "hello" gives "heX" and "Yllo", with the
    // cursor at column 2 of the second line.
    const size_t cut = static_cast<size_t>(buffer->column - 1);
    std::string rest = line->text.substr(cut);
    line->text.resize(cut);
    line->text += pieces.front();
    growWidest(buffer, line);
    TextLine* fill = line;
    for (size_t i = 1; i < pieces.size(); ++i) {
        fill = fill->next;
        fill->text = std::move(pieces[i]);
        growWidest(buffer, fill);
    }
    buffer->currentLine = after;
    // Set before the rest is appended, so the cursor stands right after the inserted text. With a
    // single piece, after is the cursor's own line and the same steps hold.
    buffer->column = lengthOf(after->text.size()) + 1;
    after->text += rest;
    growWidest(buffer, after);
    if (after != line) renumberFrom(line->next);
    return true;
}

// --- List operations ------------------------------------------------------------------------

TextLine* textLineCreate() {
    // Returns null when memory is short. The line has the number 0 and no neighbours, and belongs
    // to the caller until it is linked into a buffer.
    return new (std::nothrow) TextLine{std::string(), 0, nullptr, nullptr};
}

TextLine* textBufferAddEmptyLine(TextBuffer* buffer) {
    TextLine* line = textLineCreate();
    if (!line) return nullptr;
    TextLine* last = buffer->lastLine;
    line->previous = last;
    // Lines added at the end keep the numbering right by themselves. The cursor is not set, even
    // for the first line.
    line->number = last ? last->number + 1 : 1;
    if (last) last->next = line;
    else buffer->firstLine = line;
    buffer->lastLine = line;
    return line;
}

TextLine* textBufferInsertLineAfter(TextBuffer* buffer, TextLine* line) {
    if (!line) return nullptr;
    if (line == buffer->lastLine) return textBufferAddEmptyLine(buffer);  // keeps lastLine right
    // The new line keeps the number 0 and those after it their old ones, so the caller must
    // renumber before anything looks lines up by number.
    TextLine* added = textLineCreate();
    if (!added) return nullptr;
    added->previous = line;
    added->next = line->next;
    // Done before line->next is changed, while it still leads to the old neighbour; that one
    // exists, as the last line was dealt with above.
    line->next->previous = added;
    line->next = added;
    return added;
}

// For callers that insert lines with textBufferInsertLineAfter: one call after a batch of them is
// enough.
void textBufferRenumber(TextBuffer* buffer) { renumberFrom(buffer->firstLine); }

}  // namespace bevel
