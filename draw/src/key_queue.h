// The keys a window has delivered and the program has not read yet, each with the modifier
// bits held when it was typed: the buffer behind readKey and readKeyModifiers that the SDL
// window and the browser's canvas share. Private to the library.
//
//   Records     KeyQueue, KEY_QUEUE_LIMIT
//   Keys        keyQueuePush, keyQueueTake, keyQueueReset
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace bevel {

constexpr size_t KEY_QUEUE_LIMIT = 4096;  // keys nobody reads are dropped beyond this

struct KeyQueue {
    struct Key {
        std::string bytes;  // as readKey returns them
        int32_t modifiers;  // KeyModifier bits held when it was typed
    };
    std::deque<Key> keys;  // oldest first
    int32_t held = 0;      // the KeyModifier bits after the last key event; the driver sets them
    int32_t reported = 0;  // what the driver's modifiers() reports
};

// A key typed now, with the held modifiers; dropped when KEY_QUEUE_LIMIT keys wait already.
void keyQueuePush(KeyQueue* queue, std::string bytes);
// The oldest key, its modifiers then reported; "" when none waits, the held ones then reported.
std::string keyQueueTake(KeyQueue* queue);
// No key waiting, held and reported both the given modifiers (a window opened or closed).
void keyQueueReset(KeyQueue* queue, int32_t held);

}  // namespace bevel
