// Text layout of the text objects (TqelDrawText): tags, wrapping, hyphenation, measuring and
// splitting at 600 dots per inch.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassInternal.h"
#include "report/qelClassViews.h"
#include "report/qelPrinter.h"

VCL_IMPLEMENT_CLASS(TqelDrawText)

namespace {

std::u32string WideToChars(const WideString& Text) {
  std::u32string chars;
  chars.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    char32_t unit = Text[i];
    if (IsHighSurrogate(unit) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1]))
      unit = JoinSurrogates(unit, Text[++i]);
    else if (IsSurrogate(unit))
      unit = kReplacementChar;
    chars.push_back(unit);
  }
  return chars;
}

WideString CharsToWide(std::u32string_view Chars) {
  WideString text;
  text.reserve(Chars.size());
  for (char32_t ch : Chars) {
    if (ch < 0x10000) {
      text.push_back(char16_t(ch));
    } else {
      ch -= 0x10000;
      text.push_back(char16_t(0xD800 + (ch >> 10)));
      text.push_back(char16_t(0xDC00 + (ch & 0x3FF)));
    }
  }
  return text;
}

String CharsToUtf8(std::u32string_view Chars) {
  String text;
  text.reserve(Chars.size() * 3);
  for (char32_t ch : Chars) Utf8Append(text, ch);
  return text;
}

Integer Nearest(Extended Value) { return static_cast<Integer>(Round(Value)); }

// Whether Name (upper-case ASCII) stands in Line at Pos, in either case.
bool NameAt(const std::u32string& Line, size_t Pos, std::string_view Name) {
  if (Pos + Name.size() > Line.size()) return false;
  for (size_t k = 0; k < Name.size(); ++k)
    if (AsciiUpper(Line[Pos + k]) != char32_t(static_cast<unsigned char>(Name[k]))) return false;
  return true;
}

int HexDigit(char32_t Ch) {
  if (Ch >= '0' && Ch <= '9') return int(Ch - '0');
  Ch = AsciiUpper(Ch);
  if (Ch >= 'A' && Ch <= 'F') return int(Ch - 'A' + 10);
  return -1;
}

// A value "#RRGGBB" in double quotes, as a platform colour (BGR order).
bool QuotedRgb(const std::u32string& Value, TColor& Color) {
  if (Value.size() <= 3 || Value.front() != '"' || Value[1] != '#' || Value.back() != '"') return false;
  Integer rgb = 0;
  for (size_t i = 2; i + 1 < Value.size(); ++i) {
    int digit = HexDigit(Value[i]);
    if (digit < 0 || i > 7) return false;
    rgb = rgb * 16 + digit;
  }
  Color = TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  return true;
}

// ---- Russian syllables, compared as Unicode letters ----

char32_t CyrillicUpper(char32_t Ch) {
  if (Ch >= U'а' && Ch <= U'я') return Ch - 0x20;
  if (Ch == U'ё') return U'Ё';
  return Ch;
}

bool IsVowel(char32_t Ch) { return std::u32string_view(U"АЕЁИОУЫЭЮЯ").find(Ch) != std::u32string_view::npos; }
bool IsConsonant(char32_t Ch) {
  return std::u32string_view(U"БВГДЖЗЙКЛМНПРСТФХЦЧШЩЬЪ").find(Ch) != std::u32string_view::npos;
}
bool IsSign(char32_t Ch) { return Ch == U'Ь' || Ch == U'Ъ'; }
bool HasVowel(std::u32string_view Part) { return std::any_of(Part.begin(), Part.end(), IsVowel); }

// A number, date or time (digits and the marks between them, up to a blank or the line's end) is
// one value: cut over two lines it would read as two values, so it is never broken, however
// wide. Where a word starting at From is one, the end of the value; else From.
size_t ValueEnd(const std::u32string& Chars, size_t From) {
  auto isValueChar = [](char32_t c) {
    return (c >= U'0' && c <= U'9') || std::u32string_view(U".,/-:").find(c) != std::u32string_view::npos;
  };
  if (From > 0 && Chars[From - 1] != U' ') return From;
  size_t end = From;
  bool digit = false;
  for (; end < Chars.size() && Chars[end] != U' '; ++end) {
    if (!isValueChar(Chars[end])) return From;
    digit = digit || (Chars[end] >= U'0' && Chars[end] <= U'9');
  }
  return digit ? end : From;
}
bool IsValue(const std::u32string& Line) { return !Line.empty() && ValueEnd(Line, 0) == Line.size(); }

