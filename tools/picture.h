// What the picture tools share: the picture's file from the command line, and either saving
// the screen to it or, with --check, comparing the screen with the picture already there, so
// that a test can tell when a program and its picture under docs/ have parted; running a
// program that writes lines to a file it is given; and running a program that saves a file
// where it runs in a scratch directory of its own.
//
//     <tool> [--check] [picture.png]
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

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

// Runs the program (a demo's loop writing its lines to the file it is given) with a scratch
// file for them and returns what it wrote. *status is what the program returned; 1 when it
// stalled or there was no scratch file (a line on stderr says so).
inline std::string pictureRunWritingTo(const char* tool,
                                       const std::function<int(std::FILE*)>& program, int* status) {
    *status = 1;
    std::FILE* out = std::tmpfile();
    if (!out) {
        std::fprintf(stderr, "%s: no scratch file for the program's output\n", tool);
        return "";
    }
    try {
        *status = program(out);
    } catch (const HeadlessStall& stall) {
        std::fprintf(stderr, "%s: %s\n", tool, stall.what());
    }
    std::string said;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) said += static_cast<char>(c);
    std::fclose(out);
    return said;
}

// Runs the program (a demo's loop) with a new scratch directory as its current directory and
// returns the bytes of the file it left there under fileName ("" when none), removing the
// directory afterwards. *status is what the program returned; 1 when it stalled or no
// directory could be made (a line on stderr says so).
inline std::string pictureRunInScratch(const char* tool, const char* fileName,
                                       const std::function<int()>& program, int* status) {
    namespace fs = std::filesystem;
    *status = 1;
    std::string scratch = (fs::temp_directory_path() / (std::string(tool) + "_XXXXXX")).string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "%s: no scratch directory\n", tool);
        return "";
    }
    const fs::path home = fs::current_path();
    fs::current_path(scratch);
    try {
        *status = program();
    } catch (const HeadlessStall& stall) {
        std::fprintf(stderr, "%s: %s\n", tool, stall.what());
    }
    std::ifstream file(fileName, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(file), {}};
    file.close();
    fs::current_path(home);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return saved;
}

}  // namespace bevel
