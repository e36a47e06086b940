// Every widget constructor when memory runs out at each of its allocations in turn: it
// returns null and registers nothing, or, when only a saved background went missing, a gadget
// that works; either way freeing the context frees every block.
//
// A new kind adds its row to KINDS.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/context_menu.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/group_box.h>
#include <bevel/widgets/icon_button.h>
#include <bevel/widgets/image_view.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_view.h>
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
#include <bevel/widgets/tool_bar.h>
#include <bevel/widgets/tooltip.h>
#include <bevel/widgets/tree_view.h>
#include "kit/failing_allocator.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

struct Kind {
    const char* name;
    std::function<Gadget*(GuiContext*)> create;
    // The allocations without which there is no gadget: each of them failing gives null.
    // Saved backgrounds are never among them.
    int essential;
    std::function<void(Gadget*)> check = nullptr;  // what a gadget made anyway must hold
};

const Kind KINDS[] = {
    // the record
    {"arrow button", [](GuiContext* c) { return arrowButtonCreate(c, 10, 10, ARROW_UP); }, 1},
    {"small arrow button",
     [](GuiContext* c) { return smallArrowButtonCreate(c, 10, 10, ARROW_LEFT); }, 1},
    {"scroll track",
     [](GuiContext* c) { return scrollTrackCreate(c, 10, 10, 295, 1, 100, 1, 20, 1); }, 1},
    // the bar, its child context and the records of its three parts
    {"scroll bar", [](GuiContext* c) { return scrollBarCreate(c, 10, 10, 327, 1, 100, 1, 20, 1); },
     5},
    // the record and its text buffer
    {"list view", [](GuiContext* c) { return listViewCreate(c, 10, 10, 18, 20); }, 2},
    {"edit view", [](GuiContext* c) { return editViewCreate(c, 10, 10, 20, 5, CURSOR_UNDERLINE); },
     2},
    // the list, its child context, the list view with its buffer, and the scroll bar's five
    {"scrolled list", [](GuiContext* c) { return scrolledListCreate(c, 10, 10, 18, 20); }, 9},
    // the field, its child context, the edit view with its buffer, and the line of its text
    {"text field",
     [](GuiContext* c) { return textFieldCreate(c, 10, 50, 10, "123", FILTER_ANY, 0, 0); }, 5,
     [](Gadget* field) { EXPECT_EQ(gadgetGetLine(field, 1), "123"); }},
    {"push button", [](GuiContext* c) { return pushButtonCreate(c, 10, 10, 0, "OK"); }, 1},
    {"check box", [](GuiContext* c) { return checkBoxCreate(c, 10, 10, "Sound", 1); }, 1},
    // the record, its buffer and the store that holds the lines of the three captions
    {"radio group",
     [](GuiContext* c) {
         return radioGroupCreate(c, 10, 10, {"Small", "Medium", "Large"}, 2);
     },
     3,
     [](Gadget* group) {
         EXPECT_EQ(gadgetLineCount(group), 3);
         EXPECT_EQ(gadgetGetLine(group, 3), "Large");
     }},
    // the record and the two blocks of the mask that lets the pointer through
    {"label", [](GuiContext* c) { return labelCreate(c, 10, 10, 0, "Hello", LABEL_LEFT, 1); }, 3,
     [](Gadget* label) { EXPECT_NE(label->images[IMAGE_SHAPE_MASK], nullptr); }},
    {"group box", [](GuiContext* c) { return groupBoxCreate(c, 10, 10, 200, 100, "Box"); }, 3,
     [](Gadget* box) { EXPECT_NE(box->images[IMAGE_SHAPE_MASK], nullptr); }},
    {"separator", [](GuiContext* c) { return separatorCreate(c, 10, 10, 100, SEPARATOR_ETCHED); },
     3, [](Gadget* separator) { EXPECT_NE(separator->images[IMAGE_SHAPE_MASK], nullptr); }},
    {"slider", [](GuiContext* c) { return sliderCreate(c, 10, 10, 200, 0, 100, 40, 1, 0); }, 1},
    {"progress bar", [](GuiContext* c) { return progressBarCreate(c, 10, 10, 200, 100, 40, 1); },
     3},
    // the spin box, its child context, the text field's five and the two arrows
    {"spin box", [](GuiContext* c) { return spinBoxCreate(c, 10, 10, 6, 0, 99, 7); }, 9,
     [](Gadget* spin) { EXPECT_EQ(gadgetGetLine(spin, 1), "7"); }},
    {"switch", [](GuiContext* c) { return switchCreate(c, 10, 10, "Wi-Fi", 1); }, 1,
     [](Gadget* toggle) { EXPECT_EQ(switchGetValue(toggle), 1); }},
    // the table, its own record, its child context and the two bars' five each
    {"table view",
     [](GuiContext* c) { return tableViewCreate(c, 10, 10, 300, 200, nullptr, nullptr); }, 13,
     [](Gadget* table) {
         EXPECT_TRUE(tableViewAddColumn(table, "Name", 100, TABLE_ALIGN_LEFT));
         tableViewSetRowCount(table, 3);
         tableViewSelect(table, 2);
         EXPECT_EQ(tableViewGetSelection(table), 2);
     }},
    // the tree, its own record, its child context and the bar's five
    {"tree view",
     [](GuiContext* c) { return treeViewCreate(c, 10, 10, 200, 200, nullptr, nullptr, nullptr); },
     8, [](Gadget* tree) { EXPECT_EQ(treeViewRowCount(tree), 0); }},
    // the drop-down and its own record (the entries are copied by the throwing new)
    {"drop-down list",
     [](GuiContext* c) {
         return dropDownCreate(c, 10, 10, 12, 4, {"All", "Folders", "a longer entry than fits"}, 1,
                               0, FILTER_ANY);
     },
     2, [](Gadget* drop) { EXPECT_EQ(dropDownGetText(drop), "Folders"); }},
    // the editable one: also its child context and the text field's four (no line: no text)
    {"editable drop-down list",
     [](GuiContext* c) { return dropDownCreate(c, 10, 10, 12, 4, {}, 0, 1, FILTER_INTEGER); }, 7,
     [](Gadget* drop) { EXPECT_EQ(dropDownGetText(drop), ""); }},
    // the menu, its own record and the menu record of its entries; the entries come later
    {"context menu", [](GuiContext* c) { return contextMenuCreate(c, nullptr); }, 3,
     [](Gadget* menu) { EXPECT_EQ(contextMenuEntryCount(menu), 0); }},
    // the record and its own record (the text short enough for the string to hold itself)
    {"tooltip", [](GuiContext* c) { return tooltipCreate(c, nullptr, "Sorts by size", 0.5); }, 2,
     [](Gadget* tip) { EXPECT_FALSE(tooltipIsShown(tip)); }},
    // the view and its own record; the pages come later
    {"tab view", [](GuiContext* c) { return tabViewCreate(c, 10, 10, 300, 200); }, 2,
     [](Gadget* tabs) {
         GuiContext* page = tabViewAddPage(tabs, "General");
         ASSERT_NE(page, nullptr);
         EXPECT_NE(checkBoxCreate(page, 20, 40, "Sound", 1), nullptr);
         EXPECT_EQ(tabViewGetChosen(tabs), 0);
     }},
    // the record, its copy of the picture (the image and its pixels), the child context and
    // the two bars' five each; the shrunk picture is not among them (without it the view
    // shows the field)
    {"image view",
     [](GuiContext* c) {
         Image* picture = imageCreate(300, 200);
         Gadget* view = imageViewCreate(c, 10, 10, 100, 80, picture, IMAGE_VIEW_FIT);
         imageDestroy(picture);
         return view;
     },
     14},
    // the record and its copy of the icon (the image and its pixels)
    {"icon button",
     [](GuiContext* c) {
         Image* icon = imageCreate(ICON_SIZE, ICON_SIZE);
         Gadget* button = iconButtonCreate(c, 10, 10, icon, 1, "Bold");
         imageDestroy(icon);
         return button;
     },
     3},
    // the record and the child context
    {"tool bar", [](GuiContext* c) { return toolBarCreate(c, 10, 10, 300); }, 2},
};

}  // namespace

TEST_F(WidgetTest, ConstructorsFailCleanlyAtEveryAllocation) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        const std::vector<bool> nulls = nullsWhenEachAllocationFails(kind.create, kind.check);
        ASSERT_FALSE(nulls.empty());
        EXPECT_FALSE(nulls.back()) << "the run without a failure";
        EXPECT_EQ(std::count(nulls.begin(), nulls.end(), true), kind.essential);
    }
}
