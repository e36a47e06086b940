// The line list, the cursor, editing at the cursor, queries and whole-line reads and writes.
#include <bevel/text/text_buffer.h>

#include <cstddef>
#include <limits>
#include <new>
#include <utility>

namespace bevel {

// --- Helpers --------------------------------------------------------------------------------

// A byte count as a column or width; saturates instead of wrapping on absurd lengths.
static int32_t lengthOf(size_t bytes) {
    constexpr size_t most = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(bytes < most ? bytes : most);
}

static int32_t lineLength(const TextLine* line) { return lengthOf(line->text.size()); }

static void growWidest(TextBuffer* buffer, const TextLine* line) {
    if (lineLength(line) > buffer->widestLine) buffer->widestLine = lineLength(line);
}

// Numbers from `line` to the end again; the lines before it are numbered already.
static void renumberFrom(TextLine* line) {
    int32_t number = line && line->previous ? line->previous->number : 0;
    for (; line; line = line->next) line->number = ++number;
}

// A column left beyond the line's end by a shortened line is taken as the end, so no edit or
// move works outside the text.
static void settleColumn(TextBuffer* buffer) {
    int32_t end = lineLength(buffer->currentLine) + 1;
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
    // The buffer is consistent (empty) before the first line goes.
    buffer->firstLine = nullptr;
    buffer->lastLine = nullptr;
    buffer->currentLine = nullptr;
    buffer->widestLine = 0;
    buffer->column = 1;
    while (line) {
        TextLine* next = line->next;
        delete line;
        line = next;
    }
}

// Takes `line` out of the list and frees it; the renumbering is the caller's.
static void unlinkAndFree(TextBuffer* buffer, TextLine* line) {
    if (line->previous) line->previous->next = line->next;
    else buffer->firstLine = line->next;
    if (line->next) line->next->previous = line->previous;
    else buffer->lastLine = line->previous;
    delete line;
}

// --- Lifetime -------------------------------------------------------------------------------

void textBufferInit(TextBuffer* buffer) {
    buffer->currentLine = nullptr;
    buffer->column = 1;
    buffer->firstLine = nullptr;
    buffer->lastLine = nullptr;
    buffer->widestLine = 0;
}

void textBufferDestroy(TextBuffer* buffer) { freeLines(buffer); }

void textBufferClear(TextBuffer* buffer) { freeLines(buffer); }

// --- Cursor ---------------------------------------------------------------------------------

void textBufferSetCursorLine(TextBuffer* buffer, TextLine* line, int32_t column) {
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
    return buffer->currentLine ? buffer->column : 1;
}

int32_t textBufferLineCount(const TextBuffer* buffer) {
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
    return nullptr;
}

int32_t textBufferLineNumber(const TextBuffer* buffer, const TextLine* line) {
    return buffer->firstLine && line ? line->number : 0;
}

int32_t textBufferWidestLine(const TextBuffer* buffer) { return buffer->widestLine; }

// --- Editing --------------------------------------------------------------------------------

void textBufferInsertText(TextBuffer* buffer, const std::string& text) {
    if (!ensureFirstLine(buffer)) return;
    settleColumn(buffer);
    TextLine* line = buffer->currentLine;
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
        line->text.erase(static_cast<size_t>(buffer->column - 2), 1);
        --buffer->column;
        return;
    }
    TextLine* previous = line->previous;
    if (!previous) return;
    // Join onto the previous line; the cursor stands where the two texts meet.
    std::string rest = std::move(line->text);
    unlinkAndFree(buffer, line);
    buffer->currentLine = previous;
    buffer->column = lineLength(previous) + 1;
    previous->text += rest;
    growWidest(buffer, previous);
    renumberFrom(previous->next);
}

void textBufferDeleteChar(TextBuffer* buffer) {
    TextLine* line = buffer->currentLine;
    if (!line) return;
    settleColumn(buffer);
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
    bool atEnd = line == buffer->lastLine;
    TextLine* added = atEnd ? textBufferAddEmptyLine(buffer) : textBufferInsertLineAfter(buffer, line);
    if (!added) return;
    size_t cut = static_cast<size_t>(buffer->column - 1);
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

// --- List operations ------------------------------------------------------------------------

TextLine* textLineCreate() {
    return new (std::nothrow) TextLine{std::string(), 0, nullptr, nullptr};
}

TextLine* textBufferAddEmptyLine(TextBuffer* buffer) {
    TextLine* line = textLineCreate();
    if (!line) return nullptr;
    TextLine* last = buffer->lastLine;
    line->previous = last;
    line->number = last ? last->number + 1 : 1;
    if (last) last->next = line;
    else buffer->firstLine = line;
    buffer->lastLine = line;
    return line;
}

TextLine* textBufferInsertLineAfter(TextBuffer* buffer, TextLine* line) {
    if (!line) return nullptr;
    if (line == buffer->lastLine) return textBufferAddEmptyLine(buffer);  // keeps lastLine right
    TextLine* added = textLineCreate();
    if (!added) return nullptr;
    added->previous = line;
    added->next = line->next;
    line->next->previous = added;
    line->next = added;
    return added;
}

void textBufferRenumber(TextBuffer* buffer) { renumberFrom(buffer->firstLine); }

}  // namespace bevel
