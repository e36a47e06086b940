// notepad: one edit view with its two scroll bars, a menu bar and a status line, all in a root
// context with desktop mode on; the loop keeps the bars and the status line in line with the
// view after every poll, and lays the window out again whenever it takes a new size.
#include "notepad.h"

#ifdef _WIN32
#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/message_box.h>
#include <bevel/widgets/scroll_bar.h>

using namespace bevel;

namespace {

// --- Layout: the menu bar, the view with a bar at its right and one below, the status line ---

constexpr int32_t WIDTH = 800;  // the window at the start; the user may resize it
constexpr int32_t HEIGHT = 600;
constexpr int32_t MIN_WIDTH = 640;
constexpr int32_t MIN_HEIGHT = 480;
constexpr int32_t BAR = 15;            // a scroll bar's thickness
constexpr int32_t STATUS_HEIGHT = 20;  // the status line at the bottom
constexpr int32_t VIEW_X = 0;
constexpr int32_t VIEW_Y = MENU_BAR_HEIGHT;
constexpr int32_t COLUMNS = (WIDTH - BAR - 6) / 8;
constexpr int32_t ROWS = (HEIGHT - MENU_BAR_HEIGHT - BAR - STATUS_HEIGHT - 6) / 16;
constexpr int32_t ENTRY_WIDTH = 160;

// What the menu entries report in chosenValue1.
enum Command : int32_t { SAVE = 1, QUIT, UNDO, CUT, COPY, PASTE, SELECT_ALL, LARGER, SMALLER };

// How the file's bytes are the text: UTF-8 as they are, Windows-1252 a character a byte.
enum Encoding : int32_t { ENCODING_UTF8, ENCODING_WINDOWS_1252 };
const char* const ENCODING_NAMES[] = {"UTF-8", "Windows-1252"};

// --- The file --------------------------------------------------------------------------------

struct Document {
    std::string name;       // as given on the command line
    std::string separator;  // the line end: "\r\n" or "\n"
    Encoding encoding = ENCODING_UTF8;
    int32_t savedRevision = 0;  // the view's revision when it was last opened or saved
};

// Reads the whole file; a file that does not exist gives "" and *exists false. False with the
// reason when it cannot be read.
#ifdef _WIN32
// Windows: the name is UTF-8, the system's names are UTF-16, so the file is opened by its
// path (wide towards the system) through the C library.
bool readFile(const std::string& name, std::string* bytes, bool* exists, std::string* reason) {
    namespace fs = std::filesystem;
    *exists = false;
    const fs::path path(std::u8string(name.begin(), name.end()));
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return true;
    if (fs::is_directory(status)) {
        *reason = std::strerror(EISDIR);
        return false;
    }
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) {
        if (errno == ENOENT) return true;
        *reason = std::strerror(errno);
        return false;
    }
    *exists = true;
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes->size() + got > TEXT_SIZE_LIMIT) {
            *reason = "larger than a text can be";
            std::fclose(file);
            return false;
        }
        bytes->append(chunk, got);
    }
    const bool failed = std::ferror(file);
    if (failed) *reason = std::strerror(errno);
    std::fclose(file);
    return !failed;
}
#else
bool readFile(const std::string& name, std::string* bytes, bool* exists, std::string* reason) {
    *exists = false;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        *reason = std::strerror(errno);
        return false;
    }
    *exists = true;
    struct stat about;
    if (fstat(fd, &about) != 0) {
        *reason = std::strerror(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(about.st_mode)) {  // a pipe or a device has no end to read to
        *reason = S_ISDIR(about.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        close(fd);
        return false;
    }
    if (static_cast<uint64_t>(about.st_size) > TEXT_SIZE_LIMIT) {
        *reason = "larger than a text can be";
        close(fd);
        return false;
    }
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            *reason = std::strerror(errno);
            close(fd);
            return false;
        }
        bytes->append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}

#endif

// Which encoding the file's bytes are in: UTF-8 when they read as UTF-8, a stray malformed
// byte or two among many characters of several bytes included (those bytes are kept as they
// are); else Windows-1252, where every byte is a character. Either way saving gives the same
// bytes back.
void readEncoding(const std::string& bytes, Document* document) {
    const size_t firstEnd = bytes.find('\n');
    document->separator =
        firstEnd != std::string::npos && firstEnd > 0 && bytes[firstEnd - 1] == '\r' ? "\r\n"
                                                                                     : "\n";
    int64_t wide = 0, malformed = 0;  // characters of several bytes, and bytes that are none
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Character c = utf8At(bytes, at);
        if (c.code == UTF8_MALFORMED) ++malformed;
        else if (c.length > 1) ++wide;
        at += static_cast<size_t>(c.length);
    }
    document->encoding = malformed == 0 || malformed < wide ? ENCODING_UTF8 : ENCODING_WINDOWS_1252;
}

