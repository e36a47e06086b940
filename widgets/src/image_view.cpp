// The image view: a picture shrunk to fit, or at one to one with a scroll bar where it is
// larger than the box.
#include <bevel/widgets/image_view.h>

#include <algorithm>
#include <cstring>

#include <bevel/draw/theme.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

constexpr int32_t WHEEL_ROWS = WHEEL_LINES * 16;  // picture rows a step of the wheel moves

const Image* pictureOf(const Gadget* view) { return view->images[IMAGE_SPARE_1]; }
Gadget* acrossOf(const Gadget* view) { return view->children[IMAGE_VIEW_ACROSS]; }
Gadget* downOf(const Gadget* view) { return view->children[IMAGE_VIEW_DOWN]; }

Image* copyOf(const Image* picture) {
    Image* copy = imageCreate(picture->width, picture->height);
    if (copy) {
        std::memcpy(copy->pixels, picture->pixels,
                    sizeof(Colour) * static_cast<size_t>(picture->width) * picture->height);
    }
    return copy;
}

// Each shown pixel the mean of the picture pixels it stands for, by the header's rule.
Image* shrunk(const Image* picture, int32_t sw, int32_t sh) {
    Image* out = imageCreate(sw, sh);
    if (!out) return nullptr;
    const int64_t pw = picture->width, ph = picture->height;
    for (int64_t sy = 0; sy < sh; ++sy) {
        const int64_t y0 = sy * ph / sh, y1 = std::max(y0 + 1, (sy + 1) * ph / sh);
        for (int64_t sx = 0; sx < sw; ++sx) {
            const int64_t x0 = sx * pw / sw, x1 = std::max(x0 + 1, (sx + 1) * pw / sw);
            uint64_t r = 0, g = 0, b = 0;
            for (int64_t y = y0; y < y1; ++y) {
                const Colour* row = picture->pixels + y * pw;
                for (int64_t x = x0; x < x1; ++x) {
                    r += (row[x] >> 16) & 0xFF;
                    g += (row[x] >> 8) & 0xFF;
                    b += row[x] & 0xFF;
                }
            }
            const uint64_t n = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
            out->pixels[sy * sw + sx] = 0xFF000000 | static_cast<Colour>((r + n / 2) / n) << 16 |
                                        static_cast<Colour>((g + n / 2) / n) << 8 |
                                        static_cast<Colour>((b + n / 2) / n);
        }
    }
    return out;
}

// The picture's size as shown in the area, by the mode's rule.
void shownSize(const Gadget* view, int32_t aw, int32_t ah, int32_t& sw, int32_t& sh) {
    const Image* picture = pictureOf(view);
    sw = sh = 0;
    if (!picture) return;
    const int64_t pw = picture->width, ph = picture->height;
    sw = picture->width;
    sh = picture->height;
    if (view->params[IMAGE_VIEW_MODE] == IMAGE_VIEW_ACTUAL || (pw <= aw && ph <= ah)) return;
    if (aw < 1 || ah < 1) {
        sw = sh = 0;
    } else if (pw * ah >= ph * aw) {
        sw = aw;
        sh = static_cast<int32_t>(std::max<int64_t>(1, ph * aw / pw));
    } else {
        sh = ah;
        sw = static_cast<int32_t>(std::max<int64_t>(1, pw * ah / ph));
    }
}

