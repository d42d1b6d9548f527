#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassStyles.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassSubreport.h"
#include "report/qelClassDialogPage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "report/qelClassInternal.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelXML.h"
#include "report/qelWindows.h"
#include "report/qelXMLSerializer.h"

namespace {

constexpr double kDiffTolerance = 0.0001;

// Serialises reading report XML for reports whose engine options ask for it.
constinit TUnitObject<TCriticalSection> gReportLoadLock;

void StartClass() {
  // The report classes that report XML and form descriptions name.
  RegisterClasses({TqelChild::StaticClass(),         TqelColumnFooter::StaticClass(), TqelColumnHeader::StaticClass(),
                   TqelMasterData::StaticClass(),    TqelDetailData::StaticClass(),   TqelSubdetailData::StaticClass(),
                   TqelDataBand4::StaticClass(),     TqelDataBand5::StaticClass(),    TqelDataBand6::StaticClass(),
                   TqelFooter::StaticClass(),        TqelGroupFooter::StaticClass(),  TqelGroupHeader::StaticClass(),
                   TqelHeader::StaticClass(),        TqelOverlay::StaticClass(),      TqelPageFooter::StaticClass(),
                   TqelPageHeader::StaticClass(),    TqelReport::StaticClass(),       TqelReportPage::StaticClass(),
                   TqelReportSummary::StaticClass(), TqelReportTitle::StaticClass(),  TqelStyleItem::StaticClass(),
                   TqelNullBand::StaticClass(),      TqelDataPage::StaticClass(),     TqelCustomMemoView::StaticClass(),
                   TqelMemoView::StaticClass(),      TqelSysMemoView::StaticClass(),  TqelFrame::StaticClass(),
                   TqelHighlight::StaticClass(),     TqelSubreport::StaticClass(),    TqelDialogPage::StaticClass(),
                   TqelLineView::StaticClass(),      TqelPictureView::StaticClass(),  TqelShapeView::StaticClass(),
                   TqelCustomLineView::StaticClass()});
  // The controls the report's own windows are described with, so that they open in a program
  // that registers none of its own.
  RegisterStdCtrlsClasses();
  RegisterExtCtrlsClasses();
  RegisterComCtrlsClasses();
  RegisterMenuClasses();
  RegisterClasses({TImageList::StaticClass(), TSaveDialog::StaticClass()});
  gReportLoadLock.Make();
}

void StopClass() {
  gqelMemoLayout.Free();
  gqelEngineFactories.Free();
  gReportLoadLock.Free();
  gqelGlobalVariables.Free();
  gqelGlobalDataSets.Free();
}

TComponent* PlatformOwnerOf(TComponent* AOwner) {
  auto* parent = ClassCast<TqelComponent>(AOwner);
  return parent ? static_cast<TComponent*>(parent->GetReport()) : AOwner;
}

String RemoveFirst(String text, const String& part) {
  size_t at = text.find(part);
  if (at != String::npos) text.erase(at, part.size());
  return text;
}

// " name=\"value\"" appended to text: grown once and written in place, as every band stores
// its top on every row.
void AppendQuotedAttr(String& text, std::string_view name, std::string_view value) {
  const size_t at = text.size();
  text.resize(at + name.size() + value.size() + 4);
  char* out = text.data() + at;
  *out++ = ' ';
  out = std::copy(name.begin(), name.end(), out);
  *out++ = '=';
  *out++ = '"';
  out = std::copy(value.begin(), value.end(), out);
  *out = '"';
}

// FloatToStr of a position or size, as the stored differences write it. Bands and objects print
// at the same few places page after page: the texts of the places met last are kept, in a table
// where each value has one slot (by its bits), with the decimal separator they were written with.
const String& PlaceText(double Value) {
  struct TPlace {
    bool Written = false;
    uint64_t Bits = 0;
    char Separator = 0;
    String Text;
  };
  thread_local std::array<TPlace, 512> places;  // 512 slots: the top 9 bits (64 - 55) below
  const auto bits = std::bit_cast<uint64_t>(Value);
  // The top bits of the value's bits times the golden ratio: every bit of the value counts.
  TPlace& place = places[(bits * 0x9E3779B97F4A7C15u) >> 55];
  if (!place.Written || place.Separator != FormatSettings.DecimalSeparator || place.Bits != bits) {
    place.Text = FloatToStr(Value);
    place.Written = true;
    place.Bits = bits;
    place.Separator = FormatSettings.DecimalSeparator;
  }
  return place.Text;
}

// Whether DiffFont finds no difference: most printed copies keep their design's font.
bool IsSameStoredFont(const TFont* Font, const TFont* ReferenceFont) {
  return Font->GetHeight() == ReferenceFont->GetHeight() &&
         Font->GetPixelsPerInch() == ReferenceFont->GetPixelsPerInch() &&
         Font->GetColor() == ReferenceFont->GetColor() && Font->GetStyle() == ReferenceFont->GetStyle() &&
         Font->GetCharset() == ReferenceFont->GetCharset() && Font->GetName() == ReferenceFont->GetName();
}

// GetParentChangeCount.
std::atomic<uint64_t> gParentChanges{1};

// The sort key AlignChildren orders views by: negative positions first, by their size.
String AlignKey(double left) { return left >= 0 ? "1" + Format("%9.2f", {left}) : "0" + Format("%9.2f", {-left}); }

}  // namespace

