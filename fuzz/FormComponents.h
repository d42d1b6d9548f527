#pragma once
// A component family for the form-description fuzz targets: a published property of every kind
// the reader sets, sub-objects, a collection, a string list, events, references, child controls,
// and data of their own through DefineProperty (typed values, nested lists) and
// DefineBinaryProperty. Registered once by RegisterFormComponents.

#include <algorithm>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

// (internal linkage: the class macros compare the addresses of DescribePublished functions at
// compile time, which the sanitizers allow only for such functions)
namespace {

enum TFuzzAlign { faNone, faLeft, faRight, faClient };
VCL_ENUM_TYPEINFO(TFuzzAlign, "faNone", "faLeft", "faRight", "faClient")
using TFuzzSides = Set<TFuzzAlign>;

class TFuzzFont : public TPersistent {
  VCL_DECLARE_CLASS(TFuzzFont, TPersistent)
public:
  String Name;
  Integer Size = 8;
  TFuzzSides Style;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Name", &TFuzzFont::Name, &TFuzzFont::Name);
    P.Property("Size", &TFuzzFont::Size, &TFuzzFont::Size).Default(8);
    P.Property("Style", &TFuzzFont::Style, &TFuzzFont::Style);
  }
};
VCL_IMPLEMENT_CLASS(TFuzzFont)

class TFuzzItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TFuzzItem, TCollectionItem)
public:
  explicit TFuzzItem(TCollection* c) : TCollectionItem(c) {}
  String Title;
  Byte Width = 64;
  TFuzzFont Font;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Title", &TFuzzItem::Title, &TFuzzItem::Title);
    P.Property("Width", &TFuzzItem::Width, &TFuzzItem::Width).Default(64);
    P.Property("Font", [](TFuzzItem* i) { return &i->Font; });
  }
};
VCL_IMPLEMENT_CLASS(TFuzzItem)

class TFuzzControl : public TComponent {
  VCL_DECLARE_CLASS(TFuzzControl, TComponent)
public:
  explicit TFuzzControl(TComponent* AOwner)
      : TComponent(AOwner), Columns(TFuzzItem::StaticClass()), Nested(TFuzzItem::StaticClass()) {}
  ~TFuzzControl() override {
    if (parent_) std::erase(parent_->children_, this);
    for (TFuzzControl* c : children_) c->parent_ = nullptr;
  }

