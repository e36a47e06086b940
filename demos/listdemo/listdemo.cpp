// listdemo: a scrolled list that keys fill and the mouse picks from.
#include "listdemo.h"

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/scrolled_list.h>

using namespace bevel;

int listDemoRun(std::FILE* out) {
    // the theme: default colours, contrast and fade
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(800, 600, 32)) {
        std::fprintf(stderr, "listdemo: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);

    // one scrolled list, empty, drawn for the first time on activation
    GuiContext* root = guiContextCreate();
    Gadget* list = root ? scrolledListCreate(root, 10, 10, 18, 20) : nullptr;
    if (!list) {
        guiContextFree(root);
        std::fprintf(stderr, "listdemo: out of memory\n");
        return 1;
    }
    gadgetActivate(list);

    do {
        guiPoll(root, 1, 1);  // wait for the next input; the close button sets closeRequested

        // a press on an entry selected it
        if (root->changedGadget == list) {
            std::fprintf(out, "selektierter Eintrag: %d\n", scrolledListGetSelection(list));
            std::fflush(out);
        }

        // any key (the close button too) adds an entry and selects it
        if (!root->key.empty()) {
            gadgetAppendLine(list, "new entry");
            gadgetNotifyChange(list);
            scrolledListSelect(list, gadgetLineCount(list));
        }
    } while (!root->closeRequested);

    guiContextFree(root);
    return 0;
}
