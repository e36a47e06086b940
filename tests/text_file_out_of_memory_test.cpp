// Setting and loading a text when memory runs out at each allocation in turn, whether the
// allocator says so with a null (new (std::nothrow)) or with std::bad_alloc (a growing
// string): the load returns false with the reason, the buffer is as it was, no block is left.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>

#include "kit/failing_allocator.h"
#include "kit/user.h"

using namespace bevel;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const TextBuffer* buffer) {
    Lines lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

// Long enough to come in several reads and to grow a pending line, with tabs and separators.
// The records are packed in the buffer's store, so each line is an allocation through its
// text: every line is longer than a string holds in place.
std::string sample() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line\t" + std::to_string(i) + " of the sample text\r\n";
    text += std::string(700000, 'w') + "\r\n\tlast";
    return text;
}

TEST(TextFileOutOfMemoryTest, ALoadFailsWithTheReasonAtEveryAllocation) {
    ScratchDirectory directory;
    const std::string file = "text.txt";
    const std::string text = sample();
    {
        std::ofstream out(file, std::ios::binary);
        ASSERT_TRUE(out << text);
    }
    TextBuffer expected;
    textBufferInit(&expected);
    textBufferSetText(&expected, text, "\r\n");
    const Lines loaded = linesOf(&expected);
    textBufferDestroy(&expected);

    int failures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        std::string reason;
        reason.reserve(
            64);  // room for any reason, so the counted stretch holds only the load's blocks
        const long before = allocationsLive();
        TextBuffer buffer;
        textBufferInit(&buffer);
        textBufferAppendLine(&buffer, "kept");
        failAnyAllocation(n);
        bool ok = textBufferLoadFile(&buffer, file, "\r\n", &reason);
        bool reached = anyAllocations() >= n;
        failAnyAllocation(0);
        if (reached) {
            ++failures;
            EXPECT_FALSE(ok);
            EXPECT_EQ(reason, "Cannot allocate memory");
            EXPECT_EQ(linesOf(&buffer), Lines{"kept"});
        } else {
            EXPECT_TRUE(ok) << reason;
            EXPECT_TRUE(linesOf(&buffer) == loaded);
        }
        textBufferDestroy(&buffer);
        EXPECT_EQ(allocationsLive(), before) << "blocks left behind";
        if (!reached) break;
    }
    EXPECT_GT(failures, 40) << "every line is an allocation";
}

TEST(TextFileOutOfMemoryTest, SettingATextLeavesTheBufferAtEveryAllocation) {
    const std::string text = sample();
    int failures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const long before = allocationsLive();
        TextBuffer buffer;
        textBufferInit(&buffer);
        textBufferAppendLine(&buffer, "kept");
        failAnyAllocation(n);
        textBufferSetText(&buffer, text, "\r\n");
        bool reached = anyAllocations() >= n;
        failAnyAllocation(0);
        if (reached) {
            ++failures;
            EXPECT_EQ(linesOf(&buffer), Lines{"kept"});
        } else {
            EXPECT_EQ(textBufferLineCount(&buffer), 42);
        }
        textBufferDestroy(&buffer);
        EXPECT_EQ(allocationsLive(), before) << "blocks left behind";
        if (!reached) break;
    }
    EXPECT_GT(failures, 40);
}

}  // namespace
