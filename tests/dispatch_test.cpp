// Hit testing and dispatch: which gadget receives which event, what the results report, and
// where the keyboard focus goes. Everything is driven by scripted pointer and keys.

#include <gtest/gtest.h>

#include <vector>

#include <bevel/gui/dispatch.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

using Events = std::vector<int32_t>;
using DispatchTest = GuiTest;

TEST_F(DispatchTest, OneGadgetSeesPressHoldInsideOutsideClickThenNone) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    pass(15, 15, MOUSE_LEFT);  // press on A
    pass(15, 15, MOUSE_LEFT);  // held on A
    pass(50, 50, MOUSE_LEFT);  // held elsewhere
    pass(29, 29, MOUSE_LEFT);  // back on A, at its last pixel
    pass(29, 29, 0);           // release on A
    pass(29, 29, 0);
    pass(100, 100, 0);
    EXPECT_EQ(probeLog.events(a), (Events{1, 2, 3, 2, 4, 0, 0}));
    EXPECT_EQ(root->pressedGadget, a);
}

TEST_F(DispatchTest, ReleaseOverAnotherGadgetGoesOnlyToThePressedOne) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    Gadget* b = probeActive(root, 100, 10, 20, 20);
    pass(15, 15, MOUSE_LEFT);
    pass(105, 15, MOUSE_LEFT);
    pass(105, 15, 0);
    EXPECT_EQ(probeLog.events(a), (Events{1, 3, 5}));
    EXPECT_TRUE(probeLog.events(b).empty());
    EXPECT_EQ(root->hoverGadget, b);
}

TEST_F(DispatchTest, PressOnEmptySpaceEndsTheOldSequenceAndKeepsTheFocus) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_PRESS}] = -1;
    pass(15, 15, MOUSE_LEFT);
    pass(15, 15, 0);
    ASSERT_EQ(root->focusGadget, a);
    probeLog.calls.clear();
    pass(300, 300, MOUSE_LEFT);  // nothing there
    pass(300, 300, MOUSE_LEFT);
    pass(300, 300, 0);
    pass(300, 300, 0);
    EXPECT_TRUE(probeLog.calls.empty());
    EXPECT_EQ(root->pressedGadget, nullptr);
    EXPECT_EQ(root->focusGadget, a);
}

// Which gadget a press at one point reaches, for overlaps, states, box edges and masks.
TEST_F(DispatchTest, HitTestTakesTheFirstActiveGadgetUnderThePointer) {
    Gadget* disabled = probeActive(root, 0, 0, 100, 100);
    Gadget* hidden = probeActive(root, 0, 0, 100, 100);
    Gadget* masked = gadgetNew(root, 0, 0, 40, 40);  // shaped: only its right half
    masked->images[IMAGE_SHAPE_MASK] = imageCreate(40, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 20; x < 40; ++x)
            setPixel(masked->images[IMAGE_SHAPE_MASK], x, y, 0xFF000000);
    gadgetActivate(gadgetRegister(masked, probeDraw, probeEvent, probeChange));
    Gadget* first = probeActive(root, 50, 50, 30, 30);
    Gadget* second = probeActive(root, 60, 60, 30, 30);
    gadgetDisable(disabled);
    gadgetHide(hidden);

    struct Row {
        int32_t x, y;
        Gadget* want;
    } rows[] = {
        {25, 5, masked},    // inside the shape
        {19, 5, nullptr},   // in the box, outside the shape: the walk goes on and finds nothing
        {39, 39, masked},   // the box's last pixel
        {40, 39, nullptr},  // one past it
        {65, 65, first},    // overlap: registered first wins
        {85, 85, second},   // only the second
        {79, 79, first},    // first's last pixel
        {80, 80, second},    {49, 50, nullptr},  // only the disabled and the hidden gadget are here
        {200, 200, nullptr},
    };
    for (const Row& row : rows) {
        root->mouseX = row.x;
        root->mouseY = row.y;
        EXPECT_EQ(guiHitTest(root), row.want) << "at " << row.x << "," << row.y;
    }
    // A mask hole lets a later gadget underneath take the press.
    Gadget* under = probeActive(root, 0, 0, 20, 20);
    root->mouseX = 5;
    root->mouseY = 5;
    EXPECT_EQ(guiHitTest(root), under);
    GuiContext* empty = guiContextCreate();
    EXPECT_EQ(guiHitTest(empty), nullptr);
    guiContextFree(empty);
}

TEST_F(DispatchTest, HoldReportingAChangeMakesTheGadgetChangedInEveryPass) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_HOLD_INSIDE}] = 1;
    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(root->changedGadget, nullptr);
    for (int i = 0; i < 3; ++i) {
        const int64_t sleeps = headlessSleepCount();
        guiPoll(root, 1, 0);  // held, nothing moves: the change alone ends the wait
        EXPECT_EQ(headlessSleepCount() - sleeps, 1);
        EXPECT_EQ(root->changedGadget, a);
    }
    pass(50, 50, MOUSE_LEFT);  // held outside returns 0
    EXPECT_EQ(root->changedGadget, nullptr);
}

