// The menus' shared look: the handlers only draw; what is lit and chosen is decided elsewhere.
#include "menu_look.h"

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>

namespace bevel {

namespace {

constexpr int32_t CAPTION_INSET = 8;  // from an entry's left edge to its caption

// The text of a lit entry, always drawn opaque.
Colour litText() { return theme.selectedTextColour | 0xFF000000; }

}  // namespace

void menuLookDrawEntry(MenuEntry* entry, int32_t on) {
    Colour ink = on ? litText() : theme.textColour;
    if (entry->enabled != 1) ink = shadeColour(theme.faceColour, theme.greyedShade);
    screenLock();
    drawFilledBox(entry->x, entry->y, entry->width, entry->height,
                  on && entry->separator == 0 ? theme.selectionColour : theme.faceColour);
    if (entry->separator != 0) {
        drawSeparator(entry->x + 2, entry->y + entry->height / 2 - 1, entry->width - 4, 0);
        screenUnlock();
        return;
    }
    drawTextAsTyped(entry->x + CAPTION_INSET, entry->y + MENU_BOX_EDGE, entry->caption, ink);
    if (!entry->shortcutText.empty()) {
        const int32_t width = FONT_WIDTH * static_cast<int32_t>(entry->shortcutText.size());
        drawTextAsTyped(entry->x + entry->width - CAPTION_INSET - width, entry->y + MENU_BOX_EDGE,
                        entry->shortcutText, ink);
    }
    screenUnlock();
}

void menuLookDrawBox(Menu* menu, int32_t x, int32_t y, int32_t w, int32_t h) {
    screenLock();
    drawFilledBox(x, y, w, h, theme.faceColour);
    drawRaisedBevel(x, y, w, h, theme.faceColour);
    for (MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) {
        menuLookDrawEntry(entry, 0);
    }
    screenUnlock();
}

}  // namespace bevel
