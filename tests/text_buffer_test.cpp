// The text buffer: long random edit sessions against a plain model, then the worked examples
// of the cursor, editing and line operations.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <bevel/text/text_buffer.h>
#include "kit/text_model.h"

using namespace bevel;

namespace {

// Writes bytes so that a failure message shows each one unambiguously. Printable ASCII stands as
// itself; the rest, and also the quote and the backslash, become two hex digits, so a line feed
// (10) prints as \x0a and a real backslash can't be mistaken for the start of an escape.
std::string show(const std::string& bytes) {
    std::ostringstream out;
    out << '"';
    // The loop variable is unsigned so that byte 0xff is 255 here. As a signed char it would be
    // negative, and the shift by 4 would not give a single hex digit.
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') out << c;
        else out << "\\x" << std::hex << (c >> 4) << (c & 15) << std::dec;
    }
    out << '"';
    return out.str();
}

// Follows only the next links and copies the texts, so a test can compare the content in one
// expression. Wrong previous links, numbers or a wrong lastLine go unnoticed here; matches() looks
// at those.
std::vector<std::string> linesOf(const TextBuffer* buffer) {
    std::vector<std::string> lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

// Everything a caller can observe of the buffer, compared with the model: texts, links,
// numbers, cursor, count and the widest-line record.
::testing::AssertionResult matches(const TextBuffer* buffer, const TextModel& model) {
    // Makes a new failure at each use, so every return can stream its own message into it.
    auto fault = [] { return ::testing::AssertionFailure(); };
    // Without lines there is no current line to compare, so this state has its own fixed values:
    // all three pointers null, column 1, widest 0, and both the line count and the current line
    // number 0.
    if (model.empty()) {
        if (buffer->firstLine || buffer->lastLine || buffer->currentLine)
            return fault() << "expected no lines";
        if (buffer->column != 1 || buffer->widestLine != 0)
            return fault() << "empty buffer with column " << buffer->column << ", widest "
                           << buffer->widestLine;
        if (textBufferLineCount(buffer) != 0 || textBufferCurrentLineNumber(buffer) != 0)
            return fault() << "empty buffer counts lines";
        return ::testing::AssertionSuccess();
    }
    if (!buffer->firstLine || buffer->firstLine->previous) return fault() << "bad first line";
    const TextLine* previous = nullptr;
    size_t index = 0;
    // Stays SIZE_MAX if the walk never meets currentLine. A cursor pointing at a record outside
    // the chain then differs from any model line and is reported below.
    size_t cursorIndex = SIZE_MAX;
    for (const TextLine* line = buffer->firstLine; line; line = line->next, ++index) {
        // Must come before model.lines[index] is read. It also ends the walk if the next links
        // ever form a ring, because the index keeps growing past the model's size.
        if (index >= model.lines.size())
            return fault() << "more lines than the model's " << model.lines.size();
        if (line->previous != previous)
            return fault() << "line " << index + 1 << ": previous link wrong";
        if (line->number != static_cast<int32_t>(index + 1))
            return fault() << "line " << index + 1 << " is numbered " << line->number;
        if (line->text != model.lines[index])
            return fault() << "line " << index + 1 << ": " << show(line->text) << ", model "
                           << show(model.lines[index]);
        // The record is an upper bound, not the present maximum: shortening a line leaves it as it
        // was. This check names the offending line; the exact value is compared with the model's
        // after the walk.
        if (static_cast<int32_t>(line->text.size()) > buffer->widestLine)
            return fault() << "line " << index + 1 << " is wider than widestLine";
        if (line == buffer->currentLine) cursorIndex = index;
        previous = line;
    }
    // Only too few lines can get this far, since a surplus line already failed inside the loop.
    if (index != model.lines.size())
        return fault() << index << " lines, model " << model.lines.size();
    if (buffer->lastLine != previous) return fault() << "lastLine is not the last line";
    if (cursorIndex != model.line)
        return fault() << "cursor on line index " << cursorIndex << ", model " << model.line;
    if (buffer->column != model.column)
        return fault() << "column " << buffer->column << ", model " << model.column;
    if (buffer->widestLine != model.widest)
        return fault() << "widestLine " << buffer->widestLine << ", model " << model.widest;
    if (textBufferLineCount(buffer) != static_cast<int32_t>(model.lines.size()))
        return fault() << "line count";
    if (textBufferCurrentLineNumber(buffer) != static_cast<int32_t>(model.line + 1))
        return fault() << "line number";
    // The fields were compared above; the query functions are asked separately, so that a query
    // that disagrees with its field is found too.
    if (textBufferCursorColumn(buffer) != model.column) return fault() << "cursor column query";
    if (textBufferWidestLine(buffer) != model.widest) return fault() << "widest query";
    return ::testing::AssertionSuccess();
}

// Random bytes leaning on the ones that matter: separators, tabs, NUL, high bytes.
std::string randomBytes(std::mt19937& random, size_t most) {
    static const char special[] = {'a', 'b', '\t', '\r', '\n', '\0', ' ', '\x80', '\xff'};
    // The length runs from 0 to most, both included, so with most = 3 the remainder by 4 gives 0,
    // 1, 2 or 3 bytes, and empty strings do turn up.
    std::string out(random() % (most + 1), '\0');
    for (char& c : out) {
        // Of the twelve values, 0 to 8 choose from the nine special bytes and 9 to 11 draw a byte
        // from the whole range, so about three bytes in four are special ones.
        unsigned pick = random() % 12;
        c = pick < sizeof special ? special[pick] : static_cast<char>(random() % 256);
    }
    return out;
}

// The mix matters because randomBytes() often produces these same bytes. With "\r\n" or "ab" the
// text also holds the first byte without the second, so a split must not take half a separator for
// a whole one.
const std::string SEPARATORS[] = {"\r\n", "\n", "", "ab", "\t", " "};

// Keeps a buffer and a model that receive the same operations, together with the one random
// generator that chooses them. All choices come from that generator, so a seed repeats a session
// as long as the calls that draw from it stay the same.
struct Session {
    TextBuffer buffer;
    TextModel model;
    std::mt19937 random;
    std::deque<std::string> trace;  // the last steps, printed with a failure
    int32_t longTexts = 0;          // nonzero: the texts a step sets have thousands of lines

    // The buffer has to be initialised before any operation reaches it. The model starts without
    // lines, which is the state textBufferInit() gives the buffer, so the two agree from the first
    // step.
    explicit Session(unsigned seed) : random(seed) { textBufferInit(&buffer); }
    ~Session() { textBufferDestroy(&buffer); }

    // Yields -1 up to one past the last line. With 2 lines the remainder by 5 gives 0 to 4, hence
    // -1 to 3, of which 1 and 2 are real; with no lines, none of -1, 0 and 1 is.
    int32_t anyLineNumber() {  // mostly real lines, sometimes none
        return static_cast<int32_t>(random() % (model.lines.size() + 3)) - 1;
    }
    // Yields -3 to length + 3, which overshoots the valid columns 1 to length + 1 on both sides.
    // For "abc" that is -3 to 6, with 1 to 4 valid. A number without a line counts as length 3, so
    // that model.length() is asked only about lines that exist.
    int32_t anyColumn(int32_t number) {
        int32_t length = number >= 1 && number <= static_cast<int32_t>(model.lines.size())
                             ? model.length(static_cast<size_t>(number - 1))
                             : 3;
        return static_cast<int32_t>(random() % static_cast<unsigned>(length + 7)) - 3;
    }

    // Both on a text of 3000 lines, and the texts the steps set long too.
    void startLong() {
        // Without this flag the first "set text" step would put at most 24 bytes in place of the
        // long text, and the rest of the session would run on a short one.
        longTexts = 1;
        std::string text;
        // The numbers run 0, 919, 838 and so on, so neighbouring lines differ in text and often in
        // length, and a line found in the wrong place is recognised by its content.
        for (int i = 0; i < 3000; ++i) text += std::to_string(i * 7919 % 1000) + "\n";
        textBufferSetText(&buffer, text, "\n");
        model.setText(text, "\n");
    }

    // 1000 to 4000 short lines joined by the separator (by spaces when it is a tab), without
    // tabs: the model expands tabs by rebuilding the text once per tab, slow on long texts.
    std::string manyLines(const std::string& separator) {
        const std::string joint = separator == "\t" ? " " : separator;
        std::string text;
        // The count is drawn once, in the loop's initialiser; drawn in the condition, it would
        // change on every pass. The random lines may contain the separator themselves, so the text
        // can split into more lines than n.
        for (unsigned i = 0, n = 1000 + random() % 3000; i < n; ++i) {
            std::string line = randomBytes(random, 8);
            std::replace(line.begin(), line.end(), '\t', 'a');
            text += (i ? joint : "") + line;
        }
        return text;
    }

    // One random operation on both; returns what it did.
    std::string step() {
        std::ostringstream did;
        // The limits below are cumulative percentages: 30 steps in 100 insert, 8 each backspace,
        // delete and break, 18 move the cursor, and so on. Widening one branch takes its share
        // from the next one.
        unsigned pick = random() % 100;
        if (pick < 30) {
            // One insert in twenty has 0 to 3 bytes, the others a single byte of any value. Line
            // feeds and NULs are included: inserted this way they stay inside the line as plain
            // bytes.
            std::string s = random() % 20 == 0 ? randomBytes(random, 3)
                                               : std::string(1, static_cast<char>(random() % 256));
            did << "insert " << show(s);
            textBufferInsertText(&buffer, s);
            model.insert(s);
        } else if (pick < 38) {
            did << "backspace";
            textBufferBackspace(&buffer);
            model.backspace();
        } else if (pick < 46) {
            did << "delete";
            textBufferDeleteChar(&buffer);
            model.deleteChar();
        } else if (pick < 54) {
            did << "line break";
            textBufferLineBreak(&buffer);
            model.lineBreak();
        } else if (pick < 72) {
            // The three tables share one index, so their order must agree, and their length must
            // equal the 6 in the remainder below. A move added to one has to be added to all.
            static const char* names[] = {"up", "down", "left", "right", "home", "end"};
            static void (*const moves[])(TextBuffer*) = {
                textBufferCursorUp,    textBufferCursorDown, textBufferCursorLeft,
                textBufferCursorRight, textBufferCursorHome, textBufferCursorEnd};
            static void (TextModel::*const modelMoves[])() = {&TextModel::up,   &TextModel::down,
                                                              &TextModel::left, &TextModel::right,
                                                              &TextModel::home, &TextModel::end};
            unsigned which = random() % 6;
            did << names[which];
            moves[which](&buffer);
            (model.*modelMoves[which])();
        } else if (pick < 77) {
            int32_t number = anyLineNumber();
            int32_t column = anyColumn(number);
            // Both forms are checked against the same model call, so they must act alike. That
            // includes a number without a line, where the second form is handed the null that
            // textBufferFindLine() returns.
            if (random() % 2) {
                did << "set cursor " << number << ", " << column;
                textBufferSetCursor(&buffer, number, column);
            } else {
                did << "set cursor on line " << number << ", " << column;
                textBufferSetCursorLine(&buffer, textBufferFindLine(&buffer, number), column);
            }
            model.setCursor(number, column);
        } else if (pick < 84) {
            int32_t number = anyLineNumber();
            std::string text = randomBytes(random, 8);
            // Here too the call by number and the call by reference share one model operation, and
            // a number that names no line must leave both buffer and model unchanged.
            if (random() % 2) {
                did << "set line " << number << " to " << show(text);
                textBufferSetLine(&buffer, number, text);
            } else {
                did << "set text of line " << number << " to " << show(text);
                textBufferSetLineText(&buffer, textBufferFindLine(&buffer, number), text);
            }
            model.setLine(number, text);
        } else if (pick < 89) {
            std::string text = randomBytes(random, 8);
            did << "append " << show(text);
            textBufferAppendLine(&buffer, text);
            model.appendLine(text);
        } else if (pick < 92 && !model.empty()) {
            // The list operations, used as the other operations use them.
            int32_t number = static_cast<int32_t>(random() % model.lines.size()) + 1;
            // A line inserted this way carries number 0 and the lines after it keep their old
            // numbers, so the renumbering has to follow before matches() compares numbers with
            // positions.
            did << "insert a line after " << number << " and renumber";
            textBufferInsertLineAfter(&buffer, textBufferFindLine(&buffer, number));
            textBufferRenumber(&buffer);
            model.insertLineAfter(number);
        } else if (pick < 93 && !model.empty()) {
            did << "add an empty line";
            textBufferAddEmptyLine(&buffer);
            model.addEmptyLine();
        } else if (pick < 96) {
            // On a buffer without lines the two branches above are passed over, so picks 89 to 95
            // all arrive here. An empty buffer thus gets a new text more than twice as often as a
            // filled one, 7 steps in 100 against 3.
            std::string text = longTexts ? "" : randomBytes(random, 24);
            const std::string& separator = SEPARATORS[random() % std::size(SEPARATORS)];
            if (longTexts) text = manyLines(separator);
            // Only the size of a long text goes into the trace; thousands of escaped lines would
            // bury the other steps in a failure message.
            did << "set text "
                << (longTexts ? "of " + std::to_string(text.size()) + " bytes" : show(text))
                << " split at " << show(separator);
            textBufferSetText(&buffer, text, separator);
            model.setText(text, separator);
        } else if (pick < 97) {
            did << "clear";
            textBufferClear(&buffer);
            model.clear();
        } else {
            did << "nothing";
        }
        return did.str();
    }

    // Reads that change nothing, checked against the model.
    ::testing::AssertionResult reads() {
        int32_t number = anyLineNumber();
        bool real = number >= 1 && number <= static_cast<int32_t>(model.lines.size());
        // A number outside the text must read as an empty string, the same answer as for an empty
        // line. The textBufferFindLine() check below tells the two apart: null exactly when the
        // number is not real.
        std::string want = real ? model.lines[static_cast<size_t>(number - 1)] : "";
        if (textBufferGetLine(&buffer, number) != want)
            return ::testing::AssertionFailure() << "get line " << number;
        TextLine* line = textBufferFindLine(&buffer, number);
        if ((line != nullptr) != real)
            return ::testing::AssertionFailure() << "find line " << number;
        // Closes the circle: number to record, and from the record back to the same number and the
        // same text.
        if (line && (textBufferLineNumber(&buffer, line) != number ||
                     textBufferGetLineText(&buffer, line) != want))
            return ::testing::AssertionFailure() << "line " << number << " by reference";
        const std::string& separator = SEPARATORS[random() % std::size(SEPARATORS)];
        if (textBufferGetText(&buffer, separator) != model.getText(separator))
            return ::testing::AssertionFailure() << "get text with " << show(separator);
        return ::testing::AssertionSuccess();
    }
};

// Every line found by its number, in a random order, so that each search starts from
// whatever place the one before left.
::testing::AssertionResult everyLineFound(Session& session) {
    // The expected records come from walking the links, not from a lookup, so the answers of
    // textBufferFindLine() are checked against something independent of them.
    std::vector<const TextLine*> lines;
    for (const TextLine* line = session.buffer.firstLine; line; line = line->next)
        lines.push_back(line);
    std::vector<int32_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i + 1);
    // Shuffling draws from the session's generator, so how often this runs affects which steps
    // follow. A failing seed repeats only with the same intervals for comparing and looking up.
    std::shuffle(order.begin(), order.end(), session.random);
    for (int32_t number : order)
        if (textBufferFindLine(&session.buffer, number) != lines[static_cast<size_t>(number - 1)])
            return ::testing::AssertionFailure() << "line " << number << " not found";
    return ::testing::AssertionSuccess();
}

