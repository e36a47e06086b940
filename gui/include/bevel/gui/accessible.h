// What a screen reader is told: the accessible description of a window's gadgets, kept up to
// date while the program runs, with the changes it reports and the actions it can take.
//
// Every gadget describes itself as an AccessibleNode: a role (what it is: a push button, a
// list), a name (its caption, or the name a program gave it with gadgetSetAccessibleName),
// states (ACCESSIBLE_* bits), a value with its minimum and maximum where it has one, its text
// with the cursor and the selection for the text kinds, the actions it offers, its children
// (a list's entries, a radio group's options) and its box on the screen. The role is the
// kind's (GadgetKind's role); the rest the core fills in from the record (enabled, visible,
// focused, the box) and the kind's describe hook adds to it. A gadget whose kind says no role
// (0) is left out of the description, its parts with it.
//
// The window's tree (accessibleDescribe): the window, then the menu bar with its menus and
// their entries, then the gadgets in the order they were registered, then the message boxes
// that are open, each a dialog of its text and its buttons. A group box holds the gadgets
// registered after it whose boxes lie wholly inside its own (the gallery's groups), until the
// first that does not. A composite's parts are the composite's own business: a spin box is one
// spin button, a scrolled list one list of its entries. Texts are UTF-8, whatever the program's
// text mode; offsets into a text count characters from 0.
//
// Describing costs nothing until asked for, and nothing of a program changes by it. A program
// that wants assistive technology to follow it switches the session on (accessibleStart):
// from then on, while someone follows the window (the display's platform shows the tree: the
// browser's page, the desktop's accessibility bus; or the program listens or takes the
// changes), every poll of the window, and of a message box over it, starts by describing the
// window again (the program has done by then all that the last poll brought) when anything was
// drawn since the last description, or a name, a request or a message box came (whatever
// changes what a gadget shows draws it; an unchanged screen is not described again) and comparing
// it with the last description, which gives the changes (focus moved, a value, a text, a state, a
// name, the children, a dialog opened or closed), handed to whoever listens (the browser's mirror
// of the page, a desktop bridge, a test). An action asked for (accessibleAct) is done by the next
// polls as the user would do it: "press", "toggle" and "activate" as a click of the left button at
// the middle of the node's box, a menu entry as its shortcut would choose it, the focus as Tab
// would move it; so the program sees exactly what a click or a key gives it, and runs the same
// handlers. With no one following (a desktop without an accessibility bus, the headless
// display), a poll describes nothing, and the window is described only when the tree is read or
// acted on.
//
// One session for the program's one window; everything runs on the program's thread, inside
// its polls.
//
//   Roles       AccessibleRole, accessibleRoleName
//   States      AccessibleState, accessibleStateNames
//   Actions     AccessibleAction, accessibleActionName
//   Records     AccessibleNode, AccessibleChange, AccessibleChangeKind
//   Describe    accessibleDescribe, accessibleDescribeGadget, gadgetSetAccessibleName,
//               accessibleFind, accessibleNodeJson
//   Session     accessibleStart, accessibleStop, accessibleIsOn, accessibleTree,
//               accessibleSetListener, accessibleTakeChanges
//   Acting      accessibleAct, accessibleFocus, accessibleEdit, accessibleSetCursor
//   Kinds       accessibleUtf8, accessibleSetText, accessibleAddGadgets,
//               accessibleFocusableInDesktopMode, accessibleAddDialog,
//               accessibleRemoveDialog (the message box's and the chooser's), the poll's
//               accessibleSteerPointer, accessibleSteerKey, accessibleServePass,
//               accessibleActing and accessibleServe
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// --- Roles ------------------------------------------------------------------------------------

