// The headless display: the same screen in memory, no window, for tests and picture tools.
//
// After headlessUse() the next screenOpen opens no window. Time is virtual: sleepMs advances
// it and timerSeconds reads it, so a test of a one-second delay runs in microseconds. The test
// sets the pointer and queues keys, at once or scripted for a moment of virtual time, and
// reads back what the program drew. A program that waits when no scripted input is left would
// wait for ever; instead the wait throws HeadlessStall, which fails the test with a message.
//
//   Setup       headlessUse, headlessSetStallLimit, headlessSetTextRows, headlessSetFrameInterval,
//               headlessSetDisplaySize
//   Input       headlessSetMouse, headlessMouseOutside, headlessPushKey, headlessSetModifiers,
//               headlessTurnWheel, headlessAtMouse, headlessAtKey, headlessAtModifiers,
//               headlessAtWheel, headlessAt, headlessPendingInput
//   Window      headlessResize, headlessAtResize, headlessWindow
//   Composition headlessCompose, headlessCommit, headlessAtCompose, headlessAtCommit,
//               headlessCompositionPlace
//   Clipboard   headlessSetClipboard, headlessClipboard
//   Clock       headlessNow, headlessSleepCount, headlessWaitCount
//   Output      headlessPresentCount, ShownRect, headlessTakeShownRects, headlessShownPixel,
//               headlessSavePng, headlessComparePng, headlessTitle
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <bevel/draw/display.h>

namespace bevel {

// Thrown by a wait (sleepMs) when no scripted input is left and the program has waited
// longer than the stall limit since the last input.
struct HeadlessStall : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- Setup ----------------------------------------------------------------------------------

// The next screenOpen opens the headless screen; resets the clock to 0, the input (clipboard
// included), the script, the counters and the settings below to their defaults.
void headlessUse();
void headlessSetStallLimit(double seconds);     // default 60 s of virtual time
void headlessSetTextRows(int32_t rows);         // pretend text grid rows (0: height / 16)
void headlessSetFrameInterval(double seconds);  // pretend display rate (default 0: every frame)
// The pretend display's size: what full screen takes, and the most a minimum may ask for
// (default 1920 x 1080; each side 1 .. 16384).
void headlessSetDisplaySize(int32_t width, int32_t height);

// --- Input ----------------------------------------------------------------------------------

void headlessSetMouse(int32_t x, int32_t y, int32_t buttons);  // the pointer from now on
void headlessMouseOutside();                                   // the pointer leaves the window
// Appended to the key buffer with the modifiers held at that moment (readModifiers).
void headlessPushKey(const std::string& key);
void headlessSetModifiers(int32_t bits);  // the KeyModifier bits held from now on
void headlessTurnWheel(int32_t steps);    // added to the steps readWheel reports next
// The same, taking effect when the virtual clock reaches the given second; events of the same
// second apply in the order they were scripted.
void headlessAtMouse(double seconds, int32_t x, int32_t y, int32_t buttons);
void headlessAtKey(double seconds, const std::string& key);
void headlessAtModifiers(double seconds, int32_t bits);
void headlessAtWheel(double seconds, int32_t steps);
// Runs action when the virtual clock reaches the given second, in the same order with the
// input scripted for it: between two passes of a program's loop, with all it drew so far on
// the screen (picture tools save the screen this way in the middle of a program's run).
void headlessAt(double seconds, std::function<void()> action);
bool headlessPendingInput();  // scripted events not yet applied, keys or wheel steps not yet read

// --- Window (a window the user may resize, draw/display.h) ---------------------------------

// The user gives the window width x height, as a window system would: kept within its
// minimum and 16384; a window of fixed size, or one that is full screen, stays as it is. The
// screen takes the size at the next screenFollowWindow (the next poll).
void headlessResize(int32_t width, int32_t height);
void headlessAtResize(double seconds, int32_t width, int32_t height);  // the same, scripted
// Whether the open window may be resized; its minimum (cut to the display) and whether it
// is full screen.
bool headlessWindow(int32_t* minWidth, int32_t* minHeight, bool* fullScreen);

// --- The input method (the UTF-8 text mode, draw/utf8.h) ----------------------------------

// The composition becomes text, with the cursor after that many of its characters, as an input
// method shows it while the user composes; the key KEY_EXTENDED, SCAN_COMPOSITION says so.
void headlessCompose(const std::string& text, int32_t cursor);
// The composition ends and its text is typed, one key per character ("" cancels it).
void headlessCommit(const std::string& text);
// The same two, taking effect when the virtual clock reaches the given second.
void headlessAtCompose(double seconds, const std::string& text, int32_t cursor);
void headlessAtCommit(double seconds, const std::string& text);  // as headlessCommit, scripted
// Where the program last placed the composition (compositionPlace); false before it did.
bool headlessCompositionPlace(int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// --- Clipboard (UTF-8, the system's side of clipboardGetText and clipboardSetText) ---------

void headlessSetClipboard(const std::string& utf8);  // as if another program had copied it
std::string headlessClipboard();                     // what the program put there last

// --- Clock ----------------------------------------------------------------------------------

double headlessNow();          // the virtual time in seconds
int64_t headlessSleepCount();  // calls of sleepMs since headlessUse
// Calls of waitForInput since headlessUse. Such a wait moves the clock on to the next scripted
// input (or the deadline, when that is sooner) unless input is unread; with neither it throws
// HeadlessStall.
int64_t headlessWaitCount();

// --- Output ---------------------------------------------------------------------------------

int64_t headlessPresentCount();  // frames shown so far
// A part of a frame that went to the window, corners included: only written pixels go out.
struct ShownRect {
    int32_t x0;  // left column
    int32_t y0;  // top row
    int32_t x1;  // right column, included
    int32_t y1;  // bottom row, included
};
// The parts of every frame shown since the last call (or since headlessUse), in order; the
// first screenOpen shows the whole screen. At most 65536 are kept between two calls.
std::vector<ShownRect> headlessTakeShownRects();
Colour headlessShownPixel(int32_t x, int32_t y);  // as the window shows it; 0xFFFFFFFF outside
// The screen as drawn, as an opaque RGB PNG; false when the file cannot be written, and
// always in a build without libpng (the Windows build, where mingw-w64 has none).
bool headlessSavePng(const std::string& path);
std::string headlessTitle();  // the window's title as the system would show it (UTF-8); "" unset
// "" when the screen as drawn has the RGB of every pixel of the PNG file, else what differs
// (or, in a build without libpng, that it cannot read the file).
std::string headlessComparePng(const std::string& path);

}  // namespace bevel
