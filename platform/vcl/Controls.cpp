// TControl, the message map, keys and shortcuts, canvases, graphic controls, mouse and drag and
// drop. TWinControl is in WinControl.cpp.

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TSizeConstraints)
VCL_IMPLEMENT_CLASS(TDragObject)
VCL_IMPLEMENT_CLASS(TBaseDragControlObject)
VCL_IMPLEMENT_CLASS(TDragControlObject)
VCL_IMPLEMENT_CLASS(TControl)
VCL_IMPLEMENT_MESSAGES(TControl)
VCL_IMPLEMENT_CLASS(TControlCanvas)
VCL_IMPLEMENT_CLASS(TGraphicControl)
VCL_IMPLEMENT_MESSAGES(TGraphicControl)
VCL_IMPLEMENT_CLASS(TCustomControl)
VCL_IMPLEMENT_CLASS(TControlActionLink)

// ==== Message map ===================================================================================

namespace {

struct MessageTables {
  std::unordered_map<TClass, std::unordered_map<UINT, TMessageHandler>> Own;
  // Per class: its own handlers merged over its ancestors' (built on first dispatch).
  std::unordered_map<TClass, std::unordered_map<UINT, TMessageHandler>> Merged;
};

MessageTables& Tables() {
  static MessageTables tables;
  return tables;
}

const std::unordered_map<UINT, TMessageHandler>& MergedTable(TClass cls) {
  MessageTables& t = Tables();
  auto it = t.Merged.find(cls);
  if (it != t.Merged.end()) return it->second;
  std::unordered_map<UINT, TMessageHandler> merged;
  if (cls->ClassParent()) merged = MergedTable(cls->ClassParent());
  if (auto own = t.Own.find(cls); own != t.Own.end())
    for (auto& [msg, handler] : own->second) merged[msg] = handler;
  return t.Merged.emplace(cls, std::move(merged)).first->second;
}

}  // namespace

void velmora::detail::AddMessageHandler(TClass Class, UINT Msg, TMessageHandler Handler) {
  Tables().Own[Class][Msg] = Handler;
  Tables().Merged.clear();
}

TMessageHandler FindMessageHandler(TClass Class, UINT Msg) {
  const auto& table = MergedTable(Class);
  auto it = table.find(Msg);
  return it == table.end() ? nullptr : it->second;
}

// ==== Keys, shortcuts, hints =======================================================================

TShiftState KeysToShiftState(WORD Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s << ssShift;
  if (Keys & MK_CONTROL) s << ssCtrl;
  if (Keys & MK_LBUTTON) s << ssLeft;
  if (Keys & MK_RBUTTON) s << ssRight;
  if (Keys & MK_MBUTTON) s << ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s << ssAlt;
  return s;
}

TShiftState KeyDataToShiftState(LONG KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s << ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s << ssCtrl;
  if (KeyData & (1L << 29)) s << ssAlt;
  return s;
}

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  if (Key & 0xFF00) return scNone;
  TShortCut sc = Key;
  if (Shift.Contains(ssShift)) sc |= scShift;
  if (Shift.Contains(ssCtrl)) sc |= scCtrl;
  if (Shift.Contains(ssAlt)) sc |= scAlt;
  return sc;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = {};
  if (ShortCut & scShift) Shift << ssShift;
  if (ShortCut & scCtrl) Shift << ssCtrl;
  if (ShortCut & scAlt) Shift << ssAlt;
}

bool IsAccel(WORD VK, const String& Text) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(Text[i + 1]);
    return c < 0x80 && VK < 0x80 && AsciiUpper(c) == AsciiUpper(VK);
  }
  return false;
}

String GetShortHint(const String& Hint) {
  size_t bar = Hint.find('|');
  return bar == String::npos ? Hint : Hint.substr(0, bar);
}

