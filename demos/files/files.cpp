// files: a tree of folders beside a table of the chosen folder's entries, read from the disk
// and never written; each change the user makes written out as one line.
#include "files.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/unifont.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/context_menu.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/tooltip.h>
#include <bevel/widgets/tree_view.h>

using namespace bevel;
namespace fs = std::filesystem;

namespace {

constexpr int32_t WIDTH = 800;  // the window at the start; the user may resize it
constexpr int32_t HEIGHT = 600;
constexpr int32_t MIN_WIDTH = 640;
constexpr int32_t MIN_HEIGHT = 480;
constexpr int32_t GAP = 8;
constexpr int32_t TREE_WIDTH = 240;
constexpr double TIP_DELAY = 0.6;  // seconds the pointer rests before a tooltip shows

enum EntryKind : int32_t { KIND_FOLDER = 0, KIND_FILE = 1, KIND_LINK = 2, KIND_OTHER = 3 };
const char* const KIND_NAMES[] = {"Folder", "File", "Link", "Other"};
// The drop-down's entries: every kind, then each one alone (its EntryKind + 1).
const std::vector<std::string> FILTERS = {"All kinds", "Folders", "Files", "Links", "Other"};

enum Column : int32_t { COLUMN_NAME = 0, COLUMN_SIZE = 1, COLUMN_MODIFIED = 2, COLUMN_KIND = 3 };
constexpr int32_t COLUMNS = 4;
const char* const CAPTIONS[COLUMNS] = {"Name", "Size", "Modified", "Kind"};
const char* const COLUMN_WORDS[COLUMNS] = {"name", "size", "modified", "kind"};  // in the lines
const int32_t COLUMN_WIDTHS[COLUMNS] = {220, 90, 140, 70};
const int32_t COLUMN_ALIGNS[COLUMNS] = {TABLE_ALIGN_LEFT, TABLE_ALIGN_RIGHT, TABLE_ALIGN_LEFT,
                                        TABLE_ALIGN_LEFT};
const char* const HEADER_TIPS[COLUMNS] = {"Sort by name", "Sort by size in bytes",
                                          "Sort by the time of the last change", "Sort by kind"};
enum Page : int32_t { PAGE_LIST = 0, PAGE_DETAILS = 1 };

// The context menu's entries, by the values they report.
enum RowAction : int32_t { COPY_NAME = 1, COPY_PATH = 2, SHOW_IN_TREE = 3 };
constexpr int32_t ENTRY_COPY_NAME = 0, ENTRY_COPY_PATH = 1, ENTRY_SHOW_IN_TREE = 3;

// One entry of a folder, as read.
struct Entry {
    std::string name;   // as on the disk
    std::string shown;  // as the window shows it
    int64_t size = -1;  // bytes of a file; -1 for anything else
    int32_t kind = KIND_OTHER;
    std::string sizeText;      // the cells
    std::string modifiedText;  // "YYYY-MM-DD HH:MM" UTC; "" for a link or without a time
};

struct Files {
    GuiContext* root = nullptr;
    Gadget* up = nullptr;
    Gadget* reload = nullptr;
    Gadget* filter = nullptr;
    Gadget* tabs = nullptr;
    Gadget* tree = nullptr;
    Gadget* tables[2] = {};  // the list (names alone) and the details, on their pages
    Gadget* menu = nullptr;  // the rows' context menu, on the tab view
    Gadget* status = nullptr;
    Layout layout;
    // the tree's folders: node n is paths[n - 1]
    std::vector<std::string> paths;
    std::vector<std::string> captions;
    std::unordered_map<std::string, TreeNodeId> nodeOf;
    // the chosen folder and the rows shown of its entries, in order
    std::string folder;
    std::vector<Entry> entries;
    std::vector<int32_t> rows;  // indexes into entries
    int32_t sortColumn = COLUMN_NAME;
    int32_t sortDirection = TABLE_SORT_ASCENDING;
    std::FILE* out = nullptr;
    bool made = true;  // false once a constructor ran out of memory
};

// --- Names ---------------------------------------------------------------------------------

bool printable(int32_t code) {
    return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
}

// The name as the window shows it (UTF-8): "?" for each control character and each byte that
// is not UTF-8.
std::string shownName(const std::string& name) {
    std::string shown;
    for (size_t at = 0; at < name.size();) {
        const Utf8Character c = utf8At(name, at);
        const size_t length = static_cast<size_t>(c.length);
        if (c.code != UTF8_MALFORMED && printable(c.code)) shown.append(name, at, length);
        else shown += '?';
        at += length;
    }
    return shown;
}

// The name as a line of the output says it: UTF-8 as it is, \xNN for each byte of a control
// character or of what is not UTF-8.
std::string escaped(const std::string& name) {
    static const char HEX[] = "0123456789abcdef";
    std::string text;
    for (size_t at = 0; at < name.size();) {
        const Utf8Character c = utf8At(name, at);
        const bool plain = c.code != UTF8_MALFORMED && printable(c.code);
        for (int32_t i = 0; i < c.length; ++i) {
            const auto byte = static_cast<unsigned char>(name[at + static_cast<size_t>(i)]);
            if (plain) {
                text += static_cast<char>(byte);
            } else {
                text += "\\x";
                text += HEX[byte >> 4];
                text += HEX[byte & 15];
            }
        }
        at += static_cast<size_t>(c.length);
    }
    return text;
}

std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder a path lies in ("" for a top path).
std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// --- The disk (read only) -------------------------------------------------------------------

// When the entry last changed, from the system's own record of it (the one clock every system
// keeps the same way).
std::string modifiedText(const fs::directory_entry& entry) {
    struct stat status;
    if (::stat(entry.path().string().c_str(), &status) != 0) return "";
    const std::time_t t = status.st_mtime;
    const std::tm* utc = std::gmtime(&t);
    if (!utc) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", utc);
    return text;
}

// The folder's entries, links not followed; false with the reason when it cannot be read
// (the entries read before a failure are kept).
bool readFolder(const std::string& path, std::vector<Entry>& entries, std::string& why) {
    entries.clear();
    std::error_code error;
    fs::directory_iterator at(fs::path(path), error);
    for (; !error && at != fs::directory_iterator(); at.increment(error)) {
        const fs::directory_entry& found = *at;
        Entry entry;
        entry.name = found.path().filename().string();
        entry.shown = shownName(entry.name);
        std::error_code statError;
        const fs::file_status status = found.symlink_status(statError);
        if (fs::is_symlink(status)) {
            entry.kind = KIND_LINK;
        } else if (fs::is_directory(status)) {
            entry.kind = KIND_FOLDER;
        } else if (fs::is_regular_file(status)) {
            entry.kind = KIND_FILE;
            const uintmax_t size = found.file_size(statError);
            if (!statError) {
                entry.size = static_cast<int64_t>(size);
                entry.sizeText = std::to_string(size);
            }
        }
        if (entry.kind != KIND_LINK) entry.modifiedText = modifiedText(found);
        entries.push_back(std::move(entry));
    }
    if (error) why = error.message();
    return !error;
}

// --- The tree of folders ----------------------------------------------------------------------

TreeNodeId nodeFor(Files& f, const std::string& path, const std::string& caption) {
    const auto known = f.nodeOf.find(path);
    if (known != f.nodeOf.end()) return known->second;
    f.paths.push_back(path);
    f.captions.push_back(caption);
    const TreeNodeId node = f.paths.size();
    f.nodeOf[path] = node;
    return node;
}

const std::string& pathOf(const Files& f, TreeNodeId node) { return f.paths[node - 1]; }

bool byName(const Entry& a, const Entry& b) { return a.name < b.name; }

// The top node is the folder given; a node's children are its folders, by name.
void folderChildren(void* data, TreeNodeId node, std::vector<TreeChild>& children) {
    Files& f = *static_cast<Files*>(data);
    if (node == TREE_VIEW_TOP) {
        children.push_back({1, 1});
        return;
    }
    std::vector<Entry> entries;
    std::string why;
    readFolder(pathOf(f, node), entries, why);  // what could be read; the table says why not
    std::sort(entries.begin(), entries.end(), byName);
    const std::string path = pathOf(f, node);
    for (const Entry& entry : entries) {
        if (entry.kind != KIND_FOLDER) continue;
        children.push_back({nodeFor(f, joined(path, entry.name), entry.shown), 1});
    }
}

const char* folderCaption(void* data, TreeNodeId node) {
    const Files& f = *static_cast<const Files*>(data);
    return node >= 1 && node <= f.captions.size() ? f.captions[node - 1].c_str() : nullptr;
}

// --- The table of entries --------------------------------------------------------------------

const Entry& entryOfRow(const Files& f, int32_t row) {
    return f.entries[static_cast<size_t>(f.rows[static_cast<size_t>(row)])];
}

const char* cellOf(const Files& f, int32_t row, int32_t column) {
    if (row < 0 || row >= static_cast<int32_t>(f.rows.size())) return nullptr;
    const Entry& e = entryOfRow(f, row);
    switch (column) {
        case COLUMN_NAME:
            return e.shown.c_str();
        case COLUMN_SIZE:
            return e.sizeText.c_str();
        case COLUMN_MODIFIED:
            return e.modifiedText.c_str();
        case COLUMN_KIND:
            return KIND_NAMES[e.kind];
        default:
            return nullptr;
    }
}
const char* detailsCell(void* data, int32_t row, int32_t column) {
    return cellOf(*static_cast<const Files*>(data), row, column);
}
const char* listCell(void* data, int32_t row, int32_t) {
    return cellOf(*static_cast<const Files*>(data), row, COLUMN_NAME);
}

// Whether a lies before b in the column, ascending; ties by name, then as read.
bool before(const Entry& a, const Entry& b, int32_t column) {
    switch (column) {
        case COLUMN_SIZE:
            if (a.size != b.size) return a.size < b.size;
            break;
        case COLUMN_MODIFIED:
            if (a.modifiedText != b.modifiedText) return a.modifiedText < b.modifiedText;
            break;
        case COLUMN_KIND:
            if (a.kind != b.kind) return a.kind < b.kind;
            break;
        default:
            break;
    }
    return a.name < b.name;
}

// The rows: the entries of the kind chosen, in the order of the sort.
void arrange(Files& f) {
    const int32_t chosen = dropDownGetChosen(f.filter);
    f.rows.clear();
    for (size_t i = 0; i < f.entries.size(); ++i) {
        if (chosen <= 0 || f.entries[i].kind == chosen - 1)
            f.rows.push_back(static_cast<int32_t>(i));
    }
    const int32_t column = f.sortColumn;
    const bool descending = f.sortDirection == TABLE_SORT_DESCENDING;
    std::stable_sort(f.rows.begin(), f.rows.end(), [&](int32_t a, int32_t b) {
        const Entry& x = f.entries[static_cast<size_t>(a)];
        const Entry& y = f.entries[static_cast<size_t>(b)];
        return descending ? before(y, x, column) : before(x, y, column);
    });
    for (Gadget* table : f.tables) {
        tableViewSetRowCount(table, static_cast<int32_t>(f.rows.size()));
        tableViewSelect(table, TABLE_VIEW_NONE);
        tableViewSetTopRow(table, 0);
        gadgetNotifyChange(table);
    }
}

void say(const Files& f, const std::string& line) {
    std::fprintf(f.out, "%s\n", line.c_str());
    std::fflush(f.out);
}

void showStatus(Files& f, const std::string& text) { gadgetSetCaption(f.status, text); }

// The folder's entries in the table, and the reason in the status line when it cannot be read.
void chooseFolder(Files& f, const std::string& path) {
    f.folder = path;
    std::string why;
    const bool read = readFolder(path, f.entries, why);
    arrange(f);
    if (read) {
        showStatus(f, std::to_string(f.entries.size()) + " entries in " + shownName(path));
    } else {
        std::fprintf(stderr, "files: cannot read %s: %s\n", escaped(path).c_str(), why.c_str());
        showStatus(f, "Cannot read " + shownName(path) + ": " + why);
    }
}

// The row of the tree that shows the folder, its parents opened as it takes; TREE_VIEW_NONE
// when the folder is not under the top one.
int32_t rowOfFolder(Files& f, const std::string& path) {
    const auto known = f.nodeOf.find(path);
    if (known != f.nodeOf.end()) {
        const int32_t row = treeViewFindRow(f.tree, known->second);
        if (row != TREE_VIEW_NONE) return row;
    }
    if (path == f.paths[0]) return TREE_VIEW_NONE;
    const std::string parent = parentOf(path);
    if (parent.empty() || parent == path) return TREE_VIEW_NONE;
    const int32_t parentRow = rowOfFolder(f, parent);
    if (parentRow == TREE_VIEW_NONE) return TREE_VIEW_NONE;
    treeViewOpen(f.tree, parentRow);
    const auto now = f.nodeOf.find(path);
    return now == f.nodeOf.end() ? TREE_VIEW_NONE : treeViewFindRow(f.tree, now->second);
}

void selectFolder(Files& f, int32_t row) {
    if (row == TREE_VIEW_NONE) return;
    treeViewSelect(f.tree, row);
    chooseFolder(f, pathOf(f, treeViewRowNode(f.tree, row)));
}

// --- Tooltips and the context menu -----------------------------------------------------------

Gadget* shownTable(const Files& f) {
    return f.tables[tabViewGetChosen(f.tabs) == PAGE_LIST ? 0 : 1];
}

// A header's words while the pointer is on the header row of the table shown.
std::string headerTip(void* data, int32_t x, int32_t y) {
    const Gadget* table = shownTable(*static_cast<const Files*>(data));
    if (y < table->y + 1 || y >= table->y + 1 + theme.fontHeight + 6) return "";
    const int32_t column = tableViewColumnAt(table, x);
    return column == TABLE_VIEW_NONE ? "" : HEADER_TIPS[column];
}

// A right press picks the row under the pointer first; the entries say what the row allows.
void openingRow(Gadget* menu, int32_t x, int32_t y, void* data) {
    Files& f = *static_cast<Files*>(data);
    Gadget* table = shownTable(f);
    if (f.root->rightButton == BUTTON_PRESSED && x >= table->x && x < table->x + table->width) {
        const int32_t row = tableViewRowAt(table, y);
        if (row != TABLE_VIEW_NONE && row != tableViewGetSelection(table)) {
            tableViewSelect(table, row);
            say(f, "table \"Files\": selected " + escaped(entryOfRow(f, row).name));
        }
    }
    const int32_t row = tableViewGetSelection(table);
    const bool any = row != TABLE_VIEW_NONE;
    contextMenuEnableEntry(menu, ENTRY_COPY_NAME, any ? 1 : 0);
    contextMenuEnableEntry(menu, ENTRY_COPY_PATH, any ? 1 : 0);
    contextMenuEnableEntry(menu, ENTRY_SHOW_IN_TREE,
                           any && entryOfRow(f, row).kind == KIND_FOLDER ? 1 : 0);
}

void rowAction(Files& f, Gadget* menu) {
    const int32_t action = contextMenuGetValue(menu);
    Gadget* table = shownTable(f);
    const int32_t row = tableViewGetSelection(table);
    say(f, "context menu \"Row\": " + contextMenuGetCaption(menu, contextMenuGetChosen(menu)));
    if (row == TABLE_VIEW_NONE) return;
    const Entry& entry = entryOfRow(f, row);
    const std::string path = joined(f.folder, entry.name);
    if (action == COPY_NAME) clipboardSetText(shownName(entry.name));
    if (action == COPY_PATH) clipboardSetText(shownName(path));
    if (action == SHOW_IN_TREE && entry.kind == KIND_FOLDER) selectFolder(f, rowOfFolder(f, path));
}

// --- Making ---------------------------------------------------------------------------------

Gadget* keep(Files& f, Gadget* gadget) {
    if (!gadget) f.made = false;
    return gadget;
}

void tip(Files& f, Gadget* target, const char* text) {
    keep(f, tooltipCreate(f.root, target, text, TIP_DELAY));
}

// The page's table inside the page box: the names alone, or every column.
Gadget* makeTable(Files& f, int32_t page) {
    GuiContext* context = tabViewAddPage(f.tabs, page == PAGE_LIST ? "List" : "Details");
    if (!context) {
        f.made = false;
        return nullptr;
    }
    const TabPageBox box = tabViewPageBox(f.tabs);
    Gadget* table = keep(f, tableViewCreate(context, box.x, box.y, box.width, box.height,
                                            page == PAGE_LIST ? listCell : detailsCell, &f));
    if (!table) return nullptr;
    tableViewSetMultiple(table, 0);
    for (int32_t c = 0; c < (page == PAGE_LIST ? 1 : COLUMNS); ++c) {
        const int32_t width = page == PAGE_LIST ? 480 : COLUMN_WIDTHS[c];
        if (!tableViewAddColumn(table, CAPTIONS[c], width, COLUMN_ALIGNS[c])) f.made = false;
    }
    tableViewSetSort(table, COLUMN_NAME, TABLE_SORT_ASCENDING);
    gadgetActivate(table);  // drawn only while its page is shown
    return table;
}

// The rows' menu and the headers' tooltips belong to the tab view, which holds the tables.
void makeMenu(Files& f) {
    f.menu = keep(f, contextMenuCreate(f.root, f.tabs));
    if (!f.menu) return;
    const bool made =
        contextMenuAddEntry(f.menu, "Copy name", COPY_NAME) == ENTRY_COPY_NAME &&
        contextMenuAddEntry(f.menu, "Copy path", COPY_PATH) == ENTRY_COPY_PATH &&
        contextMenuAddSeparator(f.menu) >= 0 &&
        contextMenuAddEntry(f.menu, "Show in tree", SHOW_IN_TREE) == ENTRY_SHOW_IN_TREE;
    if (!made) f.made = false;
    contextMenuSetOnOpen(f.menu, openingRow, &f);
    Gadget* headers = keep(f, tooltipCreate(f.root, f.tabs, "", TIP_DELAY));
    if (headers) tooltipSetTextFor(headers, headerTip, &f);
}

bool make(Files& f, const std::string& top) {
    GuiContext* root = f.root;
    nodeFor(f, top, shownName(top));
    f.up = keep(f, pushButtonCreate(root, 0, 0, 72, "Up"));
    f.reload = keep(f, pushButtonCreate(root, 0, 0, 72, "Reload"));
    Gadget* kind = keep(f, labelCreate(root, 0, 0, 0, "Kind:", LABEL_LEFT, 0));
    f.filter = keep(f, dropDownCreate(root, 0, 0, 12, 5, FILTERS, 0, 0, FILTER_ANY));
    f.tree =
        keep(f, treeViewCreate(root, 0, 0, TREE_WIDTH, 400, folderChildren, folderCaption, &f));
    f.tabs = keep(f, tabViewCreate(root, 0, 0, 500, 400));
    if (!f.made) return false;
    f.tables[PAGE_LIST] = makeTable(f, PAGE_LIST);
    f.tables[PAGE_DETAILS] = makeTable(f, PAGE_DETAILS);
    makeMenu(f);
    f.status = keep(f, labelCreate(root, 0, 0, 0, "", LABEL_LEFT, 0));
    if (!f.made) return false;
    tip(f, f.up, "Go to the folder above");
    tip(f, f.reload, "Read the folder again");
    tip(f, f.filter, "Show the entries of one kind");
    if (!f.made) return false;

    // the buttons and the filter in a row, the tree beside the tabs over the table, the status
    Layout bar = layoutRow(GAP);
    layoutAdd(bar, layoutGadget(f.up));
    layoutAdd(bar, layoutGadget(f.reload));
    layoutAdd(bar, layoutSpace(GAP, 0));
    layoutAdd(bar, layoutGadget(kind, ALIGN_START, ALIGN_CENTRE));
    layoutAdd(bar, layoutGadget(f.filter, ALIGN_START, ALIGN_CENTRE));
    Layout views = layoutRow(GAP);
    layoutAdd(views, layoutGadget(f.tree));
    layoutAdd(views, layoutGadget(f.tabs), 1);
    f.layout = layoutColumn(GAP, GAP);
    layoutAdd(f.layout, std::move(bar));
    layoutAdd(f.layout, std::move(views), 1);
    layoutAdd(f.layout, layoutGadget(f.status));
    return true;
}

// Everything where the window's size puts it, each table filling its page.
void layOut(const Files& f) {
    screenLock();
    screenClear();
    layoutApply(f.layout, 0, 0, screenWidth(), screenHeight());
    const TabPageBox box = tabViewPageBox(f.tabs);
    for (Gadget* table : f.tables) gadgetSetBounds(table, box.x, box.y, box.width, box.height);
    screenUnlock();
}

// --- Reports --------------------------------------------------------------------------------

void treeChanged(Files& f) {
    const int32_t change = treeViewGetChange(f.tree);
    if (change == TREE_CHANGE_OPENED || change == TREE_CHANGE_CLOSED) {
        const std::string& path = pathOf(f, treeViewGetChangedNode(f.tree));
        say(f, std::string("tree \"Folders\": ") +
                   (change == TREE_CHANGE_OPENED ? "expanded " : "collapsed ") + escaped(path));
    } else if (change == TREE_CHANGE_SELECTION) {
        const int32_t row = treeViewGetSelection(f.tree);
        if (row == TREE_VIEW_NONE) return;
        const std::string& path = pathOf(f, treeViewRowNode(f.tree, row));
        say(f, "tree \"Folders\": selected " + escaped(path));
        chooseFolder(f, path);
    }
}

void tableChanged(Files& f, Gadget* table) {
    const int32_t change = tableViewGetChange(table);
    if (change == TABLE_CHANGE_SORT) {
        const bool list = table == f.tables[PAGE_LIST];
        f.sortColumn = list ? COLUMN_NAME : tableViewGetSortColumn(table);
        f.sortDirection = tableViewGetSortDirection(table);
        say(f, std::string("table \"Files\": sorted by ") + COLUMN_WORDS[f.sortColumn] + ", " +
                   (f.sortDirection == TABLE_SORT_DESCENDING ? "descending" : "ascending"));
        tableViewSetSort(f.tables[PAGE_LIST], f.sortColumn == COLUMN_NAME ? 0 : TABLE_VIEW_NONE,
                         f.sortDirection);
        tableViewSetSort(f.tables[PAGE_DETAILS], f.sortColumn, f.sortDirection);
        arrange(f);
    } else if (change == TABLE_CHANGE_SELECTION) {
        const int32_t row = tableViewGetSelection(table);
        if (row != TABLE_VIEW_NONE)
            say(f, "table \"Files\": selected " + escaped(entryOfRow(f, row).name));
    } else if (change == TABLE_CHANGE_ACTIVATE) {
        const int32_t row = tableViewGetSelection(table);
        if (row == TABLE_VIEW_NONE || entryOfRow(f, row).kind != KIND_FOLDER) return;
        const std::string path = joined(f.folder, entryOfRow(f, row).name);
        say(f, "table \"Files\": opened " + escaped(entryOfRow(f, row).name));
        selectFolder(f, rowOfFolder(f, path));
    } else if (change == TABLE_CHANGE_COLUMN_WIDTH) {
        const int32_t column = tableViewGetChangedColumn(table);
        say(f, std::string("table \"Files\": column ") + CAPTIONS[column] + " " +
                   std::to_string(tableViewGetColumnWidth(table, column)) + " wide");
    }
}

void changed(Files& f, Gadget* gadget) {
    if (gadget == f.tree) {
        treeChanged(f);
    } else if (gadget == f.tabs && tabViewGetChange(f.tabs) == TAB_CHANGE_GADGET) {
        tableChanged(f, tabViewGetChangedGadget(f.tabs));
    } else if (gadget == f.menu) {
        rowAction(f, gadget);
    } else if (gadget == f.filter) {
        say(f, "drop-down list \"Kind\": " + dropDownGetText(f.filter));
        arrange(f);
    } else if (gadget == f.tabs && tabViewGetChange(f.tabs) == TAB_CHANGE_PAGE) {
        const int32_t page = tabViewGetChosen(f.tabs);
        say(f, "tab view \"View\": " + tabViewGetCaption(f.tabs, page));
    } else if (gadget == f.up) {
        say(f, "push button \"Up\": clicked");
        const int32_t row = treeViewGetSelection(f.tree);
        if (row != TREE_VIEW_NONE) selectFolder(f, treeViewParentRow(f.tree, row));
    } else if (gadget == f.reload) {
        say(f, "push button \"Reload\": clicked");
        const int32_t row = treeViewGetSelection(f.tree);
        if (row != TREE_VIEW_NONE && treeViewRowIsOpen(f.tree, row)) treeViewReload(f.tree, row);
        chooseFolder(f, f.folder);
    }
}

}  // namespace

