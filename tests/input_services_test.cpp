// The input services beyond keys and pointer on the headless driver: the modifier keys held
// with each key, the wheel's steps, the switch for control codes, and the clipboard with its
// conversion between Windows-1252 and the system's UTF-8.

#include <gtest/gtest.h>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include "kit/user.h"

using namespace bevel;

namespace {

// Runs each test on a fresh 64 x 48 headless screen; a test may close that screen itself, and
// TearDown then calls screenClose a second time.
class InputServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        ASSERT_TRUE(screenOpen(64, 48, 32));
    }
    void TearDown() override {
        screenClose();
        // The switch outlives screenClose, so a test that stopped early with it on would break the
        // next one that expects it off at the start.
        keySetControlCodes(0);
    }
};

TEST_F(InputServicesTest, AKeyKeepsTheModifiersItWasTypedWith) {
    headlessSetModifiers(MODIFIER_SHIFT);
    headlessPushKey(RIGHT_KEY);  // Shift+Right
    headlessSetModifiers(MODIFIER_CTRL | MODIFIER_ALT);
    headlessPushKey("x");
    headlessSetModifiers(0);  // both released before the program reads them
    EXPECT_EQ(readModifiers(), 0) << "nothing read yet: the keys held now";
    EXPECT_EQ(readKey(), RIGHT_KEY);
    EXPECT_EQ(readModifiers(), MODIFIER_SHIFT);
    EXPECT_EQ(readModifiers(), MODIFIER_SHIFT) << "reading does not use it up";
    EXPECT_EQ(readKey(), "x");
    EXPECT_EQ(readModifiers(), MODIFIER_CTRL | MODIFIER_ALT);
    headlessSetModifiers(MODIFIER_SHIFT);
    EXPECT_EQ(readModifiers(), MODIFIER_CTRL | MODIFIER_ALT) << "until the next readKey";
    // The queue is empty by now, and this read drops the modifiers remembered from "x", so the
    // next call reports the held Shift.
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(readModifiers(), MODIFIER_SHIFT) << "an empty read: the keys held now";
}

// Entries with the same time take effect in the order they were scripted: Ctrl goes down, the key
// is typed, Ctrl is released, so the key carries Ctrl. The sleeps bring the clock to about 0.15,
// 0.25 and 0.35 seconds, between and after the scripted moments.
TEST_F(InputServicesTest, ScriptedModifiersAndWheelArriveOnTime) {
    headlessAtModifiers(0.1, MODIFIER_CTRL);
    headlessAtKey(0.1, "\x03");
    headlessAtModifiers(0.1, 0);
    headlessAtWheel(0.2, 2);
    headlessAtWheel(0.2, -5);
    headlessAtWheel(0.3, 1);
    for (int i = 0; i < 150; ++i) sleepMs(1);
    EXPECT_EQ(readKey(), "\x03");
    EXPECT_EQ(readModifiers(), MODIFIER_CTRL);
    EXPECT_EQ(readWheel(), 0) << "the wheel has not turned yet";
    for (int i = 0; i < 100; ++i) sleepMs(1);
    EXPECT_TRUE(headlessPendingInput()) << "steps not yet read count as input";
    EXPECT_EQ(readWheel(), -3) << "the steps since the last read, summed";
    EXPECT_EQ(readWheel(), 0) << "a read takes them";
    // The step scripted for 0.3 is still to come, and that alone counts as pending.
    EXPECT_TRUE(headlessPendingInput());
    for (int i = 0; i < 100; ++i) sleepMs(1);
    headlessTurnWheel(4);
    // The scripted step and the direct turn add up: 1 + 4 = 5.
    EXPECT_EQ(readWheel(), 5);
    EXPECT_FALSE(headlessPendingInput());
}

TEST_F(InputServicesTest, ControlCodesAreOffUntilSwitchedOnAndOutliveTheScreen) {
    EXPECT_EQ(keyGetControlCodes(), 0);
    keySetControlCodes(1);
    EXPECT_EQ(keyGetControlCodes(), 1);
    screenClose();
    ASSERT_TRUE(screenOpen(64, 48, 32));
    EXPECT_EQ(keyGetControlCodes(), 1);
    keySetControlCodes(0);
    EXPECT_EQ(keyGetControlCodes(), 0);
}

TEST_F(InputServicesTest, TheClipboardSpeaksUtf8ToTheSystem) {
    struct Case {
        const char* name;
        std::string windows;  // what Bevel hands in
        std::string utf8;     // what the system holds
    };
    // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
    // and b is one.
    const Case out[] = {
        {"letters and signs", "caf\xE9 \x80 \xA9 \xBD", "café € © ½"},
        {"several lines", "one\ntwo\r\nthree", "one\ntwo\r\nthree"},
        {"an undefined byte",
         "a\x81"
         "b",
         "a?b"},
        {"nothing", "", ""},
    };
    for (const Case& c : out) {
        EXPECT_TRUE(clipboardSetText(c.windows)) << c.name;
        EXPECT_EQ(headlessClipboard(), c.utf8) << c.name;
    }
    // A character without a Windows-1252 byte gives one question mark however many UTF-8 bytes it
    // has, here 2, 3 and 4. A stray continuation byte and a lead byte cut off by the end give one
    // each.
    const Case in[] = {
        {"letters and signs", "na\xEFve \x80", "naïve €"},
        {"what has no byte", "? ? ?", "ж 漢 😀"},
        {"malformed bytes", "a?b?",
         "a\x80"
         "b\xC3"},
    };
    for (const Case& c : in) {
        headlessSetClipboard(c.utf8);
        EXPECT_EQ(clipboardGetText(), c.windows) << c.name;
    }
    screenClose();
    EXPECT_EQ(clipboardGetText(), "") << "no window, no clipboard";
    EXPECT_FALSE(clipboardSetText("x"));
}

// A plain TEST, since the fixture would open a screen; input given without one must not show up in
// the reads.
TEST(InputServicesWithoutScreen, ReadNothing) {
    headlessUse();
    headlessSetModifiers(MODIFIER_SHIFT);
    headlessTurnWheel(3);
    EXPECT_EQ(readModifiers(), 0);
    EXPECT_EQ(readWheel(), 0);
}

}  // namespace
