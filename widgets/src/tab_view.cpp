// The tab view: the tabs, the pages as contexts of their own put away but the chosen one, and
// the pointer, keys and focus passed on to the chosen page's gadgets.
#include <bevel/widgets/tab_view.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

constexpr int32_t TAB_PADDING = 16;  // a tab's width beyond its caption
constexpr int32_t FIRST_TAB = 4;     // from the view's left to the first tab
constexpr int32_t PAGE_INSET = 2;    // from the page's edge to the page box

struct Page {
    std::string caption;
    GuiContext* context;
};

struct TabData {
    std::vector<Page> pages;
};

TabData* dataOf(const Gadget* tabs) { return static_cast<TabData*>(tabs->kindData); }

void freeTabData(Gadget* tabs) {
    for (Page& page : dataOf(tabs)->pages) guiContextFree(page.context);
    delete dataOf(tabs);
    tabs->kindData = nullptr;
}

int32_t pageCount(const Gadget* tabs) { return static_cast<int32_t>(dataOf(tabs)->pages.size()); }
bool isPage(const Gadget* tabs, int64_t page) { return page >= 0 && page < pageCount(tabs); }

GuiContext* chosenPage(const Gadget* tabs) {
    const int32_t chosen = tabs->params[TAB_VIEW_CHOSEN];
    return isPage(tabs, chosen) ? dataOf(tabs)->pages[static_cast<size_t>(chosen)].context
                                : nullptr;
}

// --- Geometry -------------------------------------------------------------------------------

int32_t stripHeight() { return theme.fontHeight + 8; }

int64_t tabWidth(const Page& page) {
    return int64_t{theme.fontWidth} * textCells(page.caption) + TAB_PADDING;
}

// Tab i's left edge and width, in 64 bits: the sums of many wide captions pass 32 bits.
struct TabSpan {
    int64_t x, width;
};

TabSpan tabSpan(const Gadget* tabs, int32_t tab) {
    int64_t x = int64_t{tabs->x} + FIRST_TAB;
    const std::vector<Page>& pages = dataOf(tabs)->pages;
    for (int32_t i = 0; i < tab; ++i) x += tabWidth(pages[static_cast<size_t>(i)]);
    return {x, tabWidth(pages[static_cast<size_t>(tab)])};
}

int32_t tabAt(const Gadget* tabs, int32_t mouseX, int32_t mouseY) {
    if (mouseY < tabs->y || int64_t{mouseY} >= int64_t{tabs->y} + stripHeight()) {
        return TAB_VIEW_NONE;
    }
    if (mouseX < tabs->x || int64_t{mouseX} >= int64_t{tabs->x} + tabs->width) return TAB_VIEW_NONE;
    int64_t x = int64_t{tabs->x} + FIRST_TAB;
    const std::vector<Page>& pages = dataOf(tabs)->pages;
    for (size_t i = 0; i < pages.size(); ++i) {
        const int64_t width = tabWidth(pages[i]);
        if (mouseX >= x && mouseX < x + width) return static_cast<int32_t>(i);
        x += width;
    }
    return TAB_VIEW_NONE;
}

// Only the chosen page of a view that is not hidden is shown.
void putAwayPages(Gadget* tabs) {
    const bool shown = tabs->state != STATE_HIDDEN;
    const std::vector<Page>& pages = dataOf(tabs)->pages;
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool chosen = static_cast<int32_t>(i) == tabs->params[TAB_VIEW_CHOSEN];
        guiSetPutAway(pages[i].context, shown && chosen ? 0 : 1);
    }
}

// --- Drawing --------------------------------------------------------------------------------

void drawTab(const Gadget* tabs, int32_t tab, bool chosen) {
    const TabSpan span = tabSpan(tabs, tab);
    if (span.x >= int64_t{tabs->x} + tabs->width) return;  // past the box: cut away
    const int32_t x = saturate(span.x), width = saturate(span.width), y = tabs->y;
    const int32_t strip = stripHeight();
    if (chosen) {
        drawRaisedBevel(x - 2, y, width + 4, strip + 1, theme.faceColour);
        drawFilledBox(x - 1, y + strip, width + 2, 1, theme.faceColour);
    } else {
        drawRaisedBevel(x, y + 2, width, strip - 1, theme.faceColour);
    }
    drawTextAsTyped(x + TAB_PADDING / 2, y + (chosen ? 3 : 5),
                    dataOf(tabs)->pages[static_cast<size_t>(tab)].caption, theme.textColour);
    const GuiContext* page = chosenPage(tabs);
    if (chosen && tabs->params[TAB_VIEW_FOCUSED] == 1 && page && !page->focusGadget) {
        widgetDrawFocusMark(x + 4, y + 2, width - 8, theme.fontHeight + 2);
    }
}

