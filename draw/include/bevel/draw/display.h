// The raster window and polled input that everything in Bevel draws and reads through.
//
// One screen of 0xAARRGGBB pixels, kept in memory and shown in a window by the
// display driver (a real window, or the headless driver of draw/headless.h for tests).
// Coordinates are integer pixels, origin top left, y downwards. Rectangles are two
// inclusive corners in either order. Everything is clipped to the screen or image;
// the alpha byte of a colour is stored unchanged and the window shows RGB only.
//
//   Screen      screenOpen, screenClose, screenError, screenLock, screenUnlock,
//               screenSetColours, screenClear, screenInfo, screenTextGrid, screenSetTitle,
//               screenTitle, screenClip, screenUnclip, screenMove
//   Resizing    screenOpenResizable, screenWidth, screenHeight, screenFollowWindow,
//               screenResizeCount, screenSetFullScreen, screenFullScreen
//   Drawing     drawLine, strokeRect, fillRect, setPixel, getPixel, drawText, drawText1252
//   Images      imageCreate, imageDestroy, imageCapture, imagePut
//   Input       MouseButtonBit, KeyByte, ScanCode, KEY_CLOSE_WINDOW, KEY_CTRL_*, KeyModifier,
//               KeyPress, readMouse, readKey, keySplit, keyExtendedBytes, readModifiers,
//               readWheel, keySetControlCodes, keyGetControlCodes, mouseSetEveryChange,
//               mouseGetEveryChange
//   Composition Composition, readComposition, compositionPlace
//   Assistive   screenDrawCount, screenMirrorAccessible, screenMirrorsAccessible,
//               screenAccessibleRequest
//   Clipboard   clipboardGetText, clipboardSetText, clipboardGetProblem
//   Time        sleepMs, timerSeconds, NO_DEADLINE, waitForInput, screenWake,
//               screenWakeFromSignals, screenTakeWake
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace bevel {

using Colour = std::uint32_t;  // 0xAARRGGBB

constexpr Colour MASK_COLOUR = 0xFFFF00FF;  // opaque magenta: "no pixel here" in images and masks
constexpr int32_t FONT_WIDTH = 8;           // the built-in font's cell (drawText, drawText1252)
constexpr int32_t FONT_HEIGHT = 16;         // and its height

// An off-screen picture in the screen's pixel format; handles may be null.
struct Image {
    int32_t width;   // pixels across
    int32_t height;  // rows
    Colour* pixels;  // width * height values, row by row
};

// How imagePut lays an image on the screen.
enum PutMode : int32_t {
    PUT_COPY = 0,   // every pixel copied, magenta too
    PUT_BLEND = 1,  // magenta skipped, the rest blended with a constant alpha
};

// The buttons' bits in MouseState::buttons.
enum MouseButtonBit : int32_t {
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 2,
    MOUSE_MIDDLE = 4,
};

// The pointer as readMouse reports it.
struct MouseState {
    int32_t x;        // window pixels; -1 while the pointer is outside the window
    int32_t y;        // as x
    int32_t buttons;  // MouseButtonBit set: bit 0 left, bit 1 right, bit 2 middle; -1 while outside
};

// The one-byte keys that are not characters; every code from KEY_SPACE up is one.
enum KeyByte : int32_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SPACE = 32,  // the first character
};

// Extended keys arrive from readKey as KEY_EXTENDED followed by one of these codes.
// SCAN_BACK_TAB (Shift+Tab) only while keySetControlCodes is on.
constexpr unsigned char KEY_EXTENDED = 255;
// The second byte of an extended key: the PC keyboard's scan code of the key.
enum ScanCode : int32_t {
    SCAN_BACK_TAB = 15,
    SCAN_F1 = 59,
    SCAN_F10 = 68,
    SCAN_HOME = 71,
    SCAN_UP = 72,
    SCAN_PAGE_UP = 73,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_END = 79,
    SCAN_DOWN = 80,
    SCAN_PAGE_DOWN = 81,
    SCAN_INSERT = 82,
    SCAN_DELETE = 83,
    SCAN_MENU = 93,  // the Menu key: SDL and Windows windows, while keySetControlCodes is on
    SCAN_CLOSE_WINDOW = 107,
    SCAN_F11 = 133,
    SCAN_F12 = 134,
    SCAN_COMPOSITION = 240,  // UTF-8 text mode only: the composition changed (readComposition)
};
constexpr int32_t KEY_CLOSE_WINDOW = SCAN_CLOSE_WINDOW;  // the window's close button, extended

