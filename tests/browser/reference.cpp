// The headless side of the browser tests: plays the scenarios of tests/browser/scenarios.txt
// on the headless display, one action every tenth of a second of virtual time, and writes what
// came out for run.mjs to compare with the browser:
//
//     browser_reference SCENARIOS OUTPUT [NAME...]      (default: every scenario)
//
// OUTPUT/NAME/ receives final.png (the last frame the program presented), PICTURE.png for
// each picture step, stdout.txt, status.txt (the exit status) and files/ (the program's
// current directory, with what it saved).
//
// The display driver here is the headless one wrapped in a model of the page: keys are
// scripted as the page's keydown events and translated when the program reads them, by the
// browser driver's own table and with the control codes as the program set them, and every
// frame presented is kept, so the pictures are what the canvas is handed. As on the page, the
// Tab after an Esc leaves the canvas (webKeyLeavesCanvas), whose keys then go elsewhere until
// a press on it, and the wheel turned before the program first reads it scrolls the page.

#include <unistd.h>
#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/accessible.h>
#include "driver.h"
#include "png_file.h"
#include "web_keys.h"

#include "editdemo.h"
#include "fielddemo.h"
#include "form.h"
#include "gallery.h"
#include "input_probe.h"
#include "listdemo.h"
#include "menudemo.h"
#include "notepad.h"

using namespace bevel;
namespace fs = std::filesystem;

namespace {

constexpr double STEP_SECONDS = 0.1;
constexpr double SETTLE_SECONDS = 0.05;  // after the last action, for a picture

// Each program's loop, called with its command line (the program's name first).
using Program = std::function<int(std::vector<char*>&)>;
const std::map<std::string, Program> PROGRAMS = {
    {"listdemo", [](std::vector<char*>&) { return listDemoRun(stdout); }},
    {"fielddemo", [](std::vector<char*>&) { return fieldDemoRun(); }},
    {"editdemo", [](std::vector<char*>&) { return editDemoRun(); }},
    {"menudemo", [](std::vector<char*>&) { return menuDemoRun(); }},
    {"gallery", [](std::vector<char*>&) { return galleryRun(stdout); }},
    {"form", [](std::vector<char*>&) { return formRun(stdout); }},
    {"notepad",
     [](std::vector<char*>& argv) {
         // what it keeps between runs stays where it runs
         setenv("XDG_STATE_HOME", (fs::current_path() / "state").c_str(), 1);
         return notepadRun(static_cast<int>(argv.size()) - 1, argv.data());
     }},
    {"input_probe", [](std::vector<char*>&) { return inputProbeRun(); }},
};

// A program of a file whose page opens a new one when the address names none, as page.js picks
// its name: this one, else the stem with -2, -3 ... before the ending, the first not yet there.
const std::map<std::string, std::string> NEW_FILE = {{"notepad", "untitled.txt"}};

std::string newFileName(const fs::path& folder, const std::string& name) {
    const fs::path first(name);
    std::string pick = name;
    for (int32_t n = 2; fs::exists(folder / pick); ++n) {
        pick = first.stem().string() + "-" + std::to_string(n) + first.extension().string();
    }
    return pick;
}

// --- Scenarios ------------------------------------------------------------------------------

struct Step {
    std::string verb;        // type, press, hold, release, move, down, up, click, wheel, paste,
                             // close, picture, resize, compose, commit, activate
    std::string text;        // type, paste, compose, commit: the characters; press: the key;
                             // picture, activate: a name
    uint32_t modifiers = 0;  // press, hold, release: WebModifier bits
    int32_t x = 0, y = 0;    // move, down, up, click, wheel; resize: the width and the height;
                             // compose: x, the cursor in characters
    double delta = 0;        // wheel: the DOM's deltaY, in pixels
};

uint32_t modifierBit(const std::string& name) {
    return name == "Shift" ? WEB_SHIFT : name == "Ctrl" ? WEB_CTRL : name == "Alt" ? WEB_ALT : 0u;
}

struct Scenario {
    std::string name;
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> given;  // files there before it starts
    std::vector<Step> steps;
};

// Bytes written as in the scenario file: \xNN, \r, \n, \t and \\ escaped.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        if (next == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
        }
    }
    return out;
}

