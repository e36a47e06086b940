// gallery: every kind of gadget, each change written out as one line and echoed in a label.
#include "gallery.h"

#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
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

constexpr int32_t WIDTH = 800;
constexpr int32_t HEIGHT = 600;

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

// Each group box is made before what it holds, so it is drawn first and they over it.
void makeGadgets(Gallery& g, GuiContext* root) {
    keep(g, groupBoxCreate(root, 10, 30, 250, 126, "Buttons"));
    g.buttonsFirst =
        keep(g, pushButtonCreate(root, 22, 54, 64, "OK"), "push button", "OK", clicked);
    if (g.buttonsFirst) pushButtonSetDefault(g.buttonsFirst, 1);
    keep(g, pushButtonCreate(root, 94, 54, 0, "Cancel"), "push button", "Cancel", clicked);
    g.ask = keep(g, pushButtonCreate(root, 174, 54, 0, "Ask..."), "push button", "Ask...", clicked);
    keep(g, arrowButtonCreate(root, 22, 100, ARROW_LEFT), "arrow button", "Left", fired);
    keep(g, arrowButtonCreate(root, 40, 100, ARROW_RIGHT), "arrow button", "Right", fired);
    keep(g, smallArrowButtonCreate(root, 64, 100, ARROW_UP), "small arrow button", "Up", fired);
    g.buttonsLast = keep(g, smallArrowButtonCreate(root, 76, 102, ARROW_DOWN), "small arrow button",
                         "Down", fired);
    keep(g, labelCreate(root, 96, 99, 0, "hold to repeat", LABEL_LEFT, 0));

    keep(g, groupBoxCreate(root, 270, 30, 250, 126, "Choices"));
    keep(g, checkBoxCreate(root, 282, 54, "Sound", 1), "check box", "Sound", onOff);
    keep(g, checkBoxCreate(root, 282, 80, "Music", 0), "check box", "Music", onOff);
    keep(g, separatorCreate(root, 360, 52, 92, SEPARATOR_DOWN));
    keep(g, radioGroupCreate(root, 376, 54, {"Small", "Medium", "Large"}, 2), "radio buttons",
         "Size", chosenOption);

    keep(g, groupBoxCreate(root, 530, 30, 260, 126, "Values"));
    keep(g, labelCreate(root, 542, 56, 0, "Volume", LABEL_LEFT, 0));
    g.volume = keep(g, sliderCreate(root, 600, 54, 178, 0, 100, 40, 1, 0), "slider", "Volume",
                    sliderValue);
    g.level = keep(g, progressBarCreate(root, 542, 84, 236, 100, 40, 1));
    keep(g, labelCreate(root, 542, 122, 0, "Count", LABEL_LEFT, 0));
    keep(g, spinBoxCreate(root, 600, 118, 4, 0, 99, 7), "spin box", "Count", spinValue);

    keep(g, groupBoxCreate(root, 10, 166, 380, 320, "Lists"));
    keep(g,
         fill(scrolledListCreate(root, 22, 190, 18, 14),
              {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape", "Hazelnut",
               "Kiwi", "Lemon", "Mango", "Nectarine", "Orange", "Pear", "Quince", "Raspberry",
               "Strawberry", "Tangerine"}),
         "scrolled list", "Fruits", selectedFruit);
    keep(g,
         fill(listViewCreate(root, 200, 190, 12, 6),
              {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"}),
         "list view", "Colours", selectedColour);
    keep(g, labelCreate(root, 22, 434, 0, "Zoom", LABEL_LEFT, 0));
    keep(g, scrollBarCreate(root, 80, 432, 295, 1, 100, 1, 10, 0), "scroll bar", "Zoom", barValue);
    keep(g, labelCreate(root, 22, 460, 0, "Hue", LABEL_LEFT, 0));
    keep(g, scrollTrackCreate(root, 80, 458, 295, 0, 359, 0, 1, 0), "scroll track", "Hue",
         trackValue);

    keep(g, groupBoxCreate(root, 400, 166, 390, 320, "Text"));
    keep(g, labelCreate(root, 412, 194, 0, "Name", LABEL_LEFT, 0));
    keep(g, textFieldCreate(root, 460, 190, 20, "Bevel", FILTER_ANY, 1, 0), "text field", "Name",
         fieldText);
    keep(g,
         fill(editViewCreate(root, 412, 224, 44, 15, CURSOR_BAR),
              {"Notes: an edit view.", "A press puts the cursor under the pointer;",
               "with the focus, the keys edit the text."}),
         "edit view", "Notes", cursorPlace);

    keep(g, separatorCreate(root, 10, 498, 780, SEPARATOR_ETCHED));
    g.echo = keep(g, labelCreate(root, 10, 510, 780,
                                 "Try every gadget: what it reports shows here.", LABEL_LEFT, 1));
    keep(g,
         labelCreate(root, 10, 544, 780,
                     "Tab and Shift+Tab move the focus; Enter clicks OK; File > Quit asks first.",
                     LABEL_CENTRE, 0));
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
    // the theme: default colours, contrast and fade
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    screenSetTitle("Bevel gallery");
    if (!screenOpen(WIDTH, HEIGHT, 32)) {
        std::fprintf(stderr, "gallery: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);

    GuiContext* root = guiContextCreate();
    Gallery g;
    if (root) makeGadgets(g, root);
    if (!root || !g.made || !makeMenus(root)) {
        guiContextFree(root);
        std::fprintf(stderr, "gallery: out of memory\n");
        return 1;
    }
    // everything drawn once; Tab, the wheel and the full code page of desktop mode on
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    menuBarDraw(root, WIDTH);
    guiSetMenusEnabled(root, 1);
    guiSetDesktopMode(root, 1);

    bool quit = false;
    while (!quit && !root->closeRequested) {
        guiPoll(root, 1, 1);      // wait for the next input; the close button sets closeRequested
        pushButtonDefault(root);  // an Enter no gadget took clicks OK
        if (root->changedGadget) changed(g, root, out, root->changedGadget);
        if (const MenuEntry* entry = root->chosenEntry) {
            root->chosenEntry = nullptr;  // written once; the core keeps it until the button is up
            quit = chosen(g, root, out, entry);
        }
    }

    guiSetDesktopMode(root, 0);  // the display's switches back as they were
    guiContextFree(root);
    return 0;
}
