// Kinds that know what they are: every gadget carries its kind's record, and in a debug build
// a kind's function handed a gadget of another kind stops the program with a message that
// names both, instead of writing the other kind's slots.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <bevel/bevel.h>
#include "kit/widget_screen.h"
#include "swatch.h"

using namespace bevel;

namespace {

// A program's own kind, named as the toolkit's are.
const GadgetKind DIAL_KIND = {"dial", ROLE_SLIDER};

// Makes a gadget of a kind that this test defines itself, so the first test can show that a
// program's own record is treated like the toolkit's, and the second has one gadget that is
// foreign to each function in its table. DIAL_KIND has the same role as SLIDER_KIND, so the slider
// rows of the second test also show that sharing a role is not enough to be accepted: the kind
// decides. Gives null when the gadget can't be made, which both callers check with ASSERT_NE.
Gadget* dialCreate(GuiContext* context) {
    // This form of gadgetNew takes the address of the kind's record as its second argument; the
    // form without it, used near the end of the first test, gives a gadget of GADGET_KIND.
    // DIAL_KIND is a constant at namespace scope, so it is still there for as long as any dial
    // points to it.
    Gadget* dial = gadgetNew(context, &DIAL_KIND, 0, 0, 10, 10);
    // A null from gadgetNew must not go on to gadgetRegister, so it is passed straight back to the
    // caller. The dial has no behaviour of its own: gadgetIgnore fills both of its function slots
    // and the one between them stays null.
    return dial ? gadgetRegister(dial, gadgetIgnore, nullptr, gadgetIgnore) : nullptr;
}

}  // namespace

