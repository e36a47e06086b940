// The accessible description: what each kind tells a screen reader, the gallery's whole tree
// as the program runs, the changes a session reports as the user works, the actions that run
// the same handlers as a click, and a session that changes nothing the user sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <bevel/bevel.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/accessible.h>
#include "gallery.h"
#include "kit/user.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// A node as one line: role, "name", states, and what it holds.
std::string line(const AccessibleNode& node) {
    std::string text = std::string(accessibleRoleName(node.role)) + " \"" + node.name + "\" " +
                       accessibleStateNames(node.states);
    for (uint32_t action = ACTION_PRESS; action <= ACTION_ACTIVATE; action <<= 1) {
        if (node.actions & action) text += std::string("+") + accessibleActionName(action) + " ";
    }
    if (node.hasValue) {
        text += std::to_string(node.value) + " of " + std::to_string(node.minimum) + ".." +
                std::to_string(node.maximum) + " ";
    }
    if (node.hasText) {
        text += "text \"" + node.text + "\" at " + std::to_string(node.cursor) + " ";
        if (node.selectionEnd > node.selectionStart) {
            text += "selected " + std::to_string(node.selectionStart) + ".." +
                    std::to_string(node.selectionEnd) + " ";
        }
    }
    text.pop_back();
    return text;
}

// The tree as lines, two spaces deeper for each level.
void outline(const AccessibleNode& node, int32_t depth, std::string* out) {
    *out += std::string(static_cast<size_t>(depth) * 2, ' ') + line(node) + "\n";
    for (const AccessibleNode& child : node.children) outline(child, depth + 1, out);
}

std::string outline(const AccessibleNode& node) {
    std::string out;
    outline(node, 0, &out);
    return out;
}

// Every box inside its parent's, for the nodes on the screen.
void expectBoxesNest(const AccessibleNode& node) {
    for (const AccessibleNode& child : node.children) {
        SCOPED_TRACE(line(child));
        if (child.width > 0 && child.height > 0) {
            EXPECT_GE(child.x, node.x);
            EXPECT_GE(child.y, node.y);
            EXPECT_LE(child.x + child.width, node.x + node.width);
            EXPECT_LE(child.y + child.height, node.y + node.height);
        }
        expectBoxesNest(child);
    }
}

class GalleryAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override { headlessUse(); }
    void TearDown() override { accessibleStop(); }

    // Runs the gallery to its end; its status and what it wrote.
    static ProgramRun run() {
        return runCapturing([] {
            try {
                return galleryRun(stdout);
            } catch (const HeadlessStall& stall) {
                ADD_FAILURE() << stall.what();
                return -1;
            }
        });
    }
    // At the user's next moment: runs what.
    void then(std::function<void()> what) { headlessAt(user.next(), std::move(what)); }

    ScriptedUser user;
};

}  // namespace

