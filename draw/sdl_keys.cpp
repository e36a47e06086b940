// Pure translations of SDL input for the window driver (see sdl_keys.h).

#include <bevel/draw/sdl_keys.h>

#include <algorithm>
#include <cmath>

namespace bevel {

namespace {

// The brace list builds a string of exactly two bytes, prefix first, so the length does not depend
// on either byte's value.
std::string extended(ScanCode code) {
    return std::string{static_cast<char>(KEY_EXTENDED), static_cast<char>(code)};
}

// Characters of Windows-1252's bytes 0x80-0x9F, in byte order; 0 marks the five unused bytes.
constexpr char32_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The Windows-1252 byte of a printable character, -1 when there is none.
int32_t windows1252Byte(char32_t c) {
    // U+0080 to U+009F are refused here because those byte values mean other characters in
    // Windows-1252: U+0080 gives -1, while U+20AC gives 0x80 below. Refusing zero also keeps it
    // from matching the table's unused entries.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return -1;
    if (c <= 0xFF) return static_cast<int32_t>(c);
    // The index is the byte's distance from 0x80: U+2013 stands at index 22 and gives 0x96.
    for (int32_t i = 0; i < 32; ++i) {
        if (WINDOWS_1252_HIGH[i] == c) return 0x80 + i;
    }
    return -1;
}

// Decodes one UTF-8 character at s; sets *length to the bytes it takes. A malformed
// sequence (overlong, surrogate, beyond U+10FFFF, cut short) yields -1 with *length 1.
int32_t decodeUtf8(const unsigned char* s, int32_t* length) {
    *length = 1;
    unsigned char b = s[0];
    if (b < 0x80) return b;
    int32_t n;
    char32_t c, least;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values beyond U+10FFFF,
    // so they fail here along with stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07, least = 0x10000;
    else return -1;
    for (int32_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return -1;  // also stops at the terminating zero
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        c = (c << 6) | (s[i] & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below the least
    // of 0x800. *length is still 1 here, so the caller resumes at the very next byte.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    *length = n;
    return static_cast<int32_t>(c);
}

// The navigation key a keypad key stands for while Num Lock is off, SDLK_UNKNOWN if none.
SDL_Keycode keypadNavigation(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return SDLK_UNKNOWN;
    }
}

}  // namespace

// A text event may carry several characters, each becoming a key of its own, whereas the two bytes
// of an extended key must stay together as one.
std::vector<std::string> sdlEventKeys(const SDL_Event& event) {
    std::vector<std::string> keys;
    std::string bytes = sdlEventBytes(event);
    if (event.type == SDL_TEXTINPUT) {
        for (char c : bytes) keys.emplace_back(1, c);
    } else if (!bytes.empty()) {
        keys.push_back(bytes);
    }
    return keys;
}

// Letters and digits yield nothing on key down and arrive through SDL_TEXTINPUT, so a typed
// character is not reported twice.
std::string sdlEventBytes(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: return sdlKeyDownBytes(event.key.keysym.sym, event.key.keysym.mod);
    case SDL_TEXTINPUT: return sdlTextBytes(event.text.text);
    case SDL_QUIT: return extended(SCAN_CLOSE_WINDOW);
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_CLOSE ? extended(SCAN_CLOSE_WINDOW) : "";
    default: return "";
    }
}

std::string sdlKeyDownBytes(SDL_Keycode key, uint16_t modifiers) {
    // Remapping before the switch lets a keypad key share the navigation cases. With Num Lock on,
    // a keypad digit matches no case and yields "".
    if (!(modifiers & KMOD_NUM) && keypadNavigation(key) != SDLK_UNKNOWN) {
        key = keypadNavigation(key);
    }
    switch (key) {
    case SDLK_BACKSPACE: return "\x08";
    case SDLK_TAB: return "\x09";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return (modifiers & KMOD_ALT) ? "" : "\x0D";  // Alt+Enter means nothing
    case SDLK_ESCAPE: return "\x1B";
    case SDLK_UP: return extended(SCAN_UP);
    case SDLK_DOWN: return extended(SCAN_DOWN);
    case SDLK_LEFT: return extended(SCAN_LEFT);
    case SDLK_RIGHT: return extended(SCAN_RIGHT);
    case SDLK_HOME: return extended(SCAN_HOME);
    case SDLK_END: return extended(SCAN_END);
    case SDLK_DELETE: return extended(SCAN_DELETE);
    case SDLK_INSERT: return extended(SCAN_INSERT);
    case SDLK_PAGEUP: return extended(SCAN_PAGE_UP);
    case SDLK_PAGEDOWN: return extended(SCAN_PAGE_DOWN);
    case SDLK_F11: return extended(SCAN_F11);
    case SDLK_F12: return extended(SCAN_F12);
    default: break;
    }
    // Relies on both enumerations running consecutively from F1 to F10: F5 gives SCAN_F1 + 4. F11
    // and F12 have their own cases above.
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return extended(static_cast<ScanCode>(SCAN_F1 + (key - SDLK_F1)));
    }
    return "";
}

// Characters without a printable Windows-1252 byte are dropped and the rest kept, so "a", U+4E2D,
// "b" gives "ab". Null gives an empty string.
std::string sdlTextBytes(const char* utf8) {
    std::string bytes;
    if (!utf8) return bytes;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        int32_t length;
        int32_t c = decodeUtf8(s, &length);
        int32_t byte = c < 0 ? -1 : windows1252Byte(static_cast<char32_t>(c));
        if (byte >= 0) bytes.push_back(static_cast<char>(byte));
        s += length;
    }
    return bytes;
}

MouseState sdlMouseState(int32_t x, int32_t y, uint32_t sdlButtons, bool inside, int32_t scale,
                         int32_t width, int32_t height) {
    scale = std::max(scale, 1);
    // Negatives are tested before dividing, since -1 / 2 truncates to 0 and would count as inside.
    // At scale 2 and width 640, x 1279 maps to 639 and 1280 is outside.
    if (!inside || x < 0 || y < 0 || x / scale >= width || y / scale >= height) {
        return {-1, -1, -1};
    }
    // The bits are renumbered because SDL's own mask puts the middle button before the right.
    int32_t buttons = ((sdlButtons & SDL_BUTTON_LMASK) ? 1 : 0) |
                      ((sdlButtons & SDL_BUTTON_RMASK) ? 2 : 0) |
                      ((sdlButtons & SDL_BUTTON_MMASK) ? 4 : 0);
    return {x / scale, y / scale, buttons};  // x, y >= 0 here, so division rounds down
}

int32_t sdlAutoScale(float dpi, int32_t usableWidth, int32_t usableHeight, int32_t width,
                     int32_t height) {
    if (!(dpi > 0) || width < 1 || height < 1) return 1;  // also catches NaN
    // The cap of 64 comes before rounding, so a huge or infinite dpi still fits the integer. 144
    // dpi gives 1.5, rounded to 2.
    int32_t scale = static_cast<int32_t>(std::lround(std::min(dpi / 96.0f, 64.0f)));
    if (usableWidth > 0 && usableHeight > 0) {
        // Whole division finds the largest scale that fits: 640x480 in 1920x1080 allows 3 across
        // but 2 down, so at most 2.
        scale = std::min({scale, usableWidth / width, usableHeight / height});
    }
    // A picture larger than the usable area divides to 0, and a dpi below 48 rounds to 0; both
    // become 1.
    return std::max(scale, 1);
}

}  // namespace bevel
