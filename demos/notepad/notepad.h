// notepad: a plain-text editor for the file named on its command line, with everything desktop
// mode gives (gui/dispatch.h): the wheel, selection by Shift and by dragging, the clipboard,
// undo. A menu bar holds File (Save, Quit, New, Open..., Save As...), Edit (Undo, Cut, Copy, Paste,
// Select all, Find..., Find next, Replace..., Go to line...) and View (Larger font, Smaller font);
// Ctrl+S saves too.
//
// Open (Ctrl+O) and Save As (Ctrl+Shift+S) go through the file chooser (widgets/file_dialog.h),
// in the folder of the file shown; a text with unsaved changes is asked about first (Save,
// Discard, Cancel), as it is for New (Ctrl+N), which gives an empty text without a name whose
// first save asks for one ("untitled" in the title until then; such a text has no recovery
// file). Save As writes the text under the new name first and only then makes it the window's
// file: a save that fails says why and leaves the old file and the text as they were.
//
// Find (Ctrl+F) shows a bar under the menu bar: a field for what to look for (the selection,
// when it lies in one line), Match case, Next and Previous; Enter and F3 select the next
// match after the cursor, Shift+F3 the one before, round the end of the text, and the status
// line says when there is none. Replace (Ctrl+H) adds a second row: a field for the
// replacement, Replace (the selected match, then the next) and Replace all, one edit that one
// Undo takes back. Go to line (Ctrl+G) asks for a number in the same bar and puts the cursor
// at that line's start (the last line's past the end). Esc puts the bar away; while it is
// away the window is as it always was. The status line shows the cursor's line and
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
// View > Larger font and Smaller font (Ctrl++ and Ctrl+-) step the text through the font's
// sizes. The file is kept as it was (text/text_file.h): one whose bytes read as UTF-8 (a stray
// malformed byte among more characters of several bytes included: such a byte is shown as the
// replacement glyph and saved as it was) is edited as UTF-8, byte for byte; any other is
// Windows-1252, each byte a character, and is saved in Windows-1252 again, unless it got a
// character Windows-1252 lacks: then the save asks to save it in UTF-8. The status line names
// the encoding. Its line ends ("\n", "\r\n" or "\r", the kind most lines end with; one of
// another kind stays in its line), tabs and every other byte stay. After a final line end the
// view shows one more, empty line, as editors do. A file that does not exist is a new empty
// text, made at the first save. A save is safe: one that fails says why in a message box and
// changes nothing. The close button or Quit with unsaved changes asks first.
//
// Unsaved text is kept safe (text/text_recovery.h): in a recovery file a second after the
// typing stops, and when SIGTERM, SIGINT or SIGHUP asks the program to end, which it then
// does as the signal asks (a small text is copied at every change, so the signal itself
// writes it; a large one is written by the loop first). The next start on the same file asks
// "Recover unsaved changes from <time>?": Recover opens the kept text (changed, to be saved),
// Discard throws it away and opens the file, Cancel ends at once and changes nothing. A save,
// a discard at the close, and an undo back to the saved text remove the recovery file.
#pragma once

// Runs the whole program for argv[1] on the display driver in use and returns its exit
// status: 0 when it ends, 1 when the file cannot be read or no window opens, 2 without a file
// name; the reason goes to stderr.
int notepadRun(int argc, char** argv);