// Whether the word may be broken after its first P letters.
bool IsSyllableBreak(const std::u32string& Word, size_t P) {
  char32_t ch = Word[P - 1], next = Word[P];
  bool candidate = false;
  if (IsConsonant(ch)) {
    candidate = !IsVowel(next) && !IsSign(next);
  } else if (IsVowel(ch)) {
    bool doubled = P + 2 < Word.size() && IsConsonant(next) && Word[P + 1] == next && IsVowel(Word[P + 2]);
    candidate = next != U'Й' && !doubled;
  }
  std::u32string_view view(Word);
  return candidate && P > 1 && Word.size() - P > 1 && HasVowel(view.substr(0, P)) && HasVowel(view.substr(P));
}

bool IsWordEnd(char32_t Ch) { return Ch == ' ' || Ch == '.' || Ch == ',' || Ch == '-' || Ch == ';'; }

}  // namespace

// ---- Tags ----

void TqelHTMLTagsList::Reset(TColor Color, Integer Size, TFontStyles Style) {
  lines_.clear();
  defaultColor_ = color_ = Color;
  defaultSize_ = size_ = Size;
  defaultStyle_ = style_ = Style;
  drop_ = 0;
  charPos_ = 1;
}

bool TqelHTMLTagsList::IsSameAsPrevious(const TqelHTMLTag& Tag) const {
  if (!allowTags_) return true;
  const TqelHTMLTag* previous = nullptr;
  for (auto line = lines_.rbegin(); line != lines_.rend() && !previous; ++line)
    if (!line->empty()) previous = &line->back();
  if (!previous)
    return Tag.FontStyle == defaultStyle_ && Tag.FontColor == defaultColor_ && Tag.FontSize == defaultSize_;
  return Tag.FontStyle == previous->FontStyle && Tag.FontColor == previous->FontColor &&
         Tag.FontSize == previous->FontSize;
}

size_t TqelHTMLTagsList::ApplyFontColor(const std::u32string& Line, size_t Pos) {
  size_t at = Pos + 11;  // "<font color"
  if (at >= Line.size() || Line[at] != '=') return 0;
  ++at;
  while (at < Line.size() && Line[at] == ' ') ++at;
  size_t close = Line.find(U'>', at);
  if (close == std::u32string::npos) return 0;
  std::u32string value = Line.substr(at, close - at);
  TColor color;
  Integer named = 0;
  if (QuotedRgb(value, color)) {
    color_ = color;
  } else if (IdentToColor("cl" + CharsToUtf8(value), named)) {
    color_ = TColor(named);
  } else {
    return 0;
  }
  return close + 1 - Pos;
}

size_t TqelHTMLTagsList::ApplyTag(const std::u32string& Line, size_t Pos) {
  const size_t name = Pos + 1;
  static const struct {
    std::string_view Name;
    TFontStyle Style;
  } kStyles[] = {{"B>", fsBold}, {"I>", fsItalic}, {"U>", fsUnderline}, {"STRIKE>", fsStrikeOut}};
  for (const auto& tag : kStyles) {
    if (NameAt(Line, name, tag.Name)) {
      style_.Include(tag.Style);
      return tag.Name.size() + 1;
    }
    if (Line.size() > name && Line[name] == '/' && NameAt(Line, name + 1, tag.Name)) {
      style_.Exclude(tag.Style);
      return tag.Name.size() + 2;
    }
  }
  if (NameAt(Line, name, "/FONT>")) {
    color_ = defaultColor_;
    return 7;
  }
  if (NameAt(Line, name, "/SUB>") || NameAt(Line, name, "/SUP>")) {
    size_ = defaultSize_;
    drop_ = 0;
    return 6;
  }
  if (NameAt(Line, name, "FONT COLOR")) return ApplyFontColor(Line, Pos);
  if (Pos + 4 < Line.size() && Line[Pos + 4] == '>') {
    bool sub = NameAt(Line, name, "SUB>");
    if (sub || NameAt(Line, name, "SUP>")) {
      size_ = Nearest(defaultSize_ / 1.5);
      drop_ = sub ? 1 : 0;
    }
    return 5;
  }
  return 0;
}

