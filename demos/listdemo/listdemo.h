// listdemo: a scrolled list of 18 columns by 20 rows in an 800 x 600 window. Any key appends
// "new entry" and selects it; a press on an entry writes "selektierter Eintrag: <n>" and a
// line end to out (flushed at once). The window's close button ends the program.
#pragma once

#include <cstdio>

// Opens the window, runs until the close button and frees everything; the window stays open
// for whoever called (the program's end closes it). Returns 0, or 1 with a message on stderr
// when the window or the list cannot be made.
int listDemoRun(std::FILE* out);
