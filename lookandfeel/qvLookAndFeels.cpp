#include "lookandfeel/qvLookAndFeels.h"

#include <algorithm>
#include <memory>

#include "lookandfeel/zqOffice11.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/Windows.h"

VCL_IMPLEMENT_CLASS(TqvLookAndFeel)
VCL_IMPLEMENT_CLASS(TqvLookAndFeelController)

namespace {

// ---- The system-colour listener -----------------------------------------------------------------

struct TPaletteListener {
  TListenerList<TqvSystemPaletteChangedNotifier> Primary, Ordinary;
  HWND Window = nullptr;
};

// Exists while notifiers exist; it holds the Office 2003 colours for that time.
constinit TPaletteListener* gPaletteListener = nullptr;

TPaletteListener*& PaletteListener() { return gPaletteListener; }

void ListenerProc(TMessage& Message) {
  const HWND window = PaletteListener() ? PaletteListener()->Window : nullptr;
  if (Message.Msg != WM_SYSCOLORCHANGE) {
    Message.Result = DefWindowProc(window, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  {
    auto defWindowProc = OnFailure([&] { DefWindowProc(window, Message.Msg, Message.WParam, Message.LParam); });
    NotifySystemPaletteChanged();
  }
  Message.Result = DefWindowProc(window, Message.Msg, Message.WParam, Message.LParam);
}

// The listener is a top-level window: made again when something destroyed it.
void EnsureListenerWindow(TPaletteListener& AListener) {
  if (AListener.Window && IsWindow(AListener.Window)) return;
  AListener.Window = AllocateHWnd(ListenerProc);
}

// Each notifier of the list that is still listening, from the last to the first; one that
// joins meanwhile hears the next change.
void NotifyEach(TListenerList<TqvSystemPaletteChangedNotifier> TPaletteListener::*AList) {
  const auto snapshot = (PaletteListener()->*AList).Snapshot();
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    // The last notifier told may have taken the listener with it.
    const TPaletteListener* current = PaletteListener();
    if (!current) return;
    if ((current->*AList).IsListed(*it)) it->Listener->NotifyPaletteChanged();
  }
}

}  // namespace

TqvSystemPaletteChangedNotifier::TqvSystemPaletteChangedNotifier(bool AIsPrimary) : isPrimary_(AIsPrimary) {
  auto& listener = PaletteListener();
  if (!listener) {
    listener = new TPaletteListener;
    AcquireOffice11Colors();
  }
  EnsureListenerWindow(*listener);
  (AIsPrimary ? listener->Primary : listener->Ordinary).Add(this);
}

TqvSystemPaletteChangedNotifier::~TqvSystemPaletteChangedNotifier() {
  auto& listener = PaletteListener();
  if (!listener) return;
  (isPrimary_ ? listener->Primary : listener->Ordinary).Remove(this);
  if (!listener->Primary.IsEmpty() || !listener->Ordinary.IsEmpty()) return;
  if (listener->Window && IsWindow(listener->Window)) DeallocateHWnd(listener->Window);
  delete std::exchange(listener, nullptr);
  ReleaseOffice11ColorSet();
}

void NotifySystemPaletteChanged() {
  if (!PaletteListener()) return;
  RebuildOffice11Colors();
  NotifyEach(&TPaletteListener::Primary);
  if (PaletteListener()) NotifyEach(&TPaletteListener::Ordinary);
}

HWND SystemPaletteListenerWindow() {
  auto& listener = PaletteListener();
  if (!listener) return nullptr;
  EnsureListenerWindow(*listener);
  return listener->Window;
}

// ---- The look-and-feel ----------------------------------------------------------------------------

namespace {
constinit TqvLookAndFeel* gRoot = nullptr;
}  // namespace

TqvLookAndFeel::TqvLookAndFeel(RootTag) : TqvInterfacedPersistent(nullptr), isRoot_(true) {
  notifier_ = std::make_unique<TqvSystemPaletteChangedNotifier>(false);
  notifier_->SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([this] { SystemPaletteChanged(); }, this));
}

void MakeRootLookAndFeel() { gRoot = new TqvLookAndFeel(TqvLookAndFeel::RootTag{}); }

// The root's destructor forgets it.
void FreeRootLookAndFeel() { delete gRoot; }

constinit TUnit qvLookAndFeelsUnit("qvLookAndFeels", {&zqThemeManagerUnit}, MakeRootLookAndFeel, FreeRootLookAndFeel);

TqvLookAndFeel* RootLookAndFeel() {
  qvLookAndFeelsUnit.Require();
  return gRoot;
}

