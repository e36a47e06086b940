// Runs fielddemo itself on the headless display, as a user would: a press right of the text
// and the keys 4 and 5. The picture, the focused field with its bar cursor, is taken then,
// before the close button ends the program, which saves its file in a scratch directory.
//
//     fielddemo_picture [--check] [picture.png]      (default docs/fielddemo.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "fielddemo.h"
#include "picture.h"

using namespace bevel;

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/fielddemo.png");
    headlessUse();

    // the user: one action every tenth of a second of virtual time
    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    headlessAtMouse(next(), 80, 60, MOUSE_LEFT);  // right of the text: the cursor after it
    headlessAtMouse(next(), 80, 60, 0);
    for (const char* key : {"4", "5"}) headlessAtKey(next(), key);
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("fielddemo_picture", request); });
    headlessAtKey(next(), keyExtendedBytes(KEY_CLOSE_WINDOW));

    // the program saves editierterText.txt where it runs
    int status = 1;
    const std::string saved =
        pictureRunInScratch("fielddemo_picture", "editierterText.txt", fieldDemoRun, &status);
    if (status != 0 || saved != "12345") {
        std::fprintf(stderr, "fielddemo_picture: the program ended with %d, saving \"%s\"\n",
                     status, saved.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
