// The file chooser: what a folder lists and in which order, what typing, Tab, a click, a double
// click, Enter and Esc choose, the question before a file is replaced, and the bad folders and
// names it reports without failing; the screen under it put back, the program's gadgets left
// alone, nothing written.
#include <bevel/widgets/file_dialog.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_field.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> FILTERS = {"Text files (*.txt)", "All files (*)"};

void writeFile(const fs::path& path, size_t bytes) {
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// Every file's bytes of the folder, by name: what the dialog must leave as it was.
std::vector<std::pair<std::string, std::string>> contents(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink()) {
            all.emplace_back(entry.path().string(), entry.is_directory() ? "/" : "link");
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        all.emplace_back(entry.path().string(),
                         std::string(std::istreambuf_iterator<char>(file), {}));
    }
    std::sort(all.begin(), all.end());
    return all;
}

class FileDialogTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        guiSetDesktopMode(root, 1);
        fs::create_directory("docs");
        fs::create_directory("attic");
        writeFile("notes.txt", 300);
        writeFile("Readme.TXT", 5000);
        writeFile("zeta.txt", 10);
        writeFile("image.png", 20);
        writeFile("b\xFF.txt", 1);  // not UTF-8
        writeFile("docs/inside.txt", 2);
        fs::create_symlink("nowhere", "gone.txt");  // names a file that is not there
        here = fs::current_path().string();
        under = checkBoxCreate(root, 380, 290, "Under", 0);  // beneath the panel
        ASSERT_NE(under, nullptr);
        gadgetActivate(under);
        before = boxPixels(0, 0, 800, 600);
        files = contents(here);
    }
    void TearDown() override {
        fileDialogClose(dialog);
        guiSetDesktopMode(root, 0);
        WidgetTest::TearDown();
    }
    void open(int32_t mode, const std::string& name = "") {
        dialog = fileDialogOpen(root, mode, mode == FILE_DIALOG_SAVE ? "Save As" : "Open", here,
                                name, FILTERS);
        ASSERT_NE(dialog, nullptr);
    }
    // The dialog's part of the kind, the n-th of it (from 0) in the order they were made.
    Gadget* part(const GadgetKind* kind, int n = 0) {
        for (Gadget* g = dialog->context->firstGadget; g; g = g->next) {
            if (g->kind == kind && n-- == 0) return g;
        }
        return nullptr;
    }
    Gadget* table() { return part(&TABLE_VIEW_KIND); }
    Gadget* field() { return part(&TEXT_FIELD_KIND); }
    // One pass of the dialog with a key (or none) and the pointer at (x, y).
    int32_t step(const std::string& key, int32_t x = 799, int32_t y = 599, int32_t buttons = 0) {
        if (!key.empty()) headlessPushKey(key);
        headlessSetMouse(x, y, buttons);
        return fileDialogPoll(dialog, -1);
    }
    int32_t type(const std::string& text) {
        int32_t answer = FILE_DIALOG_WAITING;
        for (char c : text) answer = step(std::string(1, c));
        return answer;
    }
    int32_t clickAt(int32_t x, int32_t y) {
        step("", x, y, MOUSE_LEFT);
        return step("", x, y, 0);
    }
    // The middle of table row r (from the top row), of the push button captioned so.
    int32_t rowY(int32_t r) {
        return table()->y + 1 + theme.fontHeight + 6 + r * (theme.fontHeight + 2) + 4;
    }
    Gadget* button(const std::string& caption) {
        for (Gadget* g = dialog->context->firstGadget; g; g = g->next) {
            if (g->kind == &PUSH_BUTTON_KIND && g->caption == caption) return g;
        }
        return nullptr;
    }
    int32_t press(const std::string& caption) {
        Gadget* b = button(caption);
        EXPECT_NE(b, nullptr) << caption;
        return b ? clickAt(b->x + b->width / 2, b->y + b->height / 2) : FILE_DIALOG_WAITING;
    }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < fileDialogEntryCount(dialog); ++i)
            names.push_back(fileDialogEntryName(dialog, i));
        return names;
    }
    ScratchDirectory scratch;
    std::string here;
    FileDialog* dialog = nullptr;
    Gadget* under = nullptr;
    std::vector<Colour> before;
    std::vector<std::pair<std::string, std::string>> files;
};

