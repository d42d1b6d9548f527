#pragma once
// The push button: hot-tracking with a rounded gradient look, the platform's visual style or
// classic 3-D borders; a grouped toggle; its caption with raised, recessed or shadowed text.

#include "controls/tabs/QorCommon.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TQorCustomButton : public TCustomControl {
  VCL_DECLARE_CLASS(TQorCustomButton, TCustomControl)
public:
  explicit TQorCustomButton(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorCustomButton>& M);

  virtual void UpdateDisplay() {}
  // Repaints at once.
  virtual void RepaintDisplay() { Repaint(); }
  virtual TRect GetHotTrackRect() { return GetClientRect(); }
  // Draws the caption into Rect with the text style (DT_ flags for the horizontal placement).
  virtual void Draw3DText(TCanvas* Canvas, const TRect& Rect, UINT Flags);
  virtual void ButtonClicked() = 0;

  TAlignmentVertical GetAlignmentVertical() const { return alignmentVertical_; }
  virtual void SetAlignmentVertical(TAlignmentVertical Value) { Change(alignmentVertical_, Value); }
  bool GetHotTrack() const { return hotTrack_; }
  virtual void SetHotTrack(bool Value) { Change(hotTrack_, Value); }
  TColor GetHighlightColor() const { return highlightColor_; }
  virtual void SetHighlightColor(TColor Value) { Change(highlightColor_, Value); }
  TColor GetHotTrackColor() const { return hotTrackColor_; }
  void SetHotTrackColor(TColor Value) { Change(hotTrackColor_, Value); }
  TQorHotTrackColorType GetHotTrackColorType() const { return hotTrackColorType_; }
  void SetHotTrackColorType(TQorHotTrackColorType Value) { Change(hotTrackColorType_, Value); }
  bool GetLightTextStyle() const { return lightTextStyle_; }
  virtual void SetLightTextStyle(bool Value) { Change(lightTextStyle_, Value); }
  TTextStyle GetTextStyle() const { return textStyle_; }
  virtual void SetTextStyle(TTextStyle Value) { Change(textStyle_, Value); }
  TColor GetTextHighlightColor() const { return textHighlightColor_; }
  virtual void SetTextHighlightColor(TColor Value) { Change(textHighlightColor_, Value); }
  TColor GetTextShadowColor() const { return textShadowColor_; }
  virtual void SetTextShadowColor(TColor Value) { Change(textShadowColor_, Value); }
  Integer GetTextShadowDepth() const { return textShadowDepth_; }
  virtual void SetTextShadowDepth(Integer Value) { Change(textShadowDepth_, Value); }
  bool GetThemeAware() const { return themeAware_; }
  virtual void SetThemeAware(bool Value) { Change(themeAware_, Value); }
  bool GetTransparent() const { return transparent_; }
  virtual void SetTransparent(bool Value) { Change(transparent_, Value); }

  bool GetMouseOver() const { return mouseOver_; }
  bool GetShowDownVersion() const { return showDownVersion_; }

  TNotifyEvent GetOnMouseEnter() const { return onMouseEnter_; }
  void SetOnMouseEnter(const TNotifyEvent& Value) { onMouseEnter_ = Value; }
  TNotifyEvent GetOnMouseLeave() const { return onMouseLeave_; }
  void SetOnMouseLeave(const TNotifyEvent& Value) { onMouseLeave_ = Value; }

protected:
  template <class T>
  void Change(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  // Whether the platform's visual style draws the button now.
  bool IsUsingVisualStyle();
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void SetShowDownVersion(bool Value);

private:
  TNotifyEvent onMouseEnter_;
  TNotifyEvent onMouseLeave_;
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void DrawTextAt(TCanvas* Canvas, const TRect& Rect, Integer Dx, Integer Dy, TColor Color, UINT Flags);

  TAlignmentVertical alignmentVertical_ = avCenter;
  bool hotTrack_ = false;
  TColor highlightColor_ = clHighlight;
  TColor hotTrackColor_ = TColor(1350640);
  TQorHotTrackColorType hotTrackColorType_ = htctActual;
  bool lightTextStyle_ = false;
  TTextStyle textStyle_ = tsNormal;
  TColor textHighlightColor_ = clBtnHighlight;
  TColor textShadowColor_ = clBtnShadow;
  Integer textShadowDepth_ = 2;
  bool themeAware_ = true;
  bool transparent_ = false;
  bool mouseOver_ = false;
  bool showDownVersion_ = false;
  bool tracking_ = false;
  bool keyToggle_ = false;
};

class TQorButton : public TQorCustomButton {
  VCL_DECLARE_CLASS(TQorButton, TQorCustomButton)
public:
  explicit TQorButton(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TQorButton>& M);

  void Click() override;
  void ButtonClicked() override;
  void SetHotTrack(bool Value) override;

  virtual TRect GetTextRect();
  virtual void DrawCaption(TCanvas* Canvas);
  // The 8 x 8 pattern of a down grouped button: every pixel whose row and column have the same
  // parity in grey.
  virtual void MakeDownPattern(TBitmap* Bitmap);

  TAlignment GetAlignment() const { return alignment_; }
  virtual void SetAlignment(TAlignment Value) { Change(alignment_, Value); }
  bool GetDefault() const { return default_; }
  virtual void SetDefault(bool Value);
  bool GetCancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }
  bool GetAllowAllUp() const { return allowAllUp_; }
  virtual void SetAllowAllUp(bool Value);
  bool GetDown() const { return down_; }
  virtual void SetDown(bool Value);
  bool GetDropDownOnEnter() const { return dropDownOnEnter_; }
  void SetDropDownOnEnter(bool Value) { dropDownOnEnter_ = Value; }
  TColor GetFrameColor() const { return frameColor_; }
  virtual void SetFrameColor(TColor Value) { Change(frameColor_, Value); }
  Integer GetGroupIndex() const { return groupIndex_; }
  virtual void SetGroupIndex(Integer Value);
  TModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  bool GetShowDownPattern() const { return showDownPattern_; }
  virtual void SetShowDownPattern(bool Value) { Change(showDownPattern_, Value); }
  bool GetShowFocusRect() const { return showFocusRect_; }
  virtual void SetShowFocusRect(bool Value) { Change(showFocusRect_, Value); }
  // The button Enter would click now: the focused button, or the default one.
  bool GetActive() const { return active_; }

protected:
  void Paint() override;
  void CreateWnd() override;
  void DefineProperties(TFiler* Filer) override;

private:
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  void CMButtonPressed(TMessage& Message);
  void BroadcastGroup();
  bool IsInGroup() const { return groupIndex_ != 0; }
  bool Pressed() { return GetShowDownVersion() || (IsInGroup() && down_); }
  void PaintVisualStyle(TCanvas* Canvas);
  void PaintHotTrack(TCanvas* Canvas);
  void PaintHotTrackDisabled(TCanvas* Canvas);
  void PaintClassic(TCanvas* Canvas);
  void PaintDownPattern(TCanvas* Canvas, const TRect& Face);

  TAlignment alignment_ = taCenter;
  bool allowAllUp_ = false;
  bool cancel_ = false;
  bool default_ = false;
  bool down_ = false;
  bool dropDownOnEnter_ = true;
  TColor frameColor_ = cl3DDkShadow;
  Integer groupIndex_ = 0;
  TModalResult modalResult_ = 0;
  bool showDownPattern_ = true;
  bool showFocusRect_ = true;
  bool active_ = false;
  bool clicking_ = false;
};
