// The desktop's screen readers on Linux: the window's accessible tree (the JSON the display
// mirrors, gui/accessible.h) published on the AT-SPI bus through ATK and its AT-SPI bridge.
//
// A module of its own (libbevel-atspi.so), which the SDL driver loads when a program switches
// its accessible session on (atspi_bridge.h): a program that never does loads no accessibility
// library, and one that does on a desktop without an accessibility bus loads this and stops.
//
// Everything of ATK and GLib runs on the bridge's own thread, in GLib's default main loop,
// which answers the bus whenever it asks, whatever the program is doing. The program's thread
// only hands over each new tree (parsed and applied on the bridge's thread, which compares it
// with the last one and emits ATK's signals for what changed) and takes the requests a
// screen reader made (an action, the focus), which wake the program's wait; the program runs
// them in its next pass, on its own thread, through the same handlers as a click.
#include "atspi_bridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// --- The tree as the JSON gives it ------------------------------------------------------------

struct Node {
    std::string role, name, id, text;
    std::vector<std::string> states, actions;
    int box[4] = {0, 0, 0, 0};
    bool hasValue = false, hasText = false;
    double value = 0, minimum = 0, maximum = 0;
    int cursor = 0, selection[2] = {0, 0};
    std::vector<Node> children;
};

// A reader of exactly the JSON accessibleNodeJson writes: objects, arrays, strings, integers.
class Json {
public:
    explicit Json(const char* text) : at_(text) {}

    bool node(Node* node) {
        if (!take('{')) return false;
        if (take('}')) return true;
        do {
            std::string key;
            if (!string(&key) || !take(':')) return false;
            bool ok = true;
            if (key == "role") ok = string(&node->role);
            else if (key == "name") ok = string(&node->name);
            else if (key == "id") ok = string(&node->id);
            else if (key == "text") ok = node->hasText = string(&node->text);
            else if (key == "states") ok = strings(&node->states);
            else if (key == "actions") ok = strings(&node->actions);
            else if (key == "box") ok = numbers(node->box, 4);
            else if (key == "selection") ok = numbers(node->selection, 2);
            else if (key == "cursor") ok = number(&node->cursor);
            else if (key == "value" || key == "min" || key == "max") {
                int n = 0;
                ok = number(&n);
                (key == "value" ? node->value : key == "min" ? node->minimum : node->maximum) = n;
                node->hasValue = true;
            } else if (key == "children") {
                ok = take('[');
                if (ok && !take(']')) {
                    do {
                        node->children.emplace_back();
                        ok = this->node(&node->children.back());
                    } while (ok && take(','));
                    ok = ok && take(']');
                }
            } else {
                return false;
            }
            if (!ok) return false;
        } while (take(','));
        return take('}');
    }

private:
    bool take(char c) {
        if (*at_ != c) return false;
        ++at_;
        return true;
    }
    bool string(std::string* out) {
        if (!take('"')) return false;
        for (; *at_ && *at_ != '"'; ++at_) {
            if (*at_ != '\\') {
                *out += *at_;
                continue;
            }
            ++at_;
            if (*at_ == 'u') {  // only the control characters are written so
                char hex[5] = {};
                for (int i = 0; i < 4; ++i) hex[i] = at_[1 + i] ? at_[1 + i] : '0';
                *out += static_cast<char>(std::strtol(hex, nullptr, 16));
                at_ += 4;
            } else if (*at_) {
                *out += *at_;
            }
        }
        return take('"');
    }
    bool strings(std::vector<std::string>* out) {
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            out->emplace_back();
            if (!string(&out->back())) return false;
        } while (take(','));
        return take(']');
    }
    bool number(int* out) {
        char* end = nullptr;
        const long n = std::strtol(at_, &end, 10);
        if (end == at_) return false;
        at_ = end;
        *out = static_cast<int>(n);
        return true;
    }
    bool numbers(int* out, int count) {
        if (!take('[')) return false;
        for (int i = 0; i < count; ++i) {
            if ((i > 0 && !take(',')) || !number(&out[i])) return false;
        }
        return take(']');
    }

    const char* at_;
};

