#include <cmath>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelRes.h"
#include "report/qelWindows.h"
#include "script/zn_rttiargs.h"

VCL_IMPLEMENT_CLASS(TqelDialogPage)

namespace {

Integer RoundedBound(double Value) { return static_cast<Integer>(std::nearbyint(Value)); }

}  // namespace

TqelDialogPage::TqelDialogPage(TComponent* AOwner) : TqelPage(AOwner) {
  // The window reads no form description beside another thread while the report runs thread-safe.
  TqelReport* report = GetReport();
  const NativeInt tag = GetTag();
  SetTag(report && report->GetEngineOptions()->IsThreadSafeMode() ? TqelDialogForm::ThreadSafeTag : 0);
  {
    auto restore = Finally([this, tag] { SetTag(tag); });
    form_.reset(New<TqelDialogForm>(this));
  }
  form_->SetKeyPreview(true);
  form_->SetShowHint(true);
  GetFont()->SetName("Tahoma");
  GetFont()->SetSize(8);
  form_->SetPosition(poScreenCenter);
  form_->SetColor(clBtnFace);
  SetBounds(GetLeft(), GetTop(), form_->GetWidth(), form_->GetHeight());
}

TqelDialogPage::~TqelDialogPage() = default;

void TqelDialogPage::DescribePublished(TPublishedInfo& P) {
  using D = TqelDialogPage;
  P.Property("BorderStyle", &D::GetBorderStyle, &D::SetBorderStyle).Default(bsSizeable);
  P.Property("Caption", &D::GetCaption, &D::SetCaption);
  P.Property("Color", &D::GetColor, &D::SetColor).Default(clBtnFace);
  P.Property("Left", &D::GetLeft, &D::SetLeft);
  P.Property("Top", &D::GetTop, &D::SetTop);
  P.Property("Width", &D::GetWidth, &D::SetWidth);
  P.Property("Height", &D::GetHeight, &D::SetHeight);
  P.Property("Position", &D::GetPosition, &D::SetPosition).Default(poScreenCenter);
  P.Property("WindowState", &D::GetWindowState, &D::SetWindowState).Default(wsNormal);
  P.Property("OnActivate", &D::GetOnActivate, &D::SetOnActivate);
  P.Property("OnClick", &D::GetOnClick, &D::SetOnClick);
  P.Property("OnCloseQuery", &D::GetOnCloseQuery, &D::SetOnCloseQuery);
  P.Property("OnDeactivate", &D::GetOnDeactivate, &D::SetOnDeactivate);
  P.Property("OnHide", &D::GetOnHide, &D::SetOnHide);
  P.Property("OnKeyDown", &D::GetOnKeyDown, &D::SetOnKeyDown);
  P.Property("OnKeyPress", &D::GetOnKeyPress, &D::SetOnKeyPress);
  P.Property("OnKeyUp", &D::GetOnKeyUp, &D::SetOnKeyUp);
  P.Property("OnResize", &D::GetOnResize, &D::SetOnResize);
  P.Property("OnShow", &D::GetOnShow, &D::SetOnShow);
}

String TqelDialogPage::GetDescription() { return Resources()->GetText("obDlgPage"); }

void TqelDialogPage::SetLeft(double Value) {
  inherited::SetLeft(Value);
  form_->SetLeft(RoundedBound(Value));
}

void TqelDialogPage::SetTop(double Value) {
  inherited::SetTop(Value);
  form_->SetTop(RoundedBound(Value));
}

void TqelDialogPage::SetWidth(double Value) {
  inherited::SetWidth(Value);
  form_->SetWidth(RoundedBound(Value));
}

void TqelDialogPage::SetHeight(double Value) {
  inherited::SetHeight(Value);
  form_->SetHeight(RoundedBound(Value));
}

String TqelDialogPage::GetCaption() const { return form_->GetCaption(); }

void TqelDialogPage::SetCaption(const String& Value) { form_->SetCaption(Value); }

TColor TqelDialogPage::GetColor() const { return form_->GetColor(); }

void TqelDialogPage::SetColor(TColor Value) { form_->SetColor(Value); }

void TqelDialogPage::FontChanged(TObject* Sender) {
  inherited::FontChanged(Sender);
  if (form_) form_->GetFont()->Assign(GetFont());
}

void TqelDialogPage::TakeBounds(TObject*) {
  inherited::SetLeft(form_->GetLeft());
  inherited::SetTop(form_->GetTop());
  inherited::SetWidth(form_->GetWidth());
  inherited::SetHeight(form_->GetHeight());
}