bool readScenarios(const std::string& path, std::vector<Scenario>* scenarios, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        // the verb, and the rest of the line after one space (as run.mjs reads it)
        std::string verb = line.substr(0, line.find(' '));
        std::string rest = verb.size() < line.size() ? line.substr(verb.size() + 1) : "";
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (verb == "scenario") {
            scenarios->push_back({});
            Scenario& s = scenarios->back();
            std::istringstream header(rest);
            header >> s.name >> s.program;
            for (std::string argument; header >> argument;) s.arguments.push_back(argument);
            continue;
        }
        if (scenarios->empty()) {
            *error = where + "a step before the first scenario";
            return false;
        }
        Step step;
        step.verb = verb;
        std::istringstream args(rest);
        if (verb == "type" || verb == "picture" || verb == "paste" || verb == "commit" ||
            verb == "activate") {
            step.text = rest;
        } else if (verb == "compose") {
            if (!(args >> step.x)) {
                *error = where + "compose needs the cursor";
                return false;
            }
            std::getline(args >> std::ws, step.text);
        } else if (verb == "press" || verb == "hold" || verb == "release") {
            if (verb == "press") args >> step.text;
            for (std::string m; args >> m;) {
                step.modifiers |= modifierBit(m);
                if (verb != "press") step.text = m == "Ctrl" ? "Control" : m;  // the modifier's key
            }
        } else if (verb == "move" || verb == "down" || verb == "up" || verb == "click" ||
                   verb == "wheel" || verb == "resize") {
            if (!(args >> step.x >> step.y) || (verb == "wheel" && !(args >> step.delta))) {
                *error = where + verb + " needs X and Y" + (verb == "wheel" ? " and a delta" : "");
                return false;
            }
        } else if (verb == "given") {
            std::string file;
            args >> file;
            std::string bytes;
            std::getline(args >> std::ws, bytes);
            scenarios->back().given.push_back({file, unescape(bytes)});
            continue;
        } else if (verb == "scale" || verb == "output" || verb == "file" || verb == "exit" ||
                   verb == "clipboard" || verb == "title" || verb == "shows" || verb == "hides" ||
                   verb == "focused" || verb == "scrolled" || verb == "width" ||
                   verb == "elsewhere" || verb == "accessible" || verb == "focused-node") {
            continue;  // only the browser's side needs these
        } else if (verb != "close") {
            *error = where + "no step " + verb;
            return false;
        }
        scenarios->back().steps.push_back(step);
    }
    return true;
}

// The characters of UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80 && !out.empty()) out.back() += static_cast<char>(c);
        else out.emplace_back(1, static_cast<char>(c));
    }
    return out;
}

// --- The page, modelled on the headless display ---------------------------------------------

// A keydown as the page hands it on: a zero byte, the WebModifier bits and the `key` value;
// a keyup, which only tells the modifiers held after it: a byte 1 and the bits. readKey never
// gives these bytes first, so they cannot be mistaken for keys.
std::string keydownMark(const std::string& key, uint32_t modifiers) {
    return std::string(1, '\0') + static_cast<char>(modifiers) + key;
}
std::string keyupMark(uint32_t modifiers) {
    return std::string(1, '\1') + static_cast<char>(modifiers);
}

class PageModel final : public DisplayDriver {
public:
    PageModel(fs::path output, std::vector<std::pair<double, std::string>> pictures)
        : output_(std::move(output)), pictures_(std::move(pictures)) {}

