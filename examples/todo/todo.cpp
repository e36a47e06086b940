// todo: a list edited by number, a file kept exactly, and a close the user may cancel.
#include "todo.h"

#include <cstdio>
#include <string>

#include <bevel/bevel.h>

using namespace bevel;

namespace {

struct Todo {
    std::string file;
    TextFileFormat format;  // as the load found it, so that the save writes the same
    bool changed = false;
    GuiContext* root = nullptr;
    Gadget *field = nullptr, *add = nullptr, *remove = nullptr, *list = nullptr;
    MenuEntry* saveKey = nullptr;  // Ctrl+S
};

// The status line, and the window's title starred while there are unsaved changes.
void show(const Todo& t, const std::string& text) {
    const int32_t n = gadgetLineCount(t.list);
    drawFilledBox(0, 214, 400, 26, theme.faceColour);
    drawText(10, 218, text + std::to_string(n) + (n == 1 ? " entry" : " entries"));
    screenSetTitle((t.changed ? "*" : "") + t.file + " - todo");
}

bool save(Todo& t) {
    std::string reason;
    const bool saved = textFileSave(t.list->textBuffer, t.file, t.format, &reason);
    t.changed = t.changed && !saved;
    show(t, saved ? "Saved: " : "Not saved: " + reason + "; ");
    return saved;
}

// The gadgets, the shortcut and the file's entries; false, saying why, when one fails.
bool start(Todo& t) {
    std::string reason = "out of memory";
    t.root = guiContextCreate();
    if (t.root != nullptr) {
        t.field = textFieldCreate(t.root, 10, 10, 29, "", FILTER_ANY, 0, 1);
        t.add = pushButtonCreate(t.root, 252, 8, 64, "Add");
        t.remove = pushButtonCreate(t.root, 322, 8, 68, "Remove");
        t.list = scrolledListCreate(t.root, 10, 42, 45, 10);
        t.saveKey = guiAddShortcut(t.root, MODIFIER_CTRL, 'S', 0, 0);
    }
    if (!t.field || !t.add || !t.remove || !t.list || !t.saveKey ||
        !textFileLoad(t.list->textBuffer, t.file, &t.format, &reason)) {
        std::fprintf(stderr, "todo: %s: %s\n", t.file.c_str(), reason.c_str());
        return false;
    }
    if (!t.format.exists) t.format.finalLineEnd = 1;  // a new file ends its last line
    gadgetNotifyChange(t.list);                       // the list takes in its entries
    for (Gadget* g : {t.field, t.add, t.remove, t.list}) gadgetActivate(g);
    guiSetDesktopMode(t.root, 1);
    guiFocus(t.root, t.field);
    show(t, "");
    return true;
}

}  // namespace

int todoRun(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: todo FILE\n");
        return 2;
    }
    Todo t;
    t.file = argv[1];
    themeSetStandard();
    if (!screenOpen(400, 240, 32)) {
        std::fprintf(stderr, "todo: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);
    const bool started = start(t);
    while (started && !t.root->closeRequested) {
        guiPoll(t.root, 1, 1);
        const Gadget* g = t.root->changedGadget;
        const int32_t selected = scrolledListGetSelection(t.list);
        const int32_t at = selected ? selected + 1 : gadgetLineCount(t.list) + 1;
        const std::string text = textFieldGetText(t.field);
        if ((g == t.add || g == t.field) && !text.empty() &&
            scrolledListInsertEntry(t.list, at, text)) {
            scrolledListSelect(t.list, at);
            textFieldSetText(t.field, "");
            t.changed = true;
        }
        if (g == t.remove && selected) t.changed |= scrolledListRemoveEntry(t.list, selected);
        if (g) show(t, "");
        if (t.root->chosenEntry == t.saveKey) save(t);
        if (t.root->closeRequested && t.changed) {  // asked first: Cancel goes on
            const int32_t answer = messageBox(t.root, "todo", "Save the changes to " + t.file + "?",
                                              {"Save", "Discard", "Cancel"});
            if (answer != 2 && !(answer == 1 && save(t))) guiRefuseClose(t.root);
        }
    }
    guiContextFree(t.root);
    screenClose();
    return started ? 0 : 1;
}