// The gallery's tree as a screen reader finds it once the window is up: every gadget in its
// group, named by its caption or by the label the program gave it, with its states and values.
TEST_F(GalleryAccessibleTest, TheTreeHoldsEveryGadgetWithItsRoleNameAndStates) {
    AccessibleNode tree;
    then([&] { tree = accessibleTree(); });
    user.close();
    EXPECT_EQ(run().status, 0);
    EXPECT_EQ(outline(tree),
              "window \"Bevel gallery\" enabled visible\n"
              "  menu bar \"\" enabled visible horizontal\n"
              "    menu \"File\" enabled visible\n"
              "      menu item \"About\" enabled +activate\n"
              "      menu item \"Quit\" enabled +activate\n"
              "    menu \"View\" enabled visible\n"
              "      menu item \"Disable the buttons\" enabled +activate\n"
              "      menu item \"Enable the buttons\" enabled +activate\n"
              "      menu item \"Standard look\" enabled +activate\n"
              "      menu item \"Dark look\" enabled +activate\n"
              "      menu item \"High contrast look\" enabled +activate\n"
              "  group \"Buttons\" enabled visible\n"
              "    push button \"OK\" enabled visible focusable default +press\n"
              "    push button \"Cancel\" enabled visible focusable +press\n"
              "    push button \"Ask...\" enabled visible focusable +press\n"
              "    push button \"Left\" enabled visible +press\n"
              "    push button \"Right\" enabled visible +press\n"
              "    push button \"Up\" enabled visible +press\n"
              "    push button \"Down\" enabled visible +press\n"
              "    label \"hold to repeat\" enabled visible\n"
              "  group \"Choices\" enabled visible\n"
              "    check box \"Sound\" enabled visible focusable checkable checked +toggle\n"
              "    check box \"Music\" enabled visible focusable checkable +toggle\n"
              "    separator \"\" enabled visible vertical\n"
              "    radio group \"Size\" enabled visible focusable\n"
              "      radio button \"Small\" enabled visible checkable +toggle\n"
              "      radio button \"Medium\" enabled visible checkable checked +toggle\n"
              "      radio button \"Large\" enabled visible checkable +toggle\n"
              "  group \"Values\" enabled visible\n"
              "    label \"Volume\" enabled visible\n"
              "    slider \"Volume\" enabled visible focusable horizontal 40 of 0..100\n"
              "    progress bar \"Level\" enabled visible horizontal 40 of 0..100\n"
              "    label \"Count\" enabled visible\n"
              "    spin button \"Count\" enabled visible focusable 7 of 0..99\n"
              "  group \"Lists\" enabled visible\n"
              "    list \"Fruits\" enabled visible focusable\n"
              "      list item \"Apple\" enabled visible selectable +activate\n"
              "      list item \"Banana\" enabled visible selectable +activate\n"
              "      list item \"Cherry\" enabled visible selectable +activate\n"
              "      list item \"Damson\" enabled visible selectable +activate\n"
              "      list item \"Elderberry\" enabled visible selectable +activate\n"
              "      list item \"Fig\" enabled visible selectable +activate\n"
              "      list item \"Grape\" enabled visible selectable +activate\n"
              "      list item \"Hazelnut\" enabled visible selectable +activate\n"
              "      list item \"Kiwi\" enabled visible selectable +activate\n"
              "      list item \"Lemon\" enabled visible selectable +activate\n"
              "      list item \"Mango\" enabled visible selectable +activate\n"
              "      list item \"Nectarine\" enabled visible selectable +activate\n"
              "      list item \"Orange\" enabled visible selectable +activate\n"
              "      list item \"Pear\" enabled visible selectable +activate\n"
              "      list item \"Quince\" enabled visible selectable +activate\n"
              "      list item \"Raspberry\" enabled visible selectable +activate\n"
              "      list item \"Strawberry\" enabled visible selectable +activate\n"
              "      list item \"Tangerine\" enabled selectable\n"  // below the last row
              "    list \"Colours\" enabled visible\n"
              "      list item \"Red\" enabled visible selectable +activate\n"
              "      list item \"Green\" enabled visible selectable +activate\n"
              "      list item \"Blue\" enabled visible selectable +activate\n"
              "      list item \"Cyan\" enabled visible selectable +activate\n"
              "      list item \"Magenta\" enabled visible selectable +activate\n"
              "      list item \"Yellow\" enabled visible selectable +activate\n"
              "    label \"Zoom\" enabled visible\n"
              "    scroll bar \"Zoom\" enabled visible horizontal 1 of 1..91\n"
              "    label \"Hue\" enabled visible\n"
              "    scroll bar \"Hue\" enabled visible horizontal 0 of 0..359\n"
              "  group \"Text\" enabled visible\n"
              "    label \"Name\" enabled visible\n"
              "    text \"Name\" enabled visible focusable editable text \"Bevel\" at 5\n"
              "    text \"Notes\" enabled visible focusable editable multi-line text \"Notes: an "
              "edit view.\nA press puts the cursor under the pointer;\nwith the focus, the keys "
              "edit the text.\" at 0\n"
              "    label \"Hello: Cze\u015b\u0107, \u041f\u0440\u0438\u0432\u0435\u0442, "
              "\u0393\u03b5\u03b9\u03ac, \u4f60\u597d, \uc548\ub155\" enabled visible\n"
              "    text \"Cities\" enabled visible focusable editable text \"\u0141\u00f3d\u017a "
              "\u041c\u043e\u0441\u043a\u0432\u0430 \u0391\u03b8\u03ae\u03bd\u03b1 "
              "\u6771\u4eac \uc11c\uc6b8\" at 13\n"
              "  separator \"\" enabled visible horizontal\n"
              "  label \"Try every gadget: what it reports shows here.\" enabled visible\n"
              "  label \"Tab and Shift+Tab move the focus; Enter clicks OK; File > Quit asks "
              "first.\" enabled visible\n"
              // the second page, hidden until it is turned to
              "  group \"Table\"\n"
              "    table \"Fruit\" focusable\n"
              "      row \"\"\n"
              "        column header \"Name\"\n"
              "        column header \"Colour\"\n"
              "        column header \"Weight\"\n"
              "  group \"Tree\"\n"
              "    tree \"Kinds\" focusable\n"
              "  group \"Tabs\"\n"
              "    tab list \"Settings\" focusable\n"
              "      tab \"General\" selectable selected\n"
              "      tab \"Network\" selectable\n"
              "      tab panel \"General\"\n"
              "        check box \"Sound\" focusable checkable checked\n"
              "  group \"Choices\"\n"
              "    label \"Kind\"\n"
              "    combo box \"Kind\" focusable expandable\n"
              "      list item \"Berries\" selectable selected\n"
              "      list item \"Citrus\" selectable\n"
              "      list item \"Stone fruit\" selectable\n"
              "    label \"Count\"\n"
              "    combo box \"Count\" focusable editable expandable text \"6\" at 1\n"
              "      list item \"1\" selectable\n"
              "      list item \"6\" selectable selected\n"
              "      list item \"12\" selectable\n"
              "      list item \"24\" selectable\n"
              "    toggle button \"Ripe only\" focusable checkable\n"
              "  menu \"\" vertical\n"
              "    menu item \"Copy name\"\n"
              "    menu item \"Peel\"\n"
              "    separator \"\"\n"
              "    menu item \"Plant a seed\"\n"
              "  tooltip \"Which kind of fruit\"\n"
              "  tooltip \"Type a number or pick one\"\n"
              "  tooltip \"Show only the ripe fruit\"\n"
              "  label \"A right press on the table opens its menu.\"\n"
              "  label \"Ctrl+Page Up and Ctrl+Page Down turn the pages.\"\n");
    expectBoxesNest(tree);
    // the boxes are where the gadgets are drawn: OK's and Banana's as the mouse test finds them
    const AccessibleNode* ok = accessibleFind(tree, ROLE_PUSH_BUTTON, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->x <= 44 && 44 < ok->x + ok->width && ok->y <= 66 && 66 < ok->y + ok->height);
    const AccessibleNode* banana = accessibleFind(tree, ROLE_LIST_ITEM, "Banana");
    ASSERT_NE(banana, nullptr);
    EXPECT_EQ(banana->height, 16);
    EXPECT_TRUE(banana->y <= 218 - 16 && 218 - 16 < banana->y + banana->height);
}

