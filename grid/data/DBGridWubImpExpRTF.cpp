// The grid as one RTF table: the body first into a cache while the colour and font tables fill,
// then the header and the body.

#include <algorithm>
#include <set>

#include "grid/base/WubLibVCL.h"
#include "grid/data/DBGridWubImpExp.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TDBGridWubExportAsRTF)

namespace {

// The body cache grows in 128 KB steps.
constexpr Integer kRtfHalfDelta = 65536;

// Sides of a cell's border.
enum : Byte { kSideLeft = 1, kSideTop = 2, kSideRight = 4, kSideBottom = 8, kAllSides = 15 };

// Text as RTF writes it: the control characters { } \ escaped, everything beyond ASCII as \uN
// (N the signed 16-bit code unit) followed by "?" for readers without Unicode.
String RtfText(const String& Text) {
  String out;
  out.reserve(Text.size());
  for (char16_t unit : Utf8ToWide(Text)) {
    if (unit == u'\\' || unit == u'{' || unit == u'}') {
      out += '\\';
      out += char(unit);
    } else if (unit < 0x80) {
      out += char(unit);
    } else {
      out += "\\u" + IntToStr(Integer(int16_t(unit))) + "?";
    }
  }
  return out;
}

String AlignmentControlWord(TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify: return "\\qr";
    case taCenter: return "\\qc";
    default: return "\\ql";
  }
}

// A cell's right edge in twips advanced by a column Width pixels wide (truncated, as whole twips).
Integer AdvanceTwips(Integer X, Integer Width, Integer PixelsPerInch) {
  return X + Integer(Int64(Width) * 1440 / PixelsPerInch);
}

}  // namespace

void TDBGridWubExportAsRTF::ExportStream(TStream* Stream, bool IsExportAll) {
  TMemoryStreamWub body(kRtfHalfDelta);
  auto forget = Finally([&] {
    fonts_.clear();
    colors_.clear();
  });
  colors_ = {ColorToRGB(clBlack), ColorToRGB(clWhite), ColorToRGB(clBtnFace)};
  TDBGridWubExport::ExportStream(&body, IsExportAll);
  if (body.GetSize() == 0) return;  // nothing to export: no dataset
  StreamWriteText(Stream, Header());
  Stream->WriteBuffer(body.GetMemory(), Integer(body.GetSize()));
}

String TDBGridWubExportAsRTF::Header() const {
  String header = "{\\rtf0\\ansi\r\n{\\colortbl";
  for (const COLORREF rgb : colors_) {
    header += "\\red" + IntToStr(Integer(rgb & 0xFF)) + "\\green" + IntToStr(Integer(rgb >> 8 & 0xFF)) + "\\blue" +
              IntToStr(Integer(rgb >> 16 & 0xFF)) + ";";
  }
  header += "}\r\n{\\fonttbl";
  for (size_t i = 0; i < fonts_.size(); ++i)
    header += "\\f" + IntToStr(Integer(i)) + "\\fnil " + RtfText(fonts_[i]) + ";";
  return header + "}\r\n";
}

void TDBGridWubExportAsRTF::EndOutput() { WriteRaw("}"); }

void TDBGridWubExportAsRTF::WriteRaw(const String& Text) { StreamWriteText(GetStream(), Text); }

void TDBGridWubExportAsRTF::WriteLine(const String& Text) { WriteRaw(Text + "\r\n"); }

Integer TDBGridWubExportAsRTF::FontTableIndex(const String& Name) {
  auto found = std::find(fonts_.begin(), fonts_.end(), Name);
  if (found != fonts_.end()) return Integer(found - fonts_.begin());
  fonts_.push_back(Name);
  return Integer(fonts_.size() - 1);
}

Integer TDBGridWubExportAsRTF::ColorTableIndex(TColor Color) {
  const COLORREF rgb = ColorToRGB(Color);
  auto found = std::find(colors_.begin(), colors_.end(), rgb);
  if (found != colors_.end()) return Integer(found - colors_.begin());
  colors_.push_back(rgb);
  return Integer(colors_.size() - 1);
}

void TDBGridWubExportAsRTF::WriteFormattedText(TFont* Font, const String& Text, TColor Background) {
  String words = "\\fs" + IntToStr(Font->GetSize() * 2);
  const TFontStyles style = Font->GetStyle();
  if (style.Contains(fsBold)) words += "\\b";
  if (style.Contains(fsItalic)) words += "\\i";
  if (style.Contains(fsStrikeOut)) words += "\\strike";
  if (style.Contains(fsUnderline)) words += "\\ul";
  words += "\\f" + IntToStr(FontTableIndex(Font->GetName()));
  words += "\\cf" + IntToStr(ColorTableIndex(Font->GetColor()));
  words += "\\cb" + IntToStr(ColorTableIndex(Background));
  WriteRaw(words + " " + RtfText(Text));
}

