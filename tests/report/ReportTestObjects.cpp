#include "ReportTestObjects.h"

#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TTestFrame)
VCL_IMPLEMENT_CLASS(TTestPage)
VCL_IMPLEMENT_CLASS(TTestBand)
VCL_IMPLEMENT_CLASS(TTestView)
VCL_IMPLEMENT_CLASS(TTestMemo)

namespace {
template <class C>
void DescribeGeometry(TPublishedInfo& P) {
  P.Property("Left", &C::GetLeft, &C::SetLeft);
  P.Property("Top", &C::GetTop, &C::SetTop);
  P.Property("Width", &C::GetWidth, &C::SetWidth);
  P.Property("Height", &C::GetHeight, &C::SetHeight);
  P.Property("Font", &C::GetFont, &C::SetFont).Stored([](TqelComponent* c) { return !c->IsParentFont(); });
  P.Property("ParentFont", &C::IsParentFont, &C::SetParentFont).Default(true);
  P.Property("Visible", &C::IsVisible, &C::SetVisible).Default(true);
}
}  // namespace

void TTestFrame::DescribePublished(TPublishedInfo& P) {
  P.Property("Width", &TTestFrame::GetWidth, &TTestFrame::SetWidth);
  P.Property("Color", &TTestFrame::GetColor, &TTestFrame::SetColor).Default(0);
}

void TTestFrame::Assign(TPersistent* Source) {
  auto* frame = As<TTestFrame>(Source);
  width_ = frame->width_;
  color_ = frame->color_;
}

void TTestPage::DescribePublished(TPublishedInfo& P) { DescribeGeometry<TTestPage>(P); }
void TTestBand::DescribePublished(TPublishedInfo& P) { DescribeGeometry<TTestBand>(P); }

TTestView::TTestView(TComponent* AOwner)
    : TqelReportComponent(AOwner), frame_(new TTestFrame()), lines_(new TStringList()) {}

TTestView::~TTestView() {
  delete frame_;
  delete lines_;
}

void TTestView::DescribePublished(TPublishedInfo& P) {
  DescribeGeometry<TTestView>(P);
  P.Property("Align", &TTestView::GetAlign, &TTestView::SetAlign).Default(baNone);
  P.Property("Caption", &TTestView::GetCaption, &TTestView::SetCaption);
  P.Property("Frame", &TTestView::GetFrame, &TTestView::SetFrame);
  P.Property("Lines", &TTestView::GetLines, &TTestView::SetLines);
  P.Property("Link", &TTestView::GetLink, &TTestView::SetLink);
  P.Property("Data", &TTestView::GetData, &TTestView::SetData);
  P.Property("Count", &TTestView::GetCount, &TTestView::SetCount).Default(0);
}

void RegisterTestObjects() {
  RegisterClasses(
      {TTestPage::StaticClass(), TTestBand::StaticClass(), TTestView::StaticClass(), TTestMemo::StaticClass()});
}
