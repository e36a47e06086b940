// The UTF-8 text mode (see draw/utf8.h): the switch, characters and cells, the font's sizes
// and the glyphs of UTF-8 text in the framebuffer.
#include <bevel/draw/utf8.h>

#include <algorithm>
#include <array>
#include <bit>

#include "pixel_rows.h"
#include "unicode_font.h"
#include "windows1252.h"

namespace bevel {

const UnifontTables* unifontTables = nullptr;

namespace {

const TerminusFace* face = &TERMINUS_FACES[2];  // 16 pixels

constexpr int32_t REPLACEMENT = 0xFFFD;
constexpr int32_t UNIFONT_HEIGHT = 16;
constexpr int32_t UNIFONT_ASCENT = 14;

const TerminusFace* faceOf(int32_t pixels) {
    for (const TerminusFace& f : TERMINUS_FACES)
        if (f.size == pixels) return &f;
    return nullptr;
}

std::uint16_t terminusGlyph(int32_t code) {
    if (code < 0 || code > 0xFFFF) return NO_GLYPH;
    return TERMINUS_BLOCKS[TERMINUS_PAGES[code >> 8]][code & 0xFF];
}

std::uint16_t unifontGlyph(int32_t code) {
    if (!unifontTables || code < 0 || code > 0xFFFF) return NO_GLYPH;
    return unifontTables->index[code];
}

// What the characters of one byte take: the cells and Terminus's glyph of each, so that the
// text most lines hold is measured and drawn without decoding it.
struct AsciiTable {
    std::uint8_t cells[0x80];
    std::uint16_t glyph[0x80];
    bool bytesAreGlyphs;  // each byte is its glyph's number and one cell: text is its glyphs
};
const AsciiTable& asciiTable() {
    static const AsciiTable table = [] {
        AsciiTable t{};
        t.bytesAreGlyphs = true;
        for (int32_t b = 0; b < 0x80; ++b) {
            t.cells[b] = static_cast<std::uint8_t>(characterCells(b));
            t.glyph[b] = terminusGlyph(b);
            t.bytesAreGlyphs = t.bytesAreGlyphs && t.cells[b] == 1 && t.glyph[b] == b;
        }
        return t;
    }();
    return table;
}

}  // namespace

// textSetUtf8 and textGetUtf8 are display.cpp's, which tells the driver.

// --- Characters -----------------------------------------------------------------------------

Utf8Character utf8At(const std::string& text, size_t at) {
    if (at >= text.size()) return {UTF8_MALFORMED, 1};
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const unsigned char* end = reinterpret_cast<const unsigned char*>(text.data()) + text.size();
    if (*s < 0x80) return {*s, 1};  // NUL too: utf8Decode would take it for the end
    int32_t length;
    const int32_t code = utf8Decode(s, end, &length);
    return {code < 0 ? UTF8_MALFORMED : code, length};
}

size_t utf8Before(const std::string& text, size_t at) {
    if (at == 0) return 0;
    at = std::min(at, text.size());
    // A lead byte up to three back whose sequence ends exactly here; otherwise the byte before
    // is a character of its own. No well-formed sequence holds a lead byte but as its first, so
    // walking forwards finds the same boundary.
    for (size_t back = 2; back <= 4 && back <= at; ++back) {
        const unsigned char b = static_cast<unsigned char>(text[at - back]);
        if ((b & 0xC0) == 0x80) continue;
        const Utf8Character c = utf8At(text, at - back);
        return c.code != UTF8_MALFORMED && c.length == static_cast<int32_t>(back) ? at - back
                                                                                  : at - 1;
    }
    return at - 1;
}

std::string utf8Encode(int32_t code) {
    std::string out;
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return out;
    utf8Append(out, static_cast<char32_t>(code));
    return out;
}

bool utf8IsValid(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Character c = utf8At(text, at);
        if (c.code == UTF8_MALFORMED) return false;
        at += static_cast<size_t>(c.length);
    }
    return true;
}

std::string utf8FromWindows1252(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        const char32_t c = windows1252Character(byte);
        utf8Append(out, c == 0xFFFD ? char32_t{byte} : c);  // an undefined byte as its C1 control
    }
    return out;
}

