// The row kernels of pixel_rows.h: the plain rule, then SSE2 and AVX2 versions of it.

#include "pixel_rows.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define BEVEL_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace bevel {

namespace {

constexpr Colour KEY_BITS = 0x00FFFFFF;
constexpr Colour KEY = MASK_COLOUR & KEY_BITS;

// Two channels per multiply, each sum below 2^16 so that none carries into the next.
Colour blendPixel(Colour d, Colour s, uint32_t a1) {
    uint32_t keep = 256 - a1;
    uint32_t rb = (((d & 0x00FF00FF) * keep + (s & 0x00FF00FF) * a1) >> 8) & 0x00FF00FF;
    uint32_t ag = ((((d >> 8) & 0x00FF00FF) * keep + ((s >> 8) & 0x00FF00FF) * a1)) & 0xFF00FF00;
    return rb | ag;
}

void blendRowPlain(Colour* out, const Colour* from, int32_t count, uint32_t a1) {
    for (int32_t i = 0; i < count; ++i) {
        Colour s = from[i];
        if ((s & KEY_BITS) != KEY) out[i] = blendPixel(out[i], s, a1);
    }
}

// A glyph row's eight cells, one pixel each.
struct GlyphRowPlain {
    static constexpr bool EVERY_ROW = false;
    Colour ink;
    explicit GlyphRowPlain(const GlyphRun& run) : ink(run.ink) {}
    void operator()(Colour* out, unsigned bits) const {
        for (int32_t c = 0; c < FONT_WIDTH; ++c)
            if (bits & (0x80u >> c)) out[c] = ink;
    }
};

// Row by row, so that the stores run along the screen's memory; the run's fields are read
// once, as the stores could otherwise be taken to change them.
template <class Row>
[[gnu::always_inline]] inline void drawGlyphsBy(const GlyphRun& run) {
    const Row put(run);
    Colour* line = run.out;
    const size_t stride = run.stride, count = run.count;
    const std::uint8_t(*font)[16] = run.font;
    const unsigned char* bytes = run.bytes;
    for (int32_t r = run.first; r <= run.last; ++r, line += stride) {
        Colour* cell = line;
        for (size_t i = 0; i < count; ++i, cell += FONT_WIDTH) {
            unsigned bits = font[bytes[i]][r];
            // a row without ink is skipped where that takes a test; the vector rows leave its
            // pixels as they are anyway, and a branch on the font's bits is mispredicted often
            if (Row::EVERY_ROW || bits) put(cell, bits);
        }
    }
}

#ifdef BEVEL_X86_KERNELS

// --- SSE2, four pixels a step (every x86-64 processor) --------------------------------------

__m128i blend4(__m128i d, __m128i s, __m128i keep, __m128i a1) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a1));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a1));
    __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    __m128i skip = _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(KEY_BITS)),
                                   _mm_set1_epi32(static_cast<int>(KEY)));
    return _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, mixed));
}

void blendRowSse2(Colour* out, const Colour* from, int32_t count, uint32_t a1) {
    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - a1));
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a1));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blend4(d, s, keep, alpha));
    }
    blendRowPlain(out + i, from + i, count - i, a1);
}

// The cells of a glyph row as two masks of four lanes each.
struct GlyphRowSse2 {
    static constexpr bool EVERY_ROW = true;
    __m128i left = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
    __m128i right = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
    __m128i ink;
    explicit GlyphRowSse2(const GlyphRun& run) : ink(_mm_set1_epi32(static_cast<int>(run.ink))) {}
    void operator()(Colour* out, unsigned bits) const {
        const __m128i b = _mm_set1_epi32(static_cast<int>(bits));
        __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(b, left), left);
        __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(b, right), right);
        __m128i* to = reinterpret_cast<__m128i*>(out);
        __m128i under0 = _mm_loadu_si128(to);
        __m128i under1 = _mm_loadu_si128(to + 1);
        _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(m0, ink), _mm_andnot_si128(m0, under0)));
        _mm_storeu_si128(to + 1,
                         _mm_or_si128(_mm_and_si128(m1, ink), _mm_andnot_si128(m1, under1)));
    }
};

// --- AVX2, eight pixels a step, where the processor has it ----------------------------------

__attribute__((target("avx2"))) void blendRowAvx2(Colour* out, const Colour* from, int32_t count,
                                                  uint32_t a1) {
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - a1));
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(a1));
    const __m256i keyBits = _mm256_set1_epi32(KEY_BITS);
    const __m256i key = _mm256_set1_epi32(static_cast<int>(KEY));
    const __m256i zero = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        // unpacking and packing both work within each 128-bit half, so the order comes back
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), alpha));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), alpha));
        __m256i mixed = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
        __m256i skip = _mm256_cmpeq_epi32(_mm256_and_si256(s, keyBits), key);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_blendv_epi8(mixed, d, skip));
    }
    if (i + 4 <= count) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         blend4(d, s, _mm256_castsi256_si128(keep), _mm256_castsi256_si128(alpha)));
        i += 4;
    }
    blendRowPlain(out + i, from + i, count - i, a1);
}