// --- The window's parts ----------------------------------------------------------------------

struct Notepad {
    Document document;
    GuiContext* root = nullptr;
    Gadget* view = nullptr;
    Gadget* down = nullptr;    // the vertical bar: the view's top line
    Gadget* across = nullptr;  // the bar below: its left column
    Layout layout;             // the view and its bars between the menu bar and the status line
    std::string status;        // as last drawn
    std::string title;         // as last given to the window
    int32_t shownLines = 0, shownTop = 0, shownWidest = 0, shownLeft = 0;  // as the bars show
};

// An entry of a menu reporting the command, with Ctrl and the letter as its shortcut if given.
bool addEntry(Menu* menu, const char* caption, Command command, char letter = 0) {
    MenuEntry* entry = menu ? menuBarAddEntry(menu, caption, ENTRY_WIDTH, command, 0) : nullptr;
    if (entry && letter) menuEntrySetShortcut(entry, MODIFIER_CTRL, letter);
    return entry != nullptr;
}

bool addMenus(GuiContext* root) {
    Menu* file = menuBarAddMenu(root, "File", 8, 64);
    Menu* edit = menuBarAddMenu(root, "Edit", 72, 64);
    Menu* view = menuBarAddMenu(root, "View", 136, 64);
    return addEntry(file, "Save", SAVE, 'S') && addEntry(file, "Quit", QUIT) &&
           addEntry(edit, "Undo", UNDO, 'Z') && addEntry(edit, "Cut", CUT, 'X') &&
           addEntry(edit, "Copy", COPY, 'C') && addEntry(edit, "Paste", PASTE, 'V') &&
           addEntry(edit, "Select all", SELECT_ALL, 'A') &&
           addEntry(view, "Larger font", LARGER, '+') &&
           addEntry(view, "Smaller font", SMALLER, '-') &&
           guiAddShortcut(root, MODIFIER_CTRL, '=', LARGER, 0);  // + without its Shift
}

bool makeParts(Notepad* pad) {
    pad->view = editViewCreate(pad->root, VIEW_X, VIEW_Y, COLUMNS, ROWS, CURSOR_BAR);
    if (!pad->view) return false;
    const Gadget* view = pad->view;
    pad->down = scrollBarCreate(pad->root, WIDTH - BAR, VIEW_Y, view->height, 1, 1, 1, ROWS, 1);
    pad->across =
        scrollBarCreate(pad->root, VIEW_X, VIEW_Y + view->height, view->width, 1, 1, 1, COLUMNS, 0);
    // the view takes all the room the bars leave; a bar at the right edge, one at the bottom
    pad->layout = layoutGrid();
    pad->layout.columnStretch = {1, 0};
    pad->layout.rowStretch = {1, 0};
    layoutAddAt(pad->layout, layoutGadget(pad->view), 0, 0);
    layoutAddAt(pad->layout, layoutGadget(pad->down), 1, 0);
    layoutAddAt(pad->layout, layoutGadget(pad->across), 0, 1);
    layoutAddAt(pad->layout, layoutSpace(BAR, BAR), 1, 1);
    return pad->down && pad->across && addMenus(pad->root);
}

// The window's title: the file's name, marked with a star while the text differs from it.
void showTitle(Notepad* pad, bool changed) {
    const std::string name = std::filesystem::path(pad->document.name).filename().string();
    std::string title = changed ? "*" : "";
    title += name;  // UTF-8, as the mode has every text
    title += " - notepad";
    if (title == pad->title) return;
    pad->title = title;
    screenSetTitle(title);
}

// The status line: where the cursor is, and whether the text differs from the file.
void showStatus(Notepad* pad) {
    const bool changed = editViewRevision(pad->view) != pad->document.savedRevision;
    showTitle(pad, changed);
    const std::string status =
        pad->document.name + "    Line " + std::to_string(gadgetCurrentLineNumber(pad->view)) +
        ", column " + std::to_string(gadgetCursorColumn(pad->view)) + "    " +
        ENCODING_NAMES[pad->document.encoding] + (changed ? "    changed" : "");
    if (status == pad->status) return;
    pad->status = status;
    const int32_t top = screenHeight() - STATUS_HEIGHT;
    screenLock();
    drawFilledBox(0, top, screenWidth(), STATUS_HEIGHT, theme.faceColour);
    drawTextAsTyped(8, top + 2, status, theme.textColour);
    screenUnlock();
}

