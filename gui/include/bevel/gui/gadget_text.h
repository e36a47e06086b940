// The text operations reached through a gadget: each forwards to the gadget's textBuffer.
//
// Results: operations that change the buffer or the cursor return 1 after forwarding and 0
// (doing nothing) when the gadget has no buffer; the 1 says only that there is a buffer, not
// that anything changed (a load of a missing file, a failed save, a cursor move at the end of
// the text all return 1). Whether a file operation worked is told by its optional reason. Number
// queries return the buffer's value, 0 without a buffer; gadgetFindLine returns null then. Strings
// are new copies, "" without a buffer. Nothing here redraws the gadget or calls its onChange: a
// caller that changes shown text redraws it. Columns and widths are the buffer's: bytes, or
// characters in the UTF-8 text mode (text/text_buffer.h).
//
//   Editing     gadgetInsertText, gadgetBackspace, gadgetDeleteChar, gadgetLineBreak
//   Cursor      gadgetSetCursor, gadgetSetCursorLine, gadgetCursorUp/Down/Left/Right/Home/End
//   Queries     gadgetCurrentLineNumber, gadgetCursorColumn, gadgetLineCount, gadgetFindLine,
//               gadgetLineNumber, gadgetWidestLine
//   Whole text  gadgetLoadFile, gadgetSetText, gadgetSaveFile, gadgetGetText
//   Lines       gadgetGetLine, gadgetGetLineText, gadgetSetLine, gadgetSetLineText,
//               gadgetAppendLine, gadgetClearText
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>
#include <bevel/text/text_buffer.h>

namespace bevel {

// --- Editing --------------------------------------------------------------------------------

int32_t gadgetInsertText(Gadget* gadget, const std::string& text);  // textBufferInsertText
int32_t gadgetBackspace(Gadget* gadget);                            // textBufferBackspace
int32_t gadgetDeleteChar(Gadget* gadget);                           // textBufferDeleteChar
int32_t gadgetLineBreak(Gadget* gadget);                            // textBufferLineBreak

// --- Cursor ---------------------------------------------------------------------------------

int32_t gadgetSetCursor(Gadget* gadget, int32_t lineNumber, int32_t column);  // to line, column
int32_t gadgetSetCursorLine(Gadget* gadget, TextLine* line, int32_t column);  // the same by line
int32_t gadgetCursorUp(Gadget* gadget);                                       // textBufferCursorUp
int32_t gadgetCursorDown(Gadget* gadget);   // textBufferCursorDown
int32_t gadgetCursorLeft(Gadget* gadget);   // textBufferCursorLeft
int32_t gadgetCursorRight(Gadget* gadget);  // textBufferCursorRight
int32_t gadgetCursorHome(Gadget* gadget);   // textBufferCursorHome
int32_t gadgetCursorEnd(Gadget* gadget);    // textBufferCursorEnd

// --- Queries --------------------------------------------------------------------------------

int32_t gadgetCurrentLineNumber(const Gadget* gadget);  // cursor's line number; 0 without buffer
int32_t gadgetCursorColumn(const Gadget* gadget);       // cursor column; 0 without buffer
int32_t gadgetLineCount(const Gadget* gadget);          // number of lines; 0 without buffer
TextLine* gadgetFindLine(const Gadget* gadget, int32_t lineNumber);    // the line, or null
int32_t gadgetLineNumber(const Gadget* gadget, const TextLine* line);  // its number, or 0
int32_t gadgetWidestLine(const Gadget* gadget);  // widest line length; 0 without buffer

// --- Whole text -----------------------------------------------------------------------------

// The file operations forward reason too: given, it is "" exactly when the file operation
// worked (a missing file loads as nothing, an empty buffer saves no file: both work), else why
// not: textBufferLoadFile's or textBufferSaveFile's reason, or NO_TEXT_BUFFER_REASON (result 0).
constexpr const char* NO_TEXT_BUFFER_REASON = "no text buffer";
int32_t gadgetLoadFile(Gadget* gadget, const std::string& fileName, const std::string& separator,
                       std::string* reason = nullptr);  // textBufferLoadFile
int32_t gadgetSetText(Gadget* gadget, const std::string& text,
                      const std::string& separator);  // textBufferSetText
int32_t gadgetSaveFile(Gadget* gadget, const std::string& fileName, const std::string& separator,
                       std::string* reason = nullptr);  // textBufferSaveFile
std::string gadgetGetText(const Gadget* gadget, const std::string& separator);  // lines joined

// --- Lines ----------------------------------------------------------------------------------

std::string gadgetGetLine(const Gadget* gadget, int32_t lineNumber);        // textBufferGetLine
std::string gadgetGetLineText(const Gadget* gadget, const TextLine* line);  // textBufferGetLineText
int32_t gadgetSetLine(Gadget* gadget, int32_t lineNumber, const std::string& text);  // replaces it
int32_t gadgetSetLineText(Gadget* gadget, TextLine* line, const std::string& text);  // by line
int32_t gadgetAppendLine(Gadget* gadget, const std::string& text);  // textBufferAppendLine
int32_t gadgetClearText(Gadget* gadget);                            // textBufferClear

}  // namespace bevel
