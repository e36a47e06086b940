// The message box: the panel, its own context of push buttons, and the wait for an answer.
#include <bevel/widgets/message_box.h>

#include <algorithm>
#include <limits>
#include <new>

#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>
#include <bevel/gui/poll.h>
#include <bevel/widgets/push_button.h>

namespace bevel {

namespace {

constexpr int32_t MARGIN = 16;         // from the panel's sides to the text and buttons
constexpr int32_t GAP = 12;            // between the title bar, the text, the buttons, the edge
constexpr int32_t BUTTON_WIDTH = 72;   // the least a button is wide
constexpr int32_t BUTTON_MARGIN = 24;  // beside a button's caption
constexpr int32_t BUTTON_GAP = 8;      // between two buttons
constexpr int32_t BUTTON_EXTRA = 10;   // a push button's height beyond fontHeight

// The title's text on its bar, always drawn opaque.
Colour titleInk() { return theme.selectedTextColour | 0xFF000000; }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

// The width of a text in the font's cells, and more.
int32_t widthOf(const std::string& text, int32_t extra) {
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{theme.fontWidth} * textCells(text) + extra,
                          std::numeric_limits<int32_t>::max() / 4));
}

std::string cut(const std::string& text, int32_t pixels) {
    return text.substr(0, textCellsFit(text, std::max(pixels, 0) / std::max(theme.fontWidth, 1)));
}

// The answer a key brings, after a poll in which no button reported: Enter the default,
// Esc and the window's close button the cancel.
int32_t answerForKey(MessageBox* box) {
    GuiContext* context = box->context;
    if (context->keyExtended == 0 && context->keyCode == KEY_ESC) return box->count;
    if (context->keyExtended != 0 && context->keyCode == KEY_CLOSE_WINDOW) {
        guiRequestClose(box->owner);
        return box->count;
    }
    if (pushButtonDefault(context)) return 1;
    return 0;
}

}  // namespace

// --- Ask ------------------------------------------------------------------------------------

int32_t messageBox(GuiContext* context, const std::string& title, const std::string& text,
                   const std::vector<std::string>& buttons) {
    MessageBox* box = messageBoxOpen(context, title, text, buttons);
    if (!box) return 0;
    int32_t answer = 0;
    while (answer == 0) answer = messageBoxPoll(box, 1);
    messageBoxClose(box);
    return answer;
}

// --- Steps ----------------------------------------------------------------------------------

