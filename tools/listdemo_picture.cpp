// Runs listdemo itself on the headless display, as a user would: 25 keys add entries, three
// clicks on the bar's up arrow scroll up three lines and a click on the eighth row selects
// entry 10. The picture is taken then, before the close button ends the program.
//
//     listdemo_picture [--check] [picture.png]      (default docs/listdemo.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "listdemo.h"
#include "picture.h"

using namespace bevel;

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/listdemo.png");
    headlessUse();

    // the user: one action every tenth of a second of virtual time
    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    auto click = [&next](int32_t x, int32_t y) {
        headlessAtMouse(next(), x, y, MOUSE_LEFT);
        headlessAtMouse(next(), x, y, 0);
    };
    for (int i = 0; i < 25; ++i) headlessAtKey(next(), "x");  // lines 6 to 25 shown, 25 selected
    for (int i = 0; i < 3; ++i) click(167, 15);               // the up arrow: lines 3 to 22
    click(60, 13 + 16 * 7 + 8);                               // the eighth row: entry 10
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("listdemo_picture", request); });
    headlessAtKey(next(), keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    const std::string said = pictureRunWritingTo("listdemo_picture", listDemoRun, &status);
    if (status != 0 || said != "selektierter Eintrag: 10\n") {
        std::fprintf(stderr, "listdemo_picture: the program ended with %d, writing \"%s\"\n",
                     status, said.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
