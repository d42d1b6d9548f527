#pragma once
// Reads a saved workbook back for the tests: a minimal zip reader over zlib (stored and deflated
// entries, read through the central directory) and lookups in the sheet XML.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

class TXlsxFile {
public:
  struct Cell {
    std::string Type;     // "n" (or empty) number, "s" shared text, "inlineStr" text in the cell, "b" boolean,
                          // "str" formula text
    std::string Value;    // the number, the text (shared strings resolved) or "1"/"0"
    std::string Formula;  // without "="
    bool Exists = false;
    bool operator==(const Cell&) const = default;
  };

  explicit TXlsxFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream s;
    s << in.rdbuf();
    zip_ = s.str();
    ReadDirectory();
    ReadSharedStrings();
    ReadSheetNames();
  }

  const std::vector<std::string>& SheetNames() const { return sheetNames_; }
  bool HasPart(const std::string& name) const { return entries_.count(name) > 0; }
  std::vector<std::string> PartNames() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.first);
    return names;
  }
  std::string Part(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) throw std::runtime_error("no part " + name);
    return Extract(it->second);
  }
  std::string SheetXml(size_t index) const {  // from 1
    return Part("xl/worksheets/sheet" + std::to_string(index) + ".xml");
  }

  // The cell ref ("A1") in a sheet's XML.
  Cell CellIn(const std::string& xml, const std::string& ref) const {
    size_t at = xml.find("<c r=\"" + ref + "\"");
    return at == std::string::npos ? Cell() : CellAt(xml, at);
  }

  // Every cell of a sheet's XML in order, with its reference.
  std::vector<std::pair<std::string, Cell>> Cells(const std::string& xml) const {
    std::vector<std::pair<std::string, Cell>> cells;
    for (size_t at = xml.find("<c r=\""); at != std::string::npos; at = xml.find("<c r=\"", at + 1))
      cells.emplace_back(Attribute(xml.substr(at, xml.find('>', at) - at), "r"), CellAt(xml, at));
    return cells;
  }

  static std::vector<std::string> Merges(const std::string& xml) {
    std::vector<std::string> refs;
    for (size_t at = xml.find("<mergeCell "); at != std::string::npos; at = xml.find("<mergeCell ", at + 1))
      refs.push_back(Attribute(xml.substr(at, xml.find('>', at) - at), "ref"));
    return refs;
  }

  static std::string Attribute(const std::string& tag, const std::string& name) {
    size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    at += name.size() + 3;
    return Unescape(tag.substr(at, tag.find('"', at) - at));
  }

private:
  struct Entry {
    uint16_t method;
    uint32_t compressed, size, offset;
  };

  // The cell whose element starts at at.
  Cell CellAt(const std::string& xml, size_t at) const {
    Cell cell;
    size_t end = xml.find('>', at);
    std::string head = xml.substr(at, end - at);
    cell.Exists = true;
    cell.Type = Attribute(head, "t");
    if (xml[end - 1] == '/') return cell;
    size_t close = xml.find("</c>", end);
    std::string body = xml.substr(end + 1, close - end - 1);
    cell.Formula = Element(body, "f");
    cell.Value = Unescape(Element(body, cell.Type == "inlineStr" ? "t" : "v"));
    if (cell.Type == "s") cell.Value = strings_.at(std::stoul(cell.Value));
    return cell;
  }

  uint32_t U32(size_t at) const {
    return static_cast<uint8_t>(zip_[at]) | static_cast<uint8_t>(zip_[at + 1]) << 8 |
           static_cast<uint8_t>(zip_[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(zip_[at + 3])) << 24;
  }
  uint16_t U16(size_t at) const {
    return static_cast<uint16_t>(static_cast<uint8_t>(zip_[at]) | static_cast<uint8_t>(zip_[at + 1]) << 8);
  }

  void ReadDirectory() {
    size_t end = zip_.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) throw std::runtime_error("not a zip file");
    size_t at = U32(end + 16);
    for (uint16_t n = U16(end + 10); n > 0; --n) {
      Entry e{U16(at + 10), U32(at + 20), U32(at + 24), U32(at + 42)};
      size_t nameLength = U16(at + 28);
      entries_[zip_.substr(at + 46, nameLength)] = e;
      at += 46 + nameLength + U16(at + 30) + U16(at + 32);
    }
  }

  std::string Extract(const Entry& e) const {
    size_t data = e.offset + 30 + U16(e.offset + 26) + U16(e.offset + 28);
    if (e.method == 0) return zip_.substr(data, e.size);
    std::string out(e.size, '\0');
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip_.data() + data));
    z.avail_in = e.compressed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = e.size;
    int status = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("bad deflate data");
    return out;
  }

  void ReadSharedStrings() {
    if (!entries_.count("xl/sharedStrings.xml")) return;
    std::string xml = Part("xl/sharedStrings.xml");
    for (size_t at = xml.find("<si>"); at != std::string::npos; at = xml.find("<si>", at + 1))
      strings_.push_back(Unescape(Element(xml.substr(at, xml.find("</si>", at) - at), "t")));
  }

  void ReadSheetNames() {
    std::string xml = Part("xl/workbook.xml");
    for (size_t at = xml.find("<sheet "); at != std::string::npos; at = xml.find("<sheet ", at + 1))
      sheetNames_.push_back(Attribute(xml.substr(at, xml.find('>', at) - at), "name"));
  }

  // The text of the first <name ...>text</name> in xml.
  static std::string Element(const std::string& xml, const std::string& name) {
    size_t at = xml.find("<" + name);
    while (at != std::string::npos && xml[at + 1 + name.size()] != '>' && xml[at + 1 + name.size()] != ' ')
      at = xml.find("<" + name, at + 1);
    if (at == std::string::npos) return {};
    size_t start = xml.find('>', at) + 1;
    if (xml[start - 2] == '/') return {};
    return xml.substr(start, xml.find("</" + name + ">", start) - start);
  }

  static std::string Unescape(std::string s) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (auto [from, to] : kEntities)
      for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
        s.replace(at, std::strlen(from), to);
    return s;
  }

  std::string zip_;
  std::map<std::string, Entry> entries_;
  std::vector<std::string> strings_;
  std::vector<std::string> sheetNames_;
};
