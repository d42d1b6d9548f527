#pragma once
// Report objects for the tests of the object tree and the serializer: a page, a band, a view
// with properties of every kind the serializer stores, and a text object.

#include "platform/classes/Classes.h"
#include "platform/rtl/StringList.h"
#include "report/qelClass.h"
#include "report/qelXMLSerializer.h"

// A frame: a persistent sub-object written with a dotted prefix.
class TTestFrame : public TPersistent {
  VCL_DECLARE_CLASS(TTestFrame, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  double GetWidth() const { return width_; }
  void SetWidth(double Value) { width_ = Value; }
  Integer GetColor() const { return color_; }
  void SetColor(Integer Value) { color_ = Value; }

private:
  double width_ = 1;
  Integer color_ = 0;
};

class TTestPage : public TqelReportComponent {
  VCL_DECLARE_CLASS(TTestPage, TqelReportComponent)
public:
  using TqelReportComponent::TqelReportComponent;
  static void DescribePublished(TPublishedInfo& P);
};

class TTestBand : public TqelReportComponent {
  VCL_DECLARE_CLASS(TTestBand, TqelReportComponent)
public:
  using TqelReportComponent::TqelReportComponent;
  static void DescribePublished(TPublishedInfo& P);

protected:
  bool IsTopAlwaysDiffed() const override { return true; }
};

class TTestView : public TqelReportComponent {
  VCL_DECLARE_CLASS(TTestView, TqelReportComponent)
public:
  explicit TTestView(TComponent* AOwner);
  ~TTestView() override;
  static void DescribePublished(TPublishedInfo& P);

  TqelAlign GetAlign() const override { return align_; }
  void SetAlign(TqelAlign Value) { align_ = Value; }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { caption_ = Value; }
  TTestFrame* GetFrame() const { return frame_; }
  void SetFrame(TTestFrame* Value) { frame_->Assign(Value); }
  TStrings* GetLines() const { return lines_; }
  void SetLines(TStrings* Value) { lines_->Assign(Value); }
  TqelComponent* GetLink() const { return link_; }
  void SetLink(TqelComponent* Value) { link_ = Value; }
  Variant GetData() const { return data_; }
  void SetData(const Variant& Value) { data_ = Value; }
  Integer GetCount() const { return count_; }
  void SetCount(Integer Value) { count_ = Value; }

protected:
  bool IsAlignable() const override { return true; }

private:
  TqelAlign align_ = baNone;
  String caption_;
  TTestFrame* frame_;
  TStringList* lines_;
  TqelComponent* link_ = nullptr;
  Variant data_;
  Integer count_ = 0;
};

class TTestMemo : public TTestView, public IqelMemoText {
  VCL_DECLARE_CLASS(TTestMemo, TTestView)
public:
  using TTestView::TTestView;
  WideString GetMemoText() const override { return text_; }
  void SetMemoText(const WideString& Value) override { text_ = Value; }

private:
  WideString text_;
};

void RegisterTestObjects();
