// The image view: a picture (an Image, such as draw/picture.h reads) in a box, scaled down to
// fit or at one screen pixel a picture pixel with scroll bars, on the field colour.
//
// Geometry, for a box of width x height at (x, y), a picture of pw x ph pixels and
// T = SCROLL_TRACK_THICKNESS:
//   IMAGE_VIEW_FIT     no bars; the area is the box. A picture that fits is shown as it is;
//                      one that does not is shrunk to the largest size that fits with its
//                      shape kept, in integers: when pw * height >= ph * width,
//                      sw = width, sh = max(1, ph * width / pw), else sh = height,
//                      sw = max(1, pw * height / ph). Each shown pixel is the mean of the
//                      picture pixels [sx * pw / sw, (sx + 1) * pw / sw) across by the same
//                      rows down, each of red, green and blue rounded to nearest.
//   IMAGE_VIEW_ACTUAL  down = ph > height; across = pw > width - (down ? T : 0); and down
//                      again when across and ph > height - T. The area is
//                      aw = width - (down ? T : 0) by ah = height - (across ? T : 0); the bar
//                      down at (x + aw, y), T x ah, holds the top row shown, 0 .. ph - ah; the
//                      bar across at (x, y + ah), aw x T, the left column, 0 .. pw - aw; where
//                      both are, the square between them is the face colour. A bar not needed
//                      has the box 0 x 0 (it draws nothing and is never hit).
// The picture lies centred in the area where it is smaller ((aw - sw) / 2, (ah - sh) / 2, sw
// and sh its shown size), the field colour around it; with no picture the area is all field.
// gadgetSetBounds (gui/gadget.h) gives the view any size, its parts and its shown picture
// made again for it.
//
// Events: a press, drag or release on a bar scrolls the picture (one pixel an arrow step, the
// area a page); in desktop mode the wheel scrolls it down and up (WHEEL_LINES rows a step
// times 8). The view reports nothing: its result is always 0.
//
// Slot layout:
//   params[IMAGE_VIEW_MODE]           IMAGE_VIEW_FIT or IMAGE_VIEW_ACTUAL
//   params[IMAGE_VIEW_SHOWN_X], params[IMAGE_VIEW_SHOWN_Y]
//                                     where the shown picture's top left lies on the screen
//   params[IMAGE_VIEW_SHOWN_WIDTH], params[IMAGE_VIEW_SHOWN_HEIGHT]
//                                     its size on the screen (0 x 0 with no picture)
//   params[IMAGE_VIEW_AREA_WIDTH], params[IMAGE_VIEW_AREA_HEIGHT]
//                                     aw and ah: the box less the bars
//   childContext                      owns the two bars
//   children[IMAGE_VIEW_ACROSS]       the scroll bar across (the left column shown)
//   children[IMAGE_VIEW_DOWN]         the scroll bar down (the top row shown)
//   images[IMAGE_BACKGROUND]          the saved background
//   images[IMAGE_SPARE_1]             the view's own copy of the picture, or null
//   images[IMAGE_SPARE_2]             the picture shrunk to fit, or null when shown as it is
//
//   Constants   ImageViewMode, ImageViewSlot, ImageViewChild
//   Make        IMAGE_VIEW_KIND, imageViewCreate
//   Picture     imageViewSetPicture, imageViewSetMode, imageViewGetMode, imageViewScrollTo,
//               imageViewLeft, imageViewTop
//   Handlers    imageViewDraw, imageViewEvent (onChange is gadgetIgnore)
#pragma once

#include <cstdint>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

// How the picture is shown (params[IMAGE_VIEW_MODE]).
enum ImageViewMode : int32_t {
    IMAGE_VIEW_FIT = 0,     // shrunk to fit when larger than the box, never enlarged
    IMAGE_VIEW_ACTUAL = 1,  // one screen pixel a picture pixel, with scroll bars
};

// The view's params slots, as the slot layout above names them.
enum ImageViewSlot : int32_t {
    IMAGE_VIEW_MODE = 0,
    IMAGE_VIEW_SHOWN_X = 1,
    IMAGE_VIEW_SHOWN_Y = 2,
    IMAGE_VIEW_SHOWN_WIDTH = 3,
    IMAGE_VIEW_SHOWN_HEIGHT = 4,
    IMAGE_VIEW_AREA_WIDTH = 5,
    IMAGE_VIEW_AREA_HEIGHT = 6,
};

// The view's parts.
enum ImageViewChild : int32_t {
    IMAGE_VIEW_ACROSS = 0,
    IMAGE_VIEW_DOWN = 1,
};

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind IMAGE_VIEW_KIND;  // "image view"; every function below expects one

// A hidden, registered view of width x height (each at least 0) at (x, y) showing a copy of
// picture (null: none) in mode (anything but IMAGE_VIEW_ACTUAL is IMAGE_VIEW_FIT). Not
// drawn; null when memory runs out (nothing is left behind).
Gadget* imageViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                        const Image* picture, int32_t mode);

// --- Picture (each call that changes what shows redraws) ----------------------------------

// A copy of picture (null: none) replaces the one shown, scrolled to its top left. False when
// memory runs out; the old picture then stays.
bool imageViewSetPicture(Gadget* view, const Image* picture);
void imageViewSetMode(Gadget* view, int32_t mode);  // as in imageViewCreate; scrolled to 0, 0
int32_t imageViewGetMode(const Gadget* view);       // IMAGE_VIEW_FIT or IMAGE_VIEW_ACTUAL
// The picture's column left and row top at the area's top left, each pulled into what the
// bars allow (0 in fit mode).
void imageViewScrollTo(Gadget* view, int32_t left, int32_t top);
int32_t imageViewLeft(const Gadget* view);  // the picture's column at the area's left edge
int32_t imageViewTop(const Gadget* view);   // the picture's row at the area's top edge

// --- Handlers -------------------------------------------------------------------------------

void imageViewDraw(Gadget* view);                     // the area by state; the bars draw apart
int32_t imageViewEvent(Gadget* view, int32_t event);  // scrolls by the bars and wheel; 0

}  // namespace bevel