MessageBox* messageBoxOpen(GuiContext* context, const std::string& title, const std::string& text,
                           const std::vector<std::string>& buttons) {
    const int32_t count =
        static_cast<int32_t>(std::min<size_t>(buttons.size(), MESSAGE_BOX_MOST_BUTTONS));
    if (count == 0) return nullptr;
    const int32_t fontHeight = theme.fontHeight;
    const std::vector<std::string> lines = linesOf(text);
    int32_t widest = 0;  // pixels
    for (const std::string& line : lines) widest = std::max(widest, widthOf(line, 2 * MARGIN));
    int32_t buttonWidth = BUTTON_WIDTH;
    for (int32_t i = 0; i < count; ++i) {
        buttonWidth =
            std::max(buttonWidth, widthOf(buttons[static_cast<size_t>(i)], BUTTON_MARGIN));
    }
    const int32_t row = count * buttonWidth + (count - 1) * BUTTON_GAP;
    const int32_t screenWidth = (screenTextGrid() & 0xFFFF) * FONT_WIDTH;
    const int32_t screenHeight = screenInfo();
    // no more lines than leave the buttons on the screen
    const int32_t textTop = fontHeight + 6 + GAP;
    const int32_t around = textTop + GAP + fontHeight + BUTTON_EXTRA + GAP;
    size_t fit = lines.size();
    if (fontHeight >= 1) fit = static_cast<size_t>(std::max(screenHeight - around, 0) / fontHeight);
    const int32_t lineCount = static_cast<int32_t>(std::min(lines.size(), fit));
    const int32_t buttonTop = textTop + lineCount * fontHeight + GAP;

    // the panel, in the middle of the screen and no larger than it
    const int32_t width = std::min({std::max({std::max(widest, widthOf("", 2 * MARGIN)),
                                              widthOf(title, 2 * MARGIN), row + 2 * MARGIN}),
                                    std::max(screenWidth, 1)});
    const int32_t height =
        std::min(buttonTop + fontHeight + BUTTON_EXTRA + GAP, std::max(screenHeight, 1));
    const int32_t x = std::max((screenWidth - width) / 2, 0);
    const int32_t y = std::max((screenHeight - height) / 2, 0);

    MessageBox* box = new (std::nothrow) MessageBox();
    if (!box) return nullptr;
    box->owner = context;
    box->x = x;
    box->y = y;
    box->width = width;
    box->height = height;
    box->count = count;
    box->under = imageCreate(width, height);
    box->context = guiContextCreate();
    if (!box->under || !box->context) {
        messageBoxClose(box);  // puts back nothing yet drawn, frees what was made
        return nullptr;
    }

    // the panel first, so that the buttons keep it as their background
    imageCapture(x, y, x + width - 1, y + height - 1, box->under);
    screenLock();
    drawFilledBox(x, y, width, height, theme.faceColour);
    drawRaisedBevel(x, y, width, height, theme.faceColour);
    fillGradient(x + 2, y + 2, width - 4, fontHeight + 4, theme.selectionColour);
    drawTextAsTyped(x + 8, y + 4, cut(title, width - 16), titleInk());
    for (int32_t i = 0; i < lineCount; ++i) {
        drawTextAsTyped(x + MARGIN, y + textTop + fontHeight * i,
                        cut(lines[static_cast<size_t>(i)], width - 2 * MARGIN), theme.textColour);
    }
    int32_t buttonX = x + (width - row) / 2;
    for (int32_t i = 0; i < count; ++i) {
        box->buttons[i] = pushButtonCreate(box->context, buttonX, y + buttonTop, buttonWidth,
                                           buttons[static_cast<size_t>(i)]);
        buttonX += buttonWidth + BUTTON_GAP;
    }
    box->shown = 1;
    screenUnlock();
    for (int32_t i = 0; i < count; ++i) {
        if (!box->buttons[i]) {
            messageBoxClose(box);  // the screen back as it was
            return nullptr;
        }
    }
    pushButtonSetDefault(box->buttons[0], 1);
    screenLock();
    gadgetActivateRange(box->buttons[0], box->buttons[count - 1]);
    screenUnlock();

    // the pointer as it is now, a button already down counting as held: it presses nothing
    GuiContext* own = box->context;
    const MouseState mouse = readMouse();
    own->mouseX = mouse.x;
    own->mouseY = mouse.y;
    own->leftButton = mouse.x >= 0 && (mouse.buttons & MOUSE_LEFT) ? BUTTON_HELD : BUTTON_UP;
    own->desktopMode = context->desktopMode;  // the display's switches stay as the program set them
    accessibleAddDialog(own, title, text, x, y, width, height);
    return box;
}

int32_t messageBoxPoll(MessageBox* box, int32_t waitMode) {
    guiPoll(box->context, waitMode, 0);
    const Gadget* changed = box->context->changedGadget;
    for (int32_t i = 0; i < box->count; ++i) {
        if (changed && changed == box->buttons[i]) return i + 1;
    }
    return answerForKey(box);
}

void messageBoxClose(MessageBox* box) {
    if (!box) return;
    accessibleRemoveDialog(box->context);
    if (box->shown == 1) {
        imagePut(box->x, box->y, box->under, PUT_COPY);
        // a left button still down presses nothing beneath: it counts as held, by no gadget
        const MouseState mouse = readMouse();
        if (mouse.x >= 0 && (mouse.buttons & MOUSE_LEFT)) {
            box->owner->leftButton = BUTTON_HELD;
            box->owner->pressedGadget = nullptr;
            box->owner->hoverGadget = nullptr;
        }
    }
    guiContextFree(box->context);
    imageDestroy(box->under);
    delete box;
}

}  // namespace bevel
