// The message box under a fuzzer, on the headless display: a title, a text of any bytes and
// lines, none to four captions of any length, desktop mode on or off, a screen of the input's
// colours under it, and the user's keys, presses, drags and the close button scripted along the
// virtual clock (Esc at the end, so every script ends). The answer must be a button's number,
// or 0 exactly when no box could be shown, and the screen must be as it was before. A
// difference aborts, naming the check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/widgets/message_box.h>
#include "fuzz_input.h"

using namespace bevel;

namespace {

constexpr int32_t WIDTH = 400, HEIGHT = 300;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "message box fuzz: %s\n", what);
    std::abort();
}

std::vector<Colour> screenPixels() {
    std::vector<Colour> pixels;
    pixels.reserve(WIDTH * HEIGHT);
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x) pixels.push_back(getPixel(x, y) & 0xFFFFFF);
    return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    headlessUse();
    headlessSetStallLimit(1);
    if (!screenOpen(WIDTH, HEIGHT, 32)) return 0;
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    themeInit(1);
    GuiContext* root = guiContextCreate();
    const bool desktop = input.below(2) == 1;
    guiSetDesktopMode(root, desktop ? 1 : 0);

    // something under the box: boxes of the input's colours
    for (int32_t i = input.below(6); i > 0; --i) {
        drawFilledBox(input.between(-50, WIDTH), input.between(-50, HEIGHT), input.between(0, 300),
                      input.between(0, 300), static_cast<Colour>(input.int32()) & 0xFFFFFF);
    }
    const std::string title = input.bytes(80);
    const std::string text = input.bytes(400);
    std::vector<std::string> captions(input.below(5));
    for (std::string& caption : captions) caption = input.bytes(30);

    // the user, along the virtual clock
    double at = 0.0;
    while (!input.done()) {
        at += 0.01 * input.between(1, 20);
        switch (input.below(6)) {
            case 0: {
                static const int32_t codes[] = {KEY_ENTER, KEY_ESC, KEY_TAB, ' ', 'a', 0};
                headlessAtKey(at, std::string(1, static_cast<char>(codes[input.below(6)])));
                break;
            }
            case 1: {
                static const int32_t scans[] = {SCAN_LEFT, SCAN_RIGHT, SCAN_BACK_TAB, SCAN_UP};
                headlessAtKey(at, keyExtendedBytes(scans[input.below(4)]));
                break;
            }
            case 2:
            case 3: {
                const int32_t x = input.between(-10, WIDTH + 10),
                              y = input.between(-10, HEIGHT + 10);
                headlessAtMouse(at, x, y, MOUSE_LEFT);
                headlessAtMouse(at + 0.01 * input.between(1, 10), input.between(-10, WIDTH + 10),
                                input.between(-10, HEIGHT + 10), input.below(2) ? MOUSE_LEFT : 0);
                break;
            }
            case 4:
                headlessAtModifiers(at, input.below(2) ? MODIFIER_SHIFT : 0);
                break;
            default:
                headlessAtKey(at, keyExtendedBytes(KEY_CLOSE_WINDOW));
                break;
        }
    }
    headlessAtMouse(at + 0.5, 0, 0, 0);
    headlessAtKey(at + 0.6, std::string(1, static_cast<char>(KEY_ESC)));  // the end of any script

    const std::vector<Colour> before = screenPixels();
    int32_t answer = -1;
    try {
        answer = messageBox(root, title, text, captions);
    } catch (const HeadlessStall&) {
        require(false, "the box did not end at Esc");
    }
    const int32_t count = static_cast<int32_t>(captions.size() < 3 ? captions.size() : 3);
    require(answer >= 0 && answer <= count, "an answer that is no button");
    require((answer == 0) == (count == 0), "no answer although a box could be shown");
    require(screenPixels() == before, "the screen under the box was not put back");
    guiSetDesktopMode(root, 0);
    guiContextFree(root);
    screenClose();
    return 0;
}
