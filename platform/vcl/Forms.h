#pragma once
// Forms, the screen and the application object.
//
// TApplication: one instance per program (the program's main creates it; tests create one per
// test). Constructing it registers the class library's classes for form descriptions
// (RegisterVclClasses), creates the Screen and sets the global Application. CreateForm creates
// forms from their embedded descriptions; the first form created is the main form, and Run shows
// it and runs the message loop until Terminate (or the main form closes).
//
// Errors: an exception that leaves a message handler or event reaches HandleException, which shows
// it through MessageBoxProc (caption: the application's Title, icon: MB_ICONSTOP) unless it is
// EAbort or OnException takes it; the loop goes on.
//
// Message boxes: TApplication::MessageBox calls MessageBoxProc, one replaceable function. By
// default it writes the text to standard error and answers the default button (MB_DEFBUTTONn of
// the button set); the dialogs of the class library install the real box there, tests install a
// recorder, and the application's ShowMessageBox hook (application/MessageHook.h) forwards to
// Application->MessageBox.

#include <functional>
#include <optional>

#include "platform/classes/DataModule.h"
#include "platform/classes/LifeWatch.h"
#include "platform/vcl/Controls.h"

class TCustomForm;
class TForm;
class THintWindow;
class TMainMenu;

using TMessageBoxProc = int (*)(const String& Text, const String& Caption, UINT Flags);
extern TMessageBoxProc MessageBoxProc;
// What the default MessageBoxProc answers for Flags: the default button of the button set.
int DefaultMessageBoxAnswer(UINT Flags);

// Registers the class library's classes (controls, forms, actions, timers) for descriptions.
void RegisterVclClasses();

// ---- Scrolling containers --------------------------------------------------------------------------
enum TScrollBarKind { sbHorizontal, sbVertical };

// One of a scrolling control's own scroll bars: the range follows the children when AutoScroll is
// on; Position scrolls the children.
class TControlScrollBar : public TPersistent {
  VCL_DECLARE_CLASS(TControlScrollBar, TPersistent)
public:
  TControlScrollBar(class TScrollingWinControl* Control, TScrollBarKind Kind) : control_(Control), kind_(Kind) {}
  static void DescribePublished(TPublishedInfo& P);
  TScrollBarKind GetKind() const { return kind_; }
  Integer GetPosition() const { return position_; }
  void SetPosition(Integer Value);
  Integer GetRange() const { return range_; }
  void SetRange(Integer Value);
  Integer GetIncrement() const { return increment_; }
  void SetIncrement(Integer Value) { increment_ = Value; }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  bool IsScrollBarVisible();
  // The scroll message (WM_HSCROLL/WM_VSCROLL) for this bar.
  void ScrollMessage(TMessage& Message);

private:
  friend class TScrollingWinControl;
  Integer GetControlSize();
  Integer GetSizeWithoutBars();
  void Update();
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  Integer position_ = 0;
  Integer range_ = 0;
  Integer increment_ = 8;
  bool visible_ = true;
  bool updating_ = false;
};

class TScrollingWinControl : public TWinControl {
  VCL_DECLARE_CLASS(TScrollingWinControl, TWinControl)
public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  static void DescribeMessages(TMessageMapBuilder<TScrollingWinControl>& M);
  bool GetAutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool Value);
  TControlScrollBar* GetHorzScrollBar() const { return horz_.get(); }
  TControlScrollBar* GetVertScrollBar() const { return vert_.get(); }
  // Moves every child by (DeltaX, DeltaY) and scrolls the window's pixels.
  void ScrollBy(Integer DeltaX, Integer DeltaY);
  // Scrolls so that Control is fully inside the client area.
  void ScrollInView(TControl* AControl);

protected:
  friend class TControlScrollBar;
  void CreateWnd() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void UpdateScrollBars();
  // Its own scroll bars (LParam 0), else a scroll bar control's notification.
  void WMHScroll(TMessage& Message) {
    if (Message.LParam)
      TWinControl::WMHScroll(Message);
    else
      horz_->ScrollMessage(Message);
  }
  void WMVScroll(TMessage& Message) {
    if (Message.LParam)
      TWinControl::WMVScroll(Message);
    else
      vert_->ScrollMessage(Message);
  }
  void WMSize(TMessage& Message);

