// The programs in a real window: a private X server (Xvfb), the built programs, and a
// user played by xdotool. Each test starts a program in a new directory, finds its window,
// moves, presses and types in window pixels, and checks what a user would: standard output,
// the bytes of the saved file, the exit status, and pixels of the window (ImageMagick's import).
//
// Every wait is bounded and says what it waited for; a program still running at the end of a
// test is killed with its process group. Only the X server's start is retried: Xvfb can lose
// the race for a display number to another server starting at the same moment.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include "font.h"
#include "kit/child.h"

#ifdef BEVEL_WINDOWS_PROGRAMS
#include "fielddemo.h"
#include "kit/user.h"
#include "listdemo.h"
#include "notepad.h"
#endif

#include <X11/Xlib.h>  // last: its macros (None, Status, Bool) would clash with the headers above

using namespace bevel;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double START_SECONDS = 30;   // for a window to appear; the ASan builds start slowly
constexpr double SCREEN_SECONDS = 20;  // for the window to show what the input should give
constexpr double EXIT_SECONDS = 20;    // for a program to end
constexpr double TOOL_SECONDS = 30;    // for one xdotool or import command

const char* const FILE_NAME = "editierterText.txt";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shows bytes with everything outside printable ASCII escaped, for failure messages.
std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- Processes ------------------------------------------------------------------------------

// Starts argv[0] in a process group of its own, in `directory`, with the extra environment
// entries, standard input from /dev/null and the output fds given (-1: /dev/null). keepFd is
// passed on to the child under its own number.
pid_t spawn(const std::vector<std::string>& argv, const fs::path& directory,
            const std::vector<std::string>& environment, int outFd, int errFd, int keepFd = -1) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid > 0) setpgid(pid, pid);  // here too, so the group exists before anyone signals it
    if (pid != 0) return pid;
    // the child: only async-signal-safe calls until exec, and putenv on prepared strings
    setpgid(0, 0);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(outFd >= 0 ? outFd : null, 1);
    dup2(errFd >= 0 ? errFd : null, 2);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    execvp(args[0], args.data());
    _exit(127);
}

// Waits for the child to end; returns its waitpid status, or -1 when it outlived the time.
int waitForExit(pid_t pid, double seconds) {
    Clock::time_point start = Clock::now();
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        if (secondsSince(start) > seconds) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Ends a process group this test started, and collects its leader.
void endGroup(pid_t pid) {
    if (pid <= 0) return;
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string describeStatus(int status) {
    if (status == -1) return "still running";
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

struct ToolResult {
    bool ok = false;     // ran to its end with exit status 0
    std::string output;  // its standard output
    std::string error;   // what went wrong, for the failure message
};

// Runs a command to its end with its standard output captured, killed after `seconds`.
ToolResult runTool(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, double seconds = TOOL_SECONDS) {
    ToolResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.error = "pipe failed";
        return result;
    }
    pid_t pid = spawn(argv, {}, environment, out[1], -1);
    close(out[1]);
    Clock::time_point start = Clock::now();
    bool timedOut = false;
    for (;;) {
        double left = seconds - secondsSince(start);
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p = {out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char chunk[65536];
        ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        result.output.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    std::string command = argv[0];
    for (size_t i = 1; i < argv.size() && i < 6; ++i) command += " " + argv[i];
    if (timedOut) {
        endGroup(pid);
        result.error =
            "`" + command + "` did not end within " + std::to_string(int(seconds)) + " s";
        return result;
    }
    int status = waitForExit(pid, seconds);
    if (status == -1) endGroup(pid);
    result.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.ok) result.error = "`" + command + "` ended with " + describeStatus(status);
    return result;
}

bool installed(const std::string& tool) {
    return runTool({"sh", "-c", "command -v " + tool}, {}, 10).ok;
}

// --- The X server ---------------------------------------------------------------------------

struct XServer {
    pid_t pid = -1;
    std::string display;  // ":<number>"
    std::string error;    // why there is none
};

// Starts Xvfb on a display number it picks itself and reads the number from its pipe.
bool startXvfb(XServer* server, const fs::path& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // -noreset: otherwise the server resets whenever its last client leaves
    pid_t pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp",
                       "-screen", "0", "1024x768x24"},
                      {}, {}, logFd, logFd, fds[1]);
    close(fds[1]);
    if (logFd >= 0) close(logFd);
    std::string number;
    Clock::time_point start = Clock::now();
    while (secondsSince(start) < 20 && number.find('\n') == std::string::npos) {
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it gave up
            continue;
        }
        char chunk[32];
        ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        number.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        endGroup(pid);
        return false;
    }
    server->pid = pid;
    server->display = ":" + number.substr(0, number.find('\n'));
    return true;
}

void stopXvfb(XServer* server) {
    if (server->pid <= 0) return;
    kill(-server->pid, SIGTERM);
    if (waitForExit(server->pid, 10) == -1) endGroup(server->pid);
    server->pid = -1;
}

// --- The keyboard ---------------------------------------------------------------------------

// The code points of UTF-8 text (the tests' own, so well formed).
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

// Gives each character of text that no key of the server's keyboard types, plain or shifted,
// a spare key of its own for the rest of the run (the server keeps its keyboard: -noreset).
// Otherwise xdotool lends such a character a spare key for the moment of the press only, and a
// program that reads the press after the key was taken back finds no character on it. Returns
// what went wrong, or "".
std::string giveKeys(const std::string& displayName, const std::string& text) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return "cannot connect to " + displayName;
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    auto symbol = [&](int code, int level) { return map[(code - first) * perKey + level]; };
    std::string error;
    for (uint32_t point : codePoints(text)) {
        if (point < 0x80) continue;  // every ASCII character has its key
        // Latin-1's keysyms are its code points; every other character's, 0x1000000 more
        const KeySym wanted = point < 0x100 ? point : 0x1000000 | point;
        bool found = false;
        for (int code = first; code <= last && !found; ++code)
            found = symbol(code, 0) == wanted || (perKey > 1 && symbol(code, 1) == wanted);
        if (found) continue;
        int spare = last;  // from the top, away from the low ones xdotool lends
        for (; spare >= first; --spare) {
            bool empty = true;
            for (int level = 0; level < perKey; ++level) empty &= symbol(spare, level) == NoSymbol;
            if (empty) break;
        }
        if (spare < first) {
            error = "no spare key on the keyboard of " + displayName;
            break;
        }
        KeySym both[2] = {wanted, wanted};
        XChangeKeyboardMapping(display, spare, 2, both, 1);
        for (int level = 0; level < perKey; ++level)  // taken, for the next character
            map[(spare - first) * perKey + level] = level < 2 ? wanted : NoSymbol;
    }
    XSync(display, False);
    XFree(map);
    XCloseDisplay(display);
    return error;
}

// --- The session bus --------------------------------------------------------------------

struct SessionBus {
    pid_t pid = -1;
    std::string address;  // for DBUS_SESSION_BUS_ADDRESS
    ~SessionBus() { endGroup(pid); }
};

// Starts a private session bus, as a desktop has one, and reads its address from its pipe.
bool startSessionBus(SessionBus* bus, const fs::path& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid =
        spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(fds[1])},
              {}, {}, logFd, logFd, fds[1]);
    close(fds[1]);
    if (logFd >= 0) close(logFd);
    std::string address;
    Clock::time_point start = Clock::now();
    while (secondsSince(start) < 20 && address.find('\n') == std::string::npos) {
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char chunk[256];
        ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        address.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (address.find('\n') == std::string::npos) {
        endGroup(pid);
        return false;
    }
    bus->pid = pid;
    bus->address = address.substr(0, address.find('\n'));
    return true;
}

// --- Window pixels --------------------------------------------------------------------------

struct Shot {
    int32_t width = 0;
    int32_t height = 0;
    std::string rgb;  // 3 bytes per pixel, row by row
    uint32_t at(int32_t x, int32_t y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return static_cast<uint32_t>(static_cast<unsigned char>(rgb[i])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(rgb[i + 1])) << 8 |
               static_cast<unsigned char>(rgb[i + 2]);
    }
};

std::string hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFF);
    return text;
}

// "" when the 8x16 cell at (x, y) shows the glyph of code in ink on paper, else what differs;
// the glyphs of code page 437, or of Windows-1252 where the program draws its full code page.
std::string cellShows(const Shot& shot, int32_t x, int32_t y, unsigned char code, uint32_t ink,
                      uint32_t paper, const std::uint8_t (*font)[16] = FONT_CP437) {
    for (int32_t r = 0; r < FONT_HEIGHT; ++r) {
        for (int32_t c = 0; c < FONT_WIDTH; ++c) {
            bool on = (font[code][r] >> (7 - c)) & 1;
            uint32_t got = shot.at(x + c, y + r);
            if (got != (on ? ink : paper)) {
                return "cell at (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") is not glyph " + std::to_string(code) + ": pixel (" +
                       std::to_string(x + c) + ", " + std::to_string(y + r) + ") is " + hex(got);
            }
        }
    }
    return "";
}

