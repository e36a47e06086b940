// The accessible description: nodes from the records, the window's tree, the session that
// compares each poll's tree with the last, and actions done as the user's pointer would.
#include <bevel/gui/accessible.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

#include <bevel/draw/glyphs.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/menu.h>

namespace bevel {

// --- Names ------------------------------------------------------------------------------------

namespace {

constexpr const char* ROLE_NAMES[ROLE_COUNT] = {
    "none",         "window",      "dialog",        "push button", "toggle button", "check box",
    "radio button", "radio group", "list",          "list item",   "text",          "slider",
    "progress bar", "spin button", "scroll bar",    "menu bar",    "menu",          "menu item",
    "label",        "group",       "separator",     "tab list",    "tab",           "table",
    "row",          "cell",        "column header", "tree",        "tree item",     "combo box",
    "tooltip",      "image",       "tool bar",      "tab panel",
};

constexpr const char* STATE_NAMES[] = {
    "enabled",    "visible",  "focusable", "focused",    "checkable",  "checked",
    "selectable", "selected", "editable",  "multi-line", "horizontal", "vertical",
    "default",    "modal",    "expanded",  "pressed",    "expandable",
};

constexpr size_t KEPT_CHANGES = 1024;  // changes kept for accessibleTakeChanges

}  // namespace

const char* accessibleRoleName(int32_t role) {
    return role >= 0 && role < ROLE_COUNT ? ROLE_NAMES[role] : "unknown";
}

std::string accessibleStateNames(uint32_t states) {
    std::string names;
    for (size_t bit = 0; bit < std::size(STATE_NAMES); ++bit) {
        if (states & (1u << bit)) names += std::string(STATE_NAMES[bit]) + " ";
    }
    return names;
}

const char* accessibleActionName(uint32_t action) {
    switch (action) {
        case ACTION_PRESS:
            return "press";
        case ACTION_TOGGLE:
            return "toggle";
        case ACTION_ACTIVATE:
            return "activate";
        default:
            return "";
    }
}

// --- Describe ---------------------------------------------------------------------------------

static void markStale();  // the session's description must be taken again (Session below)

namespace {

// A text of the program's as UTF-8.
std::string asUtf8(const std::string& text) { return textGetUtf8() != 0 ? text : textToUtf8(text); }

// Characters in a UTF-8 text: its bytes that begin one.
int32_t characters(const std::string& utf8) {
    int32_t count = 0;
    for (const unsigned char byte : utf8) count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void takeActions(AccessibleNode* node) {
    node->actions = 0;
    for (AccessibleNode& child : node->children) takeActions(&child);
}

AccessibleNode common(const Gadget* gadget) {
    AccessibleNode node;
    const GadgetKind* kind = gadget->kind ? gadget->kind : &GADGET_KIND;
    node.role = kind->role;
    if (node.role == ROLE_NONE) return node;
    node.name = gadget->accessibleName.empty() ? asUtf8(gadget->caption) : gadget->accessibleName;
    node.source = gadget;
    node.x = gadget->x;
    node.y = gadget->y;
    node.width = gadget->width;
    node.height = gadget->height;
    if (gadget->state != STATE_HIDDEN) node.states |= ACCESSIBLE_VISIBLE;
    if (gadget->state == STATE_ACTIVE) node.states |= ACCESSIBLE_ENABLED;
    if (gadget->context && gadget->context->focusGadget == gadget) {
        node.states |= ACCESSIBLE_FOCUSED;
    }
    if (kind->describe) kind->describe(gadget, &node);
    // what a disabled or hidden gadget offers it does not do, nor do its entries and cells
    if (!(node.states & ACCESSIBLE_ENABLED)) takeActions(&node);
    return node;
}

bool inside(const AccessibleNode& inner, const AccessibleNode& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
           int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}

// The gadgets of a context as nodes, each group box holding those that follow it inside it.
void addGadgets(const GuiContext* context, std::vector<AccessibleNode>* into) {
    std::vector<AccessibleNode>
        open;  // the group boxes that may still take gadgets, innermost last
    const auto closeOne = [&] {
        AccessibleNode group = std::move(open.back());
        open.pop_back();
        (open.empty() ? *into : open.back().children).push_back(std::move(group));
    };
    for (const Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next) {
        AccessibleNode node = common(gadget);
        if (node.role == ROLE_NONE) continue;
        while (!open.empty() && !inside(node, open.back())) closeOne();
        if (node.role == ROLE_GROUP && node.children.empty()) {
            open.push_back(std::move(node));
            continue;
        }
        (open.empty() ? *into : open.back().children).push_back(std::move(node));
    }
    while (!open.empty()) closeOne();
}

// The menu bar's node, with its menus and their entries; role ROLE_NONE without menus.
AccessibleNode describeMenus(const GuiContext* root) {
    AccessibleNode bar;
    if (!root->firstMenu) return bar;
    bar.role = ROLE_MENU_BAR;
    bar.source = &root->firstMenu;
    bar.states = ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE | ACCESSIBLE_HORIZONTAL;
    bar.width = screenWidth();
    for (const Menu* menu = root->firstMenu; menu; menu = menu->next) {
        AccessibleNode title;
        title.role = ROLE_MENU;
        title.name = asUtf8(menu->caption);
        title.source = menu;
        title.x = menu->x;
        title.width = menu->width;
        title.height = menu->height;
        bar.height = std::max(bar.height, menu->height);
        title.states = ACCESSIBLE_VISIBLE | (menu->enabled == 1 ? ACCESSIBLE_ENABLED : 0u);
        const bool open = root->openMenu == menu;
        if (open) title.states |= ACCESSIBLE_EXPANDED;
        for (const MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) {
            AccessibleNode item;
            item.role = ROLE_MENU_ITEM;
            item.name = asUtf8(entry->caption);
            item.source = entry;
            if (open) {
                item.x = entry->x;
                item.y = entry->y;
                item.width = entry->width;
                item.height = entry->height;
                item.states |= ACCESSIBLE_VISIBLE;
                if (root->highlightedEntry == entry) item.states |= ACCESSIBLE_SELECTED;
            }
            if (entry->enabled == 1 && menu->enabled == 1) {
                item.states |= ACCESSIBLE_ENABLED;
                item.actions = ACTION_ACTIVATE;
            }
            title.children.push_back(std::move(item));
        }
        bar.children.push_back(std::move(title));
    }
    return bar;
}

void clearFocus(AccessibleNode* node) {
    node->states &= ~ACCESSIBLE_FOCUSED;
    for (AccessibleNode& child : node->children) clearFocus(&child);
}

// The first node, depth first, for which found says yes; null when none does.
template <typename Test>
const AccessibleNode* findNode(const AccessibleNode& node, const Test& found) {
    if (found(node)) return &node;
    for (const AccessibleNode& child : node.children) {
        if (const AccessibleNode* inner = findNode(child, found)) return inner;
    }
    return nullptr;
}

}  // namespace

AccessibleNode accessibleDescribeGadget(const Gadget* gadget) { return common(gadget); }

void gadgetSetAccessibleName(Gadget* gadget, const std::string& utf8) {
    gadget->accessibleName = utf8;
    markStale();
}

const AccessibleNode* accessibleFind(const AccessibleNode& tree, int32_t role,
                                     const std::string& name) {
    return findNode(tree,
                    [&](const AccessibleNode& n) { return n.role == role && n.name == name; });
}

// --- Session ----------------------------------------------------------------------------------

namespace {

// A message box over the window (accessibleAddDialog).
struct Dialog {
    GuiContext* context;
    std::string title, text;
    int32_t x, y, width, height;
};

// An action under way: the pointer goes down at (x, y) in one pass, up in the next, then
// back to the user's.
enum Stroke : int32_t { STROKE_NONE = 0, STROKE_DOWN = 1, STROKE_UP = 2 };

struct Session {
    GuiContext* root = nullptr;
    AccessibleNode tree;
    std::vector<Dialog> dialogs;
    std::function<void(const AccessibleChange&)> listener;
    std::deque<AccessibleChange> kept;
    std::string mirrored;  // the JSON last handed to the display
    int32_t stroke = STROKE_NONE;
    bool strokeRead = false;  // a pass read the stroke's pointer since it last moved on
    int32_t strokeX = 0, strokeY = 0;
    const MenuEntry* choose = nullptr;  // an entry to be chosen by the next pass of root
    std::deque<std::string> keys;       // an edit's keys, one for each pass of root
    // what the last description saw: the screen's draw count, and whether something that
    // draws nothing (a name, a request, a dialog's coming or going) changed since
    int64_t drawn = -1;
    bool stale = true;
    // who follows the window: the display's platform, and a program that took changes
    bool mirrors = false;
    bool wanted = false;
};

Session* session = nullptr;  // the window's, while on
const AccessibleNode EMPTY_NODE;

AccessibleNode describeDialog(const Dialog& dialog) {
    AccessibleNode node;
    node.role = ROLE_DIALOG;
    node.name = asUtf8(dialog.title);
    node.source = dialog.context;
    node.states = ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE | ACCESSIBLE_MODAL;
    node.x = dialog.x;
    node.y = dialog.y;
    node.width = dialog.width;
    node.height = dialog.height;
    AccessibleNode text;
    text.role = ROLE_LABEL;
    text.name = asUtf8(dialog.text);
    text.source = dialog.context;
    text.item = 1;
    text.states = ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE;
    text.x = dialog.x;
    text.y = dialog.y;
    text.width = dialog.width;
    text.height = dialog.height;
    if (!dialog.text.empty()) node.children.push_back(std::move(text));  // a chooser has none
    addGadgets(dialog.context, &node.children);
    return node;
}

using Key = std::pair<const void*, int32_t>;

// Every node of the tree, depth first, and by its source and item.
void flatten(const AccessibleNode& node, std::vector<const AccessibleNode*>* order,
             std::map<Key, const AccessibleNode*>* byKey) {
    order->push_back(&node);
    byKey->emplace(Key{node.source, node.item}, &node);
    for (const AccessibleNode& child : node.children) flatten(child, order, byKey);
}

AccessibleNode bare(const AccessibleNode& node) {
    AccessibleNode copy = node;
    copy.children.clear();
    return copy;
}

void report(AccessibleChange change) {
    if (session->listener) session->listener(change);
    session->kept.push_back(std::move(change));
    if (session->kept.size() > KEPT_CHANGES) session->kept.pop_front();
}

void reportNode(int32_t kind, const AccessibleNode& node) {
    AccessibleChange change;
    change.kind = kind;
    change.node = bare(node);
    report(std::move(change));
}

// The changes of a text: one deletion and one insertion around the common start and end.
void reportText(const AccessibleNode& before, const AccessibleNode& now) {
    if (before.text == now.text) return;
    const std::string& a = before.text;
    const std::string& b = now.text;
    size_t start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
    while (start > 0 && (static_cast<unsigned char>(a[start]) & 0xC0) == 0x80) --start;
    size_t endA = a.size(), endB = b.size();
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) --endA, --endB;
    while (endA < a.size() && (static_cast<unsigned char>(a[endA]) & 0xC0) == 0x80) ++endA, ++endB;
    const int32_t offset = characters(a.substr(0, start));
    const auto part = [&](int32_t kind, const std::string& text, size_t end) {
        if (end <= start) return;
        AccessibleChange change;
        change.kind = kind;
        change.node = bare(now);
        change.offset = offset;
        change.text = text.substr(start, end - start);
        report(std::move(change));
    };
    part(CHANGE_TEXT_DELETED, a, endA);
    part(CHANGE_TEXT_INSERTED, b, endB);
}

const AccessibleNode* focused(const AccessibleNode& tree) {
    return findNode(tree,
                    [](const AccessibleNode& n) { return (n.states & ACCESSIBLE_FOCUSED) != 0; });
}

// The changes from the last tree to the new one, in the order a listener wants them: what
// opened and closed, then each node's children, name, states, value and text, the focus last.
void compare(const AccessibleNode& before, const AccessibleNode& now) {
    std::vector<const AccessibleNode*> oldOrder, freshOrder;
    std::map<Key, const AccessibleNode*> old, fresh;
    flatten(before, &oldOrder, &old);
    flatten(now, &freshOrder, &fresh);
    for (const AccessibleNode* node : oldOrder) {
        if (node->role == ROLE_DIALOG && !fresh.count({node->source, node->item})) {
            reportNode(CHANGE_DIALOG_CLOSED, *node);
        }
    }
    for (const AccessibleNode* node : freshOrder) {
        if (node->role == ROLE_DIALOG && !old.count({node->source, node->item})) {
            reportNode(CHANGE_DIALOG_OPENED, *node);
        }
    }
    for (const AccessibleNode* node : freshOrder) {
        const auto was = old.find({node->source, node->item});
        if (was == old.end()) continue;
        const AccessibleNode& a = *was->second;
        const AccessibleNode& b = *node;
        bool sameChildren = a.children.size() == b.children.size();
        for (size_t i = 0; sameChildren && i < a.children.size(); ++i) {
            sameChildren = a.children[i].source == b.children[i].source &&
                           a.children[i].item == b.children[i].item;
        }
        if (!sameChildren) reportNode(CHANGE_CHILDREN, b);
        if (a.name != b.name) reportNode(CHANGE_NAME, b);
        const uint32_t differ = (a.states ^ b.states) & ~ACCESSIBLE_FOCUSED;
        if (differ != 0) {
            AccessibleChange change;
            change.kind = CHANGE_STATE;
            change.node = bare(b);
            change.stateBits = differ;
            report(std::move(change));
        }
        if (b.hasValue && (a.value != b.value || !a.hasValue)) {
            AccessibleChange change;
            change.kind = CHANGE_VALUE;
            change.node = bare(b);
            change.oldValue = a.value;
            report(std::move(change));
        }
        if (b.hasText) reportText(a, b);
        if (b.hasText && (a.cursor != b.cursor || a.selectionStart != b.selectionStart ||
                          a.selectionEnd != b.selectionEnd)) {
            AccessibleChange change;
            change.kind = CHANGE_CURSOR;
            change.node = bare(b);
            change.offset = b.cursor;
            report(std::move(change));
        }
    }
    const AccessibleNode* from = focused(before);
    const AccessibleNode* to = focused(now);
    if (to && (!from || from->source != to->source || from->item != to->item)) {
        reportNode(CHANGE_FOCUS, *to);
    }
}

// --- JSON -------------------------------------------------------------------------------------

void appendString(std::string* out, const std::string& text) {
    *out += '"';
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            *out += escaped;
        } else {
            *out += static_cast<char>(c);
        }
    }
    *out += '"';
}

