// Every text every kind draws, in every look, measured from the pixels: each scene is drawn
// twice, once with its text and once with as many spaces, and the pixels that differ are the
// glyphs' ink. Each ink pixel is held against the pixel under it in the blank picture by
// WCAG's contrast ratio (relative luminance of sRGB). The dark and high-contrast looks must
// reach 4.5:1 (level AA) everywhere; the standard look is the toolkit's first look, kept as it
// is, and its figures are reported beside the others. README.md's contrast table is this
// test's table, so it cannot drift from what the kinds draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/check_box.h>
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
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/switch.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/tree_view.h>

using namespace bevel;

namespace {

// WCAG 2's relative luminance of an sRGB colour, and the ratio of two.
double luminance(Colour colour) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((colour >> 16) & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear(colour & 0xFF);
}

double contrastRatio(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastRatio, MatchesWcagsFigures) {
    EXPECT_NEAR(contrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFFFFFF, 0xFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);  // the lightest AA grey on white
    EXPECT_NEAR(contrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);  // one step lighter fails
    EXPECT_EQ(contrastRatio(0x12345678, 0x00345678), 1.0);       // alpha plays no part
}

// --- Scenes ---------------------------------------------------------------------------------

// The message box of a scene, closed once its picture is taken.
MessageBox* openBox = nullptr;

// Draws a scene with the text given (or as many spaces) on a fresh screen.
using Scene = std::function<void(GuiContext* root, const std::string& text)>;

Gadget* shown(Gadget* gadget) {
    if (gadget) gadgetActivate(gadget);
    return gadget;
}

Gadget* listWith(Gadget* list, const std::string& text, int32_t selected) {
    for (int i = 0; i < 3; ++i) gadgetAppendLine(list, text);
    gadgetNotifyChange(list);
    if (selected > 0) list->params[LIST_VIEW_SELECTED_LINE] = selected;
    return shown(list);
}

void menuScene(GuiContext* root, const std::string& text, bool lit) {
    Menu* menu = menuBarAddMenu(root, text, 8, 96);
    MenuEntry* entry = menuBarAddEntry(menu, text, 200, 1, 1);
    menuEntrySetShortcut(entry, MODIFIER_CTRL, 'Q');
    menuBarDraw(root, 800);
    if (lit) menu->onHighlight(menu, 1);
    menu->onOpen(root, menu);
    if (lit) entry->onHighlight(entry, 1);
}

// A table of three rows of one column, every cell the scene's text (its header too).
Gadget* tableWith(GuiContext* root, const std::string& text, int32_t selected) {
    auto cell = [](void* data, int32_t, int32_t) {
        return static_cast<const std::string*>(data)->c_str();
    };
    Gadget* table = tableViewCreate(root, 20, 20, 200, 120, cell, const_cast<std::string*>(&text));
    tableViewAddColumn(table, text, 120, TABLE_ALIGN_LEFT);
    tableViewSetRowCount(table, 3);
    if (selected != TABLE_VIEW_NONE) tableViewSelect(table, selected);
    return shown(table);
}

// A tree of one node with a child, open, every caption the scene's text.
Gadget* treeWith(GuiContext* root, const std::string& text, int32_t selected) {
    auto children = [](void*, TreeNodeId node, std::vector<TreeChild>& out) {
        if (node == TREE_VIEW_TOP) out.push_back({1, 1});
        if (node == 1) out.push_back({2, 0});
    };
    auto caption = [](void* data, TreeNodeId) {
        return static_cast<const std::string*>(data)->c_str();
    };
    Gadget* tree =
        treeViewCreate(root, 20, 20, 200, 120, children, caption, const_cast<std::string*>(&text));
    treeViewOpen(tree, 0);
    if (selected >= 0) treeViewSelect(tree, selected);
    return shown(tree);
}

struct Situation {
    const char* name;  // as the README's table names it
    Scene scene;
};

// What each kind draws text on, in the states that change it.
std::vector<Situation> situations() {
    return {
        {"label", [](GuiContext* r,
                     const std::string& t) { shown(labelCreate(r, 20, 20, 0, t, LABEL_LEFT, 0)); }},
        {"framed label",
         [](GuiContext* r, const std::string& t) {
             shown(labelCreate(r, 20, 20, 0, t, LABEL_LEFT, 1));
         }},
        {"group box caption",
         [](GuiContext* r, const std::string& t) { shown(groupBoxCreate(r, 20, 30, 200, 80, t)); }},
        {"push button",
         [](GuiContext* r, const std::string& t) { shown(pushButtonCreate(r, 20, 20, 0, t)); }},
        {"push button, pressed",
         [](GuiContext* r, const std::string& t) {
             gadgetSetPressed(shown(pushButtonCreate(r, 20, 20, 0, t)), 1);
         }},
        {"push button, default",
         [](GuiContext* r, const std::string& t) {
             pushButtonSetDefault(shown(pushButtonCreate(r, 20, 20, 0, t)), 1);
         }},
        {"check box",
         [](GuiContext* r, const std::string& t) { shown(checkBoxCreate(r, 20, 20, t, 1)); }},
        {"switch",
         [](GuiContext* r, const std::string& t) { shown(switchCreate(r, 20, 20, t, 1)); }},
        {"radio buttons",
         [](GuiContext* r, const std::string& t) {
             shown(radioGroupCreate(r, 20, 20, {t, t}, 1));
         }},
        {"list view",
         [](GuiContext* r, const std::string& t) {
             listWith(listViewCreate(r, 20, 20, 12, 3), t, 0);
         }},
        {"list view, selected entry",
         [](GuiContext* r, const std::string& t) {
             Gadget* list = listViewCreate(r, 20, 20, 12, 1);
             listWith(list, t, 1);
         }},
        {"scrolled list, selected entry",
         [](GuiContext* r, const std::string& t) {
             Gadget* list = scrolledListCreate(r, 20, 20, 12, 1);
             for (int i = 0; i < 3; ++i) gadgetAppendLine(list, t);
             gadgetNotifyChange(list);
             shown(list);
             scrolledListSelect(list, 1);
         }},
        {"edit view",
         [](GuiContext* r, const std::string& t) {
             Gadget* view = editViewCreate(r, 20, 20, 12, 2, CURSOR_BAR);
             gadgetAppendLine(view, t);
             shown(view);
         }},
        {"edit view, selected text",
         [](GuiContext* r, const std::string& t) {
             Gadget* view = editViewCreate(r, 20, 20, 12, 2, CURSOR_BAR);
             gadgetAppendLine(view, t);
             editViewSelectAll(view);
             shown(view);
         }},
        {"edit view without a cursor",
         [](GuiContext* r, const std::string& t) {
             Gadget* view = editViewCreate(r, 20, 20, 12, 2, 7);
             gadgetAppendLine(view, t);
             shown(view);
         }},
        {"text field",
         [](GuiContext* r, const std::string& t) {
             shown(textFieldCreate(r, 20, 20, 12, t, FILTER_ANY, 1, 0));
         }},
        {"table view",
         [](GuiContext* r, const std::string& t) { tableWith(r, t, TABLE_VIEW_NONE); }},
        {"table view, selected row",
         [](GuiContext* r, const std::string& t) { tableWith(r, t, 0); }},
        {"tree view", [](GuiContext* r, const std::string& t) { treeWith(r, t, -1); }},
        {"tree view, selected row", [](GuiContext* r, const std::string& t) { treeWith(r, t, 1); }},
        {"tab view",
         [](GuiContext* r, const std::string& t) {
             Gadget* tabs = tabViewCreate(r, 20, 20, 300, 120);
             tabViewAddPage(tabs, t);
             tabViewAddPage(tabs, t);
             shown(tabs);
         }},
        {"drop-down list",
         [](GuiContext* r, const std::string& t) {
             shown(dropDownCreate(r, 20, 20, 12, 3, {t, t, t}, 0, 0, FILTER_ANY));
         }},
        {"drop-down list, open",
         [](GuiContext* r, const std::string& t) {
             Gadget* drop = shown(dropDownCreate(r, 20, 20, 12, 3, {t, t, t}, 0, 0, FILTER_ANY));
             for (int32_t buttons :
                  {int32_t{MOUSE_LEFT}, 0}) {  // a click on its button opens the list
                 headlessSetMouse(drop->x + drop->width - 8, drop->y + 5, buttons);
                 guiPoll(r, -1, 0);
             }
         }},
        {"menu title and entry",
         [](GuiContext* r, const std::string& t) { menuScene(r, t, false); }},
        {"menu title and entry, lit",
         [](GuiContext* r, const std::string& t) { menuScene(r, t, true); }},
        {"message box",
         [](GuiContext* r, const std::string& t) {
             openBox = messageBoxOpen(r, t, t + "\n" + t, {t, t});
         }},
    };
}

// The progress bar writes a number, not a text of ours: its ink is what showing the
// percentage adds.
struct Percent {
    const char* name;
    int32_t value;
};
constexpr Percent PERCENTS[] = {
    {"progress bar, empty", 0}, {"progress bar, half", 50}, {"progress bar, full", 100}};

// --- Measuring ------------------------------------------------------------------------------

const ThemeLook* const LOOKS[] = {&LOOK_STANDARD, &LOOK_DARK, &LOOK_HIGH_CONTRAST};

std::vector<Colour> picture(const ThemeLook& look, const std::function<void(GuiContext*)>& draw) {
    headlessUse();
    themeSetLook(look);
    EXPECT_TRUE(screenOpen(800, 600, 32));
    themeInit(1);
    GuiContext* root = guiContextCreate();
    draw(root);
    std::vector<Colour> pixels;
    pixels.reserve(800 * 600);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) pixels.push_back(getPixel(x, y));
    messageBoxClose(openBox);
    openBox = nullptr;
    guiContextFree(root);
    screenClose();
    return pixels;
}

