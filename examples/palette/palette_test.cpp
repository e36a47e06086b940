// palette from start to end on the headless display: a scripted user picks an entry, types
// into the field and clicks the swatch; the test reads what the program wrote, its exit
// status and the pixels it left on the screen; with a picture's file it saves the last screen
// there, or compares the screen with it. Exits 0 when every check holds.
#include <cstdio>
#include <string>

#include <bevel/bevel.h>
#include <bevel/draw/headless.h>

#include "palette.h"

using namespace bevel;

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "palette_test: FAILED: %s\n", what.c_str());
        ++failures;
    }
}

std::string hex(Colour colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(colour));
    return text;
}

// The layout of palette.cpp: list rows 16 pixels high from y 33, the field's text row at
// y 33 .. 48 from x 203, the swatch's inside from (201, 71) to (262, 132).
constexpr int32_t ENTRY_X = 60, FIELD_X = 260, FIELD_Y = 40, SWATCH_X = 230, SWATCH_Y = 100;
int32_t rowY(int32_t row) { return 33 + 16 * row + 8; }

// The user's actions, one every tenth of a second of virtual time.
double at = 0.0;
void click(int32_t x, int32_t y) {
    headlessAtMouse(at += 0.1, x, y, MOUSE_LEFT);
    headlessAtMouse(at += 0.1, x, y, 0);
}
void type(const std::string& keys) {
    for (char k : keys) headlessAtKey(at += 0.1, std::string(1, k));
}
void press(int32_t key, int32_t times = 1) {
    for (int32_t i = 0; i < times; ++i)
        headlessAtKey(at += 0.1, std::string(1, static_cast<char>(key)));
}

// Runs the program with its lines going to a scratch file; returns what it wrote.
std::string run(int* status) {
    std::FILE* out = std::tmpfile();
    *status = paletteRun(out);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

}  // namespace

// palette_test [picture.png | --check picture.png]
int main(int argc, char** argv) {
    headlessUse();
    click(ENTRY_X, rowY(2));  // Blau
    click(FIELD_X, FIELD_Y);  // right of the digits: the cursor goes after them
    press(KEY_BACKSPACE, 6);
    type("ff8000");
    press(KEY_ENTER);
    click(FIELD_X, FIELD_Y);
    press(KEY_BACKSPACE, 4);
    type("12");
    press(KEY_ENTER);  // too short: the digits come back
    click(SWATCH_X, SWATCH_Y);
    headlessAtKey(at += 0.1, keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = -1;
    const std::string out = run(&status);
    check(status == 0, "exit status " + std::to_string(status));
    const std::string expected =
        "entry 3: 0000FF\n"
        "typed: FF8000\n"
        "not a colour: FF12\n"
        "colour: FF8000\n"
        "final: FF8000\n";
    check(out == expected, "the program wrote:\n" + out);
    check(!headlessPendingInput(), "scripted input left over");

    // the screen as the window shows it: the swatch in the typed colour, the field's digits
    const Colour inside = headlessShownPixel(SWATCH_X, SWATCH_Y) & 0xFFFFFF;
    check(inside == 0xFF8000, "swatch colour " + hex(inside));
    check((headlessShownPixel(200, 70) & 0xFFFFFF) != 0xFF8000, "the swatch has a frame");
    const Colour ink = theme.textColour & 0xFFFFFF;
    bool digitsDrawn = false;
    for (int32_t x = 203; x < 203 + 8 * 6; ++x) {
        for (int32_t y = 33; y < 49; ++y)
            digitsDrawn |= (headlessShownPixel(x, y) & 0xFFFFFF) == ink;
    }
    check(digitsDrawn, "the field shows its digits");

    // the end as a picture: saved, or held against one saved before
    if (argc == 2) check(headlessSavePng(argv[1]), std::string("cannot write ") + argv[1]);
    if (argc == 3 && std::string(argv[1]) == "--check") {
        const std::string difference = headlessComparePng(argv[2]);
        check(difference.empty(), difference);
    }

    screenClose();
    if (failures == 0) std::printf("palette_test: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
