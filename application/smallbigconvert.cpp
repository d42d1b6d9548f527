#include "application/smallbigconvert.h"

#include <cmath>

#include "platform/rtl/Format.h"

namespace {

const char* const kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const String kTwoBlanks = "  ";

String D(char digit) { return kDigits[digit - '0']; }

size_t CharCount(const String& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

String StripLeadingZeros(const String& group) {
  size_t first = group.find_first_not_of('0');
  return first == String::npos ? String("0") : group.substr(first);
}

// Unit u follows the last digit of a group unless that digit is zero, in which case u alone.
String Tail(char digit, const String& u) { return digit == '0' ? u : D(digit) + u; }

// One group of up to four digits (leading zeros already removed) with its unit.
String GroupToBig(const String& g, const String& u) {
  switch (g.size()) {
    case 1: return D(g[0]) + u;
    case 2: return D(g[0]) + "拾" + Tail(g[1], u);
    case 3:
      if (g[1] == '0') return D(g[0]) + "佰" + (g[2] != '0' ? "零" + D(g[2]) + u : u);
      return D(g[0]) + "佰" + D(g[1]) + "拾" + Tail(g[2], u);
    default:
      if (g.compare(1, 3, "000") == 0) return D(g[0]) + "仟" + u;
      if (g.compare(1, 2, "00") == 0) return D(g[0]) + "仟" + "零" + D(g[3]) + u;
      if (g[1] == '0') return D(g[0]) + "仟" + "零" + D(g[2]) + "拾" + Tail(g[3], u);
      if (g[2] == '0') return D(g[0]) + "仟" + D(g[1]) + "佰" + (g[3] != '0' ? "零" + D(g[3]) + u : u);
      return D(g[0]) + "仟" + D(g[1]) + "佰" + D(g[2]) + "拾" + Tail(g[3], u);
  }
}

String CentsToBig(const String& c) {
  if (c == "00") return "整";
  if (c[0] == '0') return "零" + D(c[1]) + "分";
  if (c[1] == '0') return D(c[0]) + "角整";
  return D(c[0]) + "角" + D(c[1]) + "分";
}

String BelowOneYuan(const String& t) {
  char x = t[2], y = t[3];
  if (y == '0') return D(x) + "角整";
  if (x == '0') return D(y) + "分";
  return D(x) + "角" + D(y) + "分";
}

bool IsZeroGroup(const String& g) { return !g.empty() && g.find_first_not_of('0') == String::npos; }

void RemoveFirst(String& s, const String& what, const String& by) {
  size_t at = s.find(what);
  if (at != String::npos) s.replace(at, what.size(), by);
}

}  // namespace

String DigitToBig(const String& Text) {
  String result;
  for (char c : Text)
    if (c >= '0' && c <= '9') result += D(c);
  return result;
}

String SmallToBig(double Amount) {
  // No digits to write for an amount that is not a number or infinite (formatted "NAN", "INF").
  if (Amount < 0 || !std::isfinite(Amount)) return kTwoBlanks;
  if (Amount < 0.01) return "零元整";
  const String t = FormatFloat("0.00", Amount);
  // The branch follows the rounded text, so 0.996 (which reads 1.00) is written as one yuan.
  if (t[0] == '0') return BelowOneYuan(t);
  const size_t len = t.size();
  if (len >= 16) return kTwoBlanks;

  String y, w, v;
  if (len < 8) {
    v = t.substr(0, len - 3);
  } else if (len < 12) {
    w = t.substr(0, len - 7);
    v = t.substr(len - 7, 4);
  } else {
    y = t.substr(0, len - 11);
    w = t.substr(len - 11, 4);
    v = t.substr(len - 7, 4);
  }
  const String c = t.substr(len - 2);
  if (!w.empty()) w = StripLeadingZeros(w);
  v = StripLeadingZeros(v);

  String e = y.empty() ? String() : GroupToBig(y, "亿");
  String f = w.empty() ? String() : GroupToBig(w, "万");
  String g = GroupToBig(v, "元");
  String h = CentsToBig(c);

  if (IsZeroGroup(w)) f.clear();
  if (IsZeroGroup(v)) g = "元";
  if (c[0] != '0' && v.back() == '0') h = "零" + h;
  if (!f.empty() && CharCount(g) > 1) {
    if (w.back() == '0' || g.find("仟") == String::npos) g = "零" + g;
    if (CharCount(h) > 1 && c[0] == '0') h = "零" + h;
  }
  String r = f + g + h;
  RemoveFirst(r, "零零", "零");

  // After 亿 a 零 stands for the zeros that lead the rest (壹亿零壹元整); a 万 group of four
  // digits has none, so only a zero ending the 亿 group asks for it (壹拾亿零壹仟万元整).
  String p;
  if (!e.empty()) {
    p = (w != "0" || v != "0") ? e + "零" : e;
    if (w.size() == 4) p = y.back() == '0' ? e + "零" : e;
  }
  return p + r;
}

String SmallToBig2(double Amount) {
  static const char* const kUnits[] = {"厘", "分", "角", "元", "拾", "佰", "仟", "万",
                                       "拾", "佰", "仟", "亿", "拾", "佰", "仟", "万"};
  if (Amount < 0) return String();
  if (!std::isfinite(Amount)) return kTwoBlanks;
  const String t = FormatFloat("0.00", Amount);
  String result;
  int k = 0;
  for (auto it = t.rbegin(); it != t.rend(); ++it) {
    if (*it == '.') continue;
    int position = k - 2;
    if (position + 3 >= static_cast<int>(std::size(kUnits))) return kTwoBlanks;
    result = D(*it) + kUnits[position + 3] + result;
    ++k;
  }
  return result;
}
