// form: labels and fields in a grid, buttons in a row aligned right, all placed by a layout
// that is applied again whenever the window takes a new size.
#include "form.h"

#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/separator.h>
#include <bevel/widgets/text_field.h>

using namespace bevel;

namespace {

constexpr int32_t GAP = 8;
constexpr int32_t FIELDS = 3;
const char* const NAMES[FIELDS] = {"Name", "E-mail", "Phone"};

struct Form {
    GuiContext* root = nullptr;
    Gadget* fields[FIELDS] = {};
    Gadget* notes = nullptr;
    Gadget* clear = nullptr;
    Gadget* save = nullptr;
    Layout layout;
    bool made = true;  // false once a constructor ran out of memory
};

Gadget* keep(Form& f, Gadget* gadget) {
    if (!gadget) f.made = false;
    return gadget;
}

// A label at its natural size, in the middle of its row's height, at the right of its column.
Layout caption(Form& f, const char* text) {
    return layoutGadget(keep(f, labelCreate(f.root, 0, 0, 0, text, LABEL_LEFT, 0)), ALIGN_END,
                        ALIGN_CENTRE);
}

// The gadgets, each made at (0, 0): the layout puts them in their places before they are drawn.
bool make(Form& f) {
    GuiContext* root = f.root;
    // the labels and fields: the second column takes the spare width, the notes' row the height
    Layout grid = layoutGrid(GAP);
    grid.columnStretch = {0, 1};
    grid.rowStretch = {0, 0, 0, 1};
    for (int32_t i = 0; i < FIELDS; ++i) {
        layoutAddAt(grid, caption(f, NAMES[i]), 0, i);
        f.fields[i] = keep(f, textFieldCreate(root, 0, 0, 24, "", FILTER_ANY, 1, 0));
        layoutAddAt(grid, layoutGadget(f.fields[i]), 1, i);
    }
    Layout notesCaption = caption(f, "Notes");
    notesCaption.alignY = ALIGN_START;
    layoutAddAt(grid, notesCaption, 0, FIELDS);
    f.notes = keep(f, editViewCreate(root, 0, 0, 24, 3, CURSOR_BAR));
    layoutAddAt(grid, layoutGadget(f.notes), 1, FIELDS);

    // the buttons in a row, pushed to the right by a space that takes the spare width
    Layout buttons = layoutRow(GAP);
    layoutAdd(buttons, layoutSpace(0, 0), 1);
    f.clear = keep(f, pushButtonCreate(root, 0, 0, 72, "Clear"));
    f.save = keep(f, pushButtonCreate(root, 0, 0, 72, "Save"));
    layoutAdd(buttons, layoutGadget(f.clear));
    layoutAdd(buttons, layoutGadget(f.save));

    f.layout = layoutColumn(GAP + 4, 12);
    layoutAdd(f.layout, std::move(grid), 1);
    layoutAdd(f.layout, layoutGadget(keep(f, separatorCreate(root, 0, 0, 0, SEPARATOR_ETCHED))));
    layoutAdd(f.layout, std::move(buttons));
    if (!f.made) return false;
    pushButtonSetDefault(f.save, 1);
    return true;
}

// Everything where the window's size puts it.
void layOut(const Form& f) {
    screenLock();
    screenClear();
    layoutApply(f.layout, 0, 0, screenWidth(), screenHeight());
    screenUnlock();
}

void save(const Form& f, std::FILE* out) {
    for (int32_t i = 0; i < FIELDS; ++i) {
        std::fprintf(out, "%s: %s\n", NAMES[i], textFieldGetText(f.fields[i]).c_str());
    }
    for (int32_t line = 1; line <= gadgetLineCount(f.notes); ++line) {
        std::fprintf(out, "Notes: %s\n", gadgetGetLine(f.notes, line).c_str());
    }
    std::fflush(out);
}

void clear(const Form& f) {
    for (Gadget* field : f.fields) textFieldSetText(field, "");
    gadgetClearText(f.notes);
    editViewForgetEdits(f.notes);
    gadgetRedraw(f.notes);
}

}  // namespace

int formRun(std::FILE* out) {
    themeSetStandard();
    if (!screenOpenResizable(480, 320, 32, 360, 240)) {
        std::fprintf(stderr, "form: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);
    Form f;
    f.root = guiContextCreate();
    if (!f.root || !make(f)) {
        guiContextFree(f.root);
        std::fprintf(stderr, "form: out of memory\n");
        return 1;
    }
    layoutApply(f.layout, 0, 0, screenWidth(), screenHeight());
    gadgetActivateRange(f.root->firstGadget, f.root->lastGadget);
    guiSetDesktopMode(f.root, 1);  // Tab between the fields, the clipboard, undo
    guiFocus(f.root, f.fields[0]);
    // screen readers follow the window, each field named by the label beside it
    for (int32_t i = 0; i < FIELDS; ++i) gadgetSetAccessibleName(f.fields[i], NAMES[i]);
    gadgetSetAccessibleName(f.notes, "Notes");
    accessibleStart(f.root);

    while (!f.root->closeRequested) {
        guiPoll(f.root, 1, 1);
        pushButtonDefault(f.root);  // an Enter no gadget took saves
        if (f.root->resized) layOut(f);
        if (f.root->keyExtended != 0 && f.root->keyCode == SCAN_F11) {
            screenSetFullScreen(screenFullScreen() ? 0 : 1);
        }
        if (f.root->changedGadget == f.save) save(f, out);
        if (f.root->changedGadget == f.clear) clear(f);
    }

    accessibleStop();
    guiSetDesktopMode(f.root, 0);
    guiContextFree(f.root);
    return 0;
}
