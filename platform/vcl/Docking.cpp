// Docking: dock sites, the controls docked in them, and floating forms. The docking drag itself
// runs in the drag operation (Controls.cpp), which asks the sites under the mouse through CM_DRAG.

#include "platform/vcl/Docking.h"

#include <memory>

#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TDragDockObject)
VCL_IMPLEMENT_CLASS(TCustomDockForm)

TCursor TDragDockObject::GetDragCursor(bool Accepted, Integer X, Integer Y) { return crDefault; }

// ---- the docked control ----

void TControl::Dock(TWinControl* NewDockSite, const TRect& ARect) {
  TWinControl* old = hostDockSite_;
  if (old && old != NewDockSite) old->Perform(CM_UNDOCKCLIENT, WPARAM(NewDockSite), LPARAM(this));
  if (NewDockSite) {
    if (old != NewDockSite) NewDockSite->dockClients_.push_back(this);
    hostDockSite_ = NewDockSite;
    auto undock = OnFailure([&] {
      std::erase(NewDockSite->dockClients_, this);
      hostDockSite_ = old;
    });
    NewDockSite->DoAddDockClient(this, ARect);
  } else {
    hostDockSite_ = nullptr;
    SetParent(nullptr);
    SetBoundsRect(ARect);
  }
  if (old && old != NewDockSite) {
    std::erase(old->dockClients_, this);
    old->DoRemoveDockClient(this);
  }
}

bool TControl::ManualDock(TWinControl* NewDockSite) {
  if (!NewDockSite) return false;
  TDragDockObject source(this);
  TPoint center{NewDockSite->GetClientWidth() / 2, NewDockSite->GetClientHeight() / 2};
  bool accept = true;
  NewDockSite->DockOver(&source, center.X, center.Y, dsDragMove, accept);
  if (!accept) return false;
  if (hostDockSite_ && hostDockSite_ != NewDockSite && !hostDockSite_->DoUnDock(NewDockSite, this)) return false;
  NewDockSite->DockDrop(&source, center.X, center.Y);
  return true;
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
  if (hostDockSite_ && !hostDockSite_->DoUnDock(nullptr, this)) return false;
  TClass cls = floatingDockSiteClass_ ? floatingDockSiteClass_ : TCustomDockForm::StaticClass();
  std::unique_ptr<TObject> made(cls->Create(Application));
  auto* host = As<TWinControl>(made.get());
  host->SetBoundsRect(ScreenPos);
  TRect client = host->GetClientRect();
  TPoint origin = host->ClientToScreen({0, 0});
  Dock(host, Bounds(origin.X, origin.Y, client.GetWidth(), client.GetHeight()));
  made.release();  // the form now holds the control; it goes when the control leaves it
  host->Show();
  return true;
}

void TControl::DoStartDock(TDragObject*& DragObject) {
  if (!onStartDock_) return;
  TDragDockObject* dock = nullptr;
  onStartDock_(this, dock);
  DragObject = dock;
}

void TControl::DoEndDock(TObject* Target, Integer X, Integer Y) {
  if (onEndDock_) onEndDock_(this, Target, X, Y);
}

void TControl::SendDockNotification(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!hostDockSite_) return;
  TDockNotifyRec rec{Msg, WParam, LParam, 0};
  hostDockSite_->Perform(CM_DOCKNOTIFICATION, WPARAM(this), LPARAM(&rec));
}

// ---- the dock site ----

TControl* TWinControl::GetDockClients(Integer Index) const {
  if (Index < 0 || Index >= GetDockClientCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return dockClients_[size_t(Index)];
}

void TWinControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  TRect client = GetClientRect();
  TPoint origin = ClientToScreen({0, 0});
  Source->SetDockRect(Bounds(origin.X, origin.Y, client.GetWidth(), client.GetHeight()));
  Accept = true;
  if (onDockOver_) onDockOver_(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, Integer X, Integer Y) {
  Perform(CM_DOCKCLIENT, WPARAM(Source));
  if (onDockDrop_) onDockDrop_(this, Source, X, Y);
}

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock) {
  RECT r{};
  GetWindowRect(GetHandle(), &r);
  InfluenceRect = r;
  if (onGetSiteInfo_) onGetSiteInfo_(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
  Client->SetParent(this);
  TPoint topLeft = ScreenToClient(ARect.GetTopLeft());
  Client->SetBounds(topLeft.X, topLeft.Y, ARect.GetWidth(), ARect.GetHeight());
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
  bool allow = true;
  if (onUnDock_) onUnDock_(this, Client, NewTarget, allow);
  return allow;
}

void TWinControl::CMDockClient(TMessage& Message) {
  auto* source = reinterpret_cast<TDragDockObject*>(Message.WParam);
  source->GetControl()->Dock(this, source->GetDockRect());
  Message.Result = 1;
}

// Docking drags ask the site; other drags go to the control's drag and drop.
void TWinControl::CMDrag(TMessage& Message) {
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  if (!rec->Docking) {
    InheritedMessage<TWinControl>(Message);
    return;
  }
  auto* source = static_cast<TDragDockObject*>(rec->Source);
  TPoint p = ScreenToClient(rec->Pos);
  switch (TDragMessage(Message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      bool accept = true;
      DockOver(source, p.X, p.Y, TDragState(Message.WParam), accept);
      Message.Result = accept ? 1 : 0;
      break;
    }
    case dmDragDrop: DockDrop(source, p.X, p.Y); break;
    default: InheritedMessage<TWinControl>(Message);
  }
}

// ---- floating forms ----

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner, CreateNewTag{}) {
  SetBorderStyle(bsSizeToolWin);
  SetDockSite(true);
}

void TCustomDockForm::DoAddDockClient(TControl* Client, const TRect& ARect) {
  TCustomForm::DoAddDockClient(Client, ARect);
  Client->SetAlign(alClient);
  SetCaption(Client->GetCaption());
}

void TCustomDockForm::DoRemoveDockClient(TControl* Client) {
  TCustomForm::DoRemoveDockClient(Client);
  if (GetDockClientCount() == 0) Release();
}
