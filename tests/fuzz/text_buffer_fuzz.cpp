// The text buffer under a fuzzer: a text set or loaded from arbitrary bytes and separators,
// then editing, cursor, whole-line and range operations decoded from the input, each checked
// against the plain model of tests/kit/text_model.h and the buffer's own invariants; saves are
// read back byte for byte and loaded again. Any difference aborts with what differed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <bevel/text/text_buffer.h>

#include "../kit/text_model.h"
#include "fuzz_input.h"

using namespace bevel;

namespace {

// Aborting is how a difference is reported: the abort signal ends the process, so a run that
// returns normally had no failed check. The detail is mostly a line number or a column; 0 is also
// printed when the caller gave none.
[[noreturn]] void broken(const char* what, long detail = 0) {
    std::fprintf(stderr, "text buffer fuzz: %s (%ld)\n", what, detail);
    std::abort();
}

// A plain function, not a macro, so its condition is evaluated in all builds. Several callers
// depend on this, because the load, save or insert they test runs inside the condition itself.
void require(bool holds, const char* what, long detail = 0) {
    if (!holds) broken(what, detail);
}

// The tab rule in one pass (pad to the next even length at each tab), which the unit tests
// hold against the rule tab by tab; the model's own expansion is quadratic in the tabs.
std::string expandTabs(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The padding depends on the length written so far: at length 1 a tab gives one space, at
        // length 2 it gives two, so "a\tb" becomes "a b" and "ab\tc" becomes "ab  c". The length
        // is that of the whole text, separators included, and does not start again at each line.
        if (c == '\t') out.append(2 - out.size() % 2, ' ');
        else out += c;
    }
    return out;
}

void modelSetText(TextModel* model, const std::string& text, const std::string& separator) {
    model->clear();
    // Tabs are expanded before the text is split, so a separator that contains a tab finds nothing
    // to split at: "a\tb" split by a tab is the single line "a b". Swapping the two steps would
    // give other lines.
    model->lines = splitByRule(expandTabs(text), separator);
    // The lines were assigned directly, past the model's own editing methods, so grow is called
    // for each of them afterwards.
    for (size_t i = 0; i < model->lines.size(); ++i) model->grow(i);
}

// The buffer's stated invariants, and every field against the model.
void check(const TextBuffer* buffer, const TextModel& model) {
    // An empty buffer has one allowed form: all three references null, column 1 and widest 0. It
    // is settled here because the walk below ends by demanding a cursor line, which an empty
    // buffer has not.
    if (!buffer->firstLine) {
        require(!buffer->lastLine && !buffer->currentLine, "a buffer without lines has references");
        require(buffer->column == 1 && buffer->widestLine == 0,
                "an empty buffer's column or widest");
        require(model.empty(), "the buffer lost its lines", static_cast<long>(model.lines.size()));
        return;
    }
    require(!model.empty(), "the buffer has lines the model has not");
    const TextLine* previous = nullptr;
    int32_t number = 0;
    bool cursorFound = false;
    for (const TextLine* line = buffer->firstLine; line; line = line->next) {
        // Each back link is compared with the node the walk has just left, so the first line must
        // have a null one.
        require(line->previous == previous, "a broken previous link", number);
        ++number;
        require(line->number == number, "lines out of number", number);
        // This must come before the model's line is read, since it keeps the index number - 1 in
        // range. It also ends the walk if the next links form a ring, because the count then
        // passes the model's.
        require(static_cast<size_t>(number) <= model.lines.size(), "more lines than the model",
                number);
        require(line->text == model.lines[static_cast<size_t>(number - 1)], "a line differs",
                number);
        require(static_cast<int64_t>(line->text.size()) <= buffer->widestLine,
                "a line wider than widestLine", number);
        // The cursor is compared by node, not by number, so a currentLine pointing to a node
        // outside this list is caught by cursorFound after the walk. The model counts its lines
        // from 0 and the buffer from 1, hence the number - 1.
        if (line == buffer->currentLine) {
            cursorFound = true;
            require(static_cast<size_t>(number - 1) == model.line, "the cursor's line", number);
        }
        previous = line;
    }
    // After the walk, previous holds the last node reached. The line counts are compared next,
    // because the test inside the loop only notices too many lines, not too few.
    require(buffer->lastLine == previous, "lastLine is not the last line");
    require(static_cast<size_t>(number) == model.lines.size(), "fewer lines than the model",
            number);
    require(cursorFound, "the cursor is on no line of the buffer");
    require(buffer->column >= 1, "a column below 1", buffer->column);
    require(buffer->column == model.column, "the cursor's column", buffer->column);
    // Inside the loop widestLine only had to be no smaller than each line; here it must equal the
    // model's value exactly.
    require(buffer->widestLine == model.widest, "widestLine", buffer->widestLine);
    require(textBufferLineCount(buffer) == number, "textBufferLineCount", number);
    require(textBufferCurrentLineNumber(buffer) == static_cast<int32_t>(model.line) + 1,
            "textBufferCurrentLineNumber");
}

