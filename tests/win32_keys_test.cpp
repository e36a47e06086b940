// The Win32 driver's translations of input held against the SDL window's, without Windows:
// the same key gives the same bytes in both, every key either side translates has its
// partner in the other, every character typed gives the same byte, and the pointer, the
// wheel and the scale come out as the SDL window has them.

#include "win32_keys.h"

#include <gtest/gtest.h>

#include "kit/bytes.h"
#include "sdl_keys.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace bevel;

namespace {

// Feeds the same input to the Win32 and the SDL translation functions and compares what comes out,
// mostly by looping over tables or whole ranges. The key tests share keyPairs and MODIFIERS: one
// goes from the table to the functions, the next from every code back to the table, so a wrong row
// and a missing row both show. Two translations carry state from call to call: Win32TextDecoder
// between UTF-16 units, and the wheel's remainder, which the caller holds. As two sides can agree
// on a wrong answer, some results are also pinned as literal values.
std::string hex(const std::string& bytes) { return hexBytes(bytes); }
std::string utf8(char32_t c) { return utf8Of(c); }

// A key as Windows names it (its virtual-key code, with the Num Lock state it comes in) and as
// SDL does. Windows names the keypad's keys by what they do: the navigation keys while Num
// Lock is off, the digits while it is on.
struct KeyPair {
    // Codes may repeat on either side: W32_RETURN stands beside both SDLK_RETURN and
    // SDLK_KP_ENTER, and SDLK_KP_8 beside W32_UP or a numpad digit, depending on Num Lock.
    uint32_t windows;
    SDL_Keycode sdl;
    // The Num Lock state in which the row holds; an ANY row is tried in both states.
    enum { ANY, NUM_LOCK_OFF, NUM_LOCK_ON } numLock;
};

// The lambda fills the list on the first call only. Later calls return the same vector, which
// matters because the partner test asks for it inside its innermost loops.
const std::vector<KeyPair>& keyPairs() {
    static const std::vector<KeyPair> pairs = [] {
        std::vector<KeyPair> list = {
            {W32_BACK, SDLK_BACKSPACE, KeyPair::ANY},
            {W32_OEM_PLUS, SDLK_EQUALS, KeyPair::ANY},  // Ctrl++ and Ctrl+-
            {W32_OEM_PLUS, SDLK_PLUS, KeyPair::ANY},
            {W32_OEM_MINUS, SDLK_MINUS, KeyPair::ANY},
            {W32_ADD, SDLK_KP_PLUS, KeyPair::ANY},
            {W32_SUBTRACT, SDLK_KP_MINUS, KeyPair::ANY},
            {W32_TAB, SDLK_TAB, KeyPair::ANY},
            {W32_RETURN, SDLK_RETURN, KeyPair::ANY},
            {W32_RETURN, SDLK_KP_ENTER, KeyPair::ANY},
            {W32_ESCAPE, SDLK_ESCAPE, KeyPair::ANY},
            {W32_UP, SDLK_UP, KeyPair::ANY},
            {W32_DOWN, SDLK_DOWN, KeyPair::ANY},
            {W32_LEFT, SDLK_LEFT, KeyPair::ANY},
            {W32_RIGHT, SDLK_RIGHT, KeyPair::ANY},
            {W32_HOME, SDLK_HOME, KeyPair::ANY},
            {W32_END, SDLK_END, KeyPair::ANY},
            {W32_DELETE, SDLK_DELETE, KeyPair::ANY},
            {W32_INSERT, SDLK_INSERT, KeyPair::ANY},
            {W32_PRIOR, SDLK_PAGEUP, KeyPair::ANY},
            {W32_NEXT, SDLK_PAGEDOWN, KeyPair::ANY},
            {W32_UP, SDLK_KP_8, KeyPair::NUM_LOCK_OFF},
            {W32_DOWN, SDLK_KP_2, KeyPair::NUM_LOCK_OFF},
            {W32_LEFT, SDLK_KP_4, KeyPair::NUM_LOCK_OFF},
            {W32_RIGHT, SDLK_KP_6, KeyPair::NUM_LOCK_OFF},
            {W32_HOME, SDLK_KP_7, KeyPair::NUM_LOCK_OFF},
            {W32_END, SDLK_KP_1, KeyPair::NUM_LOCK_OFF},
            {W32_PRIOR, SDLK_KP_9, KeyPair::NUM_LOCK_OFF},
            {W32_NEXT, SDLK_KP_3, KeyPair::NUM_LOCK_OFF},
            {W32_INSERT, SDLK_KP_0, KeyPair::NUM_LOCK_OFF},
            {W32_DELETE, SDLK_KP_PERIOD, KeyPair::NUM_LOCK_OFF},
            {W32_DECIMAL, SDLK_KP_PERIOD, KeyPair::NUM_LOCK_ON},
        };
        // Spelled out because SDL numbers keypad 0 after keypad 9, so adding i to SDLK_KP_0 would
        // not walk through the digits. The Windows codes do run in order from W32_NUMPAD0.
        const SDL_Keycode keypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                            SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        for (uint32_t i = 0; i < 10; ++i)
            list.push_back({W32_NUMPAD0 + i, keypadDigits[i], KeyPair::NUM_LOCK_ON});
        const SDL_Keycode functionKeys[] = {SDLK_F1, SDLK_F2,  SDLK_F3,  SDLK_F4,
                                            SDLK_F5, SDLK_F6,  SDLK_F7,  SDLK_F8,
                                            SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
        for (uint32_t i = 0; i < 12; ++i)
            list.push_back({W32_F1 + i, functionKeys[i], KeyPair::ANY});
        // Letters run in order on both sides, so one offset serves both: i = 18 pairs W32_A + 18
        // with SDLK_s.
        for (int32_t i = 0; i < 26; ++i)
            list.push_back({W32_A + i, static_cast<SDL_Keycode>(SDLK_a + i), KeyPair::ANY});
        return list;
    }();
    return pairs;
}

// Whether the row applies in the given Num Lock state. For a NUM_LOCK_OFF row the inner comparison
// is false, which equals numLock only when the lock is off; a NUM_LOCK_ON row works the other way
// round.
bool pairedWith(const KeyPair& pair, bool numLock) {
    return pair.numLock == KeyPair::ANY || (pair.numLock == KeyPair::NUM_LOCK_ON) == numLock;
}

// The same modifiers as each side reports them.
struct ModifierPair {
    const char* name;
    uint32_t windows;
    uint16_t sdl;
};
// The SDL column mixes left and right variants, such as KMOD_RCTRL for Ctrl and KMOD_RSHIFT in the
// last row, so a translation that looked at only one side of the keyboard would fail. Num Lock is
// left out because the tests add it themselves.
const ModifierPair MODIFIERS[] = {
    {"none", 0, KMOD_NONE},
    {"Shift", W32_SHIFT, KMOD_LSHIFT},
    {"Ctrl", W32_CONTROL, KMOD_RCTRL},
    {"Alt", W32_MENU, KMOD_LALT},
    {"Shift+Ctrl", W32_SHIFT | W32_CONTROL, KMOD_LSHIFT | KMOD_LCTRL},
    {"AltGr (Ctrl+Alt)", W32_CONTROL | W32_MENU, KMOD_LCTRL | KMOD_RALT},
    {"Shift+Ctrl+Alt", W32_SHIFT | W32_CONTROL | W32_MENU, KMOD_RSHIFT | KMOD_LCTRL | KMOD_LALT},
};

// Runs each row through every modifier set, both Num Lock states where the row applies, and
// control codes off and on. The flag and the lock reach both sides together, so any difference
// comes from the translation.
TEST(Win32KeysTest, EveryKeyGivesTheBytesOfTheSdlWindow) {
    for (const KeyPair& pair : keyPairs()) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            for (bool numLock : {false, true}) {
                if (!pairedWith(pair, numLock)) continue;
                for (bool controlCodes : {false, true}) {
                    // The hex text of a byte ends in a space, which is why "with " has none in
                    // front.
                    SCOPED_TRACE("virtual key 0x" + hex(std::string(1, char(pair.windows))) +
                                 "with " + modifiers.name + (numLock ? ", Num Lock on" : "") +
                                 (controlCodes ? ", control codes on" : ""));
                    const std::string sdl = sdlKeyDownBytes(
                        pair.sdl, modifiers.sdl | (numLock ? KMOD_NUM : KMOD_NONE), controlCodes);
                    const std::string windows = win32KeyDownBytes(
                        pair.windows, modifiers.windows | (numLock ? W32_NUM_LOCK : 0u),
                        controlCodes);
                    // Compared as hex text so that a failure prints readable bytes, with an empty
                    // result shown as "(none)".
                    EXPECT_EQ(hex(windows), hex(sdl));
                }
            }
        }
    }
    // a few by their bytes, so that both sides agreeing on nothing would show
    EXPECT_EQ(hex(win32KeyDownBytes(W32_LEFT, 0)), "FF 4B ");
    // Nine after F1 is F10.
    EXPECT_EQ(hex(win32KeyDownBytes(W32_F1 + 9, 0)), "FF 44 ");
    // S is the 19th letter, and 19 is 0x13.
    EXPECT_EQ(hex(win32KeyDownBytes(W32_A + 18, W32_CONTROL, true)), "13 ");  // Ctrl+S
    // Shift+Tab stays a two-byte key even with control codes on.
    EXPECT_EQ(hex(win32KeyDownBytes(W32_TAB, W32_SHIFT, true)), "FF 0F ");
    // Alt+Return gives no bytes at all.
    EXPECT_EQ(hex(win32KeyDownBytes(W32_RETURN, W32_MENU)), "(none)");
}

