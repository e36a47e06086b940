// Files kept exactly, for programs: a load that keeps every byte of a file and says what it
// found, and a save that writes exactly that back.
//
// textBufferLoadFile and textBufferSaveFile (text_buffer.h) read and write a file the plain way:
// tabs expanded, a final separator read as one more empty line, no file for a text without
// lines. The functions here keep a file as it is instead:
//
// - Lines end at the file's own line end ("\n", "\r\n", or a "\r" not followed by "\n"): the
//   kind most line ends among the file's first TEXT_LINE_END_SAMPLE bytes are, the earliest
//   of equals; the first line end when there is none among them; "\n" in a file without one.
//   A line end of another kind stays in its line as bytes, so a file of mixed line ends comes
//   back as it was. How many of each kind the file held is reported.
// - A line end after the last line is no line of its own: it is reported (finalLineEnd), and
//   the save puts it back. So "a\nb\n" is the lines a and b, "" no lines at all, "\n" one
//   empty line; a list of entries, one a line, loads as just those entries.
// - Tabs and every other byte stay as they are.
// - A file of UTF-8 whose every character Windows-1252 has, which is the text Bevel draws, is
//   read as those Windows-1252 bytes and saved as UTF-8 again (TEXT_ENCODING_UTF8); any other
//   file is read byte for byte (TEXT_ENCODING_BYTES). Plain ASCII is the first.
// - In the UTF-8 text mode (draw/utf8.h), where the text is UTF-8 itself, a file that reads as
//   UTF-8 is read byte for byte (TEXT_ENCODING_BYTES), malformed bytes kept as they are; so is
//   one with a stray malformed byte among more characters of several bytes. Any other file is
//   Windows-1252, each byte read as its character (TEXT_ENCODING_WINDOWS_1252, the five bytes
//   it leaves undefined as the control characters of their numbers) and saved as those bytes
//   again; a text that got a character Windows-1252 lacks cannot be saved so
//   (textFileEncodable), and a program offers to save it byte for byte, as UTF-8.
//
// Loading, saving and loading again gives the same lines and format, and saving what was
// loaded gives the file's bytes, for every file.
//
// A save is safe as textBufferSaveFile's is (what it writes, how a failure leaves the file;
// see there), and keeps the file's identity the same way: it replaces the file by a new one
// only when the new one can be all the old one was, else it writes in place after a safe copy.
// A text without lines saves an empty file.
//
// A large file can be loaded in steps, so that a program keeps drawing and answering its
// window (a progress bar, a close button) while it loads: textFileLoadStart, then
// textFileLoadStep until it says done, then textFileLoadFinish, which hands the lines over.
// The load holds the file's bytes once, as the buffer's lines, plus one piece of reading.
//
//   Records     TextLineEnd, TextEncoding, TextFileFormat, TEXT_LINE_END_SAMPLE,
//               textLineEndBytes
//   Files       textFileLoad, textFileSave, textFileEncodable
//   Steps       TextFileLoading, textFileLoadStart, textFileLoadStep, textFileLoadProgress,
//               textFileLoadFinish, textFileLoadCancel
#pragma once

#include <cstdint>
#include <string>

#include <bevel/text/text_buffer.h>

namespace bevel {

// The three line ends a file's lines may end with.
enum TextLineEnd : int32_t {
    LINE_END_LF = 0,    // "\n"
    LINE_END_CRLF = 1,  // "\r\n"
    LINE_END_CR = 2,    // "\r" alone
};

// How a file's bytes become the text's.
enum TextEncoding : int32_t {
    TEXT_ENCODING_BYTES = 0,         // the file's bytes are the text's, one for one
    TEXT_ENCODING_UTF8 = 1,          // UTF-8 in the file, its Windows-1252 bytes in the text
    TEXT_ENCODING_WINDOWS_1252 = 2,  // Windows-1252 in the file, UTF-8 in the text (UTF-8 mode)
};

// How a file was written, as a load found it and as a save writes it.
struct TextFileFormat {
    int32_t lineEnd = LINE_END_LF;          // the lines were split at it and are joined by it
    int32_t finalLineEnd = 0;               // 1: a line end follows the last line
    int32_t encoding = TEXT_ENCODING_UTF8;  // TextEncoding
    int64_t lineEnds[3] = {0, 0, 0};        // found, by TextLineEnd: "\n" alone, "\r\n", "\r" alone
    int32_t exists = 0;                     // 1: the load found a file (0: a new text)
};

constexpr int64_t TEXT_LINE_END_SAMPLE = 65536;  // the bytes whose line ends decide

const char* textLineEndBytes(int32_t lineEnd);  // "\n", "\r\n" or "\r"; "\n" for any other

// --- Files ----------------------------------------------------------------------------------

// Replaces the buffer's lines by the file's, as told at the top, cursor at line 1, column 1,
// and fills *format with what it found. A file that does not exist is a new empty text: no
// lines, the format's defaults (LF, UTF-8), exists 0, true. A file that cannot be read fails
// with the reason (strerror text, "" after a success) and leaves buffer and format as they
// were: a directory ("Is a directory"), anything that is no regular file ("Not a regular
// file": a pipe or a device has no end to read to), one beyond TEXT_SIZE_LIMIT ("File too
// large"), one that memory cannot hold ("Cannot allocate memory"), a read error.
bool textFileLoad(TextBuffer* buffer, const std::string& fileName, TextFileFormat* format,
                  std::string* reason = nullptr);
// Writes the lines joined by the format's line end, one more after the last when finalLineEnd
// is 1, in its encoding (Windows-1252 to UTF-8: the five bytes it leaves undefined as "?"), as
// a safe save. True when the file holds the text; false with the reason otherwise, the file
// then as it was; a character the encoding has no byte for fails with EILSEQ's strerror text
// before the file is touched. A text without lines writes an empty file.
bool textFileSave(const TextBuffer* buffer, const std::string& fileName,
                  const TextFileFormat& format, std::string* reason = nullptr);
// Whether the format's encoding has a byte for every character of the text: false only for a
// TEXT_ENCODING_WINDOWS_1252 text holding a character Windows-1252 lacks, or a malformed byte.
bool textFileEncodable(const TextBuffer* buffer, const TextFileFormat& format);

// --- Steps ----------------------------------------------------------------------------------

struct TextFileLoading;  // a load under way; internal

// Opens the file for a load in steps: null with the reason when it cannot be read, as
// textFileLoad fails (a missing file opens: it loads as a new empty text).
TextFileLoading* textFileLoadStart(const std::string& fileName, std::string* reason = nullptr);
// Reads and splits up to about `bytes` more of the file: 1 while there is more, 0 once all is
// read, -1 when the load failed (textFileLoadFinish then says why).
int32_t textFileLoadStep(TextFileLoading* loading, int64_t bytes);
// How far it is: *done bytes read of *total (the file's size when it was opened).
void textFileLoadProgress(const TextFileLoading* loading, int64_t* done, int64_t* total);
// Ends the load, reading what is left, and frees it: on success the buffer takes the lines and
// *format what was found, as textFileLoad; on failure both stay as they were, with the reason.
bool textFileLoadFinish(TextFileLoading* loading, TextBuffer* buffer, TextFileFormat* format,
                        std::string* reason = nullptr);
void textFileLoadCancel(TextFileLoading* loading);  // ends it without a result; null is fine

}  // namespace bevel