std::string idOf(const void* source, int32_t item) {
    char id[48];
    std::snprintf(id, sizeof id, "n%" PRIxPTR "-%d", reinterpret_cast<uintptr_t>(source), item);
    return id;
}

void appendJson(std::string* out, const AccessibleNode& node) {
    *out += "{\"role\":";
    appendString(out, accessibleRoleName(node.role));
    *out += ",\"name\":";
    appendString(out, node.name);
    *out += ",\"id\":";
    appendString(out, idOf(node.source, node.item));
    *out += ",\"states\":[";
    bool first = true;
    for (size_t bit = 0; bit < std::size(STATE_NAMES); ++bit) {
        if (!(node.states & (1u << bit))) continue;
        if (!first) *out += ',';
        first = false;
        appendString(out, STATE_NAMES[bit]);
    }
    *out += "],\"actions\":[";
    first = true;
    for (uint32_t action = ACTION_PRESS; action <= ACTION_ACTIVATE; action <<= 1) {
        if (!(node.actions & action)) continue;
        if (!first) *out += ',';
        first = false;
        appendString(out, accessibleActionName(action));
    }
    *out += "],\"box\":[" + std::to_string(node.x) + "," + std::to_string(node.y) + "," +
            std::to_string(node.width) + "," + std::to_string(node.height) + "]";
    if (node.hasValue) {
        *out += ",\"value\":" + std::to_string(node.value) +
                ",\"min\":" + std::to_string(node.minimum) +
                ",\"max\":" + std::to_string(node.maximum);
    }
    if (node.hasText) {
        *out += ",\"text\":";
        appendString(out, node.text);
        *out += ",\"cursor\":" + std::to_string(node.cursor) + ",\"selection\":[" +
                std::to_string(node.selectionStart) + "," + std::to_string(node.selectionEnd) + "]";
    }
    if (!node.children.empty()) {
        *out += ",\"children\":[";
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) *out += ',';
            appendJson(out, node.children[i]);
        }
        *out += ']';
    }
    *out += '}';
}