// The active look: the strip, the tabs behind the page, the page, the chosen tab over it.
void tabsPicture(const Gadget* tabs) {
    const int32_t x = tabs->x, y = tabs->y, strip = stripHeight();
    drawFilledBox(x, y, tabs->width, strip, theme.faceColour);
    const int32_t chosen = tabs->params[TAB_VIEW_CHOSEN];
    for (int32_t i = 0; i < pageCount(tabs); ++i) {
        if (i != chosen) drawTab(tabs, i, false);
    }
    drawFilledBox(x, y + strip, tabs->width, tabs->height - strip, theme.faceColour);
    drawRaisedBevel(x, y + strip, tabs->width, tabs->height - strip, theme.faceColour);
    if (isPage(tabs, chosen)) drawTab(tabs, chosen, true);
}

// --- Behaviour ------------------------------------------------------------------------------

int32_t report(Gadget* tabs, int32_t change) {
    tabs->params[TAB_VIEW_CHANGE] = change;
    return 1;
}

// The page's desktop mode is the view's, read afresh for each event.
GuiContext* pageForEvent(const Gadget* tabs) {
    GuiContext* page = chosenPage(tabs);
    if (page) page->desktopMode = tabs->context->desktopMode;
    return page;
}

// The page's focus gadget lets go of the focus; the tabs have it then.
void blurPage(GuiContext* page) {
    if (!page || !page->focusGadget) return;
    Gadget* focus = page->focusGadget;
    page->focusGadget = nullptr;
    gadgetCallEvent(focus, EVENT_BLUR);
}

// Another page chosen, the focus back on the tabs; whether it changed.
bool choose(Gadget* tabs, int32_t page) {
    if (!isPage(tabs, page) || page == tabs->params[TAB_VIEW_CHOSEN]) return false;
    blurPage(chosenPage(tabs));
    tabs->params[TAB_VIEW_CHOSEN] = page;
    putAwayPages(tabs);
    return true;
}

// One nested poll of the chosen page; whether a gadget of it reported.
bool pollPage(Gadget* tabs) {
    GuiContext* page = pageForEvent(tabs);
    if (!page) return false;
    guiPoll(page, -1, 0);
    return page->changedGadget != nullptr;
}

int32_t press(Gadget* tabs) {
    int32_t* p = tabs->params;
    const GuiContext* context = tabs->context;
    p[TAB_VIEW_REPORT] = TAB_CHANGE_NONE;
    p[TAB_VIEW_PRESS] = TAB_PRESS_NONE;
    const int32_t tab = tabAt(tabs, context->mouseX, context->mouseY);
    if (tab != TAB_VIEW_NONE) {
        p[TAB_VIEW_PRESS] = TAB_PRESS_TAB;
        if (choose(tabs, tab)) p[TAB_VIEW_REPORT] = TAB_CHANGE_PAGE;
        blurPage(chosenPage(tabs));
        p[TAB_VIEW_FOCUSED] = 1;
        gadgetRedraw(tabs);  // once, the new page with it
        return -1;
    }
    const GuiContext* page = chosenPage(tabs);
    const Gadget* focusBefore = page ? page->focusGadget : nullptr;
    if (context->mouseY >= int64_t{tabs->y} + stripHeight()) {  // not the strip beside the tabs
        p[TAB_VIEW_PRESS] = TAB_PRESS_PAGE;
        if (pollPage(tabs)) p[TAB_VIEW_REPORT] = TAB_CHANGE_GADGET;
    }
    if (p[TAB_VIEW_FOCUSED] != 1 || (page && page->focusGadget != focusBefore)) {
        p[TAB_VIEW_FOCUSED] = 1;
        gadgetRedraw(tabs);  // the focus mark moves off the tabs, or onto them
    }
    return -1;
}