bool has(const std::vector<std::string>& list, const char* word) {
    for (const std::string& w : list) {
        if (w == word) return true;
    }
    return false;
}

// --- The ATK objects ----------------------------------------------------------------------------

AtkRole atkRole(const Node& node) {
    static const std::map<std::string, AtkRole> ROLES = {
        {"window", ATK_ROLE_FRAME},
        {"dialog", ATK_ROLE_DIALOG},
        {"push button", ATK_ROLE_PUSH_BUTTON},
        {"toggle button", ATK_ROLE_TOGGLE_BUTTON},
        {"check box", ATK_ROLE_CHECK_BOX},
        {"radio button", ATK_ROLE_RADIO_BUTTON},
        {"radio group", ATK_ROLE_GROUPING},
        {"list", ATK_ROLE_LIST},
        {"list item", ATK_ROLE_LIST_ITEM},
        {"slider", ATK_ROLE_SLIDER},
        {"progress bar", ATK_ROLE_PROGRESS_BAR},
        {"spin button", ATK_ROLE_SPIN_BUTTON},
        {"scroll bar", ATK_ROLE_SCROLL_BAR},
        {"menu bar", ATK_ROLE_MENU_BAR},
        {"menu", ATK_ROLE_MENU},
        {"menu item", ATK_ROLE_MENU_ITEM},
        {"label", ATK_ROLE_LABEL},
        {"group", ATK_ROLE_PANEL},
        {"separator", ATK_ROLE_SEPARATOR},
        {"tab list", ATK_ROLE_PAGE_TAB_LIST},
        {"tab", ATK_ROLE_PAGE_TAB},
        {"table", ATK_ROLE_TABLE},
        {"row", ATK_ROLE_TABLE_ROW},
        {"cell", ATK_ROLE_TABLE_CELL},
        {"column header", ATK_ROLE_COLUMN_HEADER},
        {"tree", ATK_ROLE_TREE},
        {"tree item", ATK_ROLE_TREE_ITEM},
        {"combo box", ATK_ROLE_COMBO_BOX},
        {"tooltip", ATK_ROLE_TOOL_TIP},
        {"image", ATK_ROLE_IMAGE},
        {"tool bar", ATK_ROLE_TOOL_BAR},
        {"tab panel", ATK_ROLE_PANEL},
    };
    if (node.role == "text") return has(node.states, "multi-line") ? ATK_ROLE_TEXT : ATK_ROLE_ENTRY;
    const auto found = ROLES.find(node.role);
    return found == ROLES.end() ? ATK_ROLE_UNKNOWN : found->second;
}

std::vector<AtkStateType> atkStates(const Node& node) {
    static const std::map<std::string, std::vector<AtkStateType>> STATES = {
        {"enabled", {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE}},
        {"visible", {ATK_STATE_VISIBLE, ATK_STATE_SHOWING}},
        {"focusable", {ATK_STATE_FOCUSABLE}},
        {"focused", {ATK_STATE_FOCUSED}},
        {"checkable", {ATK_STATE_CHECKABLE}},
        {"checked", {ATK_STATE_CHECKED}},
        {"selectable", {ATK_STATE_SELECTABLE}},
        {"selected", {ATK_STATE_SELECTED}},
        {"editable", {ATK_STATE_EDITABLE}},
        {"multi-line", {ATK_STATE_MULTI_LINE}},
        {"horizontal", {ATK_STATE_HORIZONTAL}},
        {"vertical", {ATK_STATE_VERTICAL}},
        {"default", {ATK_STATE_DEFAULT}},
        {"modal", {ATK_STATE_MODAL}},
        {"expanded", {ATK_STATE_EXPANDED}},
        {"pressed", {ATK_STATE_PRESSED}},
        {"expandable", {ATK_STATE_EXPANDABLE}},
    };
    std::vector<AtkStateType> states;
    for (const std::string& s : node.states) {
        const auto found = STATES.find(s);
        if (found != STATES.end())
            states.insert(states.end(), found->second.begin(), found->second.end());
    }
    if (node.role == "text" && !has(node.states, "multi-line"))
        states.push_back(ATK_STATE_SINGLE_LINE);
    if (node.role == "menu") states.push_back(ATK_STATE_EXPANDABLE);
    return states;
}