constinit TUnitObject<TqelGlobalDataSetList> gqelGlobalDataSets;
constinit TUnitObject<TqelVariables> gqelGlobalVariables;
constinit TUnitObject<TqelEngineFactories> gqelEngineFactories;
constinit TUnitObject<TqelDrawText> gqelMemoLayout;
constinit TUnit qelClassUnit("qelClass", {&ClassesUnit}, StartClass, StopClass);

namespace {
// Stored reports and forms may name the report classes before any report is made.
[[maybe_unused]] const TUnitAtStartUp gClassAtStartUp(qelClassUnit);
}  // namespace

VCL_IMPLEMENT_CLASS(TqelComponent)

namespace {
std::atomic<uint64_t> printSettingsVersion{1};
}  // namespace

uint64_t qelPrintSettingsVersion() { return printSettingsVersion.load(std::memory_order_relaxed); }

void qelPrintSettingsChanged() { printSettingsVersion.fetch_add(1, std::memory_order_relaxed); }

TqelInvalidLengthException::TqelInvalidLengthException(const String& Name)
    : EPropertyError(Name + " is too large to be drawn") {}

bool qelIsDrawableLength(Extended Value, Extended PixelsPerUnit) {
  // Written so that NaN fails too.
  return std::fabs(Value) * PixelsPerUnit <= std::numeric_limits<Integer>::max();
}

Extended qelDrawableLength(const char* Name, Extended Value, Extended PixelsPerUnit) {
  if (!qelIsDrawableLength(Value, PixelsPerUnit)) throw TqelInvalidLengthException(Name);
  return Value;
}

VCL_IMPLEMENT_CLASS(TqelReportComponent)
VCL_IMPLEMENT_CLASS(TqelDialogComponent)
VCL_IMPLEMENT_CLASS(TqelDialogControl)

// ---------------------------------------------------------------------------------------------
// TqelComponent

TqelComponent::TqelComponent(TComponent* AOwner) : TComponent(PlatformOwnerOf(AOwner)), font_(new TFont()) {
  font_->SetPixelsPerInch(96);
  font_->SetName("Arial");
  font_->SetSize(10);
  font_->SetColor(clBlack);
  font_->SetCharset(TFontCharset(DEFAULT_CHARSET));
  font_->SetOnChange(TNotifyEvent(this, &TqelComponent::FontChanged));
  SetParentFont(true);
  if (auto* parent = ClassCast<TqelComponent>(AOwner)) SetParent(parent);
}

TqelComponent* TqelComponent::DesignCreate(TClass AClass, TComponent* AOwner, Integer Flags) {
  auto* object = As<TqelComponent>(AClass->Create(AOwner));
  object->designing_ = true;
  object->DesignCreated(Flags);
  return object;
}

TqelComponent::~TqelComponent() {
  Detach();
  FreeChildren();
  delete font_;
}

void TqelComponent::BeforeDestruction() {
  SetParent(nullptr);
  Clear();
  inherited::BeforeDestruction();
}

void TqelComponent::FreeChildren() {
  // Each child leaves this list as it goes.
  while (!objects_.empty()) delete objects_.back();
}