// A key from readKey taken apart.
struct KeyPress {
    std::string key;   // the key; of an extended key only its second byte; "" for none
    int32_t code;      // code of key's first byte, 0 .. 255 (UTF-8: its code point); -1 for none
    int32_t extended;  // the first byte of an extended (two-byte) key, else 0
};

// Ctrl with a letter, while keySetControlCodes is on: the PC control byte, Ctrl+A 1 to Ctrl+Z 26.
constexpr unsigned char KEY_CTRL_A = 1;
constexpr unsigned char KEY_CTRL_C = 3;
constexpr unsigned char KEY_CTRL_S = 19;
constexpr unsigned char KEY_CTRL_V = 22;
constexpr unsigned char KEY_CTRL_X = 24;
constexpr unsigned char KEY_CTRL_Z = 26;

// The modifier keys readModifiers reports, one bit each; either key of a pair counts.
enum KeyModifier : int32_t {
    MODIFIER_SHIFT = 1,
    MODIFIER_CTRL = 2,
    MODIFIER_ALT = 4,
};

// --- Screen ---------------------------------------------------------------------------------

// Opens the one window (the programs use 800x600 and 640x480) at 32 bits, cleared to
// black with the colours 0xFFFFFFFF on 0xFF000000. scale > 1 shows every pixel that many times
// larger, 0 picks a scale from the display's density; the program always sees the logical size.
// Returns false when no window can be opened; screenError() then says why.
bool screenOpen(int32_t width, int32_t height, int32_t depth, int32_t scale = 1);
void screenClose();         // closes the window; drawing afterwards needs a new screenOpen
std::string screenError();  // why the last screenOpen failed
void screenLock();          // batches drawing: nothing is shown until the matching unlock
void screenUnlock();        // the outermost unlock shows the whole screen; unpaired: nothing
void screenSetColours(Colour foreground, Colour background);  // for screenClear and drawText
void screenClear();        // the whole screen in the background colour
int32_t screenInfo();      // the screen's height in pixels
int32_t screenTextGrid();  // text rows in bits 16-31, columns in bits 0-15
// The window's title, in Windows-1252 like every text, or UTF-8 in the UTF-8 text mode
// (draw/utf8.h; the system gets it as UTF-8): at once, and for every later screenOpen. Until it is
// set the window is called after the program.
void screenSetTitle(const std::string& text);
std::string screenTitle();  // the title last set, in UTF-8; "" until set
// Until the matching screenUnclip, drawing (the drawing operations, imagePut, screenClear,
// screenMove) writes only inside the rectangle (x, y, width, height) of the screen and of the
// clip before, if any; nothing while it is empty. Reading (getPixel, imageCapture) still sees
// the whole screen. Pairs nest, 32 deep (past that nothing is drawn until back within 32): the
// widgets draw each gadget inside its own box this way, and a kind redraws a part of itself by
// drawing its whole picture inside that part.
void screenClip(int32_t x, int32_t y, int32_t width, int32_t height);
void screenUnclip();  // back to the clip before (the whole screen after the outermost)
// Moves the pixels of the rectangle (x1, y1)-(x2, y2) by dx, dy, as a copy through an image
// would: the pixels it uncovers keep their values, what lands off the screen or the clip is
// lost. A view scrolls this way and then draws only the rows it uncovered.
void screenMove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy);

// --- Resizing (a window the user may resize; screenOpen's window never changes its size) ----
//
// A resizable window keeps its scale: the screen is the window's size divided by the scale,
// rounded down, at most 16384 x 16384 and never below the minimum (a window that a window
// system let shrink further shows the screen's top left). When the window took a new
// size, the next screenFollowWindow gives the screen that size: what was drawn stays at the
// top left, cut at the new edges, the rest is the background colour (screenSetColours), and
// the whole screen is shown. The poll (gui/poll.h) calls it and reports the change; the
// program then draws what depends on the size again (gui/layout.h, layoutApply). Several
// changes between two calls make one, to the last size.