bool utf8ToWindows1252(const std::string& utf8, std::string* bytes) {
    bytes->clear();
    for (size_t at = 0; at < utf8.size();) {
        const Utf8Character c = utf8At(utf8, at);
        at += static_cast<size_t>(c.length);
        if (c.code == UTF8_MALFORMED) return false;
        int32_t byte = windows1252Byte(static_cast<char32_t>(c.code));
        // the controls of the five undefined bytes stand for those bytes
        if (byte < 0 && (c.code == 0x81 || c.code == 0x8D || c.code == 0x8F || c.code == 0x90 ||
                         c.code == 0x9D))
            byte = c.code;
        if (byte < 0) return false;
        bytes->push_back(static_cast<char>(byte));
    }
    return true;
}

// --- Cells ----------------------------------------------------------------------------------

int32_t characterCells(int32_t code) {
    if (code < 0 || code > 0x10FFFF) return 1;
    const std::uint8_t packed = WIDTH_BLOCKS[WIDTH_PAGES[code >> 8]][(code & 0xFF) >> 2];
    return (packed >> (2 * (code & 3))) & 3;
}

int64_t textCharacters(const std::string& text) {
    if (!textGetUtf8()) return static_cast<int64_t>(text.size());
    int64_t count = 0;
    for (size_t at = 0; at < text.size(); ++count)
        at += static_cast<size_t>(utf8At(text, at).length);
    return count;
}

int64_t textCells(const std::string& text) {
    return textGetUtf8() ? utf8Cells(text) : static_cast<int64_t>(text.size());
}

int64_t utf8Cells(const std::string& text) {
    const AsciiTable& ascii = asciiTable();
    int64_t cells = 0;
    for (size_t at = 0; at < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[at]);
        if (b < 0x80) {
            cells += ascii.cells[b];
            ++at;
            continue;
        }
        const Utf8Character c = utf8At(text, at);
        cells += characterCells(c.code);
        at += static_cast<size_t>(c.length);
    }
    return cells;
}

size_t textCharacterOffset(const std::string& text, int64_t n) {
    if (n <= 0) return 0;
    if (!textGetUtf8()) return static_cast<size_t>(std::min<int64_t>(n, text.size()));
    size_t at = 0;
    for (; at < text.size() && n > 0; --n) at += static_cast<size_t>(utf8At(text, at).length);
    return std::min(at, text.size());
}

size_t textCellsFit(const std::string& text, int64_t cells) {
    if (cells <= 0 && !textGetUtf8()) return 0;
    if (!textGetUtf8()) return static_cast<size_t>(std::min<int64_t>(cells, text.size()));
    size_t at = 0;
    int64_t used = 0;
    while (at < text.size()) {
        const Utf8Character c = utf8At(text, at);
        used += characterCells(c.code);
        if (used > cells) break;
        at += static_cast<size_t>(c.length);
    }
    return at;
}

// --- Font -----------------------------------------------------------------------------------

bool fontSetSize(int32_t pixels) {
    const TerminusFace* f = faceOf(pixels);
    if (!f) return false;
    face = f;
    return true;
}

int32_t fontGetSize() { return face->size; }

int32_t fontStepSize(int32_t pixels, int32_t steps) {
    int32_t at = 0;
    while (at + 1 < TERMINUS_FACE_COUNT && TERMINUS_FACES[at].size < pixels) ++at;
    at = std::clamp<int32_t>(at + steps, 0, TERMINUS_FACE_COUNT - 1);
    return TERMINUS_FACES[at].size;
}

int32_t fontCellWidth() { return face->width; }

int32_t fontCellHeight() { return face->height; }

bool fontHasGlyph(int32_t code) {
    return terminusGlyph(code) != NO_GLYPH || unifontGlyph(code) != NO_GLYPH;
}

// --- Glyphs in the framebuffer --------------------------------------------------------------

