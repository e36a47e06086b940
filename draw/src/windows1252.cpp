// Windows-1252 against Unicode, and UTF-8 decoding (see windows1252.h).
#include "windows1252.h"

namespace bevel {

namespace {

// Maps characters between Windows-1252 and Unicode, and reads and writes UTF-8 one character at a
// time. Outside 0x80 to 0x9F a defined byte and its character share one number, so a single
// 32-entry table serves both directions, indexed by byte one way and searched the other.
constexpr char32_t UNDEFINED = 0xFFFD;

// Characters of the bytes 0x80-0x9F, in byte order; UNDEFINED marks the five unused bytes.
constexpr char32_t HIGH_CONTROLS[32] = {
    0x20AC,    UNDEFINED, 0x201A, 0x0192, 0x201E, 0x2026,    0x2020, 0x2021,
    0x02C6,    0x2030,    0x0160, 0x2039, 0x0152, UNDEFINED, 0x017D, UNDEFINED,
    UNDEFINED, 0x2018,    0x2019, 0x201C, 0x201D, 0x2022,    0x2013, 0x2014,
    0x02DC,    0x2122,    0x0161, 0x203A, 0x0153, UNDEFINED, 0x017E, 0x0178,
};

}  // namespace

char32_t windows1252Character(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return HIGH_CONTROLS[byte - 0x80];
    return byte;  // the rest is Latin-1
}

int32_t windows1252Byte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<int32_t>(character);
    }
    for (int32_t i = 0; i < 32; ++i) {
        // Without the second test, U+FFFD itself would match the first unused slot and come out as
        // 0x81.
        if (HIGH_CONTROLS[i] == character && character != UNDEFINED) return 0x80 + i;
    }
    return -1;  // the C1 controls U+0080-U+009F among them
}

int32_t utf8Decode(const unsigned char* s, const unsigned char* end, int32_t* length) {
    *length = 1;
    // Read without a check against end, so s must lie before end.
    unsigned char b = s[0];
    if (b < 0x80) return b;
    int32_t n;
    char32_t c, least;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms. least is the smallest character
    // that needs n bytes.
    if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07, least = 0x10000;
    else return -1;
    if (end - s < n) return -1;
    for (int32_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return -1;  // also stops at a terminating zero
        // For E2 82 AC, c goes from 0x02 to 0x82 to 0x20AC, the euro sign.
        c = (c << 6) | (s[i] & 0x3F);
    }
    // E0 80 80 has the right shape but decodes to 0, below 0x800, and is refused.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    *length = n;
    return static_cast<int32_t>(c);
}

void utf8Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00FC becomes 0xC3 0xBC: the top bits 3, then the low six 0x3C.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace bevel