void TDBGridWubExportAsRTF::WriteCellBorders(bool Left, bool Top, bool Right, bool Bottom) {
  const std::pair<bool, const char*> sides[] = {
      {Left, "\\clbrdrl"}, {Top, "\\clbrdrt"}, {Bottom, "\\clbrdrb"}, {Right, "\\clbrdrr"}};
  for (const auto& [on, word] : sides) {
    if (!on) continue;
    WriteRaw(word);
    WriteRaw("\\brdrs");
    WriteLine("\\brdrcf0");
  }
}

void TDBGridWubExportAsRTF::WriteCellParagraph(TAlignment Alignment, const String& Spacing, TFont* Font,
                                               const String& Text, TColor Background) {
  WriteRaw("\\pard\\intbl{" + AlignmentControlWord(Alignment) + "\\sb" + Spacing + "\\sa" + Spacing);
  WriteFormattedText(Font, Text, Background);
  WriteLine("\\cell}");
}

void TDBGridWubExportAsRTF::WriteRowFrame(const TColumnsWubList& Columns, const std::vector<TColor>& Shading,
                                          const std::vector<Byte>& Sides) {
  WriteRaw("\\trowd");
  WriteLine("\\trgaph40");
  const Integer ppi = PixelsPerInch();
  Integer x = 0;
  for (Integer i = 0; i < Columns.GetCount(); ++i) {
    const Byte sides = Sides.empty() ? Byte(kAllSides) : Sides[size_t(i)];
    WriteCellBorders(sides & kSideLeft, sides & kSideTop, sides & kSideRight, sides & kSideBottom);
    x = AdvanceTwips(x, ExportedColumn(Columns, i)->GetWidth(), ppi);
    WriteRaw("\\clshdng10000\\clcfpat" + IntToStr(ColorTableIndex(Shading[size_t(i)])));
    WriteLine("\\cellx" + IntToStr(x));
  }
  WriteLine("{\\trrh0");
}

// The screen's pixels per inch; a device that reports none counts as 96.
Integer TDBGridWubExportAsRTF::PixelsPerInch() {
  TWindowDC screen(nullptr);
  const int ppi = screen.GetDC() ? GetDeviceCaps(screen.GetDC(), LOGPIXELSX) : 0;
  return ppi > 0 ? ppi : 96;
}

String TDBGridWubExportAsRTF::Spacing() const { return GetDBGrid()->GetFlat() ? "12" : "24"; }

TColor TDBGridWubExportAsRTF::DataCellShading(TColumnWub* Column) {
  TColor background = Column->GetColor();
  if (TGetCellParamsEventWub handler = GetDBGrid()->GetOnGetCellParams()) {
    TFont font;
    font.Assign(Column->GetFont());
    handler(GetDBGrid(), Column, &font, background, TGridDrawState());
  }
  return background;
}

void TDBGridWubExportAsRTF::WriteRecordRow(const TColumnsWubList& Columns) {
  std::vector<TColor> shading;
  for (Integer i = 0; i < Columns.GetCount(); ++i) shading.push_back(DataCellShading(ExportedColumn(Columns, i)));
  WriteRowFrame(Columns, shading);
  TDBGridWubExport::WriteRecordRow(Columns);
  WriteLine("\\pard\\intbl\\row}");
}

void TDBGridWubExportAsRTF::WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) {
  WriteCellParagraph(Params->GetAlignment(), Spacing(), Params->GetFont(), Params->GetText(), Params->GetBackground());
}

void TDBGridWubExportAsRTF::WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo) {
  std::vector<TColor> shading;
  TFont font;
  for (Integer i = 0; i < Columns.GetCount(); ++i) shading.push_back(FooterCell(Columns, i, FooterNo, font).Background);
  WriteRowFrame(Columns, shading);
  TDBGridWubExport::WriteFooterRow(Columns, FooterNo);
  WriteLine("\\pard\\intbl\\row}");
}

void TDBGridWubExportAsRTF::WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text,
                                             TAlignment Alignment, TColor Background, TFont* Font, TColumnWub* Column) {
  WriteCellParagraph(Alignment, Spacing(), Font, Text, Background);
}

