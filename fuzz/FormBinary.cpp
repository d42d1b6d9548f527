// The binary property data of form descriptions ("Picture.Data = {...}"): the fuzzer's bytes,
// after a first byte that chooses the property, become the hex data of a picture (whose data
// begin with the graphic class's name), a bitmap, an icon or raw data of a component's own, and
// are read through the form reader. Whatever is read must be written again.

#include <memory>

#include "fuzz/FormComponents.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Graphics.h"

namespace {

class TFuzzPictures : public TFuzzControl {
  VCL_DECLARE_CLASS(TFuzzPictures, TFuzzControl)
public:
  using TFuzzControl::TFuzzControl;
  TPicture Picture;
  TBitmap Glyph;
  TIcon Icon;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Picture", [](TFuzzPictures* c) { return &c->Picture; });
    P.Property("Glyph", [](TFuzzPictures* c) { return &c->Glyph; });
    P.Property("Icon", [](TFuzzPictures* c) { return &c->Icon; });
  }
};
VCL_IMPLEMENT_CLASS(TFuzzPictures)

const char* const kProperties[] = {"Picture.Data", "Glyph.Data", "Icon.Data", "Blob"};

String Description(const uint8_t* data, size_t size) {
  static const char kHex[] = "0123456789ABCDEF";
  String text = "object F: TFuzzPictures\n  ";
  text += kProperties[data[0] % std::size(kProperties)];
  text += " = {";
  for (size_t i = 1; i < size; ++i) {
    if (i % 32 == 1) text += "\n    ";
    text += kHex[data[i] >> 4];
    text += kHex[data[i] & 15];
  }
  return text + "}\nend\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFormComponents();
  RegisterClass(TFuzzPictures::StaticClass());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::unique_ptr<TFuzzPictures> holder;
  try {
    holder.reset(As<TFuzzPictures>(CreateComponentFromText(Description(data, size), nullptr)));
  } catch (const Exception&) {
    return 0;
  }
  WriteComponentToText(holder.get());
  return 0;
}