// As screenOpen, but the user may resize the window down to minWidth x minHeight (a width or
// height below the minimum is raised to it, a minimum below 1 made 1), and the program may
// make it full screen. A minimum larger than the display is cut to the display's size, so
// the whole window can always be seen; a driver that cannot resize keeps the window as
// opened. False, with screenError, when the window cannot be opened or a minimum is over 16384.
bool screenOpenResizable(int32_t width, int32_t height, int32_t depth, int32_t minWidth,
                         int32_t minHeight, int32_t scale = 1);
int32_t screenWidth();   // the screen's width in pixels; 0 while none is open
int32_t screenHeight();  // its height, as screenInfo
// Gives the screen the window's new size, if it took one since the last call; whether it did.
// Inside a lock, or when memory for the new size runs out, it waits for a later call (the
// screen keeps its size, the window shows its top left).
bool screenFollowWindow();
int32_t screenResizeCount();  // how often the screen changed its size since it was opened
// A resizable window to full screen (on nonzero) or back to the size it had; the new size
// arrives as any other (screenFollowWindow). Returns 1 when the window system was asked, 0
// for a window of fixed size or a display that cannot.
int32_t screenSetFullScreen(int32_t on);
int32_t screenFullScreen();  // 1 while full screen was asked for and not taken back, else 0

// --- Drawing (solid, one pixel wide, both ends included, clipped) --------------------------

void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              Colour colour);  // from (x1, y1) to (x2, y2)
void strokeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour);  // outline
void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              Colour colour);                                      // the whole rectangle
void setPixel(int32_t x, int32_t y, Colour colour);                // on the screen
void setPixel(Image* image, int32_t x, int32_t y, Colour colour);  // in an image
Colour getPixel(int32_t x, int32_t y);                             // 0xFFFFFFFF outside
Colour getPixel(const Image* image, int32_t x, int32_t y);         // 0xFFFFFFFF outside or null
// One 8x16 glyph per byte, 8 pixels apart from (x, y) = the first cell's top left; only the
// glyph's pixels are written, in the foreground colour or the colour given.
void drawText(int32_t x, int32_t y, const std::string& bytes);
void drawText(int32_t x, int32_t y, const std::string& bytes, Colour colour);
// The same for Windows-1252 text, the encoding of every text Bevel holds: every printable
// character is drawn as itself (é as é, € as €); the control bytes show what drawText shows
// for them, the five undefined bytes a box.
void drawText1252(int32_t x, int32_t y, const std::string& text);
void drawText1252(int32_t x, int32_t y, const std::string& text, Colour colour);

// --- Images ---------------------------------------------------------------------------------

Image* imageCreate(int32_t width, int32_t height);  // filled with MASK_COLOUR; null below 1x1
void imageDestroy(Image* image);                    // null is fine
// Copies the screen rectangle (x1, y1)-(x2, y2) into the image's top left; pixels off the
// screen leave the image's pixels as they were.
void imageCapture(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Image* image);
// Puts the image with its top left at (x, y). PUT_COPY copies every pixel; PUT_BLEND skips
// pixels whose low 24 bits are 0xFF00FF and moves each channel d of the screen towards the
// image's s as d + floor((s - d) * (alpha + 1) / 256); alpha 0 draws nothing. Null draws nothing.
void imagePut(int32_t x, int32_t y, const Image* image, int32_t mode, int32_t alpha = 255);

// --- Input and time -------------------------------------------------------------------------

MouseState readMouse();  // the pointer now
// The next buffered key, at once: "" when none, one byte for a character (KEY_BACKSPACE,
// KEY_TAB, KEY_ENTER, KEY_ESC; text in Windows-1252), or KEY_EXTENDED and a ScanCode.
std::string readKey();
// Splits what readKey returned: exactly two bytes are an extended key (its first byte in
// extended, the second in key); anything else stays whole, extended 0. In the UTF-8 text mode
// (draw/utf8.h) two bytes are an extended key only after KEY_EXTENDED, and a character's code
// is its code point, so that filters judge characters.
KeyPress keySplit(const std::string& bytes);
std::string keyExtendedBytes(int32_t scanCode);  // KEY_EXTENDED and the code, as readKey gives it
// The KeyModifier bits held when the key last returned by readKey was typed; after a readKey
// that returned "", the bits held now. So a buffered Shift+Right keeps its Shift.
int32_t readModifiers();
// Steps the mouse wheel turned since the last call: positive away from the user (up, as to
// scroll towards the start), negative towards the user; 0 when it did not turn.
int32_t readWheel();
// Off (the default): readKey gives every key as it always did, Ctrl+letter gives nothing and
// Shift+Tab gives 9. On: Ctrl+letter (without Alt) gives KEY_CTRL_A .. 26, Shift+Tab gives
// KEY_EXTENDED, SCAN_BACK_TAB, and Ctrl with + (or =) and - give "+" and "-" (MODIFIER_CTRL held).
// Kept across screenOpen and screenClose.
void keySetControlCodes(int32_t on);
int32_t keyGetControlCodes();  // 1 while on, else 0
// Off (the default): readMouse gives the pointer once per wait (sleepMs, waitForInput), each
// press, release and crossing of the window's edge in turn, and drops the oldest of them
// beyond 256 unread. On: none is dropped, however fast they came, so that every click reaches
// the program in order. Kept across screenOpen and screenClose.
void mouseSetEveryChange(int32_t on);
int32_t mouseGetEveryChange();  // 1 while on, else 0

