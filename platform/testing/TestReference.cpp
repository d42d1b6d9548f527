// Comparing window pictures with reference pictures (TestReference.h).

#include "platform/testing/TestReference.h"

#include <filesystem>
#include <vector>

#include "platform/backend/graphics/FontEngine.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/TestInput.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kMarked = 0xFFFF0000u;

String FileNameOf(const String& path) {
  size_t slash = path.find_last_of('/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

String StemOf(const String& fileName) {
  size_t dot = fileName.find_last_of('.');
  return dot == String::npos ? fileName : fileName.substr(0, dot);
}

// The reference, faded to a third of its contrast, with the differing pixels marked.
std::vector<uint32_t> Difference(const std::vector<uint32_t>& taken, const std::vector<uint32_t>& reference) {
  std::vector<uint32_t> out(reference.size());
  for (size_t i = 0; i < reference.size(); ++i) {
    if (taken[i] != reference[i]) {
      out[i] = kMarked;
      continue;
    }
    uint32_t faded = kOpaque;
    for (int shift : {0, 8, 16}) faded |= (0xAA + ((reference[i] >> shift) & 0xFF) / 3) << shift;
    out[i] = faded;
  }
  return out;
}

// Makes the ignored areas of both pictures the same, so they neither count nor show as differing.
void CopyIgnored(const std::vector<RECT>& ignored, const std::vector<uint32_t>& from, std::vector<uint32_t>& to,
                 int width, int height) {
  RECT bounds{0, 0, width, height};
  for (const RECT& r : ignored) {
    RECT part;
    if (!IntersectRect(part, r, bounds)) continue;
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x) to[size_t(y) * width + x] = from[size_t(y) * width + x];
  }
}

bool Save(std::vector<uint32_t>& pixels, int width, int height, const String& fileName) {
  return backend::SavePng({pixels.data(), width, height, width}, fileName);
}

// Compares the picture already saved as <OutputDir>/<reference name> with the reference, or
// makes it the reference when updating.
String CompareTaken(const String& taken, const TReferenceCheck& check) {
  if (check.Update) {
    std::error_code failed;
    std::filesystem::copy_file(taken, check.ReferenceFile, std::filesystem::copy_options::overwrite_existing, failed);
    return failed ? "could not rewrite " + check.ReferenceFile + ": " + failed.message() : String();
  }
  std::vector<uint32_t> now, reference;
  int w = 0, h = 0, rw = 0, rh = 0;
  if (!backend::LoadPng(taken, &now, &w, &h)) return "could not read back " + taken;
  if (!backend::LoadPng(check.ReferenceFile, &reference, &rw, &rh))
    return "no reference picture " + check.ReferenceFile + " (VELMORA_UPDATE_REFERENCES=1 writes it)";
  if (w != rw || h != rh)
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", the reference " + std::to_string(rw) +
           " x " + std::to_string(rh) + " (see " + taken + ")";
  CopyIgnored(check.Ignored, reference, now, w, h);
  size_t differing = 0;
  for (size_t i = 0; i < now.size(); ++i) differing += now[i] != reference[i];
  if (!differing) return {};
  String diffFile = check.OutputDir + "/" + StemOf(FileNameOf(check.ReferenceFile)) + "-diff.png";
  std::vector<uint32_t> diff = Difference(now, reference);
  Save(diff, w, h, diffFile);
  return std::to_string(differing) + " pixel(s) differ from " + check.ReferenceFile + " (see " + taken + " and " +
         diffFile + ")";
}

String TakenFile(const TReferenceCheck& check) { return check.OutputDir + "/" + FileNameOf(check.ReferenceFile); }

}  // namespace

String CompareWithReference(HWND hwnd, const TReferenceCheck& check) {
  String taken = TakenFile(check);
  if (!Screenshot(hwnd, taken)) return "the window's picture could not be taken into " + taken;
  return CompareTaken(taken, check);
}

String CompareWithReference(HBITMAP picture, const TReferenceCheck& check) {
  String taken = TakenFile(check);
  if (!SaveBitmapAsPng(picture, taken)) return "the picture could not be saved into " + taken;
  return CompareTaken(taken, check);
}
