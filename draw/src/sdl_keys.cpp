// Pure translations of SDL input for the window driver (see sdl_keys.h).

#include "sdl_keys.h"

#include <algorithm>
#include <cmath>

#include "windows1252.h"

namespace bevel {

namespace {

// The navigation key a keypad key stands for while Num Lock is off, SDLK_UNKNOWN if none.
SDL_Keycode keypadNavigation(SDL_Keycode key) {
    // Keypad 5 has no navigation meaning and falls to the default, as do the keypad's operators
    // and Enter, which sdlKeyDownBytes looks at itself.
    switch (key) {
        case SDLK_KP_8:
            return SDLK_UP;
        case SDLK_KP_2:
            return SDLK_DOWN;
        case SDLK_KP_4:
            return SDLK_LEFT;
        case SDLK_KP_6:
            return SDLK_RIGHT;
        case SDLK_KP_7:
            return SDLK_HOME;
        case SDLK_KP_1:
            return SDLK_END;
        case SDLK_KP_9:
            return SDLK_PAGEUP;
        case SDLK_KP_3:
            return SDLK_PAGEDOWN;
        case SDLK_KP_0:
            return SDLK_INSERT;
        case SDLK_KP_PERIOD:
            return SDLK_DELETE;
        default:
            return SDLK_UNKNOWN;
    }
}

}  // namespace

std::vector<std::string> sdlEventKeys(const SDL_Event& event, bool controlCodes, bool utf8) {
    std::vector<std::string> keys;
    // Committing "é" in this mode gives two keys: the composition key, then one string with both
    // UTF-8 bytes. Without utf8 an editing event gives no key at all, since sdlEventBytes has no
    // case for it.
    if (utf8 && (event.type == SDL_TEXTINPUT || event.type == SDL_TEXTEDITING)) {
        // the composition changed, or ended with the text committed
        keys.push_back(keyExtendedBytes(SCAN_COMPOSITION));
        if (event.type == SDL_TEXTINPUT) {
            for (std::string& key : sdlTextCharacters(event.text.text))
                keys.push_back(std::move(key));
        }
        return keys;
    }
    std::string bytes = sdlEventBytes(event, controlCodes);
    if (event.type == SDL_TEXTINPUT) {
        // Text is in Windows-1252 here, one byte a character, so each byte is a key of its own.
        // Bytes of other events stay together, because they stand for a single key.
        for (char c : bytes) keys.emplace_back(1, c);
    } else if (!bytes.empty()) {
        keys.push_back(bytes);
    }
    return keys;
}

std::string sdlEventBytes(const SDL_Event& event, bool controlCodes) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return sdlKeyDownBytes(event.key.keysym.sym, event.key.keysym.mod, controlCodes);
        case SDL_TEXTINPUT:
            return sdlTextBytes(event.text.text);
        case SDL_QUIT:
            return keyExtendedBytes(SCAN_CLOSE_WINDOW);
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_CLOSE ? keyExtendedBytes(SCAN_CLOSE_WINDOW)
                                                               : "";
        default:
            return "";
    }
}

std::string sdlKeyDownBytes(SDL_Keycode key, uint16_t modifiers, bool controlCodes) {
    // Done before all other tests so that the keypad shares the cases of the real navigation keys.
    // With Num Lock on, a digit key matches nothing below and returns "", its character being left
    // to the text event.
    if (!(modifiers & KMOD_NUM) && keypadNavigation(key) != SDLK_UNKNOWN) {
        key = keypadNavigation(key);
    }
    if (controlCodes) {
        // Ctrl with Alt is AltGr on some systems, which types characters instead
        if ((modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z) {
            // SDL's letter keycodes are the lower-case ASCII codes, so Ctrl+A gives 1, Ctrl+C 3
            // and Ctrl+Z 26.
            return std::string(1, static_cast<char>(key - SDLK_a + 1));
        }
        // Has to precede the switch, whose Tab case ignores Shift; without controlCodes, Shift+Tab
        // is therefore a plain Tab.
        if ((modifiers & KMOD_SHIFT) && key == SDLK_TAB) return keyExtendedBytes(SCAN_BACK_TAB);
        // Ctrl keeps SDL from typing them: Ctrl++ and Ctrl+- come as the character, Ctrl held
        if ((modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT)) {
            // The equals key counts as plus with or without Shift, since many layouts have + as
            // its shifted character.
            if (key == SDLK_EQUALS || key == SDLK_PLUS || key == SDLK_KP_PLUS) return "+";
            if (key == SDLK_MINUS || key == SDLK_KP_MINUS) return "-";
        }
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return "\x08";
        case SDLK_TAB:
            return "\x09";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return (modifiers & KMOD_ALT) ? "" : "\x0D";  // Alt+Enter means nothing
        case SDLK_ESCAPE:
            return "\x1B";
        case SDLK_UP:
            return keyExtendedBytes(SCAN_UP);
        case SDLK_DOWN:
            return keyExtendedBytes(SCAN_DOWN);
        case SDLK_LEFT:
            return keyExtendedBytes(SCAN_LEFT);
        case SDLK_RIGHT:
            return keyExtendedBytes(SCAN_RIGHT);
        case SDLK_HOME:
            return keyExtendedBytes(SCAN_HOME);
        case SDLK_END:
            return keyExtendedBytes(SCAN_END);
        case SDLK_DELETE:
            return keyExtendedBytes(SCAN_DELETE);
        case SDLK_INSERT:
            return keyExtendedBytes(SCAN_INSERT);
        case SDLK_PAGEUP:
            return keyExtendedBytes(SCAN_PAGE_UP);
        case SDLK_PAGEDOWN:
            return keyExtendedBytes(SCAN_PAGE_DOWN);
        case SDLK_F11:
            return keyExtendedBytes(SCAN_F11);
        case SDLK_F12:
            return keyExtendedBytes(SCAN_F12);
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        // Relies on SCAN_F1 to SCAN_F10 being consecutive, as SDL's keycodes are: F5 becomes
        // SCAN_F1 + 4. F11 and F12 have cases of their own above.
        return keyExtendedBytes(static_cast<ScanCode>(SCAN_F1 + (key - SDLK_F1)));
    }
    // Keys that type a character end here too; they arrive through SDL_TEXTINPUT, and returning
    // them as well would deliver them twice.
    return "";
}

std::string sdlTextBytes(const char* utf8) {
    std::string bytes;
    if (!utf8) return bytes;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    const unsigned char* end = s + std::char_traits<char>::length(utf8);
    while (*s) {
        int32_t length;
        int32_t c = utf8Decode(s, end, &length);
        int32_t byte = c < 0 ? -1 : windows1252Byte(static_cast<char32_t>(c));
        // Bytes 0x80 to 0x9F are kept, because Windows-1252 has printable characters there, such
        // as the euro sign at 0x80. sdlTextCharacters tests code points instead, where that range
        // holds control characters, and drops it.
        bool control = byte < 0x20 || byte == 0x7F;  // -1 included
        if (!control) bytes.push_back(static_cast<char>(byte));
        // Dropped characters are stepped over as well, so one that cannot be shown does not stop
        // the rest of the text.
        s += length;
    }
    return bytes;
}

std::vector<std::string> sdlTextCharacters(const char* utf8) {
    std::vector<std::string> keys;
    if (!utf8) return keys;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    const unsigned char* end = s + std::char_traits<char>::length(utf8);
    while (*s) {
        int32_t length;
        const int32_t c = utf8Decode(s, end, &length);
        const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);  // -1 included
        if (!control)
            keys.emplace_back(reinterpret_cast<const char*>(s), static_cast<size_t>(length));
        s += length;
    }
    return keys;
}

