#pragma once
// What a field or parameter name is made of, for the readers of filters and SQL text.

namespace data_names {

// ASCII letters, digits and '_', and every byte of a UTF-8 sequence (names in other scripts). Not
// the locale's idea of a letter: a name means the same whatever the locale.
inline bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         (static_cast<unsigned char>(c) & 0x80);
}

}  // namespace data_names