std::u32string TqelHTMLTagsList::ExpandTags(const std::u32string& Line) {
  lines_.emplace_back();
  std::u32string visible;
  visible.reserve(Line.size());
  auto addRecord = [&] {
    TqelHTMLTag tag;
    tag.CharPos = charPos_;
    tag.FontSize = size_;
    tag.DropFactor = drop_;
    tag.FontStyle = style_;
    tag.FontColor = color_;
    tag.SameAsPrevious = IsSameAsPrevious(tag);
    tag.Reduced = size_ != defaultSize_;
    lines_.back().push_back(tag);
  };
  for (size_t i = 0; i < Line.size();) {
    size_t tagLength = allowTags_ && Line[i] == '<' ? ApplyTag(Line, i) : 0;
    if (tagLength) {
      charPos_ += Integer(tagLength);
      i += tagLength;
      continue;
    }
    addRecord();
    visible.push_back(Line[i]);
    ++charPos_;
    ++i;
  }
  if (visible.empty()) {
    addRecord();
    visible = U" ";
  }
  charPos_ += 2;
  return visible;
}

void TqelHTMLTagsList::SplitLast(size_t At, bool Hyphen) {
  TqelHTMLTags& old = lines_.back();
  TqelHTMLTags rest(old.begin() + std::ptrdiff_t(std::min(At, old.size())), old.end());
  old.resize(std::min(At, old.size()));
  if (Hyphen && !old.empty()) old.push_back(old.back());
  lines_.push_back(std::move(rest));
}

// ---- The layout object ----

TqelDrawText::TqelDrawText() : measureBitmap_(new TBitmap), lines_(new TWideStrings) { measureBitmap_->SetSize(1, 1); }

TqelDrawText::~TqelDrawText() {
  delete lines_;
  delete measureBitmap_;
}

TCanvas* TqelDrawText::GetMeasureCanvas() const { return measureBitmap_->GetCanvas(); }

void TqelDrawText::Lock() {
  if (busy_) throw EInvalidOperation("The text layout is in use by a caller that has not finished");
  busy_ = true;
}

void TqelDrawText::SetFont(TFont* Font) {
  fontSize_ = Font->GetSize();
  TFont* measureFont = GetMeasureCanvas()->GetFont();
  if (measureFont->GetName() != Font->GetName()) measureFont->SetName(Font->GetName());
  Integer height = -Nearest(fontSize_ * Extended(LayoutDpi) / 72);
  if (measureFont->GetHeight() != height) measureFont->SetHeight(height);
  if (measureFont->GetStyle() != Font->GetStyle()) measureFont->SetStyle(Font->GetStyle());
  if (measureFont->GetCharset() != Font->GetCharset()) measureFont->SetCharset(Font->GetCharset());
  if (measureFont->GetColor() != Font->GetColor()) measureFont->SetColor(Font->GetColor());
}

void TqelDrawText::SetOptions(bool WordWrap, bool AllowHTMLTags, Integer Rotation, bool Wysiwyg, bool Clipped,
                              bool WordBreak, bool RTLReading) {
  wordWrap_ = WordWrap;
  tags_.SetAllowTags(AllowHTMLTags);
  // A text object keeps a negative turn as it was written (-90): the same turn as its positive
  // counterpart (270), which the placing of the lines expects.
  rotation_ = (Rotation % 360 + 360) % 360;
  wysiwyg_ = Wysiwyg;
  wordBreak_ = WordBreak;
  rtlReading_ = RTLReading;
  textOutOptions_ = (RTLReading ? Integer(ETO_RTLREADING) : 0) | (Clipped ? Integer(ETO_CLIPPED) : 0);
}

void TqelDrawText::SetSpacings(Extended LineSpacing, Extended CharSpacing, Extended ParagraphGap) {
  lineSpacing_ = LineSpacing;
  charSpacing_ = CharSpacing;
  paragraphGap_ = ParagraphGap;
}

void TqelDrawText::SetDimensions(const TRect& LayoutRect, const TRect& DeviceRect, Extended ScaleX, Extended ScaleY,
                                 Extended DeviceScale) {
  layoutRect_ = LayoutRect;
  deviceRect_ = DeviceRect;
  scaleX_ = ScaleX;
  scaleY_ = ScaleY;
  deviceScale_ = DeviceScale;
}

