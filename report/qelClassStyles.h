#pragma once
// The report's styles: named sets of colour, font and frame that objects take by name.

#include "report/qelClassComponents.h"

class TqelFrame;

class TqelStyleItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelStyleItem, TCollectionItem)
public:
  explicit TqelStyleItem(TCollection* Collection);
  ~TqelStyleItem() override;
  static void DescribePublished(TPublishedInfo& P);
  // Name (without the duplicate check), Color, Font and Frame of another style.
  void Assign(TPersistent* Source) override;
  const String& GetName() const { return name_; }
  // "Duplicate name" when another style of the list has it (ignoring case).
  void SetName(const String& Value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TFont* GetFont() const { return font_; }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  TqelFrame* GetFrame() const { return frame_.get(); }
  void SetFrame(TqelFrame* Value);

private:
  String name_;
  TColor color_;
  TFont* font_;
  std::unique_ptr<TqelFrame> frame_;
};

class TqelStyles : public TCollection {
  VCL_DECLARE_CLASS(TqelStyles, TCollection)
public:
  explicit TqelStyles(TqelReport* Report) : TCollection(TqelStyleItem::StaticClass()), report_(Report) {}
  TqelStyleItem* Add() { return static_cast<TqelStyleItem*>(TCollection::Add()); }
  TqelStyleItem* GetItems(Integer Index) const { return static_cast<TqelStyleItem*>(GetItem(Index)); }
  TqelStyleItem* Find(const String& Name) const;
  TqelReport* GetReport() const { return report_; }

private:
  TqelReport* report_;
};
