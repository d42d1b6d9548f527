// The pictures of prepared pages, numbered from 1 and stored once each.
#include "report/qelPreviewPages.h"
#include "report/qelUtils.h"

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

void TqelPreviewPages::CachePicture(TqelPictureView* Picture) {
  // Picture views are not part of the report library yet: nothing can reach this before they are.
  throw EInvalidOperation("Prepared pages cannot store pictures without picture views");
}
