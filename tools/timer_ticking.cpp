// A window whose only life is a timer: a label that a timer rewrites twice a second with the
// ticks counted so far, in a loop that waits in the poll. tools/measure_idle_cpu runs it as the
// poll that sleeps until something happens has it (the window's and the timer's next moment
// wake it) and, with --poll, waking every millisecond as the Part's poll does, to show what the
// ticks cost and what the waiting between them costs. The window's close button ends it.
//
//     timer_ticking [--poll]

#include <cstdio>
#include <cstring>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/gui/timer.h>
#include <bevel/widgets/label.h>

using namespace bevel;

namespace {

int32_t ticks = 0;

void tick(GuiContext*, int32_t, void* label) {
    gadgetSetCaption(static_cast<Gadget*>(label), "ticks: " + std::to_string(++ticks));
}

}  // namespace

int main(int argc, char** argv) {
    const bool polls = argc == 2 && std::strcmp(argv[1], "--poll") == 0;
    if (argc > 2 || (argc == 2 && !polls)) {
        std::fprintf(stderr, "usage: timer_ticking [--poll]\n");
        return 2;
    }
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(320, 120, 32)) {
        std::fprintf(stderr, "timer_ticking: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);
    GuiContext* root = guiContextCreate();
    Gadget* label = root ? labelCreate(root, 20, 50, 280, "ticks: 0", LABEL_LEFT, 0) : nullptr;
    if (!label || timerStart(root, 0.5, 0.5, tick, label) == 0) {
        guiContextFree(root);
        std::fprintf(stderr, "timer_ticking: out of memory\n");
        return 1;
    }
    gadgetActivate(label);
    guiSetWaitForInput(root, polls ? 0 : 1);
    while (!root->closeRequested) guiPoll(root, 1, 1);
    guiContextFree(root);
    return 0;
}