TEST_F(DispatchTest, AContextWithoutGadgetsLeavesChangedGadgetAlone) {
    Gadget* stranger = probeActive(root, 0, 0, 1, 1);
    GuiContext* empty = guiContextCreate();
    empty->changedGadget = stranger;
    headlessSetMouse(5, 5, MOUSE_LEFT);
    guiPoll(empty, -1, 0);
    EXPECT_EQ(empty->changedGadget, stranger);
    EXPECT_EQ(empty->pressedGadget, nullptr);
    guiContextFree(empty);
}

TEST_F(DispatchTest, PressingAnotherGadgetBlursTheOldFocusAfterTheNewPress) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    Gadget* b = probeActive(root, 100, 10, 20, 20);
    probeLog.results[{a, EVENT_PRESS}] = -1;
    probeLog.results[{b, EVENT_PRESS}] = -1;
    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(root->focusGadget, a);
    EXPECT_EQ(root->changedGadget, nullptr);  // -1 asks for the focus, reports no change
    pass(15, 15, 0);
    probeLog.calls.clear();

    passKey(105, 15, MOUSE_LEFT, "x");  // the key of the same pass goes to the new focus
    using Call = std::tuple<Gadget*, char, int32_t>;
    EXPECT_EQ(
        probeLog.sequence(),
        (std::vector<Call>{{b, 'e', EVENT_PRESS}, {a, 'e', EVENT_BLUR}, {b, 'e', EVENT_KEY}}));
    EXPECT_EQ(root->focusGadget, b);

    // A press that does not ask for the focus still takes it away.
    probeLog.results[{a, EVENT_PRESS}] = 0;
    pass(105, 15, 0);
    probeLog.calls.clear();
    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(probeLog.sequence(),
              (std::vector<Call>{{a, 'e', EVENT_PRESS}, {b, 'e', EVENT_BLUR}}));
    EXPECT_EQ(root->focusGadget, nullptr);
}

TEST_F(DispatchTest, MouseResultsReportChangesOrTakeTheFocus) {
    struct Row {
        int32_t result;
        bool changed;
        bool takesFocus;
    } rows[] = {{0, false, false},
                {1, true, false},
                {5, true, false},
                {-1, false, true},
                {-2, false, false}};
    int32_t x = 10;
    for (const Row& row : rows) {  // a gadget each; pressing it blurs the one before
        SCOPED_TRACE(row.result);
        Gadget* a = probeActive(root, x, 10, 20, 20);
        probeLog.results[{a, EVENT_PRESS}] = row.result;
        pass(x + 5, 15, MOUSE_LEFT);
        EXPECT_EQ(root->changedGadget, row.changed ? a : nullptr);
        EXPECT_EQ(root->focusGadget, row.takesFocus ? a : nullptr);
        pass(x + 5, 15, 0);
        x += 30;
    }
}

TEST_F(DispatchTest, KeyResultsReportChangesAndMoveTheFocus) {
    struct Row {
        int32_t result;
        bool changed;
        bool keepsFocus;
    } rows[] = {
        {0, false, true}, {1, true, true}, {-2, true, true}, {7, true, true}, {-1, true, false}};
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_PRESS}] = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        pass(15, 15, MOUSE_LEFT);
        pass(15, 15, 0);
        ASSERT_EQ(root->focusGadget, a);
        probeLog.results[{a, EVENT_KEY}] = row.result;
        probeLog.calls.clear();
        passKey(15, 15, 0, "q");
        EXPECT_EQ(root->changedGadget, row.changed ? a : nullptr);
        EXPECT_EQ(root->focusGadget, row.keepsFocus ? a : nullptr);
        Events want = {EVENT_NONE, EVENT_KEY};
        if (!row.keepsFocus) want.push_back(EVENT_BLUR);
        EXPECT_EQ(probeLog.events(a), want);
        EXPECT_EQ(probeLog.calls[1].key, "q");
    }
}

TEST_F(DispatchTest, AnInactiveFocusGadgetKeepsTheFocusButGetsNoKeys) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_PRESS}] = -1;
    probeLog.results[{a, EVENT_KEY}] = 1;
    pass(15, 15, MOUSE_LEFT);
    pass(15, 15, 0);
    ASSERT_EQ(root->focusGadget, a);
    for (auto setter : {gadgetHide, gadgetDisable}) {
        setter(a);
        probeLog.calls.clear();
        passKey(300, 300, 0, "z");
        EXPECT_EQ(probeLog.events(a), (Events{EVENT_NONE}));
        EXPECT_EQ(root->key, "z");  // left to the program
        EXPECT_EQ(root->focusGadget, a);
        EXPECT_EQ(root->changedGadget, nullptr);
    }
}

TEST_F(DispatchTest, CloseButtonReachesTheFocusGadgetInThePassThatRequestsClosing) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_PRESS}] = -1;
    pass(15, 15, MOUSE_LEFT);
    pass(15, 15, 0);
    probeLog.calls.clear();
    passKey(15, 15, 0, CLOSE_KEY, 1);
    EXPECT_EQ(root->closeRequested, 1);
    ASSERT_EQ(probeLog.events(a), (Events{EVENT_NONE, EVENT_KEY}));
    const ProbeCall& key = probeLog.calls[1];
    EXPECT_EQ(key.key, "k");
    EXPECT_EQ(key.keyCode, 107);
    EXPECT_EQ(key.keyExtended, 255);
}

}  // namespace
