#include "editors/qvDateUtils.h"

#include "lookandfeel/qvClasses.h"

std::array<String, 20> DateWords() {
  static const char* const kWords[20] = {
      "today", "yesterday", "tomorrow", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
      "first", "second",    "third",    "fourth", "fifth",  "sixth",   "seventh",   "bom",      "eom",    "now"};
  std::array<String, 20> words;
  for (size_t i = 0; i < words.size(); ++i) TranslateResString(kWords[i], words[i]);
  return words;
}

String QuotedMaskLiteral(const String& Text) {
  String mask;
  bool open = false;
  for (char c : Text) {
    if (c == '\'') {
      if (open) mask += '\'';
      open = false;
      mask += "\\'";
      continue;
    }
    if (!open) mask += '\'';
    open = true;
    mask += c;
  }
  if (open) mask += '\'';
  return mask;
}

void AppendDateWords(String& Mask, bool WithNow) {
  std::array<String, 20> words = DateWords();
  String alternatives;
  for (size_t i = 0; i < words.size(); ++i) {
    // A translation left empty would make an empty alternative, which no mask may hold.
    if (words[i].empty() || (i + 1 == words.size() && !WithNow)) continue;
    if (!alternatives.empty()) alternatives += "|";
    alternatives += QuotedMaskLiteral(words[i]);
  }
  Mask = "(" + Mask + ")|(" + alternatives + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}