// What a node is to assistive technology; a kind's GadgetKind role holds one.
enum AccessibleRole : int32_t {
    ROLE_NONE = 0,    // not said: left out of the description
    ROLE_WINDOW = 1,  // the program's window, the root of the tree
    ROLE_DIALOG = 2,  // a message box
    ROLE_PUSH_BUTTON = 3,
    ROLE_TOGGLE_BUTTON = 4,  // an on/off switch
    ROLE_CHECK_BOX = 5,
    ROLE_RADIO_BUTTON = 6,
    ROLE_RADIO_GROUP = 7,  // the options of which one is chosen
    ROLE_LIST = 8,
    ROLE_LIST_ITEM = 9,
    ROLE_TEXT = 10,  // text that can be edited, one line or many
    ROLE_SLIDER = 11,
    ROLE_PROGRESS_BAR = 12,
    ROLE_SPIN_BUTTON = 13,
    ROLE_SCROLL_BAR = 14,
    ROLE_MENU_BAR = 15,
    ROLE_MENU = 16,
    ROLE_MENU_ITEM = 17,
    ROLE_LABEL = 18,
    ROLE_GROUP = 19,  // a group box and what it holds
    ROLE_SEPARATOR = 20,
    ROLE_TAB_LIST = 21,
    ROLE_TAB = 22,
    ROLE_TABLE = 23,
    ROLE_ROW = 24,
    ROLE_CELL = 25,
    ROLE_COLUMN_HEADER = 26,
    ROLE_TREE = 27,
    ROLE_TREE_ITEM = 28,
    ROLE_COMBO_BOX = 29,  // a drop-down
    ROLE_TOOLTIP = 30,
    ROLE_IMAGE = 31,
    ROLE_TOOL_BAR = 32,
    ROLE_TAB_PANEL = 33,  // the page a tab shows, holding its gadgets
    ROLE_COUNT = 34,      // one past the last
};
// "push button", "check box", ... the role as the tests and messages say it; "unknown" for a
// value that is no role.
const char* accessibleRoleName(int32_t role);

// --- States -----------------------------------------------------------------------------------

// A node's states, as bits of its states.
enum AccessibleState : uint32_t {
    ACCESSIBLE_ENABLED = 1u << 0,     // the gadget takes the pointer and keys (STATE_ACTIVE)
    ACCESSIBLE_VISIBLE = 1u << 1,     // drawn: not hidden, and for an entry in the rows shown
    ACCESSIBLE_FOCUSABLE = 1u << 2,   // can take the keyboard focus
    ACCESSIBLE_FOCUSED = 1u << 3,     // has it
    ACCESSIBLE_CHECKABLE = 1u << 4,   // a check box, a switch, a radio button
    ACCESSIBLE_CHECKED = 1u << 5,     // ticked, on, chosen
    ACCESSIBLE_SELECTABLE = 1u << 6,  // an entry that a click selects
    ACCESSIBLE_SELECTED = 1u << 7,    // the selected entry
    ACCESSIBLE_EDITABLE = 1u << 8,    // its text takes typing
    ACCESSIBLE_MULTI_LINE = 1u << 9,  // its text has lines (an edit view; a text field has one)
    ACCESSIBLE_HORIZONTAL = 1u << 10,
    ACCESSIBLE_VERTICAL = 1u << 11,
    ACCESSIBLE_DEFAULT = 1u << 12,     // the button Enter clicks
    ACCESSIBLE_MODAL = 1u << 13,       // a dialog: the window behind it gets nothing meanwhile
    ACCESSIBLE_EXPANDED = 1u << 14,    // a menu whose pull-down is open
    ACCESSIBLE_PRESSED = 1u << 15,     // drawn pressed in
    ACCESSIBLE_EXPANDABLE = 1u << 16,  // a tree item with children to show or hide
};
// The set bits' names, lowest first, each followed by a space: "enabled visible focusable ".
std::string accessibleStateNames(uint32_t states);

// --- Actions ----------------------------------------------------------------------------------

// What a node can be asked to do, as bits of its actions.
enum AccessibleAction : uint32_t {
    ACTION_PRESS = 1u << 0,     // "press": a button is clicked
    ACTION_TOGGLE = 1u << 1,    // "toggle": a check box, a switch or an option is clicked
    ACTION_ACTIVATE = 1u << 2,  // "activate": an entry of a list or a menu is chosen
};
const char* accessibleActionName(uint32_t action);  // "press", "toggle", "activate"; "" else

// --- Records ----------------------------------------------------------------------------------

