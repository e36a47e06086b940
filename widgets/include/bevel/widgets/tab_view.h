// The tab view: a row of tabs over a page, one page shown at a time. Each page is a context of
// its own (tabViewAddPage) in which the program makes the page's gadgets, inside the page box
// (tabViewPageBox); the gadgets of the pages not chosen keep their states and take every call,
// but nothing draws them (gui/gadget.h, Shown) until their tab is chosen again, when they are
// drawn as they now are over the page. A press on a tab, Left and Right on the tabs, and in
// desktop mode Ctrl+Tab and Ctrl+Shift+Tab (the next and the previous page, wrapping) choose
// another page; the view reports it.
//
// The page's gadgets get the pointer and the keys through the view: a press on the page goes
// on to the page's gadget under the pointer (one nested poll of the page per mouse event), a
// key goes to the page's focus gadget, the wheel to the page's gadget under the pointer. With
// the keyboard focus the view holds it on its tabs (the focus mark round the chosen tab's
// caption) or on one of the page's gadgets; in desktop mode Tab goes from the tabs through
// the page's gadgets that take the focus and then on to the gadget after the view, Shift+Tab
// back the same way; a press on a page's gadget that takes the focus gives it the focus. The
// pages are in desktop mode while the view's context is.
//
// Reports: each event that changes what the program should know returns 1 (the view is the
// context's changedGadget); tabViewGetChange says what it was: TAB_CHANGE_PAGE (another page
// is chosen: tabViewGetChosen) or TAB_CHANGE_GADGET (a gadget of the page reported a change:
// tabViewGetChangedGadget names it, and its page's context holds the rest of the report).
//
// Geometry, with W x F the theme's font cell (fontWidth x fontHeight), for a view at (x, y),
// width x height, tabs of captions c0, c1, ... of n0, n1, ... cells:
//   the strip     (x, y), width x S, S = F + 8
//   tab i         (tx_i, y), w_i = W * n_i + 16 wide; tx_0 = x + 4, tx_i+1 = tx_i + w_i
//   the page      (x, y + S), width x (height - S)
//   the page box  (x + 2, y + S + 2), (width - 4) x (height - S - 4): where the page's gadgets go
// gadgetSetBounds (gui/gadget.h) gives it any size, drawn by the same formulas (the program
// lays the pages' gadgets out again in the new page box); its natural size is the size it was
// made at, made wider where the tabs need it (tx of the last tab's end - x + 4).
// The picture, cut to the view's box:
//   drawFilledBox (x, y, width, S, faceColour)
//   each tab but the chosen one: drawRaisedBevel (tx_i, y + 2, w_i, S - 1, faceColour), its
//     caption at (tx_i + 8, y + 5) in textColour
//   drawFilledBox (x, y + S, width, height - S, faceColour) and drawRaisedBevel over it
//   the chosen tab: drawRaisedBevel (tx - 2, y, w + 4, S + 1, faceColour), then drawFilledBox
//     (tx - 1, y + S, w + 2, 1, faceColour) joins it to the page; its caption at (tx + 8, y + 3)
//   while focused on the tabs: widgetDrawFocusMark (tx + 4, y + 2, w - 8, F + 2) of the chosen
//   then the chosen page's gadgets, each in turn given what is now under it as its background
//     (guiContextDraw), in their own states, over a disabled view's faded picture too
// Captions are Windows-1252, drawn with drawTextAsTyped (UTF-8 in the UTF-8 text mode).
//
// Slot layout:
//   params[TAB_VIEW_CHOSEN]     the chosen page, or TAB_VIEW_NONE before the first is added
//   params[TAB_VIEW_FOCUSED]    1 from taking the keyboard focus to EVENT_BLUR
//   params[TAB_VIEW_PRESS]      what the left button took hold of: TabPress
//   params[TAB_VIEW_REPORT]     the change a press made (TabChange) while it waits to be
//                               reported, else TAB_CHANGE_NONE
//   params[TAB_VIEW_CHANGE]     what the last report was: TabChange
//   kindData                    the pages: each one's caption and context, owned; freed with the
//                               view (and with them every gadget made in them)
//   images[IMAGE_BACKGROUND]    the saved background
//
// Events (tabViewEvent):
//   EVENT_PRESS                 on a tab: that page chosen, the focus on the tabs, reported with
//                               the next event; on the page: the page's poll. -1: takes the
//                               keyboard focus
//   EVENT_HOLD_INSIDE, _OUTSIDE, EVENT_CLICK, EVENT_RELEASE_OUTSIDE
//                               a press on the page: the page's poll; 1 when a gadget of it
//                               reported, or the press's change waits; else 0
//   EVENT_KEY                   on the tabs: Left and Right the page before and after, Home and
//                               End the first and the last; on a page's gadget: that gadget's
//                               EVENT_KEY, its result read as the dispatch reads it. 1 when
//                               something was reported, else 0
//   EVENT_WHEEL                 (desktop mode) the page's gadget under the pointer gets it; 1
//                               when it reported
//   EVENT_FOCUS                 drawn focused on the tabs; -1: takes the focus
//   EVENT_BLUR                  the page's focus gadget gets EVENT_BLUR; the focus mark goes; 0
// Tab and Shift+Tab (desktop mode) come to the kind's focusTab (gui/gadget.h): with Ctrl the
// next or previous page, the focus on the tabs, 2; else the focus to the next (previous) gadget
// of the page that takes it, or back to the tabs, 1; past the last (before the tabs) 0.
//
//   Constants   TabViewSlot, TabPress, TabChange, TabPageBox, TAB_VIEW_NONE
//   Make        TAB_VIEW_KIND, tabViewCreate, tabViewAddPage
//   Pages       tabViewPageCount, tabViewGetPage, tabViewGetCaption, tabViewPageBox,
//               tabViewTabAt
//   Choice      tabViewGetChosen, tabViewChoose
//   Reports     tabViewGetChange, tabViewGetChangedGadget
//   Handlers    tabViewDraw (also onChange), tabViewEvent
#pragma once

