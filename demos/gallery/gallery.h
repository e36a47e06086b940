// gallery: every kind of gadget in one 800 x 600 window, in group boxes under a menu bar.
// What the user does is echoed in a label at the bottom and written to out, one line per
// change, as: kind "name": value (check box "Sound": on). The window's close button ends it,
// and so does File > Quit (or its shortcut Ctrl+Q) once its message box is answered Yes. The
// window is called "Bevel gallery". Ctrl+Page Down turns to a second page with the data views
// and the pop-ups (a table with a context menu, a tree, a tab view, drop-down lists, a switch
// and tooltips), Ctrl+Page Up back; each turn is a line too (page "Data views": shown).
// View's last three entries switch the look (draw/theme.h) of the whole window while it runs;
// `gallery --look dark` (or "high-contrast", "standard") starts in one.
#pragma once

#include <cstdio>

#include <bevel/draw/theme.h>

// Opens the window, runs until the end and frees everything; the window stays open for
// whoever called (the program's end closes it). Returns 0, or 1 with a message on stderr
// when the window or a gadget cannot be made.
int galleryRun(std::FILE* out);
int galleryRunInLook(std::FILE* out, const bevel::ThemeLook& look);  // the same, in the look
// The look a command line's --look names ("standard", "dark", "high-contrast"), or null.
const bevel::ThemeLook* galleryLookNamed(const char* name);
