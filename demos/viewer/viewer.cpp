// viewer: a tool bar, an image view and a status line laid out under a menu bar; the loop
// moves through the folder's pictures and switches the zoom as the menus, their keys and the
// tool bar ask.
#include "viewer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/picture.h>
#include <bevel/draw/theme.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/icon_button.h>
#include <bevel/widgets/image_view.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/tool_bar.h>

using namespace bevel;
namespace fs = std::filesystem;

namespace {

constexpr int32_t WIDTH = 800, HEIGHT = 600;  // the window at the start; the user may resize it
constexpr int32_t MIN_WIDTH = 320, MIN_HEIGHT = 240;

// The menus' entries report their menu in value1 and their place in value2, both from 1.
constexpr int32_t FILE_MENU = 1, VIEW_MENU = 2, GO_MENU = 3;
enum Choice : int32_t { QUIT = 1, FIT = 1, ACTUAL = 2, NEXT = 1, PREVIOUS = 2 };

// The tool bar's buttons, from 1, and their icons ('#' ink, '.' none).
enum Tool : int32_t { TOOL_PREVIOUS = 1, TOOL_NEXT = 2, TOOL_FIT = 3, TOOL_ACTUAL = 4 };
const char* const PREVIOUS_ICON[ICON_SIZE] = {
    "................", "................", "..........#.....", ".........##.....",
    "........###.....", ".......####.....", "......#####.....", ".....######.....",
    ".....######.....", "......#####.....", ".......####.....", "........###.....",
    ".........##.....", "..........#.....", "................", "................"};
const char* const NEXT_ICON[ICON_SIZE] = {
    "................", "................", ".....#..........", ".....##.........",
    ".....###........", ".....####.......", ".....#####......", ".....######.....",
    ".....######.....", ".....#####......", ".....####.......", ".....###........",
    ".....##.........", ".....#..........", "................", "................"};
const char* const FIT_ICON[ICON_SIZE] = {
    "................", ".###........###.", ".##..........##.", ".#.#........#.#.",
    "....#......#....", "................", "......####......", "......#bb#......",
    "......#bb#......", "......####......", "................", "....#......#....",
    ".#.#........#.#.", ".##..........##.", ".###........###.", "................"};
const char* const ACTUAL_ICON[ICON_SIZE] = {
    "................", "................", "................", "...#.......#....",
    "..##......##....", ".#.#.....#.#....", "...#..##...#....", "...#..##...#....",
    "...#.......#....", "...#..##...#....", "...#..##...#....", "...#.......#....",
    ".#####...#####..", "................", "................", "................"};

struct Viewer {
    std::vector<fs::path> pictures;  // the folder's, in the order of their names' bytes
    size_t shown = 0;                // which of them
    Gadget* tools = nullptr;
    Gadget* view = nullptr;
    Gadget* status = nullptr;
    Layout layout;
};

bool isPicture(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

// The folder's pictures and where to start; a message when there is nothing to show.
std::string findPictures(Viewer& v, const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return "cannot read " + path + ": " + error.message();
    const bool folder = fs::is_directory(status);
    const fs::path dir = folder ? fs::path(path) : fs::path(path).parent_path();
    const fs::path start = folder ? fs::path() : fs::path(path);
    for (fs::directory_iterator it(dir.empty() ? "." : dir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && isPicture(it->path())) {
            v.pictures.push_back(dir.empty() ? it->path().filename() : it->path());
        }
    }
    if (error) return "cannot read the folder " + dir.string() + ": " + error.message();
    if (!folder && std::find(v.pictures.begin(), v.pictures.end(), start) == v.pictures.end()) {
        v.pictures.push_back(start);  // named by the user, whatever it is called
    }
    std::sort(v.pictures.begin(), v.pictures.end());
    if (v.pictures.empty()) return "no PNG pictures in " + dir.string();
    if (!folder)
        v.shown = std::find(v.pictures.begin(), v.pictures.end(), start) - v.pictures.begin();
    return "";
}

void report(const Viewer& v, std::FILE* out, const std::string& line) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    gadgetSetCaption(v.status, line);
}

// The picture v.shown, or why it cannot be shown (the view then empty).
void show(Viewer& v, std::FILE* out) {
    const fs::path& path = v.pictures[v.shown];
    Picture picture = pictureLoad(path.string(), theme.fieldColour);
    std::string said = picture.error;
    const std::string named = path.string() + ": ";
    if (said.starts_with(named)) said.erase(0, named.size());  // the line names the file
    if (picture.image) {
        said = std::to_string(picture.image->width) + " x " +
               std::to_string(picture.image->height) + ", " + std::to_string(v.shown + 1) + " of " +
               std::to_string(v.pictures.size());
    }
    if (!imageViewSetPicture(v.view, picture.image)) said = "out of memory";
    pictureFree(picture);
    report(v, out, "picture \"" + path.filename().string() + "\": " + said);
}

bool makeMenus(GuiContext* root) {
    Menu* file = menuBarAddMenu(root, "File", 8, 48);
    Menu* view = menuBarAddMenu(root, "View", 56, 48);
    Menu* go = menuBarAddMenu(root, "Go", 104, 32);
    if (!file || !view || !go) return false;
    MenuEntry* entries[] = {
        menuBarAddEntry(file, "Quit", 176, FILE_MENU, QUIT),
        menuBarAddEntry(view, "Fit to window", 176, VIEW_MENU, FIT),
        menuBarAddEntry(view, "Actual size", 176, VIEW_MENU, ACTUAL),
        menuBarAddEntry(go, "Next", 176, GO_MENU, NEXT),
        menuBarAddEntry(go, "Previous", 176, GO_MENU, PREVIOUS),
    };
    for (MenuEntry* entry : entries) {
        if (!entry) return false;
    }
    menuEntrySetShortcut(entries[0], MODIFIER_CTRL, 'Q');
    menuEntrySetShortcut(entries[1], MODIFIER_CTRL, 'F');
    menuEntrySetShortcut(entries[2], MODIFIER_CTRL, '1');
    menuEntrySetShortcut(entries[3], 0, SHORTCUT_SCAN + SCAN_RIGHT);
    menuEntrySetShortcut(entries[4], 0, SHORTCUT_SCAN + SCAN_LEFT);
    return true;
}

// Everything where the window's size puts it, under the menu bar.
void layOut(const Viewer& v, GuiContext* root) {
    screenLock();
    screenClear();
    layoutApply(v.layout, 0, MENU_BAR_HEIGHT, screenWidth(), screenHeight() - MENU_BAR_HEIGHT);
    menuBarDraw(root, screenWidth());
    screenUnlock();
}

// The zoom, with the tool bar's two toggles showing which it is.
void zoom(Viewer& v, std::FILE* out, bool fit) {
    iconButtonSetValue(toolBarButton(v.tools, TOOL_FIT), fit ? 1 : 0);
    iconButtonSetValue(toolBarButton(v.tools, TOOL_ACTUAL), fit ? 0 : 1);
    imageViewSetMode(v.view, fit ? IMAGE_VIEW_FIT : IMAGE_VIEW_ACTUAL);
    report(v, out, fit ? "view: fit to window" : "view: actual size");
}

// The next picture (step 1) or the previous (-1), if there is one.
void go(Viewer& v, std::FILE* out, int step) {
    const size_t before = v.shown;
    if (step > 0 && v.shown + 1 < v.pictures.size()) ++v.shown;
    if (step < 0 && v.shown > 0) --v.shown;
    if (v.shown != before) show(v, out);
}

// What an entry asks for; whether to end.
bool chosen(Viewer& v, std::FILE* out, const GuiContext* root) {
    switch (root->chosenValue1) {
        case FILE_MENU:
            return true;
        case VIEW_MENU:
            zoom(v, out, root->chosenValue2 == FIT);
            return false;
        default:
            go(v, out, root->chosenValue2 == NEXT ? 1 : -1);
            return false;
    }
}

// What a button of the tool bar asks for.
void clicked(Viewer& v, std::FILE* out, int32_t tool) {
    if (tool == TOOL_PREVIOUS || tool == TOOL_NEXT) go(v, out, tool == TOOL_NEXT ? 1 : -1);
    else zoom(v, out, tool == TOOL_FIT);
}

// The tool bar: Previous and Next, a groove, the two zooms (Fit on at the start).
bool makeTools(Viewer& v, GuiContext* root) {
    v.tools = toolBarCreate(root, 0, 0, 0);
    if (!v.tools) return false;
    bool made = true;
    const char* const* icons[] = {PREVIOUS_ICON, NEXT_ICON, FIT_ICON, ACTUAL_ICON};
    const char* const tips[] = {"Previous picture", "Next picture", "Fit to the window",
                                "Actual size"};
    for (int32_t tool = TOOL_PREVIOUS; tool <= TOOL_ACTUAL; ++tool) {
        if (tool == TOOL_FIT) toolBarAddSeparator(v.tools);
        Image* icon = iconFromRows(icons[tool - 1]);
        made = made && icon &&
               toolBarAddButton(v.tools, icon, tool >= TOOL_FIT ? 1 : 0, tips[tool - 1]);
        imageDestroy(icon);
    }
    if (made) iconButtonSetValue(toolBarButton(v.tools, TOOL_FIT), 1);
    return made;
}

}  // namespace

