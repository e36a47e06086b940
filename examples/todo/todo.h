// todo: a to-do list kept in a text file, one entry a line, in a 400 x 240 window: a field
// with Add and Remove above the list, a status line below it.
//
//   Add, or Enter in the field    puts the field's text after the selected entry (at the end
//                                 when none is selected) and selects it
//   Remove                        takes the selected entry away
//   Ctrl+S                        saves
//   the close button              with unsaved changes asks Save, Discard or Cancel first
//
// The file is written back exactly as it was read: its line ends, tabs and final line end
// stay; a list emptied by the user saves an empty file. A new file ends its last line.
#pragma once

// Runs the whole program for argv[1] on the display driver in use and returns its exit status:
// 0 when it ends, 1 when the file cannot be read or no window opens, 2 without a file name;
// the reason goes to stderr.
int todoRun(int argc, char** argv);
