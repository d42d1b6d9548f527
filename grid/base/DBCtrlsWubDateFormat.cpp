#include "grid/base/DBCtrlsWubDateFormat.h"

#include <cmath>

#include "grid/base/WubLibVCL.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"

namespace {

constexpr Integer TwoDigitYearWindow = 60;

// The element of an upper-cased letter, or -1.
Integer ElementOfLetter(WideChar U) {
  switch (U) {
    case u'Y': return dteYearWub;
    case u'M': return dteMonthWub;
    case u'D': return dteDayWub;
    case u'H': return dteHourWub;
    case u'N': return dteMinuteWub;
    case u'S': return dteSecondWub;
    default: return -1;
  }
}

WideChar UpperOf(WideChar C) { return C >= u'a' && C <= u'z' ? WideChar(C - u'a' + u'A') : C; }

bool IsSeparatorPlace(WideChar C) { return C == u'/' || C == u':'; }

// Characters the mask reads as commands; written into it escaped, as literals. The backslash and
// the underscore (a space) are commands of the mask too: an escaped backslash or an underscore of
// the format would otherwise change the meaning of what follows or show as something else.
bool IsMaskCommand(WideChar U) {
  switch (U) {
    case u'!':
    case u'#':
    case u'0':
    case u'9':
    case u';':
    case u'<':
    case u'>':
    case u'A':
    case u'C':
    case u'L':
    case u'\\':
    case u'_': return true;
    default: return false;
  }
}

String Quoted(const String& S) { return "\"" + S + "\""; }

// Walks an edit format's displayed characters: Each(C, U, Escaped) for every character but an
// escaping backslash.
template <class F>
void WalkEditFormat(const WideString& Format, F&& Each) {
  bool escaped = false;
  for (WideChar c : Format) {
    if (c == u'\\' && !escaped) {
      escaped = true;
      continue;
    }
    Each(c, UpperOf(c), escaped);
    escaped = false;
  }
}

bool IsDatePart(size_t Index) { return Index <= size_t(dteDayWub); }

}  // namespace

// ---- defaults ------------------------------------------------------------------------------------

TDateOrderWub DateOrderOfFormat(const String& ShortDateFormat) {
  for (char c : ShortDateFormat) {
    switch (UpperOf(WideChar(static_cast<unsigned char>(c)))) {
      case u'M': return dowMonthFirstWub;
      case u'D': return dowDayFirstWub;
      case u'Y': return dowYearFirstWub;
      default: break;
    }
  }
  return dowDayFirstWub;
}

String DefaultDateEditFormat(bool LongYear) {
  const String year = LongYear ? "YYYY" : "YY";
  switch (DateOrderOfFormat(FormatSettings.ShortDateFormat)) {
    case dowMonthFirstWub: return "MM/DD/" + year;
    case dowYearFirstWub: return year + "/MM/DD";
    default: return "DD/MM/" + year;
  }
}

String DefaultTimeEditFormat() { return "HH:NN:SS"; }

// ---- translating an edit format ------------------------------------------------------------------

void BuildEditMask(const String& EditFormat, String& Mask, TDateTimeLayoutWub& Layout) {
  const WideString format = Utf8ToWide(EditFormat);
  WideString mask;
  TDateTimeLayoutWub layout;
  WideChar letter = 0;
  Integer count = 0, position = 1;
  auto close = [&] {
    if (!letter) return;
    const String name = WideToUtf8(WideString(1, letter));
    if (count != 2 && !(letter == u'Y' && count == 4))
      throw Exception("Invalid datetime format element length: " + Quoted(name));
    TDateTimeLayoutEntryWub& entry = layout.Entries[size_t(ElementOfLetter(letter))];
    if (entry.Present) throw Exception("Duplicating datetime format element: " + Quoted(name));
    entry = {position - count, count, true};
    mask.append(size_t(count), u'9');
    letter = 0;
    count = 0;
  };
  bool escaped = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const WideChar c = format[i], u = UpperOf(c);
    if (ElementOfLetter(u) >= 0 && !escaped) {
      if (u == letter) {
        ++count;
      } else {
        close();
        letter = u;
        count = 1;
      }
      if (count > (u == u'Y' ? 4 : 2))
        throw Exception("Element in EditFormat: " + Quoted(EditFormat) + " is too long. Pos: " + IntToStr(i + 1));
      ++position;
      continue;
    }
    close();
    if (c == u'\\' && !escaped) {
      escaped = true;
      continue;
    }
    if (IsMaskCommand(u)) mask += u'\\';
    mask += c;
    escaped = false;
    ++position;
  }
  close();
  Mask = "!" + WideToUtf8(mask) + ";1; ";
  Layout = layout;
}

String BuildDisplayFormat(const String& EditFormat) {
  WideString result;
  bool quoted = false;
  WalkEditFormat(Utf8ToWide(EditFormat), [&](WideChar C, WideChar U, bool Escaped) {
    if (!Escaped && (ElementOfLetter(U) >= 0 || IsSeparatorPlace(U))) {
      if (quoted) result += u'\'';
      quoted = false;
      result += U;
      return;
    }
    if (!quoted) result += u'\'';
    quoted = true;
    if (C == u'\'')
      result += u"''";
    else
      result += C;
  });
  if (quoted) result += u'\'';
  return WideToUtf8(result);
}