// A hold or release: the page's poll for a press on the page; the press's change reported.
int32_t followPress(Gadget* tabs, int32_t event) {
    int32_t* p = tabs->params;
    const int32_t waiting = p[TAB_VIEW_REPORT];
    p[TAB_VIEW_REPORT] = TAB_CHANGE_NONE;
    const bool onPage = p[TAB_VIEW_PRESS] == TAB_PRESS_PAGE;
    if (event == EVENT_CLICK || event == EVENT_RELEASE_OUTSIDE) p[TAB_VIEW_PRESS] = TAB_PRESS_NONE;
    if (onPage && pollPage(tabs)) return report(tabs, TAB_CHANGE_GADGET);
    return waiting != TAB_CHANGE_NONE ? report(tabs, waiting) : 0;
}

// A key on the tabs: Left, Right, Home, End choose.
int32_t tabsKey(Gadget* tabs) {
    const GuiContext* context = tabs->context;
    if (context->keyExtended == 0 || pageCount(tabs) == 0) return 0;
    const int32_t chosen = tabs->params[TAB_VIEW_CHOSEN];
    int32_t target;
    switch (context->keyCode) {
        case SCAN_LEFT:
            target = chosen - 1;
            break;
        case SCAN_RIGHT:
            target = chosen + 1;
            break;
        case SCAN_HOME:
            target = 0;
            break;
        case SCAN_END:
            target = pageCount(tabs) - 1;
            break;
        default:
            return 0;
    }
    if (!choose(tabs, target)) return 0;
    gadgetRedraw(tabs);
    return report(tabs, TAB_CHANGE_PAGE);
}

// A key for the page's focus gadget, its result read as the dispatch reads it.
int32_t pageKey(Gadget* tabs, GuiContext* page) {
    const GuiContext* context = tabs->context;
    Gadget* focus = page->focusGadget;
    page->key = context->key;
    page->keyCode = context->keyCode;
    page->keyExtended = context->keyExtended;
    page->modifiers = context->modifiers;
    page->changedGadget = nullptr;
    if (focus->state != STATE_ACTIVE) return 0;
    const int32_t result = gadgetCallEvent(focus, EVENT_KEY);
    if (result != 0) page->changedGadget = focus;
    if (result == -1) {
        blurPage(page);
        gadgetRedraw(tabs);  // the focus mark back on the tabs
    }
    return result != 0 ? report(tabs, TAB_CHANGE_GADGET) : 0;
}

int32_t key(Gadget* tabs) {
    GuiContext* page = pageForEvent(tabs);
    if (page && page->focusGadget) return pageKey(tabs, page);
    return tabsKey(tabs);
}

// The focus to the next gadget of the page that takes it after `from` (null: from the start),
// or before it (null: from the end) going backwards; whether one took it.
bool focusWithin(GuiContext* page, Gadget* from, bool backwards) {
    std::vector<Gadget*> order;
    for (Gadget* gadget = page->firstGadget; gadget; gadget = gadget->next) order.push_back(gadget);
    if (backwards) std::reverse(order.begin(), order.end());
    auto at = from ? std::find(order.begin(), order.end(), from) : order.begin();
    if (from && at != order.end()) ++at;
    for (; at != order.end(); ++at) {
        if (*at == page->focusGadget) continue;
        if (guiFocus(page, *at)) return true;
    }
    return false;
}

// Tab and Shift+Tab inside the view, Ctrl with them from page to page (the kind's focusTab).
int32_t tabKey(Gadget* tabs) {
    const GuiContext* context = tabs->context;
    const bool backwards = context->keyExtended != 0;  // SCAN_BACK_TAB
    if ((context->modifiers & MODIFIER_CTRL) != 0) {
        const int32_t count = pageCount(tabs);
        if (count < 2) return 1;
        const int32_t chosen = tabs->params[TAB_VIEW_CHOSEN];
        choose(tabs, (chosen + (backwards ? count - 1 : 1)) % count);
        gadgetRedraw(tabs);
        report(tabs, TAB_CHANGE_PAGE);
        return 2;
    }
    GuiContext* page = pageForEvent(tabs);
    if (!page) return 0;
    Gadget* from = page->focusGadget;
    if (!from && backwards) return 0;  // from the tabs back out of the view
    if (focusWithin(page, from, backwards)) {
        if (!from) gadgetRedraw(tabs);  // the focus mark leaves the tabs
        return 1;
    }
    if (!from) return 0;  // no gadget of the page takes the focus
    blurPage(page);
    if (!backwards) return 0;  // past the last gadget: on to the gadget after the view
    gadgetRedraw(tabs);        // before the first: the tabs
    return 1;
}

