// Runs fielddemo itself on the headless display, as a user would: a press right of the text
// and the keys 4 and 5. The picture, the focused field with its bar cursor, is taken then,
// before the close button ends the program, which saves its file in a scratch directory.
//
//     fielddemo_picture [--check] [picture.png]      (default docs/fielddemo.png)

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "fielddemo.h"
#include "picture.h"

using namespace bevel;

namespace fs = std::filesystem;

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
    std::string scratch = (fs::temp_directory_path() / "fielddemo_picture_XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "fielddemo_picture: no scratch directory\n");
        return 1;
    }
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    int status = 1;
    try {
        status = fieldDemoRun();
    } catch (const HeadlessStall& stall) {
        std::fprintf(stderr, "fielddemo_picture: %s\n", stall.what());
    }
    std::ifstream file("editierterText.txt", std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(file), {}};
    file.close();
    fs::current_path(home);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    if (status != 0 || saved != "12345") {
        std::fprintf(stderr, "fielddemo_picture: the program ended with %d, saving \"%s\"\n",
                     status, saved.c_str());
        return 1;
    }
    return taken ? 0 : 1;
}
