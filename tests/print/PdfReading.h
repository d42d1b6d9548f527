#pragma once
// What the tests read of a PDF document: its pages and their media boxes, its embedded fonts, the
// characters its fonts' ToUnicode maps name, and whether it shows text; and its pages in order
// with the characters each shows, where and how large.

#include <zlib.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct PdfFacts {
  int pages = 0;
  std::vector<std::string> mediaBoxes;
  int embeddedFonts = 0;
  std::u32string mappedCharacters;  // every character a ToUnicode map names
  bool showsText = false;
};

inline std::string InflatePdfStream(const std::string& data) {
  std::string out(data.size() * 8 + 1024, '\0');
  z_stream z{};
  inflateInit(&z);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  int rc;
  do {
    if (z.total_out >= out.size()) out.resize(out.size() * 2);
    z.next_out = reinterpret_cast<Bytef*>(&out[z.total_out]);
    z.avail_out = uInt(out.size() - z.total_out);
    rc = inflate(&z, Z_NO_FLUSH);
  } while (rc == Z_OK);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

inline char32_t CodePointOfHex(const std::string& hex) {
  char32_t c = char32_t(std::stoul(hex.substr(0, 4), nullptr, 16));
  if (hex.size() >= 8 && c >= 0xD800 && c < 0xDC00)
    c = 0x10000 + ((c - 0xD800) << 10) + char32_t(std::stoul(hex.substr(4, 4), nullptr, 16) - 0xDC00);
  return c;
}

// The Unicode values a ToUnicode map gives its glyphs: bfchar pairs, bfrange arrays and ranges.
inline void ReadToUnicode(const std::string& cmap, std::u32string& out) {
  static const std::regex chars(R"(<[0-9A-Fa-f]+>\s*<([0-9A-Fa-f]+)>)"),
      arrays(R"(<[0-9A-Fa-f]+>\s*<[0-9A-Fa-f]+>\s*\[([^\]]*)\])"),
      ranges(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)"), token(R"(<([0-9A-Fa-f]+)>)");
  auto sections = [&](const char* begin, const char* end, auto f) {
    for (size_t at = 0; (at = cmap.find(begin, at)) != std::string::npos;) {
      const size_t stop = cmap.find(end, at);
      f(cmap.substr(at, stop - at));
      at = stop;
    }
  };
  auto each = [](const std::string& s, const std::regex& re, auto f) {
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) f(*it);
  };
  sections("beginbfchar", "endbfchar",
           [&](const std::string& s) { each(s, chars, [&](const std::smatch& m) { out += CodePointOfHex(m[1]); }); });
  sections("beginbfrange", "endbfrange", [&](const std::string& s) {
    each(s, arrays, [&](const std::smatch& m) {
      const std::string list = m[1];
      each(list, token, [&](const std::smatch& t) { out += CodePointOfHex(t[1]); });
    });
    // Ranges written as <first> <last> <start>, once the arrays are out of the way.
    const std::string plain = std::regex_replace(s, arrays, "");
    each(plain, ranges, [&](const std::smatch& m) {
      const unsigned lo = std::stoul(m[1].str(), nullptr, 16), hi = std::stoul(m[2].str(), nullptr, 16);
      for (unsigned i = lo; i <= hi; ++i) out += CodePointOfHex(m[3]) + (i - lo);
    });
  });
}

inline PdfFacts ReadPdf(const std::string& pdf) {
  PdfFacts f;
  static const std::regex page(R"(/Type\s*/Page[^s])"), box(R"(/MediaBox\s*\[([^\]]*)\])");
  f.pages = int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
    f.mediaBoxes.push_back((*it)[1]);
  size_t at = 0;
  while ((at = pdf.find("stream", at)) != std::string::npos) {
    size_t start = at + 6;
    if (pdf.compare(start, 2, "\r\n") == 0)
      start += 2;
    else if (pdf[start] == '\n')
      start += 1;
    else {
      at = start;
      continue;
    }
    const size_t end = pdf.find("endstream", start);
    const size_t dict = pdf.rfind("obj", at);
    const std::string header = pdf.substr(dict, at - dict);
    std::string body = pdf.substr(start, end - start);
    if (header.find("FlateDecode") != std::string::npos) body = InflatePdfStream(body);
    if (header.find("Length1") != std::string::npos || header.find("FontFile") != std::string::npos) ++f.embeddedFonts;
    if (body.find("begincmap") != std::string::npos) ReadToUnicode(body, f.mappedCharacters);
    if (body.find("Tj\n") != std::string::npos || body.find("TJ\n") != std::string::npos) f.showsText = true;
    at = end + 9;  // past "endstream"
  }
  return f;
}

