// What only a programming error breaks is checked in debug builds, loudly: a handler that
// leaves the screen locked or unlocks it once too often, and a gadget or a menu added to a
// context twice. Each such program stops with the broken rule on standard error; a release
// build does not check (these tests are skipped there).
#include <gtest/gtest.h>

#include <bevel/draw/display.h>
#include <bevel/gui/menu.h>
#include <bevel/widgets/widget_draw.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

class InvariantTest : public GuiTest {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "a release build makes no checks";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GuiTest::SetUp();
    }
};

// A probe under (15, 15) whose press runs the hook.
Gadget* pressedProbe(GuiContext* root, std::function<void(Gadget*, int32_t)> hook) {
    Gadget* probe = probeActive(root, 10, 10, 20, 20);
    probeLog.hooks[probe] = [hook](Gadget* gadget, int32_t event) {
        if (event == EVENT_PRESS) hook(gadget, event);
    };
    return probe;
}

TEST_F(InvariantTest, AHandlerThatLeavesTheScreenLockedStopsThePoll) {
    pressedProbe(root, [](Gadget*, int32_t) { screenLock(); });
    EXPECT_DEATH(pass(15, 15, MOUSE_LEFT), "bevel: a handler left the screen locked");
}

TEST_F(InvariantTest, AHandlerThatUnlocksWithoutALockStopsThePoll) {
    pressedProbe(root, [](Gadget*, int32_t) { screenUnlock(); });
    EXPECT_DEATH(pass(15, 15, MOUSE_LEFT), "or unlocked it without a lock");
}

// Balanced drawing, nested polls and a program's own lock around its poll are all fine.
TEST_F(InvariantTest, BalancedLocksPass) {
    pressedProbe(root, [](Gadget*, int32_t) {
        screenLock();
        screenLock();
        fillRect(0, 0, 3, 3, 0xFFFF0000);
        screenUnlock();
        screenUnlock();
        GuiContext* child = guiContextCreate();
        guiPoll(child, -1, 0);
        guiContextFree(child);
    });
    screenLock();
    pass(15, 15, MOUSE_LEFT);
    screenUnlock();
    pass(15, 15, 0);
    EXPECT_EQ(probeLog.events(root->firstGadget).size(), 2u);
}

TEST_F(InvariantTest, AGadgetRegisteredTwiceStopsTheProgram) {
    Gadget* gadget = probeCreate(root, 0, 0, 10, 10);
    EXPECT_DEATH(guiAddGadget(root, gadget), "bevel: a gadget is registered only once");
    Gadget* first = probeCreate(root, 0, 0, 10, 10);  // not only the last one
    probeCreate(root, 0, 0, 10, 10);
    EXPECT_DEATH(guiAddGadget(root, first), "bevel: a gadget is registered only once");
}

TEST_F(InvariantTest, AMenuAddedTwiceStopsTheProgram) {
    Menu* menu = menuCreate("File", 0, 40, 16);
    guiAddMenu(root, menu);
    EXPECT_DEATH(guiAddMenu(root, menu), "bevel: a menu is added only once");
}

// The helpers every kind shares take the slot a kind keeps its focus or its report in.
TEST_F(InvariantTest, ASharedHelperToldOfASlotOutsideTheParamsStops) {
    Gadget* gadget = probeCreate(root, 0, 0, 10, 10);
    EXPECT_DEATH(widgetSetFocused(gadget, GADGET_PARAMS, 1),
                 "bevel: a kind's focus slot is one of its params");
    EXPECT_DEATH(widgetTakeReport(gadget, -1), "bevel: a kind's report slot is one of its params");
}

}  // namespace