int32_t sdlModifiers(uint16_t modifiers) {
    // Each KMOD mask covers the left and the right key, so either one, or both, sets the same
    // single bit.
    return ((modifiers & KMOD_SHIFT) ? MODIFIER_SHIFT : 0) |
           ((modifiers & KMOD_CTRL) ? MODIFIER_CTRL : 0) |
           ((modifiers & KMOD_ALT) ? MODIFIER_ALT : 0);
}

void sdlHeldAtFocus(HeldKeys* keys, const char keymap[32]) {
    for (int32_t code = 0; code < 256; ++code) {
        // The keymap has one bit per key code, lowest bit first: code 38 is bit 6 of byte 4.
        const bool isDown = (static_cast<unsigned char>(keymap[code / 8]) >> (code % 8)) & 1;
        if (!isDown) keys->down[code] = false;
        // Stale is a key that is held although no press of it was recorded. As sdlHeldFocusLost
        // clears down, a key still held when the focus returns is marked, and sdlHeldKeyPress
        // refuses it until it is released or a later keymap shows it up.
        keys->stale[code] = isDown && !keys->down[code];
    }
}

bool sdlHeldKeyPress(HeldKeys* keys, int32_t code) {
    // Codes without a place in the 256 entries are not tracked, and their presses always count.
    if (code < 0 || code > 255) return true;
    // Returns before down is set; otherwise the next sdlHeldAtFocus would take the key for one
    // properly pressed and lift the mark.
    if (keys->stale[code]) return false;
    keys->down[code] = true;
    return true;
}

void sdlHeldKeyRelease(HeldKeys* keys, int32_t code) {
    if (code < 0 || code > 255) return;
    keys->down[code] = false;
    keys->stale[code] = false;
}

void sdlHeldFocusLost(HeldKeys* keys) { keys->down.reset(); }

int32_t sdlWheelSteps(const SDL_MouseWheelEvent& wheel) {
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
}

MouseState sdlMouseState(int32_t x, int32_t y, uint32_t sdlButtons, bool inside, int32_t scale,
                         int32_t width, int32_t height) {
    scale = std::max(scale, 1);
    // The sign is tested before dividing, as -1 / 2 is 0 and would pass for the first column. At
    // scale 2 and width 800, x = 1599 is column 799, while 1600 gives 800 and counts as outside.
    if (!inside || x < 0 || y < 0 || x / scale >= width || y / scale >= height) {
        return {-1, -1, -1};
    }
    int32_t buttons = ((sdlButtons & SDL_BUTTON_LMASK) ? 1 : 0) |
                      ((sdlButtons & SDL_BUTTON_RMASK) ? 2 : 0) |
                      ((sdlButtons & SDL_BUTTON_MMASK) ? 4 : 0);
    return {x / scale, y / scale, buttons};  // x, y >= 0 here, so division rounds down
}

int32_t sdlAutoScale(float dpi, int32_t usableWidth, int32_t usableHeight, int32_t width,
                     int32_t height) {
    if (!(dpi > 0) || width < 1 || height < 1) return 1;  // also catches NaN
    // 96 dpi is scale 1, and halves round up: 144 dpi gives 1.5 and so 2, 120 dpi gives 1. The cap
    // of 64 keeps a huge or infinite dpi within int32_t.
    int32_t scale = static_cast<int32_t>(std::lround(std::min(dpi / 96.0f, 64.0f)));
    if (usableWidth > 0 && usableHeight > 0) {
        // The largest whole scale that fits both ways wins: 800 x 600 in a usable 1920 x 1040
        // allows 2 across but 1 down, so 1.
        scale = std::min({scale, usableWidth / width, usableHeight / height});
    }
    // A usable area smaller than the picture divides to 0, which is raised to 1 here.
    return std::max(scale, 1);
}

}  // namespace bevel
