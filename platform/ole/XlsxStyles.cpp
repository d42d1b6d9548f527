#include "platform/ole/XlsxStylesInternal.h"

#include <cstdio>
#include <limits>

#include "platform/ole/XlsxXmlInternal.h"

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kFirstCustomNumberFormat = 164;  // those below are the file format's own

const char* HorizontalName(Integer a) {
  switch (a) {
    case xlLeft: return "left";
    case xlCenter: return "center";
    case xlRight: return "right";
    case xlJustify: return "justify";
    case xlDistributed: return "distributed";
    default: return nullptr;  // general
  }
}

const char* VerticalName(Integer a) {
  switch (a) {
    case xlTop: return "top";
    case xlCenter: return "center";
    case xlJustify: return "justify";
    case xlDistributed: return "distributed";
    default: return nullptr;  // bottom, the file format's default
  }
}

const char* BorderName(const TBorderLine& b) {
  bool heavy = b.Weight == xlMedium || b.Weight == xlThick;
  switch (b.LineStyle) {
    case xlContinuous:
      if (b.Weight == xlHairline) return "hair";
      if (b.Weight == xlMedium) return "medium";
      if (b.Weight == xlThick) return "thick";
      return "thin";
    case xlDash: return heavy ? "mediumDashed" : "dashed";
    case xlDot: return b.Weight == xlHairline ? "hair" : "dotted";
    case xlDouble: return "double";
    case xlDashDot: return heavy ? "mediumDashDot" : "dashDot";
    case xlDashDotDot: return heavy ? "mediumDashDotDot" : "dashDotDot";
    case xlSlantDashDot: return "slantDashDot";
    default: return nullptr;
  }
}

String Attribute(const char* name, std::string_view value) {
  String a = String(" ") + name + "=\"";
  AppendEscaped(a, value, true);
  return a + "\"";
}

String NumberAttribute(const char* name, double value) {
  String a = String(" ") + name + "=\"";
  AppendNumber(a, value);
  return a + "\"";
}

String FontXml(const TCellStyle& s) {
  String xml = "<font>";
  if (s.Bold) xml += "<b/>";
  if (s.Italic) xml += "<i/>";
  if (s.Underline == xlUnderlineStyleSingle) xml += "<u/>";
  if (s.Underline == xlUnderlineStyleDouble) xml += "<u val=\"double\"/>";
  xml += "<sz" + NumberAttribute("val", s.FontSize) + "/>";
  if (s.FontColor == 0) {
    xml += "<color theme=\"1\"/>";
  } else {
    // The spreadsheet's colours are BGR; the file's are ARGB.
    auto bgr = static_cast<uint32_t>(s.FontColor);
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "FF%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    xml += String("<color rgb=\"") + rgb + "\"/>";
  }
  xml += "<name" + Attribute("val", s.FontName) + "/><family val=\"2\"/>";
  if (s.FontName == TCellStyle().FontName) xml += "<scheme val=\"minor\"/>";  // the theme's own font
  return xml + "</font>";
}

String BorderXml(const TCellStyle& s) {
  String xml = "<border>";
  for (auto [side, name] : {std::pair{bsLeft, "left"}, {bsRight, "right"}, {bsTop, "top"}, {bsBottom, "bottom"}}) {
    const char* style = BorderName(s.Borders[side]);
    xml += style ? String("<") + name + " style=\"" + style + "\"><color auto=\"1\"/></" + name + ">"
                 : String("<") + name + "/>";
  }
  return xml + "<diagonal/></border>";
}

// The attributes of the format's alignment element; empty for the default alignment.
String AlignmentAttributes(const TCellStyle& s) {
  String a;
  if (const char* h = HorizontalName(s.HorizontalAlignment)) a += Attribute("horizontal", h);
  if (const char* v = VerticalName(s.VerticalAlignment)) a += Attribute("vertical", v);
  if (s.WrapText) a += " wrapText=\"1\"";
  return a;
}

String FormatXml(uint32_t numberFormat, uint32_t font, uint32_t border, const String& alignment) {
  String xml = "<xf numFmtId=\"" + std::to_string(numberFormat) + "\" fontId=\"" + std::to_string(font) +
               "\" fillId=\"0\" borderId=\"" + std::to_string(border) + "\" xfId=\"0\"";
  if (numberFormat) xml += " applyNumberFormat=\"1\"";
  if (font) xml += " applyFont=\"1\"";
  if (border) xml += " applyBorder=\"1\"";
  if (alignment.empty()) return xml + "/>";
  return xml + " applyAlignment=\"1\"><alignment" + alignment + "/></xf>";
}

template <class Each>
void AppendList(String& out, const char* name, const std::vector<String>& items, Each each) {
  out += String("<") + name + " count=\"" + std::to_string(items.size()) + "\">";
  for (const String& item : items) each(item);
  out += String("</") + name + ">";
}

}  // namespace

uint32_t TXlsxStyles::TTable::Add(String xml) {
  auto [it, added] = Numbers.emplace(xml, First + static_cast<uint32_t>(Items.size()));
  if (added) Items.push_back(std::move(xml));
  return it->second;
}

TXlsxStyles::TXlsxStyles(const TStyleTable& styles) : styles_(styles), formatOf_(styles.GetCount(), kNone) {
  const TCellStyle plain;
  numberFormats_.First = kFirstCustomNumberFormat;
  fonts_.Add(FontXml(plain));
  borders_.Add(BorderXml(plain));
  formats_.Add(FormatXml(0, 0, 0, AlignmentAttributes(plain)));
}

uint32_t TXlsxStyles::NumberFormatOf(const TCellStyle& s) {
  if (s.NumberFormat == TCellStyle().NumberFormat) return 0;
  return numberFormats_.Add(s.NumberFormat);
}

uint32_t TXlsxStyles::FormatOf(TStyleId style) {
  if (formatOf_[style] == kNone) {
    const TCellStyle& s = styles_[style];
    formatOf_[style] = formats_.Add(
        FormatXml(NumberFormatOf(s), fonts_.Add(FontXml(s)), borders_.Add(BorderXml(s)), AlignmentAttributes(s)));
  }
  return formatOf_[style];
}

String TXlsxStyles::GetXml() const {
  String xml = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!numberFormats_.Items.empty()) {
    uint32_t id = numberFormats_.First;
    AppendList(xml, "numFmts", numberFormats_.Items, [&](const String& code) {
      xml += "<numFmt numFmtId=\"" + std::to_string(id++) + "\"" + Attribute("formatCode", code) + "/>";
    });
  }
  auto verbatim = [&xml](const String& item) { xml += item; };
  AppendList(xml, "fonts", fonts_.Items, verbatim);
  xml +=
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
      "patternType=\"gray125\"/></fill></fills>";
  AppendList(xml, "borders", borders_.Items, verbatim);
  xml += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
  AppendList(xml, "cellXfs", formats_.Items, verbatim);
  return xml +
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles><dxfs "
         "count=\"0\"/>"
         "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
         "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
}
