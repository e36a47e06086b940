// palette: see palette.h.
#include <cstdio>

#include "palette.h"

int main() { return paletteRun(stdout); }