private:
  bool autoScroll_ = true;
  std::unique_ptr<TControlScrollBar> horz_;
  std::unique_ptr<TControlScrollBar> vert_;
};

class TScrollBox : public TScrollingWinControl {
  VCL_DECLARE_CLASS(TScrollBox, TScrollingWinControl)
public:
  explicit TScrollBox(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  TBorderStyle borderStyle_ = bsSingle;
};

// ---- Forms ------------------------------------------------------------------------------------------
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
VCL_ENUM_TYPEINFO(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = Set<TBorderIcon>;
VCL_SET_TYPEINFO(TBorderIcons)
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
VCL_ENUM_TYPEINFO(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
VCL_ENUM_TYPEINFO(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                  "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
VCL_ENUM_TYPEINFO(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
// The monitor a form is placed on when first shown: anywhere on the desktop, the primary one, the
// main form's or the active form's.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
VCL_ENUM_TYPEINFO(TDefaultMonitor, "dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm")
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateE { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = Set<TFormStateE>;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = TEvent<void(TMessage& Msg, bool& Handled)>;

class TCustomForm : public TScrollingWinControl {
  VCL_DECLARE_CLASS(TCustomForm, TScrollingWinControl)
public:
  explicit TCustomForm(TComponent* AOwner);
  // A form without a description (its controls made in code).
  static TCustomForm* CreateNew(TComponent* AOwner);
  ~TCustomForm() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomForm>& M);

  // Reads the embedded descriptions of the class and its ancestors below TForm (EResNotFound
  // when a derived class has none), then fires OnCreate.
  void AfterConstruction() override;

  // ---- showing and closing ----
  void Show();
  void Hide() { SetVisible(false); }
  // Activates the form, whose active control takes the keyboard; EInvalidOperation "Cannot focus
  // a disabled or invisible window" when it is hidden or disabled. An active form stays as it is.
  void SetFocus() override;
  // Shows the form modally: the other windows are disabled, a nested message loop runs until
  // ModalResult is set (or the application terminates: mrCancel), and the result is answered.
  // EInvalidOperation "Cannot make a visible window modal" when it is showing already, and
  // "Cannot show a modal window without an application" when there is no Application to run
  // the loop.
  virtual TModalResult ShowModal();
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages now queued for it are handled.
  void Release();
  TModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  TFormState GetFormState() const { return formState_; }

  // ---- focus ----
  TWinControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* Value);
  void FocusControl(TWinControl* Control);
  // Moves the form's focus to Control with CM_EXIT/CM_ENTER along the way; false when a handler
  // on the way moved the focus elsewhere (the move is then abandoned).
  virtual bool SetFocusedControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  bool GetActive() const { return active_; }
  TWinControl* GetFocusedControl() const { return focusedControl_; }
  bool WantChildKey(TControl* Child, TMessage& Message) { return false; }
  virtual bool IsShortCut(TMessage& Message);
  void MouseWheelHandler(TMessage& Message) override;

  // ---- appearance ----
  TBorderIcons GetBorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons Value);
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TFormStyle GetFormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Value);
  TPosition GetPosition() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TDefaultMonitor GetDefaultMonitor() const { return defaultMonitor_; }
  void SetDefaultMonitor(TDefaultMonitor Value) { defaultMonitor_ = Value; }
  TWindowState GetWindowState() const;
  void SetWindowState(TWindowState Value);
  bool GetKeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool Value) { keyPreview_ = Value; }
  bool GetAlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool Value);
  Byte GetAlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(Byte Value);
  // The colour key: pixels of TransparentColorValue are not shown, and the mouse goes through
  // them to the window below (a layered window's LWA_COLORKEY).
  bool GetTransparentColor() const { return transparentColor_; }
  void SetTransparentColor(bool Value);
  TColor GetTransparentColorValue() const { return transparentColorValue_; }
  void SetTransparentColorValue(TColor Value);
  TMainMenu* GetMenu() const { return menu_; }
  // Shows the menu as the window's menu bar; EInvalidOperation when another form uses it.
  void SetMenu(TMainMenu* Value);
  TIcon* GetIcon() const { return icon_.get(); }
  void SetIcon(TIcon* Value) { icon_->Assign(Value); }
  Integer GetPixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(Integer Value) { pixelsPerInch_ = Value; }
  Integer GetTextHeight() const { return textHeight_; }
  void SetTextHeight(Integer Value) { textHeight_ = Value; }
  bool GetScaled() const { return scaled_; }
  void SetScaled(bool Value) { scaled_ = Value; }
  bool GetOldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool Value) { oldCreateOrder_ = Value; }
  TCanvas* GetCanvas() const { return canvas_.get(); }
  // The client size applied once the form is loaded (descriptions store it instead of the bounds).
  void SetFormClientWidth(Integer Value);
  void SetFormClientHeight(Integer Value);

  TNotifyEvent GetOnActivate() const { return onActivate_; }
  void SetOnActivate(const TNotifyEvent& Value) { onActivate_ = Value; }
  TNotifyEvent GetOnDeactivate() const { return onDeactivate_; }
  void SetOnDeactivate(const TNotifyEvent& Value) { onDeactivate_ = Value; }
  TCloseEvent GetOnClose() const { return onClose_; }
  void SetOnClose(const TCloseEvent& Value) { onClose_ = Value; }
  TCloseQueryEvent GetOnCloseQuery() const { return onCloseQuery_; }
  void SetOnCloseQuery(const TCloseQueryEvent& Value) { onCloseQuery_ = Value; }
  TNotifyEvent GetOnCreate() const { return onCreate_; }
  void SetOnCreate(const TNotifyEvent& Value) { onCreate_ = Value; }
  TNotifyEvent GetOnDestroy() const { return onDestroy_; }
  void SetOnDestroy(const TNotifyEvent& Value) { onDestroy_ = Value; }
  TNotifyEvent GetOnShow() const { return onShow_; }
  void SetOnShow(const TNotifyEvent& Value) { onShow_ = Value; }
  TNotifyEvent GetOnHide() const { return onHide_; }
  void SetOnHide(const TNotifyEvent& Value) { onHide_ = Value; }
  TNotifyEvent GetOnPaint() const { return onPaint_; }
  void SetOnPaint(const TNotifyEvent& Value) { onPaint_ = Value; }
  TShortCutEvent GetOnShortCut() const { return onShortCut_; }
  void SetOnShortCut(const TShortCutEvent& Value) { onShortCut_ = Value; }

  // The constructor CreateNew uses (no description is read).
  struct CreateNewTag {};
  TCustomForm(TComponent* AOwner, CreateNewTag);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void BeforeDestruction() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void PaintWindow(HDC DC) override;
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoClose(TCloseAction& Action);
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  void SetWindowFocus();
  void SetActive(bool Value);
  void CloseModal();
  // Where the form goes when first shown (Position).
  void PlaceForm();
  void UpdateActions();

  void WMActivate(TMessage& Message);
  void WMClose(TMessage& Message) { Close(); }
  // The desktop ends the session: the main form answers for the program as closing it would (its
  // CloseQuery, which may close what the program shows first; an error there is shown and the
  // answer is no). When nobody may be asked (ENDSESSION_CRITICAL), every message box meanwhile
  // takes its default button's answer. Other forms let the session end.
  void WMQueryEndSession(TMessage& Message);
  // The session ends (WParam TRUE): the program ends as when its main form closes.
  void WMEndSession(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMGetMinMaxInfo(TMessage& Message);
  void CMActivate(TMessage& Message);
  void CMDeactivate(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void CMRelease(TMessage& Message);
  void CMIconChanged(TMessage& Message) {}
  // WM_COMMAND, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MEASUREITEM, WM_DRAWITEM: the main menu's
  // first, the rest as for any control.
  void WMMenuMessage(TMessage& Message);
  // The controls, then the owned components that have no parent (menus, actions, ...).
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

private:
  TNotifyEvent onActivate_;
  TNotifyEvent onDeactivate_;
  TCloseEvent onClose_;
  TCloseQueryEvent onCloseQuery_;
  TNotifyEvent onCreate_;
  TNotifyEvent onDestroy_;
  TNotifyEvent onShow_;
  TNotifyEvent onHide_;
  TNotifyEvent onPaint_;
  TShortCutEvent onShortCut_;
  friend class TApplication;
  friend class TScreen;
  void ApplyClientSize();
  // The window's layered attributes from AlphaBlend and TransparentColor.
  void ApplyLayering();
  // The monitor DefaultMonitor names; nullptr for dmDesktop.
  HMONITOR GetTargetMonitor() const;

  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TFormBorderStyle borderStyle_ = bsSizeable;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  TDefaultMonitor defaultMonitor_ = dmActiveForm;
  TWindowState windowState_ = wsNormal;
  bool keyPreview_ = false;
  bool alphaBlend_ = false;
  Byte alphaBlendValue_ = 255;
  bool transparentColor_ = false;
  TColor transparentColorValue_ = clBlack;
  TMainMenu* menu_ = nullptr;
  std::unique_ptr<TIcon> icon_;
  Integer pixelsPerInch_ = 96;
  Integer textHeight_ = 13;
  bool scaled_ = true;
  bool oldCreateOrder_ = false;
  TModalResult modalResult_ = mrNone;
  TFormState formState_;
  bool active_ = false;
  bool placed_ = false;
  bool destroyFired_ = false;
  // Made by CreateNew: no description is read, whatever the class.
  bool createdNew_ = false;
  Integer focusCount_ = 0;
  Integer clientWidth_ = 0, clientHeight_ = 0;
  std::unique_ptr<TControlCanvas> canvas_;
};

class TForm : public TCustomForm {
  VCL_DECLARE_CLASS(TForm, TCustomForm)
public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  static TForm* CreateNew(TComponent* AOwner);
  TForm(TComponent* AOwner, CreateNewTag tag) : TCustomForm(AOwner, tag) {}
};

// ---- Hint window -------------------------------------------------------------------------------------
class THintWindow : public TCustomControl {
  VCL_DECLARE_CLASS(THintWindow, TCustomControl)
public:
  explicit THintWindow(TComponent* AOwner);
  // Shows the hint text in Rect (screen coordinates).
  virtual void ActivateHint(TRect Rect, const String& AHint);
  // The size the text needs, at most MaxWidth wide, placed at (0, 0). AData is the hint data the
  // control gave in its THintInfo (nullptr when none).
  virtual TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData);
  void ReleaseHandle() { DestroyHandle(); }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void WndProc(TMessage& Message) override;
};