String BuildLayoutTemplate(const String& EditFormat) {
  WideString result;
  WalkEditFormat(Utf8ToWide(EditFormat), [&](WideChar, WideChar U, bool Escaped) {
    result += !Escaped && (ElementOfLetter(U) >= 0 || IsSeparatorPlace(U)) ? U : u' ';
  });
  return WideToUtf8(result);
}

// ---- reading typed text --------------------------------------------------------------------------

Integer ParseElementNumber(const String& S) {
  size_t first = S.find_first_not_of(' ');
  if (first == String::npos) return -1;
  String digits;
  for (size_t i = first; i < S.size(); ++i) {
    if (S[i] == ' ') continue;
    if (S[i] < '0' || S[i] > '9') return -1;
    digits += S[i];
  }
  Integer value = 0;
  return TryStrToInt(digits, value) ? value : -1;
}

bool ParseDateTimeParts(const String& Text, const TDateTimeLayoutWub& Layout, TDateTimePartsWub& Parts) {
  const WideString text = Utf8ToWide(Text);
  bool complete = true;
  for (size_t i = 0; i < DateTimeElementCountWub; ++i) {
    const TDateTimeLayoutEntryWub& entry = Layout.Entries[i];
    Parts[i] = -1;
    if (!entry.Present) continue;
    const size_t start = size_t(entry.Start - 1);
    const String place = start < text.size() ? WideToUtf8(text.substr(start, size_t(entry.Length))) : String();
    Parts[i] = ParseElementNumber(place);
    if (i == size_t(dteYearWub) && Parts[i] >= 0) Parts[i] = ExpandTwoDigitYear(Parts[i]);
    if (Parts[i] == -1) complete = false;
  }
  return complete;
}

TDateTimePartsWub SplitDateTime(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return {-1, -1, -1, -1, -1, -1};
  Word y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  DecodeDateTime(VarToDateTime(Value), y, m, d, h, n, s, ms);
  return {y, m, d, h, n, s};
}

// ---- composing -----------------------------------------------------------------------------------

Integer ExpandTwoDigitYear(Integer Y, Integer ThisYear) {
  if (Y >= 100) return Y;
  const Integer from = ThisYear - TwoDigitYearWindow;
  Y += from / 100 * 100;
  if (Y < from) Y += 100;
  return Y;
}

Integer DaysInMonthOf(Integer Year, Integer Month) {
  if (Month < 1 || Month > 12) return 0;
  const bool leap = Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
  return MonthDays[leap ? 1 : 0][size_t(Month - 1)];
}

void NormalizeDateParts(TDateTimePartsWub& Parts) {
  Word year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  Integer& y = Parts[dteYearWub];
  Integer& m = Parts[dteMonthWub];
  Integer& d = Parts[dteDayWub];
  if (d < 1) d = day;
  if (m < 1) m = month;
  if (y < 1) y = year;
  if (m > 12) m = 12;
  if (y > 9999) y = 9999;
  y = ExpandTwoDigitYear(y);
  d = std::min(d, DaysInMonthOf(y, m));
}

void ClampTimeParts(TDateTimePartsWub& Parts) {
  for (size_t i = dteHourWub; i < DateTimeElementCountWub; ++i) Parts[i] = std::max(Parts[i], 0);
  Parts[dteHourWub] = std::min(Parts[dteHourWub], 23);
  Parts[dteMinuteWub] = std::min(Parts[dteMinuteWub], 59);
  Parts[dteSecondWub] = std::min(Parts[dteSecondWub], 59);
}

bool PartsToDateTime(const TDateTimePartsWub& Parts, TDateTime& Value) {
  const Integer y = Parts[dteYearWub], m = Parts[dteMonthWub], d = Parts[dteDayWub];
  TDateTime date = 0, time = 0;
  if (y >= 0 || m >= 0 || d >= 0) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonthOf(y, m)) return false;
    if (!TryEncodeDate(Word(y), Word(m), Word(d), date)) return false;
  }
  const Integer h = Parts[dteHourWub], n = Parts[dteMinuteWub], s = Parts[dteSecondWub];
  if (h < 0 || n < 0 || s < 0 || h > 23 || n > 59 || s > 59) return false;
  if (!TryEncodeTime(Word(h), Word(n), Word(s), 0, time)) return false;
  Value = date + time;
  return true;
}

