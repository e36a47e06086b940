// editdemo: a full-screen plain-text editor in an 800 x 600 window, on one text buffer without
// gadgets. Keys edit the text, the whole text is drawn after every pass, and Esc saves it to
// "editierterText.txt" in the current directory with "\r\n" between lines and ends. The
// window's close button does not end it.
#pragma once

namespace bevel {
struct TextBuffer;
}

// Opens the window, edits until Esc, saves and frees the text; the window stays open for
// whoever called (the program's end closes it). Returns 0, or 1 with one line on stderr when
// the window cannot be opened or the text cannot be saved.
int editDemoRun();
// The same on a text the caller made and keeps (and frees): the program with a text no one
// would type, as a measurement needs it (tools/editdemo_holding).
int editDemoRunOn(bevel::TextBuffer* buffer);
