// Finding and replacing: a Boyer-Moore-Horspool search of each line in turn.
#include <bevel/text/text_search.h>

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include <bevel/draw/utf8.h>

namespace bevel {

namespace {

unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// The text looked for, ready to search lines with, either way of comparing.
class Finder {
public:
    Finder(const std::string& text, bool matchCase) : text_(text), matchCase_(matchCase) {
        // Horspool's shifts over the bytes as they are compared: folded, unless the case matters
        for (char c : text_) {
            const unsigned char b = static_cast<unsigned char>(c);
            want_ += static_cast<char>(matchCase ? b : folded(b));
        }
        shift_.fill(want_.size());
        for (size_t k = 0; k + 1 < want_.size(); ++k)
            shift_[static_cast<unsigned char>(want_[k])] = want_.size() - 1 - k;
    }

    // The first match in line that begins at byte from or later, on a character's start;
    // npos for none.
    size_t next(const std::string& line, size_t from) const {
        while (from + text_.size() <= line.size()) {
            const size_t at = matchCase_ ? window<false>(line, from) : window<true>(line, from);
            if (at == std::string::npos) return std::string::npos;
            if (startsCharacter(line, at)) return at;
            from = at + 1;
        }
        return std::string::npos;
    }
    // The last match that begins before byte before; npos for none.
    size_t last(const std::string& line, size_t before) const {
        size_t found = std::string::npos;
        for (size_t at = next(line, 0); at != std::string::npos && at < before;
             at = next(line, at + 1)) {
            found = at;
        }
        return found;
    }
    size_t size() const { return text_.size(); }

private:
    // The first window from byte from on that matches, compared from its last byte back.
    template <bool fold>
    size_t window(const std::string& line, size_t from) const {
        const size_t n = want_.size();
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line.data());
        const unsigned char* want = reinterpret_cast<const unsigned char*>(want_.data());
        auto as = [](unsigned char c) { return fold ? folded(c) : c; };
        for (size_t i = from; i + n <= line.size();) {
            size_t j = n - 1;
            while (as(bytes[i + j]) == want[j]) {
                if (j == 0) return i;
                --j;
            }
            i += shift_[as(bytes[i + n - 1])];
        }
        return std::string::npos;
    }

    // a match of a text whose first byte is a continuation byte may begin inside a character
    static bool startsCharacter(const std::string& line, size_t at) {
        if (textGetUtf8() == 0 || at == 0) return true;
        const unsigned char c = static_cast<unsigned char>(line[at]);
        if (c < 0x80 || c > 0xBF) return true;
        return textCharacterOffset(line, textCharacters(line.substr(0, at))) == at;
    }

    std::string text_;
    bool matchCase_;
    std::string want_;               // the text as compared: folded unless the case matters
    std::array<size_t, 256> shift_;  // how far the window's last byte, as compared, moves it
};

int32_t columnOf(const std::string& line, size_t byte) {
    return static_cast<int32_t>(textCharacters(line.substr(0, byte))) + 1;
}

size_t byteOf(const std::string& line, int32_t column) {
    return textCharacterOffset(line, std::max(column, 1) - 1);
}

TextMatch matchAt(const TextLine* line, size_t at, size_t size) {
    return {line->number, columnOf(line->text, at), columnOf(line->text, at + size)};
}

}  // namespace

// --- Searching ------------------------------------------------------------------------------

TextMatch textSearch(const TextBuffer* buffer, const std::string& text, int32_t line,
                     int32_t column, int32_t flags) {
    if (!buffer->firstLine || text.empty() || text.find_first_of("\r\n") != std::string::npos)
        return {};
    const Finder finder(text, (flags & TEXT_SEARCH_MATCH_CASE) != 0);
    const int32_t count = textBufferLineCount(buffer);
    const TextLine* start = textBufferFindLine(buffer, std::clamp(line, 1, count));
    const size_t startByte = std::min(byteOf(start->text, column), start->text.size());
    if ((flags & TEXT_SEARCH_BACKWARDS) == 0) {
        // the start line from the column, every other line, the start line before the column
        size_t at = finder.next(start->text, startByte);
        if (at != std::string::npos) return matchAt(start, at, finder.size());
        for (const TextLine* l = start->next ? start->next : buffer->firstLine; l != start;
             l = l->next ? l->next : buffer->firstLine) {
            at = finder.next(l->text, 0);
            if (at != std::string::npos) return matchAt(l, at, finder.size());
        }
        at = finder.next(start->text, 0);
        return at != std::string::npos && at < startByte ? matchAt(start, at, finder.size())
                                                         : TextMatch{};
    }
    size_t at = finder.last(start->text, startByte);
    if (at != std::string::npos) return matchAt(start, at, finder.size());
    for (const TextLine* l = start->previous ? start->previous : buffer->lastLine; l != start;
         l = l->previous ? l->previous : buffer->lastLine) {
        at = finder.last(l->text, std::string::npos);
        if (at != std::string::npos) return matchAt(l, at, finder.size());
    }
    at = finder.last(start->text, std::string::npos);
    return at != std::string::npos && at >= startByte ? matchAt(start, at, finder.size())
                                                      : TextMatch{};
}

// --- Replacing ------------------------------------------------------------------------------

int64_t textReplaceAll(TextHistory* history, TextBuffer* buffer, const std::string& text,
                       const std::string& replacement, int32_t flags) {
    if (replacement.find_first_of("\r\n") != std::string::npos) return -1;
    if (!buffer->firstLine || text.empty() || text.find_first_of("\r\n") != std::string::npos)
        return 0;
    const Finder finder(text, (flags & TEXT_SEARCH_MATCH_CASE) != 0);
    // the first and the last line with a match
    const TextLine* first = nullptr;
    const TextLine* last = nullptr;
    for (const TextLine* l = buffer->firstLine; l; l = l->next) {
        if (finder.next(l->text, 0) == std::string::npos) continue;
        if (!first) first = l;
        last = l;
    }
    if (!first) return 0;
    // those lines and the ones between, each with its matches replaced, as one piece
    int64_t replaced = 0;
    bool changed = false;  // a match already the replacement (in its case) changes nothing
    TextPiece piece;
    try {
        for (const TextLine* l = first;; l = l->next) {
            if (l != first) piece.breaks.push_back(piece.bytes.size());
            size_t from = 0;
            for (size_t at = finder.next(l->text, 0); at != std::string::npos;
                 at = finder.next(l->text, from)) {
                piece.bytes.append(l->text, from, at - from);
                piece.bytes += replacement;
                changed = changed || l->text.compare(at, finder.size(), replacement) != 0;
                from = at + finder.size();
                ++replaced;
            }
            piece.bytes.append(l->text, from, std::string::npos);
            if (l == last) break;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (!changed) return replaced;
    const bool done = textHistoryReplace(history, buffer, first->number, 1, last->number,
                                         std::numeric_limits<int32_t>::max(), piece, EDIT_OTHER);
    return done ? replaced : -1;
}

}  // namespace bevel