String GetLongHint(const String& Hint) {
  size_t bar = Hint.find('|');
  return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

// ==== Size constraints =========================================================================

void TSizeConstraints::DescribePublished(TPublishedInfo& P) {
  P.Property("MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  P.Property("MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  P.Property("MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  P.Property("MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    maxHeight_ = s->maxHeight_;
    maxWidth_ = s->maxWidth_;
    minHeight_ = s->minHeight_;
    minWidth_ = s->minWidth_;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}

// A maximum below the minimum is raised to it, and the other way round, so the pair stays usable.
void TSizeConstraints::SetMaxHeight(Integer Value) {
  if (Value == maxHeight_) return;
  maxHeight_ = Value;
  if (Value > 0 && Value < minHeight_) minHeight_ = Value;
  Change();
}
void TSizeConstraints::SetMaxWidth(Integer Value) {
  if (Value == maxWidth_) return;
  maxWidth_ = Value;
  if (Value > 0 && Value < minWidth_) minWidth_ = Value;
  Change();
}
void TSizeConstraints::SetMinHeight(Integer Value) {
  if (Value == minHeight_) return;
  minHeight_ = Value;
  if (maxHeight_ > 0 && Value > maxHeight_) maxHeight_ = Value;
  Change();
}
void TSizeConstraints::SetMinWidth(Integer Value) {
  if (Value == minWidth_) return;
  minWidth_ = Value;
  if (maxWidth_ > 0 && Value > maxWidth_) maxWidth_ = Value;
  Change();
}

void TSizeConstraints::Change() {
  if (control_ && !control_->GetComponentState().Contains(csLoading))
    control_->SetBounds(control_->GetLeft(), control_->GetTop(), control_->GetWidth(), control_->GetHeight());
  onChange_(this);
}

// ==== TControl ======================================================================================

TMouse* Mouse = [] {
  static TMouse mouse;
  return &mouse;
}();

namespace {
TControl* CaptureControl = nullptr;
}

TControl* GetCaptureControl() {
  if (CaptureControl) return CaptureControl;
  return FindControl(GetCapture());
}

void SetCaptureControl(TControl* Value) {
  ReleaseCapture();
  CaptureControl = nullptr;
  if (!Value) return;
  auto* win = dynamic_cast<TWinControl*>(Value);
  if (!win) {
    if (!Value->GetParent()) return;
    CaptureControl = Value;
    win = Value->GetParent();
  }
  SetCapture(win->GetHandle());
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), font_(std::make_unique<TFont>()), constraints_(std::make_unique<TSizeConstraints>(this)) {
  font_->SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
  windowProc_ = OwnWindowProc();
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
}

TControl::~TControl() = default;

void TControl::BeforeDestruction() {
  // Owned controls are already marked as destroying when their owner goes: this runs for all.
  if (CaptureControl == this) SetCaptureControl(nullptr);
  if (DragObject()) {
    auto* d = dynamic_cast<TBaseDragControlObject*>(DragObject());
    if ((d && d->GetControl() == this) || DragObject()->GetDragTarget() == this) CancelDrag();
  }
  if (Application) Application->Notification(this, opRemove);
  if (TWinControl* host = hostDockSite_) {
    hostDockSite_ = nullptr;
    std::erase(host->dockClients_, this);
    if (!host->GetComponentState().Contains(csDestroying)) host->DoRemoveDockClient(this);
  }
  TComponent::BeforeDestruction();
  actionLink_.reset();
  if (parent_) parent_->RemoveControl(this);
}

void TControl::DescribePublished(TPublishedInfo& P) {
  P.Property("Left", &TControl::GetLeft, &TControl::SetLeft);
  P.Property("Top", &TControl::GetTop, &TControl::SetTop);
  P.Property("Width", &TControl::GetWidth, &TControl::SetWidth);
  P.Property("Height", &TControl::GetHeight, &TControl::SetHeight);
  P.Property("Action", &TControl::GetAction, &TControl::SetAction);
  P.Property("Align", &TControl::GetAlign, &TControl::SetAlign).Default(alNone);
  P.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop});
  P.Property("BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode).Stored([](TControl* c) {
    return !c->parentBiDiMode_;
  });
  P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption).Stored([](TControl* c) {
    return c->GetControlStyle().Contains(csSetCaption) || !c->text_.empty();
  });
  P.Property("Color", &TControl::GetColor, &TControl::SetColor).Stored([](TControl* c) { return !c->parentColor_; });
  P.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
  P.Property("Ctl3D", &TControl::GetCtl3D, &TControl::SetCtl3D).Stored([](TControl* c) { return !c->parentCtl3D_; });
  P.Property("Cursor", &TControl::GetCursor, &TControl::SetCursor).Default(crDefault);
  P.Property("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor).Default(crDrag);
  P.Property("DragKind", &TControl::GetDragKind, &TControl::SetDragKind).Default(dkDrag);
  P.Property("DragMode", &TControl::GetDragMode, &TControl::SetDragMode).Default(dmManual);
  P.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
  P.Property("Font", &TControl::GetFont, &TControl::SetFont).Stored([](TControl* c) { return !c->parentFont_; });
  P.Property("HelpContext", &TControl::GetHelpContext, &TControl::SetHelpContext).Default(0);
  P.Property("HelpKeyword", &TControl::GetHelpKeyword, &TControl::SetHelpKeyword);
  P.Property("HelpType", &TControl::GetHelpType, &TControl::SetHelpType).Default(htContext);
  P.Property("Hint", &TControl::GetHint, &TControl::SetHint);
  P.Property("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  P.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
  P.Property("ParentCtl3D", &TControl::GetParentCtl3D, &TControl::SetParentCtl3D).Default(true);
  P.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
  P.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
  P.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
  P.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Stored([](TControl* c) {
    return !c->parentShowHint_;
  });
  P.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
  P.Event("OnCanResize", &TControl::GetOnCanResize, &TControl::SetOnCanResize);
  P.Event("OnClick", &TControl::GetOnClick, &TControl::SetOnClick);
  P.Event("OnConstrainedResize", &TControl::GetOnConstrainedResize, &TControl::SetOnConstrainedResize);
  P.Event("OnContextPopup", &TControl::GetOnContextPopup, &TControl::SetOnContextPopup);
  P.Event("OnDblClick", &TControl::GetOnDblClick, &TControl::SetOnDblClick);
  P.Event("OnDragDrop", &TControl::GetOnDragDrop, &TControl::SetOnDragDrop);
  P.Event("OnDragOver", &TControl::GetOnDragOver, &TControl::SetOnDragOver);
  P.Event("OnEndDock", &TControl::GetOnEndDock, &TControl::SetOnEndDock);
  P.Event("OnEndDrag", &TControl::GetOnEndDrag, &TControl::SetOnEndDrag);
  P.Event("OnMouseDown", &TControl::GetOnMouseDown, &TControl::SetOnMouseDown);
  P.Event("OnMouseEnter", &TControl::GetOnMouseEnter, &TControl::SetOnMouseEnter);
  P.Event("OnMouseLeave", &TControl::GetOnMouseLeave, &TControl::SetOnMouseLeave);
  P.Event("OnMouseMove", &TControl::GetOnMouseMove, &TControl::SetOnMouseMove);
  P.Event("OnMouseUp", &TControl::GetOnMouseUp, &TControl::SetOnMouseUp);
  P.Event("OnMouseWheel", &TControl::GetOnMouseWheel, &TControl::SetOnMouseWheel);
  P.Event("OnMouseWheelDown", &TControl::GetOnMouseWheelDown, &TControl::SetOnMouseWheelDown);
  P.Event("OnMouseWheelUp", &TControl::GetOnMouseWheelUp, &TControl::SetOnMouseWheelUp);
  P.Event("OnResize", &TControl::GetOnResize, &TControl::SetOnResize);
  P.Event("OnStartDock", &TControl::GetOnStartDock, &TControl::SetOnStartDock);
  P.Event("OnStartDrag", &TControl::GetOnStartDrag, &TControl::SetOnStartDrag);
}

void TControl::DescribeMessages(TMessageMapBuilder<TControl>& M) {
  M.On<&TControl::WMLButtonDown>(WM_LBUTTONDOWN)
      .On<&TControl::WMLButtonDblClk>(WM_LBUTTONDBLCLK)
      .On<&TControl::WMLButtonUp>(WM_LBUTTONUP)
      .On<&TControl::WMRButtonDown>(WM_RBUTTONDOWN)
      .On<&TControl::WMRButtonDblClk>(WM_RBUTTONDBLCLK)
      .On<&TControl::WMRButtonUp>(WM_RBUTTONUP)
      .On<&TControl::WMMButtonDown>(WM_MBUTTONDOWN)
      .On<&TControl::WMMButtonDblClk>(WM_MBUTTONDBLCLK)
      .On<&TControl::WMMButtonUp>(WM_MBUTTONUP)
      .On<&TControl::WMMouseMove>(WM_MOUSEMOVE)
      .On<&TControl::WMMouseWheel>(WM_MOUSEWHEEL)
      .On<&TControl::WMContextMenu>(WM_CONTEXTMENU)
      .On<&TControl::WMCancelMode>(WM_CANCELMODE)
      .On<&TControl::WMGetText>(WM_GETTEXT)
      .On<&TControl::WMGetTextLength>(WM_GETTEXTLENGTH)
      .On<&TControl::WMSetText>(WM_SETTEXT)
      .On<&TControl::WMWindowPosChanged>(WM_WINDOWPOSCHANGED)
      .On<&TControl::CMVisibleChanged>(CM_VISIBLECHANGED)
      .On<&TControl::CMEnabledChanged>(CM_ENABLEDCHANGED)
      .On<&TControl::CMFontChanged>(CM_FONTCHANGED)
      .On<&TControl::CMColorChanged>(CM_COLORCHANGED)
      .On<&TControl::CMParentFontChanged>(CM_PARENTFONTCHANGED)
      .On<&TControl::CMParentColorChanged>(CM_PARENTCOLORCHANGED)
      .On<&TControl::CMParentCtl3DChanged>(CM_PARENTCTL3DCHANGED)
      .On<&TControl::CMParentShowHintChanged>(CM_PARENTSHOWHINTCHANGED)
      .On<&TControl::CMParentBiDiModeChanged>(CM_PARENTBIDIMODECHANGED)
      .On<&TControl::CMHitTest>(CM_HITTEST)
      .On<&TControl::CMMouseEnter>(CM_MOUSEENTER)
      .On<&TControl::CMMouseLeave>(CM_MOUSELEAVE)
      .On<&TControl::CMHintShow>(CM_HINTSHOW)
      .On<&TControl::CMMouseWheel>(CM_MOUSEWHEEL)
      .On<&TControl::CMDrag>(CM_DRAG)
      .On<&TControl::CMTextChanged>(CM_TEXTCHANGED);
}

// ---- messages ----

void TControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && !GetComponentState().Contains(csDesigning)) {
    if (Message.Msg == WM_MOUSEMOVE && Application) Application->HintMouseMessage(this, Message);
    switch (Message.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (dragMode_ == dmAutomatic) {
          BeginAutoDrag();
          return;
        }
        SetControlState(GetControlState() << csLButtonDown);
        break;
      case WM_LBUTTONUP: SetControlState(GetControlState() >> csLButtonDown); break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  if (TMessageHandler h = FindMessageHandler(ClassType(), Message.Msg))
    h(this, Message);
  else
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage& Message) {}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  windowProc_(m);
  return m.Result;
}

