// The poll: wait modes counted on the virtual clock, the button state machines, the key
// fields, the close button, and a composite polling its own child context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/gui/poll.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

using Events = std::vector<int32_t>;
using PollTest = GuiTest;

TEST_F(PollTest, WaitModesSleepOnceNeverOrUntilSomethingHappens) {
    Gadget* a = probeActive(root, 0, 0, 640, 480);
    pass(5, 5, MOUSE_LEFT);  // a pressed gadget gets one event per pass, which counts the passes
    pass(5, 5, 0);
    pass(5, 5, 0);
    probeLog.calls.clear();

    guiPoll(root, -1, 0);
    EXPECT_EQ(headlessSleepCount(), 0);
    guiPoll(root, 0, 0);
    EXPECT_EQ(headlessSleepCount(), 1);
    EXPECT_EQ(probeLog.events(a), (Events{0, 0}));

    // Waiting: passes until the pointer moves at 25 ms of virtual time.
    headlessAtMouse(headlessNow() + 0.025, 6, 5, 0);
    probeLog.calls.clear();
    guiPoll(root, 1, 0);
    EXPECT_EQ(headlessSleepCount(), 1 + 25);
    EXPECT_EQ(probeLog.events(a).size(), 25u);
    EXPECT_EQ(root->mouseX, 6);

    // Nothing left to happen: the wait never ends, which the headless clock reports.
    headlessSetStallLimit(1.0);
    EXPECT_THROW(guiPoll(root, 1, 0), HeadlessStall);
}

// Every state of the table meets every input, for each button with its own bit.
TEST_F(PollTest, ButtonStateMachinesFollowTheTable) {
    enum Input { DOWN, UP, OUTSIDE };
    struct Row {
        int32_t from;
        Input input;
        int32_t to;
    } rows[] = {
        {BUTTON_UP, DOWN, BUTTON_PRESSED},       {BUTTON_UP, UP, BUTTON_UP},
        {BUTTON_UP, OUTSIDE, BUTTON_UP},         {BUTTON_PRESSED, DOWN, BUTTON_HELD},
        {BUTTON_PRESSED, UP, BUTTON_RELEASED},   {BUTTON_PRESSED, OUTSIDE, BUTTON_RELEASED},
        {BUTTON_HELD, DOWN, BUTTON_HELD},        {BUTTON_HELD, UP, BUTTON_RELEASED},
        {BUTTON_HELD, OUTSIDE, BUTTON_RELEASED}, {BUTTON_RELEASED, DOWN, BUTTON_PRESSED},
        {BUTTON_RELEASED, UP, BUTTON_UP},        {BUTTON_RELEASED, OUTSIDE, BUTTON_UP},
    };
    struct Button {
        const char* name;
        int32_t bit;
        int32_t GuiContext::*state;
    } buttons[] = {{"left", MOUSE_LEFT, &GuiContext::leftButton},
                   {"middle", MOUSE_MIDDLE, &GuiContext::middleButton},
                   {"right", MOUSE_RIGHT, &GuiContext::rightButton}};
    // the passes that bring an up button into each state
    const std::vector<std::vector<int32_t>> reach = {{}, {1, 1}, {1, 0}, {1}};
    for (const Button& button : buttons) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(button.name) + " from " + std::to_string(row.from) +
                         " input " + std::to_string(row.input));
            pass(300, 300, 0);
            pass(300, 300, 0);
            for (int32_t down : reach[row.from]) pass(300, 300, down ? button.bit : 0);
            ASSERT_EQ(root->*button.state, row.from);
            // other buttons' bits held down meanwhile must not disturb this one
            const int32_t others = (MOUSE_LEFT | MOUSE_MIDDLE | MOUSE_RIGHT) & ~button.bit;
            if (row.input == OUTSIDE) {
                headlessMouseOutside();
                guiPoll(root, -1, 0);
            } else {
                pass(300, 300, row.input == DOWN ? button.bit | others : others);
            }
            EXPECT_EQ(root->*button.state, row.to);
            pass(300, 300, 0);
        }
    }
}

TEST_F(PollTest, ButtonStatesMoveOnByThemselvesAndEndAWait) {
    pass(10, 10, MOUSE_LEFT);
    EXPECT_EQ(root->leftButton, BUTTON_PRESSED);
    int64_t sleeps = headlessSleepCount();
    guiPoll(root, 1, 0);
    EXPECT_EQ(headlessSleepCount() - sleeps, 1);
    EXPECT_EQ(root->leftButton, BUTTON_HELD);
    EXPECT_EQ(root->previousLeftButton, BUTTON_PRESSED);

    pass(10, 10, 0);
    EXPECT_EQ(root->leftButton, BUTTON_RELEASED);
    sleeps = headlessSleepCount();
    guiPoll(root, 1, 0);
    EXPECT_EQ(headlessSleepCount() - sleeps, 1);
    EXPECT_EQ(root->leftButton, BUTTON_UP);
}

TEST_F(PollTest, LeavingTheWindowReleasesAHeldButton) {
    Gadget* a = probeActive(root, 0, 0, 100, 100);
    pass(10, 10, MOUSE_LEFT);
    pass(10, 10, MOUSE_LEFT);
    headlessMouseOutside();
    guiPoll(root, 1, 0);  // leaving is a move: returns after one pass
    EXPECT_LT(root->mouseX, 0);
    EXPECT_LT(root->mouseY, 0);
    EXPECT_EQ(root->leftButton, BUTTON_RELEASED);
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->leftButton, BUTTON_UP);
    EXPECT_EQ(probeLog.events(a), (Events{1, 2, 5, 0}));
}

