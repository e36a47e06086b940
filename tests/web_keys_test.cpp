// The browser driver's translations of input held against the SDL window's, without a
// browser: the same key gives the same bytes in both, every key the SDL window translates has
// its name in the browser, every character typed gives the same byte, and the pointer on the
// canvas lands on the logical pixel the window would report.

#include "web_keys.h"

#include <gtest/gtest.h>

#include "kit/bytes.h"
#include "sdl_keys.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace bevel;

namespace {

std::string hex(const std::vector<std::string>& keys) {
    std::string out;
    char buffer[4];
    for (const std::string& key : keys) {
        for (unsigned char b : key) {
            std::snprintf(buffer, sizeof buffer, "%02X ", b);
            out += buffer;
        }
        out += "| ";
    }
    return out.empty() ? "(none)" : out;
}

std::string utf8(char32_t c) { return utf8Of(c); }

// A key as the browser names it (KeyboardEvent.key) and as SDL does; keypad rows stand for
// the keypad with Num Lock off, where the browser already names the navigation key.
struct KeyPair {
    const char* web;
    SDL_Keycode sdl;
    bool keypad;
};

const std::vector<KeyPair>& keyPairs() {
    static const std::vector<KeyPair> pairs = [] {
        std::vector<KeyPair> list = {
            {"Backspace", SDLK_BACKSPACE, false},
            {"Tab", SDLK_TAB, false},
            {"Enter", SDLK_RETURN, false},
            {"Enter", SDLK_KP_ENTER, false},
            {"Escape", SDLK_ESCAPE, false},
            {"ArrowUp", SDLK_UP, false},
            {"ArrowDown", SDLK_DOWN, false},
            {"ArrowLeft", SDLK_LEFT, false},
            {"ArrowRight", SDLK_RIGHT, false},
            {"Home", SDLK_HOME, false},
            {"End", SDLK_END, false},
            {"Delete", SDLK_DELETE, false},
            {"Insert", SDLK_INSERT, false},
            {"PageUp", SDLK_PAGEUP, false},
            {"PageDown", SDLK_PAGEDOWN, false},
            {"ArrowUp", SDLK_KP_8, true},
            {"ArrowDown", SDLK_KP_2, true},
            {"ArrowLeft", SDLK_KP_4, true},
            {"ArrowRight", SDLK_KP_6, true},
            {"Home", SDLK_KP_7, true},
            {"End", SDLK_KP_1, true},
            {"PageUp", SDLK_KP_9, true},
            {"PageDown", SDLK_KP_3, true},
            {"Insert", SDLK_KP_0, true},
            {"Delete", SDLK_KP_PERIOD, true},
        };
        static const char* const F[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                        "F7", "F8", "F9", "F10", "F11", "F12"};
        const SDL_Keycode functionKeys[] = {SDLK_F1, SDLK_F2,  SDLK_F3,  SDLK_F4,
                                            SDLK_F5, SDLK_F6,  SDLK_F7,  SDLK_F8,
                                            SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
        for (int i = 0; i < 12; ++i) list.push_back({F[i], functionKeys[i], false});
        return list;
    }();
    return pairs;
}

// The same modifiers as each side reports them.
struct ModifierPair {
    const char* name;
    uint32_t web;
    uint16_t sdl;
};
const ModifierPair MODIFIERS[] = {
    {"none", 0, KMOD_NONE},
    {"Shift", WEB_SHIFT, KMOD_LSHIFT},
    {"Ctrl", WEB_CTRL, KMOD_LCTRL},
    {"Alt", WEB_ALT, KMOD_LALT},
    {"Ctrl+Alt", WEB_CTRL | WEB_ALT, KMOD_LCTRL | KMOD_LALT},
    {"Shift+Ctrl+Alt", WEB_SHIFT | WEB_CTRL | WEB_ALT, KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT},
    {"Meta", WEB_META, KMOD_LGUI},
};

TEST(WebKeysTest, EveryKeyGivesTheBytesOfTheSdlWindow) {
    for (const KeyPair& pair : keyPairs()) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            for (bool numLock : {false, true}) {
                for (bool controlCodes : {false, true}) {
                    if (pair.keypad && numLock) continue;  // then the keypad types digits
                    SCOPED_TRACE(std::string(pair.web) + " with " + modifiers.name +
                                 (numLock ? ", Num Lock on" : "") +
                                 (controlCodes ? ", control codes on" : ""));
                    const uint16_t sdlModifiers = modifiers.sdl | (numLock ? KMOD_NUM : KMOD_NONE);
                    const std::string sdl = sdlKeyDownBytes(pair.sdl, sdlModifiers, controlCodes);
                    if (modifiers.web == 0) {
                        EXPECT_NE(sdl, "") << "not a key the SDL window translates";
                    }
                    EXPECT_EQ(webKeyDownBytes(pair.web, modifiers.web, controlCodes), sdl);
                    const std::vector<std::string> keys =
                        sdl.empty() ? std::vector<std::string>{} : std::vector<std::string>{sdl};
                    EXPECT_EQ(hex(webKeyDownKeys(pair.web, modifiers.web, controlCodes)),
                              hex(keys));
                }
            }
        }
    }
}

