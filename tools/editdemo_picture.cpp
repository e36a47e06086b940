// Runs editdemo itself on the headless display, as a user would: four lines typed, German
// letters among them, and the cursor moved up two lines and home. The picture is taken then,
// before Esc ends the program, which saves its file in a scratch directory.
//
//     editdemo_picture [--check] [picture.png]      (default docs/editdemo.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "editdemo.h"
#include "picture.h"

using namespace bevel;

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/editdemo.png");
    headlessUse();

    // the user: one key every tenth of a second of virtual time (Windows-1252: \xFC is ü)
    const char* const lines[] = {
        "editdemo: ein Text ohne Gadgets.",
        "Esc speichert ihn in editierterText.txt,",
        "mit CR LF zwischen den Zeilen.",
        "Gr\xFC\xDF"
        "e!",
    };
    double at = 0.0;
    auto next = [&at] { return at += 0.1; };
    std::string expected;
    for (const char* line : lines) {
        if (!expected.empty()) {
            headlessAtKey(next(), std::string(1, static_cast<char>(KEY_ENTER)));
            expected += "\r\n";
        }
        for (const char* c = line; *c; ++c) headlessAtKey(next(), std::string(1, *c));
        expected += line;
    }
    for (int32_t code : {SCAN_UP, SCAN_UP, SCAN_HOME})
        headlessAtKey(next(), keyExtendedBytes(code));
    bool taken = false;
    headlessAt(next(), [&] { taken = pictureTake("editdemo_picture", request); });
    headlessAtKey(next(), std::string(1, static_cast<char>(KEY_ESC)));

    // the program saves editierterText.txt where it runs
    int status = 1;
    const std::string saved = pictureRunInScratch(
        "editdemo_picture", "editierterText.txt",
        [] {
            const int result = editDemoRun();
            screenClose();  // the program leaves its window open for whoever called
            return result;
        },
        &status);
    if (status != 0 || saved != expected) {
        std::fprintf(stderr, "editdemo_picture: the program ended with %d, saving \"%s\"\n", status,
                     saved.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