TEST(FileFilter, MatchesThePatternsInTheCaptionsLastParentheses) {
    struct Case {
        const char* filter;
        const char* name;
        bool matches;
    } cases[] = {
        {"Text files (*.txt)", "notes.txt", true},
        {"Text files (*.txt)", "NOTES.TXT", true},  // either case
        {"Text files (*.txt)", "notes.txt~", false},
        {"Text files (*.txt)", ".txt", true},
        {"Images (*.png;*.jpg)", "a.jpg", true},
        {"Images (*.png *.jpg)", "a.png", true},
        {"Images (*.png;*.jpg)", "a.gif", false},
        {"Logs (log?.txt)", "log1.txt", true},
        {"Logs (log?.txt)", "log12.txt", false},
        {"Mostly (a*b*c)", "aXXbYYc", true},
        {"Mostly (a*b*c)", "aXXbYY", false},
        {"Everything", "anything", true},  // no parentheses
        {"Empty ()", "anything", true},
        {"All files (*)", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.name);
        EXPECT_EQ(fileFilterMatches(c.filter, c.name), c.matches);
    }
}

TEST_F(FileDialogTest, ListsFoldersFirstThenTheFilesTheFilterPassesSortedByTheHeader) {
    open(FILE_DIALOG_OPEN);
    EXPECT_EQ(fileDialogFolder(dialog), here);
    EXPECT_EQ(listed(), (std::vector<std::string>{"attic/", "docs/", "b\xFF.txt", "gone.txt",
                                                  "notes.txt", "Readme.TXT", "zeta.txt"}));
    // the stray byte and the link to nothing are shown and said, not fatal
    EXPECT_NE(fileDialogStatus(dialog).find("1 name(s) not valid UTF-8"), std::string::npos)
        << fileDialogStatus(dialog);
    EXPECT_NE(fileDialogStatus(dialog).find("1 entry(s) could not be examined"), std::string::npos)
        << fileDialogStatus(dialog);

    // the second filter from the drop-down shows every file; Esc there closes the list alone
    Gadget* filters = part(&DROP_DOWN_KIND);
    ASSERT_NE(filters, nullptr);
    clickAt(filters->x + filters->width - 8, filters->y + 5);
    ASSERT_TRUE(dropDownIsOpen(filters));
    EXPECT_EQ(step(ESC_KEY), FILE_DIALOG_WAITING);
    EXPECT_FALSE(dropDownIsOpen(filters));
    clickAt(filters->x + filters->width - 8, filters->y + 5);
    const int32_t second = filters->params[DROP_DOWN_LIST_Y] + 1 + (theme.fontHeight + 2) + 4;
    EXPECT_EQ(clickAt(filters->x + 20, second), FILE_DIALOG_WAITING);
    EXPECT_EQ(dropDownGetText(filters), "All files (*)");
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"attic/", "docs/", "b\xFF.txt", "gone.txt", "image.png",
                                        "notes.txt", "Readme.TXT", "zeta.txt"}));

    // the Size header: smallest first, the folders still first; again: the other way
    Gadget* t = table();
    const int32_t sizeX = t->x + 1 + tableViewGetColumnWidth(t, 0) + 20;
    clickAt(sizeX, t->y + 5);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"attic/", "docs/", "gone.txt", "b\xFF.txt", "zeta.txt",
                                        "image.png", "notes.txt", "Readme.TXT"}));
    clickAt(sizeX, t->y + 5);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"docs/", "attic/", "Readme.TXT", "notes.txt", "image.png",
                                        "zeta.txt", "b\xFF.txt", "gone.txt"}));
}