// Runs `steps` random steps, comparing with the model after every `compareEach`-th (each
// within the trace of the last steps) and looking every line up each `findEach` steps (0:
// never); the first difference fails with the last steps taken.
void runSession(Session& session, unsigned seed, int steps, int compareEach, int findEach) {
    for (int step = 0; step < steps; ++step) {
        session.trace.push_back(session.step());
        // Twelve steps are kept, so compareEach should not exceed 12; otherwise the step that
        // caused a difference could already have left the trace when the comparison finds it.
        if (session.trace.size() > 12) session.trace.pop_front();
        // This also skips the lookups below, so they happen only at steps divisible by both
        // intervals. With 8 and 200 that is every 200th step; with 8 and 100 it would again be
        // every 200th, not every 100th.
        if (step % compareEach != 0) continue;
        ::testing::AssertionResult same = matches(&session.buffer, session.model);
        // Each check runs only if the one before passed. The reads and lookups rely on links and
        // numbers that matches() has just confirmed, and the first difference keeps its own
        // message.
        if (same) same = session.reads();
        if (same && findEach > 0 && step % findEach == 0) same = everyLineFound(session);
        if (!same) {
            std::string trace;
            for (const std::string& s : session.trace) trace += "\n  " + s;
            // FAIL() returns from this function only, which is also why the function must return
            // void. The calling test has to ask HasFatalFailure() to stop before the next seed.
            FAIL() << "seed " << seed << ", step " << step << ": " << same.message()
                   << "\nlast steps:" << trace;
        }
    }
}

