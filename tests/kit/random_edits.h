// Random texts and random edit scripts, for the tests that hold editing to every byte: texts of
// every byte value with every mix of line ends, and scripts of what a user does in a text view
// (typing, line breaks, erasing, moving, selecting by key and pointer, cut, copy, paste, also of
// another program's text) to be played on a view or a program and then undone.
//
//   Texts       randomLine, randomLines, randomFileBytes
//   Scripts     EditStep, randomEditScript, describe
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/utf8.h>

#include "user.h"

namespace bevel {

// --- Texts ----------------------------------------------------------------------------------

// Up to maxLength bytes, each any value; short runs of the bytes that matter most to line
// ends and conversions (CR, LF, TAB, NUL, DEL, the undefined Windows-1252 bytes) come often.
inline std::string randomLine(std::mt19937& random, int maxLength) {
    static const char special[] = {'\r',   '\n',   '\t',   '\0',   '\x7F', '\x81', '\x8D',
                                   '\x8F', '\x90', '\x9D', '\xE9', ' ',    'a'};
    std::string line;
    const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
    for (int i = 0; i < length; ++i) {
        const unsigned pick = random() % 4;
        line += pick == 0   ? special[random() % sizeof special]
                : pick == 1 ? static_cast<char>('a' + random() % 26)
                            : static_cast<char>(random() % 256);
    }
    return line;
}

inline std::vector<std::string> randomLines(std::mt19937& random, int maxLines, int maxLength) {
    std::vector<std::string> lines(1 + random() % static_cast<unsigned>(maxLines));
    for (std::string& line : lines) line = randomLine(random, maxLength);
    return lines;
}

// A file's bytes: lines of random bytes ended by one line end of a kind for the whole file
// ("\n", "\r\n" or "\r") or a random mix of the three, the last one ended or not; now and then
// plain UTF-8 that Windows-1252 can hold, so both ways a file is read are met.
inline std::string randomFileBytes(std::mt19937& random, int maxLines, int maxLength) {
    static const char* const ends[] = {"\n", "\r\n", "\r"};
    const int kind = static_cast<int>(random() % 4);  // 3: mixed
    const bool utf8 = random() % 3 == 0;
    std::string bytes;
    const int lines = 1 + static_cast<int>(random() % static_cast<unsigned>(maxLines));
    for (int i = 0; i < lines; ++i) {
        if (utf8) {
            const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
            for (int k = 0; k < length; ++k)
                bytes += random() % 5 == 0 ? std::string("\xC3\xA9") : std::string(1, 'a' + k % 26);
        } else {
            bytes += randomLine(random, maxLength);
        }
        if (i + 1 < lines || random() % 2 == 0) bytes += ends[kind == 3 ? random() % 3 : kind];
    }
    return bytes;
}

// --- Scripts --------------------------------------------------------------------------------

// One thing the user does: a key with modifiers held, or (key empty) a press and release on a
// cell of the visible text, row and cell from 0; a paste may first find another program's
// text on the system's clipboard.
struct EditStep {
    std::string key;
    int32_t modifiers = 0;
    int32_t row = 0, cell = 0;
    bool foreign = false;  // before this step another program copies foreignText
    std::string foreignText;
};

// Keys alone, no modifiers.
inline std::vector<EditStep> keySteps(const std::vector<std::string>& keys) {
    std::vector<EditStep> steps;
    for (const std::string& key : keys) {
        EditStep step;
        step.key = key;
        steps.push_back(step);
    }
    return steps;
}

// steps actions over a view of rows x columns cells. A typed key is any byte, or with utf8 the
// character a window gives for it in the UTF-8 text mode (keys come whole there: a lone byte is
// nothing a user can type).
inline std::vector<EditStep> randomEditScript(std::mt19937& random, int steps, int32_t rows,
                                              int32_t columns, bool utf8 = false) {
    const std::string moves[] = {LEFT_KEY, RIGHT_KEY, UP_KEY, DOWN_KEY, HOME_KEY, END_KEY};
    std::vector<EditStep> script;
    for (int i = 0; i < steps; ++i) {
        EditStep step;
        const unsigned pick = random() % 20;
        if (pick < 5) {
            step.key = std::string(1, static_cast<char>(32 + random() % 224));  // any typed byte
            if (utf8) step.key = utf8FromWindows1252(step.key);
        } else if (pick < 6) {
            step.key = ENTER_KEY;
        } else if (pick < 7) {
            step.key = BACKSPACE_KEY;
        } else if (pick < 8) {
            step.key = DELETE_KEY;
        } else if (pick < 12) {
            step.key = moves[random() % 6];
            if (random() % 2) step.modifiers |= MODIFIER_SHIFT;
            if (random() % 4 == 0) step.modifiers |= MODIFIER_CTRL;
        } else if (pick < 13) {
            step.key = std::string(1, static_cast<char>(KEY_CTRL_A));
        } else if (pick < 15) {
            step.key = std::string(1, static_cast<char>(KEY_CTRL_X));
        } else if (pick < 16) {
            step.key = std::string(1, static_cast<char>(KEY_CTRL_C));
        } else if (pick < 18) {
            step.key = std::string(1, static_cast<char>(KEY_CTRL_V));
            if (random() % 4 == 0) {
                step.foreign = true;
                std::string text = randomLine(random, 12);
                for (char& c : text)  // UTF-8 from elsewhere: ASCII and an accented letter
                    if (static_cast<unsigned char>(c) >= 0x80) c = 'e';
                step.foreignText = text + (random() % 2 ? "\xC3\xA9\r\nx" : "\n");
            }
        } else {
            step.row = static_cast<int32_t>(random() % static_cast<unsigned>(rows));
            step.cell = static_cast<int32_t>(random() % static_cast<unsigned>(columns + 4));
            if (random() % 3 == 0) step.modifiers = MODIFIER_SHIFT;
        }
        script.push_back(std::move(step));
    }
    return script;
}

// The script in a line a failing test can print.
inline std::string describe(const std::vector<EditStep>& script) {
    std::string out;
    for (const EditStep& step : script) {
        if (step.key.empty()) {
            out += "[press " + std::to_string(step.row) + "," + std::to_string(step.cell) + "]";
            continue;
        }
        if (step.foreign) out += "[clipboard]";
        if (step.modifiers & MODIFIER_SHIFT) out += "S-";
        if (step.modifiers & MODIFIER_CTRL) out += "C-";
        const unsigned char first = static_cast<unsigned char>(step.key[0]);
        if (step.key.size() == 2) {
            out += "[key ";
            out += std::to_string(static_cast<unsigned char>(step.key[1]));
            out += "]";
        } else if (first < 32) {
            out += '^';
            out += static_cast<char>('@' + first);
        } else {
            out += '<';
            out += std::to_string(first);
            out += '>';
        }
    }
    return out;
}

}  // namespace bevel