// ---- Screen ----------------------------------------------------------------------------------------------
class TScreen : public TComponent {
  VCL_DECLARE_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  Integer GetFormCount() const { return static_cast<Integer>(forms_.size()); }
  TForm* GetForm(Integer Index) const;
  Integer GetCustomFormCount() const { return static_cast<Integer>(customForms_.size()); }
  TCustomForm* GetCustomForm(Integer Index) const { return customForms_.at(size_t(Index)); }
  Integer GetDataModuleCount() const { return DataModuleCount(); }
  TDataModule* GetDataModule(Integer Index) const { return DataModules(Index); }
  TForm* GetActiveForm() const { return dynamic_cast<TForm*>(activeCustomForm_); }
  TCustomForm* GetActiveCustomForm() const { return activeCustomForm_; }
  TWinControl* GetActiveControl() const { return activeControl_; }
  TCustomForm* GetFocusedForm() const { return focusedForm_; }

  TCursor GetCursor() const { return cursor_; }
  // crDefault lets each control's own cursor show; anything else shows everywhere.
  void SetCursor(TCursor Value);
  HCURSOR GetCursors(Integer Index);
  void SetCursors(Integer Index, HCURSOR Handle);
  Integer GetPixelsPerInch() const;
  Integer GetWidth() const;
  Integer GetHeight() const;
  TRect GetWorkAreaRect() const;
  Integer GetWorkAreaLeft() const { return GetWorkAreaRect().Left; }
  Integer GetWorkAreaTop() const { return GetWorkAreaRect().Top; }
  Integer GetWorkAreaWidth() const { return GetWorkAreaRect().GetWidth(); }
  Integer GetWorkAreaHeight() const { return GetWorkAreaRect().GetHeight(); }
  TFont* GetHintFont() const { return hintFont_.get(); }
  TFont* GetIconFont() const { return iconFont_.get(); }
  TFont* GetMenuFont() const { return menuFont_.get(); }

