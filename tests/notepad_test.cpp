// notepad end to end on the headless display: a user scripted along the virtual clock opens a
// file, edits, selects, copies, pastes and saves; the file's bytes are then compared exactly,
// and the file is opened again to see what a second run reads from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/widgets/menu_bar.h>
#include "notepad.h"

#include "kit/drawn_text.h"
#include "kit/random_edits.h"
#include "kit/user.h"

#ifdef _WIN32
#include "win32_text.h"
#endif

using namespace bevel;

namespace {

// The window's layout as the program makes it: text cells from (3, 23), 8 x 16 each.
int32_t cellX(int32_t column) { return 3 + 8 * (column - 1) + 2; }
int32_t cellY(int32_t line) { return MENU_BAR_HEIGHT + 3 + 16 * (line - 1) + 4; }

const std::string CTRL_A = keyByte(KEY_CTRL_A), CTRL_C = keyByte(KEY_CTRL_C),
                  CTRL_S = keyByte(KEY_CTRL_S), CTRL_V = keyByte(KEY_CTRL_V),
                  CTRL_X = keyByte(KEY_CTRL_X), CTRL_Z = keyByte(KEY_CTRL_Z);

std::string readBack(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

class NotepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        headlessSetStallLimit(2);  // a script that forgets to end fails soon
        // what it keeps between runs (unsaved text) stays in the test's directory
        setEnvironment("XDG_STATE_HOME", (directory.path() / "state").string());
    }
    ProgramRun run(const std::string& file) {
        std::string name = file;
        char program[] = "notepad";
        char* argv[] = {program, name.data(), nullptr};
        return runCapturing([&] { return notepadRun(2, argv); });
    }
    // keys with the modifiers held while each is typed
    void keyWith(int32_t modifiers, const std::string& key) {
        const double at = user.next();
        headlessAtModifiers(at, modifiers);
        headlessAtKey(at, key);
        headlessAtModifiers(at, 0);
    }
    ScratchDirectory directory;
    ScriptedUser user{0.05};
};

TEST_F(NotepadTest, OpenEditSelectCopyPasteSaveAndOpenAgain) {
    // UTF-8 with CR LF line ends, and a tab that must stay a tab
    write("doc.txt", "first line\r\nsecond\tline\r\ncaf\xC3\xA9");
    user.press(cellX(1), cellY(1));
    keyWith(MODIFIER_SHIFT, END_KEY);  // "first line" selected
    user.key(CTRL_C);
    keyWith(MODIFIER_CTRL, END_KEY);  // the end of the text
    user.key(CTRL_V);
    user.key(" ");
    user.key("\xC3\xA9");  // e acute in UTF-8, as the window delivers it in the UTF-8 mode
    user.key("!");
    user.key(CTRL_S);
    user.close();  // saved: it ends without asking
    ProgramRun first = run("doc.txt");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(readBack("doc.txt"),
              "first line\r\nsecond\tline\r\ncaf\xC3\xA9"
              "first line \xC3\xA9!");
    EXPECT_EQ(headlessClipboard(), "first line");

    // a second run reads back exactly that: all of it copied shows the lines as they were
    headlessUse();
    headlessSetStallLimit(2);
    ScriptedUser again{0.05};
    again.key(CTRL_A);
    again.key(CTRL_C);
    again.close();
    ProgramRun second = run("doc.txt");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(headlessClipboard(),
              "first line\nsecond\tline\ncaf\xC3\xA9"
              "first line \xC3\xA9!");
}

// The window is called after the file, starred from the first change until the save.
TEST_F(NotepadTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    std::filesystem::create_directory("letters");
    write("letters/doc.txt", "text");
    std::vector<std::string> titles;
    const auto note = [&] { titles.push_back(headlessTitle()); };
    headlessAt(user.next(), note);
    user.keys("a");
    headlessAt(user.next(), note);
    user.key(CTRL_S);
    headlessAt(user.next(), note);
    user.close();
    EXPECT_EQ(run("letters/doc.txt").status, 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"doc.txt - notepad", "*doc.txt - notepad",
                                                "doc.txt - notepad"}));
}

// A line of one letter and half a million combining acutes on it.
std::string aMegabyteOfMarks() {
    std::string line(1, 'a');
    for (int i = 0; i < 512 * 1024; ++i) line.append("\xCC\x81");
    line.push_back('\n');
    return line;
}