TModalResult TqelDialogPage::ShowDialog() {
  if (form_->GetVisible()) form_->Hide();
  form_->SetPosition(position_);
  form_->SetWindowState(windowState_);
  form_->SetOnActivate(TNotifyEvent::Bind<&TqelDialogPage::WindowActivate>(this));
  form_->SetOnClick(TNotifyEvent::Bind<&TqelDialogPage::WindowClick>(this));
  form_->SetOnDeactivate(TNotifyEvent::Bind<&TqelDialogPage::WindowDeactivate>(this));
  form_->SetOnHide(TNotifyEvent::Bind<&TqelDialogPage::WindowHide>(this));
  form_->SetOnResize(TNotifyEvent::Bind<&TqelDialogPage::WindowResize>(this));
  form_->SetOnShow(TNotifyEvent::Bind<&TqelDialogPage::WindowShow>(this));
  form_->SetOnCloseQuery(TCloseQueryEvent::Bind<&TqelDialogPage::WindowCloseQuery>(this));
  form_->SetOnKeyDown(TKeyEvent::Bind<&TqelDialogPage::WindowKeyDown>(this));
  form_->SetOnKeyUp(TKeyEvent::Bind<&TqelDialogPage::WindowKeyUp>(this));
  form_->SetOnKeyPress(TKeyPressEvent::Bind<&TqelDialogPage::WindowKeyPress>(this));
  form_->SetBorderStyle(borderStyle_);
  form_->SetFormStyle(fsNormal);
  form_->SetOnModify(TNotifyEvent::Bind<&TqelDialogPage::TakeBounds>(this));
  auto onTop = Finally([this] { form_->SetFormStyle(fsStayOnTop); });
  return form_->ShowModal();
}

// ---- the window's events, each running the page's script procedure ----

void TqelDialogPage::RunEvent(TObject* Sender, const String& ProcName) {
  if (TqelReport* report = GetReport()) report->DoNotifyEvent(Sender, ProcName, true);
}

Variant TqelDialogPage::RunParamEvent(const String& ProcName, Variant Params) {
  if (TqelReport* report = GetReport()) report->DoParamEvent(ProcName, Params, true);
  return Params;
}

void TqelDialogPage::WindowActivate(TObject* Sender) {
  TakeBounds(Sender);
  RunEvent(Sender, onActivate_);
}

void TqelDialogPage::WindowClick(TObject* Sender) { RunEvent(Sender, onClick_); }

void TqelDialogPage::WindowDeactivate(TObject* Sender) { RunEvent(Sender, onDeactivate_); }

void TqelDialogPage::WindowHide(TObject* Sender) { RunEvent(Sender, onHide_); }

void TqelDialogPage::WindowResize(TObject* Sender) { RunEvent(Sender, onResize_); }

void TqelDialogPage::WindowShow(TObject* Sender) {
  if (TWinControl* active = form_->GetActiveControl()) form_->FocusControl(active);
  RunEvent(Sender, onShow_);
}

void TqelDialogPage::WindowCloseQuery(TObject* Sender, bool& CanClose) {
  const Variant params =
      RunParamEvent(onCloseQuery_, VarArrayOf({TznObjectTable::ToVariant(Sender), Variant(CanClose)}));
  CanClose = params.GetElement({1}).AsBoolean();
}

void TqelDialogPage::KeyEvent(TObject* Sender, const String& ProcName, Word& Key, TShiftState Shift) {
  const Variant params = RunParamEvent(ProcName, VarArrayOf({TznObjectTable::ToVariant(Sender), Variant(Integer(Key)),
                                                             Variant(Integer(Shift.Bits() & 0xFF))}));
  Key = static_cast<Word>(params.GetElement({1}).AsInteger());
}

void TqelDialogPage::WindowKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  KeyEvent(Sender, onKeyDown_, Key, Shift);
}

void TqelDialogPage::WindowKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  KeyEvent(Sender, onKeyUp_, Key, Shift);
}

void TqelDialogPage::WindowKeyPress(TObject* Sender, WideChar& Key) {
  const Variant params = RunParamEvent(
      onKeyPress_, VarArrayOf({TznObjectTable::ToVariant(Sender), Variant(WideToUtf8(std::u16string(1, Key)))}));
  // An empty string from the script takes the key away.
  const WideString typed = Utf8ToWide(params.GetElement({1}).AsString());
  Key = typed.empty() ? WideChar(0) : typed[0];
}
