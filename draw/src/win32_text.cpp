// Strings at the Win32 boundary (see win32_text.h).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include "win32_text.h"

#include <windows.h>

#include <climits>

namespace bevel {

// Converts text between UTF-8 and Windows' UTF-16, and turns system error codes into readable
// text. Both conversions call the system twice, first without a buffer to learn the size, then to
// fill a string of that size. Lengths are passed explicitly, so no terminating zero is needed or
// counted, and empty input returns early because the system rejects a zero length. win32ErrorText
// passes the system's wide message through win32Utf8.
bool win32Wide(const std::string& utf8, std::wstring* wide) {
    wide->clear();
    if (utf8.empty()) return true;
    if (utf8.size() > INT_MAX) return false;
    const int length = static_cast<int>(utf8.size());
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (units <= 0) return false;
    wide->resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide->data(), units);
    return true;
}

std::string win32Utf8(const wchar_t* wide, size_t units) {
    if (units == 0 || units > INT_MAX) return "";
    const int length = static_cast<int>(units);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return "";
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string win32ErrorText(uint32_t code) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = text ? win32Utf8(text, length) : "";
    // The system allocated this buffer, so it is released here, after the copy; without a message,
    // the code's number is returned instead.
    LocalFree(text);
    // one line, without the full stop and line end the system's messages end with
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out.empty() ? "system error " + std::to_string(code) : out;
}

}  // namespace bevel