// With control codes on, Ctrl and a letter (the browser's key value is the letter, upper
// case with Shift) give the letter's control byte, as SDL's keycode of the letter does.
TEST(WebKeysTest, CtrlLettersGiveTheControlBytesOfTheSdlWindow) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            for (bool controlCodes : {false, true}) {
                const std::string key(1, (modifiers.web & WEB_SHIFT) ? letter - 'a' + 'A' : letter);
                SCOPED_TRACE(key + " with " + modifiers.name +
                             (controlCodes ? ", control codes on" : ""));
                const std::string sdl =
                    sdlKeyDownBytes(SDLK_a + (letter - 'a'), modifiers.sdl, controlCodes);
                EXPECT_EQ(webKeyDownBytes(key.c_str(), modifiers.web, controlCodes), sdl);
            }
        }
    }
    EXPECT_EQ(hex(webKeyDownKeys("v", WEB_CTRL, true)), hex({std::string(1, KEY_CTRL_V)}));
    EXPECT_EQ(hex(webKeyDownKeys("v", WEB_CTRL, false)), hex({}));  // no text either
    EXPECT_EQ(hex(webKeyDownKeys("Tab", WEB_SHIFT, true)), hex({"\xFF\x0F"}));
    EXPECT_EQ(hex(webKeyDownKeys("Tab", WEB_SHIFT, false)), hex({"\x09"}));
    // Ctrl++ and Ctrl+- as the SDL window gives them, and nothing while the codes are off
    for (const char* key : {"+", "=", "-"}) {
        const SDL_Keycode sdl = key[0] == '-'   ? SDLK_MINUS
                                : key[0] == '+' ? SDLK_PLUS
                                                : SDLK_EQUALS;
        EXPECT_EQ(hex(webKeyDownKeys(key, WEB_CTRL, true)),
                  hex({sdlKeyDownBytes(sdl, KMOD_LCTRL, true)}));
        EXPECT_EQ(hex(webKeyDownKeys(key, WEB_CTRL, false)), hex({}));
    }
    // the UTF-8 text mode: every character as its UTF-8 bytes, controls and shortcuts none
    EXPECT_EQ(hex(webKeyDownKeys("\xD0\x96", 0, true, true)), hex({"\xD0\x96"}));
    EXPECT_EQ(hex(webKeyDownKeys("\xE6\xBC\xA2", WEB_SHIFT, true, true)), hex({"\xE6\xBC\xA2"}));
    EXPECT_EQ(hex(webKeyDownKeys("\xC2\x85", 0, true, true)), hex({}));
    EXPECT_EQ(hex(webKeyDownKeys("\xD0\x96", WEB_CTRL, true, true)), hex({}));
}

// Esc and then Tab (or Shift+Tab, with the Shift key's own keydown between) leave the canvas;
// any other key between, or a Tab without the Esc, keeps the Tab the program's.
TEST(WebKeysTest, EscThenTabLeavesTheCanvas) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, uint32_t>> keydowns;  // the last one is asked about
        bool leaves;
    };
    const Case cases[] = {
        {"Esc, Tab", {{"Escape", 0}, {"Tab", 0}}, true},
        {"Esc, Shift, Shift+Tab", {{"Escape", 0}, {"Shift", WEB_SHIFT}, {"Tab", WEB_SHIFT}}, true},
        {"Tab alone", {{"Tab", 0}}, false},
        {"Esc, a, Tab", {{"Escape", 0}, {"a", 0}, {"Tab", 0}}, false},
        {"Esc, Tab, Tab: the second is the program's",
         {{"Escape", 0}, {"Tab", 0}, {"Tab", 0}},
         false},
        {"Esc, Enter", {{"Escape", 0}, {"Enter", 0}}, false},
    };
    for (bool controlCodes : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (controlCodes ? ", control codes on" : ""));
            bool afterEscape = false, leaves = false;
            for (const auto& [key, modifiers] : c.keydowns) {
                leaves =
                    webKeyLeavesCanvas(webKeyDownKeys(key, modifiers, controlCodes), &afterEscape);
            }
            EXPECT_EQ(leaves, c.leaves);
        }
    }
}