struct Bridge;
Bridge* bridge = nullptr;  // the one, while started

// One node's object; every object has the component and action interfaces, those with a value
// the value's, those with text the text's (three types, so a screen reader finds on each only
// what it has).
struct BevelAccessible {
    AtkObject parent;
    Node* node;  // in the bridge's current tree
    std::vector<AtkObject*>* children;
};
struct BevelAccessibleClass {
    AtkObjectClass parent;
};

void request(const std::string& text);

gint nChildren(AtkObject* object);
AtkObject* refChild(AtkObject* object, gint i);
AtkStateSet* refStateSet(AtkObject* object);
gint indexInParent(AtkObject* object);

void objectClassInit(gpointer klass, gpointer) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_n_children = nChildren;
    object->ref_child = refChild;
    object->ref_state_set = refStateSet;
    object->get_index_in_parent = indexInParent;
}

BevelAccessible* of(gpointer object) { return reinterpret_cast<BevelAccessible*>(object); }

void extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType type);
gboolean grabFocus(AtkComponent* component) {
    request("focus " + of(component)->node->id);
    return TRUE;
}
void componentInit(gpointer iface, gpointer) {
    AtkComponentIface* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = extents;
    component->grab_focus = grabFocus;
}

gboolean doAction(AtkAction* action, gint i) {
    const Node* node = of(action)->node;
    if (i < 0 || i >= static_cast<gint>(node->actions.size())) return FALSE;
    request("act " + node->id + " " + node->actions[static_cast<size_t>(i)]);
    return TRUE;
}
gint nActions(AtkAction* action) { return static_cast<gint>(of(action)->node->actions.size()); }
const gchar* actionName(AtkAction* action, gint i) {
    const Node* node = of(action)->node;
    if (i < 0 || i >= static_cast<gint>(node->actions.size())) return nullptr;
    return node->actions[static_cast<size_t>(i)].c_str();
}
void actionInit(gpointer iface, gpointer) {
    AtkActionIface* action = static_cast<AtkActionIface*>(iface);
    action->do_action = doAction;
    action->get_n_actions = nActions;
    action->get_name = actionName;
}

void setDouble(GValue* value, double number) {
    g_value_init(value, G_TYPE_DOUBLE);
    g_value_set_double(value, number);
}
void currentValue(AtkValue* v, GValue* value) { setDouble(value, of(v)->node->value); }
void minimumValue(AtkValue* v, GValue* value) { setDouble(value, of(v)->node->minimum); }
void maximumValue(AtkValue* v, GValue* value) { setDouble(value, of(v)->node->maximum); }
void valueAndText(AtkValue* v, gdouble* value, gchar** text) {
    *value = of(v)->node->value;
    if (text) *text = nullptr;
}
AtkRange* range(AtkValue* v) {
    return atk_range_new(of(v)->node->minimum, of(v)->node->maximum, nullptr);
}
void valueInit(gpointer iface, gpointer) {
    AtkValueIface* value = static_cast<AtkValueIface*>(iface);
    value->get_current_value = currentValue;
    value->get_minimum_value = minimumValue;
    value->get_maximum_value = maximumValue;
    value->get_value_and_text = valueAndText;
    value->get_range = range;
}

