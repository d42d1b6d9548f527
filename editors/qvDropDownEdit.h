#pragma once
// The drop-down editors' popup window: the window every drop-down editor shows its list or its
// application-supplied control in. It draws its own frame in one of four border styles, an
// optional client edge and shadow, and an optional system panel (a strip with a size grip and a
// close button along the side away from the editor); the user resizes it by the edges on the grip's
// side or by the grip, never below its minimum, never out of the work area and never out of
// horizontal contact with the editor.
//
// The window learns about its editor through IqvEditPopupOwner, asked of its owner control: the
// editor's rectangle, the size its content wants, where to place the content, how to close with a
// reason. An owner that does not offer it gets a plain popup over the base window's owner rectangle.

#include <memory>

#include "editors/qvEdit.h"
#include "lookandfeel/qvContainer.h"
#include "lookandfeel/qvContainerPopups.h"
#include "lookandfeel/qvLookAndFeelPainters.h"

// A character forwarded to the popup's focused control, posted by the editor (WParam: the character).
inline constexpr UINT QV_POPUPFORWARDCHAR = WM_APP + 107;

// Why a popup closed, as the editor records it: plainly, by Escape (or Cancel), by Enter (or OK).
inline constexpr Integer qvcrClosed = 0, qvcrEscape = 3, qvcrEnter = 4;

// What the popup window asks of the editor that owns it.
class IqvEditPopupOwner {
public:
  virtual ~IqvEditPopupOwner() = default;
  // The editor's rectangle in the client coordinates of the popup's owner parent.
  virtual void GetPopupOwnerBounds(TRect& R) = 0;
  // The size of the popup's content (its list or control), without the frame.
  virtual void GetPopupContentSize(TSize& ASize) = 0;
  // Places the content in R, the popup's client rectangle.
  virtual void SetPopupClientBounds(const TRect& R) = 0;
  virtual void ClosePopupWithReason(Integer AReason) = 0;
  // The editor's finishing step for a popup that cannot show because the editor is hidden.
  virtual void FinalizePopup() = 0;
  virtual TqvLookAndFeelKind GetPopupLookAndFeelKind() = 0;
  // The user resized the popup (the editor keeps the size when it closes).
  virtual void PopupResizedByUser() = 0;
  // A lookup list shown in the popup decides a resize: offered AClientSize and the height free
  // for it, answers whether it accepts and the client size it takes. An editor without a list in
  // its popup answers true and leaves the size as offered.
  virtual bool ResizePopupList(TSize& AClientSize, Integer AAvailableHeight) = 0;
};

class TqvCustomEditPopupWindowViewInfo : public TqvContainerViewInfo {
public:
  void PaintBackground(TqvCanvas* ACanvas) override;
  virtual void Calculate();
  // Draws the frame and shrinks R to what lies inside it.
  virtual void DrawFrame(TqvCanvas* ACanvas, TRect& R);
  // Widths at the left, top, right and bottom.
  virtual void GetFrameExtent(TRect& AExtent);
  virtual void GetClientExtent(TRect& AExtent) { GetFrameExtent(AExtent); }
  virtual Integer GetSysPanelHeight();
  // False unless P is on a sizing place; the directions are -1 (left or top), 0 or 1.
  virtual bool GetSizingDirection(const TPoint& P, Integer& AHorz, Integer& AVert);

  Integer GetBorderWidth(bool AWithClientEdge) const;
  bool IsGripAtLeft() const { return GripCorner == 0 || GripCorner == 2; }
  bool IsGripAtTop() const { return GripCorner == 0 || GripCorner == 1; }

  TqvEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  bool ClientEdge = false;
  bool CloseButton = false;
  TRect CloseButtonRect;
  TqvButtonState CloseButtonState = qbsNormal;
  // 0 when the close button is not drawn themed.
  Integer CloseButtonNativeState = 0;
  TqvLookAndFeelKind LookAndFeelKind = lfStandard;
  bool Sizeable = false;
  bool SysPanel = false;
  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  Integer GripCorner = 3;
  Integer PanelHeight = 0;
  Integer SizingOffset = 0;
  TRect InnerFrameRect;
  TRect GripSizingRect;
  TRect GripRect;

protected:
  // The raised outer and inner 3-D edges of the 3-D and flat styles; the 3-D style adds two rings,
  // flat (in clInactiveBorder and clBtnFace) or a clBtnFace ring and a sunken edge.
  static void DrawRaisedFrame(TqvCanvas* ACanvas, TRect& R, bool AFrame3D, bool AFlatInside);

private:
  void CalculateGripRects();
  void CalculateCloseButtonRect();
  void DrawGrip(TqvCanvas* ACanvas);
  void DrawCloseButton(TqvCanvas* ACanvas);
  void DrawClientEdge(TqvCanvas* ACanvas);
  void DrawPanelSeparator(TqvCanvas* ACanvas);
  bool HasPanelSeparator() const { return NativeStyle || PopupBorderStyle == epbsSingle; }
};

