// The texts the benchmarks fill their views with: the same printable lines on every run.
#pragma once

#include <cstdint>
#include <string>

namespace bevel {

// Line i: 20 to 20 + spread printable bytes.
inline std::string benchLine(uint64_t i, uint64_t spread) {
    uint64_t h = i * 0x9E3779B97F4A7C15ull + 12345;
    std::string text(20 + static_cast<size_t>((h >> 33) % (spread + 1)), ' ');
    for (char& c : text) {
        h = h * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<char>('!' + (h >> 58) + (h >> 40) % 30);
    }
    return text;
}

// Lines 0 .. lines - 1 of benchLine joined by "\n".
inline std::string benchText(int64_t lines, uint64_t spread) {
    std::string text;
    for (int64_t i = 0; i < lines; ++i) {
        if (i) text += '\n';
        text += benchLine(static_cast<uint64_t>(i), spread);
    }
    return text;
}

}  // namespace bevel
