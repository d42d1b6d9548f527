// Subreports: a report page embedded in a band. Beside the band, its data bands run from the
// subreport's place and continue over pages on their own, and the output goes on below the
// subreport that reached furthest; printed on its parent, what it prints is collected in a hidden
// band and merged into the band, which grows to hold it.

#include <tuple>

#include "platform/rtl/ScopeGuard.h"
#include "report/qelEngine.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassSubreport.h"

namespace {

// The band's visible subreports that print on their parent, or those that do not.
std::vector<TqelSubreport*> SubreportsOf(TqelBand* Band, bool OnParent) {
  std::vector<TqelSubreport*> subreports;
  for (TqelSubreport* subreport : Band->GetSubreports())
    if (subreport->IsVisible() && subreport->IsPrintOnParent() == OnParent) subreports.push_back(subreport);
  return subreports;
}

// How far a subreport's output reached: a later page, then a later column, then a lower place.
struct TReached {
  Integer Page = 0;
  Integer Column = 0;
  double Y = 0;
  bool operator<(const TReached& Other) const {
    return std::tie(Page, Column, Y) < std::tie(Other.Page, Other.Column, Other.Y);
  }
};

}  // namespace

void TqelEngine::ShowSubreports(TqelBand* Band) {
  const std::vector<TqelSubreport*> subreports = SubreportsOf(Band, false);
  if (subreports.empty()) return;
  TqelCustomPreviewPages* pages = GetPreviewPages();
  const TReached start{pages->GetOutputPage(), GetCurColumn(), GetCurY()};
  const double x = GetCurX(), base = baseX_;
  TReached furthest = start;
  // The output goes on below the furthest, however the subreports end.
  auto goOn = Finally([&] {
    pages->SetOutputPage(furthest.Page);
    SetCurColumn(furthest.Column);
    SetCurX(base + (furthest.Column > 1 ? ColumnOffset(furthest.Column) : 0));
    SetCurY(furthest.Y);
    baseX_ = base;
  });
  for (TqelSubreport* subreport : subreports) {
    pages->SetOutputPage(start.Page);
    SetCurColumn(start.Column);
    baseX_ = base + subreport->GetLeft();
    SetCurX(x + subreport->GetLeft());
    SetCurY(start.Y - Band->GetPrintedHeight() + subreport->GetTop());
    RunSubreportPage(subreport);
    furthest = std::max(furthest, TReached{pages->GetOutputPage(), GetCurColumn(), GetCurY()});
  }
}

void TqelEngine::PrintSubreportsOnParent(TqelBand* Band) {
  // A subreport printed into a band that a subreport prints on its parent prints nothing itself.
  const std::vector<TqelSubreport*> subreports = SubreportsOf(Band, true);
  if (subreports.empty() || inlineHost_) return;
  // A row of cells already holds temporary objects: those after them are temporary too.
  if (Band->GetSavedObjectCount() == -1) Band->SetSavedObjectCount(Integer(Band->GetObjects().size()));
  inlineHost_ = std::make_unique<TqelNullBand>(nullptr);
  auto dropHost = Finally([this] { inlineHost_.reset(); });
  {
    const double x = GetCurX(), y = GetCurY(), base = baseX_;
    auto restore = Finally([&] {
      SetCurX(x);
      SetCurY(y);
      baseX_ = base;
    });
    for (TqelSubreport* subreport : subreports) {
      baseX_ = base + subreport->GetLeft();
      SetCurX(x + subreport->GetLeft());
      SetCurY(subreport->GetTop());
      RunSubreportPage(subreport);
    }
  }
  // Every printed object joins the band at its place; the band grows around them, they do not.
  const std::vector<TqelComponent*> printed = inlineHost_->GetAllObjects();
  for (TqelComponent* object : printed) {
    auto* view = ClassCast<TqelView>(object);
    if (!view || view->InheritsFrom(TqelSubreport::StaticClass())) continue;
    const double left = view->GetAbsLeft(), top = view->GetAbsTop();
    view->SetParent(Band);
    view->SetLeft(left);
    view->SetTop(top);
    view->SetParentFont(false);
    if (auto* stretcheable = ClassCast<TqelStretcheable>(view)) stretcheable->SetStretchMode(smDontStretch);
  }
}

void TqelEngine::RunSubreportPage(TqelSubreport* Subreport) {
  TqelReportPage* page = Subreport->GetPage();
  if (!page) return;
  if (!runningSubreportPages_.insert(page).second) {
    GetReport()->GetErrors()->Add("Subreport " + Subreport->GetName() + " holds its own page");
    return;
  }
  auto done = Finally([&] { runningSubreportPages_.erase(page); });
  RunDataBands(page);
}

void TqelEngine::CopyIntoInlineHost(TqelBand* Band, bool MultiColumn) {
  auto* copy = As<TqelBand>(Band->ClassType()->Create(nullptr));
  copy->SetParent(inlineHost_.get());
  copy->AssignAll(Band);
  copy->SetLeft(PlacedLeft(Band, MultiColumn));
  copy->SetTop(GetCurY());
  SetCurY(GetCurY() + Band->GetHeight());
}
