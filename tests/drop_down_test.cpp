// Drop-down lists: the picture against the header's formula, open below or above, the screen
// put back at every close, a choice by the pointer (click, or press and drag) and by the keys,
// a press elsewhere that closes and reaches nothing, and the editable field's filter.
#include <bevel/widgets/drop_down.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/gui/dispatch.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/text_field.h>
#include "kit/draws.h"
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;
constexpr int32_t X = 40, Y = 40, COLUMNS = 12, ROWS = 4;
// At 8 x 16 cells: 118 x 22, the field 102 wide, the button at 142; rows of the list 18 high.
constexpr int32_t WIDTH = 118, H = 22, BX = 142, R = 18;
const std::vector<std::string> KINDS = {"All", "Folders", "Text", "Images", "Sound", "Fonts"};

void expectedField(const std::string& text, bool focused, bool open) {
    drawFrame(X, Y, WIDTH - 16, H, 1);
    drawFilledBox(X + 1, Y + 1, WIDTH - 18, H - 2, TEXT_BOX_FACE);
    drawText(X + 3, Y + 3, text, theme.textColour);
    if (focused) expectedFocusMark(X + 2, Y + 2, WIDTH - 20, H - 4);
    drawButtonFace(BX, Y, 16, H, theme.buttonColour, open ? 1 : 0);
    drawArrow(BX + 4 + (open ? 1 : 0), Y + H / 2 - 2 + (open ? 1 : 0), 3, ARROW_DOWN,
              theme.textColour);
}

void expectedList(int32_t ly, int32_t top, int32_t lit, int32_t shown) {
    const int32_t lh = shown * R + 2;
    drawFilledBox(X, ly, WIDTH, lh, TEXT_BOX_FACE);
    drawBox(X, ly, WIDTH, lh, theme.textColour);
    for (int32_t i = 0; i < shown; ++i) {
        const int32_t e = top + i, ry = ly + 1 + i * R;
        if (e == lit) drawFilledBox(X + 1, ry, WIDTH - 2, R, theme.selectionColour);
        drawText(X + 3, ry + 1, KINDS[static_cast<size_t>(e)],
                 e == lit ? TEXT_BOX_FACE : theme.textColour);
    }
}

class DropDownTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        // a check box where the open list will lie: the list covers it and puts it back
        under = checkBoxCreate(root, X + 4, Y + H + 20, "Under", 0);
        ASSERT_NE(under, nullptr);
        gadgetActivate(under);
        drop = dropDownCreate(root, X, Y, COLUMNS, ROWS, KINDS, 0, 0, FILTER_ANY);
        ASSERT_NE(drop, nullptr);
        gadgetActivate(drop);
    }
    bool at(int32_t x, int32_t y, int32_t buttons, const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        pass(x, y, buttons);
        return root->changedGadget == drop;
    }
    bool clickAt(int32_t x, int32_t y) {
        const bool pressed = at(x, y, MOUSE_LEFT);
        return at(x, y, 0) || pressed;
    }
    // The list's box, compared with the formula drawn on what lay there before it opened.
    ::testing::AssertionResult listShows(int32_t ly, int32_t top, int32_t lit, int32_t shown) {
        Gadget box;
        box.x = X;
        box.y = ly;
        box.width = WIDTH;
        box.height = shown * R + 2;
        return looksLike(
            &box, [&] { expectedList(ly, top, lit, shown); }, PAPER);
    }
    static int32_t entryY(int32_t shown) { return Y + H + 1 + shown * R + 9; }

    Gadget* under = nullptr;
    Gadget* drop = nullptr;
};

}  // namespace

TEST_F(DropDownTest, TheClosedLookIsTheHeadersPicture) {
    EXPECT_EQ(drop->width, WIDTH);
    EXPECT_EQ(drop->height, H);
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("All", false, false); }, PAPER));
    guiFocus(root, drop);
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("All", true, false); }, PAPER));
    dropDownChoose(drop, 3);
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("Images", true, false); }, PAPER));
    dropDownChoose(drop, 9);  // none
    EXPECT_EQ(dropDownGetChosen(drop), DROP_DOWN_NONE);
    EXPECT_EQ(dropDownGetText(drop), "");
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("", true, false); }, PAPER));
    gadgetDisable(drop);
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("", true, false); }, PAPER, true));
    gadgetHide(drop);
    EXPECT_TRUE(boxIs(drop, PAPER));
}

