// The look of a menu's box and its entries, shared by the menu bar's pull-downs and the context
// menu: a raised box in the face colour, each entry's caption 8 pixels in and its shortcut
// ending 8 pixels before the right edge, both at the entry's y + 2; the lit entry white on the
// selection colour, a disabled one's caption greyed; a separator a groove across its middle.
#pragma once

#include <cstdint>

#include <bevel/gui/menu.h>

namespace bevel {

constexpr int32_t MENU_BOX_EDGE = 2;  // from the box's edge to its entries

void menuLookDrawEntry(MenuEntry* entry, int32_t on);  // the entry lit (on 1) or normal
// The box at (x, y), w x h, with every entry of the menu unlit (the caller saved what it covers).
void menuLookDrawBox(Menu* menu, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace bevel
