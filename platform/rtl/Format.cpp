#include "platform/rtl/Format.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/UILanguage.h"

namespace {

constexpr int kDoubleDigits = 15;  // significant digits a double holds reliably
constexpr int kMaxPrecision = 18;
constexpr int kCurrencyDigits = 19;                    // every Currency value fits, so it is never rounded
constexpr int kMaxFormatWidth = 1 << 20;               // wider is a caller's mistake, not an allocation
constexpr size_t kMaxFormatResult = size_t{16} << 20;  // see Format in the header

[[noreturn]] void InvalidInteger(const String& s) { throw EConvertError(NotValidText(s, "integer value", "整数")); }

[[noreturn]] void InvalidFloat(const String& s) {
  throw EConvertError(NotValidText(s, "floating point value", "数值"));
}

// ---------------------------------------------------------------------------------------------
// Decimal text of a number: value = 0.digits x 10^exponent. digits has no leading or trailing
// zeros; zero has no digits.

struct Decimal {
  bool negative = false;
  int exponent = 0;
  std::string digits;

  bool IsZero() const { return digits.empty(); }
  char DigitAt(int index) const {  // index 0 is the first significant digit
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
  }
};

void Normalize(Decimal& d) {
  size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  d.digits.erase(0, first);
  d.exponent -= static_cast<int>(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// The first count significant digits of a positive double, rounded half to even on its exact
// binary value as printf's "%.*e" rounds, and the power of ten of the first one, worked out in
// integers: value = mantissa x 2^-shift, so value x 10^k is exact in 128 bits while the mantissa
// has 53 bits and k is at most 22. Nothing for the values outside that (for fifteen digits:
// from 10^15 up, below 10^-8, and denormals), which to_chars writes.
std::optional<std::pair<uint64_t, int>> LeadingDigits(double magnitude, int count) {
  static constexpr auto kPowers = [] {
    std::array<unsigned __int128, 23> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const int shift = 1075 - biased;  // magnitude = mantissa x 2^-shift
  if (biased == 0 || shift <= 0 || shift >= 128) return std::nullopt;
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const uint64_t low = static_cast<uint64_t>(kPowers[count - 1]), high = low * 10;
  // floor(log10(2) x log2(magnitude)), exact or one too small.
  int first = ((52 - shift) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = count - 1 - first;
    if (k < 0 || k >= static_cast<int>(kPowers.size())) return std::nullopt;
    const unsigned __int128 scaled = mantissa * kPowers[k];
    uint64_t digits = static_cast<uint64_t>(scaled >> shift);
    if (digits >= high) {
      ++first;
      continue;
    }
    if (digits < low) {
      --first;
      continue;
    }
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && digits % 2 == 1)) ++digits;
    if (digits == high) return std::pair(low, first + 1);
    return std::pair(digits, first);
  }
  return std::nullopt;
}

// The decimal text of a finite double with max(precision, 15) significant digits, so that
// rounding to fewer digits happens on this text, half away from zero.
Decimal DecimalOfDouble(double value, int precision) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  const int count = std::max(precision, kDoubleDigits);
  std::array<char, 64> buf{};
  char* const first = buf.data();
  if (auto leading = LeadingDigits(std::fabs(value), count)) {
    uint64_t digits = leading->first;
    while (digits % 10 == 0) digits /= 10;
    d.digits.assign(first, std::to_chars(first, first + buf.size(), digits).ptr);
    d.exponent = leading->second + 1;
    return d;
  }
  // As "%.*e" writes it, digit for digit: to_chars rounds the exact binary value the same way,
  // without printf's arbitrary-precision arithmetic on every call.
  const auto written =
      std::to_chars(first, first + buf.size(), std::fabs(value), std::chars_format::scientific, count - 1);
  // "d.ddde+xx": the first digit, those after the point, then the exponent.
  const char* e = std::find(first, written.ptr, 'e');
  d.digits.reserve(static_cast<size_t>(e - first));
  d.digits += first[0];
  if (e - first > 2) d.digits.append(first + 2, static_cast<size_t>(e - first - 2));
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
  d.exponent = exponent + 1;
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

Decimal DecimalOfCurrency(Currency value) {
  Decimal d;
  d.negative = value.GetRaw() < 0;
  uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value.GetRaw()) : value.GetRaw();
  d.digits = std::to_string(magnitude);
  d.exponent = static_cast<int>(d.digits.size()) - 4;
  Normalize(d);
  return d;
}

// Keeps the first keep significant digits, rounding half away from zero.
void RoundDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
      d.digits = "1";
      ++d.exponent;
    } else {
      ++d.digits.back();
    }
  }
  Normalize(d);
}