// Each action asked for by a screen reader writes what the same click or key writes, a message
// box among them; a disabled gadget offers none.
TEST_F(GalleryAccessibleTest, ActionsRunTheHandlersOfAClick) {
    struct Step {
        int32_t role;
        const char* name;
        uint32_t action;
        bool done;  // whether the action is taken
    } steps[] = {
        {ROLE_PUSH_BUTTON, "OK", ACTION_PRESS, true},
        {ROLE_CHECK_BOX, "Music", ACTION_TOGGLE, true},
        {ROLE_RADIO_BUTTON, "Small", ACTION_TOGGLE, true},
        {ROLE_PUSH_BUTTON, "Right", ACTION_PRESS, true},
        {ROLE_LIST_ITEM, "Banana", ACTION_ACTIVATE, true},
        {ROLE_LIST_ITEM, "Cyan", ACTION_ACTIVATE, true},
        {ROLE_LIST_ITEM, "Tangerine", ACTION_ACTIVATE, false},  // not in view
        {ROLE_CHECK_BOX, "Music", ACTION_PRESS, false},         // not its action
        {ROLE_MENU_ITEM, "Disable the buttons", ACTION_ACTIVATE, true},
        {ROLE_PUSH_BUTTON, "OK", ACTION_PRESS, false},  // disabled
        {ROLE_MENU_ITEM, "Enable the buttons", ACTION_ACTIVATE, true},
        {ROLE_MENU_ITEM, "About", ACTION_ACTIVATE, true},
        {ROLE_PUSH_BUTTON, "OK", ACTION_PRESS, true},  // the About box's, which is on top
        {ROLE_MENU_ITEM, "Quit", ACTION_ACTIVATE, true},
        {ROLE_PUSH_BUTTON, "Yes", ACTION_PRESS, true},
    };
    std::vector<AccessibleChange> changes;
    for (const Step& step : steps) {
        then([&changes, step] {
            SCOPED_TRACE(std::string(step.name) + " " + accessibleActionName(step.action));
            // a dialog's buttons are found before the window's, the dialog being the last child
            const AccessibleNode& tree = accessibleTree();
            const AccessibleNode* node = nullptr;
            for (auto child = tree.children.rbegin(); !node && child != tree.children.rend();
                 ++child) {
                node = accessibleFind(*child, step.role, step.name);
            }
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(accessibleAct(node->source, node->item, step.action), step.done);
            for (AccessibleChange& change : accessibleTakeChanges()) {
                changes.push_back(std::move(change));
            }
        });
    }
    const ProgramRun ran = run();
    EXPECT_EQ(ran.out,
              "push button \"OK\": clicked\n"
              "check box \"Music\": on\n"
              "radio buttons \"Size\": Small\n"
              "arrow button \"Right\": fired\n"
              "scrolled list \"Fruits\": 2 Banana\n"
              "list view \"Colours\": 4 Cyan\n"
              "menu \"View\": Disable the buttons\n"
              "menu \"View\": Enable the buttons\n"
              "menu \"File\": About\n"
              "message box \"About\": OK\n"
              "menu \"File\": Quit\n"
              "message box \"Quit\": Yes\n");
    EXPECT_EQ(ran.status, 0);
    // the boxes opened and closed, in order
    std::vector<std::string> dialogs;
    for (const AccessibleChange& change : changes) {
        if (change.kind == CHANGE_DIALOG_OPENED) dialogs.push_back("opened " + change.node.name);
        if (change.kind == CHANGE_DIALOG_CLOSED) dialogs.push_back("closed " + change.node.name);
    }
    EXPECT_EQ(dialogs, (std::vector<std::string>{"opened About", "closed About", "opened Quit"}));
}

