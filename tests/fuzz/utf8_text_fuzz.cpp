// The text buffer in the UTF-8 text mode under a fuzzer: texts of arbitrary bytes, then cursor
// moves and edits decoded from the input, each held against a model that keeps the lines as
// bytes and the cursor as a byte offset and finds characters with its own reading of UTF-8's
// well-formed sequences. Every byte must stay where the model has it, the cursor on the same
// character boundary, the counts the same. Any difference aborts with what differed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <bevel/draw/utf8.h>
#include <bevel/text/text_buffer.h>

#include "fuzz_input.h"

using namespace bevel;

namespace {

[[noreturn]] void broken(const char* what, long detail = 0) {
    std::fprintf(stderr, "utf8 text fuzz: %s (%ld)\n", what, detail);
    std::abort();
}

void require(bool holds, const char* what, long detail = 0) {
    if (!holds) broken(what, detail);
}

// --- The model ------------------------------------------------------------------------------

// The bytes of the character at `at`: a well-formed sequence as the Unicode standard's table
// of them lists it, else the one byte.
size_t characterLength(const std::string& s, size_t at) {
    auto byte = [&](size_t i) -> unsigned { return i < s.size() ? (unsigned char)s[i] : 0x100; };
    auto in = [&](size_t i, unsigned low, unsigned high) {
        return byte(i) >= low && byte(i) <= high;
    };
    const unsigned b = byte(at);
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return in(at + 1, 0x80, 0xBF) ? 2 : 1;
    if (b == 0xE0) return in(at + 1, 0xA0, 0xBF) && in(at + 2, 0x80, 0xBF) ? 3 : 1;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return in(at + 1, 0x80, 0xBF) && in(at + 2, 0x80, 0xBF) ? 3 : 1;
    if (b == 0xED) return in(at + 1, 0x80, 0x9F) && in(at + 2, 0x80, 0xBF) ? 3 : 1;
    if (b == 0xF0)
        return in(at + 1, 0x90, 0xBF) && in(at + 2, 0x80, 0xBF) && in(at + 3, 0x80, 0xBF) ? 4 : 1;
    if (b >= 0xF1 && b <= 0xF3)
        return in(at + 1, 0x80, 0xBF) && in(at + 2, 0x80, 0xBF) && in(at + 3, 0x80, 0xBF) ? 4 : 1;
    if (b == 0xF4)
        return in(at + 1, 0x80, 0x8F) && in(at + 2, 0x80, 0xBF) && in(at + 3, 0x80, 0xBF) ? 4 : 1;
    return 1;
}

int32_t codeOf(const std::string& s, size_t at) {
    const size_t n = characterLength(s, at);
    const unsigned b = (unsigned char)s[at];
    if (n == 1) return b < 0x80 ? static_cast<int32_t>(b) : UTF8_MALFORMED;
    int32_t code = static_cast<int32_t>(b & (0xFF >> (n + 1)));
    for (size_t i = 1; i < n; ++i) code = code << 6 | ((unsigned char)s[at + i] & 0x3F);
    return code;
}

// The offsets where characters begin, and the end.
std::vector<size_t> boundaries(const std::string& s) {
    std::vector<size_t> out;
    for (size_t at = 0; at < s.size(); at += characterLength(s, at)) out.push_back(at);
    out.push_back(s.size());
    return out;
}

bool isMark(const std::string& s, size_t at) {
    return at < s.size() && characterCells(codeOf(s, at)) == 0;
}

struct Model {
    std::vector<std::string> lines;
    size_t line = 0;
    size_t at = 0;  // the cursor's byte offset in its line, always a boundary
    int64_t widest = 0;

