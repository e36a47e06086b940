// Running out of memory on purpose. Include this header in exactly one file of a test program:
// it replaces that program's operator new and delete with ones that count the blocks alive and
// can make the n-th new (std::nothrow) return null, which is how the toolkit allocates, or the
// n-th new of either form fail (the plain form throws std::bad_alloc, as a growing string's
// does). The harness runs a constructor once for each of its allocations failing in turn.
//
//   Allocator   allocationsLive, failNothrowAllocation, nothrowAllocations, failAnyAllocation,
//               anyAllocations, allocationsDuring
//   Harness     nullsWhenEachAllocationFails
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <bevel/gui/gadget.h>

namespace bevel {

namespace failing_allocator {
inline long live = 0;          // blocks from operator new not yet deleted
inline long nothrowCalls = 0;  // new (std::nothrow) calls since failing was armed
inline long failAt = 0;        // the nothrow call that fails; 0: none
inline long anyCalls = 0;      // new calls of either form since failing was armed
inline long failAnyAt = 0;     // the call of either form that fails; 0: none

// Whether this call of new, of either form, is the one armed to fail.
inline bool anyFails() { return failAnyAt != 0 && ++anyCalls == failAnyAt; }

inline void* allocate(std::size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (memory) ++live;
    return memory;
}
inline void release(void* memory) {
    if (!memory) return;
    --live;
    std::free(memory);
}
}  // namespace failing_allocator

// --- Allocator ------------------------------------------------------------------------------

inline long allocationsLive() { return failing_allocator::live; }
// From now on the n-th new (std::nothrow) returns null (0: none does); the count starts again.
inline void failNothrowAllocation(long n) {
    failing_allocator::nothrowCalls = 0;
    failing_allocator::failAt = n;
}
// The new (std::nothrow) calls since failNothrowAllocation armed a failure (n above 0).
inline long nothrowAllocations() { return failing_allocator::nothrowCalls; }
// From now on the n-th new of either form fails (0: none does); the count starts again.
inline void failAnyAllocation(long n) {
    failing_allocator::anyCalls = 0;
    failing_allocator::failAnyAt = n;
}
// The new calls of either form since failAnyAllocation armed a failure (n above 0).
inline long anyAllocations() { return failing_allocator::anyCalls; }
// The calls of new, of either form, while run runs; none of them fails.
template <typename Run>
long allocationsDuring(Run run) {
    failAnyAllocation(std::numeric_limits<long>::max());  // counts, never fails
    run();
    const long calls = anyAllocations();
    failAnyAllocation(0);
    return calls;
}

// --- Harness --------------------------------------------------------------------------------

// Calls make on a new context once with its first new (std::nothrow) failing, once with the
// second failing, and so on, and a last time with none failing. Each time a null result must
// have registered nothing; a gadget made anyway must pass check, work (activated, hidden) and,
// like everything else, be freed with its context to the last block. Returns for each run
// whether make gave null; the last entry is the run without a failure.
inline std::vector<bool> nullsWhenEachAllocationFails(
    const std::function<Gadget*(GuiContext*)>& make,
    const std::function<void(Gadget*)>& check = nullptr) {
    std::vector<bool> nulls;
    nulls.reserve(256);  // no block of the harness's own inside the counted stretch
    for (long n = 1; n < 256; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const long before = allocationsLive();
        GuiContext* context = guiContextCreate();
        if (!context) {
            ADD_FAILURE() << "no context";
            break;
        }
        failNothrowAllocation(n);
        Gadget* gadget = make(context);
        const bool failed = nothrowAllocations() >= n;
        failNothrowAllocation(0);
        // drawing may grow the display's own buffers for good: those blocks are not the gadget's
        long kept = 0;
        if (gadget) {
            EXPECT_EQ(context->firstGadget, gadget);
            if (check) check(gadget);
            const long beforeDrawing = allocationsLive();
            gadgetActivate(gadget);
            gadgetHide(gadget);
            kept = allocationsLive() - beforeDrawing;
        } else {
            EXPECT_EQ(context->firstGadget, nullptr) << "a null gadget left something registered";
        }
        nulls.push_back(gadget == nullptr);
        guiContextFree(context);
        EXPECT_EQ(allocationsLive() - kept, before) << "blocks left behind";
        if (!failed) {  // no allocation failed: that was the whole constructor
            EXPECT_NE(gadget, nullptr) << "null without any failed allocation";
            return nulls;
        }
    }
    ADD_FAILURE() << "the constructor never finished without a failure";
    return nulls;
}

}  // namespace bevel

void* operator new(std::size_t size) {
    if (bevel::failing_allocator::anyFails()) throw std::bad_alloc();
    if (void* memory = bevel::failing_allocator::allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    using namespace bevel::failing_allocator;
    if (anyFails()) return nullptr;
    if (failAt != 0 && ++nothrowCalls == failAt) return nullptr;
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept { bevel::failing_allocator::release(memory); }
void operator delete[](void* memory) noexcept { bevel::failing_allocator::release(memory); }
void operator delete(void* memory, std::size_t) noexcept {
    bevel::failing_allocator::release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    bevel::failing_allocator::release(memory);
}