  TNotifyEvent GetOnActiveControlChange() const { return onActiveControlChange_; }
  void SetOnActiveControlChange(const TNotifyEvent& Value) { onActiveControlChange_ = Value; }
  TNotifyEvent GetOnActiveFormChange() const { return onActiveFormChange_; }
  void SetOnActiveFormChange(const TNotifyEvent& Value) { onActiveFormChange_ = Value; }

private:
  TNotifyEvent onActiveControlChange_;
  TNotifyEvent onActiveFormChange_;
  friend class TCustomForm;
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetFocused(TCustomForm* Form, TWinControl* Control);

  std::vector<TCustomForm*> customForms_;
  std::vector<TForm*> forms_;
  TCustomForm* activeCustomForm_ = nullptr;
  TCustomForm* focusedForm_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  TCursor cursor_ = crDefault;
  std::vector<std::pair<Integer, HCURSOR>> cursors_;
  std::unique_ptr<TFont> hintFont_, iconFont_, menuFont_;
};

// ---- Application ---------------------------------------------------------------------------------------
using TExceptionEvent = TEvent<void(TObject* Sender, Exception* E)>;
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TMessageEvent = TEvent<void(MSG& Msg, bool& Handled)>;
using TShowHintEvent = TEvent<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TApplication : public TComponent {
  VCL_DECLARE_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}
  // Creates a form (its description is read by its construction); the first becomes MainForm.
  TComponent* CreateForm(TClass InstanceClass);
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = static_cast<T*>(CreateForm(T::StaticClass()));
  }
  // Shows the main form and handles messages until Terminate.
  void Run();
  void Terminate();
  bool GetTerminated() const { return terminated_; }
  // Handles every message waiting, without waiting for more.
  void ProcessMessages();
  // Handles one message, or when there is none runs the idle work and waits for one.
  void HandleMessage();
  // Inside a catch block: shows the exception (see the file comment); EAbort stays silent.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& E);
  int MessageBox(const String& Text, const String& Caption, UINT Flags = MB_OK);

  TForm* GetMainForm() const { return mainForm_; }
  const String& GetTitle() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  String GetExeName() const;
  HWND GetHandle();
  bool GetActive() const;
  // Minimizes the application's visible forms (the main form to an icon, the others hidden with
  // it) and fires OnMinimize; Restore brings them back as they were and fires OnRestore. Each
  // does nothing when the application already is in that state.
  void Minimize();
  void Restore();
  bool IsMinimized() const { return minimized_; }
  // Whether the program follows the desktop's regional settings: while on (the default), those
  // that format dates and numbers re-read the locale into FormatSettings when the desktop
  // announces a change (WM_SETTINGCHANGE "intl"); off keeps the formats the program set.
  bool GetUpdateFormatSettings() const { return updateFormatSettings_; }
  void SetUpdateFormatSettings(bool Value) { updateFormatSettings_ = Value; }
  // The reading order of the program: every form made afterwards starts with it, before its
  // description is read (which may set its own), and its controls follow the form.
  TBiDiMode GetBiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode Value) { biDiMode_ = Value; }

  // Actions not handled by their list.
  bool ExecuteAction(TBasicAction* Action);
  bool UpdateAction(TBasicAction* Action);
  bool IsShortCut(TMessage& Message);

  // ---- hints ----
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value);
  bool GetShowHint() const { return showHint_; }
  void SetShowHint(bool Value);
  // The hint's colour; the pause before the first hint shows, before the next one while a hint
  // is up, and before a shown hint hides itself (milliseconds).
  TColor GetHintColor() const { return hintColor_; }
  void SetHintColor(TColor Value) { hintColor_ = Value; }
  Integer GetHintPause() const { return hintPause_; }
  void SetHintPause(Integer Value) { hintPause_ = Value; }
  Integer GetHintShortPause() const { return hintShortPause_; }
  void SetHintShortPause(Integer Value) { hintShortPause_ = Value; }
  Integer GetHintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(Integer Value) { hintHidePause_ = Value; }
  void ActivateHint(const TPoint& CursorPos);
  void CancelHint();
  void HintMouseMessage(TControl* Control, TMessage& Message);
  THintWindow* GetHintWindow() const { return hintWindow_; }

  TExceptionEvent GetOnException() const { return onException_; }
  void SetOnException(const TExceptionEvent& Value) { onException_ = Value; }
  TIdleEvent GetOnIdle() const { return onIdle_; }
  void SetOnIdle(const TIdleEvent& Value) { onIdle_ = Value; }
  TMessageEvent GetOnMessage() const { return onMessage_; }
  void SetOnMessage(const TMessageEvent& Value) { onMessage_ = Value; }
  TNotifyEvent GetOnHint() const { return onHint_; }
  void SetOnHint(const TNotifyEvent& Value) { onHint_ = Value; }
  TNotifyEvent GetOnMinimize() const { return onMinimize_; }
  void SetOnMinimize(const TNotifyEvent& Value) { onMinimize_ = Value; }
  TNotifyEvent GetOnRestore() const { return onRestore_; }
  void SetOnRestore(const TNotifyEvent& Value) { onRestore_ = Value; }
  TShowHintEvent GetOnShowHint() const { return onShowHint_; }
  void SetOnShowHint(const TShowHintEvent& Value) { onShowHint_ = Value; }
  TShortCutEvent GetOnShortCut() const { return onShortCut_; }
  void SetOnShortCut(const TShortCutEvent& Value) { onShortCut_ = Value; }
  TActionEvent GetOnActionExecute() const { return onActionExecute_; }
  void SetOnActionExecute(const TActionEvent& Value) { onActionExecute_ = Value; }
  TActionEvent GetOnActionUpdate() const { return onActionUpdate_; }
  void SetOnActionUpdate(const TActionEvent& Value) { onActionUpdate_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TColor hintColor_ = clInfoBk;
  Integer hintPause_ = 500;
  Integer hintShortPause_ = 50;
  Integer hintHidePause_ = 2500;
  TExceptionEvent onException_;
  TIdleEvent onIdle_;
  TMessageEvent onMessage_;
  TNotifyEvent onHint_;
  TNotifyEvent onMinimize_;
  TNotifyEvent onRestore_;
  TShowHintEvent onShowHint_;
  TShortCutEvent onShortCut_;
  TActionEvent onActionExecute_;
  TActionEvent onActionUpdate_;
  friend class TCustomForm;
  friend class TControl;
  bool ProcessMessage(MSG& Msg);
  bool IsKeyMsg(MSG& Msg);
  bool IsHintMsg(MSG& Msg);
  void Idle();
  // The control under the mouse: CM_MOUSELEAVE/CM_MOUSEENTER when it changed.
  TControl* DoMouseIdle();
  void DoActionIdle();
  void StartHintTimer(Integer Value);
  void StopHintTimer();
  void HintTimerExpired();
  void WndProc(TMessage& Message);

  String title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool minimized_ = false;
  bool updateFormatSettings_ = true;
  TBiDiMode biDiMode_ = bdLeftToRight;
  std::vector<HWND> hiddenByMinimize_;
  HWND handle_ = nullptr;
  String hint_;
  bool showHint_ = true;
  THintWindow* hintWindow_ = nullptr;
  TControl* mouseControl_ = nullptr;
  TControl* hintControl_ = nullptr;
  bool hintActive_ = false;
  bool hintTimerRunning_ = false;
  enum class HintTimerKind { Show, Hide } hintTimerKind_ = HintTimerKind::Show;
  TRect hintCursorRect_;
};

extern TApplication* Application;
extern TScreen* Screen;

// Runs Action where no exception may leave (a window procedure, a timer, a step on the way out):
// whatever it raises goes to the application's handler on behalf of Sender; without an
// application it is dropped. Answers whether Action ran to its end. A handler run by Action may
// free Sender and then raise: the application stands in for a Sender that is gone, so that the
// application's handler is never given a freed object.
template <class TAction>
bool HandleExceptionsOf(TObject* Sender, TAction&& Action) {
  std::optional<TComponentLife> life;
  if (auto* component = dynamic_cast<TComponent*>(Sender)) life.emplace(component);
  try {
    Action();
    return true;
  } catch (...) {
    if (Application) Application->HandleException(life && !life->IsAlive() ? Application : Sender);
    return false;
  }
}