// The bars show where the view stands; only what moved is drawn again.
void followView(Notepad* pad) {
    Gadget* view = pad->view;
    editViewScrollLines(view, 0);  // a text that lost lines pulls its top line back in range
    const int32_t lines = std::max(gadgetLineCount(view), 1);
    const int32_t top = view->params[EDIT_VIEW_TOP_LINE];
    const int32_t widest = gadgetWidestLine(view) + 1;  // the cursor may stand after the widest
    const int32_t left = view->params[EDIT_VIEW_LEFT_COLUMN];
    if (lines != pad->shownLines || top != pad->shownTop) {
        scrollBarSetRangeAndValue(pad->down, 1, lines, top);
        pad->shownLines = lines;
        pad->shownTop = top;
    }
    if (widest != pad->shownWidest || left != pad->shownLeft) {
        scrollBarSetRangeAndValue(pad->across, 1, widest, left);
        pad->shownWidest = widest;
        pad->shownLeft = left;
    }
    showStatus(pad);
}

// Everything where the window's size puts it: the parts between the menu bar and the status
// line, the menu bar across the top, the status line at the bottom, the cursor in view.
void layOut(Notepad* pad) {
    const int32_t width = screenWidth(), height = screenHeight();
    screenLock();
    screenClear();  // what was drawn at the old size, the status line too
    layoutApply(pad->layout, 0, MENU_BAR_HEIGHT, width, height - MENU_BAR_HEIGHT - STATUS_HEIGHT);
    const int32_t top = editViewGetTopLine(pad->view), left = editViewGetLeftColumn(pad->view);
    editViewScrollToCursor(pad->view);
    if (editViewGetTopLine(pad->view) != top || editViewGetLeftColumn(pad->view) != left) {
        gadgetRedraw(pad->view);
    }
    menuBarDraw(pad->root, width);
    pad->status.clear();  // drawn again by followView
    pad->shownLines = pad->shownTop = pad->shownWidest = pad->shownLeft = 0;
    followView(pad);
    screenUnlock();
}

// The bars moved by the user move the view.
void followBars(Notepad* pad, const Gadget* changed) {
    if (changed == pad->down) {
        editViewSetTopLine(pad->view, scrollBarGetValue(pad->down));
        pad->shownTop = scrollBarGetValue(pad->down);
    } else if (changed == pad->across) {
        editViewSetLeftColumn(pad->view, scrollBarGetValue(pad->across));
        pad->shownLeft = scrollBarGetValue(pad->across);
    } else {
        return;
    }
    gadgetRedraw(pad->view);
}

// --- Saving and asking -----------------------------------------------------------------------

// Writes the text to the file (through a new file renamed over it); says why in a message box
// when that fails. Whether the file now holds the text.
bool save(Notepad* pad) {
    Document& document = pad->document;
    std::string reason;
    bool saved;
    TextBuffer encoded;  // the lines in Windows-1252, for a file in it
    textBufferInit(&encoded);
    bool fits = true;
    if (document.encoding == ENCODING_WINDOWS_1252) {
        std::string bytes;
        for (const TextLine* line = pad->view->textBuffer->firstLine; line && fits;
             line = line->next) {
            fits = utf8ToWindows1252(line->text, &bytes);
            textBufferAppendLine(&encoded, bytes);
        }
    }
    if (!fits) {
        // a character the file's encoding has no byte for: nothing is saved but in UTF-8
        textBufferDestroy(&encoded);
        const int32_t answer = messageBox(pad->root, "Save",
                                          document.name +
                                              " is in Windows-1252, which lacks a character of "
                                              "the text.\nSave it in UTF-8?",
                                          {"Save as UTF-8", "Cancel"});
        if (answer != 1) return false;
        document.encoding = ENCODING_UTF8;
        return save(pad);
    }
    if (document.encoding == ENCODING_UTF8) {
        saved =
            textBufferSaveFile(pad->view->textBuffer, document.name, document.separator, &reason);
    } else {
        saved = textBufferLineCount(&encoded) == gadgetLineCount(pad->view)
                    ? textBufferSaveFile(&encoded, document.name, document.separator, &reason)
                    : (reason = "out of memory", false);
    }
    textBufferDestroy(&encoded);
    if (saved) {
        document.savedRevision = editViewRevision(pad->view);
        showStatus(pad);
        return true;
    }
    const std::string why = "Cannot save " + document.name + ":\n" + reason;
    if (messageBox(pad->root, "Save", why, {"OK"}) == 0) {
        std::fprintf(stderr, "notepad: cannot save %s: %s\n", document.name.c_str(),
                     reason.c_str());
    }
    return false;
}

// Whether the program may end: at once when the text is saved, else after the user said so
// (saving first, when asked to and the save works).
bool mayEnd(Notepad* pad) {
    if (editViewRevision(pad->view) == pad->document.savedRevision) return true;
    // Save first, the default for Enter; Cancel last, the answer to Esc (and to no box at all)
    const int32_t answer =
        messageBox(pad->root, "Quit", "Save the changes to " + pad->document.name + "?",
                   {"Save", "Discard", "Cancel"});
    if (answer == 1) return save(pad);
    return answer == 2;
}

