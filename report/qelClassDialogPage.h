#pragma once
// Dialog pages: a window shown to the user before the report is built, on which the page's
// dialog controls live. The window's events run the report script's procedures the page names.

#include "report/qelClassPages.h"

class TqelDialogForm;

class TqelDialogPage : public TqelPage {
  VCL_DECLARE_CLASS(TqelDialogPage, TqelPage)
public:
  // Makes the window: one that reads no form description when the report runs thread-safe.
  // Tahoma 8, sizeable, centred on the screen, button-face coloured.
  explicit TqelDialogPage(TComponent* AOwner);
  ~TqelDialogPage() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TqelDialogForm* GetForm() const { return form_.get(); }
  // Shows the window modally with its events connected and the page following where the user
  // moves or sizes it; afterwards it stays on top of the others. The window's modal result.
  TModalResult ShowDialog();

  // Also the window's bounds, rounded.
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  // Applied when the window is shown.
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value) { borderStyle_ = Value; }
  // The window's.
  String GetCaption() const;
  void SetCaption(const String& Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  TPosition GetPosition() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TWindowState GetWindowState() const { return windowState_; }
  void SetWindowState(TWindowState Value) { windowState_ = Value; }

  // The report script's procedures run for the window's events.
  const TqelNotifyEvent& GetOnActivate() const { return onActivate_; }
  void SetOnActivate(const TqelNotifyEvent& Value) { onActivate_ = Value; }
  const TqelNotifyEvent& GetOnClick() const { return onClick_; }
  void SetOnClick(const TqelNotifyEvent& Value) { onClick_ = Value; }
  const TqelNotifyEvent& GetOnCloseQuery() const { return onCloseQuery_; }
  void SetOnCloseQuery(const TqelNotifyEvent& Value) { onCloseQuery_ = Value; }
  const TqelNotifyEvent& GetOnDeactivate() const { return onDeactivate_; }
  void SetOnDeactivate(const TqelNotifyEvent& Value) { onDeactivate_ = Value; }
  const TqelNotifyEvent& GetOnHide() const { return onHide_; }
  void SetOnHide(const TqelNotifyEvent& Value) { onHide_ = Value; }
  const TqelNotifyEvent& GetOnKeyDown() const { return onKeyDown_; }
  void SetOnKeyDown(const TqelNotifyEvent& Value) { onKeyDown_ = Value; }
  const TqelNotifyEvent& GetOnKeyPress() const { return onKeyPress_; }
  void SetOnKeyPress(const TqelNotifyEvent& Value) { onKeyPress_ = Value; }
  const TqelNotifyEvent& GetOnKeyUp() const { return onKeyUp_; }
  void SetOnKeyUp(const TqelNotifyEvent& Value) { onKeyUp_ = Value; }
  const TqelNotifyEvent& GetOnResize() const { return onResize_; }
  void SetOnResize(const TqelNotifyEvent& Value) { onResize_ = Value; }
  const TqelNotifyEvent& GetOnShow() const { return onShow_; }
  void SetOnShow(const TqelNotifyEvent& Value) { onShow_ = Value; }

protected:
  void FontChanged(TObject* Sender) override;
  bool IsPositionOrigin() const override { return true; }

private:
  // The window's bounds copied into the page.
  void TakeBounds(TObject* Sender);
  void RunEvent(TObject* Sender, const String& ProcName);
  // The arguments as the procedure left them.
  Variant RunParamEvent(const String& ProcName, Variant Params);
  void KeyEvent(TObject* Sender, const String& ProcName, Word& Key, TShiftState Shift);
  void WindowActivate(TObject* Sender);
  void WindowClick(TObject* Sender);
  void WindowDeactivate(TObject* Sender);
  void WindowHide(TObject* Sender);
  void WindowResize(TObject* Sender);
  void WindowShow(TObject* Sender);
  void WindowCloseQuery(TObject* Sender, bool& CanClose);
  void WindowKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void WindowKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void WindowKeyPress(TObject* Sender, WideChar& Key);

  std::unique_ptr<TqelDialogForm> form_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poScreenCenter;
  TWindowState windowState_ = wsNormal;
  TqelNotifyEvent onActivate_, onClick_, onCloseQuery_, onDeactivate_, onHide_, onKeyDown_, onKeyPress_, onKeyUp_,
      onResize_, onShow_;
};
