// Switches: the size from the caption, every look against the header's formula, clicks, drags
// and Space turning it over and reporting it, the value set by the program, and a box of
// another size.
#include <bevel/widgets/switch.h>

#include <gtest/gtest.h>

#include <string>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;

// The header's picture at fontHeight 16: a switch 20 high, the track at y + 2, the caption at
// y + 2, the thumb offset along the track.
void expectedSwitch(const Gadget* s, const std::string& shown, bool on, int32_t thumb, bool pressed,
                    bool focused) {
    // Centres the 16 high track in the box: a height of 20 puts it at y + 2, a height of 30 at y +
    // 7.
    const int32_t x = s->x, y = s->y, trackY = y + (s->height - 16) / 2;
    drawFilledBox(x, y, s->width, s->height, FACE);
    drawFrame(x, trackY, 34, 16, 1);
    // The frame takes one pixel on each side, so the inside is 32 x 14. The thumb is 16 wide,
    // which leaves it offsets 0 to 16.
    drawFilledBox(x + 1, trackY + 1, 32, 14, on ? SELECTION : TROUGH);
    drawThumbFace(x + 1 + thumb, trackY + 1, 16, 14, BUTTON, pressed ? 1 : 0);
    drawText(x + 40, y + (s->height - 16) / 2, shown, TEXT);
    if (focused) {
        // The mark goes 2 pixels past the text on either side and follows the text as cut, not the
        // full caption. For "Wi-Fi" it is 44 wide from x + 38 and ends with the 82 wide box.
        expectedFocusMark(x + 38, y, 8 * static_cast<int32_t>(shown.size()) + 4, s->height);
    }
}

// Each test starts with a switch that is off and covers x 100 .. 181, y 100 .. 119, so points such
// as (300, 250) and (138, 250) lie off it.
class SwitchTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 399, 299, PAPER);
        toggle = switchCreate(root, 100, 100, "Wi-Fi", 0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use toggle
        // without checking it again.
        ASSERT_NE(toggle, nullptr);
        gadgetActivate(toggle);
    }
    // The key is queued before the pass so that this same pass handles it. The result tells of
    // this one pass only.
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == toggle;
    }
    Gadget* toggle = nullptr;
};

}  // namespace

TEST_F(WidgetTest, SwitchSizeFollowsTheCaptionAndTheFont) {
    struct Case {
        const char* caption;
        int32_t fontHeight;
        int32_t width, height;
    } cases[] = {
        {"Wi-Fi", 16, 82, 20}, {"", 16, 42, 20}, {"Wi-Fi", 8, 82, 16}, {"Wi-Fi", 0, 82, 16}};
    // The width is 42 and 8 for each character, whatever the font height: 42 + 5 * 8 = 82. The
    // height is 20 at fontHeight 16 and stays at the track's 16 for the two smaller fonts.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " at fontHeight " + std::to_string(c.fontHeight));
        // Has to be set before the switch is made, since the size is taken from the theme at
        // creation.
        theme.fontHeight = c.fontHeight;
        Gadget* s = switchCreate(root, 10, 10, c.caption, 7);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, c.width);
        EXPECT_EQ(s->height, c.height);
        const GadgetSize natural = gadgetNaturalSize(s);
        EXPECT_EQ(natural.width, c.width);
        EXPECT_EQ(natural.height, c.height);
        EXPECT_EQ(switchGetValue(s), 1);  // any nonzero value is on
        EXPECT_EQ(s->params[SWITCH_THUMB], SWITCH_TRAVEL);
    }
    // The last case leaves fontHeight at 0 in the shared theme, so it is put back here.
    theme.fontHeight = 16;
}

TEST_F(SwitchTest, EveryLookIsTheHeadersPicture) {
    struct Look {
        const char* name;
        bool on;
        int32_t thumb;
        bool pressed, focused;
    } looks[] = {{"off", false, 0, false, false},    {"on", true, 16, false, false},
                 {"pressed", false, 0, true, false}, {"dragged half way", false, 8, true, false},
                 {"focused", true, 16, false, true}, {"all at once", true, 5, true, true}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The fields are written directly because some looks, such as on with the thumb at 5, are
        // not resting states that switchSetValue would give.
        toggle->params[SWITCH_VALUE] = look.on ? 1 : 0;
        toggle->params[SWITCH_THUMB] = look.thumb;
        toggle->params[SWITCH_FOCUSED] = look.focused ? 1 : 0;
        gadgetSetPressed(toggle, look.pressed ? 1 : 0);
        EXPECT_TRUE(looksLike(
            toggle,
            [&] {
                expectedSwitch(toggle, "Wi-Fi", look.on, look.thumb, look.pressed, look.focused);
            },
            PAPER));
    }
    // The last look left the switch on with its thumb at 5. Setting the value it already has must
    // still bring the thumb to 16, as the next picture expects.
    switchSetValue(toggle, 1);
    toggle->params[SWITCH_FOCUSED] = 0;
    gadgetSetPressed(toggle, 0);
    gadgetDisable(toggle);
    EXPECT_TRUE(looksLike(
        toggle, [&] { expectedSwitch(toggle, "Wi-Fi", true, 16, false, false); }, PAPER, true));
    gadgetHide(toggle);
    EXPECT_TRUE(boxIs(toggle, PAPER));
    // a caption longer than the box is cut to it
    gadgetActivate(toggle);
    // The new caption does not widen the box: 82 - 40 leaves 42 pixels, room for 5 whole
    // characters of 8.
    gadgetSetCaption(toggle, "Wi-Fi and Bluetooth");
    EXPECT_TRUE(looksLike(
        toggle, [&] { expectedSwitch(toggle, "Wi-Fi", true, 16, false, false); }, PAPER));
}