// Every virtual-key code that gives bytes is a key of the table above, so no key of Windows
// means something the SDL window does not know; and every key SDL translates has a partner.
TEST(Win32KeysTest, EveryKeyEitherSideTranslatesHasItsPartner) {
    // A virtual-key code fits in one byte, so 256 values cover them all.
    for (uint32_t code = 0; code < 256; ++code) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            for (bool numLock : {false, true}) {
                const uint32_t bits = modifiers.windows | (numLock ? W32_NUM_LOCK : 0u);
                if (win32KeyDownBytes(code, bits, true).empty()) continue;
                bool paired = false;
                // The row must match in the same Num Lock state: a digit key that gave bytes with
                // the lock off would not be excused by its NUM_LOCK_ON row.
                for (const KeyPair& pair : keyPairs())
                    paired = paired || (pair.windows == code && pairedWith(pair, numLock));
                EXPECT_TRUE(paired) << "virtual key " << code << " with " << modifiers.name
                                    << " gives bytes, but has no SDL key in the table";
            }
        }
    }
    std::vector<SDL_Keycode> keycodes;
    // SDL keycodes come in two groups: keys with a character use its value, the others are their
    // scancode with a high bit set. The two loops cover ASCII and every scancode without
    // overlapping.
    for (int32_t code = 0; code < 128; ++code) keycodes.push_back(code);
    for (int32_t scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        keycodes.push_back(SDL_SCANCODE_TO_KEYCODE(scancode));
    for (SDL_Keycode keycode : keycodes) {
        for (const ModifierPair& modifiers : MODIFIERS) {
            for (bool numLock : {false, true}) {
                const uint16_t bits = modifiers.sdl | (numLock ? KMOD_NUM : KMOD_NONE);
                if (sdlKeyDownBytes(keycode, bits, true).empty()) continue;
                bool paired = false;
                // SDLK_KP_8, for instance, finds its partner in the W32_UP row with Num Lock off
                // and in the W32_NUMPAD0 + 8 row with it on.
                for (const KeyPair& pair : keyPairs())
                    paired = paired || (pair.sdl == keycode && pairedWith(pair, numLock));
                EXPECT_TRUE(paired) << "SDL key \"" << SDL_GetKeyName(keycode) << "\" with "
                                    << modifiers.name << (numLock ? ", Num Lock on" : "")
                                    << " gives bytes, but has no virtual key in the table";
            }
        }
    }
}

