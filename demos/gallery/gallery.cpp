// gallery: every kind of gadget, each change written out as one line and echoed in a label.
#include "gallery.h"

#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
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
#include <bevel/widgets/text_field.h>

using namespace bevel;

namespace {

constexpr int32_t WIDTH = 800;  // the window at the start; the user may resize it
constexpr int32_t HEIGHT = 600;
constexpr int32_t MIN_WIDTH = 640;
constexpr int32_t MIN_HEIGHT = 480;

// The menus' entries report their menu in value1 and their place in value2, both from 1.
enum Choice : int32_t { ABOUT = 1, QUIT = 2, DISABLE = 1, ENABLE = 2 };
constexpr int32_t FILE_MENU = 1, VIEW_MENU = 2;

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

// Notes a gadget as made (or the gallery as not made), and as shown when it has a kind.
Gadget* keep(Gallery& g, Gadget* gadget, const char* kind = nullptr, const char* name = nullptr,
             std::string (*value)(const Gadget*) = nullptr) {
    if (!gadget) g.made = false;
    else if (kind) g.shown.push_back({gadget, kind, name, value});
    return gadget;
}

Gadget* fill(Gadget* list, const std::vector<std::string>& lines) {
    if (!list) return nullptr;
    for (const std::string& line : lines) gadgetAppendLine(list, line);
    gadgetNotifyChange(list);
    return gadgetLineCount(list) == static_cast<int32_t>(lines.size()) ? list : nullptr;
}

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

// Everything where the window's size puts it, under the menu bar.
void layOut(const Gallery& g, GuiContext* root) {
    screenLock();
    screenClear();
    layoutApply(g.layout, 0, MENU_BAR_HEIGHT, screenWidth(), screenHeight() - MENU_BAR_HEIGHT);
    menuBarDraw(root, screenWidth());
    screenUnlock();
}

bool makeMenus(GuiContext* root) {
    Menu* file = menuBarAddMenu(root, "File", 8, 48);
    Menu* view = menuBarAddMenu(root, "View", 56, 48);
    MenuEntry* about = file ? menuBarAddEntry(file, "About", 168, FILE_MENU, ABOUT) : nullptr;
    MenuEntry* quit = about ? menuBarAddEntry(file, "Quit", 168, FILE_MENU, QUIT) : nullptr;
    if (quit) menuEntrySetShortcut(quit, MODIFIER_CTRL, 'Q');
    return view && quit && menuBarAddEntry(view, "Disable the buttons", 168, VIEW_MENU, DISABLE) &&
           menuBarAddEntry(view, "Enable the buttons", 168, VIEW_MENU, ENABLE);
}

// --- What happens -----------------------------------------------------------------------------

void report(const Gallery& g, std::FILE* out, const std::string& line) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    gadgetSetCaption(g.echo, line);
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
    if (gadget == g.ask) {
        ask(g, root, out, "Question", "Do you like what you see?", {"Yes", "No", "Cancel"});
    }
}

// A menu entry was chosen; returns true when the program is to end.
bool chosen(const Gallery& g, GuiContext* root, std::FILE* out, const MenuEntry* entry) {
    const std::string menu = root->chosenValue1 == FILE_MENU ? "File" : "View";
    report(g, out, quoted("menu", menu, entry->caption));
    if (root->chosenValue1 == VIEW_MENU) {
        if (root->chosenValue2 == DISABLE) gadgetDisableRange(g.buttonsFirst, g.buttonsLast);
        else gadgetActivateRange(g.buttonsFirst, g.buttonsLast);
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

int galleryRun(std::FILE* out) {
    themeSetStandard();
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
    if (!root || !g.made || !makeMenus(root)) {
        guiContextFree(root);
        textSetUtf8(0);
        std::fprintf(stderr, "gallery: out of memory\n");
        return 1;
    }
    // placed while still hidden, then drawn once; Tab, the wheel and the full code page of
    // desktop mode on
    layoutApply(g.layout, 0, MENU_BAR_HEIGHT, screenWidth(), screenHeight() - MENU_BAR_HEIGHT);
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    menuBarDraw(root, screenWidth());
    guiSetMenusEnabled(root, 1);
    guiSetDesktopMode(root, 1);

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

    guiSetDesktopMode(root, 0);  // the display's switches back as they were
    textSetUtf8(0);
    guiContextFree(root);
    return 0;
}