// The track begins at x = 100; the thumb of a switch that is off covers 101 .. 116.
TEST_F(SwitchTest, ClicksDragsAndSpaceTurnItOverAndReportIt) {
    // The steps form one sequence, each starting from the state the last one left. The thumb moves
    // by the pointer's distance from the press, held within 0 .. 16: pressed at 105, x 111 gives 6
    // and x 160 gives 16. Let go at 7 it falls back to off, at 8 it goes on.
    struct Step {
        const char* what;
        int32_t x, y, buttons;
        std::string key;
        bool reported;
        int32_t value, thumb;
        bool pressed;
    } steps[] = {
        {"press on the thumb", 108, 108, MOUSE_LEFT, "", false, 0, 0, true},
        {"a move too small to drag", 110, 108, MOUSE_LEFT, "", false, 0, 0, true},
        {"released on it: a click", 110, 108, 0, "", true, 1, 16, false},
        {"Space", 300, 250, 0, " ", true, 0, 0, false},
        {"Enter is not the switch's", 300, 250, 0, ENTER_KEY, false, 0, 0, false},
        {"press again", 105, 108, MOUSE_LEFT, "", false, 0, 0, true},
        {"dragged 6 pixels", 111, 108, MOUSE_LEFT, "", false, 0, 6, true},
        {"dragged past the end", 160, 108, MOUSE_LEFT, "", false, 0, 16, true},
        {"back to 7", 112, 108, MOUSE_LEFT, "", false, 0, 7, true},
        {"released short of half way", 112, 108, 0, "", false, 0, 0, false},
        {"press on the track's right", 130, 108, MOUSE_LEFT, "", false, 0, 0, true},
        {"dragged back to 0: nothing", 100, 108, MOUSE_LEFT, "", false, 0, 0, true},
        {"on to 8, off the switch", 138, 250, MOUSE_LEFT, "", false, 0, 8, true},
        {"released off it half way: on", 138, 250, 0, "", true, 1, 16, false},
        {"press", 120, 108, MOUSE_LEFT, "", false, 1, 16, true},
        {"released off it, not dragged", 300, 250, 0, "", false, 1, 16, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // This call runs the pass, so it must come before the checks below, which read what the
        // pass left behind.
        EXPECT_EQ(at(step.x, step.y, step.buttons, step.key), step.reported);
        EXPECT_EQ(switchGetValue(toggle), step.value);
        EXPECT_EQ(toggle->params[SWITCH_THUMB], step.thumb);
        EXPECT_EQ(toggle->pressed, step.pressed ? 1 : 0);
        // The first press takes the focus and no later step gives it up. That is why Space works
        // with the pointer at (300, 250), off the switch.
        EXPECT_EQ(root->focusGadget, toggle);
        EXPECT_TRUE(looksLike(
            toggle,
            [&] {
                expectedSwitch(toggle, "Wi-Fi", step.value == 1, step.thumb, step.pressed, true);
            },
            PAPER));
    }
}

TEST_F(SwitchTest, TheProgramSetsTheValueWithoutAReport) {
    switchSetValue(toggle, 5);
    EXPECT_EQ(switchGetValue(toggle), 1);
    EXPECT_TRUE(looksLike(
        toggle, [&] { expectedSwitch(toggle, "Wi-Fi", true, 16, false, false); }, PAPER));
    // A pass away from the switch would bring out a report left waiting by the setter.
    at(300, 300, 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    // the focus is offered by the desktop dispatch and taken; EVENT_BLUR gives the mark up
    EXPECT_EQ(gadgetCallEvent(toggle, EVENT_FOCUS), -1);
    // Checked before the blur, so that the picture without a mark afterwards shows that EVENT_BLUR
    // cleared it.
    EXPECT_EQ(toggle->params[SWITCH_FOCUSED], 1);
    EXPECT_EQ(gadgetCallEvent(toggle, EVENT_BLUR), 0);
    EXPECT_TRUE(looksLike(
        toggle, [&] { expectedSwitch(toggle, "Wi-Fi", true, 16, false, false); }, PAPER));
}

// Laid out taller and narrower than asked, the track stays centred at the left and the
// caption is cut; the pointer finds the switch in its new box.
TEST_F(SwitchTest, ABoxOfAnotherSizeCentresTheTrackAndCutsTheCaption) {
    // At 58 wide, 18 pixels remain for the caption, which is two characters, "Wi". At 30 high the
    // track starts at y 67, so the click at (45, 75) lands on the thumb.
    gadgetSetBounds(toggle, 40, 60, 58, 30);
    EXPECT_TRUE(looksLike(
        toggle, [&] { expectedSwitch(toggle, "Wi", false, 0, false, false); }, PAPER));
    // The press alone reports nothing; the release turns the switch over and reports it. The press
    // also takes the focus, hence the mark in the last picture.
    EXPECT_FALSE(at(45, 75, MOUSE_LEFT));
    EXPECT_TRUE(at(45, 75, 0));
    EXPECT_EQ(switchGetValue(toggle), 1);
    EXPECT_TRUE(looksLike(
        toggle, [&] { expectedSwitch(toggle, "Wi", true, 16, false, true); }, PAPER));
}
