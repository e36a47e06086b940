// The message box when memory runs out at each of its allocations in turn: it shows nothing
// and leaves nothing behind, or, when only a button's saved background went missing, it
// works; either way closing it puts the screen back and frees every block.
#include <bevel/widgets/message_box.h>

#include <gtest/gtest.h>

#include <string>

#include "kit/failing_allocator.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// The screen is the pattern painted before.
bool screenIs(Colour (*pattern)(int32_t, int32_t)) {
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            if (getPixel(x, y) != pattern(x, y)) return false;
    return true;
}

Colour stripes(int32_t x, int32_t y) { return (x + y) % 7 == 0 ? 0xFF10E010 : 0xFF203040; }

}  // namespace

TEST_F(WidgetTest, MessageBoxOpeningFailsCleanlyAtEveryAllocation) {
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) setPixel(x, y, stripes(x, y));
    int nulls = 0;
    for (long n = 1; n < 64; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const long live = allocationsLive();
        failNothrowAllocation(n);
        MessageBox* box = messageBoxOpen(root, "Out", "of memory", {"OK", "Cancel"});
        const bool failed = nothrowAllocations() >= n;
        failNothrowAllocation(0);
        if (!failed) {  // the whole of it ran: it must have worked
            ASSERT_NE(box, nullptr);
            messageBoxClose(box);
            EXPECT_TRUE(screenIs(stripes));
            EXPECT_EQ(allocationsLive(), live);
            // the record, the image under the panel, the context and the two buttons' records
            EXPECT_EQ(nulls, 6);
            return;
        }
        if (!box) ++nulls;
        // a failed saved background of a button still leaves a working box
        if (box) {
            headlessPushKey(ESC_KEY);
            EXPECT_EQ(messageBoxPoll(box, -1), 2);
            messageBoxClose(box);
        }
        EXPECT_TRUE(screenIs(stripes));
        EXPECT_EQ(allocationsLive(), live);
    }
    ADD_FAILURE() << "never opened without a failure";
}
