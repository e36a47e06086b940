// Undo against snapshots: random sessions of replacements of every kind, merged into runs or
// not, then undone one by one; after each undo the text, the cursor and the revision must be
// exactly what they were before the edit (or the run) it took back.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <bevel/draw/utf8.h>
#include <bevel/text/text_history.h>

using namespace bevel;

namespace {

struct Snapshot {
    std::string text;
    int32_t line, column, revision;
};

Snapshot snap(const TextBuffer* buffer, const TextHistory& history) {
    return {textBufferGetText(buffer, "\n"), textBufferCurrentLineNumber(buffer),
            textBufferCursorColumn(buffer), history.revision};
}

// Random sessions from each seed: replacements by the texts given, typing and erasing at the
// cursor, then every edit undone, each against the snapshot taken before it.
void expectEveryUndoGivesBackTheTextBeforeItsEdit(const std::vector<std::string>& texts,
                                                  const std::string& start) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        TextBuffer buffer;
        textBufferInit(&buffer);
        TextHistory history;
        if (seed % 2) textBufferSetText(&buffer, start, "\n");
        std::vector<Snapshot> before;  // one for every edit the history holds
        for (int step = 0; step < 150; ++step) {
            const int32_t lines = textBufferLineCount(&buffer);
            const int32_t l1 = static_cast<int32_t>(random() % (lines + 2));
            const int32_t l2 = static_cast<int32_t>(random() % (lines + 2));
            const int32_t c1 = static_cast<int32_t>(random() % 8),
                          c2 = static_cast<int32_t>(random() % 8);
            const int32_t kind = static_cast<int32_t>(random() % 4);
            // typing and erasing as the keys do it: at the cursor, one character
            const int32_t line = textBufferCurrentLineNumber(&buffer),
                          column = textBufferCursorColumn(&buffer);
            const Snapshot now = snap(&buffer, history);
            const size_t held = history.edits.size();
            bool changed;
            if (kind == EDIT_TYPING) {
                changed =
                    textHistoryReplace(&history, &buffer, line, column, line, column, "t", kind);
            } else if (kind == EDIT_ERASE_BACK) {
                changed =
                    textHistoryReplace(&history, &buffer, line, column - 1, line, column, "", kind);
            } else if (kind == EDIT_ERASE_FORWARD) {
                changed =
                    textHistoryReplace(&history, &buffer, line, column, line, column + 1, "", kind);
            } else {
                changed = textHistoryReplace(&history, &buffer, l1, c1, l2, c2,
                                             texts[random() % texts.size()], kind);
            }
            if (!changed) {
                ASSERT_EQ(history.edits.size(), held) << "seed " << seed << " step " << step;
                continue;
            }
            ASSERT_NE(history.revision, now.revision) << "every change a new revision";
            if (history.edits.size() > held) before.push_back(now);  // else merged into a run
        }
        ASSERT_EQ(before.size(), history.edits.size());
        while (!before.empty()) {
            ASSERT_TRUE(textHistoryUndo(&history, &buffer));
            const Snapshot got = snap(&buffer, history);
            const Snapshot& want = before.back();
            ASSERT_EQ(got.text, want.text)
                << "seed " << seed << ", " << before.size() << " edits left";
            // a text that had no lines at all comes back as one empty line, cursor 1, 1
            ASSERT_EQ(got.line, want.line == 0 ? 1 : want.line) << "seed " << seed;
            ASSERT_EQ(got.column, want.column) << "seed " << seed;
            ASSERT_EQ(got.revision, want.revision) << "seed " << seed;
            before.pop_back();
        }
        EXPECT_FALSE(textHistoryUndo(&history, &buffer));
        EXPECT_FALSE(textHistoryCanUndo(&history));
        textBufferDestroy(&buffer);
    }
}

TEST(TextHistory, EveryUndoGivesBackTheTextBeforeItsEdit) {
    expectEveryUndoGivesBackTheTextBeforeItsEdit({"", "x", "yz", "\n", "a\nb", "\n\n", "long text"},
                                                 "one\ntwo\nthree");
}

// In the UTF-8 text mode beside malformed bytes: an edit that joins bytes into one character
// (a stray lead byte and the continuation bytes an edit puts after it) or splits one is undone
// to the very bytes, though the columns before and after it count other characters.
TEST(TextHistory, InTheUtf8ModeUndoGivesBackTheBytesBesideMalformedOnes) {
    textSetUtf8(1);
    expectEveryUndoGivesBackTheTextBeforeItsEdit(
        {"", "\xE6", "\x9D\xB1", "\x9D", "\xE6\x9D\xB1", "e\xCC\x81", "\xCC\x81", "a\n\xB1",
         "\xE6\n", "\xF0\x9F", "\x98\x80x"},
        "\xE6x\x9D\xB1\n\xF0\x9F\x98\ny\x80\xCC\x81");
    textSetUtf8(0);
}

TEST(TextHistory, OnlyTheNewestEditsAreKept) {
    TextBuffer buffer;
    textBufferInit(&buffer);
    TextHistory history;
    for (size_t i = 0; i < TEXT_HISTORY_LIMIT + 20; ++i) {
        ASSERT_TRUE(textHistoryReplace(&history, &buffer, 1, 1, 1, 1, "\n", EDIT_OTHER));
    }
    EXPECT_EQ(history.edits.size(), TEXT_HISTORY_LIMIT);
    while (textHistoryUndo(&history, &buffer)) {
    }
    EXPECT_EQ(textBufferLineCount(&buffer), 21) << "the first twenty line breaks stay";
    textHistoryForget(&history);
    EXPECT_FALSE(textHistoryCanUndo(&history));
    textBufferDestroy(&buffer);
}

}  // namespace
