// notepad: a plain-text editor for one file.
#include "notepad.h"

int main(int argc, char** argv) { return notepadRun(argc, argv); }
