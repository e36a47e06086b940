// Runs form itself on the headless display, as a user would: a contact typed into the fields
// and the notes, then the window dragged wider and taller, so the picture shows the layout
// following it. The close button ends the program; nothing was saved.
//
//     form_picture [--check] [picture.png]      (default docs/form.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "form.h"
#include "picture.h"

using namespace bevel;

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/form.png");
    headlessUse();

    // the user: one key every twentieth of a second of virtual time
    double at = 0.0;
    auto type = [&at](const std::string& text) {
        for (char c : text) headlessAtKey(at += 0.05, std::string(1, c));
    };
    const std::string tab(1, static_cast<char>(KEY_TAB));
    type("Ada Lovelace" + tab + "ada@example.org" + tab + "+44 20 7946 0018" + tab);
    type("Notes on the Analytical Engine, 1843.");
    headlessAtResize(at += 0.1, 560, 300);
    bool taken = false;
    headlessAt(at += 0.1, [&] { taken = pictureTake("form_picture", request); });
    headlessAtKey(at += 0.1, keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    const std::string said = pictureRunWritingTo("form_picture", formRun, &status);
    if (status != 0 || !said.empty()) {
        std::fprintf(stderr, "form_picture: the program ended with %d, writing \"%s\"\n", status,
                     said.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
