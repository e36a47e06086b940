// Checks of what only a programming error breaks, made in debug builds: a check that fails
// names the broken rule on standard error and aborts, as a model GUI checks its stacks at the
// end of a frame. Release builds (NDEBUG) compile the checks away. The toolkit's own files use
// this header; it is not installed.
//
//   Checks      BEVEL_INVARIANT, invariantFailed, invariantListed
//   Counters    screenLockBalance
#pragma once

#include <cstdint>

namespace bevel {

// Writes "bevel: <rule> (<file>:<line>)" to standard error and aborts.
[[noreturn]] void invariantFailed(const char* rule, const char* file, int line);

// Whether item is on the list that begins at first and is linked through next; an item added
// to its list twice would close the list into a ring that every walk along it follows for ever.
template <typename Node>
bool invariantListed(const Node* first, const Node* item) {
    for (const Node* node = first; node; node = node->next) {
        if (node == item) return true;
    }
    return false;
}

// screenLock calls minus screenUnlock calls since the program started, an unlock without a
// lock (which does nothing else) counted too; the poll compares it before and after.
int64_t screenLockBalance();

}  // namespace bevel

#ifdef NDEBUG
#define BEVEL_INVARIANT(condition, rule) ((void)0)
#else
#define BEVEL_INVARIANT(condition, rule) \
    ((condition) ? (void)0 : ::bevel::invariantFailed(rule, __FILE__, __LINE__))
#endif
