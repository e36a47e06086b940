// Runs gallery itself on the headless display in a window the user made larger, 1024 x 640:
// the lists, the notes and the bars take the room, Mango picked in the longer list of fruits.
// The close button ends the program.
//
//     gallery_resized_picture [--check] [picture.png]      (default docs/gallery_resized.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "gallery.h"
#include "picture.h"

using namespace bevel;

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/gallery_resized.png");
    headlessUse();
    headlessAtResize(0.1, 1024, 640);
    headlessAtMouse(0.3, 60, 179 + 16 * 10 + 8, MOUSE_LEFT);  // Mango, the eleventh fruit
    headlessAtMouse(0.4, 60, 179 + 16 * 10 + 8, 0);
    bool taken = false;
    headlessAt(0.5, [&] { taken = pictureTake("gallery_resized_picture", request); });
    headlessAtKey(0.6, keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    const std::string said = pictureRunWritingTo("gallery_resized_picture", galleryRun, &status);
    if (status != 0 || said != "scrolled list \"Fruits\": 11 Mango\n") {
        std::fprintf(stderr, "gallery_resized_picture: the program ended with %d, writing \"%s\"\n",
                     status, said.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