// The wheel for the page's gadget under the pointer.
int32_t wheel(Gadget* tabs) {
    GuiContext* page = pageForEvent(tabs);
    if (!page) return 0;
    page->mouseX = tabs->context->mouseX;
    page->mouseY = tabs->context->mouseY;
    page->wheel = tabs->context->wheel;
    Gadget* under = guiHitTest(page);
    page->wheel = 0;
    page->changedGadget = nullptr;
    if (!under) return 0;
    page->wheel = tabs->context->wheel;
    const int32_t result = gadgetCallEvent(under, EVENT_WHEEL);
    page->wheel = 0;
    if (result <= 0) return 0;
    page->changedGadget = under;
    return report(tabs, TAB_CHANGE_GADGET);
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the pages' gadgets stay where the program put them; it lays them out again.
static void tabsPlaced(Gadget*) {}

// The size made at, wider where the tabs need it.
static GadgetSize tabsNaturalSize(const Gadget* tabs) {
    const int32_t count = pageCount(tabs);
    if (count == 0) return {tabs->naturalWidth, tabs->naturalHeight};
    const TabSpan last = tabSpan(tabs, count - 1);
    const int64_t needed = last.x + last.width - tabs->x + FIRST_TAB;
    return {saturate(std::max<int64_t>(tabs->naturalWidth, needed)), tabs->naturalHeight};
}

// Takes the states away from the node and all it holds; the actions too unless it stays enabled.
static void takeAway(AccessibleNode* node, uint32_t states) {
    node->states &= ~states;
    if (!(node->states & ACCESSIBLE_ENABLED)) node->actions = 0;
    for (AccessibleNode& child : node->children) takeAway(&child, states);
}

// Each page a tab, then the chosen page's gadgets in a tab panel at the page box.
static void tabsDescribe(const Gadget* tabs, AccessibleNode* node) {
    const bool focused = (node->states & ACCESSIBLE_FOCUSED) != 0;
    GuiContext* page = chosenPage(tabs);
    const bool onTabs = focused && (!page || !page->focusGadget);
    node->states = (node->states & ~ACCESSIBLE_FOCUSED) | ACCESSIBLE_FOCUSABLE;
    const uint32_t inherited = node->states & (ACCESSIBLE_ENABLED | ACCESSIBLE_VISIBLE);
    const int64_t right = int64_t{tabs->x} + tabs->width;
    const std::vector<Page>& pages = dataOf(tabs)->pages;
    for (int32_t i = 0; i < pageCount(tabs); ++i) {
        const bool chosen = i == tabs->params[TAB_VIEW_CHOSEN];
        AccessibleNode tab;
        tab.role = ROLE_TAB;
        tab.name = accessibleUtf8(pages[static_cast<size_t>(i)].caption);
        tab.source = tabs;
        tab.item = i + 1;
        tab.states = (inherited & ACCESSIBLE_ENABLED) | ACCESSIBLE_SELECTABLE;
        if (chosen) tab.states |= ACCESSIBLE_SELECTED | (onTabs ? ACCESSIBLE_FOCUSED : 0u);
        const TabSpan span = tabSpan(tabs, i);
        if ((inherited & ACCESSIBLE_VISIBLE) && span.x < right) {
            // cut to the view's box, as drawn
            tab.states |= ACCESSIBLE_VISIBLE;
            tab.actions = ACTION_ACTIVATE;
            tab.x = saturate(span.x);
            tab.y = tabs->y;
            tab.width = saturate(std::min(span.width, right - span.x));
            tab.height = std::min(stripHeight(), tabs->height);
        }
        node->children.push_back(std::move(tab));
    }
    if (!page) return;
    // the page's desktop mode is the view's, as the next event to the page sets it
    page->desktopMode = tabs->context->desktopMode;
    AccessibleNode panel;
    panel.role = ROLE_TAB_PANEL;
    panel.name = node->children[static_cast<size_t>(tabs->params[TAB_VIEW_CHOSEN])].name;
    panel.source = page;
    panel.states = inherited;
    const TabPageBox box = tabViewPageBox(tabs);
    panel.x = box.x;
    panel.y = box.y;
    panel.width = box.width;
    panel.height = box.height;
    accessibleAddGadgets(page, &panel);
    // a page keeps its focus gadget while the view is without the focus; the gadgets of a
    // disabled or hidden view take nothing
    takeAway(&panel, (focused ? 0u : ACCESSIBLE_FOCUSED) | (ACCESSIBLE_ENABLED & ~inherited) |
                         (ACCESSIBLE_VISIBLE & ~inherited));
    node->children.push_back(std::move(panel));
}

const GadgetKind TAB_VIEW_KIND = {"tab view",  ROLE_TAB_LIST, tabsPlaced,  tabsNaturalSize,
                                  freeTabData, tabKey,        tabsDescribe};

Gadget* tabViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height) {
    Gadget* tabs = gadgetNew(context, &TAB_VIEW_KIND, x, y, width, height);
    if (!tabs) return nullptr;
    tabs->params[TAB_VIEW_CHOSEN] = TAB_VIEW_NONE;
    tabs->kindData = new (std::nothrow) TabData();
    if (!tabs->kindData) {
        gadgetFree(tabs);
        return nullptr;
    }
    return gadgetRegister(tabs, tabViewDraw, tabViewEvent, tabViewDraw);
}

