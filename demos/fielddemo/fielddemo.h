// fielddemo: one integer field, pre-filled with "123", in a 640x480 window. Closing the
// window saves the field's text to "editierterText.txt" in the current directory.
#pragma once

// Runs the whole program on the display driver in use and returns its exit status: 0 once
// the text is saved, 1 when no window opens or the save fails (the reason goes to stderr).
int fieldDemoRun();
