// The display's inner loops over rows of pixels, in as many lanes as the processor has.
//
// Each kernel exists in a plain version, which states the rule and is the reference the tests
// hold the others to, and in vector versions that must give the same bits. On x86-64 the
// widest set the processor runs is picked once, at the first call (SSE2 is always there,
// AVX2 and AVX-512 are asked for); elsewhere, the browser's WebAssembly and other processors
// among them, the plain set runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <bevel/draw/display.h>

namespace bevel {

// Moves each channel of out[i] towards from[i] by a1 / 256 (a1 = alpha + 1, 2 .. 256),
// rounding down: d + floor((s - d) * a1 / 256) == (d * (256 - a1) + s * a1) >> 8, which fits
// 16 bits per channel. A source pixel whose low 24 bits are 0xFF00FF leaves out[i] alone.
using BlendRow = void (*)(Colour* out, const Colour* from, int32_t count, uint32_t a1);

// A run of whole glyph cells: rows first .. last (0 .. 15) of the glyphs of bytes[0 .. count)
// from font, cell i at out + 8 * i, row r at out + (r - first) * stride. A pixel whose bit is
// set becomes ink, the others are left alone.
struct GlyphRun {
    Colour* out;
    size_t stride;  // pixels from one screen row to the next
    const std::uint8_t (*font)[16];
    const unsigned char* bytes;
    size_t count;
    int32_t first, last;
    Colour ink;
};
using DrawGlyphs = void (*)(const GlyphRun& run);

struct PixelKernels {
    const char* name;
    BlendRow blendRow;
    DrawGlyphs drawGlyphs;
};

const PixelKernels& pixelKernels();                 // the widest set this processor runs
std::vector<PixelKernels> pixelKernelsAvailable();  // every set it runs, the plain one first

}  // namespace bevel