TEST(TextBufferProperty, RandomSessionsMatchThePlainModel) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        Session session(seed);
        // Compares after every step, which is affordable on these short texts, and leaves out the
        // lookup of every line.
        runSession(session, seed, 4000, 1, 0);
        if (HasFatalFailure()) return;
    }
}

// The same on texts of thousands of lines: edits land among many chunks of records, freed
// records are made again, and lines are found from the marks between the far places.
TEST(TextBufferProperty, SessionsOnLongTextsMatchThePlainModel) {
    for (unsigned seed = 101; seed <= 103; ++seed) {
        Session session(seed);
        session.startLong();
        // A comparison walks the whole text and also builds it as one string, so on thousands of
        // lines it is made only every 8th step, still well within the 12 steps of the trace.
        runSession(session, seed, 1200, 8, 200);
        if (HasFatalFailure()) return;
    }
}

// The range operations in the same random sessions: mostly the operations above, which build
// and move through the text, and one step in four a range extracted, deleted or inserted.
// Every line is looked up each `findEach` steps (0: never).
void runRangeSession(Session& session, unsigned seed, int steps, int findEach) {
    for (int step = 0; step < steps; ++step) {
        std::ostringstream did;
        // A reference, not a copy: range steps and ordinary steps draw from one sequence. A copy
        // would repeat the same numbers in the choices made here and in those of session.step().
        std::mt19937& random = session.random;
        ::testing::AssertionResult same = ::testing::AssertionSuccess();
        unsigned pick = random() % 12;
        // The ends are drawn independently, so they may come in either order and lie outside the
        // text. Each column is drawn after its line because its range depends on that line's
        // length. The draws happen at every step, even when an ordinary operation is then chosen.
        int32_t l1 = session.anyLineNumber(), c1 = session.anyColumn(l1);
        int32_t l2 = session.anyLineNumber(), c2 = session.anyColumn(l2);
        const std::string& separator = SEPARATORS[random() % std::size(SEPARATORS)];
        if (pick == 0) {
            did << "extract " << l1 << ", " << c1 << " to " << l2 << ", " << c2 << " with "
                << show(separator);
            std::string got = textBufferExtractRange(&session.buffer, l1, c1, l2, c2, separator);
            std::string want = session.model.extractRange(l1, c1, l2, c2, separator);
            // The result is compared here because extracting leaves nothing behind to examine
            // later. The matches() call below then confirms that the buffer itself did not change.
            if (got != want)
                same = ::testing::AssertionFailure()
                       << "extracted " << show(got) << ", model " << show(want);
        } else if (pick == 1) {
            did << "delete " << l1 << ", " << c1 << " to " << l2 << ", " << c2;
            textBufferDeleteRange(&session.buffer, l1, c1, l2, c2);
            session.model.deleteRange(l1, c1, l2, c2);
        } else if (pick == 2) {
            std::string text = randomBytes(random, 12);
            // No position is given: the text goes in at the cursor, wherever the earlier steps
            // have left it.
            did << "insert range " << show(text) << " split at " << show(separator);
            if (!textBufferInsertRange(&session.buffer, text, separator))
                same = ::testing::AssertionFailure() << "no memory";
            session.model.insertRange(text, separator);
        } else {
            did << session.step();
        }
        session.trace.push_back(did.str());
        if (session.trace.size() > 12) session.trace.pop_front();
        // Runs after every step, unlike in runSession(), so the last entry of the trace is the
        // step that made the difference.
        if (same) same = matches(&session.buffer, session.model);
        if (same && findEach > 0 && step % findEach == 0) same = everyLineFound(session);
        if (!same) {
            std::string trace;
            for (const std::string& s : session.trace) trace += "\n  " + s;
            FAIL() << "seed " << seed << ", step " << step << ": " << same.message()
                   << "\nlast steps:" << trace;
        }
    }
}