struct Measure {
    double least;   // the lowest ratio of any ink pixel; 0 when there was no ink
    int32_t inked;  // how many pixels the text changed
};

Measure measure(const std::vector<Colour>& inked, const std::vector<Colour>& blank) {
    Measure m{0.0, 0};
    for (size_t i = 0; i < inked.size(); ++i) {
        if ((inked[i] & 0xFFFFFF) == (blank[i] & 0xFFFFFF)) continue;
        const double ratio = contrastRatio(inked[i], blank[i]);
        m.least = m.inked == 0 ? ratio : std::min(m.least, ratio);
        ++m.inked;
    }
    return m;
}

constexpr const char* TEXT = "AaWgHq#@";  // stems, bowls, descenders and dense glyphs

struct Row {
    std::string name;
    double ratio[3];  // per look, in LOOKS order
};

const std::vector<Row>& table() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> made;
        const std::string blank(std::string(TEXT).size(), ' ');
        for (const Situation& s : situations()) {
            Row row{s.name, {}};
            for (int i = 0; i < 3; ++i) {
                const Measure m =
                    measure(picture(*LOOKS[i], [&](GuiContext* r) { s.scene(r, TEXT); }),
                            picture(*LOOKS[i], [&](GuiContext* r) { s.scene(r, blank); }));
                EXPECT_GT(m.inked, 40) << s.name << " in " << LOOKS[i]->name << " drew no text";
                row.ratio[i] = m.least;
            }
            made.push_back(row);
        }
        for (const Percent& p : PERCENTS) {
            Row row{p.name, {}};
            for (int i = 0; i < 3; ++i) {
                auto bar = [&](int32_t showPercent) {
                    return [&, showPercent](GuiContext* r) {
                        shown(progressBarCreate(r, 20, 20, 200, 100, p.value, showPercent));
                    };
                };
                const Measure m = measure(picture(*LOOKS[i], bar(1)), picture(*LOOKS[i], bar(0)));
                EXPECT_GT(m.inked, 10) << p.name << " in " << LOOKS[i]->name << " drew no text";
                row.ratio[i] = m.least;
            }
            made.push_back(row);
        }
        theme = Theme{};
        return made;
    }();
    return rows;
}