// A directory of this process for the files it saves and loads, removed at its exit (kept
// in a block of its own, which outlives the static destructors the exit runs first).
const std::string* scratchDirectory = nullptr;

void removeScratch() {
    // The file has to go first, as rmdir removes only an empty directory. If no file was written
    // the unlink fails, and that result is ignored.
    unlink((*scratchDirectory + "/text").c_str());
    rmdir(scratchDirectory->c_str());
}

std::string fileName() {
    if (!scratchDirectory) {
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // modifiable string. Later calls skip this block, so one directory and one file name serve
        // the whole process, and the exit handler is registered once.
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                              std::string("/bevel-fuzz-XXXXXX");
        if (!mkdtemp(pattern.data())) broken("no scratch directory");
        scratchDirectory = new std::string(pattern);
        std::atexit(removeScratch);
    }
    return *scratchDirectory + "/text";
}

std::string readFile(const std::string& name) {
    std::string bytes;
    int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char chunk[65536];
    // Reads until end of file or an error, both of which end the loop with what was gathered so
    // far.
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<size_t>(n));
    close(fd);
    return bytes;
}

void writeFile(const std::string& name, const std::string& bytes) {
    // O_TRUNC matters because the same file is used again and again: without it a short text would
    // keep the tail of a longer one written before.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) broken("cannot write the scratch file");
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        broken("short write");
    close(fd);
}

std::string separatorFrom(FuzzInput& in) {
    static const char* const common[] = {"\r\n", "\n", "", " ", "aa", "\t", "\r\n\r\n", "\0"};
    int32_t pick = in.below(10);
    // Entry 7 is built by hand because a string made from a char pointer stops at the first zero
    // byte, so the table's "\0" would come out empty instead of as one zero byte. Picks 8 and 9
    // take the separator from the input.
    if (pick < 8) return pick == 7 ? std::string(1, '\0') : std::string(common[pick]);
    return in.bytes(4);
}

// A text long enough to cross the splitter's pieces (256 KiB) near a seam the input picks,
// from a head and a pattern repeated.
std::string longText(FuzzInput& in) {
    std::string head = in.bytes(64);
    std::string pattern = in.bytes(16);
    // An empty pattern would leave the loop below adding nothing for ever, so a fixed one stands
    // in.
    if (pattern.empty()) pattern = "\t\r\n";
    // The shift gives 262144, and the input moves the length by up to 64 bytes either way. The
    // loop may overshoot by part of a pattern, which the resize cuts off.
    size_t length = (size_t(1) << 18) + static_cast<size_t>(in.between(-64, 64));
    std::string text = head;
    while (text.size() < length) text += pattern;
    text.resize(length);
    return text;
}

// A line number that is mostly one of the buffer's, sometimes just outside, sometimes absurd.
int32_t lineNumber(FuzzInput& in, const TextModel& model) {
    int32_t count = static_cast<int32_t>(model.lines.size());
    switch (in.below(4)) {
        case 0:
            return in.value();
        default:
            // With 5 lines this draws from 0 to 6, where 0 and 6 name no line. With no lines it
            // draws 0 or 1, and neither exists.
            return in.between(0, count + 1);
    }
}

// OPERATIONS stays last: it is the count of the others and the bound for drawing one. The values
// decide how an input's bytes are decoded, so adding or reordering entries can change what the
// saved corpus inputs do.
enum Operation {
    INSERT,
    BACKSPACE,
    DELETE,
    LINE_BREAK,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    HOME,
    END,
    SET_CURSOR,
    SET_CURSOR_LINE,
    SET_LINE,
    SET_LINE_TEXT,
    APPEND_LINE,
    CLEAR,
    SET_TEXT,
    SET_LONG_TEXT,
    INSERT_LINE_AFTER,
    ADD_EMPTY_LINE,
    SAVE_AND_LOAD,
    LOAD,
    QUERIES,
    EXTRACT_RANGE,
    DELETE_RANGE,
    INSERT_RANGE,
    MANY_LINES,
    OPERATIONS
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    TextBuffer buffer;
    textBufferInit(&buffer);
    TextModel model;
    TextBuffer other;  // its line is no line of buffer's
    textBufferInit(&other);
    textBufferAppendLine(&other, "other");
    bool longDone = false;

