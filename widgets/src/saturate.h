// Pinning a wide result back to 32 bits. The kinds never reject an argument, so sums and
// products of coordinates, counts and values are taken in 64 bits and pinned, instead of
// wrapping, when they come back to a 32-bit slot or coordinate. Private to the library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace bevel {

// v, or the nearest end of int32_t's range when it lies beyond.
inline int32_t saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace bevel