// Num Lock travels in the Windows bits only to help translate keys. The second check adds it on
// the Windows side alone and expects an unchanged result, so it must not leak into the modifiers a
// program sees.
TEST(Win32KeysTest, TheModifierBitsAreBevelsAndNumLockIsDropped) {
    for (const ModifierPair& modifiers : MODIFIERS) {
        SCOPED_TRACE(modifiers.name);
        EXPECT_EQ(win32Modifiers(modifiers.windows), sdlModifiers(modifiers.sdl));
        EXPECT_EQ(win32Modifiers(modifiers.windows | W32_NUM_LOCK), sdlModifiers(modifiers.sdl));
    }
}

// Typed characters: WM_CHAR's UTF-16 units against SDL's text events, for every character
// of the Basic Multilingual Plane and a spread of the planes above it, as a pair of units.
TEST(Win32KeysTest, EveryTypedCharacterGivesTheByteOfTheSdlWindow) {
    std::vector<char32_t> characters;
    for (char32_t c = 0; c < 0x10000; ++c) {
        // The surrogate range holds halves of pairs, not characters; the next test feeds those on
        // their own.
        if (c < 0xD800 || c > 0xDFFF) characters.push_back(c);
    }
    // The step is 3 short of 4096, so the low ten bits change each time and the second halves vary
    // along with the first. It takes 257 samples and stops short of the last code point, which is
    // therefore added by hand.
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += 4093) characters.push_back(c);
    characters.push_back(0x10FFFF);

    // Counts the bytes of the Windows side. Without the total at the end, two translations that
    // both gave nothing would pass; the expected sum is 95 + 96 + 27 = 218.
    size_t typed = 0;
    // One decoder serves all characters, so a half left behind by one pair would disturb the
    // character after it.
    Win32TextDecoder decoder;
    for (char32_t c : characters) {
        // Zeroed first, and the copy stops one short of the array, so the text always ends in a
        // null. U+0000 becomes an empty text.
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8(c).c_str(), sizeof event.text.text - 1);
        std::string sdl;
        for (const std::string& key : sdlEventKeys(event)) sdl += key;
        std::string windows;
        std::vector<char16_t> units;
        if (c < 0x10000) {
            units = {static_cast<char16_t>(c)};
        } else {
            // For U+1F600 the offset is 0xF600: its upper part 0x3D gives 0xD83D and its low ten
            // bits 0x200 give 0xDE00.
            units = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                     static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
        }
        for (char16_t unit : units) {
            int32_t byte = decoder.take(unit);
            // A negative result means the unit gives no byte. The test is made on the int32_t,
            // since bytes from 0x80 up may turn negative as char.
            if (byte >= 0) windows += static_cast<char>(byte);
        }
        typed += windows.size();
        if (windows != sdl) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << ": Windows "
                          << hex(windows) << ", SDL " << hex(sdl);
            return;  // one row says it; thousands would drown it
        }
    }
    // the printable ASCII and Latin-1 characters and the 27 of 0x80-0x9F
    EXPECT_EQ(typed, (0x7F - 0x20) + (0x100 - 0xA0) + 27u);
}

