// Undo by ranges: an edit is undone by deleting what it inserted and inserting what it removed.
#include <bevel/text/text_history.h>

#include <algorithm>

#include <bevel/draw/utf8.h>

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

// Folds a new edit into the last one where both belong to one run of keys.
bool merge(TextEdit& last, const TextEdit& edit) {
    if (edit.kind != last.kind || edit.kind == EDIT_OTHER) return false;
    const Place start = {edit.line, edit.column};
    if (edit.kind == EDIT_TYPING) {
        if (!isEmpty(edit.removed) || !edit.inserted.breaks.empty()) return false;
        if (start != after({last.line, last.column}, last.inserted)) return false;
        last.inserted.bytes += edit.inserted.bytes;
        return true;
    }
    if (!isEmpty(edit.inserted) || !isEmpty(last.inserted)) return false;
    if (edit.kind == EDIT_ERASE_BACK &&
        after(start, edit.removed) == Place{last.line, last.column}) {
        last.removed = joined(edit.removed, last.removed);
        last.line = edit.line;
        last.column = edit.column;
        return true;
    }
    if (edit.kind == EDIT_ERASE_FORWARD && start == Place{last.line, last.column}) {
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
    if (buffer->firstLine) {
        textBufferDeleteRange(buffer, fromLine, fromColumn, toLine,
                              toColumn);  // cursor to the start
    }
    const Place start = buffer->firstLine ? cursorOf(buffer) : Place{1, 1};
    if (!textBufferInsertPiece(buffer, text)) {
        textBufferInsertPiece(buffer, removed);  // the old text again
        textBufferSetCursor(buffer, before.line, before.column);
        return false;
    }
    if (!history) return true;
    TextEdit edit = {start.line,    start.column, std::move(removed), text, before.line,
                     before.column, kind,         history->revision};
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
    const Place end = after({edit.line, edit.column}, edit.inserted);
    if (buffer->firstLine)
        textBufferDeleteRange(buffer, edit.line, edit.column, end.line, end.column);
    if (!textBufferInsertPiece(buffer, edit.removed)) {
        textBufferInsertPiece(buffer, edit.inserted);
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
