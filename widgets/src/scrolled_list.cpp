// The scrolled list: a list view and its scroll bar, kept in line with each other.
#include <bevel/widgets/scrolled_list.h>

#include <algorithm>
#include <cstdint>

#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/list_place.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/widget_draw.h>
#include "saturate.h"

namespace bevel {

namespace {

Gadget* viewOf(const Gadget* list) { return list->children[SCROLLED_LIST_VIEW]; }
Gadget* barOf(const Gadget* list) { return list->children[SCROLLED_LIST_BAR]; }

// scrolledListSync: whether the list view reported a selection in this event.
bool syncParts(Gadget* list) {
    guiPoll(list->childContext, -1, 0);
    const Gadget* changed = list->childContext->changedGadget;
    const bool clicked = changed == viewOf(list);
    list->params[SCROLLED_LIST_CLICKED] = clicked ? 1 : 0;  // kept for readers of the slots
    if (!clicked && (changed == barOf(list) ||
                     listViewGetTopLine(viewOf(list)) != scrollBarGetValue(barOf(list)))) {
        // also unreported: after a select the bar compares with the value it last read, so
        // a scroll back to exactly that value is no change to it, yet it moved the thumb
        listViewSetTopLine(viewOf(list), scrollBarGetValue(barOf(list)));
        listViewRedrawChanges(viewOf(list));
    }
    return clicked;
}

// After the view's entries changed: the bar's range follows them, its value the view's top.
bool followEntries(Gadget* list, bool changed) {
    if (changed) {
        scrollBarSetRangeAndValue(barOf(list), 1, gadgetLineCount(list),
                                  listViewGetTopLine(viewOf(list)));
    }
    return changed;
}

}  // namespace

// --- Make -----------------------------------------------------------------------------------

// A new box: the list view's columns and rows that fit beside the bar, the bar at its right
// edge and one pixel longer, a page of the new rows, and the top line where the bar keeps it.
static void scrolledListPlaced(Gadget* list) {
    const TextBoxSize box = textBoxFit(list->width, list->height, SCROLL_TRACK_THICKNESS);
    const int32_t barWidth = std::min(SCROLL_TRACK_THICKNESS, list->width - box.width);
    const int32_t barLength = std::min(box.height + 1, list->height);  // within the box given
    widgetTakeSize(list, box.width + barWidth, box.height);
    gadgetPlace(viewOf(list), list->x, list->y, box.width, box.height);
    gadgetPlace(barOf(list), list->x + box.width, list->y, barWidth, barLength);
    scrollBarSetPageSize(barOf(list), box.rows);
    listViewSetTopLine(viewOf(list), scrollBarGetValue(barOf(list)));
}

// The size it was made at and the pixel the bar reaches below it.
static GadgetSize scrolledListNaturalSize(const Gadget* list) {
    return {list->naturalWidth, list->naturalHeight + 1};
}

// The entries of its view, as the list they are to the user.
static void scrolledDescribe(const Gadget* list, AccessibleNode* node) {
    if (const Gadget* view = list->children[SCROLLED_LIST_VIEW]) {
        AccessibleNode part = accessibleDescribeGadget(view);
        for (AccessibleNode& item : part.children) {
            item.source = list;
            if (!(node->states & ACCESSIBLE_ENABLED)) item.states &= ~ACCESSIBLE_ENABLED;
            node->children.push_back(std::move(item));
        }
    }
    accessibleFocusableInDesktopMode(list, node);
}

const GadgetKind SCROLLED_LIST_KIND = {"scrolled list",         ROLE_LIST, scrolledListPlaced,
                                       scrolledListNaturalSize, nullptr,   nullptr,
                                       scrolledDescribe};

Gadget* scrolledListCreate(GuiContext* context, int32_t x, int32_t y, int32_t columns,
                           int32_t rows) {
    // the list view's box with the bar to its right, one pixel longer than the box
    const TextBoxSize box = textBoxSize(x, y, columns, rows, SCROLL_TRACK_THICKNESS, 1);
    Gadget* list = gadgetNew(context, &SCROLLED_LIST_KIND, x, y, box.width + SCROLL_TRACK_THICKNESS,
                             box.height);
    if (!list) return nullptr;

    // the parts, in the child context; the bar's value is the first line shown
    GuiContext* parts = guiContextCreate();
    list->childContext = parts;
    if (!parts) {
        gadgetFree(list);
        return nullptr;
    }
    list->children[SCROLLED_LIST_VIEW] = listViewCreate(parts, x, y, box.columns, box.rows);
    list->children[SCROLLED_LIST_BAR] =
        scrollBarCreate(parts, x + box.width, y, box.height + 1, 1, 1, 1, box.rows, 1);
    if (!viewOf(list) || !barOf(list)) {
        gadgetFree(list);  // with the child context and the parts already made
        return nullptr;
    }
    list->textBuffer = viewOf(list)->textBuffer;
    list->ownsTextBuffer = 0;
    return gadgetRegister(list, scrolledListDraw, scrolledListEvent, scrolledListChange);
}

// --- Entries --------------------------------------------------------------------------------

bool scrolledListInsertEntry(Gadget* list, int32_t n, const std::string& text) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    return followEntries(list, listViewInsertEntry(viewOf(list), n, text));
}

