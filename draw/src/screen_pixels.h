// Memory for a whole frame of pixels: the screen's, and the copy a driver keeps of the frame
// it shows. Where the system has large pages, a frame asks for them: a program's start then
// takes one fault for it instead of one for every 4 kB: about 470 for 800 x 600.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#define BEVEL_LARGE_PAGES 1
#endif

#include <bevel/draw/display.h>

namespace bevel {

#ifdef BEVEL_LARGE_PAGES
inline constexpr size_t LARGE_PAGE = size_t{2} << 20;

inline size_t screenPixelBytes(size_t count) {
    return (count * sizeof(Colour) + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
}

// count pixels, not set; null when there is no memory
inline Colour* newScreenPixels(size_t count) {
    if (count > (SIZE_MAX - LARGE_PAGE) / sizeof(Colour)) return nullptr;
    void* at = std::aligned_alloc(LARGE_PAGE, screenPixelBytes(count));
    if (!at) return nullptr;
    madvise(at, screenPixelBytes(count), MADV_HUGEPAGE);
    return static_cast<Colour*>(at);
}

inline void freeScreenPixels(Colour* pixels) { std::free(pixels); }
#else
inline Colour* newScreenPixels(size_t count) { return new (std::nothrow) Colour[count]; }

inline void freeScreenPixels(Colour* pixels) { delete[] pixels; }
#endif

struct FreeScreenPixels {
    void operator()(Colour* pixels) const { freeScreenPixels(pixels); }
};
using ScreenPixels = std::unique_ptr<Colour[], FreeScreenPixels>;  // owns newScreenPixels's

}  // namespace bevel
