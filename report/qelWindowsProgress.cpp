#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/MessageMap.h"
#include "report/qelRes.h"
#include "report/qelWindows.h"

VCL_IMPLEMENT_CLASS(TqelProgress)
VCL_IMPLEMENT_MESSAGES(TqelProgress)

namespace {

// Where the message sits with the bar under it, and alone.
constexpr Integer kMessageTopWithBar = 15;
constexpr Integer kMessageTopAlone = 35;

}  // namespace

TqelProgress::~TqelProgress() { EnableActiveForm(); }

void TqelProgress::DescribePublished(TPublishedInfo& P) {
  using F = TqelProgress;
  P.Field("Panel1", &F::Panel1);
  P.Field("LMessage", &F::LMessage);
  P.Field("Bar", &F::Bar);
  P.Field("CancelB", &F::CancelB);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormHide", &F::FormHide);
  P.Method("CancelBClick", &F::CancelBClick);
}

void TqelProgress::DescribeMessages(TMessageMapBuilder<TqelProgress>& M) {
  M.On<&TqelProgress::WMNCHitTest>(WM_NCHITTEST);
}

void TqelProgress::FormCreate(TObject*) {
  CancelB->SetCaption(Resources()->GetTextById(2));
  activeForm_ = Screen ? Screen->GetActiveForm() : nullptr;
  if (activeForm_) {
    activeForm_->FreeNotification(this);
    activeForm_->SetEnabled(false);
  }
  Bar->SetMin(0);
  Bar->SetMax(100);
  Bar->SetPosition(0);
  if (UseRightToLeftReading()) FlipChildren(true);
  panelWindowProc_ = Panel1->GetWindowProc();
  Panel1->SetWindowProc(TWndMethod::Bind<&TqelProgress::PanelWindowProc>(this));
}

void TqelProgress::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == activeForm_) activeForm_ = nullptr;
}

// The form gets the activation back too: it went elsewhere when this window hid while the form
// was still disabled, and the form's keys would reach nothing (the preview after printing).
void TqelProgress::EnableActiveForm() {
  if (!activeForm_) return;
  TCustomForm* form = activeForm_;
  form->RemoveFreeNotification(this);
  activeForm_ = nullptr;
  form->SetEnabled(true);
  const HWND active = GetActiveWindow();
  if (form->GetVisible() && (!active || active == GetHandle())) SetActiveWindow(form->GetHandle());
}

void TqelProgress::FormHide(TObject*) { EnableActiveForm(); }

void TqelProgress::Execute(Integer MaxValue, const String& Message, bool ShowCancel, bool ShowBar) {
  terminated_ = false;
  CancelB->SetVisible(ShowCancel);
  ShowProgressBar(ShowBar);
  Bar->SetMin(0);
  Bar->SetPosition(0);
  Bar->SetMax(MaxValue);
  SetMessage(Message);
  Show();
  // A program without an application (one that only builds and exports) has no messages to process.
  if (Application) Application->ProcessMessages();
}

void TqelProgress::SetMessage(const String& Text) {
  message_ = Text;
  LMessage->SetCaption(Text);
  LMessage->Repaint();
}

void TqelProgress::SetPosition(Integer Value) {
  Bar->SetPosition(Value);
  BringToFront();
  if (Application) Application->ProcessMessages();
}

void TqelProgress::SetTerminated(bool Value) {
  terminated_ = Value;
  if (Value) Hide();
}

void TqelProgress::ShowProgressBar(bool Value) {
  Bar->SetVisible(Value);
  LMessage->SetTop(Value ? kMessageTopWithBar : kMessageTopAlone);
}

void TqelProgress::CancelBClick(TObject*) { SetTerminated(true); }

void TqelProgress::WMNCHitTest(TMessage& Message) {
  InheritedMessage<TqelProgress>(Message);
  if (Message.Result == HTCLIENT) Message.Result = HTCAPTION;
}

void TqelProgress::PanelWindowProc(TMessage& Message) {
  panelWindowProc_(Message);
  if (Message.Msg == WM_NCHITTEST && Message.Result == HTCLIENT) Message.Result = HTTRANSPARENT;
}
