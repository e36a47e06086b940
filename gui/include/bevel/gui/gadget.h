// The gadget and context records, their constants, and everything that makes, changes and
// frees gadgets and contexts.
//
// A gadget is one control on the screen: a plain record registered in a GuiContext. A kind
// (widgets/) is a constructor that fills the record and installs three handlers; a composite
// kind owns a child context for its parts. Every constructor reads the same way:
//
//     Gadget* gadget = gadgetNew(context, &KIND, x, y, width, height);  // hidden, unregistered
//     if (!gadget) return nullptr;
//     gadget->params[...] = ...;                  // the kind's slots, buffer, shape mask
//     ... make a child context and its parts ...  // composites only
//     return gadgetRegister(gadget, kindDraw, kindEvent, kindChange);  // capture, register
//
// A constructor that gives up between the two calls frees its gadget with gadgetFree.
//
// Slot layout shared by every kind:
//   images[IMAGE_BACKGROUND]  the screen under the gadget when it was made (hide and fade)
//   images[IMAGE_SHAPE_MASK]  optional: the gadget's size, 0xFFFF00FF outside its shape
//   images[IMAGE_SPARE_1], images[IMAGE_SPARE_2]  free for the kind
//   params[0..15]             the kind's own; each kind names its slots in its header
//   children[0..7]            a composite's parts, registered in its childContext
//
// Ownership: a context owns its gadgets and, through them, every non-null image, each
// textBuffer with ownsTextBuffer exactly 1 (made with new and textBufferInit; freed with
// textBufferDestroy and delete), each history (made with new), each kindData (freed by its
// kind's freeData), each childContext with all it holds, its menus with their entries and
// images (gui/menu.h), its menuBarImage and its timers (gui/timer.h). Gadgets are never
// removed singly; guiContextFree frees the whole tree.
//
// Handlers: an empty slot does nothing (an empty onEvent counts as returning 0).
//
// Kinds: each kind defines one GadgetKind record for the program's whole life and names it in
// gadgetNew; its header declares it (extern const GadgetKind SLIDER_KIND). A gadget's kind is
// that record's address, so gadget->kind == &SLIDER_KIND tells a slider. Every function of a
// kind begins with BEVEL_EXPECT_KIND, which in a build without NDEBUG stops the program when
// it is handed a gadget of another kind, instead of letting it write that gadget's slots.
//
//   Constants   STATE_*, BUTTON_*, EVENT_*, IMAGE_*, slot counts (the keys and mouse bits
//               are named in draw/display.h)
//   Records     GadgetKind, Gadget, GuiContext
//   Lifetime    guiContextCreate, guiContextFree, guiAddGadget, gadgetNew, gadgetRegister,
//               gadgetFree
//   Kinds       GADGET_KIND, gadgetIsKind, gadgetExpectKind, BEVEL_EXPECT_KIND
//   States      gadgetActivate, gadgetDisable, gadgetHide, gadgetRestoreState, and the
//               ...Range forms of all four
//   Handlers    gadgetGetPressed, gadgetSetPressed, gadgetRedraw, gadgetNotifyChange,
//               gadgetSetCaption, gadgetIgnore, gadgetCallEvent
//   Shown       guiSetPutAway, guiContextShown, guiContextDraw
//   Background  gadgetCaptureBackground, guiRedrawAll
//   Bounds      GadgetSize, GadgetBounds, gadgetSetBounds, gadgetSetBoundsList, gadgetPlace,
//               gadgetNaturalSize
#pragma once

#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

struct TextBuffer;
struct TextHistory;  // text/text_history.h
struct Gadget;
struct GuiContext;
struct Menu;            // gui/menu.h
struct MenuEntry;       // gui/menu.h
struct Timer;           // gui/timer.h
struct AccessibleNode;  // gui/accessible.h

// --- Constants ------------------------------------------------------------------------------

