// The edit view's clipboard and undo under a fuzzer, in desktop mode on the headless display: a
// text of any bytes (line feeds and carriage returns inside lines too) in an edit view or a
// text field, edited by a script decoded from the input (typing any byte, Enter, Backspace,
// Delete, moves with and without Shift and Ctrl, presses, Select all, cut, copy, paste, undo,
// another program's text on the system's clipboard). Then every edit is undone: the text must
// be the one it began as, byte for byte, and the revision its first; and all of it cut and
// pasted back must be the same text again. A difference aborts, naming the check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/text_field.h>
#include "fuzz_input.h"

using namespace bevel;

namespace {

constexpr int32_t X = 10, Y = 10, COLUMNS = 12, ROWS = 4;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "editing fuzz: %s\n", what);
    std::abort();
}

std::vector<std::string> linesOf(const Gadget* gadget) {
    std::vector<std::string> lines;
    for (int32_t i = 1; i <= gadgetLineCount(gadget); ++i)
        lines.push_back(gadgetGetLine(gadget, i));
    return lines;
}

void passWith(GuiContext* root, int32_t x, int32_t y, int32_t buttons) {
    headlessSetMouse(x, y, buttons);
    guiPoll(root, -1, 0);
}

void key(GuiContext* root, const std::string& k, int32_t modifiers = 0) {
    headlessSetModifiers(modifiers);
    headlessPushKey(k);
    passWith(root, 390, 290, 0);
    headlessSetModifiers(0);
}

std::string control(int32_t code) { return std::string(1, static_cast<char>(code)); }

// One step of the script.
void step(GuiContext* root, FuzzInput& input) {
    static const int32_t moves[] = {SCAN_LEFT, SCAN_RIGHT, SCAN_UP,      SCAN_DOWN,
                                    SCAN_HOME, SCAN_END,   SCAN_PAGE_UP, SCAN_PAGE_DOWN};
    switch (input.below(12)) {
        case 0:
        case 1:
            key(root, std::string(1, static_cast<char>(32 + input.below(224))));
            break;
        case 2:
            key(root, control(KEY_ENTER));
            break;
        case 3:
            key(root, input.below(2) ? control(KEY_BACKSPACE) : keyExtendedBytes(SCAN_DELETE));
            break;
        case 4:
        case 5: {
            const int32_t modifiers =
                (input.below(2) ? MODIFIER_SHIFT : 0) | (input.below(4) == 0 ? MODIFIER_CTRL : 0);
            key(root, keyExtendedBytes(moves[input.below(8)]), modifiers);
            break;
        }
        case 6: {
            const int32_t x = X + 3 + 8 * input.below(COLUMNS + 2) + 2;
            const int32_t y = Y + 3 + 16 * input.below(ROWS) + 4;
            headlessSetModifiers(input.below(3) == 0 ? MODIFIER_SHIFT : 0);
            passWith(root, x, y, MOUSE_LEFT);
            if (input.below(2)) passWith(root, x + 8 * input.between(-3, 3), y, MOUSE_LEFT);
            passWith(root, x, y, 0);
            headlessSetModifiers(0);
            break;
        }
        case 7:
            key(root, control(KEY_CTRL_A));
            break;
        case 8:
            key(root, control(input.below(2) ? KEY_CTRL_X : KEY_CTRL_C));
            break;
        case 9:
            if (input.below(3) == 0) headlessSetClipboard(input.bytes(40));  // another program's
            key(root, control(KEY_CTRL_V));
            break;
        case 10:
            key(root, control(KEY_CTRL_Z));
            break;
        default:
            key(root, control(input.below(32)));  // any other control byte
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    headlessUse();
    if (!screenOpen(400, 300, 32)) return 0;
    theme.customColours = 0;
    theme.contrast = 128;
    themeInit(1);
    GuiContext* root = guiContextCreate();
    guiSetDesktopMode(root, 1);

    const bool field = input.below(4) == 0;
    Gadget* gadget = field ? textFieldCreate(root, X, Y, COLUMNS, "", FILTER_ANY, 0, 1)
                           : editViewCreate(root, X, Y, COLUMNS, ROWS, CURSOR_BAR);
    if (gadget) {
        const int32_t lines = field ? 1 : input.between(1, 6);
        for (int32_t i = 0; i < lines; ++i) gadgetAppendLine(gadget, input.bytes(24));
        if (field) textFieldSetText(gadget, gadgetGetLine(gadget, 1));
        const Gadget* view = field ? gadget->children[0] : gadget;
        gadgetActivate(gadget);
        guiFocus(root, gadget);
        const std::vector<std::string> text = linesOf(gadget);
        const int32_t revision = editViewRevision(view);
        for (int32_t steps = 0; steps < 150 && !input.done(); ++steps) step(root, input);

        guiFocus(root, gadget);  // Tab, or a press beside it, may have taken the keys elsewhere
        for (int32_t undo = 0; undo < 400; ++undo) key(root, control(KEY_CTRL_Z));
        require(linesOf(gadget) == text, "undoing every edit did not give the text back");
        require(editViewRevision(view) == revision, "the revision did not come back");

        if (text != std::vector<std::string>{""}) {
            headlessSetClipboard("elsewhere");
            key(root, control(KEY_CTRL_A));
            key(root, control(KEY_CTRL_X));
            key(root, control(KEY_CTRL_V));
            // a field's filter takes no control byte: what it refuses is not pasted back
            std::vector<std::string> want = text;
            if (field)
                for (std::string& line : want)
                    std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) < 32; });
            require(linesOf(gadget) == want, "all of it cut and pasted back is another text");
        }
    }
    guiSetDesktopMode(root, 0);
    guiContextFree(root);
    screenClose();
    return 0;
}
