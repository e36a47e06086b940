// files: see files.h.
#include <cstdio>

#include "files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: files DIR\n");
        // Status 2 keeps a wrong call apart from filesRun's failure, 1.
        return 2;
    }
    return filesRun(argv[1], stdout);
}
