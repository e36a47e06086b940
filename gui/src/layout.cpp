// Layout: the tracks of every box, their lengths by the rules of the header, and the cells'
// rectangles, computed level by level without recursion, so any depth is fine.
#include <bevel/gui/layout.h>

#include <algorithm>
#include <limits>

namespace bevel {

namespace {

constexpr int64_t MOST = std::numeric_limits<int32_t>::max();

int64_t atLeastZero(int64_t v) { return std::max<int64_t>(v, 0); }

bool isBox(const Layout& cell) {
    return cell.kind == LAYOUT_ROW || cell.kind == LAYOUT_COLUMN || cell.kind == LAYOUT_GRID;
}

// A cell in the flattened tree: its record, where its cells are, its place in the box
// holding it (in tracks of that box) and its natural size.
struct Node {
    const Layout* cell = nullptr;
    size_t firstCell = 0;  // index of its first cell; its cells follow one another
    int64_t naturalWidth = 0, naturalHeight = 0;
    int32_t column = 0, row = 0, columnSpan = 1, rowSpan = 1;  // in its box's tracks
    bool placed = true;  // false: a grid cell that gets no room
};

// One axis of a box: its cells' places and natural lengths along it, its tracks' weights.
struct Axis {
    bool across;  // x (columns) or y (rows)
    int64_t padStart, padEnd, spacing;
};

Axis axisOf(const Layout& box, bool across) {
    if (across) {
        return {true, atLeastZero(box.paddingLeft), atLeastZero(box.paddingRight),
                atLeastZero(box.spacing)};
    }
    return {false, atLeastZero(box.paddingTop), atLeastZero(box.paddingBottom),
            atLeastZero(box.spacing)};
}

int64_t startOf(const Node& n, bool across) { return across ? n.column : n.row; }
int64_t spanOf(const Node& n, bool across) { return across ? n.columnSpan : n.rowSpan; }
int64_t naturalOf(const Node& n, bool across) { return across ? n.naturalWidth : n.naturalHeight; }

// How many tracks a box has along the axis.
int64_t trackCount(const Layout& box, const Node* cells, size_t count, bool across) {
    if (box.kind == LAYOUT_ROW) return across ? static_cast<int64_t>(count) : 1;
    if (box.kind == LAYOUT_COLUMN) return across ? 1 : static_cast<int64_t>(count);
    int64_t tracks = 0;
    for (size_t i = 0; i < count; ++i) {
        if (cells[i].placed) {
            tracks = std::max(tracks, startOf(cells[i], across) + spanOf(cells[i], across));
        }
    }
    return tracks;
}

// The weight of each track in the spare length.
void trackWeights(const Layout& box, const Node* cells, size_t count, bool across,
                  std::vector<int64_t>& weights) {
    const bool alongCells = (box.kind == LAYOUT_ROW) == across;
    if (box.kind != LAYOUT_GRID) {
        if (!alongCells) {
            weights.assign(1, 1);  // across a row or column: the one track takes all the room
            return;
        }
        weights.resize(count);
        for (size_t i = 0; i < count; ++i) weights[i] = atLeastZero(cells[i].cell->stretch);
        return;
    }
    const std::vector<int32_t>& given = across ? box.columnStretch : box.rowStretch;
    for (size_t i = 0; i < weights.size(); ++i) {
        weights[i] = i < given.size() ? atLeastZero(given[i]) : 0;
    }
}

// Adds amount to the lengths from `first` on, shared by the weights (the header's shares);
// with all weights 0 evenly.
void share(int64_t amount, const int64_t* weights, int64_t* lengths, int64_t count) {
    if (amount <= 0 || count <= 0) return;
    int64_t total = 0;
    for (int64_t i = 0; i < count; ++i) total += weights[i];
    const bool even = total == 0;
    if (even) total = count;
    int64_t given = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t w = even ? 1 : weights[i];
        const int64_t part = amount * w / total;  // amount and w below 2^31: no overflow
        lengths[i] += part;
        given += part;
    }
    for (int64_t i = 0; i < count && given < amount; ++i) {
        if (even || weights[i] > 0) {
            ++lengths[i];
            ++given;
        }
    }
}

// Natural length of every track of the box along the axis.
void trackNaturals(const Layout& box, const Node* cells, size_t count, bool across,
                   std::vector<int64_t>& naturals, std::vector<int64_t>& weights) {
    const int64_t tracks = trackCount(box, cells, count, across);
    naturals.assign(static_cast<size_t>(tracks), 0);
    weights.assign(static_cast<size_t>(tracks), 0);
    trackWeights(box, cells, count, across, weights);
    const int64_t spacing = atLeastZero(box.spacing);
    for (size_t i = 0; i < count; ++i) {
        const Node& c = cells[i];
        if (!c.placed || spanOf(c, across) != 1) continue;
        int64_t& n = naturals[startOf(c, across)];
        n = std::max(n, naturalOf(c, across));
    }
    for (size_t i = 0; i < count; ++i) {
        const Node& c = cells[i];
        if (!c.placed || spanOf(c, across) == 1) continue;
        const int64_t first = startOf(c, across), span = spanOf(c, across);
        int64_t have = spacing * (span - 1);
        for (int64_t t = first; t < first + span; ++t) have += naturals[t];
        share(std::min(naturalOf(c, across) - have, MOST), weights.data() + first,
              naturals.data() + first, span);
        for (int64_t t = first; t < first + span; ++t) naturals[t] = std::min(naturals[t], MOST);
    }
}

// The box's natural length along the axis.
int64_t boxNatural(const Layout& box, const Node* cells, size_t count, bool across,
                   std::vector<int64_t>& naturals, std::vector<int64_t>& weights) {
    trackNaturals(box, cells, count, across, naturals, weights);
    const Axis a = axisOf(box, across);
    int64_t total = a.padStart + a.padEnd;
    if (!naturals.empty()) total += a.spacing * static_cast<int64_t>(naturals.size() - 1);
    for (int64_t n : naturals) total += n;
    return std::min(total, MOST);
}

// The tracks' lengths in a box of `length` along the axis, then their starts from `start`.
void trackPlaces(const Layout& box, bool across, int64_t start, int64_t length,
                 std::vector<int64_t>& naturals, const std::vector<int64_t>& weights,
                 std::vector<int64_t>& starts) {
    const Axis a = axisOf(box, across);
    const int64_t tracks = static_cast<int64_t>(naturals.size());
    std::vector<int64_t>& lengths = naturals;  // the naturals become the lengths
    const int64_t room =
        atLeastZero(length - a.padStart - a.padEnd - a.spacing * std::max<int64_t>(tracks - 1, 0));
    int64_t total = 0, weight = 0;
    for (int64_t t = 0; t < tracks; ++t) {
        total += lengths[t];
        weight += weights[t];
    }
    if (room >= total) {
        if (weight > 0) share(room - total, weights.data(), lengths.data(), tracks);
    } else {
        std::vector<int64_t> natural = lengths;
        int64_t given = 0;
        for (int64_t t = 0; t < tracks; ++t) {
            lengths[t] = natural[t] * room / total;  // both below 2^31
            given += lengths[t];
        }
        for (int64_t t = 0; t < tracks && given < room; ++t) {
            if (lengths[t] < natural[t]) {
                ++lengths[t];
                ++given;
            }
        }
    }
    starts.resize(static_cast<size_t>(tracks));
    const int64_t end = start + length;
    int64_t at = start + a.padStart;
    for (int64_t t = 0; t < tracks; ++t) {
        // past the end only when the padding left no room; a 0-long track at the 32-bit end
        // starts on its last coordinate
        starts[t] = std::min({at, end, MOST});
        at = starts[t] + lengths[t] + a.spacing;
    }
}

// Where a cell lies along one axis of its slot.
void alignIn(int64_t slotStart, int64_t slotLength, int64_t natural, int32_t align, int64_t* start,
             int64_t* length) {
    if (align != ALIGN_START && align != ALIGN_CENTRE && align != ALIGN_END) {
        *start = slotStart;
        *length = slotLength;
        return;
    }
    *length = std::min(natural, slotLength);
    const int64_t spare = slotLength - *length;
    *start = slotStart + (align == ALIGN_START ? 0 : align == ALIGN_CENTRE ? spare / 2 : spare);
}

// Each grid cell's place, checked: those off the grid or on an earlier cell's get no room.
void placeGridCells(Node* cells, size_t count) {
    int64_t columns = 0, rows = 0;
    for (size_t i = 0; i < count; ++i) {
        Node& c = cells[i];
        const Layout& l = *c.cell;
        c.column = l.column;
        c.row = l.row;
        c.columnSpan = l.columnSpan;
        c.rowSpan = l.rowSpan;
        c.placed = l.column >= 0 && l.row >= 0 && l.columnSpan >= 1 && l.rowSpan >= 1 &&
                   int64_t{l.column} + l.columnSpan <= LAYOUT_GRID_LIMIT &&
                   int64_t{l.row} + l.rowSpan <= LAYOUT_GRID_LIMIT;
        if (!c.placed) continue;
        columns = std::max<int64_t>(columns, int64_t{l.column} + l.columnSpan);
        rows = std::max<int64_t>(rows, int64_t{l.row} + l.rowSpan);
    }
    std::vector<bool> taken(static_cast<size_t>(columns * rows), false);
    for (size_t i = 0; i < count; ++i) {
        Node& c = cells[i];
        if (!c.placed) continue;
        for (int64_t r = c.row; r < c.row + c.rowSpan && c.placed; ++r) {
            for (int64_t k = c.column; k < c.column + c.columnSpan; ++k) {
                if (taken[r * columns + k]) {
                    c.placed = false;
                    break;
                }
            }
        }
        if (!c.placed) continue;
        for (int64_t r = c.row; r < c.row + c.rowSpan; ++r) {
            for (int64_t k = c.column; k < c.column + c.columnSpan; ++k)
                taken[r * columns + k] = true;
        }
    }
}

// The layout as nodes, level by level, with every cell's place in its box and every natural
// size; the cells of node i are nodes[firstCell .. firstCell + cells.size() - 1].
std::vector<Node> flatten(const Layout& layout) {
    std::vector<Node> nodes(1);
    nodes[0].cell = &layout;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Layout& cell = *nodes[i].cell;
        nodes[i].firstCell = nodes.size();
        if (!isBox(cell)) continue;
        // made in place: a record built aside and copied in stalls on its own stores
        nodes.resize(nodes.size() + cell.cells.size());
        Node* cells = &nodes[nodes[i].firstCell];
        for (size_t k = 0; k < cell.cells.size(); ++k) {
            cells[k].cell = &cell.cells[k];
            if (cell.kind == LAYOUT_ROW) cells[k].column = static_cast<int32_t>(k);
            if (cell.kind == LAYOUT_COLUMN) cells[k].row = static_cast<int32_t>(k);
        }
        if (cell.kind == LAYOUT_GRID) placeGridCells(&nodes[nodes[i].firstCell], cell.cells.size());
    }
    // natural sizes, from the deepest level up: a box's cells come after it
    std::vector<int64_t> naturals, weights;
    for (size_t i = nodes.size(); i-- > 0;) {
        Node& n = nodes[i];
        const Layout& cell = *n.cell;
        if (cell.kind == LAYOUT_GADGET && cell.gadget) {
            const GadgetSize size = gadgetNaturalSize(cell.gadget);
            n.naturalWidth = atLeastZero(size.width);
            n.naturalHeight = atLeastZero(size.height);
        } else if (isBox(cell)) {
            const Node* cells = nodes.data() + n.firstCell;
            n.naturalWidth = boxNatural(cell, cells, cell.cells.size(), true, naturals, weights);
            n.naturalHeight = boxNatural(cell, cells, cell.cells.size(), false, naturals, weights);
        }
        if (cell.width > 0 || cell.kind == LAYOUT_SPACE) n.naturalWidth = atLeastZero(cell.width);
        if (cell.height > 0 || cell.kind == LAYOUT_SPACE)
            n.naturalHeight = atLeastZero(cell.height);
    }
    return nodes;
}

}  // namespace

