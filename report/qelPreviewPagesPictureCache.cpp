// The pictures of prepared pages, numbered from 1 and stored once each.
#include "report/qelPreviewPages.h"
#include "report/qelUtils.h"
#include "report/qelClassGraphicViews.h"

VCL_IMPLEMENT_CLASS(TqelPictureCache)

void TqelPictureCache::Clear() { streams_.clear(); }

TMemoryStream* TqelPictureCache::AddStream() {
  streams_.push_back(std::make_unique<TMemoryStream>());
  return streams_.back().get();
}

void TqelPictureCache::SaveToXML(TqelXMLItem* Item) {
  Item->RemoveChildren();
  for (const auto& stream : streams_) {
    stream->SetPosition(0);
    TqelXMLItem* child = Item->AddChild();
    child->SetName("item");
    child->SetText("stream=\"" + StreamToHex(stream.get()) + "\"");
  }
}

void TqelPictureCache::LoadFromXML(TqelXMLItem* Item) {
  Clear();
  for (Integer i = 0; i < Item->GetChildCount(); ++i) {
    TMemoryStream* stream = AddStream();
    try {
      HexToStream(Item->ChildAt(i)->GetAttr("stream"), stream);
    } catch (const EConvertError&) {
      // A damaged picture is left out; the pictures after it keep their indexes.
      stream->Clear();
    }
  }
}

void TqelPictureCache::AddPicture(TqelPictureView* View) {
  TGraphic* graphic = View->GetPicture()->GetGraphic();
  if (!graphic || graphic->GetEmpty()) {
    View->SetImageIndex(0);
    return;
  }
  // Saved aside first: a graphic that cannot save itself adds no empty picture and leaves the
  // view's number as it was.
  auto stream = std::make_unique<TMemoryStream>();
  graphic->SaveToStream(stream.get());
  streams_.push_back(std::move(stream));
  View->SetImageIndex(GetCount());
}

void TqelPictureCache::GetPicture(TqelPictureView* View) {
  const Integer index = View->GetImageIndex();
  if (index <= 0 || index > GetCount()) {
    View->GetPicture()->SetGraphic(nullptr);
    return;
  }
  TMemoryStream* stream = GetStream(index - 1);
  stream->SetPosition(0);
  View->LoadPictureFromStream(stream);
}

void TqelPreviewPages::CachePicture(TqelPictureView* Picture) { pictureCache_->AddPicture(Picture); }
