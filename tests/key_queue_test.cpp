// The keys a real window delivered, waiting for the program: each read reports the modifiers
// held when that key was typed, an empty read the ones held now, and a program that never
// reads loses the keys beyond the limit, not its memory.
#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/display.h>
#include "key_queue.h"

using namespace bevel;

TEST(KeyQueueTest, EachKeyComesWithTheModifiersItWasTypedWith) {
    KeyQueue queue;
    keyQueueReset(&queue, MODIFIER_CTRL);
    EXPECT_EQ(keyQueueTake(&queue), "");
    EXPECT_EQ(queue.reported, MODIFIER_CTRL) << "none waiting: the held ones";
    keyQueuePush(&queue, "a");
    queue.held = MODIFIER_SHIFT;
    keyQueuePush(&queue, "B");
    queue.held = 0;
    EXPECT_EQ(queue.reported, MODIFIER_CTRL) << "nothing read yet: nothing reported anew";
    EXPECT_EQ(keyQueueTake(&queue), "a");
    EXPECT_EQ(queue.reported, MODIFIER_CTRL);
    EXPECT_EQ(keyQueueTake(&queue), "B");
    EXPECT_EQ(queue.reported, MODIFIER_SHIFT);
    EXPECT_EQ(keyQueueTake(&queue), "");
    EXPECT_EQ(queue.reported, 0);
}

TEST(KeyQueueTest, KeysBeyondTheLimitAreDroppedAndAResetEmptiesIt) {
    KeyQueue queue;
    for (size_t i = 0; i < KEY_QUEUE_LIMIT + 10; ++i) keyQueuePush(&queue, std::to_string(i));
    EXPECT_EQ(queue.keys.size(), KEY_QUEUE_LIMIT);
    EXPECT_EQ(queue.keys.back().bytes, std::to_string(KEY_QUEUE_LIMIT - 1)) << "the oldest kept";
    keyQueueReset(&queue, MODIFIER_ALT);
    EXPECT_TRUE(queue.keys.empty());
    EXPECT_EQ(keyQueueTake(&queue), "");
    EXPECT_EQ(queue.reported, MODIFIER_ALT);
}