// Each constructor names its kind's record; a gadget made without one is a plain gadget.
TEST_F(WidgetTest, EveryGadgetKnowsItsKind) {
    // One row for each kind, holding what is expected next to a gadget fresh from that kind's
    // constructor. The whole table is built before the first check runs, so all the gadgets exist
    // at once under the same root. A new kind needs a row here, but where it goes matters: two
    // rows are looked up by their index after the loop.
    struct Case {
        // The rows are told apart by this address, in the inner loop below, so two rows must not
        // share a record if they are to be checked against each other.
        const GadgetKind* kind;
        // Spelled out rather than read from the record, so that a changed name fails the test. It
        // has no article, although the stop messages in the second test do: "arrow button" here is
        // "an arrow button" there.
        const char* name;
        // Several kinds may share a role: the scroll track and the scroll bar are both
        // ROLE_SCROLL_BAR, and the dial and the slider are both ROLE_SLIDER. A role therefore
        // can't stand in for the kind when telling gadgets apart.
        int32_t role;  // what it is to a screen reader (gui/accessible.h): every kind says
        // Holds whatever the constructor returned, which may be null, so the loop checks it before
        // anything reads through it.
        Gadget* gadget;
    } cases[] = {
        {&ARROW_BUTTON_KIND, "arrow button", ROLE_PUSH_BUTTON,
         arrowButtonCreate(root, 0, 0, ARROW_UP)},
        {&SMALL_ARROW_BUTTON_KIND, "small arrow button", ROLE_PUSH_BUTTON,
         smallArrowButtonCreate(root, 0, 0, ARROW_UP)},
        {&SCROLL_TRACK_KIND, "scroll track", ROLE_SCROLL_BAR,
         scrollTrackCreate(root, 0, 0, 100, 1, 10, 1, 2, 1)},
        {&SCROLL_BAR_KIND, "scroll bar", ROLE_SCROLL_BAR,
         scrollBarCreate(root, 0, 0, 100, 1, 10, 1, 2, 1)},
        {&LIST_VIEW_KIND, "list view", ROLE_LIST, listViewCreate(root, 0, 0, 10, 4)},
        {&SCROLLED_LIST_KIND, "scrolled list", ROLE_LIST, scrolledListCreate(root, 0, 0, 10, 4)},
        {&EDIT_VIEW_KIND, "edit view", ROLE_TEXT, editViewCreate(root, 0, 0, 10, 4, CURSOR_BAR)},
        {&TEXT_FIELD_KIND, "text field", ROLE_TEXT,
         textFieldCreate(root, 0, 0, 8, "abc", FILTER_ANY, 1, 0)},
        {&PUSH_BUTTON_KIND, "push button", ROLE_PUSH_BUTTON, pushButtonCreate(root, 0, 0, 0, "OK")},
        {&CHECK_BOX_KIND, "check box", ROLE_CHECK_BOX, checkBoxCreate(root, 0, 0, "Sound", 0)},
        {&RADIO_GROUP_KIND, "radio group", ROLE_RADIO_GROUP,
         radioGroupCreate(root, 0, 0, {"a", "b"}, 1)},
        {&LABEL_KIND, "label", ROLE_LABEL, labelCreate(root, 0, 0, 0, "Name", LABEL_LEFT, 0)},
        {&GROUP_BOX_KIND, "group box", ROLE_GROUP, groupBoxCreate(root, 0, 0, 100, 50, "Group")},
        {&SEPARATOR_KIND, "separator", ROLE_SEPARATOR,
         separatorCreate(root, 0, 0, 50, SEPARATOR_ACROSS)},
        {&SLIDER_KIND, "slider", ROLE_SLIDER, sliderCreate(root, 10, 10, 100, 0, 10, 5, 1, 0)},
        {&PROGRESS_BAR_KIND, "progress bar", ROLE_PROGRESS_BAR,
         progressBarCreate(root, 0, 0, 100, 10, 5, 1)},
        {&SPIN_BOX_KIND, "spin box", ROLE_SPIN_BUTTON, spinBoxCreate(root, 0, 0, 4, 0, 10, 5)},
        {&SWITCH_KIND, "switch", ROLE_TOGGLE_BUTTON, switchCreate(root, 0, 0, "Wi-Fi", 0)},
        {&TABLE_VIEW_KIND, "table view", ROLE_TABLE,
         tableViewCreate(root, 0, 0, 200, 100, nullptr, nullptr)},
        {&TREE_VIEW_KIND, "tree view", ROLE_TREE,
         treeViewCreate(root, 0, 0, 100, 100, nullptr, nullptr, nullptr)},
        {&TAB_VIEW_KIND, "tab view", ROLE_TAB_LIST, tabViewCreate(root, 0, 0, 200, 100)},
        {&DROP_DOWN_KIND, "drop-down list", ROLE_COMBO_BOX,
         dropDownCreate(root, 0, 0, 8, 4, {"a", "b"}, 0, 0, FILTER_ANY)},
        {&CONTEXT_MENU_KIND, "context menu", ROLE_MENU, contextMenuCreate(root, nullptr)},
        {&TOOLTIP_KIND, "tooltip", ROLE_TOOLTIP, tooltipCreate(root, nullptr, "Tip", 0.5)},
        {&IMAGE_VIEW_KIND, "image view", ROLE_IMAGE,
         imageViewCreate(root, 0, 0, 50, 40, nullptr, 0)},
        {&ICON_BUTTON_KIND, "icon button", ROLE_PUSH_BUTTON,
         iconButtonCreate(root, 0, 0, nullptr, 0, "")},
        {&TOOL_BAR_KIND, "tool bar", ROLE_TOOL_BAR, toolBarCreate(root, 0, 0, 100)},
        {&SWATCH_KIND, "swatch", ROLE_PUSH_BUTTON, swatchCreate(root, 0, 0, 20, 0xFF0000)},
        {&DIAL_KIND, "dial", ROLE_SLIDER, dialCreate(root)},
    };
    // Compares each gadget with its own row first and then with the other rows, so a constructor
    // that names the wrong record fails twice: it is not the kind it should be, and it is a kind
    // it should not be.
    for (const Case& c : cases) {
        // Adds the row's name to any failure reported in this pass. Without it a failure would
        // give only the line in the loop, which is the same for all the rows.
        SCOPED_TRACE(c.name);
        // An ASSERT and not an EXPECT, because the lines after it read c.gadget->kind. A null
        // gadget ends the whole test here, so the rows after it are not looked at; it also means
        // that the code after the loop can use the table's gadgets without checking them again.
        ASSERT_NE(c.gadget, nullptr);
        EXPECT_TRUE(gadgetIsKind(c.gadget, c.kind));
        // Compares the characters and not the pointers, since the literal in the table and the one
        // in the record need not be the same object.
        EXPECT_STREQ(c.gadget->kind->name, c.name);
        // Looks at the table's own value, not the gadget's. Together with the next check it rules
        // out a record without a role: if only the next one were there, a row and a record that
        // both said ROLE_NONE would agree and pass.
        EXPECT_NE(c.role, ROLE_NONE) << "a kind without a role is hidden from screen readers";
        // The text after the check names the role that was found, so a failure shows more than two
        // bare numbers.
        EXPECT_EQ(c.gadget->kind->role, c.role) << accessibleRoleName(c.gadget->kind->role);
        // Asks for the role again by the route that describes a gadget for accessibility. A record
        // with the right role is not enough if the description built from the gadget says
        // something else.
        EXPECT_EQ(accessibleDescribeGadget(c.gadget).role, c.role);
        // GADGET_KIND has no row in the table, so the inner loop does not cover it. The check also
        // settles that kinds are not a family tree: a push button is a push button and does not
        // count as a plain gadget as well.
        EXPECT_FALSE(gadgetIsKind(c.gadget, &GADGET_KIND));
        // Tries the gadget against the other rows' kinds. As the outer loop visits each row too, a
        // pair is checked both ways: the scroll bar is not a scroll track, and the scroll track is
        // not a scroll bar. With 29 rows that makes 29 × 28 = 812 checks.
        for (const Case& other : cases) {
            // Skips the gadget's own row, where the answer must be true and has been checked
            // above.
            if (other.kind != c.kind) {
                // The outer trace tells which gadget failed; the name added here tells which
                // foreign kind it was taken for.
                EXPECT_FALSE(gadgetIsKind(c.gadget, other.kind)) << other.name;
            }
        }
    }
    // the parts of the composites are of their own kinds
    const Gadget* bar = cases[3].gadget;
    // The bar comes from cases[3], the fourth row counting from zero. A row put in before it would
    // move another gadget into that place, and the child indexes below would then be used on a
    // gadget that is not a scroll bar. The part is a real scroll track, so it can go to the
    // scrollTrack functions, while the second test shows that the bar itself can't.
    EXPECT_TRUE(gadgetIsKind(bar->children[SCROLL_BAR_TRACK], &SCROLL_TRACK_KIND));
    // The end arrows of a scroll bar are of the full-size kind, unlike those of the spin box
    // below. The two arrow kinds are separate, so a part built with the other constructor would
    // fail here.
    EXPECT_TRUE(gadgetIsKind(bar->children[SCROLL_BAR_FIRST_ARROW], &ARROW_BUTTON_KIND));
    const Gadget* spin = cases[16].gadget;
    // The spin box is cases[16], the seventeenth row, and depends on its place in the table just
    // as the scroll bar does: one row added anywhere above it would make cases[16] the progress
    // bar. Its field is an ordinary text field, so the textField functions take the child and not
    // the spin box around it.
    EXPECT_TRUE(gadgetIsKind(spin->children[SPIN_BOX_FIELD], &TEXT_FIELD_KIND));
    // The up arrow is made of the small kind, so arrowButtonDraw would refuse it in a debug build,
    // as the last mix-up of the second test shows for a small arrow button.
    EXPECT_TRUE(gadgetIsKind(spin->children[SPIN_BOX_UP], &SMALL_ARROW_BUTTON_KIND));

    // No record is given here, which must not leave the gadget without a kind: it gets
    // GADGET_KIND. That matters to code such as the checks above, which read kind->name and
    // kind->role without asking whether kind is null.
    Gadget* plain = gadgetNew(root, 0, 0, 1, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(gadgetIsKind(plain, &GADGET_KIND));
    EXPECT_STREQ(plain->kind->name, "gadget");
    // This gadget was made by the test and not passed to gadgetRegister, so the test frees it
    // itself. It has to come last, as the checks above still read through the pointer.
    gadgetFree(plain);
}

// Each row hands one kind's function a gadget of another kind: every public function of every
// kind that takes its kind's gadget, each handed the dial, and a few mix-ups a program could
// really make, each handed a toolkit gadget of the wrong kind.
TEST_F(WidgetTest, AKindsFunctionStopsOnAnotherKind) {
#ifdef NDEBUG
    // GTEST_SKIP returns from the test and reports it as skipped, so a build with NDEBUG does not
    // look as if the checks had passed. The tables below are left out of such a build altogether.
    // This file and the toolkit's checks must agree on NDEBUG: with the checks compiled away but
    // this branch not taken, the calls would not stop with the expected message.
    GTEST_SKIP() << "the kind checks are compiled away with NDEBUG";
#else
    // In the fast style, where the platform can fork, the child runs the one statement straight
    // away. The threadsafe style starts the test program again for each death check and runs this
    // test from its beginning to reach it, which adds up over a table this long. GoogleTest puts
    // its flags back after each test, so the setting does not reach the others.
    GTEST_FLAG_SET(death_test_style, "fast");
    using Call = std::function<void(Gadget * other)>;
    // A row pairs a call with the words it must stop with. The calls differ in arguments and
    // return types, so each is wrapped in a lambda that takes only the gadget and drops any
    // result; that lets all of them fit Call. A new public function that takes its kind's gadget
    // needs a row here.
    struct Case {
        // Goes into the expected message as well as the trace, so it must be spelled exactly like
        // the function in the lambda beside it. It also pins where the check is made: if
        // scrolledListSelect first passed the gadget to some other checked function, the message
        // would name that one and the row would fail.
        const char* call;
        // Runs in the child process, and the arguments besides the gadget are just plausible
        // values, since the call should stop at the kind check before they count.
        Call run;
        // Written with its article, because the message has one: "a slider" but "an edit view".
        // The name in the kind's record has none.
        const char* kind;  // the kind the function expects, as the message names it
    } cases[] = {
        {"arrowButtonDraw", [](Gadget* g) { arrowButtonDraw(g); }, "an arrow button"},
        {"smallArrowButtonDraw", [](Gadget* g) { smallArrowButtonDraw(g); },
         "a small arrow button"},
        {"arrowButtonEvent", [](Gadget* g) { arrowButtonEvent(g, EVENT_PRESS); },
         "an arrow button"},

        {"scrollTrackGetValue", [](Gadget* g) { scrollTrackGetValue(g); }, "a scroll track"},
        {"scrollTrackSetValue", [](Gadget* g) { scrollTrackSetValue(g, 1); }, "a scroll track"},
        {"scrollTrackSetRange", [](Gadget* g) { scrollTrackSetRange(g, 1, 9, 2); },
         "a scroll track"},
        {"scrollTrackMoveThumb", [](Gadget* g) { scrollTrackMoveThumb(g, 3); }, "a scroll track"},
        {"scrollTrackGetLastVisible", [](Gadget* g) { scrollTrackGetLastVisible(g); },
         "a scroll track"},
        {"scrollTrackDraw", [](Gadget* g) { scrollTrackDraw(g); }, "a scroll track"},
        {"scrollTrackEvent", [](Gadget* g) { scrollTrackEvent(g, EVENT_PRESS); }, "a scroll track"},

        {"scrollBarGetValue", [](Gadget* g) { scrollBarGetValue(g); }, "a scroll bar"},
        {"scrollBarSetValue", [](Gadget* g) { scrollBarSetValue(g, 1); }, "a scroll bar"},
        {"scrollBarSetRange", [](Gadget* g) { scrollBarSetRange(g, 1, 9); }, "a scroll bar"},
        {"scrollBarSetRangeAndValue", [](Gadget* g) { scrollBarSetRangeAndValue(g, 1, 9, 2); },
         "a scroll bar"},
        {"scrollBarEvent", [](Gadget* g) { scrollBarEvent(g, EVENT_PRESS); }, "a scroll bar"},
        {"scrollBarTurnWheel", [](Gadget* g) { scrollBarTurnWheel(g); }, "a scroll bar"},

        {"listViewGetSelection", [](Gadget* g) { listViewGetSelection(g); }, "a list view"},
        {"listViewSetSelection", [](Gadget* g) { listViewSetSelection(g, 1); }, "a list view"},
        {"listViewGetTopLine", [](Gadget* g) { listViewGetTopLine(g); }, "a list view"},
        {"listViewSetTopLine", [](Gadget* g) { listViewSetTopLine(g, 2); }, "a list view"},
        {"listViewGetRows", [](Gadget* g) { listViewGetRows(g); }, "a list view"},
        {"listViewScrollLines", [](Gadget* g) { listViewScrollLines(g, 2); }, "a list view"},
        {"listViewDraw", [](Gadget* g) { listViewDraw(g); }, "a list view"},
        {"listViewEvent", [](Gadget* g) { listViewEvent(g, EVENT_PRESS); }, "a list view"},
        {"listViewInsertEntry", [](Gadget* g) { listViewInsertEntry(g, 1, "a"); }, "a list view"},
        {"listViewSetEntry", [](Gadget* g) { listViewSetEntry(g, 1, "a"); }, "a list view"},
        {"listViewRemoveEntry", [](Gadget* g) { listViewRemoveEntry(g, 1); }, "a list view"},
        {"listViewSetEntries", [](Gadget* g) { listViewSetEntries(g, {"a"}); }, "a list view"},

        {"scrolledListGetSelection", [](Gadget* g) { scrolledListGetSelection(g); },
         "a scrolled list"},
        {"scrolledListSelect", [](Gadget* g) { scrolledListSelect(g, 1); }, "a scrolled list"},
        {"scrolledListSync", [](Gadget* g) { scrolledListSync(g); }, "a scrolled list"},
        {"scrolledListDraw", [](Gadget* g) { scrolledListDraw(g); }, "a scrolled list"},
        {"scrolledListEvent", [](Gadget* g) { scrolledListEvent(g, EVENT_PRESS); },
         "a scrolled list"},
        {"scrolledListKey", [](Gadget* g) { scrolledListKey(g); }, "a scrolled list"},
        {"scrolledListChange", [](Gadget* g) { scrolledListChange(g); }, "a scrolled list"},
        {"scrolledListInsertEntry", [](Gadget* g) { scrolledListInsertEntry(g, 1, "a"); },
         "a scrolled list"},
        {"scrolledListSetEntry", [](Gadget* g) { scrolledListSetEntry(g, 1, "a"); },
         "a scrolled list"},
        {"scrolledListRemoveEntry", [](Gadget* g) { scrolledListRemoveEntry(g, 1); },
         "a scrolled list"},
        {"scrolledListSetEntries", [](Gadget* g) { scrolledListSetEntries(g, {"a"}); },
         "a scrolled list"},
        {"scrolledListSetKeepPlace", [](Gadget* g) { scrolledListSetKeepPlace(g, 1); },
         "a scrolled list"},

        {"editViewSetLeftColumn", [](Gadget* g) { editViewSetLeftColumn(g, 2); }, "an edit view"},
        {"editViewSetTopLine", [](Gadget* g) { editViewSetTopLine(g, 2); }, "an edit view"},
        {"editViewShowCursorColumn", [](Gadget* g) { editViewShowCursorColumn(g); },
         "an edit view"},
        {"editViewShowCursorLine", [](Gadget* g) { editViewShowCursorLine(g); }, "an edit view"},
        {"editViewScrollToCursor", [](Gadget* g) { editViewScrollToCursor(g); }, "an edit view"},
        {"editViewScrollLines", [](Gadget* g) { editViewScrollLines(g, 1); }, "an edit view"},
        {"editViewDraw", [](Gadget* g) { editViewDraw(g); }, "an edit view"},
        {"editViewEvent", [](Gadget* g) { editViewEvent(g, EVENT_PRESS); }, "an edit view"},
        {"editViewHasSelection", [](Gadget* g) { editViewHasSelection(g); }, "an edit view"},
        {"editViewSelectedText", [](Gadget* g) { editViewSelectedText(g); }, "an edit view"},
        {"editViewSelectAll", [](Gadget* g) { editViewSelectAll(g); }, "an edit view"},
        {"editViewSelectNone", [](Gadget* g) { editViewSelectNone(g); }, "an edit view"},
        {"editViewBeginSelection", [](Gadget* g) { editViewBeginSelection(g); }, "an edit view"},
        {"editViewPointAt", [](Gadget* g) { editViewPointAt(g, 0, 0, 0); }, "an edit view"},
        {"editViewSetDragging", [](Gadget* g) { editViewSetDragging(g, 1); }, "an edit view"},
        {"editViewDragTo", [](Gadget* g) { editViewDragTo(g, 0, 0); }, "an edit view"},
        {"editViewKey", [](Gadget* g) { editViewKey(g, g->context, 0, nullptr, nullptr); },
         "an edit view"},
        {"editViewCopy", [](Gadget* g) { editViewCopy(g); }, "an edit view"},
        {"editViewCut", [](Gadget* g) { editViewCut(g); }, "an edit view"},
        {"editViewPaste", [](Gadget* g) { editViewPaste(g); }, "an edit view"},
        {"editViewUndo", [](Gadget* g) { editViewUndo(g); }, "an edit view"},
        {"editViewRevision", [](Gadget* g) { editViewRevision(g); }, "an edit view"},
        {"editViewForgetEdits", [](Gadget* g) { editViewForgetEdits(g); }, "an edit view"},

        {"textFieldGetText", [](Gadget* g) { textFieldGetText(g); }, "a text field"},
        {"textFieldSetText", [](Gadget* g) { textFieldSetText(g, "x"); }, "a text field"},
        {"textFieldSetTabReports", [](Gadget* g) { textFieldSetTabReports(g, 1); }, "a text field"},
        {"textFieldDraw", [](Gadget* g) { textFieldDraw(g); }, "a text field"},
        {"textFieldEvent", [](Gadget* g) { textFieldEvent(g, EVENT_PRESS); }, "a text field"},
        {"textFieldPlaceCursor", [](Gadget* g) { textFieldPlaceCursor(g); }, "a text field"},
        {"textFieldSync", [](Gadget* g) { textFieldSync(g); }, "a text field"},
        {"textFieldShowCursor", [](Gadget* g) { textFieldShowCursor(g, 1); }, "a text field"},

        {"pushButtonSetDefault", [](Gadget* g) { pushButtonSetDefault(g, 1); }, "a push button"},
        {"pushButtonDraw", [](Gadget* g) { pushButtonDraw(g); }, "a push button"},
        {"pushButtonEvent", [](Gadget* g) { pushButtonEvent(g, EVENT_PRESS); }, "a push button"},

        {"checkBoxGetValue", [](Gadget* g) { checkBoxGetValue(g); }, "a check box"},
        {"checkBoxSetValue", [](Gadget* g) { checkBoxSetValue(g, 1); }, "a check box"},
        {"checkBoxDraw", [](Gadget* g) { checkBoxDraw(g); }, "a check box"},
        {"checkBoxEvent", [](Gadget* g) { checkBoxEvent(g, EVENT_PRESS); }, "a check box"},

        {"radioGroupGetValue", [](Gadget* g) { radioGroupGetValue(g); }, "a radio group"},
        {"radioGroupSetValue", [](Gadget* g) { radioGroupSetValue(g, 1); }, "a radio group"},
        {"radioGroupOptionAt", [](Gadget* g) { radioGroupOptionAt(g, 5); }, "a radio group"},
        {"radioGroupDraw", [](Gadget* g) { radioGroupDraw(g); }, "a radio group"},
        {"radioGroupEvent", [](Gadget* g) { radioGroupEvent(g, EVENT_PRESS); }, "a radio group"},

        {"labelDraw", [](Gadget* g) { labelDraw(g); }, "a label"},
        {"labelEvent", [](Gadget* g) { labelEvent(g, EVENT_PRESS); }, "a label"},
        {"groupBoxDraw", [](Gadget* g) { groupBoxDraw(g); }, "a group box"},
        {"groupBoxEvent", [](Gadget* g) { groupBoxEvent(g, EVENT_PRESS); }, "a group box"},
        {"separatorDraw", [](Gadget* g) { separatorDraw(g); }, "a separator"},
        {"separatorEvent", [](Gadget* g) { separatorEvent(g, EVENT_PRESS); }, "a separator"},

        {"sliderGetValue", [](Gadget* g) { sliderGetValue(g); }, "a slider"},
        {"sliderSetValue", [](Gadget* g) { sliderSetValue(g, 3); }, "a slider"},
        {"sliderSetRange", [](Gadget* g) { sliderSetRange(g, 0, 1); }, "a slider"},
        {"sliderDraw", [](Gadget* g) { sliderDraw(g); }, "a slider"},
        {"sliderEvent", [](Gadget* g) { sliderEvent(g, EVENT_PRESS); }, "a slider"},

        {"progressBarGetValue", [](Gadget* g) { progressBarGetValue(g); }, "a progress bar"},
        {"progressBarSetValue", [](Gadget* g) { progressBarSetValue(g, 1); }, "a progress bar"},
        {"progressBarSetMaximum", [](Gadget* g) { progressBarSetMaximum(g, 9); }, "a progress bar"},
        {"progressBarFilledWidth", [](Gadget* g) { progressBarFilledWidth(g); }, "a progress bar"},
        {"progressBarDraw", [](Gadget* g) { progressBarDraw(g); }, "a progress bar"},
        {"progressBarEvent", [](Gadget* g) { progressBarEvent(g, EVENT_PRESS); }, "a progress bar"},

        {"spinBoxGetValue", [](Gadget* g) { spinBoxGetValue(g); }, "a spin box"},
        {"spinBoxSetValue", [](Gadget* g) { spinBoxSetValue(g, 1); }, "a spin box"},
        {"spinBoxSetRange", [](Gadget* g) { spinBoxSetRange(g, 0, 9); }, "a spin box"},
        {"spinBoxDraw", [](Gadget* g) { spinBoxDraw(g); }, "a spin box"},
        {"spinBoxEvent", [](Gadget* g) { spinBoxEvent(g, EVENT_PRESS); }, "a spin box"},
        {"spinBoxChange", [](Gadget* g) { spinBoxChange(g); }, "a spin box"},

        {"switchGetValue", [](Gadget* g) { switchGetValue(g); }, "a switch"},
        {"switchSetValue", [](Gadget* g) { switchSetValue(g, 1); }, "a switch"},
        {"switchDraw", [](Gadget* g) { switchDraw(g); }, "a switch"},
        {"switchEvent", [](Gadget* g) { switchEvent(g, EVENT_PRESS); }, "a switch"},

        {"tableViewAddColumn", [](Gadget* g) { tableViewAddColumn(g, "x", 10, 0); },
         "a table view"},
        {"tableViewColumnCount", [](Gadget* g) { tableViewColumnCount(g); }, "a table view"},
        {"tableViewGetColumnWidth", [](Gadget* g) { tableViewGetColumnWidth(g, 0); },
         "a table view"},
        {"tableViewSetColumnWidth", [](Gadget* g) { tableViewSetColumnWidth(g, 0, 10); },
         "a table view"},
        {"tableViewColumnAt", [](Gadget* g) { tableViewColumnAt(g, 5); }, "a table view"},
        {"tableViewSetRowCount", [](Gadget* g) { tableViewSetRowCount(g, 5); }, "a table view"},
        {"tableViewGetRowCount", [](Gadget* g) { tableViewGetRowCount(g); }, "a table view"},
        {"tableViewRowAt", [](Gadget* g) { tableViewRowAt(g, 5); }, "a table view"},
        {"tableViewRowsInView", [](Gadget* g) { tableViewRowsInView(g); }, "a table view"},
        {"tableViewGetTopRow", [](Gadget* g) { tableViewGetTopRow(g); }, "a table view"},
        {"tableViewSetTopRow", [](Gadget* g) { tableViewSetTopRow(g, 1); }, "a table view"},
        {"tableViewShowRow", [](Gadget* g) { tableViewShowRow(g, 1); }, "a table view"},
        {"tableViewGetSelection", [](Gadget* g) { tableViewGetSelection(g); }, "a table view"},
        {"tableViewIsSelected", [](Gadget* g) { tableViewIsSelected(g, 1); }, "a table view"},
        {"tableViewSelectedCount", [](Gadget* g) { tableViewSelectedCount(g); }, "a table view"},
        {"tableViewNextSelected", [](Gadget* g) { tableViewNextSelected(g, 0); }, "a table view"},
        {"tableViewSelect", [](Gadget* g) { tableViewSelect(g, 1); }, "a table view"},
        {"tableViewSelectRange", [](Gadget* g) { tableViewSelectRange(g, 1, 2, 0); },
         "a table view"},
        {"tableViewSetMultiple", [](Gadget* g) { tableViewSetMultiple(g, 0); }, "a table view"},
        {"tableViewSetSort", [](Gadget* g) { tableViewSetSort(g, 0, TABLE_SORT_ASCENDING); },
         "a table view"},
        {"tableViewGetSortColumn", [](Gadget* g) { tableViewGetSortColumn(g); }, "a table view"},
        {"tableViewGetSortDirection", [](Gadget* g) { tableViewGetSortDirection(g); },
         "a table view"},
        {"tableViewGetChange", [](Gadget* g) { tableViewGetChange(g); }, "a table view"},
        {"tableViewGetChangedColumn", [](Gadget* g) { tableViewGetChangedColumn(g); },
         "a table view"},
        {"tableViewDraw", [](Gadget* g) { tableViewDraw(g); }, "a table view"},
        {"tableViewEvent", [](Gadget* g) { tableViewEvent(g, EVENT_PRESS); }, "a table view"},

        {"treeViewRowCount", [](Gadget* g) { treeViewRowCount(g); }, "a tree view"},
        {"treeViewRowNode", [](Gadget* g) { treeViewRowNode(g, 0); }, "a tree view"},
        {"treeViewRowDepth", [](Gadget* g) { treeViewRowDepth(g, 0); }, "a tree view"},
        {"treeViewRowHasChildren", [](Gadget* g) { treeViewRowHasChildren(g, 0); }, "a tree view"},
        {"treeViewRowIsOpen", [](Gadget* g) { treeViewRowIsOpen(g, 0); }, "a tree view"},
        {"treeViewParentRow", [](Gadget* g) { treeViewParentRow(g, 0); }, "a tree view"},
        {"treeViewFindRow", [](Gadget* g) { treeViewFindRow(g, 5); }, "a tree view"},
        {"treeViewRowAt", [](Gadget* g) { treeViewRowAt(g, 5); }, "a tree view"},
        {"treeViewRowsInView", [](Gadget* g) { treeViewRowsInView(g); }, "a tree view"},
        {"treeViewGetTopRow", [](Gadget* g) { treeViewGetTopRow(g); }, "a tree view"},
        {"treeViewSetTopRow", [](Gadget* g) { treeViewSetTopRow(g, 1); }, "a tree view"},
        {"treeViewOpen", [](Gadget* g) { treeViewOpen(g, 0); }, "a tree view"},
        {"treeViewClose", [](Gadget* g) { treeViewClose(g, 0); }, "a tree view"},
        {"treeViewReload", [](Gadget* g) { treeViewReload(g, 0); }, "a tree view"},
        {"treeViewGetSelection", [](Gadget* g) { treeViewGetSelection(g); }, "a tree view"},
        {"treeViewSelect", [](Gadget* g) { treeViewSelect(g, 0); }, "a tree view"},
        {"treeViewGetChange", [](Gadget* g) { treeViewGetChange(g); }, "a tree view"},
        {"treeViewGetChangedNode", [](Gadget* g) { treeViewGetChangedNode(g); }, "a tree view"},
        {"treeViewDraw", [](Gadget* g) { treeViewDraw(g); }, "a tree view"},
        {"treeViewEvent", [](Gadget* g) { treeViewEvent(g, EVENT_PRESS); }, "a tree view"},

        {"tabViewAddPage", [](Gadget* g) { tabViewAddPage(g, "x"); }, "a tab view"},
        {"tabViewPageCount", [](Gadget* g) { tabViewPageCount(g); }, "a tab view"},
        {"tabViewGetPage", [](Gadget* g) { tabViewGetPage(g, 0); }, "a tab view"},
        {"tabViewGetCaption", [](Gadget* g) { tabViewGetCaption(g, 0); }, "a tab view"},
        {"tabViewPageBox", [](Gadget* g) { tabViewPageBox(g); }, "a tab view"},
        {"tabViewTabAt", [](Gadget* g) { tabViewTabAt(g, 5, 5); }, "a tab view"},
        {"tabViewGetChosen", [](Gadget* g) { tabViewGetChosen(g); }, "a tab view"},
        {"tabViewChoose", [](Gadget* g) { tabViewChoose(g, 0); }, "a tab view"},
        {"tabViewGetChange", [](Gadget* g) { tabViewGetChange(g); }, "a tab view"},
        {"tabViewGetChangedGadget", [](Gadget* g) { tabViewGetChangedGadget(g); }, "a tab view"},
        {"tabViewDraw", [](Gadget* g) { tabViewDraw(g); }, "a tab view"},
        {"tabViewEvent", [](Gadget* g) { tabViewEvent(g, EVENT_PRESS); }, "a tab view"},

        {"dropDownEntryCount", [](Gadget* g) { dropDownEntryCount(g); }, "a drop-down list"},
        {"dropDownGetEntry", [](Gadget* g) { dropDownGetEntry(g, 0); }, "a drop-down list"},
        {"dropDownInsertEntry", [](Gadget* g) { dropDownInsertEntry(g, 0, "x"); },
         "a drop-down list"},
        {"dropDownSetEntry", [](Gadget* g) { dropDownSetEntry(g, 0, "x"); }, "a drop-down list"},
        {"dropDownRemoveEntry", [](Gadget* g) { dropDownRemoveEntry(g, 0); }, "a drop-down list"},
        {"dropDownSetEntries", [](Gadget* g) { dropDownSetEntries(g, {"x"}); }, "a drop-down list"},
        {"dropDownGetChosen", [](Gadget* g) { dropDownGetChosen(g); }, "a drop-down list"},
        {"dropDownChoose", [](Gadget* g) { dropDownChoose(g, 0); }, "a drop-down list"},
        {"dropDownGetText", [](Gadget* g) { dropDownGetText(g); }, "a drop-down list"},
        {"dropDownIsOpen", [](Gadget* g) { dropDownIsOpen(g); }, "a drop-down list"},
        {"dropDownGetChange", [](Gadget* g) { dropDownGetChange(g); }, "a drop-down list"},
        {"dropDownDraw", [](Gadget* g) { dropDownDraw(g); }, "a drop-down list"},
        {"dropDownEvent", [](Gadget* g) { dropDownEvent(g, EVENT_PRESS); }, "a drop-down list"},

        {"contextMenuSetOnOpen", [](Gadget* g) { contextMenuSetOnOpen(g, nullptr, nullptr); },
         "a context menu"},
        {"contextMenuAddEntry", [](Gadget* g) { contextMenuAddEntry(g, "Copy", 1); },
         "a context menu"},
        {"contextMenuAddSeparator", [](Gadget* g) { contextMenuAddSeparator(g); },
         "a context menu"},
        {"contextMenuSetShortcut", [](Gadget* g) { contextMenuSetShortcut(g, 0, 0, 'C'); },
         "a context menu"},
        {"contextMenuEnableEntry", [](Gadget* g) { contextMenuEnableEntry(g, 0, 0); },
         "a context menu"},
        {"contextMenuEntryCount", [](Gadget* g) { contextMenuEntryCount(g); }, "a context menu"},
        {"contextMenuGetCaption", [](Gadget* g) { contextMenuGetCaption(g, 0); }, "a context menu"},
        {"contextMenuOpen", [](Gadget* g) { contextMenuOpen(g, 0, 0); }, "a context menu"},
        {"contextMenuClose", [](Gadget* g) { contextMenuClose(g); }, "a context menu"},
        {"contextMenuIsOpen", [](Gadget* g) { contextMenuIsOpen(g); }, "a context menu"},
        {"contextMenuGetChosen", [](Gadget* g) { contextMenuGetChosen(g); }, "a context menu"},
        {"contextMenuGetValue", [](Gadget* g) { contextMenuGetValue(g); }, "a context menu"},
        {"contextMenuDraw", [](Gadget* g) { contextMenuDraw(g); }, "a context menu"},
        {"contextMenuEvent", [](Gadget* g) { contextMenuEvent(g, EVENT_PRESS); }, "a context menu"},

        {"tooltipSetTextFor", [](Gadget* g) { tooltipSetTextFor(g, nullptr, nullptr); },
         "a tooltip"},
        {"tooltipIsShown", [](Gadget* g) { tooltipIsShown(g); }, "a tooltip"},
        {"tooltipDraw", [](Gadget* g) { tooltipDraw(g); }, "a tooltip"},
        {"tooltipEvent", [](Gadget* g) { tooltipEvent(g, EVENT_TIMER); }, "a tooltip"},

        {"imageViewSetPicture", [](Gadget* g) { imageViewSetPicture(g, nullptr); },
         "an image view"},
        {"imageViewSetMode", [](Gadget* g) { imageViewSetMode(g, 1); }, "an image view"},
        {"imageViewGetMode", [](Gadget* g) { imageViewGetMode(g); }, "an image view"},
        {"imageViewScrollTo", [](Gadget* g) { imageViewScrollTo(g, 1, 1); }, "an image view"},
        {"imageViewLeft", [](Gadget* g) { imageViewLeft(g); }, "an image view"},
        {"imageViewTop", [](Gadget* g) { imageViewTop(g); }, "an image view"},
        {"imageViewDraw", [](Gadget* g) { imageViewDraw(g); }, "an image view"},
        {"imageViewEvent", [](Gadget* g) { imageViewEvent(g, EVENT_PRESS); }, "an image view"},

        {"iconButtonGetValue", [](Gadget* g) { iconButtonGetValue(g); }, "an icon button"},
        {"iconButtonSetValue", [](Gadget* g) { iconButtonSetValue(g, 1); }, "an icon button"},
        {"iconButtonTip", [](Gadget* g) { iconButtonTip(g); }, "an icon button"},
        {"iconButtonDraw", [](Gadget* g) { iconButtonDraw(g); }, "an icon button"},
        {"iconButtonEvent", [](Gadget* g) { iconButtonEvent(g, EVENT_PRESS); }, "an icon button"},
        {"toolBarAddButton", [](Gadget* g) { toolBarAddButton(g, nullptr, 0, ""); }, "a tool bar"},
        {"toolBarAddSeparator", [](Gadget* g) { toolBarAddSeparator(g); }, "a tool bar"},
        {"toolBarClicked", [](Gadget* g) { toolBarClicked(g); }, "a tool bar"},
        {"toolBarButton", [](Gadget* g) { toolBarButton(g, 1); }, "a tool bar"},
        {"toolBarDraw", [](Gadget* g) { toolBarDraw(g); }, "a tool bar"},
        {"toolBarEvent", [](Gadget* g) { toolBarEvent(g, EVENT_PRESS); }, "a tool bar"},

        {"swatchGetColour", [](Gadget* g) { swatchGetColour(g); }, "a swatch"},
        {"swatchSetColour", [](Gadget* g) { swatchSetColour(g, 0xFF); }, "a swatch"},
        {"swatchDraw", [](Gadget* g) { swatchDraw(g); }, "a swatch"},
        {"swatchEvent", [](Gadget* g) { swatchEvent(g, EVENT_PRESS); }, "a swatch"},
    };
    // One dial serves all the rows. Each call happens in a child process, so whatever it does to
    // the dial there leaves this one as it was. It has to be a real gadget: the editViewKey row
    // reads g->context for an argument before the function is even entered.
    Gadget* dial = dialCreate(root);
    // With a null dial the calls might still die, but not with a message that names a dial, and
    // each row would fail for a reason that has nothing to do with its function. Stopping here
    // gives one clear failure instead.
    ASSERT_NE(dial, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Passes only if the child dies and its error output contains the pattern; a call that
        // returns normally fails, and so does a crash without the message. For the first row the
        // pattern is "bevel: arrowButtonDraw was given a dial, not an arrow button". It is used as
        // a regular expression, so names with special characters would need escaping; the hyphen
        // in "a drop-down list" is an ordinary character there. The leading std::string is needed
        // because two char pointers can't be joined with +.
        EXPECT_DEATH(c.run(dial),
                     std::string("bevel: ") + c.call + " was given a dial, not " + c.kind);
    }

    // mix-ups between the toolkit's own kinds: a composite for its part, one size for the other
    Gadget* field = textFieldCreate(root, 0, 0, 8, "abc", FILTER_ANY, 1, 0);
    // These gadgets are made before the table of mix-ups, since its rows copy the pointers when
    // they are built.
    Gadget* list = scrolledListCreate(root, 0, 100, 10, 4);
    Gadget* bar = scrollBarCreate(root, 200, 0, 100, 1, 10, 1, 2, 1);
    Gadget* small = smallArrowButtonCreate(root, 300, 0, ARROW_UP);
    // Checks all four together before a row can use them; a null one ends the test here, though
    // the failure does not say which it was.
    ASSERT_TRUE(field && list && bar && small);
    // Unlike the rows above, each of these brings its own gadget, because here the kind that was
    // given changes as well as the kind that was expected.
    struct MixUp {
        Call run;
        // Points to one of the gadgets made above, and a gadget may serve more than one row: the
        // text field is given both to sliderSetValue and to editViewSelectAll.
        Gadget* given;
        // The whole message is written out, as both kinds in it vary. That makes the close pairs
        // exact: "a small arrow button, not an arrow button" can't be met by a message with the
        // two kinds swapped.
        const char* message;
    } mixUps[] = {
        {[](Gadget* g) { sliderSetValue(g, 3); }, field,
         "bevel: sliderSetValue was given a text field, not a slider"},
        {[](Gadget* g) { editViewSelectAll(g); }, field,
         "bevel: editViewSelectAll was given a text field, not an edit view"},
        {[](Gadget* g) { listViewDraw(g); }, list,
         "bevel: listViewDraw was given a scrolled list, not a list view"},
        {[](Gadget* g) { scrollTrackGetValue(g); }, bar,
         "bevel: scrollTrackGetValue was given a scroll bar, not a scroll track"},
        {[](Gadget* g) { arrowButtonDraw(g); }, small,
         "bevel: arrowButtonDraw was given a small arrow button, not an arrow button"},
    };
    for (const MixUp& m : mixUps) {
        SCOPED_TRACE(m.message);
        // As with the dial, the call runs in a child process, so the gadgets here stay unharmed
        // for the rows that follow. The message serves both as the pattern to find in the child's
        // error output and, through the trace, as the name of the row.
        EXPECT_DEATH(m.run(m.given), m.message);
    }
#endif
}