// The node of the last tree named by source and item, or null.
const AccessibleNode* findSource(const AccessibleNode& tree, const void* source, int32_t item) {
    return findNode(tree,
                    [&](const AccessibleNode& n) { return n.source == source && n.item == item; });
}

// The node a mirror's id names in the last tree, or null; ids are only compared, never
// turned back into pointers.
const AccessibleNode* findId(const AccessibleNode& tree, const std::string& id) {
    return findNode(tree, [&](const AccessibleNode& n) { return idOf(n.source, n.item) == id; });
}

// An entry of the menu bar's (a context menu's entries are its gadget's items, clicked).
bool isMenuEntry(const AccessibleNode& node) {
    return node.role == ROLE_MENU_ITEM && node.item == 0;
}

// A request from the display's platform: "act <id> <action>", "focus <id>", "edit <id> <start>
// <end> <text>" (the text to the end, after one space) or "cursor <id> <offset>".
void takeRequest(const std::string& request) {
    char verb[16] = {}, id[48] = {}, action[16] = {};
    if (std::sscanf(request.c_str(), "%15s %47s %15s", verb, id, action) < 2) return;
    const AccessibleNode* node = findId(session->tree, id);
    if (!node) return;
    const std::string what = verb;
    if (what == "focus") {
        accessibleFocus(node->source);
        return;
    }
    int32_t start = 0, end = 0;
    int used = 0;
    if (what == "cursor" && std::sscanf(request.c_str(), "%*15s %*47s %d", &start) == 1) {
        accessibleSetCursor(node->source, start);
        return;
    }
    if (what == "edit" &&
        std::sscanf(request.c_str(), "%*15s %*47s %d %d%n", &start, &end, &used) == 2) {
        const size_t from = std::min(request.size(), static_cast<size_t>(used) + 1);
        accessibleEdit(node->source, start, end, request.substr(from));
        return;
    }
    for (uint32_t bit = ACTION_PRESS; bit <= ACTION_ACTIVATE; bit <<= 1) {
        if (std::string(action) == accessibleActionName(bit)) {
            accessibleAct(node->source, node->item, bit);
        }
    }
}

}  // namespace

