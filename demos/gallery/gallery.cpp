// gallery: every kind of gadget, each change written out as one line and echoed in a label.
#include "gallery.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/context_menu.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/group_box.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/message_box.h>
#include <bevel/widgets/progress_bar.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/radio_group.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/separator.h>
#include <bevel/widgets/slider.h>
#include <bevel/widgets/spin_box.h>
#include <bevel/widgets/switch.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/tooltip.h>
#include <bevel/widgets/tree_view.h>

using namespace bevel;

namespace {

constexpr int32_t WIDTH = 800;  // the window at the start; the user may resize it
constexpr int32_t HEIGHT = 600;
constexpr int32_t MIN_WIDTH = 640;
constexpr int32_t MIN_HEIGHT = 480;

// The menus' entries report their menu in value1 and their place in value2, both from 1; the
// shortcuts that turn the pages report PAGES and the page.
enum Choice : int32_t {
    ABOUT = 1,
    QUIT = 2,
    DISABLE = 1,
    ENABLE = 2,
    STANDARD_LOOK = 3,
    DARK_LOOK = 4,
    HIGH_CONTRAST_LOOK = 5,
};
constexpr int32_t FILE_MENU = 1, VIEW_MENU = 2, PAGES = 3;
enum GalleryPage : int32_t { PAGE_KINDS = 0, PAGE_VIEWS = 1 };

// A gadget whose changes are written out: its kind and name, and how its value reads. A
// button's every fire is written; a value only when it reads otherwise than last time (a list
// reports a press on the entry already selected, an edit view the first moment of a drag).
struct Shown {
    Gadget* gadget;
    const char* kind;
    const char* name;
    std::string (*value)(const Gadget* gadget);
    std::string last = "";  // the value last written
};

struct Gallery {
    std::vector<Shown> shown;
    Gadget* buttonsFirst = nullptr;  // the gadgets of the Buttons group, for View's entries
    Gadget* buttonsLast = nullptr;
    Gadget* ask = nullptr;
    Gadget* volume = nullptr;
    Gadget* level = nullptr;
    Gadget* echo = nullptr;
    Layout layout;     // every gadget's place, for any size of the window
    bool made = true;  // false once a constructor ran out of memory
    // the second page: the data views and the pop-ups (Ctrl+Page Down shows it)
    int32_t page = PAGE_KINDS;
    Gadget* kindsFirst = nullptr;  // the first page's gadgets, in the order made
    Gadget* kindsLast = nullptr;
    Gadget* viewsFirst = nullptr;  // the second's
    Gadget* viewsLast = nullptr;
    Gadget* tabs = nullptr;
    Gadget* pageParts[2] = {};  // the one gadget of each of its pages
    Gadget* fruitTable = nullptr;
    Gadget* fruitMenu = nullptr;
    Gadget* viewsEcho = nullptr;
    std::vector<int32_t> fruitOrder;  // the table's rows: indexes into FRUIT, in the sort's order
    Layout views;
};

std::string clicked(const Gadget*) { return "clicked"; }
std::string fired(const Gadget*) { return "fired"; }
bool isAction(const Shown& s) { return s.value == clicked || s.value == fired; }
std::string onOff(const Gadget* box) { return checkBoxGetValue(box) ? "on" : "off"; }
std::string chosenOption(const Gadget* group) {
    return gadgetGetLine(group, radioGroupGetValue(group));
}
std::string sliderValue(const Gadget* slider) { return std::to_string(sliderGetValue(slider)); }
std::string spinValue(const Gadget* spin) { return std::to_string(spinBoxGetValue(spin)); }
std::string entry(const Gadget* list, int32_t number) {
    return std::to_string(number) + " " + gadgetGetLine(list, number);
}
std::string selectedFruit(const Gadget* list) {
    return entry(list, scrolledListGetSelection(list));
}
std::string selectedColour(const Gadget* list) {
    return entry(list, list->params[LIST_VIEW_SELECTED_LINE]);
}
std::string barValue(const Gadget* bar) { return std::to_string(scrollBarGetValue(bar)); }
std::string trackValue(const Gadget* track) { return std::to_string(scrollTrackGetValue(track)); }
std::string fieldText(const Gadget* field) { return textFieldGetText(field); }
std::string cursorPlace(const Gadget* view) {
    return "line " + std::to_string(gadgetCurrentLineNumber(view)) + ", column " +
           std::to_string(gadgetCursorColumn(view));
}

// Notes a gadget as made (or the gallery as not made), and as shown when it has a kind; its
// name is what a screen reader calls it.
Gadget* keep(Gallery& g, Gadget* gadget, const char* kind = nullptr, const char* name = nullptr,
             std::string (*value)(const Gadget*) = nullptr) {
    if (!gadget) g.made = false;
    else if (kind) g.shown.push_back({gadget, kind, name, value});
    if (gadget && name && gadget->caption != name) gadgetSetAccessibleName(gadget, name);
    return gadget;
}

Gadget* fill(Gadget* list, const std::vector<std::string>& lines) {
    if (!list) return nullptr;
    for (const std::string& line : lines) gadgetAppendLine(list, line);
    gadgetNotifyChange(list);
    return gadgetLineCount(list) == static_cast<int32_t>(lines.size()) ? list : nullptr;
}

// --- The second page's data ---------------------------------------------------------------

struct Fruit {
    const char* name;
    const char* colour;
    const char* grams;  // a typical one's weight
};
const Fruit FRUIT[] = {{"Apple", "red", "180"},     {"Banana", "yellow", "120"},
                       {"Cherry", "dark red", "8"}, {"Damson", "purple", "15"},
                       {"Fig", "purple", "50"},     {"Grape", "green", "5"},
                       {"Kiwi", "brown", "75"},     {"Lemon", "yellow", "100"},
                       {"Mango", "orange", "300"},  {"Orange", "orange", "130"}};
constexpr int32_t FRUITS = static_cast<int32_t>(std::size(FRUIT));
const char* const FRUIT_COLUMNS[] = {"name", "colour", "weight"};

// The gallery whose order the table's report reads (a Shown's value has only the gadget).
Gallery* theGallery = nullptr;

const char* fruitCell(void* data, int32_t row, int32_t column) {
    const Gallery& g = *static_cast<const Gallery*>(data);
    if (row < 0 || row >= static_cast<int32_t>(g.fruitOrder.size())) return nullptr;
    const Fruit& f = FRUIT[g.fruitOrder[static_cast<size_t>(row)]];
    return column == 0 ? f.name : column == 1 ? f.colour : f.grams;
}

// The fruit in the order the table's header asks for.
void sortFruit(Gallery& g) {
    const int32_t column = tableViewGetSortColumn(g.fruitTable);
    const bool down = tableViewGetSortDirection(g.fruitTable) == TABLE_SORT_DESCENDING;
    auto key = [column](int32_t i) {
        const Fruit& f = FRUIT[i];
        return column == 2   ? std::string(8 - std::string(f.grams).size(), '0') + f.grams
               : column == 1 ? std::string(f.colour) + f.name
                             : std::string(f.name);
    };
    std::stable_sort(g.fruitOrder.begin(), g.fruitOrder.end(), [&](int32_t a, int32_t b) {
        return down ? key(b) < key(a) : key(a) < key(b);
    });
    tableViewSelect(g.fruitTable, TABLE_VIEW_NONE);  // the rows hold other fruit now
    gadgetNotifyChange(g.fruitTable);
}

std::string tableReport(const Gadget* table) {
    if (tableViewGetChange(table) == TABLE_CHANGE_SORT) {
        return std::string("sorted by ") + FRUIT_COLUMNS[tableViewGetSortColumn(table)] +
               (tableViewGetSortDirection(table) == TABLE_SORT_DESCENDING ? ", descending"
                                                                          : ", ascending");
    }
    const char* name = fruitCell(theGallery, tableViewGetSelection(table), 0);
    return name ? name : "none";
}

// The tree: kinds of fruit, each with the fruit of that kind; node k * 100 + i is fruit i of
// kind k.
const char* const FRUIT_KINDS[] = {"Berries", "Citrus", "Stone fruit"};
const std::vector<std::vector<const char*>> KIND_FRUIT = {
    {"Grape", "Kiwi", "Fig"}, {"Lemon", "Orange"}, {"Cherry", "Damson", "Mango"}};

void fruitChildren(void*, TreeNodeId node, std::vector<TreeChild>& children) {
    if (node == TREE_VIEW_TOP) {
        for (TreeNodeId k = 1; k <= 3; ++k) children.push_back({k, 1});
    } else if (node <= 3) {
        for (size_t i = 0; i < KIND_FRUIT[node - 1].size(); ++i)
            children.push_back({node * 100 + i, 0});
    }
}

const char* fruitCaption(void*, TreeNodeId node) {
    if (node >= 1 && node <= 3) return FRUIT_KINDS[node - 1];
    const TreeNodeId kind = node / 100, i = node % 100;
    return kind >= 1 && kind <= 3 && i < KIND_FRUIT[kind - 1].size() ? KIND_FRUIT[kind - 1][i]
                                                                     : nullptr;
}

std::string treeReport(const Gadget* tree) {
    const int32_t change = treeViewGetChange(tree);
    if (change == TREE_CHANGE_OPENED || change == TREE_CHANGE_CLOSED) {
        return std::string(change == TREE_CHANGE_OPENED ? "expanded " : "collapsed ") +
               fruitCaption(nullptr, treeViewGetChangedNode(tree));
    }
    const char* caption = fruitCaption(nullptr, treeViewRowNode(tree, treeViewGetSelection(tree)));
    return caption ? caption : "none";
}

std::string tabsReport(const Gadget* tabs) {
    if (tabViewGetChange(tabs) == TAB_CHANGE_GADGET) {
        const Gadget* part = tabViewGetChangedGadget(tabs);
        if (!part) return "";
        if (gadgetIsKind(part, &CHECK_BOX_KIND)) return "Sound " + onOff(part);
        if (gadgetIsKind(part, &SWITCH_KIND))
            return switchGetValue(part) ? "Wi-Fi on" : "Wi-Fi off";
    }
    return tabViewGetCaption(tabs, tabViewGetChosen(tabs));
}

std::string dropText(const Gadget* drop) { return dropDownGetText(drop); }
std::string switchState(const Gadget* toggle) { return switchGetValue(toggle) ? "on" : "off"; }

// --- The layout ------------------------------------------------------------------------------

constexpr int32_t GAP = 8;       // between two gadgets, and two groups
constexpr int32_t MARGIN = 10;   // around the window's content and inside a group
constexpr int32_t CAPTION = 24;  // a group's first row, under its caption

// A group box, made before what it will hold and drawn behind it; its content goes within
// the margins (layoutAdd).
Layout group(Gallery& g, GuiContext* root, const char* caption) {
    Layout box = layoutColumn();
    box.gadget = keep(g, groupBoxCreate(root, 0, 0, 0, 0, caption));
    box.paddingLeft = box.paddingRight = box.paddingBottom = MARGIN;
    box.paddingTop = CAPTION;
    return box;
}

// A cell of a gadget at its natural size, centred down its row.
Layout centred(Gadget* gadget) { return layoutGadget(gadget, ALIGN_START, ALIGN_CENTRE); }

// Every gadget, made where the layout puts it, and the layout. Each group box is made before
// what it holds, so it is drawn first and they over it. Made at (0, 0): the layout places them
// before anything is drawn.
void makeGadgets(Gallery& g, GuiContext* root) {
    // Buttons: three push buttons, then the arrows that repeat while held
    Layout pushes = layoutRow(GAP);
    Layout arrows = layoutRow(4);
    Layout buttons = layoutColumn(GAP);
    Layout buttonsGroup = group(g, root, "Buttons");
    g.buttonsFirst = keep(g, pushButtonCreate(root, 0, 0, 48, "OK"), "push button", "OK", clicked);
    if (g.buttonsFirst) pushButtonSetDefault(g.buttonsFirst, 1);
    layoutAdd(pushes, centred(g.buttonsFirst));
    layoutAdd(pushes, centred(keep(g, pushButtonCreate(root, 0, 0, 0, "Cancel"), "push button",
                                   "Cancel", clicked)));
    g.ask = keep(g, pushButtonCreate(root, 0, 0, 0, "Ask..."), "push button", "Ask...", clicked);
    layoutAdd(pushes, centred(g.ask));
    layoutAdd(arrows, centred(keep(g, arrowButtonCreate(root, 0, 0, ARROW_LEFT), "arrow button",
                                   "Left", fired)));
    layoutAdd(arrows, centred(keep(g, arrowButtonCreate(root, 0, 0, ARROW_RIGHT), "arrow button",
                                   "Right", fired)));
    layoutAdd(arrows, centred(keep(g, smallArrowButtonCreate(root, 0, 0, ARROW_UP),
                                   "small arrow button", "Up", fired)));
    g.buttonsLast = keep(g, smallArrowButtonCreate(root, 0, 0, ARROW_DOWN), "small arrow button",
                         "Down", fired);
    layoutAdd(arrows, centred(g.buttonsLast));
    layoutAdd(arrows,
              centred(keep(g, labelCreate(root, 0, 0, 0, "hold to repeat", LABEL_LEFT, 0))));
    layoutAdd(buttons, std::move(pushes));
    layoutAdd(buttons, std::move(arrows));
    layoutAdd(buttonsGroup, std::move(buttons), 1);

    // Choices: two check boxes, a groove, the radio buttons
    Layout choicesGroup = group(g, root, "Choices");
    Layout checks = layoutColumn(GAP);
    layoutAdd(checks, centred(keep(g, checkBoxCreate(root, 0, 0, "Sound", 1), "check box", "Sound",
                                   onOff)));
    layoutAdd(checks, centred(keep(g, checkBoxCreate(root, 0, 0, "Music", 0), "check box", "Music",
                                   onOff)));
    Layout choices = layoutRow(GAP + GAP);
    layoutAdd(choices, std::move(checks));
    layoutAdd(choices, layoutGadget(keep(g, separatorCreate(root, 0, 0, 0, SEPARATOR_DOWN)),
                                    ALIGN_START, ALIGN_FILL));
    layoutAdd(choices,
              layoutGadget(keep(g, radioGroupCreate(root, 0, 0, {"Small", "Medium", "Large"}, 2),
                                "radio buttons", "Size", chosenOption),
                           ALIGN_START, ALIGN_START));
    layoutAdd(choicesGroup, std::move(choices), 1);

    // Values: the slider and the bar it fills, a spin box; the slider and the bar stretch
    Layout valuesGroup = group(g, root, "Values");
    Layout values = layoutGrid(GAP);
    values.columnStretch = {0, 1};
    layoutAddAt(values, centred(keep(g, labelCreate(root, 0, 0, 0, "Volume", LABEL_LEFT, 0))), 0,
                0);
    g.volume =
        keep(g, sliderCreate(root, 0, 0, 100, 0, 100, 40, 1, 0), "slider", "Volume", sliderValue);
    layoutAddAt(values, layoutGadget(g.volume), 1, 0);
    g.level = keep(g, progressBarCreate(root, 0, 0, 100, 100, 40, 1));
    if (g.level) gadgetSetAccessibleName(g.level, "Level");
    layoutAddAt(values, layoutGadget(g.level), 0, 1, 2, 1);
    layoutAddAt(values, centred(keep(g, labelCreate(root, 0, 0, 0, "Count", LABEL_LEFT, 0))), 0, 2);
    layoutAddAt(
        values,
        centred(keep(g, spinBoxCreate(root, 0, 0, 4, 0, 99, 7), "spin box", "Count", spinValue)), 1,
        2);
    layoutAdd(valuesGroup, std::move(values), 1);

    // Lists: the scrolled list grows with the window; a bar and a track below
    Layout listsGroup = group(g, root, "Lists");
    Layout lists = layoutColumn(GAP);
    Layout pair = layoutRow(GAP + GAP);
    layoutAdd(
        pair,
        layoutGadget(keep(g,
                          fill(scrolledListCreate(root, 0, 0, 18, 8),
                               {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape",
                                "Hazelnut", "Kiwi", "Lemon", "Mango", "Nectarine", "Orange", "Pear",
                                "Quince", "Raspberry", "Strawberry", "Tangerine"}),
                          "scrolled list", "Fruits", selectedFruit)),
        1);
    layoutAdd(pair, layoutGadget(keep(g,
                                      fill(listViewCreate(root, 0, 0, 12, 6),
                                           {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"}),
                                      "list view", "Colours", selectedColour),
                                 ALIGN_START, ALIGN_START));
    layoutAdd(lists, std::move(pair), 1);
    Layout bars = layoutGrid(GAP);
    bars.columnStretch = {0, 1};
    layoutAddAt(bars, centred(keep(g, labelCreate(root, 0, 0, 0, "Zoom", LABEL_LEFT, 0))), 0, 0);
    layoutAddAt(bars,
                layoutGadget(keep(g, scrollBarCreate(root, 0, 0, 200, 1, 100, 1, 10, 0),
                                  "scroll bar", "Zoom", barValue),
                             ALIGN_FILL, ALIGN_CENTRE),
                1, 0);
    layoutAddAt(bars, centred(keep(g, labelCreate(root, 0, 0, 0, "Hue", LABEL_LEFT, 0))), 0, 1);
    layoutAddAt(bars,
                layoutGadget(keep(g, scrollTrackCreate(root, 0, 0, 200, 0, 359, 0, 1, 0),
                                  "scroll track", "Hue", trackValue),
                             ALIGN_FILL, ALIGN_CENTRE),
                1, 1);
    layoutAdd(lists, std::move(bars));
    layoutAdd(listsGroup, std::move(lists), 1);

    // Text: a field for a name, the notes below it taking the rest
    Layout textGroup = group(g, root, "Text");
    Layout text = layoutColumn(GAP);
    Layout name = layoutRow(GAP);
    layoutAdd(name, centred(keep(g, labelCreate(root, 0, 0, 0, "Name", LABEL_LEFT, 0))));
    layoutAdd(name,
              layoutGadget(keep(g, textFieldCreate(root, 0, 0, 20, "Bevel", FILTER_ANY, 1, 0),
                                "text field", "Name", fieldText),
                           ALIGN_FILL, ALIGN_START),
              1);
    layoutAdd(text, std::move(name));
    layoutAdd(text,
              layoutGadget(
                  keep(g,
                       fill(editViewCreate(root, 0, 0, 30, 5, CURSOR_BAR),
                            {"Notes: an edit view.", "A press puts the cursor under the pointer;",
                             "with the focus, the keys edit the text."}),
                       "edit view", "Notes", cursorPlace)),
              1);
    // UTF-8 text, in five scripts (a CJK ideograph takes two cells), under the notes: the
    // label's cell asks for no width of its own, so its length never widens the group
    Layout greeting = layoutGadget(
        keep(g, labelCreate(
                    root, 0, 0, 0,
                    "Hello: Cze\xC5\x9B\xC4\x87, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
                    "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC, \xE4\xBD\xA0\xE5\xA5\xBD, "
                    "\xEC\x95\x88\xEB\x85\x95",
                    LABEL_LEFT, 0)),
        ALIGN_FILL, ALIGN_START);
    greeting.width = 1;
    layoutAdd(text, std::move(greeting));
    layoutAdd(text,
              layoutGadget(
                  keep(g,
                       textFieldCreate(root, 0, 0, 20,
                                       "\xC5\x81\xC3\xB3"
                                       "d\xC5\xBA \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
                                       "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 "
                                       "\xE6\x9D\xB1\xE4\xBA\xAC \xEC\x84\x9C\xEC\x9A\xB8",
                                       FILTER_ANY, 1, 0),
                       "text field", "Cities", fieldText),
                  ALIGN_FILL, ALIGN_START));
    layoutAdd(textGroup, std::move(text), 1);

    // the window: the groups in two rows, the second growing; what happened, and a hint
    g.layout = layoutColumn(0, MARGIN);
    Layout top = layoutRow(GAP);
    layoutAdd(top, std::move(buttonsGroup), 1);
    layoutAdd(top, std::move(choicesGroup), 1);
    layoutAdd(top, std::move(valuesGroup), 1);
    Layout middle = layoutRow(GAP);
    layoutAdd(middle, std::move(listsGroup), 1);
    layoutAdd(middle, std::move(textGroup), 1);
    layoutAdd(g.layout, std::move(top));
    layoutAdd(g.layout, layoutSpace(0, GAP));
    layoutAdd(g.layout, std::move(middle), 1);
    layoutAdd(g.layout, layoutSpace(0, GAP + 4));
    layoutAdd(g.layout, layoutGadget(keep(g, separatorCreate(root, 0, 0, 0, SEPARATOR_ETCHED))));
    layoutAdd(g.layout, layoutSpace(0, GAP + 2));
    g.echo = keep(g, labelCreate(root, 0, 0, 0, "Try every gadget: what it reports shows here.",
                                 LABEL_LEFT, 1));
    layoutAdd(g.layout, layoutGadget(g.echo));
    layoutAdd(g.layout, layoutSpace(0, GAP + 4));
    layoutAdd(g.layout,
              layoutGadget(keep(g, labelCreate(root, 0, 0, 0,
                                               "Tab and Shift+Tab move the focus; Enter clicks OK; "
                                               "File > Quit asks first.",
                                               LABEL_CENTRE, 0))));
}

// The second page: a table with a context menu, a tree, a tab view of two pages, two drop-down
// lists and a switch with tooltips; made hidden after the first page's gadgets.
void makeViewsPage(Gallery& g, GuiContext* root) {
    theGallery = &g;
    for (int32_t i = 0; i < FRUITS; ++i) g.fruitOrder.push_back(i);
    Layout tableGroup = group(g, root, "Table");
    g.fruitTable = keep(g, tableViewCreate(root, 0, 0, 300, 200, fruitCell, &g), "table", "Fruit",
                        tableReport);
    g.viewsFirst = tableGroup.gadget;
    if (g.fruitTable) {
        tableViewAddColumn(g.fruitTable, "Name", 110, TABLE_ALIGN_LEFT);
        tableViewAddColumn(g.fruitTable, "Colour", 90, TABLE_ALIGN_LEFT);
        tableViewAddColumn(g.fruitTable, "Weight", 70, TABLE_ALIGN_RIGHT);
        tableViewSetRowCount(g.fruitTable, FRUITS);
        tableViewSetSort(g.fruitTable, 0, TABLE_SORT_ASCENDING);
        tableViewSetMultiple(g.fruitTable, 0);
    }
    layoutAdd(tableGroup, layoutGadget(g.fruitTable), 1);
    Layout treeGroup = group(g, root, "Tree");
    layoutAdd(treeGroup,
              layoutGadget(keep(
                  g, treeViewCreate(root, 0, 0, 200, 200, fruitChildren, fruitCaption, nullptr),
                  "tree", "Kinds", treeReport)),
              1);

    Layout tabsGroup = group(g, root, "Tabs");
    Gadget* tabs = keep(g, tabViewCreate(root, 0, 0, 300, 120), "tab view", "Settings", tabsReport);
    g.tabs = tabs;
    GuiContext* general = tabs ? tabViewAddPage(tabs, "General") : nullptr;
    GuiContext* network = tabs ? tabViewAddPage(tabs, "Network") : nullptr;
    if (general && network) {
        const TabPageBox box = tabViewPageBox(tabs);
        g.pageParts[0] =
            keep(g, checkBoxCreate(general, box.x + MARGIN, box.y + MARGIN, "Sound", 1));
        g.pageParts[1] = keep(g, switchCreate(network, box.x + MARGIN, box.y + MARGIN, "Wi-Fi", 0));
        gadgetActivateRange(general->firstGadget, general->lastGadget);
        gadgetActivateRange(network->firstGadget, network->lastGadget);
    } else {
        g.made = false;
    }
    layoutAdd(tabsGroup, layoutGadget(tabs), 1);

    Layout choicesGroup = group(g, root, "Choices");
    Layout choices = layoutGrid(GAP);
    layoutAddAt(choices, centred(keep(g, labelCreate(root, 0, 0, 0, "Kind", LABEL_LEFT, 0))), 0, 0);
    Gadget* kind = keep(
        g,
        dropDownCreate(root, 0, 0, 14, 4, {"Berries", "Citrus", "Stone fruit"}, 0, 0, FILTER_ANY),
        "drop-down list", "Kind", dropText);
    layoutAddAt(choices, centred(kind), 1, 0);
    layoutAddAt(choices, centred(keep(g, labelCreate(root, 0, 0, 0, "Count", LABEL_LEFT, 0))), 0,
                1);
    Gadget* count =
        keep(g, dropDownCreate(root, 0, 0, 14, 4, {"1", "6", "12", "24"}, 1, 1, FILTER_INTEGER),
             "combo box", "Count", dropText);
    layoutAddAt(choices, centred(count), 1, 1);
    Gadget* dark =
        keep(g, switchCreate(root, 0, 0, "Ripe only", 0), "switch", "Ripe only", switchState);
    layoutAddAt(choices, centred(dark), 0, 2, 2, 1);
    layoutAdd(choicesGroup, std::move(choices), 1);

    g.fruitMenu = keep(g, contextMenuCreate(root, g.fruitTable));
    if (g.fruitMenu) {
        const int32_t copy = contextMenuAddEntry(g.fruitMenu, "Copy name", 1);
        contextMenuSetShortcut(g.fruitMenu, copy, MODIFIER_CTRL, 'C');
        contextMenuAddEntry(g.fruitMenu, "Peel", 2);
        contextMenuAddSeparator(g.fruitMenu);
        contextMenuEnableEntry(g.fruitMenu, contextMenuAddEntry(g.fruitMenu, "Plant a seed", 3), 0);
    }
    keep(g, tooltipCreate(root, kind, "Which kind of fruit", 0.5));
    keep(g, tooltipCreate(root, count, "Type a number or pick one", 0.5));
    keep(g, tooltipCreate(root, dark, "Show only the ripe fruit", 0.5));

    g.views = layoutColumn(0, MARGIN);
    Layout top = layoutRow(GAP);
    layoutAdd(top, std::move(tableGroup), 3);
    layoutAdd(top, std::move(treeGroup), 2);
    Layout bottom = layoutRow(GAP);
    layoutAdd(bottom, std::move(tabsGroup), 3);
    layoutAdd(bottom, std::move(choicesGroup), 2);
    layoutAdd(g.views, std::move(top), 1);
    layoutAdd(g.views, layoutSpace(0, GAP));
    layoutAdd(g.views, std::move(bottom));
    layoutAdd(g.views, layoutSpace(0, GAP + 4));
    g.viewsEcho = keep(
        g, labelCreate(root, 0, 0, 0, "A right press on the table opens its menu.", LABEL_LEFT, 1));
    layoutAdd(g.views, layoutGadget(g.viewsEcho));
    layoutAdd(g.views, layoutSpace(0, GAP + 4));
    layoutAdd(g.views,
              layoutGadget(keep(
                  g, labelCreate(root, 0, 0, 0, "Ctrl+Page Up and Ctrl+Page Down turn the pages.",
                                 LABEL_CENTRE, 0))));
    g.viewsLast = root->lastGadget;
}

// A page's layout in the window under the menu bar; the tab view's pages follow their view.
void applyPage(const Gallery& g, int32_t page) {
    layoutApply(page == PAGE_VIEWS ? g.views : g.layout, 0, MENU_BAR_HEIGHT, screenWidth(),
                screenHeight() - MENU_BAR_HEIGHT);
    if (page != PAGE_VIEWS) return;
    const TabPageBox box = tabViewPageBox(g.tabs);
    for (Gadget* part : g.pageParts) {
        const GadgetSize size = gadgetNaturalSize(part);
        gadgetSetBounds(part, box.x + MARGIN, box.y + MARGIN, size.width, size.height);
    }
}

// Everything of the page shown where the window's size puts it, under the menu bar.
void layOut(const Gallery& g, GuiContext* root) {
    screenLock();
    screenClear();
    applyPage(g, g.page);
    menuBarDraw(root, screenWidth());
    screenUnlock();
}

// The other page: this one's gadgets put away (hidden, the last first, each keeping its state
// for the return), the other's laid out and shown in the states they had.
void turnTo(Gallery& g, GuiContext* root, int32_t page) {
    if (page == g.page) return;
    Gadget* first = g.page == PAGE_VIEWS ? g.viewsFirst : g.kindsFirst;
    Gadget* last = g.page == PAGE_VIEWS ? g.viewsLast : g.kindsLast;
    gadgetHideRange(first, last);
    g.page = page;
    layOut(g, root);
    if (page == PAGE_VIEWS) gadgetRestoreStateRange(g.viewsFirst, g.viewsLast);
    else gadgetRestoreStateRange(g.kindsFirst, g.kindsLast);
}

bool makeMenus(GuiContext* root) {
    Menu* file = menuBarAddMenu(root, "File", 8, 48);
    Menu* view = menuBarAddMenu(root, "View", 56, 48);
    MenuEntry* about = file ? menuBarAddEntry(file, "About", 168, FILE_MENU, ABOUT) : nullptr;
    MenuEntry* quit = about ? menuBarAddEntry(file, "Quit", 168, FILE_MENU, QUIT) : nullptr;
    if (quit) menuEntrySetShortcut(quit, MODIFIER_CTRL, 'Q');
    const int32_t pageUp = SHORTCUT_SCAN + SCAN_PAGE_UP, pageDown = SHORTCUT_SCAN + SCAN_PAGE_DOWN;
    if (!guiAddShortcut(root, MODIFIER_CTRL, pageUp, PAGES, PAGE_KINDS) ||
        !guiAddShortcut(root, MODIFIER_CTRL, pageDown, PAGES, PAGE_VIEWS)) {
        return false;
    }
    return view && quit && menuBarAddEntry(view, "Disable the buttons", 168, VIEW_MENU, DISABLE) &&
           menuBarAddEntry(view, "Enable the buttons", 168, VIEW_MENU, ENABLE) &&
           menuBarAddEntry(view, "Standard look", 168, VIEW_MENU, STANDARD_LOOK) &&
           menuBarAddEntry(view, "Dark look", 168, VIEW_MENU, DARK_LOOK) &&
           menuBarAddEntry(view, "High contrast look", 168, VIEW_MENU, HIGH_CONTRAST_LOOK);
}

// The whole window again in another look: the screen, every gadget, the menu bar.
void useLook(GuiContext* root, const ThemeLook& look) {
    themeSetLook(look);
    themeInit(1);
    guiRedrawAll(root);
    menuBarDraw(root, screenWidth());
}

// --- What happens -----------------------------------------------------------------------------

void report(const Gallery& g, std::FILE* out, const std::string& line) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    gadgetSetCaption(g.page == PAGE_VIEWS ? g.viewsEcho : g.echo, line);
}

std::string quoted(const char* kind, const std::string& name, const std::string& value) {
    return std::string(kind) + " \"" + name + "\": " + value;
}

// Asks with a message box and reports the answer; returns which button answered.
int32_t ask(const Gallery& g, GuiContext* root, std::FILE* out, const char* title,
            const std::string& text, const std::vector<std::string>& buttons) {
    const int32_t answer = messageBox(root, title, text, buttons);
    if (answer >= 1) report(g, out, quoted("message box", title, buttons[answer - 1]));
    return answer;
}

// A gadget reported a change: its line, and what follows from it.
void changed(Gallery& g, GuiContext* root, std::FILE* out, const Gadget* gadget) {
    for (Shown& s : g.shown) {
        if (s.gadget != gadget) continue;
        const std::string value = s.value(gadget);
        if (!isAction(s) && value == s.last) continue;
        s.last = value;
        report(g, out, quoted(s.kind, s.name, value));
    }
    if (gadget == g.volume) progressBarSetValue(g.level, sliderGetValue(g.volume));
    if (gadget == g.fruitTable && tableViewGetChange(g.fruitTable) == TABLE_CHANGE_SORT) {
        sortFruit(g);
    }
    if (gadget == g.fruitMenu) {
        report(g, out,
               quoted("context menu", "Fruit",
                      contextMenuGetCaption(g.fruitMenu, contextMenuGetChosen(g.fruitMenu))));
    }
    if (gadget == g.ask) {
        ask(g, root, out, "Question", "Do you like what you see?", {"Yes", "No", "Cancel"});
    }
}

// A menu entry was chosen; returns true when the program is to end.
bool chosen(Gallery& g, GuiContext* root, std::FILE* out, const MenuEntry* entry) {
    if (root->chosenValue1 == PAGES) {
        turnTo(g, root, root->chosenValue2);
        report(g, out, quoted("page", g.page == PAGE_VIEWS ? "Data views" : "Gadgets", "shown"));
        return false;
    }
    const std::string menu = root->chosenValue1 == FILE_MENU ? "File" : "View";
    report(g, out, quoted("menu", menu, entry->caption));
    if (root->chosenValue1 == VIEW_MENU) {
        switch (root->chosenValue2) {
            case DISABLE:
                gadgetDisableRange(g.buttonsFirst, g.buttonsLast);
                break;
            case ENABLE:
                gadgetActivateRange(g.buttonsFirst, g.buttonsLast);
                break;
            case STANDARD_LOOK:
                useLook(root, LOOK_STANDARD);
                break;
            case DARK_LOOK:
                useLook(root, LOOK_DARK);
                break;
            default:
                useLook(root, LOOK_HIGH_CONTRAST);
                break;
        }
        return false;
    }
    if (root->chosenValue2 == ABOUT) {
        ask(g, root, out, "About",
            "Bevel's gallery: every kind of gadget in one window.\n"
            "Each change is written out and shown below.",
            {"OK"});
        return false;
    }
    return ask(g, root, out, "Quit", "Quit the gallery?", {"Yes", "No"}) == 1;
}

}  // namespace

const ThemeLook* galleryLookNamed(const char* name) {
    const std::string named = name;
    if (named == "standard") return &LOOK_STANDARD;
    if (named == "dark") return &LOOK_DARK;
    if (named == "high-contrast") return &LOOK_HIGH_CONTRAST;
    return nullptr;
}

int galleryRun(std::FILE* out) { return galleryRunInLook(out, LOOK_STANDARD); }

int galleryRunInLook(std::FILE* out, const ThemeLook& look) {
    themeSetLook(look);
    screenSetTitle("Bevel gallery");
    if (!screenOpenResizable(WIDTH, HEIGHT, 32, MIN_WIDTH, MIN_HEIGHT)) {
        std::fprintf(stderr, "gallery: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    // every text UTF-8, Unifont's glyphs for the scripts beyond Terminus's
    textSetUtf8(1);
    fontUseUnifont();
    themeInit(1);

    GuiContext* root = guiContextCreate();
    Gallery g;
    if (root) makeGadgets(g, root);
    if (root && g.made) {
        g.kindsFirst = root->firstGadget;
        g.kindsLast = root->lastGadget;
        makeViewsPage(g, root);
    }
    if (!root || !g.made || !makeMenus(root)) {
        guiContextFree(root);
        textSetUtf8(0);
        std::fprintf(stderr, "gallery: out of memory\n");
        return 1;
    }
    // placed while still hidden, then drawn once; Tab, the wheel and the full code page of
    // desktop mode on
    applyPage(g, PAGE_VIEWS);
    applyPage(g, PAGE_KINDS);
    // the second page made ready and put away before the first is drawn, each of its gadgets
    // to come back active
    gadgetActivateRange(g.viewsFirst, g.viewsLast);
    gadgetHideRange(g.viewsFirst, g.viewsLast);
    gadgetActivateRange(g.kindsFirst, g.kindsLast);
    menuBarDraw(root, screenWidth());
    guiSetMenusEnabled(root, 1);
    guiSetDesktopMode(root, 1);
    accessibleStart(root);  // screen readers follow the window

    bool quit = false;
    while (!quit && !root->closeRequested) {
        guiPoll(root, 1, 1);      // wait for the next input; the close button sets closeRequested
        pushButtonDefault(root);  // an Enter no gadget took clicks OK
        if (root->resized) layOut(g, root);
        if (root->keyExtended != 0 && root->keyCode == SCAN_F11) {
            screenSetFullScreen(screenFullScreen() ? 0 : 1);
        }
        if (root->changedGadget) changed(g, root, out, root->changedGadget);
        if (const MenuEntry* entry = root->chosenEntry) {
            root->chosenEntry = nullptr;  // written once; the core keeps it until the button is up
            quit = chosen(g, root, out, entry);
        }
    }

    accessibleStop();
    guiSetDesktopMode(root, 0);  // the display's switches back as they were
    textSetUtf8(0);
    guiContextFree(root);
    return 0;
}