TEST_F(NotepadTest, EveryFileComesBackByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain ASCII, LF, a trailing line end", "one\ntwo\n"},
        {"CR LF", "one\r\ntwo"},
        {"Windows-1252 bytes, not UTF-8", "caf\xE9 \x80\n"},
        {"UTF-8 beyond Windows-1252", "arrow \xE2\x86\x92 and \xC3\xA9\n"},
        {"malformed UTF-8", "a\xC3(b\n"},
        {"tabs and a lone CR", "a\tb\rc\n\t\n"},
        {"empty", ""},
        {"Russian, Greek and Chinese",
         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
         "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 "
         "\xE6\x9D\xB1\xE4\xBA\xAC ok\r\n"},
        {"overlong, surrogate, cut short among good UTF-8",
         "\xD0\x96\xD0\x96\xD0\x96 \xC0\xAF \xED\xA0\x80 \xE6\x9D"},
        {"beyond the plane, and NUL", std::string("\xF0\x9F\x98\x80 a\0b\n", 9)},
        {"Windows-1252 with its undefined bytes", "\x81\x8D\x8F\x90\x9D \xE9\n"},
        {"a megabyte of combining marks", aMegabyteOfMarks()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("same.txt", c.bytes);
        headlessUse();
        headlessSetStallLimit(2);
        ScriptedUser u{0.05};
        u.key(keyByte('x'));  // an edit, undone: the text is as it was
        u.key(CTRL_Z);
        u.key(CTRL_S);
        u.close();
        ProgramRun r = run("same.txt");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(readBack("same.txt"), c.bytes);
    }
}

// Typing in a file of either encoding: a UTF-8 file takes every script, a Windows-1252 file
// stays Windows-1252 until it gets a character it has no byte for, and then is saved in UTF-8
// only when the user says so.
TEST_F(NotepadTest, TypedCharactersGoInAndTheFileKeepsItsEncoding) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::string> keys;  // typed at the start of the text, then Ctrl+S
        std::string after;
    };
    const std::string ENTER = ENTER_KEY;
    const Case cases[] = {
        {"Cyrillic, Greek and CJK into UTF-8",
         "\xD0\x9F\xD1\x80\xD0\xB8\n",
         {"\xCE\xA9", "\xCE\xBC", "\xE6\x9D\xB1", "\xE4\xBA\xAC", "x"},
         "\xCE\xA9\xCE\xBC\xE6\x9D\xB1\xE4\xBA\xACx\xD0\x9F\xD1\x80\xD0\xB8\n"},
        {"a letter Windows-1252 has stays a byte",
         "caf\xE9\n",
         {"\xC3\xBC"},
         "\xFC"
         "caf\xE9\n"},
        {"one it lacks: saved in UTF-8 once asked",
         "caf\xE9\n",
         {"\xE6\x9D\xB1", CTRL_S, ENTER},
         "\xE6\x9D\xB1"
         "caf\xC3\xA9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("typed.txt", c.before);
        headlessUse();
        headlessSetStallLimit(2);
        ScriptedUser u{0.05};
        for (const std::string& key : c.keys) u.key(key);
        u.key(CTRL_S);
        u.close();
        ProgramRun r = run("typed.txt");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(readBack("typed.txt"), c.after);
    }
}

