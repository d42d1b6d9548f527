#include "editors/qvStandardMask.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace {

std::vector<char32_t> MaskChars(const String& Text) {
  std::vector<char32_t> chars;
  for (size_t pos = 0; pos < Text.size();) chars.push_back(Utf8Next(Text, pos));
  return chars;
}

String MaskString(const std::vector<char32_t>& Chars) {
  String s;
  for (char32_t ch : Chars) Utf8Append(s, ch);
  return s;
}

bool IsMaskDigit(char32_t Ch) { return Ch >= '0' && Ch <= '9'; }
bool IsMaskLetter(char32_t Ch) { return (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z'); }

}  // namespace

bool TqvStandardMaskManyItem::Check(char32_t& ACh) const {
  bool fits = Accepts(ACh);
  if (caseControl_ == smcUpper) ACh = AsciiUpper(ACh);
  if (caseControl_ == smcLower) ACh = AsciiLower(ACh);
  return fits;
}

bool TqvStandardMaskAlphaItem::Accepts(char32_t ACh) const { return IsMaskLetter(ACh); }
bool TqvStandardMaskAlphaNumericItem::Accepts(char32_t ACh) const { return IsMaskLetter(ACh) || IsMaskDigit(ACh); }
bool TqvStandardMaskNumericItem::Accepts(char32_t ACh) const { return IsMaskDigit(ACh); }
bool TqvStandardMaskNumericSymbolItem::Accepts(char32_t ACh) const {
  return IsMaskDigit(ACh) || ACh == '+' || ACh == '-';
}

void TqvStandardMask::Clear() {
  maskText_.clear();
  leading_ = false;
  saveLiteralCharacters_ = true;
  blank_ = '_';
  items_.clear();
}

void TqvStandardMask::SetMask(const String& Value) {
  Clear();
  maskText_ = Value;
  std::vector<char32_t> chars = MaskChars(Value);
  leading_ = !chars.empty() && chars[0] == '!';
  if (leading_) chars.erase(chars.begin());
  ParseMask(chars);
}

void TqvStandardMask::ParseMask(const std::vector<char32_t>& AMask) {
  Byte caseState = smcNone;
  auto many = [&]<class Item>(bool optional) { items_.push_back(std::make_unique<Item>(caseState, optional)); };
  auto literal = [&](char32_t ch) { items_.push_back(std::make_unique<TqvStandardMaskLiteralItem>(ch)); };
  for (size_t i = 0; i < AMask.size(); ++i) {
    char32_t ch = AMask[i];
    switch (ch) {
      case '0': many.operator()<TqvStandardMaskNumericItem>(false); break;
      case '9': many.operator()<TqvStandardMaskNumericItem>(true); break;
      case '#': many.operator()<TqvStandardMaskNumericSymbolItem>(true); break;
      case 'L': many.operator()<TqvStandardMaskAlphaItem>(false); break;
      case 'l': many.operator()<TqvStandardMaskAlphaItem>(true); break;
      case 'A': many.operator()<TqvStandardMaskAlphaNumericItem>(false); break;
      case 'a': many.operator()<TqvStandardMaskAlphaNumericItem>(true); break;
      case 'C': many.operator()<TqvStandardMaskASCIIItem>(false); break;
      case 'c': many.operator()<TqvStandardMaskASCIIItem>(true); break;
      case '>': caseState = smcUpper; break;
      case '<':
        if (i + 1 < AMask.size() && AMask[i + 1] == '>') {
          caseState = smcNone;
          ++i;
        } else {
          caseState = smcLower;
        }
        break;
      case '\\':
        if (i + 1 < AMask.size()) literal(AMask[++i]);
        break;
      case '/': literal(static_cast<unsigned char>(FormatSettings.DateSeparator)); break;
      case ':': literal(static_cast<unsigned char>(FormatSettings.TimeSeparator)); break;
      case ';':
        if (ParseTail(AMask, i + 1)) return;
        literal(ch);
        break;
      default: literal(ch); break;
    }
  }
}

// The tail ";1;_" or ";0" (the last four or two characters) says whether literals belong to the
// value and which character shows an empty position; P is the 1-based position of the ';'.
bool TqvStandardMask::ParseTail(const std::vector<char32_t>& AMask, size_t P) {
  size_t n = AMask.size();
  auto at = [&](size_t position) { return AMask[position - 1]; };
  auto isFlag = [](char32_t ch) { return ch == '0' || ch == '1'; };
  if (n - P == 3 && at(P + 2) == ';' && isFlag(at(P + 1))) {
    saveLiteralCharacters_ = at(P + 1) != '0';
    blank_ = at(P + 3);
    return true;
  }
  if (n - P == 1 && isFlag(at(P + 1))) {
    saveLiteralCharacters_ = at(P + 1) != '0';
    return true;
  }
  return false;
}

bool TqvStandardMask::IsMany(size_t AIndex) const {
  return dynamic_cast<const TqvStandardMaskManyItem*>(items_[AIndex].get()) != nullptr;
}

void TqvStandardMask::Format(String& AText, bool AConvertCase, bool ATextHasLiterals) const {
  std::vector<char32_t> result = MaskChars(GetEmptyDisplayText());
  std::vector<char32_t> input = MaskChars(AText);
  const Integer count = GetCount(), step = leading_ ? -1 : 1;
  Integer d = leading_ ? count - 1 : 0;
  for (Integer k = 0; k < Integer(input.size()); ++k) {
    char32_t typed = input[size_t(leading_ ? Integer(input.size()) - 1 - k : k)];
    for (Integer p = d; p >= 0 && p < count; p += step) {
      bool many = IsMany(size_t(p));
      if (!many && !saveLiteralCharacters_ && !ATextHasLiterals) continue;
      char32_t converted = typed;
      if (items_[size_t(p)]->Check(converted)) {
        result[size_t(p)] = AConvertCase ? converted : typed;
      } else if (!(many && (typed == blank_ || typed == ' '))) {
        continue;
      }
      d = p + step;
      break;
    }
  }
  AText = MaskString(result);
}

void TqvStandardMask::ToValueText(String& AText) const {
  std::vector<char32_t> text = MaskChars(AText), value;
  for (size_t i = 0; i < std::min(text.size(), items_.size()); ++i) {
    if (IsMany(i))
      value.push_back(text[i] == blank_ ? U' ' : text[i]);
    else if (saveLiteralCharacters_)
      value.push_back(text[i]);
  }
  AText = MaskString(value);
}

bool TqvStandardMask::IsValid(String& AText) const {
  std::vector<char32_t> text = MaskChars(AText);
  if (text.size() != items_.size()) return false;
  bool valid = true;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t typed = text[i];
    if (items_[i]->Check(text[i])) continue;
    auto* many = dynamic_cast<const TqvStandardMaskManyItem*>(items_[i].get());
    if (!(many && many->IsOptional() && (typed == blank_ || typed == ' '))) valid = false;
  }
  AText = MaskString(text);
  return valid;
}

String TqvStandardMask::GetEmptyValue() const {
  String s;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (IsMany(i))
      s += ' ';
    else if (saveLiteralCharacters_)
      Utf8Append(s, static_cast<const TqvStandardMaskLiteralItem*>(items_[i].get())->GetLiteral());
  }
  return s;
}

String TqvStandardMask::GetEmptyDisplayText() const {
  String s;
  for (size_t i = 0; i < items_.size(); ++i)
    Utf8Append(s, IsMany(i) ? blank_ : static_cast<const TqvStandardMaskLiteralItem*>(items_[i].get())->GetLiteral());
  return s;
}
