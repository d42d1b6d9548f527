#pragma once
// What the built-in dialogs are made of: the standard controls placed with their window
// identifiers, a plain form in the dialog frame, layout helpers, and the user-interface language
// of their texts. Only the dialog sources include this.

#include <functional>
#include <memory>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/StdCtrls.h"

namespace dialogs {

// Whether the dialogs speak Chinese: the desktop's language of messages is Simplified Chinese.
bool Chinese();
// The English or the Chinese text, by the user's language.
inline const char* Tr(const char* english, const char* chinese) { return Chinese() ? chinese : english; }

// ---- Controls ----------------------------------------------------------------------------------------
// A standard control placed in a built-in dialog whose window carries the identifier Id, so that
// GetDlgItem finds it (the window is made again when the modal form shows: each one gets it).
template <class T>
class TDlgItem : public T {
public:
  TDlgItem(TComponent* AOwner, Integer Id) : T(AOwner), id_(Id) {}

protected:
  void CreateWnd() override {
    T::CreateWnd();
    SetWindowLongPtr(this->GetHandle(), GWLP_ID, id_);
  }

private:
  Integer id_;
};

// A control that paints with a function (icons, colour cells, samples).
using TDlgPaintEvent = std::function<void(TCanvas* Canvas, const TRect& Client)>;
// A left button press, in client coordinates.
using TDlgPressEvent = std::function<void(Integer X, Integer Y)>;

class TDlgPaintBox : public TCustomControl {
  VCL_DECLARE_CLASS(TDlgPaintBox, TCustomControl)
public:
  explicit TDlgPaintBox(TComponent* AOwner);
  TDlgPaintEvent GetOnPaintCanvas() const { return onPaintCanvas_; }
  void SetOnPaintCanvas(const TDlgPaintEvent& Value) { onPaintCanvas_ = Value; }
  TDlgPressEvent GetOnPress() const { return onPress_; }
  void SetOnPress(const TDlgPressEvent& Value) { onPress_ = Value; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
  TDlgPaintEvent onPaintCanvas_;
  TDlgPressEvent onPress_;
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
  control->SetBounds(Bounds.Left, Bounds.Top, Bounds.GetWidth(), Bounds.GetHeight());
  return control;
}
// A push button that closes the form with Result (mrNone: its OnClick decides); its window's
// identifier is Result too.
TButton* PlaceButton(TWinControl* Parent, const TRect& Bounds, const String& Caption, TModalResult Result);
// The default button of a dialog that checks what was entered before it closes: OnClick decides
// (it sets the form's ModalResult when the input is sound); its window's identifier is IDOK.
TButton* PlaceOkButton(TWinControl* Parent, const TRect& Bounds, const String& Caption, TNotifyEvent OnClick);
// A static text; Prefix: "&" marks an accelerator.
TStaticText* PlaceLabel(TWinControl* Parent, const TRect& Bounds, const String& Caption, bool Prefix = false);
// A single-line edit that keeps the height it is given.
TEdit* PlaceEdit(TWinControl* Parent, const TRect& Bounds, Integer Id);
// A TCheckBox, or a TRadioButton (checking one unchecks the others of its parent).
template <class T>
T* PlaceCheck(TWinControl* Parent, const TRect& Bounds, const String& Caption, bool Checked, Integer Id) {
  auto* check = Place<TDlgItem<T>>(Parent, Bounds, Id);
  check->SetCaption(Caption);
  check->SetChecked(Checked);
  return check;
}
// A drop-down list without an edit; Bounds is the closed box (the list shows DropDownCount items).
TComboBox* PlaceDropDownList(TWinControl* Parent, const TRect& Bounds, Integer Id);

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
