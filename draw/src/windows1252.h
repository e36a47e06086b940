// Windows-1252, the encoding of every text in Bevel, against Unicode: the characters of its
// bytes, the byte of a character, and the UTF-8 decoding the conversions share.
//
//   Code page   windows1252Character, windows1252Byte
//   UTF-8       utf8Decode, utf8Append
#pragma once

#include <cstdint>
#include <string>

namespace bevel {

// The Unicode character of a byte; 0xFFFD for the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D). Control bytes stand for the control characters.
char32_t windows1252Character(unsigned char byte);
// The byte of a character, control characters included; -1 when Windows-1252 has none.
int32_t windows1252Byte(char32_t character);

// Decodes the UTF-8 character at s, which ends at the first zero byte or at end; sets
// *length to the bytes it takes. A malformed sequence (overlong, surrogate, beyond U+10FFFF,
// cut short, a stray continuation byte) yields -1 with *length 1.
int32_t utf8Decode(const unsigned char* s, const unsigned char* end, int32_t* length);
void utf8Append(std::string& out, char32_t character);  // the character's UTF-8 bytes

}  // namespace bevel
