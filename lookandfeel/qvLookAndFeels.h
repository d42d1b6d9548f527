#pragma once
// The look-and-feel object every control of the look-and-feel and editor families owns: a kind
// and whether the operating system's visual style is wanted, from which it picks the painter.
// Look-and-feels form chains: each follows its master (or the process-wide root) for every value
// it has not set itself and tells its listeners when its effective values change. A controller
// component edits the root. The system-colour listener tells the look-and-feels and the painters'
// resources when the user changes the system colours.

#include <vector>

#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvLookAndFeelPainters.h"
#include "lookandfeel/zqThemeManager.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Listeners.h"
#include "platform/rtl/Units.h"

VCL_ENUM_TYPEINFO(TqvLookAndFeelKind, "lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11")

enum TqvLookAndFeelValue { lfvKind, lfvNativeStyle };
VCL_ENUM_TYPEINFO(TqvLookAndFeelValue, "lfvKind", "lfvNativeStyle")
using TqvLookAndFeelValues = Set<TqvLookAndFeelValue>;

class TqvLookAndFeel;

// What a look-and-feel tells the objects that follow it.
class IqvLookAndFeelListener {
public:
  virtual ~IqvLookAndFeelListener() = default;
  virtual TObject* GetListenerObject() = 0;
  virtual void MasterLookAndFeelChanged(TqvLookAndFeel* Sender, TqvLookAndFeelValues AChangedValues) = 0;
  virtual void MasterFreeing(TqvLookAndFeel* Sender) = 0;
};

// Hears the system-colour change; primary notifiers are told before ordinary ones.
class TqvSystemPaletteChangedNotifier {
public:
  explicit TqvSystemPaletteChangedNotifier(bool AIsPrimary);
  virtual ~TqvSystemPaletteChangedNotifier();
  TqvSystemPaletteChangedNotifier(const TqvSystemPaletteChangedNotifier&) = delete;
  TqvSystemPaletteChangedNotifier& operator=(const TqvSystemPaletteChangedNotifier&) = delete;
  bool GetIsPrimary() const { return isPrimary_; }
  virtual void NotifyPaletteChanged() { onSystemPaletteChanged_(); }
  TEvent<void()> GetOnSystemPaletteChanged() const { return onSystemPaletteChanged_; }
  void SetOnSystemPaletteChanged(const TEvent<void()>& Value) { onSystemPaletteChanged_ = Value; }

private:
  TEvent<void()> onSystemPaletteChanged_;
  bool isPrimary_;
};

// What the process does on WM_SYSCOLORCHANGE: rebuilds the Office 2003 colours, then tells every
// primary notifier and every ordinary one, each list from the last to the first.
void NotifySystemPaletteChanged();
// The window that hears the change, while at least one notifier exists (nullptr otherwise).
HWND SystemPaletteListenerWindow();

using TqvLookAndFeelChangedEvent = TEvent<void(TqvLookAndFeel* Sender, TqvLookAndFeelValues AChangedValues)>;

class TqvLookAndFeel : public TqvInterfacedPersistent, public IqvLookAndFeelListener {
  VCL_DECLARE_CLASS(TqvLookAndFeel, TqvInterfacedPersistent)
public:
  explicit TqvLookAndFeel(TPersistent* AOwner);
  ~TqvLookAndFeel() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  virtual TqvLookAndFeelKind GetActualKind() const;
  virtual bool GetActualNativeStyle() const;
  virtual void SystemPaletteChanged();

  // The native painter when the native style is on and visual styles are available (every type
  // of ATypes opens); else the painter of the kind. Decided at every request.
  TqvCustomLookAndFeelPainterClass GetPainter() const { return GetPainterForTypes(0); }
  TqvCustomLookAndFeelPainterClass GetPainterForTypes(TzqThemeTypes ATypes) const;
  TqvCustomLookAndFeelPainterClass GetPainterForType(TzqThemeType AType) const;