// One node of the description: a plain copy, valid until anything changes.
struct AccessibleNode {
    int32_t role = ROLE_NONE;    // AccessibleRole
    std::string name;            // UTF-8: the caption, a program's name, an entry's text
    uint32_t states = 0;         // AccessibleState bits
    uint32_t actions = 0;        // AccessibleAction bits it offers now
    int32_t hasValue = 0;        // 1: value, minimum and maximum hold a number
    int32_t value = 0;           // minimum .. maximum
    int32_t minimum = 0;         // the least value
    int32_t maximum = 0;         // the greatest value
    int32_t hasText = 0;         // 1: text, cursor and the selection hold the editable text
    std::string text;            // UTF-8; lines joined by "\n"
    int32_t cursor = 0;          // the cursor's offset in characters
    int32_t selectionStart = 0;  // the selection, characters start .. end - 1; start == end: none
    int32_t selectionEnd = 0;    // as selectionStart says
    int32_t x = 0, y = 0;        // its box, screen pixels; 0 x 0 when it is not on the screen
    int32_t width = 0, height = 0;  // (an entry scrolled out of view)
    // what it stands for: the gadget, menu, entry or dialog context, and an entry's number
    // from 1 within a gadget (0: the gadget itself); the pair names it across descriptions
    const void* source = nullptr;
    int32_t item = 0;
    std::vector<AccessibleNode> children;
};

// What changed between two descriptions of the window.
enum AccessibleChangeKind : int32_t {
    CHANGE_FOCUS = 1,           // node has the focus now
    CHANGE_VALUE = 2,           // node's value, before in oldValue
    CHANGE_TEXT_INSERTED = 3,   // text went in at offset
    CHANGE_TEXT_DELETED = 4,    // text came out at offset
    CHANGE_CURSOR = 5,          // the cursor moved to offset (or the selection changed)
    CHANGE_STATE = 6,           // states changed: stateBits are those that differ
    CHANGE_NAME = 7,            // node's name
    CHANGE_CHILDREN = 8,        // node's children came or went
    CHANGE_DIALOG_OPENED = 9,   // node is a dialog that opened
    CHANGE_DIALOG_CLOSED = 10,  // a dialog closed: node is what it was
};

// One change: the node as it is now (for a closed dialog, as it was).
struct AccessibleChange {
    int32_t kind = 0;        // AccessibleChangeKind
    AccessibleNode node;     // without its children
    int32_t offset = 0;      // CHANGE_TEXT_*, CHANGE_CURSOR: characters from the text's start
    std::string text;        // CHANGE_TEXT_*: what went in or came out (UTF-8)
    uint32_t stateBits = 0;  // CHANGE_STATE: the bits that changed; node.states has their values
    int32_t oldValue = 0;    // CHANGE_VALUE
};

// --- Describe ---------------------------------------------------------------------------------

// The window's tree, as the top of this header says; root is the program's context.
AccessibleNode accessibleDescribe(const GuiContext* root);
// One gadget's node with its children; role ROLE_NONE for a kind without a role.
AccessibleNode accessibleDescribeGadget(const Gadget* gadget);
// The name assistive technology says for the gadget instead of its caption ("" gives the
// caption back): a slider or a text field named by the label beside it. Draws nothing.
void gadgetSetAccessibleName(Gadget* gadget, const std::string& utf8);
// The first node of the tree, depth first, with this role and name; null when there is none.
const AccessibleNode* accessibleFind(const AccessibleNode& tree, int32_t role,
                                     const std::string& name);
// The node and its children as JSON, for a mirror outside the program: {"role":"push button",
// "name":"OK","id":"g3","states":["enabled",...],"actions":["press"],"box":[x,y,w,h], with
// "value","min","max" when it has a value, "text","cursor","selection":[s,e] when it has text,
// "children":[...] when it has some}. Ids are stable while the node's source lives.
std::string accessibleNodeJson(const AccessibleNode& node);

// --- Session ----------------------------------------------------------------------------------

