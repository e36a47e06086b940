// Draws every frame primitive and glyph with the default theme at contrast 128 on the
// headless screen and saves the picture, so a change in any of them shows at a glance.
//
//     primitives_picture [--check] [picture.png]      (default docs/primitives.png)

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>

#include "picture.h"

using namespace bevel;

namespace {

// Four helpers each paint one horizontal band of captioned samples straight onto the screen, at
// the y that main passes them. The theme is shared state they read, so main sets it up after
// opening the screen and before any drawing. The enlargement reads back pixels already drawn, so
// it has to follow the glyph band. Positions are fixed for a 640 x 480 screen, and a moved sample
// makes --check differ from the stored picture.
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

// A name under a sample, in the theme's text colour.
void label(int32_t x, int32_t y, const std::string& text) {
    drawText(x, y, textToFontCodePage(text), theme.textColour);
}

// Six columns start 104 pixels apart, 88 for the sample and 16 between, so the last ends at 536 +
// 88 = 624 and leaves the left margin's 16 at the right.
void drawBevels(int32_t y) {
    drawFrame(16, y, 88, 28, 1);
    label(16, y + 32, "frame");
    drawFrame(120, y, 88, 28, 0);
    label(120, y + 32, "frame flat");
    drawBevel(224, y, 88, 28, theme.buttonColour, 0);
    label(224, y + 32, "bevel");
    drawBevel(328, y, 88, 28, theme.buttonColour, 1);
    label(328, y + 32, "bevel down");
    drawRaisedBevel(432, y, 88, 28, theme.buttonColour);
    label(432, y + 32, "raised");
    drawFilledBox(536, y, 40, 28, theme.selectionColour);
    drawBox(584, y, 40, 28, theme.textColour);
    label(536, y + 32, "box  box");
}

void drawFaces(int32_t y) {
    drawButtonFace(16, y, 88, 24, theme.buttonColour, 0);
    // Centred by hand: four characters of 8 pixels are 32 wide, so the text starts 16 left of the
    // middle at 16 + 44.
    drawText(16 + 44 - 16, y + 4, "Okay", theme.textColour);
    label(16, y + 32, "button");
    drawButtonFace(120, y, 88, 24, theme.buttonColour, 1);
    drawText(120 + 44 - 16, y + 4, "Okay", theme.textColour);
    label(120, y + 32, "pressed");
    drawThumbFace(224, y, 88, 24, theme.buttonColour, 0);
    label(224, y + 32, "thumb");
    drawThumbFace(328, y, 88, 24, theme.buttonColour, 1);
    label(328, y + 32, "thumb dark");
    fillGradient(432, y, 88, 24, theme.buttonColour);
    label(432, y + 32, "gradient");
    fillGradient(536, y, 88, 24, theme.faceColour);
    label(536, y + 32, "on face");
}

void drawGrouping(int32_t y) {
    drawGroupBox(16, y, 296, 88, "Gruppe");
    label(32, y + 16, "separator");
    drawSeparator(32, y + 36, 120, 0);
    drawSeparator(176, y + 16, 56, 1);
    label(200, y + 16, "down");
    label(32, y + 48, "etched line");
    drawEtchedLine(32, y + 68, 264);
    drawGroupBox(328, y, 296, 88, "");
    label(344, y + 16, "group box without caption");
}

void drawGlyphs(int32_t y) {
    int32_t x = 16;
    for (int32_t direction : {ARROW_LEFT, ARROW_RIGHT, ARROW_UP, ARROW_DOWN}) {
        drawButtonFace(x, y, 16, 16, theme.buttonColour, 0);
        // n = 4 is 5 deep and 9 across, centred in the 16 x 16 button; n = 2 below it
        bool across = direction == ARROW_UP || direction == ARROW_DOWN;
        // Offsets halve what the arrow leaves free: (16 - 9) / 2 = 3 across and (16 - 5) / 2 = 5
        // deep.
        drawArrow(x + (across ? 3 : 5), y + (across ? 5 : 3), 4, direction, theme.glyphColour);
        drawArrow(x + (across ? 5 : 6), y + 24 + (across ? 6 : 5), 2, direction, theme.glyphColour);
        x += 24;
    }
    label(16, y + 40, "arrows");
    drawRing(112, y + 2);
    drawBall(114, y + 26, theme.selectionColour);
    // The white box goes first, as it would cover the frame and the check mark.
    drawFilledBox(136, y + 2, 12, 12, 0x00FFFFFF);
    drawFrame(136, y + 2, 12, 12, 1);
    drawCheckMark(138, y + 4, theme.textColour);
    drawBall(138, y + 26, theme.buttonColour);
    drawMagnifier(160, y + 2, 0);
    drawMagnifier(176, y + 2, 1);
    label(112, y + 40, "ring, ball, check, zoom");
    // The literal is split where a hex digit follows an escape, since \xDF and a following e would
    // be read as one longer escape.
    label(344, y,
          "Gr\xFC\xDF"
          "e: \xC4rger \xD6l \xDC"
          "bel");  // Windows-1252 in the source
    label(344, y + 20, "\xE4\xF6\xFC \xC4\xD6\xDC \xDF");
}

// The screen rectangle (x, y, w, h) again at (toX, toY), every pixel a scale x scale block.
void enlarge(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY, int32_t scale) {
    // Source and target must not overlap, or blocks already written would be read again. The far
    // corners are inclusive, hence scale - 1: at scale 3, column 1 fills toX + 3 to toX + 5.
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            fillRect(toX + c * scale, toY + r * scale, toX + c * scale + scale - 1,
                     toY + r * scale + scale - 1, getPixel(x + c, y + r));
}

}  // namespace

int main(int argc, char** argv) {
    const PictureRequest request = pictureRequest(argc, argv, "docs/primitives.png");
    headlessUse();
    if (!screenOpen(WIDTH, HEIGHT, 32)) {
        std::fprintf(stderr, "primitives_picture: %s\n", screenError().c_str());
        return 1;
    }
    theme.contrast = 128;
    theme.fadeAlpha = 168;
    theme.customColours = 0;
    themeInit(1);

    screenLock();
    drawBevels(16);
    drawFaces(80);
    drawGrouping(160);
    drawGlyphs(272);
    label(16, 332, "the glyphs above, 3 times as large");
    // Takes rows 272 to 311, stopping just above the captions at 312, and fills 600 x 120 pixels
    // down to row 471.
    enlarge(16, 272, 200, 40, 16, 352, 3);
    label(344, 332, "contrast 128, default theme");
    screenUnlock();

    // The result is kept so that the screen is closed on failure too, and the picture needs the
    // screen still open.
    const bool taken = pictureTake("primitives_picture", request);
    screenClose();
    return taken ? 0 : 1;
}
