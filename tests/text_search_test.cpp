// Finding and replacing in a text buffer: which match each search finds, either way, round the
// end, with and without the case; Replace all as one edit that one undo takes back byte for
// byte; and columns that count characters in the UTF-8 text mode.
#include <bevel/text/text_search.h>

#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/utf8.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_history.h>

using namespace bevel;

namespace {

class TextSearchTest : public ::testing::Test {
protected:
    void SetUp() override { textBufferInit(&buffer); }
    void TearDown() override {
        textBufferDestroy(&buffer);
        textSetUtf8(0);
    }
    void set(const std::string& text) { textBufferSetText(&buffer, text, "\n"); }
    std::string text() const {
        std::string all;
        for (const TextLine* l = buffer.firstLine; l; l = l->next)
            all += l->text + (l->next ? "\n" : "");
        return all;
    }
    TextBuffer buffer;
};

TEST_F(TextSearchTest, FindsTheNextOrThePreviousMatchRoundTheEnd) {
    set("one cat\nCat two cat\nno\nlast cAt");
    struct Case {
        const char* name;
        const char* text;
        int32_t line, column, flags;
        TextMatch want;
    } cases[] = {
        {"from the start", "cat", 1, 1, TEXT_SEARCH_MATCH_CASE, {1, 5, 8}},
        {"at the cursor itself", "cat", 1, 5, TEXT_SEARCH_MATCH_CASE, {1, 5, 8}},
        {"after it", "cat", 1, 6, TEXT_SEARCH_MATCH_CASE, {2, 9, 12}},
        {"either case", "cat", 1, 6, 0, {2, 1, 4}},
        {"round the end", "cat", 4, 1, TEXT_SEARCH_MATCH_CASE, {1, 5, 8}},
        {"round the end, either case", "CAT", 4, 7, 0, {1, 5, 8}},
        {"at the cursor, either case", "CAT", 4, 6, 0, {4, 6, 9}},
        {"back", "cat", 2, 9, TEXT_SEARCH_MATCH_CASE | TEXT_SEARCH_BACKWARDS, {1, 5, 8}},
        {"back, either case", "cat", 2, 9, TEXT_SEARCH_BACKWARDS, {2, 1, 4}},
        {"back round the start", "cat", 1, 1, TEXT_SEARCH_BACKWARDS, {4, 6, 9}},
        {"only itself", "no", 3, 2, TEXT_SEARCH_MATCH_CASE, {3, 1, 3}},
        {"none", "dog", 1, 1, 0, {}},
        {"an empty text", "", 1, 1, 0, {}},
        {"a line break", "cat\nCat", 1, 1, 0, {}},
        {"past the text, clamped", "last", 99, 99, TEXT_SEARCH_MATCH_CASE, {4, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMatch got = textSearch(&buffer, c.text, c.line, c.column, c.flags);
        EXPECT_EQ(got.line, c.want.line);
        EXPECT_EQ(got.column, c.want.column);
        EXPECT_EQ(got.endColumn, c.want.endColumn);
    }
    TextBuffer empty;
    textBufferInit(&empty);
    EXPECT_EQ(textSearch(&empty, "cat", 1, 1, 0).line, 0);
}

TEST_F(TextSearchTest, ColumnsCountCharactersInTheUtf8TextMode) {
    textSetUtf8(1);
    set("\xC3\xA4\xC3\xB6 Stra\xC3\x9F"
        "e Stra\xC3\x9F"
        "e");  // "äö Straße Straße"
    const TextMatch first = textSearch(&buffer,
                                       "Stra\xC3\x9F"
                                       "e",
                                       1, 1, TEXT_SEARCH_MATCH_CASE);
    EXPECT_EQ(first.column, 4);
    EXPECT_EQ(first.endColumn, 10);
    const TextMatch second = textSearch(&buffer,
                                        "Stra\xC3\x9F"
                                        "e",
                                        1, 5, TEXT_SEARCH_MATCH_CASE);
    EXPECT_EQ(second.column, 11);
    // a stray continuation byte looked for never matches inside a character
    EXPECT_EQ(textSearch(&buffer, "\xA4", 1, 1, 0).line, 0);
}

TEST_F(TextSearchTest, ReplaceAllIsOneEditThatOneUndoTakesBack) {
    const std::string before = "a cat\nno\r\nCAT cat cat\n\nend cat";  // a CR inside a line stays
    set(before);
    TextHistory history;
    EXPECT_EQ(textReplaceAll(&history, &buffer, "cat", "dog", TEXT_SEARCH_MATCH_CASE), 4);
    EXPECT_EQ(text(), "a dog\nno\r\nCAT dog dog\n\nend dog");
    EXPECT_EQ(history.edits.size(), 1u);
    EXPECT_EQ(textBufferCurrentLineNumber(&buffer), 5);
    EXPECT_TRUE(textHistoryUndo(&history, &buffer));
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(textHistoryCanUndo(&history));

    EXPECT_EQ(textReplaceAll(&history, &buffer, "cat", "", 0), 5);  // either case, to nothing
    EXPECT_EQ(text(), "a \nno\r\n  \n\nend ");
    EXPECT_EQ(history.edits.size(), 1u);

    // matches that are their replacement already: counted, no edit; and what cannot be done
    set("aa aa");
    TextHistory other;
    EXPECT_EQ(textReplaceAll(&other, &buffer, "aa", "aa", TEXT_SEARCH_MATCH_CASE), 2);
    EXPECT_TRUE(other.edits.empty());
    EXPECT_EQ(textReplaceAll(&other, &buffer, "aaa", "b", 0), 0);  // none overlap: none fit
    EXPECT_EQ(textReplaceAll(&other, &buffer, "a", "b\nc", 0), -1);
    EXPECT_EQ(text(), "aa aa");
    EXPECT_EQ(textReplaceAll(&other, &buffer, "a", "ab", TEXT_SEARCH_MATCH_CASE), 4);
    EXPECT_EQ(text(), "abab abab");  // what was put in is not searched again
}

}  // namespace