TEST(TextBufferProperty, RangesMatchThePlainModel) {
    for (unsigned seed = 101; seed <= 116; ++seed) {
        Session session(seed);
        runRangeSession(session, seed, 3000, 0);
        if (HasFatalFailure()) return;
    }
}

// The same on texts of thousands of lines, where a range may cover and free many marks.
TEST(TextBufferProperty, RangesOnLongTextsMatchThePlainModel) {
    for (unsigned seed = 201; seed <= 203; ++seed) {
        Session session(seed);
        session.startLong();
        runRangeSession(session, seed, 800, 100);
        if (HasFatalFailure()) return;
    }
}

// --- Worked examples ------------------------------------------------------------------------

class TextBufferTest : public ::testing::Test {
protected:
    TextBuffer buffer;
    void SetUp() override { textBufferInit(&buffer); }
    void TearDown() override { textBufferDestroy(&buffer); }
    void give(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) textBufferAppendLine(&buffer, line);
    }
    // Line number first, then column, both taken from the queries. Without lines the pair is (0,
    // 1).
    std::pair<int32_t, int32_t> cursor() const {
        return {textBufferCurrentLineNumber(&buffer), textBufferCursorColumn(&buffer)};
    }
};

TEST_F(TextBufferTest, ANewBufferHasNoLinesAndNoMoveChangesIt) {
    EXPECT_EQ(textBufferLineCount(&buffer), 0);
    EXPECT_EQ(cursor(), std::make_pair(0, 1));
    EXPECT_EQ(textBufferWidestLine(&buffer), 0);
    EXPECT_EQ(textBufferFindLine(&buffer, 1), nullptr);
    // Inserting text and breaking a line are absent on purpose: on a buffer without lines both
    // make lines, while everything listed here must change nothing.
    for (auto move :
         {textBufferCursorUp, textBufferCursorDown, textBufferCursorLeft, textBufferCursorRight,
          textBufferCursorHome, textBufferCursorEnd, textBufferBackspace, textBufferDeleteChar})
        move(&buffer);
    textBufferSetCursor(&buffer, 1, 1);
    EXPECT_TRUE(matches(&buffer, TextModel()));
}

