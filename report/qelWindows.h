#pragma once
// The report library's five small windows: page settings of a prepared page, the preview's find
// dialog, the password of a protected design, the borderless progress window of a build, print or
// export, and the window behind a dialog page. Each reads its form description, embedded under
// its class name in upper case ("TQELPROGRESS"), and then takes its texts from the string table
// by number (report/qelRes.h).

#include "platform/print/Printers.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TqelReport;
class TqelReportPage;

// The paper size, orientation and margins of a page, shown in the units the designer uses.
class TqelPageSettingsForm : public TForm {
  VCL_DECLARE_CLASS(TqelPageSettingsForm, TForm)
public:
  explicit TqelPageSettingsForm(TComponent* AOwner) : TForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

  // The page edited and the report whose settings store names the units; set before showing.
  TqelReportPage* GetPage() const { return page_; }
  void SetPage(TqelReportPage* Value) { page_ = Value; }
  TqelReport* GetReport() const { return report_; }
  void SetReport(TqelReport* Value) { report_ = Value; }
  // 0 centimetres, 1 inches, 2 pixels, 3 characters (2 and 3 are shown in centimetres too).
  Integer GetUnits() const { return units_; }
  bool IsApplyToAllPages() const { return ApplyToAllRB->GetChecked(); }

  TGroupBox* SizeL = nullptr;
  TLabel* WidthL = nullptr;
  TLabel* HeightL = nullptr;
  TEdit* WidthE = nullptr;
  TEdit* HeightE = nullptr;
  TComboBox* SizeCB = nullptr;
  TLabel* UnitL1 = nullptr;
  TLabel* UnitL2 = nullptr;
  TGroupBox* OrientationL = nullptr;
  TRadioButton* PortraitRB = nullptr;
  TRadioButton* LandscapeRB = nullptr;
  TImage* PortraitImg = nullptr;
  TImage* LandscapeImg = nullptr;
  TGroupBox* MarginsL = nullptr;
  TLabel* LeftL = nullptr;
  TLabel* TopL = nullptr;
  TLabel* RightL = nullptr;
  TLabel* BottomL = nullptr;
  TEdit* MarginLeftE = nullptr;
  TEdit* MarginTopE = nullptr;
  TEdit* MarginRightE = nullptr;
  TEdit* MarginBottomE = nullptr;
  TLabel* UnitL3 = nullptr;
  TLabel* UnitL4 = nullptr;
  TLabel* UnitL5 = nullptr;
  TLabel* UnitL6 = nullptr;
  TGroupBox* OtherL = nullptr;
  TRadioButton* ApplyToCurRB = nullptr;
  TRadioButton* ApplyToAllRB = nullptr;
  TButton* OKB = nullptr;
  TButton* CancelB = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  // OK keeps the window open with the error shown while an edit does not read as a number or as
  // a length that can be drawn, and writes the page only when every value does.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void OrientationClick(TObject* Sender);
  void SizeCBClick(TObject* Sender);
  void SizeEChange(TObject* Sender);

private:
  // Millimetres as the units show them, and back.
  String ToUnits(Extended Millimetres) const;
  Extended FromUnits(TEdit* Edit) const;
  // The edit's millimetres when they can be drawn as the page's property Name.
  Extended PageLength(TEdit* Edit, const char* Name) const;
  void ShowPaperSize(Extended Width, Extended Height);
  void ApplyToPage();

  TqelReportPage* page_ = nullptr;
  TqelReport* report_ = nullptr;
  Integer units_ = 0;
  bool updating_ = false;
  // The orientation the size edits show their values in.
  TPrinterOrientation shownOrientation_ = poPortrait;
};

// Asks the preview's search text; the text accepted last is offered again while the program runs.
class TqelSearchDialog : public TForm {
  VCL_DECLARE_CLASS(TqelSearchDialog, TForm)
public:
  explicit TqelSearchDialog(TComponent* AOwner) : TForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

