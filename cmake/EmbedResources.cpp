// Generates the C++ source that embeds a resources folder into a program (see
// platform/rtl/Resources.h for the folder layout and the lookups).
//
//   EmbedResources <output.cpp> <resources folder> <file>...
//
// Each file becomes a string literal (fast for the compiler even for megabytes) and an entry of a
// table registered while the program starts.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Resource {
  std::string name, type;
  fs::path file;
};

const std::map<std::string, std::string> kKinds = {
    {"forms", "RCDATA"}, {"bitmaps", "BITMAP"}, {"cursors", "CURSOR"}, {"data", "RCDATA"}, {"strings", "STRING"},
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "EmbedResources: " << message << "\n";
  std::exit(1);
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

bool IsHidden(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (part.string().starts_with(".")) return true;
  return false;
}

// The resource a file stands for; false for files to ignore.
bool Classify(const fs::path& root, const fs::path& file, Resource& out) {
  fs::path relative = file.lexically_relative(root);
  if (relative.empty() || IsHidden(relative)) return false;
  std::vector<fs::path> parts(relative.begin(), relative.end());
  if (parts.size() != 2) Fail(file.string() + ": resources belong in a kind folder (<folder>/<kind>/<file>)");
  auto kind = kKinds.find(parts[0].string());
  if (kind == kKinds.end())
    Fail(file.string() + ": unknown kind folder '" + parts[0].string() +
         "' (forms, bitmaps, cursors, data or strings)");
  out = {Upper(parts[1].stem().string()), kind->second, file};
  return true;
}

// A C++ string literal body: printable ASCII as itself, every other byte - and '?', which could
// start a trigraph - as an octal escape (at most three digits, so a digit that follows is never
// taken into the escape).
std::string Literal(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 4);
  char buffer[5];
  for (unsigned char c : bytes) {
    if (c >= ' ' && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string() + ": cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteSource(std::ostream& out, const fs::path& root, const std::vector<Resource>& resources) {
  constexpr size_t kBytesPerLine = 64;
  out << "// Generated from " << root.string() << " by EmbedResources; do not edit.\n"
      << "#include \"platform/rtl/Resources.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    std::string bytes = ReadAll(resources[i].file);
    out << "// " << resources[i].file.filename().string() << "\nconst char kData" << i << "[] =";
    if (bytes.empty()) out << " \"\"";
    for (size_t at = 0; at < bytes.size(); at += kBytesPerLine)
      out << "\n    \"" << Literal(bytes.substr(at, kBytesPerLine)) << "\"";
    out << ";\nconstexpr size_t kSize" << i << " = " << bytes.size() << ";\n\n";
  }
  if (resources.empty()) {
    out << "}  // namespace\n";
    return;
  }
  out << "const TResourceEntry kEntries[] = {\n";
  for (size_t i = 0; i < resources.size(); ++i)
    out << "    {\"" << Literal(resources[i].name) << "\", \"" << resources[i].type
        << "\", reinterpret_cast<const Byte*>(kData" << i << "), kSize" << i << "},\n";
  out << "};\n\n[[maybe_unused]] const bool kRegistered =\n"
      << "    (RegisterResources(kEntries, sizeof kEntries / sizeof kEntries[0]), true);\n\n"
      << "}  // namespace\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: EmbedResources <output.cpp> <resources folder> <file>...");
  fs::path output = argv[1], root = fs::path(argv[2]).lexically_normal();
  std::vector<Resource> resources;
  std::map<std::string, fs::path> seen;
  for (int i = 3; i < argc; ++i) {
    Resource r;
    if (!Classify(root, fs::path(argv[i]).lexically_normal(), r)) continue;
    auto [it, added] = seen.emplace(r.type + "/" + r.name, r.file);
    if (!added)
      Fail(r.file.string() + " and " + it->second.string() + " are both the " + r.type + " resource " + r.name);
    resources.push_back(r);
  }
  std::ofstream out(output, std::ios::binary);
  WriteSource(out, root, resources);
  out.close();
  if (!out) Fail(output.string() + ": cannot be written");
  return 0;
}