// Switches the session on for the window of root (again: for that window instead); where the
// display's platform shows the tree (the browser's page, the desktop's bus, joined now) it is
// described and mirrored from now on.
void accessibleStart(GuiContext* root);
// The session off; nothing is described or mirrored any more. Before the root's context is
// freed (guiContextFree), since the session keeps its address.
void accessibleStop();
bool accessibleIsOn();  // whether a session is on
// The window's description, taken again now when anything changed since the last; an empty
// node without a session.
const AccessibleNode& accessibleTree();
// Called with every change as the polls find them from now on, in order; an empty function:
// none.
void accessibleSetListener(std::function<void(const AccessibleChange&)> listener);
// The changes found since the last call, oldest first (kept for a caller without a listener,
// at most the last 1024).
std::vector<AccessibleChange> accessibleTakeChanges();

// --- Acting -----------------------------------------------------------------------------------

// Asks for one of the node's actions (named by its source and item, as found in the tree):
// done by the next polls as the top of this header says. False, and nothing done, without a
// session, while another action is under way, or when the node does not offer it now.
bool accessibleAct(const void* source, int32_t item, uint32_t action);
// Moves the keyboard focus to the gadget as Tab would (guiFocus); whether it has it now.
bool accessibleFocus(const void* source);
// Replaces characters start .. end - 1 of a text gadget's text (as its node gives it) with utf8,
// as the user would: the focus to it (guiFocus), the selection over them (the kind's
// selectText), then utf8 typed, a key a pass (a line end as Enter, left out of a one-line
// text; with nothing to type, the Delete key), so the program sees the keys' edits; start ==
// end inserts. The changes are
// described once the last key is done. False, and nothing done, without a session, while an
// action or another edit is under way, or for a node that is no enabled, editable text.
bool accessibleEdit(const void* source, int32_t start, int32_t end, const std::string& utf8);
// The cursor of a text gadget to the character offset, the selection dropped, as accessibleEdit
// places it; whether it did.
bool accessibleSetCursor(const void* source, int32_t offset);

// --- Kinds ------------------------------------------------------------------------------------

// For a kind's describe: a text of the program's (Windows-1252, or UTF-8 in the UTF-8 text
// mode) as UTF-8.
std::string accessibleUtf8(const std::string& text);
// For a kind's describe: hasText 1 and the text, converted from the program's text mode to
// UTF-8, with the cursor and the selection (start .. end - 1, either order) given as byte
// offsets into text and stored as offsets in characters.
void accessibleSetText(AccessibleNode* node, const std::string& text, size_t cursor,
                       size_t selectionStart, size_t selectionEnd);
// For a kind's describe: the gadgets registered in context (a tab view's page) as node's
// children, grouped and left out as the window's are.
void accessibleAddGadgets(const GuiContext* context, AccessibleNode* node);
// For a kind's describe: FOCUSABLE when the gadget's context gives the focus to such kinds
// (desktop mode, gui/dispatch.h), which is how the kinds that take it by EVENT_FOCUS say so.
void accessibleFocusableInDesktopMode(const Gadget* gadget, AccessibleNode* node);

// A message box or the file chooser shows a dialog's gadgets over the window: described as a
// dialog with this title, its text as a label (none for an empty text) and the box, until
// accessibleRemoveDialog. Without a session: nothing.
void accessibleAddDialog(GuiContext* dialog, const std::string& title, const std::string& text,
                         int32_t x, int32_t y, int32_t width, int32_t height);
void accessibleRemoveDialog(GuiContext* dialog);
// For the poll only: while an action is under way the pointer it reads is the action's.
void accessibleSteerPointer(const GuiContext* context, MouseState* mouse);
// For the poll only: while an edit is under way the window's next key, when the user gave
// none, is the edit's.
void accessibleSteerKey(const GuiContext* context, std::string* key);
// For the poll only, after the menus of each pass of the window or a message box: takes the
// platform's requests (screenAccessibleRequest); a menu entry asked for is chosen now, as by
// its shortcut (chosenEntry, chosenByKey); whether it took a request or chose an entry.
bool accessibleServePass(GuiContext* context);
// For the poll only: whether an action is under way, so a waiting poll must not sleep.
bool accessibleActing();
// For the poll only: at the start of a program's or a message box's poll, when the program has
// done what the last poll brought, describes the window again, hands out the changes and
// mirrors the tree; moves an action under way on.
void accessibleServe(GuiContext* context);

}  // namespace bevel
