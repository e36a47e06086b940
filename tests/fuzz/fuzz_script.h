// What the fuzz targets of the GUI share: what they say when an invariant broke, with the
// gadget it broke on; with BEVEL_FUZZ_TRACE set, each step of the script on standard error as
// it runs (the script of a failing input, to turn into a test); and the user's steps that
// need nothing of a target's gadgets: the buttons, the pointer leaving, the modifiers, the
// wheel and keys, each read from the input and traced the same way in every target.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <bevel/draw/headless.h>

#include "fuzz_input.h"

namespace bevel {

inline const char* fuzzTarget = "fuzz";  // the target's name, first in every message
inline const char* fuzzSubject = "";     // the gadget being checked

[[noreturn]] inline void broken(const char* what, long detail = 0) {
    std::fprintf(stderr, "%s: %s: %s (%ld)\n", fuzzTarget, fuzzSubject, what, detail);
    std::abort();
}

inline void require(bool holds, const char* what, long detail = 0) {
    if (!holds) broken(what, detail);
}

inline const bool tracing = std::getenv("BEVEL_FUZZ_TRACE") != nullptr;

[[gnu::format(printf, 1, 2)]] inline void trace(const char* format, ...) {
    if (!tracing) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

// The bytes with everything but printable ASCII as \xHH.
inline std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c >= 32 && c < 127 && c != '\\' ? "%c" : "\\x%02X", c);
        out += hex;
    }
    return out;
}

// --- The user's steps ------------------------------------------------------------------------

struct FuzzPointer {
    int32_t x = 0, y = 0, buttons = 0;  // where the script last put the pointer, and its buttons
};

// The pointer where the script put it, with its buttons.
inline void fuzzPointerAt(const FuzzPointer& pointer) {
    headlessSetMouse(pointer.x, pointer.y, pointer.buttons);
    trace("pointer (%d, %d) buttons %d", pointer.x, pointer.y, pointer.buttons);
}

inline void fuzzButtons(FuzzInput& in, FuzzPointer& pointer) {
    pointer.buttons = in.below(8);
    fuzzPointerAt(pointer);
}

inline void fuzzPointerOutside() {
    headlessMouseOutside();
    trace("pointer outside");
}

inline void fuzzKey(const std::string& key) {
    trace("key \"%s\"", printable(key).c_str());
    headlessPushKey(key);
}

inline void fuzzModifiers(FuzzInput& in) {
    const int32_t bits = in.below(8);
    trace("modifiers %d", bits);
    headlessSetModifiers(bits);
}

inline void fuzzWheel(FuzzInput& in) {
    const int32_t steps = in.between(-3, 3);
    trace("wheel %d", steps);
    headlessTurnWheel(steps);
}

}  // namespace bevel