// Appends count digits from the index from on (0 is the first significant digit), with zeros
// where d has none.
void AppendDigits(std::string& out, const Decimal& d, int from, int count) {
  const int size = static_cast<int>(d.digits.size());
  const int leading = std::clamp(-from, 0, std::max(count, 0));
  if (leading > 0) out.append(static_cast<size_t>(leading), '0');
  from += leading;
  count -= leading;
  const int present = std::clamp(size - from, 0, std::max(count, 0));
  if (present > 0) out.append(d.digits, static_cast<size_t>(from), static_cast<size_t>(present));
  if (count > present) out.append(static_cast<size_t>(count - present), '0');
}

// Digits before the decimal point ("" for a value below one).
std::string IntegerDigits(const Decimal& d) {
  std::string out;
  AppendDigits(out, d, 0, d.exponent);
  return out;
}

// Exactly count digits after the decimal point.
std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  AppendDigits(out, d, d.exponent, count);
  return out;
}

// The digits before the decimal point, "0" for a value below one, grouped by threes with the
// separator unless it is '\0'.
void AppendIntegerPart(std::string& out, const Decimal& d, char separator) {
  const int count = d.exponent;
  if (count <= 0) {
    out += '0';
    return;
  }
  if (separator == '\0') {
    AppendDigits(out, d, 0, count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += separator;
    out += d.DigitAt(i);
  }
}

void AppendPaddedNumber(std::string& out, int value, int minDigits) {
  std::array<char, 16> buf;
  const size_t length = static_cast<size_t>(std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr - buf.data());
  out.append(static_cast<size_t>(std::max(minDigits, 0)) > length ? minDigits - length : 0, '0');
  out.append(buf.data(), length);
}

// ---------------------------------------------------------------------------------------------
// FloatToStrF on decimal text.

String GeneralText(const Decimal& d, int precision, const TFormatSettings& fs) {
  if (d.IsZero()) return "0";
  String out;
  if (d.negative) out += '-';
  int size = static_cast<int>(d.digits.size());
  if (d.exponent > precision || d.exponent < -3) {
    out += d.digits[0];
    if (size > 1) {
      out += fs.DecimalSeparator;
      out.append(d.digits, 1);
    }
    int e = d.exponent - 1;
    out += e < 0 ? "E-" : "E";
    AppendPaddedNumber(out, std::abs(e), 0);
    return out;
  }
  AppendIntegerPart(out, d, '\0');
  if (size > d.exponent) {
    out += fs.DecimalSeparator;
    AppendDigits(out, d, d.exponent, size - d.exponent);
  }
  return out;
}

String ExponentText(const Decimal& d, int precision, int expDigits, const TFormatSettings& fs) {
  String out;
  if (d.negative && !d.IsZero()) out += '-';
  out += d.DigitAt(0);
  if (precision > 1) {
    out += fs.DecimalSeparator;
    AppendDigits(out, d, 1, precision - 1);
  }
  int e = d.IsZero() ? 0 : d.exponent - 1;
  out += e < 0 ? "E-" : "E+";
  AppendPaddedNumber(out, std::abs(e), expDigits);
  return out;
}

String CurrencyLayout(const String& number, bool negative, const TFormatSettings& fs) {
  static constexpr std::array<const char*, 4> kPositive = {"$1", "1$", "$ 1", "1 $"};
  static constexpr std::array<const char*, 16> kNegative = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                            "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                            "$ -1", "1- $", "($ 1)", "(1 $)"};
  const char* pattern =
      negative ? kNegative[fs.NegCurrFormat % kNegative.size()] : kPositive[fs.CurrencyFormat % kPositive.size()];
  String out;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '$')
      out += fs.CurrencyString;
    else if (*p == '1')
      out += number;
    else
      out += *p;
  }
  return out;
}

