// menudemo: a menu bar whose choices are written to standard output.
#include "menudemo.h"

int main() { return menuDemoRun(); }
