// Gadget lifetime and states: construction, state setters and their recursion into a
// composite's parts, ranges, restore, the handler invokers (empty slots included), the
// background capture with a shape mask, and freeing a whole tree.

#include <gtest/gtest.h>

#include <new>
#include <tuple>
#include <vector>

#include <bevel/gui/gadget.h>
#include <bevel/gui/menu.h>
#include <bevel/text/text_buffer.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

using Call = std::tuple<Gadget*, char, int32_t>;  // (gadget, 'd', state while drawing)
using Calls = std::vector<Call>;
using GadgetTest = GuiTest;

TEST_F(GadgetTest, ConstructionRegistersAHiddenUndrawnGadgetInOrder) {
    fillRect(0, 0, 639, 479, 0xFF102030);
    const int64_t frames = headlessPresentCount();
    Gadget* a = probeCreate(root, 10, 20, 30, 40);
    Gadget* b = probeCreate(root, 0, 0, 5, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->context, root);
    EXPECT_EQ(a->state, STATE_HIDDEN);
    EXPECT_EQ(a->previousState, STATE_HIDDEN);
    EXPECT_EQ(a->pressed, 0);
    EXPECT_EQ(std::tie(a->x, a->y, a->width, a->height), std::make_tuple(10, 20, 30, 40));
    EXPECT_TRUE(probeLog.calls.empty());
    EXPECT_EQ(headlessPresentCount(), frames);
    EXPECT_EQ(root->firstGadget, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(root->lastGadget, b);
    EXPECT_EQ(b->next, nullptr);
    ASSERT_NE(a->images[IMAGE_BACKGROUND], nullptr);
    EXPECT_EQ(a->images[IMAGE_BACKGROUND]->width, 30);
    EXPECT_EQ(a->images[IMAGE_BACKGROUND]->height, 40);
}

TEST_F(GadgetTest, SettersDrawEveryTimeAndRestoreGoesBackAndForth) {
    Gadget* a = probeCreate(root, 0, 0, 10, 10);
    gadgetActivate(a);
    gadgetActivate(a);  // already active: still drawn
    EXPECT_EQ(probeLog.sequence(), (Calls{{a, 'd', 1}, {a, 'd', 1}}));
    EXPECT_EQ(a->previousState, STATE_ACTIVE);

    gadgetDisable(a);
    gadgetRestoreState(a);
    EXPECT_EQ(a->state, STATE_ACTIVE);
    gadgetRestoreState(a);
    EXPECT_EQ(a->state, STATE_DISABLED);
    gadgetHide(a);
    EXPECT_EQ(a->previousState, STATE_DISABLED);
    gadgetRestoreState(a);
    EXPECT_EQ(a->state, STATE_DISABLED);

    a->previousState = 7;  // not a state: nothing happens, nothing is drawn
    probeLog.calls.clear();
    gadgetRestoreState(a);
    EXPECT_EQ(a->state, STATE_DISABLED);
    EXPECT_EQ(a->previousState, 7);
    EXPECT_TRUE(probeLog.calls.empty());
}

TEST_F(GadgetTest, SettersRecurseIntoFilledSlotsInSlotOrderAfterTheParent) {
    Gadget* composite = gadgetNew(root, 0, 0, 100, 100);
    composite->childContext = guiContextCreate();
    GuiContext* child = composite->childContext;
    Gadget* part0 = probeCreate(child, 0, 0, 10, 10);
    Gadget* part3 = probeCreate(child, 20, 0, 10, 10);  // registered before part1
    Gadget* part1 = probeCreate(child, 10, 0, 10, 10);
    Gadget* inner = gadgetNew(child, 30, 0, 10, 10);  // a part with parts but no context
    Gadget* orphan = probeCreate(child, 40, 0, 10, 10);
    inner->children[0] = orphan;
    gadgetRegister(inner, probeDraw, probeEvent, probeChange);
    composite->children[0] = part0;
    composite->children[1] = part1;
    composite->children[3] = part3;  // slot 2 stays empty
    composite->children[7] = inner;
    gadgetRegister(composite, probeDraw, probeEvent, probeChange);

    gadgetActivate(composite);
    EXPECT_EQ(probeLog.sequence(), (Calls{{composite, 'd', 1},
                                          {part0, 'd', 1},
                                          {part1, 'd', 1},
                                          {part3, 'd', 1},
                                          {inner, 'd', 1}}));
    EXPECT_EQ(orphan->state, STATE_HIDDEN);

    // Parts disabled one by one come back with the composite, each with its own history.
    gadgetDisable(part1);
    gadgetHide(part3);
    gadgetActivate(composite);
    for (Gadget* part : {part0, part1, part3, inner}) EXPECT_EQ(part->state, STATE_ACTIVE);
    EXPECT_EQ(part1->previousState, STATE_DISABLED);
    EXPECT_EQ(part3->previousState, STATE_HIDDEN);

    // Restoring the composite gives the parts its restored state, not their own.
    gadgetDisable(composite);
    gadgetHide(part0);
    gadgetRestoreState(composite);  // back to active
    EXPECT_EQ(composite->state, STATE_ACTIVE);
    EXPECT_EQ(part0->state, STATE_ACTIVE);
}

TEST_F(GadgetTest, RangesRunFromFirstToLastOrToTheEndOfTheList) {
    Gadget* g[5];
    for (int i = 0; i < 5; ++i) g[i] = probeCreate(root, i * 10, 0, 10, 10);
    struct Row {
        int first, last;
        std::vector<int> touched;
    } rows[] = {
        {1, 3, {1, 2, 3}},
        {2, 2, {2}},
        {3, 1, {3, 4}},  // last comes before first: to the end
        {0, 4, {0, 1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + ".." + std::to_string(row.last));
        gadgetHideRange(g[0], g[4]);
        probeLog.calls.clear();
        gadgetActivateRange(g[row.first], g[row.last]);
        Calls want;
        for (int i : row.touched) want.push_back({g[i], 'd', STATE_ACTIVE});
        EXPECT_EQ(probeLog.sequence(), want);

        gadgetDisableRange(g[row.first], g[row.last]);
        for (int i : row.touched) EXPECT_EQ(g[i]->state, STATE_DISABLED);
        gadgetRestoreStateRange(g[row.first], g[row.last]);
        for (int i : row.touched) EXPECT_EQ(g[i]->state, STATE_ACTIVE);
        probeLog.calls.clear();
        gadgetHideRange(g[row.first], g[row.last]);
        want.clear();
        for (int i : row.touched) want.push_back({g[i], 'd', STATE_HIDDEN});
        EXPECT_EQ(probeLog.sequence(), want);
    }
}

TEST_F(GadgetTest, InvokersCallTheirHandlerAndEmptySlotsDoNothing) {
    Gadget* a = probeCreate(root, 0, 0, 10, 10);
    gadgetSetPressed(a, 5);
    EXPECT_EQ(gadgetGetPressed(a), 5);
    gadgetRedraw(a);
    gadgetNotifyChange(a);
    gadgetSetCaption(a, std::string("A\0b", 3));
    EXPECT_EQ(a->caption, std::string("A\0b", 3));
    EXPECT_EQ(probeLog.sequence(), (Calls{{a, 'd', 0}, {a, 'd', 0}, {a, 'c', 0}, {a, 'c', 0}}));
    EXPECT_EQ(gadgetCallEvent(a, EVENT_KEY), 0);

    // A kind may leave slots empty (the small arrow button has no onChange): nothing happens.
    Gadget* bare = gadgetRegister(gadgetNew(root, 100, 100, 20, 20), nullptr, nullptr, nullptr);
    gadgetActivate(bare);
    gadgetSetPressed(bare, 1);
    gadgetRedraw(bare);
    gadgetNotifyChange(bare);
    gadgetSetCaption(bare, "x");
    EXPECT_EQ(gadgetCallEvent(bare, EVENT_PRESS), 0);
    pass(105, 105, MOUSE_LEFT);  // the dispatch reaches it with every kind of event
    pass(105, 105, MOUSE_LEFT);
    headlessPushKey("q");
    pass(105, 105, 0);
    EXPECT_EQ(root->pressedGadget, bare);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(bare->caption, "x");

    // gadgetIgnore serves as a do-nothing onDraw and onChange alike.
    Gadget* quiet =
        gadgetRegister(gadgetNew(root, 0, 0, 4, 4), gadgetIgnore, probeEvent, gadgetIgnore);
    probeLog.calls.clear();
    gadgetActivate(quiet);
    gadgetSetCaption(quiet, "y");
    EXPECT_TRUE(probeLog.calls.empty());
}

TEST_F(GadgetTest, BackgroundCaptureCopiesTheScreenAndMasksOutsideTheShape) {
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) setPixel(x, y, 0xFF000000 | (x << 12) | y);

    Gadget* plain = probeCreate(root, 630, 470, 20, 20);  // partly off the screen
    const Image* saved = plain->images[IMAGE_BACKGROUND];
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 20; ++c) {
            const bool on = 630 + c < 640 && 470 + r < 480;
            ASSERT_EQ(getPixel(saved, c, r), on ? getPixel(630 + c, 470 + r) : MASK_COLOUR)
                << c << "," << r;
        }

    // A diagonal shape: magenta above the diagonal in the mask, magenta there in the copy.
    Gadget* shaped = gadgetNew(root, 100, 50, 16, 12);
    Image* mask = imageCreate(16, 12);
    for (int32_t r = 0; r < 12; ++r)
        for (int32_t c = 0; c <= r; ++c) setPixel(mask, c, r, 0xFF000000);
    shaped->images[IMAGE_SHAPE_MASK] = mask;
    gadgetRegister(shaped, probeDraw, probeEvent, probeChange);
    saved = shaped->images[IMAGE_BACKGROUND];
    for (int32_t r = 0; r < 12; ++r)
        for (int32_t c = 0; c < 16; ++c)
            ASSERT_EQ(getPixel(saved, c, r), c <= r ? getPixel(100 + c, 50 + r) : MASK_COLOUR)
                << c << "," << r;

    // An all-magenta mask leaves nothing of the screen.
    Gadget* nothing = gadgetNew(root, 0, 0, 8, 8);
    nothing->images[IMAGE_SHAPE_MASK] = imageCreate(8, 8);
    gadgetRegister(nothing, probeDraw, probeEvent, probeChange);
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c)
            ASSERT_EQ(getPixel(nothing->images[IMAGE_BACKGROUND], c, r), MASK_COLOUR);

    // No size, no image; capturing again replaces the old picture.
    EXPECT_EQ(probeCreate(root, 0, 0, 0, 5)->images[IMAGE_BACKGROUND], nullptr);
    fillRect(630, 470, 639, 479, 0xFF00FF00);
    gadgetCaptureBackground(plain);
    EXPECT_EQ(getPixel(plain->images[IMAGE_BACKGROUND], 0, 0), 0xFF00FF00);

    // Again at the same size across the screen's edge: off the screen the picture is mask
    // colour, as a new one is, whatever the last picture held there.
    Gadget* edge = probeCreate(root, 636, 0, 8, 2);
    setPixel(edge->images[IMAGE_BACKGROUND], 6, 0, 0xFF123456);
    fillRect(636, 0, 639, 1, 0xFF0000FF);
    gadgetCaptureBackground(edge);
    EXPECT_EQ(getPixel(edge->images[IMAGE_BACKGROUND], 6, 0), MASK_COLOUR);
    EXPECT_EQ(getPixel(edge->images[IMAGE_BACKGROUND], 3, 1), 0xFF0000FF);
}