// Ctrl++ makes the text larger: at 32 pixels a press lands in cells 16 pixels wide.
TEST_F(NotepadTest, LargerFontMakesTheCellsLarger) {
    write("zoom.txt", "abcdef");
    for (int i = 0; i < 8; ++i) keyWith(MODIFIER_CTRL, "+");  // 16 to 32 pixels, and no further
    user.press(3 + 16 * 2 + 2, MENU_BAR_HEIGHT + 3 + 4);      // in the third cell
    user.key("X");
    keyWith(MODIFIER_CTRL, "-");
    user.key(CTRL_S);
    user.close();
    ProgramRun r = run("zoom.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readBack("zoom.txt"), "abXcdef");  // not "abcdXef" as at 8 pixels a cell
}

// Undo, and a cut or a copy pasted inside the program, give back the very bytes: line ends
// of another kind inside a line, tabs, control bytes, DEL and the bytes Windows-1252 leaves
// undefined, in a file of bytes and in one of UTF-8.
TEST_F(NotepadTest, UndoAndPastesInsideTheProgramKeepEveryByte) {
    std::string controls;
    for (int c = 0; c < 32; ++c) controls += static_cast<char>(c);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"CR LF with a bare LF", "a\r\nb\nc"},
        {"CR LF, every control byte, DEL, the undefined bytes",
         "tab\there\r\n" + controls + "\x7F\x81\x8D\x8F\x90\x9D\r\nend\r\n"},
        {"UTF-8 with LF, a tab and a CR inside a line", "caf\xC3\xA9\tx\ry\nz\n"},
        {"LF with a CR LF inside", "one\nt\r\nwo"},
    };
    const struct {
        const char* name;
        std::vector<std::string> keys;
        bool twice;  // the text ends up twice over
    } scripts[] = {
        {"select all, type, undo", {CTRL_A, keyByte('x'), CTRL_Z}, false},
        {"cut all, undo", {CTRL_A, CTRL_X, CTRL_Z}, false},
        {"cut all, paste", {CTRL_A, CTRL_X, CTRL_V}, false},
        {"copy all, paste over all", {CTRL_A, CTRL_C, CTRL_A, CTRL_V}, false},
        {"copy all, paste at the end", {CTRL_A, CTRL_C, RIGHT_KEY, CTRL_V}, true},
    };
    for (const auto& file : files) {
        for (const auto& script : scripts) {
            SCOPED_TRACE(std::string(file.name) + ": " + script.name);
            write("exact.txt", file.bytes);
            headlessUse();
            headlessSetStallLimit(2);
            ScriptedUser u{0.05};
            for (const std::string& k : script.keys) u.key(k);
            u.key(CTRL_S);
            u.close();
            ProgramRun r = run("exact.txt");
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(readBack("exact.txt"), script.twice ? file.bytes + file.bytes : file.bytes);
        }
    }
}

// The same over random files (every byte value, every mix of line ends) and random scripts of
// edits played in the window, every step then undone and the text saved: the file is as it
// was. And all of it cut and pasted back, saved: the same again.
TEST_F(NotepadTest, RandomEditsUndoneLeaveTheFileAsItWas) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const std::string bytes = randomFileBytes(random, 6, 16);
        const std::vector<EditStep> script =
            randomEditScript(random, 40, 4, 30, true);  // UTF-8 keys
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + describe(script));
        for (bool cutAndPaste : {false, true}) {
            write("random.txt", bytes);
            headlessUse();
            headlessSetStallLimit(2);
            ScriptedUser u{0.05};
            if (!cutAndPaste) {
                for (const EditStep& step : script) {
                    const double at = u.next();
                    if (step.foreign)
                        headlessAt(at, [&step] { headlessSetClipboard(step.foreignText); });
                    headlessAtModifiers(at, step.modifiers);
                    if (step.key.empty()) {
                        headlessAtMouse(at, cellX(1 + step.cell), cellY(1 + step.row), MOUSE_LEFT);
                        headlessAtMouse(u.next(), cellX(1 + step.cell), cellY(1 + step.row), 0);
                    } else {
                        headlessAtKey(at, step.key);
                    }
                    headlessAtModifiers(at, 0);
                }
                for (size_t i = 0; i <= script.size(); ++i) u.key(CTRL_Z);
            } else {
                u.key(CTRL_A);
                u.key(CTRL_X);
                u.key(CTRL_V);
            }
            u.key(CTRL_S);
            u.close();
            ProgramRun r = run("random.txt");
            ASSERT_EQ(r.status, 0);
            ASSERT_EQ(readBack("random.txt"), bytes) << (cutAndPaste ? "cut and pasted" : "undone");
            ASSERT_FALSE(headlessPendingInput()) << "every step was played";
        }
    }
}

