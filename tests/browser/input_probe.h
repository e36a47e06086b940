// input_probe: the display services' input in a 320x200 window, written to standard output as
// it arrives, for the browser tests: every key as its bytes in hex with the modifiers held for
// it, the modifiers held when they change between keys, the wheel's steps, each change of the
// buttons with the pointer, and, with control codes on, the clipboard's text (in hex) when
// Ctrl+V comes and "copied 1" when Ctrl+C puts "Grüße €" on it. Esc ends it.
#pragma once

// Runs the probe to Esc on the display driver in use; returns 0, or 1 with a message on stderr
// when the window cannot be opened.
int inputProbeRun();
