// A multi-line insert into a text buffer, and a whole line inserted or every line set, when
// memory for the lines runs out: the text stays as it was and nothing is left behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>
#include "kit/failing_allocator.h"

using namespace bevel;

TEST(TextBufferOutOfMemory, AnInsertThatCannotMakeItsLinesChangesNothing) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferSetText(&buffer, "first\nsecond\nthird", "\n");
    textBufferSetCursor(&buffer, 2, 4);
    bool inserted = false;
    for (long n = 1; n < 64 && !inserted; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const long before = allocationsLive();
        failNothrowAllocation(n);
        inserted = textBufferInsertRange(&buffer, "<a\nb\nc>", "\n");
        const bool failed = nothrowAllocations() >= n;
        failNothrowAllocation(0);
        const long after = allocationsLive();
        if (inserted) {
            EXPECT_FALSE(failed) << "reported done although a line was missing";
            break;
        }
        EXPECT_TRUE(failed) << "refused with memory to spare";
        EXPECT_EQ(textBufferGetText(&buffer, "|"), "first|second|third");
        EXPECT_EQ(textBufferLineCount(&buffer), 3);
        EXPECT_EQ(textBufferCurrentLineNumber(&buffer), 2);
        EXPECT_EQ(textBufferCursorColumn(&buffer), 4);
        EXPECT_EQ(after, before) << "blocks left behind";
    }
    ASSERT_TRUE(inserted);
    EXPECT_EQ(textBufferGetText(&buffer, "|"), "first|sec<a|b|c>ond|third");
    EXPECT_EQ(textBufferLineNumber(&buffer, buffer.lastLine), 5);
    textBufferDestroy(&buffer);
}

// The same at the end of a long text, where the new lines would have been marked for finding
// lines: after each failure every line is still found by its number (under ASan a mark left
// on a freed record would be caught).
TEST(TextBufferOutOfMemory, AnInsertThatFailsAtTheEndOfALongTextLeavesEveryLineFound) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    std::string text, added;
    for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + (i < 300 ? "\n" : "");
    for (int i = 0; i < 300; ++i) added += "\nnew";
    textBufferSetText(&buffer, text, "\n");
    bool inserted = false;
    for (long n = 1; n < 64 && !inserted; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        textBufferSetCursor(&buffer, 300, 9);
        failNothrowAllocation(n);
        inserted = textBufferInsertRange(&buffer, added, "\n");
        failNothrowAllocation(0);
        if (inserted) break;
        ASSERT_EQ(textBufferLineCount(&buffer), 300);
        for (int32_t number = 300; number >= 1; number -= 7)
            ASSERT_EQ(textBufferGetLine(&buffer, number), "line " + std::to_string(number));
    }
    ASSERT_TRUE(inserted);
    EXPECT_EQ(textBufferLineCount(&buffer), 600);
    EXPECT_EQ(textBufferFindLine(&buffer, 513)->text, "new");
    EXPECT_EQ(textBufferFindLine(&buffer, 257)->text, "line 257");
    textBufferDestroy(&buffer);
}

// Whole lines by number when memory runs out, at the first failing allocation of either kind
// (a record of the store, or a line's bytes): false, the lines and the cursor as they were,
// nothing left behind; and true once nothing fails.
TEST(TextBufferOutOfMemory, ALineInsertOrSetThatCannotBeMadeChangesNothing) {
    const std::string longText(200, 'x');  // too long to be kept inside the string itself
    const std::vector<std::string> all = {"c", longText, "d", "e", "f"};
    const struct {
        const char* name;
        const char* before;  // "" for a buffer without lines
        std::function<bool(TextBuffer*)> edit;
        const char* after;
    } cases[] = {
        {"insert first", "a\nb",
         [&](TextBuffer* b) { return textBufferInsertLine(b, 1, longText); }, "X|a|b"},
        {"insert between", "a\nb",
         [&](TextBuffer* b) { return textBufferInsertLine(b, 2, longText); }, "a|X|b"},
        {"append", "a\nb", [&](TextBuffer* b) { return textBufferInsertLine(b, 3, longText); },
         "a|b|X"},
        {"into no lines", "", [&](TextBuffer* b) { return textBufferInsertLine(b, 1, longText); },
         "X"},
        {"set all", "a\nb", [&](TextBuffer* b) { return textBufferSetLines(b, all); }, "c|X|d|e|f"},
    };
    auto shown = [&](const TextBuffer* b) {  // the lines joined by "|", the long one as X
        std::string text;
        for (const TextLine* line = b->firstLine; line; line = line->next)
            text += (line == b->firstLine ? "" : "|") +
                    (line->text == longText ? std::string("X") : line->text);
        return text;
    };
    for (const auto& c : cases) {
        for (const bool anyKind : {false, true}) {
            bool done = false;
            for (long n = 1; n < 64 && !done; ++n) {
                SCOPED_TRACE(std::string(c.name) + (anyKind ? ", new of either form " : ", new ") +
                             std::to_string(n) + " fails");
                TextBuffer buffer;
                textBufferInit(&buffer);
                if (*c.before) textBufferSetText(&buffer, c.before, "\n");
                if (*c.before) textBufferSetCursor(&buffer, 2, 2);
                const long before = allocationsLive();
                if (anyKind) failAnyAllocation(n);
                else failNothrowAllocation(n);
                done = c.edit(&buffer);
                const bool failed = anyKind ? anyAllocations() >= n : nothrowAllocations() >= n;
                failAnyAllocation(0);
                failNothrowAllocation(0);
                if (done) {
                    EXPECT_FALSE(failed) << "reported done although an allocation failed";
                    EXPECT_EQ(shown(&buffer), c.after);
                } else {
                    EXPECT_TRUE(failed) << "refused with memory to spare";
                    EXPECT_EQ(shown(&buffer), std::string(c.before) == "a\nb" ? "a|b" : "");
                    EXPECT_EQ(allocationsLive(), before) << "blocks left behind";
                    if (*c.before) {
                        EXPECT_EQ(textBufferCurrentLineNumber(&buffer), 2);
                        EXPECT_EQ(textBufferCursorColumn(&buffer), 2);
                    } else {
                        EXPECT_EQ(buffer.store, nullptr) << "a buffer without lines keeps a store";
                    }
                }
                textBufferDestroy(&buffer);
            }
            EXPECT_TRUE(done) << c.name;
        }
    }
}