TEST_F(TextBufferTest, MovesClampTheColumnAndWrapAtLineEnds) {
    give({"0123456789", "abc", "0123456789"});
    // Column 11 stands behind the tenth byte. Moving down to "abc" clamps it to 4, the place after
    // its third byte, and the next move down starts from that 4.
    textBufferSetCursor(&buffer, 1, 11);
    textBufferCursorDown(&buffer);
    EXPECT_EQ(cursor(), std::make_pair(2, 4));
    textBufferCursorDown(&buffer);
    EXPECT_EQ(cursor(), std::make_pair(3, 4)) << "the longer column is not remembered";

    // Left from column 1 goes to the end of the line above, and right from a line's end goes to
    // the start of the next. At the very start and the very end of the text there is nowhere to
    // go, so the cursor stays.
    textBufferSetCursor(&buffer, 3, 1);
    textBufferCursorLeft(&buffer);
    EXPECT_EQ(cursor(), std::make_pair(2, 4));
    textBufferSetCursor(&buffer, 1, 1);
    textBufferCursorLeft(&buffer);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));

    textBufferSetCursor(&buffer, 3, 11);
    textBufferCursorRight(&buffer);
    EXPECT_EQ(cursor(), std::make_pair(3, 11));
    textBufferSetCursor(&buffer, 2, 4);
    textBufferCursorRight(&buffer);
    EXPECT_EQ(cursor(), std::make_pair(3, 1));

    // On "abc" the valid columns are 1 to 4: 0 and -5 rise to 1, 99 falls to 4, and 3 is kept.
    for (auto [column, want] : {std::pair{0, 1}, {-5, 1}, {99, 4}, {3, 3}}) {
        textBufferSetCursor(&buffer, 2, column);
        EXPECT_EQ(cursor(), std::make_pair(2, want)) << "column " << column;
    }
    EXPECT_EQ(textBufferFindLine(&buffer, 0), nullptr);
    EXPECT_EQ(textBufferFindLine(&buffer, 4), nullptr);
    EXPECT_EQ(textBufferFindLine(&buffer, 2)->text, "abc");
}

TEST_F(TextBufferTest, CursorIgnoresLinesThatAreNotItsOwn) {
    give({"abc", "de"});
    textBufferSetCursor(&buffer, 2, 2);
    // A line number outside the text is ignored altogether, not clamped as a column is: the cursor
    // stays at (2, 2) and does not go to the last line. The range operations differ here, as they
    // do clamp their lines.
    textBufferSetCursor(&buffer, 7, 1);
    EXPECT_EQ(cursor(), std::make_pair(2, 2));
    TextBuffer other;
    textBufferInit(&other);
    textBufferAppendLine(&other, "xyz");
    // A record of another buffer must be refused; if it were accepted, currentLine would point
    // into a chain that is destroyed a few lines further down.
    textBufferSetCursorLine(&buffer, other.firstLine, 1);
    EXPECT_EQ(buffer.currentLine, buffer.lastLine);
    textBufferDestroy(&other);
}

// One row of the table: the starting lines, the cursor, the edit, and the expected lines, cursor
// and widest record. A line of 0 means the cursor is not set but left where building the text put
// it.
struct EditCase {
    const char* name;
    std::vector<std::string> start;  // {} for a buffer without lines
    int32_t line, column;
    std::function<void(TextBuffer*)> edit;
    std::vector<std::string> lines;
    int32_t wantLine, wantColumn, wantWidest;
};

