// todo from start to end on the headless display, one case a row: the file the program finds
// (or none), what a scripted user does, and then the file's exact bytes, the exit status and
// the window's title. With a picture's file it saves the screen before the first case closes,
// or (--check) compares that screen with it. Exits 0 when every check holds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include <bevel/bevel.h>
#include <bevel/draw/headless.h>

#include "todo.h"

using namespace bevel;
namespace fs = std::filesystem;

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "todo_test: FAILED: %s\n", what.c_str());
        ++failures;
    }
}

// The layout of todo.cpp: the field, the buttons, the list's rows of 16 pixels from y 45, and
// the close question's Discard, the middle of three buttons 80 wide from (72, 132).
constexpr int32_t FIELD_X = 100, FIELD_Y = 20, ADD_X = 284, REMOVE_X = 356, BUTTON_Y = 21;
constexpr int32_t DISCARD_X = 200, DISCARD_Y = 145;
int32_t rowY(int32_t row) { return 45 + 16 * (row - 1) + 8; }

// The user's actions, one every tenth of a second of virtual time.
double at = 0.0;
void click(int32_t x, int32_t y) {
    headlessAtMouse(at += 0.1, x, y, MOUSE_LEFT);
    headlessAtMouse(at += 0.1, x, y, 0);
}
void type(const std::string& keys) {
    for (char k : keys) headlessAtKey(at += 0.1, std::string(1, k));
}
void key(unsigned char k) { headlessAtKey(at += 0.1, std::string(1, static_cast<char>(k))); }
void close() { headlessAtKey(at += 0.1, keyExtendedBytes(KEY_CLOSE_WINDOW)); }

// What the window shows just before the user's last close: its title, and for the first case
// the picture to save or compare.
std::string title;
std::function<void()> picture;
void look() {
    headlessAt(at += 0.1, [] {
        title = headlessTitle();
        if (picture) picture();
    });
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const NONE = nullptr;  // no file before the program starts

struct Case {
    const char* name;
    const char* before;  // the file's bytes, or NONE
    std::function<void()> user;
    std::string after;  // the file's bytes once the program has ended
    const char* title;  // the window's title at the end
};

const Case CASES[] = {
    {"line ends, tabs and the missing final line end stay", "milk\r\n\tbread\r\neggs",
     [] {
         click(FIELD_X, FIELD_Y);
         type("tea");
         key(KEY_ENTER);  // no selection: at the end
         click(60, rowY(1));
         click(FIELD_X, FIELD_Y);
         type("jam");
         click(ADD_X, BUTTON_Y);  // after the selected milk
         key(KEY_CTRL_S);
         look();
         close();  // saved: it ends without asking
     },
     "milk\r\njam\r\n\tbread\r\neggs\r\ntea", "list.txt - todo"},
    {"a list emptied by the user saves an empty file", "only\n",
     [] {
         click(60, rowY(1));
         click(REMOVE_X, BUTTON_Y);
         click(REMOVE_X, BUTTON_Y);  // nothing selected any more: nothing happens
         key(KEY_CTRL_S);
         look();
         close();
     },
     "", "list.txt - todo"},
    {"a new file ends its last line, saved from the close question", NONE,
     [] {
         type("milk");
         key(KEY_ENTER);
         look();
         close();
         key(KEY_ENTER);  // Save, the default
     },
     "milk\n", "*list.txt - todo"},
    {"Cancel goes on, Discard leaves the file as it was", "a\n",
     [] {
         click(60, rowY(1));
         click(REMOVE_X, BUTTON_Y);
         close();
         key(KEY_ESC);  // Cancel
         click(FIELD_X, FIELD_Y);
         type("b");
         key(KEY_ENTER);
         look();
         close();
         click(DISCARD_X, DISCARD_Y);
     },
     "a\n", "*list.txt - todo"},
};

int run(const std::string& file) {
    std::string program = "todo", name = file;
    char* argv[] = {program.data(), name.data(), nullptr};
    return todoRun(2, argv);
}

}  // namespace

// todo_test [picture.png | --check picture.png]
int main(int argc, char** argv) {
    // a folder of this run's own: several runs of the test may go at once
    const fs::path folder =
        fs::temp_directory_path() / ("bevel-todo-test-" + std::to_string(std::random_device{}()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path home = fs::current_path();
    fs::current_path(folder);  // so that the title names the file as given: list.txt
    picture = [&] {
        if (argc == 2) check(headlessSavePng(argv[1]), std::string("cannot write ") + argv[1]);
        if (argc == 3 && std::string(argv[1]) == "--check") {
            const std::string difference = headlessComparePng(argv[2]);
            check(difference.empty(), difference);
        }
    };
    for (const Case& c : CASES) {
        fs::remove("list.txt");
        if (c.before) std::ofstream("list.txt", std::ios::binary) << c.before;
        headlessUse();
        headlessSetStallLimit(5);  // a case that forgets to end fails soon
        at = 0.0;
        title.clear();
        c.user();
        const int status = run("list.txt");
        picture = nullptr;
        const std::string name = c.name;
        check(status == 0, name + ": exit status " + std::to_string(status));
        check(fs::exists("list.txt") && bytesOf("list.txt") == c.after,
              name + ": the file holds \"" + bytesOf("list.txt") + "\"");
        check(title == c.title, name + ": the window is called \"" + title + "\"");
        check(!headlessPendingInput(), name + ": scripted input left over");
    }

    // no file name, or one that cannot be read: a reason and no loop
    headlessUse();
    char program[] = "todo";
    char* none[] = {program, nullptr};
    check(todoRun(1, none) == 2, "without a file name");
    fs::create_directory("folder");
    check(run("folder") == 1, "a folder for a file");

    fs::current_path(home);
    fs::remove_all(folder);
    if (failures == 0) std::printf("todo_test: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
