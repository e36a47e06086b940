// The shared state handling of the simple kinds' draw routines.
#include <bevel/widgets/widget_draw.h>

#include <algorithm>
#include <limits>

#include <bevel/draw/display.h>
#include <bevel/draw/theme.h>

namespace bevel {

void widgetDraw(const Gadget* gadget, WidgetPicture picture) {
    const Image* background = gadget->images[IMAGE_BACKGROUND];
    screenLock();
    if (gadget->state == STATE_HIDDEN) {
        imagePut(gadget->x, gadget->y, background, PUT_COPY);
    } else {
        picture(gadget);
        if (gadget->state == STATE_DISABLED) {
            imagePut(gadget->x, gadget->y, background, PUT_BLEND, theme.fadeAlpha);
        }
    }
    screenUnlock();
}

int32_t widgetCellsThatFit(int32_t count, int32_t cellSize, int32_t margins, int32_t start) {
    if (cellSize < 1) return count;
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    constexpr int64_t least = std::numeric_limits<int32_t>::min();
    // the far edge start + size stays at most `most`, the size itself at least `least`
    int64_t highest = (most - std::max<int64_t>(start, 0) - margins) / cellSize;
    int64_t lowest = (least - margins) / cellSize;  // truncation toward zero rounds it up
    return static_cast<int32_t>(std::clamp<int64_t>(count, lowest, std::max(lowest, highest)));
}

}  // namespace bevel