void TqelComponent::Detach() {
  if (!parent_) return;
  qelPrintSettingsChanged();
  std::erase(parent_->objects_, this);
  ++parent_->objectsChanges_;
  parent_ = nullptr;
  gParentChanges.fetch_add(1, std::memory_order_relaxed);
}

bool TqelComponent::IsSelfOrAncestorOf(const TqelComponent* Other) const {
  for (const TqelComponent* p = Other; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void TqelComponent::SetParent(TqelComponent* Value) {
  if (Value == parent_) return;
  if (Value && IsSelfOrAncestorOf(Value))
    throw EInvalidOperation("An object cannot be placed inside itself or one of its children");
  Detach();
  parent_ = Value;
  if (!Value) return;
  gParentChanges.fetch_add(1, std::memory_order_relaxed);
  qelPrintSettingsChanged();
  Value->objects_.push_back(this);
  ++Value->objectsChanges_;
  SetParentFont(parentFont_);
}

void TqelComponent::SetOrder(Integer Index) {
  if (!parent_) return;
  auto& siblings = parent_->objects_;
  std::erase(siblings, this);
  Index = std::clamp<Integer>(Index, 0, static_cast<Integer>(siblings.size()));
  siblings.insert(siblings.begin() + Index, this);
  ++parent_->objectsChanges_;
}

void TqelComponent::SetParentComponent(TComponent* Value) { SetParent(dynamic_cast<TqelComponent*>(Value)); }

void TqelComponent::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TqelComponent* child : objects_) Proc(child);
}

void TqelComponent::CollectAll(std::vector<TqelComponent*>& List) const {
  for (TqelComponent* child : objects_) {
    List.push_back(child);
    child->CollectAll(List);
  }
}

const std::vector<TqelComponent*>& TqelComponent::GetAllObjects() {
  allObjects_.clear();
  CollectAll(allObjects_);
  return allObjects_;
}

namespace {

TList* FilledList(std::unique_ptr<TList>& List, const std::vector<TqelComponent*>& Objects) {
  if (!List) List = std::make_unique<TList>();
  List->Clear();
  for (TqelComponent* object : Objects) List->Add(static_cast<TObject*>(object));
  return List.get();
}

}  // namespace

TList* TqelComponent::GetObjectsList() { return FilledList(objectsList_, objects_); }

TList* TqelComponent::GetAllObjectsList() { return FilledList(allObjectsList_, GetAllObjects()); }

TqelComponent* TqelComponent::FindObject(const String& AName) {
  for (TqelComponent* object : GetAllObjects())
    if (SameText(object->GetName(), AName)) return object;
  return nullptr;
}

uint64_t TqelComponent::GetParentChangeCount() { return gParentChanges.load(std::memory_order_relaxed); }

TqelReport* TqelComponent::GetReport() const {
  const uint64_t now = GetParentChangeCount();
  if (reportAt_ == now) return report_;
  // The report is the root of its tree; one type test at the root, not one on every level.
  const TqelComponent* root = this;
  while (root->parent_) root = root->parent_;
  report_ = const_cast<TqelReport*>(ClassCast<TqelReport>(root));
  // Not kept outside a report: a report being made or freed is no report yet, or no more.
  reportAt_ = report_ ? now : 0;
  return report_;
}

void TqelComponent::Clear() {
  size_t i = 0;
  while (i < objects_.size()) {
    TqelComponent* child = objects_[i];
    if (child->GetComponentState().Contains(csAncestor)) {
      child->Clear();
      ++i;
    } else {
      delete child;
    }
  }
}

void TqelComponent::SetLeft(double Value) {
  if (!(designing_ && restrictions_.Contains(rfDontMove))) left_ = Value;
}

void TqelComponent::SetTop(double Value) {
  if (!(designing_ && restrictions_.Contains(rfDontMove))) top_ = Value;
}

void TqelComponent::SetWidth(double Value) {
  if (!(designing_ && restrictions_.Contains(rfDontSize))) width_ = Value;
}

void TqelComponent::SetHeight(double Value) {
  if (!(designing_ && restrictions_.Contains(rfDontSize))) height_ = Value;
}