// d carries at most precision significant digits.
String FormatDecimal(Decimal d, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  RoundDigits(d, precision);
  if (format == ffGeneral) return GeneralText(d, precision, fs);
  if (format == ffExponent || d.exponent > precision) return ExponentText(d, precision, std::clamp(digits, 0, 4), fs);
  RoundDigits(d, d.exponent + digits);
  bool negative = d.negative && !d.IsZero();
  String number;
  if (negative && format != ffCurrency) number += '-';
  AppendIntegerPart(number, d, format == ffFixed ? '\0' : fs.ThousandSeparator);
  if (digits > 0) {
    number += fs.DecimalSeparator;
    AppendDigits(number, d, d.exponent, digits);
  }
  if (format == ffCurrency) return CurrencyLayout(number, negative, fs);
  return number;
}

std::optional<String> SpecialFloatText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// FormatFloat / FormatCurr patterns.

// What one section of a pattern asks for.
struct Layout {
  int intPlaceholders = 0;
  int minIntDigits = 0;  // placeholders from the first '0' to the decimal point
  int decPlaceholders = 0;
  int minDecDigits = 0;  // decimal placeholders up to the last '0'
  bool thousands = false;
  bool scientific = false;
};

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// Index of the closing quote of the quoted text that starts at i (or the end of the pattern).
size_t QuoteEnd(std::string_view s, size_t i) {
  size_t end = s.find(s[i], i + 1);
  return end == std::string_view::npos ? s.size() : end;
}

bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (IsQuote(format[i])) {
      i = QuoteEnd(format, i);
    } else if (format[i] == ';' && sections.size() < 2) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

Layout Analyze(std::string_view section) {
  Layout layout;
  bool point = false;
  int firstIntZero = -1;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (IsQuote(c)) {
      i = QuoteEnd(section, i);
    } else if (c == '0' || c == '#') {
      if (!point) {
        if (c == '0' && firstIntZero < 0) firstIntZero = layout.intPlaceholders;
        ++layout.intPlaceholders;
      } else {
        ++layout.decPlaceholders;
        if (c == '0') layout.minDecDigits = layout.decPlaceholders;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',') {
      layout.thousands = true;
    } else if (IsExponentAt(section, i)) {
      layout.scientific = true;
      break;  // what follows is the exponent and literal text
    }
  }
  if (firstIntZero >= 0) layout.minIntDigits = layout.intPlaceholders - firstIntZero;
  return layout;
}

// The number split into the parts the pattern places.
struct Parts {
  std::string integer;   // all digits before the point, possibly empty
  std::string fraction;  // digits after the point, trailing optional zeros removed
  int exponent = 0;
};

std::string TrimFraction(std::string fraction, int minDigits) {
  while (static_cast<int>(fraction.size()) > minDigits && fraction.back() == '0') fraction.pop_back();
  return fraction;
}

// Rounds d as the layout shows it.
void RoundForLayout(Decimal& d, const Layout& layout) {
  if (layout.scientific)
    RoundDigits(d, std::max(1, layout.intPlaceholders + layout.decPlaceholders));
  else
    RoundDigits(d, d.exponent + layout.decPlaceholders);
}

Parts SplitForLayout(const Decimal& d, const Layout& layout) {
  Parts parts;
  if (layout.scientific) {
    int intDigits = layout.intPlaceholders;
    if (!d.IsZero()) {
      for (int i = 0; i < intDigits; ++i) parts.integer += d.DigitAt(i);
      parts.exponent = d.exponent - intDigits;
    }
    for (int i = 0; i < layout.decPlaceholders; ++i) parts.fraction += d.DigitAt(intDigits + i);
  } else {
    parts.integer = IntegerDigits(d);
    parts.fraction = FractionDigits(d, layout.decPlaceholders);
  }
  if (static_cast<int>(parts.integer.size()) < layout.minIntDigits)
    parts.integer.insert(0, layout.minIntDigits - parts.integer.size(), '0');
  parts.fraction = TrimFraction(parts.fraction, layout.minDecDigits);
  return parts;
}

