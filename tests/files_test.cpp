// files end to end on the headless display, on folders made for each test: a sort by a header
// click each way, the kind filter, the tabs, the tree by keys and by its marks, the context
// menu's copies and Show in tree, and the bad folders (a link loop, a name that is not UTF-8, a
// folder gone before it is read, 100,000 entries, a path that is no folder) with nothing on
// the disk changed. Every line the program writes is checked.
#include "files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include "kit/user.h"

using namespace bevel;
namespace fs = std::filesystem;

namespace {

// Where the window's parts are at 800 x 600 (8 x 16 cells): the tree's rows from y = 43, the
// table's header at y = 69 .. 90 and its rows from y = 91, each 18 high; its columns Name,
// Size, Modified and Kind from x = 259, 220, 90, 140 and 70 wide.
constexpr int32_t TREE_X = 60, HEADER_Y = 80, SIZE_X = 520, NAME_X = 300;
int32_t treeRow(int32_t row) { return 43 + 18 * row + 9; }
int32_t tableRow(int32_t row) { return 91 + 18 * row + 9; }
constexpr int32_t LIST_TAB_X = 280, TAB_Y = 54;
constexpr int32_t KIND_BUTTON_X = 342, KIND_Y = 20;
int32_t kindEntry(int32_t entry) { return 32 + 1 + 18 * entry + 9; }  // the open filter's rows
// The context menu opened at (x, y): its entries' middles (Copy name, Copy path, -, Show in tree).
int32_t menuEntry(int32_t y, int32_t entry) {
    const int32_t tops[] = {2, 22, 42, 50};
    return y + tops[entry] + 8;
}

// Every entry under a folder as a line: its path, kind, size, time and a link's target (but
// for a folder named gone).
std::string snapshot(const fs::path& top) {
    std::string lines;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top)) {
        if (e.path().filename() == "gone") continue;  // a test takes it away itself
        const fs::file_status status = e.symlink_status();
        lines += e.path().string() + " " + std::to_string(static_cast<int>(status.type()));
        if (fs::is_symlink(status)) {
            lines += " -> " + fs::read_symlink(e.path()).string();
        } else {
            if (fs::is_regular_file(status)) lines += " " + std::to_string(e.file_size());
            lines += " " + std::to_string(e.last_write_time().time_since_epoch().count());
        }
        lines += "\n";
    }
    return lines;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        headlessSetStallLimit(5);
        top = scratch.path() / "top";
        fs::create_directories(top / "docs");
        fs::create_directories(top / "src" / "sub");
        write(top / "note.txt", "hello world!");
        write(top / "big.bin", std::string(1000, 'x'));
        write(top / "empty.txt", "");
        write(top / "docs" / "a.txt", "aaaaa");
        fs::create_directory_symlink("docs", top / "link");
    }
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void click(int32_t x, int32_t y) { user.press(x, y); }
    void rightClick(int32_t x, int32_t y) {
        headlessAtMouse(user.next(), x, y, MOUSE_RIGHT);
        headlessAtMouse(user.next(), x, y, 0);
    }
    // Runs files on the folder to the window's close; what it wrote to standard output.
    std::string run(const fs::path& folder) {
        user.close();
        const std::string before = snapshot(folder);
        const ProgramRun r = runCapturing([&] { return filesRun(folder.string(), stdout); });
        status = r.status;
        err = r.err;
        EXPECT_EQ(snapshot(folder), before) << "something on the disk changed";
        return r.out;
    }
    std::string path(const std::string& below) const { return (top / below).string(); }

    ScratchDirectory scratch;
    fs::path top;
    ScriptedUser user{0.05};
    int status = -1;
    std::string err;
};

}  // namespace