    bool open(int32_t width, int32_t height, int32_t scale, std::string* error) override {
        width_ = width;
        height_ = height;
        frame_.assign(static_cast<size_t>(width) * height, 0xFF000000);
        return inner_->open(width, height, scale, error);
    }
    void close() override {
        keepFinal();
        inner_->close();
    }
    void present(const Colour* pixels, int32_t width, int32_t height,
                 const PixelRect& changed) override {
        if (width != width_ || height != height_) {  // the canvas took the frame's new size
            width_ = width;
            height_ = height;
            frame_.assign(static_cast<size_t>(width) * height, 0xFF000000);
        }
        for (int32_t y = changed.y0; y <= changed.y1; ++y) {
            for (int32_t x = changed.x0; x <= changed.x1; ++x) {
                frame_[static_cast<size_t>(y) * width + x] =
                    pixels[static_cast<size_t>(y) * width + x];
            }
        }
        inner_->present(pixels, width, height, changed);
    }
    double frameInterval() override { return inner_->frameInterval(); }
    // Points off the canvas are scripted as they are; the page reads them as outside.
    MouseState mouse() override {
        MouseState m = inner_->mouse();
        if (m.x < 0 || m.y < 0 || m.x >= width_ || m.y >= height_) return {-1, -1, -1};
        if (m.buttons != 0) away_ = false;  // a press gives the canvas the focus again
        return m;
    }
    std::string key() override {
        for (;;) {
            std::string next = inner_->key();
            if (next.empty() || (next[0] != '\0' && next[0] != '\1')) {
                keyModifiers_ = heldModifiers_;
                return next;
            }
            uint32_t modifiers = static_cast<unsigned char>(next[1]);
            heldModifiers_ = webModifiers(modifiers);
            if (next[0] == '\1') continue;
            std::vector<std::string> keys =
                webKeyDownKeys(next.c_str() + 2, modifiers, controlCodes_, utf8_);
            if (away_) continue;  // the browser's: the focus is elsewhere on the page
            if (webKeyLeavesCanvas(keys, &afterEscape_)) {
                away_ = true;
                continue;
            }
            if (keys.empty()) continue;  // a keydown that gives no key
            keyModifiers_ = heldModifiers_;
            return keys.front();  // a keydown gives one key at most
        }
    }
    int32_t modifiers() override { return keyModifiers_; }
    int32_t wheel() override {
        const int32_t steps = inner_->wheel();
        if (wheelTaken_) return steps;
        wheelTaken_ = true;  // what was turned before scrolled the page
        return 0;
    }
    void setControlCodes(bool on) override {
        controlCodes_ = on;
        inner_->setControlCodes(on);
    }
    // the UTF-8 text mode, as the page's driver follows it
    void setUtf8(bool on) override {
        utf8_ = on;
        inner_->setUtf8(on);
    }
    Composition composition() override { return inner_->composition(); }
    void setCompositionPlace(int32_t x, int32_t y, int32_t width, int32_t height) override {
        inner_->setCompositionPlace(x, y, width, height);
    }
    std::string clipboard() override { return inner_->clipboard(); }
    bool setClipboard(const std::string& utf8) override { return inner_->setClipboard(utf8); }
    void sleep(int32_t milliseconds) override {
        inner_->sleep(milliseconds);
        while (!pictures_.empty() && inner_->seconds() >= pictures_.front().first) {
            save(pictures_.front().second);
            pictures_.erase(pictures_.begin());
        }
    }
    double seconds() override { return inner_->seconds(); }
    int32_t textRows(int32_t height) override { return inner_->textRows(height); }
    bool setResizable(int32_t* minWidth, int32_t* minHeight) override {
        return inner_->setResizable(minWidth, minHeight);
    }
    bool resized(int32_t* width, int32_t* height) override {
        return inner_->resized(width, height);
    }
    bool setFullScreen(bool on) override { return inner_->setFullScreen(on); }

