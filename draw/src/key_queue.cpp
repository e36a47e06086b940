// The keys a window delivered, waiting for the program.
#include "key_queue.h"

#include <utility>

namespace bevel {

void keyQueuePush(KeyQueue* queue, std::string bytes) {
    // A full queue drops the new key and keeps those waiting, so the program still reads the
    // earliest ones in order.
    if (queue->keys.size() < KEY_QUEUE_LIMIT)
        queue->keys.push_back({std::move(bytes), queue->held});
}

std::string keyQueueTake(KeyQueue* queue) {
    if (queue->keys.empty()) {
        queue->reported = queue->held;
        return "";
    }
    std::string next = std::move(queue->keys.front().bytes);
    // Must come before pop_front, which destroys the entry; the modifiers reported are those of
    // this key, not the ones held now.
    queue->reported = queue->keys.front().modifiers;
    queue->keys.pop_front();
    return next;
}

void keyQueueReset(KeyQueue* queue, int32_t held) {
    queue->keys.clear();
    queue->held = queue->reported = held;
}

}  // namespace bevel