// Walks the section again and writes literals, digits, separators and the exponent.
class PatternWriter {
public:
  PatternWriter(std::string_view section, const Layout& layout, const Parts& parts, const TFormatSettings& fs)
      : section_(section), layout_(layout), parts_(parts), fs_(fs) {}

  String Write() {
    for (size_t i = 0; i < section_.size(); ++i) {
      char c = section_[i];
      if (IsQuote(c)) {
        size_t end = QuoteEnd(section_, i);
        out_.append(section_.substr(i + 1, end - i - 1));
        i = end;
      } else if (c == '0' || c == '#') {
        WritePlaceholder();
      } else if (c == '.' && !point_) {
        FlushInteger();
        point_ = true;
        if (!parts_.fraction.empty()) out_ += fs_.DecimalSeparator;
      } else if (c == ',') {
        // thousands flag only
      } else if (IsExponentAt(section_, i) && !exponentDone_) {
        i = WriteExponent(i);
      } else {
        out_ += c;
      }
    }
    FlushInteger();
    return out_;
  }

private:
  void WritePlaceholder() {
    if (exponentDone_) return;
    if (point_) {
      if (decIndex_ < static_cast<int>(parts_.fraction.size())) out_ += parts_.fraction[decIndex_];
      ++decIndex_;
      return;
    }
    // Placeholder k shows digit L - N + k; the first also shows every digit the pattern has no
    // placeholder for.
    int length = static_cast<int>(parts_.integer.size());
    int digit = length - layout_.intPlaceholders + intIndex_;
    int from = intIndex_ == 0 ? 0 : digit;
    for (int i = std::max(from, 0); i <= digit; ++i) WriteIntegerDigit(i);
    ++intIndex_;
    if (intIndex_ == layout_.intPlaceholders) integerDone_ = true;
  }

  void WriteIntegerDigit(int i) {
    int length = static_cast<int>(parts_.integer.size());
    if (layout_.thousands && i > 0 && (length - i) % 3 == 0 && fs_.ThousandSeparator != '\0')
      out_ += fs_.ThousandSeparator;
    out_ += parts_.integer[i];
  }

  // A pattern with decimal but no integer placeholders still shows the integer digits, before
  // the point; a pattern without any placeholder shows no number at all.
  void FlushInteger() {
    if (integerDone_) return;
    integerDone_ = true;
    if (layout_.intPlaceholders == 0 && layout_.decPlaceholders > 0)
      for (int i = 0; i < static_cast<int>(parts_.integer.size()); ++i) WriteIntegerDigit(i);
  }

  size_t WriteExponent(size_t i) {
    FlushInteger();
    exponentDone_ = true;
    out_ += section_[i];
    bool always = section_[i + 1] == '+';
    int e = parts_.exponent;
    if (e < 0)
      out_ += '-';
    else if (always)
      out_ += '+';
    size_t j = i + 2;
    int minDigits = 0;
    while (j < section_.size() && section_[j] == '0') {
      ++minDigits;
      ++j;
    }
    AppendPaddedNumber(out_, std::abs(e), minDigits);
    return j - 1;
  }

  std::string_view section_;
  const Layout& layout_;
  const Parts& parts_;
  const TFormatSettings& fs_;
  String out_;
  int intIndex_ = 0;
  int decIndex_ = 0;
  bool point_ = false;
  bool integerDone_ = false;
  bool exponentDone_ = false;
};

String WriteSection(std::string_view section, const Decimal& d, const TFormatSettings& fs) {
  Layout layout = Analyze(section);
  Parts parts = SplitForLayout(d, layout);
  return PatternWriter(section, layout, parts, fs).Write();
}

