// Pictures of a gadget against the formulas of its kind's header: the gadget's box as drawn is
// held against the same box drawn afresh by the primitives the header names, pixel for pixel,
// and the first pixel that differs is named. The focus mark and the fade of a disabled gadget
// are written out here from their rules, not taken from the toolkit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// d + floor((s - d) * (alpha + 1) / 256) in each of the four channels: the disabled look.
inline Colour fadedPixel(Colour drawn, Colour background, int32_t alpha) {
    Colour out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t d = (drawn >> shift) & 0xFF, s = (background >> shift) & 0xFF;
        int32_t q = (s - d) * (alpha + 1);
        int32_t step = q >= 0 ? q / 256 : -((-q + 255) / 256);
        out |= static_cast<Colour>(d + step) << shift;
    }
    return out;
}

// The focus mark by its rule: the outline pixels of (x, y, w, h) whose distance from the
// top-left corner, columns plus rows, is even, in the text colour.
inline void expectedFocusMark(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t py = y; py < y + h; ++py) {
        for (int32_t px = x; px < x + w; ++px) {
            const bool edge = px == x || px == x + w - 1 || py == y || py == y + h - 1;
            if (edge && (px - x + py - y) % 2 == 0) setPixel(px, py, theme.textColour);
        }
    }
}

// The screen's pixels in a box, row by row.
inline std::vector<Colour> boxPixels(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<Colour> out;
    if (w <= 0 || h <= 0) return out;
    // a box on the screen in one copy: a getPixel a pixel made the whole-screen checks slow
    if (x >= 0 && y >= 0 && x + w <= screenWidth() && y + h <= screenHeight()) {
        if (Image* image = imageCreate(w, h)) {
            imageCapture(x, y, x + w - 1, y + h - 1, image);
            out.assign(image->pixels, image->pixels + static_cast<size_t>(w) * h);
            imageDestroy(image);
            return out;
        }
    }
    out.reserve(static_cast<size_t>(w) * h);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) out.push_back(getPixel(x + c, y + r));
    return out;
}

// Whether the gadget's box shows what `expected` draws on a box filled with background (the
// screen under the gadget when it was made); faded as a disabled gadget when `faded`. The box
// is put back as it was afterwards.
inline ::testing::AssertionResult looksLike(const Gadget* gadget,
                                            const std::function<void()>& expected,
                                            Colour background, bool faded = false) {
    const int32_t x = gadget->x, y = gadget->y, w = gadget->width, h = gadget->height;
    const std::vector<Colour> drawn = boxPixels(x, y, w, h);
    fillRect(x, y, x + w - 1, y + h - 1, background);
    expected();
    std::vector<Colour> want = boxPixels(x, y, w, h);
    if (faded)
        for (Colour& pixel : want) pixel = fadedPixel(pixel, background, theme.fadeAlpha);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            setPixel(x + c, y + r, drawn[static_cast<size_t>(r * w + c)]);
    for (size_t i = 0; i < want.size(); ++i) {
        if (drawn[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) of the box is %08X, not %08X",
                          static_cast<int>(i % static_cast<size_t>(w)),
                          static_cast<int>(i / static_cast<size_t>(w)), drawn[i], want[i]);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Whether the box holds only the colour (a hidden gadget over a plain background).
inline ::testing::AssertionResult boxIs(const Gadget* gadget, Colour colour) {
    return looksLike(
        gadget, [] {}, colour);
}

}  // namespace bevel
