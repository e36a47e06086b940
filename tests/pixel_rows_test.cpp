// The display's row kernels: every vector version this processor runs gives the bits of the
// plain one, over random rows, every alpha and every glyph row, and writes nothing outside the
// row it was given; the plain ones follow the rules of display.h; text cut at every edge of the
// screen shows exactly the glyph pixels that fall on it.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include "font.h"
#include "pixel_rows.h"

using namespace bevel;

namespace {

constexpr Colour GUARD = 0x5A5A5A5A;
constexpr size_t PAD = 20;  // guard pixels on each side of a row

// A colour of random channels, a quarter of them with the colour key's low 24 bits.
Colour randomPixel(std::mt19937& random) {
    Colour c = static_cast<Colour>(random());
    if (random() % 4 == 0) c = (c & 0xFF000000) | 0x00FF00FF;
    return c;
}

const PixelKernels& plain() {
    static const PixelKernels set = pixelKernelsAvailable().front();
    return set;
}

TEST(PixelRows, ThePlainBlendMovesEachChannelByTheAlphaAndSkipsTheColourKey) {
    struct Case {
        Colour d, s;
        int32_t alpha;
        Colour want;
    };
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 255, 0xFFFFFFFF},  // a1 = 256: the source itself
        {0x00000000, 0xFFFFFFFF, 127, 0x7F7F7F7F},  // 255 * 128 / 256 = 127.5, down
        {0xFFFFFFFF, 0x00000000, 127, 0x7F7F7F7F},  // 255 - 127.5, down: 255 - 128
        {0x10203040, 0x10203040, 200, 0x10203040},  // equal channels stay
        {0x00FF0000, 0x0000FF00, 1, 0x00FD0100},    // a1 = 2: 255 - 1.99 down, 1.99 down
        {0xFF123456, 0x00FF00FF, 255, 0xFF123456},  // the key, whatever its alpha byte
        {0xFF123456, 0x7FFF00FF, 100, 0xFF123456},
        {0xFF123456, 0xFFFF00FE, 255, 0xFFFF00FE},  // one bit off the key: blended
    };
    for (const Case& c : cases) {
        Colour out = c.d;
        plain().blendRow(&out, &c.s, 1, static_cast<uint32_t>(c.alpha) + 1);
        char what[64];
        std::snprintf(what, sizeof what, "%08X towards %08X at %d", c.d, c.s, c.alpha);
        EXPECT_EQ(out, c.want) << what;
    }
}

TEST(PixelRows, EveryBlendGivesThePlainBitsAndStaysInsideItsRow) {
    std::mt19937 random(21);
    for (const PixelKernels& set : pixelKernelsAvailable()) {
        SCOPED_TRACE(set.name);
        for (uint32_t a1 = 2; a1 <= 256; ++a1) {
            // lengths across every tail of every lane width, at any alignment
            const int32_t count = static_cast<int32_t>(random() % 70);
            const size_t skew = random() % 8;
            std::vector<Colour> from(count + skew), under(count);
            for (Colour& c : from) c = randomPixel(random);
            for (Colour& c : under) c = static_cast<Colour>(random());
            std::vector<Colour> want(count + 2 * PAD, GUARD), got(count + 2 * PAD + skew, GUARD);
            std::copy(under.begin(), under.end(), want.begin() + PAD);
            std::copy(under.begin(), under.end(), got.begin() + PAD + skew);
            plain().blendRow(want.data() + PAD, from.data() + skew, count, a1);
            set.blendRow(got.data() + PAD + skew, from.data() + skew, count, a1);
            got.erase(got.begin(), got.begin() + skew);
            ASSERT_EQ(got, want) << "a1 " << a1 << ", " << count << " pixels, skew " << skew;
        }
    }
}