TqvLookAndFeel::TqvLookAndFeel(TPersistent* AOwner) : TqvInterfacedPersistent(AOwner) {
  notifier_ = std::make_unique<TqvSystemPaletteChangedNotifier>(false);
  notifier_->SetOnSystemPaletteChanged(TEvent<void()>::FromFunction([this] { SystemPaletteChanged(); }, this));
  if (TqvLookAndFeel* root = RootLookAndFeel()) {
    root->AttachListener(this);
    currentKind_ = GetActualKind();
    currentNativeStyle_ = GetActualNativeStyle();
  }
}

TqvLookAndFeel::~TqvLookAndFeel() {
  notifier_.reset();
  if (isRoot_) gRoot = nullptr;
  isDestruction_ = true;
  // Each follower relinks to the root (or to nothing when this is the root); one that leaves
  // meanwhile is not told, and one that raises keeps none of the others on this one.
  RunEveryStep(nullptr, [this](TFirstFailure& Failure) {
    listeners_.ForEach([&](IqvLookAndFeelListener* listener) { Failure.Run([&] { listener->MasterFreeing(this); }); });
  });
  isDestruction_ = false;
  listeners_.Clear();
  if (TqvLookAndFeel* master = GetMaster()) master->DetachListener(this);
}

void TqvLookAndFeel::DescribePublished(TPublishedInfo& P) {
  P.Property("Kind", &TqvLookAndFeel::GetKind, &TqvLookAndFeel::SetKind)
      .NoDefault()
      .Stored(&TqvLookAndFeel::IsKindStored);
  P.Property("NativeStyle", &TqvLookAndFeel::GetNativeStyle, &TqvLookAndFeel::SetNativeStyle)
      .NoDefault()
      .Stored(&TqvLookAndFeel::IsNativeStyleStored);
  P.Property("AssignedValues", &TqvLookAndFeel::GetAssignedValues, &TqvLookAndFeel::SetAssignedValues).Stored(false);
}

void TqvLookAndFeel::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvLookAndFeel*>(Source);
  if (!source) {
    TqvInterfacedPersistent::Assign(Source);
    return;
  }
  SaveState();
  ownKind_ = source->ownKind_;
  ownNativeStyle_ = source->ownNativeStyle_;
  assignedValues_ = source->assignedValues_;
  SetMaster(source->GetMaster());
  ChangedFromSaved();
}

TqvLookAndFeelKind TqvLookAndFeel::GetActualKind() const {
  if (assignedValues_.Contains(lfvKind)) return ownKind_;
  if (isRoot_) return lfUltraFlat;
  if (TqvLookAndFeel* master = GetMaster()) return master->GetKind();
  return lfUltraFlat;
}

bool TqvLookAndFeel::GetActualNativeStyle() const {
  if (assignedValues_.Contains(lfvNativeStyle)) return ownNativeStyle_;
  if (isRoot_) return false;
  if (TqvLookAndFeel* master = GetMaster()) return master->GetNativeStyle();
  return false;
}

void TqvLookAndFeel::SystemPaletteChanged() { Changed(TqvLookAndFeelValues{lfvNativeStyle}); }

TqvCustomLookAndFeelPainterClass PainterClassOfKind(TqvLookAndFeelKind AKind) {
  switch (AKind) {
    case lfFlat: return PainterClass<TqvFlatLookAndFeelPainter>();
    case lfStandard: return PainterClass<TqvStandardLookAndFeelPainter>();
    case lfOffice11: return PainterClass<TqvOffice11LookAndFeelPainter>();
    default: return PainterClass<TqvUltraFlatLookAndFeelPainter>();
  }
}

TqvCustomLookAndFeelPainterClass TqvLookAndFeel::GetPainterForTypes(TzqThemeTypes ATypes) const {
  if (currentNativeStyle_ && AreThemesAvailable(ATypes)) return PainterClass<TqvWinXPLookAndFeelPainter>();
  return PainterClassOfKind(currentKind_);
}

TqvCustomLookAndFeelPainterClass TqvLookAndFeel::GetPainterForType(TzqThemeType AType) const {
  if (currentNativeStyle_ && IsThemeTypeAvailable(AType)) return PainterClass<TqvWinXPLookAndFeelPainter>();
  return PainterClassOfKind(currentKind_);
}

void TqvLookAndFeel::SetKind(TqvLookAndFeelKind Value) {
  SaveState();
  assignedValues_ << lfvKind;
  ownKind_ = Value;
  if (GetActualKind() != previousKind_) Changed(TqvLookAndFeelValues{lfvKind});
}

void TqvLookAndFeel::SetNativeStyle(bool Value) {
  SaveState();
  assignedValues_ << lfvNativeStyle;
  ownNativeStyle_ = Value;
  if (GetActualNativeStyle() != previousNativeStyle_) Changed(TqvLookAndFeelValues{lfvNativeStyle});
}

