// Every widget constructor when memory runs out at each of its allocations in turn: it
// returns null and registers nothing, or (when only a picture could not be saved) a working
// gadget; either way the ASan build finds nothing leaked.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>

#include "widget_screen.h"
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>

using namespace bevel;

namespace {

// The toolkit allocates with new (std::nothrow); this one fails the failAt-th such call.
long nothrowCalls = 0;
long failAt = 0;  // 0: never fail

void* countedAllocation(std::size_t size, bool array) noexcept {
    if (failAt > 0 && ++nothrowCalls == failAt) return nullptr;
    try {
        return array ? ::operator new[](size) : ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size, false);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size, true);
}

namespace {

using Constructor = std::function<Gadget*(GuiContext*)>;

struct Kind {
    const char* name;
    Constructor create;
};

const Kind KINDS[] = {
    {"arrow button", [](GuiContext* c) { return arrowButtonCreate(c, 10, 10, ARROW_UP); }},
    {"small arrow button",
     [](GuiContext* c) { return smallArrowButtonCreate(c, 10, 10, ARROW_LEFT); }},
    {"scroll track",
     [](GuiContext* c) { return scrollTrackCreate(c, 10, 10, 295, 1, 100, 1, 20, 1); }},
    {"scroll bar",
     [](GuiContext* c) { return scrollBarCreate(c, 10, 10, 327, 1, 100, 1, 20, 1); }},
    {"list view", [](GuiContext* c) { return listViewCreate(c, 10, 10, 18, 20); }},
    {"scrolled list", [](GuiContext* c) { return scrolledListCreate(c, 10, 10, 18, 20); }},
};

}  // namespace

TEST_F(WidgetTest, ConstructorsFailCleanlyAtEveryAllocation) {
    for (const Kind& kind : KINDS) {
        int nulls = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::string(kind.name) + ", allocation " + std::to_string(n) + " fails");
            GuiContext* context = guiContextCreate();
            ASSERT_NE(context, nullptr);
            nothrowCalls = 0;
            failAt = n;
            Gadget* gadget = kind.create(context);
            bool reached = nothrowCalls >= n;
            failAt = 0;
            if (gadget) {
                // only a saved background went missing: the gadget still works
                EXPECT_EQ(context->firstGadget, gadget);
                gadgetActivate(gadget);
                gadgetHide(gadget);
            } else {
                ++nulls;
                EXPECT_EQ(context->firstGadget, nullptr);
            }
            guiContextFree(context);
            if (!reached) {  // no allocation failed: this is the whole constructor
                EXPECT_NE(gadget, nullptr);
                break;
            }
        }
        EXPECT_GT(nulls, 0) << kind.name;
    }
}
