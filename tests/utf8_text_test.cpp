// The text buffer in the UTF-8 text mode: columns count characters, the cursor and every edit
// step over whole characters (a mark with the letter it is on), and every byte, malformed ones
// included, is kept as it was.

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/utf8.h>
#include <bevel/text/text_buffer.h>

using namespace bevel;

namespace {

// The bytes used below: 東 (three bytes, two cells), é as one character and as e with a mark.
const std::string EAST = "\xE6\x9D\xB1";
const std::string E_ACUTE = "\xC3\xA9";
const std::string ACUTE = "\xCC\x81";  // the combining mark

class Utf8Text : public ::testing::Test {
protected:
    void SetUp() override {
        textSetUtf8(1);
        textBufferInit(&buffer);
    }
    void TearDown() override {
        textBufferDestroy(&buffer);
        textSetUtf8(0);
    }
    void set(const std::string& text) { textBufferSetText(&buffer, text, "\n"); }
    std::string text() const { return textBufferGetText(&buffer, "\n"); }
    int32_t column() const { return textBufferCursorColumn(&buffer); }
    TextBuffer buffer;
};

// Right across a line, then Left back: the columns the cursor stops at.
TEST_F(Utf8Text, TheCursorStopsBetweenWholeCharacters) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<int32_t> stops;  // from column 1 to the end, one Right each
    };
    const Case cases[] = {
        {"ASCII", "ab", {1, 2, 3}},
        {"Cyrillic and a CJK ideograph", "\xD0\x96" + EAST + "x", {1, 2, 3, 4}},
        {"a mark goes with its letter", "e" + ACUTE + "x", {1, 3, 4}},
        {"two marks on one letter", "a" + ACUTE + ACUTE + "b", {1, 4, 5}},
        {"a mark that begins the line", ACUTE + "a", {1, 2, 3}},
        {"malformed bytes one by one",
         "\xE6\x9D"
         "a\x80",
         {1, 2, 3, 4, 5}},
        {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80", {1, 2, 3, 4, 5, 6}},
        {"beyond the plane, kept as one", "\xF0\x9F\x98\x80!", {1, 2, 3}},
        {"NUL", std::string("a\0b", 3), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.line);
        std::vector<int32_t> right = {column()};
        for (size_t i = 1; i < c.stops.size(); ++i) {
            textBufferCursorRight(&buffer);
            right.push_back(column());
        }
        EXPECT_EQ(right, c.stops);
        textBufferCursorRight(&buffer);  // at the end of the last line: stays
        EXPECT_EQ(column(), c.stops.back());
        std::vector<int32_t> left = {column()};
        for (size_t i = 1; i < c.stops.size(); ++i) {
            textBufferCursorLeft(&buffer);
            left.insert(left.begin(), column());
        }
        EXPECT_EQ(left, c.stops);
        textBufferCursorEnd(&buffer);
        EXPECT_EQ(column(), static_cast<int32_t>(textCharacters(c.line)) + 1);
        EXPECT_EQ(text(), c.line);  // moving changes no byte
    }
}

// One edit at a column: the line and the column after it.
TEST_F(Utf8Text, EditsTakeWholeCharacters) {
    struct Case {
        const char* name;
        std::string line;
        int32_t column;
        void (*edit)(TextBuffer*);
        std::string after;
        int32_t columnAfter;
    };
    auto backspace = textBufferBackspace;
    auto del = textBufferDeleteChar;
    auto typeEast = [](TextBuffer* b) { textBufferInsertText(b, "\xE6\x9D\xB1"); };
    const Case cases[] = {
        {"Backspace takes three bytes", "a" + EAST + "b", 3, backspace, "ab", 2},
        {"Backspace takes a mark before its letter", "e" + ACUTE + "x", 3, backspace, "ex", 2},
        {"Backspace takes one malformed byte", "a\xE6\x9D", 4, backspace, "a\xE6", 3},
        {"Delete takes a letter with its marks", "e" + ACUTE + ACUTE + "x", 1, del, "x", 1},
        {"Delete takes one malformed byte", "\x80\x80", 1, del, "\x80", 1},
        {"Delete takes four bytes", "\xF0\x9F\x98\x80!", 1, del, "!", 1},
        {"typing moves one character", "ab", 2, typeEast, "a" + EAST + "b", 3},
        {"typing into malformed bytes keeps them", "\xE6\x9D", 2, typeEast, "\xE6" + EAST + "\x9D",
         3},
        // bytes that come together make one character, and the cursor stands after it
        {"a deletion that joins bytes",
         "\xE6"
         "a\x9D\xB1",
         2, del, EAST, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.line);
        textBufferSetCursor(&buffer, 1, c.column);
        c.edit(&buffer);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(column(), c.columnAfter);
    }
}

