// The message box: a raised panel in the middle of the screen with a title bar, a text of one
// or more lines and one to three push buttons, which asks the user and waits for the answer.
// messageBox shows it, runs polls of its own until a button is clicked, Enter (the first
// button, the default) or Esc (the last button, the cancel) is pressed, puts back the screen
// under it and returns which button answered, from 1. The program's gadgets get nothing
// meanwhile: only the box's own context is polled. The steps (messageBoxOpen, messageBoxPoll,
// messageBoxClose) do the same for a program that keeps its own loop going.
//
// With the window's close button the box answers as with Esc and requests the close of the
// program context (guiRequestClose, gui/poll.h), so a program ends as it would have; one that
// asked because of that close and was answered with the cancel goes on with guiRefuseClose. A left
// button still down when the box opens presses nothing in it, and one still down when it closes
// presses nothing beneath: the program context's press is forgotten and the button counts as held
// until released. With the program context in desktop mode (gui/dispatch.h) Tab moves between the
// buttons.
//
// Geometry, with F = fontHeight, k buttons, the text's lines split at "\n" (m of them, at
// most as many as leave the buttons on the screen; the widest n bytes), the title t bytes, and
// every button equally wide, b = the larger of 72 and 8 * (the longest caption's length) + 24
// pixels, the buttons 8 apart, k * b + 8 * (k - 1) = row wide:
//   width  = the largest of 8 * n + 32, 8 * t + 32 and row + 32, at most the screen's width
//   height = F + 18 + m * F + 12 + (F + 10) + 12, at most the screen's height
//   (x, y) = ((screen width - width) / 2, (screen height - height) / 2), at least (0, 0);
//            the screen's width is its text grid's columns times 8
// The picture:
//   the panel: drawFilledBox (x, y, width, height, faceColour), drawRaisedBevel (x, y, width,
//     height, faceColour)
//   the title bar: fillGradient (x + 2, y + 2, width - 4, F + 4, selectionColour), the title
//     in selectedTextColour, opaque, at (x + 8, y + 4)
//   line i (from 0) in textColour at (x + 16, y + F + 18 + F * i), each cut to what fits in
//     width - 32
//   the buttons (widgets/push_button.h), the first the default, side by side from
//     (x + (width - row) / 2, y + F + 18 + m * F + 12)
// Texts are Windows-1252, drawn with drawTextAsTyped.
//
//   Records     MessageBox
//   Ask         messageBox
//   Steps       messageBoxOpen, messageBoxPoll, messageBoxClose
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/gui/gadget.h>

namespace bevel {

constexpr int32_t MESSAGE_BOX_MOST_BUTTONS = 3;  // captions beyond the third are not shown

// One shown message box; made by messageBoxOpen and freed by messageBoxClose.
struct MessageBox {
    GuiContext* owner = nullptr;    // the program's context, which gets nothing meanwhile
    GuiContext* context = nullptr;  // the box's own, holding its buttons
    Image* under = nullptr;         // the screen the panel covers
    int32_t x = 0, y = 0, width = 0, height = 0;  // the panel
    int32_t count = 0;                            // buttons, 1 .. 3
    int32_t shown = 0;  // 1 once the panel is drawn: closing puts the screen back
    Gadget* buttons[MESSAGE_BOX_MOST_BUTTONS] = {};  // the push buttons, count of them
};

// --- Ask ------------------------------------------------------------------------------------

// Shows the box, waits for the answer, puts the screen back; returns the answering button's
// number from 1 (of the first three captions), or 0 when nothing could be shown (no buttons,
// or no memory for the box).
int32_t messageBox(GuiContext* context, const std::string& title, const std::string& text,
                   const std::vector<std::string>& buttons);

// --- Steps ----------------------------------------------------------------------------------

// Saves the screen under the panel and draws the box; null, with nothing drawn, when there
// are no buttons or memory runs out.
MessageBox* messageBoxOpen(GuiContext* context, const std::string& title, const std::string& text,
                           const std::vector<std::string>& buttons);
// One guiPoll (box's context, waitMode, 0); the answer it brought, 1 .. count, or 0.
int32_t messageBoxPoll(MessageBox* box, int32_t waitMode);
// Puts back the screen under the panel and frees the box (null is fine).
void messageBoxClose(MessageBox* box);

}  // namespace bevel