    // The last frame presented, once: at screenClose, or when the program returned.
    void keepFinal() {
        if (!finalKept_ && width_ > 0) save("final");
        finalKept_ = true;
    }
    bool failed() const { return failed_; }

private:
    void save(const std::string& name) {
        fs::path path = output_ / (name + ".png");
        if (!pngWrite(path.string(), frame_.data(), width_, height_)) {
            std::fprintf(stderr, "browser_reference: cannot write %s\n", path.c_str());
            failed_ = true;
        }
    }

    DisplayDriver* inner_ = headlessDriver();
    fs::path output_;
    std::vector<std::pair<double, std::string>> pictures_;  // when, and under which name
    std::vector<Colour> frame_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t heldModifiers_ = 0;
    int32_t keyModifiers_ = 0;
    bool controlCodes_ = false;
    bool afterEscape_ = false;
    bool away_ = false;  // the Tab after an Esc took the focus away
    bool wheelTaken_ = false;
    bool utf8_ = false;
    bool finalKept_ = false;
    bool failed_ = false;
};

// --- One scenario ---------------------------------------------------------------------------

// The last node of the tree with this name that offers an action (a dialog's over the
// window's), or null.
const AccessibleNode* lastActed(const AccessibleNode& node, const std::string& name) {
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        if (const AccessibleNode* found = lastActed(*child, name)) return found;
    }
    return node.name == name && node.actions != 0 ? &node : nullptr;
}

// What the page's mirror does when a screen reader activates the element: its first action.
void activate(const std::string& name) {
    const AccessibleNode* node = lastActed(accessibleTree(), name);
    if (!node) {
        std::fprintf(stderr, "browser_reference: no node %s to activate\n", name.c_str());
        return;
    }
    const uint32_t first = node->actions & (~node->actions + 1);
    accessibleAct(node->source, node->item, first);
}

// Scripts the scenario's actions on the headless display; returns the picture steps' moments.
std::vector<std::pair<double, std::string>> script(const Scenario& scenario) {
    std::vector<std::pair<double, std::string>> pictures;
    double at = 0;
    int32_t buttons = 0;
    uint32_t held = 0;     // WebModifier bits of the modifier keys held down
    double wheelRest = 0;  // as the browser driver keeps it
    auto pointer = [&](int32_t x, int32_t y) {
        headlessAtMouse(at += STEP_SECONDS, x, y, buttons);
    };
    auto key = [&](const std::string& name, uint32_t modifiers) {  // down and up
        headlessAtKey(at += STEP_SECONDS, keydownMark(name, modifiers));
        headlessAtKey(at, keyupMark(modifiers));
    };
    for (const Step& step : scenario.steps) {
        if (step.verb == "type") {
            for (const std::string& c : characters(step.text)) key(c, held);
        } else if (step.verb == "press") {
            key(step.text, step.modifiers | held);
        } else if (step.verb == "hold" || step.verb == "release") {
            // the modifier key's own keydown, or its keyup
            held = step.verb == "hold" ? held | step.modifiers : held & ~step.modifiers;
            if (step.verb == "hold")
                headlessAtKey(at += STEP_SECONDS, keydownMark(step.text, held));
            else headlessAtKey(at += STEP_SECONDS, keyupMark(held));
        } else if (step.verb == "wheel") {
            pointer(step.x, step.y);
            headlessAtWheel(at += STEP_SECONDS, webWheelSteps(step.delta, 0, &wheelRest));
        } else if (step.verb == "paste") {
            // another program copied the text; then Ctrl+V
            std::string text = step.text;
            headlessAt(at += STEP_SECONDS, [text] { headlessSetClipboard(text); });
            key("v", WEB_CTRL | held);
        } else if (step.verb == "move") {
            pointer(step.x, step.y);
        } else if (step.verb == "down" || step.verb == "up" || step.verb == "click") {
            if (step.verb == "click") pointer(step.x, step.y);
            if (step.verb != "up") {
                buttons |= MOUSE_LEFT;
                pointer(step.x, step.y);
            }
            if (step.verb != "down") {
                buttons &= ~MOUSE_LEFT;
                pointer(step.x, step.y);
            }
        } else if (step.verb == "close") {
            pointer(-1, -1);  // the pointer goes to the control, off the canvas
            headlessAtKey(at += STEP_SECONDS, keyExtendedBytes(KEY_CLOSE_WINDOW));
        } else if (step.verb == "picture") {
            pictures.push_back({at + SETTLE_SECONDS, step.text});
        } else if (step.verb == "resize") {  // the user drags the frame's grip
            headlessAtResize(at += STEP_SECONDS, step.x, step.y);
        } else if (step.verb == "compose") {
            headlessAtCompose(at += STEP_SECONDS, step.text, step.x);
        } else if (step.verb == "commit") {
            headlessAtCommit(at += STEP_SECONDS, step.text);
        } else if (step.verb == "activate") {  // a screen reader acts on the node so named
            const std::string name = step.text;
            headlessAt(at += STEP_SECONDS, [name] { activate(name); });
        }
    }
    return pictures;
}