// Used only inside drawGlyphsAvx2, whose target it shares, so that it is inlined there.
struct GlyphRowAvx2 {
    static constexpr bool EVERY_ROW = true;
    __m256i cells, ink;
    __attribute__((target("avx2"))) explicit GlyphRowAvx2(const GlyphRun& run)
        : cells(_mm256_set_epi32(0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80)),
          ink(_mm256_set1_epi32(static_cast<int>(run.ink))) {}
    __attribute__((target("avx2"))) void operator()(Colour* out, unsigned bits) const {
        __m256i set = _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), cells), cells);
        __m256i* to = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), ink, set));
    }
};

__attribute__((target("avx2"))) void drawGlyphsAvx2(const GlyphRun& run) {
    drawGlyphsBy<GlyphRowAvx2>(run);
}

// --- AVX-512 (BW and VL), sixteen pixels a step and stores through a mask -----------------

#define BEVEL_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))

BEVEL_AVX512 inline __m512i mix16(__m512i d, __m512i s, __m512i keep, __m512i a1) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i lo = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), keep),
                                  _mm512_mullo_epi16(_mm512_unpacklo_epi8(s, zero), a1));
    __m512i hi = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), keep),
                                  _mm512_mullo_epi16(_mm512_unpackhi_epi8(s, zero), a1));
    return _mm512_packus_epi16(_mm512_srli_epi16(lo, 8), _mm512_srli_epi16(hi, 8));
}

BEVEL_AVX512 void blendRowAvx512(Colour* out, const Colour* from, int32_t count, uint32_t a1) {
    const __m512i keep = _mm512_set1_epi16(static_cast<short>(256 - a1));
    const __m512i alpha = _mm512_set1_epi16(static_cast<short>(a1));
    const __m512i keyBits = _mm512_set1_epi32(KEY_BITS);
    const __m512i key = _mm512_set1_epi32(static_cast<int>(KEY));
    for (int32_t i = 0; i < count; i += 16) {
        // the last pixels through a mask too: nothing outside the row is read or written
        const __mmask16 row =
            count - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (count - i)) - 1);
        __m512i d = _mm512_maskz_loadu_epi32(row, out + i);
        __m512i s = _mm512_maskz_loadu_epi32(row, from + i);
        __mmask16 take = _mm512_mask_cmpneq_epi32_mask(row, _mm512_and_si512(s, keyBits), key);
        _mm512_mask_storeu_epi32(out + i, take, mix16(d, s, keep, alpha));
    }
}

// A glyph row byte with its bits in the order of the cells: bit c for cell c.
struct CellOrder {
    uint8_t of[256];
    constexpr CellOrder() : of() {
        for (int32_t b = 0; b < 256; ++b)
            for (int32_t c = 0; c < FONT_WIDTH; ++c)
                if (b & (0x80 >> c)) of[b] = static_cast<uint8_t>(of[b] | (1 << c));
    }
};
constexpr CellOrder CELL_ORDER;

// The row's set bits are the store's mask: the cells left alone are not even read.
struct GlyphRowAvx512 {
    static constexpr bool EVERY_ROW = true;
    __m256i ink;
    BEVEL_AVX512 explicit GlyphRowAvx512(const GlyphRun& run)
        : ink(_mm256_set1_epi32(static_cast<int>(run.ink))) {}
    BEVEL_AVX512 void operator()(Colour* out, unsigned bits) const {
        _mm256_mask_storeu_epi32(out, static_cast<__mmask8>(CELL_ORDER.of[bits]), ink);
    }
};

BEVEL_AVX512 void drawGlyphsAvx512(const GlyphRun& run) { drawGlyphsBy<GlyphRowAvx512>(run); }

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool hasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
}

#endif

void drawGlyphsPlain(const GlyphRun& run) { drawGlyphsBy<GlyphRowPlain>(run); }
const PixelKernels PLAIN = {"plain", blendRowPlain, drawGlyphsPlain};
#ifdef BEVEL_X86_KERNELS
void drawGlyphsSse2(const GlyphRun& run) { drawGlyphsBy<GlyphRowSse2>(run); }
const PixelKernels SSE2 = {"sse2", blendRowSse2, drawGlyphsSse2};
const PixelKernels AVX2 = {"avx2", blendRowAvx2, drawGlyphsAvx2};
const PixelKernels AVX512 = {"avx512", blendRowAvx512, drawGlyphsAvx512};
#endif

}  // namespace

const PixelKernels& pixelKernels() {
#ifdef BEVEL_X86_KERNELS
    static const PixelKernels& chosen = hasAvx512() ? AVX512 : hasAvx2() ? AVX2 : SSE2;
    return chosen;
#else
    return PLAIN;
#endif
}

std::vector<PixelKernels> pixelKernelsAvailable() {
    std::vector<PixelKernels> sets = {PLAIN};
#ifdef BEVEL_X86_KERNELS
    sets.push_back(SSE2);
    if (hasAvx2()) sets.push_back(AVX2);
    if (hasAvx512()) sets.push_back(AVX512);
#endif
    return sets;
}

}  // namespace bevel
