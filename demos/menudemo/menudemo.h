// menudemo: a 640x480 window with a menu bar of three pull-downs (File, Edit, Help). Each
// chosen entry writes one line "chosen: <entry> <value1> <value2>" to standard output; the
// disabled entry Edit > Paste cannot be chosen. The window's close button ends the program.
#pragma once

// Runs the whole program on the display driver in use and returns its exit status: 0 after
// the close button, 1 when no window opens (the reason goes to stderr).
int menuDemoRun();