  String Caption;
  Integer Left = 0;
  Int64 Big = 0;
  Byte Level = 0;
  char16_t Letter = u'A';
  bool Enabled = true;
  TFuzzAlign Align = faNone;
  TFuzzSides Anchors{faLeft};
  double Ratio = 0;
  float Scale = 0;
  Currency Price;
  TDateTime When = 0;
  WideString Wide;
  Variant Extra;
  TFuzzFont Font;
  TStringList Lines;
  TCollection Columns;
  TCollection Nested;  // read through DefineProperty with ReadCollection
  TNotifyEvent OnClick;
  std::vector<Byte> Blob;
  std::vector<Integer> Points;
  TComponent* Link = nullptr;

  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Caption", &TFuzzControl::Caption, &TFuzzControl::Caption);
    P.Property("Left", &TFuzzControl::Left, &TFuzzControl::Left).Default(0);
    P.Property("Big", &TFuzzControl::Big, &TFuzzControl::Big);
    P.Property("Level", &TFuzzControl::Level, &TFuzzControl::Level);
    P.Property("Letter", &TFuzzControl::Letter, &TFuzzControl::Letter);
    P.Property("Enabled", &TFuzzControl::Enabled, &TFuzzControl::Enabled).Default(true);
    P.Property("Align", &TFuzzControl::Align, &TFuzzControl::Align).Default(faNone);
    P.Property("Anchors", &TFuzzControl::Anchors, &TFuzzControl::Anchors).Default(TFuzzSides{faLeft});
    P.Property("Ratio", &TFuzzControl::Ratio, &TFuzzControl::Ratio);
    P.Property("Scale", &TFuzzControl::Scale, &TFuzzControl::Scale);
    P.Property("Price", &TFuzzControl::Price, &TFuzzControl::Price);
    P.Property("When", &TFuzzControl::When, &TFuzzControl::When).AsDateTime();
    P.Property("Wide", &TFuzzControl::Wide, &TFuzzControl::Wide);
    P.Property("Extra", &TFuzzControl::Extra, &TFuzzControl::Extra);
    P.Property("Font", [](TFuzzControl* c) { return &c->Font; });
    P.Property("Lines", [](TFuzzControl* c) { return static_cast<TStrings*>(&c->Lines); });
    P.Property("Columns", [](TFuzzControl* c) { return &c->Columns; });
    P.Property("Link", &TFuzzControl::GetLink, &TFuzzControl::SetLink);
    P.Event("OnClick", &TFuzzControl::OnClick);
  }

  TComponent* GetLink() const { return Link; }
  void SetLink(TComponent* v) {
    if (v) v->FreeNotification(this);
    Link = v;
  }
  TComponent* GetParentComponent() override { return parent_; }
  bool HasParent() override { return true; }
  void SetParentComponent(TComponent* Value) override {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = dynamic_cast<TFuzzControl*>(Value);
    if (parent_) parent_->children_.push_back(this);
  }
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (TFuzzControl* c : children_)
      if (c->GetOwner() == Root) Proc(c);
    if (Root != this) return;
    for (Integer i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
  }
  void SetChildOrder(TComponent* Child, Integer Order) override {
    auto it = std::find(children_.begin(), children_.end(), Child);
    if (it == children_.end()) return;
    children_.erase(it);
    children_.insert(children_.begin() + std::min<size_t>(Order, children_.size()), static_cast<TFuzzControl*>(Child));
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Link) Link = nullptr;
  }
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* s) {
          Blob.resize(static_cast<size_t>(s->GetSize()));
          s->ReadBuffer(Blob.data(), static_cast<Integer>(Blob.size()));
        },
        [this](TStream* s) { s->WriteBuffer(Blob.data(), static_cast<Integer>(Blob.size())); }, !Blob.empty());
    Filer->DefineProperty(
        "Points",
        [this](TReader* r) {
          Points.clear();
          r->ReadListBegin();
          while (!r->EndOfList()) Points.push_back(r->ReadInteger());
          r->ReadListEnd();
        },
        [this](TWriter* w) {
          w->WriteListBegin();
          for (Integer p : Points) w->WriteInteger(p);
          w->WriteListEnd();
        },
        !Points.empty());
    Filer->DefineProperty(
        "Options", [](TReader* r) { ReadAny(r); }, nullptr, false);
    Filer->DefineProperty(
        "Nested", [this](TReader* r) { r->ReadCollection(&Nested); },
        [this](TWriter* w) { w->WriteCollection(&Nested); }, Nested.GetCount() > 0);
  }

private:
  // Any value, the way DefineProperties readers walk data of their own.
  static void ReadAny(TReader* r) {
    switch (r->NextValue()) {
      case vaList:
        r->ReadListBegin();
        while (!r->EndOfList()) ReadAny(r);
        r->ReadListEnd();
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32: r->ReadInteger(); break;
      case vaInt64: r->ReadInt64(); break;
      case vaExtended:
      case vaSingle: r->ReadFloat(); break;
      case vaCurrency: r->ReadCurrency(); break;
      case vaUTF8String: r->ReadString(); break;
      case vaIdent: r->ReadIdent(); break;
      case vaTrue:
      case vaFalse: r->ReadBoolean(); break;
      default: r->ReadValue(); break;
    }
  }

  TFuzzControl* parent_ = nullptr;
  std::vector<TFuzzControl*> children_;
};
VCL_IMPLEMENT_CLASS(TFuzzControl)

class TFuzzForm : public TFuzzControl {
  VCL_DECLARE_CLASS(TFuzzForm, TFuzzControl)
public:
  using TFuzzControl::TFuzzControl;
  TFuzzControl* Button1 = nullptr;
  void ButtonClick(TObject*) {}
  bool HasParent() override { return false; }
  static void DescribePublished(TPublishedInfo& P) {
    P.Method("ButtonClick", &TFuzzForm::ButtonClick);
    P.Field("Button1", &TFuzzForm::Button1);
  }
};
VCL_IMPLEMENT_CLASS(TFuzzForm)

// A component without a parent, as data modules hold them.
class TFuzzConn : public TComponent {
  VCL_DECLARE_CLASS(TFuzzConn, TComponent)
public:
  using TComponent::TComponent;
  String Database;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Database", &TFuzzConn::Database, &TFuzzConn::Database);
  }
};
VCL_IMPLEMENT_CLASS(TFuzzConn)

inline void RegisterFormComponents() {
  RegisterClasses({TFuzzControl::StaticClass(), TFuzzForm::StaticClass(), TFuzzConn::StaticClass()});
}

}  // namespace
