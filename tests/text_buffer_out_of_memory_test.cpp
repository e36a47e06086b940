// A multi-line insert into a text buffer when memory for its lines runs out: the text stays as
// it was and nothing is left behind.

#include <gtest/gtest.h>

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
