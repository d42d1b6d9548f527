// The grouping panel above the data grid's titles: a button for every grouping level, laid out as
// a staircase with connectors between them (or, without levels, a hint to drag a title there). A
// column title dragged into the panel becomes a level and its column is hidden; a level dragged
// along the panel changes its place, dragged out into the titles it goes and its column shows
// again; a click on a level with a title button turns its groups' order round.

#include <algorithm>
#include <cstdlib>

#include "grid/base/GridsWubDrag.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubStyle.h"
#include "platform/windows/UxTheme.h"

namespace {

constexpr Integer kNoLevelsPanelHeight = 30;
// The room the sort marker takes on a level's button.
constexpr Integer kLevelMarkerRoom = 16;
// A pressed level becomes a dragged one beyond this many pixels.
constexpr Integer kLevelDragThreshold = 3;
constexpr const char* kGroupPanelHint = "Drag a column header here to group by that column";

}  // namespace

// ==== Layout ========================================================================================

// The buttons from (W, 2W/3), W the width of "o": each half a button lower than the one before and
// 2W/3 right of it; the panel is as high as the last one's bottom + 5, or 30 without levels.
void TCustomDBGridWub::UpdateGroupPanel() {
  groupButtons_.clear();
  Integer height = 0;
  if (dataGrouping_->GetGroupPanelVisible()) {
    const Integer w = TextExtentIn(GetFont(), "o").cx, lineHeight = TextExtentIn(GetFont(), "Wg").cy;
    TPoint at(w, 2 * w / 3);
    for (TGridDataGroupLevelWub* level : dataGrouping_->GetActiveGroupLevels()) {
      TColumnTitleWub* title = level->GetColumn()->GetTitle();
      const Integer buttonHeight = lineHeight + GetTextMargin() + 3;
      const Integer buttonWidth = TextExtentIn(title->GetFont(), title->GetCaption()).cx + GetTextMargin() + 3 +
                                  kLevelMarkerRoom + title->FilterButtonWidth();
      groupButtons_.emplace_back(at.X, at.Y, at.X + buttonWidth, at.Y + buttonHeight);
      at = TPoint(at.X + buttonWidth + 2 * w / 3, at.Y + buttonHeight / 2);
    }
    height = groupButtons_.empty() ? kNoLevelsPanelHeight : groupButtons_.back().Bottom + 5;
  }
  if (height != GetGroupPanelHeight())
    GetOutBoundaryData()->SetTopExtent(height);
  else
    GetOutBoundaryData()->InvalidateArea(0);
}

// Right to left the panel is painted through the mirrored canvas: the buttons keep their places
// laid out from the left, and a client point is mirrored to find them.
Integer TCustomDBGridWub::GroupPanelX(Integer X) { return UseRightToLeftAlignment() ? GetClientWidth() - 1 - X : X; }

TRect TCustomDBGridWub::MirrorForReading(const TRect& Rect) {
  if (!UseRightToLeftAlignment()) return Rect;
  const Integer width = GetClientWidth();
  return TRect(width - Rect.Right, Rect.Top, width - Rect.Left, Rect.Bottom);
}

// Client points.
Integer TCustomDBGridWub::GroupLevelAt(Integer X, Integer Y) {
  const TPoint point(GroupPanelX(X), Y);
  for (size_t i = 0; i < groupButtons_.size(); ++i) {
    TRect inner = groupButtons_[i];
    InflateRect(inner, -1, -1);
    if (PtInRect(inner, point)) return Integer(i);
  }
  return -1;
}

// The drop-down sign a level's button shows while the filter sits in the titles (a client point,
// and the sign's client rectangle).
bool TCustomDBGridWub::LevelFilterSignHit(Integer Level, Integer X, Integer Y, TRect& Sign) {
  if (!stFilter_->GetVisible() || stFilter_->GetLocation() != stflInTitleFilterWub) return false;
  TRect inside = groupButtons_[size_t(Level)];
  InflateRect(inside, -1, -1);
  return FilterButtonHit(TPoint(X, Y), MirrorForReading(inside), Sign);
}