TEST_F(NotepadTest, ANewFileIsMadeAtTheFirstSave) {
    user.keys("new");
    user.press(792, 28);  // the scroll bar's up arrow: the keys still go to the text
    user.keys(" text");
    user.key(ENTER_KEY);
    user.key(CTRL_S);
    user.close();
    ProgramRun r = run("fresh.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readBack("fresh.txt"), "new text\n");
}

// Unsaved changes at the close button or Quit: the question, and each answer to it. Esc is
// Cancel, Enter the default, Save; Tab moves to the next button, Enter takes the focused one.
TEST_F(NotepadTest, UnsavedChangesAreAskedAboutFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> answer;  // the keys that answer the first question
        std::string file;                 // the file at the end
    };
    const Case cases[] = {
        {"Save", {ENTER_KEY}, "old!"},
        {"Discard", {TAB_KEY, TAB_KEY, ENTER_KEY}, "old"},
        {"Cancel: it goes on, and the next close after a save asks nothing", {ESC_KEY}, "old!?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("ask.txt", "old");
        headlessUse();
        headlessSetStallLimit(2);
        ScriptedUser u{0.05};
        u.key(END_KEY);
        u.key(keyByte('!'));
        u.close();
        for (const std::string& k : c.answer) u.key(k);
        if (c.answer[0] == ESC_KEY) {
            u.key(keyByte('?'));
            u.key(CTRL_S);
            u.close();
        }
        ProgramRun r = run("ask.txt");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readBack("ask.txt"), c.file);
        EXPECT_FALSE(headlessPendingInput()) << "every scripted key was read";
    }

    // the same question from File > Quit
    write("ask.txt", "old");
    headlessUse();
    headlessSetStallLimit(2);
    ScriptedUser u{0.05};
    u.key(keyByte('x'));
    u.press(20, 10);   // File
    u.press(20, 50);   // Quit, the second entry
    u.key(ENTER_KEY);  // Save
    ProgramRun r = run("ask.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readBack("ask.txt"), "xold");
}

TEST_F(NotepadTest, AFailedSaveSaysWhyAndLosesNothing) {
    user.keys("kept");
    user.key(CTRL_S);  // into a folder that does not exist
    // the box in the middle of the screen, as wide as its widest line of n bytes needs
    // (8n + 32) and 116 high for two lines and a row of buttons; its text 16 pixels in, below
    // the title bar
#ifdef _WIN32
    const std::string second = win32ErrorText(3);  // ERROR_PATH_NOT_FOUND, in the system's words
#else
    const std::string second = "No such file or directory";
#endif
    const std::string first = "Cannot save nowhere/file.txt:";
    const int32_t widest = static_cast<int32_t>(std::max(first.size(), second.size()));
    const int32_t left = (800 - (8 * widest + 32)) / 2 + 16;
    const int32_t top = (600 - 116) / 2 + 16 + 18;
    std::string shown = "not looked at";
    headlessAt(user.next(), [&] {
        shown = drawnAt(left, top, first);
        if (shown.empty()) shown = drawnAt(left, top + 16, second);
    });
    user.key(ENTER_KEY);  // OK
    user.keys("!");       // the text is still there to edit
    user.key(CTRL_A);
    user.key(CTRL_C);
    user.close();
    user.key(TAB_KEY);  // asked: Discard
    user.key(TAB_KEY);
    user.key(ENTER_KEY);
    ProgramRun r = run("nowhere/file.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(shown, "") << "the message box with the reason";
    EXPECT_EQ(headlessClipboard(), "kept!") << "the text as it was, and editable";
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

// A file of several load steps (16 MiB each) opens the window at once with a progress bar,
// which its close button ends; left to load, the whole text comes and saves as it was.
TEST_F(NotepadTest, ALargeFileLoadsWithAProgressBarAndTheCloseButtonWorksMeanwhile) {
    std::string large;
    for (int i = 0; large.size() < (size_t(40) << 20); ++i)
        large += std::to_string(i) + std::string(1000, 'x') + "\r\n";
    write("large.txt", large);
    // the bar: 400 wide in the middle, filled from the left as far as the load is
    std::string bar = "not looked at";
    headlessAt(0.0005, [&] {
        const Colour start = getPixel(202, 305) & 0xFFFFFF, end = getPixel(597, 305) & 0xFFFFFF;
        bar = start != 0xFFFFFF && end == 0xFFFFFF ? "" : "no bar part filled";
    });
    headlessAtKey(0.0009, CLOSE_KEY);  // at the first look, with 8 MiB still to read
    ProgramRun closed = run("large.txt");
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.err, "");
    EXPECT_EQ(bar, "");
    EXPECT_GT(headlessPresentCount(), 0) << "the window was shown";
    EXPECT_EQ(headlessSleepCount(), 1) << "it ended at the first look, before the last step";
    EXPECT_FALSE(headlessPendingInput());

    headlessUse();
    headlessSetStallLimit(2);
    ScriptedUser u{0.05};
    u.key(CTRL_S);
    u.close();
    ProgramRun loaded = run("large.txt");
    EXPECT_EQ(loaded.status, 0);
    EXPECT_TRUE(readBack("large.txt") == large) << "the whole text, saved as it was";
}

TEST_F(NotepadTest, AFileThatCannotBeReadEndsItWithAReason) {
    std::filesystem::create_directory("folder");
    ProgramRun r = run("folder");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "notepad: cannot read folder: Is a directory\n");
    EXPECT_EQ(headlessPresentCount(), 0) << "no window was shown";

    char program[] = "notepad";
    char* none[] = {program, nullptr};
    ProgramRun usage = runCapturing([&] { return notepadRun(1, none); });
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "usage: notepad FILE\n");
}

}  // namespace