// What the user does with the keys comes out as the changes a screen reader speaks: the focus
// moving with Tab, a tick, a value, text typed and taken back, the cursor.
TEST_F(GalleryAccessibleTest, ChangesFollowTheKeyboard) {
    std::vector<std::string> said;
    then([&said] {
        accessibleSetListener([&said](const AccessibleChange& change) {
            const AccessibleNode& node = change.node;
            switch (change.kind) {
                case CHANGE_FOCUS:
                    said.push_back("focus " + node.name);
                    break;
                case CHANGE_VALUE:
                    said.push_back(node.name + " " + std::to_string(change.oldValue) + " to " +
                                   std::to_string(node.value));
                    break;
                case CHANGE_STATE:
                    said.push_back(node.name + " " + accessibleStateNames(change.stateBits) +
                                   ((node.states & change.stateBits) ? "on" : "off"));
                    break;
                case CHANGE_TEXT_INSERTED:
                case CHANGE_TEXT_DELETED:
                    said.push_back(
                        node.name +
                        (change.kind == CHANGE_TEXT_INSERTED ? " inserted \"" : " deleted \"") +
                        change.text + "\" at " + std::to_string(change.offset));
                    break;
                case CHANGE_CURSOR:
                    said.push_back(node.name + " cursor " + std::to_string(change.offset));
                    break;
                default:
                    break;
            }
        });
    });
    user.key(TAB_KEY);  // OK
    user.key(TAB_KEY);  // Cancel
    user.key(TAB_KEY);  // Ask...
    user.key(TAB_KEY);  // Sound
    user.key(" ");
    user.key(TAB_KEY);  // Music
    user.key(TAB_KEY);  // Size
    user.key(TAB_KEY);  // Volume
    user.key(RIGHT_KEY);
    for (int i = 0; i < 3; ++i) user.key(TAB_KEY);  // Count, Fruits, Name
    user.key("!");
    user.key(BACKSPACE_KEY);
    user.key(HOME_KEY);
    user.close();
    EXPECT_EQ(run().status, 0);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "focus OK",
                        "focus Cancel",
                        "focus Ask...",
                        "focus Sound",
                        "Sound checked off",
                        "focus Music",
                        "focus Size",
                        "focus Volume",
                        "Volume 40 to 41",
                        "Level 40 to 41",  // the program fills the bar from the slider
                        "focus Count",
                        "focus Fruits",
                        "focus Name",
                        "Name inserted \"!\" at 5",
                        "Name cursor 6",
                        "Name deleted \"!\" at 5",
                        "Name cursor 5",
                        "Name cursor 0",
                    }));
}

// --- Each kind ------------------------------------------------------------------------------

namespace {

const GadgetKind PLAIN_KIND = {"plain", 0};  // a program's kind that says no role

class KindAccessibleTest : public WidgetTest {};

// Neither the node nor anything it holds offers an action.
void expectNoActions(const AccessibleNode& node) {
    EXPECT_EQ(node.actions, 0u) << line(node);
    for (const AccessibleNode& child : node.children) expectNoActions(child);
}

}  // namespace

// Every kind's node, in and out of desktop mode, disabled and hidden; what a kind without a
// role gives.
TEST_F(KindAccessibleTest, EveryKindDescribesItself) {
    struct Case {
        Gadget* gadget;
        const char* expected;  // line() of its node, with desktop mode on
    } cases[] = {
        {pushButtonCreate(root, 0, 0, 0, "OK"),
         "push button \"OK\" enabled visible focusable +press"},
        {arrowButtonCreate(root, 0, 0, ARROW_UP), "push button \"Up\" enabled visible +press"},
        {smallArrowButtonCreate(root, 0, 0, ARROW_LEFT),
         "push button \"Left\" enabled visible +press"},
        {checkBoxCreate(root, 0, 0, "Sound", 1),
         "check box \"Sound\" enabled visible focusable checkable checked +toggle"},
        {switchCreate(root, 0, 0, "Wi-Fi", 0),
         "toggle button \"Wi-Fi\" enabled visible focusable checkable +toggle"},
        {radioGroupCreate(root, 0, 0, {"a", "b"}, 2), "radio group \"\" enabled visible focusable"},
        {sliderCreate(root, 10, 10, 100, -5, 10, 5, 1, 1),
         "slider \"\" enabled visible focusable vertical 5 of -5..10"},
        {progressBarCreate(root, 0, 0, 100, 10, 5, 1),
         "progress bar \"\" enabled visible horizontal 5 of 0..10"},
        {spinBoxCreate(root, 0, 0, 4, 0, 10, 5),
         "spin button \"\" enabled visible focusable 5 of 0..10"},
        {scrollTrackCreate(root, 0, 0, 100, 1, 10, 1, 2, 1),
         "scroll bar \"\" enabled visible vertical 1 of 1..9"},
        {scrollBarCreate(root, 0, 0, 100, 1, 10, 3, 2, 0),
         "scroll bar \"\" enabled visible horizontal 3 of 1..9"},
        {listViewCreate(root, 0, 0, 10, 4), "list \"\" enabled visible"},
        {scrolledListCreate(root, 0, 0, 10, 4), "list \"\" enabled visible focusable"},
        {textFieldCreate(root, 0, 0, 8, "Caf\xE9", FILTER_ANY, 1, 0),
         "text \"\" enabled visible focusable editable text \"Caf\xC3\xA9\" at 4"},
        {editViewCreate(root, 0, 0, 10, 4, CURSOR_BAR),
         "text \"\" enabled visible focusable editable multi-line text \"\" at 0"},
        {labelCreate(root, 0, 0, 0, "Name", LABEL_LEFT, 0), "label \"Name\" enabled visible"},
        {groupBoxCreate(root, 0, 0, 100, 50, "Group"), "group \"Group\" enabled visible"},
        {separatorCreate(root, 0, 0, 50, SEPARATOR_ACROSS),
         "separator \"\" enabled visible horizontal"},

        {tableViewCreate(root, 0, 0, 200, 100, nullptr, nullptr),
         "table \"\" enabled visible focusable"},
        {treeViewCreate(root, 0, 0, 100, 100, nullptr, nullptr, nullptr),
         "tree \"\" enabled visible focusable"},
        {tabViewCreate(root, 0, 0, 200, 100), "tab list \"\" enabled visible focusable"},
        {dropDownCreate(root, 0, 0, 8, 4, {}, 0, 0, FILTER_ANY),
         "combo box \"\" enabled visible focusable expandable +press"},
        {dropDownCreate(root, 0, 0, 8, 4, {}, 0, 1, FILTER_ANY),
         "combo box \"\" enabled visible focusable editable expandable text \"\" at 0"},
    };
    guiSetDesktopMode(root, 1);
    for (const Case& c : cases) {
        ASSERT_NE(c.gadget, nullptr);
        SCOPED_TRACE(c.gadget->kind->name);
        gadgetActivate(c.gadget);
        EXPECT_EQ(line(accessibleDescribeGadget(c.gadget)), c.expected);
        // disabled: drawn but neither enabled nor offering anything; hidden: not visible
        gadgetDisable(c.gadget);
        const AccessibleNode disabled = accessibleDescribeGadget(c.gadget);
        EXPECT_EQ(disabled.states & (ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE), ACCESSIBLE_VISIBLE);
        expectNoActions(disabled);
        gadgetHide(c.gadget);
        EXPECT_EQ(accessibleDescribeGadget(c.gadget).states & ACCESSIBLE_VISIBLE, 0u);
    }
    guiSetDesktopMode(root, 0);
    // out of desktop mode only the text kinds take the focus
    EXPECT_EQ(accessibleDescribeGadget(cases[0].gadget).states & ACCESSIBLE_FOCUSABLE, 0u);
    EXPECT_NE(accessibleDescribeGadget(cases[13].gadget).states & ACCESSIBLE_FOCUSABLE, 0u);

    // a program's name instead of the caption, and back
    gadgetSetAccessibleName(cases[0].gadget, "Accept");
    EXPECT_EQ(accessibleDescribeGadget(cases[0].gadget).name, "Accept");
    gadgetSetAccessibleName(cases[0].gadget, "");
    EXPECT_EQ(accessibleDescribeGadget(cases[0].gadget).name, "OK");

    // a kind that says no role is left out, and so is a plain gadget
    Gadget* plain = gadgetNew(root, &PLAIN_KIND, 0, 0, 10, 10);
    ASSERT_NE(plain, nullptr);
    gadgetRegister(plain, gadgetIgnore, nullptr, gadgetIgnore);
    EXPECT_EQ(accessibleDescribeGadget(plain).role, ROLE_NONE);
    for (const AccessibleNode& node : accessibleDescribe(root).children) {
        EXPECT_NE(node.source, plain);
    }
}

