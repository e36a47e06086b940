// Text files under a fuzzer: any bytes, with any mix of line ends, written to a file and loaded
// both ways. The exact load (text_file.h), whole and in steps of a size the input picks, finds
// what the model of its rules finds (tests/kit/file_model.h), and its save gives the very
// bytes back; the plain load (text_buffer.h) at a separator the input picks gives the lines
// textBufferSetText makes, and its save writes them joined by it. A difference aborts, naming
// the check.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_file.h>
#include "fuzz_input.h"
#include "kit/file_model.h"

using namespace bevel;

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "file fuzz: %s\n", what);
    std::abort();
}

std::vector<std::string> linesOf(const TextBuffer* buffer) {
    std::vector<std::string> lines;
    for (const TextLine* line = buffer->firstLine; line; line = line->next)
        lines.push_back(line->text);
    return lines;
}

std::string readBack(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of this process's own, in memory where the system has one.
const std::string& folder() {
    static const std::string made = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/bevel-file-fuzz-XXXXXX"
                                                            : "/tmp/bevel-file-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int32_t step = input.between(1, 1 << 12);  // bytes a load step asks for
    const int32_t separatorKind = input.below(5);
    std::string bytes = input.bytes(size);
    // now and then the same bytes many times over, past the ends of the load's reads
    if (input.below(8) == 0) {
        const int32_t times = input.between(2, 300);
        std::string many;
        for (int32_t i = 0; i < times; ++i) many += bytes;
        bytes = std::move(many);
    }
    const std::string file = folder() + "/file.txt", again = folder() + "/again.txt";
    { std::ofstream(file, std::ios::binary) << bytes; }

    // exactly: the model's lines and format, and the same bytes saved
    const FileModel want = fileModel(bytes);
    for (bool stepwise : {false, true}) {
        TextBuffer buffer;
        textBufferInit(&buffer);
        TextFileFormat format;
        std::string reason;
        if (stepwise) {
            TextFileLoading* loading = textFileLoadStart(file, &reason);
            require(loading != nullptr, "a load in steps did not start");
            int64_t before = 0, done = 0, total = 0;
            while (textFileLoadStep(loading, step) > 0) {
                textFileLoadProgress(loading, &done, &total);
                require(done > before && done <= total, "a step did not read on");
                before = done;
            }
            require(textFileLoadFinish(loading, &buffer, &format, &reason), "a load failed");
        } else {
            require(textFileLoad(&buffer, file, &format, &reason), "a load failed");
        }
        require(linesOf(&buffer) == want.lines, "the lines differ from the model's");
        require(format.lineEnd == want.lineEnd, "another line end than the model's");
        require(format.finalLineEnd == want.finalLineEnd, "the final line end differs");
        require(format.encoding == want.encoding, "another encoding than the model's");
        require(format.lineEnds[LINE_END_LF] == want.lf &&
                    format.lineEnds[LINE_END_CRLF] == want.crlf &&
                    format.lineEnds[LINE_END_CR] == want.cr,
                "the line ends were miscounted");
        require(textFileSave(&buffer, again, format, &reason), "a save failed");
        require(readBack(again) == bytes, "the save did not give the bytes back");
        textBufferDestroy(&buffer);
    }

    // the plain way: tabs expanded, split at the separator, saved joined by it
    static const char* const separators[] = {"\r\n", "\n", "\r", "", "ab"};
    const std::string separator = separators[separatorKind];
    TextBuffer loaded, set;
    textBufferInit(&loaded);
    textBufferInit(&set);
    std::string reason;
    require(textBufferLoadFile(&loaded, file, separator, &reason), "a plain load failed");
    textBufferSetText(&set, bytes, separator);
    require(linesOf(&loaded) == linesOf(&set), "the plain load differs from setting the text");
    require(loaded.widestLine == set.widestLine, "the widest line differs");
    require(textBufferSaveFile(&loaded, again, separator, &reason), "a plain save failed");
    require(readBack(again) == textBufferGetText(&loaded, separator),
            "the plain save differs from the text joined");
    textBufferDestroy(&loaded);
    textBufferDestroy(&set);
    return 0;
}