inline bool Maps(const PdfFacts& f, const std::u32string& text) {
  for (char32_t c : text)
    if (c != U' ' && f.mappedCharacters.find(c) == std::u32string::npos) return false;
  return true;
}

// ---- Pages in order, with the text they show ---------------------------------------------------

// A glyph drawn on a page: the character its font's ToUnicode map gives it, where it was put
// (device units of the page's content, from its top-left corner) and the font size.
struct PdfGlyph {
  char32_t Character = 0;
  double X = 0, Y = 0;
  double Size = 0;
};

struct PdfPage {
  std::string MediaBox;  // "0 0 595.000000 842.000000"
  std::vector<PdfGlyph> Glyphs;
  // The characters shown, in the order drawn, as UTF-8.
  std::string Text() const {
    std::string out;
    for (const PdfGlyph& g : Glyphs) {
      const char32_t c = g.Character;
      if (c < 0x80)
        out += char(c);
      else if (c < 0x800)
        out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
      else
        out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    return out;
  }
  // Width and height in points.
  double Width() const { return Box(2) - Box(0); }
  double Height() const { return Box(3) - Box(1); }

private:
  double Box(int Index) const {
    std::istringstream in(MediaBox);
    double v[4] = {};
    in >> v[0] >> v[1] >> v[2] >> v[3];
    return v[Index];
  }
};

// The body of object Number ("N 0 obj ... endobj"); empty when there is none.
inline std::string PdfObject(const std::string& pdf, int Number) {
  const std::string start = "\n" + std::to_string(Number) + " 0 obj";
  size_t at = pdf.find(start);
  if (at == std::string::npos) return {};
  at += start.size();
  return pdf.substr(at, pdf.find("endobj", at) - at);
}

// The stream of an object body, inflated when it is compressed.
inline std::string PdfStream(const std::string& body) {
  size_t at = body.find("stream");
  if (at == std::string::npos) return {};
  size_t start = at + 6;
  if (body.compare(start, 2, "\r\n") == 0)
    start += 2;
  else if (body[start] == '\n')
    start += 1;
  std::string data = body.substr(start, body.rfind("endstream") - start);
  return body.substr(0, at).find("FlateDecode") != std::string::npos ? InflatePdfStream(data) : data;
}

// The content streams of every page, in the order of the file, inflated.
inline std::vector<std::string> PdfPageContents(const std::string& pdf) {
  static const std::regex contents(R"(/Contents (\d+) 0 R)");
  std::vector<std::string> streams;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), contents); it != std::sregex_iterator(); ++it)
    streams.push_back(PdfStream(PdfObject(pdf, std::stoi((*it)[1]))));
  return streams;
}

