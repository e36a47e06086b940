// Strings at the Win32 boundary, for the Windows build's window driver and file layer: Bevel
// speaks UTF-8 to the system, the system's wide calls speak UTF-16, and its errors come with
// words of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bevel {

// The UTF-16 of UTF-8 text; false (and *wide empty) when the text is not UTF-8.
bool win32Wide(const std::string& utf8, std::wstring* wide);
// The UTF-8 of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string win32Utf8(const wchar_t* wide, size_t units);
// What the system says an error code (GetLastError) means, in one line of UTF-8.
std::string win32ErrorText(uint32_t code);

}  // namespace bevel
