// What Bevel allocates while it handles an event on a long text or a long list: a key the text
// field's filter turns away and a press that places the edit view's cursor look at the line
// where it lies, so they allocate nothing however long the line is; Tab walks the gadgets of
// a context without allocating, however many there are.
#include <gtest/gtest.h>

#include <string>

#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/text_field.h>
#include "kit/failing_allocator.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

TEST_F(WidgetTest, AKeyTheFilterTurnsAwayCopiesNoText) {
    const std::string digits(100000, '7');
    struct Row {
        int32_t filter;
        std::string text;
        char key;  // turned away because of what the text holds
    };
    const Row rows[] = {
        {FILTER_DECIMAL, digits + "." + digits, '.'},
        {FILTER_INTEGER, "-" + digits, '-'},
        {FILTER_DECIMAL, "-" + digits, '-'},
    };
    for (int32_t desktop : {0, 1}) {
        guiSetDesktopMode(root, desktop);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string("key ") + row.key + ", desktop mode " +
                         std::to_string(desktop));
            Gadget* field = textFieldCreate(root, 10, 10, 20, row.text, row.filter, 0, 0);
            ASSERT_NE(field, nullptr);
            gadgetActivate(field);
            textBufferCursorHome(field->textBuffer);
            root->key = std::string(1, row.key);
            root->keyCode = row.key;
            root->keyExtended = 0;
            EXPECT_EQ(allocationsDuring([&] { gadgetCallEvent(field, EVENT_KEY); }), 0);
            EXPECT_EQ(gadgetGetLine(field, 1), row.text) << "the key was let in";
        }
    }
    guiSetDesktopMode(root, 0);
}

TEST_F(WidgetTest, APressOnALongLineOfTheEditViewCopiesNoText) {
    Gadget* view = editViewCreate(root, 10, 10, 40, 5, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    gadgetSetText(view, "short\n" + std::string(100000, 'x') + "\nshort", "\n");
    gadgetActivate(view);
    root->mouseX = 10 + 3 + 8 * 30 + 2;  // cell 30 of row 1, the long line
    root->mouseY = 10 + 3 + theme.fontHeight + 2;
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(gadgetCallEvent(view, EVENT_PRESS), 1); }), 0);
    EXPECT_EQ(gadgetCurrentLineNumber(view), 2);
    EXPECT_EQ(gadgetCursorColumn(view), 31);
}

// Focus offers on a long list, recorded without allocating: params[0] is the gadget's number,
// params[1] 1 for one that takes the focus.
struct Offers {
    int32_t numbers[512];
    int32_t count = 0;
} offers;

int32_t offerEvent(Gadget* gadget, int32_t event) {
    if (event != EVENT_FOCUS) return 0;
    if (offers.count < 512) offers.numbers[offers.count++] = gadget->params[0];
    return gadget->params[1] == 1 ? -1 : 0;
}

// Over 200 gadgets the walk asks each in turn, across the stretches the backward walk is cut
// into, and a Tab allocates nothing however long the list is.
TEST_F(WidgetTest, TabWalksALongListInOrderWithoutAllocating) {
    constexpr int32_t COUNT = 200;
    Gadget* g[COUNT];
    for (int32_t i = 0; i < COUNT; ++i) {
        g[i] = gadgetNew(root, 0, 0, 1, 1);
        ASSERT_NE(g[i], nullptr);
        g[i]->params[0] = i;
        g[i]->params[1] = i == 5 || i == 100 || i == 150 ? 1 : 0;
        gadgetRegister(g[i], gadgetIgnore, offerEvent, gadgetIgnore);
        g[i]->state = STATE_ACTIVE;
    }
    // what a step asks, in order: from .. to (both included) one way, then maybe a second run
    struct Run {
        int32_t from, to;
    };
    struct Step {
        const char* name;
        int32_t backwards;
        Run first, second;  // a second run {-1, -1}: none
        int32_t focus;      // the gadget's number after the step
    } steps[] = {
        {"back from 100 to 5", 1, {99, 5}, {-1, -1}, 5},
        {"back from 5 round the end to 150", 1, {4, 0}, {199, 150}, 150},
        {"on from 150 round the end to 5", 0, {151, 199}, {0, 5}, 5},
        {"on from 5 to 100", 0, {6, 100}, {-1, -1}, 100},
    };
    ASSERT_TRUE(guiFocus(root, g[100]));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        offers.count = 0;
        EXPECT_EQ(allocationsDuring([&] { guiFocusNext(root, s.backwards); }), 0);
        int32_t at = 0;
        for (const Run& r : {s.first, s.second}) {
            if (r.from < 0) continue;
            const int32_t step = r.from <= r.to ? 1 : -1;
            for (int32_t n = r.from; n != r.to + step; n += step, ++at) {
                ASSERT_LT(at, offers.count) << "gadget " << n << " was not asked";
                EXPECT_EQ(offers.numbers[at], n) << "offer " << at;
            }
        }
        EXPECT_EQ(offers.count, at) << "asked more than these";
        ASSERT_NE(root->focusGadget, nullptr);
        EXPECT_EQ(root->focusGadget->params[0], s.focus);
    }
    // nobody else takes it: round once, back to where it was, everyone else asked
    for (int32_t i : {5, 150}) g[i]->params[1] = 0;
    offers.count = 0;
    EXPECT_EQ(guiFocusNext(root, 1), g[100]);
    EXPECT_EQ(offers.count, COUNT - 1);
}

}  // namespace
