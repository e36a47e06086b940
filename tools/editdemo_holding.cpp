// Runs editdemo's own loop in a real window on a text no one would type: one line of the given
// number of characters (letters a to z over and over), the cursor at its start. Esc saves and
// ends it as in editdemo. tools/measure_idle_cpu runs it with a short and a long line.
//
//     editdemo_holding [characters]      (default 1000000)

#include <cstdio>
#include <cstdlib>
#include <string>

#include <bevel/text/text_buffer.h>

#include "editdemo.h"

using namespace bevel;

int main(int argc, char** argv) {
    char* end = nullptr;
    const long characters = argc > 1 ? std::strtol(argv[1], &end, 10) : 1000000;
    if (argc > 2 || (end && *end != '\0') || characters < 0 || characters > 1L << 30) {
        std::fprintf(stderr, "usage: editdemo_holding [characters]  (0 to 2^30)\n");
        return 2;
    }
    std::string line(static_cast<size_t>(characters), ' ');
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
    TextBuffer buffer;
    textBufferInit(&buffer);
    textBufferAppendLine(&buffer, line);
    if (textBufferLineCount(&buffer) != 1) {
        std::fprintf(stderr, "editdemo_holding: no memory for the line\n");
        return 1;
    }
    const int result = editDemoRunOn(&buffer);
    textBufferDestroy(&buffer);
    return result;
}
