// The file chooser: a modal dialog, like the message box (widgets/message_box.h), in which the
// user picks a file to open or a name to save under. fileDialog shows it, runs polls of its own
// until the user chose or cancelled, puts back the screen under it and returns the path; the
// steps (fileDialogOpen, fileDialogPoll, fileDialogClose) do the same for a program that keeps
// its own loop going. The program's gadgets get nothing meanwhile. The dialog reads folders and
// never writes anything: opening and saving are the program's.
//
// What it shows: the folder's entries in a table view (widgets/table_view.h) of Name, Size and
// Modified, folders first (their names end in "/"), sorted by the column whose header was
// pressed (by name at the start; a second press turns the order over, the folders still
// first); the folder's path above it with Up (its parent) and Home ($HOME) beside it; a Name
// field for a name or a path, typed or taken from the table; a drop-down list (widgets/
// drop_down.h) of name filters ("Text files (*.txt)"), which show the files whose names match any
// pattern in the caption's last parentheses ('*' any run of characters, '?' one, letters of either
// case alike; ';' or ' ' between patterns; no parentheses: every file); Open or Save and Cancel;
// and a status line that says what went wrong.
//
// What the user does:
//   a press on a row                 a file's name goes into the Name field
//   a double click, or Enter, on a row   a folder is entered; a file is chosen
//   Enter in the Name field, or Open / Save   the typed name, taken from the folder shown
//                                    (a path of its own, absolute or relative, too): a folder
//                                    is entered; for Open an existing file is chosen; for Save
//                                    a new name in an existing folder is chosen, and an
//                                    existing file only after "Replace it?" is answered Yes
//   Tab in the Name field            completes the name from the folder's entries: the one
//                                    that begins so (a folder's with "/"), or as far as all
//                                    that begin so agree, the others named in the status line
//   Up, Home                         the parent folder, the home folder
//   Esc, Cancel, the close button    cancels (the close button also requests the program's
//                                    close, guiRequestClose, as the message box does)
// Tab completion and moving between the parts with Tab need the program context's desktop
// mode (gui/dispatch.h), which the dialog takes as the program has it.
//
// Bad things, each shown in the status line, none fatal, the dialog staying open: a folder that
// cannot be read (the folder shown stays the one before); an entry that vanished or cannot be
// examined (listed with "?" for its size; choosing a file that is gone says so); a name that is
// not valid UTF-8 (listed with "?" for each stray byte, the status line counting them; chosen,
// it gives its bytes as they are); a name with a line break, or a path into a folder that does
// not exist, refused for Save; a name that is no file for Open. Where a folder holds more than
// FILE_DIALOG_MOST_ENTRIES entries the first of them are listed and the status line says so.
//
// Geometry, with F = fontHeight, the panel width x height = min(FILE_DIALOG_WIDTH, the
// screen's width) by min(FILE_DIALOG_HEIGHT, the screen's height), in the middle of the screen
// (at least (0, 0)), rows from the top: the title bar (F + 4 high, as the message box's),
// the folder row (Up, Home, the path), the table, the Name row, the filter and buttons row,
// the status line. Texts are Windows-1252 as the other kinds draw them (names in UTF-8 shown by
// the characters Windows-1252 has, '?' for the others), UTF-8 in the UTF-8 text mode.
//
//   Constants   FileDialogMode, FileDialogAnswer, FILE_DIALOG_WIDTH, FILE_DIALOG_HEIGHT,
//               FILE_DIALOG_MOST_ENTRIES
//   Records     FileDialog
//   Ask         fileDialog
//   Steps       fileDialogOpen, fileDialogPoll, fileDialogClose
//   Reading     fileDialogFolder, fileDialogPath, fileDialogStatus, fileDialogEntryCount,
//               fileDialogEntryName, fileDialogGoTo, fileDialogComplete, fileFilterMatches
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// What the dialog is for.
enum FileDialogMode : int32_t {
    FILE_DIALOG_OPEN = 0,  // an existing file
    FILE_DIALOG_SAVE = 1,  // a name to save under, new or (after asking) an existing file's
};

// What fileDialogPoll says.
enum FileDialogAnswer : int32_t {
    FILE_DIALOG_WAITING = 0,    // nothing decided yet
    FILE_DIALOG_CHOSEN = 1,     // fileDialogPath holds the choice
    FILE_DIALOG_CANCELLED = 2,  // Esc, Cancel or the close button
};

constexpr int32_t FILE_DIALOG_WIDTH = 600;             // the panel, where the screen has room
constexpr int32_t FILE_DIALOG_HEIGHT = 420;            // ...
constexpr int32_t FILE_DIALOG_MOST_ENTRIES = 1000000;  // entries listed of one folder

struct FileDialogState;  // the folder, its entries, the parts: the dialog's own

// One shown dialog; made by fileDialogOpen and freed by fileDialogClose.
struct FileDialog {
    GuiContext* owner = nullptr;    // the program's context, which gets nothing meanwhile
    GuiContext* context = nullptr;  // the dialog's own, holding its parts
    Image* under = nullptr;         // the screen the panel covers
    int32_t x = 0, y = 0, width = 0, height = 0;  // the panel
    int32_t mode = FILE_DIALOG_OPEN;              // FileDialogMode
    FileDialogState* state = nullptr;             // everything else
};

// --- Ask ------------------------------------------------------------------------------------

// Shows the dialog in folder (empty: the working folder) with name in the Name field and the
// filters to choose from (the first chosen; none: every file), waits for the user, puts the
// screen back; returns the chosen path, or "" when cancelled or nothing could be shown.
std::string fileDialog(GuiContext* context, int32_t mode, const std::string& title,
                       const std::string& folder, const std::string& name,
                       const std::vector<std::string>& filters);

// --- Steps ----------------------------------------------------------------------------------

// Saves the screen under the panel, reads the folder and draws the dialog; null, with nothing
// drawn, when memory runs out. A folder that cannot be read shows the working folder (or "/")
// and says why.
FileDialog* fileDialogOpen(GuiContext* context, int32_t mode, const std::string& title,
                           const std::string& folder, const std::string& name,
                           const std::vector<std::string>& filters);
// One guiPoll of the dialog's context (waitMode as guiPoll's) and what it brought.
int32_t fileDialogPoll(FileDialog* dialog, int32_t waitMode);
// Puts back the screen under the panel and frees the dialog (null is fine).
void fileDialogClose(FileDialog* dialog);

// --- Reading and steering (for the program and for tests) ----------------------------------

const std::string& fileDialogFolder(const FileDialog* dialog);  // the folder shown, absolute
const std::string& fileDialogPath(const FileDialog* dialog);    // the choice; "" before one
const std::string& fileDialogStatus(const FileDialog* dialog);  // the status line's text
int32_t fileDialogEntryCount(const FileDialog* dialog);         // the rows listed
// The name of row (from 0) as the file system has it, "/" after a folder's; "" for no row.
std::string fileDialogEntryName(const FileDialog* dialog, int32_t row);
// Shows the folder (a path absolute or relative to the one shown); false, the folder shown
// staying, when it cannot be read (the status line says why).
bool fileDialogGoTo(FileDialog* dialog, const std::string& folder);
// Tab's completion of the Name field, as above; redrawn.
void fileDialogComplete(FileDialog* dialog);
// Whether name passes the filter (a caption such as "Images (*.png;*.jpg)", as above).
bool fileFilterMatches(const std::string& filter, const std::string& name);

}  // namespace bevel
