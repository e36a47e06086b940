// The frame and bevel primitives: one outline routine coloured by a table per primitive,
// and the gradients, groove and lines built on the display's line and rectangle calls.

#include <bevel/draw/frames.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>

namespace bevel {

namespace {

// Colours of the six outline pieces, in drawing order.
struct BevelColours {
    Colour top, topRight, right, bottom, bottomLeft, left;
};

// The top-left pixel belongs to the top piece and the bottom-right pixel to the right one.
void drawOutline(int32_t x, int32_t y, int32_t w, int32_t h, const BevelColours& c) {
    drawLine(x, y, x + w - 2, y, c.top);
    setPixel(x + w - 1, y, c.topRight);
    drawLine(x + w - 1, y + 1, x + w - 1, y + h - 1, c.right);
    drawLine(x + w - 2, y + h - 1, x + 1, y + h - 1, c.bottom);
    setPixel(x, y + h - 1, c.bottomLeft);
    drawLine(x, y + h - 2, x, y + 1, c.left);
}

// Light top and left, dark right and bottom, plain corners: buttons and thumbs at rest.
BevelColours raisedFace(Colour base) {
    Colour light = shadeColour(base, contrastOver(2));
    Colour dark = shadeColour(base, -contrastOver(2));
    return {light, base, dark, dark, base, light};
}

BevelColours allIn(Colour colour) { return {colour, colour, colour, colour, colour, colour}; }

// `rows` rows of columns x0..x1 from y0 down, each in base shaded by the floor of an amount
// that starts at `start` and falls by spread / rows per row. The running value is single
// precision on purpose: its rounding fixes the row shades.
void gradientRows(int32_t x0, int32_t x1, int32_t y0, int32_t rows, Colour base, double start,
                  double spread) {
    if (rows < 1) return;
    float m = static_cast<float>(start);
    float step = static_cast<float>(spread / rows);
    // rows below the screen draw nothing, so a face taller than any screen ends there
    const int64_t below = std::max<int64_t>(int64_t{screenInfo()} - y0, 0);
    for (int32_t i = 0; i < rows && i < below; ++i) {
        drawLine(x0, y0 + i, x1, y0 + i, shadeColour(base, static_cast<int32_t>(std::floor(m))));
        m = m - step;
    }
}

// The gradient inside a button or thumb outline.
void faceRows(int32_t x, int32_t y, int32_t w, int32_t h, Colour base, double spread) {
    gradientRows(x + 1, x + w - 2, y + 1, h - 2, base, theme.contrast / 6.0, spread);
}

}  // namespace

void drawFilledBox(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour) {
    fillRect(x, y, x + w - 1, y + h - 1, colour);
}

void drawBox(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour) {
    strokeRect(x, y, x + w - 1, y + h - 1, colour);
}

void drawFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sunken) {
    Colour face = theme.faceColour;
    Colour dark = shadeColour(face, -theme.contrast);
    if (sunken != 0) {
        Colour light = shadeColour(face, contrastOver(3));
        drawOutline(x, y, w, h, {dark, face, light, light, face, dark});
    } else {
        drawOutline(x, y, w, h, allIn(dark));
    }
}

void drawBevel(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, int32_t pressed) {
    Colour light = shadeColour(colour, theme.contrast);
    Colour dark = shadeColour(colour, -theme.contrast);
    if (pressed != 0) std::swap(light, dark);
    drawOutline(x, y, w, h, {light, light, dark, dark, light, light});
}

void drawRaisedBevel(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour) {
    Colour light = shadeColour(colour, theme.contrast);
    Colour dark = shadeColour(colour, -theme.contrast);
    drawOutline(x, y, w, h, {light, colour, dark, dark, colour, light});
}

void drawButtonFace(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, int32_t pressed) {
    if (pressed != 0) {
        Colour base = shadeColour(colour, -contrastOver(6));
        drawOutline(x, y, w, h, allIn(shadeColour(base, -contrastOver(2))));
        faceRows(x, y, w, h, base, theme.contrast / 2.0);
    } else {
        drawOutline(x, y, w, h, raisedFace(colour));
        faceRows(x, y, w, h, colour, theme.contrast / 2.0);
    }
}

void drawThumbFace(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour, int32_t darker) {
    Colour base = darker != 0 ? shadeColour(colour, -contrastOver(6)) : colour;
    drawOutline(x, y, w, h, raisedFace(base));
    faceRows(x, y, w, h, base, theme.contrast / 3.0);
}

void fillGradient(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour) {
    drawLine(x, y, x + w - 1, y, shadeColour(colour, contrastOver(2)));
    gradientRows(x, x + w - 1, y + 1, h - 2, colour, theme.contrast / 4.0, theme.contrast / 2.0);
    drawLine(x, y + h - 1, x + w - 1, y + h - 1, shadeColour(colour, -contrastOver(2)));
}

void drawGroupBox(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption) {
    Colour face = theme.faceColour;
    // Light box one pixel down and right under a dark one: an etched groove.
    strokeRect(x + 1, y + 1, x + w - 1, y + h - 1, shadeColour(face, theme.contrast));
    strokeRect(x, y, x + w - 2, y + h - 2, shadeColour(face, -theme.contrast));
    fillRect(x + 2, y + 2, x + w - 3, y + h - 3, face);
    if (caption.empty()) return;
    int32_t t = y - theme.fontHeight / 2;
    if (textGetUtf8()) {  // the caption is UTF-8 in the mode's font
        const int64_t n = textCells(caption);
        fillRect(x + 8, t, static_cast<int32_t>(x + 8 + theme.fontWidth * n), t + theme.fontHeight,
                 face);
        drawTextUtf8(x + 8, t, caption, theme.textColour);
        return;
    }
    int32_t n = static_cast<int32_t>(caption.size());
    fillRect(x + 8, t, x + 8 + 8 * n, t + theme.fontHeight, face);
    drawText(x + 8, t, caption, theme.textColour);
}

void drawSeparator(int32_t x, int32_t y, int32_t length, int32_t vertical) {
    if (length < 1) return;
    Colour dark = shadeColour(theme.faceColour, -theme.contrast);
    Colour light = shadeColour(theme.faceColour, contrastOver(2));
    if (vertical != 0) {
        drawLine(x, y, x, y + length - 1, dark);
        drawLine(x + 1, y, x + 1, y + length - 1, light);
    } else {
        drawLine(x, y, x + length - 1, y, dark);
        drawLine(x, y + 1, x + length - 1, y + 1, light);
    }
}

void drawEtchedLine(int32_t x, int32_t y, int32_t length) {
    drawLine(x, y, x + length - 1, y, shadeColour(theme.faceColour, -theme.contrast));
    drawLine(x, y + 1, x + length - 1, y + 1, shadeColour(theme.faceColour, theme.contrast));
}

}  // namespace bevel
