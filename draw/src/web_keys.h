// What the browser driver makes of the page's input, as pure functions: a keydown event's
// `key` and modifiers become the byte strings of readKey, the same bytes the SDL window gives
// for the same key (tests/web_keys_test.cpp holds the two tables against each other), a
// pointer position on the canvas becomes the logical MouseState, and a wheel event's delta
// becomes steps. No browser is needed to call them.
//
//   Keys      WebModifier, webKeyDownKeys, webKeyDownBytes, webModifiers, webKeyLeavesCanvas
//   Pointer   webMouseState, webWheelSteps
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>

namespace bevel {

// --- Keys -----------------------------------------------------------------------------------

// The modifiers of a keyboard event, as the driver's page script packs them: the first three
// are the KeyModifier bits.
enum WebModifier : uint32_t {
    WEB_SHIFT = MODIFIER_SHIFT,
    WEB_CTRL = MODIFIER_CTRL,
    WEB_ALT = MODIFIER_ALT,
    WEB_META = 8,
    WEB_ALT_GRAPH = 16,  // getModifierState("AltGraph"): Ctrl and Alt then only mean AltGr
};

// The keys one keydown event delivers, each as readKey returns it: a named key through
// webKeyDownBytes, or the typed character of a one-character `key` as its Windows-1252 byte
// (none for a control character or one outside the code page, and none while Ctrl or Meta
// is held, which make shortcuts, not text, unless AltGr is what holds them). With utf8 (the
// UTF-8 text mode) the character's UTF-8 bytes as they are, whatever the code page has.
std::vector<std::string> webKeyDownKeys(const char* key, uint32_t modifiers,
                                        bool controlCodes = false, bool utf8 = false);
// The bytes of a key whose meaning is not a typed character (`key` is the DOM's value, in
// UTF-8): 8 Backspace, 9 Tab, 13 Enter, 27 Escape, or 255 and the PC scan code of a
// navigation or function key; "" for every other key and for Alt+Enter. With controlCodes
// (keySetControlCodes) also Ctrl+letter without Alt as 1 .. 26, Shift+Tab as 255, 15, and
// Ctrl with + (or =) and - as "+" and "-".
std::string webKeyDownBytes(const char* key, uint32_t modifiers, bool controlCodes = false);
int32_t webModifiers(uint32_t modifiers);  // the KeyModifier bits of WebModifier bits
// A keyboard user leaves the canvas by Esc, then Tab or Shift+Tab (the page says so): true for
// the keys of a keydown that are Tab or Shift+Tab when the last keydown that gave keys gave Esc
// alone. *afterEscape carries that from one keydown to the next. The program does not get such
// a Tab: the browser moves the focus on with it.
bool webKeyLeavesCanvas(const std::vector<std::string>& keys, bool* afterEscape);

// --- Pointer --------------------------------------------------------------------------------

// The pointer at (x, y) CSS pixels from the canvas's top left, on a width x height screen
// shown cssWidth x cssHeight CSS pixels large, with the DOM's `buttons` (bit 0 left, bit 1
// right, bit 2 middle, as Bevel's): logical pixels rounded down; all -1 unless inside is set
// and the point lies on the screen.
MouseState webMouseState(double x, double y, int32_t domButtons, bool inside, double cssWidth,
                         double cssHeight, int32_t width, int32_t height);

// The wheel's steps for a wheel event's deltaY in its deltaMode (0 pixels, 1 lines, 2 pages),
// positive away from the user as readWheel counts: a step is a notch of 100 pixels or 3
// lines (Chromium's and Firefox's), a page is 1. What is left of a step (a touchpad's small
// deltas) is kept in *rest for the next event.
int32_t webWheelSteps(double deltaY, int32_t deltaMode, double* rest);

}  // namespace bevel