#include <cstdint>
#include <string>

#include <bevel/gui/gadget.h>

namespace bevel {

enum TabViewSlot : int32_t {
    TAB_VIEW_CHOSEN = 0,
    TAB_VIEW_FOCUSED = 1,
    TAB_VIEW_PRESS = 2,
    TAB_VIEW_REPORT = 3,
    TAB_VIEW_CHANGE = 4,
};

// What the left button took hold of (params[TAB_VIEW_PRESS]).
enum TabPress : int32_t {
    TAB_PRESS_NONE = 0,  // nothing, or the strip beside the tabs
    TAB_PRESS_TAB = 1,   // a tab
    TAB_PRESS_PAGE = 2,  // the page: its gadgets have the press
};

// What the last report of the view was (tabViewGetChange).
enum TabChange : int32_t {
    TAB_CHANGE_NONE = 0,    // no report yet
    TAB_CHANGE_PAGE = 1,    // another page is chosen
    TAB_CHANGE_GADGET = 2,  // a gadget of the chosen page reported: tabViewGetChangedGadget
};

// A box on the screen: x .. x + width - 1, y .. y + height - 1.
struct TabPageBox {
    int32_t x, y, width, height;  // its top left corner and size
};

constexpr int32_t TAB_VIEW_NONE = -1;  // no page

// --- Make -----------------------------------------------------------------------------------

extern const GadgetKind TAB_VIEW_KIND;  // "tab view"; every function below expects one

// A hidden, registered tab view at (x, y), width x height, without pages. Not drawn; null when
// memory runs out (nothing is left behind).
Gadget* tabViewCreate(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height);
// A page at the right end of the tabs, with its tab's caption; the first page added is chosen.
// Returns its context, owned by the view, in which the program makes the page's gadgets; null
// when memory runs out (no page added). Not drawn.
GuiContext* tabViewAddPage(Gadget* tabs, const std::string& caption);

// --- Pages ----------------------------------------------------------------------------------

int32_t tabViewPageCount(const Gadget* tabs);                     // how many pages
GuiContext* tabViewGetPage(const Gadget* tabs, int32_t page);     // its context; null: no such page
std::string tabViewGetCaption(const Gadget* tabs, int32_t page);  // "" for no such page
TabPageBox tabViewPageBox(const Gadget* tabs);  // where the pages' gadgets go (the geometry)
// The tab under the window pixel (mouseX, mouseY), or TAB_VIEW_NONE.
int32_t tabViewTabAt(const Gadget* tabs, int32_t mouseX, int32_t mouseY);

// --- Choice ---------------------------------------------------------------------------------

int32_t tabViewGetChosen(const Gadget* tabs);  // the chosen page, or TAB_VIEW_NONE
// Chooses the page (no such page: nothing changes): the old page put away, the new one drawn
// as it now is; the focus, if on a page's gadget, goes back to the tabs. Not reported.
void tabViewChoose(Gadget* tabs, int32_t page);

// --- Reports --------------------------------------------------------------------------------

int32_t tabViewGetChange(const Gadget* tabs);  // TabChange of the last report
// The page's gadget of the last TAB_CHANGE_GADGET report, or null.
Gadget* tabViewGetChangedGadget(const Gadget* tabs);

// --- Handlers -------------------------------------------------------------------------------

// The strip, the tabs, the page and the chosen page's gadgets, by state; also onChange.
void tabViewDraw(Gadget* tabs);
int32_t tabViewEvent(Gadget* tabs, int32_t event);  // see the table above

}  // namespace bevel
