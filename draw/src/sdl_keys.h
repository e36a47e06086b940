// What the SDL window driver makes of SDL's input, as pure functions: key events become the
// byte strings of readKey, the pointer becomes the logical MouseState, and the display's
// density becomes a window scale. No window is needed to call them.
//
//   Keys      sdlEventKeys, sdlEventBytes, sdlKeyDownBytes, sdlTextBytes, sdlTextCharacters,
//             sdlModifiers
//   Focus     HeldKeys, sdlHeldAtFocus, sdlHeldKeyPress, sdlHeldKeyRelease, sdlHeldFocusLost
//   Pointer   sdlMouseState, sdlWheelSteps
//   Scale     sdlAutoScale
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>

namespace bevel {

// --- Keys -----------------------------------------------------------------------------------

// The keys one event delivers, each as readKey returns it: a text of several characters gives
// one key per character, since a caller takes a two-byte key for an extended one. With utf8
// (the UTF-8 text mode) a typed character is its UTF-8 bytes, and the input method's
// composition (SDL_TEXTEDITING, and the text that ends one) gives KEY_EXTENDED,
// SCAN_COMPOSITION.
std::vector<std::string> sdlEventKeys(const SDL_Event& event, bool controlCodes = false,
                                      bool utf8 = false);
// The key bytes one event delivers, "" for none: key presses through sdlKeyDownBytes, typed
// text through sdlTextBytes, and the window's close button (or a quit request) as 255, 107.
std::string sdlEventBytes(const SDL_Event& event, bool controlCodes = false);
// The bytes of a pressed key whose meaning is not a typed character: 8 Backspace, 9 Tab,
// 13 Enter (both), 27 Esc, or 255 and the PC scan code of a navigation or function key (the
// keypad's too while Num Lock is off); "" for every other key and for Alt+Enter. With
// controlCodes (keySetControlCodes) also Ctrl+letter without Alt as 1 .. 26, Shift+Tab as
// 255, 15, and Ctrl with + (or =) and - as "+" and "-", which SDL types no text for.
std::string sdlKeyDownBytes(SDL_Keycode key, uint16_t modifiers, bool controlCodes = false);
// Typed UTF-8 text as Windows-1252 bytes; characters without a Windows-1252 byte, control
// characters (those keys arrive as key presses) and malformed sequences are dropped.
std::string sdlTextBytes(const char* utf8);
// Typed UTF-8 text as one key per character; control characters and malformed bytes dropped.
std::vector<std::string> sdlTextCharacters(const char* utf8);
int32_t sdlModifiers(uint16_t modifiers);  // SDL's KMOD bits as KeyModifier bits

// --- Focus ----------------------------------------------------------------------------------
// A key already down when the window gains the focus was pressed for whatever had the focus
// before (the program that just ended on it, say); the X server still repeats it, now to this
// window, and SDL reports the first repeat as a new press. So a key is delivered only when it
// went down while the window had the focus; one held since before is ignored until released.
// Keys are the window system's key codes, 0 .. 255.

struct HeldKeys {
    std::bitset<256> down;   // went down while the window had the focus
    std::bitset<256> stale;  // was down already when the focus came; not delivered
};

// The window system's keymap (a bit per key code, code k at bit k % 8 of byte k / 8), as it
// reports it when the window gains the focus or the pointer enters: each key down that did not
// go down here is stale; each key up is neither.
void sdlHeldAtFocus(HeldKeys* keys, const char keymap[32]);
bool sdlHeldKeyPress(HeldKeys* keys, int32_t code);    // whether the press is delivered
void sdlHeldKeyRelease(HeldKeys* keys, int32_t code);  // the key is up: neither down nor stale
void sdlHeldFocusLost(HeldKeys* keys);  // what goes down from now on is another window's

// --- Pointer --------------------------------------------------------------------------------

// The pointer at window pixel (x, y) with SDL's button mask, on a width x height screen
// shown scale times larger: logical pixels (rounded down) and buttons as bit 0 left, bit 1
// right, bit 2 middle; all -1 unless inside is set and the point lies on the screen.
MouseState sdlMouseState(int32_t x, int32_t y, uint32_t sdlButtons, bool inside, int32_t scale,
                         int32_t width, int32_t height);

// The wheel's vertical steps, positive away from the user whichever way the system scrolls.
int32_t sdlWheelSteps(const SDL_MouseWheelEvent& wheel);

// --- Scale ----------------------------------------------------------------------------------

// The scale for a display of the given dots per inch: round(dpi / 96), at least 1, and no
// larger than lets a width x height screen fit in the usable area (when that is known, > 0).
int32_t sdlAutoScale(float dpi, int32_t usableWidth, int32_t usableHeight, int32_t width,
                     int32_t height);

}  // namespace bevel