void TDBGridWubExportAsRTF::WriteTitleRow(const TColumnsWubList& Columns) {
  TCustomDBGridWub* grid = GetDBGrid();
  bool leaves = Columns.GetCount() > 0;
  for (Integer i = 0; i < Columns.GetCount(); ++i)
    leaves = leaves && grid->GetTitleLeaf(Columns.GetItem(i)->GetIndex());
  if (grid->GetUseMultiTitle() && leaves) return WriteMultiTitleRows(Columns);
  std::vector<TColor> shading;
  for (Integer i = 0; i < Columns.GetCount(); ++i) shading.push_back(Columns.GetItem(i)->GetTitle()->GetColor());
  WriteRowFrame(Columns, shading);
  for (Integer i = 0; i < Columns.GetCount(); ++i) {
    TColumnTitleWub* title = Columns.GetItem(i)->GetTitle();
    WriteCellParagraph(title->GetAlignment(), Spacing(), title->GetFont(), TitleCaption(Columns.GetItem(i)),
                       title->GetColor());
  }
  WriteLine("\\pard\\intbl\\row}");
}

// The title tree laid out as a matrix, row 0 the columns' own captions, the last row the topmost:
// each row holds every column's cell at that level, and a cell spanning several columns or levels
// is written once, in its top-left place, without the borders between the places it covers.
void TDBGridWubExportAsRTF::WriteMultiTitleRows(const TColumnsWubList& Columns) {
  TCustomDBGridWub* grid = GetDBGrid();
  const size_t count = size_t(Columns.GetCount());
  const Integer ppi = PixelsPerInch();
  const String spacing = IntToStr(std::abs((grid->GetVTitleMargin() * 720 - 20 * ppi) / ppi));
  std::vector<THeadTreeNode*> nodes(count);
  std::vector<Integer> heights(count);
  for (size_t c = 0; c < count; ++c) {
    nodes[c] = grid->GetTitleLeaf(Columns.GetItem(Integer(c))->GetIndex());
    heights[c] = nodes[c]->GetHeight();
  }
  std::vector<std::vector<THeadTreeNode*>> matrix;
  for (;;) {
    const Integer lowest = *std::min_element(heights.begin(), heights.end());
    std::vector<THeadTreeNode*> row = nodes;
    bool moved = false;
    for (size_t c = 0; c < count; ++c) {
      if (heights[c] != lowest || !nodes[c]->GetParent()) continue;
      nodes[c] = nodes[c]->GetParent();
      heights[c] += nodes[c]->GetHeight();
      moved = true;
    }
    if (!matrix.empty() && !moved) break;
    // The tree's root holds no caption of its own.
    std::replace_if(
        row.begin(), row.end(), [](THeadTreeNode* Node) { return !Node->GetParent(); }, nullptr);
    matrix.push_back(row);
  }
  std::set<TTitleCell> noLeft, noTop, noRight, noBottom;
  for (Integer r = Integer(matrix.size()) - 1; r >= 0; --r) {
    std::vector<THeadTreeNode*>& row = matrix[size_t(r)];
    for (size_t c = 0; c < count; ++c) {
      THeadTreeNode* node = row[c];
      if (!node) continue;
      size_t right = c;
      while (right + 1 < count && row[right + 1] == node) ++right;
      Integer bottom = r;
      while (bottom > 0 && matrix[size_t(bottom - 1)][c] == node) --bottom;
      for (Integer rr = bottom; rr <= r; ++rr)
        for (size_t cc = c; cc <= right; ++cc) {
          if (rr != r || cc != c) matrix[size_t(rr)][cc] = nullptr;
          const TTitleCell cell{rr, Integer(cc)};
          if (cc > c) noLeft.insert(cell);
          if (cc < right) noRight.insert(cell);
          if (rr < r) noTop.insert(cell);
          if (rr > bottom) noBottom.insert(cell);
        }
    }
    std::vector<TColor> shading;
    std::vector<Byte> sides;
    for (size_t c = 0; c < count; ++c) {
      const TTitleCell cell{r, Integer(c)};
      shading.push_back(r > 0 ? grid->GetFixedColor() : Columns.GetItem(Integer(c))->GetTitle()->GetColor());
      sides.push_back(Byte((noLeft.count(cell) ? 0 : kSideLeft) | (noTop.count(cell) ? 0 : kSideTop) |
                           (noRight.count(cell) ? 0 : kSideRight) | (noBottom.count(cell) ? 0 : kSideBottom)));
    }
    WriteRowFrame(Columns, shading, sides);
    for (size_t c = 0; c < count; ++c) {
      TColumnTitleWub* title = Columns.GetItem(Integer(c))->GetTitle();
      TFont* font = r > 0 ? grid->GetTitleFont() : title->GetFont();
      if (THeadTreeNode* node = row[c]) {
        WriteCellParagraph(taCenter, spacing, font, node->GetCaption(), shading[c]);
      } else {
        WriteRaw("\\pard\\intbl{\\qc");
        WriteFormattedText(font, String(), shading[c]);
        WriteLine("\\cell}");
      }
    }
    WriteLine("\\pard\\intbl\\row}");
  }
}