// Offsets count characters of the UTF-8 text.
gchar* text(AtkText* t, gint start, gint end) {
    const std::string& all = of(t)->node->text;
    const glong count = g_utf8_strlen(all.c_str(), -1);
    if (end < 0 || end > count) end = static_cast<gint>(count);
    start = CLAMP(start, 0, end);
    return g_utf8_substring(all.c_str(), start, end);
}
gint characterCount(AtkText* t) {
    return static_cast<gint>(g_utf8_strlen(of(t)->node->text.c_str(), -1));
}
gint caretOffset(AtkText* t) { return of(t)->node->cursor; }
gunichar characterAt(AtkText* t, gint offset) {
    const std::string& all = of(t)->node->text;
    if (offset < 0 || offset >= characterCount(t)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
}
gint nSelections(AtkText* t) {
    const Node* node = of(t)->node;
    return node->selection[1] > node->selection[0] ? 1 : 0;
}
gchar* selection(AtkText* t, gint n, gint* start, gint* end) {
    const Node* node = of(t)->node;
    if (n != 0 || nSelections(t) == 0) {
        *start = *end = 0;
        return nullptr;
    }
    *start = node->selection[0];
    *end = node->selection[1];
    return text(t, *start, *end);
}
gboolean setCaret(AtkText* t, gint offset) {
    request("cursor " + of(t)->node->id + " " + std::to_string(std::max(offset, 0)));
    return TRUE;
}
void textInit(gpointer iface, gpointer) {
    AtkTextIface* t = static_cast<AtkTextIface*>(iface);
    t->set_caret_offset = setCaret;
    t->get_text = text;
    t->get_character_count = characterCount;
    t->get_caret_offset = caretOffset;
    t->get_character_at_offset = characterAt;
    t->get_n_selections = nSelections;
    t->get_selection = selection;
}

// A screen reader's edits, done by the program as typed keys (accessibleEdit): "edit <id>
// <start> <end> <text>" replaces characters start .. end - 1 with the text.
void edit(AtkEditableText* t, gint start, gint end, const std::string& with) {
    const Node* node = of(t)->node;
    const gint count = static_cast<gint>(g_utf8_strlen(node->text.c_str(), -1));
    if (end < 0 || end > count) end = count;
    start = CLAMP(start, 0, end);
    request("edit " + node->id + " " + std::to_string(start) + " " + std::to_string(end) + " " +
            with);
}
void setContents(AtkEditableText* t, const gchar* text) { edit(t, 0, -1, text ? text : ""); }
void insertText(AtkEditableText* t, const gchar* text, gint length, gint* position) {
    if (!text || !position) return;
    // length counts bytes; a character cut short is left out
    const gchar* end = nullptr;
    const std::string piece(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
    g_utf8_validate(piece.c_str(), static_cast<gssize>(piece.size()), &end);
    const std::string whole(piece.c_str(), static_cast<size_t>(end - piece.c_str()));
    edit(t, *position, *position, whole);
    *position += static_cast<gint>(g_utf8_strlen(whole.c_str(), -1));
}
void deleteText(AtkEditableText* t, gint start, gint end) { edit(t, start, end, ""); }
void editableInit(gpointer iface, gpointer) {
    AtkEditableTextIface* e = static_cast<AtkEditableTextIface*>(iface);
    e->set_text_contents = setContents;
    e->insert_text = insertText;
    e->delete_text = deleteText;
}

// The object type with the component and action interfaces and, when asked, the value's or
// the text's.
GType objectType(const char* name, GInterfaceInitFunc extra, GType extraType) {
    if (const GType known = g_type_from_name(name)) return known;  // a bridge started again
    const GTypeInfo info = {
        sizeof(BevelAccessibleClass), nullptr, nullptr, objectClassInit, nullptr, nullptr,
        sizeof(BevelAccessible),      0,       nullptr, nullptr};
    const GType type = g_type_register_static(ATK_TYPE_OBJECT, name, &info, GTypeFlags(0));
    const GInterfaceInfo component = {componentInit, nullptr, nullptr};
    const GInterfaceInfo action = {actionInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
    if (extra) {
        const GInterfaceInfo more = {extra, nullptr, nullptr};
        g_type_add_interface_static(type, extraType, &more);
    }
    if (extraType == ATK_TYPE_TEXT) {  // every text of Bevel's takes typing
        const GInterfaceInfo editable = {editableInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_EDITABLE_TEXT, &editable);
    }
    return type;
}

// --- The bridge ------------------------------------------------------------------------------

struct Bridge {
    void (*wake)() = nullptr;
    std::mutex lock;                   // guards requests, between the two threads
    std::deque<std::string> requests;  // a screen reader's, for the program
    std::thread thread;
    GMainLoop* loop = nullptr;
    int started = 0;  // 1: on the bus; -1: no bus, the bridge stopped
    std::mutex startLock;
    // the bridge's thread only
    std::unique_ptr<Node> tree;
    AtkObject* application = nullptr;
    std::map<std::string, AtkObject*> objects;  // by node id
    std::map<AtkObject*, std::vector<AtkObject*>> children;
    int originX = 0, originY = 0;  // the window's top left on the screen
    GType plain = 0, valued = 0, texted = 0;
    Node applicationNode;  // no box, no actions
};

void request(const std::string& text) {
    {
        std::lock_guard<std::mutex> hold(bridge->lock);
        if (bridge->requests.size() >= 256) return;  // nobody takes them
        bridge->requests.push_back(text);
    }
    bridge->wake();
}

gint nChildren(AtkObject* object) {
    if (object == bridge->application) return bridge->tree ? 1 : 0;
    return static_cast<gint>(of(object)->children->size());
}

AtkObject* refChild(AtkObject* object, gint i) {
    if (object == bridge->application) {
        if (i != 0 || !bridge->tree) return nullptr;
        return ATK_OBJECT(g_object_ref(bridge->objects[bridge->tree->id]));
    }
    const std::vector<AtkObject*>& list = *of(object)->children;
    if (i < 0 || i >= static_cast<gint>(list.size())) return nullptr;
    return ATK_OBJECT(g_object_ref(list[static_cast<size_t>(i)]));
}

gint indexInParent(AtkObject* object) {
    if (object == bridge->application) return -1;
    AtkObject* parent = atk_object_get_parent(object);
    if (parent == bridge->application) return 0;
    if (!parent) return -1;
    const std::vector<AtkObject*>& list = *of(parent)->children;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == object) return static_cast<gint>(i);
    }
    return -1;
}

AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    if (object != bridge->application) {
        for (AtkStateType s : atkStates(*of(object)->node)) atk_state_set_add_state(set, s);
    }
    return set;
}

void extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType type) {
    const Node* node = of(component)->node;
    const bool screen = type == ATK_XY_SCREEN;
    *x = node->box[0] + (screen ? bridge->originX : 0);
    *y = node->box[1] + (screen ? bridge->originY : 0);
    *width = node->box[2];
    *height = node->box[3];
}

// The toolkit's side of ATK: the application's object is the root.
AtkObject* root() { return bridge->application; }
const gchar* toolkitName() { return "Bevel"; }
const gchar* toolkitVersion() { return "1"; }

AtkObject* objectFor(const Node& node) {
    AtkObject*& object = bridge->objects[node.id];
    if (!object) {
        const GType type = node.hasText    ? bridge->texted
                           : node.hasValue ? bridge->valued
                                           : bridge->plain;
        object = ATK_OBJECT(g_object_new(type, nullptr));
        of(object)->children = &bridge->children[object];
        atk_object_initialize(object, nullptr);
    }
    return object;
}

// Every node's object made or found, pointed at its node; the changes signalled against
// what each held before (old, by id).
void apply(Node& node, AtkObject* parent, const std::map<std::string, const Node*>& old,
           std::map<std::string, bool>* seen) {
    AtkObject* object = objectFor(node);
    (*seen)[node.id] = true;
    const auto was = old.find(node.id);
    const Node* before = was == old.end() ? nullptr : was->second;
    of(object)->node = &node;
    if (atk_object_get_parent(object) != parent) atk_object_set_parent(object, parent);
    if (atk_object_get_role(object) != atkRole(node)) atk_object_set_role(object, atkRole(node));
    if (!before || before->name != node.name) atk_object_set_name(object, node.name.c_str());
    // the children first, so a focus event names an object whose parents are in place
    std::vector<AtkObject*> list;
    for (Node& child : node.children) {
        apply(child, object, old, seen);
        list.push_back(bridge->objects[child.id]);
    }
    std::vector<AtkObject*>& now = bridge->children[object];
    if (now != list) {
        const std::vector<AtkObject*> previous = now;
        now = list;
        for (size_t i = 0; i < previous.size(); ++i) {
            if (std::find(list.begin(), list.end(), previous[i]) == list.end()) {
                g_signal_emit_by_name(object, "children-changed::remove", static_cast<guint>(i),
                                      previous[i]);
            }
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (std::find(previous.begin(), previous.end(), list[i]) == previous.end()) {
                g_signal_emit_by_name(object, "children-changed::add", static_cast<guint>(i),
                                      list[i]);
            }
        }
    }
    if (!before) return;
    const std::vector<AtkStateType> a = atkStates(*before), b = atkStates(node);
    for (AtkStateType s : b) {
        if (std::find(a.begin(), a.end(), s) == a.end())
            atk_object_notify_state_change(object, s, TRUE);
    }
    for (AtkStateType s : a) {
        if (std::find(b.begin(), b.end(), s) == b.end())
            atk_object_notify_state_change(object, s, FALSE);
    }
    if (node.hasValue && before->value != node.value) {
        g_object_notify(G_OBJECT(object), "accessible-value");
        g_signal_emit_by_name(object, "value-changed", node.value, nullptr);
    }
    if (node.hasText && before->text != node.text) {
        // what changed between the common start and end, in characters
        const char* x = before->text.c_str();
        const char* y = node.text.c_str();
        glong start = 0;
        while (*x && *y && g_utf8_get_char(x) == g_utf8_get_char(y)) {
            x = g_utf8_next_char(x);
            y = g_utf8_next_char(y);
            ++start;
        }
        const glong oldCount = g_utf8_strlen(before->text.c_str(), -1);
        const glong newCount = g_utf8_strlen(node.text.c_str(), -1);
        glong same = 0;  // characters alike at both ends' tails
        while (
            same < oldCount - start && same < newCount - start &&
            g_utf8_get_char(g_utf8_offset_to_pointer(before->text.c_str(), oldCount - 1 - same)) ==
                g_utf8_get_char(g_utf8_offset_to_pointer(node.text.c_str(), newCount - 1 - same))) {
            ++same;
        }
        if (oldCount - start - same > 0) {
            g_signal_emit_by_name(object, "text-changed::delete", static_cast<gint>(start),
                                  static_cast<gint>(oldCount - start - same));
        }
        if (newCount - start - same > 0) {
            g_signal_emit_by_name(object, "text-changed::insert", static_cast<gint>(start),
                                  static_cast<gint>(newCount - start - same));
        }
    }
    if (node.hasText && before->cursor != node.cursor) {
        g_signal_emit_by_name(object, "text-caret-moved", node.cursor);
    }
}

