// viewer: see viewer.h.
#include <cstdio>

#include "viewer.h"

// Exits with 2 unless given exactly one path; viewerRun's failures give 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer FILE|FOLDER\n");
        return 2;
    }
    return viewerRun(argv[1], stdout);
}
