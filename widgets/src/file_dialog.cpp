// The file chooser: the panel, its own context of parts, the folder's listing and the choice.
#include <bevel/widgets/file_dialog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/message_box.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_field.h>

namespace fs = std::filesystem;

namespace bevel {

// One entry of the folder shown.
struct FileDialogEntry {
    std::string name;      // as the file system has it
    std::string shown;     // as the table draws it, "/" after a folder's
    std::string sizeText;  // "" for a folder, "?" where it could not be examined
    std::string timeText;  // "YYYY-MM-DD hh:mm", local time; "?" likewise
    uintmax_t size = 0;    // bytes, for sorting
    int64_t time = 0;      // seconds, for sorting
    bool folder = false;   // a folder (or a link to one)
    bool examined = true;  // false: it vanished or could not be looked at
};

// The table is created with this object's address as the data for cellOf, so it must stay in place
// and outlive the table. The gadget pointers stay null until makeParts sets them.
struct FileDialogState {
    std::string title;
    std::string folder;  // absolute, without a "/" at the end but for the root
    std::string path;    // the choice
    std::string status;
    std::vector<std::string> filters;
    // Stays 0 even when filters is empty, so whoever indexes filters with it has to test for an
    // empty list first, as passes does.
    size_t filter = 0;
    // The table's row numbers index this vector directly. After it is refilled or reordered
    // showListing has to run, or the table would keep an old row count and a selection that points
    // at another entry.
    std::vector<FileDialogEntry> entries;
    int32_t sortColumn = 0;
    int32_t sortDirection = TABLE_SORT_ASCENDING;
    // Once this is no longer FILE_DIALOG_WAITING, fileDialogPoll returns it at once without
    // polling again.
    int32_t answer = FILE_DIALOG_WAITING;
    Gadget* up = nullptr;
    Gadget* home = nullptr;
    Gadget* where = nullptr;  // the folder's path
    Gadget* table = nullptr;
    Gadget* name = nullptr;
    Gadget* filterList = nullptr;  // the drop-down of the filters
    Gadget* ok = nullptr;
    Gadget* cancel = nullptr;
    // Besides showing text, a non-null value tells fileDialogClose that the panel had been drawn
    // and that the saved screen can be put back.
    Gadget* statusLine = nullptr;
};

namespace {

constexpr int32_t MARGIN = 8;                           // from the panel's sides to its parts
constexpr int32_t GAP = 6;                              // between two rows of parts
constexpr int32_t BUTTON_EXTRA = 10;                    // a push button's height beyond fontHeight
constexpr int32_t SIZE_COLUMN = 88, TIME_COLUMN = 136;  // the table's columns but Name

// --- Names --------------------------------------------------------------------------------

// A name's bytes from the file system and back: UTF-8 on Windows, as they are elsewhere.
std::string bytesOf(const fs::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

fs::path pathOf(const std::string& bytes) {
#ifdef _WIN32
    return fs::path(std::u8string(bytes.begin(), bytes.end()));
#else
    return fs::path(bytes);
#endif
}

// A file name as the kinds draw text: '?' for each stray byte in the UTF-8 text mode, the
// characters Windows-1252 has (and '?' for the others) outside it.
std::string shownName(const std::string& name) {
    if (textGetUtf8() == 0) return textFromUtf8(name);
    std::string shown;
    for (size_t at = 0; at < name.size();) {
        const Utf8Character c = utf8At(name, at);
        shown += c.code == UTF8_MALFORMED ? std::string("?") : name.substr(at, c.length);
        at += static_cast<size_t>(c.length);
    }
    return shown;
}

// What the user typed, as the file system's bytes.
std::string typedBytes(const std::string& typed) {
    return textGetUtf8() != 0 ? typed : textToUtf8(typed);
}

// The loop raises the unit until the number is below 1024 or TB is reached, so larger sizes stay
// in TB. Tenths are cut off, not rounded: 1536 gives 15360 / 1024 = 15, "1.5 KB", and 2047 gives
// 19, "1.9 KB". Exactly 1048576 moves up a unit and reads "1.0 MB".
std::string sizeText(uintmax_t size) {
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (size < 1024) return std::to_string(size) + " B";
    uintmax_t scale = 1024;
    int unit = 0;
    while (unit < 3 && size / scale >= 1024) {
        scale *= 1024;
        ++unit;
    }
    const uintmax_t tenths = size * 10 / scale;  // exact well past any file there is
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + units[unit];
}

std::string timeText(std::time_t when) {
    // localtime returns a pointer to storage it shares between calls, so the result is formatted
    // right here and not kept. It gives null for a time it cannot convert.
    const std::tm* local = std::localtime(&when);
    if (!local) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

// tolower is undefined for negative values other than EOF, and a char above 127 can be negative,
// hence the cast. It works on one byte at a time, so the letters of a multi-byte UTF-8 character
// are not folded.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// '*' and '?' against the name, letters of either case alike.
bool globMatches(const std::string& pattern, const std::string& name) {
    // star remembers the last '*' met and resume the place in the name where its match ends. On a
    // mismatch the '*' takes one byte more and matching restarts behind it. With "*.txt" and
    // "a.txt.txt" the first ".txt" fits but name is left over, so resume moves on until the second
    // ".txt" ends both. Going back to the latest '*' alone is enough, which keeps this free of
    // recursion. '?' stands for one byte.
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        // The '*' test comes before the literal comparison, or a '*' in the pattern would be used
        // up as an ordinary character by a name that contains one.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// --- The listing --------------------------------------------------------------------------

bool passes(const FileDialogState& s, const FileDialogEntry& e) {
    // Folders pass whatever the filter, so that the user can still walk through them. The test for
    // no filters must come before the index, because filter is 0 even then.
    return e.folder || s.filters.empty() || fileFilterMatches(s.filters[s.filter], e.name);
}

// Makes an entry even when the item cannot be examined: examined goes false, the size and time
// texts become "?", and the listing goes on. Such an entry is then treated as a file and has to
// pass the filter by name.
FileDialogEntry entryOf(const fs::directory_entry& item) {
    FileDialogEntry e;
    e.name = bytesOf(item.path().filename());
#ifdef _WIN32
    std::error_code error;
    const fs::file_status status = item.status(error);  // a link's target
    e.examined = !error && fs::exists(status);
    e.folder = e.examined && fs::is_directory(status);
    if (e.examined && !e.folder) {
        e.size = fs::is_regular_file(status) ? item.file_size(error) : 0;
        if (error) e.examined = false;
    }
    if (e.examined) {
        const fs::file_time_type written = item.last_write_time(error);
        const auto since = std::chrono::file_clock::to_sys(written);
        e.time = std::chrono::duration_cast<std::chrono::seconds>(since.time_since_epoch()).count();
        if (error) e.examined = false;
    }
#else
    // one stat for the type, the size and the time: a folder of 100,000 files lists at once
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder, and a link whose target is
    // gone comes out as unexamined.
    e.examined = ::stat(item.path().c_str(), &status) == 0;  // a link's target
    if (e.examined) {
        e.folder = S_ISDIR(status.st_mode);
        e.size = S_ISREG(status.st_mode) ? static_cast<uintmax_t>(status.st_size) : 0;
        e.time = static_cast<int64_t>(status.st_mtime);
    }
#endif
    e.shown = shownName(e.name) + (e.folder ? "/" : "");
    // The order of the tests matters: an unexamined entry has size 0 and would otherwise be shown
    // as "0 B".
    e.sizeText = !e.examined ? "?" : e.folder ? "" : sizeText(e.size);
    e.timeText = e.examined ? timeText(static_cast<std::time_t>(e.time)) : "?";
    return e;
}

// Folders first, then by the sort's column and direction, names breaking ties.
void sortEntries(FileDialogState& s) {
    const bool down = s.sortDirection == TABLE_SORT_DESCENDING;
    const int32_t column = s.sortColumn;
    // Compares without regard to case first, and by the exact bytes only when that finds no
    // difference. "README" and "readme" tie in the first step, then 'R' < 'r' puts "README" first.
    // Names that differ at all therefore have a fixed order.
    auto byName = [](const FileDialogEntry& a, const FileDialogEntry& b) {
        const bool less =
            std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                         [](char x, char y) { return lower(x) < lower(y); });
        const bool more =
            std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                         [](char x, char y) { return lower(x) < lower(y); });
        return less || (!more && a.name < b.name);
    };
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [&](const FileDialogEntry& a, const FileDialogEntry& b) {
                         // Tested before the direction is applied, so folders stay on top in a
                         // descending sort too.
                         if (a.folder != b.folder) return a.folder;
                         bool less = false, more = false;
                         if (column == 1) {
                             less = a.size < b.size;
                             more = b.size < a.size;
                         } else if (column == 2) {
                             less = a.time < b.time;
                             more = b.time < a.time;
                         }
                         // Reached for column 0 and for equal sizes or times. Folders all have
                         // size 0, so under the Size column they are ordered among themselves by
                         // name.
                         if (!less && !more) {
                             less = byName(a, b);
                             more = byName(b, a);
                         }
                         // Descending uses more and not the opposite of less: for equal entries
                         // !less would be true both ways round, which breaks the strict ordering
                         // that stable_sort requires. Ties by name are reversed along with the
                         // column.
                         return down ? more : less;
                     });
}

// The status line's report of what the listing could not do well; "" when all was well.
std::string listingNotes(const FileDialogState& s, bool cut) {
    // Counts only what is in the listing; entries the filter dropped are not reported.
    int64_t unexamined = 0, notUtf8 = 0;
    for (const FileDialogEntry& e : s.entries) {
        if (!e.examined) ++unexamined;
        if (!utf8IsValid(e.name)) ++notUtf8;
    }
    std::string notes;
    auto add = [&](const std::string& note) { notes += (notes.empty() ? "" : "; ") + note; };
    if (notUtf8 > 0) add(std::to_string(notUtf8) + " name(s) not valid UTF-8, shown with ?");
    if (unexamined > 0) add(std::to_string(unexamined) + " entry(s) could not be examined");
    if (cut) add("only the first " + std::to_string(FILE_DIALOG_MOST_ENTRIES) + " entries listed");
    return notes;
}

// The folder's entries that pass the filter, sorted; false with why when it cannot be read
// (nothing changed then).
bool readFolder(FileDialogState& s, const std::string& folder, std::string& why) {
    std::error_code error;
    // Entries are gathered here and moved into the state only after the whole folder was read, so
    // an error halfway leaves the old folder, listing and status in place. why is written on
    // failure alone, which fileDialogOpen relies on.
    std::vector<FileDialogEntry> entries;
    bool cut = false;
    fs::directory_iterator it(pathOf(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // The limit counts the entries kept, so files the filter drops do not use it up. Leaving
        // the loop here leaves error clear, and the part read so far counts as a success.
        if (static_cast<int64_t>(entries.size()) >= FILE_DIALOG_MOST_ENTRIES) {
            cut = true;
            break;
        }
        FileDialogEntry e = entryOf(*it);
        if (passes(s, e)) entries.push_back(std::move(e));
    }
    if (error) {
        why = "cannot read " + shownName(folder) + ": " + error.message();
        return false;
    }
    s.folder = folder;
    s.entries = std::move(entries);
    sortEntries(s);
    s.status = listingNotes(s, cut);
    return true;
}

// The folder for a typed or given path: absolute, its dots resolved, no "/" at the end.
std::string folderPath(const FileDialogState& s, const std::string& bytes) {
    // With s.folder "/data/in", the text "../out/" becomes "/data/in/../out/", then "/data/out/",
    // then "/data/out". An absolute path ignores s.folder. Dots are resolved on the text alone,
    // without looking at the disk, so "link/.." gives the folder holding the link.
    fs::path path = pathOf(bytes);
    if (path.is_relative()) path = pathOf(s.folder) / path;
    path = path.lexically_normal();
    std::string text = bytesOf(path);
    // The root "/" is kept by the size test. A drive's root such as "C:\" is kept by the second
    // one, since "C:" without the slash means the current folder on that drive.
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\') &&
           !(text.size() == 3 && text[1] == ':')) {
        text.pop_back();
    }
    return text;
}

// The table's callback for its texts. The pointers returned lead into s->entries and hold only
// until the entries are replaced or sorted. Any column other than 0 and 1 gives the time.
const char* cellOf(void* data, int32_t row, int32_t column) {
    const FileDialogState* s = static_cast<const FileDialogState*>(data);
    if (row < 0 || static_cast<size_t>(row) >= s->entries.size()) return nullptr;
    const FileDialogEntry& e = s->entries[static_cast<size_t>(row)];
    return column == 0 ? e.shown.c_str() : column == 1 ? e.sizeText.c_str() : e.timeText.c_str();
}

// --- Showing ------------------------------------------------------------------------------

// The Name field's text, also while it is empty (a field made empty has no line to set).
void setNameText(Gadget* field, const std::string& text) {
    if (textBufferLineCount(field->textBuffer) == 0) textBufferAppendLine(field->textBuffer, "");
    textFieldSetText(field, text);
}

// Sets the stored status and the label together, so that fileDialogStatus reports what the panel
// shows.
void showStatus(FileDialog* d, const std::string& text) {
    d->state->status = text;
    gadgetSetCaption(d->state->statusLine, text);
}

// The table and the path after the listing changed.
void showListing(FileDialog* d) {
    FileDialogState& s = *d->state;
    screenLock();
    tableViewSetRowCount(s.table, 0);  // the selection and the top row let go
    tableViewSetRowCount(s.table, static_cast<int32_t>(s.entries.size()));
    tableViewSetTopRow(s.table, 0);
    gadgetNotifyChange(s.table);
    gadgetSetCaption(s.where, shownName(s.folder));
    gadgetSetCaption(s.statusLine, s.status);
    screenUnlock();
}

// On failure the listing stays as it was and only the status changes. Callers use the result to
// clear the Name field only when the folder really was entered.
bool goTo(FileDialog* d, const std::string& folder) {
    std::string why;
    if (!readFolder(*d->state, folder, why)) {
        showStatus(d, why);
        return false;
    }
    showListing(d);
    return true;
}

std::string homeFolder() {
#ifdef _WIN32
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    // An unset and an empty variable are handled alike; both fall back to the root.
    return home && *home ? home : "/";
}

// --- Choosing -----------------------------------------------------------------------------

void choose(FileDialog* d, const std::string& path) {
    // Records the path and ends the dialog: the next return from fileDialogPoll carries the
    // answer. The file itself is neither opened nor created.
    d->state->path = path;
    d->state->answer = FILE_DIALOG_CHOSEN;
}

// "Replace it?" for Save onto an existing file; true for Yes. The close button there cancels
// the whole dialog.
bool replaceAsked(FileDialog* d, const std::string& path) {
    const int32_t answer =
        messageBox(d->context, "Replace?",
                   shownName(bytesOf(pathOf(path).filename())) + " already exists.\nReplace it?",
                   {"Yes", "No"});
    // The message box runs in the dialog's own context, so a close request arrives there. It is
    // cleared here and handed to the owner, whose loop is the one that has to see it. Returning
    // false keeps accept from choosing the path after the cancel.
    if (d->context->closeRequested != 0) {
        d->context->closeRequested = 0;
        guiRequestClose(d->owner);
        d->state->answer = FILE_DIALOG_CANCELLED;
        return false;
    }
    return answer == 1;
}

// What the typed name (file system bytes) asks for, as the header's table says.
void accept(FileDialog* d, const std::string& typed) {
    FileDialogState& s = *d->state;
    if (typed.empty()) {
        showStatus(d, "type a name or choose one");
        return;
    }
    if (typed.find_first_of("\r\n") != std::string::npos) {
        showStatus(d, "a name may not hold a line break");
        return;
    }
    // typed is kept beside the path because folderPath strips a trailing slash, which the Save
    // checks below still need to see, and because the messages should quote what was typed.
    const std::string path = folderPath(s, typed);
    std::error_code error;
    const fs::file_status status = fs::status(pathOf(path), error);
    // Comes before the mode is looked at, so a folder's name leads into that folder for Open and
    // for Save alike. If the status cannot be had, the path counts as neither a folder nor
    // existing.
    if (fs::is_directory(status)) {
        if (goTo(d, path)) setNameText(s.name, "");
        return;
    }
    const bool exists = fs::exists(status);
    if (d->mode == FILE_DIALOG_OPEN) {
        if (exists) choose(d, path);
        else showStatus(d, shownName(typed) + ": no such file");
        return;
    }
    if (exists) {
        if (replaceAsked(d, path)) choose(d, path);
        return;
    }
    // typed is tested for the slash because path has lost it: "new/" would otherwise pass as a
    // file called "new". A name with no existing folder to hold it is refused below, since
    // choosing does not create folders.
    const bool named = typed.back() != '/' && !fs::path(pathOf(path)).filename().empty();
    const fs::path parent = fs::path(pathOf(path)).parent_path();
    if (!named || !fs::is_directory(parent, error)) {
        showStatus(d, shownName(typed) + ": no such folder to save in");
        return;
    }
    choose(d, path);
}

// The row's entry entered (a folder) or chosen (a file, as if typed).
void activate(FileDialog* d, int32_t row) {
    FileDialogState& s = *d->state;
    if (row < 0 || static_cast<size_t>(row) >= s.entries.size()) return;
    // A copy, not a reference: goTo, called here and through accept, replaces s.entries, and a
    // reference into it would then dangle.
    const FileDialogEntry e = s.entries[static_cast<size_t>(row)];
    if (e.folder) {
        if (goTo(d, folderPath(s, e.name))) setNameText(s.name, "");
        return;
    }
    std::error_code error;
    // The listing may be out of date. Without this check a file deleted since would be taken by
    // Save as a new name. symlink_status looks at the link itself, so a link whose target is
    // missing still counts as there.
    if (!fs::exists(fs::symlink_status(pathOf(folderPath(s, e.name)), error))) {
        showStatus(d, shownName(e.name) + " is no longer there");
        return;
    }
    accept(d, e.name);
}

// The typed text as the file system's bytes: the selected row's own name while the field
// still shows it (a name not valid UTF-8 keeps its bytes).
std::string typedName(const FileDialog* d) {
    const FileDialogState& s = *d->state;
    const std::string typed = textFieldGetText(s.name);
    const int32_t row = tableViewGetSelection(s.table);
    if (row >= 0 && static_cast<size_t>(row) < s.entries.size()) {
        const FileDialogEntry& e = s.entries[static_cast<size_t>(row)];
        // shownName can lose information: outside what the text mode can draw, bytes turn into
        // '?'. If a file is shown as "a?b" and the field still says so, the stored name is
        // returned; looking up the literal "a?b" would miss the file. Once the user edits the
        // text, the comparison fails and the typed text counts.
        if (!e.folder && typed == shownName(e.name)) return e.name;
    }
    return typedBytes(typed);
}

void useFilter(FileDialog* d) {
    FileDialogState& s = *d->state;
    const int32_t chosen = dropDownGetChosen(s.filterList);
    // With no filters the list still offers "All files" as choice 0, which has no counterpart in
    // filters; this test turns it away.
    if (chosen < 0 || static_cast<size_t>(chosen) >= s.filters.size()) return;
    // Must be set before goTo, because readFolder consults it through passes while it reads the
    // folder again.
    s.filter = static_cast<size_t>(chosen);
    goTo(d, s.folder);
}

void resort(FileDialog* d) {
    FileDialogState& s = *d->state;
    // Reorders the entries already in memory without reading the disk. showListing then drops the
    // selection, since its row number may now belong to another entry.
    s.sortColumn = tableViewGetSortColumn(s.table);
    s.sortDirection = tableViewGetSortDirection(s.table);
    sortEntries(s);
    showListing(d);
}

// What the poll's changed gadget asks for.
void follow(FileDialog* d, Gadget* changed) {
    FileDialogState& s = *d->state;
    const GuiContext* c = d->context;
    if (changed == s.table) {
        const int32_t row = tableViewGetSelection(s.table);
        switch (tableViewGetChange(s.table)) {
            case TABLE_CHANGE_SELECTION:
                // The row may be negative when nothing is selected. A selected folder leaves the
                // Name field alone, so a name typed for Save survives a look through the folders.
                if (row >= 0 && !s.entries[static_cast<size_t>(row)].folder) {
                    // For a file this text equals shownName of its name, which is what typedName
                    // compares against to find the original bytes again.
                    setNameText(s.name, s.entries[static_cast<size_t>(row)].shown);
                }
                break;
            case TABLE_CHANGE_ACTIVATE:
                activate(d, row);
                break;
            case TABLE_CHANGE_SORT:
                resort(d);
                break;
            default:
                break;
        }
    } else if (changed == s.name) {
        // The field reports Tab as a change because makeParts asked for it, so the key tells
        // completion apart from accepting the name.
        if (c->keyExtended == 0 && c->keyCode == KEY_TAB) fileDialogComplete(d);
        else accept(d, typedName(d));
    } else if (changed == s.ok) {
        accept(d, typedName(d));
    } else if (changed == s.cancel) {
        s.answer = FILE_DIALOG_CANCELLED;
    } else if (changed == s.up) {
        // The parent of the root is the root itself, so Up there merely reads it again.
        goTo(d, bytesOf(pathOf(s.folder).parent_path()));
    } else if (changed == s.home) {
        goTo(d, folderPath(s, homeFolder()));
    } else if (changed == s.filterList && dropDownGetChange(s.filterList) == DROP_CHANGE_CHOICE) {
        useFilter(d);
    }
}

// --- Making -------------------------------------------------------------------------------

// The parts, in the panel's rows, in the dialog's context; false when memory ran out.
bool makeParts(FileDialog* d, const std::string& name) {
    // Each part is made even if an earlier one failed, and the null checks come together near the
    // end. That is why the positions below fall back to left when a neighbour is missing.
    FileDialogState& s = *d->state;
    GuiContext* c = d->context;
    const int32_t f = theme.fontHeight, fw = theme.fontWidth;
    const int32_t buttonHeight = f + BUTTON_EXTRA;
    const int32_t left = d->x + MARGIN, right = d->x + d->width - MARGIN;
    // The title strip drawn by fileDialogOpen starts 2 below the top and is fontHeight + 4 high,
    // so it ends at f + 6; the first row begins one GAP under it.
    int32_t y = d->y + f + 6 + GAP;

    s.up = pushButtonCreate(c, left, y, 0, "Up");
    const int32_t homeX = s.up ? s.up->x + s.up->width + GAP : left;
    s.home = pushButtonCreate(c, homeX, y, 0, "Home");
    const int32_t whereX = s.home ? s.home->x + s.home->width + GAP : left;
    s.where = labelCreate(c, whereX, y + (buttonHeight - f) / 2, std::max(right - whereX, 0), "",
                          LABEL_LEFT, 0);
    y += buttonHeight + GAP;

    // from the bottom: the status line, the buttons' row, the Name row
    const int32_t statusY = d->y + d->height - MARGIN - f;
    // With a font height of 16 the buttons are 26 high. The status line then starts 24 above the
    // panel's bottom, the buttons' row 56 above it and the Name row 84 above it. The table gets
    // what is left between there and the top row.
    const int32_t buttonsY = statusY - GAP - buttonHeight;
    const int32_t nameY = buttonsY - GAP - (f + 6);
    s.statusLine = labelCreate(c, left, statusY, std::max(right - left, 0), "", LABEL_LEFT, 0);
    // Made at x 0 first, because the final width is read from the finished button; both are then
    // placed from the right edge inwards.
    s.cancel = pushButtonCreate(c, 0, buttonsY, 80, "Cancel");
    s.ok = pushButtonCreate(c, 0, buttonsY, 80, d->mode == FILE_DIALOG_SAVE ? "Save" : "Open");
    if (s.cancel && s.ok) {
        gadgetSetBounds(s.cancel, right - s.cancel->width, buttonsY, s.cancel->width,
                        s.cancel->height);
        gadgetSetBounds(s.ok, s.cancel->x - GAP - s.ok->width, buttonsY, s.ok->width, s.ok->height);
    }
    // the filters beside the buttons, as wide as the longest or the room there is
    const std::vector<std::string> captions =
        s.filters.empty() ? std::vector<std::string>{"All files"} : s.filters;
    size_t longest = 0;
    for (const std::string& caption : captions) longest = std::max(longest, caption.size());
    const int32_t room = (s.ok ? s.ok->x - GAP - left : 0) - 6 - DROP_DOWN_BUTTON;
    // room is in pixels and columns in characters, hence the division. The inner max keeps the
    // upper bound at 1 or more on a narrow panel, since clamp requires its bounds in order.
    const int32_t columns = std::clamp(static_cast<int32_t>(longest), 1, std::max(room / fw, 1));
    s.filterList = dropDownCreate(c, left, buttonsY + (buttonHeight - f - 6) / 2, columns,
                                  std::min(static_cast<int32_t>(captions.size()), 8), captions, 0,
                                  0, FILTER_ANY);
    Gadget* nameLabel = labelCreate(c, left, nameY + 3, 0, "Name:", LABEL_LEFT, 0);
    const int32_t fieldX = nameLabel ? nameLabel->x + nameLabel->width + GAP : left;
    s.name = textFieldCreate(c, fieldX, nameY, std::max((right - fieldX - 6) / fw, 1), name,
                             FILTER_ANY, 1, 1);
    if (s.name) textFieldSetTabReports(s.name, 1);

    const int32_t tableHeight = std::max(nameY - GAP - y, TABLE_VIEW_LEAST_SIZE);
    s.table = tableViewCreate(c, left, y, std::max(right - left, TABLE_VIEW_LEAST_SIZE),
                              tableHeight, cellOf, &s);
    if (!s.up || !s.home || !s.where || !s.statusLine || !s.cancel || !s.ok || !s.filterList ||
        !nameLabel || !s.name || !s.table) {
        return false;
    }
    // Name takes the width the two fixed columns leave, but no less than 40, so it stays visible
    // on a narrow panel.
    const int32_t nameWidth = std::max(s.table->width - 17 - SIZE_COLUMN - TIME_COLUMN, 40);
    if (!tableViewAddColumn(s.table, "Name", nameWidth, TABLE_ALIGN_LEFT) ||
        !tableViewAddColumn(s.table, "Size", SIZE_COLUMN, TABLE_ALIGN_RIGHT) ||
        !tableViewAddColumn(s.table, "Modified", TIME_COLUMN, TABLE_ALIGN_LEFT)) {
        return false;
    }
    // One row at most may be selected, as follow and typedName work with a single selection.
    tableViewSetMultiple(s.table, 0);
    tableViewSetSort(s.table, s.sortColumn, s.sortDirection);
    return true;
}

}  // namespace

// --- Ask ------------------------------------------------------------------------------------

std::string fileDialog(GuiContext* context, int32_t mode, const std::string& title,
                       const std::string& folder, const std::string& name,
                       const std::vector<std::string>& filters) {
    FileDialog* dialog = fileDialogOpen(context, mode, title, folder, name, filters);
    if (!dialog) return "";
    int32_t answer = FILE_DIALOG_WAITING;
    while (answer == FILE_DIALOG_WAITING) answer = fileDialogPoll(dialog, 1);
    // Copied into a string before the close, because fileDialogPath returns a reference into the
    // state that fileDialogClose deletes. The caller gets "" both for a cancel and for a dialog
    // that could not be made.
    const std::string path = answer == FILE_DIALOG_CHOSEN ? fileDialogPath(dialog) : "";
    fileDialogClose(dialog);
    return path;
}

// --- Steps ----------------------------------------------------------------------------------

FileDialog* fileDialogOpen(GuiContext* context, int32_t mode, const std::string& title,
                           const std::string& folder, const std::string& name,
                           const std::vector<std::string>& filters) {
    const int32_t screenWidth = (screenTextGrid() & 0xFFFF) * FONT_WIDTH;
    const int32_t screenHeight = screenInfo();
    FileDialog* d = new (std::nothrow) FileDialog();
    if (!d) return nullptr;
    d->owner = context;
    d->mode = mode == FILE_DIALOG_SAVE ? FILE_DIALOG_SAVE : FILE_DIALOG_OPEN;
    d->width = std::min(FILE_DIALOG_WIDTH, std::max(screenWidth, 1));
    d->height = std::min(FILE_DIALOG_HEIGHT, std::max(screenHeight, 1));
    d->x = std::max((screenWidth - d->width) / 2, 0);
    d->y = std::max((screenHeight - d->height) / 2, 0);
    d->state = new (std::nothrow) FileDialogState();
    d->under = imageCreate(d->width, d->height);
    d->context = guiContextCreate();
    if (!d->state || !d->under || !d->context) {
        // The dialog is only partly built here; fileDialogClose tests the pointers and, with no
        // status line yet, leaves the screen alone.
        fileDialogClose(d);
        return nullptr;
    }
    FileDialogState& s = *d->state;
    s.title = title;
    s.filters = filters;

    // the first folder that can be read: the one asked for, the working one, the root
    std::string why;
    std::error_code error;
    const std::string working = bytesOf(fs::current_path(error));
    // Set before the first folderPath call, which joins a relative folder to it. readFolder
    // changes it only on success, so it still holds the working folder for the second try.
    s.folder = working.empty() ? "/" : working;
    bool read = readFolder(s, folderPath(s, folder.empty() ? s.folder : folder), why);
    // Kept apart because the later tries may overwrite why. The reason the first folder failed is
    // what the user should see, and it replaces the notes of the listing that was read instead.
    const std::string first = why;
    if (!read) read = readFolder(s, s.folder, why);
    if (!read) read = readFolder(s, "/", why);
    if (!first.empty()) s.status = first;

    // the panel first, so that the parts keep it as their background
    imageCapture(d->x, d->y, d->x + d->width - 1, d->y + d->height - 1, d->under);
    screenLock();
    drawFilledBox(d->x, d->y, d->width, d->height, theme.faceColour);
    drawRaisedBevel(d->x, d->y, d->width, d->height, theme.faceColour);
    fillGradient(d->x + 2, d->y + 2, d->width - 4, theme.fontHeight + 4, theme.selectionColour);
    const size_t fits = static_cast<size_t>(std::max(d->width - 16, 0) / FONT_WIDTH);
    drawTextAsTyped(d->x + 8, d->y + 4, title.substr(0, std::min(title.size(), fits)),
                    theme.selectedTextColour | 0xFF000000);
    const bool made = makeParts(d, name);
    screenUnlock();
    if (!made) {
        fileDialogClose(d);  // the screen back as it was
        return nullptr;
    }
    showListing(d);
    // With fewer than two filters there is nothing to pick, and the loop below skips the list so
    // that it is not activated again.
    if (s.filters.size() < 2) gadgetDisable(s.filterList);
    pushButtonSetDefault(s.ok, 1);
    screenLock();
    for (Gadget* g = d->context->firstGadget; g; g = g->next) {
        if (g != s.filterList || s.filters.size() >= 2) gadgetActivate(g);
    }
    screenUnlock();

    // the pointer as it is now, a button already down counting as held: it presses nothing
    GuiContext* own = d->context;
    const MouseState mouse = readMouse();
    own->mouseX = mouse.x;
    own->mouseY = mouse.y;
    own->leftButton = mouse.x >= 0 && (mouse.buttons & MOUSE_LEFT) ? BUTTON_HELD : BUTTON_UP;
    own->desktopMode = context->desktopMode;  // the display's switches stay as the program set them
    guiFocus(own, s.name);
    accessibleAddDialog(own, title, "", d->x, d->y, d->width, d->height);  // for screen readers
    return d;
}

int32_t fileDialogPoll(FileDialog* d, int32_t waitMode) {
    FileDialogState& s = *d->state;
    if (s.answer != FILE_DIALOG_WAITING) return s.answer;
    GuiContext* c = d->context;
    // Read before guiPoll, because the poll handles the Esc that closes the list. Asked
    // afterwards, the list would already be closed and the same key would cancel the dialog too.
    const bool listOpen = dropDownIsOpen(s.filterList);  // its Esc closes the list alone
    guiPoll(c, waitMode, 0);
    // A changed gadget takes precedence over the keys below, so an Enter that a gadget has already
    // reported is not accepted a second time through the default button.
    if (c->changedGadget) {
        follow(d, c->changedGadget);
    } else if (c->keyExtended == 0 && c->keyCode == KEY_ESC && !listOpen) {
        s.answer = FILE_DIALOG_CANCELLED;
    } else if (c->keyExtended != 0 && c->keyCode == KEY_CLOSE_WINDOW) {
        // Passed on to the owner as well, so closing the window reaches the program's own loop and
        // does not end with the dialog.
        guiRequestClose(d->owner);
        s.answer = FILE_DIALOG_CANCELLED;
    } else if (pushButtonDefault(c) && c->keyExtended == 0 && c->keyCode == KEY_ENTER) {
        accept(d, typedName(d));
    }
    return s.answer;
}

void fileDialogClose(FileDialog* d) {
    // Accepts null and a dialog that fileDialogOpen gave up on halfway, so each pointer is tested
    // before it is used.
    if (!d) return;
    if (d->context) accessibleRemoveDialog(d->context);
    if (d->context && d->under && d->state && d->state->statusLine) {
        imagePut(d->x, d->y, d->under, PUT_COPY);
        // a left button still down presses nothing beneath: it counts as held, by no gadget
        const MouseState mouse = readMouse();
        if (mouse.x >= 0 && (mouse.buttons & MOUSE_LEFT)) {
            d->owner->leftButton = BUTTON_HELD;
            d->owner->pressedGadget = nullptr;
            d->owner->hoverGadget = nullptr;
        }
    }
    // The context goes before the state, because its table still holds the state's address as
    // callback data. The saved image has been put back by now and can go too.
    guiContextFree(d->context);
    imageDestroy(d->under);
    delete d->state;
    delete d;
}

// --- Reading and steering -------------------------------------------------------------------

const std::string& fileDialogFolder(const FileDialog* d) { return d->state->folder; }
// Empty until something is chosen. The reference leads into the state, so it ends with
// fileDialogClose and a caller that needs the path longer has to copy it.
const std::string& fileDialogPath(const FileDialog* d) { return d->state->path; }
const std::string& fileDialogStatus(const FileDialog* d) { return d->state->status; }

int32_t fileDialogEntryCount(const FileDialog* d) {
    return static_cast<int32_t>(d->state->entries.size());
}

// Gives the name as the file system has it, not the text drawn in the table, so bytes that cannot
// be drawn are kept. A row out of range gives "".
std::string fileDialogEntryName(const FileDialog* d, int32_t row) {
    const std::vector<FileDialogEntry>& entries = d->state->entries;
    if (row < 0 || static_cast<size_t>(row) >= entries.size()) return "";
    const FileDialogEntry& e = entries[static_cast<size_t>(row)];
    return e.name + (e.folder ? "/" : "");
}

// A relative folder is taken from the one now shown. False means it could not be read: the listing
// stays and the status says why.
bool fileDialogGoTo(FileDialog* d, const std::string& folder) {
    return goTo(d, folderPath(*d->state, folder));
}

void fileDialogComplete(FileDialog* d) {
    FileDialogState& s = *d->state;
    const std::string typed = typedBytes(textFieldGetText(s.name));
    // Typing "src/ma" gives the head "src/" and the prefix "ma", looked up in the src folder under
    // the one shown. Without a slash the head is empty and the shown folder is searched.
    const size_t slash = typed.find_last_of('/');
    const std::string head = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? typed : typed.substr(slash + 1);
    const std::string folder = head.empty() ? s.folder : folderPath(s, head);
    std::vector<std::pair<std::string, bool>> matches;  // names and whether a folder
    std::error_code error;
    fs::directory_iterator it(pathOf(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const FileDialogEntry e = entryOf(*it);
        // The prefix has to match byte for byte, case included, unlike the filters and the sort.
        // An empty prefix matches every name. The filter applies here too, so completion offers no
        // file that the table would leave out.
        if (e.name.compare(0, prefix.size(), prefix) == 0 && passes(s, e)) {
            matches.emplace_back(e.name, e.folder);
        }
    }
    if (error) {
        showStatus(d, "cannot read " + shownName(folder) + ": " + error.message());
        return;
    }
    if (matches.empty()) {
        showStatus(d, "no name here begins with " + shownName(prefix));
        return;
    }
    std::sort(matches.begin(), matches.end());
    // Starts as the first name and is cut to what each match shares with it. For "main.cpp" and
    // "makefile" it shrinks to "ma", and the status then lists both names.
    std::string common = matches.front().first;
    for (const auto& m : matches) {
        size_t n = 0;
        while (n < common.size() && n < m.first.size() && common[n] == m.first[n]) ++n;
        common.resize(n);
    }
    // The slash lets the next Tab go on inside the folder. It is added only for a single match,
    // when the name is known to be complete.
    if (matches.size() == 1 && matches.front().second) common += "/";
    setNameText(s.name, shownName(head + common));
    if (matches.size() == 1) {
        showStatus(d, "");
        return;
    }
    std::string named;
    for (size_t i = 0; i < matches.size() && i < 5; ++i) {
        named += (i ? ", " : "") + shownName(matches[i].first);
    }
    if (matches.size() > 5) named += ", ...";
    showStatus(d, std::to_string(matches.size()) + " names begin so: " + named);
}

bool fileFilterMatches(const std::string& filter, const std::string& name) {
    // The last pair of brackets holds the patterns, so a caption may have others before it.
    // "Images (*.png;*.jpg)" yields "*.png" and "*.jpg". A filter without a proper pair lets each
    // name through.
    const size_t open = filter.rfind('(');
    const size_t close = filter.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return true;
    const std::string patterns = filter.substr(open + 1, close - open - 1);
    size_t start = 0;
    bool any = false;
    while (start <= patterns.size()) {
        size_t end = patterns.find_first_of("; ", start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        // Empty pieces come from doubled separators, as in "*.png; *.jpg", and are skipped. If no
        // pattern is left at all, as in "()", any stays false and the filter matches everything.
        if (!pattern.empty()) {
            any = true;
            if (globMatches(pattern, name)) return true;
        }
        start = end + 1;
    }
    return !any;
}

}  // namespace bevel
