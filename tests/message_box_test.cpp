// Message boxes: the panel against the header's formula, the answers a user's clicks and keys
// give, the screen put back afterwards, and nothing reaching the program's gadgets meanwhile.
#include <bevel/widgets/message_box.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bevel/draw/frames.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/push_button.h>
#include "kit/kind_look.h"
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

constexpr Colour PAPER = 0xFF203040;

// A gadget record that only names a box, for looksLike.
Gadget boxAt(int32_t x, int32_t y, int32_t w, int32_t h) {
    Gadget g;
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    return g;
}

class MessageBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fillRect(0, 0, 799, 599, PAPER);
        for (int32_t i = 0; i < 600; i += 7) drawLine(0, i, 799, 599 - i, 0xFF10E010);  // a pattern
        under = checkBoxCreate(root, 380, 290, "Under", 0);  // beneath the panel, focused
        ASSERT_NE(under, nullptr);
        gadgetActivate(under);
        userClick(root, 385, 300);
        userClick(root, 385, 300);  // twice: ticked and back
        ASSERT_EQ(root->focusGadget, under);
        before = boxPixels(0, 0, 800, 600);
    }
    // One pass of the box with the pointer at (x, y); the answer.
    int32_t at(MessageBox* box, int32_t x, int32_t y, int32_t buttons,
               const std::string& key = "") {
        if (!key.empty()) headlessPushKey(key);
        headlessSetMouse(x, y, buttons);
        return messageBoxPoll(box, -1);
    }
    // The middle of button i (from 0).
    static int32_t buttonX(const MessageBox* box, int32_t i) {
        return box->buttons[i]->x + box->buttons[i]->width / 2;
    }
    static int32_t buttonY(const MessageBox* box) { return box->buttons[0]->y + 10; }
    Gadget* under = nullptr;
    std::vector<Colour> before;
};

}  // namespace

TEST_F(MessageBoxTest, ThePanelIsTheHeadersPicture) {
    MessageBox* box = messageBoxOpen(root, "About", "Bevel gallery\nline two", {"OK", "Cancel"});
    ASSERT_NE(box, nullptr);
    // lines 13 wide: 136; buttons 72 each, 8 apart: 152 + 32 = 184; 16 + 18 + 32 + 12 + 26 + 12
    EXPECT_EQ(std::vector<int32_t>({box->x, box->y, box->width, box->height}),
              std::vector<int32_t>({308, 242, 184, 116}));
    ASSERT_EQ(box->count, 2);
    EXPECT_EQ(box->buttons[0]->x, 324);
    EXPECT_EQ(box->buttons[1]->x, 404);
    EXPECT_EQ(box->buttons[0]->y, 242 + 16 + 18 + 32 + 12);
    EXPECT_EQ(box->buttons[0]->width, 72);
    EXPECT_EQ(box->buttons[0]->params[PUSH_BUTTON_DEFAULT], 1);
    EXPECT_EQ(box->buttons[1]->params[PUSH_BUTTON_DEFAULT], 0);
    const Gadget panel = boxAt(box->x, box->y, box->width, box->height);
    EXPECT_TRUE(looksLike(
        &panel,
        [&] {
            const int32_t x = box->x, y = box->y;
            drawFilledBox(x, y, 184, 116, FACE);
            drawRaisedBevel(x, y, 184, 116, FACE);
            fillGradient(x + 2, y + 2, 180, 20, SELECTION);
            drawText(x + 8, y + 4, "About", 0xFFFFFFFF);
            drawText(x + 16, y + 34, "Bevel gallery", TEXT);
            drawText(x + 16, y + 50, "line two", TEXT);
            for (int32_t i = 0; i < 2; ++i) {
                const Gadget* b = box->buttons[i];
                drawFrame(b->x, b->y, 72, 26, i == 0 ? 0 : 1);
                drawButtonFace(b->x + 1, b->y + 1, 70, 24, BUTTON, 0);
                const std::string caption = i == 0 ? "OK" : "Cancel";
                drawText(b->x + (72 - 8 * static_cast<int32_t>(caption.size())) / 2, b->y + 5,
                         caption, TEXT);
            }
        },
        PAPER));
    messageBoxClose(box);
    EXPECT_EQ(boxPixels(0, 0, 800, 600), before);  // everything put back
}

