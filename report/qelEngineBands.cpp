// Printing one band: evaluating and stretching its objects, shifting the objects below those that
// grew, the fit test, keep blocks that move whole to the next page, splitting a band over pages,
// and the columns of multi-column data bands.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <unordered_map>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelDMPClass.h"
#include "report/qelEngine.h"
#include "report/qelUtils.h"
#include "report/qelClassBands.h"
#include "report/qelClassSubreport.h"

namespace {

// How far apart two positions may be and still count as one.
constexpr double kSplitTolerance = 0.0001;

std::unique_ptr<TqelRectArea> AbsoluteArea(TqelComponent* object) {
  const double left = object->GetAbsLeft(), top = object->GetAbsTop();
  return std::make_unique<TqelRectArea>(left, top, left + object->GetWidth(), top + object->GetHeight());
}

TqelShiftMode ShiftModeOf(TqelComponent* object) {
  auto* view = ClassCast<TqelView>(object);
  return view ? view->GetShiftMode() : smAlways;
}

// A stretchable object that the engine lets grow.
TqelStretcheable* GrowingObject(TqelComponent* object) {
  auto* stretcheable = ClassCast<TqelStretcheable>(object);
  return stretcheable && stretcheable->GetStretchMode() != smDontStretch ? stretcheable : nullptr;
}

double BottomOf(const TqelComponent* object) { return object->GetTop() + object->GetHeight(); }

// A dot-matrix text framed below draws that line half a character line under its cells: the band
// keeps a whole line for it.
bool HasDotMatrixBottomLine(const TqelComponent* object) {
  auto* memo = ClassCast<TqelDMPMemoView>(object);
  return memo && memo->GetFrame()->GetTyp().Contains(ftBottom);
}

// The object whose bottom is lowest, the first of several; nullptr without objects.
TqelComponent* LowestObject(const std::vector<TqelComponent*>& objects) {
  TqelComponent* lowest = nullptr;
  for (TqelComponent* object : objects)
    if (!lowest || BottomOf(object) > BottomOf(lowest)) lowest = object;
  return lowest;
}

// The lowest bottom of the objects, 0 without any.
double LowestBottom(const std::vector<TqelComponent*>& objects) {
  const TqelComponent* lowest = LowestObject(objects);
  return lowest ? BottomOf(lowest) : 0;
}

// smMaxHeight objects reach down to Bottom; with DotMatrixLines, a dot-matrix text framed below
// stops a line short of it, where its frame line goes.
void StretchToBottom(const std::vector<TqelComponent*>& objects, double bottom, bool dotMatrixLines = false) {
  for (TqelComponent* object : objects)
    if (auto* stretcheable = ClassCast<TqelStretcheable>(object);
        stretcheable && stretcheable->GetStretchMode() == smMaxHeight)
      stretcheable->SetHeight(bottom - stretcheable->GetTop() -
                              (dotMatrixLines && HasDotMatrixBottomLine(object) ? qe1CharY : 0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Showing a band

void TqelEngine::ShowBand(TqelBand* Band) {
  if (!Band) return;
  if (Band->IsKeepChild()) StartKeep(Band);
  ShowBandCore(Band);
  // The row counts on the page it was printed on, even when its child bands go on to the next.
  // A vertical band's rows add up along the row of cells (what its footer's cells show); the
  // rows of a horizontal band were taken column by column as its cells were made.
  if (auto* dataBand = ClassCast<TqelDataBand>(Band))
    aggregates_.AddValue(dataBand, Band->IsVertical() ? 0 : GetCurVColumn());
  if (Band->GetChild() && (Band->IsVisible() || Band->IsPrintChildIfInvisible())) ShowBand(Band->GetChild());
  if (Band->IsKeepChild()) EndKeep(Band);
}

void TqelEngine::ShowBandCore(TqelBand* Band) {
  if (Band->IsVertical()) {
    ShowVerticalBand(Band);
    return;
  }
  auto* dataBand = ClassCast<TqelDataBand>(Band);
  auto* groupHeader = ClassCast<TqelGroupHeader>(Band);
  const bool multiColumn = dataBand && dataBand->GetColumns() > 1;
  if (!inHeaderReprint_ && !inlineHost_ && Band->IsVisible() && Band->IsStartNewPage() &&
      ((!dataBand && !groupHeader) || Band->GetRowNo() != 1)) {
    // Only for the page it starts: a page that fails to close must not leave the band out of the
    // header reprints of the next build.
    auto startingPage = SaveAndRestore(newPageBand_, Band);
    if (groupHeader && groupHeader->IsResetPageNumbers()) GetPreviewPages()->CloseLogicalGroup();
    NewPage();
  }
  bool printed = false;
  {
    // After a row of cells the output goes on where the row started, however it ends.
    const double x = GetCurX();
    auto rowDone = Finally([&] {
      if (!IsFillingCells(Band)) return;
      cellsBand_ = nullptr;
      SetCurX(x);
    });
    if (Band->IsHoldingVerticalCells()) StartRowOfCells(Band);
    printed = PrintBand(Band, multiColumn);
  }
  if (printed) ShowSubreports(Band);
}

bool TqelEngine::PrintBand(TqelBand* Band, bool MultiColumn) {
  // The totals the band showed start again, however printing it ends.
  auto reset = Finally([&] { aggregates_.Reset(Band); });
  StretchBand(Band);
  auto unstretch = Finally([&] { UnstretchBand(Band); });
  Band->SetPrintedHeight(Band->GetHeight());
  if (!Band->IsVisible()) return false;
  if (IsFitTested(Band, MultiColumn) && FreeSpace() < Band->GetHeight()) {
    if (Band->IsAllowSplit()) {
      SplitBand(Band);
      return true;
    }
    FitOrMove(Band);
  }
  if (inlineHost_)
    CopyIntoInlineHost(Band, MultiColumn);
  else
    PlaceBand(Band, MultiColumn);
  return true;
}

bool TqelEngine::IsFitTested(TqelBand* Band, bool MultiColumn) const {
  // A band the header reprint prints never starts a new page: that page would reprint it again.
  // Nor does a band printed into its parent's band by a subreport.
  return !MultiColumn && !inHeaderReprint_ && !inlineHost_ && !Band->InheritsFrom(TqelOverlay::StaticClass()) &&
         !Band->InheritsFrom(TqelNullBand::StaticClass());
}

void TqelEngine::FitOrMove(TqelBand* Band) {
  // A repeated value suppressed on this row prints again at the top of the next column.
  bool reset = false;
  for (TqelComponent* object : Band->GetObjects())
    if (auto* memo = ClassCast<TqelCustomMemoView>(object); memo && memo->IsSuppressRepeated()) {
      memo->ResetSuppress();
      reset = true;
    }
  // A row of cells keeps its cells: they are made once.
  if (reset && !IsFillingCells(Band)) {
    UnstretchBand(Band);
    StretchBand(Band);
  }
  OverflowToNewColumn(Band);
}

void TqelEngine::OverflowToNewColumn(TqelBand* Band) {
  Band->SetOverflow(true);
  auto settled = Finally([Band] { Band->SetOverflow(false); });
  NewColumn();
}

double TqelEngine::PlacedLeft(TqelBand* Band, bool MultiColumn) const {
  return MultiColumn ? Band->GetLeft() + GetCurX() : GetCurX();
}

void TqelEngine::PlaceBand(TqelBand* Band, bool MultiColumn) {
  if (!Band->InheritsFrom(TqelNullBand::StaticClass())) {
    Band->SetLeft(PlacedLeft(Band, MultiColumn));
    Band->SetTop(GetCurY());
  }
  TqelCustomPreviewPages* pages = GetPreviewPages();
  // A reprint leaves out a band the page holds already (a page a row of cells went on to).
  const bool onPage = inHeaderReprint_ && pages->HasBandOnPage(Band);
  if (!onPage && IsFillingCells(Band))
    OutputAcrossPages(Band);
  else if (!onPage)
    pages->AppendObject(Band);
  SetCurY(GetCurY() + Band->GetHeight());
}

// ---------------------------------------------------------------------------------------------
// Stretching

void TqelEngine::StretchBand(TqelBand* Band) {
  TqelReport* report = GetReport();
  curBand_ = Band;
  BuildShiftTree(Band);
  if (!IsFillingCells(Band)) {
    report->SetCurrentObjectName(Band->GetName());
    Band->SaveState();
  }
  // A band that fails while it is read never prints, so nothing unstretches it: it is put back
  // here, without its copies of cells or merged objects, for the next run of a design that is
  // not reloaded (its objects are put back as they are read).
  auto undo = OnFailure([this, Band] {
    Band->RestoreState();
    DeleteTemporaryObjects(Band);
  });
  if (!IsFillingCells(Band)) report->DoBeforePrint(Band);
  Band->SetLaidOutUnread(IsLaidOutUnread(Band));
  // Nothing in a band laid out unread grows or runs a script: its size stands as it is.
  if (Band->IsLaidOutUnread()) return;
  StretchObjects(Band);
  if (!Band->IsVisible()) return;
  SizeBand(Band);
}

void TqelEngine::StretchObjects(TqelBand* Band) {
  TqelReport* report = GetReport();
  std::unordered_map<TqelComponent*, double> growth;
  const std::vector<TqelComponent*> objects = Band->GetObjects();
  // Only the objects whose state was saved, those before the end of the objects read, have a
  // state to go back to: one not read yet would lose its text.
  size_t read = 0;
  auto undo = OnFailure([&objects, &read] {
    for (size_t i = 0; i < read; ++i)
      if (auto* object = ClassCast<TqelReportComponent>(objects[i])) object->RestoreState();
  });
  for (size_t i = 0; i < objects.size(); ++i) {
    auto* object = ClassCast<TqelReportComponent>(objects[i]);
    if (!object) continue;
    // The copies of cells in a row of cells were evaluated as their vertical band showed them.
    const bool evaluated = IsFillingCells(Band) && Integer(i) >= Band->GetSavedObjectCount();
    if (!evaluated) {
      report->SetCurrentObjectName(object->GetName());
      object->SaveState();
      read = i + 1;
    }
    if (Band->IsVisible() && !evaluated) {
      report->DoBeforePrint(object);
      if (object->IsVisible()) {
        object->FetchData();
        if (auto* view = ClassCast<TqelView>(object)) report->DoNotifyEvent(view, view->GetOnAfterData());
      }
    }
    TqelStretcheable* growing = GrowingObject(object);
    if (!Band->IsVisible() || !object->IsVisible() || !growing) continue;
    const double height = growing->CalcHeight();
    if (height > growing->GetHeight()) {
      growth[growing] = height - growing->GetHeight();
      growing->SetHeight(height);
    }
  }
  if (Band->IsVisible() && !growth.empty()) ShiftObjects(Band, growth, 0);
  if (Band->IsVisible()) PrintSubreportsOnParent(Band);
}

bool TqelEngine::IsLaidOutUnread(TqelBand* Band) const {
  // Only a band whose height no text can change, which runs no script and holds nothing but
  // texts that only read: what they read is then seen by no one.
  if (IsFinalPass() || Band->IsVertical() || IsFillingCells(Band) || Band->IsStretched() || Band->IsAllowSplit())
    return false;
  if (!Band->GetOnBeforePrint().empty() || !Band->GetOnAfterPrint().empty() || !Band->GetOnAfterCalcHeight().empty())
    return false;
  TqelReport* report = GetReport();
  if (report->GetOnBeforePrint() || report->GetOnAfterPrint()) return false;
  return AreTextsPlain(Band, report);
}

bool TqelEngine::AreTextsPlain(TqelBand* Band, TqelReport* Report) const {
  TPlainTexts& kept = plainTexts_[Band];
  const uint64_t settings = qelPrintSettingsVersion();
  const uint64_t names = Report->GetNamesGeneration();
  // The versions first: while they hold, the texts kept are still the band's.
  if (kept.SettingsVersion == settings && kept.NamesGeneration == names &&
      std::all_of(kept.Lines.begin(), kept.Lines.end(),
                  [](const auto& Lines) { return Lines.first->GetChangeCount() == Lines.second; }))
    return true;
  kept = TPlainTexts();
  std::vector<std::pair<const TWideStrings*, uint64_t>> lines;
  for (TqelComponent* object : Band->GetObjects()) {
    auto* memo = ClassCast<TqelCustomMemoView>(object);
    if (!memo || memo->GetStretchMode() != smDontStretch || namedTexts_.contains(memo) || !memo->IsFetchPlain(Report))
      return false;
    lines.emplace_back(memo->GetMemo(), memo->GetMemo()->GetChangeCount());
  }
  kept = {settings, names, std::move(lines)};
  return true;
}

namespace {

bool IsNameChar(char Ch) { return std::isalnum(static_cast<unsigned char>(Ch)) || Ch == '_' || (Ch & 0x80); }

// Whether Text (upper case) holds Name (upper case) as a whole word.
bool HoldsWord(const String& Text, const String& Name) {
  for (size_t at = Text.find(Name); at != String::npos; at = Text.find(Name, at + 1)) {
    const size_t end = at + Name.size();
    if ((at == 0 || !IsNameChar(Text[at - 1])) && (end == Text.size() || !IsNameChar(Text[end]))) return true;
  }
  return false;
}

}  // namespace

void TqelEngine::CollectNamedTexts() {
  TqelReport* report = GetReport();
  namedTexts_.clear();
  // What was kept of the bands' texts held for the texts named before.
  plainTexts_.clear();
  std::vector<TqelCustomMemoView*> memos;
  String texts = report->GetScriptText()->GetText();
  for (TqelComponent* object : report->GetAllObjects())
    if (auto* memo = ClassCast<TqelCustomMemoView>(object)) {
      memos.push_back(memo);
      texts += "\n" + WideToUtf8(memo->GetMemoText()) + "\n" + memo->GetHighlight()->GetCondition();
    }
  texts = UpperCase(texts);
  for (TqelCustomMemoView* memo : memos)
    if (!memo->GetName().empty() && HoldsWord(texts, UpperCase(memo->GetName()))) namedTexts_.insert(memo);
}

void TqelEngine::SizeBand(TqelBand* Band) {
  TqelReport* report = GetReport();
  const TqelComponent* lowest = LowestObject(Band->GetObjects());
  double bottom = lowest ? BottomOf(lowest) : 0;
  if (HasDotMatrixBottomLine(lowest)) bottom += qe1CharY;
  if (Band->IsStretched()) Band->SetHeight(bottom);
  report->SetCurrentObjectName(Band->GetName());
  report->DoNotifyEvent(Band, Band->GetOnAfterCalcHeight());
  StretchToBottom(Band->GetObjects(), bottom, true);
}

void TqelEngine::UnstretchBand(TqelBand* Band) {
  TqelReport* report = GetReport();
  std::vector<TqelReportComponent*> objects;
  if (!Band->IsLaidOutUnread()) {
    objects.reserve(Band->GetObjects().size());
    for (TqelComponent* child : Band->GetObjects())
      if (auto* object = ClassCast<TqelReportComponent>(child)) objects.push_back(object);
  }
  // The band and its objects go back to their design however the after-print handlers end: one
  // that raises must not leave this row's values, sizes and places to the next run of a design
  // that is not reloaded.
  auto restoreBand = Finally([this, Band] {
    Band->RestoreState();
    DeleteTemporaryObjects(Band);
  });
  {
    auto restoreObjects = Finally([&objects] {
      for (TqelReportComponent* object : objects) object->RestoreState();
    });
    // Named only for what its after-print event runs: most objects run nothing.
    if (Band->IsVisible())
      for (TqelReportComponent* object : objects)
        if (report->GetOnAfterPrint() || !object->GetPrintEvent(true).empty()) {
          report->SetCurrentObjectName(object->GetName());
          report->DoAfterPrint(object);
        }
  }
  report->SetCurrentObjectName(Band->GetName());
  report->DoAfterPrint(Band);
}

void TqelEngine::DeleteTemporaryObjects(TqelBand* Band) {
  if (Band->GetSavedObjectCount() == -1) return;
  while (Integer(Band->GetObjects().size()) > Band->GetSavedObjectCount()) delete Band->GetObjects().back();
  Band->SetSavedObjectCount(-1);
}

// ---------------------------------------------------------------------------------------------
// The shift tree: every object knows the objects directly below it, which move when it grows.

void TqelEngine::BuildShiftTree(TqelBand* Band) {
  if (!Band->GetShiftChildren().empty()) return;
  std::vector<std::pair<String, TqelReportComponent*>> keyed;
  for (TqelComponent* child : Band->GetObjects())
    if (auto* object = ClassCast<TqelReportComponent>(child)) {
      char key[64];
      std::snprintf(key, sizeof key, "%9.2f", object->GetTop());
      keyed.emplace_back(key, object);
      object->GetShiftChildren().clear();
    }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A probe above every object collects those with nothing above them.
  const double bandTop = Band->GetAbsTop();
  std::vector<TqelComponent*> probeChildren;
  std::vector<std::vector<TqelComponent*>*> children{&probeChildren};
  std::vector<std::unique_ptr<TqelRectArea>> areas;
  areas.push_back(std::make_unique<TqelRectArea>(0, bandTop - 2, Band->GetWidth(), bandTop - 1));
  std::vector<TqelComponent*> objects{nullptr};
  for (auto& [key, object] : keyed) {
    children.push_back(&object->GetShiftChildren());
    areas.push_back(AbsoluteArea(object));
    objects.push_back(object);
  }
  for (size_t a = 0; a < areas.size(); ++a)
    for (size_t b = a + 1; b < areas.size(); ++b) {
      const TqelRectArea& upper = *areas[a];
      const TqelRectArea& lower = *areas[b];
      if (upper.OverlapsVertically(lower) || upper.GetY() >= lower.GetY()) continue;
      auto common = upper.HorizontalIntersection(lower);
      if (!common) continue;
      bool hidden = false;
      for (size_t k = a + 1; k < b && !hidden; ++k)
        hidden = !areas[k]->OverlapsVertically(upper) && !areas[k]->OverlapsVertically(lower) &&
                 areas[k]->OverlapsHorizontally(*common);
      if (!hidden) children[a]->push_back(objects[b]);
    }
  Band->GetShiftChildren() = probeChildren;
}

void TqelEngine::ShiftObjects(TqelReportComponent* Parent, std::unordered_map<TqelComponent*, double>& Growth,
                              double Amount) {
  const bool parentIsBand = Parent->InheritsFrom(TqelBand::StaticClass());
  for (TqelComponent* child : Parent->GetShiftChildren()) {
    auto* object = static_cast<TqelReportComponent*>(child);
    const double grown = Growth[object];
    double passed = Amount + grown;
    switch (ShiftModeOf(object)) {
      case smAlways: object->SetTop(object->GetTop() + Amount); break;
      case smDontShift: break;
      case smWhenOverlapped: {
        const double parentBottom = BottomOf(Parent);
        if (parentIsBand || object->GetTop() >= parentBottom) {
          passed = grown;
        } else {
          passed = parentBottom - object->GetTop() + grown;
          object->SetTop(parentBottom);
        }
        break;
      }
    }
    ShiftObjects(object, Growth, passed);
    Growth[object] = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Keep blocks

void TqelEngine::StartKeep(TqelBand* Band, Integer Position) {
  // Keep blocks hold output rows: the columns a vertical band adds to a row open none.
  if (inKeep_ || firstRowOfPage_ || Band->IsVertical()) return;
  TqelCustomPreviewPages* pages = GetPreviewPages();
  inKeep_ = true;
  keepBand_ = Band;
  keepPosition_ = Position ? Position : pages->ObjectPosition();
  keepOutline_ = pages->GetOutline()->LastEntry();
  keepAnchors_ = pages->LastAnchorIndex();
  aggregates_.StartKeep();
}

void TqelEngine::EndKeep(TqelBand* Band) {
  if (Band != keepBand_) return;
  inKeep_ = false;
  keepBand_ = nullptr;
  headerList_.KeepClosed();
  aggregates_.EndKeep();
}

void TqelEngine::MoveKeepToNewPage() {
  TqelCustomPreviewPages* pages = GetPreviewPages();
  // A kept footer's last row counts again on the page it moves to, not on the page it leaves.
  auto* keptRows = inKeepFooter_ ? ClassCast<TqelDataBand>(keepBand_) : nullptr;
  if (keptRows) aggregates_.UndoLast(keptRows);
  pages->CutFrom(keepPosition_);
  SetCurY(pages->BottomOfBands());
  FinishPage();
  StartPage();
  aggregates_.EndKeep();
  // What the block made moves with it, as far as its objects did.
  const Integer shift = Integer(std::nearbyint(pages->PasteAt(0, GetCurY())));
  pages->GetOutline()->MoveEntriesAfter(keepOutline_, shift);
  pages->MoveAnchors(keepAnchors_, shift);
  SetCurY(pages->BottomOfBands());
  if (keptRows) aggregates_.AddValue(keptRows, GetCurVColumn());
  inKeep_ = false;
  keepBand_ = nullptr;
  headerList_.KeepClosed();
}

// ---------------------------------------------------------------------------------------------
// Splitting a band over pages

void TqelEngine::SplitBand(TqelBand* Band) {
  const std::vector<TqelComponent*> all = Band->GetObjects();
  std::vector<TqelComponent*> waiting;
  for (TqelComponent* object : all)
    if (!object->InheritsFrom(TqelSubreport::StaticClass())) waiting.push_back(object);
  std::unordered_map<TqelComponent*, double> remaining;
  for (TqelComponent* object : waiting)
    if (auto* stretcheable = ClassCast<TqelStretcheable>(object)) {
      stretcheable->StartSplit();
      remaining[object] = object->GetHeight();
    }
  // The band holds each part's objects only while the part is output.
  auto restore = Finally([&] { RestoreObjects(Band, all); });
  for (TqelComponent* object : all) object->SetParent(nullptr);
  bool freshColumn = false;
  bool takeAll = false;
  while (!waiting.empty()) {
    const double free = takeAll ? std::numeric_limits<double>::max() : FreeSpace();
    const bool placed = PlaceSplitPart(Band, waiting, remaining, free);
    if (!placed && freshColumn && !takeAll) {
      // Nothing fits even at the top of a fresh column: the rest goes here, overflowing it.
      MoveUp(waiting, remaining, free);
      takeAll = true;
      continue;
    }
    const std::vector<TqelComponent*> part = Band->GetObjects();
    Band->SetHeight(LowestBottom(part));
    if (waiting.empty()) {
      for (TqelComponent* object : part)
        if (auto* view = ClassCast<TqelView>(object); view && view->GetAlign() == baBottom)
          view->SetTop(Band->GetHeight() - view->GetHeight());
      StretchToBottom(part, Band->GetHeight());
    }
    Band->SetLeft(GetCurX());
    Band->SetTop(GetCurY());
    GetPreviewPages()->AppendObject(Band);
    for (TqelComponent* object : part) object->SetParent(nullptr);
    if (waiting.empty()) {
      // What follows the band (its subreports) goes on from its last part.
      Band->SetPrintedHeight(Band->GetHeight());
      SetCurY(GetCurY() + Band->GetHeight());
      break;
    }
    OverflowToNewColumn(Band);
    freshColumn = true;
    MoveUp(waiting, remaining, free);
  }
}

void TqelEngine::RestoreObjects(TqelBand* Band, const std::vector<TqelComponent*>& All) {
  for (size_t i = 0; i < All.size(); ++i) {
    All[i]->SetParent(Band);
    All[i]->SetOrder(Integer(i));
  }
}

bool TqelEngine::PlaceSplitPart(TqelBand* Band, std::vector<TqelComponent*>& Waiting,
                                std::unordered_map<TqelComponent*, double>& Remaining, double Free) {
  std::set<TqelComponent*> moved;
  // The waiting objects below Object move down by Amount, each once in a part.
  auto shiftBelow = [&](TqelComponent* object, double bottom, double amount) {
    for (TqelComponent* other : Waiting)
      if (other != object && other->GetTop() >= bottom &&
          AbsoluteArea(other)->OverlapsHorizontally(*AbsoluteArea(object)) && moved.insert(other).second)
        other->SetTop(other->GetTop() + amount);
  };
  bool placed = false;
  for (size_t i = 0; i < Waiting.size();) {
    TqelComponent* object = Waiting[i];
    auto* stretcheable = ClassCast<TqelStretcheable>(object);
    const double top = object->GetTop();
    if (BottomOf(object) <= Free) {
      if (stretcheable) stretcheable->FitPart();
      object->SetParent(Band);
      Waiting.erase(Waiting.begin() + std::ptrdiff_t(i));
      placed = true;
      continue;
    }
    if (top < Free && stretcheable) {
      object->SetHeight(Free - top);
      const double spare = stretcheable->FitPart();
      shiftBelow(object, BottomOf(object), spare);
      if (std::fabs(spare - object->GetHeight()) < kSplitTolerance) {
        object->SetTop(Free);
        object->SetHeight(Remaining[object]);
      } else {
        Remaining[object] -= object->GetHeight() - spare;
        object->SetParent(Band);
        placed = true;
      }
    } else if (top < Free) {
      shiftBelow(object, BottomOf(object), Free - top);
      object->SetTop(Free);
    }
    ++i;
  }
  return placed;
}

void TqelEngine::MoveUp(std::vector<TqelComponent*>& Waiting, std::unordered_map<TqelComponent*, double>& Remaining,
                        double By) {
  for (TqelComponent* object : Waiting) {
    object->SetTop(object->GetTop() - By);
    if (!ClassCast<TqelStretcheable>(object)) continue;
    if (object->GetTop() < 0) object->SetTop(0);
    object->SetHeight(Remaining[object]);
  }
}

// ---------------------------------------------------------------------------------------------
// Columns of a data band

void TqelEngine::SetCurColumn(TqelDataBand* Band, Integer Column) {
  if (Column > Band->GetColumns()) Column = 1;
  Band->SetCurColumnNo(Column);
  if (Column == 1) Band->SetColumnsMaxY(0);
  Band->SetLeft((Column - 1) * (Band->GetColumnWidth() + Band->GetColumnGap()));
}

void TqelEngine::AdvanceDataColumn(TqelDataBand* Band, const TqelDataRowState& State) {
  if (Band->GetColumns() < 2 || Band->IsVertical()) return;
  Band->SetColumnsMaxY(std::max(Band->GetColumnsMaxY(), GetCurY()));
  if (Band->GetCurColumnNo() < Band->GetColumns()) {
    SetCurY(State.RowStartY);
  } else if (Band->GetColumnsMaxY() <= GetPageHeight() - PageFootersHeight()) {
    SetCurY(Band->GetColumnsMaxY());
  } else if (inKeep_) {
    NewPage();
  } else {
    // The line of columns does not fit: it moves whole to the next page, with the outline items
    // and anchors its rows made.
    TqelCustomPreviewPages* pages = GetPreviewPages();
    pages->CutFrom(State.ColumnBlockPosition);
    NewPage();
    const Integer shift = Integer(std::nearbyint(pages->PasteAt(GetCurX(), GetCurY())));
    pages->GetOutline()->MoveEntriesAfter(State.ColumnOutline, shift);
    pages->MoveAnchors(State.ColumnAnchors, shift);
    SetCurY(GetCurY() + Band->GetColumnsMaxY() - State.RowStartY);
  }
  if (Band->IsVisible()) SetCurColumn(Band, Band->GetCurColumnNo() + 1);
}
