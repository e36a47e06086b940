// The named looks: what themeSetLook puts into the theme, that the standard look is the
// theme's first look, and that guiRedrawAll after a switch gives every gadget (hidden,
// disabled, composite, pass-through) the picture it would have if it had been made in the new
// look.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/widgets/group_box.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/progress_bar.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/spin_box.h>
#include <bevel/widgets/text_field.h>
#include "kit/colours.h"

using namespace bevel;

namespace {

class LookTest : public ::testing::Test {
protected:
    void SetUp() override { theme = Theme{}; }
    void TearDown() override { theme = Theme{}; }
};

// The standard look is the record's defaults and what themeInit gives without custom
// colours, written out here as the tests' colours have them.
TEST_F(LookTest, TheStandardLookIsTheThemesFirstLook) {
    const ThemeLook& s = LOOK_STANDARD;
    EXPECT_EQ(s.contrast, 128);
    EXPECT_EQ(s.fadeAlpha, 168);
    EXPECT_EQ(s.textColour, TEXT);
    EXPECT_EQ(s.faceColour, FACE);
    EXPECT_EQ(s.glyphColour, GLYPH);
    EXPECT_EQ(s.buttonColour, BUTTON);
    EXPECT_EQ(s.selectionColour, SELECTION);
    EXPECT_EQ(s.fieldColour, WHITE);
    EXPECT_EQ(s.selectedTextColour, WHITE);
    EXPECT_EQ(s.cursorColour, UNDERLINE);
    EXPECT_EQ(s.plainTextColour, 0x00000000u);
    EXPECT_EQ(s.greyedShade, -96);
    const Theme fresh{};
    EXPECT_EQ(fresh.fieldColour, s.fieldColour);
    EXPECT_EQ(fresh.selectedTextColour, s.selectedTextColour);
    EXPECT_EQ(fresh.cursorColour, s.cursorColour);
    EXPECT_EQ(fresh.plainTextColour, s.plainTextColour);
    EXPECT_EQ(fresh.greyedShade, s.greyedShade);
}

// themeSetLook takes every field of the look and keeps it through themeInit; customColours 0
// and themeInit give back the standard look's colours, all of them.
TEST_F(LookTest, ALookStaysThroughThemeInitUntilTheProgramAsksForTheStandardColours) {
    headlessUse();
    ASSERT_TRUE(screenOpen(320, 200, 32));
    for (const ThemeLook* look : {&LOOK_DARK, &LOOK_HIGH_CONTRAST}) {
        SCOPED_TRACE(look->name);
        themeSetLook(*look);
        themeInit(1);
        EXPECT_EQ(theme.customColours, 1);
        EXPECT_EQ(theme.contrast, look->contrast);
        EXPECT_EQ(theme.fadeAlpha, look->fadeAlpha);
        const Colour has[] = {
            theme.textColour,         theme.faceColour,      theme.glyphColour,
            theme.buttonColour,       theme.selectionColour, theme.fieldColour,
            theme.selectedTextColour, theme.cursorColour,    theme.plainTextColour};
        const Colour wants[] = {
            look->textColour,         look->faceColour,      look->glyphColour,
            look->buttonColour,       look->selectionColour, look->fieldColour,
            look->selectedTextColour, look->cursorColour,    look->plainTextColour};
        for (size_t i = 0; i < std::size(has); ++i) EXPECT_EQ(has[i], wants[i]) << "colour " << i;
        EXPECT_EQ(theme.greyedShade, look->greyedShade);
        EXPECT_EQ(getPixel(5, 5) & 0xFFFFFF, look->faceColour & 0xFFFFFF);  // the cleared screen

        theme.customColours = 0;
        themeInit(0);
        EXPECT_EQ(theme.faceColour, FACE);
        EXPECT_EQ(theme.fieldColour, WHITE);
        EXPECT_EQ(theme.selectedTextColour, WHITE);
        EXPECT_EQ(theme.cursorColour, UNDERLINE);
        EXPECT_EQ(theme.plainTextColour, 0x00000000u);
        EXPECT_EQ(theme.greyedShade, -96);
    }
    screenClose();
}

// --- Redrawing everything in a new look --------------------------------------------------

// A few gadgets in every state that keeps a background: over a group box, a hidden label
// and a hidden button (their saved background is all that shows), a disabled text field and
// scrolled list (faded over it), an active spin box and a progress bar (composite, pass-through).
struct Scene {
    GuiContext* root = nullptr;
    std::vector<Gadget*> hidden, disabled;
};

Scene makeScene() {
    Scene s;
    s.root = guiContextCreate();
    Gadget* group = groupBoxCreate(s.root, 10, 20, 380, 260, "Group");
    Gadget* label = labelCreate(s.root, 20, 40, 0, "hidden label", LABEL_LEFT, 1);
    Gadget* button = pushButtonCreate(s.root, 20, 70, 0, "Hidden");
    Gadget* field = textFieldCreate(s.root, 20, 110, 12, "disabled", FILTER_ANY, 1, 0);
    Gadget* list = scrolledListCreate(s.root, 200, 40, 10, 5);
    Gadget* spin = spinBoxCreate(s.root, 20, 150, 4, 0, 99, 42);
    Gadget* bar = progressBarCreate(s.root, 20, 190, 160, 100, 60, 1);
    EXPECT_TRUE(group && label && button && field && list && spin && bar);
    for (const char* fruit : {"Apple", "Banana", "Cherry", "Damson", "Fig", "Grape", "Kiwi"})
        gadgetAppendLine(list, fruit);
    gadgetNotifyChange(list);
    gadgetActivateRange(s.root->firstGadget, s.root->lastGadget);
    scrolledListSelect(list, 2);
    gadgetHide(label);
    gadgetHide(button);
    gadgetDisable(field);
    gadgetDisable(list);
    return s;
}

std::vector<Colour> screenPixels() {
    std::vector<Colour> pixels;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x) pixels.push_back(getPixel(x, y) & 0xFFFFFF);
    return pixels;
}

