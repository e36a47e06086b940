// Desktop mode in the GUI core: off, every key and pointer pass goes as it always went; on,
// the wheel reaches the gadget under the pointer, a press offers the focus, and Tab and
// Shift+Tab walk the focus through the gadgets that take it. Probes record what each gadget
// receives, pass by pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/gui/dispatch.h>
#include "kit/gui_probe.h"

using namespace bevel;

namespace {

using Events = std::vector<int32_t>;
using DesktopModeTest = GuiTest;

TEST_F(DesktopModeTest, OffTheWheelIsNotReadAndTabIsAKey) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_PRESS}] = -1;
    probeLog.results[{a, EVENT_FOCUS}] = -1;
    pass(15, 15, MOUSE_LEFT);
    pass(15, 15, 0);
    probeLog.calls.clear();
    headlessTurnWheel(2);
    headlessSetModifiers(MODIFIER_SHIFT);
    passKey(15, 15, 0, TAB_KEY);
    passKey(15, 15, 0, BACK_TAB_KEY);
    EXPECT_EQ(probeLog.events(a), (Events{0, 6, 0, 6})) << "no wheel, no focus offers";
    EXPECT_EQ(root->wheel, 0);
    EXPECT_EQ(root->modifiers, 0);
    EXPECT_EQ(root->focusGadget, a);
    EXPECT_EQ(readWheel(), 2) << "the steps are still there for whoever reads them";
    EXPECT_EQ(keyGetControlCodes(), 0);
}

TEST_F(DesktopModeTest, TheWheelGoesToTheGadgetUnderThePointer) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    Gadget* b = probeActive(root, 100, 10, 20, 20);
    guiSetDesktopMode(root, 1);
    EXPECT_EQ(keyGetControlCodes(), 1) << "the control codes come with it";
    std::vector<int32_t> seen;
    probeLog.hooks[b] = [&](Gadget* g, int32_t event) {
        if (event == EVENT_WHEEL) seen.push_back(g->context->wheel);
    };
    probeLog.results[{b, EVENT_WHEEL}] = 1;

    pass(105, 15, 0);
    headlessAtWheel(0.010, -2);
    guiPoll(root, 1, 0);  // a waiting poll returns for the turn
    EXPECT_EQ(seen, (std::vector<int32_t>{-2}));
    EXPECT_EQ(root->changedGadget, b) << "a positive result reports a change";
    EXPECT_EQ(root->wheel, -2);
    EXPECT_TRUE(probeLog.events(a).empty());

    probeLog.results[{b, EVENT_WHEEL}] = 0;
    headlessTurnWheel(3);
    pass(105, 15, 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{-2, 3}));
    EXPECT_EQ(root->changedGadget, nullptr);

    headlessTurnWheel(1);
    pass(300, 300, 0);  // over nothing
    EXPECT_EQ(seen.size(), 2u);
    pass(300, 300, 0);
    EXPECT_EQ(root->wheel, 0) << "the steps belong to the call that read them";

    gadgetDisable(b);
    headlessTurnWheel(1);
    pass(105, 15, 0);
    EXPECT_EQ(seen.size(), 2u) << "a disabled gadget is not under the pointer";
    guiSetDesktopMode(root, 0);
    EXPECT_EQ(keyGetControlCodes(), 0);
}