void index(const Node& node, std::map<std::string, const Node*>* into) {
    (*into)[node.id] = &node;
    for (const Node& child : node.children) index(child, into);
}

// On the bridge's thread: the new tree in place of the last.
gboolean mirror(gpointer data) {
    std::unique_ptr<Node> tree(static_cast<Node*>(data));
    std::unique_ptr<Node> last = std::move(bridge->tree);
    std::map<std::string, const Node*> old;
    if (last) index(*last, &old);
    std::map<std::string, bool> seen;
    bridge->tree = std::move(tree);
    apply(*bridge->tree, bridge->application, old, &seen);
    if (!last)
        g_signal_emit_by_name(bridge->application, "children-changed::add", 0u,
                              bridge->objects[bridge->tree->id]);
    // the objects of nodes that went: no longer anyone's child, then let go
    for (auto it = bridge->objects.begin(); it != bridge->objects.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        atk_object_notify_state_change(it->second, ATK_STATE_DEFUNCT, TRUE);
        bridge->children.erase(it->second);
        of(it->second)->children = nullptr;
        g_object_unref(it->second);
        it = bridge->objects.erase(it);
    }
    return G_SOURCE_REMOVE;
}

struct Origin {
    int x, y;
};
gboolean moveOrigin(gpointer data) {
    std::unique_ptr<Origin> origin(static_cast<Origin*>(data));
    bridge->originX = origin->x;
    bridge->originY = origin->y;
    return G_SOURCE_REMOVE;
}