TEST_F(PollTest, KeyFieldsDescribeThisCallsKey) {
    struct Row {
        std::string pushed;
        std::string key;
        int32_t keyCode;
        int32_t keyExtended;
    } rows[] = {
        {"", "", -1, 0},
        {"a", "a", 'a', 0},
        {"\xE4", "\xE4", 0xE4, 0},                    // a byte above 127 stays unsigned
        {std::string("\xFF\x48"), "\x48", 72, 255},   // the up arrow
        {std::string("\x01\x50", 2), "\x50", 80, 1},  // any nonzero first byte
        {"k", "k", 107, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pushed);
        if (!row.pushed.empty()) headlessPushKey(row.pushed);
        guiPoll(root, -1, 1);
        EXPECT_EQ(root->key, row.key);
        EXPECT_EQ(root->keyCode, row.keyCode);
        EXPECT_EQ(root->keyExtended, row.keyExtended);
        EXPECT_EQ(root->closeRequested, 0);
    }
    // A waiting poll ends on a key, and the next call starts with clean key fields.
    headlessAtKey(0.010, "z");
    guiPoll(root, 1, 0);
    EXPECT_EQ(root->key, "z");
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->key, "");
    EXPECT_EQ(root->keyCode, -1);
}

TEST_F(PollTest, CloseButtonRequestsClosingOnlyWhenEnabled) {
    headlessPushKey(CLOSE_KEY);
    guiPoll(root, -1, 0);
    EXPECT_EQ(root->closeRequested, 0);
    EXPECT_EQ(root->key, "k");
    EXPECT_EQ(root->keyExtended, 255);

    headlessAtKey(0.003, CLOSE_KEY);
    guiPoll(root, 1, 1);
    EXPECT_EQ(root->closeRequested, 1);
    EXPECT_EQ(root->key, "k");
    EXPECT_EQ(root->keyCode, 107);
    guiPoll(root, -1, 1);  // never cleared by the poll
    EXPECT_EQ(root->closeRequested, 1);
}

// A program that asked and was told to go on refuses the close; the close button (or the
// program's own request) asks again, and nothing but the refusal takes a request back.
TEST_F(PollTest, ARefusedCloseIsAskedForAgainByTheNextUseOfTheCloseButton) {
    headlessPushKey(CLOSE_KEY);
    guiPoll(root, -1, 1);
    ASSERT_EQ(root->closeRequested, 1);
    guiRefuseClose(root);
    EXPECT_EQ(root->closeRequested, 0);
    guiPoll(root, -1, 1);
    EXPECT_EQ(root->closeRequested, 0) << "no close button since";
    headlessPushKey(CLOSE_KEY);
    guiPoll(root, -1, 1);
    EXPECT_EQ(root->closeRequested, 1);
    guiRefuseClose(root);
    guiRequestClose(root);  // a Quit of the program's own
    guiPoll(root, -1, 1);
    EXPECT_EQ(root->closeRequested, 1);
}

// A composite whose handler polls its child context once for each mouse event: its parts get
// their own press, hold and release.
TEST_F(PollTest, NestedPollDeliversEventsToTheParts) {
    Gadget* composite = gadgetNew(root, 0, 0, 200, 100);
    composite->childContext = guiContextCreate();
    composite->children[0] = probeCreate(composite->childContext, 0, 0, 100, 100);
    composite->children[1] = probeCreate(composite->childContext, 100, 0, 100, 100);
    gadgetRegister(composite, probeDraw, probeEvent, probeChange);
    Gadget* left = composite->children[0];
    Gadget* right = composite->children[1];
    probeLog.results[{left, EVENT_PRESS}] = 1;
    probeLog.hooks[composite] = [](Gadget* gadget, int32_t event) {
        if (event >= EVENT_PRESS && event <= EVENT_RELEASE_OUTSIDE)
            guiPoll(gadget->childContext, -1, 0);
    };
    gadgetActivate(composite);
    probeLog.calls.clear();

    pass(50, 50, MOUSE_LEFT);
    EXPECT_EQ(composite->childContext->changedGadget, left);
    EXPECT_EQ(root->changedGadget, nullptr);  // the composite reported nothing itself
    pass(60, 50, MOUSE_LEFT);
    pass(150, 50, MOUSE_LEFT);  // off the part, still on the composite
    headlessPushKey("1");       // the root's pass reads the first key, the child's the second
    headlessPushKey("2");
    pass(150, 50, 0);
    EXPECT_EQ(root->key, "1");
    EXPECT_EQ(composite->childContext->key, "2");
    pass(150, 50, 0);  // EVENT_NONE: the composite does not poll its child
    EXPECT_EQ(probeLog.events(composite), (Events{1, 2, 2, 4, 0}));
    EXPECT_EQ(probeLog.events(left), (Events{1, 2, 3, 5}));
    EXPECT_TRUE(probeLog.events(right).empty());
    EXPECT_EQ(composite->childContext->leftButton, BUTTON_RELEASED);
    EXPECT_EQ(composite->childContext->pressedGadget, left);
}

}  // namespace
