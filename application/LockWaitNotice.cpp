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

// The wait runs inside the engine's call: the desktop's requests (a close, an activation) and the
// clerk's input wait until it ends, only painting goes on.
void TLockWaitNotice::Pause(int Ms) {
  PaintWindows();
  WindowBackend().Pause(DWORD(Ms));
  PaintWindows();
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