// "" when every cell from (x, y) on shows the next byte of text, 8 pixels apart.
std::string cellsShow(const Shot& shot, int32_t x, int32_t y, const std::string& text, uint32_t ink,
                      uint32_t paper, const std::uint8_t (*font)[16] = FONT_CP437) {
    for (size_t i = 0; i < text.size(); ++i) {
        std::string wrong = cellShows(shot, x + 8 * static_cast<int32_t>(i), y,
                                      static_cast<unsigned char>(text[i]), ink, paper, font);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

std::string pixelIs(const Shot& shot, int32_t x, int32_t y, uint32_t want, const char* what) {
    uint32_t got = shot.at(x, y);
    if (got == want) return "";
    return std::string(what) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           hex(got) + ", not " + hex(want);
}

std::string padLaidOut(const Shot& s, int32_t width, int32_t height);  // with notepad's tests

// --- The fixture ----------------------------------------------------------------------------

class WindowTest : public ::testing::Test {
protected:
    static XServer server;
    static fs::path serverDirectory;

    // One X server for all the tests of this process.
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!installed(tool)) {
                server.error = std::string(tool) + " is not installed (tools/deps installs it)";
                return;
            }
        }
        std::string pattern = (fs::temp_directory_path() / "bevel-window-xvfb-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            server.error = "cannot make a temporary directory";
            return;
        }
        serverDirectory = pattern;
        for (int attempt = 0; attempt < 3 && server.pid < 0; ++attempt) {
            startXvfb(&server, serverDirectory / "xvfb.log");
        }
        if (server.pid < 0) {
            server.error = "Xvfb did not start three times; its last words: " +
                           readFile(serverDirectory / "xvfb.log");
        }
    }
    static void TearDownTestSuite() {
        stopXvfb(&server);
        if (!serverDirectory.empty()) fs::remove_all(serverDirectory);
    }

    void SetUp() override {
        ASSERT_GT(server.pid, 0) << server.error;
        std::string pattern = (fs::temp_directory_path() / "bevel-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        // what a program keeps between its runs (notepad's unsaved text) stays in the test's
        // directory
        environment = {"DISPLAY=" + server.display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                       "XDG_STATE_HOME=" + (directory / "state").string()};
        const char* lsan = std::getenv("LSAN_OPTIONS");
        // SDL's video start leaks a block inside libdbus that SDL_Quit does not free.
        environment.push_back(std::string("LSAN_OPTIONS=") + (lsan ? lsan : "") +
                              (lsan && *lsan ? ":" : "") + "suppressions=" BEVEL_LSAN_SUPPRESSIONS);
    }

    void TearDown() override {
        if (pid > 0) {
            endGroup(pid);
            ADD_FAILURE() << "the program was still running at the end and was killed" << output();
        }
        endGroup(clipboardHolder);
        if (!directory.empty()) fs::remove_all(directory);
    }

    // Starts the program in the test's directory with the arguments and waits for its window
    // to be shown.
    void start(const std::string& program, int32_t width, int32_t height,
               const std::vector<std::string>& arguments = {}) {
        int out =
            open((directory / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int err =
            open((directory / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        pid = spawn(argv, directory, environment, out, err);
        close(out);
        close(err);
        name = fs::path(program).filename().string();
        windowWidth = width;
        windowHeight = height;
        Clock::time_point begin = Clock::now();
        window.clear();  // a program started before in this test had a window of its own
        while (window.empty()) {
            ToolResult found = runTool(
                {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, environment);
            if (found.ok) window = found.output.substr(0, found.output.find('\n'));
            if (!window.empty()) break;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                FAIL() << name << " ended before showing a window, with " << describeStatus(status)
                       << output();
            }
            if (secondsSince(begin) > START_SECONDS) {
                FAIL() << name << " showed no window within " << START_SECONDS << " s" << output();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Keys go to the window with the focus; the pointer starts in a corner of the window.
        xdo({"windowfocus", "--sync", window});
        xdo({"mousemove", "--window", window, std::to_string(width - 1),
             std::to_string(height - 1)});
    }

    // One xdotool command line; it reads its text in the locale's encoding, so UTF-8 it is.
    void xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        std::vector<std::string> utf8 = environment;
        utf8.push_back("LC_ALL=C.UTF-8");
        ToolResult result = runTool(args, utf8);
        ASSERT_TRUE(result.ok) << result.error << output();
    }

    // A press of the left button at window pixel (x, y), held a moment so that the press and
    // the release arrive apart.
    void press(int32_t x, int32_t y) {
        xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "mousedown",
             "1", "sleep", "0.05", "mouseup", "1"});
    }

    // Types text, each character on a key of its own that stays (giveKeys).
    void type(const std::string& text) {
        std::string error = giveKeys(server.display, text);
        ASSERT_EQ(error, "") << output();
        xdo({"type", "--delay", "30", "--", text});
    }

    void key(const std::string& keysym) { xdo({"key", keysym}); }

    // The window system gives the window a new size; the screenshots are taken at that size.
    void resizeTo(int32_t width, int32_t height) {
        // at the screen's top left, so that all of a larger window is on the screen to be seen
        xdo({"windowmove", window, "0", "0", "windowsize", window, std::to_string(width),
             std::to_string(height)});
        windowWidth = width;
        windowHeight = height;
    }

    // F11 makes notepad cover the X server's 1024 x 768 screen, laid out for it, and F11 again
    // brings it back to width x height.
    void padFullScreenAndBack(int32_t width, int32_t height) {
        key("F11");
        windowWidth = 1024;
        windowHeight = 768;
        waitForScreen("notepad full screen",
                      [](const Shot& s) { return padLaidOut(s, 1024, 768); });
        key("F11");
        windowWidth = width;
        windowHeight = height;
        waitForScreen("notepad back at " + std::to_string(width) + " x " + std::to_string(height),
                      [=](const Shot& s) { return padLaidOut(s, width, height); });
    }

    // The window's close button: only a WM_DELETE_WINDOW message makes SDL report it.
    void closeWindow() {
        Display* display = XOpenDisplay(server.display.c_str());
        ASSERT_NE(display, nullptr) << "cannot connect to " << server.display;
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = std::stoul(window);
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
        XSync(display, False);
        XCloseDisplay(display);
    }

    // The window's pixels as the X server has them.
    bool screenshot(Shot* shot, std::string* error) {
        ToolResult result =
            runTool({"import", "-silent", "-window", window, "-depth", "8", "rgb:-"}, environment);
        if (!result.ok) {
            *error = result.error;
            return false;
        }
        size_t want = static_cast<size_t>(windowWidth) * windowHeight * 3;
        if (result.output.size() != want) {
            *error = "the screenshot has " + std::to_string(result.output.size()) + " bytes, not " +
                     std::to_string(want);
            return false;
        }
        shot->width = windowWidth;
        shot->height = windowHeight;
        shot->rgb = std::move(result.output);
        return true;
    }

    // Takes screenshots until check finds nothing wrong ("") and returns the last one.
    Shot waitForScreen(const std::string& what,
                       const std::function<std::string(const Shot&)>& check) {
        Clock::time_point begin = Clock::now();
        Shot shot;
        std::string wrong;
        for (;;) {
            if (screenshot(&shot, &wrong)) {
                wrong = check(shot);
                if (wrong.empty()) return shot;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                ADD_FAILURE() << name << " ended with " << describeStatus(status)
                              << " while waiting for " << what << output();
                return shot;
            }
            if (secondsSince(begin) > SCREEN_SECONDS) {
                ADD_FAILURE() << "the window did not show " << what << " within " << SCREEN_SECONDS
                              << " s: " << wrong << output();
                return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Waits until the window's title is `want`.
    void waitForTitle(const std::string& want) {
        Clock::time_point begin = Clock::now();
        std::string got;
        while (secondsSince(begin) < SCREEN_SECONDS) {
            ToolResult name = runTool({"xdotool", "getwindowname", window}, environment);
            got = name.output.substr(0, name.output.find('\n'));
            if (name.ok && got == want) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FAIL() << "the window is called \"" << got << "\", not \"" << want << "\"" << output();
    }

    // Waits until standard output holds exactly `want`; fails at once when it cannot become it.
    void waitForOutput(const std::string& want) {
        Clock::time_point begin = Clock::now();
        for (;;) {
            std::string got = readFile(directory / "stdout");
            if (got == want) return;
            if (got.size() >= want.size() || want.compare(0, got.size(), got) != 0) {
                FAIL() << "standard output is \"" << visible(got) << "\", not \"" << visible(want)
                       << "\"";
            }
            if (secondsSince(begin) > SCREEN_SECONDS) {
                FAIL() << "standard output is \"" << visible(got) << "\" after " << SCREEN_SECONDS
                       << " s, waiting for \"" << visible(want) << "\"" << output();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Waits for the program to end; returns its exit status (-1 when it had to be killed).
    int finish() {
        int status = waitForExit(pid, EXIT_SECONDS);
        if (status == -1) {
            endGroup(pid);
            pid = -1;
            ADD_FAILURE() << name << " did not end within " << EXIT_SECONDS << " s and was killed"
                          << output();
            return -1;
        }
        pid = -1;
        std::string errors = readFile(directory / "stderr");
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
        if (!WIFEXITED(status)) {
            ADD_FAILURE() << name << " ended with " << describeStatus(status) << output();
            return -1;
        }
        return WEXITSTATUS(status);
    }

    bool running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) return true;
        ADD_FAILURE() << name << " ended with " << describeStatus(status) << output();
        pid = -1;
        return false;
    }

    std::string saved() {
        if (!fs::exists(directory / FILE_NAME)) return "<no file>";
        return readFile(directory / FILE_NAME);
    }

    // What the X clipboard holds once it holds want, or after SCREEN_SECONDS what it held
    // last: a program answers the clipboard's requests only as it polls.
    ToolResult clipboardOnceItHolds(const std::string& want) {
        Clock::time_point begin = Clock::now();
        ToolResult held;
        do {
            held = runTool({"xclip", "-o", "-selection", "clipboard"}, environment, 10);
        } while ((!held.ok || held.output != want) && secondsSince(begin) < SCREEN_SECONDS);
        return held;
    }

    // Another program's text on the clipboard: xclip holds it from a process of its own,
    // forked into the background, ended with the process it forked when the test ends,
    // however it ends; whether it holds the text.
    bool offerClipboard(const std::string& text) {
        { std::ofstream(directory / "clip.txt", std::ios::binary) << text; }
        clipboardHolder = spawn({"xclip", "-i", "-selection", "clipboard", "clip.txt"}, directory,
                                environment, -1, -1);
        return clipboardOnceItHolds(text).output == text;
    }

    // The bytes of a file in the test's directory once they are want, or after SCREEN_SECONDS.
    std::string fileOnceItIs(const std::string& name, const std::string& want) {
        Clock::time_point begin = Clock::now();
        while (readFile(directory / name) != want && secondsSince(begin) < SCREEN_SECONDS)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readFile(directory / name);
    }

    // What the program wrote, for failure messages.
    std::string output() {
        return "\n--- standard output of " + name + ":\n" +
               visible(readFile(directory / "stdout")) + "\n--- standard error:\n" +
               readFile(directory / "stderr");
    }

    fs::path directory;
    std::vector<std::string> environment;
    pid_t pid = -1;
    pid_t clipboardHolder = -1;  // offerClipboard's xclip
    std::string name;
    std::string window;  // the X window id, in decimal
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
};

XServer WindowTest::server;
fs::path WindowTest::serverDirectory;

// --- listdemo -------------------------------------------------------------------------------

// The list is at (10, 10): text row r spans y 13 + 16r .. 28 + 16r. The scroll bar's arrows
// are at (160, 10) and (160, 321), its track from (160, 26) to (174, 320).
constexpr uint32_t FACE = 0xE8E8E8;
constexpr uint32_t DARK_EDGE = 0x686868;
constexpr uint32_t SELECTION = 0x337FFF;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t TROUGH = 0xD3D3D3;
constexpr uint32_t THUMB_FACE = 0xE4F4FF;
constexpr int32_t ENTRY_X = 60;
int32_t rowY(int32_t row) { return 13 + 16 * row + 8; }

// "" when the selection bar is on text row `row` of the list and on no other.
std::string selectionOnRow(const Shot& shot, int32_t row) {
    for (int32_t r = 0; r < 20; ++r) {
        uint32_t want = r == row ? SELECTION : WHITE;
        std::string wrong = pixelIs(shot, 11, 13 + 16 * r, want, "the list's left edge");
        if (wrong.empty()) wrong = pixelIs(shot, 158, 28 + 16 * r, want, "the list's right edge");
        if (!wrong.empty()) return "row " + std::to_string(r) + ": " + wrong;
    }
    return "";
}

TEST_F(WindowTest, ListdemoSelectsAnEntryAddedWithKeysAndEndsWithTheCloseButton) {
    ASSERT_NO_FATAL_FAILURE(start(LISTDEMO_PATH, 800, 600));
    type("abcde");  // five entries, the fifth selected
    Shot shot = waitForScreen("the fifth entry selected",
                              [](const Shot& s) { return selectionOnRow(s, 4); });
    EXPECT_EQ(pixelIs(shot, 10, 10, DARK_EDGE, "the list's frame"), "");
    EXPECT_EQ(pixelIs(shot, 400, 400, FACE, "the face"), "");
    EXPECT_EQ(readFile(directory / "stdout"), "");  // a selection by key writes nothing

    press(ENTRY_X, rowY(2));
    waitForOutput("selektierter Eintrag: 3\n");
    waitForScreen("the third entry selected", [](const Shot& s) { return selectionOnRow(s, 2); });

    closeWindow();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(readFile(directory / "stdout"), "selektierter Eintrag: 3\n");
}

TEST_F(WindowTest, ListdemoScrollsWithTheArrowsAndTheThumb) {
    ASSERT_NO_FATAL_FAILURE(start(LISTDEMO_PATH, 800, 600));
    type(std::string(25, 'x'));  // 25 entries: the view shows 6 to 25, 25 selected at the bottom
    waitForScreen("the 25th entry selected in the last row",
                  [](const Shot& s) { return selectionOnRow(s, 19); });
    press(ENTRY_X, rowY(10));
    waitForOutput("selektierter Eintrag: 16\n");

    press(167, 15);  // the up arrow: one line up, entry 16 one row lower
    waitForScreen("entry 16 one row lower", [](const Shot& s) { return selectionOnRow(s, 11); });

    // The thumb dragged above the track's top: the view is back at the first entry.
    xdo({"mousemove", "--window", window,      "167",      "200",  "mousedown", "1",
         "sleep",     "0.1",      "mousemove", "--window", window, "167",       "150",
         "sleep",     "0.1",      "mousemove", "--window", window, "167",       "20",
         "sleep",     "0.1",      "mouseup",   "1"});
    // (after the release: the last move shows the list at its top while the thumb is still
    // held, its look pressed, for the tenth of a second before the button comes up)
    Shot shot = waitForScreen("entry 16 in row 16, the thumb released", [](const Shot& s) {
        const std::string wrong = selectionOnRow(s, 15);
        return wrong.empty() ? pixelIs(s, 162, 28, THUMB_FACE, "the thumb's face") : wrong;
    });
    // the thumb at the track's top, the trough below it
    EXPECT_EQ(pixelIs(shot, 161, 27, WHITE, "the thumb's light edge"), "");
    EXPECT_EQ(pixelIs(shot, 162, 28, THUMB_FACE, "the thumb's face"), "");
    EXPECT_EQ(pixelIs(shot, 165, 300, TROUGH, "the trough"), "");

    press(167, 330);  // the down arrow: one line down
    waitForScreen("entry 16 in row 15", [](const Shot& s) { return selectionOnRow(s, 14); });
    press(ENTRY_X, rowY(0));
    waitForOutput("selektierter Eintrag: 16\nselektierter Eintrag: 2\n");

    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// --- fielddemo ------------------------------------------------------------------------------

// The field is at (10, 50), 86 by 22 pixels; its text cells start at (13, 53).
constexpr int32_t FIELD_TEXT_X = 13, FIELD_TEXT_Y = 53;

TEST_F(WindowTest, FielddemoEditsTheFieldAndSavesItWhenClosed) {
    ASSERT_NO_FATAL_FAILURE(start(FIELDDEMO_PATH, 640, 480));
    Shot shot = waitForScreen("the field with 123", [](const Shot& s) {
        return cellsShow(s, FIELD_TEXT_X, FIELD_TEXT_Y, "123 ", BLACK, WHITE);
    });
    EXPECT_EQ(pixelIs(shot, 10, 50, DARK_EDGE, "the field's frame"), "");
    EXPECT_EQ(pixelIs(shot, 95, 71, WHITE, "the field's light corner"), "");
    EXPECT_EQ(pixelIs(shot, 300, 300, FACE, "the face"), "");

    press(15, 60);  // on the first cell: a minus sign goes in front
    type("-");
    waitForScreen("-123", [](const Shot& s) {
        return cellShows(s, FIELD_TEXT_X + 24, FIELD_TEXT_Y, '3', BLACK, WHITE);
    });
    type("a.-");    // not part of an integer: nothing changes
    press(80, 60);  // right of the text: digits go at the end
    type("45");
    key("Return");  // the input ends: the cursor is gone
    waitForScreen("-12345 without a cursor", [](const Shot& s) {
        return cellsShow(s, FIELD_TEXT_X, FIELD_TEXT_Y, "-12345    ", BLACK, WHITE);
    });

    closeWindow();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(visible(saved()), "-12345");
    EXPECT_EQ(readFile(directory / "stdout"), "");
}

// --- editdemo -------------------------------------------------------------------------------

// White text on black from the top left, 8 by 16 pixel cells; the cursor "_" one pixel down.
TEST_F(WindowTest, EditdemoTypesLinesWithAGermanLetterAndSavesThemWithEsc) {
    ASSERT_NO_FATAL_FAILURE(start(EDITDEMO_PATH, 800, 600));
    type("B\xC3\xA4r");  // UTF-8 for xdotool; the program sees the letter as 0xE4
    key("Return");
    type("zwei");
    Shot shot = waitForScreen("two lines and the cursor after the second", [](const Shot& s) {
        std::string wrong = cellsShow(s, 0, 0, "B\x84r ", WHITE, BLACK);  // in the font's code page
        if (wrong.empty()) wrong = cellsShow(s, 0, 16, "zwei", WHITE, BLACK);
        if (wrong.empty()) wrong = cellShows(s, 32, 17, '_', WHITE, BLACK);
        return wrong;
    });
    EXPECT_EQ(pixelIs(shot, 799, 599, BLACK, "the background"), "");

    key("Escape");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(visible(saved()), "B\\xE4r\\x0D\\x0Azwei");
}

// A letter the keyboard has no key for, typed while the program does not read its input (as
// when it is busy: here it is stopped), arrives once it reads it again.
TEST_F(WindowTest, EditdemoGetsALetterTypedWhileItWasNotReading) {
    ASSERT_NO_FATAL_FAILURE(start(EDITDEMO_PATH, 800, 600));
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    type("\xC3\xA4");
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    waitForScreen("the letter",
                  [](const Shot& s) { return cellShows(s, 0, 0, 0x84, WHITE, BLACK); });
    key("Escape");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(visible(saved()), "\\xE4");
}

TEST_F(WindowTest, EditdemoKeepsRunningWhenItsWindowIsClosed) {
    ASSERT_NO_FATAL_FAILURE(start(EDITDEMO_PATH, 800, 600));
    type("a");
    waitForScreen("the a", [](const Shot& s) { return cellShows(s, 0, 0, 'a', WHITE, BLACK); });
    closeWindow();
    type("b");  // arrives after the close, so once it shows, the close was read and ignored
    waitForScreen("the b after the close",
                  [](const Shot& s) { return cellsShow(s, 0, 0, "ab", WHITE, BLACK); });
    ASSERT_TRUE(running());

    key("Escape");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(saved(), "ab");
}

// An event sent to a window that is gone costs the program nothing. SDL ends its own waits by
// sending its window such an event over a second connection, and one the X server took after
// the program had closed the window ended the program with status 1 after a clean close. Here
// a connection of the program's own sends one to a window that never was, the SDL window open.
TEST_F(WindowTest, AnEventSentToAWindowThatIsGoneDoesNotEndTheProgram) {
    ASSERT_GT(server.pid, 0) << server.error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (!screenOpen(160, 120, 32)) _exit(3);
        Display* display = XOpenDisplay(server.display.c_str());
        if (!display) _exit(4);
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.format = 8;
        XSendEvent(display, XAllocID(display), False, NoEventMask, &event);  // an id never used
        XSync(display, False);  // the server's BadWindow arrives here
        XCloseDisplay(display);
        screenClose();
        _exit(0);
    }
    const int status = waitForChild(child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no window, 4: no connection, 1: ended by the error";
}

// A key held since before the window had the focus is not a key for the program: the X server
// repeats it to the newly focused window, and SDL took the first repeat for a press. Here Esc
// ends one editdemo and stays down while the next starts, past the server's repeat delay; the
// second must wait for keys of its own. Both run with a session bus, as on a desktop.
TEST_F(WindowTest, EditdemoStartedWhileEscIsStillHeldFromTheLastOneWaits) {
    ASSERT_TRUE(installed("dbus-daemon"))
        << "dbus-daemon is not installed (tools/deps installs it)";
    SessionBus bus;
    ASSERT_TRUE(startSessionBus(&bus, directory / "bus.log")) << readFile(directory / "bus.log");
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.address);

    ASSERT_NO_FATAL_FAILURE(start(EDITDEMO_PATH, 800, 600));
    // let go of Esc however the test ends: later tests share the X server
    struct Release {
        std::vector<std::string> environment;
        ~Release() { runTool({"xdotool", "keyup", "Escape"}, environment); }
    } release{environment};
    xdo({"keydown", "Escape"});
    EXPECT_EQ(finish(), 0);
    window.clear();
    ASSERT_NO_FATAL_FAILURE(start(EDITDEMO_PATH, 800, 600));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the server repeats Esc
    xdo({"keyup", "Escape"});
    type("ok");
    waitForScreen("ok", [](const Shot& s) { return cellsShow(s, 0, 0, "ok", WHITE, BLACK); });
    ASSERT_TRUE(running());
    key("Escape");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(saved(), "ok");
}

// --- notepad --------------------------------------------------------------------------------

// The text cells start at (3, 23), 8 by 16; the view shows 33 rows. The Windows-1252 glyphs,
// as the program draws its full code page.
constexpr int32_t PAD_TEXT_X = 3, PAD_TEXT_Y = 23;
int32_t padCellX(int32_t column) { return PAD_TEXT_X + 8 * (column - 1); }
int32_t padRowY(int32_t row) { return PAD_TEXT_Y + 16 * row; }

// "" when the row shows text in black on white from the first cell on; the two pixel columns
// of the cursor's bar, before the cell of cursorColumn, are passed over.
std::string padRowShows(const Shot& shot, int32_t row, const std::string& text,
                        int32_t cursorColumn) {
    const int32_t bar = padCellX(cursorColumn);
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t x = padCellX(static_cast<int32_t>(i) + 1);
        for (int32_t r = 0; r < FONT_HEIGHT; ++r) {
            for (int32_t c = 0; c < FONT_WIDTH; ++c) {
                if (x + c == bar - 1 || x + c == bar) continue;
                const bool on =
                    (FONT_WINDOWS_1252[static_cast<unsigned char>(text[i])][r] >> (7 - c)) & 1;
                std::string wrong =
                    pixelIs(shot, x + c, padRowY(row) + r, on ? BLACK : WHITE, "a text pixel");
                if (!wrong.empty()) return "cell " + std::to_string(i + 1) + ": " + wrong;
            }
        }
    }
    return "";
}

TEST_F(WindowTest, NotepadEditsSelectsScrollsCopiesAndPastesThroughTheXClipboardAndSaves) {
    ASSERT_TRUE(installed("xclip")) << "xclip is not installed (tools/deps installs it)";
    std::string text = "alpha beta\n";
    for (int i = 2; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    { std::ofstream(directory / "doc.txt", std::ios::binary) << text; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    waitForScreen("the file", [](const Shot& s) { return padRowShows(s, 0, "alpha beta", 1); });

    press(padCellX(7) + 2, padRowY(0) + 8);  // before "beta"
    type("\xC3\xA9");                        // e acute, typed
    waitForScreen("the typed letter", [](const Shot& s) {
        return padRowShows(s, 0,
                           "alpha \xE9"
                           "beta",
                           8);
    });
    for (int i = 0; i < 4; ++i) key("shift+Right");  // "beta" selected
    waitForScreen("beta selected", [](const Shot& s) {
        std::string wrong = pixelIs(s, padCellX(8), padRowY(0), SELECTION, "the selection");
        if (wrong.empty()) wrong = pixelIs(s, padCellX(11) + 7, padRowY(0), SELECTION, "its end");
        if (wrong.empty()) wrong = pixelIs(s, padCellX(12) + 1, padRowY(0), WHITE, "past it");
        return wrong;
    });
    key("ctrl+c");
    ToolResult copied = clipboardOnceItHolds("beta");
    EXPECT_EQ(copied.output, "beta") << copied.error;

    // the wheel, one step towards the user: three lines down
    xdo({"mousemove", "--window", window, "400", "300", "click", "5"});
    waitForScreen("line 4 at the top",
                  [](const Shot& s) { return padRowShows(s, 0, "line 4", 1); });

    // another program's text on the clipboard, pasted over the selection
    ASSERT_TRUE(offerClipboard("\xC3\xA7\xE2\x82\xAC")) << "xclip holds the clipboard";
    key("ctrl+v");
    waitForScreen("the pasted text, the view back at the cursor",
                  [](const Shot& s) { return padRowShows(s, 0, "alpha \xE9\xE7\x80 ", 10); });
    key("ctrl+s");
    std::string want = "alpha \xC3\xA9\xC3\xA7\xE2\x82\xAC" + text.substr(10);
    EXPECT_EQ(visible(fileOnceItIs("doc.txt", want)), visible(want));

    closeWindow();  // saved: it ends without asking
    EXPECT_EQ(finish(), 0);
}

// "" when the text is drawn in black from window pixel (x, y), one Windows-1252 glyph a cell.
std::string textShows(const Shot& shot, int32_t x, int32_t y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        for (int32_t r = 0; r < FONT_HEIGHT; ++r) {
            for (int32_t c = 0; c < FONT_WIDTH; ++c) {
                const bool on =
                    (FONT_WINDOWS_1252[static_cast<unsigned char>(text[i])][r] >> (7 - c)) & 1;
                if (!on) continue;
                std::string wrong = pixelIs(shot, x + 8 * static_cast<int32_t>(i) + c, y + r, BLACK,
                                            "a text pixel");
                if (!wrong.empty()) return "cell " + std::to_string(i + 1) + ": " + wrong;
            }
        }
    }
    return "";
}

// A text far larger than one request to the X server, both ways: another program's 24 MB
// pasted (it comes in pieces, INCR) and saved whole; all of it copied back and read by another
// program (served in pieces).
TEST_F(WindowTest, NotepadPastesAndCopiesTextsOfMegabytesThroughTheXClipboard) {
    ASSERT_TRUE(installed("xclip")) << "xclip is not installed (tools/deps installs it)";
    // pieces of 256 KiB either way: 24 MB, or under the sanitizers, which make the program many
    // times slower, 3 MB
#if defined(__SANITIZE_ADDRESS__)
    constexpr size_t SIZE = 3'000'000;
#else
    constexpr size_t SIZE = 24'000'000;
#endif
    std::string text;
    for (int i = 0; text.size() < SIZE; ++i)
        text += "line " + std::to_string(i) + " of a text too large for one request\n";
    { std::ofstream(directory / "clip.txt", std::ios::binary) << text; }
    struct Holder {  // ended with the process it forked when the test ends, however it ends
        pid_t group;
        ~Holder() { endGroup(group); }
    } clip{spawn({"xclip", "-i", "-selection", "clipboard", "clip.txt"}, directory, environment, -1,
                 -1)};
    Clock::time_point begin = Clock::now();
    ToolResult held;
    do {
        held = runTool({"sh", "-c", "xclip -o -selection clipboard | wc -c"}, environment, 30);
    } while (held.output != std::to_string(text.size()) + "\n" &&
             secondsSince(begin) < SCREEN_SECONDS);
    ASSERT_EQ(held.output, std::to_string(text.size()) + "\n") << "xclip holds the text";

    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    key("ctrl+v");
    waitForScreen("the pasted text's last line",
                  [](const Shot& s) { return padRowShows(s, 0, "", 1); });
    key("ctrl+s");
    begin = Clock::now();
    while (readFile(directory / "doc.txt").size() < text.size() &&
           secondsSince(begin) < 3 * SCREEN_SECONDS)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(readFile(directory / "doc.txt") == text) << "the paste, saved whole";

    // all of it copied: another program reads it back in pieces
    key("ctrl+a");
    key("ctrl+c");
    begin = Clock::now();
    ToolResult copied;
    do {
        copied = runTool(
            {"sh", "-c", "xclip -o -selection clipboard > " + (directory / "back.txt").string()},
            environment, 30);
    } while ((!copied.ok || readFile(directory / "back.txt") != text) &&
             secondsSince(begin) < 3 * SCREEN_SECONDS);
    EXPECT_TRUE(readFile(directory / "back.txt") == text)
        << "read back: " << readFile(directory / "back.txt").size() << " bytes";
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// A copy is served while the program sleeps with nothing to do: the request of another
// program comes on a connection the window's own wait does not watch.
TEST_F(WindowTest, NotepadAnswersAnotherProgramsPasteWhileItSleeps) {
    ASSERT_TRUE(installed("xclip")) << "xclip is not installed (tools/deps installs it)";
    { std::ofstream(directory / "doc.txt", std::ios::binary) << "kept\n"; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    waitForScreen("the file", [](const Shot& s) { return padRowShows(s, 0, "kept", 1); });
    Display* display = XOpenDisplay(server.display.c_str());
    ASSERT_NE(display, nullptr);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboard);
    key("shift+End");
    key("ctrl+c");
    // once it holds the clipboard, nothing is due (the text is as saved): it sleeps until
    // input comes
    const Clock::time_point begin = Clock::now();
    while (XGetSelectionOwner(display, clipboard) == before && secondsSince(begin) < SCREEN_SECONDS)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const ToolResult copied = runTool({"xclip", "-o", "-selection", "clipboard"}, environment, 10);
    EXPECT_EQ(copied.output, "kept") << copied.error;
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// A clipboard whose owner never answers: the paste gives up after its wait and says why.
TEST_F(WindowTest, NotepadSaysWhyAPasteCannotBeDone) {
    Display* display = XOpenDisplay(server.display.c_str());
    ASSERT_NE(display, nullptr);
    const Window mute =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), mute, CurrentTime);
    XSync(display, False);
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    key("ctrl+v");
    // the box in the middle, one line of text, 100 high
    const std::string why = "Cannot paste: the program that holds the clipboard did not answer";
    const int32_t left = (800 - (8 * static_cast<int32_t>(why.size()) + 32)) / 2 + 16;
    waitForScreen("the reason", [&](const Shot& s) { return textShows(s, left, 284, why); });
    key("Return");
    closeWindow();
    EXPECT_EQ(finish(), 0);
    XDestroyWindow(display, mute);
    XCloseDisplay(display);
}

// The window's title as the window system has it: the file's name, starred while the text has
// unsaved changes; Ctrl+S, the Save entry's shortcut, takes the star away.
// Find and Replace through the real keyboard and pointer: Ctrl+F, Enter and F3 select the
// matches, Esc gives the keys back to the text; Ctrl+H, a click in the replacement field and
// one on Replace all change every match, one Ctrl+Z takes them all back and Ctrl+S saves.
// Ctrl+O through the file chooser in a real window: the changed text asked about (Save), the
// next file typed in the chooser's Name field; Ctrl+Shift+S saves it under another name.
TEST_F(WindowTest, NotepadOpensAndSavesAsThroughTheFileChooser) {
    { std::ofstream(directory / "a.txt", std::ios::binary) << "first\n"; }
    { std::ofstream(directory / "b.txt", std::ios::binary) << "second\n"; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"a.txt"}));
    waitForTitle("a.txt - notepad");
    type("1");
    waitForTitle("*a.txt - notepad");
    key("ctrl+o");
    key("Return");  // Save the changes to a.txt? Save
    type("b.txt");
    key("Return");
    waitForTitle("b.txt - notepad");
    EXPECT_EQ(readFile(directory / "a.txt"), "1first\n");
    type("2");
    key("ctrl+shift+s");
    key("ctrl+a");
    type("c.txt");
    key("Return");
    waitForTitle("c.txt - notepad");
    EXPECT_EQ(readFile(directory / "c.txt"), "2second\n");
    EXPECT_EQ(readFile(directory / "b.txt"), "second\n");
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

TEST_F(WindowTest, NotepadFindsAndReplacesThroughItsBar) {
    { std::ofstream(directory / "doc.txt", std::ios::binary) << "a cat\nthe Cat sat\ncat\n"; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    waitForTitle("doc.txt - notepad");
    key("ctrl+f");
    type("cat");
    key("Return");  // line 1's
    key("F3");      // line 2's, either case
    key("Escape");
    type("X");  // over the selected "Cat"
    waitForTitle("*doc.txt - notepad");
    key("ctrl+s");
    waitForTitle("doc.txt - notepad");
    EXPECT_EQ(readFile(directory / "doc.txt"), "a cat\nthe X sat\ncat\n");

    key("ctrl+h");
    press(140, 20 + 4 + 26 + 4 + 13);  // the replacement field, under the find field
    type("owl");
    press(740, 20 + 4 + 26 + 4 + 13);  // Replace all
    waitForTitle("*doc.txt - notepad");
    key("ctrl+s");
    waitForTitle("doc.txt - notepad");
    EXPECT_EQ(readFile(directory / "doc.txt"), "a owl\nthe X sat\nowl\n");
    key("Escape");
    key("ctrl+z");  // both replacements at once
    waitForTitle("*doc.txt - notepad");
    key("ctrl+s");
    waitForTitle("doc.txt - notepad");
    EXPECT_EQ(readFile(directory / "doc.txt"), "a cat\nthe X sat\ncat\n");
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

TEST_F(WindowTest, NotepadsTitleNamesTheFileAndMarksUnsavedChanges) {
    { std::ofstream(directory / "doc.txt", std::ios::binary) << "text\n"; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    waitForTitle("doc.txt - notepad");
    type("x");
    waitForTitle("*doc.txt - notepad");
    key("ctrl+s");
    waitForTitle("doc.txt - notepad");
    EXPECT_EQ(readFile(directory / "doc.txt"), "xtext\n");
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// --- Windows the window system resizes ---------------------------------------------------------

// "" when some pixel of the box (corners included) has the colour.
std::string anyPixelIs(const Shot& shot, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       uint32_t want, const char* what) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (shot.at(x, y) == want) return "";
    return std::string("no ") + what + " in (" + std::to_string(x0) + ", " + std::to_string(y0) +
           ") .. (" + std::to_string(x1) + ", " + std::to_string(y1) + ")";
}

// "" when notepad is laid out for a window of width x height: the status line's first word
// in its last 20 rows, the scroll bars' arrows (their black triangles) at the right and bottom
// edges, and the text area's white between them.
std::string padLaidOut(const Shot& s, int32_t width, int32_t height) {
    const int32_t barX = width - 15, barY = height - 20 - 15;
    std::string wrong = cellsShow(s, 8, height - 18, "doc.txt", BLACK, FACE, FONT_WINDOWS_1252);
    if (wrong.empty()) wrong = anyPixelIs(s, barX, 20, width - 1, 35, BLACK, "up arrow");
    if (wrong.empty())
        wrong = anyPixelIs(s, barX, barY - 16, width - 1, barY - 1, BLACK, "down arrow");
    if (wrong.empty()) wrong = anyPixelIs(s, 0, barY, 15, barY + 14, BLACK, "left arrow");
    if (wrong.empty())
        wrong = anyPixelIs(s, barX - 16, barY, barX - 1, barY + 14, BLACK, "right arrow");
    if (wrong.empty()) wrong = pixelIs(s, barX - 20, barY - 20, WHITE, "the text near the bars");
    return wrong;
}

// The window system gives notepad and the gallery new sizes (xdotool, no window manager, so
// nothing holds a window to its minimum but the program itself), many at once: each time the
// status line and the scroll bars, or the gallery's groups, are where the layout puts them for
// the window's size.
TEST_F(WindowTest, NotepadAndTheGalleryFollowTheWindowSystemsResizes) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
    { std::ofstream(directory / "doc.txt", std::ios::binary) << text; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    waitForScreen("notepad at 800 x 600", [](const Shot& s) { return padLaidOut(s, 800, 600); });
    struct Size {
        int32_t width, height;
    };
    for (const Size size : {Size{1000, 700}, Size{640, 480}, Size{900, 520}}) {
        resizeTo(size.width, size.height);
        waitForScreen(
            "notepad at " + std::to_string(size.width) + " x " + std::to_string(size.height),
            [size](const Shot& s) { return padLaidOut(s, size.width, size.height); });
    }
    // a hundred sizes in one go, ending at 820 x 610
    std::vector<std::string> storm;
    for (int i = 0; i < 100; ++i) {
        for (const std::string& word : {std::string("windowsize"), window,
                                        std::to_string(700 + 3 * i), std::to_string(500 + i)})
            storm.push_back(word);
    }
    xdo(storm);
    resizeTo(820, 610);
    waitForScreen("notepad after the storm", [](const Shot& s) { return padLaidOut(s, 820, 610); });
    // smaller than its minimum: the program stays at 640 x 480, of which the window shows the
    // top left; back at a size it can take, it fills it
    resizeTo(400, 300);
    waitForScreen("the menu bar in a window too small", [](const Shot& s) {
        return cellsShow(s, 16, 2, "File", BLACK, FACE, FONT_WINDOWS_1252);
    });
    resizeTo(700, 500);
    waitForScreen("notepad at 700 x 500", [](const Shot& s) { return padLaidOut(s, 700, 500); });
    closeWindow();  // nothing changed: it ends without asking
    EXPECT_EQ(finish(), 0) << output();
    EXPECT_EQ(readFile(directory / "doc.txt"), text);

    // the gallery, larger: its groups reach the window's right edge less the margin of 10, the
    // echo label sits above the hint at the bottom
    ASSERT_NO_FATAL_FAILURE(start(GALLERY_PATH, 800, 600));
    resizeTo(1024, 640);
    waitForScreen("the gallery at 1024 x 640", [](const Shot& s) {
        std::string wrong = pixelIs(s, 1012, 100, DARK_EDGE, "the Values group's groove");
        if (wrong.empty()) wrong = pixelIs(s, 1012, 300, DARK_EDGE, "the Text group's groove");
        if (wrong.empty()) wrong = pixelIs(s, 10, 580, DARK_EDGE, "the echo's frame");
        if (wrong.empty()) wrong = pixelIs(s, 1013, 601, WHITE, "the echo's light edge");
        if (wrong.empty()) wrong = cellsShow(s, 216, 614, "Tab", BLACK, FACE, FONT_WINDOWS_1252);
        return wrong;
    });
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// Whether a window manager announced itself on the display's root window (the EWMH check
// property) within ten seconds.
bool windowManagerRunning(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool found = false;
    const Clock::time_point begin = Clock::now();
    while (!found && secondsSince(begin) < 10) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success) {
            found = count > 0;
            if (data) XFree(data);
        }
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return found;
}

// Full screen is the window manager's to give: with one running (jwm, on a configuration of
// its own with nothing but the windows), F11 makes notepad fill the X server's 1024 x 768
// screen, laid out for it, and F11 again brings it back to 800 x 600.
TEST_F(WindowTest, NotepadGoesFullScreenWithF11AndBack) {
    ASSERT_TRUE(installed("jwm")) << "jwm is not installed (tools/deps installs it)";
    { std::ofstream(directory / ".jwmrc") << "<?xml version=\"1.0\"?>\n<JWM></JWM>\n"; }
    std::vector<std::string> wmEnvironment = environment;
    wmEnvironment.push_back("HOME=" + directory.string());
    struct Manager {  // ended with its process group when the test ends, however it ends
        pid_t group;
        ~Manager() { endGroup(group); }
    } manager{spawn({"jwm"}, directory, wmEnvironment, -1, -1)};
    ASSERT_TRUE(windowManagerRunning(server.display)) << "jwm did not take over the screen";
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
    { std::ofstream(directory / "doc.txt", std::ios::binary) << text; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
    waitForScreen("notepad at 800 x 600", [](const Shot& s) { return padLaidOut(s, 800, 600); });
    padFullScreenAndBack(800, 600);
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// Asked to end by SIGTERM with unsaved typing, the program in its window ends as the signal
// asks and its recovery file holds the text; started again it offers the text, and Enter
// brings it back for a save. A small text the signal's handler writes itself; a large one the
// program's loop writes, woken from its sleep in the window system.
TEST_F(WindowTest, NotepadEndedBySigtermKeepsItsUnsavedTextForTheNextStart) {
    std::string large = "first\n";
    while (large.size() < 3'000'000) large += std::string(99, 'x') + "\n";
    for (const std::string& text : {std::string("first\n"), large}) {
        SCOPED_TRACE(text.size() > 100 ? "a large text" : "a small text");
        fs::remove_all(directory / "state");
        { std::ofstream(directory / "doc.txt", std::ios::binary) << text; }
        window.clear();
        ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
        waitForScreen("the file", [](const Shot& s) { return padRowShows(s, 0, "first", 1); });
        type("new ");
        waitForScreen("the typing",
                      [](const Shot& s) { return padRowShows(s, 0, "new first", 5); });
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const int status = waitForExit(pid, EXIT_SECONDS);
        if (status == -1) endGroup(pid);
        pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << describeStatus(status);
        EXPECT_TRUE(readFile(directory / "doc.txt") == text) << "the file as it was";
        int kept = 0;
        for (const auto& entry :
             fs::directory_iterator(directory / "state" / "bevel" / "recovery")) {
            ++kept;
            const std::string bytes = readFile(entry.path());
            EXPECT_NE(bytes.find("\nnew first\n"), std::string::npos)
                << visible(bytes.substr(0, 200));
        }
        EXPECT_EQ(kept, 1) << "one recovery file";

        window.clear();  // a new run, a new window
        ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"doc.txt"}));
        key("Return");  // Recover, the question's default
        waitForScreen("the text recovered",
                      [](const Shot& s) { return padRowShows(s, 0, "new first", 1); });
        key("ctrl+s");
        const Clock::time_point begin = Clock::now();
        while (readFile(directory / "doc.txt") != "new " + text &&
               secondsSince(begin) < SCREEN_SECONDS)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(readFile(directory / "doc.txt") == "new " + text);
        closeWindow();
        EXPECT_EQ(finish(), 0);
        EXPECT_TRUE(fs::is_empty(directory / "state" / "bevel" / "recovery")) << "saved: none left";
    }
}

// Cyrillic, Greek and CJK typed through the X keyboard into a UTF-8 file, which comes back with
// exactly those bytes; the window shows them in their cells (an ideograph two).
TEST_F(WindowTest, NotepadTypesCyrillicGreekAndCjkIntoAUtf8FileAndSavesTheBytes) {
    { std::ofstream(directory / "world.txt", std::ios::binary) << "hi \xC3\xA9\n"; }
    ASSERT_NO_FATAL_FAILURE(start(NOTEPAD_PATH, 800, 600, {"world.txt"}));
    waitForScreen("the file", [](const Shot& s) { return padRowShows(s, 0, "hi \xE9", 1); });
    const std::string typed =
        "\xD0\x9C\xD0\xB8\xD1\x80 \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 "
        "\xE6\x9D\xB1\xE4\xBA\xAC ";  // Мир Αθήνα 東京
    type(typed);
    // the cursor after 13 characters of 15 cells: ideographs take two
    waitForScreen("the typed text, the cursor in cell 15", [](const Shot& s) {
        return pixelIs(s, padCellX(16) - 1, padRowY(0) + 4, SELECTION, "the bar cursor");
    });
    key("ctrl+s");
    const std::string want = typed + "hi \xC3\xA9\n";
    Clock::time_point begin = Clock::now();
    while (readFile(directory / "world.txt") != want && secondsSince(begin) < SCREEN_SECONDS)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(visible(readFile(directory / "world.txt")), visible(want));
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// --- gallery --------------------------------------------------------------------------------

// OK at (20, 54), Music's box at (316, 86), Large's ring at (410, 98), the volume's thumb at
// 680 .. 690 on the slider at (621, 54), its bar inside (566, 83); the question's panel at
// (268, 250), its No button from (364, 312).
constexpr uint32_t TITLE_TOP = 0x73BFFF;  // the title bar's first row: the selection colour + 64

TEST_F(WindowTest, GalleryClicksAButtonACheckBoxARadioButtonDragsTheSliderAndAnswersAQuestion) {
    ASSERT_NO_FATAL_FAILURE(start(GALLERY_PATH, 800, 600));
    waitForScreen("the gallery", [](const Shot& s) {
        std::string wrong = pixelIs(s, 22, 54, DARK_EDGE, "OK's frame");
        if (wrong.empty()) wrong = pixelIs(s, 67, 54, DARK_EDGE, "the default button's corner");
        if (wrong.empty()) wrong = pixelIs(s, 319, 92, WHITE, "Music without its tick");
        return wrong;
    });

    press(44, 66);
    waitForOutput("push button \"OK\": clicked\n");
    press(322, 92);
    waitForOutput("push button \"OK\": clicked\ncheck box \"Music\": on\n");
    press(420, 104);
    waitForOutput(
        "push button \"OK\": clicked\ncheck box \"Music\": on\n"
        "radio buttons \"Size\": Large\n");
    waitForScreen("the tick and the ball", [](const Shot& s) {
        std::string wrong = pixelIs(s, 319, 92, BLACK, "Music's tick");
        if (wrong.empty()) wrong = pixelIs(s, 415, 104, SELECTION, "the ball in Large's ring");
        if (wrong.empty()) wrong = pixelIs(s, 415, 84, WHITE, "Medium's empty ring");
        return wrong;
    });

    // the thumb taken in its middle and dragged 43 pixels on: nearest(101 * 100 / 146) = 69,
    // which fills floor(213 * 69 / 100) = 146 pixels of the bar
    xdo({"mousemove", "--window", window, "685", "64", "mousedown", "1", "sleep", "0.1",
         "mousemove", "--window", window, "728", "64", "sleep", "0.1", "mouseup", "1"});
    const std::string before =
        "push button \"OK\": clicked\ncheck box \"Music\": on\n"
        "radio buttons \"Size\": Large\nslider \"Volume\": 69\n";
    waitForOutput(before);
    waitForScreen("the bar at 69", [](const Shot& s) {
        std::string wrong = pixelIs(s, 566 + 146, 92, WHITE, "the bar past its fill");
        if (wrong.empty() && s.at(566 + 145, 92) == WHITE)
            wrong = "the bar's last filled column is white";
        return wrong;
    });

    press(192, 66);  // Ask...: the question opens over the edit view
    waitForOutput(before + "push button \"Ask...\": clicked\n");
    waitForScreen("the question", [](const Shot& s) {
        std::string wrong = pixelIs(s, 300, 252, TITLE_TOP, "the title bar");
        if (wrong.empty()) wrong = pixelIs(s, 500, 300, FACE, "the panel");
        return wrong;
    });
    press(400, 324);  // No
    waitForOutput(before + "push button \"Ask...\": clicked\nmessage box \"Question\": No\n");
    waitForScreen("the edit view again",
                  [](const Shot& s) { return pixelIs(s, 500, 300, WHITE, "the notes"); });

    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// Clicks faster than the program's passes: 2,000 on the Sound check box, a millisecond apart,
// each toggles it, in order.
TEST_F(WindowTest, GalleryTogglesACheckBoxForEveryOneOf2000FastClicks) {
    ASSERT_NO_FATAL_FAILURE(start(GALLERY_PATH, 800, 600));
    waitForScreen("the gallery",
                  [](const Shot& s) { return pixelIs(s, 22, 54, DARK_EDGE, "OK's frame"); });
    waitForTitle("Bevel gallery");
    xdo({"mousemove", "--window", window, "322", "64", "click", "--repeat", "2000", "--delay", "1",
         "1"});
    std::string want;
    for (int i = 0; i < 1000; ++i) want += "check box \"Sound\": off\ncheck box \"Sound\": on\n";
    waitForOutput(want);
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// The menus as on a desktop: a quick click on File opens it and leaves it open for a click on
// About; F10, Down and Enter choose Quit from the keyboard, and so does Ctrl+Q, its shortcut.
TEST_F(WindowTest, GalleryMenusOpenWithAClickAndFromTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(start(GALLERY_PATH, 800, 600));
    waitForScreen("the gallery",
                  [](const Shot& s) { return pixelIs(s, 22, 54, DARK_EDGE, "OK's frame"); });
    const auto quitShown = [](const Shot& s) {  // Quit's caption at (18, 44) in the pull-down
        return cellsShow(s, 18, 44, "Quit", BLACK, FACE, FONT_WINDOWS_1252);
    };
    xdo({"mousemove", "--window", window, "20", "10", "click", "1"});
    waitForScreen("the File menu", quitShown);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    waitForScreen("the File menu still open after the click", quitShown);
    press(40, 30);  // About
    std::string want = "menu \"File\": About\n";
    waitForOutput(want);
    key("Return");  // the About box's OK
    want += "message box \"About\": OK\n";
    waitForOutput(want);

    key("F10");
    waitForScreen("the File menu opened by F10", quitShown);
    key("Down");
    key("Return");
    want += "menu \"File\": Quit\n";
    waitForOutput(want);
    key("Escape");  // the question's No
    want += "message box \"Quit\": No\n";
    waitForOutput(want);

    key("ctrl+q");
    want += "menu \"File\": Quit\n";
    waitForOutput(want);
    key("Return");  // Yes
    want += "message box \"Quit\": Yes\n";
    waitForOutput(want);
    EXPECT_EQ(finish(), 0);
}

// A picture of one colour as a PNG file, drawn by the headless display.
void writeFilledPng(const fs::path& path, int32_t width, int32_t height, Colour colour) {
    headlessUse();
    ASSERT_TRUE(screenOpen(width, height, 32));
    fillRect(0, 0, width - 1, height - 1, colour);
    ASSERT_TRUE(headlessSavePng(path.string()));
    screenClose();
}

// "" when the window's middle column shows the colour somewhere (show) or nowhere (!show).
std::string middleColumnShows(const Shot& s, uint32_t colour, bool show, const char* what) {
    bool seen = false;
    for (int32_t y = 0; y < s.height && !seen; ++y) seen = s.at(s.width / 2, y) == colour;
    if (seen == show) return "";
    return std::string(what) + (show ? " is not shown" : " is still shown");
}

// The viewer through a folder of two pictures and a GIF renamed: the arrow keys and the tool
// bar's buttons go from one to the next, a file it cannot read says why and shows nothing,
// Ctrl+1 and Ctrl+F change the zoom, Ctrl+Q ends it.
TEST_F(WindowTest, ViewerGoesThroughAFolderByKeysAndTheToolBar) {
    constexpr uint32_t RED = 0xE01010, BLUE = 0x1010E0;
    fs::create_directory(directory / "pictures");
    ASSERT_NO_FATAL_FAILURE(writeFilledPng(directory / "pictures" / "a.png", 40, 30, RED));
    ASSERT_NO_FATAL_FAILURE(writeFilledPng(directory / "pictures" / "b.png", 40, 30, BLUE));
    std::ofstream(directory / "pictures" / "c.png", std::ios::binary) << "GIF89a\1\0\1\0\0\0\0";
    ASSERT_NO_FATAL_FAILURE(start(VIEWER_PATH, 800, 600, {"pictures"}));
    waitForTitle("Bevel viewer");
    std::string want = "picture \"a.png\": 40 x 30, 1 of 3\n";
    waitForOutput(want);
    waitForScreen("the red picture",
                  [&](const Shot& s) { return middleColumnShows(s, RED, true, "a.png"); });

    key("Right");
    want += "picture \"b.png\": 40 x 30, 2 of 3\n";
    waitForOutput(want);
    waitForScreen("the blue picture instead", [&](const Shot& s) {
        std::string wrong = middleColumnShows(s, BLUE, true, "b.png");
        return wrong.empty() ? middleColumnShows(s, RED, false, "a.png") : wrong;
    });

    // the tool bar under the menu bar: Previous at x 4, Next at x 30, each 24 square at y 22
    press(42, 34);
    want += "picture \"c.png\": not a PNG file (it begins as a GIF file)\n";
    waitForOutput(want);
    waitForScreen("no picture",
                  [&](const Shot& s) { return middleColumnShows(s, BLUE, false, "b.png"); });
    press(16, 34);
    want += "picture \"b.png\": 40 x 30, 2 of 3\n";
    waitForOutput(want);

    key("ctrl+1");
    want += "view: actual size\n";
    waitForOutput(want);
    key("ctrl+f");
    want += "view: fit to window\n";
    waitForOutput(want);
    waitForScreen("the blue picture fitted",
                  [&](const Shot& s) { return middleColumnShows(s, BLUE, true, "b.png"); });
    key("ctrl+q");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(readFile(directory / "stdout"), want);
}

// --- The Windows programs under Wine ---------------------------------------------------------

#ifdef BEVEL_WINDOWS_PROGRAMS
// The Windows build's programs (tools/windows) in the same kind of X server, through Wine:
// the Win32 driver's window, keys, typed text, mouse, wheel, clipboard and close button, and
// the Win32 file layer's save. Each test also holds the window against the headless
// display's picture of the same state, drawn here by the same program's loop (this build's)
// from the same user's actions, pixel for pixel.
//
// Wine's first start in a new prefix is slow, so a run shares one (WINEPREFIX, made by
// tools/test); without one each test process makes its own. A Wine server serves one display,
// so the tests take turns (the `wine` lock) and each ends the server before and after it.

constexpr double WINE_SETUP_SECONDS = 300;  // wineboot in a new prefix

// --- files ------------------------------------------------------------------------------------

// files on a folder made here: the tree has the keys at the start, a header click sorts, and a
// row's context menu copies its path, which another program reads back from the clipboard.
TEST_F(WindowTest, FilesOpensAFolderByKeySortsByAHeaderAndCopiesAPathFromItsMenu) {
    ASSERT_TRUE(installed("xclip")) << "xclip is not installed (tools/deps installs it)";
    const fs::path top = directory / "top";
    fs::create_directories(top / "docs");
    fs::create_directories(top / "src" / "sub");
    std::ofstream(top / "src" / "main.c") << "int main(void) { return 0; }\n";
    std::ofstream(top / "src" / "notes.txt") << "notes";
    ASSERT_NO_FATAL_FAILURE(start(FILES_PATH, 800, 600, {top.string()}));
    waitForTitle("Files: " + top.string());
    const std::string t = top.string();
    key("Down");  // the tree's rows: top, docs, src
    key("Down");
    key("Right");
    std::string said = "tree \"Folders\": selected " + t + "/docs\n" +
                       "tree \"Folders\": selected " + t + "/src\n" +
                       "tree \"Folders\": expanded " + t + "/src\n";
    waitForOutput(said);
    // the table's header from y = 69, the Size column from x = 479; by size: sub, notes.txt,
    // main.c
    press(520, 80);
    said += "table \"Files\": sorted by size, ascending\n";
    waitForOutput(said);
    // a right press on the second row (y = 109 .. 126) selects it and opens the menu there
    xdo({"mousemove", "--window", window, "300", "118", "mousedown", "3", "sleep", "0.05",
         "mouseup", "3"});
    said += "table \"Files\": selected notes.txt\n";
    waitForOutput(said);
    waitForScreen("the context menu", [](const Shot& s) {
        return pixelIs(s, 400, 130, FACE, "the menu's face over the table");
    });
    press(330, 118 + 22 + 8);  // Copy path
    said += "context menu \"Row\": Copy path\n";
    waitForOutput(said);
    const ToolResult copied = runTool({"xclip", "-o", "-selection", "clipboard"}, environment, 10);
    EXPECT_EQ(copied.output, t + "/src/notes.txt") << copied.error;
    waitForScreen("the table again", [](const Shot& s) {
        return pixelIs(s, 400, 145, WHITE, "the table where the menu was");
    });
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

class WineWindowTest : public WindowTest {
protected:
    static std::string prefix;   // the Wine prefix of this process's tests
    static bool ownPrefix;       // made here, removed at the end
    static std::string skipped;  // why the Windows programs cannot run here, "" when they can

    static void SetUpTestSuite() {
        WindowTest::SetUpTestSuite();
        if (!fs::exists(BEVEL_WINE)) {
            skipped = "Wine is not installed (tools/deps installs it)";
            return;
        }
        if (!fs::exists(fs::path(BEVEL_WINDOWS_PROGRAMS) / "listdemo.exe")) {
            skipped = std::string("no Windows programs in ") + BEVEL_WINDOWS_PROGRAMS +
                      " (tools/windows builds them)";
            return;
        }
        const char* given = std::getenv("WINEPREFIX");
        if (given && *given) {
            prefix = given;
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "bevel-wine-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        prefix = pattern;
        ownPrefix = true;
        runTool({"wineboot", "--init"}, wineEnvironment(), WINE_SETUP_SECONDS);
        runTool({"wineserver", "-w"}, wineEnvironment(), WINE_SETUP_SECONDS);
    }
    static void TearDownTestSuite() {
        if (ownPrefix) {
            runTool({"wineserver", "-k"}, wineEnvironment());
            fs::remove_all(prefix);
        }
        WindowTest::TearDownTestSuite();
    }
    static std::vector<std::string> wineEnvironment() {
        // no menus or links of the desktop for the programs (winemenubuilder)
        return {"WINEPREFIX=" + prefix, "WINEDEBUG=-all", "WINEDLLOVERRIDES=winemenubuilder.exe=d"};
    }

    void SetUp() override {
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        ASSERT_FALSE(prefix.empty()) << "no Wine prefix";
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        for (const std::string& e : wineEnvironment()) environment.push_back(e);
        endWineServer();  // one left from another display would not reach this one
    }

    // Wine reads the keyboard's layout once, at its start, and misses the keys xdotool maps
    // for a moment to type a letter the layout lacks; a layout that has the letters typed is
    // set before the program starts instead.
    void useLayout(const std::string& layout) {
        ToolResult set = runTool({"setxkbmap", "-display", server.display, layout}, environment);
        ASSERT_TRUE(set.ok) << set.error;
    }
    void TearDown() override {
        WindowTest::TearDown();
        if (!skipped.empty() || prefix.empty()) return;
        endWineServer();
    }
    void endWineServer() {
        runTool({"wineserver", "-k"}, environment);
        runTool({"wineserver", "-w"}, environment);
    }

    // Starts <name>.exe under Wine's 64-bit loader, which becomes the program's process.
    void startExe(const std::string& program, int32_t width, int32_t height,
                  const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv = {
            (fs::path(BEVEL_WINDOWS_PROGRAMS) / (program + ".exe")).string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        start(BEVEL_WINE, width, height, argv);
        name = program + ".exe";
    }
};

std::string WineWindowTest::prefix;
bool WineWindowTest::ownPrefix = false;
std::string WineWindowTest::skipped;

// "" when the window shows what the headless display shows, pixel for pixel; else how many
// pixels differ and the first of them.
// What the headless display shows now, a pixel a place, to hold a window against later.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Picture headlessShownPicture(int32_t width, int32_t height) {
    Picture picture{width, height, {}};
    picture.pixels.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.pixels.push_back(headlessShownPixel(x, y) & 0xFFFFFF);
    return picture;
}

// "" when the window shows the picture, else how many pixels differ and the first of them.
std::string showsPicture(const Shot& shot, const Picture& picture) {
    if (shot.width != picture.width || shot.height != picture.height)
        return "the window is " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
               ", the picture " + std::to_string(picture.width) + " x " +
               std::to_string(picture.height);
    int64_t differ = 0;
    std::string first;
    for (int32_t y = 0; y < shot.height; ++y) {
        for (int32_t x = 0; x < shot.width; ++x) {
            const uint32_t want = picture.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
            if (shot.at(x, y) == want) continue;
            if (differ++ == 0) {
                char at[96];
                std::snprintf(at, sizeof at, "(%d, %d) is %06X in the window, %06X headless", x, y,
                              shot.at(x, y), want);
                first = at;
            }
        }
    }
    return differ == 0 ? "" : std::to_string(differ) + " pixels differ, the first at " + first;
}

std::string showsTheHeadlessPicture(const Shot& shot) {
    return showsPicture(shot, headlessShownPicture(shot.width, shot.height));
}

// Runs a program's loop on the headless display after the actions scripted for `user`, and
// holds the window's picture against the screen as those actions leave it, before the close
// (which ends the run, and may change the screen); `also` runs at that moment too. The
// program's output is thrown away. Returns what showsTheHeadlessPicture found.
template <typename Run>
std::string headlessPictureBeforeClose(ScriptedUser& user, const Shot& shot, Run&& run,
                                       const std::function<void()>& also = nullptr) {
    std::string result = "the headless run did not get there";
    headlessAt(user.next(), [&] {
        result = showsTheHeadlessPicture(shot);
        if (also) also();
    });
    user.close();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run();
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    if (status != 0) ADD_FAILURE() << "the headless run ended with " << status << ": " << errors;
    return result;
}

TEST_F(WineWindowTest, ListdemoExeSelectsByKeysAndMouseAsTheHeadlessDisplayDraws) {
    ASSERT_NO_FATAL_FAILURE(startExe("listdemo", 800, 600));
    type("abcde");  // five entries, the fifth selected
    waitForScreen("the fifth entry selected", [](const Shot& s) { return selectionOnRow(s, 4); });
    press(ENTRY_X, rowY(2));
    waitForOutput("selektierter Eintrag: 3\r\n");
    Shot shot = waitForScreen("the third entry selected",
                              [](const Shot& s) { return selectionOnRow(s, 2); });
    if (const char* picture = std::getenv("BEVEL_WINE_PICTURE")) {  // the README's picture
        ToolResult taken = runTool({"import", "-silent", "-window", window, picture}, environment);
        EXPECT_TRUE(taken.ok) << taken.error;
    }

    headlessUse();
    ScriptedUser user;
    user.keys("abcde");
    user.press(ENTRY_X, rowY(2));
    const std::string docsPicture = (fs::path(BEVEL_SOURCE_DIR) / "docs" / "windows.png").string();
    std::string docs = "not compared";
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(headlessPictureBeforeClose(
                  user, shot, [&] { return listDemoRun(out); },
                  [&] { docs = headlessComparePng(docsPicture); }),
              "");
    std::fclose(out);
    EXPECT_EQ(docs, "") << "docs/windows.png shows another state: BEVEL_WINE_PICTURE="
                        << docsPicture << " ctest -R ListdemoExe takes it again";

    closeWindow();
    EXPECT_EQ(finish(), 0);
    // the C library's text mode ends a line of standard output with CR LF
    EXPECT_EQ(readFile(directory / "stdout"), "selektierter Eintrag: 3\r\n");
}

TEST_F(WineWindowTest, FielddemoExeEditsTheFieldAndSavesItWhenClosed) {
    ASSERT_NO_FATAL_FAILURE(startExe("fielddemo", 640, 480));
    waitForScreen("the field with 123", [](const Shot& s) {
        return cellsShow(s, FIELD_TEXT_X, FIELD_TEXT_Y, "123 ", BLACK, WHITE);
    });
    press(15, 60);  // on the first cell: a minus sign goes in front
    type("-");
    waitForScreen("-123", [](const Shot& s) {
        return cellShows(s, FIELD_TEXT_X + 24, FIELD_TEXT_Y, '3', BLACK, WHITE);
    });
    type("a.-");    // not part of an integer: nothing changes
    press(80, 60);  // right of the text: digits go at the end
    type("45");
    key("Return");  // the input ends: the cursor is gone
    Shot shot = waitForScreen("-12345 without a cursor", [](const Shot& s) {
        return cellsShow(s, FIELD_TEXT_X, FIELD_TEXT_Y, "-12345    ", BLACK, WHITE);
    });

    {
        ScratchDirectory elsewhere;  // the headless run saves too
        headlessUse();
        ScriptedUser user;
        user.press(15, 60);
        user.keys("-a.-");
        user.press(80, 60);
        user.keys("45");
        user.key(ENTER_KEY);
        EXPECT_EQ(headlessPictureBeforeClose(user, shot, fieldDemoRun), "");
    }

    closeWindow();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(visible(saved()), "-12345");
    EXPECT_EQ(readFile(directory / "stdout"), "");
}

// Runs notepad on doc.txt on the headless display after the actions scripted for `user` and
// returns the screen of width x height as they leave it; then Ctrl+S saves and the close ends
// it without asking. Taken before the window gets there, so that the window is held against
// it once it has drawn all of it, not at the first moment one part of it is right.
Picture notepadPictureBeforeSaving(ScriptedUser& user, int32_t width, int32_t height) {
    char program[] = "notepad", file[] = "doc.txt";
    char* argv[] = {program, file, nullptr};
    Picture picture;
    headlessAt(user.next(), [&] { picture = headlessShownPicture(width, height); });
    headlessAtModifiers(user.next(), MODIFIER_CTRL);
    user.key(keyByte(KEY_CTRL_S));
    headlessAtModifiers(user.next(), 0);
    user.close();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(notepadRun(2, argv), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return picture;
}

TEST_F(WineWindowTest, NotepadExeTypesSelectsCopiesScrollsPastesAndSavesTheFileAsItCame) {
    ASSERT_TRUE(installed("xclip")) << "xclip is not installed (tools/deps installs it)";
    std::string text = "alpha beta\r\n";
    for (int i = 2; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
    { std::ofstream(directory / "doc.txt", std::ios::binary) << text; }
    Picture pasted;  // what the headless display shows after the same steps
    {
        ScratchDirectory elsewhere;
        { std::ofstream("doc.txt", std::ios::binary) << text; }
        headlessUse();
        ScriptedUser user;
        user.press(padCellX(7) + 2, padRowY(0) + 8);
        user.key("\xC3\xA9");  // e acute as notepad's UTF-8 mode has it typed
        headlessAtModifiers(user.next(), MODIFIER_SHIFT);
        for (int i = 0; i < 4; ++i) user.key(RIGHT_KEY);
        headlessAtModifiers(user.next(), MODIFIER_CTRL);
        user.key(keyByte(KEY_CTRL_C));
        headlessAtModifiers(user.next(), 0);
        headlessAtMouse(user.next(), 400, 300, 0);
        headlessAtWheel(user.next(), -1);
        headlessAt(user.next(), [] { headlessSetClipboard("\xC3\xA7\xE2\x82\xAC"); });
        headlessAtModifiers(user.next(), MODIFIER_CTRL);
        user.key(keyByte(KEY_CTRL_V));
        headlessAtModifiers(user.next(), 0);
        pasted = notepadPictureBeforeSaving(user, 800, 600);
    }
    ASSERT_NO_FATAL_FAILURE(useLayout("fr"));  // a key for e acute
    ASSERT_NO_FATAL_FAILURE(startExe("notepad", 800, 600, {"doc.txt"}));
    waitForScreen("the file", [](const Shot& s) { return padRowShows(s, 0, "alpha beta", 1); });

    press(padCellX(7) + 2, padRowY(0) + 8);  // before "beta"
    type("\xC3\xA9");                        // e acute: WM_CHAR's UTF-16 to Windows-1252
    waitForScreen("the typed letter", [](const Shot& s) {
        return padRowShows(s, 0,
                           "alpha \xE9"
                           "beta",
                           8);
    });
    for (int i = 0; i < 4; ++i) key("shift+Right");  // "beta" selected
    waitForScreen("beta selected", [](const Shot& s) {
        return pixelIs(s, padCellX(11) + 7, padRowY(0), SELECTION, "the selection's end");
    });
    key("ctrl+c");  // Wine hands CF_UNICODETEXT on to the X clipboard
    ToolResult copied = clipboardOnceItHolds("beta");
    EXPECT_EQ(copied.output, "beta") << copied.error;

    xdo({"mousemove", "--window", window, "400", "300", "click", "5"});  // the wheel: 3 lines
    waitForScreen("line 4 at the top",
                  [](const Shot& s) { return padRowShows(s, 0, "line 4", 1); });

    ASSERT_TRUE(offerClipboard("\xC3\xA7\xE2\x82\xAC")) << "xclip holds the clipboard";
    key("ctrl+v");  // over the selection, the view back at the cursor
    waitForScreen("the pasted text",
                  [](const Shot& s) { return padRowShows(s, 0, "alpha \xE9\xE7\x80 ", 10); });
    waitForScreen("the headless display's picture",
                  [&](const Shot& s) { return showsPicture(s, pasted); });
    key("ctrl+s");
    const std::string want = "alpha \xC3\xA9\xC3\xA7\xE2\x82\xAC" + text.substr(10);
    EXPECT_EQ(visible(fileOnceItIs("doc.txt", want)), visible(want));

    closeWindow();  // saved: it ends without asking
    EXPECT_EQ(finish(), 0);
}

// The Win32 driver's own tests (tests/windows/win32_window_test.cpp), which need a window:
// its title, its waits, every pointer change, resizes and full screen, message by message.
TEST_F(WineWindowTest, TheWin32DriversOwnTestsPassInARealWindow) {
    const fs::path tests = fs::path(BEVEL_WINDOWS_TESTS) / "windows_win32_window_test.exe";
    ASSERT_TRUE(fs::exists(tests)) << tests << " is not built (tools/windows builds it)";
    ToolResult run = runTool({BEVEL_WINE, tests.string()}, environment, 240);
    EXPECT_TRUE(run.ok) << run.error << "\n" << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
}

// The gallery's title, and clicks faster than its passes: every one of 2,000 on the Sound
// check box, a millisecond apart, toggles it, in order, while the program sleeps until input.
TEST_F(WineWindowTest, GalleryExeIsCalledByItsTitleAndTogglesForEveryOneOf2000FastClicks) {
    ASSERT_NO_FATAL_FAILURE(startExe("gallery", 800, 600));
    waitForScreen("the gallery",
                  [](const Shot& s) { return pixelIs(s, 22, 54, DARK_EDGE, "OK's frame"); });
    waitForTitle("Bevel gallery");
    xdo({"mousemove", "--window", window, "322", "64", "click", "--repeat", "2000", "--delay", "1",
         "1"});
    std::string want;
    for (int i = 0; i < 1000; ++i)
        want += "check box \"Sound\": off\r\ncheck box \"Sound\": on\r\n";
    waitForOutput(want);
    closeWindow();
    EXPECT_EQ(finish(), 0);
}

// notepad.exe's title names its file and marks unsaved changes; the window system gives it
// new sizes (xdotool, no window manager) and it lays itself out for each, as the headless
// display draws it at that size; F11 makes it cover the X server's 1024 x 768 screen and
// brings it back to the size it had.
TEST_F(WineWindowTest, NotepadExeNamesItsFileFollowsResizesAndGoesFullScreenWithF11) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
    { std::ofstream(directory / "doc.txt", std::ios::binary) << text; }
    Picture resized;  // what the headless display shows after the same steps
    {
        ScratchDirectory elsewhere;
        { std::ofstream("doc.txt", std::ios::binary) << text; }
        headlessUse();
        ScriptedUser user;
        user.key("x");
        headlessAtResize(user.next(), 1000, 700);
        resized = notepadPictureBeforeSaving(user, 1000, 700);
    }
    ASSERT_NO_FATAL_FAILURE(startExe("notepad", 800, 600, {"doc.txt"}));
    waitForTitle("doc.txt - notepad");
    type("x");
    waitForTitle("*doc.txt - notepad");
    resizeTo(1000, 700);
    waitForScreen("notepad at 1000 x 700", [](const Shot& s) { return padLaidOut(s, 1000, 700); });
    waitForScreen("the headless display's picture at 1000 x 700",
                  [&](const Shot& s) { return showsPicture(s, resized); });
    resizeTo(640, 480);
    waitForScreen("notepad at 640 x 480", [](const Shot& s) { return padLaidOut(s, 640, 480); });
    padFullScreenAndBack(640, 480);

    key("ctrl+s");
    waitForTitle("doc.txt - notepad");
    EXPECT_EQ(readFile(directory / "doc.txt"), "x" + text);
    closeWindow();  // saved: it ends without asking
    EXPECT_EQ(finish(), 0);
}

#endif  // BEVEL_WINDOWS_PROGRAMS

}  // namespace