// A click opens the list below, over the check box; a click on an entry chooses it and puts
// the screen back as it was.
TEST_F(DropDownTest, AClickOpensAndAClickOnAnEntryChooses) {
    const std::vector<Colour> before = boxPixels(0, 0, 800, 600);
    EXPECT_FALSE(clickAt(BX + 8, Y + 10));
    ASSERT_TRUE(dropDownIsOpen(drop));
    EXPECT_EQ(guiGetCapture(root), drop);
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("All", true, true); }, PAPER));
    EXPECT_TRUE(listShows(Y + H, 0, 0, ROWS));
    EXPECT_TRUE(clickAt(X + 30, entryY(2)));  // "Text"
    EXPECT_EQ(dropDownGetChange(drop), DROP_CHANGE_CHOICE);
    EXPECT_EQ(dropDownGetChosen(drop), 2);
    EXPECT_FALSE(dropDownIsOpen(drop));
    EXPECT_EQ(guiGetCapture(root), nullptr);
    // the field shows the choice, everything else is as before
    EXPECT_TRUE(looksLike(
        drop, [] { expectedField("Text", true, false); }, PAPER));
    const std::vector<Colour> after = boxPixels(0, Y + H, 800, 600 - Y - H);
    EXPECT_EQ(after, std::vector<Colour>(before.begin() + (Y + H) * 800, before.end()));
    EXPECT_EQ(checkBoxGetValue(under), 0);

    // a press and a drag from the button onto an entry chooses at the release
    at(BX + 8, Y + 10, MOUSE_LEFT);
    at(X + 30, entryY(1), MOUSE_LEFT);
    EXPECT_TRUE(listShows(Y + H, 0, 1, ROWS));
    EXPECT_TRUE(at(X + 30, entryY(1), 0));
    EXPECT_EQ(dropDownGetChosen(drop), 1);
    EXPECT_FALSE(dropDownIsOpen(drop));
}

// A press anywhere else closes the list, chooses nothing and reaches no other gadget.
TEST_F(DropDownTest, APressElsewhereClosesAndReachesNothing) {
    clickAt(X + 10, Y + 10);  // the field opens it too
    ASSERT_TRUE(dropDownIsOpen(drop));
    EXPECT_FALSE(clickAt(600, 500));
    EXPECT_FALSE(dropDownIsOpen(drop));
    EXPECT_EQ(dropDownGetChosen(drop), 0);
    EXPECT_EQ(checkBoxGetValue(under), 0);
    // the check box under the closed list takes clicks again
    clickAt(under->x + 6, under->y + 8);
    EXPECT_EQ(checkBoxGetValue(under), 1);
    // opened again, a press on the check box's place lies on the list: an entry is chosen,
    // the check box is left alone
    clickAt(BX + 8, Y + 10);
    EXPECT_TRUE(clickAt(under->x + 6, under->y + 8));
    EXPECT_EQ(checkBoxGetValue(under), 1);
    EXPECT_EQ(dropDownGetChosen(drop), (under->y + 8 - (Y + H + 1)) / R);
}

// Near the bottom of the screen the list opens above the field.
TEST_F(DropDownTest, TheListOpensAboveWithoutRoomBelow) {
    gadgetHide(drop);
    Gadget* low = dropDownCreate(root, X, 560, COLUMNS, ROWS, KINDS, 4, 0, FILTER_ANY);
    ASSERT_NE(low, nullptr);
    gadgetActivate(low);
    clickAt(BX + 8, 570);
    ASSERT_TRUE(dropDownIsOpen(low));
    const int32_t ly = 560 - (ROWS * R + 2);
    Gadget box;
    box.x = X;
    box.y = ly;
    box.width = WIDTH;
    box.height = ROWS * R + 2;
    // the chosen entry is lit and shown: the list scrolled to end with it
    EXPECT_TRUE(looksLike(
        &box, [&] { expectedList(ly, 1, 4, ROWS); }, PAPER));
}

