// The data views and containers under a fuzzer: one context holding a gadget of each of those
// kinds on the headless display, fed a script decoded from the input: the pointer anywhere
// (the ends of 32 bits included), button bits, the keys those kinds answer (arrows, pages,
// Home and End, Space, Enter, Esc, letters, Ctrl+Tab, Shift+F10), modifiers, the wheel, polls,
// the clock, desktop mode, and the kinds' own setters and state changes with any values.
// After every step each kind's stated invariants are checked; a broken one aborts with what
// broke.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>
#include <bevel/gui/timer.h>
#include <bevel/widgets/switch.h>

#include "fuzz_input.h"
#include "fuzz_script.h"

using namespace bevel;

namespace {

constexpr int32_t SCREEN_WIDTH = 480;
constexpr int32_t SCREEN_HEIGHT = 360;

// --- The gadgets of one run ------------------------------------------------------------------

enum Kind { SWITCH };

struct Entry {
    const char* name;
    Kind kind;
    Gadget* gadget;
};

// A program's timer as the script expects it: its next moment and period in microseconds.
struct Expected {
    int32_t number;
    int64_t moment, period;
};

struct Run {
    GuiContext* root = nullptr;
    std::vector<Entry> gadgets;
    std::vector<Expected> timers;  // the program's timers still running
    FuzzPointer pointer;
};

int64_t nowMicros() { return std::llround(timerSeconds() * 1e6); }

// A timer fires at its moment or later, never before, and then has its next moment.
void timerFired(GuiContext*, int32_t number, void* data) {
    Run& run = *static_cast<Run*>(data);
    fuzzSubject = "timer";
    auto found = std::find_if(run.timers.begin(), run.timers.end(),
                              [&](const Expected& e) { return e.number == number; });
    require(found != run.timers.end(), "a timer fired that no one started or one that ended",
            number);
    const int64_t now = nowMicros();
    require(now >= found->moment, "a timer fired before its moment", found->moment - now);
    if (found->period == 0) run.timers.erase(found);
    else found->moment += (now - found->moment) / found->period * found->period + found->period;
}

bool add(Run& run, const char* name, Kind kind, Gadget* gadget) {
    if (!gadget) return false;
    run.gadgets.push_back({name, kind, gadget});
    return true;
}

Entry& pick(Run& run, FuzzInput& in) {
    return run.gadgets[static_cast<size_t>(in.below(static_cast<int32_t>(run.gadgets.size())))];
}

bool build(Run& run, FuzzInput& in) {
    GuiContext* root = run.root;
    const bool made =
        add(run, "switch", SWITCH, switchCreate(root, 8, 8, in.bytes(12), in.value()));
    if (!made) return false;
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    return true;
}

// --- Invariants -------------------------------------------------------------------------------

bool inContext(const GuiContext* context, const Gadget* gadget) {
    for (const Gadget* g = context->firstGadget; g; g = g->next)
        if (g == gadget) return true;
    return false;
}

// A focus slot is 1 exactly while its gadget has its context's keyboard focus.
void checkFocusSlot(const Gadget* gadget, int32_t slot) {
    const bool focused = gadget->context->focusGadget == gadget;
    require(gadget->params[slot] == (focused ? 1 : 0), "the focus mark and the focus differ",
            gadget->params[slot]);
}

void checkContext(const GuiContext* context) {
    for (const Gadget* g : {context->pressedGadget, context->hoverGadget, context->focusGadget,
                            context->changedGadget})
        require(!g || inContext(context, g), "a reference to a gadget of no context");
}

// On or off; the thumb at its value's end unless a press is dragging it, and on the track.
void checkSwitch(const Gadget* toggle) {
    const int32_t* p = toggle->params;
    require(p[SWITCH_VALUE] == 0 || p[SWITCH_VALUE] == 1, "value", p[SWITCH_VALUE]);
    require(p[SWITCH_THUMB] >= 0 && p[SWITCH_THUMB] <= SWITCH_TRAVEL, "thumb off the track",
            p[SWITCH_THUMB]);
    require(toggle->pressed == 0 || toggle->pressed == 1, "pressed", toggle->pressed);
    require(p[SWITCH_DRAGGING] == 0 || toggle->pressed == 1, "dragging without a press");
    if (toggle->pressed == 0) {
        require(p[SWITCH_THUMB] == (p[SWITCH_VALUE] == 1 ? SWITCH_TRAVEL : 0),
                "a resting thumb away from its value's end", p[SWITCH_THUMB]);
    }
    checkFocusSlot(toggle, SWITCH_FOCUSED);
}

void check(const Run& run) {
    fuzzSubject = "timers";
    for (const Expected& e : run.timers)
        require(timerRunning(run.root, e.number), "a timer ended without firing", e.number);
    fuzzSubject = "root";
    checkContext(run.root);
    for (const Entry& e : run.gadgets) {
        fuzzSubject = e.name;
        const Gadget* g = e.gadget;
        require(g->state >= STATE_HIDDEN && g->state <= STATE_DISABLED, "state", g->state);
        switch (e.kind) {
            case SWITCH:
                checkSwitch(g);
                break;
        }
    }
}

// --- The script -------------------------------------------------------------------------------

void movePointer(Run& run, FuzzInput& in) {
    if (in.below(4) == 0) {  // anywhere, the ends of 32 bits included
        run.pointer.x = in.value();
        run.pointer.y = in.value();
    } else {  // in or just around a gadget
        const Gadget* g = pick(run, in).gadget;
        run.pointer.x = g->x + in.between(-3, g->width + 2);
        run.pointer.y = g->y + in.between(-3, g->height + 2);
    }
    fuzzPointerAt(run.pointer);
}

// The keys the views answer, and now and then any byte or extended key.
std::string keyFrom(FuzzInput& in) {
    static const int32_t scans[] = {SCAN_LEFT,    SCAN_RIGHT,     SCAN_UP,    SCAN_DOWN,
                                    SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_HOME,  SCAN_END,
                                    SCAN_F10,     SCAN_BACK_TAB,  SCAN_DELETE};
    switch (in.below(4)) {
        case 0:
            return keyExtendedBytes(scans[in.below(static_cast<int32_t>(std::size(scans)))]);
        case 1:
            return std::string(1, " \r\x1b\tabmAZ0"[in.below(11)]);
        case 2:
            return keyExtendedBytes(in.byte());
        default:
            return std::string(1, static_cast<char>(in.byte()));
    }
}

// A program's call on a gadget: a state, a redraw, or its kind's setters with any values.
void call(Run& run, FuzzInput& in) {
    Entry& e = pick(run, in);
    Gadget* g = e.gadget;
    const char* name = e.name;
    switch (in.below(4)) {
        case 0:
            trace("%s: activate", name);
            gadgetActivate(g);
            return;
        case 1:
            trace("%s: %s", name, in.below(2) ? "disable" : "hide");
            if (in.below(2)) gadgetDisable(g);
            else gadgetHide(g);
            return;
        case 2: {
            const int32_t x = in.between(-20, SCREEN_WIDTH), y = in.between(-20, SCREEN_HEIGHT);
            const int32_t w = in.between(-4, 200), h = in.between(-4, 120);
            trace("%s: gadgetSetBounds(%d, %d, %d, %d)", name, x, y, w, h);
            gadgetSetBounds(g, x, y, w, h);
            return;
        }
        default:
            break;
    }
    int32_t a = 0;
    std::string text;
    switch (e.kind) {
        case SWITCH:
            if (in.below(2)) {
                a = in.value();
                trace("%s: switchSetValue(%d)", name, a);
                switchSetValue(g, a);
            } else {
                text = in.bytes(20);
                trace("%s: gadgetSetCaption(\"%s\")", name, printable(text).c_str());
                gadgetSetCaption(g, text);
            }
            break;
    }
}

// A program's timer started with a small delay and period (0: once), or one of them stopped.
void changeTimers(Run& run, FuzzInput& in) {
    if (!run.timers.empty() && in.below(3) == 0) {
        const size_t which = static_cast<size_t>(in.below(static_cast<int32_t>(run.timers.size())));
        trace("timerStop(root, %d)", run.timers[which].number);
        require(timerStop(run.root, run.timers[which].number), "a running timer would not stop");
        run.timers.erase(run.timers.begin() + static_cast<std::ptrdiff_t>(which));
        return;
    }
    const double delay = in.between(-5, 400) / 1000.0, period = in.between(-5, 200) / 1000.0;
    const int32_t number = timerStart(run.root, delay, period, timerFired, &run);
    trace("timerStart(root, %g, %g) = %d", delay, period, number);
    fuzzSubject = "timers";
    require(number > 0, "no timer for a start");
    const int64_t periodMicros =
        period > 0 ? std::max<int64_t>(std::llround(period * 1e6), 1000) : 0;
    run.timers.push_back(
        {number, nowMicros() + std::max<int64_t>(std::llround(delay * 1e6), 0), periodMicros});
}

enum Step {
    MOVE,
    BUTTONS,
    OUTSIDE,
    KEY,
    MODIFIERS,
    WHEEL,
    POLL,
    CLOCK,
    CALL,
    DESKTOP,
    FOCUS,
    TIMERS,
    STEPS
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    fuzzTarget = "views fuzz";
    headlessUse();
    headlessSetStallLimit(1e9);
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    if (!screenOpen(SCREEN_WIDTH, SCREEN_HEIGHT, 32)) broken("no headless screen");
    themeInit(1);
    Run run;
    run.root = guiContextCreate();
    if (!run.root || !build(run, in)) broken("out of memory while building");
    check(run);

