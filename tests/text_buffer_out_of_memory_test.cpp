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