namespace {

struct Clip {
    int32_t x0, y0, x1, y1;  // inclusive
};

// A bitmap of width x height pixels, bytesPerRow bytes a row, each pixel drawn scale x scale
// with its top left at (left, top); only inside the clip.
void blit(std::uint32_t* pixels, int32_t stride, const Clip& clip, const unsigned char* rows,
          int32_t width, int32_t height, int32_t bytesPerRow, int32_t scale, int64_t left,
          int64_t top, std::uint32_t colour) {
    // the glyph's columns and rows inside the clip, worked out once
    const int64_t firstColumn = std::max<int64_t>(0, (clip.x0 - left + scale - 1) / scale);
    const int64_t pastColumn = std::min<int64_t>(width, (clip.x1 - left) / scale + 1);
    const int64_t firstRow = std::max<int64_t>(0, (clip.y0 - top + scale - 1) / scale);
    const int64_t pastRow = std::min<int64_t>(height, (clip.y1 - top) / scale + 1);
    if (firstColumn >= pastColumn || firstRow >= pastRow || clip.x1 < left || clip.y1 < top) return;
    // the leftmost pixel in bit 31; only the columns inside the clip
    const std::uint32_t inside = (0xFFFFFFFFu >> firstColumn) & ~(0xFFFFFFFFu >> pastColumn);
    for (int64_t r = firstRow; r < pastRow; ++r) {
        const unsigned char* row = rows + r * bytesPerRow;
        std::uint32_t bits = bytesPerRow == 1
                                 ? std::uint32_t{row[0]} << 24
                                 : (std::uint32_t{row[0]} << 24 | std::uint32_t{row[1]} << 16);
        bits &= inside;
        if (!bits) continue;
        if (scale == 1) {
            std::uint32_t* out = pixels + static_cast<size_t>(top + r) * stride + left;
            do {
                const int32_t c = std::countl_zero(bits);
                bits &= ~(0x80000000u >> c);
                out[c] = colour;
            } while (bits);
            continue;
        }
        for (int32_t dy = 0; dy < scale; ++dy) {
            const int64_t py = top + r * scale + dy;
            if (py < clip.y0 || py > clip.y1) continue;
            std::uint32_t* out = pixels + static_cast<size_t>(py) * stride;
            for (std::uint32_t rest = bits; rest;) {
                const int32_t c = std::countl_zero(rest);
                rest &= ~(0x80000000u >> c);
                const int64_t px = left + int64_t{c} * scale;
                for (int32_t dx = 0; dx < scale; ++dx) {
                    if (px + dx >= clip.x0 && px + dx <= clip.x1) out[px + dx] = colour;
                }
            }
        }
    }
}

// A box for a character no font has: an outline one pixel inside its cells.
void box(std::uint32_t* pixels, int32_t stride, const Clip& clip, int64_t left, int64_t top,
         int32_t width, int32_t height, std::uint32_t colour) {
    const int64_t x0 = left + 1, x1 = left + width - 2, y0 = top + 2, y1 = top + height - 3;
    for (int64_t py = std::max<int64_t>(y0, clip.y0); py <= std::min<int64_t>(y1, clip.y1); ++py) {
        std::uint32_t* out = pixels + static_cast<size_t>(py) * stride;
        const bool edge = py == y0 || py == y1;
        for (int64_t px = std::max<int64_t>(x0, clip.x0); px <= std::min<int64_t>(x1, clip.x1);
             ++px) {
            if (edge || px == x0 || px == x1) out[px] = colour;
        }
    }
}

// One character's glyph centred across span pixels from left: Terminus's, Unifont's at the
// largest whole multiple that fits, the replacement glyph for a malformed byte, else a box.
// Nothing is drawn outside the span.
void glyph(std::uint32_t* pixels, int32_t stride, Clip clip, const TerminusFace& f, int32_t code,
           int64_t left, int32_t span, int64_t top, std::uint32_t colour) {
    clip.x0 = static_cast<int32_t>(std::max<int64_t>(clip.x0, left));
    clip.x1 = static_cast<int32_t>(std::min<int64_t>(clip.x1, left + span - 1));
    if (clip.x0 > clip.x1) return;
    const std::uint16_t t = terminusGlyph(code == UTF8_MALFORMED ? REPLACEMENT : code);
    if (t != NO_GLYPH) {
        const unsigned char* rows = reinterpret_cast<const unsigned char*>(f.glyphs) +
                                    static_cast<size_t>(t) * f.bytesPerRow * f.height;
        blit(pixels, stride, clip, rows, f.width, f.height, f.bytesPerRow, 1,
             left + (span - f.width) / 2, top, colour);
        return;
    }
    const std::uint16_t u = unifontGlyph(code);
    if (u == NO_GLYPH) {
        if (characterCells(code) != 0) box(pixels, stride, clip, left, top, span, f.height, colour);
        return;
    }
    const bool narrow = u < unifontTables->narrowCount;
    const int32_t width = narrow ? 8 : 16;
    const size_t at = narrow ? size_t{u} * 16
                             : size_t(unifontTables->narrowCount) * 16 +
                                   (size_t{u} - unifontTables->narrowCount) * 32;
    const int32_t scale = std::max(1, std::min(f.height / UNIFONT_HEIGHT, f.width / 8));
    const int32_t high = UNIFONT_HEIGHT * scale;
    // on Terminus's baseline where the glyph fits, else centred and cut
    const int32_t down = high <= f.height
                             ? std::clamp(f.ascent - UNIFONT_ASCENT * scale, 0, f.height - high)
                             : (f.height - high) / 2;
    Clip cell = clip;
    cell.y0 = static_cast<int32_t>(std::max<int64_t>(clip.y0, top));
    cell.y1 = static_cast<int32_t>(std::min<int64_t>(clip.y1, top + f.height - 1));
    blit(pixels, stride, cell, reinterpret_cast<const unsigned char*>(unifontTables->glyphs) + at,
         width, UNIFONT_HEIGHT, width / 8, scale, left + (span - width * scale) / 2, top + down,
         colour);
}

}  // namespace