// Glyph id to character, from the bfchar and bfrange sections of a ToUnicode map.
inline std::map<unsigned, char32_t> ReadGlyphMap(const std::string& cmap) {
  std::map<unsigned, char32_t> glyphs;
  static const std::regex chars(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)"),
      arrays(R"(<([0-9A-Fa-f]+)>\s*<[0-9A-Fa-f]+>\s*\[([^\]]*)\])"),
      ranges(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)"), token(R"(<([0-9A-Fa-f]+)>)");
  auto each = [](const std::string& s, const std::regex& re, auto f) {
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) f(*it);
  };
  for (size_t at = 0; (at = cmap.find("beginbfchar", at)) != std::string::npos;) {
    const size_t stop = cmap.find("endbfchar", at);
    each(cmap.substr(at, stop - at), chars,
         [&](const std::smatch& m) { glyphs[std::stoul(m[1], nullptr, 16)] = CodePointOfHex(m[2]); });
    at = stop;
  }
  for (size_t at = 0; (at = cmap.find("beginbfrange", at)) != std::string::npos;) {
    const size_t stop = cmap.find("endbfrange", at);
    const std::string section = cmap.substr(at, stop - at);
    each(section, arrays, [&](const std::smatch& m) {
      unsigned glyph = std::stoul(m[1], nullptr, 16);
      const std::string list = m[2];
      each(list, token, [&](const std::smatch& t) { glyphs[glyph++] = CodePointOfHex(t[1]); });
    });
    each(std::regex_replace(section, arrays, ""), ranges, [&](const std::smatch& m) {
      const unsigned lo = std::stoul(m[1], nullptr, 16), hi = std::stoul(m[2], nullptr, 16);
      for (unsigned i = lo; i <= hi; ++i) glyphs[i] = CodePointOfHex(m[3]) + (i - lo);
    });
    at = stop;
  }
  return glyphs;
}

// The pages in the order of the page tree, each with the glyphs its content shows. Fonts are the
// objects their resource names number ("/F7" is object 7), as the platform's PDF writes them.
inline std::vector<PdfPage> ReadPdfPages(const std::string& pdf) {
  std::vector<PdfPage> pages;
  static const std::regex kids(R"(/Kids\s*\[([^\]]*)\])"), ref(R"((\d+) 0 R)"), box(R"(/MediaBox\s*\[([^\]]*)\])"),
      contents(R"(/Contents (\d+) 0 R)"), unicode(R"(/ToUnicode (\d+) 0 R)"),
      op(R"(1 0 0 1 (\S+) (\S+) cm|/F(\d+) (\S+) Tf|(\S+) (\S+) Td <([0-9A-Fa-f]+)> Tj|\b(BT)\n|(?:^|\n)(Q)\n)");
  std::smatch m;
  if (!std::regex_search(pdf, m, kids)) return pages;
  std::map<int, std::map<unsigned, char32_t>> fonts;
  const std::string list = m[1];
  for (auto it = std::sregex_iterator(list.begin(), list.end(), ref); it != std::sregex_iterator(); ++it) {
    const std::string object = PdfObject(pdf, std::stoi((*it)[1]));
    PdfPage page;
    std::smatch found;
    if (std::regex_search(object, found, box)) page.MediaBox = found[1];
    if (!std::regex_search(object, found, contents)) continue;
    const std::string content = PdfStream(PdfObject(pdf, std::stoi(found[1])));
    // The origin a translation put (undone by the Q that ends its state) and the text position,
    // which each Td moves from the last (the y axis of text upwards) and each BT starts anew.
    double x = 0, y = 0, size = 0, textX = 0, textY = 0;
    int font = 0;
    for (auto o = std::sregex_iterator(content.begin(), content.end(), op); o != std::sregex_iterator(); ++o) {
      const std::smatch& t = *o;
      if (t[1].matched) {
        x = std::stod(t[1]);
        y = std::stod(t[2]);
      } else if (t[8].matched) {
        textX = textY = 0;
      } else if (t[9].matched) {
        x = y = 0;
      } else if (t[3].matched) {
        font = std::stoi(t[3]);
        size = std::stod(t[4]);
        const std::string fontObject = PdfObject(pdf, font);
        if (!fonts.count(font) && std::regex_search(fontObject, found, unicode))
          fonts[font] = ReadGlyphMap(PdfStream(PdfObject(pdf, std::stoi(found[1]))));
      } else {
        textX += std::stod(t[5]);
        textY -= std::stod(t[6]);
        page.Glyphs.push_back({fonts[font][std::stoul(t[7], nullptr, 16)], x + textX, y + textY, size});
      }
    }
    pages.push_back(page);
  }
  return pages;
}
