#include "editors/qvEditTextUtils.h"

#include <algorithm>

#include "lookandfeel/qvGraphics.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"

namespace {

const String kEllipsis = "...";

// The byte length of the character that starts at Text[0] (a malformed byte counts alone).
Integer CharBytes(const char* Text, Integer Length) {
  size_t pos = 0;
  Utf8Next(std::string_view(Text, size_t(Length)), pos);
  return Integer(pos);
}

bool IsStretched(const TqvTextLayoutParams& P) {
  return P.HorzAlignment == tlJustify || P.HorzAlignment == tlDistribute;
}

// The byte ends of the characters of Text.
std::vector<Integer> CharacterEnds(const char* Text, Integer Length) {
  std::vector<Integer> ends;
  for (Integer i = 0; i < Length; i += CharBytes(Text + i, Length - i))
    ends.push_back(i + CharBytes(Text + i, Length - i));
  return ends;
}

// How many bytes of Text fit in Width, at least one character: the count of characters is halved
// until it fits (or is one), then a binary search up to the whole text finds the largest that fits.
Integer FittingBytes(HDC DC, const char* Text, Integer Length, Integer Width, bool Tabbed) {
  const std::vector<Integer> ends = CharacterEnds(Text, Length);
  if (ends.empty()) return 0;
  auto fits = [&](size_t Count) { return MeasureTextExtent(DC, Text, ends[Count - 1], Tabbed).cx <= Width; };
  size_t low = ends.size();
  while (low >= 2 && !fits(low)) low /= 2;
  for (size_t top = ends.size(); low < top;) {
    const size_t mid = (low + top + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      top = mid - 1;
  }
  return ends[low - 1];
}

// What the row breaker may take without measuring: a text far wider than the row (more than eight
// times) answers one character, and the breaker then measures character by character instead.
Integer CountFittingBytes(HDC DC, const char* Text, Integer Length, Integer Width, bool Tabbed) {
  if (Length <= 0) return 0;
  if (double(MeasureTextExtent(DC, Text, Length, Tabbed).cx) / double(std::max(Width, 1)) > 8.0)
    return CharBytes(Text, Length);
  return FittingBytes(DC, Text, Length, Width, Tabbed);
}

class TRowBreaker {
public:
  TRowBreaker(HDC ADC, const String& AText, Integer AWidth, const TqvTextLayoutParams& AParams)
      : dc_(ADC), text_(AText), width_(std::max(AWidth, 1)), p_(AParams) {}

  TqvTextRow Break(Integer& Pos, bool Last) {
    const Integer start = Pos, size = Integer(text_.size());
    const char* s = text_.data();
    const bool canBreak = !p_.SingleLine && (p_.WordBreak || IsStretched(p_));
    const bool breakInWords = canBreak && (p_.CharBreak || SysLocale.FarEast);
    const bool ellipsis = Last && p_.EndEllipsis && !p_.FullRowsOnly && !p_.NoClip && !IsStretched(p_);
    const bool checkWidth = canBreak || ellipsis || p_.SingleLine;
    const Integer fit = CountFittingBytes(dc_, s + start, size - start, width_, p_.ExpandTabs);

    Integer end = start, breaks = 0, lastBreak = -1, breaksBeforeLast = 0, width = 0;
    bool lineEnd = false;
    for (Integer i = start; i < size;) {
      const Integer n = CharBytes(s + i, size - i);
      const char c = s[i];
      if ((c == '\r' || c == '\n') && !ellipsis && !p_.SingleLine) {
        if (p_.HorzAlignment == tlJustify) breaks = 0;
        lineEnd = true;
        break;
      }
      if (char32_t(static_cast<unsigned char>(c)) == p_.BreakChar || c == '\t') {
        lastBreak = i;
        breaksBeforeLast = breaks;
        ++breaks;
      }
      end = i + n;
      width = p_.ExpandTabs ? MeasureTextExtent(dc_, s + start, end - start, true).cx
                            : width + MeasureTextExtent(dc_, s + i, n, false).cx;
      if (checkWidth && end - start > fit && width > width_) {
        // The row keeps the character that crossed the width: drawn, it does not fit and is cut,
        // with its ellipsis.
        if (ellipsis || p_.SingleLine) break;
        if (lastBreak >= 0) {
          end = lastBreak;
          breaks = breaksBeforeLast;
          break;
        }
        if (breakInWords) {
          if (end - n > start) end -= n;
          break;
        }
      }
      i = end;
    }
    if (!lineEnd && end < start) end = start;
    if (IsStretched(p_)) {
      while (end > start && (char32_t(static_cast<unsigned char>(s[end - 1])) == p_.BreakChar || s[end - 1] == '\t')) {
        --end;
        --breaks;
      }
      breaks = std::max(breaks, 0);
    }
    TqvTextRow row;
    row.Text = s + start;
    row.TextLength = end - start;
    row.StartOffset = start;
    row.BreakCount = breaks;
    TSize extent = MeasureTextExtent(dc_, row.Text, row.TextLength, p_.ExpandTabs);
    row.TextWidth = extent.cx;
    row.TextHeight = p_.CharHeight;
    Pos = Skip(end, row);
    return row;
  }

private:
  // Past the row: the break characters that follow, one tab, one carriage return, one line feed.
  Integer Skip(Integer Pos, TqvTextRow& Row) {
    const Integer size = Integer(text_.size());
    while (Pos < size && char32_t(static_cast<unsigned char>(text_[size_t(Pos)])) == p_.BreakChar) ++Pos;
    if (Pos < size && text_[size_t(Pos)] == '\t') ++Pos;
    bool paragraphEnd = false;
    if (Pos < size && text_[size_t(Pos)] == '\r') ++Pos, paragraphEnd = true;
    if (Pos < size && text_[size_t(Pos)] == '\n') ++Pos, paragraphEnd = true;
    if (p_.HorzAlignment == tlJustify && (paragraphEnd || Pos >= size)) Row.BreakCount = 0;
    return Pos;
  }

  HDC dc_;
  const String& text_;
  Integer width_;
  const TqvTextLayoutParams& p_;
};

}  // namespace

TqvTextLayoutParams GetTextLayoutParams(HDC ADC, Integer AFlags) {
  TEXTMETRIC tm;
  GetTextMetrics(ADC, &tm);
  TqvTextLayoutParams p;
  p.UseExternalLeading = AFlags & tlExternalLeading;
  p.CharHeight = tm.tmHeight;
  p.ExternalLeading = p.UseExternalLeading ? tm.tmExternalLeading : 0;
  p.RowHeight = p.CharHeight + p.ExternalLeading;
  p.EndEllipsis = AFlags & tlEndEllipsis;
  p.EllipsisWidth = p.EndEllipsis ? MeasureTextExtent(ADC, kEllipsis.data(), 3, false).cx : 0;
  p.BreakChar = tm.tmBreakChar;
  p.HorzAlignment = AFlags & 0x7;
  p.VertAlignment = AFlags & 0x30;
  p.KeepInsideLeft = AFlags & tlKeepInsideLeft;
  p.KeepInsideTop = AFlags & tlKeepInsideTop;
  p.WordBreak = AFlags & tlWordBreak;
  p.SingleLine = AFlags & tlSingleLine;
  p.ExpandTabs = AFlags & tlExpandTabs;
  p.FullRowsOnly = AFlags & tlFullRowsOnly;
  p.NoClip = AFlags & tlNoClip;
  p.CharBreak = AFlags & tlCharBreak;
  p.RowCountOnly = AFlags & tlRowCountOnly;
  p.MaxCharWidth = tm.tmMaxCharWidth;
  p.CharSet = tm.tmCharSet;
  return p;
}

TqvTextLayoutParams GetTextLayoutParams(TCanvas* ACanvas, Integer AFlags) {
  return GetTextLayoutParams(ACanvas->GetHandle(), AFlags);
}

bool MakeTextRows(HDC ADC, const String& AText, const TRect& R, Integer AMaxRowCount, Integer& ARowCount,
                  TqvTextRows& ARows, const TqvTextLayoutParams& AParams) {
  ARows.clear();
  ARowCount = 0;
  if (AText.empty()) return true;
  const Integer height = R.Bottom - R.Top, size = Integer(AText.size());
  if (AParams.RowCountOnly && AParams.SingleLine) {
    TqvTextRow row;
    row.Text = AText.data();
    row.TextLength = size;
    row.TextWidth = MeasureTextExtent(ADC, row.Text, size, AParams.ExpandTabs).cx;
    row.TextHeight = AParams.CharHeight;
    ARows.push_back(row);
    ARowCount = 1;
    return true;
  }
  TRowBreaker breaker(ADC, AText, R.Right - R.Left, AParams);
  Integer pos = 0, sum = 0;
  bool last = false;
  while (pos < size && !last) {
    ++ARowCount;
    if (ARows.capacity() < size_t(ARowCount)) ARows.reserve(ARows.capacity() + 4);
    sum += AParams.RowHeight;
    const bool top = AParams.VertAlignment == tlVertTop && !AParams.RowCountOnly;
    last = AParams.SingleLine || (AMaxRowCount > 0 && ARowCount >= AMaxRowCount) ||
           (top && (AParams.FullRowsOnly && !AParams.NoClip ? sum + AParams.RowHeight > height : sum > height));
    ARows.push_back(breaker.Break(pos, last));
  }
  return !(AMaxRowCount > 0 && ARowCount >= AMaxRowCount && !AParams.SingleLine && !AParams.RowCountOnly && pos < size);
}

bool MakeTextRows(TCanvas* ACanvas, const String& AText, const TRect& R, Integer AMaxRowCount, Integer& ARowCount,
                  TqvTextRows& ARows, const TqvTextLayoutParams& AParams) {
  return MakeTextRows(ACanvas->GetHandle(), AText, R, AMaxRowCount, ARowCount, ARows, AParams);
}

void PlaceTextRows(const TRect& R, const TqvTextLayoutParams& AParams, Integer ARowCount, TqvTextRows& ARows) {
  Integer count = std::min<Integer>(ARowCount, Integer(ARows.size()));
  if (count <= 0) return;
  const Integer height = R.Bottom - R.Top, width = R.Right - R.Left;
  Integer step = AParams.RowHeight, extra = 0;
  if (count > 1 && AParams.VertAlignment == tlVertDistribute) {
    Integer gap = height - AParams.CharHeight;
    if (AParams.RowHeight * (count - 1) < gap) {
      step = gap / (count - 1);
      extra = gap % (count - 1);
    }
  }
  Integer y = AParams.VertAlignment == tlVertCenter   ? R.Top + (height - count * step) / 2
              : AParams.VertAlignment == tlVertBottom ? R.Bottom - count * step + AParams.ExternalLeading
                                                      : R.Top;
  if (AParams.KeepInsideTop) y = std::max(y, R.Top);
  for (Integer i = 0; i < count; ++i) {
    TqvTextRow& row = ARows[size_t(i)];
    Integer x = AParams.HorzAlignment == tlHorzCenter ? R.Left + (width - row.TextWidth) / 2
                : AParams.HorzAlignment == tlRight    ? R.Right - row.TextWidth
                                                      : R.Left;
    row.TextOriginX = AParams.KeepInsideLeft ? std::max(x, R.Left) : x;
    row.TextOriginY = y;
    y += step + (extra-- > 0 ? 1 : 0);
  }
}

namespace {

// The left and right of the highlighted bytes [From, To) inside a row, from the extents of its
// characters; mirrored for text of a far-eastern character set written right to left.
std::pair<Integer, Integer> HighlightSpan(HDC DC, const TqvTextRow& Row, Integer From, Integer To, Byte CharSet) {
  String text(Row.Text, size_t(Row.TextLength));
  std::vector<int> dx(Utf8Length(text) + 1);
  SIZE size{};
  GetTextExtentExPoint(DC, text, -1, 0, nullptr, dx.data(), &size);
  auto at = [&](Integer byte) {
    Integer chars = Integer(Utf8Length(std::string_view(text).substr(0, size_t(byte))));
    return chars == 0 ? 0 : dx[size_t(chars - 1)];
  };
  Integer left = at(From), right = at(To);
  if (IsFarEastCharsetText(CharSet, text)) return {Row.TextWidth - right, Row.TextWidth - left};
  return {left, right};
}

void DrawRowText(HDC DC, const TqvTextRow& Row, Integer Length, const TqvTextLayoutParams& P) {
  String text(Row.Text, size_t(Length));
  if (P.ExpandTabs)
    TabbedTextOut(DC, Row.TextOriginX, Row.TextOriginY, text, -1, 0, nullptr, Row.TextOriginX);
  else
    TextOut(DC, Row.TextOriginX, Row.TextOriginY, text);
}

}  // namespace

void DrawTextRows(HDC ADC, const TRect& R, const TqvTextLayoutParams& AParams, bool AEllipsisForLast,
                  TColor AHighlightTextColor, TColor AHighlightBkColor, Integer AHighlightLength,
                  Integer AHighlightStart, Integer ARowCount, const TqvTextRows& ARows) {
  const Integer count = std::min<Integer>(ARowCount, Integer(ARows.size()));
  const Integer width = R.Right - R.Left;
  int oldMode = SetBkMode(ADC, TRANSPARENT);
  HBRUSH highlight = AHighlightLength > 0 ? CreateSolidBrush(ColorToRGB(AHighlightBkColor)) : nullptr;
  for (Integer i = 0; i < count; ++i) {
    const TqvTextRow& row = ARows[size_t(i)];
    const bool lastRow = i == count - 1;
    if (row.TextLength == 0) {
      if (lastRow && AParams.EndEllipsis && AEllipsisForLast) TextOut(ADC, row.TextOriginX, row.TextOriginY, kEllipsis);
      continue;
    }
    const Integer bandTop = row.TextOriginY, bandBottom = row.TextOriginY + AParams.RowHeight;
    const bool ellipsis = AParams.EndEllipsis && lastRow && (AEllipsisForLast || row.TextWidth > width);
    const bool justify = !ellipsis && IsStretched(AParams) && row.TextWidth < width && row.BreakCount > 0;
    if (justify) SetTextJustification(ADC, width - row.TextWidth, row.BreakCount);
    HRGN clip = nullptr;
    const bool clipped = !AParams.NoClip && (row.TextWidth > width || bandTop < R.Top || bandBottom > R.Bottom);
    if (clipped)
      clip = PushClipRect(ADC, TRect(R.Left, std::max(bandTop, R.Top), R.Right, std::min(bandBottom, R.Bottom)));
    Integer length = row.TextLength;
    if (ellipsis)
      length = FittingBytes(ADC, row.Text, row.TextLength, width - AParams.EllipsisWidth, AParams.ExpandTabs);
    DrawRowText(ADC, row, length, AParams);
    const Integer from = std::max(AHighlightStart, row.StartOffset);
    const Integer to = std::min(AHighlightStart + AHighlightLength, row.StartOffset + length);
    if (highlight && from < to) {
      auto [left, right] = HighlightSpan(ADC, row, from - row.StartOffset, to - row.StartOffset, AParams.CharSet);
      TRect band(row.TextOriginX + left, bandTop, row.TextOriginX + right, bandBottom);
      FillRect(ADC, &band, highlight);
      HRGN inner = PushClipRect(ADC, band);
      COLORREF oldColor = SetTextColor(ADC, ColorToRGB(AHighlightTextColor));
      DrawRowText(ADC, row, length, AParams);
      SetTextColor(ADC, oldColor);
      PopClipRegion(ADC, inner);
    }
    if (ellipsis) {
      Integer x = row.TextOriginX + MeasureTextExtent(ADC, row.Text, length, AParams.ExpandTabs).cx;
      if (x < R.Right) {
        if (!AParams.NoClip && x + AParams.EllipsisWidth > R.Right) {
          RECT rect{x, bandTop, R.Right, bandBottom};
          ExtTextOut(ADC, x, row.TextOriginY, ETO_CLIPPED, &rect, kEllipsis);
        } else {
          TextOut(ADC, x, row.TextOriginY, kEllipsis);
        }
      }
    }
    if (clipped) PopClipRegion(ADC, clip);
    if (justify) SetTextJustification(ADC, 0, 0);
  }
  if (highlight) DeleteObject(highlight);
  SetBkMode(ADC, oldMode);
}

Integer MaxTextRowWidth(const TqvTextRows& ARows, Integer ACount) {
  Integer result = 0;
  for (Integer i = 0; i < std::min<Integer>(ACount, Integer(ARows.size())); ++i)
    result = std::max(result, ARows[size_t(i)].TextWidth);
  return result;
}

TSize MeasureTextExtent(HDC ADC, const char* AText, Integer ALength, bool ATabbed) {
  String text(AText, size_t(std::max(ALength, 0)));
  if (ATabbed) {
    DWORD extent = GetTabbedTextExtent(ADC, text, -1, 0, nullptr);
    return TSize{Integer(extent & 0xFFFF), Integer(extent >> 16)};
  }
  SIZE size{};
  GetTextExtentPoint32(ADC, text, -1, &size);
  return TSize{size.cx, size.cy};
}
