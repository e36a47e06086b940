// The text operations of a gadget, forwarded to its buffer.
#include <bevel/gui/gadget_text.h>

namespace bevel {

// Runs a changing operation on the gadget's buffer: 1 when there is one, 0 (nothing done)
// when there is none. Whether the operation itself changed anything is not reported.
template <typename Operation>
static int32_t forward(Gadget* gadget, Operation operation) {
    if (!gadget->textBuffer) return 0;
    operation(gadget->textBuffer);
    return 1;
}

// --- Editing --------------------------------------------------------------------------------

int32_t gadgetInsertText(Gadget* gadget, const std::string& text) {
    return forward(gadget, [&](TextBuffer* buffer) { textBufferInsertText(buffer, text); });
}
int32_t gadgetBackspace(Gadget* gadget) { return forward(gadget, textBufferBackspace); }
int32_t gadgetDeleteChar(Gadget* gadget) { return forward(gadget, textBufferDeleteChar); }
int32_t gadgetLineBreak(Gadget* gadget) { return forward(gadget, textBufferLineBreak); }

// --- Cursor ---------------------------------------------------------------------------------

int32_t gadgetSetCursor(Gadget* gadget, int32_t lineNumber, int32_t column) {
    return forward(gadget,
                   [&](TextBuffer* buffer) { textBufferSetCursor(buffer, lineNumber, column); });
}
int32_t gadgetSetCursorLine(Gadget* gadget, TextLine* line, int32_t column) {
    return forward(gadget,
                   [&](TextBuffer* buffer) { textBufferSetCursorLine(buffer, line, column); });
}
int32_t gadgetCursorUp(Gadget* gadget) { return forward(gadget, textBufferCursorUp); }
int32_t gadgetCursorDown(Gadget* gadget) { return forward(gadget, textBufferCursorDown); }
int32_t gadgetCursorLeft(Gadget* gadget) { return forward(gadget, textBufferCursorLeft); }
int32_t gadgetCursorRight(Gadget* gadget) { return forward(gadget, textBufferCursorRight); }
int32_t gadgetCursorHome(Gadget* gadget) { return forward(gadget, textBufferCursorHome); }
int32_t gadgetCursorEnd(Gadget* gadget) { return forward(gadget, textBufferCursorEnd); }

// --- Queries --------------------------------------------------------------------------------

int32_t gadgetCurrentLineNumber(const Gadget* gadget) {
    return gadget->textBuffer ? textBufferCurrentLineNumber(gadget->textBuffer) : 0;
}
int32_t gadgetCursorColumn(const Gadget* gadget) {
    return gadget->textBuffer ? textBufferCursorColumn(gadget->textBuffer) : 0;
}
int32_t gadgetLineCount(const Gadget* gadget) {
    return gadget->textBuffer ? textBufferLineCount(gadget->textBuffer) : 0;
}
TextLine* gadgetFindLine(const Gadget* gadget, int32_t lineNumber) {
    return gadget->textBuffer ? textBufferFindLine(gadget->textBuffer, lineNumber) : nullptr;
}
int32_t gadgetLineNumber(const Gadget* gadget, const TextLine* line) {
    return gadget->textBuffer ? textBufferLineNumber(gadget->textBuffer, line) : 0;
}
int32_t gadgetWidestLine(const Gadget* gadget) {
    return gadget->textBuffer ? textBufferWidestLine(gadget->textBuffer) : 0;
}

// --- Whole text (the file results say only whether there is a buffer; the reason the rest) ---

// A file operation on the gadget's buffer; without one it is not tried and reason says so.
// The reason alone tells a failure here, so it is never left empty after one (the buffer
// operation empties it when memory ran out even for the reason; a text this short needs none).
template <typename Operation>
static int32_t forwardFile(Gadget* gadget, std::string* reason, Operation operation) {
    if (!gadget->textBuffer) {
        if (reason) *reason = NO_TEXT_BUFFER_REASON;
        return 0;
    }
    if (!operation(gadget->textBuffer) && reason && reason->empty()) *reason = "out of memory";
    return 1;
}

int32_t gadgetLoadFile(Gadget* gadget, const std::string& fileName, const std::string& separator,
                       std::string* reason) {
    return forwardFile(gadget, reason, [&](TextBuffer* buffer) {
        return textBufferLoadFile(buffer, fileName, separator, reason);
    });
}
int32_t gadgetSetText(Gadget* gadget, const std::string& text, const std::string& separator) {
    return forward(gadget, [&](TextBuffer* buffer) { textBufferSetText(buffer, text, separator); });
}
int32_t gadgetSaveFile(Gadget* gadget, const std::string& fileName, const std::string& separator,
                       std::string* reason) {
    return forwardFile(gadget, reason, [&](TextBuffer* buffer) {
        return textBufferSaveFile(buffer, fileName, separator, reason);
    });
}
std::string gadgetGetText(const Gadget* gadget, const std::string& separator) {
    return gadget->textBuffer ? textBufferGetText(gadget->textBuffer, separator) : std::string();
}

// --- Lines ----------------------------------------------------------------------------------

std::string gadgetGetLine(const Gadget* gadget, int32_t lineNumber) {
    return gadget->textBuffer ? textBufferGetLine(gadget->textBuffer, lineNumber) : std::string();
}
std::string gadgetGetLineText(const Gadget* gadget, const TextLine* line) {
    return gadget->textBuffer ? textBufferGetLineText(gadget->textBuffer, line) : std::string();
}
int32_t gadgetSetLine(Gadget* gadget, int32_t lineNumber, const std::string& text) {
    return forward(gadget,
                   [&](TextBuffer* buffer) { textBufferSetLine(buffer, lineNumber, text); });
}
int32_t gadgetSetLineText(Gadget* gadget, TextLine* line, const std::string& text) {
    return forward(gadget, [&](TextBuffer* buffer) { textBufferSetLineText(buffer, line, text); });
}
int32_t gadgetAppendLine(Gadget* gadget, const std::string& text) {
    return forward(gadget, [&](TextBuffer* buffer) { textBufferAppendLine(buffer, text); });
}
int32_t gadgetClearText(Gadget* gadget) { return forward(gadget, textBufferClear); }

}  // namespace bevel
