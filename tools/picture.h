// What the picture tools share: the picture's file from the command line, and either saving
// the screen to it or, with --check, comparing the screen with the picture already there, so
// that a test can tell when a program and its picture under docs/ have parted.
//
//     <tool> [--check] [picture.png]
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <bevel/draw/headless.h>

namespace bevel {

struct PictureRequest {
    std::string path;  // absolute, so that a program run in another directory still finds it
    bool check;        // compare with the file instead of writing it
};

inline PictureRequest pictureRequest(int argc, char** argv, const char* defaultPath) {
    PictureRequest request{defaultPath, false};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--check") request.check = true;
        else request.path = argument;
    }
    request.path = std::filesystem::absolute(request.path).string();
    return request;
}

// Saves the screen as drawn, or compares it with the file; false with a line on stderr when
// the file cannot be written or read or differs.
inline bool pictureTake(const char* tool, const PictureRequest& request) {
    if (!request.check) {
        if (headlessSavePng(request.path)) return true;
        std::fprintf(stderr, "%s: cannot write %s\n", tool, request.path.c_str());
        return false;
    }
    const std::string difference = headlessComparePng(request.path);
    if (difference.empty()) return true;
    std::fprintf(stderr, "%s: %s\n", tool, difference.c_str());
    return false;
}

}  // namespace bevel