void TqelComponent::SetBounds(double ALeft, double ATop, double AWidth, double AHeight) {
  SetLeft(ALeft);
  SetTop(ATop);
  SetWidth(AWidth);
  SetHeight(AHeight);
}

double TqelComponent::GetAbsLeft() const {
  return !parent_ || parent_->IsPositionOrigin() ? left_ : parent_->GetAbsLeft() + left_;
}

double TqelComponent::GetAbsTop() const {
  return !parent_ || parent_->IsPositionOrigin() ? top_ : parent_->GetAbsTop() + top_;
}

void TqelComponent::SetFont(TFont* Value) {
  font_->Assign(Value);
  parentFont_ = false;
}

void TqelComponent::SetParentFont(bool Value) {
  if (Value && parent_) SetFont(parent_->font_);
  parentFont_ = Value;
}

void TqelComponent::FontChanged(TObject* Sender) {
  parentFont_ = false;
  for (TqelComponent* child : objects_)
    if (child->parentFont_) child->SetParentFont(true);
}

String TqelComponent::GetDescription() { return ClassName(); }

String TqelComponent::GetBaseName() const { return RemoveFirst(RemoveFirst(ClassName(), "Tqel"), "View"); }

bool TqelComponent::IsLoading() const { return loading_ || GetComponentState().Contains(csLoading); }

bool TqelComponent::IsAncestor() const { return ancestor_ || GetComponentState().Contains(csAncestor); }

void TqelComponent::SetName(const String& Value) {
  if (SameText(Value, GetName())) return;
  TqelReport* report = GetReport();
  if (!Value.empty() && report) {
    TqelComponent* other = report->FindObject(Value);
    if (other && other != this) throw EComponentError(Resources()->GetText("prDupl"));
    if (IsAncestor())
      throw EComponentError("Could not rename " + GetName() + ", it was introduced in the ancestor report");
  }
  inherited::SetName(Value);
}

void TqelComponent::CreateUniqueName() {
  TqelComponent* root = GetReport();
  if (!root) root = parent_;
  TStringList names;
  names.SetSorted(true);
  names.SetCaseSensitive(false);
  if (root)
    for (TqelComponent* object : root->GetAllObjects()) names.Add(object->GetName());
  const String base = GetBaseName();
  for (Integer n = 1;; ++n) {
    String candidate = base + IntToStr(n);
    if (names.IndexOf(candidate) < 0) {
      SetName(candidate);
      return;
    }
  }
}

void TqelComponent::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelComponent*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  TMemoryStream stream;
  source->SaveToStream(&stream, false, true);
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

