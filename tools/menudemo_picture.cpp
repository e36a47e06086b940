// Runs menudemo itself on the headless display, as a user would: File opened by a click and
// New chosen, then the Edit title pressed and the pointer dragged down to Copy. The picture,
// the Edit menu open with Copy lit and "Last chosen: New" below, is taken then; the release
// chooses Copy and the close button ends the program.
//
//     menudemo_picture [--check] [picture.png]      (default docs/menudemo.png)

#include <unistd.h>

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "menudemo.h"
#include "picture.h"

using namespace bevel;

namespace {

// Runs the program with its standard output going to a scratch file; returns what it wrote.
std::string runCapturingStdout(int* status) {
    std::fflush(stdout);
    std::FILE* scratch = std::tmpfile();
    if (!scratch) {
        std::fprintf(stderr, "menudemo_picture: no scratch file for the program's output\n");
        return "";
    }
    const int saved = dup(fileno(stdout));
    dup2(fileno(scratch), fileno(stdout));
    try {
        *status = menuDemoRun();
    } catch (const HeadlessStall& stall) {
        std::fprintf(stderr, "menudemo_picture: %s\n", stall.what());
    }
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::string text;
    std::rewind(scratch);
    for (int c; (c = std::fgetc(scratch)) != EOF;) text += static_cast<char>(c);
    std::fclose(scratch);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/menudemo.png");
    headlessUse();

    // the user: one action every tenth of a second of virtual time; titles File at x 8 .. 71
    // and Edit at 72 .. 135 on rows 0 .. 19, entries 20 rows high from row 22
    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    auto click = [&next](int32_t x, int32_t y) {
        headlessAtMouse(next(), x, y, MOUSE_LEFT);
        headlessAtMouse(next(), x, y, 0);
    };
    click(30, 10);                                 // File opens
    headlessAtMouse(next(), 30, 30, 0);            // over New
    click(30, 30);                                 // New chosen
    headlessAtMouse(next(), 100, 10, MOUSE_LEFT);  // Edit pressed: it opens
    headlessAtMouse(next(), 100, 30, MOUSE_LEFT);  // dragged over Cut
    headlessAtMouse(next(), 100, 50, MOUSE_LEFT);  // and on to Copy
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("menudemo_picture", request); });
    headlessAtMouse(next(), 100, 50, 0);  // Copy chosen
    headlessAtKey(next(), keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    const std::string said = runCapturingStdout(&status);
    if (status != 0 || said != "chosen: New 1 1\nchosen: Copy 2 2\n") {
        std::fprintf(stderr, "menudemo_picture: the program ended with %d, writing \"%s\"\n",
                     status, said.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