// Each case ends in an ordinary character or holds one, so it shows both that stray halves vanish
// and that the decoder recovers without swallowing what follows.
TEST(Win32KeysTest, HalvesOfASurrogatePairWithoutTheirPartnerGiveNothing) {
    struct Case {
        const char* name;
        std::u16string units;
        std::string bytes;
    };
    // The letters sit in literals of their own because a to d are hex digits: written together,
    // \xDE00 and a would be read as one longer escape.
    const Case cases[] = {
        {"a pair, then a letter",
         u"\xD83D\xDE00"
         u"a",
         "a"},
        {"a first half, then a letter",
         u"\xD83D"
         u"a",
         "a"},
        {"a second half alone",
         u"\xDE00"
         u"b",
         "b"},
        {"two first halves, then a second",
         u"\xD83D\xD83D\xDE00"
         u"c",
         "c"},
        {"a second half after a completed pair",
         u"\xD83D\xDE00\xDE00"
         u"d",
         "d"},
        {"euro sign and a control character", u"\x20AC\x0001\x007F", "\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh decoder for each case, so no pending half carries over from the one before.
        Win32TextDecoder decoder;
        std::string bytes;
        for (char16_t unit : c.units) {
            int32_t byte = decoder.take(unit);
            if (byte >= 0) bytes += static_cast<char>(byte);
        }
        EXPECT_EQ(hex(bytes), hex(c.bytes));
    }
}

// Client pixels of a window shown scale times larger against the SDL window's window pixels.
TEST(Win32KeysTest, ThePointerLandsOnTheLogicalPixelOfTheSdlWindow) {
    const int32_t width = 80, height = 60;
    struct Buttons {
        int32_t bevel;
        uint32_t sdl;
    };
    // SDL gets its own button mask while win32MouseState takes bits that are already Bevel's. The
    // last row holds all three buttons at once.
    const Buttons buttons[] = {{0, 0},
                               {MOUSE_LEFT, SDL_BUTTON_LMASK},
                               {MOUSE_RIGHT, SDL_BUTTON_RMASK},
                               {MOUSE_MIDDLE, SDL_BUTTON_MMASK},
                               {7, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK}};
    // Scale 0 is included to check that both sides treat it alike; the max below keeps the x range
    // at the full width for it.
    for (int32_t scale : {0, 1, 2, 3}) {
        for (int32_t x = -5; x <= width * std::max(scale, 1) + 1; x += 3) {
            // Rows just outside, at and inside the edges: height * 3 - 1 is the last row of the
            // window at scale 3 and lies far below it at scale 1.
            for (int32_t y : {-1, 0, 1, height - 1, height, height * 2, height * 3 - 1}) {
                for (const Buttons& b : buttons) {
                    for (bool inside : {true, false}) {
                        MouseState sdl = sdlMouseState(x, y, b.sdl, inside, scale, width, height);
                        MouseState windows =
                            win32MouseState(x, y, b.bevel, inside, scale, width, height);
                        // Fatal, so the first mismatch ends the test instead of reporting
                        // thousands of combinations.
                        ASSERT_TRUE(windows.x == sdl.x && windows.y == sdl.y &&
                                    windows.buttons == sdl.buttons)
                            << "scale " << scale << " at (" << x << ", " << y << ") buttons "
                            << b.bevel << (inside ? "" : " outside") << ": Windows (" << windows.x
                            << ", " << windows.y << ", " << windows.buttons << "), SDL (" << sdl.x
                            << ", " << sdl.y << ", " << sdl.buttons << ")";
                    }
                }
            }
        }
    }
}

// A notch is 120; a fine-grained wheel sends parts of it that add up. Windows counts away
// from the user as positive, as Bevel does.
TEST(Win32KeysTest, WheelDeltasBecomeStepsAwayFromTheUser) {
    struct Case {
        const char* name;
        std::vector<int32_t> deltas;
        std::vector<int32_t> steps;  // after each message
    };
    const Case cases[] = {
        {"one notch away", {120}, {1}},
        {"one notch towards", {-120}, {-1}},
        {"three notches at once", {360}, {3}},
        {"fine steps add up", {40, 40, 40, 40, 40, 40}, {0, 0, 1, 0, 0, 1}},
        {"back and forth cancels", {60, -60, 60, -60}, {0, 0, 0, 0}},
        {"a part left over stays with its side", {100, -120, -100}, {0, 0, -1}},
        {"the largest delta a message carries", {32767, -32768}, {273, -273}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The part of a notch not yet turned into a step, updated by each call. With 100, -120,
        // -100 the running sum is 100, then -20, then -120, which gives steps 0, 0, -1.
        int32_t rest = 0;
        std::vector<int32_t> steps;
        for (int32_t delta : c.deltas) steps.push_back(win32WheelSteps(delta, &rest));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(Win32KeysTest, TheScaleForADisplayIsTheSdlWindows) {
    // Besides common densities, the list has values no real display reports, from -1 to 100000, so
    // that both sides must also agree at the limits.
    for (int32_t dpi : {-1, 0, 1, 72, 96, 120, 143, 144, 168, 192, 240, 288, 384, 6144, 100000}) {
        // Includes an empty usable area and one smaller than the 800 x 600 window.
        for (auto [usableWidth, usableHeight] :
             {std::pair{0, 0}, std::pair{1920, 1080}, std::pair{3840, 2100}, std::pair{700, 500}}) {
            for (auto [width, height] :
                 {std::pair{800, 600}, std::pair{640, 480}, std::pair{0, 5}}) {
                EXPECT_EQ(
                    win32AutoScale(dpi, usableWidth, usableHeight, width, height),
                    sdlAutoScale(static_cast<float>(dpi), usableWidth, usableHeight, width, height))
                    << dpi << " dpi, " << usableWidth << " x " << usableHeight << " usable, "
                    << width << " x " << height;
            }
        }
    }
    // Pins one answer outright: 192 is twice 96 dpi, and the doubled window of 1600 x 1200 fits
    // into 3840 x 2100.
    EXPECT_EQ(win32AutoScale(192, 3840, 2100, 800, 600), 2);
}

}  // namespace