TEST_F(Utf8Text, ColumnsLengthsAndRangesCountCharacters) {
    set("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n" + EAST +
        "\xE4\xBA\xAC");  // Москва, 東京
    EXPECT_EQ(textBufferWidestLine(&buffer), 6);
    textBufferSetCursor(&buffer, 1, 99);
    EXPECT_EQ(column(), 7);
    textBufferCursorDown(&buffer);  // the column clamped to the shorter line's characters
    EXPECT_EQ(column(), 3);
    EXPECT_EQ(textBufferExtractRange(&buffer, 1, 3, 2, 2, "|"),
              "\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0|" + EAST);
    textBufferDeleteRange(&buffer, 1, 2, 2, 2);
    EXPECT_EQ(text(), "\xD0\x9C\xE4\xBA\xAC");  // М京
    EXPECT_EQ(column(), 2);
    textBufferLineBreak(&buffer);
    EXPECT_EQ(text(), "\xD0\x9C\n\xE4\xBA\xAC");
    ASSERT_TRUE(textBufferInsertRange(&buffer, E_ACUTE + "\n" + EAST + "x", "\n"));
    EXPECT_EQ(text(), "\xD0\x9C\n" + E_ACUTE + "\n" + EAST + "x\xE4\xBA\xAC");
    EXPECT_EQ(textBufferCurrentLineNumber(&buffer), 3);
    EXPECT_EQ(column(), 3);  // after 東 and x
}

// Every byte survives a round of edits that takes characters out and puts them back.
TEST_F(Utf8Text, BadInputIsKeptByteForByte) {
    const std::string bad[] = {
        "\xC0\x80 overlong NUL",
        "\xE0\x80\xAF overlong slash",
        "surrogate \xED\xA0\x80",
        "cut short at the end \xE6\x9D",
        "\xF4\x90\x80\x80 beyond",
        std::string("NUL \0 inside", 12),
        "beyond the plane \xF0\x9F\x98\x80",
        "\xFF\xFE stray",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        set(line);
        const int64_t characters = textCharacters(line);
        for (int64_t i = 0; i < characters; ++i) textBufferCursorRight(&buffer);
        EXPECT_EQ(column(), characters + 1);
        // cut the line in two at every column and join it again
        for (int32_t at = 1; at <= characters + 1; ++at) {
            textBufferSetCursor(&buffer, 1, at);
            textBufferLineBreak(&buffer);
            textBufferBackspace(&buffer);
            ASSERT_EQ(text(), line) << "at column " << at;
            ASSERT_EQ(column(), at);
        }
    }
}

TEST_F(Utf8Text, AMegabyteOfMarksIsOneCharacterToStepOver) {
    std::string line = "a";
    for (int i = 0; i < 512 * 1024; ++i) line += ACUTE;  // a megabyte of combining acutes
    line += "b";
    set(line);
    textBufferCursorRight(&buffer);
    EXPECT_EQ(column(), 512 * 1024 + 2);  // past a and every mark on it
    textBufferCursorLeft(&buffer);
    EXPECT_EQ(column(), 1);
    textBufferCursorEnd(&buffer);
    textBufferCursorLeft(&buffer);
    textBufferBackspace(&buffer);  // the last mark only
    EXPECT_EQ(text().size(), line.size() - 2);
    textBufferCursorHome(&buffer);
    textBufferDeleteChar(&buffer);  // a and all its marks
    EXPECT_EQ(text(), "b");
}