std::string accessibleNodeJson(const AccessibleNode& node) {
    std::string out;
    appendJson(&out, node);
    return out;
}

AccessibleNode accessibleDescribe(const GuiContext* root) {
    AccessibleNode window;
    window.role = ROLE_WINDOW;
    window.name = screenTitle();
    window.source = root;
    window.states = ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE;
    window.width = screenWidth();
    window.height = screenHeight();
    AccessibleNode bar = describeMenus(root);
    if (bar.role != ROLE_NONE) window.children.push_back(std::move(bar));
    addGadgets(root, &window.children);
    if (session && session->root == root && !session->dialogs.empty()) {
        // the window behind a message box gets no keys: the focus is the box's
        clearFocus(&window);
        for (const Dialog& dialog : session->dialogs) {
            window.children.push_back(describeDialog(dialog));
        }
    }
    return window;
}

static void markStale() {
    if (session) session->stale = true;
}

namespace {

// Whether anyone follows the window as it changes; without one it is described only when asked.
bool following() { return session->mirrors || session->listener || session->wanted; }

// The window described again when anything may have changed since (and no edit is half
// typed): the changes reported when report says so, the tree mirrored where it is shown.
void refresh(bool report) {
    // whatever changes what a gadget is, shows, holds or has draws it: an unchanged screen is an
    // unchanged window, and describing it again would only find the same
    if (!session->stale && session->drawn == screenDrawCount()) return;
    if (!session->keys.empty()) return;  // an edit is described when its last key is done
    session->stale = false;
    session->drawn = screenDrawCount();
    AccessibleNode tree = accessibleDescribe(session->root);
    if (report) compare(session->tree, tree);
    session->tree = std::move(tree);
    if (!session->mirrors) return;
    std::string json = accessibleNodeJson(session->tree);
    if (json != session->mirrored) {
        session->mirrored = std::move(json);
        screenMirrorAccessible(session->mirrored);
    }
}

// The last tree, brought up to date for a caller that reads it.
const AccessibleNode& current() {
    refresh(following());
    return session->tree;
}

}  // namespace

