// notepad: a plain-text editor for the file named on its command line, with everything desktop
// mode gives (gui/dispatch.h): the wheel, selection by Shift and by dragging, the clipboard,
// undo. A menu bar holds File (Save, Quit), Edit (Undo, Cut, Copy, Paste, Select all) and View
// (Larger font, Smaller font); Ctrl+S saves too. The status line shows the cursor's line and
// column, the file's encoding and whether the text changed since it was opened or saved; the
// window is called after the file ("letter.txt - notepad"), with a star in front while the
// text has unsaved changes.
//
// Its window opens at 800x600; the user may resize it down to 640x480, and F11 makes it full
// screen and back: the edit view fills what the menu bar and the status line leave, its scroll
// bars at the right and bottom edges.
//
// It runs in the UTF-8 text mode (draw/utf8.h), with Unifont's glyphs: every script of the
// Basic Multilingual Plane is drawn, and the column in the status line counts characters.
// The file is kept as it was: one whose bytes read as UTF-8 (a stray malformed byte among more
// characters of several bytes included: such a byte is shown as the replacement glyph and
// saved as it was) is edited as UTF-8; any other is Windows-1252, each byte a character, and is
// saved in Windows-1252 again, unless it got a character Windows-1252 lacks: then the save asks
// to save it in UTF-8. The status line names the encoding. View > Larger font and Smaller font
// (Ctrl++ and Ctrl+-) step the text through the font's sizes. Its line ends ("\r\n" when the
// first line ends so, else "\n") and tabs stay. A file that does not exist is a new empty
// text, made at the first save. Saving goes to a new file that replaces the old one only when
// complete; a save that fails says why in a message box and changes nothing. The close button
// or Quit with unsaved changes asks first.
#pragma once

// Runs the whole program for argv[1] on the display driver in use and returns its exit
// status: 0 when it ends, 1 when the file cannot be read or no window opens, 2 without a file
// name; the reason goes to stderr.
int notepadRun(int argc, char** argv);
