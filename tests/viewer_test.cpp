// viewer on the headless display: through a folder's pictures and back, the zoom both ways,
// a picture that cannot be read among those that can, a file named to start at, and what it
// says when there is nothing to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/widgets/menu_bar.h>

#include "kit/user.h"
#include "png_file.h"
#include "viewer.h"

using namespace bevel;

namespace {

constexpr Colour SMALL = 0x00AA5500, LARGE = 0x002266CC;

void writePng(const std::string& path, int32_t width, int32_t height, Colour colour) {
    const std::vector<Colour> pixels(static_cast<size_t>(width) * height, colour);
    ASSERT_TRUE(pngWrite(path, pixels.data(), width, height));
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        headlessSetStallLimit(2);  // a script that forgets to end fails soon
        std::filesystem::create_directory("pics");
        writePng("pics/a.png", 200, 150, SMALL);
        writePng("pics/b.PNG", 1000, 900, LARGE);
        std::ofstream("pics/c.png", std::ios::binary) << "GIF89a\1\0\1\0\0\0\0";
        std::ofstream("pics/notes.txt") << "not a picture\n";
    }
    ProgramRun run(const std::string& path) {
        return runCapturing([&] { return viewerRun(path, stdout); });
    }
    void keyWith(int32_t modifiers, const std::string& key) {
        const double at = user.next();
        headlessAtModifiers(at, modifiers);
        headlessAtKey(at, key);
        headlessAtModifiers(at, 0);
    }
    // the colour in the middle of the view, and at its right edge where a bar would be
    void look(Colour& middle, Colour& rightEdge) {
        headlessAt(user.next(), [&] {
            middle = getPixel(400, MENU_BAR_HEIGHT + 250) & 0xFFFFFF;
            rightEdge = getPixel(792, MENU_BAR_HEIGHT + 250) & 0xFFFFFF;
        });
    }

    ScratchDirectory directory;
    ScriptedUser user;
};

const std::string RIGHT = keyExtendedBytes(SCAN_RIGHT), LEFT = keyExtendedBytes(SCAN_LEFT);

TEST_F(ViewerTest, GoesThroughTheFolderAndZooms) {
    Colour middle[4] = {}, edge[4] = {};
    look(middle[0], edge[0]);  // a.png, small, centred
    user.key(RIGHT);
    look(middle[1], edge[1]);  // b.PNG shrunk to the window's height
    keyWith(MODIFIER_CTRL, "1");
    look(middle[2], edge[2]);  // b.PNG at one to one: its bar down at the right
    user.key(RIGHT);
    user.key(RIGHT);           // past the last: nothing
    look(middle[3], edge[3]);  // c.png cannot be read: the view is empty
    user.key(LEFT);
    user.key(keyByte(6));  // Ctrl+F
    user.close();
    const ProgramRun r = run("pics");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "picture \"a.png\": 200 x 150, 1 of 3\n"
              "picture \"b.PNG\": 1000 x 900, 2 of 3\n"
              "view: actual size\n"
              "picture \"c.png\": not a PNG file (it begins as a GIF file)\n"
              "picture \"b.PNG\": 1000 x 900, 2 of 3\n"
              "view: fit to window\n");
    EXPECT_EQ(middle[0], SMALL);
    EXPECT_EQ(middle[1], LARGE);
    EXPECT_NE(edge[1], LARGE);  // shrunk to the height, narrower than the window
    EXPECT_EQ(middle[2], LARGE);
    EXPECT_NE(edge[2], LARGE);
    EXPECT_NE(middle[3], LARGE);
    EXPECT_NE(middle[3], SMALL);
}

TEST_F(ViewerTest, StartsAtTheFileNamed) {
    user.key(LEFT);
    user.close();
    const ProgramRun r = run("pics/b.PNG");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "picture \"b.PNG\": 1000 x 900, 2 of 3\n"
              "picture \"a.png\": 200 x 150, 1 of 3\n");
}

// Previous, Next, Fit to window and Actual size, left to right on the tool bar, with a
// groove before the two zooms; the zoom in use stays pressed.
TEST_F(ViewerTest, TheToolBarDoesWhatTheMenusDo) {
    const int32_t y = MENU_BAR_HEIGHT + 12;
    user.press(4 + 26 + 10, y);           // Next
    user.press(4 + 26 * 3 + 10 + 10, y);  // Actual size
    user.press(4 + 10, y);                // Previous
    user.press(4 + 26 * 2 + 10 + 10, y);  // Fit to window
    if (const char* picture = std::getenv("BEVEL_VIEWER_PICTURE")) {
        headlessAt(user.next(), [picture] { headlessSavePng(picture); });
    }
    user.close();
    const ProgramRun r = run("pics");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "picture \"a.png\": 200 x 150, 1 of 3\n"
              "picture \"b.PNG\": 1000 x 900, 2 of 3\n"
              "view: actual size\n"
              "picture \"a.png\": 200 x 150, 1 of 3\n"
              "view: fit to window\n");
}

TEST_F(ViewerTest, SaysWhyWhenThereIsNothingToShow) {
    std::filesystem::create_directory("empty");
    struct Case {
        std::string path, err;
    } cases[] = {
        {"missing", "viewer: cannot read missing: No such file or directory\n"},
        {"empty", "viewer: no PNG pictures in empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramRun r = run(c.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