void TqelDrawText::SetText(const TWideStrings& Source) {
  plainText_.clear();
  lines_->Clear();
  lineFlags_.clear();
  if (Source.GetCount() == 0) return;
  TCanvas* canvas = GetMeasureCanvas();
  canvas->Lock();
  TFontStyles style = canvas->GetFont()->GetStyle();
  auto restore = Finally([&] {
    if (canvas->GetFont()->GetStyle() != style) canvas->GetFont()->SetStyle(style);
    canvas->Unlock();
  });
  tags_.Reset(canvas->GetFont()->GetColor(), fontSize_, style);
  bool across = (rotation_ >= 90 && rotation_ < 180) || (rotation_ >= 270 && rotation_ < 360);
  Extended width = across ? layoutRect_.Bottom - layoutRect_.Top : layoutRect_.Right - layoutRect_.Left;
  for (Integer i = 0; i < Source.GetCount(); ++i) {
    std::u32string line = WideToChars(Source.GetString(i));
    if (line.empty()) line = U" ";
    plainText_ += line;
    plainText_ += U"\r\n";
    size_t first = lineFlags_.size();
    WrapLine(line, Nearest(width * LayoutScale), Nearest(charSpacing_ * LayoutScale),
             Nearest((width - paragraphGap_) * LayoutScale));
    if (lineFlags_.size() > first) {
      lineFlags_[first] |= qelParagraphStart;
      lineFlags_.back() |= qelParagraphEnd;
    }
  }
}

void TqelDrawText::AddLine(const std::u32string& Chars) {
  lines_->Add(CharsToWide(Chars));
  lineFlags_.push_back(0);
}

void TqelDrawText::WrapLine(const std::u32string& Line, Integer MaxWidth, Integer CharSpacing, Integer FirstWidth) {
  std::u32string chars = tags_.ExpandTags(Line);
  const size_t n = chars.size();
  if (n <= 1 || !wordWrap_) return AddLine(chars);
  std::vector<Integer>& right = charWidths_;
  if (CalcLineWidths(chars, true, CharSpacing, tags_.GetCount() - 1, right) < FirstWidth) return AddLine(chars);
  size_t start = 0;
  bool blank = false;  // a blank after the line's start was seen
  size_t lastBlank = 0;
  Integer offset = 0, limit = FirstWidth;
  for (size_t i = 0; i < n; ++i) {
    if (chars[i] == ' ' && i > start) {
      blank = true;
      lastBlank = i;
    }
    if (right[i] - offset <= limit) continue;
    size_t next;    // where the next line starts
    size_t tagsAt;  // where its records start
    std::u32string text;
    bool hyphen = false;
    if (blank) {
      Integer p = wordBreak_ ? HyphenPart(chars, lastBlank + 1, i) : 0;
      hyphen = p > 0;
      if (hyphen) {
        text = chars.substr(start, lastBlank + 1 - start + size_t(p)) + U"-";
        next = tagsAt = lastBlank + 1 + size_t(p);
      } else {
        text = chars.substr(start, lastBlank - start);
        next = tagsAt = lastBlank + 1;
      }
    } else if (size_t end = ValueEnd(chars, start); end > start) {
      text = chars.substr(start, end - start);
      next = tagsAt = end < n ? end + 1 : end;
    } else if (i == start) {
      text = chars.substr(start, 1);
      next = tagsAt = i + 1;
    } else {
      Integer p = wordBreak_ ? HyphenPart(chars, start, i) : 0;
      hyphen = p > 0;
      next = tagsAt = hyphen ? start + size_t(p) : i;
      text = chars.substr(start, next - start) + (hyphen ? U"-" : U"");
    }
    AddLine(text);
    // A last character standing alone ends the line with all its records: no line follows.
    if (next == n) return;
    tags_.SplitLast(tagsAt - start, hyphen);
    offset = right[next - 1];
    start = next;
    limit = MaxWidth;
    blank = false;
    i = next - 1;  // the next line's characters are looked at again from its start
  }
  if (start < n) AddLine(chars.substr(start));
}

Integer TqelDrawText::MeasureRun(const std::u32string& Line, size_t From, size_t To, Integer* Extents) {
  String text = CharsToUtf8(std::u32string_view(Line).substr(From, To - From));
  SIZE size{};
  GetTextExtentExPoint(GetMeasureCanvas()->GetHandle(), text, Integer(To - From), 0, nullptr, Extents, &size);
  return size.cx;
}

