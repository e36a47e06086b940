// Runs notepad itself on the headless display on a multilingual file of its own: Polish,
// Russian, Greek, Chinese, Japanese and Korean beside ASCII, a few words selected, and a word
// being composed by an input method at the cursor. The picture is taken then; the
// composition is cancelled and the close button ends the program unchanged.
//
//     notepad_utf8_picture [--check] [picture.png]      (default docs/notepad_utf8.png)

#include <cstdio>
#include <fstream>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "notepad.h"
#include "picture.h"

using namespace bevel;

namespace {

const char* const TEXT =
    "Cities of the world, in their own scripts\n"
    "\n"
    "  \xC5\x81\xC3\xB3"
    "d\xC5\xBA             Polish, with its accents\n"
    "  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0           Russian\n"
    "  \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1            Greek\n"
    "  \xE5\x8C\x97\xE4\xBA\xAC             Chinese, two cells a character\n"
    "  \xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD           Japanese\n"
    "  \xEC\x84\x9C\xEC\x9A\xB8             Korean\n"
    "  Ha\xCC\x80 N\xC3\xB4\xCC\xA3i           Vietnamese, marks over their letters\n"
    "\n"
    "Arrows \xE2\x86\x90 \xE2\x86\x92, math \xE2\x88\x80x \xE2\x88\x88 \xE2\x84\x9D, "
    "box \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90, money \xE2\x82\xAC \xC2\xA3 \xC2\xA5\n"
    "A new line: ";

int32_t cellX(int32_t column) { return 3 + 8 * (column - 1) + 2; }
int32_t cellY(int32_t line) { return 23 + 16 * (line - 1) + 4; }

}  // namespace

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/notepad_utf8.png");
    headlessUse();

    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    auto key = [&](const std::string& k, int32_t modifiers) {
        const double when = next();
        headlessAtModifiers(when, modifiers);
        headlessAtKey(when, k);
        headlessAtModifiers(when, 0);
    };
    headlessAtMouse(next(), cellX(3), cellY(5), MOUSE_LEFT);  // before Αθήνα
    headlessAtMouse(next(), cellX(3), cellY(5), 0);
    for (int i = 0; i < 5; ++i) key(keyExtendedBytes(SCAN_RIGHT), MODIFIER_SHIFT);
    key(keyExtendedBytes(SCAN_END), MODIFIER_CTRL);  // the end of the text
    headlessAtCompose(next(), "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA", 2);  // ひらがな
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("notepad_utf8_picture", request); });
    headlessAtCommit(next(), "");  // cancelled
    headlessAtKey(next(), keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    const std::string saved = pictureRunInScratch(
        "notepad_utf8_picture", "cities.txt",
        [] {
            { std::ofstream("cities.txt", std::ios::binary) << TEXT; }
            char program[] = "notepad";
            char file[] = "cities.txt";
            char* arguments[] = {program, file, nullptr};
            return notepadRun(2, arguments);
        },
        &status);
    if (status != 0 || saved != TEXT) {
        std::fprintf(stderr, "notepad_utf8_picture: the program ended with %d\n", status);
        return 1;
    }
    return taken ? 0 : 1;
}
