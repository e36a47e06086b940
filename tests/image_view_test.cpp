// The image view: where the picture lies and what each shown pixel is, in fit mode (as it is,
// or shrunk by the mean of what it covers) and at one to one (the bars that come with a larger
// picture, scrolling by them, the wheel and the call), and that a new picture or mode redraws
// over what lay under the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/widgets/image_view.h>
#include <bevel/widgets/scroll_track.h>

#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// A picture whose every pixel tells where it is: green its column, blue its row (both < 256).
Image* coordinates(int32_t width, int32_t height) {
    Image* image = imageCreate(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image->pixels[y * width + x] = 0xFF000000 | Colour(x & 0xFF) << 8 | Colour(y & 0xFF);
    return image;
}

Colour at(int32_t x, int32_t y) { return getPixel(x, y) & 0xFFFFFF; }
Colour rgb(Colour c) { return c & 0xFFFFFF; }

constexpr int32_t T = SCROLL_TRACK_THICKNESS;

class ImageViewTest : public WidgetTest {
protected:
    void TearDown() override {
        imageDestroy(picture);
        WidgetTest::TearDown();
    }
    Gadget* view(int32_t w, int32_t h, int32_t pw, int32_t ph, int32_t mode) {
        picture = coordinates(pw, ph);
        Gadget* v = imageViewCreate(root, 40, 30, w, h, picture, mode);
        EXPECT_NE(v, nullptr);
        gadgetActivate(v);
        return v;
    }
    Image* picture = nullptr;
};

// Where the picture lies and how large, for every case of the rule; the area less the bars.
TEST_F(ImageViewTest, PlacesThePictureByTheModesRule) {
    struct Case {
        const char* name;
        int32_t w, h, pw, ph, mode;
        int32_t sx, sy, sw, sh, aw, ah;  // the shown picture, relative to the view; the area
        bool across, down;
    } cases[] = {
        {"fit, smaller: as it is, centred", 100, 50, 4, 2, IMAGE_VIEW_FIT, 48, 24, 4, 2, 100, 50,
         false, false},
        {"fit, wider: the width", 50, 50, 200, 100, IMAGE_VIEW_FIT, 0, 12, 50, 25, 50, 50, false,
         false},
        {"fit, taller: the height", 90, 40, 30, 120, IMAGE_VIEW_FIT, 40, 0, 10, 40, 90, 40, false,
         false},
        {"fit, a line kept a pixel", 100, 100, 250, 1, IMAGE_VIEW_FIT, 0, 49, 100, 1, 100, 100,
         false, false},
        {"actual, smaller: no bars", 100, 100, 60, 20, IMAGE_VIEW_ACTUAL, 20, 40, 60, 20, 100, 100,
         false, false},
        {"actual, taller: the bar down", 100, 100, 80, 300, IMAGE_VIEW_ACTUAL, 2, 0, 80, 300,
         100 - T, 100, false, true},
        {"actual, wider: both, the bar across taking rows", 100, 100, 300, 90, IMAGE_VIEW_ACTUAL, 0,
         0, 300, 90, 100 - T, 100 - T, true, true},
        {"actual, wider: the bar across alone", 100, 100, 300, 80, IMAGE_VIEW_ACTUAL, 0, 2, 300, 80,
         100, 100 - T, true, false},
        {"actual, both", 100, 100, 300, 200, IMAGE_VIEW_ACTUAL, 0, 0, 300, 200, 100 - T, 100 - T,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* v = view(c.w, c.h, c.pw, c.ph, c.mode);
        EXPECT_EQ(v->params[IMAGE_VIEW_SHOWN_X] - v->x, c.sx);
        EXPECT_EQ(v->params[IMAGE_VIEW_SHOWN_Y] - v->y, c.sy);
        EXPECT_EQ(v->params[IMAGE_VIEW_SHOWN_WIDTH], c.sw);
        EXPECT_EQ(v->params[IMAGE_VIEW_SHOWN_HEIGHT], c.sh);
        EXPECT_EQ(v->params[IMAGE_VIEW_AREA_WIDTH], c.aw);
        EXPECT_EQ(v->params[IMAGE_VIEW_AREA_HEIGHT], c.ah);
        const Gadget* across = v->children[IMAGE_VIEW_ACROSS];
        const Gadget* down = v->children[IMAGE_VIEW_DOWN];
        EXPECT_EQ(across->width > 0 && across->height > 0, c.across);
        EXPECT_EQ(down->width > 0 && down->height > 0, c.down);
        if (c.down) {
            EXPECT_EQ(down->x, v->x + c.aw);
            EXPECT_EQ(down->height, c.ah);
        }
        if (c.across) {
            EXPECT_EQ(across->y, v->y + c.ah);
            EXPECT_EQ(across->width, c.aw);
        }
        // the field around a picture smaller than the area, the picture's corner pixel inside
        if (c.sx > 0) {
            EXPECT_EQ(at(v->x + c.sx - 1, v->y + c.sy), rgb(theme.fieldColour));
        }
        if (c.sy > 0) {
            EXPECT_EQ(at(v->x + c.sx, v->y + c.sy - 1), rgb(theme.fieldColour));
        }
        if (c.sw == c.pw) {
            EXPECT_EQ(at(v->x + c.sx, v->y + c.sy), 0u);
        }
        gadgetHide(v);
        imageDestroy(picture);
        picture = nullptr;
    }
}

// Shrunk, each pixel is the mean of the block it stands for, rounded: a 4 x 4 block of black
// and white squares is 0x808080; a block of columns 4..7 has green 5.5, rounded to 6.
TEST_F(ImageViewTest, AShrunkPixelIsTheMeanOfWhatItCovers) {
    picture = imageCreate(200, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            picture->pixels[y * 200 + x] = x < 100 ? ((x + y) % 2 ? 0xFFFFFFFF : 0xFF000000)
                                                   : 0xFF000000 | Colour(x - 100) << 8;
    Gadget* v = imageViewCreate(root, 40, 30, 50, 50, picture, IMAGE_VIEW_FIT);
    gadgetActivate(v);
    const int32_t top = v->y + 12;  // 25 rows shown, centred in 50
    EXPECT_EQ(at(v->x, top), 0x808080u);
    EXPECT_EQ(at(v->x + 24, top + 24), 0x808080u);
    EXPECT_EQ(at(v->x + 26, top), 0x000600u);  // columns 104..107 of the right half: 4..7
    EXPECT_EQ(at(v->x + 49, top), 0x006200u);  // columns 196..199: 96..99, mean 97.5
    EXPECT_EQ(at(v->x, top - 1), rgb(theme.fieldColour));
    EXPECT_EQ(at(v->x, top + 25), rgb(theme.fieldColour));
}

// At one to one the area shows the picture from the bars' values: by the call (pulled into
// what the bars allow), a click on an arrow, the wheel in desktop mode.
TEST_F(ImageViewTest, ScrollsByTheCallTheBarsAndTheWheel) {
    Gadget* v = view(100, 100, 300, 200, IMAGE_VIEW_ACTUAL);
    const int32_t aw = 100 - T, ah = 100 - T;
    auto shows = [&](int32_t left, int32_t top) {
        EXPECT_EQ(imageViewLeft(v), left);
        EXPECT_EQ(imageViewTop(v), top);
        EXPECT_EQ(at(v->x, v->y), Colour(left & 0xFF) << 8 | Colour(top & 0xFF));
        EXPECT_EQ(at(v->x + aw - 1, v->y + ah - 1),
                  Colour((left + aw - 1) & 0xFF) << 8 | Colour((top + ah - 1) & 0xFF));
    };
    shows(0, 0);
    imageViewScrollTo(v, 50, 20);
    shows(50, 20);
    imageViewScrollTo(v, 100000, -5);
    shows(300 - aw, 0);
    // the down bar's lower arrow: one row
    click(v->x + aw + T / 2, v->y + ah - 8);
    shows(300 - aw, 1);
    // the across bar's left arrow: one column back
    click(v->x + 8, v->y + ah + T / 2);
    shows(300 - aw - 1, 1);
    // the wheel, towards the user: WHEEL_LINES * 16 rows down
    root->desktopMode = 1;
    root->wheel = -1;
    imageViewEvent(v, EVENT_WHEEL);
    shows(300 - aw - 1, 1 + WHEEL_LINES * 16);
    // the corner between the bars is the face
    EXPECT_EQ(at(v->x + 99, v->y + 99), rgb(theme.faceColour));
}

// A new picture or mode starts from the top left and is drawn over what lay under the view:
// hidden afterwards, the view gives back exactly that, its bars' place too.
TEST_F(ImageViewTest, ANewPictureOrModeRedrawsOverWhatLayUnder) {
    fillRect(0, 0, 799, 599, 0x00123456);
    Gadget* v = view(100, 100, 300, 200, IMAGE_VIEW_ACTUAL);
    imageViewScrollTo(v, 40, 40);
    Image* small = coordinates(10, 10);
    ASSERT_TRUE(imageViewSetPicture(v, small));
    imageDestroy(small);
    EXPECT_EQ(v->children[IMAGE_VIEW_DOWN]->width, 0);
    EXPECT_EQ(at(v->x + 45, v->y + 45), 0u);  // the new picture's first pixel, centred
    EXPECT_EQ(at(v->x + 95, v->y + 50), rgb(theme.fieldColour));  // where the bar was
    ASSERT_TRUE(imageViewSetPicture(v, picture));
    imageViewSetMode(v, IMAGE_VIEW_FIT);
    EXPECT_EQ(imageViewGetMode(v), IMAGE_VIEW_FIT);
    EXPECT_EQ(v->params[IMAGE_VIEW_SHOWN_WIDTH], 100);
    imageViewSetMode(v, IMAGE_VIEW_ACTUAL);
    EXPECT_EQ(imageViewTop(v), 0);
    gadgetHide(v);
    for (int32_t y = v->y; y < v->y + v->height; ++y)
        for (int32_t x = v->x; x < v->x + v->width; ++x)
            ASSERT_EQ(at(x, y), 0x123456u) << x << "," << y;
    ASSERT_TRUE(imageViewSetPicture(v, nullptr));
    gadgetActivate(v);
    EXPECT_EQ(at(v->x + 50, v->y + 50), rgb(theme.fieldColour));
}

}  // namespace
