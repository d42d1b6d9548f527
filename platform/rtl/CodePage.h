#pragma once
// Text encodings: String (UTF-8) to and from WideString (UTF-16) and code page 936 (GBK) bytes,
// and the small set of UTF-8 primitives that code working "on whole characters" is built from.
//
// Replacement rules, the same everywhere:
// - Between the two Unicode forms nothing is unmappable; malformed input (an invalid UTF-8 byte
//   sequence, an unpaired surrogate) becomes U+FFFD.
// - Into or out of code page 936, a character the other side cannot hold and every malformed
//   input sequence become '?'.
// No conversion ever throws on bad input; only a system without the GBK converter raises
// EConvertError.

#include <string_view>

#include "platform/rtl/System.h"

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// UTF-16 keeps a character beyond the Basic Multilingual Plane as a high surrogate unit followed
// by a low one; code that walks units must never separate the two.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The character a high and a low surrogate stand for.
constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

WideString Utf8ToWide(std::string_view text);
// Appends the UTF-16 form of text to out, converting straight into out's room (no text of its
// own in between); what it appends is exactly what Utf8ToWide gives.
void AppendUtf8ToWide(WideString& out, std::string_view text);
String WideToUtf8(std::u16string_view text);

// Code page 936 bytes held in a std::string (ASCII stays one byte, a Chinese character is two).
std::string Utf8ToAnsi936(std::string_view text);
String Ansi936ToUtf8(std::string_view bytes);

// Decodes the character that starts at byte offset pos and moves pos past it. A malformed
// sequence yields kReplacementChar and moves pos by one byte. pos must be < text.size().
char32_t Utf8Next(std::string_view text, size_t& pos);

// Appends the UTF-8 form of ch (a surrogate or a value above U+10FFFF appends U+FFFD).
void Utf8Append(String& out, char32_t ch);

// Writes the UTF-8 bytes of ch at out (a surrogate or a value past U+10FFFF as U+FFFD) and
// answers how many: four at most. Inline: text encoders call it for every character.
inline size_t EncodeUtf8(char32_t ch, char* out) {
  if (IsSurrogate(ch) || ch > 0x10FFFF) ch = kReplacementChar;
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

// True when every byte belongs to a well-formed character.
bool IsValidUtf8(std::string_view text);

// The text with every malformed byte replaced by U+FFFD, for bytes from outside that must
// become a String; valid text comes back unchanged.
String ValidUtf8(std::string_view text);

// Number of characters (code points; each malformed byte counts as one).
size_t Utf8Length(std::string_view text);

// Byte offset of the character with the 0-based index charIndex; text.size() when the text has
// no such character.
size_t Utf8Offset(std::string_view text, size_t charIndex);

// The bytes of the longest start of text that holds at most room bytes and ends on a character
// boundary, so that a cut never leaves half a character behind.
size_t Utf8Fit(std::string_view text, size_t room);

// Copies as much of text as fits into a caller's buffer of size bytes, never cutting a character,
// and terminates it with a NUL; answers the bytes copied without the NUL. A null buffer or a size
// of 0 receives nothing and the answer is 0 (callers that report the length needed answer it
// themselves, as their message defines).
size_t CopyUtf8ToBuffer(std::string_view text, char* buffer, size_t size);