String FormatPattern(std::string_view format, const Decimal& value, const TFormatSettings& fs) {
  std::vector<std::string_view> sections = SplitSections(format);
  std::string_view section = sections[0];
  bool ownNegative = value.negative && sections.size() > 1 && !sections[1].empty();
  if (ownNegative) section = sections[1];
  Decimal d = value;
  RoundForLayout(d, Analyze(section));
  if (d.IsZero()) {
    bool ownZero = sections.size() > 2 && !sections[2].empty();
    return WriteSection(ownZero ? sections[2] : sections[0], Decimal{}, fs);
  }
  String text = WriteSection(section, d, fs);
  return d.negative && !ownNegative ? "-" + text : text;
}

// ---------------------------------------------------------------------------------------------
// Parsing.

// Integer text as described in the header, into a value of the given bit width.
bool ParseInteger(std::string_view s, int bits, int64_t& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return false;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
  if (base == 16) {
    // A bit pattern of the result's width.
    if (magnitude > mask) return false;
    uint64_t pattern = (negative ? 0 - magnitude : magnitude) & mask;
    value = bits == 64 ? static_cast<int64_t>(pattern)
                       : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(pattern)));
    return true;
  }
  uint64_t limit = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
  if (magnitude > limit) return false;
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// Decimal number text: [blanks][sign]digits[sep digits][E[sign]digits][blanks].
std::optional<Decimal> ParseDecimal(std::string_view s, char separator) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  Decimal d;
  if (i < n && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
  bool anyDigit = false, point = false;
  int pointExponent = 0;
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      d.digits += c;
      if (!point) ++pointExponent;
    } else if (c == separator && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  long exponent = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negativeExp = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negativeExp = s[i++] == '-';
    if (i == n) return std::nullopt;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
      exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);  // far beyond any double
    if (negativeExp) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  d.exponent = pointExponent + static_cast<int>(exponent);
  Normalize(d);
  return d;
}

locale_t CLocale() {
  struct Holder {
    locale_t handle = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    ~Holder() {
      if (handle) freelocale(handle);
    }
  };
  static const Holder holder;
  return holder.handle;
}

// FloatToStr writes the largest double as 1.79769313486232E308, its 15-digit rounding, which is
// itself a little above it. Magnitudes up to that text are therefore taken as the largest double
// - whatever FloatToStr writes reads back - and only larger ones are out of range.
bool WithinLargestDoubleText(const Decimal& d) {
  static const Decimal largest = DecimalOfDouble(std::numeric_limits<double>::max(), kDoubleDigits);
  if (d.exponent != largest.exponent) return d.exponent < largest.exponent;
  return d.digits <= largest.digits;  // both without trailing zeros: compares as numbers
}

// The decimal as "-0.<digits>e<exponent>" read by from_chars, which rounds as strtod does and
// allocates nothing; false when the digits do not fit the buffer or the value lies outside the
// doubles' range, which the general way below handles.
bool ReadDecimalQuickly(const Decimal& d, double& value) {
  char text[64];
  if (d.digits.size() > 40) return false;
  char* out = text;
  if (d.negative) *out++ = '-';
  *out++ = '0';
  *out++ = '.';
  out = std::copy(d.digits.begin(), d.digits.end(), out);
  *out++ = 'e';
  out = std::to_chars(out, std::end(text), d.exponent).ptr;
  double result = 0;
  auto [end, error] = std::from_chars(text, out, result);
  if (error != std::errc() || end != out || !std::isfinite(result)) return false;
  value = result;
  return true;
}

bool DecimalToDouble(const Decimal& d, double& value) {
  if (d.IsZero()) {
    value = d.negative ? -0.0 : 0.0;
    return true;
  }
  if (ReadDecimalQuickly(d, value)) return true;
  String text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
  double result = strtod_l(text.c_str(), nullptr, CLocale());
  if (std::isinf(result)) {
    if (!WithinLargestDoubleText(d)) return false;
    result = std::copysign(std::numeric_limits<double>::max(), result);
  }
  value = result;
  return true;
}

