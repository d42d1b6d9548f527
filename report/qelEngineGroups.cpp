// Data bands and groups: the bands of a page connected into groups, headers, footers and
// master/detail levels before a run; the rows of the data bands printed with their headers,
// footers and keep blocks; group changes closed with their footers; drill-down groups; outline
// entries.

#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"
#include "report/qelEngine.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassMemo.h"

namespace {

bool IsGroupHeader(const TqelBand* band) { return band->InheritsFrom(TqelGroupHeader::StaticClass()); }
bool IsDataBand(const TqelBand* band) { return band->InheritsFrom(TqelDataBand::StaticClass()); }

// Master data 1, detail data 2, subdetail data 3, then the fourth to sixth data bands; 0 for any
// other band.
Integer DataLevel(const TqelBand* band) {
  const Integer kind = band->KindIndex();
  return kind >= 6 && kind <= 11 ? kind - 5 : 0;
}
constexpr Integer kDeepestLevel = 6;

std::vector<TqelBand*> BandsOf(TList* list) {
  std::vector<TqelBand*> bands;
  for (Integer i = 0; i < list->GetCount(); ++i) bands.push_back(static_cast<TqelBand*>(list->GetItems(i)));
  return bands;
}

void Erase(std::vector<TqelBand*>& list, size_t index) { list.erase(list.begin() + std::ptrdiff_t(index)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Connecting the bands of a page

void TqelEngine::ConnectGroups(std::vector<TqelBand*>& List) {
  for (size_t i = 0; i < List.size();) {
    if (!IsGroupHeader(List[i])) {
      ++i;
      continue;
    }
    TqelBand* first = List[i];
    size_t next = i;
    for (; next < List.size() && IsGroupHeader(List[next]); ++next) first->GetSubBands()->Add(List[next]);
    while (next < List.size() && !IsDataBand(List[next])) ++next;
    if (next < List.size())
      List[next]->SetFirstGroup(first);
    else
      ReportBand("enUnconnGroup", first);
    i = next;
  }
  for (size_t i = 0; i < List.size(); ++i) {
    if (!List[i]->InheritsFrom(TqelGroupFooter::StaticClass())) continue;
    for (size_t h = i; h-- > 0;)
      if (IsGroupHeader(List[h])) {
        List[h]->SetFooterBand(List[i]);
        Erase(List, i);
        Erase(List, h);
        i = h - 1;
        break;
      }
  }
  std::erase_if(List, [](TqelBand* band) { return IsGroupHeader(band); });
  std::erase_if(List, [this](TqelBand* band) {
    if (!band->InheritsFrom(TqelGroupFooter::StaticClass())) return false;
    ReportBand("enUnconnGFooter", band);
    return true;
  });
}

void TqelEngine::ConnectHeadersFooters(std::vector<TqelBand*>& List) {
  for (size_t i = 0; i < List.size(); ++i) {
    if (!IsDataBand(List[i])) continue;
    TqelBand* band = List[i];
    if (i > 0 && List[i - 1]->InheritsFrom(TqelHeader::StaticClass())) {
      band->SetHeaderBand(List[i - 1]);
      Erase(List, --i);
    }
    if (i + 1 < List.size() && List[i + 1]->InheritsFrom(TqelFooter::StaticClass())) {
      band->SetFooterBand(List[i + 1]);
      Erase(List, i + 1);
    }
  }
  std::erase_if(List, [this](TqelBand* band) {
    if (!band->InheritsFrom(TqelHeader::StaticClass()) && !band->InheritsFrom(TqelFooter::StaticClass())) return false;
    ReportBand("enUnconnHeader", band);
    return true;
  });
}

void TqelEngine::ConnectMasterDetail(std::vector<TqelBand*>& List, TList* TopLevel) {
  for (size_t i = 0; i < List.size();) {
    if (DataLevel(List[i]) != 1) {
      ++i;
      continue;
    }
    auto* master = static_cast<TqelDataBand*>(List[i]);
    Erase(List, i);
    // A master band without rows to run over leaves the run with its details.
    if (DataSetOf(master)) TopLevel->Add(master);
    CollectDetails(master, List, i);
  }
}

void TqelEngine::CollectDetails(TqelDataBand* Master, std::vector<TqelBand*>& List, size_t From) {
  const Integer level = DataLevel(Master);
  for (size_t i = From; i < List.size();) {
    const Integer detailLevel = DataLevel(List[i]);
    if (detailLevel <= level) {
      if (detailLevel > 0) return;
      ++i;
      continue;
    }
    if (detailLevel > level + 1) {
      ++i;
      continue;
    }
    auto* detail = static_cast<TqelDataBand*>(List[i]);
    Erase(List, i);
    if (DataSetOf(detail)) Master->GetSubBands()->Add(detail);
    if (detailLevel < kDeepestLevel) CollectDetails(detail, List, i);
  }
}

// ---------------------------------------------------------------------------------------------
// Rows

std::vector<TqelBand*> TqelEngine::BandsToRun(TqelComponent* Owner) {
  auto* page = ClassCast<TqelReportPage>(Owner);
  return BandsOf(page ? page->GetMasterBands() : static_cast<TqelBand*>(Owner)->GetSubBands());
}

bool TqelEngine::HasDetailData(TqelComponent* Owner, bool PrintIfDetailEmpty) {
  if (PrintIfDetailEmpty) return true;
  const std::vector<TqelBand*> details = BandsToRun(Owner);
  if (details.empty()) return !Owner->InheritsFrom(TqelReportPage::StaticClass());
  for (TqelBand* band : details) {
    auto* detail = static_cast<TqelDataBand*>(band);
    TqelHeldRows rows([detail] { return DataSetOf(detail); });
    if (!rows) continue;
    GetReport()->DoNotifyEvent(detail, detail->GetOnMasterDetail());
    for (rows.First(); !rows.Eof(); rows.Next())
      if (HasDetailData(detail, detail->IsPrintIfDetailEmpty())) return true;
  }
  return false;
}

void TqelEngine::RunDataBands(TqelComponent* Owner) {
  if (Application) Application->ProcessMessages();
  if (GetReport()->IsTerminated()) return;
  const std::vector<TqelBand*> bands = BandsToRun(Owner);
  double rowStartY = GetCurY();
  for (TqelBand* band : bands) {
    if (!DataSetOf(band)) continue;
    RunDataBand(static_cast<TqelDataBand*>(band), rowStartY);
    if (GetReport()->IsTerminated()) return;
    firstRowOfPage_ = false;
  }
}

void TqelEngine::RunDataBand(TqelDataBand* Band, double& RowStartY) {
  TqelReport* report = GetReport();
  TqelHeldRows rows([Band] { return DataSetOf(Band); });
  const bool grouped = Band->GetFirstGroup() != nullptr;
  rows.First();
  Band->SetRowNo(1);
  Band->SetRowNoTotal(1);
  SetCurColumn(Band, 1);
  ResetSuppressedValues(Band);
  TqelDataRowState state;
  state.RowStartY = RowStartY;
  while (!rows.Eof()) {
    const bool shown = HasDetailData(Band, Band->IsPrintIfDetailEmpty());
    if (shown) ShowDataRow(Band, state, rows);
    firstRowOfPage_ = false;
    if (shown && Band->IsFooterAfterEach()) ShowBand(Band->GetFooterBand());
    if (!grouped && Band->IsKeepTogether()) EndKeep(Band);
    rows.Next();
    if ((Band->GetRowCount() > 0 && Band->GetRowCount() < Band->GetRowNo()) || report->IsTerminated()) break;
  }
  CloseColumns(Band, state);
  if (state.Printed) ShowDataFooter(Band, state);
  RowStartY = state.RowStartY;
}

void TqelEngine::ShowDataRow(TqelDataBand* Band, TqelDataRowState& State, TqelHeldRows& Rows) {
  const bool grouped = Band->GetFirstGroup() != nullptr;
  const bool keepHeader = Band->IsKeepHeader() && Band->GetHeaderBand();
  if (!State.Printed) {
    if (Band->IsKeepTogether()) StartKeep(Band);
    if (keepHeader) StartKeep(Band);
    // Repeated only once printed: a header that does not fit moves to the next page and prints
    // there once, not reprinted at its top as well.
    ShowBand(Band->GetHeaderBand());
    AddToHeaderList(Band->GetHeaderBand());
  } else if (!grouped && Band->IsKeepTogether()) {
    StartKeep(Band);
  }
  if (grouped) {
    if (!State.Printed)
      InitGroups(Band, 0, true);
    else
      CheckGroups(Band, State, Rows);
  }
  TqelCustomPreviewPages* pages = GetPreviewPages();
  if (Band->IsKeepFooter()) {
    State.FooterKeepPage = pages->GetOutputPage();
    State.FooterKeepPosition = pages->ObjectPosition();
  }
  if (Band->GetColumns() > 1 && Band->GetCurColumnNo() == 1) {
    State.ColumnBlockPosition = pages->ObjectPosition();
    State.ColumnOutline = pages->GetOutline()->LastEntry();
    State.ColumnAnchors = pages->LastAnchorIndex();
  }
  const double y = GetCurY();
  SetLine(Band->GetRowNo(), Band->GetRowNoTotal());
  ShowBand(Band);
  if (!State.Printed && keepHeader) EndKeep(Band);
  Band->SetRowNo(Band->GetRowNo() + 1);
  Band->SetRowNoTotal(Band->GetRowNoTotal() + 1);
  State.RowStartY = y;
  // The row's item is made where the row stands, before the next column takes the row's top back
  // or its line moves to the next page (and the item with it).
  AddBandOutline(Band);
  AdvanceDataColumn(Band, State);
  RunDataBands(Band);
  OutlineUp(Band);
  State.Printed = true;
}

void TqelEngine::CloseColumns(TqelDataBand* Band, const TqelDataRowState& State) {
  Band->SetCurColumnNo(Band->GetColumns());
  AdvanceDataColumn(Band, State);
}

void TqelEngine::ShowDataFooter(TqelDataBand* Band, const TqelDataRowState& State) {
  const bool grouped = Band->GetFirstGroup() != nullptr;
  if (grouped) ShowGroupFooters(Band, 0);
  if (!Band->IsFooterAfterEach()) {
    if (Band->IsKeepFooter() && State.FooterKeepPage == GetPreviewPages()->GetOutputPage()) {
      // The last row moves together with the footer, unless output went on to another page
      // since the row started.
      StartKeep(Band, State.FooterKeepPosition);
      auto keeping = RaiseFlag(inKeepFooter_);
      ShowBand(Band->GetFooterBand());
      EndKeep(Band);
    } else {
      ShowBand(Band->GetFooterBand());
    }
  }
  RemoveFromHeaderList(Band->GetHeaderBand());
  if (grouped && Band->IsKeepTogether()) EndKeep(Band);
}

// ---------------------------------------------------------------------------------------------
// Groups

std::vector<TqelGroupHeader*> TqelEngine::GroupChain(TqelDataBand* Band) const {
  std::vector<TqelGroupHeader*> chain;
  if (Band->GetFirstGroup())
    for (TqelBand* header : BandsOf(Band->GetFirstGroup()->GetSubBands()))
      chain.push_back(static_cast<TqelGroupHeader*>(header));
  return chain;
}

void TqelEngine::InitGroups(TqelDataBand* Band, size_t FromLevel, bool FirstTime) {
  const std::vector<TqelGroupHeader*> chain = GroupChain(Band);
  for (size_t level = FromLevel; level < chain.size(); ++level) {
    TqelGroupHeader* header = chain[level];
    if (FirstTime) {
      header->SetRowNo(1);
      header->SetRowNoTotal(1);
      ResetSuppressedValues(header);
    } else {
      header->SetRowNo(header->GetRowNo() + 1);
      if (level + 1 < chain.size()) chain[level + 1]->SetRowNo(0);
      header->SetRowNoTotal(header->GetRowNoTotal() + 1);
    }
  }
  ApplyDrillDown(Band);
  for (size_t level = FromLevel; level < chain.size(); ++level) {
    TqelGroupHeader* header = chain[level];
    SetLine(header->GetRowNo(), header->GetRowNoTotal());
    header->SetConditionValue(CalcFor(header, header->GetCondition()));
    if (header->IsKeepTogether()) StartKeep(header);
    ShowBand(header);
    AddBandOutline(header);
    AddToHeaderList(header);
  }
}

void TqelEngine::CheckGroups(TqelDataBand* Band, TqelDataRowState& State, TqelHeldRows& Rows) {
  ApplyDrillDown(Band);
  const std::vector<TqelGroupHeader*> chain = GroupChain(Band);
  for (size_t level = 0; level < chain.size(); ++level) {
    TqelGroupHeader* header = chain[level];
    if (CalcFor(header, header->GetCondition()) == header->GetConditionValue()) continue;
    CloseColumns(Band, State);
    // The footers see the last row of the group they close; a dataset that cannot go back
    // shows them the first row of the next one. The rows are the loop's: a handler of the
    // check above may have freed or replaced them.
    const bool movedBack = Rows.TryPrior();
    ShowGroupFooters(Band, level);
    if (movedBack) Rows.Next();
    InitGroups(Band, level, false);
    Band->SetRowNo(1);
    ResetSuppressedValues(Band);
    return;
  }
}

void TqelEngine::ShowGroupFooters(TqelDataBand* Band, size_t FromLevel) {
  const std::vector<TqelGroupHeader*> chain = GroupChain(Band);
  for (size_t level = chain.size(); level-- > FromLevel;) {
    TqelGroupHeader* header = chain[level];
    auto* footer = static_cast<TqelGroupFooter*>(header->GetFooterBand());
    if (footer && footer->IsHideIfSingleDataRecord() && Band->GetRowNo() < 3)
      aggregates_.Reset(footer);
    else
      ShowBand(footer);
    OutlineUp(header);
    RemoveFromHeaderList(header);
    if (header->IsKeepTogether()) EndKeep(header);
  }
}

void TqelEngine::ApplyDrillDown(TqelDataBand* Band) {
  const std::vector<TqelGroupHeader*> chain = GroupChain(Band);
  for (size_t level = 0; level < chain.size(); ++level) {
    TqelGroupHeader* header = chain[level];
    if (!header->IsDrillDown()) continue;
    const String key = header->GetName() + "." + IntToStr(header->GetRowNoTotal());
    const bool toggled = GetDrillDownKeys()->IndexOf(key) >= 0;
    const bool expanded = toggled != header->IsExpandDrillDown();
    for (size_t deeper = level + 1; deeper < chain.size(); ++deeper) {
      chain[deeper]->SetVisible(expanded);
      if (chain[deeper]->GetFooterBand()) chain[deeper]->GetFooterBand()->SetVisible(expanded);
    }
    Band->SetVisible(expanded);
    if (header->GetFooterBand() && !header->IsShowFooterIfDrillDown()) header->GetFooterBand()->SetVisible(expanded);
    if (!expanded) return;
  }
}

// ---------------------------------------------------------------------------------------------
// The header list, outline entries and repeated values

void TqelEngine::AddToHeaderList(TqelBand* Band) {
  auto* header = ClassCast<TqelHeader>(Band);
  auto* groupHeader = ClassCast<TqelGroupHeader>(Band);
  if ((!header || !header->IsReprintOnNewPage()) && (!groupHeader || !groupHeader->IsReprintOnNewPage())) return;
  if (Band->IsVertical())
    AddToVerticalHeaderList(Band);
  else
    headerList_.Add(Band, inKeep_, baseX_);
}

void TqelEngine::RemoveFromHeaderList(TqelBand* Band) {
  if (!Band) return;
  if (Band->IsVertical())
    RemoveFromVerticalHeaderList(Band);
  else
    headerList_.Remove(Band);
}

// Vertical bands add no outline entries.
void TqelEngine::AddBandOutline(TqelBand* Band) {
  if (Band->GetOutlineText().empty() || !Band->IsVisible() || Band->IsVertical()) return;
  const String text = VarToStr(CalcFor(Band, Band->GetOutlineText()));
  const double height = Band->IsStretched() ? Band->GetPrintedHeight() : Band->GetHeight();
  GetPreviewPages()->GetOutline()->AddItem(text, Integer(std::nearbyint(GetCurY() - height)));
}

void TqelEngine::OutlineUp(TqelBand* Band) {
  if (!Band->GetOutlineText().empty() && !Band->IsVertical()) GetPreviewPages()->GetOutline()->LevelUp();
}

void TqelEngine::ResetSuppressedValues(TqelBand* Band) {
  for (TqelComponent* object : Band->GetObjects())
    if (auto* memo = ClassCast<TqelCustomMemoView>(object)) memo->SetLastValue(Null());
}