// How a gadget is drawn, and whether the pointer and the keys reach it.
enum GadgetState : int32_t {
    STATE_HIDDEN = 0,    // drawn as its saved background; not hit, no keys
    STATE_ACTIVE = 1,    // drawn normally; hit by the pointer, receives keys
    STATE_DISABLED = 2,  // drawn, then faded towards its saved background; not hit, no keys
};

// A mouse button in one pass of the poll.
enum ButtonState : int32_t {
    BUTTON_UP = 0,        // up, and was up in the previous pass
    BUTTON_HELD = 1,      // down, and was down in the previous pass
    BUTTON_RELEASED = 2,  // went up in this pass
    BUTTON_PRESSED = 3,   // went down in this pass
};

// What a gadget's onEvent is told; gui/dispatch.h says when.
enum EventCode : int32_t {
    EVENT_NONE = 0,             // left button up; sent to the last pressed gadget every pass
    EVENT_PRESS = 1,            // the left button went down over this gadget
    EVENT_HOLD_INSIDE = 2,      // held, pointer over this pressed gadget
    EVENT_HOLD_OUTSIDE = 3,     // held, pointer elsewhere
    EVENT_CLICK = 4,            // went up over this pressed gadget
    EVENT_RELEASE_OUTSIDE = 5,  // went up elsewhere
    EVENT_KEY = 6,              // a key for the focus gadget: context's key, keyCode, keyExtended
    EVENT_BLUR = 7,             // this gadget loses the keyboard focus
    // only sent while the context's desktopMode is on (gui/dispatch.h):
    EVENT_WHEEL = 8,  // the wheel turned over this gadget: context's wheel steps
    EVENT_FOCUS = 9,  // the keyboard focus is offered: -1 takes it, 0 declines
    // only sent to a gadget that started a timer (gui/timer.h):
    EVENT_TIMER = 10,  // one of its timers fired: the context's firedTimer says which
    // only sent to a gadget that another names as its contextMenu or tooltip (gui/dispatch.h):
    EVENT_CONTEXT = 11,  // the right button went down on that one, or its menu key came
    EVENT_POINTER = 12,  // the pointer moved or a button or key went down (a tooltip's cue)
};

// The slots of images[] that every kind shares.
enum GadgetImageSlot : int32_t {
    IMAGE_BACKGROUND = 0,  // saved background (gadgetCaptureBackground)
    IMAGE_SHAPE_MASK = 1,  // shape mask, or null for a rectangular gadget
    IMAGE_SPARE_1 = 2,     // free for the kind
    IMAGE_SPARE_2 = 3,     // free for the kind
};

constexpr int32_t GADGET_PARAMS = 16;   // a gadget's params[]
constexpr int32_t GADGET_IMAGES = 4;    // its images[]
constexpr int32_t GADGET_CHILDREN = 8;  // its children[]

// --- Records --------------------------------------------------------------------------------

using GadgetDrawHandler = void (*)(Gadget* gadget);                     // onDraw
using GadgetEventHandler = int32_t (*)(Gadget* gadget, int32_t event);  // onEvent
using GadgetChangeHandler = void (*)(Gadget* gadget);                   // onChange

// A size in pixels, as a kind's naturalSize asks for one.
struct GadgetSize {
    int32_t width;   // across
    int32_t height;  // down
};