// ---- parent and bounds ----

void TControl::SetParent(TWinControl* Value) {
  if (Value == parent_) return;
  if (Value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (Value) Value->InsertControl(this);
}

void TControl::SetParentValue(TWinControl* Value) { parent_ = Value; }

TComponent* TControl::GetParentComponent() { return parent_; }

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->GetParent()) c = c->GetParent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TCustomForm* ValidParentForm(const TControl* Control) {
  TCustomForm* f = GetParentForm(Control);
  if (!f) throw EInvalidOperation("Control '" + Control->GetName() + "' has no parent window");
  return f;
}

TCustomForm* TControl::GetParentForm() const { return ::GetParentForm(this); }

void TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  Integer minW = constraints_->GetMinWidth(), minH = constraints_->GetMinHeight();
  Integer maxW = constraints_->GetMaxWidth(), maxH = constraints_->GetMaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
  if (minW > 0 && NewWidth < minW) NewWidth = minW;
  if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
  if (minH > 0 && NewHeight < minH) NewHeight = minH;
}

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
  if (onConstrainedResize_) onConstrainedResize_(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool resize = true;
  if (onCanResize_) onCanResize_(this, NewWidth, NewHeight, resize);
  return resize;
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (!GetComponentState().Contains(csLoading)) {
    CheckNewSize(AWidth, AHeight);
    if ((AWidth != width_ || AHeight != height_) && !CanResize(AWidth, AHeight)) {
      AWidth = width_;
      AHeight = height_;
    }
  }
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  bool sized = AWidth != width_ || AHeight != height_;
  if (parent_ && GetVisible()) parent_->Invalidate();  // the old place
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (!anchoring_) UpdateAnchorRules();
  Invalidate();
  RequestAlign();
  if (sized && !GetComponentState().Contains(csLoading)) Resize();
}

void TControl::UpdateBoundsRect(const TRect& R) {
  left_ = R.Left;
  top_ = R.Top;
  width_ = R.GetWidth();
  height_ = R.GetHeight();
  if (!anchoring_) UpdateAnchorRules();
}

TRect TControl::GetClientRect() { return Rect(0, 0, width_, height_); }

void TControl::SetClientWidth(Integer Value) { SetWidth(width_ - GetClientWidth() + Value); }

void TControl::SetClientHeight(Integer Value) { SetHeight(height_ - GetClientHeight() + Value); }