TEST(WebKeysTest, TheModifierBitsAreBevelsAndMetaAndAltGrAreDropped) {
    for (const ModifierPair& modifiers : MODIFIERS) {
        SCOPED_TRACE(modifiers.name);
        EXPECT_EQ(webModifiers(modifiers.web), sdlModifiers(modifiers.sdl));
        EXPECT_EQ(webModifiers(modifiers.web | WEB_ALT_GRAPH), sdlModifiers(modifiers.sdl));
    }
}

TEST(WebKeysTest, EveryKeyTheSdlWindowTranslatesHasItsBrowserName) {
    std::vector<SDL_Keycode> keycodes;
    for (int32_t code = 0; code < 128; ++code) keycodes.push_back(code);
    for (int32_t scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        keycodes.push_back(SDL_SCANCODE_TO_KEYCODE(scancode));
    }
    for (SDL_Keycode keycode : keycodes) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            for (bool numLock : {false, true}) {
                const uint16_t sdlModifiers = modifiers.sdl | (numLock ? KMOD_NUM : KMOD_NONE);
                if (sdlKeyDownBytes(keycode, sdlModifiers, true).empty()) continue;
                if (keycode >= SDLK_a && keycode <= SDLK_z) continue;  // Ctrl+letter, above
                if (keycode == SDLK_PLUS || keycode == SDLK_EQUALS || keycode == SDLK_MINUS ||
                    keycode == SDLK_KP_PLUS || keycode == SDLK_KP_MINUS)
                    continue;  // Ctrl++ and Ctrl+-, below
                bool named = false;
                for (const KeyPair& pair : keyPairs()) {
                    named = named || (pair.sdl == keycode && !(pair.keypad && numLock));
                }
                EXPECT_TRUE(named)
                    << "SDL key 0x" << std::hex << keycode << " (\"" << SDL_GetKeyName(keycode)
                    << "\") with " << modifiers.name << (numLock ? ", Num Lock on" : "")
                    << " gives bytes, but the browser table has no name for it";
            }
        }
    }
}

TEST(WebKeysTest, OtherKeyNamesAndEmptyValuesGiveNothing) {
    const char* const others[] = {
        "",
        "Shift",
        "Control",
        "Alt",
        "Meta",
        "AltGraph",
        "CapsLock",
        "NumLock",
        "ScrollLock",
        "Fn",
        "PrintScreen",
        "Pause",
        "ContextMenu",
        "Clear",
        "Dead",
        "Unidentified",
        "Process",
        "F13",
        "F24",
        "F0",
        "F1 ",
        "enter",
        "ESCAPE",
        "Esc",
        "Up",
        "Del",
        "MediaPlayPause",
        "AudioVolumeUp",
        "BrowserBack",
        "Help",
    };
    for (const char* key : others) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            SCOPED_TRACE(std::string("\"") + key + "\" with " + modifiers.name);
            EXPECT_EQ(webKeyDownBytes(key, modifiers.web), "");
            EXPECT_EQ(hex(webKeyDownKeys(key, modifiers.web)), hex({}));
        }
    }
    EXPECT_EQ(hex(webKeyDownKeys(nullptr, 0)), hex({}));
}

// Typed characters: the browser's one-character key values against SDL's text events, for
// every character of the Basic Multilingual Plane and a spread of the planes above it.
TEST(WebKeysTest, EveryTypedCharacterGivesTheByteOfTheSdlWindow) {
    std::vector<char32_t> characters;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF) characters.push_back(c);
    }
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 4093) characters.push_back(c);
    characters.push_back(0x10FFFF);

    size_t typed = 0;
    for (char32_t c : characters) {
        const std::string text = utf8(c);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text.c_str(), sizeof event.text.text - 1);
        const std::vector<std::string> sdl = sdlEventKeys(event);
        typed += sdl.size();
        // text comes with or without Shift and Alt, and with AltGr (which holds Ctrl and Alt)
        for (uint32_t modifiers : {0u, uint32_t{WEB_SHIFT}, uint32_t{WEB_ALT},
                                   uint32_t{WEB_CTRL | WEB_ALT | WEB_ALT_GRAPH}}) {
            const std::vector<std::string> web = webKeyDownKeys(text.c_str(), modifiers);
            if (web != sdl) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << " with modifiers "
                              << modifiers << ": browser " << hex(web) << ", SDL " << hex(sdl);
                return;  // one row says it; thousands would drown it
            }
        }
        // Ctrl and Meta make shortcuts: no text
        EXPECT_EQ(hex(webKeyDownKeys(text.c_str(), WEB_CTRL)), hex({}));
        EXPECT_EQ(hex(webKeyDownKeys(text.c_str(), WEB_META)), hex({}));
    }
    // the printable ASCII and Latin-1 characters and the 27 of 0x80-0x9F
    EXPECT_EQ(typed, (0x7F - 0x20) + (0x100 - 0xA0) + 27u);
    EXPECT_EQ(hex(webKeyDownKeys("\xC3\xA4", 0)), hex({"\xE4"}));      // ä
    EXPECT_EQ(hex(webKeyDownKeys("\xE2\x82\xAC", 0)), hex({"\x80"}));  // €
    EXPECT_EQ(hex(webKeyDownKeys("ab", 0)), hex({}));                  // not one character
}

