// What the Win32 window driver makes of Windows' input, as pure functions: key messages
// become the byte strings of readKey, the same bytes the SDL window gives for the same key
// (tests/win32_keys_test.cpp holds the two tables against each other), typed UTF-16 becomes
// Windows-1252, the pointer becomes the logical MouseState, a wheel message's delta becomes
// steps and the display's density becomes a window scale. No window, and no Windows header,
// is needed to call them, so the tables are tested on every system.
//
//   Keys      Win32Key, Win32Modifier, win32KeyDownBytes, win32Modifiers, Win32TextDecoder
//   Pointer   win32MouseState, win32WheelSteps
//   Scale     win32AutoScale
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// --- Keys -----------------------------------------------------------------------------------

// The virtual-key codes the translation knows, by their values in Windows' headers (the
// driver checks each against <windows.h> when it is compiled).
enum Win32Key : uint32_t {
    W32_BACK = 0x08,
    W32_TAB = 0x09,
    W32_RETURN = 0x0D,  // both Enter keys; the keypad's carries the extended flag
    W32_ESCAPE = 0x1B,
    W32_PRIOR = 0x21,  // Page Up
    W32_NEXT = 0x22,   // Page Down
    W32_END = 0x23,
    W32_HOME = 0x24,
    W32_LEFT = 0x25,
    W32_UP = 0x26,
    W32_RIGHT = 0x27,
    W32_DOWN = 0x28,
    W32_INSERT = 0x2D,
    W32_DELETE = 0x2E,
    W32_A = 0x41,  // the letters are their upper-case ASCII codes, A to Z
    W32_Z = 0x5A,
    W32_APPS = 0x5D,  // the Menu key
    W32_ADD = 0x6B,   // the keypad's + and -
    W32_SUBTRACT = 0x6D,
    W32_OEM_PLUS = 0xBB,  // the main keyboard's = and + key, and its - key
    W32_OEM_MINUS = 0xBD,
    W32_NUMPAD0 = 0x60,  // the keypad's digits while Num Lock is on, to W32_NUMPAD9 = 0x69
    W32_DECIMAL = 0x6E,
    W32_F1 = 0x70,  // to W32_F12 = 0x7B
    W32_F12 = 0x7B,
};

// The modifiers held with a key message, as the driver reads them from GetKeyState.
enum Win32Modifier : uint32_t {
    W32_SHIFT = MODIFIER_SHIFT,
    W32_CONTROL = MODIFIER_CTRL,
    W32_MENU = MODIFIER_ALT,  // Alt; AltGr holds Ctrl and Alt together
    W32_NUM_LOCK = 8,         // toggled on
};

// The bytes of a WM_KEYDOWN or WM_SYSKEYDOWN whose meaning is not a typed character: 8
// Backspace, 9 Tab, 13 Enter (both), 27 Esc, or 255 and the PC scan code of a navigation or
// function key; "" for every other key and for Alt+Enter. Windows itself names the keypad's
// keys as the navigation keys while Num Lock is off, and as W32_NUMPAD0 .. 9 and W32_DECIMAL,
// which type digits, while it is on. With controlCodes (keySetControlCodes) also Ctrl+letter
// without Alt as 1 .. 26 and Shift+Tab as 255, 15.
std::string win32KeyDownBytes(uint32_t virtualKey, uint32_t modifiers, bool controlCodes = false);
int32_t win32Modifiers(uint32_t modifiers);  // the KeyModifier bits of Win32Modifier bits

// Typed text: WM_CHAR delivers UTF-16 code units one message at a time, a character beyond
// the Basic Multilingual Plane as two. Each unit goes in; out comes the character's
// Windows-1252 byte, or -1 for none: a control character (those keys arrive as key
// presses), a character Windows-1252 does not have, the first half of a pair, or a half
// without its partner.
struct Win32TextDecoder {
    char16_t pendingHigh = 0;  // the first half of a surrogate pair, waiting for its second
    int32_t take(char16_t unit);
    // The same for the UTF-8 text mode: the character's UTF-8 bytes, "" for none.
    std::string takeUtf8(char16_t unit);
};

// --- Pointer --------------------------------------------------------------------------------

// The pointer at client pixel (x, y) with Bevel's button bits, on a width x height screen shown
// scale times larger: logical pixels (rounded down); all -1 unless inside is set and the
// point lies on the screen. A drag held outside the window reports negative pixels.
MouseState win32MouseState(int32_t x, int32_t y, int32_t buttons, bool inside, int32_t scale,
                           int32_t width, int32_t height);

// The wheel's steps for a WM_MOUSEWHEEL's delta, positive away from the user as Windows and
// readWheel both count: a notch is 120; what is left of a step (a fine-grained wheel's small
// deltas) is kept in *rest for the next message.
int32_t win32WheelSteps(int32_t delta, int32_t* rest);

// --- Scale ----------------------------------------------------------------------------------

// The scale for a display of the given dots per inch: round(dpi / 96), at least 1, and no
// larger than lets a width x height screen fit in the usable area (when that is known, > 0).
int32_t win32AutoScale(int32_t dpi, int32_t usableWidth, int32_t usableHeight, int32_t width,
                       int32_t height);

}  // namespace bevel
