#include "platform/rtl/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Utf8Next yields U+FFFD for one malformed byte; a well-formed U+FFFD takes three.
bool IsMalformedAt(std::string_view text, size_t& pos) {
  size_t start = pos;
  return Utf8Next(text, pos) == kReplacementChar && pos - start == 1;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One iconv descriptor for one direction, opened lazily and closed with its owning thread, so
// conversions neither lock nor reopen the converter.
class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Available()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  iconv_t Handle() const {
    if (!Available()) throw EConvertError("The code page 936 converter is not available");
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd_;
  }

private:
  bool Available() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

const Converter& ToGbk() {
  thread_local Converter converter("CP936", "UTF-8");
  return converter;
}

const Converter& FromGbk() {
  thread_local Converter converter("UTF-8", "CP936");
  return converter;
}

// Length of the UTF-8 sequence iconv stopped at: the whole character when it is well formed
// but has no GBK form, one byte when it is malformed.
size_t Utf8BadLength(std::string_view rest) {
  size_t pos = 0;
  Utf8Next(rest, pos);
  return pos;
}

// Length of the GBK sequence iconv stopped at: a lead byte with a valid trail byte is one
// (unmapped) character; anything else is dropped byte by byte.
size_t GbkBadLength(std::string_view rest) {
  auto lead = static_cast<unsigned char>(rest[0]);
  if (rest.size() >= 2 && lead >= 0x81 && lead <= 0xFE) {
    auto trail = static_cast<unsigned char>(rest[1]);
    if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) return 2;
  }
  return 1;
}

// Runs the whole input through cd; every sequence the converter rejects becomes one '?'.
std::string Convert(const Converter& converter, std::string_view in, size_t (*badLength)(std::string_view)) {
  iconv_t cd = converter.Handle();
  std::string out(in.size() + in.size() / 2 + 8, '\0');
  size_t used = 0;
  char* inPtr = const_cast<char*>(in.data());  // iconv's signature is not const-correct
  size_t inLeft = in.size();
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    used = static_cast<size_t>(outPtr - out.data());
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    size_t skip = badLength(std::string_view(inPtr, inLeft));
    inPtr += skip;
    inLeft -= skip;
    if (used == out.size()) out.resize(out.size() * 2);
    out[used++] = '?';
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

}  // namespace

char32_t Utf8Next(std::string_view text, size_t& pos) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = at(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t extra;
  char32_t value;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++pos;
    return kReplacementChar;
  }
  if (pos + extra >= text.size() || at(pos + 1) < low || at(pos + 1) > high) {
    ++pos;
    return kReplacementChar;
  }
  for (size_t i = 1; i <= extra; ++i) {
    if (!IsContinuation(at(pos + i))) {
      ++pos;
      return kReplacementChar;
    }
    value = (value << 6) | (at(pos + i) & 0x3F);
  }
  pos += extra + 1;
  return value;
}

void Utf8Append(String& out, char32_t ch) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(ch, bytes));
}

bool IsValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();)
    if (IsMalformedAt(text, pos)) return false;
  return true;
}

String ValidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return String(text);
  String out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    if (IsMalformedAt(text, pos))
      Utf8Append(out, kReplacementChar);
    else
      out.append(text.substr(start, pos - start));
  }
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) Utf8Next(text, pos);
  return count;
}

size_t Utf8Offset(std::string_view text, size_t charIndex) {
  size_t pos = 0;
  for (size_t i = 0; i < charIndex && pos < text.size(); ++i) Utf8Next(text, pos);
  return pos;
}

size_t Utf8Fit(std::string_view text, size_t room) {
  if (room >= text.size()) return text.size();
  while (room > 0 && IsContinuation(static_cast<unsigned char>(text[room]))) --room;
  return room;
}

size_t CopyUtf8ToBuffer(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t n = Utf8Fit(text, size - 1);
  text.copy(buffer, n);
  buffer[n] = '\0';
  return n;
}

WideString Utf8ToWide(std::string_view text) {
  WideString out;
  AppendUtf8ToWide(out, text);
  return out;
}

void AppendUtf8ToWide(WideString& out, std::string_view text) {
  // Never more units than bytes: one to three bytes make one unit, four make two, and a
  // malformed byte one.
  size_t n = out.size();
  out.resize(n + text.size());
  char16_t* units = out.data();
  for (size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      units[n++] = lead;
      ++pos;
      continue;
    }
    // Chinese text is mostly three-byte characters whose lead allows any continuation bytes
    // (all but E0 and ED): those are decoded here, everything else by Utf8Next.
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && pos + 2 < text.size() &&
        IsContinuation(static_cast<unsigned char>(text[pos + 1])) &&
        IsContinuation(static_cast<unsigned char>(text[pos + 2]))) {
      units[n++] = static_cast<char16_t>((lead & 0x0F) << 12 | (text[pos + 1] & 0x3F) << 6 | (text[pos + 2] & 0x3F));
      pos += 3;
      continue;
    }
    // A position of its own for Utf8Next, so that pos itself can stay in a register.
    size_t next = pos;
    char32_t ch = Utf8Next(text, next);
    pos = next;
    if (ch < 0x10000) {
      units[n++] = static_cast<char16_t>(ch);
    } else {
      ch -= 0x10000;
      units[n++] = static_cast<char16_t>(0xD800 + (ch >> 10));
      units[n++] = static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    }
  }
  out.resize(n);
}

String WideToUtf8(std::u16string_view text) {
  // Three bytes at most for every unit: a pair of surrogates makes four bytes of two units.
  String out(text.size() * 3, '\0');
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t ch = text[i];
    if (ch < 0x80) {
      out[n++] = static_cast<char>(ch);
      continue;
    }
    if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ch = JoinSurrogates(ch, text[++i]);
    } else if (IsSurrogate(ch)) {
      ch = kReplacementChar;
    }
    n += EncodeUtf8(ch, out.data() + n);
  }
  out.resize(n);
  return out;
}

std::string Utf8ToAnsi936(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return Convert(ToGbk(), text, Utf8BadLength);
}

String Ansi936ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return String(bytes);
  return Convert(FromGbk(), bytes, GbkBadLength);
}