// --- Records --------------------------------------------------------------------------------

Layout::~Layout() {
    // the cells of every level are taken out before their box goes, so no destructor below
    // this one finds cells left to free
    std::vector<Layout> pending = std::move(cells);
    while (!pending.empty()) {
        Layout last = std::move(pending.back());
        pending.pop_back();
        for (Layout& cell : last.cells) pending.push_back(std::move(cell));
        last.cells.clear();
    }
}

// --- Make -----------------------------------------------------------------------------------

static Layout box(int32_t kind, int32_t spacing, int32_t padding) {
    Layout layout;
    layout.kind = kind;
    layout.spacing = spacing;
    layout.paddingLeft = layout.paddingTop = layout.paddingRight = layout.paddingBottom = padding;
    return layout;
}

Layout layoutRow(int32_t spacing, int32_t padding) { return box(LAYOUT_ROW, spacing, padding); }
Layout layoutColumn(int32_t spacing, int32_t padding) {
    return box(LAYOUT_COLUMN, spacing, padding);
}
Layout layoutGrid(int32_t spacing, int32_t padding) { return box(LAYOUT_GRID, spacing, padding); }

Layout layoutGadget(Gadget* gadget, int32_t alignX, int32_t alignY) {
    Layout cell;
    cell.kind = LAYOUT_GADGET;
    cell.gadget = gadget;
    cell.alignX = alignX;
    cell.alignY = alignY;
    return cell;
}