namespace {

// Cells of the 8 x 16 face side by side and whole inside the clip, gathered for the glyph-row
// kernel that drawText uses: their glyphs copied into a table of the run's own, so that one
// run draws them all. Only ink is written, so the cells drawn apart from the run (cut ones,
// wide ones, marks, Unifont's) may come before or after it.
class CellRun {
public:
    CellRun(std::uint32_t* pixels, int32_t stride, const Clip& clip, int32_t y,
            std::uint32_t colour)
        : pixels_(pixels), stride_(stride), y_(y), colour_(colour) {
        first_ = static_cast<int32_t>(std::max<int64_t>(0, int64_t{clip.y0} - y));
        last_ = static_cast<int32_t>(std::min<int64_t>(15, int64_t{clip.y1} - y));
    }
    ~CellRun() { flush(); }
    CellRun(const CellRun&) = delete;
    CellRun& operator=(const CellRun&) = delete;

    // Adds glyph rows at the cell from pixel left, which must follow the last one added
    // unless the run was flushed.
    void add(const unsigned char* rows, int64_t left) {
        if (count_ > 0 && left != left_ + 8 * static_cast<int64_t>(count_)) flush();
        if (count_ == 0) left_ = left;
        append(rows);
    }
    // Adds glyph rows at the cell right after the last one added.
    void append(const unsigned char* rows) {
        std::copy_n(rows, 16, glyphs_[count_]);
        if (++count_ == RUN) {
            flush();
            left_ += 8 * static_cast<int64_t>(RUN);
        }
    }
    // Draws count cells from pixel left at once, cell i showing glyph cells[i] of font; the
    // cells gathered so far stay gathered.
    void draw(const std::uint8_t (*font)[16], const unsigned char* cells, size_t count,
              int64_t left) const {
        if (first_ > last_) return;
        const GlyphRun run{pixels_ + static_cast<size_t>(int64_t{y_} + first_) * stride_ + left,
                           static_cast<size_t>(stride_),
                           font,
                           cells,
                           count,
                           first_,
                           last_,
                           colour_};
        pixelKernels().drawGlyphs(run);
    }
    void flush() {
        if (count_ > 0 && first_ <= last_) {
            const GlyphRun run{
                pixels_ + static_cast<size_t>(int64_t{y_} + first_) * stride_ + left_,
                static_cast<size_t>(stride_),
                glyphs_,
                ORDER.data(),
                count_,
                first_,
                last_,
                colour_};
            pixelKernels().drawGlyphs(run);
        }
        count_ = 0;
    }

private:
    static constexpr size_t RUN = 128;  // cells a run gathers before it draws them
    // the run's bytes: cell i shows glyph i of the run's table
    static constexpr std::array<unsigned char, RUN> ORDER = [] {
        std::array<unsigned char, RUN> order{};
        for (size_t i = 0; i < RUN; ++i) order[i] = static_cast<unsigned char>(i);
        return order;
    }();
    std::uint32_t* pixels_;
    int32_t stride_, y_;
    std::uint32_t colour_;
    int32_t first_ = 0, last_ = -1;  // the glyph rows inside the clip
    int64_t left_ = 0;
    size_t count_ = 0;
    std::uint8_t glyphs_[RUN][16];
};

}  // namespace