// X and Point in the panel's own coordinates.
void TCustomDBGridWub::GroupPanelDropPosition(Integer X, TPoint& Point, Integer& LineHeight, Integer& Index) {
  const Integer w = TextExtentIn(GetFont(), "o").cx;
  Point = TPoint(w - w / 2, 2 * w / 3);
  LineHeight = TextExtentIn(GetFont(), "Wg").cy + GetTextMargin() + 3;
  Index = 0;
  for (size_t i = 0; i < groupButtons_.size(); ++i) {
    const TRect& button = groupButtons_[i];
    if ((button.Left + button.Right) / 2 >= X) break;
    ++Index;
    Point = i + 1 < groupButtons_.size() ? TPoint(groupButtons_[i + 1].Left - w / 2, groupButtons_[i + 1].Top)
                                         : TPoint(button.Right + w / 2, button.Top);
    LineHeight = button.GetHeight();
  }
}

// ==== Painting ======================================================================================

void TCustomDBGridWub::DrawOutBoundaryArea(const TRect& ARect) {
  if (!dataGrouping_->GetGroupPanelVisible()) return TCustomGridWub::DrawOutBoundaryArea(ARect);
  TCanvas* canvas = GetCanvas();
  const TColor lines = GetLineColors()->GetDarkLineColor();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(ColorBlend(GetFixedColor(), lines, 85));
  canvas->FillRect(ARect);
  canvas->GetPen()->SetColor(lines);
  canvas->Polyline({{ARect.Left, ARect.Bottom - 1}, {ARect.Right, ARect.Bottom - 1}});
  const auto& levels = dataGrouping_->GetActiveGroupLevels();
  if (groupButtons_.empty()) {
    const Integer at = ARect.GetHeight() / 6;
    canvas->SetFont(GetFont());
    canvas->GetFont()->SetColor(cl3DDkShadow);
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->TextOut(ARect.Left + at, ARect.Top + at, kGroupPanelHint);
    canvas->GetBrush()->SetStyle(bsSolid);
    return;
  }
  const Integer w = TextExtentIn(GetFont(), "o").cx;
  for (size_t i = 0; i < groupButtons_.size() && i < levels.size(); ++i) {
    const TRect& button = groupButtons_[i];
    DrawGroupLevelButton(button, static_cast<TDBGridWubDataGroupLevelWub*>(levels[i]));
    if (i + 1 == groupButtons_.size()) continue;
    canvas->GetPen()->SetColor(lines);
    canvas->Polyline({{button.Right - w, button.Bottom},
                      {button.Right - w, button.Bottom + 2 * w / 3},
                      {button.Right + 2 * w / 3, button.Bottom + 2 * w / 3}});
  }
}

void TCustomDBGridWub::DrawGroupLevelButton(const TRect& Rect, TDBGridWubDataGroupLevelWub* Level) {
  TCanvas* canvas = GetCanvas();
  TColumnWub* column = Level->GetColumn();
  TColumnTitleWub* title = column->GetTitle();
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(GetColor());
  canvas->GetPen()->SetColor(GetLineColors()->GetDarkLineColor());
  canvas->Rectangle(Rect);
  const Integer index = dataGrouping_->IndexOfActiveLevel(Level);
  TDBGirdDrawTitleStateWub state;
  state.Down = index == pressedGroupLevel_ && groupLevelDown_;
  state.Is3D = optionsWub_.Contains(dghFixed3D);
  state.Themed = UseThemedCell(state.Is3D);
  state.Caption = title->GetCaption();
  state.BackColor = title->GetColor();
  state.FilterButton = stFilter_->GetVisible() && stFilter_->GetLocation() == stflInTitleFilterWub;
  const bool hot = index >= 0 && index == dataGrouping_->GetHotLevel();
  state.FilterButtonHot = hot && dataGrouping_->GetHotLevelPart() == 1;
  state.SortMarker = Level->GetSortOrder() == soDescWub ? smUpWub : smDownWub;
  state.TakeFont(title->GetFont());
  TRect inside = Rect;
  InflateRect(inside, -1, -1);
  TGridDrawState drawState{gdFixed};
  if (hot) drawState << gdHotTrack;
  DrawTitleButton(column, inside, state, drawState);
}

// ==== The mouse =====================================================================================