std::vector<Colour> drawnIn(const ThemeLook& look, const std::function<void(Scene&)>& then) {
    headlessUse();
    themeSetLook(look);
    EXPECT_TRUE(screenOpen(400, 300, 32));
    themeInit(1);
    Scene scene = makeScene();
    then(scene);
    std::vector<Colour> pixels = screenPixels();
    guiContextFree(scene.root);
    screenClose();
    return pixels;
}

TEST_F(LookTest, RedrawingAllAfterASwitchDrawsWhatMakingEverythingInTheLookDraws) {
    const ThemeLook* const looks[] = {&LOOK_STANDARD, &LOOK_DARK, &LOOK_HIGH_CONTRAST};
    for (const ThemeLook* from : looks) {
        for (const ThemeLook* to : looks) {
            if (from == to) continue;
            SCOPED_TRACE(std::string(from->name) + " to " + to->name);
            const std::vector<Colour> made = drawnIn(*to, [](Scene&) {});
            const std::vector<Colour> switched = drawnIn(*from, [&](Scene& s) {
                themeSetLook(*to);
                themeInit(1);
                guiRedrawAll(s.root);
            });
            size_t differ = 0, first = 0;
            for (size_t i = 0; i < made.size(); ++i) {
                if (made[i] != switched[i] && differ++ == 0) first = i;
            }
            EXPECT_EQ(differ, 0u) << "first at (" << first % 400 << ", " << first / 400 << "): 0x"
                                  << std::hex << switched[first] << " for 0x" << made[first];
        }
    }
}

// Shown again after the switch, a hidden gadget is drawn in the new look and hidden again
// shows the new face.
TEST_F(LookTest, AGadgetHiddenDuringTheSwitchShowsTheNewLookOnceShownAndHidden) {
    headlessUse();
    themeSetLook(LOOK_STANDARD);
    ASSERT_TRUE(screenOpen(400, 300, 32));
    themeInit(1);
    Scene s = makeScene();
    themeSetLook(LOOK_DARK);
    themeInit(1);
    guiRedrawAll(s.root);
    Gadget* label = s.root->firstGadget->next;
    gadgetActivate(label);
    EXPECT_EQ(getPixel(label->x + 1, label->y + 1) & 0xFFFFFF, LOOK_DARK.faceColour);
    gadgetHide(label);
    // the group box's face under it, as it was drawn in the new look
    EXPECT_EQ(getPixel(label->x + 1, label->y + 1) & 0xFFFFFF, LOOK_DARK.faceColour);
    EXPECT_EQ(getPixel(label->x + label->width - 1, label->y + label->height - 1) & 0xFFFFFF,
              LOOK_DARK.faceColour);
    guiContextFree(s.root);
    screenClose();
}

}  // namespace