// What a gadget is, shared by every gadget of the kind; never copied (its address is the kind).
// The hooks are optional; a kind without the first two is moved and sized by the rules of
// Bounds.
struct GadgetKind {
    const char* name = "gadget";  // what messages call it: "slider", "text field"
    int32_t role = 0;  // what it is to assistive technology (AccessibleRole); 0: not said
    // After gadgetPlace gave the gadget its new box and background: recomputes what depends on
    // its size (a composite places its parts with gadgetPlace); draws nothing.
    void (*boundsChanged)(Gadget* gadget) = nullptr;
    // The size its content asks for (a button's caption, a list's rows); null: the size it was
    // made at (naturalWidth, naturalHeight).
    GadgetSize (*naturalSize)(const Gadget* gadget) = nullptr;
    // Frees the gadget's kindData, the record of a kind whose state does not fit the slots (a
    // table's columns); called as the gadget is freed, when kindData is not null.
    void (*freeData)(Gadget* gadget) = nullptr;
    // Desktop mode's Tab or Shift+Tab (Ctrl with them too) for the focus gadget of a kind with
    // parts that take the focus themselves (gui/dispatch.h): 1 when it moved the focus among
    // them, 2 when that also changed what it reports; 0 lets the context move the focus on.
    int32_t (*focusTab)(Gadget* gadget) = nullptr;
    // Adds what only the kind knows to the node the core filled (gui/accessible.h): states,
    // value, text, actions, children; null: the role, name, box and the common states only.
    void (*describe)(const Gadget* gadget, AccessibleNode* node) = nullptr;
    // For a screen reader's edit of a text kind (gui/accessible.h): the cursor to character
    // offset cursor of the text describe gives, the selection from anchor (equal: none), as
    // the keys would leave them; scrolled to and redrawn. Null: the text is read, not edited.
    void (*selectText)(Gadget* gadget, int32_t anchor, int32_t cursor) = nullptr;
};
extern const GadgetKind GADGET_KIND;  // the kind of a gadget made without a kind of its own

// One control on the screen: the record every kind fills (see the top of this header).
struct Gadget {
    GuiContext* context = nullptr;           // the context it is registered in
    Gadget* next = nullptr;                  // next gadget of that context; null for the last
    int32_t pressed = 0;                     // nonzero: the kind draws its pressed look
    int32_t state = STATE_HIDDEN;            // GadgetState
    int32_t previousState = STATE_HIDDEN;    // the state before the last state change
    int32_t x = 0;                           // top left, absolute screen pixels (parts too)
    int32_t y = 0;                           // as x
    int32_t width = 0;                       // covers columns x .. x + width - 1
    int32_t height = 0;                      // covers rows y .. y + height - 1
    std::string caption;                     // label text
    TextBuffer* textBuffer = nullptr;        // the text it shows or edits, or null
    int32_t ownsTextBuffer = 0;              // exactly 1: the buffer is freed with the gadget
    int32_t params[GADGET_PARAMS] = {};      // the kind's own; the core never reads them
    Image* images[GADGET_IMAGES] = {};       // GadgetImageSlot; non-null ones are owned
    GuiContext* childContext = nullptr;      // a composite's parts, owned; null otherwise
    Gadget* children[GADGET_CHILDREN] = {};  // the parts; the state setters recurse into them
    GadgetDrawHandler onDraw = nullptr;      // draws by state and pressed
    GadgetEventHandler onEvent = nullptr;    // reacts to an EventCode; result read by dispatch
    GadgetChangeHandler onChange = nullptr;  // content was changed from outside
    TextHistory* history = nullptr;          // edits that undo can take back, owned; made by
                                             // a text kind on its first edit in desktop mode
    const GadgetKind* kind = &GADGET_KIND;   // what it is; set by gadgetNew, never changed
    int32_t naturalWidth = 0;                // the size gadgetNew made it at: what a layout
    int32_t naturalHeight = 0;               // asks for unless the kind has a naturalSize
    void* kindData = nullptr;                // the kind's own record, owned: its freeData frees it
    Gadget* contextMenu = nullptr;           // gets EVENT_CONTEXT for this one (gui/dispatch.h)
    Gadget* tooltip = nullptr;               // gets EVENT_POINTER for this one (gui/dispatch.h)
    std::string accessibleName;              // UTF-8, said instead of the caption when set
                                             // (gadgetSetAccessibleName, gui/accessible.h)
};