// The level under the mouse is drawn hot, its drop-down sign opaque while the mouse is on it.
void TCustomDBGridWub::UpdateHotGroupLevel(Integer X, Integer Y) {
  Integer level = -1, part = -1;
  if (dataGrouping_->GetGroupPanelVisible() && Y >= 0 && Y < GetGroupPanelHeight() && X >= 0 && X < GetClientWidth()) {
    level = GroupLevelAt(X, Y);
    TRect sign;
    if (level >= 0) part = LevelFilterSignHit(level, X, Y, sign) ? 1 : 0;
  }
  if (dataGrouping_->SetHotLevel(level, part)) GetOutBoundaryData()->InvalidateArea(0);
}

void TCustomDBGridWub::GroupingPanelMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button != mbLeft) return;
  const Integer index = GroupLevelAt(X, Y);
  if (index < 0) return;
  TGridDataGroupLevelWub* level = dataGrouping_->GetActiveGroupLevels()[size_t(index)];
  TColumnWub* column = level->GetColumn();
  TRect sign;
  if (LevelFilterSignHit(index, X, Y, sign)) {
    if (GetMouseCapture()) ReleaseCapture();
    const bool reopen = !(filterListOpen_ && filterListLevel_ == level);
    CloseFilterDropDown(false);
    if (reopen) {
      ShowFilterDropDown(column, MirrorForReading(groupButtons_[size_t(index)]));
      filterListLevel_ = level;
      filterListButton_ = sign;
    }
    GetOutBoundaryData()->InvalidateArea(0);
    return;
  }
  bool titleButton = column->GetTitle()->GetTitleButton();
  DoCheckButton(column->GetIndex(), titleButton);
  if (!titleButton || IsDesigning()) {
    BeginGroupLevelDrag(index, X, Y);
  } else if (GetMouseCapture()) {
    pressedGroupLevel_ = index;
    groupLevelDown_ = true;
    gesture_ = kGestureGroupLevelPress;
    GetOutBoundaryData()->InvalidateArea(0);
  }
}

void TCustomDBGridWub::TrackGroupLevelPress(Integer X, Integer Y) {
  const bool down = GroupLevelAt(X, Y) == pressedGroupLevel_;
  if (down != groupLevelDown_) {
    groupLevelDown_ = down;
    GetOutBoundaryData()->InvalidateArea(0);
  }
  if (std::abs(X - pressPoint_.X) > kLevelDragThreshold || std::abs(Y - pressPoint_.Y) > kLevelDragThreshold)
    BeginGroupLevelDrag(pressedGroupLevel_, X, Y);
}

void TCustomDBGridWub::EndGroupLevelPress() {
  const Integer index = pressedGroupLevel_;
  const bool clicked = groupLevelDown_;
  pressedGroupLevel_ = -1;
  groupLevelDown_ = false;
  gesture_ = kGestureNone;
  GetOutBoundaryData()->InvalidateArea(0);
  const auto& levels = dataGrouping_->GetActiveGroupLevels();
  if (!clicked || index < 0 || index >= Integer(levels.size())) return;
  TGridDataGroupLevelWub* level = levels[size_t(index)];
  DoTitleBtnClick(level->GetColumn()->GetIndex(), level->GetColumn());
  level->SetSortOrder(level->GetSortOrder() == soAscWub ? soDescWub : soAscWub);
}

void TCustomDBGridWub::ShowGroupLevelDropLine(Integer X) {
  TPoint point;
  Integer height = 0, index = 0;
  GroupPanelDropPosition(GroupPanelX(X), point, height, index);
  point.X = GroupPanelX(point.X);
  TGridMoveLineWub* line = TGridMoveLineWub::Shared();
  if (line->IsShown())
    line->MoveTo(this, point);
  else
    line->ShowMarker(this, point, height, true);
}

// Level -1: the column of draggedGroupColumn_, dragged in from the titles.
void TCustomDBGridWub::BeginGroupLevelDrag(Integer Level, Integer X, Integer Y) {
  TCustomGridWub::CancelGridState();
  pressedGroupLevel_ = -1;
  groupLevelDown_ = false;
  draggedGroupLevel_ = Level;
  gesture_ = kGestureGroupLevelDrag;
  GetOutBoundaryData()->InvalidateArea(0);
  ShowGroupLevelDropLine(X);
}

