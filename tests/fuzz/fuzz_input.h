// Reading a fuzzer's bytes as a script: small numbers, bytes, strings and 32-bit values that
// favour the ends of their range. Past the end every read gives 0 or "", so any input is a
// whole script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace bevel {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t below(int32_t n) { return n > 0 ? byte() % n : 0; }  // 0 .. n - 1
    int32_t between(int32_t low, int32_t high) {                 // low .. high, both in
        uint32_t span = static_cast<uint32_t>(high - low) + 1;
        uint32_t value = static_cast<uint32_t>(byte()) | static_cast<uint32_t>(byte()) << 8;
        return low + static_cast<int32_t>(span ? value % span : value);
    }
    int32_t int32() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
    // Mostly small numbers around 0, now and then the ends of 32 bits and their neighbours.
    int32_t value() {
        constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
        constexpr int32_t LEAST = std::numeric_limits<int32_t>::min();
        switch (below(8)) {
            case 0:
                return MOST - below(3);
            case 1:
                return LEAST + below(3);
            case 2:
                return int32();
            default:
                return between(-40, 400);
        }
    }
    // Up to `most` bytes, the length first.
    std::string bytes(size_t most) {
        size_t length = byte();
        if (length > 250) length = static_cast<size_t>(byte()) << 8 | byte();
        if (length > most) length = most;
        if (length > size_ - at_ && at_ <= size_) length = size_ - at_;
        std::string out(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace bevel
