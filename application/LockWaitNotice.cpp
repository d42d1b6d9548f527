#include "application/LockWaitNotice.h"

#include "application/ErrorReports.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/WindowBackend.h"

namespace {

// Paints every window that waits for it; input and posted messages stay queued for later.
void PaintWindows() {
  MSG message;
  while (PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) DispatchMessage(&message);
}

}  // namespace

TLockWaitNotice::TLockWaitNotice(TStatusBar* Bar) : bar_(Bar), previous_(SetLockWaitObserver(this)) {}

TLockWaitNotice::~TLockWaitNotice() { SetLockWaitObserver(previous_); }

void TLockWaitNotice::Pause(int Ms) {
  TWindowBackend& desktop = WindowBackend();
  const DWORD end = desktop.GetTickCount() + DWORD(Ms);
  for (;;) {
    PaintWindows();
    const LONG left = LONG(end - desktop.GetTickCount());
    if (left <= 0) return;
    desktop.WaitForInput(DWORD(left));
  }
}

void TLockWaitNotice::WaitNoticed() {
  cursor_ = Screen->GetCursor();
  Screen->SetCursor(crHourGlass);
  if (bar_) {
    simplePanel_ = bar_->GetSimplePanel();
    simpleText_ = bar_->GetSimpleText();
    bar_->SetSimpleText(LockWaitStatusText);
    bar_->SetSimplePanel(true);
  }
  PaintWindows();
}

void TLockWaitNotice::WaitEnded() noexcept {
  try {
    Screen->SetCursor(cursor_);
    if (bar_) {
      bar_->SetSimplePanel(simplePanel_);
      bar_->SetSimpleText(simpleText_);
    }
  } catch (const Exception& e) {
    WriteToLog(e.GetMessage());
  }
}