TEST(PixelRows, EveryGlyphRunGivesThePlainBitsAndStaysInsideItsCells) {
    std::mt19937 random(437);
    constexpr size_t STRIDE = 256 * FONT_WIDTH + 2 * PAD;  // room for the longest run
    for (const PixelKernels& set : pixelKernelsAvailable()) {
        SCOPED_TRACE(set.name);
        for (int trial = 0; trial < 200; ++trial) {
            std::string text(1 + random() % 30, ' ');
            for (char& c : text) c = static_cast<char>(random());
            if (trial < 2) {  // every glyph of both fonts at least once
                text.resize(256);
                for (int32_t i = 0; i < 256; ++i) text[i] = static_cast<char>(i);
            }
            const int32_t first = static_cast<int32_t>(random() % FONT_HEIGHT);
            const int32_t last = first + static_cast<int32_t>(random() % (FONT_HEIGHT - first));
            const size_t x = PAD + random() % 8;
            std::vector<Colour> want(STRIDE * (FONT_HEIGHT + 2));
            for (Colour& c : want) c = static_cast<Colour>(random());
            std::vector<Colour> got = want;
            const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
            const std::uint8_t(*font)[16] = trial % 2 ? FONT_WINDOWS_1252 : FONT_CP437;
            const Colour ink = static_cast<Colour>(random());
            GlyphRun run{nullptr, STRIDE, font, bytes, text.size(), first, last, ink};
            run.out = want.data() + STRIDE + x;
            plain().drawGlyphs(run);
            run.out = got.data() + STRIDE + x;
            set.drawGlyphs(run);
            ASSERT_EQ(got, want) << "trial " << trial << ", rows " << first << " to " << last;
            // and the plain one drew exactly the font's bits there
            for (int32_t r = first; r <= last; ++r)
                for (size_t i = 0; i < text.size(); ++i)
                    for (int32_t c = 0; c < FONT_WIDTH; ++c) {
                        const bool lit = font[bytes[i]][r] & (0x80 >> c);
                        const size_t at = STRIDE * (1 + r - first) + x + i * FONT_WIDTH + c;
                        if (lit) {
                            ASSERT_EQ(want[at], ink) << "glyph " << int(bytes[i]);
                        }
                    }
        }
    }
}

// --- On the screen --------------------------------------------------------------------------

TEST(PixelRows, TextCutByTheScreenShowsTheGlyphPixelsOnIt) {
    constexpr int32_t SW = 40, SH = 24;
    headlessUse();
    ASSERT_TRUE(screenOpen(SW, SH, 32));
    const std::string text("A\xDB\x01g\xE9", 5);
    std::mt19937 random(7);
    for (int32_t y = -17; y <= SH; y += 3) {
        for (int32_t x = -45; x <= SW + 1; ++x) {
            std::vector<Colour> want(SW * SH);
            for (int32_t py = 0; py < SH; ++py)
                for (int32_t px = 0; px < SW; ++px) {
                    want[py * SW + px] = static_cast<Colour>(random()) | 0xFF000000;
                    setPixel(px, py, want[py * SW + px]);
                }
            for (size_t i = 0; i < text.size(); ++i)
                for (int32_t r = 0; r < FONT_HEIGHT; ++r)
                    for (int32_t c = 0; c < FONT_WIDTH; ++c) {
                        const int32_t px = x + static_cast<int32_t>(i) * FONT_WIDTH + c, py = y + r;
                        if (px < 0 || py < 0 || px >= SW || py >= SH) continue;
                        if (FONT_CP437[static_cast<unsigned char>(text[i])][r] & (0x80 >> c))
                            want[py * SW + px] = 0xFF10E020;
                    }
            drawText(x, y, text, 0xFF10E020);
            for (int32_t py = 0; py < SH; ++py)
                for (int32_t px = 0; px < SW; ++px)
                    ASSERT_EQ(getPixel(px, py), want[py * SW + px])
                        << "text at (" << x << ", " << y << "), pixel (" << px << ", " << py << ")";
        }
    }
    screenClose();
}

}  // namespace
