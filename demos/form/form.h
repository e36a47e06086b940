// form: a form for one contact, made with the layout alone (gui/layout.h): a grid of labels
// and text fields (Name, E-mail, Phone) and a notes box, a groove, and Clear and Save in a row
// aligned right. Its window opens at 480 x 320; the user may resize it down to 360 x 240, and
// F11 makes it full screen and back: the fields and the notes follow the window's width, the
// notes its height. Save (also Enter, the default) writes the contact out, one line a field;
// Clear empties the fields; the window's close button ends it.
#pragma once

#include <cstdio>

// Opens the window, runs until the close button, frees everything; the window stays open for
// whoever called. Returns 0, or 1 with a message on stderr when the window or a gadget
// cannot be made.
int formRun(std::FILE* out);
