// Undo by ranges: an edit is undone by deleting what it inserted and inserting what it removed.
#include <bevel/text/text_history.h>

#include <algorithm>

#include <bevel/draw/utf8.h>

namespace bevel {

namespace {

constexpr char LINE_END = '\n';

struct Place {
    int32_t line;
    int32_t column;
    bool operator==(const Place&) const = default;
};

// Where the cursor stands after text was inserted at place.
Place after(Place place, const std::string& text) {
    const size_t lastEnd = text.rfind(LINE_END);
    // columns count bytes, or characters in the UTF-8 text mode
    if (lastEnd == std::string::npos) {
        return {place.line, place.column + static_cast<int32_t>(textCharacters(text))};
    }
    const int32_t breaks = static_cast<int32_t>(std::count(text.begin(), text.end(), LINE_END));
    return {place.line + breaks, static_cast<int32_t>(textCharacters(text.substr(lastEnd)))};
}

Place cursorOf(const TextBuffer* buffer) {
    return {textBufferCurrentLineNumber(buffer), textBufferCursorColumn(buffer)};
}

// Folds a new edit into the last one where both belong to one run of keys.
bool merge(TextEdit& last, const TextEdit& edit) {
    if (edit.kind != last.kind || edit.kind == EDIT_OTHER) return false;
    const Place start = {edit.line, edit.column};
    if (edit.kind == EDIT_TYPING) {
        if (!edit.removed.empty() || edit.inserted.find(LINE_END) != std::string::npos)
            return false;
        if (start != after({last.line, last.column}, last.inserted)) return false;
        last.inserted += edit.inserted;
        return true;
    }
    if (!edit.inserted.empty() || !last.inserted.empty()) return false;
    if (edit.kind == EDIT_ERASE_BACK &&
        after(start, edit.removed) == Place{last.line, last.column}) {
        last.removed = edit.removed + last.removed;
        last.line = edit.line;
        last.column = edit.column;
        return true;
    }
    if (edit.kind == EDIT_ERASE_FORWARD && start == Place{last.line, last.column}) {
        last.removed += edit.removed;
        return true;
    }
    return false;
}

}  // namespace

bool textHistoryReplace(TextHistory* history, TextBuffer* buffer, int32_t fromLine,
                        int32_t fromColumn, int32_t toLine, int32_t toColumn,
                        const std::string& text, int32_t kind) {
    const Place before = cursorOf(buffer);
    std::string removed = textBufferExtractRange(buffer, fromLine, fromColumn, toLine, toColumn,
                                                 std::string(1, LINE_END));
    if (removed.empty() && text.empty()) return false;
    if (buffer->firstLine) {
        textBufferDeleteRange(buffer, fromLine, fromColumn, toLine,
                              toColumn);  // cursor to the start
    }
    const Place start = buffer->firstLine ? cursorOf(buffer) : Place{1, 1};
    if (!textBufferInsertRange(buffer, text, std::string(1, LINE_END))) {
        textBufferInsertRange(buffer, removed, std::string(1, LINE_END));  // the old text again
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

bool textHistoryUndo(TextHistory* history, TextBuffer* buffer) {
    if (!textHistoryCanUndo(history)) return false;
    const TextEdit& edit = history->edits.back();
    const Place end = after({edit.line, edit.column}, edit.inserted);
    if (buffer->firstLine)
        textBufferDeleteRange(buffer, edit.line, edit.column, end.line, end.column);
    if (!textBufferInsertRange(buffer, edit.removed, std::string(1, LINE_END))) {
        textBufferInsertRange(buffer, edit.inserted, std::string(1, LINE_END));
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
