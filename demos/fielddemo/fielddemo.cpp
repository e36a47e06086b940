// fielddemo: an integer field in a window; the close button saves its text and ends.
#include "fielddemo.h"

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/text_field.h>

using namespace bevel;

static const char* const FILE_NAME = "editierterText.txt";

int fieldDemoRun() {
    // the look, then the window
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(640, 480, 32)) {
        std::fprintf(stderr, "fielddemo: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);

    // one field for an integer: the cursor goes home after an input, Enter lets go
    GuiContext* root = guiContextCreate();
    Gadget* field = root ? textFieldCreate(root, 10, 50, 10, "123", FILTER_INTEGER, 0, 0) : nullptr;
    if (!field) {
        std::fprintf(stderr, "fielddemo: out of memory\n");
        guiContextFree(root);
        screenClose();
        return 1;
    }
    gadgetActivate(field);

    // the field handles everything itself; we only wait for the close button
    while (!root->closeRequested) guiPoll(root, 1, 1);

    // save through the gadget text interface; the file is replaced only once the text is all
    // written, and the reason says whether it was
    std::string reason;
    gadgetSaveFile(field, FILE_NAME, "\r\n", &reason);
    const bool saved = reason.empty();
    if (!saved) {
        std::fprintf(stderr, "fielddemo: cannot save %s: %s\n", FILE_NAME, reason.c_str());
    }
    guiContextFree(root);
    screenClose();
    return saved ? 0 : 1;
}