// Inside the panel the drop line follows the mouse; below it the drag goes on as a column move in
// the titles.
void TCustomDBGridWub::GroupLevelDragMove(TShiftState Shift, Integer X, Integer Y) {
  if (Y < GetGroupPanelHeight()) return ShowGroupLevelDropLine(X);
  TColumnWub* column = nullptr;
  if (draggedGroupLevel_ >= 0) {
    levelDraggedOut_ = dataGrouping_->GetActiveGroupLevels()[size_t(draggedGroupLevel_)];
    column = levelDraggedOut_->GetColumn();
  } else if (draggedGroupColumn_ >= 0 && draggedGroupColumn_ < columns_->GetCount()) {
    column = columns_->GetItem(draggedGroupColumn_);
  }
  EndGroupLevelDrag(false, X, Y);
  if (!column) return;
  if (!rowPanel_->GetActive()) return StartColumnMove(DataToRawColumn(column->GetIndex()), X, CalcDrawInfo(), Y);
  // In a row panel the title goes on in the drag box, a cell of the column's size round the mouse.
  const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
  const Integer width = std::max<Integer>(1, column->GetWidth()), height = std::max<Integer>(1, place.Height);
  pressPoint_ = TPoint(X, Y);
  BeginDragBox(column, TRect(X - width / 2, Y - height / 2, X - width / 2 + width, Y - height / 2 + height));
  MoveDragBox(Shift, X, Y);
}

// A column moved by its title over the panel becomes a dragged level (the level it came from
// when it was one); answers whether it did.
bool TCustomDBGridWub::FollowColumnIntoGroupPanel(Integer X, Integer Y) {
  const bool moving = GetGridState() == gwsColMoving || titleDrag_.Active;
  if (!moving || !dataGrouping_->GetGroupPanelVisible() || Y >= GetGroupPanelHeight()) return false;
  TGridDataGroupLevelWub* returning = std::exchange(levelDraggedOut_, nullptr);
  draggedGroupColumn_ = titleDrag_.Active ? titleDrag_.Column : RawToDataColumn(GetMovingCell());
  HideTitleDrag();
  BeginGroupLevelDrag(returning ? dataGrouping_->IndexOfActiveLevel(returning) : -1, X, Y);
  return true;
}

void TCustomDBGridWub::EndGroupLevelDrag(bool Drop, Integer X, Integer Y) {
  TPoint point;
  Integer height = 0, index = 0;
  GroupPanelDropPosition(GroupPanelX(X), point, height, index);
  HideMoveMarker();
  gesture_ = kGestureNone;
  const Integer dragged = std::exchange(draggedGroupLevel_, -1);
  const Integer draggedColumn = std::exchange(draggedGroupColumn_, -1);
  if (!Drop) return;
  const auto& levels = dataGrouping_->GetActiveGroupLevels();
  TGridDataGroupLevelsWub* collection = dataGrouping_->GetGroupLevels();
  if (dragged >= 0) {
    const Integer to = dragged < index ? index - 1 : index;
    if (to != dragged) levels[size_t(dragged)]->SetIndex(levels[size_t(to)]->GetIndex());
  } else if (draggedColumn >= 0 && draggedColumn < columns_->GetCount()) {
    TColumnWub* column = columns_->GetItem(draggedColumn);
    const Integer at = index < Integer(levels.size()) ? levels[size_t(index)]->GetIndex() : collection->GetCount();
    TGridDataGroupLevelWub* level = collection->Add();
    level->SetIndex(at);
    level->SetColumn(column);
    column->SetVisible(false);
  }
  (void)Y;
}

// A level dragged out of the panel and dropped in the titles goes, and its column shows again.
bool TCustomDBGridWub::EndColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) {
  const bool result = TCustomGridWub::EndColumnDrag(Origin, Destination, MousePt);
  if (TGridDataGroupLevelWub* level = std::exchange(levelDraggedOut_, nullptr)) {
    TColumnWub* column = level->GetColumn();
    delete level;
    column->SetVisible(true);
  }
  return result;
}
