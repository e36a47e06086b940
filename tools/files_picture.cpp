// Runs files itself on the headless display on a small folder made for it (each entry's time
// fixed, so the picture is the same on every run): the user opens "src" in the tree, sorts its
// entries by size, the largest first, and opens a row's context menu.
//
//     files_picture [--check] [picture.png]      (default docs/files.png)

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "files.h"
#include "picture.h"

using namespace bevel;
namespace fs = std::filesystem;

namespace {

// A folder of a small program's sources, every entry last changed at the same moment.
void makeExample() {
    const char* const folders[] = {"example", "example/docs", "example/src", "example/src/ui",
                                   "example/tests"};
    for (const char* folder : folders) fs::create_directories(folder);
    const struct {
        const char* path;
        size_t bytes;
    } files[] = {{"example/README", 1840},          {"example/Makefile", 620},
                 {"example/docs/manual.txt", 9310}, {"example/src/main.c", 2204},
                 {"example/src/list.c", 5120},      {"example/src/list.h", 388},
                 {"example/src/parse.c", 12893},    {"example/src/parse.h", 702},
                 {"example/tests/run.sh", 240}};
    for (const auto& file : files) std::ofstream(file.path) << std::string(file.bytes, 'x');
    fs::create_symlink("parse.c", "example/src/current.c");
    const auto moment = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds(std::chrono::seconds(1766398920)));  // 2025-12-22 10:22 UTC
    for (const fs::directory_entry& e : fs::recursive_directory_iterator("example")) {
        if (!e.is_symlink()) fs::last_write_time(e.path(), moment);
    }
    fs::last_write_time("example", moment);
}

}  // namespace

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/files.png");
    headlessUse();

    double at = 0.0;
    const std::string down = keyExtendedBytes(SCAN_DOWN), right = keyExtendedBytes(SCAN_RIGHT);
    for (const std::string& key : {down, down, right}) headlessAtKey(at += 0.1, key);  // src
    for (int i = 0; i < 2; ++i) {  // the Size header, twice: the largest first
        headlessAtMouse(at += 0.1, 520, 80, MOUSE_LEFT);
        headlessAtMouse(at += 0.1, 520, 80, 0);
    }
    headlessAtMouse(at += 0.1, 330, 136, MOUSE_RIGHT);  // the third row's menu
    headlessAtMouse(at += 0.1, 330, 136, 0);
    headlessAtMouse(at += 0.1, 360, 166, 0);  // onto Copy path
    bool taken = false;
    headlessAt(at += 0.1, [&] { taken = pictureTake("files_picture", request); });
    headlessAtKey(at += 0.1, keyExtendedBytes(KEY_CLOSE_WINDOW));

    int status = 1;
    pictureRunInScratch(
        "files_picture", "none",
        [&] {
            makeExample();
            const std::string said = pictureRunWritingTo(
                "files_picture", [](std::FILE* out) { return filesRun("example", out); }, &status);
            return said.empty() ? 1 : status;
        },
        &status);
    if (status != 0) {
        std::fprintf(stderr, "files_picture: the program ended with %d\n", status);
        return 1;
    }
    return taken ? 0 : 1;
}
