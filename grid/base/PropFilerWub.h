#pragma once
// Property-storage interceptors: a process-wide registry pairing a target class with an
// interceptor class. An interceptor stands in for one target object while stored property
// values are read or written: its published properties are the stored form of the target's
// state, its read accessors take the current values from the target, and after reading it
// applies the values to the target. Forms have one registered from the start, which stores a
// form's normal placement so it comes back right on a screen of another pixel density.

#include "platform/rtl/Units.h"
#include "platform/vcl/Forms.h"

// The unit holding the registry of property interceptors, the forms' one registered from its start.
extern TUnit PropFilerWubUnit;

class TStoragePropertyInterceptor : public TPersistent {
  VCL_DECLARE_CLASS(TStoragePropertyInterceptor, TPersistent)
public:
  using CreateArg = TObject*;
  // The target is not owned.
  explicit TStoragePropertyInterceptor(TObject* Target) : subject_(Target) {}
  TObject* GetSubject() const { return subject_; }
  virtual bool WantsIntercept() { return true; }
  virtual void AfterPropertiesRead() {}

private:
  TObject* subject_;
};

// Stands in for a form: Left, Top, Width and Height are its normal (restored) bounds; the active
// control, pixels per inch and window state are only read in (never stored).
class TFormStoragePropertyInterceptor : public TStoragePropertyInterceptor {
  VCL_DECLARE_CLASS(TFormStoragePropertyInterceptor, TStoragePropertyInterceptor)
public:
  // Captures the form's normal bounds, pixels per inch, window state and active control.
  explicit TFormStoragePropertyInterceptor(TObject* Target);
  static void DescribePublished(TPublishedInfo& P);

  TWinControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* Value) { activeControl_ = Value; }
  Integer GetHeight() const;
  void SetHeight(Integer Value) { height_ = Value; }
  Integer GetLeft() const;
  void SetLeft(Integer Value);
  Integer GetPixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(Integer Value) { pixelsPerInch_ = Value; }
  Integer GetTop() const;
  void SetTop(Integer Value);
  Integer GetWidth() const;
  void SetWidth(Integer Value) { width_ = Value; }
  TWindowState GetWindowState() const { return windowState_; }
  void SetWindowState(TWindowState Value) { windowState_ = Value; }
  bool GetPositionRead() const { return positionRead_; }

  // Rescales the bounds to this screen's pixels per inch (a stored value of 0 or less means
  // unknown: no rescaling), then gives the form its window state, active control and bounds;
  // a maximized or minimized form gets them as its restored bounds. A centred form whose place
  // was read stays at that place.
  void AfterPropertiesRead() override;

private:
  TCustomForm* GetForm() const;
  TRect GetFormBounds() const;

  TWinControl* activeControl_ = nullptr;
  Integer height_ = 0;
  Integer left_ = 0;
  Integer pixelsPerInch_ = 0;
  bool positionRead_ = false;
  Integer top_ = 0;
  Integer width_ = 0;
  TWindowState windowState_ = wsNormal;
};

// Registers InterceptorClass for TargetClass, replacing any interceptor registered for it.
void AddPropertyInterceptorClass(TClass TargetClass, TClass InterceptorClass);
// Removes the pair when registered; otherwise nothing changes.
void RemovePropertyInterceptorClass(TClass TargetClass, TClass InterceptorClass);
// The interceptor class registered for exactly TargetClass, or nullptr.
TClass FindPropertyInterceptorClass(TClass TargetClass);

// The form's bounds as restored: the window's normal placement while it is maximized or
// minimized, otherwise its present bounds.
TRect FormNormalBounds(TCustomForm* Form);