void accessibleStart(GuiContext* root) {
    if (!session) session = new Session;
    session->root = root;
    session->stale = true;
    session->mirrored.clear();
    session->mirrors = screenMirrorsAccessible();
    if (following()) refresh(false);
}

void accessibleStop() {
    if (!session) return;
    screenMirrorAccessible("");
    delete session;
    session = nullptr;
}

bool accessibleIsOn() { return session != nullptr; }

const AccessibleNode& accessibleTree() { return session ? current() : EMPTY_NODE; }

void accessibleSetListener(std::function<void(const AccessibleChange&)> listener) {
    if (!session) return;
    if (!following()) refresh(false);  // the changes from now on
    session->listener = std::move(listener);
}

std::vector<AccessibleChange> accessibleTakeChanges() {
    std::vector<AccessibleChange> changes;
    if (!session) return changes;
    if (!following()) refresh(false);  // the changes from now on
    session->wanted = true;
    changes.assign(std::make_move_iterator(session->kept.begin()),
                   std::make_move_iterator(session->kept.end()));
    session->kept.clear();
    return changes;
}

// --- Acting -----------------------------------------------------------------------------------

bool accessibleAct(const void* source, int32_t item, uint32_t action) {
    if (!session || session->stroke != STROKE_NONE || session->choose) return false;
    const AccessibleNode* node = findSource(current(), source, item);
    if (!node || !(node->actions & action) || (action & (action - 1)) != 0) return false;
    if (isMenuEntry(*node)) {
        session->choose = static_cast<const MenuEntry*>(node->source);
        return true;
    }
    if (node->width <= 0 || node->height <= 0) return false;
    session->stroke = STROKE_DOWN;
    session->strokeRead = false;
    session->strokeX = node->x + node->width / 2;
    session->strokeY = node->y + node->height / 2;
    return true;
}