Integer TqelDrawText::CalcLineWidths(const std::u32string& Line, bool Cumulative, Integer CharSpacing,
                                     Integer LineIndex, std::vector<Integer>& Widths) {
  const TqelHTMLTags& tags = tags_.GetItems(LineIndex);
  const size_t n = Line.size();
  Widths.assign(n, 0);
  measureBuffer_.resize(n);
  TFont* font = GetMeasureCanvas()->GetFont();
  Integer total = 0;
  for (size_t runStart = 0; runStart < n;) {
    size_t runEnd = runStart + 1;
    while (runEnd < n && (runEnd >= tags.size() || tags[runEnd].SameAsPrevious)) ++runEnd;
    if (runStart < tags.size() && font->GetStyle() != tags[runStart].FontStyle)
      font->SetStyle(tags[runStart].FontStyle);
    MeasureRun(Line, runStart, runEnd, measureBuffer_.data() + runStart);
    for (size_t i = runStart; i < runEnd; ++i) {
      Integer width = measureBuffer_[i] - (i > runStart ? measureBuffer_[i - 1] : 0) + CharSpacing;
      if (i < tags.size() && tags[i].Reduced) width = Nearest(width / 1.5);
      total += width;
      Widths[i] = Cumulative ? total : width;
    }
    runStart = runEnd;
  }
  return total;
}

Integer TqelDrawText::HyphenPart(const std::u32string& Text, size_t From, size_t Overflow) {
  if (Overflow <= From) return 0;
  size_t end = Overflow;
  while (end < Text.size() && !IsWordEnd(Text[end])) ++end;
  std::u32string word = Text.substr(From, end - From);
  for (char32_t& ch : word) ch = CyrillicUpper(ch);
  if (word.size() <= 3) return 0;
  for (size_t p = std::min(word.size() - 1, Overflow - From - 1); p >= 1; --p)
    if (IsSyllableBreak(word, p)) return Integer(p);
  return 0;
}

void TqelDrawText::SetParaBreaks(bool FirstParaBreak, bool LastParaBreak) {
  if (lineFlags_.empty()) return;
  if (FirstParaBreak) lineFlags_.front() &= ~qelParagraphStart;
  if (LastParaBreak) lineFlags_.back() &= ~qelParagraphEnd;
}

Extended TqelDrawText::GetLineHeight() const {
  return -GetMeasureCanvas()->GetFont()->GetHeight() / LayoutScale + lineSpacing_;
}

Extended TqelDrawText::CalcHeight() const { return lines_->GetCount() == 0 ? 0 : GetLineHeight() * lines_->GetCount(); }

Extended TqelDrawText::CalcWidth() {
  Integer widest = 0;
  HDC dc = GetMeasureCanvas()->GetHandle();
  for (Integer i = 0; i < lines_->GetCount(); ++i) {
    WideString line = lines_->GetString(i);
    SIZE size{};
    GetTextExtentPoint32(dc, WideToUtf8(line), -1, &size);
    Integer width = size.cx + Nearest(Extended(WideToChars(line).size()) * charSpacing_ * LayoutScale);
    if (lineFlags_[size_t(i)] & qelParagraphStart) width += Nearest(paragraphGap_ * LayoutScale);
    widest = std::max(widest, width);
  }
  return widest / LayoutScale;
}

Extended TqelDrawText::GetSpareHeight() const {
  Extended height = layoutRect_.Bottom - layoutRect_.Top + 1;
  Extended lineHeight = GetLineHeight();
  if (lineHeight <= 0) return height > 0 ? height : 0;
  Extended fitting = std::trunc(height / lineHeight);
  if (fitting <= 0) return 0;
  Extended rest = height - lineHeight * fitting;
  return rest == 0 ? 0.0001 : rest;
}