GuiContext* tabViewAddPage(Gadget* tabs, const std::string& caption) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    TabData* d = dataOf(tabs);
    GuiContext* page = guiContextCreate();
    if (!page) return nullptr;
    try {
        d->pages.push_back({caption, page});
    } catch (const std::bad_alloc&) {
        guiContextFree(page);
        return nullptr;
    }
    page->parent = tabs->context;
    if (tabs->params[TAB_VIEW_CHOSEN] == TAB_VIEW_NONE) tabs->params[TAB_VIEW_CHOSEN] = 0;
    putAwayPages(tabs);
    return page;
}

// --- Pages ----------------------------------------------------------------------------------

int32_t tabViewPageCount(const Gadget* tabs) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    return pageCount(tabs);
}

GuiContext* tabViewGetPage(const Gadget* tabs, int32_t page) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    return isPage(tabs, page) ? dataOf(tabs)->pages[static_cast<size_t>(page)].context : nullptr;
}

std::string tabViewGetCaption(const Gadget* tabs, int32_t page) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    return isPage(tabs, page) ? dataOf(tabs)->pages[static_cast<size_t>(page)].caption : "";
}

TabPageBox tabViewPageBox(const Gadget* tabs) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    const int32_t top = stripHeight() + PAGE_INSET;
    return {tabs->x + PAGE_INSET, saturate(int64_t{tabs->y} + top),
            std::max(tabs->width - 2 * PAGE_INSET, 0),
            std::max(tabs->height - top - PAGE_INSET, 0)};
}

int32_t tabViewTabAt(const Gadget* tabs, int32_t mouseX, int32_t mouseY) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    return tabAt(tabs, mouseX, mouseY);
}

// --- Choice ---------------------------------------------------------------------------------

int32_t tabViewGetChosen(const Gadget* tabs) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    return tabs->params[TAB_VIEW_CHOSEN];
}

void tabViewChoose(Gadget* tabs, int32_t page) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    if (choose(tabs, page)) gadgetRedraw(tabs);
}

// --- Reports --------------------------------------------------------------------------------

int32_t tabViewGetChange(const Gadget* tabs) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    return tabs->params[TAB_VIEW_CHANGE];
}

Gadget* tabViewGetChangedGadget(const Gadget* tabs) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    const GuiContext* page = chosenPage(tabs);
    if (tabs->params[TAB_VIEW_CHANGE] != TAB_CHANGE_GADGET || !page) return nullptr;
    return page->changedGadget;
}

// --- Handlers -------------------------------------------------------------------------------

void tabViewDraw(Gadget* tabs) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    putAwayPages(tabs);  // a hidden view shows no page
    widgetDraw(tabs, tabsPicture);
    if (GuiContext* page = chosenPage(tabs); page && tabs->state != STATE_HIDDEN) {
        guiContextDraw(page);  // each gadget keeps to its own box
    }
}

int32_t tabViewEvent(Gadget* tabs, int32_t event) {
    BEVEL_EXPECT_KIND(tabs, &TAB_VIEW_KIND);
    switch (event) {
        case EVENT_PRESS:
            return press(tabs);
        case EVENT_HOLD_INSIDE:
        case EVENT_HOLD_OUTSIDE:
        case EVENT_CLICK:
        case EVENT_RELEASE_OUTSIDE:
            return followPress(tabs, event);
        case EVENT_KEY:
            return key(tabs);
        case EVENT_WHEEL:
            return wheel(tabs);
        case EVENT_FOCUS:
            widgetSetFocused(tabs, TAB_VIEW_FOCUSED, 1);
            return -1;
        case EVENT_BLUR:
            blurPage(chosenPage(tabs));
            widgetSetFocused(tabs, TAB_VIEW_FOCUSED, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace bevel