// Open, by what the user types: a folder is entered, a file chosen, anything else said.
TEST_F(FileDialogTest, OpenChoosesAnExistingFileAndEntersAFolder) {
    struct Case {
        const char* typed;
        int32_t answer;
        const char* path;    // the choice, from the folder shown, when chosen
        const char* folder;  // the folder shown afterwards, relative
        const char* status;  // a part of the status line, when not chosen
    } cases[] = {
        {"notes.txt", FILE_DIALOG_CHOSEN, "notes.txt", "", ""},
        {"image.png", FILE_DIALOG_CHOSEN, "image.png", "", ""},  // the filter only lists
        {"docs/inside.txt", FILE_DIALOG_CHOSEN, "docs/inside.txt", "", ""},
        {"./docs/../zeta.txt", FILE_DIALOG_CHOSEN, "zeta.txt", "", ""},
        {"docs", FILE_DIALOG_WAITING, "", "docs", ""},
        {"missing.txt", FILE_DIALOG_WAITING, "", "", "missing.txt: no such file"},
        {"gone.txt", FILE_DIALOG_WAITING, "", "", "gone.txt: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(FILE_DIALOG_OPEN);
        type(c.typed);
        EXPECT_EQ(step(ENTER_KEY), c.answer);
        if (c.answer == FILE_DIALOG_CHOSEN) {
            EXPECT_EQ(fileDialogPath(dialog), (fs::path(here) / c.path).string());
        } else {
            EXPECT_EQ(fileDialogPath(dialog), "");
            EXPECT_NE(fileDialogStatus(dialog).find(c.status), std::string::npos)
                << fileDialogStatus(dialog);
        }
        EXPECT_EQ(fileDialogFolder(dialog),
                  *c.folder ? (fs::path(here) / c.folder).string() : here);
        fileDialogClose(dialog);
        dialog = nullptr;
        EXPECT_EQ(boxPixels(0, 0, 800, 600), before);
    }
    EXPECT_EQ(checkBoxGetValue(under), 0);
    EXPECT_EQ(contents(here), files);
}

TEST_F(FileDialogTest, ClicksDoubleClicksUpHomeAndEscMoveThroughTheFolders) {
    setEnvironment("HOME", (fs::path(here) / "attic").string());
    open(FILE_DIALOG_OPEN);
    // a press on docs/ (row 1) and another at once: entered
    clickAt(table()->x + 20, rowY(1));
    EXPECT_EQ(clickAt(table()->x + 20, rowY(1)), FILE_DIALOG_WAITING);
    EXPECT_EQ(fileDialogFolder(dialog), (fs::path(here) / "docs").string());
    EXPECT_EQ(listed(), (std::vector<std::string>{"inside.txt"}));
    press("Up");
    EXPECT_EQ(fileDialogFolder(dialog), here);
    press("Home");
    EXPECT_EQ(fileDialogFolder(dialog), (fs::path(here) / "attic").string());
    press("Up");

    // a press on a file puts its name in the field; Enter on the table chooses it
    clickAt(table()->x + 20, rowY(4));  // notes.txt
    EXPECT_EQ(textFieldGetText(field()), "notes.txt");
    EXPECT_EQ(step(ENTER_KEY), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(fileDialogPath(dialog), (fs::path(here) / "notes.txt").string());
    fileDialogClose(dialog);

    // Esc cancels; so does the close button, which also asks the program to close
    open(FILE_DIALOG_OPEN);
    type("notes.txt");
    EXPECT_EQ(step(ESC_KEY), FILE_DIALOG_CANCELLED);
    EXPECT_EQ(fileDialogPath(dialog), "");
    fileDialogClose(dialog);
    open(FILE_DIALOG_OPEN);
    EXPECT_EQ(step(CLOSE_KEY), FILE_DIALOG_CANCELLED);
    EXPECT_EQ(root->closeRequested, 1);
    EXPECT_EQ(press("Cancel"), FILE_DIALOG_CANCELLED);  // decided: stays so
}

// A name not valid UTF-8 is shown with "?" and, chosen from the table, gives its own bytes.
TEST_F(FileDialogTest, ANameNotValidUtf8IsChosenWithItsOwnBytes) {
    open(FILE_DIALOG_OPEN);
    clickAt(table()->x + 20, rowY(2));
    EXPECT_EQ(textFieldGetText(field()), "b?.txt");
    EXPECT_EQ(step(ENTER_KEY), FILE_DIALOG_CHOSEN);
    EXPECT_EQ(fileDialogPath(dialog), (fs::path(here) / "b\xFF.txt").string());
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndRefusesWhereNothingCanBeSaved) {
    struct Case {
        const char* typed;
        std::vector<std::string> answers;  // keys for the question, if one is asked
        int32_t answer;
        const char* status;
    } cases[] = {
        {"new.txt", {}, FILE_DIALOG_CHOSEN, ""},
        {"docs/new.txt", {}, FILE_DIALOG_CHOSEN, ""},
        {"notes.txt", {ENTER_KEY}, FILE_DIALOG_CHOSEN, ""},  // Replace? Yes
        {"notes.txt", {ESC_KEY}, FILE_DIALOG_WAITING, ""},   // Replace? No
        {"missing/new.txt", {}, FILE_DIALOG_WAITING, "no such folder to save in"},
        {"notes.txt/new.txt", {}, FILE_DIALOG_WAITING, "no such folder to save in"},
        {"new/", {}, FILE_DIALOG_WAITING, "no such folder to save in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answers.empty() ? "" : " answered"));
        open(FILE_DIALOG_SAVE);
        type(c.typed);
        for (const std::string& key : c.answers) headlessAtKey(headlessNow() + 0.1, key);
        EXPECT_EQ(step(ENTER_KEY), c.answer);
        EXPECT_NE(fileDialogStatus(dialog).find(c.status), std::string::npos)
            << fileDialogStatus(dialog);
        if (c.answer == FILE_DIALOG_CHOSEN) {
            EXPECT_EQ(fileDialogPath(dialog), (fs::path(here) / c.typed).string());
        }
        fileDialogClose(dialog);
        dialog = nullptr;
        EXPECT_EQ(boxPixels(0, 0, 800, 600), before);
    }
    // Save As onto a folder enters it, and the chooser wrote nothing anywhere
    open(FILE_DIALOG_SAVE, "docs");
    EXPECT_EQ(step(ENTER_KEY), FILE_DIALOG_WAITING);
    EXPECT_EQ(fileDialogFolder(dialog), (fs::path(here) / "docs").string());
    EXPECT_EQ(contents(here), files);
}

TEST_F(FileDialogTest, TabCompletesTheNameFromTheFolder) {
    writeFile("report1.txt", 1);
    writeFile("report2.txt", 1);
    struct Case {
        const char* typed;
        const char* completed;
        const char* status;
    } cases[] = {
        {"no", "notes.txt", ""},
        {"do", "docs/", ""},
        {"docs/in", "docs/inside.txt", ""},
        {"rep", "report", "2 names begin so: report1.txt, report2.txt"},
        {"im", "im", "no name here begins with im"},  // the filter hides image.png
        {"nothing/x", "nothing/x", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(FILE_DIALOG_OPEN);
        type(c.typed);
        EXPECT_EQ(step(TAB_KEY), FILE_DIALOG_WAITING);
        EXPECT_EQ(textFieldGetText(field()), c.completed);
        EXPECT_EQ(dialog->context->focusGadget, field());  // Tab stayed in the field
        EXPECT_NE(fileDialogStatus(dialog).find(c.status), std::string::npos)
            << fileDialogStatus(dialog);
        fileDialogClose(dialog);
        dialog = nullptr;
    }
}

TEST_F(FileDialogTest, FoldersThatCannotBeReadAndFilesThatVanishAreReported) {
    open(FILE_DIALOG_OPEN);
    EXPECT_FALSE(fileDialogGoTo(dialog, "nowhere"));
    EXPECT_NE(fileDialogStatus(dialog).find("cannot read " + here + "/nowhere"), std::string::npos)
        << fileDialogStatus(dialog);
    EXPECT_FALSE(fileDialogGoTo(dialog, "notes.txt"));
    EXPECT_EQ(fileDialogFolder(dialog), here);
    EXPECT_EQ(fileDialogEntryCount(dialog), 7);
    if (geteuid() != 0) {  // the superuser reads every folder
        fs::create_directory("locked");
        chmod("locked", 0);
        EXPECT_FALSE(fileDialogGoTo(dialog, "locked"));
        EXPECT_NE(fileDialogStatus(dialog).find("ermission denied"), std::string::npos)
            << fileDialogStatus(dialog);
        chmod("locked", 0700);
    }

    // notes.txt deleted after it was listed: choosing it says so, and the dialog stays
    clickAt(table()->x + 20, rowY(4));
    fs::remove("notes.txt");
    EXPECT_EQ(step(ENTER_KEY), FILE_DIALOG_WAITING);
    EXPECT_NE(fileDialogStatus(dialog).find("notes.txt is no longer there"), std::string::npos)
        << fileDialogStatus(dialog);

    // a folder to start in that cannot be read: the working folder, and why
    fileDialogClose(dialog);
    dialog = fileDialogOpen(root, FILE_DIALOG_OPEN, "Open", "nowhere", "", {});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fileDialogFolder(dialog), here);
    EXPECT_NE(fileDialogStatus(dialog).find("cannot read"), std::string::npos);
}

TEST_F(FileDialogTest, AFolderOfAHundredThousandFilesIsListed) {
    // in memory where the system has a place for it: 100,000 files cost seconds on a disk
    std::error_code error;
    const fs::path shm = "/dev/shm";
    const fs::path many = (fs::is_directory(shm, error) ? shm : fs::current_path()) /
                          ("bevel-many-" + std::to_string(getpid()));
    fs::create_directory(many);
    for (int i = 0; i < 100000; ++i) {
        const int fd = ::open((many / ("f" + std::to_string(i) + ".txt")).c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    open(FILE_DIALOG_OPEN);
    const bool read = fileDialogGoTo(dialog, many.string());
    fs::remove_all(many, error);
    ASSERT_TRUE(read);
    EXPECT_EQ(fileDialogEntryCount(dialog), 100000);
    EXPECT_EQ(tableViewGetRowCount(table()), 100000);
    EXPECT_EQ(fileDialogEntryName(dialog, 0), "f0.txt");
    EXPECT_EQ(fileDialogEntryName(dialog, 99999), "f99999.txt");
}

// The whole call on the virtual clock, as a program without a loop of its own makes it.
TEST_F(FileDialogTest, TheBlockingCallReturnsThePathOrNothing) {
    ScriptedUser user;
    user.keys("zeta.txt");
    user.key(ENTER_KEY);
    EXPECT_EQ(fileDialog(root, FILE_DIALOG_OPEN, "Open", here, "", FILTERS),
              (fs::path(here) / "zeta.txt").string());
    EXPECT_EQ(boxPixels(0, 0, 800, 600), before);
    headlessAtKey(headlessNow() + 0.1, ESC_KEY);
    EXPECT_EQ(fileDialog(root, FILE_DIALOG_SAVE, "Save As", here, "x.txt", FILTERS), "");
    EXPECT_EQ(checkBoxGetValue(under), 0);
}

}  // namespace

// To a screen reader the open chooser is a dialog named by its title, over the window's
// gadgets, holding the folder's table and the name field; closed, it is gone.
TEST_F(FileDialogTest, AScreenReaderSeesADialogWhileItIsOpen) {
    accessibleStart(root);
    open(FILE_DIALOG_OPEN);
    AccessibleNode tree = accessibleDescribe(root);
    ASSERT_FALSE(tree.children.empty());
    const AccessibleNode& shown = tree.children.back();
    EXPECT_EQ(shown.role, ROLE_DIALOG);
    EXPECT_EQ(shown.name, "Open");
    bool table = false, name = false;
    for (const AccessibleNode& child : shown.children) {
        table = table || child.role == ROLE_TABLE;
        name = name || child.role == ROLE_TEXT;
        EXPECT_FALSE(child.role == ROLE_LABEL && child.name.empty()) << "no empty text";
    }
    EXPECT_TRUE(table) << "the folder's table";
    EXPECT_TRUE(name) << "the name field";
    fileDialogClose(dialog);
    dialog = nullptr;
    tree = accessibleDescribe(root);
    for (const AccessibleNode& child : tree.children) EXPECT_NE(child.role, ROLE_DIALOG);
    accessibleStop();
}