  TqvLookAndFeelKind GetKind() const { return currentKind_; }
  void SetKind(TqvLookAndFeelKind Value);
  bool GetNativeStyle() const { return currentNativeStyle_; }
  void SetNativeStyle(bool Value);
  TqvLookAndFeelValues GetAssignedValues() const { return assignedValues_; }
  void SetAssignedValues(TqvLookAndFeelValues Value);
  // The effective master: nullptr for the root, the set master, else the root.
  TqvLookAndFeel* GetMaster() const;
  // Ignored for the root, for this object, for the current effective master and for a master
  // that follows this object (directly or through a chain), which would make a cycle.
  void SetMaster(TqvLookAndFeel* AValue);
  void Reset() { SetAssignedValues({}); }
  bool GetIsRoot() const { return isRoot_; }

  void AttachListener(IqvLookAndFeelListener* AListener);
  void DetachListener(IqvLookAndFeelListener* AListener);

  TqvLookAndFeelChangedEvent GetOnChanged() const { return onChanged_; }
  void SetOnChanged(const TqvLookAndFeelChangedEvent& Value) { onChanged_ = Value; }

  TObject* GetListenerObject() override { return this; }
  void MasterLookAndFeelChanged(TqvLookAndFeel* Sender, TqvLookAndFeelValues AChangedValues) override;
  void MasterFreeing(TqvLookAndFeel* Sender) override;

protected:
  // Takes the actual kind and native style as the current ones and tells the followers and
  // OnChanged about AChangedValues (nothing for none).
  void Changed(TqvLookAndFeelValues AChangedValues);

private:
  TqvLookAndFeelChangedEvent onChanged_;
  friend void MakeRootLookAndFeel();
  struct RootTag {};
  explicit TqvLookAndFeel(RootTag);
  void SaveState();
  void ChangedFromSaved();
  bool IsKindStored() const { return assignedValues_.Contains(lfvKind); }
  bool IsNativeStyleStored() const { return assignedValues_.Contains(lfvNativeStyle); }

  TqvLookAndFeelValues assignedValues_;
  TListenerList<IqvLookAndFeelListener> listeners_;
  TqvLookAndFeelKind currentKind_ = lfUltraFlat, ownKind_ = lfUltraFlat, previousKind_ = lfUltraFlat;
  bool currentNativeStyle_ = false, ownNativeStyle_ = false, previousNativeStyle_ = false;
  bool isDestruction_ = false;
  bool isRoot_ = false;
  TqvLookAndFeel* master_ = nullptr;
  Integer controllerCount_ = 0;  // the root's listening controllers
  std::unique_ptr<TqvSystemPaletteChangedNotifier> notifier_;
};

// The painter of a kind when the native style is not in use.
TqvCustomLookAndFeelPainterClass PainterClassOfKind(TqvLookAndFeelKind AKind);

// The unit holding the root look-and-feel.
extern TUnit qvLookAndFeelsUnit;

// The process-wide root (nullptr while its unit stops).
TqvLookAndFeel* RootLookAndFeel();

// Edits the root look-and-feel, and so every look-and-feel that has not set its own values.
class TqvLookAndFeelController : public TComponent, public IqvLookAndFeelListener {
  VCL_DECLARE_CLASS(TqvLookAndFeelController, TComponent)
public:
  explicit TqvLookAndFeelController(TComponent* AOwner);
  ~TqvLookAndFeelController() override;
  static void DescribePublished(TPublishedInfo& P);

  TqvLookAndFeelKind GetKind() const;
  void SetKind(TqvLookAndFeelKind Value);
  bool GetNativeStyle() const;
  void SetNativeStyle(bool Value);

  TObject* GetListenerObject() override { return this; }
  void MasterLookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues) override {}
  // Only the form designer would care; there is none in the running program.
  void MasterFreeing(TqvLookAndFeel*) override {}
};