gboolean quit(gpointer) {
    g_main_loop_quit(bridge->loop);
    return G_SOURCE_REMOVE;
}

void run() {
    bridge->plain = objectType("BevelAccessible", nullptr, 0);
    bridge->valued = objectType("BevelAccessibleValue", valueInit, ATK_TYPE_VALUE);
    bridge->texted = objectType("BevelAccessibleText", textInit, ATK_TYPE_TEXT);
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = root;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    // of the bridge's own type, whose children are the window
    bridge->application = ATK_OBJECT(g_object_new(bridge->plain, nullptr));
    of(bridge->application)->node = &bridge->applicationNode;
    of(bridge->application)->children = &bridge->children[bridge->application];
    atk_object_set_role(bridge->application, ATK_ROLE_APPLICATION);
    atk_object_set_name(bridge->application, g_get_prgname() ? g_get_prgname() : "bevel");
    bridge->loop = g_main_loop_new(nullptr, FALSE);
    const bool onBus = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    {
        std::lock_guard<std::mutex> hold(bridge->startLock);
        bridge->started = onBus ? 1 : -1;
    }
    if (!onBus) return;
    g_main_loop_run(bridge->loop);
    atk_bridge_adaptor_cleanup();
}

}  // namespace

extern "C" {

int bevelAtspiStart(void (*wake)(), const char* program) {
    if (bridge) return 1;
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off && std::strcmp(off, "1") == 0) return 0;
    // no session bus to ask for the accessibility bus: nothing to publish on (and D-Bus is kept
    // from launching a bus of its own for the asking)
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string userBus = runtime ? std::string(runtime) + "/bus" : "";
    if (!std::getenv("AT_SPI_BUS_ADDRESS") && !std::getenv("DBUS_SESSION_BUS_ADDRESS") &&
        (userBus.empty() || !g_file_test(userBus.c_str(), G_FILE_TEST_EXISTS))) {
        return 0;
    }
    bridge = new Bridge;
    bridge->wake = wake;
    if (program) g_set_prgname(program);
    bridge->thread = std::thread(run);
    // the bus answers, or says there is none, before the program goes on
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(bridge->startLock);
            if (bridge->started != 0) break;
        }
        g_usleep(1000);
    }
    if (bridge->started < 0) {
        bridge->thread.join();
        // ATK's objects stay with GLib's types; only the bridge's own record goes
        delete bridge;
        bridge = nullptr;
        return 0;
    }
    return 1;
}

void bevelAtspiMirror(const char* json) {
    if (!bridge) return;
    auto tree = std::make_unique<Node>();
    Json reader(json);
    if (!reader.node(tree.get()) || tree->id.empty()) return;
    g_idle_add(mirror, tree.release());  // on the bridge's thread, whatever this one is
}

void bevelAtspiSetOrigin(int x, int y) {
    if (bridge) g_idle_add(moveOrigin, new Origin{x, y});
}

int bevelAtspiTakeRequest(char* out, int size) {
    if (!bridge) return 0;
    std::lock_guard<std::mutex> hold(bridge->lock);
    if (bridge->requests.empty()) return 0;
    const std::string& next = bridge->requests.front();
    const int needed = static_cast<int>(next.size() + 1);  // a bus message is under 128 MB
    if (!out || size < needed) return needed;              // left waiting for a larger buffer
    std::memcpy(out, next.c_str(), static_cast<size_t>(needed));
    bridge->requests.pop_front();
    return needed;
}

void bevelAtspiStop() {
    if (!bridge) return;
    g_idle_add(quit, nullptr);
    bridge->thread.join();
    delete bridge;
    bridge = nullptr;
}

}  // extern "C"