// A line long enough for the buffer to index its characters edits as a short one does: the
// same random script of edits and moves on a short line and on the same line behind 70 KiB of
// ASCII, whose columns are the short one's moved by the ASCII's length. The short line is
// walked, the long one indexed; the bytes are a mix of every kind of character and of malformed
// ones, so that the index's blocks meet between all of them.
TEST_F(Utf8Text, ALongLineEditsAsAShortOneDoes) {
    const std::string pieces[] = {
        "a",    "xy ",  std::string(1, '\0'), E_ACUTE, EAST, ACUTE, "\xF0\x9F\x98\x80",
        "\x80", "\xE6", "\xE6\x9D",           "\xFF"};
    std::mt19937 random(5);
    auto some = [&](size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += pieces[random() % std::size(pieces)];
        return text;
    };
    const std::string lead = "xy";  // both lines begin so, and no edit reaches into it
    const std::string padding(70 * 1024, 'p');
    const int32_t shift = static_cast<int32_t>(padding.size());
    const std::string body = some(40 * 1024);
    TextBuffer& shortOne = buffer;
    TextBuffer longOne;
    textBufferInit(&longOne);
    textBufferSetLines(&shortOne, {lead + body});
    textBufferSetLines(&longOne, {padding + lead + body});
    const int32_t first = static_cast<int32_t>(lead.size()) + 1;  // the first column edited
    auto both = [&](auto&& step) {
        step(&shortOne, 0);
        step(&longOne, shift);
    };
    both([&](TextBuffer* b, int32_t s) { textBufferSetCursor(b, 1, first + s); });
    for (int round = 0; round < 400; ++round) {
        const int32_t line = textBufferCurrentLineNumber(&shortOne);
        const int32_t column = textBufferCursorColumn(&shortOne);
        const int32_t length = textBufferLineLength(&shortOne, shortOne.currentLine);
        switch (random() % 9) {
            case 0: {
                const std::string typed = pieces[random() % std::size(pieces)];
                both([&](TextBuffer* b, int32_t) { textBufferInsertText(b, typed); });
                break;
            }
            case 1:
                if (line > 1 || column > first)
                    both([](TextBuffer* b, int32_t) { textBufferBackspace(b); });
                break;
            case 2:
                both([](TextBuffer* b, int32_t) { textBufferDeleteChar(b); });
                break;
            case 3:
                if (line > 1 || column > first)
                    both([](TextBuffer* b, int32_t) { textBufferCursorLeft(b); });
                break;
            case 4:
                both([](TextBuffer* b, int32_t) { textBufferCursorRight(b); });
                break;
            case 5: {
                const int32_t to = first + static_cast<int32_t>(random() % (length + 2));
                both([&](TextBuffer* b, int32_t s) { textBufferSetCursor(b, 1, to + s); });
                break;
            }
            case 6: {
                TextPiece piece = {some(random() % 40), {}};
                if (random() % 4 == 0) piece.breaks.push_back(random() % (piece.bytes.size() + 1));
                both([&](TextBuffer* b, int32_t) { ASSERT_TRUE(textBufferInsertPiece(b, piece)); });
                break;
            }
            case 7: {
                const int32_t to = column + static_cast<int32_t>(random() % 50);
                both([&](TextBuffer* b, int32_t s) {
                    const int32_t o = line == 1 ? s : 0;
                    textBufferDeleteRange(b, line, column + o, line, to + o);
                });
                break;
            }
            case 8:
                both([](TextBuffer* b, int32_t) { textBufferCursorEnd(b); });
                break;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(textBufferGetText(&longOne, "\n"), padding + textBufferGetText(&shortOne, "\n"));
        const int32_t now = textBufferCurrentLineNumber(&shortOne);
        ASSERT_EQ(textBufferCurrentLineNumber(&longOne), now);
        const int32_t moved = now == 1 ? shift : 0;
        ASSERT_EQ(textBufferCursorColumn(&longOne), textBufferCursorColumn(&shortOne) + moved);
        const TextLine* firstShort = shortOne.firstLine;
        const TextLine* firstLong = longOne.firstLine;
        ASSERT_EQ(textBufferLineLength(&longOne, firstLong),
                  textBufferLineLength(&shortOne, firstShort) + shift);
        for (int i = 0; i < 4; ++i) {
            const int32_t c =
                1 + static_cast<int32_t>(random() % (textCharacters(firstShort->text) + 2));
            ASSERT_EQ(textBufferColumnByte(&longOne, firstLong, c + shift),
                      textBufferColumnByte(&shortOne, firstShort, c) + padding.size())
                << "column " << c;
        }
    }
    textBufferDestroy(&longOne);
}

// With the mode off the same bytes are bytes, as they always were.
TEST_F(Utf8Text, OffTheSameOperationsCountBytes) {
    textSetUtf8(0);
    set("a" + EAST);
    textBufferCursorRight(&buffer);
    textBufferCursorRight(&buffer);
    EXPECT_EQ(column(), 3);
    textBufferBackspace(&buffer);
    EXPECT_EQ(text(), "a\x9D\xB1");
    EXPECT_EQ(textBufferWidestLine(&buffer), 4);
}

}  // namespace
