#pragma once
// What the tests read of a PDF document: its pages and their media boxes, its embedded fonts, the
// characters its fonts' ToUnicode maps name, and whether it shows text.

#include <zlib.h>

#include <regex>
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
  sections("beginbfchar", "endbfchar", [&](const std::string& s) {
    each(s, chars, [&](const std::smatch& m) { out += CodePointOfHex(m[1]); });
  });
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
    if (pdf.compare(start, 2, "\r\n") == 0) start += 2;
    else if (pdf[start] == '\n') start += 1;
    else { at = start; continue; }
    const size_t end = pdf.find("endstream", start);
    const size_t dict = pdf.rfind("obj", at);
    const std::string header = pdf.substr(dict, at - dict);
    std::string body = pdf.substr(start, end - start);
    if (header.find("FlateDecode") != std::string::npos) body = InflatePdfStream(body);
    if (header.find("Length1") != std::string::npos || header.find("FontFile") != std::string::npos)
      ++f.embeddedFonts;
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