// Rounds half to even at the fourth decimal; false outside the Currency range.
bool DecimalToCurrency(const Decimal& d, Currency& value) {
  int keep = d.exponent + 4;  // digits that make up the raw value
  if (keep > kCurrencyDigits) return false;
  unsigned __int128 raw = 0;
  for (int i = 0; i < keep; ++i) raw = raw * 10 + (d.DigitAt(i) - '0');
  char next = keep >= 0 ? d.DigitAt(keep) : '0';
  bool restNonZero = static_cast<int>(d.digits.size()) > keep + 1;
  if (next > '5' || (next == '5' && (restNonZero || raw % 2 == 1))) ++raw;
  unsigned __int128 limit = static_cast<unsigned __int128>(INT64_MAX) + (d.negative ? 1 : 0);
  if (raw > limit) return false;
  value =
      Currency::FromRaw(d.negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(raw)) : static_cast<int64_t>(raw));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Format.

class ArgsFormatter {
public:
  ArgsFormatter(const String& format, std::span<const FormatArg> args, const TFormatSettings& fs)
      : format_(format), args_(args), fs_(fs) {}

  String Run() {
    for (size_t i = 0; i < format_.size();) {
      size_t percent = std::min(format_.find('%', i), format_.size());
      Append(std::string_view(format_).substr(i, percent - i));
      i = percent;
      if (i == format_.size()) break;
      if (++i < format_.size() && format_[i] == '%') {
        Append("%");
        ++i;
        continue;
      }
      i = Directive(i);
    }
    return out_;
  }

private:
  [[noreturn]] void Fail() const {
    throw EConvertError("Format '" + format_ + "' invalid or incompatible with argument");
  }

  const FormatArg& NextArg() {
    if (next_ >= args_.size()) Fail();
    return args_[next_++];
  }