void TqelComponent::AssignAll(TqelComponent* Source) {
  TMemoryStream stream;
  Source->SaveToStream(&stream, true, true);
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

void TqelComponent::LoadFromStream(TStream* Stream) {
  Clear();
  TqelReport* report = GetReport();
  TqelXMLSerializer serializer(Stream);
  serializer.SetOwner(report);
  // The report knows its serializer while it loads, so that what it reads besides the
  // published properties goes through the same one.
  TqelXMLSerializer* previous = report ? report->GetXMLSerializer() : nullptr;
  if (report) report->SetXMLSerializer(&serializer);
  auto restore = Finally([report, previous] {
    if (report) report->SetXMLSerializer(previous);
  });
  TCriticalSection* lock =
      report && report->GetEngineOptions()->IsThreadSafeMode() ? &gReportLoadLock.In(qelClassUnit) : nullptr;
  if (lock) lock->Enter();
  auto leave = Finally([lock] {
    if (lock) lock->Leave();
  });
  serializer.ReadTree(this, nullptr);
  if (report) report->GetErrors()->AddStrings(serializer.GetErrors());
}

void TqelComponent::SaveToStream(TStream* Stream, bool SaveChildren, bool SaveDefaultValues) {
  TqelXMLSerializer serializer(Stream);
  serializer.SetOwner(GetReport());
  serializer.SetSerializeDefaultValues(SaveDefaultValues);
  serializer.WriteTree(this, SaveChildren, nullptr);
}

String TqelComponent::DiffText(TqelComponent* Reference) {
  String text;
  auto differs = [](double a, double b) { return std::fabs(a - b) > kDiffTolerance; };
  if (differs(left_, Reference->left_)) AppendQuotedAttr(text, "l", PlaceText(left_));
  // The class is asked only when the place alone does not decide.
  if (differs(top_, Reference->top_) || IsTopAlwaysDiffed()) AppendQuotedAttr(text, "t", PlaceText(top_));
  if (differs(width_, Reference->width_) && IsWidthDiffed()) AppendQuotedAttr(text, "w", PlaceText(width_));
  if (differs(height_, Reference->height_)) AppendQuotedAttr(text, "h", PlaceText(height_));
  if (visible_ != Reference->visible_) AppendQuotedAttr(text, "Visible", ValueToXML(Variant(visible_)));
  if (!parentFont_ && !IsSameStoredFont(font_, Reference->font_)) text += DiffFont(font_, Reference->font_, " ");
  if (parentFont_ != Reference->parentFont_) AppendQuotedAttr(text, "ParentFont", ValueToXML(Variant(parentFont_)));
  if (GetTag() != Reference->GetTag()) AppendQuotedAttr(text, "Tag", IntToStr(GetTag()));
  return text;
}

String TqelComponent::DiffFont(TFont* Font, TFont* ReferenceFont, std::string_view Prefix) {
  auto styleBits = [](TFontStyles style) {
    return (style.Contains(fsBold) ? 1 : 0) + (style.Contains(fsItalic) ? 2 : 0) +
           (style.Contains(fsUnderline) ? 4 : 0) + (style.Contains(fsStrikeOut) ? 8 : 0);
  };
  auto attr = [&Prefix](const char* name, const String& value) {
    return String(Prefix) + "Font." + name + "=\"" + value + "\"";
  };
  String text;
  if (Font->GetName() != ReferenceFont->GetName()) text += attr("Name", EscapeXML(Font->GetName()));
  // A size is worked out from the height and resolution: when both are the same, so is the size.
  const bool sameHeight =
      Font->GetHeight() == ReferenceFont->GetHeight() && Font->GetPixelsPerInch() == ReferenceFont->GetPixelsPerInch();
  if (!sameHeight && Font->GetSize() != ReferenceFont->GetSize()) text += attr("Size", IntToStr(Font->GetSize()));
  if (Font->GetColor() != ReferenceFont->GetColor())
    text += attr("Color", IntToStr(static_cast<Integer>(Font->GetColor())));
  if (styleBits(Font->GetStyle()) != styleBits(ReferenceFont->GetStyle()))
    text += attr("Style", IntToStr(styleBits(Font->GetStyle())));
  if (Font->GetCharset() != ReferenceFont->GetCharset())
    text += attr("Charset", IntToStr(static_cast<Integer>(Font->GetCharset())));
  return text;
}

String TqelComponent::FullDiffText(TqelComponent* Reference) {
  TStringStream stream;
  TqelXMLSerializer serializer(&stream);
  serializer.SetOwner(GetReport());
  serializer.WriteShortTag(this);
  String element = stream.GetDataString();
  size_t blank = element.find(' ');
  String text = blank == String::npos ? String() : element.substr(blank + 1, element.size() - blank - 3);
  if (Reference) text += " " + DiffText(Reference);
  return text;
}

void TqelComponent::AlignChildren() {
  // Most bands align none of their children: the list sorted by place is made for those that do.
  if (std::none_of(objects_.begin(), objects_.end(),
                   [](TqelComponent* child) { return child->IsAlignable() && child->GetAlign() != baNone; }))
    return;
  struct TKeyed {
    String Key;
    TqelComponent* View;
  };
  std::vector<TKeyed> list;
  for (TqelComponent* child : objects_) {
    if (!child->IsAlignable()) continue;
    TKeyed entry{AlignKey(child->left_), child};
    // Equal keys go in front of the earlier ones.
    auto at = std::lower_bound(list.begin(), list.end(), entry.Key,
                               [](const TKeyed& e, const String& key) { return CompareText(e.Key, key) < 0; });
    list.insert(at, entry);
  }
  const Integer count = static_cast<Integer>(list.size());
  auto neighbour = [&](Integer index, Integer direction) -> TqelComponent* {
    TqelComponent* v = list[static_cast<size_t>(index)].View;
    for (Integer j = index - direction; j >= 0 && j < count; j -= direction) {
      TqelComponent* q = list[static_cast<size_t>(j)].View;
      if (q == v) continue;
      if (q->GetAbsTop() >= v->GetAbsTop() + v->height_ - kDiffTolerance ||
          v->GetAbsTop() >= q->GetAbsTop() + q->height_ - kDiffTolerance)
        continue;
      if (v->GetAlign() == baWidth &&
          ((direction == 1 && q->left_ > v->left_) || (direction == -1 && v->left_ + v->width_ > q->left_ + q->width_)))
        continue;
      return q;
    }
    return nullptr;
  };
  auto place = [&](Integer index, Integer direction) {
    TqelComponent* v = list[static_cast<size_t>(index)].View;
    TqelComponent* q = neighbour(index, direction);
    TqelAlign align = v->GetAlign();
    if (direction == 1 && (align == baLeft || align == baWidth))
      v->SetLeft(q ? q->left_ + q->width_ : 0);
    else if (align == baRight)
      v->SetLeft((q ? q->left_ : width_) - v->width_);
    else if (direction == -1 && align == baWidth)
      v->SetWidth((q ? q->left_ : width_) - v->left_);
  };
  for (Integer i = 0; i < count; ++i) {
    TqelAlign align = list[static_cast<size_t>(i)].View->GetAlign();
    if (align == baLeft || align == baWidth) place(i, 1);
  }
  for (Integer i = count - 1; i >= 0; --i) {
    TqelAlign align = list[static_cast<size_t>(i)].View->GetAlign();
    if (align == baRight || align == baWidth) place(i, -1);
  }
  for (TqelComponent* child : objects_) {
    if (!child->IsAlignable()) continue;
    switch (child->GetAlign()) {
      case baCenter: child->SetLeft((width_ - child->width_) / 2); break;
      case baBottom: child->SetTop(height_ - child->height_); break;
      case baClient: child->SetBounds(0, 0, width_, height_); break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TqelReportComponent

void TqelReportComponent::DescribePublished(TPublishedInfo& P) {
  P.Property("Description", &TqelReportComponent::GetComponentDescription,
             &TqelReportComponent::SetComponentDescription);
}

void TqelReportComponent::SaveState() {
  savedLeft_ = GetLeft();
  savedTop_ = GetTop();
  savedWidth_ = GetWidth();
  savedHeight_ = GetHeight();
}

void TqelReportComponent::RestoreState() {
  // Most copies print where the design placed them, and a band only at another place: only
  // what changed is set again.
  if (GetLeft() != savedLeft_) SetLeft(savedLeft_);
  if (GetTop() != savedTop_) SetTop(savedTop_);
  if (GetWidth() != savedWidth_) SetWidth(savedWidth_);
  if (GetHeight() != savedHeight_) SetHeight(savedHeight_);
}

TRect TqelReportComponent::GetRealBounds() {
  auto round = [](double v) { return static_cast<Integer>(std::nearbyint(v)); };
  return TRect(round(GetAbsLeft()), round(GetAbsTop()), round(GetAbsLeft() + GetWidth()),
               round(GetAbsTop() + GetHeight()));
}

// ---------------------------------------------------------------------------------------------
// TqelDialogComponent

TqelDialogComponent::TqelDialogComponent(TComponent* AOwner) : TqelReportComponent(AOwner) {
  SetComponentFlags(GetComponentFlags() & ~cfShownInPrepared);
  SetWidth(28);
  SetHeight(28);
}

void TqelDialogComponent::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  if (!GetReport()) return;
  auto round = [](double v) { return static_cast<Int64>(std::nearbyint(v)); };
  Filer->DefineProperty(
      "pLeft", [this](TReader* Reader) { SetLeft(Reader->ReadInteger()); },
      [this, round](TWriter* Writer) { Writer->WriteInteger(round(GetLeft())); }, true);
  Filer->DefineProperty(
      "pTop", [this](TReader* Reader) { SetTop(Reader->ReadInteger()); },
      [this, round](TWriter* Writer) { Writer->WriteInteger(round(GetTop())); }, true);
}

// ---------------------------------------------------------------------------------------------
// TqelDialogControl

TqelDialogControl::TqelDialogControl(TComponent* AOwner) : TqelReportComponent(AOwner) {}

TqelDialogControl::~TqelDialogControl() { delete control_; }

String TqelDialogControl::GetBaseName() const { return RemoveFirst(RemoveFirst(ClassName(), "Tqel"), "Control"); }

void TqelDialogControl::DescribePublished(TPublishedInfo& P) {
  P.Property("Left", &TqelDialogControl::GetLeft, &TqelDialogControl::SetLeft);
  P.Property("Top", &TqelDialogControl::GetTop, &TqelDialogControl::SetTop);
  P.Property("Width", &TqelDialogControl::GetWidth, &TqelDialogControl::SetWidth);
  P.Property("Height", &TqelDialogControl::GetHeight, &TqelDialogControl::SetHeight);
  P.Property("Font", &TqelDialogControl::GetFont, &TqelDialogControl::SetFont).Stored([](TqelDialogControl* c) {
    return !c->IsParentFont();
  });
  P.Property("GroupIndex", &TqelDialogControl::GetGroupIndex, &TqelDialogControl::SetGroupIndex).Default(0);
  P.Property("ParentFont", &TqelDialogControl::IsParentFont, &TqelDialogControl::SetParentFont).Default(true);
  P.Property("Enabled", &TqelDialogControl::IsEnabled, &TqelDialogControl::SetEnabled).Default(true);
  P.Property("Hint", &TqelDialogControl::GetHint, &TqelDialogControl::SetHint);
  P.Property("Visible", &TqelDialogControl::IsVisible, &TqelDialogControl::SetVisible).Default(true);
}

void TqelDialogControl::SetControl(TControl* Value) {
  control_ = Value;
  if (!control_) return;
  control_->SetBounds(static_cast<Integer>(std::nearbyint(GetLeft())), static_cast<Integer>(std::nearbyint(GetTop())),
                      static_cast<Integer>(std::nearbyint(GetWidth())),
                      static_cast<Integer>(std::nearbyint(GetHeight())));
  control_->GetFont()->Assign(GetFont());
}

namespace {
Integer Rounded(double v) { return static_cast<Integer>(std::nearbyint(v)); }
}  // namespace

void TqelDialogControl::SetLeft(double Value) {
  inherited::SetLeft(Value);
  if (control_) control_->SetLeft(Rounded(GetLeft()));
}

void TqelDialogControl::SetTop(double Value) {
  inherited::SetTop(Value);
  if (control_) control_->SetTop(Rounded(GetTop()));
}

void TqelDialogControl::SetWidth(double Value) {
  inherited::SetWidth(Value);
  if (control_) control_->SetWidth(Rounded(GetWidth()));
}

void TqelDialogControl::SetHeight(double Value) {
  inherited::SetHeight(Value);
  if (control_) control_->SetHeight(Rounded(GetHeight()));
}

void TqelDialogControl::SetVisible(bool Value) {
  inherited::SetVisible(Value);
  if (control_) control_->SetVisible(Value);
}

void TqelDialogControl::SetParentFont(bool Value) {
  inherited::SetParentFont(Value);
  if (control_) control_->SetParentFont(Value);
}

void TqelDialogControl::FontChanged(TObject* Sender) {
  inherited::FontChanged(Sender);
  if (control_) control_->GetFont()->Assign(GetFont());
}

void TqelDialogControl::SetParent(TqelComponent* Value) {
  inherited::SetParent(Value);
  if (!control_) return;
  auto* container = dynamic_cast<TqelDialogControl*>(Value);
  TWinControl* window = container ? dynamic_cast<TWinControl*>(container->control_) : nullptr;
  // A control placed on a dialog page lives on the page's window.
  if (auto* page = dynamic_cast<TqelDialogPage*>(Value)) window = page->GetForm();
  control_->SetParent(window);
}

void TqelDialogControl::SetName(const String& Value) {
  String old = GetName();
  inherited::SetName(Value);
  if (control_ && !IsLoading() && control_->GetText() == old) control_->SetText(GetName());
}

bool TqelDialogControl::IsEnabled() const { return !control_ || control_->GetEnabled(); }

void TqelDialogControl::SetEnabled(bool Value) {
  if (control_) control_->SetEnabled(Value);
}

String TqelDialogControl::GetHint() const { return control_ ? control_->GetHint() : String(); }

void TqelDialogControl::SetHint(const String& Value) {
  if (control_) control_->SetHint(Value);
}