// The input method's text being composed, before it is typed (the UTF-8 text mode only).
struct Composition {
    std::string text;    // UTF-8; "" while nothing is being composed
    int32_t cursor = 0;  // the characters of text before the input method's cursor
};
// What is being composed now; each change arrives as the key KEY_EXTENDED, SCAN_COMPOSITION.
// The composed text is typed as keys once the input method commits it. Nothing outside the
// UTF-8 text mode, and nothing with the headless display unless a test scripts it.
Composition readComposition();
// Where the program shows the composition (its first cell, width x height pixels), so that
// the input method puts its own window beside it.
void compositionPlace(int32_t x, int32_t y, int32_t width, int32_t height);

// --- Assistive technology (gui/accessible.h drives these; a program never needs them) ------

// How many drawing operations have written to the screen so far, across every screenOpen: the
// same count twice means nothing was drawn in between.
int64_t screenDrawCount();
// Hands the window's accessible tree (JSON) to the display, whose driver mirrors it where its
// platform shows one (the browser's page); others ignore it.
void screenMirrorAccessible(const std::string& json);
// Whether the display's platform shows the tree at all (the browser's page; the desktop's
// accessibility bus, joined by this call where there is one).
bool screenMirrorsAccessible();
// The next request the platform's assistive technology made ("act <id> <action>",
// "focus <id>", "edit <id> <start> <end> <text>", "cursor <id> <offset>"), or "" when none
// is waiting.
std::string screenAccessibleRequest();

// --- Clipboard (the system's; text in Windows-1252 here, UTF-8 towards the system) ---------

// The clipboard's text in Windows-1252, each character without a Windows-1252 byte and each
// malformed byte as "?"; "" when it holds no text or no window is open. In the UTF-8 text
// mode the system's UTF-8 as it is, both ways.
std::string clipboardGetText();
// Why the last clipboardGetText gave "" though another program held text on the clipboard (it
// did not answer in time, memory ran out); "" after one that did not fail.
std::string clipboardGetProblem();
// Puts the Windows-1252 text on the clipboard (the five bytes Windows-1252 leaves undefined
// go as "?"); false when no window is open or the system refused it.
bool clipboardSetText(const std::string& text);
void sleepMs(int32_t milliseconds);
double timerSeconds();  // seconds since an arbitrary origin
constexpr double NO_DEADLINE = std::numeric_limits<double>::infinity();  // waitForInput: none
// Sleeps until something happens: input arrives (or arrived since the last wait or sleepMs
// and is not read yet), the window was uncovered or resized, or timerSeconds() reaches
// deadline (NO_DEADLINE: never). Then takes the pointer's next reading as sleepMs does. A
// frame waiting for the display's next turn still goes out on time. Without a window (and on
// a display that cannot wait) it sleeps 1 ms.
void waitForInput(double deadline);
// Asks a program that waits to look up; safe in a signal handler. A waiting poll (gui/poll.h)
// ends after the pass under way, as if something had happened; one asleep in the window
// system's wait is woken too once screenWakeFromSignals was called (before, it looks up at the
// next thing that happens).
void screenWake();
// Makes screenWake wake a wait asleep in the window system: a pipe and a thread of its own,
// made once, that turns each screenWake into the driver's wake. Call it before the signals
// whose handlers call screenWake are caught.
void screenWakeFromSignals();
bool screenTakeWake();  // whether screenWake was called since the last take; takes it

}  // namespace bevel
