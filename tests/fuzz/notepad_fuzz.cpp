// notepad's own loop under a fuzzer, on the headless display: a file of any bytes (any mix of
// line ends, UTF-8 or not) opened, edited by a script decoded from the input (typing any character,
// Enter, Backspace, Delete, moves with and without Shift and Ctrl, presses and drags in the
// text, Select all, cut, copy, paste, also of another program's text, the wheel), then every
// edit undone and the text saved: the file must hold its very bytes again. Or, in one input of
// four, all of it cut, pasted back and saved: the same. A program that stops before the script
// ends, or waits for ever, or a file changed, aborts, naming the check.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/utf8.h>
#include <bevel/widgets/menu_bar.h>
#include "fuzz_input.h"
#include "notepad.h"

using namespace bevel;

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "notepad fuzz: %s\n", what);
    std::abort();
}

std::string readBack(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of this process's own, in memory where the system has one, for the file and for
// what notepad keeps between runs.
const std::string& folder() {
    static const std::string made = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/bevel-notepad-fuzz-XXXXXX"
                                                            : "/tmp/bevel-notepad-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        setenv("XDG_STATE_HOME", (pattern + "/state").c_str(), 1);
        return pattern;
    }();
    return made;
}

// The text cells from (3, MENU_BAR_HEIGHT + 3), 8 x 16, 97 columns and 33 rows of them.
int32_t cellX(int32_t cell) { return 3 + 8 * cell + 2; }
int32_t cellY(int32_t row) { return MENU_BAR_HEIGHT + 3 + 16 * row + 4; }

std::string control(int32_t code) { return std::string(1, static_cast<char>(code)); }

// The script along the virtual clock, a step every 20 ms; returns the moment after the last.
double script(FuzzInput& input, double at, int32_t* steps) {
    static const int32_t moves[] = {SCAN_LEFT, SCAN_RIGHT, SCAN_UP,      SCAN_DOWN,
                                    SCAN_HOME, SCAN_END,   SCAN_PAGE_UP, SCAN_PAGE_DOWN};
    for (*steps = 0; *steps < 60 && !input.done(); ++*steps) {
        at += 0.02;
        switch (input.below(12)) {
            case 0:
            case 1:
                // a character, whole, as a window gives keys in notepad's UTF-8 text mode
                headlessAtKey(at, utf8FromWindows1252(
                                      std::string(1, static_cast<char>(32 + input.below(224)))));
                break;
            case 2:
                headlessAtKey(at, control(KEY_ENTER));
                break;
            case 3:
                headlessAtKey(
                    at, input.below(2) ? control(KEY_BACKSPACE) : keyExtendedBytes(SCAN_DELETE));
                break;
            case 4:
            case 5: {
                const int32_t modifiers = (input.below(2) ? MODIFIER_SHIFT : 0) |
                                          (input.below(4) == 0 ? MODIFIER_CTRL : 0);
                headlessAtModifiers(at, modifiers);
                headlessAtKey(at, keyExtendedBytes(moves[input.below(8)]));
                headlessAtModifiers(at, 0);
                break;
            }
            case 6: {
                const int32_t x = cellX(input.below(40)), y = cellY(input.below(10));
                headlessAtMouse(at, x, y, MOUSE_LEFT);
                at += 0.02;
                headlessAtMouse(at, input.below(2) ? x : cellX(input.below(40)), y, 0);
                break;
            }
            case 7:
                headlessAtKey(at, control(KEY_CTRL_A));
                break;
            case 8:
                headlessAtKey(at, control(input.below(2) ? KEY_CTRL_X : KEY_CTRL_C));
                break;
            case 9: {
                if (input.below(3) == 0) {
                    // another program copies a text of UTF-8
                    const std::string text = utf8FromWindows1252(input.bytes(40));
                    headlessAt(at, [text] { headlessSetClipboard(text); });
                }
                headlessAtKey(at, control(KEY_CTRL_V));
                break;
            }
            case 10:
                headlessAtWheel(at, input.between(-3, 3));
                break;
            default:
                headlessAtKey(at, control(KEY_CTRL_Z));
                break;
        }
    }
    return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::string file = folder() + "/doc.txt";
    const bool cutAndPaste = input.below(4) == 0;
    const std::string bytes = input.bytes(2000);
    { std::ofstream(file, std::ios::binary) << bytes; }

    headlessUse();
    headlessSetStallLimit(1);
    double at = 0.0;
    int32_t steps = 0;
    if (cutAndPaste) {
        for (int32_t code : {KEY_CTRL_A, KEY_CTRL_X, KEY_CTRL_V})
            headlessAtKey(at += 0.02, control(code));
    } else {
        at = script(input, at, &steps);
        for (int32_t i = 0; i <= steps; ++i) headlessAtKey(at += 0.02, control(KEY_CTRL_Z));
    }
    headlessAtKey(at += 0.02, control(KEY_CTRL_S));
    headlessAtKey(at += 0.02, keyExtendedBytes(KEY_CLOSE_WINDOW));

    std::string name = file;
    char program[] = "notepad";
    char* argv[] = {program, name.data(), nullptr};
    int status = -1;
    try {
        status = notepadRun(2, argv);
    } catch (const HeadlessStall&) {
        require(false, "notepad waited after the script ended");
    }
    require(status == 0, "notepad did not end well");
    require(!headlessPendingInput(), "notepad ended before the script did");
    require(readBack(file) == bytes, cutAndPaste ? "a cut of all pasted back changed the file"
                                                 : "every edit undone, the file changed");
    return 0;
}
