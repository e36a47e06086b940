// The glyphs, step by step as lines and pixels, and the code-page conversions.

#include <bevel/draw/glyphs.h>

#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include "windows1252.h"

namespace bevel {

namespace {

// Draws small glyphs from line, rectangle and pixel calls, and converts text between Windows-1252,
// code page 437 and UTF-8. One list of letter pairs yields two compile-time tables, one for each
// direction between the two code pages. The drawTextAsTyped overloads pick a text routine from the
// UTF-8 mode and a file-wide flag, and translate the bytes only when neither is set. The ring and
// ball take their shades from the shared theme at the time of the call.
struct LetterPair {
    unsigned char windows1252;
    unsigned char codePage437;
};

// The only letters the programs' texts need beyond ASCII.
constexpr LetterPair GERMAN_LETTERS[] = {
    {0xE4, 0x84},  // ä
    {0xF6, 0x94},  // ö
    {0xFC, 0x81},  // ü
    {0xC4, 0x8E},  // Ä
    {0xD6, 0x99},  // Ö
    {0xDC, 0x9A},  // Ü
    {0xDF, 0xE1},  // ß
};

// A byte-for-byte table for one direction: each letter's byte becomes its partner, every
// other byte stays. Built once from the pairs, so a conversion is one lookup per byte.
struct ByteMap {
    unsigned char to[256];
};

// Starts as the identity and then overwrites seven entries, so neither table is one-to-one.
// Towards the code page both 0xE4 and an untouched 0x84 give 0x84, and a round trip therefore
// turns 0x84 into 0xE4.
constexpr ByteMap byteMap(bool toCodePage) {
    ByteMap map{};
    for (int b = 0; b < 256; ++b) map.to[b] = static_cast<unsigned char>(b);
    for (const LetterPair& p : GERMAN_LETTERS) {
        if (toCodePage) map.to[p.windows1252] = p.codePage437;
        else map.to[p.codePage437] = p.windows1252;
    }
    return map;
}

constexpr ByteMap TO_CODE_PAGE = byteMap(true);
constexpr ByteMap FROM_CODE_PAGE = byteMap(false);

std::string translate(const std::string& text, const ByteMap& map) {
    std::string out = text;
    // The inner cast matters where char is signed: 0xE4 would otherwise index the table at -28.
    for (char& ch : out) ch = static_cast<char>(map.to[static_cast<unsigned char>(ch)]);
    return out;
}

}  // namespace

void drawArrow(int32_t x, int32_t y, int32_t n, int32_t direction, Colour colour) {
    // Line i runs across the triangle, i rows (or columns) in from its base or its point.
    for (int32_t i = 0; i <= n; ++i) {
        switch (direction) {
            case ARROW_LEFT:
                drawLine(x + n - i, y + i, x + n - i, y + 2 * n - i, colour);
                break;
            case ARROW_RIGHT:
                drawLine(x + i, y + i, x + i, y + 2 * n - i, colour);
                break;
            case ARROW_UP:
                drawLine(x + i, y + n - i, x + 2 * n - i, y + n - i, colour);
                break;
            case ARROW_DOWN:
                drawLine(x + i, y + i, x + 2 * n - i, y + i, colour);
                break;
            default:
                // An unknown direction leaves on the first pass, before anything is drawn.
                return;
        }
    }
}

// Goes clockwise from the top edge around a 12 by 12 pixel square. Pixels inside the ring and
// outside its rounded corners keep what was there.
void drawRing(int32_t x, int32_t y) {
    Colour face = theme.faceColour;
    Colour dark = shadeColour(face, -theme.contrast);   // upper left arc
    Colour mid = shadeColour(face, -contrastOver(5));   // where dark turns to light
    Colour light = shadeColour(face, contrastOver(3));  // right side
    Colour soft = shadeColour(face, contrastOver(7));   // bottom
    drawLine(x + 3, y, x + 8, y, dark);
    setPixel(x + 9, y + 1, mid);
    setPixel(x + 10, y + 2, soft);
    drawLine(x + 11, y + 3, x + 11, y + 8, light);
    drawLine(x + 10, y + 9, x + 9, y + 10, light);
    drawLine(x + 8, y + 11, x + 3, y + 11, soft);
    setPixel(x + 2, y + 10, soft);
    setPixel(x + 1, y + 9, mid);
    drawLine(x, y + 8, x, y + 3, dark);
    drawLine(x + 1, y + 2, x + 2, y + 1, dark);
}

// Fills an 8 by 8 square with rounded corners. On each inner diagonal the x and y offsets have a
// constant sum, from 3 at the top left to 11 at the bottom right, and together with the rim they
// leave no gaps.
void drawBall(int32_t x, int32_t y, Colour colour) {
    int32_t c = theme.contrast;
    Colour upper = shadeColour(colour, contrastOver(2));
    Colour lower = shadeColour(colour, -contrastOver(2));
    // rim
    drawLine(x + 2, y, x + 5, y, upper);
    setPixel(x + 6, y + 1, colour);
    drawLine(x + 7, y + 2, x + 7, y + 5, lower);
    setPixel(x + 6, y + 6, lower);
    drawLine(x + 5, y + 7, x + 2, y + 7, lower);
    setPixel(x + 1, y + 6, colour);
    drawLine(x, y + 5, x, y + 2, upper);
    setPixel(x + 1, y + 1, upper);
    // inside: diagonals from bright top left to dark bottom right
    drawLine(x + 1, y + 2, x + 2, y + 1, shadeColour(colour, 2 * c));
    drawLine(x + 1, y + 3, x + 3, y + 1, shadeColour(colour, c));
    drawLine(x + 1, y + 4, x + 4, y + 1, shadeColour(colour, contrastOver(2)));
    drawLine(x + 1, y + 5, x + 5, y + 1, shadeColour(colour, contrastOver(4)));
    // The middle diagonal, sum 7, stops one pixel short at both ends because the rim already set
    // those two pixels in the same plain colour.
    drawLine(x + 2, y + 5, x + 5, y + 2, colour);
    drawLine(x + 2, y + 6, x + 6, y + 2, shadeColour(colour, -contrastOver(4)));
    drawLine(x + 3, y + 6, x + 6, y + 3, shadeColour(colour, -contrastOver(2)));
    drawLine(x + 4, y + 6, x + 6, y + 4, shadeColour(colour, -contrastOver(1.5)));
    drawLine(x + 5, y + 6, x + 6, y + 5, shadeColour(colour, -c));
}

void drawCheckMark(int32_t x, int32_t y, Colour colour) {
    // two strokes, each two pixels thick
    drawLine(x + 1, y + 4, x + 4, y + 7, colour);
    drawLine(x, y + 4, x + 3, y + 7, colour);
    drawLine(x + 4, y + 7, x + 7, y, colour);
    drawLine(x + 3, y + 7, x + 6, y, colour);
}

void drawMagnifier(int32_t x, int32_t y, int32_t plus) {
    constexpr Colour INK = 0x00000000;
    // lens
    fillRect(x + 2, y, x + 6, y, INK);
    setPixel(x + 7, y + 1, INK);
    fillRect(x + 8, y + 2, x + 8, y + 6, INK);
    // The corners run right to left here, following the lens clockwise, so this relies on fillRect
    // accepting them in either order.
    fillRect(x + 6, y + 8, x + 2, y + 8, INK);
    setPixel(x + 1, y + 7, INK);
    fillRect(x, y + 6, x, y + 2, INK);
    setPixel(x + 1, y + 1, INK);
    // handle, three pixels wide
    drawLine(x + 8, y + 7, x + 10, y + 9, INK);
    drawLine(x + 7, y + 7, x + 10, y + 10, INK);
    drawLine(x + 7, y + 8, x + 9, y + 10, INK);
    // minus, and the bar that makes it a plus
    drawLine(x + 2, y + 4, x + 6, y + 4, INK);
    if (plus != 0) drawLine(x + 4, y + 2, x + 4, y + 6, INK);
}

// The length never changes. Bytes above ASCII outside the seven pairs pass through as they are, so
// 0xE9 stays 0xE9 and shows code page 437's picture for it.
std::string textToFontCodePage(const std::string& text) { return translate(text, TO_CODE_PAGE); }

std::string textFromFontCodePage(const std::string& text) {
    return translate(text, FROM_CODE_PAGE);
}

// --- View text ------------------------------------------------------------------------------

static bool fullCodePage = false;

// UTF-8 mode wins over the full code page flag, which has no effect while that mode is on.
void drawTextAsTyped(int32_t x, int32_t y, const std::string& text) {
    if (textGetUtf8()) drawTextUtf8(x, y, text);
    else if (fullCodePage) drawText1252(x, y, text);
    else drawText(x, y, textToFontCodePage(text));
}

// Keeps the same order of choice as the overload without a colour; change both together.
void drawTextAsTyped(int32_t x, int32_t y, const std::string& text, Colour colour) {
    if (textGetUtf8()) drawTextUtf8(x, y, text, colour);
    else if (fullCodePage) drawText1252(x, y, text, colour);
    else drawText(x, y, textToFontCodePage(text), colour);
}

void textSetFullCodePage(int32_t on) { fullCodePage = on != 0; }

int32_t textGetFullCodePage() { return fullCodePage ? 1 : 0; }

// Each decoded step gives exactly one byte: C3 A4 becomes 0xE4, while malformed input or a
// character without a Windows-1252 byte becomes a question mark.
std::string textFromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* end = s + utf8.size();
    while (s < end) {
        int32_t length;
        int32_t c = utf8Decode(s, end, &length);
        int32_t byte = c < 0 ? -1 : windows1252Byte(static_cast<char32_t>(c));
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        // Progress depends on utf8Decode setting a length of at least 1 for malformed input too; a
        // zero would loop forever.
        s += length;
    }
    return out;
}

std::string textToUtf8(const std::string& text) {
    std::string out;
    // Only a lower bound, since characters beyond ASCII grow: 0xE4 becomes the two bytes C3 A4.
    out.reserve(text.size());
    for (unsigned char byte : text) {
        char32_t c = windows1252Character(byte);
        // 0xFFFD stands for a byte with no character and is written as a question mark, matching
        // textFromUtf8.
        utf8Append(out, c == 0xFFFD ? U'?' : c);
    }
    return out;
}

}  // namespace bevel
