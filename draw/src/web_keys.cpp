// Pure translations of the page's input for the browser driver (see web_keys.h).

#include "web_keys.h"

#include <cmath>
#include <cstring>

#include "windows1252.h"

namespace bevel {

namespace {

constexpr double WHEEL_STEP_PIXELS = 100.0;
constexpr double WHEEL_STEP_LINES = 3.0;

struct ExtendedKey {
    const char* name;  // the DOM's `key` value
    ScanCode code;
};

// The navigation and function keys. The keypad's keys need no rows: with Num Lock off the
// browser already names them as the navigation keys.
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {"ArrowUp", SCAN_UP},
    {"ArrowDown", SCAN_DOWN},
    {"ArrowLeft", SCAN_LEFT},
    {"ArrowRight", SCAN_RIGHT},
    {"Home", SCAN_HOME},
    {"End", SCAN_END},
    {"Delete", SCAN_DELETE},
    {"Insert", SCAN_INSERT},
    {"PageUp", SCAN_PAGE_UP},
    {"PageDown", SCAN_PAGE_DOWN},
    {"F1", SCAN_F1},
    {"F2", ScanCode(SCAN_F1 + 1)},
    {"F3", ScanCode(SCAN_F1 + 2)},
    {"F4", ScanCode(SCAN_F1 + 3)},
    {"F5", ScanCode(SCAN_F1 + 4)},
    {"F6", ScanCode(SCAN_F1 + 5)},
    {"F7", ScanCode(SCAN_F1 + 6)},
    {"F8", ScanCode(SCAN_F1 + 7)},
    {"F9", ScanCode(SCAN_F1 + 8)},
    {"F10", SCAN_F10},
    {"F11", SCAN_F11},
    {"F12", SCAN_F12},
};

// The one character a `key` value holds, -1 when it is the name of a key, empty or malformed.
int32_t onlyCharacter(const char* key) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(key);
    const unsigned char* end = s + std::strlen(key);
    if (s == end) return -1;
    int32_t length = 0;
    int32_t c = utf8Decode(s, end, &length);
    return s + length == end ? c : -1;
}

}  // namespace

std::string webKeyDownBytes(const char* key, uint32_t modifiers, bool controlCodes) {
    if (!key) return "";
    if (controlCodes) {
        // Ctrl with Alt is AltGr on some systems, which types characters instead
        int32_t c = onlyCharacter(key);
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';  // Shift+Ctrl+A is still Ctrl+A
        if ((modifiers & WEB_CTRL) && !(modifiers & WEB_ALT) && c >= 'a' && c <= 'z') {
            return std::string(1, static_cast<char>(c - 'a' + 1));
        }
        if ((modifiers & WEB_SHIFT) && std::strcmp(key, "Tab") == 0)
            return keyExtendedBytes(SCAN_BACK_TAB);
        // Ctrl++ and Ctrl+- as the SDL window gives them
        if ((modifiers & WEB_CTRL) && !(modifiers & WEB_ALT)) {
            if (c == '+' || c == '=') return "+";
            if (c == '-') return "-";
        }
    }
    if (std::strcmp(key, "Backspace") == 0) return "\x08";
    if (std::strcmp(key, "Tab") == 0) return "\x09";
    if (std::strcmp(key, "Enter") == 0)
        return (modifiers & WEB_ALT) ? "" : "\x0D";  // Alt+Enter means nothing
    if (std::strcmp(key, "Escape") == 0) return "\x1B";
    for (const ExtendedKey& named : EXTENDED_KEYS) {
        if (std::strcmp(key, named.name) == 0) return keyExtendedBytes(named.code);
    }
    return "";
}

std::vector<std::string> webKeyDownKeys(const char* key, uint32_t modifiers, bool controlCodes,
                                        bool utf8) {
    std::vector<std::string> keys;
    if (!key) return keys;
    std::string named = webKeyDownBytes(key, modifiers, controlCodes);
    if (!named.empty()) {
        keys.push_back(named);
        return keys;
    }
    bool shortcut = (modifiers & (WEB_CTRL | WEB_META)) && !(modifiers & WEB_ALT_GRAPH);
    int32_t c = onlyCharacter(key);
    if (utf8) {  // the UTF-8 text mode: the character as it is, controls dropped
        const bool control = c < KEY_SPACE || c == 0x7F || (c >= 0x80 && c < 0xA0);
        if (!shortcut && !control) keys.emplace_back(key);
        return keys;
    }
    int32_t byte = shortcut || c < 0 ? -1 : windows1252Byte(static_cast<char32_t>(c));
    if (byte >= KEY_SPACE && byte != 0x7F) keys.emplace_back(1, static_cast<char>(byte));
    return keys;
}

bool webKeyLeavesCanvas(const std::vector<std::string>& keys, bool* afterEscape) {
    if (keys.empty()) return false;  // a modifier alone, on the way to Shift+Tab
    const bool tab = keys.size() == 1 && (keys[0] == "\x09" || keys[0] == "\xFF\x0F");
    const bool leaves = tab && *afterEscape;
    *afterEscape = keys.size() == 1 && keys[0] == "\x1B";
    return leaves;
}

int32_t webModifiers(uint32_t modifiers) {
    return static_cast<int32_t>(modifiers & (MODIFIER_SHIFT | MODIFIER_CTRL | MODIFIER_ALT));
}

MouseState webMouseState(double x, double y, int32_t domButtons, bool inside, double cssWidth,
                         double cssHeight, int32_t width, int32_t height) {
    // written so that NaN fails every comparison and lands outside
    if (!inside || !(cssWidth > 0) || !(cssHeight > 0) || !(x >= 0) || !(y >= 0)) {
        return {-1, -1, -1};
    }
    double column = std::floor(x * width / cssWidth), row = std::floor(y * height / cssHeight);
    if (!(column < width) || !(row < height)) return {-1, -1, -1};
    return {static_cast<int32_t>(column), static_cast<int32_t>(row),
            domButtons & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE)};
}

int32_t webWheelSteps(double deltaY, int32_t deltaMode, double* rest) {
    if (!std::isfinite(deltaY)) return 0;
    double step = deltaMode == 0 ? WHEEL_STEP_PIXELS : deltaMode == 1 ? WHEEL_STEP_LINES : 1.0;
    // the DOM's deltaY grows towards the user, Bevel's steps away from the user
    double steps = *rest - deltaY / step;
    double whole = std::trunc(steps);
    whole = std::fmax(std::fmin(whole, 1e6), -1e6);  // an absurd delta stays a number
    *rest = std::fabs(steps - whole) < 1 ? steps - whole : 0;
    return static_cast<int32_t>(whole);
}

}  // namespace bevel
