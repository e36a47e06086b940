// What the text kinds allocate while they handle an event on a long text: a key the text
// field's filter turns away and a press that places the edit view's cursor look at the line
// where it lies, so they allocate nothing however long the line is.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/text_field.h>
#include "kit/failing_allocator.h"
#include "widget_screen.h"

using namespace bevel;

namespace {

// The calls of new while `handle` runs.
template <typename Handle>
long allocationsOf(Handle handle) {
    failAnyAllocation(std::numeric_limits<long>::max());  // counts, never fails
    handle();
    const long calls = anyAllocations();
    failAnyAllocation(0);
    return calls;
}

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
            EXPECT_EQ(allocationsOf([&] { gadgetCallEvent(field, EVENT_KEY); }), 0);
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
    EXPECT_EQ(allocationsOf([&] { EXPECT_EQ(gadgetCallEvent(view, EVENT_PRESS), 1); }), 0);
    EXPECT_EQ(gadgetCurrentLineNumber(view), 2);
    EXPECT_EQ(gadgetCursorColumn(view), 31);
}

}  // namespace
