// A deliberately plain model of a text buffer for the property tests: a vector of lines and a
// cursor, each operation written straight from its rule with no care for speed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The tab rule as it reads: find a tab, replace it by spaces up to the next stop (positions
// 1 + 2m of the whole text, counted from 1), rebuild the text, search on from there.
inline std::string expandTabsByRule(std::string text) {
    size_t from = 0;
    for (;;) {
        size_t tab = text.find('\t', from);
        if (tab == std::string::npos) return text;
        int64_t p = static_cast<int64_t>(tab) + 1;
        // The stop is the next odd position after p, so a tab always becomes one or two spaces: p
        // = 1 and p = 2 both give stop 3, which is two spaces and one space.
        int64_t stop = 2 * ((p + 1) / 2) + 1;
        text = text.substr(0, tab) + std::string(static_cast<size_t>(stop - p), ' ') +
               text.substr(tab + 1);
        // Searching on in the rebuilt text means a later tab is measured from where the earlier
        // expansions have pushed it.
        from = tab;
    }
}

// The result holds at least one line, which insertRange relies on when it takes pieces[0]: an
// empty text gives one empty line, and "a\n" split at "\n" gives "a" and "".
inline std::vector<std::string> splitByRule(const std::string& text, const std::string& separator) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // An empty separator would be found at start every time and never move on, so it means no
        // split at all.
        size_t end = separator.empty() ? std::string::npos : text.find(separator, start);
        if (start > text.size()) end = std::string::npos;
        if (end == std::string::npos) {
            lines.push_back(start <= text.size() ? text.substr(start) : "");
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

// Once there are lines, they go away entirely only through clear; edits leave at least one,
// possibly empty. A column runs from 1 to the line's length + 1, the place after its last
// character.
struct TextModel {
    std::vector<std::string> lines;  // empty: the buffer has no lines
    size_t line = 0;                 // index of the cursor's line
    int32_t column = 1;
    // A high-water mark: each operation that can lengthen a line calls grow, but shortening or
    // removing lines never lowers it. Only clear and firstLine reset it.
    int32_t widest = 0;

    bool empty() const { return lines.empty(); }
    int32_t length(size_t i) const { return static_cast<int32_t>(lines[i].size()); }
    void grow(size_t i) { widest = std::max(widest, length(i)); }
    // Where a column left beyond a shortened line counts as the line's end.
    void settle() { column = std::min(std::max(column, 1), length(line) + 1); }
    // Operations that put text in at the cursor call this before settle, which reads lines[line]
    // and so needs a line to exist.
    void firstLine() {
        if (!empty()) return;
        lines.push_back("");
        line = 0;
        column = 1;
        widest = 0;
    }

    void clear() { *this = TextModel(); }

    void setCursor(int32_t number, int32_t c) {
        // A number outside the text leaves both line and column as they were; in an empty buffer
        // that is every number.
        if (number < 1 || number > static_cast<int32_t>(lines.size())) return;
        line = static_cast<size_t>(number - 1);
        column = c;
        settle();
    }
    void up() {
        if (empty() || line == 0) return;
        --line;
        // The column is cut for good, not remembered: going from column 10 over a line of 3
        // characters leaves it at 4 on the lines beyond.
        if (column > length(line) + 1) column = length(line) + 1;
    }
    void down() {
        if (empty() || line + 1 == lines.size()) return;
        ++line;
        if (column > length(line) + 1) column = length(line) + 1;
    }
    void left() {
        if (empty()) return;
        // The step counts from the settled place: column 9 on a line since shortened to "abc"
        // first becomes 4, then 3.
        settle();
        --column;
        if (column < 1) {
            if (line == 0) {
                column = 1;
            } else {
                --line;
                column = length(line) + 1;
            }
        }
    }
    void right() {
        if (empty()) return;
        settle();
        ++column;
        if (column > length(line) + 1) {
            if (line + 1 == lines.size()) {
                column = length(line) + 1;
            } else {
                ++line;
                column = 1;
            }
        }
    }
    void home() {
        if (!empty()) column = 1;
    }
    void end() {
        if (!empty()) column = length(line) + 1;
    }

    void insert(const std::string& s) {
        firstLine();
        settle();
        std::string& t = lines[line];
        t = t.substr(0, static_cast<size_t>(column - 1)) + s +
            t.substr(static_cast<size_t>(column - 1));
        // A non-empty s moves the cursor by one column whatever its length. An empty s leaves it,
        // though the call still gives an empty buffer its first line.
        if (!s.empty()) ++column;
        grow(line);
    }
    void backspace() {
        if (empty()) return;
        settle();
        std::string& t = lines[line];
        if (column > 1) {
            // At column 3 of "abcd" this keeps "a" and "cd", dropping the character before the
            // cursor.
            t = t.substr(0, static_cast<size_t>(column - 2)) +
                t.substr(static_cast<size_t>(column - 1));
            --column;
        } else if (line > 0) {
            // A copy is needed because t refers to the element that the erase removes.
            std::string rest = t;
            lines.erase(lines.begin() + static_cast<long>(line));
            --line;
            // Taken before rest is joined on, so the cursor lands on the seam between the two
            // lines.
            column = length(line) + 1;
            lines[line] += rest;
            grow(line);
        }
    }
    void deleteChar() {
        if (empty()) return;
        settle();
        std::string& t = lines[line];
        if (column <= length(line)) {
            t = t.substr(0, static_cast<size_t>(column - 1)) +
                t.substr(static_cast<size_t>(column));
        } else if (line + 1 < lines.size()) {
            // The next line is appended before it is erased; t stays valid because the erase only
            // touches elements after it. The cursor does not move.
            t += lines[line + 1];
            lines.erase(lines.begin() + static_cast<long>(line) + 1);
            grow(line);
        }
    }
    void lineBreak() {
        firstLine();
        settle();
        std::string& t = lines[line];
        // Both halves are cut before the insert, which may reallocate the vector and leave t
        // dangling. Neither half is longer than the old line, so grow is not needed.
        std::string rest = t.substr(static_cast<size_t>(column - 1));
        t = t.substr(0, static_cast<size_t>(column - 1));
        lines.insert(lines.begin() + static_cast<long>(line) + 1, rest);
        ++line;
        column = 1;
    }

    void setText(const std::string& text, const std::string& separator) {
        clear();
        // Tabs go first, so stops count through the separators and not from each line's start:
        // with "\n", the tab in "a\n\t" is at position 3 and gives two spaces, the one in "ab\n\t"
        // at position 4 gives one.
        lines = splitByRule(expandTabsByRule(text), separator);
        for (size_t i = 0; i < lines.size(); ++i) grow(i);
    }
    std::string getText(const std::string& separator) const {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) out += (i ? separator : "") + lines[i];
        return out;
    }
    void setLine(int32_t number, const std::string& text) {
        if (number < 1 || number > static_cast<int32_t>(lines.size())) return;
        // The cursor's column may now lie beyond the line's end; the editing operations settle it
        // before they use it.
        lines[static_cast<size_t>(number - 1)] = text;
        grow(static_cast<size_t>(number - 1));
    }
    void appendLine(const std::string& text) {
        bool had = !empty();
        lines.push_back(text);
        if (!had) {
            line = 0;
            column = 1;
        }
        grow(lines.size() - 1);
    }
    // The list operations as a caller uses them: a new empty line, then renumbering.
    void insertLineAfter(int32_t number) {
        // A line number counted from 1 is also the index just after that line, so 0 inserts before
        // the first. The number must lie between 0 and lines.size().
        lines.insert(lines.begin() + number, "");
        if (line >= static_cast<size_t>(number)) ++line;  // the cursor stays on its line
    }
    void addEmptyLine() { lines.push_back(""); }

    // Ranges: each end's line clamped to the text, then its column to that line; earlier first.
    struct Place {
        // Counted from 0, unlike the line numbers passed to place, while column counts from 1.
        size_t line;
        int32_t column;
        bool operator<(const Place& o) const {
            return line < o.line || (line == o.line && column < o.column);
        }
    };
    // Needs at least one line, so extractRange and deleteRange return early on an empty buffer.
    Place place(int32_t number, int32_t c) const {
        int32_t count = static_cast<int32_t>(lines.size());
        size_t i = static_cast<size_t>(std::min(std::max(number, 1), count) - 1);
        return {i, std::min(std::max(c, 1), length(i) + 1)};
    }
    std::pair<Place, Place> ends(int32_t l1, int32_t c1, int32_t l2, int32_t c2) const {
        Place a = place(l1, c1), b = place(l2, c2);
        return b < a ? std::pair{b, a} : std::pair{a, b};
    }
    // The whole text as one string and the offset of a place in it, with "\n" between lines.
    size_t offset(const Place& p) const {
        size_t at = 0;
        // The extra 1 is the "\n": in "ab", "cd" the place {1, 2} is at 3 + 1 = 4, the "d".
        for (size_t i = 0; i < p.line; ++i) at += lines[i].size() + 1;
        return at + static_cast<size_t>(p.column - 1);
    }
    std::string extractRange(int32_t l1, int32_t c1, int32_t l2, int32_t c2,
                             const std::string& separator) const {
        if (empty()) return "";
        auto [a, b] = ends(l1, c1, l2, c2);
        // Joined with "\n" whatever the separator, since offset counts one byte for each line end.
        std::string whole = getText("\n");
        std::string inside = whole.substr(offset(a), offset(b) - offset(a));
        // the line ends inside, counted by line, become the separator
        std::string out;
        size_t from = 0;
        for (size_t i = a.line; i < b.line; ++i) {
            size_t end = (i == a.line ? lines[i].size() - static_cast<size_t>(a.column - 1)
                                      : lines[i].size());
            out += inside.substr(from, end) + separator;
            from += end + 1;
        }
        return out + inside.substr(from);
    }
    void deleteRange(int32_t l1, int32_t c1, int32_t l2, int32_t c2) {
        if (empty()) return;
        auto [a, b] = ends(l1, c1, l2, c2);
        // Built before the erase, while the last line still exists. The character at b's column
        // survives: columns 1 to 3 of "abc" leave "c".
        std::string joined = lines[a.line].substr(0, static_cast<size_t>(a.column - 1)) +
                             lines[b.line].substr(static_cast<size_t>(b.column - 1));
        lines.erase(lines.begin() + static_cast<long>(a.line) + 1,
                    lines.begin() + static_cast<long>(b.line) + 1);
        lines[a.line] = joined;
        line = a.line;
        column = a.column;
        grow(a.line);
    }
    void insertRange(const std::string& text, const std::string& separator) {
        firstLine();
        settle();
        std::vector<std::string> pieces = splitByRule(text, separator);
        std::string rest = lines[line].substr(static_cast<size_t>(column - 1));
        lines[line] = lines[line].substr(0, static_cast<size_t>(column - 1)) + pieces[0];
        grow(line);
        for (size_t i = 1; i < pieces.size(); ++i) {
            // line still names the first piece's line here, so line + i puts the pieces below it
            // in order.
            lines.insert(lines.begin() + static_cast<long>(line + i), pieces[i]);
            grow(line + i);
        }
        line += pieces.size() - 1;
        // Set before rest returns, so the cursor stands right after the inserted text: "x\ny" at
        // column 2 of "ab" gives "ax" and "yb", with the cursor at column 2 of the second.
        column = length(line) + 1;
        lines[line] += rest;
        grow(line);
    }
};
