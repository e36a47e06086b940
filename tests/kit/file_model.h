// What an exact load (text/text_file.h) finds in a file, worked out from the whole file at once,
// the way the header tells it: for the tests and the fuzz target that hold the load to it.
//
//   Model       FileModel, fileModel
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <bevel/draw/glyphs.h>
#include <bevel/text/text_file.h>

namespace bevel {

// What a load finds, worked out from the whole text at once, the way the header tells it.
struct FileModel {
    std::vector<std::string> lines;
    int32_t lineEnd, finalLineEnd, encoding;
    int64_t lf, crlf, cr;
};

inline FileModel fileModel(const std::string& bytes) {
    FileModel f{};
    const bool utf8 = textToUtf8(textFromUtf8(bytes)) == bytes;
    f.encoding = utf8 ? TEXT_ENCODING_UTF8 : TEXT_ENCODING_BYTES;
    const std::string text = utf8 ? textFromUtf8(bytes) : bytes;
    int64_t count[3] = {0, 0, 0}, sampled[3] = {0, 0, 0};
    int32_t first = -1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int32_t kind;
        if (bytes[i] == '\n') kind = LINE_END_LF;
        else if (bytes[i] != '\r') continue;
        else if (i + 1 < bytes.size() && bytes[i + 1] == '\n') kind = LINE_END_CRLF;
        else kind = LINE_END_CR;
        ++count[kind];
        if (i < static_cast<size_t>(TEXT_LINE_END_SAMPLE)) ++sampled[kind];
        if (first < 0) first = kind;
        if (kind == LINE_END_CRLF) ++i;
    }
    f.lf = count[LINE_END_LF];
    f.crlf = count[LINE_END_CRLF];
    f.cr = count[LINE_END_CR];
    f.lineEnd = first < 0 ? LINE_END_LF : first;
    for (int32_t kind = 0; kind < 3; ++kind)
        if (sampled[kind] > sampled[f.lineEnd]) f.lineEnd = kind;
    const std::string separator = textLineEndBytes(f.lineEnd);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            f.lines.push_back(text.substr(start));
            break;
        }
        f.lines.push_back(text.substr(start, end - start));
        start = end + separator.size();
        if (start == text.size()) f.finalLineEnd = 1;
    }
    return f;
}

}  // namespace bevel
