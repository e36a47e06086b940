// Pure translations of Windows' input for the Win32 window driver (see win32_keys.h).

#include "win32_keys.h"

#include <algorithm>
#include <cmath>

#include "windows1252.h"

namespace bevel {

namespace {

// Turns raw Windows input values into key bytes, text bytes, logical mouse positions, wheel steps
// and a window scale. Key codes go through win32KeyDownBytes, which leaves plain typing keys
// empty, while characters go through Win32TextDecoder, which drops control characters, so Enter is
// not delivered by both. What must survive between calls is held by the caller: the decoder's
// pendingHigh and the wheel's *rest have to last from one message to the next, in message order.
constexpr int32_t WHEEL_NOTCH = 120;  // WHEEL_DELTA

struct ExtendedKey {
    uint32_t virtualKey;
    ScanCode code;
};

// F11 and F12 need rows of their own because the codes counted up from SCAN_F1 cover only F1 to
// F10.
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {W32_UP, SCAN_UP},          {W32_DOWN, SCAN_DOWN},     {W32_LEFT, SCAN_LEFT},
    {W32_RIGHT, SCAN_RIGHT},    {W32_HOME, SCAN_HOME},     {W32_END, SCAN_END},
    {W32_DELETE, SCAN_DELETE},  {W32_INSERT, SCAN_INSERT}, {W32_PRIOR, SCAN_PAGE_UP},
    {W32_NEXT, SCAN_PAGE_DOWN}, {W32_F12 - 1, SCAN_F11},   {W32_F12, SCAN_F12},
};

}  // namespace

std::string win32KeyDownBytes(uint32_t virtualKey, uint32_t modifiers, bool controlCodes) {
    if (controlCodes) {
        // Ctrl with Alt is AltGr, which types characters instead
        if ((modifiers & W32_CONTROL) && !(modifiers & W32_MENU) && virtualKey >= W32_A &&
            virtualKey <= W32_Z) {
            // Ctrl+C: 0x43 - 0x41 + 1 = 3.
            return std::string(1, static_cast<char>(virtualKey - W32_A + 1));
        }
        // Has to come before the switch, which turns Tab into 9 whatever the modifiers.
        if ((modifiers & W32_SHIFT) && virtualKey == W32_TAB)
            return keyExtendedBytes(SCAN_BACK_TAB);
        // Ctrl++ and Ctrl+- as the SDL window gives them
        if ((modifiers & W32_CONTROL) && !(modifiers & W32_MENU)) {
            if (virtualKey == W32_OEM_PLUS || virtualKey == W32_ADD) return "+";
            if (virtualKey == W32_OEM_MINUS || virtualKey == W32_SUBTRACT) return "-";
        }
    }
    switch (virtualKey) {
        case W32_BACK:
            return "\x08";
        case W32_TAB:
            return "\x09";
        case W32_RETURN:
            return (modifiers & W32_MENU) ? "" : "\x0D";  // Alt+Enter means nothing
        case W32_ESCAPE:
            return "\x1B";
        default:
            break;
    }
    for (const ExtendedKey& key : EXTENDED_KEYS) {
        if (key.virtualKey == virtualKey) return keyExtendedBytes(key.code);
    }
    if (virtualKey >= W32_F1 && virtualKey < W32_F1 + 10) {
        return keyExtendedBytes(static_cast<ScanCode>(SCAN_F1 + (virtualKey - W32_F1)));
    }
    return "";
}

int32_t win32Modifiers(uint32_t modifiers) {
    return static_cast<int32_t>(modifiers & (MODIFIER_SHIFT | MODIFIER_CTRL | MODIFIER_ALT));
}

int32_t Win32TextDecoder::take(char16_t unit) {
    char32_t character = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHigh = unit;
        return -1;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (!pendingHigh) return -1;
        // Each half carries ten bits: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        character = 0x10000 + ((char32_t{pendingHigh} - 0xD800) << 10) + (unit - 0xDC00);
    }
    // A waiting first half is forgotten here even when an ordinary character follows it, so it
    // cannot join a later second half.
    pendingHigh = 0;
    int32_t byte = windows1252Byte(character);
    return byte < 0x20 || byte == 0x7F ? -1 : byte;  // -1 included
}

std::string Win32TextDecoder::takeUtf8(char16_t unit) {
    char32_t character = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHigh = unit;
        return "";
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (!pendingHigh) return "";
        character = 0x10000 + ((char32_t{pendingHigh} - 0xD800) << 10) + (unit - 0xDC00);
    }
    pendingHigh = 0;
    std::string out;
    // The range 0x80 to 0x9F is tested here because no code page lookup follows to refuse it, as
    // windows1252Byte does for take.
    const bool control =
        character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0);
    if (!control) utf8Append(out, character);
    return out;
}

MouseState win32MouseState(int32_t x, int32_t y, int32_t buttons, bool inside, int32_t scale,
                           int32_t width, int32_t height) {
    scale = std::max(scale, 1);
    // The signs are tested before the division, which rounds towards zero: at scale 2, x = -1
    // would land in column 0.
    if (!inside || x < 0 || y < 0 || x / scale >= width || y / scale >= height) {
        return {-1, -1, -1};
    }
    return {x / scale, y / scale, buttons & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE)};
}

int32_t win32WheelSteps(int32_t delta, int32_t* rest) {
    int32_t total = *rest + delta;
    // A rest of 50 and a delta of 100 make 150: one step, with 30 left.
    int32_t steps = total / WHEEL_NOTCH;  // towards zero, so the rest keeps the sign of the turn
    *rest = total - steps * WHEEL_NOTCH;
    return steps;
}

int32_t win32AutoScale(int32_t dpi, int32_t usableWidth, int32_t usableHeight, int32_t width,
                       int32_t height) {
    if (dpi <= 0 || width < 1 || height < 1) return 1;
    int32_t scale = static_cast<int32_t>(std::lround(std::min(dpi / 96.0f, 64.0f)));
    if (usableWidth > 0 && usableHeight > 0) {
        // At 288 dpi the scale is 3, but a 640 x 400 screen in a 1920 x 1040 area gets min(3, 3,
        // 2) = 2. An area smaller than the screen gives 0, which the last line raises to 1.
        scale = std::min({scale, usableWidth / width, usableHeight / height});
    }
    return std::max(scale, 1);
}

}  // namespace bevel