// Plays one scenario into output/NAME/; false with a message when it could not.
bool run(const Scenario& scenario, const fs::path& output) {
    auto program = PROGRAMS.find(scenario.program);
    if (program == PROGRAMS.end()) {
        std::fprintf(stderr, "browser_reference: %s: no program %s\n", scenario.name.c_str(),
                     scenario.program.c_str());
        return false;
    }
    fs::path directory = output / scenario.name;
    fs::remove_all(directory);
    fs::create_directories(directory / "files");
    for (const auto& [file, bytes] : scenario.given) {
        std::ofstream(directory / "files" / file, std::ios::binary) << bytes;
    }
    std::vector<std::string> words = {scenario.program};
    words.insert(words.end(), scenario.arguments.begin(), scenario.arguments.end());
    const auto newFile = NEW_FILE.find(scenario.program);
    if (words.size() == 1 && newFile != NEW_FILE.end()) {
        words.push_back(newFileName(directory / "files", newFile->second));
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    headlessUse();
    headlessMouseOutside();  // in the page the pointer is off the canvas until it first moves
    PageModel page(directory, script(scenario));
    displaySelectDriver(&page);

    fs::path previous = fs::current_path();
    fs::current_path(directory / "files");
    std::fflush(stdout);
    std::FILE* out = std::fopen((directory / "stdout.txt").c_str(), "wb");
    int saved = dup(fileno(stdout));
    dup2(fileno(out), fileno(stdout));
    int status = -1;
    std::string failure;
    try {
        status = program->second(argv);
    } catch (const HeadlessStall& stall) {
        failure = stall.what();
    }
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::fclose(out);
    fs::current_path(previous);
    page.keepFinal();
    screenClose();
    displaySelectDriver(nullptr);

    if (!failure.empty()) {
        std::fprintf(stderr, "browser_reference: %s: %s\n", scenario.name.c_str(), failure.c_str());
        return false;
    }
    std::ofstream(directory / "status.txt") << status << "\n";
    return !page.failed();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: browser_reference SCENARIOS OUTPUT [NAME...]\n");
        return 2;
    }
    std::vector<Scenario> scenarios;
    std::string error;
    if (!readScenarios(argv[1], &scenarios, &error)) {
        std::fprintf(stderr, "browser_reference: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> only(argv + 3, argv + argc);
    bool ok = true;
    int32_t played = 0;
    for (const Scenario& scenario : scenarios) {
        if (!only.empty() && std::find(only.begin(), only.end(), scenario.name) == only.end())
            continue;
        ok = run(scenario, fs::absolute(argv[2])) && ok;
        ++played;
    }
    if (played < static_cast<int32_t>(only.size())) {
        std::fprintf(stderr, "browser_reference: not every scenario named is in %s\n", argv[1]);
        return 2;
    }
    return ok ? 0 : 1;
}