void TqvLookAndFeel::SetAssignedValues(TqvLookAndFeelValues Value) {
  if (Value == assignedValues_) return;
  SaveState();
  assignedValues_ = Value;
  ChangedFromSaved();
}

TqvLookAndFeel* TqvLookAndFeel::GetMaster() const {
  if (isRoot_) return nullptr;
  return master_ ? master_ : gRoot;
}

void TqvLookAndFeel::SetMaster(TqvLookAndFeel* AValue) {
  if (isRoot_ || AValue == this || AValue == GetMaster()) return;
  // A master that already follows this object would make the chain a loop.
  for (TqvLookAndFeel* m = AValue; m; m = m->GetMaster())
    if (m == this) return;
  SaveState();
  if (TqvLookAndFeel* old = GetMaster()) old->DetachListener(this);
  master_ = AValue;
  if (TqvLookAndFeel* now = GetMaster()) now->AttachListener(this);
  ChangedFromSaved();
}

void TqvLookAndFeel::AttachListener(IqvLookAndFeelListener* AListener) {
  const bool controller = dynamic_cast<TqvLookAndFeelController*>(AListener->GetListenerObject()) != nullptr;
  if (controller && !isRoot_) return;  // controllers listen only to the root
  if (listeners_.Contains(AListener)) return;
  listeners_.Add(AListener);
  if (controller) ++controllerCount_;
}

void TqvLookAndFeel::DetachListener(IqvLookAndFeelListener* AListener) {
  if (!listeners_.Contains(AListener)) return;
  listeners_.Remove(AListener);
  if (isRoot_ && dynamic_cast<TqvLookAndFeelController*>(AListener->GetListenerObject()) && --controllerCount_ == 0)
    Reset();
}

void TqvLookAndFeel::MasterLookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues AChangedValues) {
  Changed(AChangedValues - assignedValues_);
}

void TqvLookAndFeel::MasterFreeing(TqvLookAndFeel* Sender) {
  if (master_ == Sender) {
    SetMaster(nullptr);
  } else if (!master_) {
    // The root went away: there is nothing left to follow.
    SaveState();
    ChangedFromSaved();
  }
}

void TqvLookAndFeel::Changed(TqvLookAndFeelValues AChangedValues) {
  if (AChangedValues.IsEmpty() || isDestruction_) return;
  currentKind_ = GetActualKind();
  currentNativeStyle_ = GetActualNativeStyle();
  // Followers may leave or join while they are told: each one still listening hears it once, a
  // new one hears the next change. One that raises keeps none of the others behind: all are
  // told, then the first failure goes on to the caller. One that frees this look-and-feel ends
  // the notice: the others heard it go instead.
  TFirstFailure failure;
  const bool survived = listeners_.ForEach([&](IqvLookAndFeelListener* listener) {
    failure.Run([&] { listener->MasterLookAndFeelChanged(this, AChangedValues); });
  });
  if (survived && onChanged_) onChanged_(this, AChangedValues);
  failure.RaiseIfAny();
}

void TqvLookAndFeel::SaveState() {
  previousKind_ = currentKind_;
  previousNativeStyle_ = currentNativeStyle_;
}

void TqvLookAndFeel::ChangedFromSaved() {
  TqvLookAndFeelValues changed;
  if (GetActualKind() != previousKind_) changed << lfvKind;
  if (GetActualNativeStyle() != previousNativeStyle_) changed << lfvNativeStyle;
  Changed(changed);
}

// ---- The controller ---------------------------------------------------------------------------------

TqvLookAndFeelController::TqvLookAndFeelController(TComponent* AOwner) : TComponent(AOwner) {
  if (TqvLookAndFeel* root = RootLookAndFeel()) root->AttachListener(this);
}

TqvLookAndFeelController::~TqvLookAndFeelController() {
  if (TqvLookAndFeel* root = RootLookAndFeel()) root->DetachListener(this);
}

void TqvLookAndFeelController::DescribePublished(TPublishedInfo& P) {
  P.Property("Kind", &TqvLookAndFeelController::GetKind, &TqvLookAndFeelController::SetKind).NoDefault();
  P.Property("NativeStyle", &TqvLookAndFeelController::GetNativeStyle, &TqvLookAndFeelController::SetNativeStyle)
      .NoDefault();
}

TqvLookAndFeelKind TqvLookAndFeelController::GetKind() const { return RootLookAndFeel()->GetKind(); }
void TqvLookAndFeelController::SetKind(TqvLookAndFeelKind Value) { RootLookAndFeel()->SetKind(Value); }
bool TqvLookAndFeelController::GetNativeStyle() const { return RootLookAndFeel()->GetNativeStyle(); }
void TqvLookAndFeelController::SetNativeStyle(bool Value) { RootLookAndFeel()->SetNativeStyle(Value); }
