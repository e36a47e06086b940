// Entries by number: the text buffer's whole-line inserts and removals against a plain model,
// the rule that moves a list's selection and top line, and the list view and the scrolled list
// under random edits, each step held against a model of the entries themselves and against the
// picture of a list filled afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <bevel/gui/gadget_text.h>
#include <bevel/text/text_buffer.h>
#include <bevel/widgets/list_place.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>
#include "kit/widget_screen.h"

using namespace bevel;

namespace {

// --- The text buffer's lines ----------------------------------------------------------------

// Every line found by its number with the model's text, the links both ways, the cursor where
// the model has it.
void expectBufferIs(const TextBuffer& buffer, const std::vector<std::string>& lines, size_t cursor,
                    int32_t widest) {
    ASSERT_EQ(textBufferLineCount(&buffer), static_cast<int32_t>(lines.size()));
    const TextLine* walked = buffer.firstLine;
    for (size_t i = 0; i < lines.size(); ++i, walked = walked->next) {
        const int32_t number = static_cast<int32_t>(i + 1);
        const TextLine* found = textBufferFindLine(&buffer, number);
        ASSERT_NE(found, nullptr) << "line " << number;
        ASSERT_EQ(found, walked) << "line " << number << " found off the list";
        ASSERT_EQ(found->number, number);
        ASSERT_EQ(found->text, lines[i]) << "line " << number;
        ASSERT_EQ(found->previous ? found->previous->next : buffer.firstLine, found);
    }
    ASSERT_EQ(walked, nullptr);
    if (lines.empty()) {
        EXPECT_EQ(buffer.currentLine, nullptr);
        EXPECT_EQ(buffer.store, nullptr) << "a buffer without lines keeps no store";
    } else {
        EXPECT_EQ(textBufferCurrentLineNumber(&buffer), static_cast<int32_t>(cursor + 1));
    }
    EXPECT_EQ(textBufferWidestLine(&buffer), widest);
}

TEST(TextBufferLines, RandomInsertsRemovalsAndSetsMatchAModel) {
    // past several marks, so that finding a line by number is tested after every change
    std::vector<std::string> lines;
    for (int i = 1; i <= 700; ++i) lines.push_back("line " + std::to_string(i));
    TextBuffer buffer;
    textBufferInit(&buffer);
    ASSERT_TRUE(textBufferSetLines(&buffer, lines));
    size_t cursor = 0;
    int32_t widest = 8;
    textBufferSetCursor(&buffer, 300, 4);
    cursor = 299;

    std::mt19937 random(22);
    int next = 1;
    for (int step = 0; step < 1500; ++step) {
        const int32_t count = static_cast<int32_t>(lines.size());
        const int kind = static_cast<int>(random() % 10);
        SCOPED_TRACE("step " + std::to_string(step) + ", kind " + std::to_string(kind) +
                     ", lines " + std::to_string(count));
        if (kind < 4) {
            // insert: anywhere, often at either end
            const uint32_t where = random() % 4;
            const int32_t n = where == 0   ? 1
                              : where == 1 ? count + 1
                                           : static_cast<int32_t>(random() % (count + 1)) + 1;
            const std::string text(random() % 3 == 0 ? 20 : 3, static_cast<char>('a' + next % 26));
            ++next;
            ASSERT_TRUE(textBufferInsertLine(&buffer, n, text));
            lines.insert(lines.begin() + (n - 1), text);
            if (count == 0) cursor = 0;
            else if (static_cast<size_t>(n - 1) <= cursor) ++cursor;
            widest = std::max<int32_t>(widest, static_cast<int32_t>(text.size()));
        } else if (kind < 8) {
            if (count == 0) continue;
            const int32_t n = static_cast<int32_t>(random() % count) + 1;
            ASSERT_TRUE(textBufferRemoveLine(&buffer, n));
            lines.erase(lines.begin() + (n - 1));
            if (lines.empty()) {
                widest = 0;
            } else if (static_cast<size_t>(n - 1) < cursor || cursor == lines.size()) {
                --cursor;  // after the removed line, or on the removed last line
            }
        } else if (kind == 8) {
            // numbers outside the lines change nothing
            EXPECT_FALSE(textBufferInsertLine(&buffer, count + 2, "x"));
            EXPECT_FALSE(textBufferInsertLine(&buffer, 0, "x"));
            EXPECT_FALSE(textBufferRemoveLine(&buffer, count + 1));
            EXPECT_FALSE(textBufferRemoveLine(&buffer, 0));
        } else {
            std::vector<std::string> fresh(random() % 40);
            for (std::string& text : fresh) text = "set " + std::to_string(next++);
            if (random() % 8 == 0) fresh.clear();
            ASSERT_TRUE(textBufferSetLines(&buffer, fresh));
            lines = fresh;
            cursor = 0;
            widest = 0;
            for (const std::string& text : lines)
                widest = std::max<int32_t>(widest, static_cast<int32_t>(text.size()));
        }
        expectBufferIs(buffer, lines, cursor, widest);
        if (HasFatalFailure()) break;
    }
    textBufferDestroy(&buffer);
}

TEST(TextBufferLines, SetLinesKeepsEveryByteAndTakesNoSeparator) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    const std::vector<std::string> lines = {"a\tb", "", "c\nd", std::string("e\0f", 3), "\r"};
    ASSERT_TRUE(textBufferSetLines(&buffer, lines));
    expectBufferIs(buffer, lines, 0, 3);
    EXPECT_EQ(textBufferCursorColumn(&buffer), 1);
    textBufferDestroy(&buffer);
}

