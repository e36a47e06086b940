// Windows-1252 and UTF-8 under a fuzzer: textFromUtf8 and textToUtf8 held against the published
// Windows-1252 table (the Unicode Consortium's CP1252.TXT, written out below) and a strict
// UTF-8 decoder of its own (the well-formed byte sequences of the Unicode Standard's table
// 3-7), on any bytes: each conversion as its header says, a text of defined bytes through both
// and back unchanged, and what comes out of a conversion stable under another. A difference
// aborts with the input's bytes in hex.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <bevel/draw/glyphs.h>

using namespace bevel;

namespace {

// 0x80 .. 0x9F of Windows-1252; 0 where the code page defines no character. Every other byte is
// the Latin-1 character of its value.
constexpr char32_t HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t characterOf(unsigned char byte) {  // 0 for the five undefined bytes (and NUL)
    return byte >= 0x80 && byte < 0xA0 ? HIGH[byte - 0x80] : byte;
}

int byteOf(char32_t c) {  // -1: no byte of Windows-1252 is the character
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (HIGH[i] == c) return 0x80 + i;
    return -1;
}

// The well-formed sequence that starts at s[i], per table 3-7: its length (0: none) and value.
size_t wellFormed(const std::string& s, size_t i, char32_t* value) {
    auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0x100u; };
    auto in = [](unsigned v, unsigned low, unsigned high) { return v >= low && v <= high; };
    const unsigned b0 = at(i), b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
    if (b0 <= 0x7F) return *value = b0, 1;
    size_t length = 0;
    if (in(b0, 0xC2, 0xDF) && in(b1, 0x80, 0xBF)) length = 2;
    else if (b0 == 0xE0 && in(b1, 0xA0, 0xBF) && in(b2, 0x80, 0xBF)) length = 3;
    else if ((in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) && in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF))
        length = 3;
    else if (b0 == 0xED && in(b1, 0x80, 0x9F) && in(b2, 0x80, 0xBF)) length = 3;
    else if (b0 == 0xF0 && in(b1, 0x90, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF))
        length = 4;
    else if (in(b0, 0xF1, 0xF3) && in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF))
        length = 4;
    else if (b0 == 0xF4 && in(b1, 0x80, 0x8F) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF))
        length = 4;
    if (length == 0) return 0;
    const unsigned lead[5] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t c = b0 & lead[length];
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (at(i + k) & 0x3F);
    *value = c;
    return length;
}

std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// What the headers say: a character without a Windows-1252 byte, and each byte of a malformed
// sequence, as "?"; the undefined bytes as "?" the other way.
std::string fromUtf8(const std::string& s, bool* exact) {
    std::string out;
    *exact = true;
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t length = wellFormed(s, i, &c);
        const int byte = length ? byteOf(c) : -1;
        out += byte < 0 ? '?' : static_cast<char>(byte);
        *exact = *exact && byte >= 0;
        i += length ? length : 1;
    }
    return out;
}

std::string toUtf8(const std::string& text) {
    std::string out;
    for (unsigned char b : text) {
        const char32_t c = characterOf(b);
        out += c == 0 && b != 0 ? std::string("?") : encode(c);
    }
    return out;
}

bool isWellFormed(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t length = wellFormed(s, i, &c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

const uint8_t* inputData;
size_t inputSize;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "utf8 fuzz: %s; the input:", what);
    for (size_t i = 0; i < inputSize; ++i) std::fprintf(stderr, " %02X", inputData[i]);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    inputData = data;
    inputSize = size;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // the bytes as UTF-8 from elsewhere
    bool exact = false;
    const std::string text = textFromUtf8(bytes);
    require(text == fromUtf8(bytes, &exact), "textFromUtf8 differs from the table and decoder");
    const std::string back = textToUtf8(text);
    require((back == bytes) == exact,
            "UTF-8 comes back unchanged exactly when every character has a defined byte");
    require(isWellFormed(back), "textToUtf8 made malformed UTF-8");
    require(textFromUtf8(back) == text, "the text changed on its way through UTF-8 again");
    require(textToUtf8(textFromUtf8(back)) == back, "UTF-8 made from a text is not stable");

    // the bytes as Windows-1252 text
    const std::string utf8 = textToUtf8(bytes);
    require(utf8 == toUtf8(bytes), "textToUtf8 differs from the table");
    require(isWellFormed(utf8), "textToUtf8 made malformed UTF-8");
    std::string defined = bytes;
    for (char& c : defined) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0 && HIGH[b - 0x80] == 0) c = '?';
    }
    require(textFromUtf8(textToUtf8(defined)) == defined,
            "a text of defined bytes did not come back from UTF-8");
    return 0;
}