// The text a font size larger or smaller (the menus and the status line keep theirs), laid
// out again so the view takes the whole cells of its new size that fit its place.
void zoom(Notepad* pad, int32_t steps) {
    Gadget* view = pad->view;
    const int32_t size = editViewGetFontSize(view) != 0 ? editViewGetFontSize(view) : fontGetSize();
    if (editViewSetFontSize(view, fontStepSize(size, steps))) layOut(pad);
}

// Carries out a menu entry's command; whether the program is to end.
bool carryOut(Notepad* pad, int32_t command) {
    Gadget* view = pad->view;
    switch (command) {
        case SAVE:
            save(pad);
            break;
        case QUIT:
            return mayEnd(pad);
        case UNDO:
            editViewUndo(view);
            break;
        case CUT:
            editViewCut(view);
            break;
        case COPY:
            editViewCopy(view);
            break;
        case PASTE:
            editViewPaste(view);
            break;
        case SELECT_ALL:
            editViewSelectAll(view);
            break;
        case LARGER:
        case SMALLER:
            zoom(pad, command == LARGER ? 1 : -1);
            break;
        default:
            break;
    }
    return false;
}

int fail(const std::string& why, Notepad* pad) {
    std::fprintf(stderr, "notepad: %s\n", why.c_str());
    if (pad->root) guiSetDesktopMode(pad->root, 0);
    guiContextFree(pad->root);
    screenClose();
    textSetUtf8(0);
    return 1;
}

}  // namespace

int notepadRun(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notepad FILE\n");
        return 2;
    }
    Notepad pad;
    pad.document.name = argv[1];

    // the file first: a program that cannot read it opens no window
    std::string bytes, reason;
    bool exists;
    if (!readFile(pad.document.name, &bytes, &exists, &reason)) {
        std::fprintf(stderr, "notepad: cannot read %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    readEncoding(bytes, &pad.document);
    if (pad.document.encoding == ENCODING_WINDOWS_1252) bytes = utf8FromWindows1252(bytes);

    // the look, the window, the parts: every text UTF-8, with Unifont's glyphs for the scripts
    // beyond Terminus's
    textSetUtf8(1);
    fontUseUnifont();
    themeSetStandard();
    if (!screenOpenResizable(WIDTH, HEIGHT, 32, MIN_WIDTH, MIN_HEIGHT)) {
        std::fprintf(stderr, "notepad: cannot open a window: %s\n", screenError().c_str());
        textSetUtf8(0);
        return 1;
    }
    themeInit(1);
    pad.root = guiContextCreate();
    if (!pad.root || !makeParts(&pad)) return fail("out of memory", &pad);
    guiSetDesktopMode(pad.root, 1);
    guiSetMenusEnabled(pad.root, 1);
    if (!textBufferInsertRange(pad.view->textBuffer, bytes, pad.document.separator)) {
        return fail("out of memory for the text of " + pad.document.name, &pad);
    }
    bytes.clear();
    gadgetSetCursor(pad.view, 1, 1);
    pad.document.savedRevision = editViewRevision(pad.view);
    // placed while still hidden, so nothing is drawn twice
    layoutApply(pad.layout, 0, MENU_BAR_HEIGHT, screenWidth(),
                screenHeight() - MENU_BAR_HEIGHT - STATUS_HEIGHT);
    gadgetActivate(pad.view);
    gadgetActivate(pad.down);
    gadgetActivate(pad.across);
    menuBarDraw(pad.root, screenWidth());
    guiFocus(pad.root, pad.view);
    followView(&pad);

    for (;;) {
        guiPoll(pad.root, 1, 1);
        GuiContext* root = pad.root;
        bool end = false;
        if (root->chosenEntry) {  // from the menus or a shortcut
            end = carryOut(&pad, root->chosenValue1);
            root->chosenEntry =
                nullptr;  // carried out once; the core keeps it till the button is up
        }
        if (root->keyExtended != 0 && root->keyCode == SCAN_F11) {
            screenSetFullScreen(screenFullScreen() ? 0 : 1);
        }
        followBars(&pad, root->changedGadget);
        if (root->resized) layOut(&pad);
        followView(&pad);
        if (root->closeRequested) {
            end = end || mayEnd(&pad);
            if (!end) guiRefuseClose(root);  // asked and answered: a cancel keeps it running
        }
        if (end) break;
    }

    guiSetDesktopMode(pad.root, 0);  // the display's settings too, for whatever runs next
    guiContextFree(pad.root);
    screenClose();
    textSetUtf8(0);
    return 0;
}
