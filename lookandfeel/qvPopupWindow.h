#pragma once
// The popup window base: a borderless always-on-top form placed next to a rectangle of an owner
// control (below or above it, or beside it), turned to the other side when the work area has more
// room there, kept inside the work area across its direction, sized around its children, framed,
// and closed when it loses activation.

#include <functional>
#include <memory>

#include "platform/vcl/Forms.h"
#include "lookandfeel/qvGraphics.h"

enum TqvPopupHorzAlignment { phaLeft, phaCenter, phaRight };
enum TqvPopupVertAlignment { pvaTop, pvaCenter, pvaBottom };
enum TqvPopupBorderStyle { pbstNone, pbstSingle, pbstFlat, pbst3D };
enum TqvPopupDirection { pdirHorizontal, pdirVertical };

struct TqvPopupPlacement {
  TqvPopupHorzAlignment Horz = phaLeft;
  TqvPopupVertAlignment Vert = pvaBottom;
  TqvPopupDirection Direction = pdirVertical;
};

// Where a popup of Width x Height goes for the owner bounds OB (screen coordinates); WorkAreaAt
// answers the work area of the monitor nearest a point. A work area of zero or negative size
// counts as an empty one at its left-top corner, so the popup lands there.
TPoint CalculatePopupPosition(const TqvPopupPlacement& Placement, const TRect& OB, Integer Width, Integer Height,
                              const std::function<TRect(const TPoint&)>& WorkAreaAt);

class TqvPopupWindow : public TForm {
  VCL_DECLARE_CLASS(TqvPopupWindow, TForm)
public:
  explicit TqvPopupWindow(TComponent* AOwner = nullptr);
  ~TqvPopupWindow() override;
  static void DescribeMessages(TMessageMapBuilder<TqvPopupWindow>& M);

  virtual void CalculatePosition(TPoint& P);
  virtual void CalculateSize();
  // Side 0 left, 1 top, 2 right, 3 bottom.
  virtual Integer GetClientOffset(Integer Side);
  virtual Integer GetFrameWidth(Integer Side);
  virtual void GetOwnerScreenBounds(TRect& R);
  virtual void InheritOwnerFont();
  virtual void DrawFrame();
  virtual void ClosePopup();
  virtual void ShowPopup();

  bool GetAutoSizeToChildren() const { return autoSizeToChildren_; }
  void SetAutoSizeToChildren(bool Value) { autoSizeToChildren_ = Value; }
  TqvPopupHorzAlignment GetHorzAlignment() const { return horzAlignment_; }
  void SetHorzAlignment(TqvPopupHorzAlignment Value) { horzAlignment_ = Value; }
  TqvPopupVertAlignment GetVertAlignment() const { return vertAlignment_; }
  void SetVertAlignment(TqvPopupVertAlignment Value) { vertAlignment_ = Value; }
  Integer GetBorderGap() const { return borderGap_; }
  void SetBorderGap(Integer Value) { borderGap_ = Value; }
  TqvPopupBorderStyle GetPopupBorderStyle() const { return popupBorderStyle_; }
  void SetPopupBorderStyle(TqvPopupBorderStyle Value) { popupBorderStyle_ = Value; }
  TqvPopupDirection GetPopupDirection() const { return popupDirection_; }
  void SetPopupDirection(TqvPopupDirection Value) { popupDirection_ = Value; }
  TColor GetFrameLineColor() const { return frameLineColor_; }
  void SetFrameLineColor(TColor Value) { frameLineColor_ = Value; }
  // The rectangle the popup belongs to, in the client coordinates of OwnerControlParent.
  const TRect& GetOwnerRect() const { return ownerRect_; }
  void SetOwnerRect(const TRect& Value) { ownerRect_ = Value; }
  TControl* GetOwnerControlParent() const { return ownerControlParent_; }
  void SetOwnerControlParent(TControl* Value) { ownerControlParent_ = Value; }

  TqvCanvas* GetQvCanvas() const { return qvCanvas_.get(); }

protected:
  void Deactivate() override;
  void Paint() override;
  virtual void HandleVisibleChange() {}
  void WMActivate(TMessage& Message);
  void WMActivateApp(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);

private:
  bool autoSizeToChildren_ = true;
  TqvPopupHorzAlignment horzAlignment_ = phaLeft;
  TqvPopupVertAlignment vertAlignment_ = pvaBottom;
  Integer borderGap_ = 0;
  TqvPopupBorderStyle popupBorderStyle_ = pbstNone;
  TqvPopupDirection popupDirection_ = pdirVertical;
  TColor frameLineColor_ = clWindowText;
  TRect ownerRect_;
  TControl* ownerControlParent_ = nullptr;
  std::unique_ptr<TqvCanvas> qvCanvas_;
  HWND previousActiveWindow_ = nullptr;
  // Children are moved by the client offset once: showing the popup again must not push them on.
  bool childrenOffset_ = false;
};
