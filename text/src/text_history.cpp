// Undo by ranges: an edit is undone by deleting what it inserted and inserting what it removed.
#include <bevel/text/text_history.h>

#include <algorithm>

#include <bevel/draw/utf8.h>
#include "text_buffer_bytes.h"

namespace bevel {

namespace {

struct Place {
    int32_t line;
    int32_t column;
    bool operator==(const Place&) const = default;
};

// Where the cursor stands after the piece was inserted at place; columns count bytes, or
// characters in the UTF-8 text mode.
Place after(Place place, const TextPiece& piece) {
    if (piece.breaks.empty())
        return {place.line, place.column + static_cast<int32_t>(textCharacters(piece.bytes))};
    const std::string last = piece.bytes.substr(piece.breaks.back());
    return {place.line + static_cast<int32_t>(piece.breaks.size()),
            static_cast<int32_t>(textCharacters(last)) + 1};
}

bool isEmpty(const TextPiece& piece) { return piece.bytes.empty() && piece.breaks.empty(); }

// The second piece's first line joined to the first's last.
TextPiece joined(const TextPiece& first, const TextPiece& second) {
    TextPiece piece = first;
    const size_t shift = first.bytes.size();
    piece.bytes += second.bytes;
    for (size_t at : second.breaks) piece.breaks.push_back(at + shift);
    return piece;
}

Place cursorOf(const TextBuffer* buffer) {
    return {textBufferCurrentLineNumber(buffer), textBufferCursorColumn(buffer)};
}

// A place by its byte in its line.
struct Spot {
    int32_t line;
    size_t byte;
    bool operator==(const Spot&) const = default;
    bool operator<(const Spot& o) const {
        return line < o.line || (line == o.line && byte < o.byte);
    }
};

// The place of a range's end as the buffer clamps it (the buffer has lines).
Spot spotOf(const TextBuffer* buffer, int32_t line, int32_t column) {
    const int32_t count = textBufferLineCount(buffer);
    line = std::clamp(line, 1, count);
    const TextLine* text = textBufferFindLine(buffer, line);
    const int32_t end = textBufferLineLength(buffer, text) + 1;
    return {line, textBufferColumnByte(buffer, text, std::clamp(column, 1, end))};
}

// Where the piece ends when it begins at the spot.
Spot endOf(Spot spot, const TextPiece& piece) {
    if (piece.breaks.empty()) return {spot.line, spot.byte + piece.bytes.size()};
    return {spot.line + static_cast<int32_t>(piece.breaks.size()),
            piece.bytes.size() - piece.breaks.back()};
}

// Folds a new edit into the last one where both belong to one run of keys.
bool merge(TextEdit& last, const TextEdit& edit) {
    if (edit.kind != last.kind || edit.kind == EDIT_OTHER) return false;
    const Place start = {edit.line, edit.column};
    // the bytes must meet as the columns do: where an edit joined or split characters the
    // columns of the next one count other characters
    const Spot at = {edit.line, edit.byte}, lastAt = {last.line, last.byte};
    if (edit.kind == EDIT_TYPING) {
        if (!isEmpty(edit.removed) || !edit.inserted.breaks.empty()) return false;
        if (start != after({last.line, last.column}, last.inserted)) return false;
        if (at != endOf(lastAt, last.inserted)) return false;
        last.inserted.bytes += edit.inserted.bytes;
        return true;
    }
    if (!isEmpty(edit.inserted) || !isEmpty(last.inserted)) return false;
    if (edit.kind == EDIT_ERASE_BACK &&
        after(start, edit.removed) == Place{last.line, last.column} &&
        endOf(at, edit.removed) == lastAt) {
        last.removed = joined(edit.removed, last.removed);
        last.line = edit.line;
        last.column = edit.column;
        last.byte = edit.byte;
        return true;
    }
    if (edit.kind == EDIT_ERASE_FORWARD && start == Place{last.line, last.column} && at == lastAt) {
        last.removed = joined(last.removed, edit.removed);
        return true;
    }
    return false;
}

}  // namespace

bool textHistoryReplace(TextHistory* history, TextBuffer* buffer, int32_t fromLine,
                        int32_t fromColumn, int32_t toLine, int32_t toColumn, const TextPiece& text,
                        int32_t kind) {
    const Place before = cursorOf(buffer);
    TextPiece removed = textBufferCopyRange(buffer, fromLine, fromColumn, toLine, toColumn);
    if (isEmpty(removed) && isEmpty(text)) return false;
    // the range in bytes, and the new text put where its first byte was, which in the UTF-8
    // text mode may be inside the character the removal made of the bytes around it
    Spot from = {1, 0};
    if (buffer->firstLine) {
        from = spotOf(buffer, fromLine, fromColumn);
        Spot to = spotOf(buffer, toLine, toColumn);
        if (to < from) std::swap(from, to);
        textBufferDeleteBytes(buffer, from.line, from.byte, to.line, to.byte);  // cursor there
    }
    const Place start = buffer->firstLine ? cursorOf(buffer) : Place{1, 1};
    if (!textBufferInsertBytes(buffer, from.line, from.byte, text)) {
        textBufferInsertBytes(buffer, from.line, from.byte, removed);  // the old text again
        textBufferSetCursor(buffer, before.line, before.column);
        return false;
    }
    if (!history) return true;
    TextEdit edit = {start.line,  start.column,  from.byte, std::move(removed), text,
                     before.line, before.column, kind,      history->revision};
    history->revision = ++history->revisionsMade;
    if (history->edits.empty() || !merge(history->edits.back(), edit)) {
        if (history->edits.size() >= TEXT_HISTORY_LIMIT)
            history->edits.erase(history->edits.begin());
        history->edits.push_back(std::move(edit));
    }
    return true;
}

bool textHistoryReplace(TextHistory* history, TextBuffer* buffer, int32_t fromLine,
                        int32_t fromColumn, int32_t toLine, int32_t toColumn,
                        const std::string& text, int32_t kind) {
    return textHistoryReplace(history, buffer, fromLine, fromColumn, toLine, toColumn,
                              textPieceSplit(text, "\n"), kind);
}

bool textHistoryUndo(TextHistory* history, TextBuffer* buffer) {
    if (!textHistoryCanUndo(history)) return false;
    const TextEdit& edit = history->edits.back();
    // by bytes: the characters around the edit may not be those it found
    const Spot start = {edit.line, edit.byte};
    const Spot end = endOf(start, edit.inserted);
    if (buffer->firstLine)
        textBufferDeleteBytes(buffer, start.line, start.byte, end.line, end.byte);
    if (!textBufferInsertBytes(buffer, start.line, start.byte, edit.removed)) {
        textBufferInsertBytes(buffer, start.line, start.byte, edit.inserted);
        return false;
    }
    textBufferSetCursor(buffer, edit.cursorLine, edit.cursorColumn);
    history->revision = edit.revisionBefore;
    history->edits.pop_back();
    return true;
}

bool textHistoryCanUndo(const TextHistory* history) { return history && !history->edits.empty(); }

void textHistoryForget(TextHistory* history) {
    if (!history) return;
    history->edits.clear();
    history->revision = ++history->revisionsMade;
}

}  // namespace bevel