// --- The rule -------------------------------------------------------------------------------

TEST(ListPlace, AnEditKeepsTheSelectionAndTheTopLineOnTheirEntries) {
    // 30 entries before the edit, 10 rows: the top line runs 1 .. 21 (22 after an insert)
    struct Case {
        const char* name;
        char edit;  // i: inserted at n, r: removed at n, k: numbers kept (all anew)
        int32_t n, entries;
        ListPlace before, after;
    };
    const Case cases[] = {
        {"insert above both", 'i', 3, 31, {12, 8}, {13, 9}},
        {"insert on the selection", 'i', 12, 31, {12, 8}, {13, 8}},
        {"insert on the top line shows it there", 'i', 8, 31, {12, 8}, {13, 8}},
        {"insert below both", 'i', 20, 31, {12, 8}, {12, 8}},
        {"insert with nothing selected", 'i', 1, 31, {0, 1}, {0, 1}},
        {"remove above both", 'r', 3, 29, {12, 8}, {11, 7}},
        {"remove the selection", 'r', 12, 29, {12, 8}, {0, 8}},
        {"remove the top line", 'r', 8, 29, {12, 8}, {11, 8}},
        {"remove below both", 'r', 25, 29, {12, 8}, {12, 8}},
        {"remove on the last page", 'r', 30, 29, {30, 21}, {0, 20}},
        {"remove the only entry", 'r', 1, 0, {1, 1}, {0, 1}},
        {"all anew, fewer", 'k', 0, 5, {12, 8}, {0, 1}},
        {"all anew, enough for both", 'k', 0, 20, {12, 8}, {12, 8}},
        {"all anew, the top line past its range", 'k', 0, 15, {12, 8}, {12, 6}},
        {"odd slots", 'k', 0, 30, {-3, INT32_MAX}, {0, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListPlace got = c.edit == 'i'   ? listPlaceInserted(c.before, c.n, c.entries, 10)
                              : c.edit == 'r' ? listPlaceRemoved(c.before, c.n, c.entries, 10)
                                              : listPlaceKept(c.before, c.entries, 10);
        EXPECT_EQ(got.selected, c.after.selected);
        EXPECT_EQ(got.top, c.after.top);
    }
}

// --- The kinds under random edits -----------------------------------------------------------

// A list of entries as a user sees it, each entry known by its own text: the selection is the
// entry selected, the top the entry in the first row. Written from what the user is promised,
// not from the numbers: a selected entry stays selected wherever it moves and goes when it is
// removed; the first row keeps its entry unless one is inserted right there (it shows there)
// or the entry goes (the next one takes its row); then the first row is pulled back so that
// no row stands empty while entries lie above it.
struct ListModel {
    std::vector<std::string> entries;
    std::optional<std::string> selected;
    std::optional<std::string> top;
    int32_t rows;

    int32_t numberOf(const std::optional<std::string>& entry) const {
        if (!entry) return 0;
        auto at = std::find(entries.begin(), entries.end(), *entry);
        return at == entries.end() ? 0 : static_cast<int32_t>(at - entries.begin()) + 1;
    }
    int32_t selection() const { return numberOf(selected); }
    int32_t topLine() const { return top ? numberOf(top) : 1; }
    void showFrom(int64_t number) {
        const int64_t count = static_cast<int64_t>(entries.size());
        number = std::min<int64_t>(number, count - rows + 1);
        top = number >= 1 && count > 0 ? std::optional(entries[number - 1]) : std::nullopt;
    }
    void insert(int32_t n, const std::string& text) {
        const bool onTop = top && n == topLine();
        entries.insert(entries.begin() + (n - 1), text);
        if (onTop) top = text;
        showFrom(topLine());
    }
    void set(int32_t n, const std::string& text) {
        // the same entry with a new text: the names follow it
        if (selected == entries[n - 1]) selected = text;
        if (top == entries[n - 1]) top = text;
        entries[n - 1] = text;
    }
    void remove(int32_t n) {
        const int32_t first = topLine();
        if (selected == entries[n - 1]) selected.reset();
        entries.erase(entries.begin() + (n - 1));
        showFrom(n == first ? first : topLine());
    }
    // every entry anew: the selection and the first row keep their numbers where those exist
    void setAll(const std::vector<std::string>& texts) {
        const int32_t oldSelection = selection(), oldTop = topLine();
        entries = texts;
        selected = oldSelection >= 1 && oldSelection <= static_cast<int32_t>(entries.size())
                       ? std::optional(entries[oldSelection - 1])
                       : std::nullopt;
        showFrom(oldTop);
    }
};

// One kind as the test drives it: the entry calls, the place read back, and a list of the kind
// filled the old way (appended lines, the place written into the slots) to compare pictures.
struct ListKind {
    const char* name;
    Gadget* (*create)(GuiContext*, int32_t x, int32_t y);
    bool (*insert)(Gadget*, int32_t, const std::string&);
    bool (*set)(Gadget*, int32_t, const std::string&);
    bool (*remove)(Gadget*, int32_t);
    bool (*setAll)(Gadget*, const std::vector<std::string>&);
    Gadget* (*view)(Gadget*);                                       // the list view in it
    void (*drawAsFilled)(Gadget*, const ListModel&, bool& placed);  // the reference
};

void PrintTo(const ListKind& kind, std::ostream* out) { *out << kind.name; }

constexpr int32_t COLUMNS = 12, ROWS = 5;

Gadget* itself(Gadget* gadget) { return gadget; }
Gadget* viewIn(Gadget* list) { return list->children[SCROLLED_LIST_VIEW]; }

const ListKind KINDS[] = {
    {"list view",
     [](GuiContext* c, int32_t x, int32_t y) { return listViewCreate(c, x, y, COLUMNS, ROWS); },
     listViewInsertEntry, listViewSetEntry, listViewRemoveEntry, listViewSetEntries, itself,
     [](Gadget* list, const ListModel& model, bool& placed) {
         gadgetClearText(list);
         for (const std::string& entry : model.entries) gadgetAppendLine(list, entry);
         listViewSetSelection(list, model.selection());
         listViewSetTopLine(list, model.topLine());
         gadgetRedraw(list);
         placed = true;
     }},
    {"scrolled list",
     [](GuiContext* c, int32_t x, int32_t y) { return scrolledListCreate(c, x, y, COLUMNS, ROWS); },
     scrolledListInsertEntry, scrolledListSetEntry, scrolledListRemoveEntry, scrolledListSetEntries,
     viewIn,
     [](Gadget* list, const ListModel& model, bool& placed) {
         gadgetClearText(list);
         for (const std::string& entry : model.entries) gadgetAppendLine(list, entry);
         gadgetNotifyChange(list);
         Gadget* bar = list->children[SCROLLED_LIST_BAR];
         scrollBarSetValue(bar, model.topLine());
         listViewSetSelection(viewIn(list), model.selection());
         listViewSetTopLine(viewIn(list), scrollBarGetValue(bar));
         gadgetRedraw(list);
         placed = true;
     }},
};

class ListEntries : public WidgetTest, public ::testing::WithParamInterface<ListKind> {};

// The gadget at (x, y) and the reference at (rx, y) show the same pixels.
::testing::AssertionResult samePicture(const Gadget* list, int32_t rx) {
    for (int32_t y = list->y; y < list->y + list->height + 1; ++y) {
        for (int32_t x = list->x; x < list->x + list->width; ++x) {
            if (getPixel(x, y) != getPixel(rx + x - list->x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x - list->x << ", " << y - list->y << ") differs";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_P(ListEntries, RandomEditsKeepTheModelsPlaceAndPicture) {
    const ListKind& kind = GetParam();
    Gadget* list = kind.create(root, 10, 10);
    Gadget* reference = kind.create(root, 300, 10);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(reference, nullptr);
    gadgetActivate(list);
    gadgetActivate(reference);
    ListModel model{{}, std::nullopt, std::nullopt, ROWS};

    std::mt19937 random(2022);
    int next = 1;
    auto fresh = [&next] { return "entry " + std::to_string(next++); };
    for (int step = 0; step < 600; ++step) {
        const int32_t count = static_cast<int32_t>(model.entries.size());
        const int action = static_cast<int>(random() % 12);
        SCOPED_TRACE(std::string(kind.name) + ", step " + std::to_string(step) + ", action " +
                     std::to_string(action) + ", entries " + std::to_string(count));
        if (action < 4) {
            const int32_t n =
                random() % 3 == 0 ? count + 1 : static_cast<int32_t>(random() % (count + 1)) + 1;
            const std::string text = fresh();
            ASSERT_TRUE(kind.insert(list, n, text));
            model.insert(n, text);
        } else if (action < 7) {
            if (count == 0) {
                EXPECT_FALSE(kind.remove(list, 1));
                continue;
            }
            const int32_t n = static_cast<int32_t>(random() % count) + 1;
            ASSERT_TRUE(kind.remove(list, n));
            model.remove(n);
        } else if (action == 7) {
            if (count == 0) continue;
            const int32_t n = static_cast<int32_t>(random() % count) + 1;
            const std::string text = fresh();
            ASSERT_TRUE(kind.set(list, n, text));
            model.set(n, text);
        } else if (action == 8) {
            std::vector<std::string> texts(random() % 14);
            for (std::string& text : texts) text = fresh();
            ASSERT_TRUE(kind.setAll(list, texts));
            model.setAll(texts);
        } else if (action == 9) {
            // numbers outside the entries change nothing
            EXPECT_FALSE(kind.insert(list, count + 2, "x"));
            EXPECT_FALSE(kind.insert(list, 0, "x"));
            EXPECT_FALSE(kind.set(list, count + 1, "x"));
            EXPECT_FALSE(kind.remove(list, count + 1));
            EXPECT_FALSE(kind.remove(list, -1));
        } else if (action == 10) {
            // the user picks an entry: a press on a row that shows one
            if (count == 0) continue;
            const int32_t row = static_cast<int32_t>(random() % std::min(count, ROWS));
            const int32_t top = listViewGetTopLine(kind.view(list));
            if (top + row > count) continue;
            click(20, 10 + 3 + 16 * row + 4);
            model.selected = model.entries[top + row - 1];
        } else {
            // the program scrolls
            if (count == 0) continue;
            const int32_t top = static_cast<int32_t>(random() % count) + 1;
            if (kind.view(list) == list) {
                listViewSetTopLine(list, top);
                gadgetRedraw(list);
                model.top = model.entries[top - 1];  // unchecked: may leave rows empty
            } else if (random() % 2 == 0) {
                // an entry selected and shown as near the top as the range allows
                const int32_t n = top - 1;
                scrolledListSelect(list, n);
                model.selected = n >= 1 ? std::optional(model.entries[n - 1]) : std::nullopt;
                model.showFrom(n >= 1 ? n : 1);
            } else {
                // the user presses the bar's down arrow: one line further, where there is one
                const int32_t first = model.topLine();
                click(10 + COLUMNS * 8 + 6 + 7, 10 + ROWS * 16 + 7 - 5);
                model.showFrom(first + 1);
            }
        }
        Gadget* view = kind.view(list);
        ASSERT_EQ(gadgetLineCount(list), static_cast<int32_t>(model.entries.size()));
        for (int32_t n = 1; n <= gadgetLineCount(list); ++n)
            ASSERT_EQ(gadgetGetLine(list, n), model.entries[n - 1]);
        ASSERT_EQ(listViewGetSelection(view), model.selection());
        ASSERT_EQ(listViewGetTopLine(view), model.topLine());
        if (view != list) {
            const Gadget* bar = list->children[SCROLLED_LIST_BAR];
            const Gadget* track = bar->children[SCROLL_BAR_TRACK];
            ASSERT_EQ(scrollBarGetValue(bar), model.topLine());
            ASSERT_EQ(track->params[SCROLL_TRACK_MAXIMUM], std::max(gadgetLineCount(list), 1));
        }
        bool placed = false;
        kind.drawAsFilled(reference, model, placed);
        ASSERT_TRUE(placed);
        ASSERT_TRUE(samePicture(list, reference->x));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListEntries, ::testing::ValuesIn(KINDS),
                         [](const ::testing::TestParamInfo<ListKind>& info) {
                             return std::string(info.param.name) == "list view" ? "ListView"
                                                                                : "ScrolledList";
                         });

// --- The scrolled list's change notification ------------------------------------------------

// Entries edited through the gadget text interface and then notified: by default the place is
// cleared as it always was; with keep place it stays where its numbers still exist.
TEST_F(WidgetTest, ScrolledListNotifyKeepsThePlaceOnlyWhenAsked) {
    struct Case {
        const char* name;
        int32_t keep;
        int32_t entriesAfter;  // the 30 entries cut or grown to this many before the notify
        int32_t selected, top;
    };
    const Case cases[] = {
        {"the default clears", 0, 31, 0, 1},
        {"kept with one more", 1, 31, 12, 8},
        {"kept with fewer, both still there", 1, 14, 12, 8},
        {"kept, the selection gone, the top line pulled into range", 1, 10, 0, 6},
        {"kept, emptied", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gadget* list = scrolledListCreate(root, 10, 10, COLUMNS, ROWS);
        ASSERT_NE(list, nullptr);
        gadgetActivate(list);
        scrolledListSetKeepPlace(list, c.keep);
        std::vector<std::string> entries;
        for (int i = 1; i <= 30; ++i) entries.push_back("entry " + std::to_string(i));
        ASSERT_TRUE(scrolledListSetEntries(list, entries));
        scrolledListSelect(list, 8);  // the top line 8
        listViewSetSelection(list->children[SCROLLED_LIST_VIEW], 12);
        while (gadgetLineCount(list) > c.entriesAfter) textBufferRemoveLine(list->textBuffer, 1);
        while (gadgetLineCount(list) < c.entriesAfter) gadgetAppendLine(list, "more");
        gadgetNotifyChange(list);
        EXPECT_EQ(scrolledListGetSelection(list), c.selected);
        EXPECT_EQ(listViewGetTopLine(list->children[SCROLLED_LIST_VIEW]), c.top);
        EXPECT_EQ(scrollBarGetValue(list->children[SCROLLED_LIST_BAR]), c.top);
        gadgetHide(list);
    }
}

}  // namespace
