// palette: a list of named colours, a text field for a colour's hex digits and a swatch
// showing the colour, in a 400 x 220 window.
//
//   a press on an entry     shows its colour and writes "entry <n>: RRGGBB"
//   six digits and Enter    show that colour and write "typed: RRGGBB"; anything shorter
//                           writes "not a colour: <text>" and puts the digits back
//   a click on the swatch   writes "colour: RRGGBB"
//   the close button        writes "final: RRGGBB" and ends the program
//
// Every line goes to out, flushed at once.
#pragma once

#include <cstdio>

// Runs the whole program on the display driver in use and returns its exit status: 0 after
// the close button, 1 when the window or the gadgets cannot be made (the reason goes to
// stderr). The window stays open for whoever called; the program's end closes it.
int paletteRun(std::FILE* out);
