// Runs gallery itself on the headless display, as a user would: Music ticked, Large chosen,
// the volume dragged up, Cherry and Blue picked, the name field pressed after its text and
// " 2" typed. The picture is taken then, with the field's cursor showing and the last change
// echoed below; the close button ends the program. With --look the user first switches the
// running program to that look through its View menu (docs/gallery_dark.png,
// docs/gallery_high_contrast.png).
//
//     gallery_picture [--look dark|high-contrast] [--check] [picture.png]
//                                                  (default docs/gallery.png)

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "gallery.h"
#include "picture.h"

using namespace bevel;

// View's entries for the looks, as the program's menu has them: (caption, row from 0).
struct LookEntry {
    const char* option;
    const char* caption;
    int32_t row;
};
constexpr LookEntry LOOK_ENTRIES[] = {{"dark", "Dark look", 3},
                                      {"high-contrast", "High contrast look", 4}};

int main(int argc, char** argv) {
    // --look NAME comes out of the arguments before the picture's own
    const LookEntry* look = nullptr;
    std::vector<char*> rest(argv, argv + argc);
    for (size_t i = 1; i + 1 < rest.size(); ++i) {
        if (std::string(rest[i]) != "--look") continue;
        for (const LookEntry& entry : LOOK_ENTRIES) {
            if (std::string(rest[i + 1]) == entry.option) look = &entry;
        }
        if (!look) {
            std::fprintf(stderr, "gallery_picture: no look called %s\n", rest[i + 1]);
            return 2;
        }
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i),
                   rest.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    const PictureRequest request =
        pictureRequest(static_cast<int>(rest.size()), rest.data(), "docs/gallery.png");
    headlessUse();

    // the user: one action every tenth of a second of virtual time
    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    auto click = [&next](int32_t x, int32_t y) {
        headlessAtMouse(next(), x, y, MOUSE_LEFT);
        headlessAtMouse(next(), x, y, 0);
    };
    std::string expected;
    if (look) {  // View, then the look's entry
        click(70, 10);
        click(100, 32 + 20 * look->row);
        expected = std::string("menu \"View\": ") + look->caption + "\n";
    }
    click(322, 92);                                // Music
    click(420, 104);                               // Large
    headlessAtMouse(next(), 685, 64, MOUSE_LEFT);  // the volume's thumb, taken in its middle
    headlessAtMouse(next(), 728, 64, MOUSE_LEFT);  // and dragged 43 pixels on
    headlessAtMouse(next(), 728, 64, 0);
    click(60, 218);   // Cherry, the third fruit
    click(320, 218);  // Blue, the third colour
    click(620, 187);  // the name field, after its text
    headlessAtKey(next(), " ");
    headlessAtKey(next(), "2");
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("gallery_picture", request); });
    headlessAtKey(next(), keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    const std::string said = pictureRunWritingTo("gallery_picture", galleryRun, &status);
    expected +=
        "check box \"Music\": on\n"
        "radio buttons \"Size\": Large\n"
        "slider \"Volume\": 69\n"
        "scrolled list \"Fruits\": 3 Cherry\n"
        "list view \"Colours\": 3 Blue\n";
    if (status != 0 || said != expected) {
        std::fprintf(stderr, "gallery_picture: the program ended with %d, writing \"%s\"\n", status,
                     said.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