// A press offers the focus to a gadget that did not take it on its press; only a gadget that
// takes the focus takes it from another.
TEST_F(DesktopModeTest, APressOffersTheFocusToAGadgetThatDidNotTakeIt) {
    Gadget* taker = probeActive(root, 10, 10, 20, 20);     // takes keys when offered
    Gadget* decliner = probeActive(root, 50, 10, 20, 20);  // never takes keys
    Gadget* grabber = probeActive(root, 90, 10, 20, 20);   // takes the focus on its press
    probeLog.results[{taker, EVENT_FOCUS}] = -1;
    probeLog.results[{grabber, EVENT_PRESS}] = -1;
    guiSetDesktopMode(root, 1);

    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(probeLog.events(taker), (Events{EVENT_PRESS, EVENT_FOCUS}));
    EXPECT_EQ(root->focusGadget, taker);
    pass(15, 15, 0);
    probeLog.calls.clear();
    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(probeLog.events(taker), (Events{EVENT_PRESS})) << "no second offer to the focus";
    pass(15, 15, 0);

    // a gadget that takes no keys (a scroll bar) leaves the keys where they went
    probeLog.calls.clear();
    pass(55, 15, MOUSE_LEFT);
    pass(55, 15, 0);
    passKey(55, 15, 0, "k");
    EXPECT_EQ(probeLog.events(decliner),
              (Events{EVENT_PRESS, EVENT_FOCUS, EVENT_CLICK, EVENT_NONE}));
    EXPECT_EQ(probeLog.events(taker), (Events{EVENT_KEY})) << "not blurred, still given the keys";
    EXPECT_EQ(root->focusGadget, taker);

    // one that takes the focus on its press blurs the old one after its press, as ever
    probeLog.calls.clear();
    pass(95, 15, MOUSE_LEFT);
    EXPECT_EQ(probeLog.events(grabber), (Events{EVENT_PRESS})) << "took it itself: not asked";
    EXPECT_EQ(probeLog.events(taker), (Events{EVENT_BLUR}));
    EXPECT_EQ(root->focusGadget, grabber);
    pass(95, 15, 0);
    // and one that takes it when offered blurs it after the offer
    probeLog.calls.clear();
    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(
        probeLog.sequence(),
        (std::vector<std::tuple<Gadget*, char, int32_t>>{
            {taker, 'e', EVENT_PRESS}, {taker, 'e', EVENT_FOCUS}, {grabber, 'e', EVENT_BLUR}}));
    EXPECT_EQ(root->focusGadget, taker);
    guiSetDesktopMode(root, 0);
}

// Tab and Shift+Tab over five gadgets: A, C and E take the focus, B never does, D takes it but
// is hidden or disabled in some scenarios.
TEST_F(DesktopModeTest, TabWalksTheFocusThroughTheGadgetsThatTakeIt) {
    Gadget* g[5];
    for (int32_t i = 0; i < 5; ++i) g[i] = probeActive(root, 10 + 40 * i, 10, 30, 20);
    for (int32_t i : {0, 2, 3, 4}) probeLog.results[{g[i], EVENT_FOCUS}] = -1;
    guiSetDesktopMode(root, 1);
    auto name = [&](const Gadget* gadget) -> std::string {
        for (int32_t i = 0; i < 5; ++i)
            if (g[i] == gadget) return std::string(1, static_cast<char>('A' + i));
        return "-";
    };

    struct Step {
        std::string key;
        std::string focus;  // after the pass
        std::string calls;  // "<gadget><event>" of focus offers, blurs and keys, in order
    };
    struct Scenario {
        const char* name;
        int32_t dState;     // state of D
        std::string start;  // focused first with guiFocus, "-" for none
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"Tab from no focus starts at the first gadget, skips B, wraps",
         STATE_ACTIVE,
         "-",
         {{TAB_KEY, "A", "A9"},
          {TAB_KEY, "C", "B9 C9 A7"},
          {TAB_KEY, "D", "D9 C7"},
          {TAB_KEY, "E", "E9 D7"},
          {TAB_KEY, "A", "A9 E7"}}},
        {"Shift+Tab from no focus starts at the last gadget and walks back",
         STATE_ACTIVE,
         "-",
         {{BACK_TAB_KEY, "E", "E9"},
          {BACK_TAB_KEY, "D", "D9 E7"},
          {BACK_TAB_KEY, "C", "C9 D7"},
          {BACK_TAB_KEY, "A", "B9 A9 C7"},
          {BACK_TAB_KEY, "E", "E9 A7"}}},
        {"a hidden gadget is skipped without being asked",
         STATE_HIDDEN,
         "C",
         {{TAB_KEY, "E", "E9 C7"}, {BACK_TAB_KEY, "C", "C9 E7"}}},
        {"a disabled gadget is skipped without being asked",
         STATE_DISABLED,
         "C",
         {{TAB_KEY, "E", "E9 C7"}}},
        {"other keys still reach the focus gadget",
         STATE_ACTIVE,
         "A",
         {{"x", "A", "A6"}, {TAB_KEY, "C", "B9 C9 A7"}, {RIGHT_KEY, "C", "C6"}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        root->focusGadget = nullptr;
        g[3]->state = s.dState;
        Gadget* start = nullptr;
        for (Gadget* gadget : g) start = name(gadget) == s.start ? gadget : start;
        if (start) {
            ASSERT_TRUE(guiFocus(root, start));
        }
        for (const Step& step : s.steps) {
            probeLog.calls.clear();
            passKey(300, 300, 0, step.key);
            std::string calls;
            for (const ProbeCall& c : probeLog.calls) {
                if (c.handler != 'e' || c.event == EVENT_NONE) continue;
                if (!calls.empty()) calls += ' ';
                calls += name(c.gadget);
                calls += std::to_string(c.event);
            }
            EXPECT_EQ(name(root->focusGadget), step.focus) << "key " << int(step.key.back());
            EXPECT_EQ(calls, step.calls) << "key " << int(step.key.back());
        }
    }
    guiSetDesktopMode(root, 0);
}

TEST_F(DesktopModeTest, AFocusGivenByTabOutlastsThePassesAfterAPress) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    Gadget* b = probeActive(root, 50, 10, 20, 20);
    probeLog.results[{a, EVENT_FOCUS}] = -1;
    probeLog.results[{b, EVENT_FOCUS}] = -1;
    guiSetDesktopMode(root, 1);
    pass(15, 15, MOUSE_LEFT);
    pass(15, 15, 0);
    ASSERT_EQ(root->focusGadget, a);
    passKey(300, 300, 0, TAB_KEY);
    ASSERT_EQ(root->focusGadget, b);
    probeLog.calls.clear();
    passKey(300, 300, 0, "x");
    pass(300, 300, 0);
    EXPECT_EQ(root->focusGadget, b) << "A, pressed last, does not take it back";
    EXPECT_EQ(probeLog.events(b), (Events{EVENT_KEY}));
    pass(15, 15, MOUSE_LEFT);
    EXPECT_EQ(root->focusGadget, a) << "a press does";
    EXPECT_EQ(probeLog.events(b), (Events{EVENT_KEY, EVENT_BLUR}));
    guiSetDesktopMode(root, 0);
}

