// A report's collection extras read from a form description: either the platform's collection
// value (its strings decoded) or the list of attribute strings. Any text reads or raises the
// reader's error; what was read writes and reads back the same.
#include "fuzz/FuzzSupport.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "report/qelUtils.h"

namespace {

class TFuzzItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TFuzzItem, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  String Name;
  Variant Tag;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Name", &TFuzzItem::Name, &TFuzzItem::Name);
    P.Property("Tag", &TFuzzItem::Tag, &TFuzzItem::Tag);
  }
};
VCL_IMPLEMENT_CLASS(TFuzzItem)

class TFuzzHolder : public TComponent {
  VCL_DECLARE_CLASS(TFuzzHolder, TComponent)
public:
  explicit TFuzzHolder(TComponent* AOwner) : TComponent(AOwner), Items(TFuzzItem::StaticClass()) {}
  TCollection Items;
  TqelItemAttributes Attributes{
      [](TPersistent* item) { return static_cast<TFuzzItem*>(item)->Name; },
      [](TPersistent* item, const String& text) { static_cast<TFuzzItem*>(item)->Name = text; }};

protected:
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineProperty(
        "Datasets", [this](TReader* r) { ReadCollection(&Items, r, Attributes); },
        [this](TWriter* w) { WriteCollection(&Items, w, &Attributes); }, Items.GetCount() > 0);
  }
};
VCL_IMPLEMENT_CLASS(TFuzzHolder)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterClasses({TFuzzHolder::StaticClass(), TFuzzItem::StaticClass()}), true);
  (void)registered;
  const String text =
      "object R: TFuzzHolder\n  Datasets = " + FuzzedText(std::string_view(reinterpret_cast<const char*>(data), size)) +
      "\nend\n";
  TFuzzHolder holder(nullptr);
  try {
    ReadComponentFromText(text, &holder);
  } catch (const Exception&) {
    return 0;
  }
  TFuzzHolder back(nullptr);
  ReadComponentFromText(WriteComponentToText(&holder), &back);
  Check(back.Items.GetCount() == holder.Items.GetCount());
  for (Integer i = 0; i < holder.Items.GetCount(); ++i)
    Check(static_cast<TFuzzItem*>(back.Items.GetItem(i))->Name ==
          static_cast<TFuzzItem*>(holder.Items.GetItem(i))->Name);
  return 0;
}