    for (int steps = 0; !in.done() && steps < 2000; ++steps) {
        switch (in.below(STEPS)) {
            case MOVE:
                movePointer(run, in);
                break;
            case BUTTONS:
                fuzzButtons(in, run.pointer);
                break;
            case OUTSIDE:
                fuzzPointerOutside();
                break;
            case KEY:
                fuzzKey(keyFrom(in));
                break;
            case MODIFIERS:
                fuzzModifiers(in);
                break;
            case WHEEL:
                fuzzWheel(in);
                break;
            case POLL: {
                const int32_t waitMode = in.below(4) == 0 ? 0 : -1;
                trace("guiPoll(root, %d, 0)", waitMode);
                guiPoll(run.root, waitMode, 0);
                break;
            }
            case CLOCK: {
                const int32_t ms = in.between(1, 1200);
                trace("sleepMs(%d)", ms);
                sleepMs(ms);
                break;
            }
            case CALL:
                call(run, in);
                break;
            case DESKTOP: {
                const int32_t on = in.below(2);
                trace("guiSetDesktopMode(root, %d)", on);
                guiSetDesktopMode(run.root, on);
                break;
            }
            case TIMERS:
                changeTimers(run, in);
                break;
            case FOCUS: {
                const int32_t backwards = in.below(2);
                trace("guiFocusNext(root, %d)", backwards);
                guiFocusNext(run.root, backwards);
                break;
            }
            default:
                break;
        }
        check(run);
    }
    guiSetDesktopMode(run.root, 0);  // its switches are the display's, for the whole program
    guiContextFree(run.root);
    screenClose();
    return 0;
}
