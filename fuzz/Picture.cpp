// Pictures as TPicture loads them. The first byte chooses the way in: a stream (the class chosen
// by the first bytes), a file (the class chosen by its extension), or the "Data" property of a
// form description (the class named in the data).

#include <cstdint>
#include <string>

#include "platform/classes/Filer.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFiles.h"

namespace {

// Hands the picture's "Data" reader the bytes, as a form description's reader would.
class TDataFiler : public TFiler {
public:
  explicit TDataFiler(const String& bytes) : bytes_(bytes) {}
  void Read(TPicture* picture) { CallDefineProperties(picture); }
  void DefineProperty(const String&, TReaderProc, TWriterProc, bool) override {}
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) override {
    if (Name != "Data") return;
    TStringStream stream(bytes_);
    ReadData(&stream);
  }

private:
  String bytes_;
};

const char* const kExtensions[] = {".bmp", ".ico", ".jpg", ".jpeg", ".emf", ".wmf"};

// The bytes as a file of their own (one per extension, written again for each input) in the
// fuzzer's own folder, removed when it ends.
void LoadFromFile(TPicture& picture, const String& bytes, uint8_t choice) {
  static TTempFolder folder("fuzz-picture");
  const String file = folder.Path(String("picture") + kExtensions[choice % std::size(kExtensions)]);
  WriteBytes(file, bytes);
  picture.LoadFromFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t way = data[0];
  const String bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  TPicture picture;
  try {
    switch (way % 3) {
      case 0: {
        TStringStream stream(bytes);
        picture.LoadFromStream(&stream);
        break;
      }
      case 1: LoadFromFile(picture, bytes, way / 3); break;
      default: TDataFiler(bytes).Read(&picture);
    }
  } catch (const Exception&) {
    return 0;
  }
  TBitmap sheet;
  sheet.SetSize(8, 8);
  if (picture.GetGraphic()) sheet.GetCanvas()->Draw(0, 0, picture.GetGraphic());
  return 0;
}