TEST_F(DesktopModeTest, TabWithOneTakerKeepsItsFocusAndTheKeyForTheProgram) {
    Gadget* only = probeActive(root, 10, 10, 20, 20);
    Gadget* other = probeActive(root, 50, 10, 20, 20);
    probeLog.results[{only, EVENT_FOCUS}] = -1;
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, only));
    probeLog.calls.clear();
    passKey(300, 300, 0, TAB_KEY);
    EXPECT_EQ(root->focusGadget, only);
    EXPECT_EQ(probeLog.events(other), (Events{EVENT_FOCUS}));
    EXPECT_TRUE(probeLog.events(only).empty()) << "neither blurred nor sent the key";
    EXPECT_EQ(root->key, "\t") << "the program still sees the key";
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_FALSE(guiFocus(root, other)) << "it declines when asked directly too";
    gadgetHide(only);
    root->focusGadget = nullptr;
    EXPECT_FALSE(guiFocus(root, only)) << "a hidden gadget is not asked";
    guiSetDesktopMode(root, 0);
}

TEST_F(DesktopModeTest, TheContextHoldsTheModifiersOfItsKey) {
    Gadget* a = probeActive(root, 10, 10, 20, 20);
    probeLog.results[{a, EVENT_FOCUS}] = -1;
    guiSetDesktopMode(root, 1);
    ASSERT_TRUE(guiFocus(root, a));
    std::vector<int32_t> seen;
    probeLog.hooks[a] = [&](Gadget* g, int32_t event) {
        if (event == EVENT_KEY) seen.push_back(g->context->modifiers);
    };
    headlessSetModifiers(MODIFIER_SHIFT);
    headlessPushKey(RIGHT_KEY);
    headlessSetModifiers(0);  // let go before the poll reads the key
    pass(300, 300, 0);
    headlessSetModifiers(MODIFIER_CTRL);
    pass(300, 300, 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{MODIFIER_SHIFT}));
    EXPECT_EQ(root->modifiers, MODIFIER_CTRL) << "with no key, those held now";
    guiSetDesktopMode(root, 0);
}

}  // namespace
