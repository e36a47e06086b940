// form end to end on the headless display: a contact typed in and saved, the fields cleared,
// and the window resized, at its minimum and full screen, with the fields, the notes and the
// buttons where the layout puts them after each.
#include "form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>

#include "kit/colours.h"
#include "kit/user.h"

using namespace bevel;

namespace {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        headlessSetStallLimit(2);
    }
    // Runs the program to its end; what it wrote out.
    std::string run() {
        std::FILE* out = std::tmpfile();
        EXPECT_NE(out, nullptr);
        try {
            status = formRun(out);
        } catch (const HeadlessStall& stall) {
            ADD_FAILURE() << stall.what();
        }
        std::string text;
        std::rewind(out);
        for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
        std::fclose(out);
        return text;
    }
    ScriptedUser user{0.05};
    int status = -1;
};

// The form's layout for a window of width x height, by the layout's rules: a margin of 12,
// the labels' column as wide as "E-mail" (48), the fields from x = 68 taking the cells that fit
// the rest; the buttons, 72 x 26 and 8 apart, at the bottom right inside the margin.
struct Places {
    int32_t fieldRight;  // the last column of the fields' frames
    int32_t saveX, saveY, clearX;
};
Places placesFor(int32_t width, int32_t height) {
    const int32_t fieldWidth = (width - 12 - 68 - 6) / 8 * 8 + 6;
    return {68 + fieldWidth - 1, width - 12 - 72, height - 12 - 26, width - 12 - 72 - 8 - 72};
}

// "" when the screen shows the form laid out for its size.
std::string laidOutFor(int32_t width, int32_t height) {
    if (screenWidth() != width || screenHeight() != height) {
        return "the screen is " + std::to_string(screenWidth()) + " x " +
               std::to_string(screenHeight());
    }
    const Places p = placesFor(width, height);
    // the sunken frame of a field: dark along its top up to the last column but one
    for (int32_t row : {12, 42, 72}) {
        if (getPixel(68, row) != DARK_EDGE) return "no field at row " + std::to_string(row);
        if (getPixel(p.fieldRight - 1, row) != DARK_EDGE) return "a field ends short";
        if (getPixel(p.fieldRight + 1, row) != FACE) return "a field runs on";
    }
    // Save, the default, dark all round; Clear's frame dark at its top left
    if (getPixel(p.saveX, p.saveY) != DARK_EDGE) return "no Save at the bottom right";
    if (getPixel(p.saveX + 71, p.saveY + 25) != DARK_EDGE) return "Save ends elsewhere";
    if (getPixel(p.saveX + 72, p.saveY + 25) != FACE) return "Save runs on";
    if (getPixel(p.clearX, p.saveY) != DARK_EDGE) return "no Clear left of Save";
    // the notes take the height between the fields and the groove above the buttons (the grid
    // ends 64 above the bottom), in the rows that fit: at most 15 pixels short of it
    if (getPixel(200, height - 64 - 16 - 1) != WHITE) return "no notes down there";
    return "";
}

}  // namespace

TEST_F(FormTest, SavesWhatWasTypedAndClears) {
    user.keys("Ada Lovelace");
    user.key(TAB_KEY);
    user.keys("ada@example.org");
    user.key(TAB_KEY);
    user.keys("555 0101");
    user.key(TAB_KEY);
    user.keys("first programmer");
    user.key(ENTER_KEY);  // a new line of the notes
    user.keys("1815");
    const Places p = placesFor(480, 320);
    user.press(p.saveX + 36, p.saveY + 13);
    user.press(p.clearX + 36, p.saveY + 13);
    user.press(p.saveX + 36, p.saveY + 13);
    user.close();
    EXPECT_EQ(run(),
              "Name: Ada Lovelace\n"
              "E-mail: ada@example.org\n"
              "Phone: 555 0101\n"
              "Notes: first programmer\n"
              "Notes: 1815\n"
              "Name: \n"
              "E-mail: \n"
              "Phone: \n");
    EXPECT_EQ(status, 0);
}

TEST_F(FormTest, FollowsTheWindowsSize) {
    struct Step {
        int32_t askWidth, askHeight;  // what the user drags the window to
        int32_t width, height;        // what it becomes
    };
    const Step steps[] = {
        {640, 400, 640, 400},
        {100, 100, 360, 240},  // the minimum
        {1000, 257, 1000, 257},
    };
    double at = 0.1;
    headlessAt(at, [] { EXPECT_EQ(laidOutFor(480, 320), "") << "as opened"; });
    for (const Step& s : steps) {
        headlessAtResize(at += 0.2, s.askWidth, s.askHeight);
        headlessAt(at += 0.2, [s] {
            EXPECT_EQ(laidOutFor(s.width, s.height), "") << s.width << " x " << s.height;
        });
    }
    headlessSetDisplaySize(1024, 768);
    headlessAtKey(at += 0.2, keyExtendedBytes(SCAN_F11));
    headlessAt(at += 0.2, [] { EXPECT_EQ(laidOutFor(1024, 768), "") << "full screen"; });
    headlessAtKey(at += 0.2, keyExtendedBytes(SCAN_F11));
    headlessAt(at += 0.2, [] { EXPECT_EQ(laidOutFor(1000, 257), "") << "back"; });
    headlessAtKey(at += 0.2, CLOSE_KEY);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(status, 0);
}
