// editdemo: keys straight into a text buffer, the plain view after every pass.
#include "editdemo.h"

#include <cstdio>
#include <string>

#include <bevel/draw/display.h>
#include <bevel/text/text_buffer.h>
#include <bevel/text/text_view.h>

using namespace bevel;

int editDemoRun() {
    // an empty text: nothing to draw until the first key makes a line
    TextBuffer buffer;
    textBufferInit(&buffer);
    const int result = editDemoRunOn(&buffer);
    textBufferDestroy(&buffer);
    return result;
}

int editDemoRunOn(TextBuffer* buffer) {
    if (!screenOpen(800, 600, 32)) {
        std::fprintf(stderr, "editdemo: cannot open a window: %s\n", screenError().c_str());
        return 1;
    }
    textBufferDraw(buffer);

    int32_t code;
    do {
        sleepMs(1);
        // an extended key is 255 and its code; the code alone decides what it does
        const KeyPress key = keySplit(readKey());
        code = key.code;

        if (key.extended != 0) {
            // arrows, Home, End, Delete; the close button (107) and the rest do nothing
            if (code == SCAN_LEFT) textBufferCursorLeft(buffer);
            else if (code == SCAN_RIGHT) textBufferCursorRight(buffer);
            else if (code == SCAN_UP) textBufferCursorUp(buffer);
            else if (code == SCAN_DOWN) textBufferCursorDown(buffer);
            else if (code == SCAN_HOME) textBufferCursorHome(buffer);
            else if (code == SCAN_END) textBufferCursorEnd(buffer);
            else if (code == SCAN_DELETE) textBufferDeleteChar(buffer);
        } else {
            // Backspace, Enter, and every character from the space up; Tab, Esc and no key
            // (code -1) do nothing
            if (code == KEY_BACKSPACE) textBufferBackspace(buffer);
            else if (code == KEY_ENTER) textBufferLineBreak(buffer);
            else if (code >= KEY_SPACE) textBufferInsertText(buffer, key.key);
        }

        textBufferDraw(buffer);  // every pass, key or not
    } while (code != KEY_ESC);

    // Esc: save the text (a text that never got a line writes no file) and say so if it fails,
    // so typed text is never lost without a word
    std::string reason;
    bool saved = textBufferSaveFile(buffer, "editierterText.txt", "\r\n", &reason);
    if (!saved) {
        std::fprintf(stderr, "editdemo: cannot save editierterText.txt: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