  TPanel* ReplacePanel = nullptr;
  TLabel* ReplaceL = nullptr;
  TEdit* ReplaceE = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* TextL = nullptr;
  TEdit* TextE = nullptr;
  TPanel* Panel3 = nullptr;
  TButton* OkB = nullptr;
  TButton* CancelB = nullptr;
  TGroupBox* SearchL = nullptr;
  TCheckBox* CaseCB = nullptr;
  TCheckBox* TopCB = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
};

// Asks the password of a protected design; the caller compares PasswordE's text after OK.
class TqelPasswordForm : public TForm {
  VCL_DECLARE_CLASS(TqelPasswordForm, TForm)
public:
  explicit TqelPasswordForm(TComponent* AOwner) : TForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

  TLabel* PasswordL = nullptr;
  TImage* Image1 = nullptr;
  TEdit* PasswordE = nullptr;
  TButton* OkB = nullptr;
  TButton* CancelB = nullptr;

  void FormCreate(TObject* Sender);
};

// Shows a password window: the text typed, or false when it was cancelled.
bool AskReportPassword(String& Password);

// The borderless progress window with its Cancel button. While it is there, the form that was
// active when it was made is disabled; hiding or freeing it enables that form again. A press
// anywhere in it drags it, as a press on a caption does.
class TqelProgress : public TForm {
  VCL_DECLARE_CLASS(TqelProgress, TForm)
public:
  explicit TqelProgress(TComponent* AOwner) : TForm(AOwner) {}
  ~TqelProgress() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TqelProgress>& M);

  // Starts over: not terminated, the bar from 0 to MaxValue, the message shown; the window
  // shows and pending messages are processed.
  void Execute(Integer MaxValue, const String& Message, bool ShowCancel, bool ShowProgressBar);
  const String& GetMessage() const { return message_; }
  // Shown and painted at once.
  void SetMessage(const String& Text);
  Integer GetPosition() const { return Bar->GetPosition(); }
  // Moves the bar, brings the window to the front and processes pending messages.
  void SetPosition(Integer Value);
  bool IsTerminated() const { return terminated_; }
  // True (the Cancel button, or Escape while it shows) closes the window.
  void SetTerminated(bool Value);
  bool IsProgressBarShown() const { return Bar->GetVisible(); }
  // The message sits higher while the bar shows under it.
  void ShowProgressBar(bool Value);

  TPanel* Panel1 = nullptr;
  TLabel* LMessage = nullptr;
  TProgressBar* Bar = nullptr;
  TButton* CancelB = nullptr;

  void FormCreate(TObject* Sender);
  void FormHide(TObject* Sender);
  void CancelBClick(TObject* Sender);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void WMNCHitTest(TMessage& Message);
  // The panel that fills the window lets presses through to the window's caption answer.
  void PanelWindowProc(TMessage& Message);
  void EnableActiveForm();

  TCustomForm* activeForm_ = nullptr;
  TWndMethod panelWindowProc_;
  String message_;
  bool terminated_ = false;
};

// The window of a dialog page, made with the page as its argument but owned by nobody. A page
// whose Tag is 318 (the report runs thread-safe) gets a window that reads no form description.
class TqelDialogForm : public TForm {
  VCL_DECLARE_CLASS(TqelDialogForm, TForm)
public:
  explicit TqelDialogForm(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TqelDialogForm>& M);
  void AfterConstruction() override;

  // The Tag a dialog page carries while it makes its window in thread-safe mode.
  static constexpr Integer ThreadSafeTag = 318;
  bool IsThreadSafe() const { return threadSafe_; }

  // After the user moved or sized the window.
  TNotifyEvent GetOnModify() const { return onModify_; }
  void SetOnModify(const TNotifyEvent& Value) { onModify_ = Value; }

private:
  TNotifyEvent onModify_;
  void WMExitSizeMove(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  // The window never closes by itself: its page decides.
  void RefuseClose(TObject* Sender, bool& CanClose) { CanClose = false; }

  bool threadSafe_;
};
