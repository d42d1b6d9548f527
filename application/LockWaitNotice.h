#pragma once
// While the program waits past a second for another workstation that holds the database file
// (saving), the clerk sees that it waits: the wait cursor, and the main window's status bar saying
// so in place of its panels. The windows keep being painted meanwhile, and nothing the clerk types
// or clicks is taken until the wait ends, with the lock, or with the message that the other
// workstation is still saving once the connection's timeout has passed. Then the cursor and the
// status bar are as they were.

#include "platform/data/LockWait.h"
#include "platform/vcl/ComCtrls.h"

inline constexpr const char* LockWaitStatusText = "正在等待其他工作站保存数据，请稍候……";

// The notice, installed as the data layer's observer of waits while it lives.
class TLockWaitNotice : public TLockWaitObserver {
public:
  // Bar: the status bar that says so (nullptr: the cursor alone); it must outlive the notice.
  explicit TLockWaitNotice(TStatusBar* Bar);
  ~TLockWaitNotice() override;
  TLockWaitNotice(const TLockWaitNotice&) = delete;
  TLockWaitNotice& operator=(const TLockWaitNotice&) = delete;

  // Waits Ms on the desktop's clock, painting what needs it and leaving all input queued.
  void Pause(int Ms) override;
  void WaitNoticed() override;
  void WaitEnded() noexcept override;

private:
  TStatusBar* bar_;
  TLockWaitObserver* previous_;
  // What the wait replaced.
  TCursor cursor_ = crDefault;
  bool simplePanel_ = false;
  String simpleText_;
};