TEST_F(TextBufferTest, EditsAtTheCursor) {
    // Returns a function with the signature of the plain edit functions, so both fit the same
    // field. The string is captured by value because the parameter is gone by the time the edit
    // runs.
    auto insert = [](std::string s) { return [s](TextBuffer* b) { textBufferInsertText(b, s); }; };
    // Some results are easy to get wrong. One insert call steps one column however many bytes it
    // has, so "ab" at column 1 ends at 2, not 3. Shortening keeps the widest record: "abc" becomes
    // "ac" with 3 still recorded. A break on no lines first makes a line and then splits it,
    // giving two empty ones. Strings containing NUL need an explicit length, or they would end at
    // it.
    const EditCase cases[] = {
        {"insert into no lines", {}, 0, 0, insert("x"), {"x"}, 1, 2, 1},
        {"two bytes step one column", {""}, 1, 1, insert("ab"), {"ab"}, 1, 2, 2},
        {"insert in the middle", {"ac"}, 1, 2, insert("b"), {"abc"}, 1, 3, 3},
        {"backspace in a line", {"abc"}, 1, 3, textBufferBackspace, {"ac"}, 1, 2, 3},
        {"delete in a line", {"abc"}, 1, 1, textBufferDeleteChar, {"bc"}, 1, 1, 3},
        {"backspace joins", {"abc", "de"}, 2, 1, textBufferBackspace, {"abcde"}, 1, 4, 5},
        {"delete joins", {"abc", "de"}, 1, 4, textBufferDeleteChar, {"abcde"}, 1, 4, 5},
        {"backspace joins the middle",
         {"a", "b", "c"},
         2,
         1,
         textBufferBackspace,
         {"ab", "c"},
         1,
         2,
         2},
        {"delete joins the middle",
         {"a", "b", "c"},
         2,
         2,
         textBufferDeleteChar,
         {"a", "bc"},
         2,
         2,
         2},
        {"break in the middle", {"abc"}, 1, 2, textBufferLineBreak, {"a", "bc"}, 2, 1, 3},
        {"break at the start", {"abc"}, 1, 1, textBufferLineBreak, {"", "abc"}, 2, 1, 3},
        {"break at the end", {"abc"}, 1, 4, textBufferLineBreak, {"abc", ""}, 2, 1, 3},
        {"break on no lines", {}, 0, 0, textBufferLineBreak, {"", ""}, 2, 1, 0},
        {"backspace at the very start",
         {"ab", "c"},
         1,
         1,
         textBufferBackspace,
         {"ab", "c"},
         1,
         1,
         2},
        {"delete at the very end", {"ab", "c"}, 2, 2, textBufferDeleteChar, {"ab", "c"}, 2, 2, 2},
        {"bytes are bytes",
         {std::string("\0\r", 2)},
         1,
         2,
         insert("\xff"),
         {std::string("\0\xff\r", 3)},
         1,
         3,
         3},
    };
    for (const EditCase& c : cases) {
        // Clearing also resets the column and the widest record. Without it the widths of earlier
        // rows would show in later ones, because the record does not shrink by itself.
        textBufferClear(&buffer);
        give(c.start);
        if (c.line) textBufferSetCursor(&buffer, c.line, c.column);
        c.edit(&buffer);
        EXPECT_EQ(linesOf(&buffer), c.lines) << c.name;
        EXPECT_EQ(cursor(), std::make_pair(c.wantLine, c.wantColumn)) << c.name;
        EXPECT_EQ(textBufferWidestLine(&buffer), c.wantWidest) << c.name;
    }
    textBufferClear(&buffer);
    textBufferBackspace(&buffer);
    textBufferDeleteChar(&buffer);
    EXPECT_TRUE(matches(&buffer, TextModel())) << "backspace and delete make no first line";
}

TEST_F(TextBufferTest, ABreakInTheMiddleRenumbersEveryLine) {
    give({"1", "2", "3", "4", "5"});
    textBufferSetCursor(&buffer, 3, 1);
    textBufferLineBreak(&buffer);
    int32_t expected = 0;
    for (const TextLine* line = buffer.firstLine; line; line = line->next)
        EXPECT_EQ(line->number, ++expected);
    EXPECT_EQ(expected, 6);
    EXPECT_EQ(textBufferLineCount(&buffer), 6);
}

TEST_F(TextBufferTest, AColumnLeftBeyondAShortenedLineActsAtItsEnd) {
    give({"abcdef"});
    // The end of "abcdef" is column 7. Once the line is "ab" its end is column 3, yet the stored
    // column stays 7. The insert first falls back to 3, adds the x there and steps to 4.
    textBufferCursorEnd(&buffer);
    textBufferSetLine(&buffer, 1, "ab");
    EXPECT_EQ(textBufferCursorColumn(&buffer), 7) << "replacing a line leaves the column alone";
    EXPECT_EQ(textBufferWidestLine(&buffer), 6) << "the widest record does not shrink";
    textBufferInsertText(&buffer, "x");
    EXPECT_EQ(linesOf(&buffer), std::vector<std::string>{"abx"});
    EXPECT_EQ(textBufferCursorColumn(&buffer), 4);
}