bool accessibleFocus(const void* source) {
    if (!session) return false;
    const AccessibleNode* node = findSource(current(), source, 0);
    if (!node || node->role == ROLE_WINDOW || node->role == ROLE_DIALOG) return false;
    if (!(node->states & ACCESSIBLE_FOCUSABLE)) return false;
    Gadget* gadget = const_cast<Gadget*>(static_cast<const Gadget*>(node->source));
    return guiFocus(gadget->context, gadget);
}

namespace {

// The text gadget a node of the last tree stands for, when it may be edited now; else null.
Gadget* editable(const void* source) {
    if (!session || session->stroke != STROKE_NONE || session->choose || !session->keys.empty()) {
        return nullptr;
    }
    const AccessibleNode* node = findSource(current(), source, 0);
    const uint32_t needed = ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE | ACCESSIBLE_EDITABLE;
    if (!node || node->role != ROLE_TEXT || !node->hasText || (node->states & needed) != needed) {
        return nullptr;
    }
    Gadget* gadget = const_cast<Gadget*>(static_cast<const Gadget*>(node->source));
    if (!gadget->kind->selectText) return nullptr;
    if (gadget->context->focusGadget != gadget && !guiFocus(gadget->context, gadget)) {
        return nullptr;
    }
    return gadget;
}

// The keys that type a UTF-8 text: each character as the program's text mode reads it, a line
// end as Enter in a text of lines (a one-line text has none); other control characters, and
// characters the mode has no byte for, are left out.
std::deque<std::string> keysFor(const std::string& utf8, bool lines) {
    std::deque<std::string> keys;
    const bool asUtf8 = textGetUtf8() != 0;
    for (size_t at = 0; at < utf8.size();) {
        size_t next = at + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) {
            ++next;
        }
        const std::string character = utf8.substr(at, next - at);
        at = next;
        if (character == "\n") {
            if (lines) keys.push_back(std::string(1, static_cast<char>(KEY_ENTER)));
        } else if (character == "\t") {
            keys.push_back(std::string(1, static_cast<char>(KEY_TAB)));
        } else if (static_cast<unsigned char>(character[0]) >= 0x20 && character != "\x7f") {
            const std::string key = asUtf8 ? character : textFromUtf8(character);
            if (asUtf8 || (key.size() == 1 && key != "?") || character == "?") keys.push_back(key);
        }
    }
    return keys;
}

}  // namespace

bool accessibleEdit(const void* source, int32_t start, int32_t end, const std::string& utf8) {
    Gadget* gadget = editable(source);
    if (!gadget || start < 0 || end < start) return false;
    const AccessibleNode* node = findSource(session->tree, source, 0);
    std::deque<std::string> keys = keysFor(utf8, (node->states & ACCESSIBLE_MULTI_LINE) != 0);
    if (keys.empty() && start == end) return false;  // nothing to do
    gadget->kind->selectText(gadget, start, end);
    if (keys.empty()) keys.push_back(keyExtendedBytes(SCAN_DELETE));
    session->keys = std::move(keys);
    return true;
}

