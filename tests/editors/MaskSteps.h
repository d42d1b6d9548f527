#pragma once
// One step of a masked editor's key table: a key (Shift with it when Shift is set), a typed text,
// or a paste, with the picture of the text and the caret afterwards ("|" is the caret, "[x]" the
// selection).

#include "platform/windows/Windows.h"

struct TMaskStep {
  enum { Key, Type, Paste } Kind;
  Word KeyCode;
  bool Shift;
  const char* Text;
  const char* Picture;
};

inline TMaskStep K(Word AKey, const char* APicture, bool AShift = false) {
  return {TMaskStep::Key, AKey, AShift, "", APicture};
}
inline TMaskStep T(const char* AText, const char* APicture) { return {TMaskStep::Type, 0, false, AText, APicture}; }
inline TMaskStep P(const char* AText, const char* APicture) { return {TMaskStep::Paste, 0, false, AText, APicture}; }