// The entries of the lists and the options of a radio group: their names, which is selected
// or chosen, which rows are shown and where.
TEST_F(KindAccessibleTest, EntriesAndOptionsAreChildren) {
    Gadget* list = scrolledListCreate(root, 20, 30, 10, 2);
    Gadget* group = radioGroupCreate(root, 300, 30, {"Small", "Large"}, 1);
    ASSERT_TRUE(list && group);
    scrolledListSetEntries(list, {"one", "two", "three"});
    scrolledListSelect(list, 3);
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    const AccessibleNode node = accessibleDescribeGadget(list);
    ASSERT_EQ(node.children.size(), 3u);
    std::string rows;
    for (const AccessibleNode& item : node.children) {
        rows +=
            line(item) + " @" + std::to_string(item.y) + "+" + std::to_string(item.height) + "\n";
    }
    // the selection scrolled into view: rows two and three shown, 16 pixels each inside the frame
    EXPECT_EQ(rows,
              "list item \"one\" enabled selectable @0+0\n"
              "list item \"two\" enabled visible selectable +activate @33+16\n"
              "list item \"three\" enabled visible selectable selected +activate @49+16\n");
    const AccessibleNode options = accessibleDescribeGadget(group);
    ASSERT_EQ(options.children.size(), 2u);
    EXPECT_EQ(line(options.children[0]),
              "radio button \"Small\" enabled visible checkable checked +toggle");
    EXPECT_EQ(line(options.children[1]),
              "radio button \"Large\" enabled visible checkable +toggle");
    EXPECT_EQ(options.children[1].y, options.children[0].y + options.children[0].height);
}

// The text kinds' cursor and selection count characters of the UTF-8 text a screen reader
// gets, whatever the program's bytes.
TEST_F(KindAccessibleTest, TextOffsetsCountCharacters) {
    Gadget* view = editViewCreate(root, 0, 0, 20, 4, CURSOR_BAR);
    ASSERT_NE(view, nullptr);
    gadgetSetText(view, "na\xEFve\ncaf\xE9", "\n");
    gadgetSetCursor(view, 2, 4);  // after "caf"
    AccessibleNode node = accessibleDescribeGadget(view);
    EXPECT_EQ(node.text, "na\xC3\xAFve\ncaf\xC3\xA9");
    EXPECT_EQ(node.cursor, 9);
    EXPECT_EQ(node.selectionStart, node.selectionEnd);
    editViewSelectAll(view);
    node = accessibleDescribeGadget(view);
    EXPECT_EQ(node.selectionStart, 0);
    EXPECT_EQ(node.selectionEnd, 10);
    EXPECT_EQ(node.cursor, 10);
}