std::string ratioText(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", std::floor(ratio * 100.0) / 100.0);
    return text;
}

// The table as README.md shows it, the lowest ratio of each row rounded down.
std::string markdown() {
    std::string out = "| text | standard | dark | high contrast |\n|---|---|---|---|\n";
    for (const Row& row : table()) {
        out += "| " + row.name;
        for (double r : row.ratio) out += " | " + ratioText(r) + (r < 4.5 ? " (below AA)" : "");
        out += " |\n";
    }
    return out;
}

TEST(LookContrast, EveryTextOfTheDarkAndHighContrastLooksReachesLevelAA) {
    for (const Row& row : table()) {
        EXPECT_GE(row.ratio[1], 4.5) << row.name << " in the dark look";
        EXPECT_GE(row.ratio[2], 4.5) << row.name << " in the high-contrast look";
    }
}

TEST(LookContrast, TheReadmeShowsThisTable) {
    const std::string table = markdown();
    if (const char* path = std::getenv("BEVEL_CONTRAST_TABLE")) std::ofstream(path) << table;
#ifndef BEVEL_SOURCE_DIR
    GTEST_SKIP() << "built without the source tree's path";
#else
    std::ifstream file(BEVEL_SOURCE_DIR "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(readme.find(table), std::string::npos)
        << "README.md's contrast table is not what the kinds draw; it should read:\n"
        << table;
#endif
}

}  // namespace
