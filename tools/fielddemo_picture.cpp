// Sets up fielddemo's screen on the headless display, presses the field after its text and
// types "45", and saves the picture: the focused field with its bar cursor.
//
//     fielddemo_picture [picture.png]      (default docs/fielddemo.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/text_field.h>

using namespace bevel;

namespace {

// One pass of the root context with the pointer at (x, y) and the given buttons held.
void pass(GuiContext* root, int32_t x, int32_t y, int32_t buttons) {
    headlessSetMouse(x, y, buttons);
    guiPoll(root, -1, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "docs/fielddemo.png";
    headlessUse();
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(640, 480, 32)) {
        std::fprintf(stderr, "fielddemo_picture: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);
    GuiContext* root = guiContextCreate();
    Gadget* field = root ? textFieldCreate(root, 10, 50, 10, "123", FILTER_INTEGER, 0, 0) : nullptr;
    if (!field) {
        std::fprintf(stderr, "fielddemo_picture: out of memory\n");
        return 1;
    }
    gadgetActivate(field);

    // press right of the text, release, type two digits
    pass(root, 80, 60, 1);
    pass(root, 80, 60, 0);
    for (const char* key : {"4", "5"}) {
        headlessPushKey(key);
        pass(root, 80, 60, 0);
    }

    const bool saved = headlessSavePng(path);
    if (!saved) std::fprintf(stderr, "fielddemo_picture: cannot write %s\n", path.c_str());
    guiContextFree(root);
    screenClose();
    return saved ? 0 : 1;
}