// A session changes nothing the user sees or the program gets: the same clicks and keys on
// the same gadgets give the same reports and the same pixels with it on as with it off.
TEST_F(KindAccessibleTest, ASessionChangesNothingTheUserSees) {
    const auto play = [this](bool session) {
        guiContextFree(root);
        root = guiContextCreate();
        screenClear();
        Gadget* box = checkBoxCreate(root, 10, 10, "Sound", 0);
        Gadget* field = textFieldCreate(root, 10, 40, 10, "ab", FILTER_ANY, 1, 0);
        Gadget* list = scrolledListCreate(root, 10, 80, 10, 3);
        Gadget* slider = sliderCreate(root, 200, 10, 100, 0, 10, 5, 1, 0);
        EXPECT_TRUE(box && field && list && slider);
        scrolledListSetEntries(list, {"a", "b", "c", "d", "e"});
        gadgetActivateRange(root->firstGadget, root->lastGadget);
        guiSetDesktopMode(root, 1);
        if (session) accessibleStart(root);
        std::string log;
        const auto note = [&] {
            if (root->changedGadget) log += std::string(root->changedGadget->kind->name) + " ";
        };
        const auto at = [&](int32_t x, int32_t y, int32_t buttons) {
            userPass(root, x, y, buttons);
            note();
        };
        at(14, 14, MOUSE_LEFT);
        at(14, 14, 0);
        at(40, 48, MOUSE_LEFT);
        at(40, 48, 0);
        for (const std::string& key :
             {std::string("x"), TAB_KEY, DOWN_KEY, DOWN_KEY, TAB_KEY, RIGHT_KEY}) {
            userPassKey(root, 40, 48, 0, key);
            note();
        }
        uint64_t pixels = 0;
        for (int32_t y = 0; y < screenHeight(); ++y)
            for (int32_t x = 0; x < screenWidth(); ++x) pixels = pixels * 31 + getPixel(x, y);
        accessibleStop();
        guiSetDesktopMode(root, 0);
        return log + std::to_string(pixels);
    };
    const std::string off = play(false);
    const std::string on = play(true);
    EXPECT_EQ(on, off);
    EXPECT_EQ(off.find("check box scrolled list scrolled list slider "), 0u) << off;  // it worked
}

// The tree as JSON for a mirror outside the program: escaped, with ids that name the nodes.
TEST_F(KindAccessibleTest, TheTreeAsJson) {
    Gadget* button = pushButtonCreate(root, 5, 6, 0, "Say \"hi\"");
    Gadget* slider = sliderCreate(root, 10, 40, 100, 0, 10, 5, 1, 0);
    ASSERT_TRUE(button && slider);
    gadgetActivateRange(button, slider);
    const AccessibleNode tree = accessibleDescribe(root);
    const std::string json = accessibleNodeJson(tree);
    const std::string buttonJson = accessibleNodeJson(tree.children[0]);
    EXPECT_EQ(buttonJson.find("{\"role\":\"push button\",\"name\":\"Say \\\"hi\\\"\",\"id\":\"n"),
              0u)
        << buttonJson;
    EXPECT_NE(buttonJson.find("\"states\":[\"enabled\",\"visible\"],\"actions\":[\"press\"],"
                              "\"box\":[5,6,"),
              std::string::npos)
        << buttonJson;
    EXPECT_NE(accessibleNodeJson(tree.children[1]).find("\"value\":5,\"min\":0,\"max\":10"),
              std::string::npos);
    EXPECT_EQ(json.find("{\"role\":\"window\""), 0u);
    EXPECT_NE(json.find(",\"children\":[" + buttonJson + ","), std::string::npos);
}

// A screen reader's edits are typed: the focus goes to the text, the selection over what is
// replaced, then a key a pass, so the program gets each key's report and the edit can be taken
// back as typing can; the change is told once, when the last key is done.
TEST_F(KindAccessibleTest, AScreenReadersEditIsTyped) {
    Gadget* view = editViewCreate(root, 10, 10, 20, 4, CURSOR_BAR);
    Gadget* field = textFieldCreate(root, 10, 120, 10, "abc", FILTER_ANY, 1, 0);
    Gadget* label = labelCreate(root, 10, 160, 0, "Name", LABEL_LEFT, 0);
    ASSERT_TRUE(view && field && label);
    gadgetSetText(view, "one\ntwo", "\n");
    guiSetDesktopMode(root, 1);
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    accessibleStart(root);
    std::vector<std::string> told;
    accessibleSetListener([&told](const AccessibleChange& change) {
        if (change.kind == CHANGE_TEXT_INSERTED || change.kind == CHANGE_TEXT_DELETED) {
            told.push_back((change.kind == CHANGE_TEXT_INSERTED ? "+" : "-") + change.text + "@" +
                           std::to_string(change.offset));
        }
    });
    // each pass until the edit is done; how many of them the view reported a change in
    const auto type = [&](const Gadget* target) {
        int32_t reports = 0;
        for (int i = 0; i < 50 && accessibleActing(); ++i) {
            guiPoll(root, 0, 0);
            if (root->changedGadget == target) ++reports;
        }
        guiPoll(root, 0, 0);
        EXPECT_FALSE(accessibleActing());
        return reports;
    };
    const auto text = [](const Gadget* gadget) { return accessibleDescribeGadget(gadget).text; };

    ASSERT_TRUE(accessibleEdit(view, 4, 4, "new "));
    EXPECT_FALSE(accessibleEdit(field, 0, 0, "x")) << "one edit at a time";
    EXPECT_EQ(type(view), 4);
    EXPECT_EQ(text(view), "one\nnew two");
    EXPECT_EQ(accessibleDescribeGadget(view).cursor, 8);
    userPassKey(root, 0, 0, 0, std::string(1, static_cast<char>(KEY_CTRL_Z)));
    EXPECT_EQ(text(view), "one\ntwo") << "typed, it is undone as typing";
    guiPoll(root, 0, 0);

    ASSERT_TRUE(accessibleEdit(view, 2, 5, ""));  // across the line end
    type(view);
    EXPECT_EQ(text(view), "onwo");
    ASSERT_TRUE(accessibleEdit(field, 1, 2, "X\nY"));  // a one-line field takes no Enter
    EXPECT_EQ(root->focusGadget, field);
    type(field);
    EXPECT_EQ(text(field), "aXYc");
    EXPECT_EQ(told, (std::vector<std::string>{"+new @4", "-new @4", "-e\nt@2", "-b@1", "+XY@1"}));

    ASSERT_TRUE(accessibleSetCursor(view, 1));
    EXPECT_EQ(accessibleDescribeGadget(view).cursor, 1);
    EXPECT_EQ(root->focusGadget, view);
    // what is no enabled text is not edited
    EXPECT_FALSE(accessibleEdit(label, 0, 0, "x"));
    gadgetDisable(field);
    guiPoll(root, 0, 0);
    EXPECT_FALSE(accessibleEdit(field, 0, 0, "x"));
    EXPECT_EQ(text(field), "aXYc");
    accessibleStop();
    guiSetDesktopMode(root, 0);
}

