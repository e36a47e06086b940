// gallery: see gallery.h.
#include <cstdio>

#include "gallery.h"

int main() { return galleryRun(stdout); }
