// TPicture and the registry of graphic classes by file extension and by signature.

#include <mutex>

#include "platform/classes/Filer.h"
#include "platform/graphics/BmpFormatInternal.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace {

using bmp::U32;

struct FileFormat {
  String Extension;
  String Description;
  TGraphicClass Class;
  TPicture::TSignatureTest Signature;
};

bool IsBmp(const Byte* d, size_t n) { return n >= 14 && d[0] == 'B' && d[1] == 'M'; }
bool IsJpeg(const Byte* d, size_t n) { return n >= 2 && d[0] == 0xFF && d[1] == 0xD8; }
bool IsIcon(const Byte* d, size_t n) {
  return n >= 6 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0 && (d[4] | d[5]) != 0;
}
// A placeable Windows metafile, or an enhanced metafile (" EMF" at offset 40).
bool IsMetafile(const Byte* d, size_t n) {
  return (n >= 22 && U32(d) == 0x9AC6CDD7) || (n >= 44 && U32(d) == 1 && U32(d + 40) == 0x464D4520);
}

std::mutex& FormatsMutex() {
  static std::mutex m;
  return m;
}

std::vector<FileFormat>& Formats() {
  static std::vector<FileFormat> formats{{"bmp", "Bitmaps", TBitmap::StaticClass(), IsBmp},
                                         {"ico", "Icons", TIcon::StaticClass(), IsIcon},
                                         {"emf", "Enhanced Metafiles", TMetafile::StaticClass(), IsMetafile},
                                         {"wmf", "Metafiles", TMetafile::StaticClass(), IsMetafile},
                                         {"jpg", "JPEG Image File", TJPEGImage::StaticClass(), IsJpeg},
                                         {"jpeg", "JPEG Image File", TJPEGImage::StaticClass(), IsJpeg},
                                         {"jpe", "JPEG Image File", TJPEGImage::StaticClass(), IsJpeg}};
  return formats;
}

std::unique_ptr<TGraphic> NewGraphic(TGraphicClass cls) {
  std::unique_ptr<TObject> obj(cls->Create());
  auto* graphic = dynamic_cast<TGraphic*>(obj.get());
  if (!graphic) throw EInvalidGraphic(cls->ClassName() + " is not a graphic class");
  obj.release();
  return std::unique_ptr<TGraphic>(graphic);
}

}  // namespace

VCL_IMPLEMENT_CLASS(TPicture)

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass GraphicClass,
                                  TSignatureTest Signature) {
  std::lock_guard lock(FormatsMutex());
  Formats().insert(Formats().begin(), {LowerCase(Extension), Description, GraphicClass, Signature});
}

void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
  std::lock_guard lock(FormatsMutex());
  std::erase_if(Formats(), [&](const FileFormat& f) { return f.Class == GraphicClass; });
}

TGraphicClass TPicture::FindClassByExtension(const String& Extension) {
  String ext = LowerCase(Extension);
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  std::lock_guard lock(FormatsMutex());
  for (const FileFormat& f : Formats())
    if (f.Extension == ext) return f.Class;
  return nullptr;
}

TGraphicClass TPicture::FindClassBySignature(const Byte* Data, size_t Size) {
  std::lock_guard lock(FormatsMutex());
  for (const FileFormat& f : Formats())
    if (f.Signature && f.Signature(Data, Size)) return f.Class;
  return nullptr;
}

TGraphicClass TPicture::FindClassByName(const String& ClassName) {
  std::lock_guard lock(FormatsMutex());
  for (const FileFormat& f : Formats())
    if (SameText(f.Class->ClassName(), ClassName)) return f.Class;
  return nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Install(TGraphic* graphic) {
  graphic_.reset(graphic);
  if (graphic_) graphic_->SetOnChange(TNotifyEvent(this, &TPicture::Changed));
  Changed(this);
}

void TPicture::Changed(TObject*) { onChange_(this); }

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == graphic_.get() && Value) return;
  if (!Value) return Install(nullptr);
  std::unique_ptr<TGraphic> copy = NewGraphic(Value->ClassType());
  copy->Assign(Value);
  Install(copy.release());
}

TBitmap* TPicture::GetBitmap() {
  if (!dynamic_cast<TBitmap*>(graphic_.get())) Install(new TBitmap());
  return static_cast<TBitmap*>(graphic_.get());
}

Integer TPicture::GetWidth() const { return graphic_ ? graphic_->GetWidth() : 0; }
Integer TPicture::GetHeight() const { return graphic_ ? graphic_->GetHeight() : 0; }

void TPicture::Assign(TPersistent* Source) {
  if (!Source) return SetGraphic(nullptr);
  if (auto* p = dynamic_cast<TPicture*>(Source)) return SetGraphic(p->graphic_.get());
  if (auto* g = dynamic_cast<TGraphic*>(Source)) return SetGraphic(g);
  TPersistent::Assign(Source);
}

void TPicture::LoadFromFile(const String& FileName) {
  const String ext = ExtractFileExt(FileName);
  TGraphicClass cls = FindClassByExtension(ext);
  if (!cls) throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  std::unique_ptr<TGraphic> graphic = NewGraphic(cls);
  graphic->LoadFromFile(FileName);
  Install(graphic.release());
}

void TPicture::SaveToFile(const String& FileName) {
  if (graphic_) graphic_->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  Byte head[64];
  const Integer n = Stream->Read(head, sizeof(head));
  Stream->Seek(start, soBeginning);
  TGraphicClass cls = FindClassBySignature(head, size_t(std::max<Integer>(n, 0)));
  if (!cls) throw EInvalidGraphic("Unsupported picture format");
  std::unique_ptr<TGraphic> graphic = NewGraphic(cls);
  graphic->LoadFromStream(Stream);
  Install(graphic.release());
}

void TPicture::SaveToStream(TStream* Stream) {
  if (graphic_) graphic_->SaveToStream(Stream);
}

// "Data": the graphic's class name (a length byte and the name), then the graphic's own data.
void TPicture::DefineProperties(TFiler* Filer) {
  auto read = [this](TStream* s) {
    Byte length = 0;
    s->ReadBuffer(&length, 1);
    String name(length, '\0');
    if (length) s->ReadBuffer(name.data(), length);
    if (name.empty()) return SetGraphic(nullptr);
    TGraphicClass cls = FindClassByName(name);
    if (!cls) throw EInvalidGraphic("Unknown graphic class " + name);
    std::unique_ptr<TGraphic> graphic = NewGraphic(cls);
    graphic->ReadData(s);
    Install(graphic.release());
  };
  auto write = [this](TStream* s) {
    const String& name = graphic_->ClassName();
    const Byte length = Byte(name.size());
    s->WriteBuffer(&length, 1);
    s->WriteBuffer(name.data(), length);
    graphic_->WriteData(s);
  };
  Filer->DefineBinaryProperty("Data", read, write, graphic_ && !graphic_->GetEmpty());
}