// --- The data views -------------------------------------------------------------------------

namespace {

const char* cellText(void*, int32_t row, int32_t column) {
    static std::string text;
    text = (column == 0 ? "file" : "size") + std::to_string(row);
    return text.c_str();
}

// Fruits (1) with Apple (11) and Pear (12), and Nuts (2), which has none.
void treeChildren(void*, TreeNodeId node, std::vector<TreeChild>& children) {
    if (node == TREE_VIEW_TOP) children = {{1, 1}, {2, 0}};
    if (node == 1) children = {{11, 0}, {12, 0}};
}

const char* treeCaption(void*, TreeNodeId node) {
    switch (node) {
        case 1:
            return "Fruits";
        case 2:
            return "Nuts";
        case 11:
            return "Apple";
        default:
            return "Pear";
    }
}

}  // namespace

// A table, a tree and a tab view tell what they show: the header and the rows in view with
// their cells, the open rows with their marks, the tabs and the chosen page's gadgets; and a
// screen reader's actions on them do what the user's clicks do.
TEST_F(KindAccessibleTest, TheDataViewsDescribeWhatTheyShow) {
    Gadget* table = tableViewCreate(root, 10, 10, 200, 100, cellText, nullptr);
    Gadget* tree = treeViewCreate(root, 10, 150, 120, 100, treeChildren, treeCaption, nullptr);
    Gadget* tabs = tabViewCreate(root, 300, 10, 300, 200);
    ASSERT_TRUE(table && tree && tabs);
    ASSERT_TRUE(tableViewAddColumn(table, "Name", 100, TABLE_ALIGN_LEFT));
    ASSERT_TRUE(tableViewAddColumn(table, "Size", 120, TABLE_ALIGN_RIGHT));  // past the edge
    tableViewSetRowCount(table, 1000000);
    tableViewSelect(table, 500001);
    tableViewSetTopRow(table, 500001);
    ASSERT_TRUE(treeViewOpen(tree, 0));
    GuiContext* one = tabViewAddPage(tabs, "One");
    GuiContext* two = tabViewAddPage(tabs, "Two");
    ASSERT_TRUE(one && two);
    const TabPageBox page = tabViewPageBox(tabs);
    Gadget* inside = pushButtonCreate(one, page.x + 10, page.y + 10, 0, "Inside");
    Gadget* behind = pushButtonCreate(two, page.x + 10, page.y + 10, 0, "Behind");
    ASSERT_TRUE(inside && behind);
    gadgetActivate(inside);
    gadgetActivate(behind);
    guiSetDesktopMode(root, 1);
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    tabViewChoose(tabs, 0);

    EXPECT_EQ(outline(accessibleDescribeGadget(table)),
              "table \"\" enabled visible focusable\n"
              "  row \"\" enabled visible\n"
              "    column header \"Name\" enabled visible +press\n"
              "    column header \"Size\" enabled visible +press\n"
              "  row \"\" enabled visible selectable selected +activate\n"
              "    cell \"file500001\" enabled visible\n"
              "    cell \"size500001\" enabled visible\n"
              "  row \"\" enabled visible selectable +activate\n"
              "    cell \"file500002\" enabled visible\n"
              "    cell \"size500002\" enabled visible\n"
              "  row \"\" enabled visible selectable +activate\n"
              "    cell \"file500003\" enabled visible\n"
              "    cell \"size500003\" enabled visible\n");
    EXPECT_EQ(outline(accessibleDescribeGadget(tree)),
              "tree \"\" enabled visible focusable\n"
              "  tree item \"Fruits\" enabled visible selectable expanded expandable +activate\n"
              "  tree item \"Apple\" enabled visible selectable +activate\n"
              "  tree item \"Pear\" enabled visible selectable +activate\n"
              "  tree item \"Nuts\" enabled visible selectable +activate\n");
    EXPECT_EQ(outline(accessibleDescribeGadget(tabs)),
              "tab list \"\" enabled visible focusable\n"
              "  tab \"One\" enabled visible selectable selected +activate\n"
              "  tab \"Two\" enabled visible selectable +activate\n"
              "  tab panel \"One\" enabled visible\n"
              "    push button \"Inside\" enabled visible focusable +press\n");
    const AccessibleNode described = accessibleDescribe(root);
    expectBoxesNest(described);
    // each part's box is where it is drawn: the row under its middle is the row
    const AccessibleNode& firstRow = described.children[0].children[1];
    EXPECT_EQ(tableViewRowAt(table, firstRow.y + firstRow.height / 2), 500001);
    const AccessibleNode& size = described.children[0].children[0].children[1];
    EXPECT_EQ(size.x + size.width, 10 + 200 - 16);  // cut at the data area's right edge
    const AccessibleNode& nuts = described.children[1].children[3];
    EXPECT_EQ(treeViewRowAt(tree, nuts.y + nuts.height / 2), 3);
    const AccessibleNode& tabTwo = described.children[2].children[1];
    EXPECT_EQ(tabViewTabAt(tabs, tabTwo.x + tabTwo.width / 2, tabTwo.y + tabTwo.height / 2), 1);

    // the focus is on one node: the chosen tab while the view holds it on its tabs, the page's
    // gadget while that has it
    ASSERT_TRUE(guiFocus(root, tabs));
    AccessibleNode node = accessibleDescribeGadget(tabs);
    EXPECT_EQ(node.states & ACCESSIBLE_FOCUSED, 0u);
    EXPECT_NE(node.children[0].states & ACCESSIBLE_FOCUSED, 0u);
    userPassKey(root, 0, 0, 0, TAB_KEY);  // on to the page's button
    node = accessibleDescribeGadget(tabs);
    EXPECT_EQ(node.children[0].states & ACCESSIBLE_FOCUSED, 0u);
    EXPECT_NE(node.children[2].children[0].states & ACCESSIBLE_FOCUSED, 0u) << outline(node);
    guiFocus(root, table);
    node = accessibleDescribeGadget(tabs);
    EXPECT_EQ(node.children[2].children[0].states & ACCESSIBLE_FOCUSED, 0u) << outline(node);

    // a screen reader's actions, done by the next polls as the clicks they stand for
    accessibleStart(root);
    const auto act = [&](const AccessibleNode& target, uint32_t action) {
        SCOPED_TRACE(line(target));
        EXPECT_TRUE(accessibleAct(target.source, target.item, action));
        for (int i = 0; i < 4; ++i) guiPoll(root, 0, 0);
    };
    act(tabTwo, ACTION_ACTIVATE);
    EXPECT_EQ(tabViewGetChosen(tabs), 1);
    EXPECT_EQ(outline(accessibleTree().children[2].children[2]),
              "tab panel \"Two\" enabled visible\n"
              "  push button \"Behind\" enabled visible focusable +press\n");
    act(size, ACTION_PRESS);
    EXPECT_EQ(tableViewGetSortColumn(table), 1);
    act(described.children[0].children[2], ACTION_ACTIVATE);
    EXPECT_EQ(tableViewGetSelection(table), 500002);
    act(nuts, ACTION_ACTIVATE);
    EXPECT_EQ(treeViewGetSelection(tree), 3);
    accessibleStop();
    guiSetDesktopMode(root, 0);
}