// --- A window that resizes ----------------------------------------------------------------------

namespace {

// Whether any pixel of the box (corners included) has the colour.
bool anyPixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour colour) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (getPixel(x, y) == colour) return true;
    return false;
}

// "" when the screen shows notepad laid out for its size: the bars' four arrows at the right
// and bottom edges, their triangles in black, the status line's text in the bottom 20 rows and
// the edit view's white face from the menu bar down to where the bars begin.
std::string laidOutFor(int32_t width, int32_t height) {
    if (screenWidth() != width || screenHeight() != height) {
        return "the screen is " + std::to_string(screenWidth()) + " x " +
               std::to_string(screenHeight());
    }
    constexpr Colour BLACK = 0x00000000, WHITE = 0x00FFFFFF;
    const int32_t barX = width - 15, barY = height - 20 - 15;
    if (!anyPixel(barX, MENU_BAR_HEIGHT, width - 1, MENU_BAR_HEIGHT + 15, BLACK))
        return "no up arrow at the top right";
    if (!anyPixel(barX, barY - 16, width - 1, barY - 1, BLACK))
        return "no down arrow above the bar across";
    if (!anyPixel(0, barY, 15, barY + 14, BLACK)) return "no left arrow at the bottom left";
    if (!anyPixel(barX - 16, barY, barX - 1, barY + 14, BLACK))
        return "no right arrow left of the corner";
    if (!anyPixel(8, height - 18, 8 * 20, height - 3, BLACK)) return "no status line at the bottom";
    if (getPixel(width / 2, height / 2) != WHITE) return "no text area in the middle";
    if (getPixel(barX - 16, barY - 20) != WHITE) return "no text area near the bars";
    return "";
}

}  // namespace