TPoint TControl::GetClientOrigin() {
  if (!parent_) throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
  TPoint p = parent_->GetClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& Point) {
  TPoint o = GetClientOrigin();
  return {Point.X + o.X, Point.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) {
  TPoint o = GetClientOrigin();
  return {Point.X - o.X, Point.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (Value == align_) return;
  TAlign old = align_;
  align_ = Value;
  anchors_ = (Value == alNone || Value == alCustom) ? anchors_ : TAnchors{akLeft, akTop};
  if (old == alNone && Value != alNone) UpdateAnchorRules();
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (Value == anchors_) return;
  anchors_ = Value;
  UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  if (!parent_ || GetComponentState().Contains(csLoading)) {
    anchorsRecorded_ = false;
    return;
  }
  TRect client = parent_->GetClientRect();
  anchorBounds_ = GetBoundsRect();
  anchorParentSize_ = {client.GetWidth(), client.GetHeight()};
  anchorsRecorded_ = true;
}

// Moves or stretches the control so that its anchored sides keep their distances from the
// parent's sides; a side pair without anchors keeps the control's centre in proportion.
void TControl::AnchorToParent(const TRect& ParentClient) {
  if (!anchorsRecorded_) {
    UpdateAnchorRules();
    return;
  }
  if (anchors_ == TAnchors{akLeft, akTop}) return;
  auto axis = [](bool nearA, bool farA, Integer pos, Integer size, Integer oldParent, Integer newParent,
                 Integer& outPos, Integer& outSize) {
    outPos = pos;
    outSize = size;
    Integer delta = newParent - oldParent;
    if (farA && nearA)
      outSize = size + delta;
    else if (farA)
      outPos = pos + delta;
    else if (!nearA && oldParent > 0)
      outPos = MulDiv(pos + size / 2, newParent, oldParent) - size / 2;
  };
  Integer l, w, t, h;
  axis(anchors_.Contains(akLeft), anchors_.Contains(akRight), anchorBounds_.Left, anchorBounds_.GetWidth(),
       anchorParentSize_.cx, ParentClient.GetWidth(), l, w);
  axis(anchors_.Contains(akTop), anchors_.Contains(akBottom), anchorBounds_.Top, anchorBounds_.GetHeight(),
       anchorParentSize_.cy, ParentClient.GetHeight(), t, h);
  anchoring_ = true;
  auto reset = Finally([&] { anchoring_ = false; });
  SetBounds(l, t, w, h);
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControl(this);
}

void TControl::Resize() {
  if (onResize_) onResize_(this);
}

void TControl::SetAutoSize(bool Value) {
  if (Value == autoSize_) return;
  autoSize_ = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (!GetComponentState().Contains(csLoading)) DoAutoSize();
}

void TControl::DoAutoSize() {
  if (!autoSize_) return;
  Integer w = width_, h = height_;
  if (!CanAutoSize(w, h)) return;
  if (align_ == alTop || align_ == alBottom || align_ == alClient) w = width_;
  if (align_ == alLeft || align_ == alRight || align_ == alClient) h = height_;
  SetBounds(left_, top_, w, h);
}

void TControl::ChangeScale(Integer M, Integer D) {
  if (M == D) return;
  SetBounds(MulDiv(left_, M, D), MulDiv(top_, M, D), MulDiv(left_ + width_, M, D) - MulDiv(left_, M, D),
            MulDiv(top_ + height_, M, D) - MulDiv(top_, M, D));
  if (!parentFont_) font_->SetSize(MulDiv(font_->GetSize(), M, D));
}

void TControl::SetZOrder(bool TopMost) {
  if (!parent_) return;
  auto& list = parent_->controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::Loaded() {
  TComponent::Loaded();
  if (actionLink_) ActionChange(actionLink_->GetAction(), true);
  UpdateAnchorRules();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == popupMenu_) popupMenu_ = nullptr;
  if (actionLink_ && AComponent == actionLink_->GetAction()) actionLink_.reset();
}

// ---- state and appearance ----

bool TControl::GetShowing() const { return visible_ && (!parent_ || parent_->GetShowing()); }

void TControl::SetVisible(bool Value) {
  if (Value == visible_) return;
  Invalidate();
  visible_ = Value;
  TComponentLife life(this);
  {
    // A change that fails on the way (a form whose show handler raised) leaves the control as it
    // was, so that its flag agrees with its window and the next change is made afresh.
    auto restore = OnFailure([&] {
      if (life.IsAlive()) visible_ = !Value;
    });
    Perform(CM_VISIBLECHANGED, Value);
  }
  // A handler on the way (a form's show or hide handler) may have freed the control.
  if (!life.IsAlive()) return;
  RequestAlign();
  SendDockNotification(CM_VISIBLECHANGED, Value);
}

void TControl::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor Value) {
  if (Value == color_) {
    parentColor_ = false;
    return;
  }
  color_ = Value;
  parentColor_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentFlag(bool& Flag, bool Value, UINT ChangedMessage) {
  if (Value == Flag) return;
  Flag = Value;
  // Taking the parent's value again: fetch it now (not while a description is being read).
  if (parent_ && Value && !GetComponentState().Contains(csReading)) Perform(ChangedMessage);
}

void TControl::SetParentColor(bool Value) { SetParentFlag(parentColor_, Value, CM_PARENTCOLORCHANGED); }

void TControl::FontChanged(TObject*) {
  parentFont_ = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) { SetParentFlag(parentFont_, Value, CM_PARENTFONTCHANGED); }

void TControl::SetCtl3D(bool Value) {
  parentCtl3D_ = false;
  if (Value == ctl3D_) return;
  ctl3D_ = Value;
  Perform(CM_CTL3DCHANGED);
}

void TControl::SetParentCtl3D(bool Value) { SetParentFlag(parentCtl3D_, Value, CM_PARENTCTL3DCHANGED); }

void TControl::SetShowHint(bool Value) {
  parentShowHint_ = false;
  if (Value == showHint_) return;
  showHint_ = Value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) { SetParentFlag(parentShowHint_, Value, CM_PARENTSHOWHINTCHANGED); }

void TControl::SetBiDiMode(TBiDiMode Value) {
  parentBiDiMode_ = false;
  if (Value == biDiMode_) return;
  biDiMode_ = Value;
  Perform(CM_BIDIMODECHANGED);
  // What is drawn from one side is now drawn from the other.
  Invalidate();
}

bool TControl::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && biDiMode_ == bdRightToLeft; }

void TControl::SetParentBiDiMode(bool Value) { SetParentFlag(parentBiDiMode_, Value, CM_PARENTBIDIMODECHANGED); }

void TControl::SetPopupMenu(TComponent* Value) {
  popupMenu_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::SetHelpContext(THelpContext Value) {
  if (!GetComponentState().Contains(csLoading)) helpType_ = htContext;
  helpContext_ = Value;
}

void TControl::SetHelpKeyword(const String& Value) {
  if (!GetComponentState().Contains(csLoading)) helpType_ = htKeyword;
  helpKeyword_ = Value;
}

void TControl::SetCursor(TCursor Value) {
  if (Value == cursor_) return;
  cursor_ = Value;
  Perform(CM_CURSORCHANGED);
}

String TControl::GetText() { return GetTextValue(); }

void TControl::SetText(const String& Value) {
  if (GetText() == Value) return;
  SetTextValue(Value);
  Perform(CM_TEXTCHANGED);
  SendDockNotification(CM_TEXTCHANGED);
}

void TControl::SetTextValue(const String& Value) { text_ = Value; }

// ---- actions ----

TBasicAction* TControl::GetAction() const { return actionLink_ ? actionLink_->GetAction() : nullptr; }

bool TControl::ExecuteAction(TBasicAction* Action) {
  if (!Action->HandlesTarget(this)) return false;
  Action->ExecuteTarget(this);
  return true;
}

bool TControl::UpdateAction(TBasicAction* Action) {
  if (!Action->HandlesTarget(this)) return false;
  Action->UpdateTarget(this);
  return true;
}

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    actionLink_.reset();
    SetControlStyle(GetControlStyle() >> csActionClient);
    return;
  }
  SetControlStyle(GetControlStyle() << csActionClient);
  if (!actionLink_) actionLink_.reset(As<TControlActionLink>(GetActionLinkClass()->Create(this)));
  actionLink_->SetAction(Value);
  actionLink_->SetOnChange(TNotifyEvent(this, &TControl::DoActionChange));
  ActionChange(Value, GetComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

TClass TControl::GetActionLinkClass() { return TControlActionLink::StaticClass(); }

void TControl::DoActionChange(TObject* Sender) {
  if (Sender == GetAction()) ActionChange(Sender, false);
}

// CheckDefaults: only properties still at their defaults follow the action (while loading, the
// description's own values win).
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || GetCaption().empty() || GetCaption() == GetName()) SetCaption(a->GetCaption());
  if (!CheckDefaults || enabled_) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || hint_.empty()) SetHint(a->GetHint());
  if (!CheckDefaults || visible_) SetVisible(a->GetVisible());
  if (!CheckDefaults || helpContext_ == 0) SetHelpContext(a->GetHelpContext());
  if (!CheckDefaults || !onClick_) onClick_ = a->GetOnExecute();
}

bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && client_->GetCaption() == CustomAction()->GetCaption();
}
bool TControlActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && client_->GetEnabled() == CustomAction()->GetEnabled();
}
bool TControlActionLink::IsHelpContextLinked() {
  return TActionLink::IsHelpContextLinked() && client_->GetHelpContext() == CustomAction()->GetHelpContext();
}
bool TControlActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && client_->GetHint() == CustomAction()->GetHint();
}
bool TControlActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && client_->GetVisible() == CustomAction()->GetVisible();
}
bool TControlActionLink::IsOnExecuteLinked() {
  return TActionLink::IsOnExecuteLinked() && GetAction() && client_->GetOnClick() == GetAction()->GetOnExecute();
}
void TControlActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) client_->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) client_->SetEnabled(Value);
}
void TControlActionLink::SetHelpContext(Integer Value) {
  if (IsHelpContextLinked()) client_->SetHelpContext(Value);
}
void TControlActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) client_->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) client_->SetVisible(Value);
}
void TControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (IsOnExecuteLinked()) client_->SetOnClick(Value);
}

void TControl::InitiateAction() {
  if (actionLink_) actionLink_->Update();
}

// ---- painting ----

HWND TControl::GetDeviceWindow() {
  return parent_ && parent_->HandleAllocated() ? parent_->GetDeviceWindow() : nullptr;
}

void TControl::Invalidate() {
  if (!parent_ || !parent_->HandleAllocated() || !GetShowing()) return;
  TRect r = GetBoundsRect();
  InvalidateRect(parent_->GetHandle(), &r, !GetControlStyle().Contains(csOpaque));
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  if (!parent_ || !parent_->HandleAllocated() || !GetShowing()) return;
  Invalidate();
  parent_->Update();
}