// The gadgets of a window, or of a composite's parts, with the input of the current poll and
// what the last dispatch reported.
struct GuiContext {
    // input of the current poll
    std::string key;          // this call's key; for a two-byte key only its second byte
    int32_t keyCode = 0;      // code of key's first byte (UTF-8 mode: its code point); -1: none
    int32_t keyExtended = 0;  // first byte of a two-byte key (nonzero); otherwise 0
    int32_t mouseX = 0;       // window pixels; negative while the pointer is outside
    int32_t mouseY = 0;       // as mouseX
    int32_t leftButton = BUTTON_UP;    // ButtonState
    int32_t middleButton = BUTTON_UP;  // ButtonState
    int32_t rightButton = BUTTON_UP;   // ButtonState
    // reports
    Gadget* changedGadget = nullptr;   // whose handler reported a change in the last dispatch
    MenuEntry* chosenEntry = nullptr;  // menu entry chosen by a release; null again from the
                                       // next pass with the button up
    int32_t chosenValue1 = 0;          // the chosen entry's value1, else 0
    int32_t chosenValue2 = 0;          // the chosen entry's value2, else 0
    int32_t chosenByKey = 0;           // 1: chosenEntry came from a key (gui/menu.h), and goes
                                       // at the start of the next poll
    int32_t closeRequested = 0;        // 1 once the close button was used (or guiRequestClose);
                                       // the poll never clears it, guiRefuseClose does
    // gadgets
    Gadget* firstGadget = nullptr;  // registration order, oldest first
    Gadget* lastGadget = nullptr;
    // the five input fields as they were at the start of the current pass
    int32_t previousMouseX = 0;
    int32_t previousMouseY = 0;
    int32_t previousLeftButton = BUTTON_UP;
    int32_t previousMiddleButton = BUTTON_UP;
    int32_t previousRightButton = BUTTON_UP;
    // dispatch
    Gadget* pressedGadget = nullptr;  // hit by the last left press; null if it hit nothing
    Gadget* hoverGadget = nullptr;    // under the pointer at the last held or released pass
    Gadget* focusGadget = nullptr;    // has the keyboard focus, or null
    Gadget* captureGadget = nullptr;  // takes every left press and the wheel (an open pop-up)
    Gadget* tooltipTold = nullptr;    // the tooltip the last EVENT_POINTER went to, or null
    int32_t tooltips = 0;             // nonzero once a gadget was given a tooltip
    // menu bar (gui/menu.h)
    int32_t menusEnabled = 0;               // nonzero: every poll pass runs menuTrack
    Menu* firstMenu = nullptr;              // oldest first
    Menu* lastMenu = nullptr;               // newest
    Menu* openMenu = nullptr;               // whose pull-down is open, or null
    int32_t menuOpenedByPress = 0;          // 1: opened by a press on a title with no menu open
    Menu* menuAtPress = nullptr;            // title under the pointer in the last pressed pass
    Menu* menuAtHold = nullptr;             // ... held pass
    Menu* menuAtRelease = nullptr;          // ... released pass
    Menu* menuAtIdle = nullptr;             // ... pass with the button up
    Menu* highlightedMenu = nullptr;        // title drawn highlighted, or null
    MenuEntry* entryAtPress = nullptr;      // entry of the open menu under a press
    MenuEntry* entryAtRelease = nullptr;    // entry of the open menu under a release
    MenuEntry* highlightedEntry = nullptr;  // entry drawn highlighted, or null
    Image* menuBarImage = nullptr;       // the program's; only stored, and freed with the context
    MenuEntry* firstShortcut = nullptr;  // shortcuts of no menu (guiAddShortcut), owned
    int32_t menuByKeys = 0;              // desktop mode: the open menu follows the keys until the
                                         // pointer moves
    int32_t menuKeysShown = 0;           // desktop mode: the titles' access keys are shown
    int32_t keyTaken = 0;                // 1: this call's key chose an entry and goes to no gadget
    // desktop mode (gui/dispatch.h); the two input fields are read only while it is on
    int32_t desktopMode = 0;  // nonzero: the wheel, Tab between gadgets, focus on a press
    int32_t modifiers = 0;    // KeyModifier bits held with this call's key, or at its last pass
    int32_t wheel = 0;        // wheel steps read in this call, positive away from the user
    // waiting (gui/poll.h)
    int32_t waitsForInput = 0;  // nonzero: a waiting poll sleeps until something happens
    double wakeAt = 0.0;  // a waiting poll returns by this timerSeconds() at the latest; 0: none
    // timers (gui/timer.h)
    Timer* firstTimer = nullptr;  // the running timers, owned, in the order they were started
    int32_t lastTimer = 0;        // the number the last timer started was given
    int32_t firedTimer = 0;       // the timer that fired last in this call; 0 when none
    // a window the user may resize (gui/poll.h)
    int32_t resized = 0;        // 1 when the screen took a new size in this call, else 0
    int32_t screenResizes = 0;  // the screen's resize count when it was made or last polled
    // pages (widgets/tab_view.h): a context whose gadgets are kept but not shown
    GuiContext* parent = nullptr;  // the context of the composite that owns it (gadgetRegister)
    int32_t putAway = 0;           // nonzero: no gadget of it, or of its parts, draws
};