  // Digits or '*' (the next argument, an integer); nothing when neither is there.
  std::optional<int> ReadCount(size_t& i) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      const FormatArg& arg = NextArg();
      if (arg.GetKind() != FormatArg::Kind::Integer && arg.GetKind() != FormatArg::Kind::Int64) Fail();
      return CheckedCount(arg.GetIntValue());
    }
    size_t start = i;
    int64_t value = 0;
    while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
      value = CheckedCount(value * 10 + (format_[i] - '0'));
      ++i;
    }
    if (i == start) return std::nullopt;
    return static_cast<int>(value);
  }

  int CheckedCount(int64_t value) const {
    if (value > kMaxFormatWidth) Fail();
    return static_cast<int>(std::max<int64_t>(value, 0));
  }

  size_t Directive(size_t i) {
    std::optional<int> first = ReadCount(i);
    if (first && i < format_.size() && format_[i] == ':') {
      next_ = static_cast<size_t>(*first);
      first.reset();
      ++i;
    }
    bool left = false;
    if (!first && i < format_.size() && format_[i] == '-') {
      left = true;
      ++i;
    }
    std::optional<int> width = first ? first : ReadCount(i);
    std::optional<int> precision;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      precision = ReadCount(i).value_or(0);
    }
    if (i >= format_.size()) Fail();
    String text = Convert(format_[i], NextArg(), precision);
    Pad(text, width.value_or(0), left);
    return i + 1;
  }

  void Pad(const String& text, int width, bool left) {
    const size_t length = width > 0 ? Utf8Length(text) : 0;
    const std::string_view fill = Spaces(static_cast<size_t>(width) > length ? width - length : 0);
    Append(left ? text : fill);
    Append(left ? fill : text);
  }

  std::string_view Spaces(size_t count) {
    if (spaces_.size() < count) spaces_.assign(count, ' ');
    return std::string_view(spaces_).substr(0, count);
  }

  // Every piece of the result goes through here, so that a short format repeating a wide
  // directive cannot grow the result without bound.
  void Append(std::string_view piece) {
    if (piece.size() > kMaxFormatResult - out_.size())
      throw EConvertError("Format '" + format_ + "' gives a result longer than " + std::to_string(kMaxFormatResult) +
                          " bytes");
    out_ += piece;
  }

  bool IsInteger(const FormatArg& arg) const {
    auto kind = arg.GetKind();
    return kind == FormatArg::Kind::Integer || kind == FormatArg::Kind::Int64 || kind == FormatArg::Kind::UInt64;
  }

  // The argument's bits as an unsigned number of its own width.
  uint64_t UnsignedBits(const FormatArg& arg) const {
    if (arg.GetKind() == FormatArg::Kind::Integer)
      return static_cast<uint32_t>(static_cast<int32_t>(arg.GetIntValue()));
    return static_cast<uint64_t>(arg.GetIntValue());
  }

  static String ZeroPad(String digits, std::optional<int> precision) {
    bool negative = !digits.empty() && digits[0] == '-';
    size_t length = digits.size() - (negative ? 1 : 0);
    if (precision && static_cast<size_t>(*precision) > length)
      digits.insert(negative ? 1 : 0, *precision - length, '0');
    return digits;
  }

  String Convert(char type, const FormatArg& arg, std::optional<int> precision) {
    switch (type) {
      case 'd':
      case 'D':
        if (!IsInteger(arg)) Fail();
        return ZeroPad(
            arg.GetKind() == FormatArg::Kind::UInt64 ? UIntToStr(UnsignedBits(arg)) : IntToStr(arg.GetIntValue()),
            precision);
      case 'u':
      case 'U':
        if (!IsInteger(arg)) Fail();
        return ZeroPad(UIntToStr(UnsignedBits(arg)), precision);
      case 'x':
      case 'X':
        if (!IsInteger(arg)) Fail();
        return UIntToHex(UnsignedBits(arg), precision.value_or(0));
      case 'e':
      case 'E': return Float(arg, ffExponent, precision.value_or(kDoubleDigits), 3);
      case 'f':
      case 'F': return Float(arg, ffFixed, kDoubleDigits, precision.value_or(2));
      case 'g':
      case 'G': return Float(arg, ffGeneral, precision.value_or(kDoubleDigits), 0);
      case 'n':
      case 'N': return Float(arg, ffNumber, kDoubleDigits, precision.value_or(2));
      case 'm':
      case 'M': return Float(arg, ffCurrency, kDoubleDigits, precision.value_or(fs_.CurrencyDecimals));
      case 'p':
      case 'P':
        if (arg.GetKind() != FormatArg::Kind::Pointer) Fail();
        return UIntToHex(reinterpret_cast<uintptr_t>(arg.GetPointerValue()), sizeof(void*) * 2);
      case 's':
      case 'S': return Text(arg, precision);
      default: Fail();
    }
  }

  String Float(const FormatArg& arg, TFloatFormat format, int precision, int digits) {
    precision = std::clamp(precision, 1, kMaxPrecision);
    digits = std::clamp(digits, 0, kMaxPrecision);
    if (arg.GetKind() == FormatArg::Kind::Currency)
      return FormatDecimal(DecimalOfCurrency(Currency::FromRaw(arg.GetIntValue())), format,
                           format == ffGeneral || format == ffExponent ? precision : kCurrencyDigits, digits, fs_);
    if (arg.GetKind() != FormatArg::Kind::Double) Fail();
    if (auto special = SpecialFloatText(arg.GetDoubleValue())) return *special;
    return FormatDecimal(DecimalOfDouble(arg.GetDoubleValue(), precision), format, precision, digits, fs_);
  }

  String Text(const FormatArg& arg, std::optional<int> precision) {
    String text;
    if (arg.GetKind() == FormatArg::Kind::String)
      text = String(arg.GetText());
    else if (arg.GetKind() == FormatArg::Kind::Char)
      text = String(1, arg.GetCharValue());
    else
      Fail();
    if (precision) text.resize(Utf8Offset(text, static_cast<size_t>(*precision)));
    return text;
  }

  const String& format_;
  std::span<const FormatArg> args_;
  const TFormatSettings& fs_;
  size_t next_ = 0;
  String out_;
  String spaces_;
};

}  // namespace

// ---- Integers ----

String IntToStr(int32_t value) { return std::to_string(value); }
String IntToStr(int64_t value) { return std::to_string(value); }
String UIntToStr(uint64_t value) { return std::to_string(value); }

String UIntToHex(uint64_t value, Integer digits) {
  std::array<char, 16> buf;
  auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value, 16).ptr;
  String text(buf.data(), end);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
  // More than 32 digits can only be a caller's mistake; it must not become a huge allocation.
  size_t wanted = static_cast<size_t>(std::clamp(digits, 0, 32));
  if (wanted > text.size()) text.insert(0, wanted - text.size(), '0');
  return text;
}