static TextBuffer* bufferWith(const char* line) {
    TextBuffer* buffer = new (std::nothrow) TextBuffer;
    textBufferInit(buffer);
    textBufferAppendLine(buffer, line);
    return buffer;
}

static void menuDrawn(GuiContext*, Menu*) { ADD_FAILURE() << "a menu handler ran"; }

// The sanitizer build proves that everything below is freed exactly once.
TEST_F(GadgetTest, FreeingTheRootFreesTheWholeTreeOnceAndDrawsNothing) {
    GuiContext* tree = guiContextCreate();
    Gadget* composite = gadgetNew(tree, 0, 0, 100, 20);
    composite->childContext = guiContextCreate();
    Gadget* view = probeCreate(composite->childContext, 0, 0, 80, 20);
    view->textBuffer = bufferWith("shared");
    view->ownsTextBuffer = 1;
    view->images[IMAGE_SPARE_1] = imageCreate(3, 3);
    view->images[IMAGE_SPARE_2] = imageCreate(4, 4);
    composite->children[0] = view;
    composite->textBuffer = view->textBuffer;  // shown by the composite, owned by the part
    composite->ownsTextBuffer = 0;
    composite->caption = "composite";
    gadgetRegister(composite, probeDraw, probeEvent, probeChange);

    Gadget* shaped = gadgetNew(tree, 0, 30, 10, 10);
    shaped->images[IMAGE_SHAPE_MASK] = imageCreate(10, 10);
    gadgetRegister(shaped, probeDraw, probeEvent, probeChange);

    TextBuffer* notOwned = bufferWith("kept");  // ownsTextBuffer other than 1: left alone
    Gadget* borrower = probeCreate(tree, 0, 50, 10, 10);
    borrower->textBuffer = notOwned;
    borrower->ownsTextBuffer = 2;

    Menu* menu = menuCreate("File", 0, 40, 16);
    menu->image = imageCreate(40, 40);
    menu->onOpen = menu->onClose = menuDrawn;
    menuEntryCreate(menu, "Open", 0, 16, 40, 16, 1, 1);
    menuEntryCreate(menu, "Save", 0, 32, 40, 16, 1, 2);
    guiAddMenu(tree, menu);
    guiAddMenu(tree, menuCreate("Empty", 40, 40, 16));
    guiSetMenuBarImage(tree, imageCreate(640, 16));
    tree->key = "some key";

    gadgetActivate(composite);
    probeLog.calls.clear();
    const int64_t frames = headlessPresentCount();
    const Colour corner = getPixel(0, 0);
    guiContextFree(tree);
    EXPECT_TRUE(probeLog.calls.empty());
    EXPECT_EQ(headlessPresentCount(), frames);
    EXPECT_EQ(getPixel(0, 0), corner);
    EXPECT_EQ(textBufferGetLine(notOwned, 1), "kept");
    textBufferDestroy(notOwned);
    delete notOwned;
    guiContextFree(nullptr);

    // A constructor that gives up frees its unregistered gadget the same way.
    Gadget* unregistered = gadgetNew(root, 0, 0, 10, 10);
    unregistered->textBuffer = bufferWith("x");
    unregistered->ownsTextBuffer = 1;
    unregistered->childContext = guiContextCreate();
    probeCreate(unregistered->childContext, 0, 0, 4, 4);
    gadgetCaptureBackground(unregistered);
    probeLog.calls.clear();
    gadgetFree(unregistered);
    gadgetFree(nullptr);
    EXPECT_TRUE(probeLog.calls.empty());
    EXPECT_EQ(root->firstGadget, nullptr);
}

}  // namespace