void utf8TextPixels(std::uint32_t* pixels, int32_t stride, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, int32_t x, int32_t y, const std::string& text, std::uint32_t colour,
                    int32_t size) {
    const TerminusFace* f = faceOf(size);
    if (!f) return;
    const Clip clip = {x0, y0, x1, y1};
    const int64_t w = f->width;
    // the 8 x 16 face's whole cells go in runs to the kernel, the rest glyph by glyph
    const bool runs = f->width == 8 && f->height == 16 && f->bytesPerRow == 1;
    CellRun run(pixels, stride, clip, y, colour);
    const AsciiTable& ascii = asciiTable();
    int64_t cell = 0;       // the next character's first cell
    int64_t baseCell = 0;   // the last character's, which a mark goes over
    int32_t baseCells = 1;  // and its cells
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* glyphs = reinterpret_cast<const unsigned char*>(f->glyphs);
    for (size_t at = 0; at < text.size();) {
        const unsigned char b = bytes[at];
        if (runs && b < 0x80) {
            // a stretch of one-byte characters of a cell each, whole inside the clip, goes
            // into the run without a look at the clip or the cell's place for each
            const int64_t left = x + cell * w;
            const int64_t room = left >= x0 && left <= x1 ? (int64_t{x1} - left + 1) / 8 : 0;
            const size_t most = static_cast<size_t>(
                std::min<int64_t>(room, static_cast<int64_t>(text.size() - at)));
            size_t n = 0;
            for (; n < most; ++n) {
                const unsigned char next = bytes[at + n];
                if (next >= 0x80 || ascii.cells[next] != 1 || ascii.glyph[next] == NO_GLYPH) break;
            }
            if (n > 0 && ascii.bytesAreGlyphs) {
                // the bytes are the glyphs' numbers in the face's table, as drawText has them
                run.draw(reinterpret_cast<const std::uint8_t(*)[16]>(f->glyphs), bytes + at, n,
                         left);
            } else if (n > 0) {
                run.add(glyphs + size_t{ascii.glyph[b]} * 16, left);
                for (size_t i = 1; i < n; ++i)
                    run.append(glyphs + size_t{ascii.glyph[bytes[at + i]]} * 16);
            }
            if (n > 0) {
                at += n;
                baseCell = cell + static_cast<int64_t>(n) - 1;
                baseCells = 1;
                cell += static_cast<int64_t>(n);
                continue;
            }
        }
        const Utf8Character c = b < 0x80 ? Utf8Character{b, 1} : utf8At(text, at);
        at += static_cast<size_t>(c.length);
        const int32_t cells = b < 0x80 ? ascii.cells[b] : characterCells(c.code);
        if (cells == 0) {
            glyph(pixels, stride, clip, *f, c.code, x + baseCell * w,
                  static_cast<int32_t>(baseCells * w), y, colour);
            continue;
        }
        const int64_t left = x + cell * w;
        if (left > x1) break;
        if (left + cells * w - 1 >= x0) {
            const std::uint16_t t =
                !runs || cells != 1 || left < x0 || left + 7 > x1 ? NO_GLYPH
                : b < 0x80                                        ? ascii.glyph[b]
                           : terminusGlyph(c.code == UTF8_MALFORMED ? REPLACEMENT : c.code);
            if (t != NO_GLYPH) {
                run.add(glyphs + size_t{t} * 16, left);
            } else {
                glyph(pixels, stride, clip, *f, c.code, left, static_cast<int32_t>(cells * w), y,
                      colour);
            }
        }
        baseCell = cell;
        baseCells = cells;
        cell += cells;
    }
}

}  // namespace bevel