// The window made larger, smaller than its minimum, in a storm of a hundred sizes within a
// second, full screen with F11 and back: after each, the view and its bars fill the window
// and the status line is at its bottom; the text is still all there.
TEST_F(NotepadTest, FollowsEveryResizeAndFullScreen) {
    std::string text;
    for (int i = 1; i <= 80; ++i) text += "line " + std::to_string(i) + "\n";
    write("doc.txt", text);
    struct Step {
        std::function<void(double)> act;
        int32_t width, height;
    };
    const std::string F11 = keyExtendedBytes(SCAN_F11);
    const Step steps[] = {
        {[](double at) { headlessAtResize(at, 1000, 700); }, 1000, 700},
        {[](double at) { headlessAtResize(at, 300, 200); }, 640, 480},  // the minimum
        {[](double at) {
             for (int i = 0; i < 100; ++i)
                 headlessAtResize(at + 0.01 * i, 640 + 7 * i, 480 + 3 * i);
         },
         640 + 7 * 99, 480 + 3 * 99},
        {[&](double at) { headlessAtKey(at, F11); }, 1920, 1080},
        {[&](double at) { headlessAtKey(at, F11); }, 640 + 7 * 99, 480 + 3 * 99},
    };
    headlessAt(0.05, [] {
        int32_t minWidth, minHeight;
        bool full;
        EXPECT_TRUE(headlessWindow(&minWidth, &minHeight, &full));
        EXPECT_EQ(minWidth, 640);
        EXPECT_EQ(minHeight, 480);
    });
    double at = 0.1;
    for (const Step& step : steps) {
        step.act(at);
        at += 1.2;
        headlessAt(at, [&step] {
            SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
            EXPECT_EQ(laidOutFor(step.width, step.height), "");
        });
        at += 0.1;
    }
    headlessAtKey(at, keyByte(KEY_CTRL_A));
    headlessAtKey(at + 0.1, keyByte(KEY_CTRL_C));
    headlessAtKey(at + 0.2, CLOSE_KEY);
    ProgramRun r = run("doc.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(headlessClipboard(), text);
}

// Edit > Find, Replace and Go to line through their keys: Ctrl+F and F3 select the matches in
// turn, Shift+F3 goes back, Replace takes the selected match, Replace all is one edit that one
// Ctrl+Z takes back whole, Ctrl+G puts the cursor at a line's start; what is typed lands where
// each put the cursor, as the saved file shows.
TEST_F(NotepadTest, FindReplaceAndGoToLine) {
    write("doc.txt", "a cat\nthe Cat sat\nno dog\ncat food\n");
    const std::string CTRL_F = keyByte(6), CTRL_G = keyByte(7), CTRL_H = keyByte(8);
    const std::string F3 = keyExtendedBytes(static_cast<ScanCode>(SCAN_F1 + 2));
    keyWith(MODIFIER_CTRL, CTRL_F);
    user.keys("cat");
    user.key(ENTER_KEY);          // the first: line 1's
    user.key(F3);                 // line 2's "Cat": either case, Match case being off
    user.key(F3);                 // line 4's
    keyWith(MODIFIER_SHIFT, F3);  // back to line 2's
    user.key("1");  // the bar has the keys: into the find field ("cat1"), found nowhere
    user.key(BACKSPACE_KEY);
    user.key(ESC_KEY);  // the bar goes, the keys go to the text, the selection still line 2's
    user.key("X");      // "the X sat"

    keyWith(MODIFIER_CTRL, CTRL_H);  // find "cat" (the field kept it), replace with "owl"
    user.press(140, MENU_BAR_HEIGHT + 4 + 26 + 4 + 13);  // the replacement field
    user.keys("owl");
    user.press(740, MENU_BAR_HEIGHT + 4 + 26 + 4 + 13);  // Replace all: "a owl", "owl food"
    keyWith(MODIFIER_CTRL, keyByte(KEY_CTRL_Z));         // all of it back at once
    user.press(740, MENU_BAR_HEIGHT + 4 + 26 + 4 + 13);  // and again
    user.key(ESC_KEY);

    keyWith(MODIFIER_CTRL, CTRL_G);
    user.keys("3");
    user.key(ENTER_KEY);
    user.key(">");  // at line 3's start
    keyWith(MODIFIER_CTRL, CTRL_G);
    user.keys("-");  // no number: nothing happens, the bar stays
    user.key(ENTER_KEY);
    user.key(BACKSPACE_KEY);
    user.keys("99");  // past the end: the last line
    user.key(ENTER_KEY);
    user.key("<");
    user.key(CTRL_S);
    user.close();
    ProgramRun r = run("doc.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBack("doc.txt"), "a owl\nthe X sat\n>no dog\nowl food\n<");
}

// File > Open, Save As and New through the file chooser: a changed text is asked about first
// (saved here), the chooser names the next file, Save As writes the text under a new name and
// leaves the old file as it was, and a new text's first save asks for a name.
TEST_F(NotepadTest, OpenSaveAsAndNewGoThroughTheFileChooser) {
    write("a.txt", "first\n");
    write("b.txt", "second\n");
    const std::string CTRL_N = keyByte(14), CTRL_O = keyByte(15);
    user.key("1");                   // a.txt changed
    keyWith(MODIFIER_CTRL, CTRL_O);  // asked first: Save, the default
    user.key(ENTER_KEY);
    user.keys("b.txt");  // the chooser in a.txt's folder
    user.key(ENTER_KEY);
    user.key("2");
    keyWith(MODIFIER_CTRL | MODIFIER_SHIFT, CTRL_S);  // Save As, "b.txt" in the name field
    keyWith(MODIFIER_CTRL, CTRL_A);
    user.keys("c.txt");
    user.key(ENTER_KEY);
    keyWith(MODIFIER_CTRL, CTRL_N);  // saved: no question
    user.keys("new");
    user.key(CTRL_S);  // no name yet: the chooser, "untitled.txt" offered
    user.key(ENTER_KEY);
    user.keys("!");
    user.close();  // asked: Discard
    user.key(TAB_KEY);
    user.key(TAB_KEY);
    user.key(ENTER_KEY);
    ProgramRun r = run("a.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBack("a.txt"), "1first\n");
    EXPECT_EQ(readBack("b.txt"), "second\n");  // as it was: its text went to c.txt
    EXPECT_EQ(readBack("c.txt"), "2second\n");
    EXPECT_EQ(readBack("untitled.txt"), "new");
}