// The canvas shown scale times larger: CSS pixels from its top left against window pixels in
// the SDL window of the same scale, and the browser's button bits against SDL's mask.
TEST(WebKeysTest, ThePointerLandsOnTheLogicalPixelOfTheSdlWindow) {
    const int32_t width = 80, height = 60;
    struct Buttons {
        int32_t dom;
        uint32_t sdl;
    };
    const Buttons buttons[] = {{0, 0},
                               {1, SDL_BUTTON_LMASK},
                               {2, SDL_BUTTON_RMASK},
                               {4, SDL_BUTTON_MMASK},
                               {7, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK}};
    for (int32_t scale : {1, 2, 3}) {
        for (int32_t x = -2; x <= width * scale + 1; x += 3) {
            for (int32_t y : {-1, 0, 1, height * scale / 2, height * scale - 1, height * scale}) {
                for (const Buttons& b : buttons) {
                    for (bool inside : {true, false}) {
                        MouseState sdl = sdlMouseState(x, y, b.sdl, inside, scale, width, height);
                        MouseState web = webMouseState(x, y, b.dom, inside, width * scale,
                                                       height * scale, width, height);
                        ASSERT_TRUE(web.x == sdl.x && web.y == sdl.y && web.buttons == sdl.buttons)
                            << "scale " << scale << " at (" << x << ", " << y << ") buttons "
                            << b.dom << (inside ? "" : " outside") << ": browser (" << web.x << ", "
                            << web.y << ", " << web.buttons << "), SDL (" << sdl.x << ", " << sdl.y
                            << ", " << sdl.buttons << ")";
                    }
                }
            }
        }
    }
}

// A wheel notch is 100 pixels in Chromium and 3 lines in Firefox; a touchpad sends small
// pixel deltas that add up. Steps count away from the user, where the DOM's deltaY is negative.
TEST(WebKeysTest, WheelDeltasBecomeStepsAwayFromTheUser) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, int32_t>> events;  // deltaY, deltaMode
        std::vector<int32_t> steps;                      // after each event
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"one notch up, in pixels", {{-100, 0}}, {1}},
        {"one notch down, in pixels", {{100, 0}}, {-1}},
        {"two notches at once", {{-200, 0}}, {2}},
        {"a notch in lines", {{-3, 1}, {6, 1}}, {1, -2}},
        {"a page", {{1, 2}}, {-1}},
        {"a touchpad's small deltas add up",
         {{-40, 0}, {-40, 0}, {-40, 0}, {-40, 0}, {-40, 0}},
         {0, 0, 1, 0, 1}},
        {"back and forth cancels", {{-60, 0}, {60, 0}, {-60, 0}}, {0, 0, 0}},
        {"not a number", {{std::nan(""), 0}, {-100, 0}}, {0, 1}},
        {"infinity", {{-inf, 0}, {-100, 0}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rest = 0;
        std::vector<int32_t> steps;
        for (const auto& [delta, mode] : c.events)
            steps.push_back(webWheelSteps(delta, mode, &rest));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(WebKeysTest, FractionalAndOddPointerPositions) {
    struct Case {
        const char* name;
        double x, y;
        int32_t buttons;
        double cssWidth, cssHeight;
        MouseState expected;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"just inside the last pixel", 799.99, 599.99, 0, 800, 600, {799, 599, 0}},
        {"the right edge itself", 800.0, 10, 0, 800, 600, {-1, -1, -1}},
        {"just left of the canvas", -0.01, 10, 0, 800, 600, {-1, -1, -1}},
        {"half a pixel in at scale 2", 1.5, 3.5, 1, 1600, 1200, {0, 1, 1}},
        {"zoomed to 1.25", 1000 - 0.5, 0, 0, 1000, 750, {799, 0, 0}},
        {"the back and forward buttons are no buttons", 5, 5, 8 | 16 | 1, 800, 600, {5, 5, 1}},
        {"NaN", nan, 5, 0, 800, 600, {-1, -1, -1}},
        {"a canvas of no size", 0, 0, 0, 0, 0, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseState m = webMouseState(c.x, c.y, c.buttons, true, c.cssWidth, c.cssHeight, 800, 600);
        EXPECT_EQ(m.x, c.expected.x);
        EXPECT_EQ(m.y, c.expected.y);
        EXPECT_EQ(m.buttons, c.expected.buttons);
    }
}

}  // namespace
