// palette: a list and a text field that both set a swatch, and the results read back.
#include "palette.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <bevel/bevel.h>

#include "swatch.h"

using namespace bevel;

namespace {

// Names are Windows-1252 bytes, like every text Bevel shows: "\xFC" is ü, "\xDF" is ß.
struct NamedColour {
    const char* name;
    Colour colour;
};
const NamedColour COLOURS[] = {
    {"Rot", 0xFFFF0000},    {"Gr\xFCn", 0xFF00A000}, {"Blau", 0xFF0000FF},
    {"Gelb", 0xFFFFE000},   {"Wei\xDF", 0xFFFFFFFF}, {"Schwarz", 0xFF000000},
    {"Orange", 0xFFFF8000}, {"Violett", 0xFF8000FF},
};
constexpr int32_t COLOUR_COUNT = sizeof COLOURS / sizeof COLOURS[0];

std::string hexDigits(Colour colour) {
    char digits[7];
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return digits;
}

struct Palette {
    GuiContext* root = nullptr;
    Gadget* list = nullptr;
    Gadget* field = nullptr;
    Gadget* swatch = nullptr;
};

// The gadgets, top to bottom as they are drawn; false when memory runs out.
bool makeGadgets(Palette& p) {
    p.root = guiContextCreate();
    if (!p.root) return false;
    drawText(10, 10, "Farben");
    p.list = scrolledListCreate(p.root, 10, 30, 16, 10);
    drawText(200, 10, "RRGGBB");
    p.field = textFieldCreate(p.root, 200, 30, 8, hexDigits(COLOURS[0].colour), FILTER_HEX, 1, 0);
    p.swatch = swatchCreate(p.root, 200, 70, 64, COLOURS[0].colour);
    if (!p.list || !p.field || !p.swatch) return false;
    for (const NamedColour& c : COLOURS) {
        if (!gadgetAppendLine(p.list, c.name)) return false;
    }
    gadgetNotifyChange(p.list);  // the list takes in its new entries
    gadgetActivate(p.list);
    gadgetActivate(p.field);
    gadgetActivate(p.swatch);
    return true;
}

void show(Palette& p, Colour colour) {
    swatchSetColour(p.swatch, colour);
    textFieldSetText(p.field, hexDigits(colour));
}

}  // namespace

int paletteRun(std::FILE* out) {
    // the look, then the window
    themeSetStandard();
    if (!screenOpen(400, 220, 32)) {
        std::fprintf(stderr, "palette: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);

    Palette p;
    if (!makeGadgets(p)) {
        std::fprintf(stderr, "palette: out of memory\n");
        guiContextFree(p.root);
        return 1;
    }

    while (!p.root->closeRequested) {
        guiPoll(p.root, 1, 1);  // wait for the next input; the close button ends the loop
        const Gadget* changed = p.root->changedGadget;
        if (changed == p.list) {
            const int32_t n = scrolledListGetSelection(p.list);
            if (n < 1 || n > COLOUR_COUNT) continue;
            show(p, COLOURS[n - 1].colour);
            std::fprintf(out, "entry %d: %s\n", n, hexDigits(COLOURS[n - 1].colour).c_str());
        } else if (changed == p.field) {
            const std::string text = textFieldGetText(p.field);
            if (text.size() == 6) {
                show(p, 0xFF000000 | static_cast<Colour>(std::strtoul(text.c_str(), nullptr, 16)));
                std::fprintf(out, "typed: %s\n", hexDigits(swatchGetColour(p.swatch)).c_str());
            } else {
                std::fprintf(out, "not a colour: %s\n", text.c_str());
                show(p, swatchGetColour(p.swatch));
            }
        } else if (changed == p.swatch) {
            std::fprintf(out, "colour: %s\n", hexDigits(swatchGetColour(p.swatch)).c_str());
        }
        std::fflush(out);
    }

    std::fprintf(out, "final: %s\n", hexDigits(swatchGetColour(p.swatch)).c_str());
    std::fflush(out);
    guiContextFree(p.root);
    return 0;
}