TEST_F(TextBufferTest, WholeTextAndLineReads) {
    // No lines and one empty line give the same text, so the text alone can't tell them apart; the
    // line count can.
    EXPECT_EQ(textBufferGetText(&buffer, "\r\n"), "");
    give({""});
    EXPECT_EQ(textBufferGetText(&buffer, "\r\n"), "");
    textBufferClear(&buffer);
    give({"a", "", "b"});
    // Separators stand between lines and none follows the last, so three lines give two
    // separators, which meet around the empty middle line.
    EXPECT_EQ(textBufferGetText(&buffer, "\r\n"), "a\r\n\r\nb");
    EXPECT_EQ(textBufferGetLine(&buffer, 0), "");
    EXPECT_EQ(textBufferGetLine(&buffer, 4), "");
    EXPECT_EQ(textBufferGetLine(&buffer, 3), "b");
    // Setting a line that does not exist neither adds one nor counts towards the widest record,
    // which stays 1 although the text given has three bytes.
    textBufferSetLine(&buffer, 5, "zzz");
    EXPECT_EQ(linesOf(&buffer), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(textBufferWidestLine(&buffer), 1);
}

TEST_F(TextBufferTest, AJoinedLinesRecordIsMadeAgainByTheNextSplit) {
    give({"ab", "cd", "ef"});
    std::set<const TextLine*> records;
    for (int i = 0; i < 200; ++i) {
        textBufferSetCursor(&buffer, 2, 2);
        textBufferLineBreak(&buffer);
        // After the break the cursor is on the new lower line, so this is the record just made.
        // The backspace then joins "d" back onto "c" and frees it. The set holds addresses only
        // for comparison, and one address after 200 rounds means the freed record was taken again
        // each time.
        records.insert(buffer.currentLine);
        textBufferBackspace(&buffer);
    }
    EXPECT_EQ(records.size(), 1u) << "every split took a new record";
    EXPECT_EQ(linesOf(&buffer), (std::vector<std::string>{"ab", "cd", "ef"}));
}

TEST_F(TextBufferTest, LinesInsertedButNotRenumberedAreFoundByTheirNumbersAsTheyStand) {
    give({"a", "b", "c"});
    TextLine* added = textBufferInsertLineAfter(&buffer, textBufferFindLine(&buffer, 1));
    ASSERT_NE(added, nullptr);
    // Inserting leaves the numbering alone, so the new line has 0 until the renumbering. Meanwhile
    // 2 still finds "b", although it is now third in the chain; afterwards 2 is the new line and
    // "c" has moved from 3 to 4.
    EXPECT_EQ(added->number, 0);
    EXPECT_EQ(textBufferFindLine(&buffer, 2)->text, "b");
    EXPECT_EQ(textBufferFindLine(&buffer, 3)->text, "c");
    textBufferRenumber(&buffer);
    EXPECT_EQ(textBufferFindLine(&buffer, 2), added);
    EXPECT_EQ(textBufferFindLine(&buffer, 4)->text, "c");
}

TEST_F(TextBufferTest, NoLineIsInsertedAfterALineOfAnotherBuffer) {
    give({"a", "b"});
    TextBuffer other;
    textBufferInit(&other);
    textBufferAppendLine(&other, "x");
    textBufferAppendLine(&other, "y");
    // Both refusals must also leave both chains as they were, which the texts compared below
    // confirm.
    EXPECT_EQ(textBufferInsertLineAfter(&buffer, other.firstLine), nullptr);
    EXPECT_EQ(textBufferInsertLineAfter(&buffer, nullptr), nullptr);
    EXPECT_EQ(linesOf(&buffer), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(linesOf(&other), (std::vector<std::string>{"x", "y"}));
    textBufferDestroy(&other);
}

// A line made by textLineCreate and linked in by hand counts as the buffer's and is freed
// with it (the ASan build finds a leak otherwise).
TEST_F(TextBufferTest, ALineLinkedInByHandIsTheBuffersAndFreedWithIt) {
    give({"a"});
    TextLine* line = textLineCreate();
    ASSERT_NE(line, nullptr);
    line->text = "hand";
    // Linking by hand takes both directions and lastLine, and then a renumbering, because the
    // queries and lookups go by the numbers stored in the records.
    line->previous = buffer.lastLine;
    buffer.lastLine->next = line;
    buffer.lastLine = line;
    textBufferRenumber(&buffer);
    // Column 9 is clamped to 5, the end of "hand". Four of the backspaces below therefore empty
    // the line, and the fifth finds column 1 and joins it to the line above.
    textBufferSetCursorLine(&buffer, line, 9);
    EXPECT_EQ(cursor(), std::make_pair(2, 5));
    EXPECT_EQ(textBufferFindLine(&buffer, 2), line);
    textBufferBackspace(&buffer);
    textBufferBackspace(&buffer);
    textBufferBackspace(&buffer);
    textBufferBackspace(&buffer);
    textBufferBackspace(&buffer);  // joins it onto line 1 and frees it
    EXPECT_EQ(linesOf(&buffer), std::vector<std::string>{"a"});
    textBufferAppendLine(&buffer, "");
    // The join freed the earlier record, so the pointer must be given a new one before it is used
    // again. This second line stays linked at the end of the test, so it is textBufferDestroy() in
    // TearDown that has to free it, not a join.
    line = textLineCreate();
    ASSERT_NE(line, nullptr);
    line->previous = buffer.lastLine;
    buffer.lastLine->next = line;
    buffer.lastLine = line;
    textBufferRenumber(&buffer);
}

TEST_F(TextBufferTest, AppendMovesTheCursorOnlyForTheFirstLine) {
    give({"one", "two", "three"});
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(textBufferLineCount(&buffer), 3);
    textBufferSetCursor(&buffer, 2, 3);
    textBufferAppendLine(&buffer, "four");
    EXPECT_EQ(cursor(), std::make_pair(2, 3));
    EXPECT_EQ(textBufferFindLine(&buffer, 4)->number, 4);

    textBufferClear(&buffer);
    EXPECT_TRUE(matches(&buffer, TextModel()));
    // After a clear the next append counts as the first again: it sets the cursor to (1, 1),
    // becomes both first and last line and takes number 1.
    textBufferAppendLine(&buffer, "x");
    ASSERT_EQ(textBufferLineCount(&buffer), 1);
    EXPECT_EQ(buffer.firstLine, buffer.lastLine);
    EXPECT_EQ(buffer.firstLine->number, 1);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

}  // namespace

namespace {

// Ranges by example, on the lines "abc", "de", "fghi" with the separator "|".
TEST_F(TextBufferTest, RangesByExample) {
    struct Case {
        const char* name;
        int32_t l1, c1, l2, c2;
        std::string extracted;
        std::vector<std::string> afterDelete;
        int32_t line, column;  // the cursor after the delete
    };
    // From (1, 4) to (2, 1) only the line end is covered, so the delete joins the two lines.
    // Deleting the whole text leaves one empty line, not a buffer without lines. A line outside
    // the text is clamped while its column is kept: -4 with column 3 becomes (1, 3) and 9 with
    // column 2 becomes (3, 2), which gives "c|de|f".
    const Case cases[] = {
        {"inside a line", 1, 2, 1, 3, "b", {"ac", "de", "fghi"}, 1, 2},
        {"the ends in either order", 1, 3, 1, 2, "b", {"ac", "de", "fghi"}, 1, 2},
        {"an empty range", 2, 2, 2, 2, "", {"abc", "de", "fghi"}, 2, 2},
        {"a line end", 1, 4, 2, 1, "|", {"abcde", "fghi"}, 1, 4},
        {"across three lines", 1, 2, 3, 3, "bc|de|fg", {"ahi"}, 1, 2},
        {"the whole text", 1, 1, 3, 5, "abc|de|fghi", {""}, 1, 1},
        {"columns clamped to their lines", 2, 0, 2, 99, "de", {"abc", "", "fghi"}, 2, 1},
        {"lines clamped to the text", -4, 3, 9, 2, "c|de|f", {"abghi"}, 1, 3},
    };
    for (const Case& c : cases) {
        textBufferClear(&buffer);
        give({"abc", "de", "fghi"});
        // Extracting comes first because it leaves the text unchanged, so the delete still finds
        // the three original lines.
        EXPECT_EQ(textBufferExtractRange(&buffer, c.l1, c.c1, c.l2, c.c2, "|"), c.extracted)
            << c.name;
        textBufferDeleteRange(&buffer, c.l1, c.c1, c.l2, c.c2);
        EXPECT_EQ(linesOf(&buffer), c.afterDelete) << c.name;
        EXPECT_EQ(cursor(), std::make_pair(c.line, c.column)) << c.name;
    }

    // inserting puts the cursor after the text, before what followed it
    textBufferClear(&buffer);
    give({"abc", "de"});
    textBufferSetCursor(&buffer, 1, 2);
    // The cursor is between "a" and "bc". The first piece joins what stands before it, giving
    // "aX"; "YY" becomes a line of its own; the last piece goes in front of the rest, giving
    // "Zbc", with the cursor behind the Z at (3, 2).
    ASSERT_TRUE(textBufferInsertRange(&buffer, "X\r\nYY\r\nZ", "\r\n"));
    EXPECT_EQ(linesOf(&buffer), (std::vector<std::string>{"aX", "YY", "Zbc", "de"}));
    EXPECT_EQ(cursor(), std::make_pair(3, 2));
    // Without a separator in it the text stays in one line, and the cursor passes both bytes, from
    // column 2 to 4. textBufferInsertText() would have stepped only one.
    ASSERT_TRUE(textBufferInsertRange(&buffer, "\t~", "\r\n"));
    EXPECT_EQ(linesOf(&buffer)[2], "Z\t~bc") << "one piece, tabs kept";
    EXPECT_EQ(cursor(), std::make_pair(3, 4));
    textBufferClear(&buffer);
    ASSERT_TRUE(textBufferInsertRange(&buffer, "a|", "|"));
    EXPECT_EQ(linesOf(&buffer), (std::vector<std::string>{"a", ""})) << "no lines: made first";
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    textBufferClear(&buffer);
    // With no lines there is nothing to clamp the range to: the extract gives an empty string, and
    // the delete must leave the buffer without lines, unlike the insert above.
    EXPECT_EQ(textBufferExtractRange(&buffer, 1, 1, 1, 1, "|"), "");
    textBufferDeleteRange(&buffer, 1, 1, 1, 1);
    EXPECT_TRUE(matches(&buffer, TextModel())) << "a delete makes no first line";
}

}  // namespace