WideString TqelDrawText::SplitAtBounds(bool& InsideParagraph) {
  InsideParagraph = false;
  Extended lineHeight = GetLineHeight();
  Integer count = lines_->GetCount();
  if (lineHeight <= 0) return WideString();
  Extended fitting = std::trunc((layoutRect_.Bottom - layoutRect_.Top + 1) / lineHeight);
  Integer kept = fitting < count ? Integer(std::max<Extended>(fitting, 0)) : count;
  if (kept >= count) return WideString();
  const TqelHTMLTag first = tags_.GetItems(kept).front();
  InsideParagraph = kept > 0 && !(lineFlags_[size_t(kept - 1)] & qelParagraphEnd);
  size_t at = std::min(plainText_.size(), size_t(first.CharPos - 1));
  // The blank the paragraph wrapped at (the last record of the last line kept) belongs to neither
  // part: the part that fits keeps its last line as wrapped, its end at the line's edge.
  size_t fitted = at;
  if (InsideParagraph) {
    const size_t blank = size_t(tags_.GetItems(kept - 1).back().CharPos - 1);
    if (blank < at && plainText_[blank] == U' ') fitted = blank;
  }
  for (Integer i = count - 1; i >= kept; --i) lines_->Delete(i);
  lineFlags_.resize(size_t(kept));
  tags_.Truncate(kept);
  std::u32string rest = plainText_.substr(at);
  plainText_.resize(fitted);
  if (InsideParagraph && !rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  if (!tags_.IsAllowTags()) return CharsToWide(rest);
  COLORREF bgr = ColorToRGB(first.FontColor);
  Integer rgb = Integer(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
  String prefix = "<font color=\"#" + IntToHex(rgb, 6) + "\">";
  if (first.FontStyle.Contains(fsUnderline)) prefix += "<u>";
  if (first.FontStyle.Contains(fsItalic)) prefix += "<i>";
  if (first.FontStyle.Contains(fsBold)) prefix += "<b>";
  return Utf8ToWide(prefix) + CharsToWide(rest);
}

WideString TqelDrawText::GetFittedText() const { return CharsToWide(plainText_); }

// ---- Drawing ----

std::unique_ptr<TFont> TqelDrawText::CreateRotatedFont(TFont* Font, Integer Rotation) {
  auto rotated = std::make_unique<TFont>();
  rotated->Assign(Font);
  rotated->SetOrientation(Rotation * 10);
  return rotated;
}

void TqelDrawText::SpreadPixels(std::vector<Integer>& Values, Integer Lo, Integer Hi, Integer Step, Integer Count) {
  if (Count <= 0 || Hi < Lo) return;
  if (Lo == Hi) {
    Values[size_t(Lo)] += Step * Count;
    return;
  }
  Integer half = std::max<Integer>((Hi - Lo + 1) / 2, 1);
  if (Count == 1) {
    Values[size_t(Lo + half - 1)] += Step;
    return;
  }
  SpreadPixels(Values, Lo, Lo + half - 1, Step, Count / 2);
  SpreadPixels(Values, Lo + half, Hi, Step, Count - Count / 2);
}

Integer TqelDrawText::DeviceFontHeight(Integer Size) const {
  if (device_.Printer) return -Nearest(device_.DpiY * Size * deviceScale_ / 72);
  return -Nearest(Size * scaleY_ * ScreenDpi / 72);
}

void TqelDrawText::SelectFormat(const TqelHTMLTag& Tag) {
  TFont format;
  format.Assign(GetMeasureCanvas()->GetFont());
  // The height is in the device's pixels: on a printer the font is at the printer's resolution,
  // so that the printer canvas takes it as it is instead of converting it again by its size.
  if (device_.Printer) format.SetPixelsPerInch(device_.DpiY);
  format.SetHeight(DeviceFontHeight(Tag.FontSize));
  format.SetStyle(Tag.FontStyle);
  format.SetColor(Tag.FontColor);
  if (rotation_ == 0)
    device_.Canvas->SetFont(&format);
  else
    device_.Canvas->SetFont(CreateRotatedFont(&format, rotation_).get());
}

namespace {

// Where a text block of height H starts in the device rectangle, the width of its lines and the
// height free for it, for a rotation R (degrees, 0..359).
struct TBlockPlace {
  TPoint Start;
  Integer Width = 0;
  Integer Free = 0;
};

TBlockPlace PlaceBlock(const TRect& Rect, Integer R, Integer H, Extended S, Extended C) {
  const Integer L = Rect.Left, T = Rect.Top, Ri = Rect.Right, B = Rect.Bottom;
  TBlockPlace place;
  switch (R) {
    case 0: return {TPoint(L, T), Ri - L, B - T};
    case 90: return {TPoint(L, B), B - T, Ri - L};
    case 180: return {TPoint(Ri, B), Ri - L, B - T};
    case 270: return {TPoint(Ri, T), B - T, Ri - L};
    default: break;
  }
  place.Width = Nearest((Ri - L - S * H) / C);
  const Integer w = place.Width;
  if (R < 90) {
    place.Start = TPoint(L, T + Nearest(S * w));
    place.Free = H + B - place.Start.Y - Nearest(C * H);
  } else if (R < 180) {
    place.Start = TPoint(L + Nearest(C * w), B);
    place.Free = H + (B - T) - Nearest(C * H + S * w);
  } else if (R < 270) {
    place.Start = TPoint(Ri, B - Nearest(S * w));
    place.Free = H + place.Start.Y - T - Nearest(C * H);
  } else {
    place.Start = TPoint(L + Nearest(S * H), T);
    place.Free = H + (B - T) - Nearest(S * w + C * H);
  }
  return place;
}

bool IsBlank(char32_t Ch) { return Ch == 32 || Ch == 160; }

}  // namespace

void TqelDrawText::Draw(TCanvas* Canvas, TqelHAlign HAlign, TqelVAlign VAlign) {
  const Integer n = lines_->GetCount();
  if (n == 0) return;
  TCanvas* measure = GetMeasureCanvas();
  measure->Lock();
  TFont saved;
  saved.Assign(Canvas->GetFont());
  auto restore = Finally([&] {
    Canvas->SetFont(&saved);
    measure->Unlock();
    device_ = TDevice();
  });
  device_.Canvas = Canvas;
  device_.Printer = dynamic_cast<TqelPrinterCanvas*>(Canvas) != nullptr;
  if (device_.Printer) {
    device_.DpiX = GetDeviceCaps(Canvas->GetHandle(), LOGPIXELSX);
    device_.DpiY = GetDeviceCaps(Canvas->GetHandle(), LOGPIXELSY);
  }
  const Extended radians = rotation_ * std::numbers::pi / 180;
  device_.Sin = std::sin(radians);
  device_.Cos = std::cos(radians);
  SelectFormat(tags_.GetItems(0).front());

  // The block's height as laid out at 600 dpi, and the device's own pitch between lines.
  const Extended fontPixels = -measure->GetFont()->GetHeight();
  Integer height;
  if (device_.Printer) {
    Extended g = Extended(LayoutDpi) / device_.DpiY / deviceScale_;
    height = Nearest((lineSpacing_ * scaleY_ * g * n + fontPixels * n) / g);
  } else {
    height = Nearest((lineSpacing_ * LayoutScale * n + fontPixels * n) / LayoutScale * scaleY_);
  }
  const Integer pitch = -DeviceFontHeight(fontSize_) + Nearest(lineSpacing_ * scaleY_);
  std::vector<Integer> pitches(size_t(n), pitch);
  const Integer surplus = wysiwyg_ ? height - n * pitch : 0;
  SpreadPixels(pitches, 0, n - 2, surplus < 0 ? -1 : 1, std::abs(surplus));

  TBlockPlace place = PlaceBlock(deviceRect_, rotation_, height, std::abs(device_.Sin), std::abs(device_.Cos));
  // A centred block moves by half its free room, rounded to the nearest pixel once, so that its
  // lines keep their pitches.
  const Extended move = VAlign == vaBottom ? place.Free - height : VAlign == vaCenter ? (place.Free - height) / 2.0 : 0;
  Extended x = place.Start.X, y = place.Start.Y;
  if (rotation_ % 90 == 0) {
    x += Nearest(move * device_.Sin);
    y += Nearest(move * device_.Cos);
  } else {
    y += Nearest(rotation_ > 90 && rotation_ < 270 ? -move : move);
  }

  SetBkMode(Canvas->GetHandle(), TRANSPARENT);
  for (Integer i = 0; i < n; ++i) {
    const Integer flags = lineFlags_[size_t(i)];
    Integer indent =
        (flags & qelParagraphStart) && (HAlign == haLeft || HAlign == haBlock) ? Nearest(paragraphGap_ * scaleX_) : 0;
    TqelHAlign align = HAlign;
    if (HAlign == haBlock && (flags & qelParagraphEnd)) align = rtlReading_ ? haRight : haLeft;
    // The gap goes along the baseline, whichever way the text is turned.
    DrawLine(i, align, place.Width - indent, Nearest(y - indent * device_.Sin), Nearest(x + indent * device_.Cos));
    x += pitches[size_t(i)] * device_.Sin;
    y += pitches[size_t(i)] * device_.Cos;
  }
}

Integer TqelDrawText::DeviceWidths(const std::u32string& Line, const TqelHTMLTags& Tags, std::vector<Integer>& Widths) {
  const Integer spacing = Nearest(charSpacing_ * (device_.Printer ? device_.DpiX * deviceScale_ / ScreenDpi : scaleX_));
  Widths.assign(Line.size(), 0);
  measureBuffer_.resize(Line.size());
  Integer total = 0;
  for (size_t runStart = 0; runStart < Line.size();) {
    size_t runEnd = runStart + 1;
    while (runEnd < Line.size() && Tags[runEnd].SameAsPrevious) ++runEnd;
    SelectFormat(Tags[runStart]);
    String text = CharsToUtf8(std::u32string_view(Line).substr(runStart, runEnd - runStart));
    SIZE size{};
    GetTextExtentExPoint(device_.Canvas->GetHandle(), text, Integer(runEnd - runStart), 0, nullptr,
                         measureBuffer_.data() + runStart, &size);
    for (size_t i = runStart; i < runEnd; ++i) {
      Widths[i] = measureBuffer_[i] - (i > runStart ? measureBuffer_[i - 1] : 0) + spacing;
      total += Widths[i];
    }
    runStart = runEnd;
  }
  return total - spacing;
}

void TqelDrawText::DrawLine(Integer LineIndex, TqelHAlign Align, Integer Width, Integer Y, Integer X) {
  const std::u32string line = WideToChars(lines_->GetString(LineIndex));
  const TqelHTMLTags& tags = tags_.GetItems(LineIndex);
  const Integer count = Integer(line.size());
  const Integer spacing600 = Nearest(charSpacing_ * LayoutScale);
  std::vector<Integer> widths600;
  const Integer natural600 = CalcLineWidths(line, false, spacing600, LineIndex, widths600) - spacing600;
  std::vector<Integer>& widths = charWidths_;
  const Integer naturalDevice = DeviceWidths(line, tags, widths);
  Integer desired = naturalDevice;
  if (wysiwyg_)
    desired = device_.Printer ? Nearest(natural600 * deviceScale_ * device_.DpiX / LayoutDpi)
                              : Nearest(natural600 / LayoutScale * scaleX_);
  // A value is never broken over lines; one wider than its line is set closer to fit it whole,
  // rather than lose its ends to the clip.
  if (wysiwyg_ && rotation_ == 0 && desired > Width && IsValue(line)) desired = Width;
  Integer surplus = desired - naturalDevice;
  const Integer room = Width - desired;
  Extended shift = 0;
  Integer back = 0;
  if (Align == haRight) {
    // One past the room along the baseline, then a pixel back (two for a bold or italic line
    // that is not turned, whose last glyph leans over its advance).
    shift = room + 1;
    const bool slanted = tags.front().FontStyle.Contains(fsBold) || tags.front().FontStyle.Contains(fsItalic);
    back = slanted && rotation_ == 0 ? 2 : 1;
  } else if (Align == haCenter) {
    shift = room / 2.0;  // half a pixel goes to the even neighbour, as every rounding here
  }
  const Integer blanks = Integer(std::count_if(line.begin(), line.end(), IsBlank));
  if (Align == haBlock && blanks > 0) {
    const Integer extra = std::abs(Width) - naturalDevice;
    Integer each = extra / blanks, rest = extra % blanks;
    for (Integer i = 0; i < count; ++i) {
      if (!IsBlank(line[size_t(i)])) continue;
      widths[size_t(i)] += each + (rest > 0 ? 1 : rest < 0 ? -1 : 0);
      rest += rest > 0 ? -1 : rest < 0 ? 1 : 0;
    }
  } else if (surplus != 0) {
    const Integer step = surplus < 0 ? -1 : 1;
    surplus = std::abs(surplus);
    if (surplus >= count) {
      for (Integer& width : widths) width += step * (surplus / count);
      surplus %= count;
    }
    SpreadPixels(widths, 0, count - 1, step, surplus);
  }
  DrawRuns(line, tags, widths, X + Nearest(shift * device_.Cos) - back, Y - Nearest(shift * device_.Sin));
}

void TqelDrawText::DrawRuns(const std::u32string& Line, const TqelHTMLTags& Tags, const std::vector<Integer>& Widths,
                            Integer X, Integer Y) {
  Extended x = X, y = Y;
  for (size_t runStart = 0; runStart < Line.size();) {
    size_t runEnd = runStart + 1;
    while (runEnd < Line.size() && Tags[runEnd].SameAsPrevious) ++runEnd;
    const TqelHTMLTag& tag = Tags[runStart];
    SelectFormat(tag);
    const Integer drop = Nearest(tag.DropFactor * fontSize_ * scaleY_);
    String text = CharsToUtf8(std::u32string_view(Line).substr(runStart, runEnd - runStart));
    ExtTextOut(device_.Canvas->GetHandle(), Nearest(x + drop * device_.Sin), Nearest(y + drop * device_.Cos),
               UINT(textOutOptions_), &deviceRect_, text, Integer(runEnd - runStart),
               wysiwyg_ ? Widths.data() + runStart : nullptr);
    Integer runWidth = 0;
    for (size_t i = runStart; i < runEnd; ++i) runWidth += Widths[i];
    x += runWidth * device_.Cos;
    y -= runWidth * device_.Sin;
    runStart = runEnd;
  }
}