bool scrolledListSetEntry(Gadget* list, int32_t n, const std::string& text) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    return listViewSetEntry(viewOf(list), n, text);  // the number of entries stays
}

bool scrolledListRemoveEntry(Gadget* list, int32_t n) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    return followEntries(list, listViewRemoveEntry(viewOf(list), n));
}

bool scrolledListSetEntries(Gadget* list, const std::vector<std::string>& texts) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    return followEntries(list, listViewSetEntries(viewOf(list), texts));
}

void scrolledListSetKeepPlace(Gadget* list, int32_t keep) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    list->params[SCROLLED_LIST_KEEP_PLACE] = keep != 0 ? 1 : 0;
}

// --- Selection ------------------------------------------------------------------------------

int32_t scrolledListGetSelection(const Gadget* list) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    return listViewGetSelection(viewOf(list));
}

void scrolledListSelect(Gadget* list, int32_t n) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    int32_t lineCount = gadgetLineCount(list);
    if (n < 0) n = 0;
    if (n > lineCount) n = lineCount;
    listViewSetSelection(viewOf(list), n);
    scrollBarSetValue(barOf(list), n);  // the track keeps it within the scroll range
    listViewSetTopLine(viewOf(list), scrollBarGetValue(barOf(list)));
    gadgetRedraw(list);
}

// --- Handlers -------------------------------------------------------------------------------

void scrolledListSync(Gadget* list) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    syncParts(list);
}

void scrolledListDraw(Gadget* list) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    gadgetRedraw(viewOf(list));
}

// Desktop mode: the wheel scrolls, the list takes the focus, and keys move the selection.
static int32_t scrolledListDesktopEvent(Gadget* list, int32_t event) {
    Gadget* view = viewOf(list);
    switch (event) {
        case EVENT_WHEEL: {
            const int64_t top = int64_t{scrollBarGetValue(barOf(list))} -
                                int64_t{list->context->wheel} * WHEEL_LINES;
            scrollBarSetValue(barOf(list), saturate(top));
            listViewSetTopLine(view, scrollBarGetValue(barOf(list)));
            listViewRedrawChanges(view);
            return 0;  // scrolling is not reported
        }
        case EVENT_KEY:
            return scrolledListKey(list);
        case EVENT_FOCUS:
            gadgetSetPressed(view, 1);
            return -1;  // the view draws the focus mark
        case EVENT_BLUR:
            gadgetSetPressed(view, 0);
            return 0;
        default:
            return 0;
    }
}

int32_t scrolledListKey(Gadget* list) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    const GuiContext* context = list->context;
    Gadget* view = viewOf(list);
    const int32_t count = gadgetLineCount(list);
    if (context->keyExtended == 0 || count == 0) return 0;
    const int64_t rows = listViewGetRows(view);
    const int64_t selected = scrolledListGetSelection(list);
    int64_t next;
    switch (context->keyCode) {
        case SCAN_UP:
            next = selected - 1;
            break;
        case SCAN_DOWN:
            next = selected + 1;
            break;
        case SCAN_PAGE_UP:
            next = selected - rows;
            break;
        case SCAN_PAGE_DOWN:
            next = selected + rows;
            break;
        case SCAN_HOME:
            next = 1;
            break;
        case SCAN_END:
            next = count;
            break;
        default:
            return 0;
    }
    next = std::clamp<int64_t>(next, 1, count);
    listViewSetSelection(view, static_cast<int32_t>(next));
    // in view: scrolled as little as it takes
    int64_t top = scrollBarGetValue(barOf(list));
    if (next < top) top = next;
    if (next >= top + rows) top = next - rows + 1;
    scrollBarSetValue(barOf(list), static_cast<int32_t>(top));
    listViewSetTopLine(view, scrollBarGetValue(barOf(list)));
    listViewRedrawChanges(view);
    return 1;  // reported as a press on the entry is
}

int32_t scrolledListEvent(Gadget* list, int32_t event) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    if (list->context->desktopMode != 0 && event >= EVENT_KEY) {
        return scrolledListDesktopEvent(list, event);
    }
    if (event < EVENT_PRESS || event > EVENT_RELEASE_OUTSIDE) return 0;
    return syncParts(list) ? 1 : 0;
}

void scrolledListChange(Gadget* list) {
    BEVEL_EXPECT_KIND(list, &SCROLLED_LIST_KIND);
    Gadget* view = viewOf(list);
    ListPlace place;  // nothing selected, from the first entry
    if (list->params[SCROLLED_LIST_KEEP_PLACE] != 0) {
        place = listPlaceKept({listViewGetSelection(view), listViewGetTopLine(view)},
                              gadgetLineCount(list), listViewGetRows(view));
    }
    listViewSetSelection(view, place.selected);
    scrollBarSetRangeAndValue(barOf(list), 1, gadgetLineCount(list), place.top);
    listViewSetTopLine(view, place.top);
    gadgetRedraw(view);
}

}  // namespace bevel
