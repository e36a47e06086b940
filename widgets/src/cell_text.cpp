// A program's text in a box of cells: the whole characters that fit, placed, clipped by cell.
#include "cell_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <bevel/draw/glyphs.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>
#include <bevel/gui/accessible.h>

namespace bevel {

namespace {

// The character at byte at and the cells it takes, in the mode the text is in.
Utf8Character characterAt(const std::string& text, size_t at, int32_t* cells) {
    if (textGetUtf8() == 0) {
        *cells = 1;
        return {static_cast<unsigned char>(text[at]), 1};
    }
    const Utf8Character c = utf8At(text, at);
    *cells = characterCells(c.code);
    return c;
}

}  // namespace

void cellTextDraw(const CellTextBox& box, int32_t y, const char* text, int32_t align, Colour ink) {
    if (!text || box.right <= box.left) return;
    const int32_t cell = std::max(theme.fontWidth, 1);
    const int64_t fits = (box.right - box.left) / cell;
    // a character is at most 4 bytes, and marks after it take no cells: room enough for both
    const size_t most = static_cast<size_t>(std::min<int64_t>(fits + 1, 1 << 16)) * 16;
    const std::string start(text, strnlen(text, most));
    const std::string shown = start.substr(0, textCellsFit(start, fits));
    const int64_t spare = (box.right - box.left) - textCells(shown) * cell;
    int64_t x = box.left;
    if (align == CELL_TEXT_RIGHT) x += spare;
    else if (align == CELL_TEXT_CENTRE) x += spare / 2;
    // the whole characters inside the view: one run of them, marks with the one they are on
    size_t from = shown.size(), to = shown.size();
    int64_t fromX = 0, at = x;
    bool inside = false;
    for (size_t i = 0; i < shown.size();) {
        int32_t cells = 0;
        const Utf8Character c = characterAt(shown, i, &cells);
        const bool whole =
            cells == 0 ? inside : at >= box.clipLeft && at + int64_t{cells} * cell <= box.clipRight;
        if (whole && from == shown.size()) {
            from = i;
            fromX = at;
        }
        if (!whole && from != shown.size() && to == shown.size()) to = i;
        inside = whole;
        at += int64_t{cells} * cell;
        i += static_cast<size_t>(c.length);
    }
    if (from == shown.size()) return;
    drawTextAsTyped(static_cast<int32_t>(fromX), y, shown.substr(from, to - from), ink);
}

std::string cellTextName(const char* text) {
    if (!text) return "";
    size_t length = strnlen(text, CELL_TEXT_NAME_BYTES + 1);
    if (length > CELL_TEXT_NAME_BYTES) {
        length = CELL_TEXT_NAME_BYTES;
        // a UTF-8 character cut short is left out whole
        while (textGetUtf8() != 0 && length > 0 &&
               (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    return accessibleUtf8(std::string(text, length));
}

}  // namespace bevel