// --- Lifetime -------------------------------------------------------------------------------

GuiContext* guiContextCreate();            // a new empty context; null if out of memory
void guiContextFree(GuiContext* context);  // frees it and all it owns, draws nothing; null ok
void guiAddGadget(GuiContext* context, Gadget* gadget);  // appends at the tail; its next untouched
// A new hidden gadget of the kind for the context at (x, y), width x height, every other field
// zero or empty, not yet registered; null if out of memory.
Gadget* gadgetNew(GuiContext* context, const GadgetKind* kind, int32_t x, int32_t y, int32_t width,
                  int32_t height);
// The same of GADGET_KIND, for a program's kind that names no record of its own.
Gadget* gadgetNew(GuiContext* context, int32_t x, int32_t y, int32_t width, int32_t height);
// Installs the three handlers, saves the background, registers the gadget in its context (and
// makes that the parent of its childContext) and returns it (still hidden). The last step of
// every constructor.
Gadget* gadgetRegister(Gadget* gadget, GadgetDrawHandler onDraw, GadgetEventHandler onEvent,
                       GadgetChangeHandler onChange);
void gadgetFree(Gadget* gadget);  // frees an unregistered gadget and all it owns; null is fine

// --- Kinds ----------------------------------------------------------------------------------

bool gadgetIsKind(const Gadget* gadget, const GadgetKind* kind);  // gadget->kind == kind
// Unless the gadget is of the kind: writes "bevel: <function> was given a <its kind's name>,
// not a <kind's name>" ("an" before a vowel) to standard error and aborts. Checks in every build; a
// kind calls it through BEVEL_EXPECT_KIND, which a build with NDEBUG compiles away.
void gadgetExpectKind(const Gadget* gadget, const GadgetKind* kind, const char* function);

// --- States (each setter draws the gadget, then its non-null children in slot order) --------

void gadgetActivate(Gadget* gadget);      // previousState := state, state := STATE_ACTIVE, draw
void gadgetDisable(Gadget* gadget);       // the same with STATE_DISABLED
void gadgetHide(Gadget* gadget);          // the same with STATE_HIDDEN
void gadgetRestoreState(Gadget* gadget);  // back to previousState (other values: nothing)
// The same along the list from first to last inclusive; to the list's end when last does not
// follow first.
void gadgetActivateRange(Gadget* first, Gadget* last);
void gadgetDisableRange(Gadget* first, Gadget* last);
void gadgetHideRange(Gadget* first, Gadget* last);
void gadgetRestoreStateRange(Gadget* first, Gadget* last);

// --- Handlers -------------------------------------------------------------------------------

int32_t gadgetGetPressed(const Gadget* gadget);        // the gadget's pressed
void gadgetSetPressed(Gadget* gadget, int32_t value);  // stores pressed, then onDraw
void gadgetRedraw(Gadget* gadget);        // calls onDraw, unless its context is not shown (Shown)
void gadgetNotifyChange(Gadget* gadget);  // calls onChange
void gadgetSetCaption(Gadget* gadget, const std::string& text);  // copies the text, then onChange
void gadgetIgnore(Gadget* gadget);                       // does nothing: the do-nothing handler
int32_t gadgetCallEvent(Gadget* gadget, int32_t event);  // calls onEvent; 0 when the slot is empty