// The bars, the area and the shown picture for the box, the mode and the picture; the
// scroll position kept where the bars still allow it. Draws nothing.
void fitParts(Gadget* view) {
    const Image* picture = pictureOf(view);
    const bool actual = view->params[IMAGE_VIEW_MODE] == IMAGE_VIEW_ACTUAL && picture;
    const int32_t pw = picture ? picture->width : 0, ph = picture ? picture->height : 0;
    constexpr int32_t T = SCROLL_TRACK_THICKNESS;
    bool down = actual && ph > view->height;
    const bool across = actual && pw > view->width - (down ? T : 0);
    if (across && ph > view->height - T) down = true;
    const int32_t aw = std::max(0, view->width - (down ? T : 0));
    const int32_t ah = std::max(0, view->height - (across ? T : 0));
    view->params[IMAGE_VIEW_AREA_WIDTH] = aw;
    view->params[IMAGE_VIEW_AREA_HEIGHT] = ah;

    const int32_t left = across ? scrollBarGetValue(acrossOf(view)) : 0;
    const int32_t top = down ? scrollBarGetValue(downOf(view)) : 0;
    gadgetPlace(acrossOf(view), view->x, view->y + ah, across ? aw : 0, across ? T : 0);
    gadgetPlace(downOf(view), view->x + aw, view->y, down ? T : 0, down ? ah : 0);
    // values 0 .. size - 1 with a page of the area: the bar's value is the first shown
    scrollBarSetPageSize(acrossOf(view), std::max(aw, 1));
    scrollBarSetRangeAndValue(acrossOf(view), 0, std::max(pw - 1, 0), left);
    scrollBarSetPageSize(downOf(view), std::max(ah, 1));
    scrollBarSetRangeAndValue(downOf(view), 0, std::max(ph - 1, 0), top);

    int32_t sw = 0, sh = 0;
    shownSize(view, aw, ah, sw, sh);
    view->params[IMAGE_VIEW_SHOWN_X] = view->x + std::max(0, (aw - sw) / 2);
    view->params[IMAGE_VIEW_SHOWN_Y] = view->y + std::max(0, (ah - sh) / 2);
    view->params[IMAGE_VIEW_SHOWN_WIDTH] = sw;
    view->params[IMAGE_VIEW_SHOWN_HEIGHT] = sh;
    imageDestroy(view->images[IMAGE_SPARE_2]);
    view->images[IMAGE_SPARE_2] = nullptr;
    if (picture && sw >= 1 && (sw != pw || sh != ph)) {
        view->images[IMAGE_SPARE_2] = shrunk(picture, sw, sh);  // null: drawn as field only
    }
}

void imageViewPlaced(Gadget* view) { fitParts(view); }

void areaPicture(const Gadget* view) {
    const int32_t aw = view->params[IMAGE_VIEW_AREA_WIDTH];
    const int32_t ah = view->params[IMAGE_VIEW_AREA_HEIGHT];
    if (view->width > aw && view->height > ah) {  // the square between the bars
        fillRect(view->x + aw, view->y + ah, view->x + view->width - 1, view->y + view->height - 1,
                 theme.faceColour);
    }
    if (aw < 1 || ah < 1) return;
    fillRect(view->x, view->y, view->x + aw - 1, view->y + ah - 1, theme.fieldColour);
    const Image* shown =
        view->images[IMAGE_SPARE_2] ? view->images[IMAGE_SPARE_2] : pictureOf(view);
    if (!shown || (view->images[IMAGE_SPARE_2] == nullptr &&
                   view->params[IMAGE_VIEW_SHOWN_WIDTH] != pictureOf(view)->width)) {
        return;  // no picture, or its shrunk copy could not be made
    }
    // only the area: the bars lie beside it
    screenClip(view->x, view->y, aw, ah);  // within widgetDraw's clip
    imagePut(view->params[IMAGE_VIEW_SHOWN_X] - imageViewLeft(view),
             view->params[IMAGE_VIEW_SHOWN_Y] - imageViewTop(view), shown, PUT_COPY);
    screenUnclip();  // back to widgetDraw's clip of the whole box
}

