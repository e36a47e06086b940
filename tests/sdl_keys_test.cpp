// The SDL window's translations of input, without a window: events to key bytes, the pointer
// to logical pixels, the display's density to a scale.

#include "sdl_keys.h"

#include <gtest/gtest.h>

#include "kit/bytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace bevel;

namespace {

std::string hex(const std::string& bytes) { return hexBytes(bytes); }

SDL_Event keyDown(SDL_Keycode key, uint16_t modifiers = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    return e;
}

SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event e = keyDown(key);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

std::string ext(int code) { return std::string{'\xFF', static_cast<char>(code)}; }

struct EventCase {
    const char* name;
    SDL_Event event;
    std::string bytes;
};

TEST(SdlKeysTest, EventsGiveTheBytesOfReadKey) {
    const std::vector<EventCase> cases = {
        // control keys come from key presses only
        {"Backspace", keyDown(SDLK_BACKSPACE), "\x08"},
        {"Tab", keyDown(SDLK_TAB), "\x09"},
        {"Enter", keyDown(SDLK_RETURN), "\x0D"},
        {"keypad Enter", keyDown(SDLK_KP_ENTER, KMOD_NUM), "\x0D"},
        {"Esc", keyDown(SDLK_ESCAPE), "\x1B"},
        {"Shift+Enter", keyDown(SDLK_RETURN, KMOD_LSHIFT), "\x0D"},
        {"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), ""},
        {"right Alt+keypad Enter", keyDown(SDLK_KP_ENTER, KMOD_RALT), ""},
        {"repeated Backspace", keyDown(SDLK_BACKSPACE, KMOD_NONE, true), "\x08"},
        // extended keys
        {"Up", keyDown(SDLK_UP), ext(72)},
        {"Down", keyDown(SDLK_DOWN), ext(80)},
        {"Left", keyDown(SDLK_LEFT), ext(75)},
        {"Right", keyDown(SDLK_RIGHT), ext(77)},
        {"Home", keyDown(SDLK_HOME), ext(71)},
        {"End", keyDown(SDLK_END), ext(79)},
        {"Delete", keyDown(SDLK_DELETE), ext(83)},
        {"Insert", keyDown(SDLK_INSERT), ext(82)},
        {"Page Up", keyDown(SDLK_PAGEUP), ext(73)},
        {"Page Down", keyDown(SDLK_PAGEDOWN), ext(81)},
        {"F1", keyDown(SDLK_F1), ext(59)},
        {"F5", keyDown(SDLK_F5), ext(63)},
        {"F10", keyDown(SDLK_F10), ext(68)},
        {"F11", keyDown(SDLK_F11), ext(133)},
        {"F12", keyDown(SDLK_F12), ext(134)},
        {"Ctrl+Right", keyDown(SDLK_RIGHT, KMOD_LCTRL), ext(77)},
        {"repeated Down", keyDown(SDLK_DOWN, KMOD_NONE, true), ext(80)},
        // the keypad: digits arrive as text with Num Lock on, navigation with it off
        {"keypad 8, Num Lock on", keyDown(SDLK_KP_8, KMOD_NUM), ""},
        {"keypad 8, Num Lock off", keyDown(SDLK_KP_8), ext(72)},
        {"keypad 2, Num Lock off", keyDown(SDLK_KP_2), ext(80)},
        {"keypad 4, Num Lock off", keyDown(SDLK_KP_4), ext(75)},
        {"keypad 6, Num Lock off", keyDown(SDLK_KP_6), ext(77)},
        {"keypad 7, Num Lock off", keyDown(SDLK_KP_7), ext(71)},
        {"keypad 1, Num Lock off", keyDown(SDLK_KP_1), ext(79)},
        {"keypad 9, Num Lock off", keyDown(SDLK_KP_9), ext(73)},
        {"keypad 3, Num Lock off", keyDown(SDLK_KP_3), ext(81)},
        {"keypad 0, Num Lock off", keyDown(SDLK_KP_0), ext(82)},
        {"keypad point, Num Lock off", keyDown(SDLK_KP_PERIOD), ext(83)},
        {"keypad point, Num Lock on", keyDown(SDLK_KP_PERIOD, KMOD_NUM), ""},
        {"keypad 5, Num Lock off", keyDown(SDLK_KP_5), ""},
        // presses of character keys leave the character to the text event
        {"letter key", keyDown(SDLK_a), ""},
        {"space key", keyDown(SDLK_SPACE), ""},
        {"Shift alone", keyDown(SDLK_LSHIFT), ""},
        {"F13", keyDown(SDLK_F13), ""},
        {"release of Enter", keyUp(SDLK_RETURN), ""},
        {"release of Up", keyUp(SDLK_UP), ""},
        // typed text in Windows-1252
        {"a", text("a"), "a"},
        {"space and tilde", text(" ~"), " ~"},
        {"German letters", text("äöüÄÖÜß"), "\xE4\xF6\xFC\xC4\xD6\xDC\xDF"},
        {"no-break space and y with diaeresis", text("\u00A0\u00FF"), "\xA0\xFF"},
        {"euro sign", text("€"), "\x80"},
        {"single low quote", text("\u201A"), "\x82"},
        {"f with hook", text("\u0192"), "\x83"},
        {"ellipsis", text("…"), "\x85"},
        {"modifier circumflex", text("\u02C6"), "\x88"},
        {"S caron", text("Š"), "\x8A"},
        {"OE", text("Œ"), "\x8C"},
        {"Z caron", text("Ž"), "\x8E"},
        {"curly quotes", text("\u2018\u2019\u201C\u201D"), "\x91\x92\x93\x94"},
        {"dashes", text("\u2013\u2014"), "\x96\x97"},
        {"small tilde", text("\u02DC"), "\x98"},
        {"trade mark", text("™"), "\x99"},
        {"oe", text("œ"), "\x9C"},
        {"z caron", text("ž"), "\x9E"},
        {"Y with diaeresis", text("Ÿ"), "\x9F"},
        {"several characters in one event", text("a€b"),
         "a\x80"
         "b"},
        // characters without a byte are dropped, the rest kept
        {"C1 control U+0081 (byte 0x81 is unused)", text("\u0081"), ""},
        {"C1 control U+008D", text("x\u008Dy"), "xy"},
        {"C1 control U+0090", text("\u0090"), ""},
        {"C1 control U+009D", text("\u009D"), ""},
        {"C1 control U+0080 (not the euro sign)", text("\u0080"), ""},
        {"Cyrillic", text("жa"), "a"},
        {"CJK", text("漢字"), ""},
        {"emoji between letters", text("a\U0001F600b"), "ab"},
        {"Greek capital sigma", text("Σ"), ""},
        // control characters come as key presses, never twice
        {"carriage return as text", text("\r"), ""},
        {"tab as text", text("\t"), ""},
        {"delete character as text", text("\x7F"), ""},
        // malformed UTF-8 loses only its bad bytes
        {"lone continuation byte",
         text("a\x80"
              "b"),
         "ab"},
        {"cut-off sequence", text("\xC3"), ""},
        {"cut-off sequence before a letter",
         text("\xE2\x82"
              "a"),
         "a"},
        {"overlong slash", text("\xC0\xAF"), ""},
        {"overlong three-byte a-umlaut", text("\xE0\x83\xA4"), ""},
        {"surrogate", text("\xED\xA0\x80"), ""},
        {"beyond U+10FFFF", text("\xF4\x90\x80\x80"), ""},
        {"raw Latin-1 byte", text("\xE4"), ""},
        // the close button
        {"window close button", windowEvent(SDL_WINDOWEVENT_CLOSE), ext(107)},
        {"quit request", quit(), ext(107)},
        {"other window event", windowEvent(SDL_WINDOWEVENT_EXPOSED), ""},
        {"pointer leaving", windowEvent(SDL_WINDOWEVENT_LEAVE), ""},
    };
    for (const EventCase& c : cases) {
        EXPECT_EQ(hex(sdlEventBytes(c.event)), hex(c.bytes)) << c.name;
    }
}

// A text event may carry several characters (an input method commits a word at once); each
// must reach the program as a key of its own, or "ab" would read as the extended key 'a', 'b'.
TEST(SdlKeysTest, EveryTypedCharacterIsAKeyOfItsOwn) {
    struct Case {
        const char* name;
        SDL_Event event;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"two letters", text("ab"), {"a", "b"}},
        {"three characters", text("a€b"), {"a", "\x80", "b"}},
        {"characters without a byte dropped", text("жaж"), {"a"}},
        {"nothing typable", text("漢字"), {}},
        {"an extended key stays one key", keyDown(SDLK_UP), {ext(72)}},
        {"the close button", windowEvent(SDL_WINDOWEVENT_CLOSE), {ext(107)}},
        {"no key", keyDown(SDLK_a), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got = sdlEventKeys(c.event);
        std::vector<std::string> gotHex, wantHex;
        for (const std::string& k : got) gotHex.push_back(hex(k));
        for (const std::string& k : c.keys) wantHex.push_back(hex(k));
        EXPECT_EQ(gotHex, wantHex) << c.name;
    }
}

TEST(SdlKeysTest, NullTextGivesNothing) { EXPECT_EQ(sdlTextBytes(nullptr), ""); }

// The UTF-8 text mode: every character as its own bytes, and the input method's composition
// (and its end, when the text comes) as the composition key.
TEST(SdlKeysTest, InTheUtf8ModeTextStaysUtf8AndCompositionIsAKey) {
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strncpy(editing.edit.text, "\xE3\x81\xAB", sizeof editing.edit.text - 1);  // に
    const std::string composed = ext(SCAN_COMPOSITION);
    struct Case {
        const char* name;
        SDL_Event event;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"Cyrillic, Greek and CJK as they are",
         text("\xD0\x96\xCE\xB1\xE6\xBC\xA2"),
         {composed, "\xD0\x96", "\xCE\xB1", "\xE6\xBC\xA2"}},
        {"four bytes", text("\xF0\x9F\x98\x80"), {composed, "\xF0\x9F\x98\x80"}},
        {"controls dropped",
         text("a\x01\xC2\x85"
              "b"),
         {composed, "a", "b"}},
        {"the composition changed", editing, {composed}},
        {"keys stay as they were", keyDown(SDLK_UP), {ext(72)}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> gotHex, wantHex;
        for (const std::string& k : sdlEventKeys(c.event, false, true)) gotHex.push_back(hex(k));
        for (const std::string& k : c.keys) wantHex.push_back(hex(k));
        EXPECT_EQ(gotHex, wantHex) << c.name;
    }
}

// Ctrl+letter and Shift+Tab: what a program gets with the control codes off (every key as it
// always came) and on.
TEST(SdlKeysTest, ControlCodesOnlyWhileSwitchedOn) {
    struct Case {
        const char* name;
        SDL_Event event;
        std::string off, on;
    };
    const Case cases[] = {
        {"Ctrl+A", keyDown(SDLK_a, KMOD_LCTRL), "", ""},
        {"Ctrl+C", keyDown(SDLK_c, KMOD_RCTRL), "", ""},
        {"Ctrl+S", keyDown(SDLK_s, KMOD_LCTRL), "", ""},
        {"Ctrl+V", keyDown(SDLK_v, KMOD_LCTRL), "", ""},
        {"Ctrl+X", keyDown(SDLK_x, KMOD_LCTRL), "", ""},
        {"Ctrl+Z", keyDown(SDLK_z, KMOD_LCTRL), "", ""},
        {"Ctrl+Shift+Z", keyDown(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), "", ""},
        {"Ctrl+A with Caps and Num Lock", keyDown(SDLK_a, KMOD_LCTRL | KMOD_CAPS | KMOD_NUM), "",
         ""},
        {"Ctrl+Alt+A (AltGr on some systems)", keyDown(SDLK_a, KMOD_LCTRL | KMOD_RALT), "", ""},
        {"Alt+A", keyDown(SDLK_a, KMOD_LALT), "", ""},
        {"A alone", keyDown(SDLK_a), "", ""},
        {"Ctrl+1", keyDown(SDLK_1, KMOD_LCTRL), "", ""},
        {"Ctrl+Right", keyDown(SDLK_RIGHT, KMOD_LCTRL), ext(77), ext(77)},
        {"Shift+Tab", keyDown(SDLK_TAB, KMOD_LSHIFT), "	", ext(15)},
        {"Shift+Tab, right Shift", keyDown(SDLK_TAB, KMOD_RSHIFT), "	", ext(15)},
        {"Tab", keyDown(SDLK_TAB), "	", "	"},
        {"Ctrl+Tab", keyDown(SDLK_TAB, KMOD_LCTRL), "	", "	"},
        {"Shift+Right", keyDown(SDLK_RIGHT, KMOD_LSHIFT), ext(77), ext(77)},
        {"Page Up", keyDown(SDLK_PAGEUP), ext(73), ext(73)},
        {"Page Down", keyDown(SDLK_PAGEDOWN), ext(81), ext(81)},
        {"Backspace", keyDown(SDLK_BACKSPACE), "", ""},
        {"a typed", text("a"), "a", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(sdlEventBytes(c.event)), hex(c.off)) << c.name << ", off";
        EXPECT_EQ(hex(sdlEventBytes(c.event, false)), hex(c.off)) << c.name << ", off";
        EXPECT_EQ(hex(sdlEventBytes(c.event, true)), hex(c.on)) << c.name << ", on";
    }
}

TEST(SdlKeysTest, ModifiersAndWheel) {
    const std::pair<uint16_t, int32_t> modifiers[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, MODIFIER_SHIFT},
        {KMOD_RSHIFT, MODIFIER_SHIFT},
        {KMOD_LCTRL | KMOD_RCTRL, MODIFIER_CTRL},
        {KMOD_LALT, MODIFIER_ALT},
        {KMOD_RALT | KMOD_LSHIFT, MODIFIER_ALT | MODIFIER_SHIFT},
        {KMOD_CAPS | KMOD_NUM | KMOD_MODE | KMOD_LGUI, 0},
    };
    for (auto [sdl, bits] : modifiers) EXPECT_EQ(sdlModifiers(sdl), bits) << "KMOD " << sdl;

    SDL_MouseWheelEvent wheel{};
    wheel.y = 2;
    EXPECT_EQ(sdlWheelSteps(wheel), 2) << "away from the user";
    wheel.y = -1;
    EXPECT_EQ(sdlWheelSteps(wheel), -1) << "towards the user";
    wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(sdlWheelSteps(wheel), 1) << "natural scrolling reports the other sign";
}

struct PointerCase {
    int32_t x, y;
    uint32_t sdlButtons;
    bool inside;
    int32_t scale;
    MouseState expected;
};

TEST(SdlKeysTest, PointerInLogicalPixels) {
    const uint32_t L = SDL_BUTTON_LMASK, M = SDL_BUTTON_MMASK, R = SDL_BUTTON_RMASK;
    const MouseState OUT = {-1, -1, -1};
    // An 800x600 screen.
    const std::vector<PointerCase> cases = {
        {0, 0, 0, true, 1, {0, 0, 0}},
        {799, 599, 0, true, 1, {799, 599, 0}},
        {800, 10, 0, true, 1, OUT},
        {10, 600, 0, true, 1, OUT},
        {-1, 10, L, true, 1, OUT},
        {10, -1, L, true, 1, OUT},
        {10, 10, L, false, 1, OUT},
        {10, 10, L, true, 1, {10, 10, 1}},
        {10, 10, R, true, 1, {10, 10, 2}},
        {10, 10, M, true, 1, {10, 10, 4}},
        {10, 10, L | R | M, true, 1, {10, 10, 7}},
        {10, 10, SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, true, 1, {10, 10, 0}},
        // shown twice and three times as large: every window pixel of a square maps back
        {0, 0, 0, true, 2, {0, 0, 0}},
        {1, 1, 0, true, 2, {0, 0, 0}},
        {2, 3, 0, true, 2, {1, 1, 0}},
        {1599, 1199, L, true, 2, {799, 599, 1}},
        {1600, 0, 0, true, 2, OUT},
        {0, 1200, 0, true, 2, OUT},
        {8, 5, 0, true, 3, {2, 1, 0}},
        {2399, 1799, 0, true, 3, {799, 599, 0}},
        {2400, 1799, 0, true, 3, OUT},
        {-1, 0, 0, true, 3, OUT},
        {-2, 0, 0, true, 3, OUT},
        // a scale below 1 counts as 1
        {5, 5, 0, true, 0, {5, 5, 0}},
    };
    for (const PointerCase& c : cases) {
        MouseState m = sdlMouseState(c.x, c.y, c.sdlButtons, c.inside, c.scale, 800, 600);
        EXPECT_TRUE(m.x == c.expected.x && m.y == c.expected.y && m.buttons == c.expected.buttons)
            << "window (" << c.x << ", " << c.y << ") buttons " << c.sdlButtons << " inside "
            << c.inside << " scale " << c.scale << ": got (" << m.x << ", " << m.y << ", "
            << m.buttons << "), expected (" << c.expected.x << ", " << c.expected.y << ", "
            << c.expected.buttons << ")";
    }
}

struct ScaleCase {
    float dpi;
    int32_t usableWidth, usableHeight;
    int32_t width, height;
    int32_t expected;
};

TEST(SdlKeysTest, AutomaticScaleFollowsDensityAndFits) {
    const std::vector<ScaleCase> cases = {
        {96, 1920, 1080, 800, 600, 1},
        {143, 3840, 2160, 800, 600, 1},  // 1.49 rounds down
        {144, 3840, 2160, 800, 600, 2},  // 1.5 rounds up
        {192, 3840, 2160, 800, 600, 2},
        {288, 3840, 2160, 800, 600, 3},  // 2400x1800 fits
        {288, 3840, 2100, 640, 480, 3},
        {384, 3840, 2160, 800, 600, 3},  // 4 would need 2400 rows
        {288, 2399, 2000, 800, 600, 2},  // one column short of 3
        {192, 1024, 768, 800, 600, 1},   // 2 does not fit at all
        {192, 700, 500, 800, 600, 1},    // never below 1, even when 1 does not fit
        {40, 1920, 1080, 800, 600, 1},   // low density rounds to 0, still 1
        {0, 1920, 1080, 800, 600, 1},    // unknown density
        {-5, 1920, 1080, 800, 600, 1},
        {192, 0, 0, 800, 600, 2},     // unknown usable area: density alone
        {1e30f, 0, 0, 800, 600, 64},  // absurd density stays bounded
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(sdlAutoScale(c.dpi, c.usableWidth, c.usableHeight, c.width, c.height), c.expected)
            << "dpi " << c.dpi << ", usable " << c.usableWidth << "x" << c.usableHeight
            << ", screen " << c.width << "x" << c.height;
    }
    float nan = std::nanf("");
    EXPECT_EQ(sdlAutoScale(nan, 1920, 1080, 800, 600), 1);
}

// Scripts of the X events behind SDL's: "F<codes>" the keymap at a focus (the keys down then),
// "O" the focus lost, "+c" a press of code c, "-c" its release. want: the presses delivered.
struct HeldCase {
    const char* name;
    std::vector<std::string> script;
    std::vector<int32_t> delivered;
};

TEST(SdlKeysTest, AKeyHeldSinceBeforeTheFocusIsIgnoredUntilReleased) {
    const std::vector<HeldCase> cases = {
        {"a key pressed with the focus", {"F", "+9", "-9", "+9"}, {9, 9}},
        {"held at the focus: its repeats", {"F9", "+9", "+9", "-9"}, {}},
        {"held at the focus, released, pressed", {"F9", "+9", "-9", "+9"}, {9}},
        {"another key meanwhile", {"F9", "+9", "+38", "+9", "-38"}, {38}},
        {"pressed here, then the pointer enters", {"F", "+38", "F38", "+38"}, {38, 38}},
        {"pressed here, focus lost and back, still held", {"F", "+38", "O", "F38", "+38"}, {38}},
        {"released while another window had the focus", {"F9", "O", "F", "+9"}, {9}},
        {"codes out of range pass", {"F", "+300", "+-1"}, {300, -1}},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys keys;
        std::vector<int32_t> delivered;
        for (const std::string& step : c.script) {
            if (step[0] == 'F') {
                char keymap[32] = {};
                if (step.size() > 1) {
                    const int code = std::stoi(step.substr(1));
                    keymap[code / 8] = static_cast<char>(keymap[code / 8] | (1 << (code % 8)));
                }
                sdlHeldAtFocus(&keys, keymap);
            } else if (step[0] == 'O') {
                sdlHeldFocusLost(&keys);
            } else {
                const int32_t code = std::stoi(step.substr(1));
                if (step[0] == '-') sdlHeldKeyRelease(&keys, code);
                else if (sdlHeldKeyPress(&keys, code)) delivered.push_back(code);
            }
        }
        EXPECT_EQ(delivered, c.delivered);
    }
}

}  // namespace
