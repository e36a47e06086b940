// The file chooser under a fuzzer, on the headless display: a scratch folder of names of any
// bytes (files, folders, a link to nothing), Open or Save, filters of any text, and the user's
// keys (letters, "/", ".", Tab, Enter, Esc, Backspace, the arrows), presses and drags and the
// close button along the virtual clock, Esc at the end (twice: a question may be open). The
// answer must be a choice or a cancel, a choice must name what the mode allows, the screen must
// be as it was before and the folder as it was: the chooser writes nothing. A difference
// aborts, naming the check.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/widgets/file_dialog.h>
#include "fuzz_input.h"

using namespace bevel;
namespace fs = std::filesystem;

namespace {

constexpr int32_t WIDTH = 320, HEIGHT = 240;  // the panel cut to the screen: quick to draw

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "file dialog fuzz: %s\n", what);
    std::abort();
}

std::vector<Colour> screenPixels() {
    std::vector<Colour> pixels;
    pixels.reserve(WIDTH * HEIGHT);
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x) pixels.push_back(getPixel(x, y) & 0xFFFFFF);
    return pixels;
}

// Every name below the folder with its kind and size: what the chooser must leave alone.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> all;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        const uintmax_t size = it->is_regular_file(ignored) ? it->file_size(ignored) : 0;
        all.push_back(it->path().string() + (it->is_symlink(ignored) ? "@" : "") + " " +
                      std::to_string(size));
    }
    std::sort(all.begin(), all.end());
    return all;
}

// A scratch folder of its own for the process, in memory where the system has one, emptied for
// each input; the chooser starts three folders down in it, so that Up mostly stays in it
// (a shared temporary folder may hold thousands of entries to list).
const fs::path& top() {
    static const fs::path path =
        (access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("bevel-file-dialog-fuzz-" + std::to_string(getpid()));
    return path;
}
const fs::path& scratch() {
    static const fs::path path = top() / "a" / "b" / "c";
    return path;
}

// A name for the file system from the input: no "/", no NUL, not "." or "..", not empty.
std::string nameFrom(FuzzInput& input) {
    std::string name;
    for (char c : input.bytes(12)) {
        if (c != '/' && c != '\0') name += c;
    }
    return name.empty() || name == "." || name == ".." ? "n" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    std::error_code error;
    fs::remove_all(top(), error);
    fs::create_directories(scratch() / "home", error);
    setenv("HOME", (scratch() / "home").c_str(), 1);  // Home stays in the scratch folder
    for (int32_t i = input.below(8); i > 0; --i) {
        const fs::path path = scratch() / nameFrom(input);
        switch (input.below(3)) {
            case 0:
                fs::create_directory(path, error);
                break;
            case 1:
                fs::create_symlink("nowhere", path, error);
                break;
            default:
                std::ofstream(path, std::ios::binary) << input.bytes(20);
                break;
        }
    }
    const int32_t mode = input.below(2) == 1 ? FILE_DIALOG_SAVE : FILE_DIALOG_OPEN;
    std::vector<std::string> filters(input.below(3));
    for (std::string& filter : filters) filter = input.bytes(20);
    const std::string name = input.bytes(16);

    headlessUse();
    headlessSetStallLimit(1);
    if (!screenOpen(WIDTH, HEIGHT, 32)) return 0;
    theme.customColours = 0;
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    themeInit(1);
    GuiContext* root = guiContextCreate();
    guiSetDesktopMode(root, input.below(2));

    // the user, along the virtual clock
    double at = 0.0;
    while (!input.done()) {
        at += 0.01 * input.between(1, 20);
        switch (input.below(6)) {
            case 0: {
                static const int32_t codes[] = {KEY_ENTER, KEY_ESC,       KEY_TAB, '/',   '.',
                                                'a',       KEY_BACKSPACE, 'n',     '\xFF'};
                headlessAtKey(at, std::string(1, static_cast<char>(codes[input.below(9)])));
                break;
            }
            case 1: {
                static const int32_t scans[] = {SCAN_UP, SCAN_DOWN, SCAN_BACK_TAB, SCAN_END};
                headlessAtKey(at, keyExtendedBytes(scans[input.below(4)]));
                break;
            }
            case 2:
            case 3: {
                const int32_t x = input.between(-10, WIDTH + 10),
                              y = input.between(-10, HEIGHT + 10);
                headlessAtMouse(at, x, y, MOUSE_LEFT);
                headlessAtMouse(at + 0.01 * input.between(1, 10), input.between(-10, WIDTH + 10),
                                input.between(-10, HEIGHT + 10), input.below(2) ? MOUSE_LEFT : 0);
                break;
            }
            case 4:
                headlessAtKey(at, std::string(1, static_cast<char>(input.between(32, 126))));
                break;
            default:
                headlessAtKey(at, keyExtendedBytes(KEY_CLOSE_WINDOW));
                break;
        }
    }
    headlessAtMouse(at + 0.5, 0, 0, 0);
    const std::string esc(1, static_cast<char>(KEY_ESC));
    headlessAtKey(at + 0.6, esc);  // a question's No
    headlessAtKey(at + 0.7, esc);  // the chooser's cancel

    const std::vector<std::string> folder = listing(scratch());
    const std::vector<Colour> before = screenPixels();
    std::string chosen = "?";
    try {
        chosen = fileDialog(root, mode, "Choose", scratch().string(), name, filters);
    } catch (const HeadlessStall&) {
        require(false, "the chooser did not end at Esc");
    }
    if (!chosen.empty()) {
        const fs::path path(chosen);
        require(path.is_absolute(), "a choice that is no absolute path");
        if (mode == FILE_DIALOG_OPEN) {
            require(fs::exists(path, error) && !fs::is_directory(path, error),
                    "Open chose what is no file");
        } else {
            require(!fs::is_directory(path, error), "Save chose a folder");
            require(fs::is_directory(path.parent_path(), error), "Save chose no folder to save in");
        }
    }
    require(screenPixels() == before, "the screen under the chooser was not put back");
    require(listing(scratch()) == folder, "the chooser changed the folder");
    guiSetDesktopMode(root, 0);
    guiContextFree(root);
    screenClose();
    fs::remove_all(top(), error);
    return 0;
}
