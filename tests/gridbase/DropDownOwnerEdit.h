#pragma once
// An edit that opens a drop-down window below itself as the editors do: it keeps the focus, hands
// the open drop-down the keys, characters and wheel turns, and hears through IDropDownOwnerWub
// when the drop-down wants to close. The drop-down is made by the test, owned by the edit.

#include <gtest/gtest.h>

#include <vector>

#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDropDownOwnerEdit : public TEdit, public IDropDownOwnerWub {
public:
  explicit TDropDownOwnerEdit(TComponent* AOwner) : TEdit(AOwner) {}

  void DropDown() {
    Popup->SetParent(GetParentForm());
    TPoint at = PositionDropDownForControl(this, Popup, taLeftJustify);
    Popup->SetBounds(at.X, at.Y, Popup->GetWidth(), Popup->GetHeight());
    Popup->SetVisible(true);
  }
  // Records the answer and hides the drop-down; the test reads the value it took.
  void CloseUp(bool Accept) override {
    Closes.push_back(Accept);
    Popup->SetVisible(false);
  }
  bool IsOpen() const { return Popup->GetVisible(); }

  TWinControl* Popup = nullptr;
  std::vector<bool> Closes;  // the Accept of every CloseUp, in order

protected:
  void KeyDown(Word& Key, TShiftState Shift) override {
    TEdit::KeyDown(Key, Shift);
    if (!IsOpen()) return;
    SendMessage(Popup->GetHandle(), WM_KEYDOWN, Key, 0);
    Key = 0;
  }
  void KeyPress(WideChar& Key) override {
    TEdit::KeyPress(Key);
    if (!IsOpen()) return;
    SendMessage(Popup->GetHandle(), WM_CHAR, Key, 0);
    Key = 0;
  }
  void MouseWheelHandler(TMessage& Message) override {
    if (IsOpen())
      Message.Result = SendMessage(Popup->GetHandle(), WM_MOUSEWHEEL, Message.WParam, Message.LParam);
    else
      TEdit::MouseWheelHandler(Message);
  }
};

// The focus and the activation stay where the person left them while a drop-down works.
inline void ExpectKeepsTheFocus(TWinControl* Edit) {
  EXPECT_EQ(GetFocus(), Edit->GetHandle());
  EXPECT_EQ(GetActiveWindow(), Edit->GetParentForm()->GetHandle());
}
