// The standard look of a context's menu bar (gui/menu.h): a raised strip along the top of the
// window with the titles in it, each pull-down a raised box hanging below its title with its
// entries one above the other, the lit title and entry in selectedTextColour (opaque) on the
// selection colour and a disabled entry's caption in shadeColour(faceColour, greyedShade). This
// module makes the menu and entry records in that layout and installs the handlers that draw them;
// the core still decides what opens, what is lit and what is chosen, and the context owns and frees
// everything.
//
// Geometry: the strip covers rows 0 .. MENU_BAR_HEIGHT - 1 of the width given to menuBarDraw.
// A title covers columns x .. x + width - 1 of the strip; its caption is drawn 8 pixels in, on
// rows 2 .. MENU_BAR_HEIGHT - 3; its access key (gui/menu.h: the title's first letter), while
// shown, is underlined in the caption's ink on row 16, from the letter's cell's first column
// to its seventh. The pull-down's box is at (x, MENU_BAR_HEIGHT), as wide as its
// widest entry + 4 and MENU_ENTRY_HEIGHT * entries + 4 high; entry i (from 0) covers
// (x + 2, MENU_BAR_HEIGHT + 2 + MENU_ENTRY_HEIGHT * i), its own width wide; its caption is drawn
// 8 pixels in, its shortcutText (gui/menu.h) so that it ends 8 pixels before the entry's right
// edge, both at the entry's y + 2. What the box covers
// is kept in the menu's image while it is open and put back when it closes.
//
//   Constants   MENU_BAR_HEIGHT, MENU_ENTRY_HEIGHT
//   Making      menuBarAddMenu, menuBarAddEntry
//   Drawing     menuBarDraw
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/menu.h>

namespace bevel {

constexpr int32_t MENU_BAR_HEIGHT = 20;    // the strip of titles
constexpr int32_t MENU_ENTRY_HEIGHT = 20;  // one entry of a pull-down

// --- Making ---------------------------------------------------------------------------------

// A menu titled title whose title covers columns x .. x + width - 1 of the strip, with the
// look's handlers, appended to the context's menus (which own it from then on); enabled, no
// entries. Null when memory runs out.
Menu* menuBarAddMenu(GuiContext* context, const std::string& title, int32_t x, int32_t width);
// An entry width wide at the end of the menu's pull-down, enabled, reporting value1 and
// value2 when chosen. Null when memory runs out.
MenuEntry* menuBarAddEntry(Menu* menu, const std::string& caption, int32_t width, int32_t value1,
                           int32_t value2);

// --- Drawing --------------------------------------------------------------------------------

// The strip, width pixels wide, and every title in it, unlit: once at the start, and again
// whenever something drew over it.
void menuBarDraw(GuiContext* context, int32_t width);

}  // namespace bevel
