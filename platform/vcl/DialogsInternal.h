#pragma once
// What the built-in dialogs are made of: small controls over the built-in window classes
// (BUTTON, STATIC, EDIT, LISTBOX, COMBOBOX), a plain form in the dialog frame, layout helpers,
// and the user-interface language of their texts. Only the dialog sources include this.

#include <functional>
#include <memory>

#include "platform/vcl/Dialogs.h"
#include "platform/windows/StdCtrls.h"

namespace dialogs {

// Whether the dialogs speak Chinese: the user's locale (FormatSettings) is Chinese.
bool Chinese();
// The English or the Chinese text, by the user's language.
inline const char* Tr(const char* english, const char* chinese) {
  return Chinese() ? chinese : english;
}

// ---- Controls ----------------------------------------------------------------------------------------
// A control of a built-in dialog: its window carries the identifier Id. Clicks come from the
// window's own notifications (BN_CLICKED, ...), not from the mouse messages.
class TDlgControl : public TWinControl {
  VCL_DECLARE_CLASS(TDlgControl, TWinControl)
public:
  explicit TDlgControl(TComponent* AOwner) : TWinControl(AOwner) { ControlStyle >> csClickEvents; }
  Integer Id = 0;

protected:
  void CreateWnd() override;
};

// A push button: a click (mouse, Space, its accelerator, Enter while it is the active button, Esc
// when it is the cancel button) runs OnClick and then sets the form's ModalResult when it has one.
// The active button is the focused button, or the default button while the focus is elsewhere.
class TDlgButton : public TDlgControl {
  VCL_DECLARE_CLASS(TDlgButton, TDlgControl)
public:
  explicit TDlgButton(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TDlgButton>& M);
  void Click() override;
  TModalResult ModalResult = mrNone;
  bool Default = false;
  bool Cancel = false;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFocusChanged(TMessage& Message);

private:
  void SetActive(bool Value);
  bool active_ = false;
};

// A check box or radio button (automatic styles).
class TDlgCheck : public TDlgControl {
  VCL_DECLARE_CLASS(TDlgCheck, TDlgControl)
public:
  TDlgCheck(TComponent* AOwner, bool Radio);
  explicit TDlgCheck(TComponent* AOwner) : TDlgCheck(AOwner, false) {}
  static void DescribeMessages(TMessageMapBuilder<TDlgCheck>& M);
  bool Checked();
  void SetChecked(bool Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void CNCommand(TMessage& Message);

private:
  bool radio_;
  bool checked_ = false;  // kept while there is no window
};

// Static text (no accelerator prefix unless Prefix).
class TDlgLabel : public TDlgControl {
  VCL_DECLARE_CLASS(TDlgLabel, TDlgControl)
public:
  explicit TDlgLabel(TComponent* AOwner);
  bool Prefix = false;

protected:
  void CreateParams(TCreateParams& Params) override;
};

// A single-line edit; OnChange on every change of its text.
class TDlgEdit : public TDlgControl {
  VCL_DECLARE_CLASS(TDlgEdit, TDlgControl)
public:
  explicit TDlgEdit(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TDlgEdit>& M);
  bool ReadOnly = false;
  void SelectAll();
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CNCommand(TMessage& Message);
};

// A list box of strings: OnSelChange when the selection changes by the user, OnDblClick on a
// double click. MultiSelect gives the extended selection (Shift and Ctrl). The items and the
// current item outlive the window (a modal form makes its windows again when it shows).
class TDlgListBox : public TDlgControl {
  VCL_DECLARE_CLASS(TDlgListBox, TDlgControl)
public:
  explicit TDlgListBox(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TDlgListBox>& M);
  bool MultiSelect = false;
  void Clear();
  void Add(const String& Item);
  Integer Count();
  String Item(Integer Index);
  Integer ItemIndex();
  void SetItemIndex(Integer Index);
  std::vector<Integer> Selected();
  TNotifyEvent OnSelChange;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void CNCommand(TMessage& Message);

private:
  std::vector<String> items_;
  Integer itemIndex_ = -1;
};

// A drop-down list (no edit): OnChange when the user picks another item. Items and the current
// item outlive the window.
class TDlgComboBox : public TDlgControl {
  VCL_DECLARE_CLASS(TDlgComboBox, TDlgControl)
public:
  explicit TDlgComboBox(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TDlgComboBox>& M);
  void Clear();
  void Add(const String& Item);
  Integer Count();
  Integer ItemIndex();
  void SetItemIndex(Integer Index);
  String Item(Integer Index);
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void CNCommand(TMessage& Message);

private:
  std::vector<String> items_;
  Integer itemIndex_ = -1;
};

// A control that paints with a function (icons, colour cells, samples).
class TDlgPaintBox : public TCustomControl {
  VCL_DECLARE_CLASS(TDlgPaintBox, TCustomControl)
public:
  explicit TDlgPaintBox(TComponent* AOwner);
  std::function<void(TCanvas* Canvas, const TRect& Client)> OnPaintCanvas;
  // A left button press, in client coordinates.
  std::function<void(Integer X, Integer Y)> OnPress;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
};

// ---- Forms and layout -------------------------------------------------------------------------------------
// A form built in code in the dialog frame, with the given client size, centred on the screen.
std::unique_ptr<TForm> NewDialogForm(const String& Caption, Integer ClientWidth, Integer ClientHeight);

// Gives Control the focus when the form shows (a hidden form's controls cannot take it), then
// runs Also. Uses the form's OnShow.
void FocusWhenShown(TForm* Form, TWinControl* Control, std::function<void()> Also = {});

template <class T, class... Args>
T* Place(TWinControl* Parent, const TRect& Bounds, Args&&... args) {
  T* control = new T(Parent, std::forward<Args>(args)...);
  control->SetParent(Parent);
  control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  return control;
}
TDlgButton* PlaceButton(TWinControl* Parent, const TRect& Bounds, const String& Caption,
                        TModalResult Result);
TDlgLabel* PlaceLabel(TWinControl* Parent, const TRect& Bounds, const String& Caption);

// The texts of the standard buttons.
String OkText();
String CancelText();

// The size Text takes in Font, wrapped at MaxWidth pixels (0: no wrapping).
TSize MeasureText(TFont* Font, const String& Text, Integer MaxWidth);

// The classic icons of message boxes (MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONASTERISK), 32 by 32 pixels at (X, Y).
void DrawMessageIcon(TCanvas* Canvas, Integer X, Integer Y, UINT Icon);

// Shows a message box owned by the dialog (the same box MessageBox shows).
int DialogBox(const String& Text, const String& Caption, UINT Flags);

}  // namespace dialogs