// After a new picture or mode: the bars at 0, then the view placed anew where it is, which
// puts back what lies under it first, so every part saves the right background; one update.
void showFromTopLeft(Gadget* view) {
    scrollBarSetRangeAndValue(acrossOf(view), 0, 0, 0);
    scrollBarSetRangeAndValue(downOf(view), 0, 0, 0);
    gadgetSetBounds(view, view->x, view->y, view->width, view->height);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

const GadgetKind IMAGE_VIEW_KIND = {"image view", ROLE_IMAGE, imageViewPlaced, nullptr};

Gadget* imageViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height,
                        const Image* picture, int32_t mode) {
    Gadget* view =
        gadgetNew(context, &IMAGE_VIEW_KIND, x, y, std::max(width, 0), std::max(height, 0));
    if (!view) return nullptr;
    view->params[IMAGE_VIEW_MODE] = mode == IMAGE_VIEW_ACTUAL ? IMAGE_VIEW_ACTUAL : IMAGE_VIEW_FIT;
    if (picture && !(view->images[IMAGE_SPARE_1] = copyOf(picture))) {
        gadgetFree(view);
        return nullptr;
    }
    GuiContext* parts = guiContextCreate();
    view->childContext = parts;
    if (!parts) {
        gadgetFree(view);
        return nullptr;
    }
    // made at no size; fitParts gives them their boxes
    view->children[IMAGE_VIEW_ACROSS] = scrollBarCreate(parts, x, y, 0, 0, 0, 0, 1, 0);
    view->children[IMAGE_VIEW_DOWN] = scrollBarCreate(parts, x, y, 0, 0, 0, 0, 1, 1);
    if (!acrossOf(view) || !downOf(view)) {
        gadgetFree(view);
        return nullptr;
    }
    fitParts(view);
    return gadgetRegister(view, imageViewDraw, imageViewEvent, gadgetIgnore);
}

// --- Picture --------------------------------------------------------------------------------

bool imageViewSetPicture(Gadget* view, const Image* picture) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    Image* copy = nullptr;
    if (picture && !(copy = copyOf(picture))) return false;
    imageDestroy(view->images[IMAGE_SPARE_1]);
    view->images[IMAGE_SPARE_1] = copy;
    showFromTopLeft(view);
    return true;
}

void imageViewSetMode(Gadget* view, int32_t mode) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    view->params[IMAGE_VIEW_MODE] = mode == IMAGE_VIEW_ACTUAL ? IMAGE_VIEW_ACTUAL : IMAGE_VIEW_FIT;
    showFromTopLeft(view);
}

int32_t imageViewGetMode(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    return view->params[IMAGE_VIEW_MODE];
}

void imageViewScrollTo(Gadget* view, int32_t left, int32_t top) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    screenLock();
    if (acrossOf(view)->width > 0) scrollBarSetValue(acrossOf(view), left);
    if (downOf(view)->height > 0) scrollBarSetValue(downOf(view), top);
    gadgetRedraw(view);
    screenUnlock();
}

int32_t imageViewLeft(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    return acrossOf(view)->width > 0 ? scrollBarGetValue(acrossOf(view)) : 0;
}

int32_t imageViewTop(const Gadget* view) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    return downOf(view)->height > 0 ? scrollBarGetValue(downOf(view)) : 0;
}

// --- Handlers -------------------------------------------------------------------------------

void imageViewDraw(Gadget* view) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    widgetDraw(view, areaPicture);
}

int32_t imageViewEvent(Gadget* view, int32_t event) {
    BEVEL_EXPECT_KIND(view, &IMAGE_VIEW_KIND);
    const int32_t left = imageViewLeft(view), top = imageViewTop(view);
    if (event == EVENT_WHEEL && view->context->desktopMode != 0) {
        if (downOf(view)->height > 0) {
            const int64_t to = int64_t{top} - int64_t{view->context->wheel} * WHEEL_ROWS;
            scrollBarSetValue(downOf(view), saturate(to));
        }
    } else if (event >= EVENT_PRESS && event <= EVENT_RELEASE_OUTSIDE) {
        guiPoll(view->childContext, -1, 0);  // the bars take the pointer
    } else {
        return 0;
    }
    if (imageViewLeft(view) != left || imageViewTop(view) != top) gadgetRedraw(view);
    return 0;
}

}  // namespace bevel