// ---- mouse ----

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (GetMouseCapture() == Value) return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::Click() {
  TBasicAction* action = GetAction();
  if (onClick_ && action && !(onClick_ == action->GetOnExecute()))
    onClick_(this);
  else if (!GetComponentState().Contains(csDesigning) && actionLink_)
    actionLink_->Execute(this);
  else if (onClick_)
    onClick_(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }

void TControl::DblClick() {
  if (onDblClick_) onDblClick_(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (onMouseDown_) onMouseDown_(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (onMouseUp_) onMouseUp_(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (onMouseMove_) onMouseMove_(this, Shift, X, Y);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  if (GetControlStyle().Contains(csNoStdEvents)) return;
  TWMMouse m(Message);
  MouseDown(Button, KeysToShiftState(m.GetKeys()) + Shift, m.GetXPos(), m.GetYPos());
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  if (GetControlStyle().Contains(csNoStdEvents)) return;
  TWMMouse m(Message);
  MouseUp(Button, KeysToShiftState(m.GetKeys()), m.GetXPos(), m.GetYPos());
}

void SendCancelMode(TControl* Sender) {
  if (TCustomForm* f = GetParentForm(Sender))
    if (TWinControl* active = f->GetActiveControl()) active->Perform(CM_CANCELMODE, 0, LPARAM(Sender));
}

// A press may move the focus in the default procedure, and the handlers of the control losing it
// (OnExit) and of this one (OnEnter) may free this control: what follows runs only while it exists.
bool TControl::SurvivesDefaultHandler(TMessage& Message) {
  return Survives(this, [&] { DefaultHandler(Message); });
}

void TControl::WMLButtonDown(TMessage& Message) {
  SendCancelMode(this);
  if (!SurvivesDefaultHandler(Message)) return;
  if (GetControlStyle().Contains(csCaptureMouse)) SetMouseCapture(true);
  if (GetControlStyle().Contains(csClickEvents)) SetControlState(GetControlState() << csClicked);
  DoMouseDown(Message, mbLeft, {});
}

// The handlers of a click, a double click and a context menu may free the control (a button
// that removes its own panel): what follows them runs only while the control still exists.
void TControl::WMLButtonDblClk(TMessage& Message) {
  SendCancelMode(this);
  TComponentLife life(this);
  DefaultHandler(Message);
  if (!life.IsAlive()) return;
  if (GetControlStyle().Contains(csCaptureMouse)) SetMouseCapture(true);
  if (GetControlStyle().Contains(csClickEvents)) DblClick();
  if (life.IsAlive()) DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
  TComponentLife life(this);
  DefaultHandler(Message);
  if (!life.IsAlive()) return;
  if (GetControlStyle().Contains(csCaptureMouse)) SetMouseCapture(false);
  if (GetControlState().Contains(csClicked)) {
    SetControlState(GetControlState() >> csClicked);
    TWMMouse m(Message);
    if (PtInRect(GetClientRect(), m.GetPos())) Click();
  }
  if (life.IsAlive()) DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
  if (SurvivesDefaultHandler(Message)) DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& Message) {
  if (SurvivesDefaultHandler(Message)) DoMouseDown(Message, mbRight, {ssDouble});
}

// A window's default procedure asks for the context menu before it returns.
void TControl::WMRButtonUp(TMessage& Message) {
  TComponentLife life(this);
  DefaultHandler(Message);
  if (!life.IsAlive()) return;
  DoMouseUp(Message, mbRight);
  if (!life.IsAlive()) return;
  // A graphic control has no window to receive WM_CONTEXTMENU: it asks for its menu here.
  if (!dynamic_cast<TWinControl*>(this) && Message.Result == 0) {
    TWMMouse m(Message);
    TPoint screen = ClientToScreen(m.GetPos());
    Message.Result = Perform(WM_CONTEXTMENU, 0, PointToLParam(screen.X, screen.Y));
  }
}

void TControl::WMMButtonDown(TMessage& Message) {
  if (SurvivesDefaultHandler(Message)) DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TMessage& Message) {
  if (SurvivesDefaultHandler(Message)) DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TMessage& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
  DefaultHandler(Message);
  if (GetControlStyle().Contains(csNoStdEvents)) return;
  TWMMouse m(Message);
  MouseMove(KeysToShiftState(m.GetKeys()), m.GetXPos(), m.GetYPos());
}

void TControl::WMMouseWheel(TMessage& Message) {
  MouseWheelHandler(Message);
  if (Message.Result == 0) DefaultHandler(Message);
}

// The form offers the wheel to its focused control first (TCustomForm::MouseWheelHandler).
void TControl::MouseWheelHandler(TMessage& Message) {
  TCustomForm* form = GetParentForm();
  if (form && form != static_cast<TControl*>(this))
    form->MouseWheelHandler(Message);
  else
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::CMMouseWheel(TMessage& Message) {
  TWMMouseWheel w(Message);
  if (DoMouseWheel(KeysToShiftState(w.GetKeys()), w.GetWheelDelta(), w.GetPos())) {
    Message.Result = 1;
  } else if (parent_) {
    Message.Result = parent_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  }
}

// A handler (or the scroll a notch makes) may free the control: the wheel is spent on it then,
// and neither the notches left nor the parent get it.
bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  TComponentLife life(this);
  bool handled = false;
  if (onMouseWheel_) onMouseWheel_(this, Shift, WheelDelta, MousePos, handled);
  if (handled || !life.IsAlive()) return true;
  wheelAccumulator_ += WheelDelta;
  while (std::abs(wheelAccumulator_) >= WHEEL_DELTA) {
    bool down = wheelAccumulator_ < 0;
    wheelAccumulator_ += down ? WHEEL_DELTA : -WHEEL_DELTA;
    handled = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    if (!life.IsAlive()) return true;
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  bool handled = false;
  if (onMouseWheelDown_) onMouseWheelDown_(this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  bool handled = false;
  if (onMouseWheelUp_) onMouseWheelUp_(this, Shift, MousePos, handled);
  return handled;
}

IPopupMenu* TControl::GetPopupMenuIntf() { return dynamic_cast<IPopupMenu*>(popupMenu_); }

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (onContextPopup_) onContextPopup_(this, MousePos, Handled);
}

// WM_CONTEXTMENU: the position is in screen coordinates, (-1, -1) when the keyboard asked; the
// control's handler may take it, else its pop-up menu shows, else the parent is asked.
void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  TWMContextMenu m(Message);
  TPoint screen{m.GetXPos(), m.GetYPos()};
  bool keyboard = screen.X == -1 && screen.Y == -1;
  TPoint local = keyboard ? TPoint{-1, -1} : ScreenToClient(screen);
  bool handled = false;
  TComponentLife life(this);
  DoContextPopup(local, handled);
  // A handler that freed the control has dealt with the click: no menu, and no parent's either.
  if (handled || !life.IsAlive()) {
    Message.Result = 1;
    return;
  }
  if (IPopupMenu* menu = GetPopupMenuIntf(); menu && menu->GetAutoPopup()) {
    if (keyboard) screen = ClientToScreen({0, 0});
    menu->Popup(screen.X, screen.Y, this);
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

void TControl::WMCancelMode(TMessage& Message) {
  if (GetMouseCapture()) {
    SetMouseCapture(false);
    // The release the system reports for a cancelled press lies at (-1, -1), outside the control:
    // a control that acts on a release inside itself does not act.
    if (GetControlState().Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, PointToLParam(-1, -1));
  }
  DefaultHandler(Message);
}

void TControl::WMGetText(TMessage& Message) {
  Message.Result = LRESULT(CopyUtf8ToBuffer(GetText(), reinterpret_cast<char*>(Message.LParam), Message.WParam));
}

void TControl::WMGetTextLength(TMessage& Message) { Message.Result = LRESULT(GetText().size()); }

void TControl::WMSetText(TMessage& Message) {
  text_ = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
  Message.Result = 1;
}

void TControl::WMWindowPosChanged(TMessage& Message) { DefaultHandler(Message); }

void TControl::CMVisibleChanged(TMessage& Message) { Invalidate(); }

void TControl::CMEnabledChanged(TMessage& Message) { Invalidate(); }

void TControl::CMFontChanged(TMessage& Message) { Invalidate(); }

void TControl::CMColorChanged(TMessage& Message) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!parentFont_ || !parent_) return;
  font_->Assign(parent_->GetFont());
  parentFont_ = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!parentColor_ || !parent_) return;
  SetColor(parent_->GetColor());
  parentColor_ = true;
}

void TControl::CMParentCtl3DChanged(TMessage& Message) {
  if (!parentCtl3D_ || !parent_) return;
  SetCtl3D(parent_->GetCtl3D());
  parentCtl3D_ = true;
}

void TControl::CMParentShowHintChanged(TMessage& Message) {
  if (!parentShowHint_ || !parent_) return;
  SetShowHint(parent_->GetShowHint());
  parentShowHint_ = true;
}

void TControl::CMParentBiDiModeChanged(TMessage& Message) {
  if (!parentBiDiMode_ || !parent_) return;
  SetBiDiMode(parent_->GetBiDiMode());
  parentBiDiMode_ = true;
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TControl::CMMouseEnter(TMessage& Message) {
  if (parent_) parent_->Perform(CM_MOUSEENTER, 0, LPARAM(this));
  if (Message.LParam == 0 && onMouseEnter_) onMouseEnter_(this);
}

void TControl::CMMouseLeave(TMessage& Message) {
  if (parent_) parent_->Perform(CM_MOUSELEAVE, 0, LPARAM(this));
  if (Message.LParam == 0 && onMouseLeave_) onMouseLeave_(this);
}

// CM_HINTSHOW: 0 lets the hint show (with the THintInfo the LParam points to, which the control
// may change); non-zero suppresses it. A control without a hint of its own shows none.
void TControl::CMHintShow(TMessage& Message) {
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  if (info && info->HintStr.empty()) Message.Result = 1;
}

// ---- drag and drop ----

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (onDragOver_) {
    Accept = true;
    onDragOver_(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (onDragDrop_) onDragDrop_(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (onStartDrag_) onStartDrag_(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  if (onEndDrag_) onEndDrag_(this, Target, X, Y);
}

void TControl::CMDrag(TMessage& Message) {
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  TPoint p = ScreenToClient(rec->Pos);
  switch (TDragMessage(Message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      bool accept = false;
      DragOver(rec->Source->GetSourceObject(), p.X, p.Y, TDragState(Message.WParam), accept);
      Message.Result = accept ? 1 : 0;
      break;
    }
    case dmDragDrop: DragDrop(rec->Source->GetSourceObject(), p.X, p.Y); break;
    case dmFindTarget: Message.Result = LRESULT(this); break;
    default: break;
  }
}

// ==== Drag operation ================================================================================

TCursor TDragObject::GetDragCursor(bool Accepted, Integer X, Integer Y) { return Accepted ? crDrag : crNoDrop; }

TDragObject::~TDragObject() = default;

TObject* TBaseDragControlObject::GetSourceObject() { return control_; }

TCursor TDragControlObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
  return Accepted ? GetControl()->GetDragCursor() : crNoDrop;
}

// The drag in progress: the object, who owns it, and the capture window.
struct TDragOperation {
  TControl* Source = nullptr;
  TDragObject* Object = nullptr;
  bool OwnsObject = false;
  bool Started = false;  // the threshold was passed
  TPoint StartPos;
  Integer Threshold = 5;
  bool Accepted = false;
  bool Finishing = false;  // releasing the capture and the window calls back into WndProc
  Integer Moving = 0;      // MoveTo runs: a target that ends the drag leaves the freeing to it
  HWND Window = nullptr;
  TDragDockObject* Dock = nullptr;   // a docking drag
  TDragImageList* Images = nullptr;  // the images following the mouse, once started
  TPoint GrabOffset;                 // of the press from the source's top left (docking)

  static TDragOperation*& Current() {
    static TDragOperation* current = nullptr;
    return current;
  }

  TControl* TargetAt(const TPoint& pos) { return Dock ? FindDockSite(pos) : FindDragTarget(pos, false); }

  // The nearest dock site up from the window under the point that takes the source there: not
  // the source itself nor a site inside it.
  TWinControl* FindDockSite(const TPoint& pos) {
    auto* sourceWin = dynamic_cast<TWinControl*>(Source);
    for (TWinControl* w = FindVCLWindow(pos); w; w = w->GetParent()) {
      if (!w->GetDockSite() || (sourceWin && sourceWin->ContainsControl(w))) continue;
      TRect influence;
      bool canDock = true;
      w->GetSiteInfo(Source, influence, pos, canDock);
      if (canDock && PtInRect(influence, pos)) return w;
    }
    return nullptr;
  }

  bool SendDrag(TControl* target, TDragMessage msg, const TPoint& pos) {
    TDragRec rec;
    rec.Pos = pos;
    rec.Source = Object;
    rec.Target = target;
    rec.Docking = Dock != nullptr;
    return target->Perform(CM_DRAG, WPARAM(msg), LPARAM(&rec)) != 0;
  }

  void Start(const TPoint& pos) {
    Started = true;
    Images = Object->GetDragImages();
    if (Images && !Images->BeginDrag(nullptr, pos.X, pos.Y)) Images = nullptr;
  }

  // The image shows over controls that display drag images.
  void MoveImage(const TPoint& pos, TControl* target) {
    if (!Images) return;
    Images->DragMove(pos.X, pos.Y);
    TControl* under = Dock ? FindDragTarget(pos, false) : target;
    if (under && under->GetControlStyle().Contains(csDisplayDragImage))
      Images->ShowDragImage();
    else
      Images->HideDragImage();
  }

  // A target told of the drag may end it (CancelDrag, or the capture taken from the drag by an
  // error report): the move goes no further then.
  void MoveTo(const TPoint& pos) {
    ++Moving;
    auto leave = Finally([this] {
      if (--Moving == 0 && Finishing) Release();
    });
    if (!Started) {
      if (std::abs(pos.X - StartPos.X) < Threshold && std::abs(pos.Y - StartPos.Y) < Threshold) return;
      Start(pos);
    }
    if (Dock) {
      // Over no site the control would float where it is dragged, at its present size.
      Dock->SetDockRect(Bounds(pos.X - GrabOffset.X, pos.Y - GrabOffset.Y, Source->GetWidth(), Source->GetHeight()));
    }
    TControl* target = TargetAt(pos);
    if (Dock) Dock->SetFloating(!target);
    if (target != Object->dragTarget_) {
      if (Object->dragTarget_) SendDrag(Object->dragTarget_, dmDragLeave, pos);
      if (Finishing) return;
      Object->dragTarget_ = target;
      Object->dragPos_ = pos;
      Accepted = target && SendDrag(target, dmDragEnter, pos);
    } else {
      Object->dragPos_ = pos;
      Accepted = target && SendDrag(target, dmDragMove, pos);
    }
    if (Finishing) return;
    if (Dock && !target) Accepted = true;
    MoveImage(pos, target);
    TCursor cursor = Object->GetDragCursor(Accepted, pos.X, pos.Y);
    if (Screen) ::SetCursor(Screen->GetCursors(cursor));
  }

  // Ends the drag: drops on an accepting target when Drop, tells the source, frees everything.
  void Finish(bool Drop) {
    if (Finishing) return;
    Finishing = true;
    Current() = nullptr;
    TControl* target = Object->dragTarget_;
    TPoint pos = Object->dragPos_;
    if (Images) Images->EndDrag();
    // The drop's handlers may free the target or the source (a dropped item that closes the panel
    // it came from): the end of the drag is told only to what is still there.
    TComponentLife sourceLife(Source);
    std::optional<TComponentLife> targetLife;
    if (target) targetLife.emplace(target);
    bool dropped = Drop && Started && (target || Dock) && Accepted;
    Object->dropped_ = dropped;
    Object->cancelling_ = !Drop;
    if (target && !dropped && Started) SendDrag(target, dmDragLeave, pos);
    HWND h = Object->dragHandle_;
    Object->dragHandle_ = nullptr;
    if (GetCapture() == h) ReleaseCapture();
    DeallocateHWnd(h);
    auto cleanup = Finally([this] {
      if (Moving == 0) Release();
    });
    if (dropped && Dock && !DropDock(static_cast<TWinControl*>(target))) {
      dropped = Object->dropped_ = false;
      if (target) SendDrag(target, dmDragLeave, pos);
    } else if (dropped && !Dock) {
      SendDrag(target, dmDragDrop, pos);
    }
    if (!dropped || (targetLife && !targetLife->IsAlive())) target = nullptr;
    if (!sourceLife.IsAlive()) return;
    TPoint local = target ? target->ScreenToClient(pos) : TPoint{0, 0};
    Object->Finished(target, local.X, local.Y, dropped);
    if (!dropped && Started) Source->DragCanceled();
    if (Dock)
      Source->DoEndDock(target, local.X, local.Y);
    else
      Source->DoEndDrag(target, local.X, local.Y);
  }

  void Release() {
    if (OwnsObject) delete Object;
    delete this;
  }

  // Docks into the site, or floats without one; false when the old site keeps the control.
  bool DropDock(TWinControl* site) {
    if (!site) return Source->ManualFloat(Dock->GetDockRect());
    TWinControl* host = Source->GetHostDockSite();
    if (host && host != site && !host->DoUnDock(site, Source)) return false;
    SendDrag(site, dmDragDrop, Object->dragPos_);
    return true;
  }

  void WndProc(TMessage& m) {
    if (Finishing) {
      m.Result = DefWindowProc(Window, m.Msg, m.WParam, m.LParam);
      return;
    }
    switch (m.Msg) {
      case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        ::ClientToScreen(Object->dragHandle_, &p);
        MoveTo(p);
        return;
      }
      case WM_LBUTTONUP: Finish(true); return;
      case WM_RBUTTONDOWN: Finish(false); return;
      case WM_CAPTURECHANGED:  // another window took the mouse
        if (reinterpret_cast<HWND>(m.LParam) != Window) Finish(false);
        return;
      case CN_KEYDOWN:  // keys reach the capture window this way (TApplication::IsKeyMsg)
        if (m.WParam == VK_ESCAPE) Finish(false);
        m.Result = 1;
        return;
      default: m.Result = DefWindowProc(Window, m.Msg, m.WParam, m.LParam);
    }
  }
};

TDragObject* DragObject() {
  TDragOperation* op = TDragOperation::Current();
  return op ? op->Object : nullptr;
}

void CancelDrag() {
  if (TDragOperation* op = TDragOperation::Current()) op->Finish(false);
}

bool TControl::Dragging() const {
  TDragOperation* op = TDragOperation::Current();
  return op && op->Source == this;
}

void TControl::BeginDrag(bool Immediate, Integer Threshold) {
  if (TDragOperation::Current()) return;
  auto* op = new TDragOperation;
  op->Source = this;
  op->Threshold = Threshold < 0 ? Mouse->GetDragThreshold() : Threshold;
  TDragObject* obj = nullptr;
  {
    auto freeOp = OnFailure([&] { delete op; });
    if (dragKind_ == dkDock)
      DoStartDock(obj);
    else
      DoStartDrag(obj);
  }
  if (!obj) {
    if (dragKind_ == dkDock)
      obj = new TDragDockObject(this);
    else
      obj = new TDragControlObject(this);
    op->OwnsObject = true;
  }
  op->Object = obj;
  op->Dock = dynamic_cast<TDragDockObject*>(obj);
  // Where the message being handled (the press) was read, not where the cursor has moved since:
  // input queued behind the press must still count as moving away from it.
  DWORD at = GetMessagePos();
  op->StartPos = TPoint{GET_X_LPARAM(LPARAM(at)), GET_Y_LPARAM(LPARAM(at))};
  obj->dragPos_ = op->StartPos;
  TPoint origin = ClientToScreen({0, 0});
  op->GrabOffset = TPoint{op->StartPos.X - origin.X, op->StartPos.Y - origin.Y};
  TDragOperation::Current() = op;
  SetCaptureControl(nullptr);
  // The drag's window runs the targets' handlers (drag over, drop) and the source's end of drag:
  // an error of one is reported like any handler's, on behalf of the control dragged (the
  // operation itself may be gone by then), rather than leaving the message loop.
  obj->dragHandle_ = op->Window =
      AllocateHWnd([op](TMessage& m) { HandleExceptionsOf(op->Source, [&] { op->WndProc(m); }); });
  SetCapture(obj->dragHandle_);
  if (Immediate || op->Threshold == 0) {
    op->Start(op->StartPos);
    op->MoveTo(op->StartPos);
  }
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) TDragOperation::Current()->Finish(Drop);
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  TWinControl* win = FindVCLWindow(Pos);
  if (!win) return nullptr;
  TControl* inner = win->ControlAtPos(win->ScreenToClient(Pos), AllowDisabled);
  return inner ? inner : win;
}

// ==== Mouse ==========================================================================================

TPoint TMouse::GetCursorPos() const {
  POINT p{};
  ::GetCursorPos(&p);
  return p;
}

void TMouse::SetCursorPos(const TPoint& Value) { ::SetCursorPos(Value.X, Value.Y); }

void TMouse::SetCapture(HWND Value) {
  if (Value)
    ::SetCapture(Value);
  else
    ReleaseCapture();
}

// ==== Canvases ========================================================================================

namespace {
std::vector<TControlCanvas*>& CanvasesWithDC() {
  static std::vector<TControlCanvas*> list;
  return list;
}
}  // namespace

void FreeDeviceContexts() {
  auto& list = CanvasesWithDC();
  while (!list.empty()) list.back()->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
  if (control_ == Value) return;
  FreeHandle();
  control_ = Value;
}

void TControlCanvas::CreateHandle() {
  if (!control_) return;
  HWND wnd = control_->GetDeviceWindow();
  if (!wnd) return;
  HDC dc = GetDC(wnd);
  if (!dc) return;
  if (!dynamic_cast<TWinControl*>(control_)) {
    SetViewportOrgEx(dc, control_->GetLeft(), control_->GetTop(), nullptr);
    IntersectClipRect(dc, 0, 0, control_->GetWidth(), control_->GetHeight());
  }
  deviceContext_ = dc;
  window_ = wnd;
  CanvasesWithDC().push_back(this);
  SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
  if (!deviceContext_) return;
  SetHandle(nullptr);
  ReleaseDC(window_, deviceContext_);
  deviceContext_ = nullptr;
  window_ = nullptr;
  std::erase(CanvasesWithDC(), this);
}

void TControlCanvas::UpdateTextFlags() {
  if (!control_) return;
  SetTextFlags(control_->UseRightToLeftReading() ? ETO_RTLREADING : 0);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::DescribeMessages(TMessageMapBuilder<TGraphicControl>& M) {
  M.On<&TGraphicControl::WMPaint>(WM_PAINT);
}

// The parent's PaintControls sends WM_PAINT with its DC already moved to this control's origin.
void TGraphicControl::WMPaint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) return;
  canvas_->Lock();
  auto unlock = Finally([c = canvas_.get()] {
    c->SetHandle(nullptr);
    c->Unlock();
  });
  canvas_->SetHandle(dc);
  canvas_->GetFont()->Assign(GetFont());
  Paint();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() { canvas_->FreeHandle(); }

void TCustomControl::PaintWindow(HDC DC) {
  canvas_->PaintOn(DC, [this] { Paint(); });
}