// --- Shown ----------------------------------------------------------------------------------
//
// A context can be put away (a tab view's pages but the one chosen): its gadgets keep their
// states and take their calls, but nothing draws them (gadgetRedraw, the state setters,
// gadgetSetBounds and widgetDraw check), nor their parts, whose contexts have it as a parent.
// When it is taken out again guiContextDraw shows them as they now are.

void guiSetPutAway(GuiContext* context, int32_t value);  // stores putAway; draws nothing
// Whether the context's gadgets are drawn: neither it nor a parent of it is put away.
bool guiContextShown(const GuiContext* context);
// Each gadget of the context in turn, then its parts, takes what is now under it as its
// background (a page shown again may lie over another picture than when it was made) and is
// drawn in its state as a state setter would; nothing when the context is not shown.
void guiContextDraw(GuiContext* context);

// --- Background -----------------------------------------------------------------------------

// images[IMAGE_BACKGROUND] := the screen under the gadget (a new image; any old one is
// freed), magenta wherever the shape mask is magenta; null when the size is below 1x1.
void gadgetCaptureBackground(Gadget* gadget);
// Every gadget of the context, in the order they were made, with its parts: their
// backgrounds saved anew from the screen as it is now (a kind without parts placed again at
// its own box, gadgetPlace), then drawn in their states, the parts after the gadget. What a program
// calls once it has changed the look (draw/theme.h) and drawn again what lies under its gadgets;
// one visible update.
void guiRedrawAll(GuiContext* context);

// --- Bounds ---------------------------------------------------------------------------------
//
// A gadget may be moved and resized after it was made. Its new box is what its constructor
// would give a gadget made there: a width or height below 0 is made 0, and a box whose far
// edge (x + width, y + height) would pass INT32_MAX is cut to end there. The kind's boundsChanged
// then fits what depends on the size to the new box; a kind whose size is a formula of its cells
// takes the cells that fit and the size of their formula, never more than the box. Gadgets that
// overlap its old or new box are not drawn again: gadgetSetBoundsList (or gui/layout.h) moves a
// whole set of them in the order that keeps each one's background right.

// One move of gadgetSetBoundsList.
struct GadgetBounds {
    Gadget* gadget;               // the gadget to move
    int32_t x, y, width, height;  // its new box
};

// Puts back the saved background where the gadget is (its parts' first, the last part first;
// a hidden gadget's is already there), gadgetPlace, then draws it and its parts in their
// states as a state setter would (the gadget first, then its parts in slot order).
void gadgetSetBounds(Gadget* gadget, int32_t x, int32_t y, int32_t width, int32_t height);
// The same for many: every gadget's background is put back first, from the last move to the
// first, then each is placed and drawn in the order given. So a gadget given after another
// that it lies on (a group's members after the group box) saves that one's new picture as its
// background and is drawn over it. A gadget named twice is moved to its last box only.
void gadgetSetBoundsList(const GadgetBounds* moves, int32_t count);
// The new box and nothing drawn: x, y, width, height set (the rules above), the background
// saved there, then the kind's boundsChanged. A composite's boundsChanged calls it for its
// parts; the caller has put back the old background and draws afterwards.
void gadgetPlace(Gadget* gadget, int32_t x, int32_t y, int32_t width, int32_t height);
// The size the gadget asks a layout for: its kind's naturalSize, or the size it was made at.
GadgetSize gadgetNaturalSize(const Gadget* gadget);

}  // namespace bevel

// The first line of every function of a kind: BEVEL_EXPECT_KIND(slider, &SLIDER_KIND).
#ifdef NDEBUG
#define BEVEL_EXPECT_KIND(gadget, kind) ((void)(gadget), (void)(kind))  // still a use of both
#else
#define BEVEL_EXPECT_KIND(gadget, kind) ::bevel::gadgetExpectKind((gadget), (kind), __func__)
#endif