// The keys: closed, Up and Down choose and letters jump; open, they light, Enter chooses and
// Esc closes without a choice.
TEST_F(DropDownTest, TheKeysChooseOpenLightAndClose) {
    guiSetDesktopMode(root, 1);
    guiFocus(root, drop);
    struct Step {
        const char* what;
        std::string key;
        int32_t modifiers;
        bool reported;
        int32_t chosen;
        bool open;
    };
    const Step steps[] = {
        {"Down: the next", DOWN_KEY, 0, true, 1, false},
        {"Up: back", UP_KEY, 0, true, 0, false},
        {"Up at the first: nothing", UP_KEY, 0, false, 0, false},
        {"f: the next starting with it", "f", 0, true, 1, false},
        {"F: the one after, any case", "F", 0, true, 5, false},
        {"f again wraps", "f", 0, true, 1, false},
        {"q: none starts so", "q", 0, false, 1, false},
        {"Alt+Down opens", DOWN_KEY, MODIFIER_ALT, false, 1, true},
        {"Down lights the next", DOWN_KEY, 0, false, 1, true},
        {"End lights the last", END_KEY, 0, false, 1, true},
        {"Esc closes, no choice", ESC_KEY, 0, false, 1, false},
        {"Space opens", " ", 0, false, 1, true},
        {"s lights Sound", "s", 0, false, 1, true},
        {"Enter chooses it", ENTER_KEY, 0, true, 4, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        headlessSetModifiers(s.modifiers);
        EXPECT_EQ(at(10, 580, 0, s.key), s.reported);
        headlessSetModifiers(0);
        EXPECT_EQ(dropDownGetChosen(drop), s.chosen);
        EXPECT_EQ(dropDownIsOpen(drop), s.open);
    }
    // the lit entry past the rows shown scrolls the list as little as it takes
    headlessPushKey(" ");
    pass(10, 580, 0);
    EXPECT_TRUE(listShows(Y + H, 1, 4, ROWS));
    at(10, 580, 0, DOWN_KEY);
    EXPECT_TRUE(listShows(Y + H, 2, 5, ROWS));
    at(10, 580, 0, HOME_KEY);
    EXPECT_TRUE(listShows(Y + H, 0, 0, ROWS));
    // the focus going elsewhere closes it
    guiFocus(root, under);
    EXPECT_FALSE(dropDownIsOpen(drop));
    guiSetDesktopMode(root, 0);
}

// The editable variant: typing goes through the field's filter; a choice puts its text there.
TEST_F(DropDownTest, TheEditableFieldTakesTypedTextThroughItsFilter) {
    gadgetHide(drop);
    Gadget* combo =
        dropDownCreate(root, X, Y, COLUMNS, ROWS, {"10", "20", "50", "100"}, 1, 1, FILTER_INTEGER);
    ASSERT_NE(combo, nullptr);
    gadgetActivate(combo);
    EXPECT_EQ(dropDownGetText(combo), "20");
    clickAt(X + 60, Y + 10);  // the field: its cursor, not the list
    EXPECT_FALSE(dropDownIsOpen(combo));
    EXPECT_EQ(root->focusGadget, combo);
    headlessPushKey("5");
    pass(10, 580, 0);
    EXPECT_EQ(root->changedGadget, combo);
    EXPECT_EQ(dropDownGetChange(combo), DROP_CHANGE_TEXT);
    EXPECT_EQ(dropDownGetText(combo), "205");
    headlessPushKey("x");  // the filter keeps letters out
    pass(10, 580, 0);
    EXPECT_EQ(root->changedGadget, nullptr);
    EXPECT_EQ(dropDownGetText(combo), "205");
    // the button opens the list; a choice puts the entry's text in the field
    clickAt(BX + 8, Y + 10);
    ASSERT_TRUE(dropDownIsOpen(combo));
    clickAt(X + 30, entryY(3));
    EXPECT_EQ(dropDownGetChosen(combo), 3);
    EXPECT_EQ(dropDownGetText(combo), "100");
}

// Entries edited one at a time: the choice stays on its entry, or goes with it, by the rule of
// list_place.h; a number out of range changes nothing; the editable field follows the choice.
TEST_F(DropDownTest, AnEditedEntryKeepsTheChoiceOnItsEntry) {
    struct Case {
        const char* name;
        char edit;  // 'i'nsert, 's'et, 'r'emove
        int32_t entry;
        bool done;
        int32_t chosen;  // afterwards, with "Text" chosen (entry 2) before
        const char* text;
    } cases[] = {
        {"insert before the choice", 'i', 0, true, 3, "Text"},
        {"insert on the choice's number", 'i', 2, true, 3, "Text"},
        {"insert after it", 'i', 3, true, 2, "Text"},
        {"append", 'i', 6, true, 2, "Text"},
        {"insert past the end", 'i', 7, false, 2, "Text"},
        {"insert before the first", 'i', -1, false, 2, "Text"},
        {"remove before the choice", 'r', 0, true, 1, "Text"},
        {"remove the choice", 'r', 2, true, DROP_DOWN_NONE, ""},
        {"remove after it", 'r', 5, true, 2, "Text"},
        {"remove past the end", 'r', 6, false, 2, "Text"},
        {"set the choice", 's', 2, true, 2, "Notes"},
        {"set another", 's', 0, true, 2, "Text"},
        {"set past the end", 's', 6, false, 2, "Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t editable : {0, 1}) {
            Gadget* d = dropDownCreate(root, 300, 300, 12, 4, KINDS, 2, editable, FILTER_ANY);
            ASSERT_NE(d, nullptr);
            gadgetActivate(d);
            const bool done = c.edit == 'i'   ? dropDownInsertEntry(d, c.entry, "Notes")
                              : c.edit == 's' ? dropDownSetEntry(d, c.entry, "Notes")
                                              : dropDownRemoveEntry(d, c.entry);
            EXPECT_EQ(done, c.done);
            const int32_t count = static_cast<int32_t>(KINDS.size());
            EXPECT_EQ(dropDownEntryCount(d), !done           ? count
                                             : c.edit == 'i' ? count + 1
                                             : c.edit == 'r' ? count - 1
                                                             : count);
            EXPECT_EQ(dropDownGetChosen(d), c.chosen);
            EXPECT_EQ(dropDownGetText(d), c.text);
            gadgetHide(d);
        }
    }
}