bool accessibleSetCursor(const void* source, int32_t offset) {
    Gadget* gadget = editable(source);
    if (!gadget || offset < 0) return false;
    gadget->kind->selectText(gadget, offset, offset);
    session->stale = true;
    return true;
}

// --- Kinds ------------------------------------------------------------------------------------

std::string accessibleUtf8(const std::string& text) { return asUtf8(text); }

void accessibleSetText(AccessibleNode* node, const std::string& text, size_t cursor,
                       size_t selectionStart, size_t selectionEnd) {
    // a Windows-1252 byte is one character; UTF-8's are counted
    const bool utf8 = textGetUtf8() != 0;
    const auto offset = [&text, utf8](size_t at) {
        at = std::min(at, text.size());
        return utf8 ? characters(text.substr(0, at)) : static_cast<int32_t>(at);
    };
    node->hasText = 1;
    node->text = utf8 ? text : textToUtf8(text);
    node->cursor = offset(cursor);
    node->selectionStart = offset(std::min(selectionStart, selectionEnd));
    node->selectionEnd = offset(std::max(selectionStart, selectionEnd));
}

void accessibleAddGadgets(const GuiContext* context, AccessibleNode* node) {
    addGadgets(context, &node->children);
}

void accessibleFocusableInDesktopMode(const Gadget* gadget, AccessibleNode* node) {
    if (gadget->context && gadget->context->desktopMode != 0) node->states |= ACCESSIBLE_FOCUSABLE;
}

void accessibleAddDialog(GuiContext* dialog, const std::string& title, const std::string& text,
                         int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!session) return;
    session->dialogs.push_back({dialog, title, text, x, y, width, height});
    session->stale = true;
}

void accessibleRemoveDialog(GuiContext* dialog) {
    if (!session) return;
    std::erase_if(session->dialogs, [dialog](const Dialog& d) { return d.context == dialog; });
    session->stale = true;
    // described at once: the next poll is the window's, whose tree must not name the box
    if (session->root) accessibleServe(session->root);
}

// Whether the context is the window's or a message box's over it.
static bool serves(const GuiContext* context) {
    return context == session->root ||
           std::any_of(session->dialogs.begin(), session->dialogs.end(),
                       [context](const Dialog& d) { return d.context == context; });
}

void accessibleSteerPointer(const GuiContext* context, MouseState* mouse) {
    (void)context;
    if (!session || session->stroke == STROKE_NONE) return;
    mouse->x = session->strokeX;
    mouse->y = session->strokeY;
    mouse->buttons = session->stroke == STROKE_DOWN ? MOUSE_LEFT : 0;
    session->strokeRead = true;
}

void accessibleSteerKey(const GuiContext* context, std::string* key) {
    if (!session || context != session->root || !key->empty() || session->keys.empty()) return;
    *key = std::move(session->keys.front());
    session->keys.pop_front();
}

bool accessibleActing() {
    return session && (session->stroke != STROKE_NONE || session->choose || !session->keys.empty());
}

bool accessibleServePass(GuiContext* context) {
    if (!session || !serves(context)) return false;
    bool asked = false;  // a request is something that happened: the poll ends, the tree follows
    for (std::string request = screenAccessibleRequest(); !request.empty();
         request = screenAccessibleRequest()) {
        takeRequest(request);
        asked = true;
        session->stale = true;
    }
    if (context != session->root || !session->choose || context->chosenEntry) return asked;
    // chosen as its shortcut would choose it, so the program reads it the same way; an open
    // pull-down takes the keys, and so the choice
    const MenuEntry* entry = session->choose;
    session->choose = nullptr;
    if (context->openMenu) return asked;
    context->chosenEntry = const_cast<MenuEntry*>(entry);
    context->chosenValue1 = entry->value1;
    context->chosenValue2 = entry->value2;
    context->chosenByKey = 1;
    return true;
}

void accessibleServe(GuiContext* context) {
    if (!session || !serves(context)) return;
    // the stroke moves on once a pass has read it
    if (session->stroke != STROKE_NONE && session->strokeRead) {
        session->stroke = session->stroke == STROKE_DOWN ? STROKE_UP : STROKE_NONE;
        session->strokeRead = false;
    }
    if (following()) refresh(true);
}

}  // namespace bevel
