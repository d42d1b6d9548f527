#pragma once
// Subreports: a framed grey view on a band that embeds a report page, whose output the engine
// places there; the view itself is not copied into prepared pages.

#include "report/qelClassViews.h"

class TqelReportPage;

class TqelSubreport : public TqelView {
  VCL_DECLARE_CLASS(TqelSubreport, TqelView)
public:
  // Framed on all four sides, Tahoma 8, light grey.
  explicit TqelSubreport(TComponent* AOwner);
  ~TqelSubreport() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
  // The framed view, with its name written in its font inside the top-left corner.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;

  TqelReportPage* GetPage() const { return page_; }
  // The page points back to its subreport while it is the subreport's page.
  void SetPage(TqelReportPage* Value);
  bool IsPrintOnParent() const { return printOnParent_; }
  void SetPrintOnParent(bool Value) { printOnParent_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TqelReportPage* page_ = nullptr;
  bool printOnParent_ = false;
};
