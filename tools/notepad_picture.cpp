// Runs notepad itself on the headless display, as a user would, on a short letter of its own
// in a scratch directory: a click into the text, a word typed, a few words selected with
// Shift and the arrows, and the Edit menu opened. The picture is taken then, before the menu
// closes and the close button ends the program (it asks about the changes, and Enter saves
// them in the scratch directory).
//
//     notepad_picture [--check] [picture.png]      (default docs/notepad.png)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "notepad.h"
#include "picture.h"

using namespace bevel;

namespace {

const char* const LETTER =
    "                              Fjordgata 12\n"
    "                              N-7010 Trondheim\n"
    "                              21 December 2026\n"
    "\n\n\n\n"
    "Dear Zo\xC3\xAB,\n"
    "\n"
    "the caf\xC3\xA9 on the corner now sells cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e for 4,50 \xE2\x82\xAC,\n"
    "and a jalape\xC3\xB1o soup at \xC2\xBD price on Mondays. \xC3\x98ystein says hello.\n"
    "\n"
    "\xC2\xA9 nobody, 2026\n";

// Text cells from (3, 23), 8 x 16 pixels each.
int32_t cellX(int32_t column) { return 3 + 8 * (column - 1) + 2; }
int32_t cellY(int32_t line) { return 23 + 16 * (line - 1) + 4; }

}  // namespace

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/notepad.png");
    headlessUse();

    // the user: one action every tenth of a second of virtual time
    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    auto key = [&](const std::string& k, int32_t modifiers) {
        const double when = next();
        headlessAtModifiers(when, modifiers);
        headlessAtKey(when, k);
        headlessAtModifiers(when, 0);
    };
    headlessAtMouse(next(), cellX(16), cellY(11), MOUSE_LEFT);  // before "soup"
    headlessAtMouse(next(), cellX(16), cellY(11), 0);
    for (char c : std::string("hot ")) key(std::string(1, c), 0);
    for (int i = 0; i < 8; ++i) key(keyExtendedBytes(SCAN_RIGHT), MODIFIER_SHIFT);  // "soup at "
    headlessAtMouse(next(), 90, 10, MOUSE_LEFT);  // the Edit menu, opened and held
    headlessAtMouse(next(), 90, 10, MOUSE_LEFT);
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("notepad_picture", request); });
    headlessAtMouse(next(), 400, 400, MOUSE_LEFT);  // let go beside the menu: it closes
    headlessAtMouse(next(), 400, 400, 0);
    headlessAtKey(next(), keyExtendedBytes(KEY_CLOSE_WINDOW));
    headlessAtKey(next(), std::string(1, static_cast<char>(KEY_ENTER)));  // Save

    // the letter is written where the program runs, and saved there again at its end
    int status = 1;
    const std::string saved = pictureRunInScratch(
        "notepad_picture", "letter.txt",
        [] {
            { std::ofstream("letter.txt", std::ios::binary) << LETTER; }
            // what it keeps between runs stays in the scratch folder too
            setenv("XDG_STATE_HOME", (std::filesystem::current_path() / "state").c_str(), 1);
            char program[] = "notepad";
            char file[] = "letter.txt";
            char* arguments[] = {program, file, nullptr};
            return notepadRun(2, arguments);
        },
        &status);
    if (status != 0 || saved.find("jalape\xC3\xB1o hot soup") == std::string::npos) {
        std::fprintf(stderr, "notepad_picture: the program ended with %d, saving \"%s\"\n", status,
                     saved.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