// A context menu and a tooltip are shown only while they are on the screen; the open menu's
// entries are chosen by a screen reader as by a click.
TEST_F(KindAccessibleTest, PopUpsAreShownOnlyWhileOpen) {
    Gadget* target = pushButtonCreate(root, 10, 10, 0, "Target");
    Gadget* menu = contextMenuCreate(root, target);
    Gadget* tip = tooltipCreate(root, target, "Says what it does", 0.5);
    ASSERT_TRUE(target && menu && tip);
    ASSERT_GE(contextMenuAddEntry(menu, "Cut", 1), 0);
    ASSERT_GE(contextMenuAddSeparator(menu), 0);
    ASSERT_GE(contextMenuAddEntry(menu, "Paste", 2), 0);
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    EXPECT_EQ(outline(accessibleDescribeGadget(menu)),
              "menu \"\" enabled vertical\n"
              "  menu item \"Cut\" enabled\n"
              "  separator \"\"\n"
              "  menu item \"Paste\" enabled\n");
    EXPECT_EQ(line(accessibleDescribeGadget(tip)), "tooltip \"Says what it does\" enabled");
    ASSERT_TRUE(contextMenuOpen(menu, 100, 100));
    const AccessibleNode open = accessibleDescribeGadget(menu);
    EXPECT_EQ(outline(open),
              "menu \"\" enabled visible vertical\n"
              "  menu item \"Cut\" enabled visible +activate\n"
              "  separator \"\" visible\n"
              "  menu item \"Paste\" enabled visible +activate\n");
    expectBoxesNest(open);
    accessibleStart(root);
    EXPECT_TRUE(accessibleAct(menu, open.children[2].item, ACTION_ACTIVATE));
    bool reported = false;
    for (int i = 0; i < 4; ++i) {
        guiPoll(root, 0, 0);
        reported = reported || root->changedGadget == menu;
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(contextMenuGetValue(menu), 2);
    EXPECT_FALSE(contextMenuIsOpen(menu));
    accessibleStop();
}
