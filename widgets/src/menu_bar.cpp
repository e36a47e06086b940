// The menu bar's look: the handlers only draw; what opens and what is lit is the core's.
#include <bevel/widgets/menu_bar.h>

#include <algorithm>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include "menu_look.h"

namespace bevel {

namespace {

constexpr int32_t CAPTION_INSET = 8;  // from a title's or entry's left edge to its caption
constexpr int32_t BOX_EDGE = MENU_BOX_EDGE;
constexpr int32_t UNDERLINE_ROW = 14;  // of a glyph's cell: the access key's mark

// The text of a lit title or entry, always drawn opaque.
Colour litText() { return theme.selectedTextColour | 0xFF000000; }

struct Box {
    int32_t x, y, width, height;
};

Box pullDownBox(const Menu* menu) {
    int32_t entries = 0, widest = 0;
    for (const MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) {
        ++entries;
        widest = std::max(widest, entry->width);
    }
    return {menu->x, MENU_BAR_HEIGHT, widest + 2 * BOX_EDGE,
            entries * MENU_ENTRY_HEIGHT + 2 * BOX_EDGE};
}

// Where the caption has its access key (either case), or -1.
int32_t accessKeyAt(const Menu* menu) {
    for (size_t i = 0; i < menu->caption.size(); ++i) {
        const int32_t c = static_cast<unsigned char>(menu->caption[i]);
        if (c == menu->accessKey || (c >= 'a' && c <= 'z' && c - 'a' + 'A' == menu->accessKey))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void drawTitle(Menu* menu, int32_t on) {
    const Colour ink = on ? litText() : theme.textColour;
    screenLock();
    drawFilledBox(menu->x, BOX_EDGE, menu->width, MENU_BAR_HEIGHT - 2 * BOX_EDGE,
                  on ? theme.selectionColour : theme.faceColour);
    drawTextAsTyped(menu->x + CAPTION_INSET, BOX_EDGE, menu->caption, ink);
    const int32_t at = menu->accessKeyShown == 1 ? accessKeyAt(menu) : -1;
    if (at >= 0) {
        const int32_t x = menu->x + CAPTION_INSET + FONT_WIDTH * at;
        drawLine(x, BOX_EDGE + UNDERLINE_ROW, x + FONT_WIDTH - 2, BOX_EDGE + UNDERLINE_ROW, ink);
    }
    screenUnlock();
}

// Keeps what was under the pull-down in the menu's image, to put back when it closes.
void openPullDown(GuiContext*, Menu* menu) {
    const Box box = pullDownBox(menu);
    if (!menu->image) menu->image = imageCreate(box.width, box.height);  // freed with the menu
    screenLock();
    imageCapture(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1, menu->image);
    menuLookDrawBox(menu, box.x, box.y, box.width, box.height);
    screenUnlock();
}

void closePullDown(GuiContext*, Menu* menu) {
    const Box box = pullDownBox(menu);
    imagePut(box.x, box.y, menu->image, PUT_COPY);
}

}  // namespace

// --- Making ---------------------------------------------------------------------------------

Menu* menuBarAddMenu(GuiContext* context, const std::string& title, int32_t x, int32_t width) {
    Menu* menu = menuCreate(title, x, width, MENU_BAR_HEIGHT);
    if (!menu) return nullptr;
    menu->onOpen = openPullDown;
    menu->onClose = closePullDown;
    menu->onHighlight = drawTitle;
    for (char c : title) {  // the first letter is the access key
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') {
            menu->accessKey = c;
            break;
        }
    }
    guiAddMenu(context, menu);
    return menu;
}

MenuEntry* menuBarAddEntry(Menu* menu, const std::string& caption, int32_t width, int32_t value1,
                           int32_t value2) {
    int32_t entries = 0;
    for (const MenuEntry* entry = menu->firstEntry; entry; entry = entry->next) ++entries;
    MenuEntry* entry = menuEntryCreate(menu, caption, menu->x + BOX_EDGE,
                                       MENU_BAR_HEIGHT + BOX_EDGE + MENU_ENTRY_HEIGHT * entries,
                                       width, MENU_ENTRY_HEIGHT, value1, value2);
    if (entry) entry->onHighlight = menuLookDrawEntry;
    return entry;
}

// --- Drawing --------------------------------------------------------------------------------

void menuBarDraw(GuiContext* context, int32_t width) {
    screenLock();
    drawFilledBox(0, 0, width, MENU_BAR_HEIGHT, theme.faceColour);
    drawRaisedBevel(0, 0, width, MENU_BAR_HEIGHT, theme.faceColour);
    for (Menu* menu = guiGetFirstMenu(context); menu; menu = menu->next) drawTitle(menu, 0);
    screenUnlock();
}

}  // namespace bevel