Layout layoutSpace(int32_t width, int32_t height) {
    Layout cell;
    cell.width = width;
    cell.height = height;
    return cell;
}

Layout& layoutAdd(Layout& box, Layout cell, int32_t stretch) {
    cell.stretch = stretch;
    box.cells.push_back(std::move(cell));
    return box;
}

Layout& layoutAddAt(Layout& grid, Layout cell, int32_t column, int32_t row, int32_t columnSpan,
                    int32_t rowSpan) {
    cell.column = column;
    cell.row = row;
    cell.columnSpan = columnSpan;
    cell.rowSpan = rowSpan;
    grid.cells.push_back(std::move(cell));
    return grid;
}

// --- Compute --------------------------------------------------------------------------------

GadgetSize layoutNaturalSize(const Layout& layout) {
    const std::vector<Node> nodes = flatten(layout);
    return {static_cast<int32_t>(nodes[0].naturalWidth),
            static_cast<int32_t>(nodes[0].naturalHeight)};
}

std::vector<LayoutRect> layoutCompute(const Layout& layout, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
    const std::vector<Node> nodes = flatten(layout);
    std::vector<LayoutRect> rects(nodes.size());
    // the box given, cut to 32-bit coordinates
    const int64_t w = std::clamp<int64_t>(width, 0, std::min(atLeastZero(MOST - x), MOST));
    const int64_t h = std::clamp<int64_t>(height, 0, std::min(atLeastZero(MOST - y), MOST));
    rects[0] = {&layout, x, y, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    std::vector<int64_t> columns, rows, weights, columnStarts, rowStarts;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        const Layout& cell = *n.cell;
        if (!isBox(cell)) continue;
        const LayoutRect& r = rects[i];
        const Node* cells = nodes.data() + n.firstCell;
        const size_t count = cell.cells.size();
        trackNaturals(cell, cells, count, true, columns, weights);
        trackPlaces(cell, true, r.x, r.width, columns, weights, columnStarts);
        trackNaturals(cell, cells, count, false, rows, weights);
        trackPlaces(cell, false, r.y, r.height, rows, weights, rowStarts);
        for (size_t k = 0; k < count; ++k) {
            const Node& c = cells[k];
            LayoutRect& out = rects[n.firstCell + k];
            out = {c.cell, r.x, r.y, 0, 0};
            if (!c.placed) continue;
            const int64_t c0 = c.column, c1 = c.column + c.columnSpan - 1;
            const int64_t r0 = c.row, r1 = c.row + c.rowSpan - 1;
            int64_t cx, cy, cw, ch;
            alignIn(columnStarts[c0], columnStarts[c1] + columns[c1] - columnStarts[c0],
                    c.naturalWidth, c.cell->alignX, &cx, &cw);
            alignIn(rowStarts[r0], rowStarts[r1] + rows[r1] - rowStarts[r0], c.naturalHeight,
                    c.cell->alignY, &cy, &ch);
            out = {c.cell, static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                   static_cast<int32_t>(cw), static_cast<int32_t>(ch)};
        }
    }
    return rects;
}

void layoutApply(const Layout& layout, int32_t x, int32_t y, int32_t width, int32_t height) {
    const std::vector<LayoutRect> rects = layoutCompute(layout, x, y, width, height);
    std::vector<GadgetBounds> moves;
    for (const LayoutRect& r : rects) {
        if (r.cell->gadget && (r.cell->kind == LAYOUT_GADGET || isBox(*r.cell))) {
            moves.push_back({r.cell->gadget, r.x, r.y, r.width, r.height});
        }
    }
    gadgetSetBoundsList(moves.data(), static_cast<int32_t>(moves.size()));
}

}  // namespace bevel