    // Each step draws its arguments, applies one operation to the buffer and the same one to the
    // model, then compares the two. An operation must give both sides the same values, drawn once
    // into locals.
    for (int steps = 0; !in.done() && steps < 400; ++steps) {
        switch (in.below(OPERATIONS)) {
            case INSERT: {
                std::string text = in.below(4) == 0 ? std::string() : in.bytes(8);
                textBufferInsertText(&buffer, text);
                model.insert(text);
                break;
            }
            case BACKSPACE:
                textBufferBackspace(&buffer);
                model.backspace();
                break;
            case DELETE:
                textBufferDeleteChar(&buffer);
                model.deleteChar();
                break;
            case LINE_BREAK:
                textBufferLineBreak(&buffer);
                model.lineBreak();
                break;
            case UP:
                textBufferCursorUp(&buffer);
                model.up();
                break;
            case DOWN:
                textBufferCursorDown(&buffer);
                model.down();
                break;
            case LEFT:
                textBufferCursorLeft(&buffer);
                model.left();
                break;
            case RIGHT:
                textBufferCursorRight(&buffer);
                model.right();
                break;
            case HOME:
                textBufferCursorHome(&buffer);
                model.home();
                break;
            case END:
                textBufferCursorEnd(&buffer);
                model.end();
                break;
            case SET_CURSOR: {
                int32_t line = lineNumber(in, model);
                int32_t column = in.value();
                textBufferSetCursor(&buffer, line, column);
                model.setCursor(line, column);
                break;
            }
            case SET_CURSOR_LINE: {
                int32_t line = lineNumber(in, model);
                int32_t column = in.value();
                if (in.below(5) == 0) {
                    // The model is deliberately left alone, so the check after the switch shows
                    // that a line of another buffer moved nothing.
                    textBufferSetCursorLine(&buffer, other.firstLine, column);  // ignored
                } else {
                    // The line may not exist, and then the buffer gets whatever textBufferFindLine
                    // returned while the model gets the bare number. Both must treat that case
                    // alike.
                    textBufferSetCursorLine(&buffer, textBufferFindLine(&buffer, line), column);
                    model.setCursor(line, column);
                }
                break;
            }
            case SET_LINE: {
                int32_t line = lineNumber(in, model);
                std::string text = in.bytes(40);
                textBufferSetLine(&buffer, line, text);
                model.setLine(line, text);
                break;
            }
            case SET_LINE_TEXT: {
                int32_t line = lineNumber(in, model);
                std::string text = in.bytes(40);
                textBufferSetLineText(&buffer, textBufferFindLine(&buffer, line), text);
                // Setting by reference and setting by number are held to the same model method, so
                // the two entry points must behave the same.
                model.setLine(line, text);
                break;
            }
            case APPEND_LINE: {
                std::string text = in.bytes(40);
                textBufferAppendLine(&buffer, text);
                model.appendLine(text);
                break;
            }
            case CLEAR:
                textBufferClear(&buffer);
                model.clear();
                break;
            case SET_TEXT: {
                std::string separator = separatorFrom(in);
                std::string text = in.bytes(600);
                textBufferSetText(&buffer, text, separator);
                modelSetText(&model, text, separator);
                break;
            }
            case MANY_LINES: {
                // past a few of the buffer's marks (every MARK_SPACING lines), so that the
                // edits after it find, split and join lines among them
                std::string line = in.bytes(6);
                int32_t count = in.between(MARK_SPACING - 8, 5 * MARK_SPACING + 8);
                std::string text;
                // The separator goes between lines, not after the last: a count of 3 and "ab" give
                // "ab\nab\nab". The drawn bytes may hold line feeds themselves, so the buffer can
                // end up with more lines than count.
                for (int32_t i = 0; i < count; ++i) text += (i ? "\n" : "") + line;
                textBufferSetText(&buffer, text, "\n");
                modelSetText(&model, text, "\n");
                break;
            }
            case SET_LONG_TEXT: {
                // a long text costs a thousand short steps: seldom, and the script's last
                if (in.below(64) != 0) break;
                longDone = true;
                std::string separator = separatorFrom(in);
                std::string text = longText(in);
                if (in.below(2) == 0) {
                    textBufferSetText(&buffer, text, separator);
                } else {
                    writeFile(fileName(), text);
                    // The reason starts out filled so that the test below can tell a success that
                    // clears it from one that leaves it untouched.
                    std::string reason = "stale";
                    require(textBufferLoadFile(&buffer, fileName(), separator, &reason),
                            "a long load failed");
                    require(reason.empty(), "a success left a reason");
                }
                modelSetText(&model, text, separator);
                break;
            }
            case INSERT_LINE_AFTER: {
                int32_t line = lineNumber(in, model);
                TextLine* added =
                    textBufferInsertLineAfter(&buffer, textBufferFindLine(&buffer, line));
                // The check after the switch demands consecutive numbers from 1, so the
                // renumbering has to be done before this step ends.
                textBufferRenumber(&buffer);
                require((added != nullptr) ==
                            (line >= 1 && line <= static_cast<int32_t>(model.lines.size())),
                        "a line inserted after no line, or none after a line", line);
                if (added) model.insertLineAfter(line);
                break;
            }
            case ADD_EMPTY_LINE: {
                bool had = !model.empty();
                textBufferAddEmptyLine(&buffer);
                if (had) {
                    model.addEmptyLine();
                } else {  // the first line of a buffer: the cursor is put on it by hand
                    model.lines.push_back("");
                    textBufferSetCursorLine(&buffer, buffer.firstLine, 1);
                    model.line = 0;
                    model.column = 1;
                }
                break;
            }
            case SAVE_AND_LOAD: {
                std::string separator = separatorFrom(in);
                // The known contents show whether the save wrote at all: for a buffer without
                // lines the save must report success and leave these bytes in place.
                writeFile(fileName(), "before");
                std::string reason = "stale";
                require(textBufferSaveFile(&buffer, fileName(), separator, &reason),
                        "a save failed");
                require(reason.empty(), "a save's success left a reason");
                std::string saved = readFile(fileName());
                if (model.empty()) {
                    require(saved == "before", "a buffer without lines touched the file");
                    break;
                }
                require(saved == model.getText(separator), "the saved bytes are not the text");
                require(textBufferGetText(&buffer, separator) == saved,
                        "GetText differs from the save");
                // the saved file loads as its bytes set as a text
                TextBuffer loaded;
                textBufferInit(&loaded);
                TextModel expected;
                // The expectation is built from the saved bytes, not copied from the model,
                // because a save need not load back as the same lines. Lines "a" and "b" saved
                // with a tab between them load as the one line "a b".
                modelSetText(&expected, saved, separator);
                require(textBufferLoadFile(&loaded, fileName(), separator, &reason),
                        "a load failed");
                check(&loaded, expected);
                textBufferDestroy(&loaded);
                if (in.below(2) == 0) {
                    require(textBufferLoadFile(&buffer, fileName(), separator), "a reload failed");
                    // The whole model is replaced, cursor included, so later steps go on from the
                    // freshly loaded state.
                    model = expected;
                }
                break;
            }
            case LOAD: {
                std::string separator = separatorFrom(in);
                std::string bytes = in.bytes(600);
                writeFile(fileName(), bytes);
                require(textBufferLoadFile(&buffer, fileName(), separator), "a load failed");
                modelSetText(&model, bytes, separator);
                break;
            }
            case QUERIES: {
                int32_t line = lineNumber(in, model);
                bool exists = line >= 1 && line <= static_cast<int32_t>(model.lines.size());
                // A missing line and an empty one both read as an empty text, so only the FindLine
                // test tells them apart. For a missing line, found is null and is passed on to the
                // next queries on purpose.
                std::string want = exists ? model.lines[static_cast<size_t>(line - 1)] : "";
                TextLine* found = textBufferFindLine(&buffer, line);
                require((found != nullptr) == exists, "FindLine", line);
                require(textBufferGetLine(&buffer, line) == want, "GetLine", line);
                require(textBufferGetLineText(&buffer, found) == want, "GetLineText", line);
                require(textBufferLineNumber(&buffer, found) == (exists ? line : 0), "LineNumber",
                        line);
                require(textBufferCursorColumn(&buffer) == (model.empty() ? 1 : model.column),
                        "CursorColumn");
                require(textBufferWidestLine(&buffer) == model.widest, "WidestLine");
                break;
            }
            case EXTRACT_RANGE: {
                // The two ends are drawn independently and are not sorted, so a range may run
                // backwards or lie outside the text. Separate locals also fix the order in which
                // the input is consumed, which function arguments would not.
                int32_t l1 = lineNumber(in, model), c1 = in.value();
                int32_t l2 = lineNumber(in, model), c2 = in.value();
                std::string separator = separatorFrom(in);
                require(textBufferExtractRange(&buffer, l1, c1, l2, c2, separator) ==
                            model.extractRange(l1, c1, l2, c2, separator),
                        "ExtractRange");
                break;
            }
            case DELETE_RANGE: {
                int32_t l1 = lineNumber(in, model), c1 = in.value();
                int32_t l2 = lineNumber(in, model), c2 = in.value();
                textBufferDeleteRange(&buffer, l1, c1, l2, c2);
                model.deleteRange(l1, c1, l2, c2);
                break;
            }
            case INSERT_RANGE: {
                std::string separator = separatorFrom(in);
                std::string text = in.bytes(200);
                require(textBufferInsertRange(&buffer, text, separator), "InsertRange failed");
                model.insertRange(text, separator);
                break;
            }
            default:
                break;
        }
        // Runs after each step, even one that broke off early or only asked questions, so a
        // difference shows up at the step that caused it.
        check(&buffer, model);
        if (longDone) break;
    }
    // A fuzzer calls this function many times in one process, so both buffers are released on each
    // normal return.
    textBufferDestroy(&buffer);
    textBufferDestroy(&other);
    return 0;
}