    std::string& text() { return lines[line]; }
    int64_t characters(const std::string& s) const {
        return static_cast<int64_t>(boundaries(s).size()) - 1;
    }
    int32_t column() const {
        int32_t column = 1;
        for (size_t b = 0; b < at; b += characterLength(lines[line], b)) ++column;
        return column;
    }
    void grow() { widest = std::max(widest, characters(lines[line])); }  // the line edited
    // after an edit: the cursor at the boundary at or after the offset, as bytes joined by the
    // edit make one character
    void settle(size_t offset) {
        for (size_t b : boundaries(text()))
            if (b >= offset) {
                at = b;
                return;
            }
    }
    void place(size_t number, int64_t column) {
        line = number;
        const std::vector<size_t> b = boundaries(text());
        column = std::clamp<int64_t>(column, 1, static_cast<int64_t>(b.size()));
        at = b[static_cast<size_t>(column - 1)];
    }
};

void check(const TextBuffer* buffer, const Model& model) {
    int32_t number = 0;
    for (const TextLine* line = buffer->firstLine; line; line = line->next, ++number) {
        require(static_cast<size_t>(number) < model.lines.size(), "more lines than the model");
        const std::string& want = model.lines[static_cast<size_t>(number)];
        require(line->text == want, "a line's bytes differ", number + 1);
        require(textCharacters(line->text) == model.characters(want), "characters of a line",
                number + 1);
        require(buffer->widestLine >= model.characters(want), "a line wider than widestLine");
        if (line == buffer->currentLine)
            require(static_cast<size_t>(number) == model.line, "the cursor's line", number + 1);
    }
    require(static_cast<size_t>(number) == model.lines.size(), "fewer lines than the model");
    require(buffer->column == model.column(), "the cursor's column", buffer->column);
    require(buffer->widestLine <= model.widest, "widestLine beyond every line seen");
}

// A character to type: ASCII, two to four bytes, a mark, or bytes that are none of these.
std::string typed(FuzzInput& in) {
    static const int32_t codes[] = {'a',    ' ',    0,       0xE9,    0x416,   0x3B1,  0x301,
                                    0x308,  0x483,  0x4E00,  0xAC00,  0xFF21,  0x20DD, 0xFE0F,
                                    0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    switch (in.below(4)) {
        case 0:
            return in.bytes(4);  // anything at all, malformed often
        case 1:
            return utf8Encode(in.between(0, 0x10FFFF));
        default:
            return utf8Encode(codes[in.below(sizeof codes / sizeof codes[0])]);
    }
}

enum Operation {
    TYPE,
    BACKSPACE,
    DELETE,
    BREAK,
    LEFT,
    RIGHT,
    HOME,
    END,
    UP,
    DOWN,
    SET,
    OPERATIONS
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    textSetUtf8(1);
    TextBuffer buffer;
    textBufferInit(&buffer);
    Model model;

    // a text of its own bytes, some of them repeated into a long line, now and then one long
    // enough for the buffer to index where its characters lie
    std::string text = in.bytes(512);
    if (in.below(16) == 0) {
        const std::string piece = text.empty() ? std::string("e\xCC\x81") : text;
        const size_t length = text.size() % 4 == 3 ? 80 * 1024 : 4000;
        while (text.size() < length) text += piece;
    }
    textBufferSetText(&buffer, text, "\n");
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        std::string expanded;  // tabs to the next even place of the whole text, as loaded
        for (char c : line) {
            if (c != '\t') expanded += c;
            else expanded.append(2 - (start + expanded.size()) % 2, ' ');
        }
        model.lines.push_back(expanded);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // the model's lines from the buffer's own split when a tab moved the stops: the split is
    // the plain buffer's business, tested by text_buffer_fuzz
    if (text.find('\t') != std::string::npos) {
        model.lines.clear();
        for (const TextLine* line = buffer.firstLine; line; line = line->next)
            model.lines.push_back(line->text);
    }
    for (model.line = 0; model.line < model.lines.size(); ++model.line) model.grow();
    model.line = 0;
    check(&buffer, model);

    for (int steps = 0; steps < 200 && !in.done(); ++steps) {
        const std::string& line = model.text();
        switch (in.below(OPERATIONS)) {
            case TYPE: {
                const std::string s = typed(in);
                textBufferInsertText(&buffer, s);
                model.text().insert(model.at, s);
                if (!s.empty()) model.settle(model.at + s.size());
                break;
            }
            case BACKSPACE:
                textBufferBackspace(&buffer);
                if (model.at > 0) {
                    const std::vector<size_t> b = boundaries(line);
                    size_t i = 0;
                    while (b[i + 1] < model.at) ++i;
                    model.text().erase(b[i], model.at - b[i]);
                    model.at = b[i];
                    model.settle(model.at);
                } else if (model.line > 0) {
                    const std::string rest = line;
                    model.lines.erase(model.lines.begin() + static_cast<long>(model.line));
                    --model.line;
                    model.at = model.text().size();
                    model.text() += rest;
                    model.settle(model.at);
                }
                break;
            case DELETE:
                textBufferDeleteChar(&buffer);
                if (model.at < line.size()) {
                    size_t end = model.at + characterLength(line, model.at);
                    while (isMark(line, end)) end += characterLength(line, end);
                    model.text().erase(model.at, end - model.at);
                    model.settle(model.at);
                } else if (model.line + 1 < model.lines.size()) {
                    model.text() += model.lines[model.line + 1];
                    model.lines.erase(model.lines.begin() + static_cast<long>(model.line) + 1);
                    model.settle(model.at);
                }
                break;
            case BREAK:
                textBufferLineBreak(&buffer);
                model.lines.insert(model.lines.begin() + static_cast<long>(model.line) + 1,
                                   line.substr(model.at));
                model.text().resize(model.at);
                ++model.line;
                model.at = 0;
                break;
            case LEFT:
                textBufferCursorLeft(&buffer);
                if (model.at > 0) {
                    const std::vector<size_t> b = boundaries(line);
                    size_t i = 0;
                    while (b[i + 1] < model.at) ++i;
                    while (i > 0 && isMark(line, b[i])) --i;
                    model.at = b[i];
                } else if (model.line > 0) {
                    --model.line;
                    model.at = model.text().size();
                }
                break;
            case RIGHT:
                textBufferCursorRight(&buffer);
                if (model.at < line.size()) {
                    model.at += characterLength(line, model.at);
                    while (isMark(line, model.at)) model.at += characterLength(line, model.at);
                } else if (model.line + 1 < model.lines.size()) {
                    ++model.line;
                    model.at = 0;
                }
                break;
            case HOME:
                textBufferCursorHome(&buffer);
                model.at = 0;
                break;
            case END:
                textBufferCursorEnd(&buffer);
                model.at = line.size();
                break;
            case UP:
            case DOWN: {
                const bool up = in.below(2) == 0;
                if (up) textBufferCursorUp(&buffer);
                else textBufferCursorDown(&buffer);
                const int32_t column = model.column();
                if (up && model.line > 0) model.place(model.line - 1, column);
                if (!up && model.line + 1 < model.lines.size()) model.place(model.line + 1, column);
                break;
            }
            case SET: {
                const int32_t number = in.between(1, static_cast<int32_t>(model.lines.size()));
                const int32_t column = in.value();
                textBufferSetCursor(&buffer, number, column);
                model.place(static_cast<size_t>(number - 1), column);
                break;
            }
        }
        model.grow();
        check(&buffer, model);
    }
    textBufferDestroy(&buffer);
    textSetUtf8(0);
    return 0;
}
