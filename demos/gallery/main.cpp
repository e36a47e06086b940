// gallery: see gallery.h.
#include <cstdio>
#include <cstring>

#include "gallery.h"

// Starts the gallery in the standard look unless one is named; an unknown name yields null and
// ends in usage, status 2.
int main(int argc, char** argv) {
    const bevel::ThemeLook* look = &bevel::LOOK_STANDARD;
    if (argc == 3 && std::strcmp(argv[1], "--look") == 0) look = galleryLookNamed(argv[2]);
    if (argc == 2 || argc > 3 || !look) {
        std::fprintf(stderr, "usage: gallery [--look standard|dark|high-contrast]\n");
        return 2;
    }
    return galleryRunInLook(stdout, *look);
}
