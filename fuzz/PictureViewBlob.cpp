// A picture object's blob as a dataset hands it over: any bytes, with or without the database's
// 8-byte header, are told by their first bytes and loaded, or refused with the picture cleared;
// never a crash, and whatever was loaded draws.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Dispatch.h"
#include "platform/rtl/Streams.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassGraphicViews.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One object and one sheet for every input.
  static TqelPictureView* view = [] {
    auto* picture = new TqelPictureView(nullptr);
    picture->SetBounds(0, 0, 24, 24);
    return picture;
  }();
  static TBitmap* sheet = [] {
    auto* bitmap = new TBitmap();
    bitmap->SetSize(24, 24);
    return bitmap;
  }();
  TMemoryStream stream;
  if (size) stream.WriteBuffer(data, static_cast<Integer>(size));
  stream.SetPosition(0);
  const HRESULT result = view->LoadPictureFromStream(&stream);
  TGraphic* graphic = view->GetPicture()->GetGraphic();
  Check(result == S_OK ? graphic != nullptr : graphic == nullptr);
  view->SetStretched(size && (data[0] & 1));
  view->Draw(sheet->GetCanvas(), 1, 1, 0, 0);
  return 0;
}
