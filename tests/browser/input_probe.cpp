// input_probe: see input_probe.h.
#include "input_probe.h"

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>

using namespace bevel;

namespace {

// Each byte becomes two upper-case digits, joined by spaces: the bytes 0D 41 give "0D 41", and
// empty text gives "-". Reading them as unsigned char keeps bytes from 0x80 up from being
// sign-extended into longer numbers.
std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, out.empty() ? "%02X" : " %02X", b);
        out += digits;
    }
    return out.empty() ? "-" : out;
}

// The line on the standard output, and the same on the screen.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // A pipe or file is block-buffered, so without the flush a waiting reader would not see the
    // line yet.
    std::fflush(stdout);
    screenLock();
    screenClear();
    drawText(8, 8, line);
    screenUnlock();
}

}  // namespace

int inputProbeRun() {
    if (!screenOpen(320, 200, 32)) {
        std::fprintf(stderr, "input_probe: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    keySetControlCodes(1);
    int32_t held = 0;
    MouseState pointer = readMouse();
    for (;;) {
        sleepMs(1);
        const std::string key = readKey();
        // Read after the key, since the page model in reference.cpp settles the modifiers while
        // handing over a key.
        const int32_t modifiers = readModifiers();
        const int32_t wheel = readWheel();
        const MouseState mouse = readMouse();
        if (!key.empty()) {
            say("key " + hex(key) + " modifiers " + std::to_string(modifiers));
            if (key == std::string(1, static_cast<char>(KEY_CTRL_V)))
                say("clipboard " + hex(clipboardGetText()));
            if (key == std::string(1, static_cast<char>(KEY_CTRL_C))) {
                // The literal is split because "\xDF" followed directly by "e" would be read as
                // one longer hex escape.
                say("copied " + std::to_string(clipboardSetText("Gr\xFC\xDF"
                                                                "e \x80")));
            }
            if (key == std::string(1, static_cast<char>(KEY_ESC))) break;
        } else if (modifiers != held) {
            say("held " + std::to_string(modifiers));
        }
        // Updated after a key too, so modifiers already printed with it are not repeated as
        // "held"; letting go then prints "held 0".
        held = modifiers;
        if (wheel != 0) say("wheel " + std::to_string(wheel));
        // Movement alone prints nothing. In the page model, leaving the canvas counts as a change,
        // to buttons -1 at -1 -1.
        if (mouse.buttons != pointer.buttons) {
            say("buttons " + std::to_string(mouse.buttons) + " at " + std::to_string(mouse.x) +
                " " + std::to_string(mouse.y));
        }
        pointer = mouse;
    }
    keySetControlCodes(0);
    screenClose();
    return 0;
}
