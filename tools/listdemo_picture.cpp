// Sets up listdemo's screen on the headless display, adds 25 entries as its keys do, scrolls
// up three lines with the bar's arrow and presses the tenth entry, and saves the picture.
//
//     listdemo_picture [picture.png]      (default docs/listdemo.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/text/gadget_text.h>
#include <bevel/widgets/scrolled_list.h>

using namespace bevel;

namespace {

// A press and release at (x, y), one pass each.
void click(GuiContext* root, int32_t x, int32_t y) {
    headlessSetMouse(x, y, 1);
    guiPoll(root, -1, 1);
    headlessSetMouse(x, y, 0);
    guiPoll(root, -1, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "docs/listdemo.png";
    headlessUse();
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(800, 600, 32)) {
        std::fprintf(stderr, "listdemo_picture: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);
    GuiContext* root = guiContextCreate();
    Gadget* list = root ? scrolledListCreate(root, 10, 10, 18, 20) : nullptr;
    if (!list) {
        std::fprintf(stderr, "listdemo_picture: out of memory\n");
        return 1;
    }
    gadgetActivate(list);

    // what 25 keys do in the demo: the last entry selected and in view (lines 6 to 25)
    for (int i = 0; i < 25; ++i) {
        gadgetAppendLine(list, "new entry");
        gadgetNotifyChange(list);
        scrolledListSelect(list, gadgetLineCount(list));
    }
    for (int i = 0; i < 3; ++i) click(root, 167, 15);  // up arrow: lines 3 to 22
    click(root, 60, 13 + 16 * 7 + 8);                  // the eighth row: entry 10
    if (scrolledListGetSelection(list) != 10) {
        std::fprintf(stderr, "listdemo_picture: entry %d selected, not 10\n",
                     scrolledListGetSelection(list));
        return 1;
    }

    bool saved = headlessSavePng(path);
    guiContextFree(root);
    screenClose();
    if (!saved) {
        std::fprintf(stderr, "listdemo_picture: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