Integer StrToInt(const String& s) {
  Integer value;
  if (!TryStrToInt(s, value)) InvalidInteger(s);
  return value;
}

Integer StrToIntDef(const String& s, Integer defaultValue) {
  Integer value;
  return TryStrToInt(s, value) ? value : defaultValue;
}

bool TryStrToInt(const String& s, Integer& value) {
  int64_t wide;
  if (!ParseInteger(s, 32, wide)) return false;
  value = static_cast<Integer>(wide);
  return true;
}

int64_t StrToInt64(const String& s) {
  int64_t value;
  if (!TryStrToInt64(s, value)) InvalidInteger(s);
  return value;
}

int64_t StrToInt64Def(const String& s, int64_t defaultValue) {
  int64_t value;
  return TryStrToInt64(s, value) ? value : defaultValue;
}

bool TryStrToInt64(const String& s, int64_t& value) { return ParseInteger(s, 64, value); }

// ---- Floating point ----

bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings) {
  std::optional<Decimal> d = ParseDecimal(s, settings.DecimalSeparator);
  return d && DecimalToDouble(*d, value);
}

double StrToFloat(const String& s, const TFormatSettings& settings) {
  double value;
  if (!TryStrToFloat(s, value, settings)) InvalidFloat(s);
  return value;
}

double StrToFloatDef(const String& s, double defaultValue, const TFormatSettings& settings) {
  double value;
  return TryStrToFloat(s, value, settings) ? value : defaultValue;
}

String FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, kDoubleDigits, 0, settings);
}

String FloatToStrF(double value, TFloatFormat format, Integer precision, Integer digits,
                   const TFormatSettings& settings) {
  if (auto special = SpecialFloatText(value)) return *special;
  precision = std::clamp(precision, 1, kMaxPrecision);
  digits = std::clamp(digits, 0, kMaxPrecision);
  return FormatDecimal(DecimalOfDouble(value, precision), format, precision, digits, settings);
}

String FormatFloat(const String& format, double value, const TFormatSettings& settings) {
  if (format.empty() || !std::isfinite(value)) return FloatToStr(value, settings);
  return FormatPattern(format, DecimalOfDouble(value, kDoubleDigits), settings);
}

// ---- Currency ----

String CurrToStr(Currency value, const TFormatSettings& settings) {
  return FormatDecimal(DecimalOfCurrency(value), ffGeneral, kCurrencyDigits, 0, settings);
}

String CurrToStrF(Currency value, TFloatFormat format, Integer digits, const TFormatSettings& settings) {
  return FormatDecimal(DecimalOfCurrency(value), format, kCurrencyDigits, std::clamp(digits, 0, kMaxPrecision),
                       settings);
}

String FormatCurr(const String& format, Currency value, const TFormatSettings& settings) {
  if (format.empty()) return CurrToStr(value, settings);
  return FormatPattern(format, DecimalOfCurrency(value), settings);
}

bool TryStrToCurr(const String& s, Currency& value, const TFormatSettings& settings) {
  std::optional<Decimal> d = ParseDecimal(s, settings.DecimalSeparator);
  return d && DecimalToCurrency(*d, value);
}

Currency StrToCurr(const String& s, const TFormatSettings& settings) {
  Currency value;
  if (!TryStrToCurr(s, value, settings)) InvalidFloat(s);
  return value;
}

Currency StrToCurrDef(const String& s, Currency defaultValue) {
  Currency value;
  return TryStrToCurr(s, value) ? value : defaultValue;
}

Currency FloatToCurr(double value) {
  try {
    return Currency::FromDouble(value);
  } catch (const EOverflow&) {
    throw EConvertError("'" + FloatToStr(value) + "' is not a valid currency value");
  }
}

// ---- Format ----

String Format(const String& format, std::initializer_list<FormatArg> args, const TFormatSettings& settings) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()), settings);
}

String Format(const String& format, std::span<const FormatArg> args, const TFormatSettings& settings) {
  return ArgsFormatter(format, args, settings).Run();
}
