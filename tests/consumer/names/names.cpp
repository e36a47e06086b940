// A program whose own names are Bevel's: a struct Image, a struct Menu from its own gui/menu.h,
// a global theme and functions with the very signatures of Bevel's screenOpen and drawText.
// It builds, links (statically too) and uses its own names and Bevel's side by side, and
// prints Bevel's version for the caller to compare. Exits 0 when every check holds.
#include <gui/menu.h>  // the program's own

#include <cstdint>
#include <cstdio>
#include <string>

#include <bevel/bevel.h>
#include <bevel/draw/headless.h>

struct Image {
    int width;
    int height;
};

int theme = 7;
std::string drawn;

int menuEntries(const Menu& menu) { return menu.entries; }
bool screenOpen(int32_t, int32_t, int32_t, int32_t) { return false; }
void drawText(int32_t, int32_t, const std::string& bytes) { drawn += bytes; }

int main() {
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "names: FAILED: %s\n", what);
            ++failures;
        }
    };

    // the program's own names mean what the program says
    const Menu menu{"Datei", 3};
    const Image image{4, 2};
    drawText(0, 0, "own");
    check(menuEntries(menu) == 3 && image.width == 4 && theme == 7, "the program's own names");
    check(!screenOpen(64, 32, 32, 1) && drawn == "own", "the program's own functions");

    // and Bevel's are Bevel's
    bevel::headlessUse();
    check(bevel::screenOpen(64, 32, 32), "bevel::screenOpen");
    bevel::theme.contrast = 128;
    bevel::theme.fadeAlpha = 168;
    bevel::themeInit(1);
    bevel::drawText(0, 0, "A", 0xFF123456);
    bool inked = false;
    for (int32_t y = 0; y < bevel::FONT_HEIGHT; ++y) {
        for (int32_t x = 0; x < bevel::FONT_WIDTH; ++x)
            inked |= bevel::getPixel(x, y) == 0xFF123456;
    }
    check(inked, "bevel::drawText draws");
    bevel::Image* picture = bevel::imageCreate(4, 2);
    check(picture && picture->width == 4, "bevel::imageCreate");
    bevel::imageDestroy(picture);
    bevel::GuiContext* root = bevel::guiContextCreate();
    bevel::Menu* file = bevel::menuCreate("File", 0, 40, 16);
    check(root && file, "a context and a menu");
    bevel::guiAddMenu(root, file);
    check(bevel::guiGetFirstMenu(root) == file, "bevel::guiAddMenu");
    bevel::guiContextFree(root);
    bevel::screenClose();

    std::printf("%s\n", bevel::VERSION_STRING);
    return failures == 0 ? 0 : 1;
}