int viewerRun(const std::string& path, std::FILE* out) {
    Viewer v;
    const std::string missing = findPictures(v, path);
    if (!missing.empty()) {
        std::fprintf(stderr, "viewer: %s\n", missing.c_str());
        return 1;
    }
    themeSetStandard();
    screenSetTitle("Bevel viewer");
    if (!screenOpenResizable(WIDTH, HEIGHT, 32, MIN_WIDTH, MIN_HEIGHT)) {
        std::fprintf(stderr, "viewer: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    themeInit(1);

    GuiContext* root = guiContextCreate();
    if (root && makeTools(v, root)) {
        v.view = imageViewCreate(root, 0, 0, 0, 0, nullptr, IMAGE_VIEW_FIT);
        v.status = labelCreate(root, 0, 0, 0, "", LABEL_LEFT, 1);
    }
    if (!root || !v.tools || !v.view || !v.status || !makeMenus(root)) {
        guiContextFree(root);
        std::fprintf(stderr, "viewer: out of memory\n");
        return 1;
    }
    v.layout = layoutColumn(0);
    layoutAdd(v.layout, layoutGadget(v.tools));
    layoutAdd(v.layout, layoutGadget(v.view), 1);
    layoutAdd(v.layout, layoutGadget(v.status));
    layoutApply(v.layout, 0, MENU_BAR_HEIGHT, screenWidth(), screenHeight() - MENU_BAR_HEIGHT);
    gadgetActivateRange(root->firstGadget, root->lastGadget);
    menuBarDraw(root, screenWidth());
    guiSetMenusEnabled(root, 1);
    guiSetDesktopMode(root, 1);
    show(v, out);

    bool quit = false;
    while (!quit && !root->closeRequested) {
        guiPoll(root, 1, 1);  // wait for the next input; the close button sets closeRequested
        if (root->resized) layOut(v, root);
        if (root->changedGadget == v.tools) clicked(v, out, toolBarClicked(v.tools));
        if (root->chosenEntry) {
            root->chosenEntry = nullptr;  // taken once; the core keeps it until the button is up
            quit = chosen(v, out, root);
        }
    }

    guiSetDesktopMode(root, 0);  // the display's switches back as they were
    guiContextFree(root);
    return 0;
}
