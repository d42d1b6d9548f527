#include "platform/ole/XlsxXmlInternal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "_x" followed by four hexadecimal digits and "_": how the file writes a character by code.
bool StartsCharacterCode(std::string_view text, size_t at) {
  return text.size() - at >= 7 && text[at] == '_' && text[at + 1] == 'x' &&
         std::all_of(text.begin() + at + 2, text.begin() + at + 6, IsHexDigit) && text[at + 6] == '_';
}

void AppendCode(String& out, unsigned code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "_x%04X_", code);
  out += buf;
}

}  // namespace

void AppendWhole(String& out, uint64_t value) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void AppendNumber(String& out, double value) {
  // Most numbers of a sheet are whole: their digits are their form, found without the search
  // for the shortest one (below 10^16, so that they need no exponent; minus zero keeps its sign).
  if (std::abs(value) < 1e16 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
    if (value < 0) out += '-';
    return AppendWhole(out, static_cast<uint64_t>(std::abs(value)));
  }
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 16).ptr;
  std::replace(buf, end, 'e', 'E');
  out.append(buf, end);
}

void AppendEscaped(String& out, std::string_view text, bool attribute) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = attribute ? "&quot;" : nullptr; break;
      default: break;
    }
    if (!entity) continue;
    out.append(text.substr(plain, i - plain));
    out += entity;
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

void AppendCellText(String& out, std::string_view text) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    bool control = c < 0x20 && c != '\t' && c != '\n';
    if (!control && !StartsCharacterCode(text, i)) continue;
    AppendEscaped(out, text.substr(plain, i - plain));
    AppendCode(out, control ? c : '_');
    plain = i + 1;
  }
  AppendEscaped(out, text.substr(plain));
}

bool NeedsSpacePreserved(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  return !text.empty() && (space(text.front()) || space(text.back()));
}

size_t CharacterCount(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