// A header click sorts by its column, a second the other way; the filter keeps one kind; the
// tabs show the names alone, in the same order. The rows as each click picks them say so.
TEST_F(FilesTest, SortsByAHeaderClickFiltersByKindAndSwitchesTabs) {
    click(SIZE_X, HEADER_Y);  // folders and the link have no size: they come first, by name
    click(NAME_X, tableRow(5));
    click(SIZE_X, HEADER_Y);
    click(NAME_X, tableRow(0));
    click(KIND_BUTTON_X, KIND_Y);  // the filter's list, then Files
    click(KIND_BUTTON_X - 60, kindEntry(2));
    click(NAME_X, tableRow(2));
    click(LIST_TAB_X, TAB_Y);
    click(NAME_X, tableRow(1));
    EXPECT_EQ(run(top),
              "table \"Files\": sorted by size, ascending\n"
              "table \"Files\": selected big.bin\n"
              "table \"Files\": sorted by size, descending\n"
              "table \"Files\": selected big.bin\n"
              "drop-down list \"Kind\": Files\n"
              "table \"Files\": selected empty.txt\n"
              "tab view \"View\": List\n"
              "table \"Files\": selected note.txt\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
}

// The tree has the focus: Down selects the next folder, Right opens it and then goes to its
// first child, Left goes back to the parent and closes it; a press on a mark opens its node.
TEST_F(FilesTest, TheTreeOpensByKeysAndByItsMarks) {
    for (const std::string& key : {DOWN_KEY, DOWN_KEY, RIGHT_KEY, RIGHT_KEY, LEFT_KEY, LEFT_KEY})
        user.key(key);
    click(29 + 4, treeRow(1) - 9 + 8);  // the mark of docs (row 1), its box at x = 29
    user.key(UP_KEY);                   // docs has no folders: the row above src is still docs
    EXPECT_EQ(run(top), "tree \"Folders\": selected " + path("docs") + "\n" +
                            "tree \"Folders\": selected " + path("src") + "\n" +
                            "tree \"Folders\": expanded " + path("src") + "\n" +
                            "tree \"Folders\": selected " + path("src/sub") + "\n" +
                            "tree \"Folders\": selected " + path("src") + "\n" +
                            "tree \"Folders\": collapsed " + path("src") + "\n" +
                            "tree \"Folders\": expanded " + path("docs") + "\n" +
                            "tree \"Folders\": selected " + path("docs") + "\n");
    EXPECT_EQ(status, 0);
}

// A right press on a row selects it and opens the menu there; Copy path and Copy name put them
// on the clipboard; Show in tree, open only on a folder, chooses it in the tree and the table
// shows what is in it.
TEST_F(FilesTest, TheContextMenuCopiesAndShowsInTree) {
    rightClick(NAME_X, tableRow(2));  // by name: big.bin, docs, empty.txt, link, note.txt, src
    click(NAME_X + 20, menuEntry(tableRow(2), 1));
    headlessAt(user.next(), [&] { EXPECT_EQ(headlessClipboard(), path("empty.txt")); });
    rightClick(NAME_X, tableRow(2));
    click(NAME_X + 20, menuEntry(tableRow(2), 3));  // Show in tree: greyed for a file
    click(NAME_X + 20, menuEntry(tableRow(2), 0));  // Copy name
    headlessAt(user.next(), [&] { EXPECT_EQ(headlessClipboard(), "empty.txt"); });
    rightClick(NAME_X, tableRow(1));
    click(NAME_X + 20, menuEntry(tableRow(1), 3));  // docs: Show in tree
    rightClick(NAME_X, tableRow(0));                // the table shows docs now
    click(NAME_X + 20, menuEntry(tableRow(0), 1));
    headlessAt(user.next(), [&] { EXPECT_EQ(headlessClipboard(), path("docs/a.txt")); });
    EXPECT_EQ(run(top),
              "table \"Files\": selected empty.txt\n"
              "context menu \"Row\": Copy path\n"
              "context menu \"Row\": Copy name\n"
              "table \"Files\": selected docs\n"
              "context menu \"Row\": Show in tree\n"
              "table \"Files\": selected a.txt\n"
              "context menu \"Row\": Copy path\n");
    EXPECT_EQ(status, 0);
}

// Links are entries, never folders of the tree, so a loop of them is harmless; a name that is
// not UTF-8 or holds a control character is written with \xNN; a folder gone before it is read
// is shown empty and said why; nothing on the disk changes.
TEST_F(FilesTest, BadFoldersGiveAClearResult) {
    fs::create_directory_symlink(".", top / "docs" / "loop");
    fs::create_symlink("b", top / "docs" / "a");
    fs::create_symlink("a", top / "docs" / "b");
    write(top / "docs" / "bad\xff\x01name", "?");
    fs::create_directories(top / "gone");
    user.key(DOWN_KEY);   // docs: a, a.txt, b, bad?name, loop
    user.key(RIGHT_KEY);  // it has no folders: it loses its mark and opens on nothing
    click(NAME_X, tableRow(3));
    headlessAt(user.next(), [&] { fs::remove(top / "gone"); });
    click(TREE_X, treeRow(2));  // gone, which is gone
    click(TREE_X, treeRow(3));
    const std::string out = run(top);
    EXPECT_EQ(out, "tree \"Folders\": selected " + path("docs") + "\n" +
                       "tree \"Folders\": expanded " + path("docs") + "\n" +
                       "table \"Files\": selected bad\\xff\\x01name\n" +
                       "tree \"Folders\": selected " + path("gone") + "\n" +
                       "tree \"Folders\": selected " + path("src") + "\n");
    EXPECT_EQ(err, "files: cannot read " + path("gone") + ": No such file or directory\n");
    EXPECT_EQ(status, 0);
}

// What is not a folder that can be read ends the program at once with why.
TEST_F(FilesTest, APathThatIsNoFolderEndsAtOnce) {
    for (const std::string& bad : {path("nothing-here"), path("note.txt")}) {
        SCOPED_TRACE(bad);
        const ProgramRun r = runCapturing([&] { return filesRun(bad, stdout); });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "files: " + bad + " is not a folder\n");
    }
}

// 100,000 entries in one folder: all of them in the table (End reaches the last), sorted
// either way by name.
TEST_F(FilesTest, AHundredThousandEntries) {
    // in memory where the system has a file system there, as 100,000 files on a busy disk
    // take minutes
    fs::path many = top / "many";
    std::string pattern = "/dev/shm/bevel-files-XXXXXX";
    if (fs::is_directory("/dev/shm") && mkdtemp(pattern.data())) many = pattern;
    struct Gone {
        fs::path path;
        ~Gone() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } gone{many};
    fs::create_directories(many);
    char name[16];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(name, sizeof name, "f%06d", i);
        std::ofstream(many / name).put('x');
    }
    click(NAME_X, HEADER_Y);  // sorted by name already: the other way now
    click(NAME_X, tableRow(0));
    click(NAME_X, HEADER_Y);
    click(NAME_X, tableRow(1));
    user.key(END_KEY);  // the last of them all
    EXPECT_EQ(run(many),
              "table \"Files\": sorted by name, descending\n"
              "table \"Files\": selected f099999\n"
              "table \"Files\": sorted by name, ascending\n"
              "table \"Files\": selected f000001\n"
              "table \"Files\": selected f099999\n");
    EXPECT_EQ(status, 0);
}