TEST_F(MessageBoxTest, ClicksAndKeysGiveTheAnswer) {
    const std::vector<std::string> three = {"Yes", "No", "Cancel"};
    struct Pass {
        int32_t button;  // whose middle the pointer is over; -1 off the panel
        int32_t buttons;
        std::string key;
    };
    struct Case {
        const char* name;
        std::vector<std::string> captions;
        std::vector<Pass> passes;
        int32_t answer;  // after the last pass; 0 after every earlier one
        bool closes;     // closeRequested set
    } cases[] = {
        {"a click on the only button", {"OK"}, {{0, MOUSE_LEFT, ""}, {0, 0, ""}}, 1, false},
        {"a click on the second of three", three, {{1, MOUSE_LEFT, ""}, {1, 0, ""}}, 2, false},
        {"Enter is the first", three, {{-1, 0, ENTER_KEY}}, 1, false},
        {"Esc is the last", three, {{-1, 0, ESC_KEY}}, 3, false},
        {"Esc with one button", {"OK"}, {{-1, 0, ESC_KEY}}, 1, false},
        {"the close button is the last, and closes", three, {{-1, 0, CLOSE_KEY}}, 3, true},
        {"a press dragged off and released answers nothing",
         three,
         {{2, MOUSE_LEFT, ""}, {-1, MOUSE_LEFT, ""}, {-1, 0, ""}, {-1, 0, ESC_KEY}},
         3,
         false},
        {"Enter on a button that took the focus is that button's",
         three,
         {{1, MOUSE_LEFT, ""}, {-1, MOUSE_LEFT, ""}, {-1, 0, ""}, {-1, 0, ENTER_KEY}},
         2,
         false},
        {"Space on it too", three, {{2, MOUSE_LEFT, ""}, {-1, 0, ""}, {-1, 0, " "}}, 3, false},
        {"other keys answer nothing",
         three,
         {{-1, 0, "y"}, {-1, 0, DOWN_KEY}, {-1, 0, ESC_KEY}},
         3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->closeRequested = 0;
        headlessSetMouse(700, 500, 0);
        MessageBox* box = messageBoxOpen(root, "Question", "Really?", c.captions);
        ASSERT_NE(box, nullptr);
        int32_t answer = 0;
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const Pass& p = c.passes[i];
            const int32_t x = p.button < 0 ? 700 : buttonX(box, p.button);
            const int32_t y = p.button < 0 ? 500 : buttonY(box);
            answer = at(box, x, y, p.buttons, p.key);
            if (i + 1 < c.passes.size()) {
                EXPECT_EQ(answer, 0) << "pass " << i + 1;
            }
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(root->closeRequested, c.closes ? 1 : 0);
        messageBoxClose(box);
        EXPECT_EQ(boxPixels(0, 0, 800, 600), before);
        EXPECT_EQ(checkBoxGetValue(under), 0);  // the gadget beneath got nothing
        EXPECT_EQ(root->focusGadget, under);
    }
}

// The button that opened the box may still be down: it presses nothing in the box, and a
// button still down when the box closes presses nothing beneath it.
TEST_F(MessageBoxTest, AButtonDownAcrossTheOpeningOrTheClosingPressesNothing) {
    headlessSetMouse(400, 320, MOUSE_LEFT);  // on the panel's only button, held
    MessageBox* box = messageBoxOpen(root, "Held", "", {"OK"});
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(root->mouseX, 385);  // the root's last pass was over the check box
    const int32_t x = buttonX(box, 0), y = buttonY(box);
    EXPECT_EQ(at(box, x, y, MOUSE_LEFT), 0);
    EXPECT_EQ(at(box, x, y, 0), 0);  // the release of a press the box never saw
    EXPECT_EQ(box->buttons[0]->pressed, 0);
    EXPECT_EQ(at(box, 385, 300, MOUSE_LEFT, ENTER_KEY),
              1);  // Enter, the button down over the check box
    messageBoxClose(box);
    userPass(root, 385, 300, MOUSE_LEFT);
    userPass(root, 385, 300, 0);
    EXPECT_EQ(root->changedGadget, nullptr);  // the release after the box ticks nothing
    EXPECT_EQ(checkBoxGetValue(under), 0);
    userClick(root, 385, 300);  // a new click does
    EXPECT_EQ(checkBoxGetValue(under), 1);
}

TEST_F(MessageBoxTest, TheWholeAskWaitsForTheAnswerOnTheVirtualClock) {
    ScriptedUser user;
    user.key("x");         // nothing
    user.press(330, 320);  // on "Yes": the first of two 72 wide, from (324, 312)
    const int32_t answer = messageBox(root, "Save", "Save the changes?", {"Yes", "No"});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(boxPixels(0, 0, 800, 600), before);
    EXPECT_EQ(checkBoxGetValue(under), 0);
}

// One caption longer than the least width widens every button alike, so the row stays even.
TEST_F(MessageBoxTest, EveryButtonIsAsWideAsTheLongestCaption) {
    MessageBox* box = messageBoxOpen(root, "Close", "", {"Save", "Don't save", "Cancel"});
    ASSERT_NE(box, nullptr);
    // 8 * 10 + 24 = 104 each, 8 apart: 328, and 16 on either side: 360
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box->buttons[i]->width, 104);
        EXPECT_EQ(box->buttons[i]->x, box->x + 16 + 112 * i);
    }
    EXPECT_EQ(box->width, 360);
    messageBoxClose(box);
}

TEST_F(MessageBoxTest, TheEdgesOfWhatItCanShow) {
    EXPECT_EQ(messageBoxOpen(root, "None", "no buttons", {}), nullptr);
    EXPECT_EQ(messageBox(root, "None", "no buttons", {}), 0);
    EXPECT_EQ(boxPixels(0, 0, 800, 600), before);  // nothing drawn

    MessageBox* four = messageBoxOpen(root, "Four", "", {"A", "B", "C", "D"});
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->count, 3);
    EXPECT_EQ(at(four, 700, 500, 0, ESC_KEY), 3);
    messageBoxClose(four);

    // a text wider and taller than the screen: the panel fills it, the buttons stay on it
    std::string tall;
    for (int i = 0; i < 100; ++i) tall += std::string(150, 'w') + "\n";
    MessageBox* big = messageBoxOpen(root, "Big", tall, {"OK"});
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(std::vector<int32_t>({big->x, big->width}), std::vector<int32_t>({0, 800}));
    EXPECT_LE(big->y + big->height, 600);
    EXPECT_LE(big->buttons[0]->y + big->buttons[0]->height, big->y + big->height);
    // (600 - 16 - 18 - 12 - 26 - 12) / 16 = 32 lines fit: 34 + 512 + 12 + 26 + 12 = 596 high
    EXPECT_EQ(big->height, 596);
    EXPECT_EQ(at(big, big->buttons[0]->x + 5, big->buttons[0]->y + 5, MOUSE_LEFT), 0);
    EXPECT_EQ(at(big, big->buttons[0]->x + 5, big->buttons[0]->y + 5, 0), 1);
    messageBoxClose(big);
    EXPECT_EQ(boxPixels(0, 0, 800, 600), before);
    messageBoxClose(nullptr);
}