class TqvCustomEditPopupWindow : public TqvCustomPopupWindow {
  VCL_DECLARE_CLASS(TqvCustomEditPopupWindow, TqvCustomPopupWindow)
public:
  explicit TqvCustomEditPopupWindow(TControl* AOwnerControl);
  ~TqvCustomEditPopupWindow() override;
  static void DescribeMessages(TMessageMapBuilder<TqvCustomEditPopupWindow>& M);

  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  void AdjustClientRect(TRect& Rect) override;
  void CalculatePosition(TPoint& P) override;
  void CalculateSize() override;
  bool FitsToWorkArea() override { return true; }
  void CloseOnResult() override;
  void Popup(TWinControl* AFocusedControl) override;
  virtual void CalculateViewInfo();
  virtual void ForwardChar(char16_t AChar);
  virtual void GetMinSize(TSize& ASize);
  // The editor's rectangle taken again, the view info calculated, the content placed in the
  // client rectangle and the window repainted: after every change of size.
  void Recalculate();

  TqvCustomEditPopupWindowViewInfo* GetViewInfo();
  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value) { autoSize_ = Value; }
  TqvEditPopupBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TqvEditPopupBorderStyle Value);
  bool GetClientEdge() const { return clientEdge_; }
  void SetClientEdge(bool Value);
  bool GetCloseButton() const { return closeButton_; }
  void SetCloseButton(bool Value);
  Integer GetMinHeight() const { return minHeight_; }
  void SetMinHeight(Integer Value) { minHeight_ = Value; }
  Integer GetMinWidth() const { return minWidth_; }
  void SetMinWidth(Integer Value) { minWidth_ = Value; }
  bool GetNativeStyle() const { return nativeStyle_; }
  void SetNativeStyle(bool Value);
  Integer GetPreferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(Integer Value) { preferredHeight_ = Value; }
  Integer GetPreferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(Integer Value) { preferredWidth_ = Value; }
  bool GetShadow() const { return shadow_; }
  void SetShadow(bool Value);
  bool GetSizeable() const { return sizeable_; }
  void SetSizeable(bool Value);
  bool GetSysPanel() const { return sysPanel_; }
  void SetSysPanel(bool Value);
  // True from a press on a sizing place until the release.
  static bool IsResizing();

protected:
  // The kind of view info this window draws with: a TqvCustomEditPopupWindowViewInfo.
  TqvContainerViewInfoClass ViewInfoClass() override;
  void DoClosed() override;
  void DoClosing() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave() override;
  void Resize() override;
  void Paint() override;
  IqvEditPopupOwner* GetPopupOwner() const;

private:
  void QVForwardChar(TMessage& Message);
  void TakeOwnerBounds();
  void SetCloseButtonState(TqvButtonState AState);
  void ResizeTo(Integer X, Integer Y);
  void DrawSizingFrame(const TRect& R);
  void UpdateSizingCursor(const TPoint& P);
  void ViewInfoChanged();

  std::unique_ptr<TqvCustomEditPopupWindowViewInfo> viewInfo_;
  bool autoSize_ = false;
  TqvEditPopupBorderStyle borderStyle_ = epbsDefault;
  bool clientEdge_ = false;
  bool closeButton_ = false;
  Integer minHeight_ = 0;
  Integer minWidth_ = 0;
  bool nativeStyle_ = false;
  Integer preferredHeight_ = 0;
  Integer preferredWidth_ = 0;
  bool shadow_ = false;
  bool sizeable_ = false;
  bool sysPanel_ = false;
};

// The popup edit's popup: its 3-D frame is flat inside.
class TqvPopupEditPopupWindowViewInfo : public TqvCustomEditPopupWindowViewInfo {
public:
  void DrawFrame(TqvCanvas* ACanvas, TRect& R) override;
};

class TqvPopupEditPopupWindow : public TqvCustomEditPopupWindow {
  VCL_DECLARE_CLASS(TqvPopupEditPopupWindow, TqvCustomEditPopupWindow)
public:
  using TqvCustomEditPopupWindow::TqvCustomEditPopupWindow;

protected:
  TqvContainerViewInfoClass ViewInfoClass() override;
};

// The sizing cursor for a pair of directions (crDefault for none).
TCursor EditPopupSizingCursor(Integer AHorz, Integer AVert);