bool ComposeDateTime(TDateTimePartsWub Parts, const TDateTimeLayoutWub& Layout, Variant& Value, bool Normalize) {
  bool allMissing = true;
  for (Integer part : Parts) allMissing = allMissing && part == -1;
  if (allMissing) {
    Value = Null();
    return true;
  }
  if (Normalize) {
    NormalizeDateParts(Parts);
    ClampTimeParts(Parts);
  } else {
    for (size_t i = 0; i < DateTimeElementCountWub; ++i) {
      if (Layout.Entries[i].Present) continue;
      if (IsDatePart(i) && Parts[i] <= 0) Parts[i] = 1;
      if (!IsDatePart(i) && Parts[i] < 0) Parts[i] = 0;
    }
  }
  TDateTime checked = 0;
  if (!PartsToDateTime(Parts, checked)) {
    Value = Null();
    return false;
  }
  std::array<Word, 7> base{1900, 1, 1, 0, 0, 0, 0};
  if (!VarIsNull(Value) && !VarIsEmpty(Value))
    DecodeDateTime(VarToDateTime(Value), base[0], base[1], base[2], base[3], base[4], base[5], base[6]);
  for (size_t i = 0; i < DateTimeElementCountWub; ++i) {
    if (!Layout.Entries[i].Present) continue;
    if (IsDatePart(i) ? Parts[i] > 0 : Parts[i] >= 0) base[i] = Word(Parts[i]);
  }
  // A day kept from the previous value that the new month lacks (31 January under a new month
  // of February) becomes the month's last day, as the user never typed it.
  if (!Layout.Has(dteDayWub))
    base[dteDayWub] = Word(std::min<Integer>(base[dteDayWub], DaysInMonthOf(base[0], base[1])));
  Value = VarFromDateTime(EncodeDateTime(base[0], base[1], base[2], base[3], base[4], base[5], base[6]));
  return true;
}

void KeepTimeOfDay(TDateTime& D, TDateTime X) {
  const double fraction = std::fabs(X - std::trunc(X));
  D = std::trunc(D);
  D = D >= 0 ? D + fraction : D - fraction;
}

// ---- stepping ------------------------------------------------------------------------------------

namespace {

// The next or previous value of an element with wrap-around; a two-digit year stays in 00..99 so
// that it keeps its places.
Integer SteppedValue(WideChar Letter, Integer N, bool Up, Integer Length) {
  switch (Letter) {
    case u'D': return Up ? (N <= 30 ? N + 1 : 1) : (N > 1 ? N - 1 : 31);
    case u'M': return Up ? (N < 12 ? N + 1 : 1) : (N > 1 ? N - 1 : 12);
    case u'Y':
      if (Length <= 2) return Up ? (N < 99 ? N + 1 : 0) : (N > 0 ? N - 1 : 99);
      return Up ? (N < 9999 ? N + 1 : 1) : (N > 1 ? N - 1 : 9999);
    case u'H': return Up ? (N < 23 ? N + 1 : 0) : (N <= 0 ? 23 : N - 1);
    default: return Up ? (N < 59 ? N + 1 : 0) : (N <= 0 ? 59 : N - 1);
  }
}

// The element letter at Pos of the template (moving past a separator), with its run's start and
// length; 0 when there is none.
WideChar ElementAt(const WideString& Template, Integer& Pos, Integer& Start, Integer& Len) {
  const Integer length = Integer(Template.size());
  if (length == 0 || Pos < 1) return 0;
  Integer at = std::min(Pos, length);
  if (IsSeparatorPlace(Template[size_t(at - 1)])) ++at;
  if (at > length) return 0;
  const WideChar letter = UpperOf(Template[size_t(at - 1)]);
  if (ElementOfLetter(letter) < 0) return 0;
  Start = Integer(Template.find(letter)) + 1;
  Len = 0;
  while (Start - 1 + Len < length && Template[size_t(Start - 1 + Len)] == letter) ++Len;
  Pos = at;
  return letter;
}

}  // namespace

String StepElement(const String& Text, const String& Template, bool Up, Integer& Pos, Integer& Len) {
  const WideString layout = Utf8ToWide(Template);
  Pos = std::min<Integer>(Pos, Integer(layout.size()));
  Integer start = 0, length = 0;
  const WideChar letter = ElementAt(layout, Pos, start, length);
  if (!letter) return Text;
  WideString text = Utf8ToWide(Text);
  if (text.size() < size_t(start - 1 + length)) text.resize(size_t(start - 1 + length), u' ');
  Integer n = ParseElementNumber(WideToUtf8(text.substr(size_t(start - 1), size_t(length))));
  String digits = IntToStr(SteppedValue(letter, std::max(n, 0), Up, length));
  if (Integer(digits.size()) < length) digits.insert(0, size_t(length) - digits.size(), '0');
  text.replace(size_t(start - 1), size_t(length), Utf8ToWide(digits));
  Pos = start;
  Len = length;
  return WideToUtf8(text);
}

void FindElementAt(const String& Template, Integer& Pos, Integer& Len) {
  const WideString layout = Utf8ToWide(Template);
  Integer at = std::min<Integer>(Pos, Integer(layout.size())), start = 0, length = 0;
  if (!ElementAt(layout, at, start, length)) {
    if (Pos > Integer(layout.size())) Pos = Integer(layout.size());
    return;
  }
  Pos = start;
  Len = length;
}
