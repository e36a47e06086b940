// Gadget and context lifetime, state setters, handler invokers and the background capture.
#include <bevel/gui/gadget.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <bevel/gui/menu.h>
#include <bevel/gui/timer.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_history.h>
#include "invariant.h"

namespace bevel {

// --- Lifetime -------------------------------------------------------------------------------

GuiContext* guiContextCreate() {
    GuiContext* context = new (std::nothrow) GuiContext();
    // a context made after the screen changed size has not missed it (0 for a fixed window)
    if (context) context->screenResizes = screenResizeCount();
    return context;
}

void gadgetFree(Gadget* gadget) {
    if (!gadget) return;
    for (Image*& image : gadget->images) {
        imageDestroy(image);
        image = nullptr;
    }
    if (gadget->textBuffer && gadget->ownsTextBuffer == 1) {
        textBufferDestroy(gadget->textBuffer);
        delete gadget->textBuffer;
    }
    delete gadget->history;
    if (gadget->kindData && gadget->kind->freeData) gadget->kind->freeData(gadget);
    guiContextFree(gadget->childContext);
    delete gadget;
}

void guiContextFree(GuiContext* context) {
    if (!context) return;
    for (Gadget* gadget = context->firstGadget; gadget;) {
        Gadget* next = gadget->next;  // read before the gadget goes
        gadgetFree(gadget);
        gadget = next;
    }
    for (Menu* menu = context->firstMenu; menu;) {
        Menu* next = menu->next;
        menuFree(menu);
        menu = next;
    }
    for (MenuEntry* entry = context->firstShortcut; entry;) {
        MenuEntry* next = entry->next;
        delete entry;
        entry = next;
    }
    imageDestroy(context->menuBarImage);
    timerStopAll(context);
    delete context;
}

void guiAddGadget(GuiContext* context, Gadget* gadget) {
    BEVEL_INVARIANT(!invariantListed(context->firstGadget, gadget),
                    "a gadget is registered only once");
    if (!context->firstGadget) context->firstGadget = gadget;
    if (context->lastGadget) context->lastGadget->next = gadget;
    context->lastGadget = gadget;
}

Gadget* gadgetNew(GuiContext* context, const GadgetKind* kind, int32_t x, int32_t y, int32_t width,
                  int32_t height) {
    Gadget* gadget = new (std::nothrow) Gadget();
    if (!gadget) return nullptr;
    gadget->kind = kind;
    gadget->context = context;
    gadget->next = nullptr;
    gadget->pressed = 0;
    gadget->state = STATE_HIDDEN;
    gadget->x = x;
    gadget->y = y;
    gadget->width = width;
    gadget->height = height;
    gadget->naturalWidth = width;
    gadget->naturalHeight = height;
    return gadget;
}

Gadget* gadgetNew(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height) {
    return gadgetNew(context, &GADGET_KIND, x, y, width, height);
}

Gadget* gadgetRegister(Gadget* gadget, GadgetDrawHandler onDraw, GadgetEventHandler onEvent,
                       GadgetChangeHandler onChange) {
    gadget->onDraw = onDraw;
    gadget->onEvent = onEvent;
    gadget->onChange = onChange;
    gadgetCaptureBackground(gadget);
    guiAddGadget(gadget->context, gadget);
    if (gadget->childContext) gadget->childContext->parent = gadget->context;
    return gadget;
}

// --- Kinds ----------------------------------------------------------------------------------

const GadgetKind GADGET_KIND = {"gadget", 0};

bool gadgetIsKind(const Gadget* gadget, const GadgetKind* kind) { return gadget->kind == kind; }

// "a" or "an", as the name is said.
static const char* articleFor(const char* name) {
    return name[0] != '\0' && std::strchr("aeiouAEIOU", name[0]) ? "an" : "a";
}

void gadgetExpectKind(const Gadget* gadget, const GadgetKind* kind, const char* function) {
    if (gadget->kind == kind) return;
    std::fprintf(stderr, "bevel: %s was given %s %s, not %s %s\n", function,
                 articleFor(gadget->kind->name), gadget->kind->name, articleFor(kind->name),
                 kind->name);
    std::fflush(stderr);
    std::abort();
}

// --- States ---------------------------------------------------------------------------------

// The parent draws before its parts, and every part takes the parent's target state.
static void setState(Gadget* gadget, int32_t target) {
    gadget->previousState = gadget->state;
    gadget->state = target;
    gadgetRedraw(gadget);
    if (!gadget->childContext) return;
    for (Gadget* child : gadget->children) {
        if (child) setState(child, target);
    }
}

void gadgetActivate(Gadget* gadget) { setState(gadget, STATE_ACTIVE); }
void gadgetDisable(Gadget* gadget) { setState(gadget, STATE_DISABLED); }
void gadgetHide(Gadget* gadget) { setState(gadget, STATE_HIDDEN); }

void gadgetRestoreState(Gadget* gadget) {
    switch (gadget->previousState) {
        case STATE_HIDDEN:
            gadgetHide(gadget);
            break;
        case STATE_ACTIVE:
            gadgetActivate(gadget);
            break;
        case STATE_DISABLED:
            gadgetDisable(gadget);
            break;
        default:
            break;
    }
}

// Both ends included; a last that never comes runs the operation to the end of the list.
static void forRange(Gadget* first, Gadget* last, void (*operation)(Gadget*)) {
    for (Gadget* gadget = first; gadget; gadget = gadget->next) {
        operation(gadget);
        if (gadget == last) break;
    }
}

void gadgetActivateRange(Gadget* first, Gadget* last) { forRange(first, last, gadgetActivate); }
void gadgetDisableRange(Gadget* first, Gadget* last) { forRange(first, last, gadgetDisable); }
void gadgetHideRange(Gadget* first, Gadget* last) { forRange(first, last, gadgetHide); }
void gadgetRestoreStateRange(Gadget* first, Gadget* last) {
    forRange(first, last, gadgetRestoreState);
}

// --- Handlers -------------------------------------------------------------------------------

int32_t gadgetGetPressed(const Gadget* gadget) { return gadget->pressed; }

void gadgetSetPressed(Gadget* gadget, int32_t value) {
    gadget->pressed = value;
    gadgetRedraw(gadget);
}

void gadgetRedraw(Gadget* gadget) {
    if (gadget->onDraw && guiContextShown(gadget->context)) gadget->onDraw(gadget);
}

void gadgetNotifyChange(Gadget* gadget) {
    if (gadget->onChange) gadget->onChange(gadget);
}

void gadgetSetCaption(Gadget* gadget, const std::string& text) {
    gadget->caption = text;
    gadgetNotifyChange(gadget);
}

void gadgetIgnore(Gadget*) {}

int32_t gadgetCallEvent(Gadget* gadget, int32_t event) {
    return gadget->onEvent ? gadget->onEvent(gadget, event) : 0;
}

// --- Shown ----------------------------------------------------------------------------------

void guiSetPutAway(GuiContext* context, int32_t value) { context->putAway = value; }

bool guiContextShown(const GuiContext* context) {
    for (; context; context = context->parent)
        if (context->putAway != 0) return false;
    return true;
}

// --- Background -----------------------------------------------------------------------------

void gadgetCaptureBackground(Gadget* gadget) {
    Image* background = gadget->images[IMAGE_BACKGROUND];
    if (background && background->width == gadget->width && background->height == gadget->height) {
        // the same size again (a kind that recaptures as it is placed): the pixels are reused,
        // as a new image would start where the box leaves the screen
        const bool onScreen = gadget->x >= 0 && gadget->y >= 0 &&
                              int64_t{gadget->x} + gadget->width <= screenWidth() &&
                              int64_t{gadget->y} + gadget->height <= screenHeight();
        if (!onScreen) {
            std::fill_n(background->pixels,
                        static_cast<size_t>(background->width) * background->height, MASK_COLOUR);
        }
    } else {
        imageDestroy(background);
        background = imageCreate(gadget->width, gadget->height);
        gadget->images[IMAGE_BACKGROUND] = background;
        if (!background) return;
    }
    // width - 1 first: a gadget may end on the last 32-bit coordinate
    imageCapture(gadget->x, gadget->y, gadget->x + (gadget->width - 1),
                 gadget->y + (gadget->height - 1), background);
    // Outside the shape the gadget covers nothing, so the faded put leaves the screen alone.
    const Image* mask = gadget->images[IMAGE_SHAPE_MASK];
    if (!mask) return;
    for (int32_t row = 0; row < gadget->height; ++row) {
        for (int32_t column = 0; column < gadget->width; ++column) {
            if (getPixel(mask, column, row) == MASK_COLOUR) {
                setPixel(background, column, row, MASK_COLOUR);
            }
        }
    }
}

// --- Bounds ---------------------------------------------------------------------------------

namespace {

// A size below 0 is 0; one that would take the far edge (start + extent) past INT32_MAX ends
// there, so that no sum over the box overflows.
int32_t extentFrom(int32_t start, int32_t extent) {
    const int64_t most = std::min<int64_t>(int64_t{std::numeric_limits<int32_t>::max()} - start,
                                           std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp<int64_t>(extent, 0, std::max<int64_t>(most, 0)));
}

// What the gadget and its parts cover goes back to what was under them: the parts first,
// since they were drawn after it.
void eraseTree(Gadget* gadget) {
    if (gadget->childContext) {
        for (int32_t slot = GADGET_CHILDREN - 1; slot >= 0; --slot) {
            if (gadget->children[slot]) eraseTree(gadget->children[slot]);
        }
    }
    // a hidden gadget shows its background already; putting it back again could cover what
    // was drawn over it since. Outside a shape the saved pixels are mask colour, left alone.
    if (gadget->state != STATE_HIDDEN && guiContextShown(gadget->context)) {
        imagePut(gadget->x, gadget->y, gadget->images[IMAGE_BACKGROUND], PUT_BLEND, 255);
    }
}

// The gadget, then its parts in slot order, each in its own state.
void drawTree(Gadget* gadget) {
    gadgetRedraw(gadget);
    if (!gadget->childContext) return;
    for (Gadget* child : gadget->children) {
        if (child) drawTree(child);
    }
}

// The backgrounds of the gadget and its parts taken again where they are, before any of them
// is drawn. A kind without parts is placed anew at its own box, so that it saves them its own
// way (a pass-through kind's unmasked); a composite is not, since placing it may fit its parts
// differently from how it made them (a scrolled list's bar reaches a pixel below its box).
void captureTree(Gadget* gadget) {
    if (!gadget->childContext) {
        gadgetPlace(gadget, gadget->x, gadget->y, gadget->width, gadget->height);
        return;
    }
    gadgetCaptureBackground(gadget);
    for (Gadget* child : gadget->children) {
        if (child) captureTree(child);
    }
}

}  // namespace

void gadgetPlace(Gadget* gadget, int32_t x, int32_t y, int32_t width, int32_t height) {
    gadget->x = x;
    gadget->y = y;
    gadget->width = extentFrom(x, width);
    gadget->height = extentFrom(y, height);
    gadgetCaptureBackground(gadget);
    if (gadget->kind->boundsChanged) gadget->kind->boundsChanged(gadget);
}

void gadgetSetBounds(Gadget* gadget, int32_t x, int32_t y, int32_t width, int32_t height) {
    const GadgetBounds move = {gadget, x, y, width, height};
    gadgetSetBoundsList(&move, 1);
}

void gadgetSetBoundsList(const GadgetBounds* moves, int32_t count) {
    if (!moves || count < 1) return;
    // a gadget named again moves to its last box only: placing it twice would save its own
    // first picture as its background
    std::vector<bool> last(static_cast<size_t>(count), true);
    if (count > 1) {
        std::vector<std::pair<const Gadget*, int32_t>> named;
        named.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) named.emplace_back(moves[i].gadget, i);
        std::sort(named.begin(), named.end());
        for (size_t i = 0; i + 1 < named.size(); ++i) {
            if (named[i].first == named[i + 1].first) last[named[i].second] = false;
        }
    }
    screenLock();
    for (int32_t i = count - 1; i >= 0; --i) {
        if (last[i] && moves[i].gadget) eraseTree(moves[i].gadget);
    }
    for (int32_t i = 0; i < count; ++i) {
        const GadgetBounds& m = moves[i];
        if (!last[i] || !m.gadget) continue;
        gadgetPlace(m.gadget, m.x, m.y, m.width, m.height);
        drawTree(m.gadget);
    }
    screenUnlock();
}

namespace {

// The gadget, then its parts in slot order, each saving what is under it before it draws.
void captureAndDrawTree(Gadget* gadget) {
    gadgetCaptureBackground(gadget);
    gadgetRedraw(gadget);
    if (!gadget->childContext) return;
    for (Gadget* child : gadget->children) {
        if (child) captureAndDrawTree(child);
    }
}

}  // namespace

void guiContextDraw(GuiContext* context) {
    if (!guiContextShown(context)) return;
    screenLock();
    for (Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next) {
        captureAndDrawTree(gadget);
    }
    screenUnlock();
}

void guiRedrawAll(GuiContext* context) {
    screenLock();
    // in the order they were made, so that each saves the pictures of those made before it
    for (Gadget* gadget = context->firstGadget; gadget; gadget = gadget->next) {
        captureTree(gadget);
        drawTree(gadget);
    }
    screenUnlock();
}

GadgetSize gadgetNaturalSize(const Gadget* gadget) {
    if (gadget->kind->naturalSize) return gadget->kind->naturalSize(gadget);
    return {gadget->naturalWidth, gadget->naturalHeight};
}

}  // namespace bevel