int filesRun(const std::string& folder, std::FILE* out) {
    std::string top = folder;
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    std::error_code error;
    if (!fs::is_directory(fs::path(top), error)) {
        std::fprintf(stderr, "files: %s is not a folder\n", escaped(folder).c_str());
        return 1;
    }
    std::vector<Entry> probe;
    std::string why;
    if (!readFolder(top, probe, why)) {
        std::fprintf(stderr, "files: cannot read %s: %s\n", escaped(folder).c_str(), why.c_str());
        return 1;
    }
    themeSetStandard();
    screenSetTitle("Files: " + shownName(top));
    if (!screenOpenResizable(WIDTH, HEIGHT, 32, MIN_WIDTH, MIN_HEIGHT)) {
        std::fprintf(stderr, "files: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    // names are UTF-8, with Unifont's glyphs for the scripts beyond Terminus's
    textSetUtf8(1);
    fontUseUnifont();
    themeInit(1);
    Files f;
    f.out = out;
    f.root = guiContextCreate();
    if (!f.root || !make(f, top)) {
        guiContextFree(f.root);
        textSetUtf8(0);
        std::fprintf(stderr, "files: out of memory\n");
        return 1;
    }
    layOut(f);
    gadgetActivateRange(f.root->firstGadget, f.root->lastGadget);
    tabViewChoose(f.tabs, PAGE_DETAILS);
    treeViewOpen(f.tree, 0);
    treeViewSelect(f.tree, 0);
    chooseFolder(f, top);
    guiSetDesktopMode(f.root, 1);
    guiFocus(f.root, f.tree);

    while (!f.root->closeRequested) {
        guiPoll(f.root, 1, 1);
        if (f.root->resized) layOut(f);
        if (f.root->keyExtended != 0 && f.root->keyCode == SCAN_F11) {
            screenSetFullScreen(screenFullScreen() ? 0 : 1);
        }
        if (f.root->changedGadget) changed(f, f.root->changedGadget);
    }

    guiSetDesktopMode(f.root, 0);
    guiContextFree(f.root);
    textSetUtf8(0);
    return 0;
}
