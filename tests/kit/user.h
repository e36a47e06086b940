// The scripted user every test drives Bevel with: keys as readKey delivers them, single
// passes of a context, actions along the virtual clock for a program's own loop, and a run of
// a program with its standard output and error captured, in a scratch directory of its own.
//
//   Keys        keyByte, ENTER_KEY, BACKSPACE_KEY, TAB_KEY, ESC_KEY, CLOSE_KEY, LEFT_KEY,
//               RIGHT_KEY, UP_KEY, DOWN_KEY, HOME_KEY, END_KEY, DELETE_KEY, BACK_TAB_KEY
//   Passes      userPass, userPassKey, userClick
//   Scripts     ScriptedUser (next, press, key, keys, close)
//   Programs    ProgramRun, runCapturing, ScratchDirectory, setEnvironment
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>

namespace bevel {

// --- Keys -----------------------------------------------------------------------------------

inline std::string keyByte(int32_t code) { return std::string(1, static_cast<char>(code)); }

inline const std::string ENTER_KEY = keyByte(KEY_ENTER);
inline const std::string BACKSPACE_KEY = keyByte(KEY_BACKSPACE);
inline const std::string TAB_KEY = keyByte(KEY_TAB);
inline const std::string ESC_KEY = keyByte(KEY_ESC);
inline const std::string CLOSE_KEY = keyExtendedBytes(KEY_CLOSE_WINDOW);  // the close button
inline const std::string LEFT_KEY = keyExtendedBytes(SCAN_LEFT);
inline const std::string RIGHT_KEY = keyExtendedBytes(SCAN_RIGHT);
inline const std::string UP_KEY = keyExtendedBytes(SCAN_UP);
inline const std::string DOWN_KEY = keyExtendedBytes(SCAN_DOWN);
inline const std::string HOME_KEY = keyExtendedBytes(SCAN_HOME);
inline const std::string END_KEY = keyExtendedBytes(SCAN_END);
inline const std::string DELETE_KEY = keyExtendedBytes(SCAN_DELETE);
inline const std::string BACK_TAB_KEY = keyExtendedBytes(SCAN_BACK_TAB);  // Shift+Tab, when on

// --- Passes: one guiPoll without sleeping, as a composite's nested poll makes it -----------

// The pointer at (x, y) with the MouseButtonBit set held, then one pass of the context.
inline void userPass(GuiContext* context, int32_t x, int32_t y, int32_t buttons,
                     int32_t closeEnabled = 0) {
    headlessSetMouse(x, y, buttons);
    guiPoll(context, -1, closeEnabled);
}
// The same with a key in the key buffer, read in that pass.
inline void userPassKey(GuiContext* context, int32_t x, int32_t y, int32_t buttons,
                        const std::string& key, int32_t closeEnabled = 0) {
    headlessPushKey(key);
    userPass(context, x, y, buttons, closeEnabled);
}
// A left press and a release at (x, y), one pass each; the gadget the press reported changed.
inline Gadget* userClick(GuiContext* context, int32_t x, int32_t y) {
    userPass(context, x, y, MOUSE_LEFT);
    Gadget* changed = context->changedGadget;
    userPass(context, x, y, 0);
    return changed;
}

// --- Scripts: what a user does while a program runs its own loop ---------------------------

// Actions along the virtual clock, one every step seconds from the clock's start; script them
// after headlessUse and before the program runs.
class ScriptedUser {
public:
    explicit ScriptedUser(double step = 0.1) : step_(step) {}
    double next() { return at_ += step_; }  // the moment of the next action
    // The left button down at (x, y), and up one step later.
    void press(int32_t x, int32_t y) {
        headlessAtMouse(next(), x, y, MOUSE_LEFT);
        headlessAtMouse(next(), x, y, 0);
    }
    void key(const std::string& key) { headlessAtKey(next(), key); }
    void keys(const std::string& characters) {  // one key per byte
        for (char c : characters) key(std::string(1, c));
    }
    void close() { key(CLOSE_KEY); }  // the window's close button

private:
    double step_;
    double at_ = 0.0;
};

// --- Programs -------------------------------------------------------------------------------

// Sets an environment variable for the rest of the test program (and what it starts).
inline void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

struct ProgramRun {
    int status;
    std::string out;  // what it wrote to standard output
    std::string err;  // and to standard error
};

// Runs a program's loop (its <name>Run function) and keeps what it wrote.
inline ProgramRun runCapturing(const std::function<int()>& program) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = program();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {status, out, err};
}

// A new empty directory, made the current one while the object lives (a program's files land
// there); removed with everything in it afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
#ifdef _WIN32
        // no mkdtemp: a name of the process and a count, taken only if it is new
        static int count = 0;
        std::error_code error;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("bevel-" + std::to_string(getpid()) + "-" + std::to_string(++count));
        } while (!std::filesystem::create_directory(path_, error) && !error && count < 10000);
        if (error) ADD_FAILURE() << "cannot make a scratch directory: " << error.message();
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "bevel-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch directory";
        path_ = pattern;
#endif
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace bevel
