// Waiting for another connection's lock through the program's observer: every pause goes through
// it, it hears of a wait once the wait has lasted LockWaitNoticeMs and of its end however the
// wait ends (the lock given up by the other connection, the timeout passed), and a short wait
// goes unnoticed. The observer counts the time paused instead of sleeping, so the waits take no
// time of the test's.
#include <functional>
#include <vector>

#include "platform/data/LockWait.h"
#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

namespace {

// Records what it hears; once ReleaseAfterMs have been paused it runs Release (the other
// connection giving up its lock).
class TRecordingObserver : public TLockWaitObserver {
public:
  void Pause(int Ms) override {
    events.push_back("pause");
    pausedMs += Ms;
    if (Release && pausedMs >= ReleaseAfterMs) std::exchange(Release, nullptr)();
  }
  void WaitNoticed() override { noticedAtMs.push_back(pausedMs); }
  void WaitEnded() noexcept override { endedAtMs.push_back(pausedMs); }

  int ReleaseAfterMs = 0;
  std::function<void()> Release;
  int pausedMs = 0;
  std::vector<String> events;
  std::vector<int> noticedAtMs, endedAtMs;
};

class LockWaitTest : public DataFixture {
protected:
  void SetUp() override {
    AddLines(2);
    previous_ = SetLockWaitObserver(&Observer);
  }
  void TearDown() override { SetLockWaitObserver(previous_); }

  // Another connection to the file (another workstation).
  TADOConnection* Other() {
    auto* other = Own(new TADOConnection(nullptr));
    other->SetConnectionString(ConnectionString());
    other->Open();
    return other;
  }
  // Another connection holding the file locked for writing, with a change of its own.
  TADOConnection* HoldWriteLock() {
    TADOConnection* other = Other();
    other->BeginTrans();
    other->Execute("UPDATE lines SET qty = 1 WHERE code = 'C1'");
    return other;
  }

  TRecordingObserver Observer;

private:
  TLockWaitObserver* previous_ = nullptr;
};

TEST_F(LockWaitTest, TheObserverPausesTheWaitHearsItOnceItLastsAndHearsItEnd) {
  struct Case {
    const char* name;
    int releaseAfterMs;  // 0: never (the wait gives up)
    bool noticed;
  };
  const Case cases[] = {
      {"a moment's wait goes unnoticed", LockWaitNoticeMs / 2, false},
      {"a long wait that gets the lock", 3 * LockWaitNoticeMs, true},
      {"a wait that gives up", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Observer = {};
    TADOConnection* other = HoldWriteLock();
    Observer.ReleaseAfterMs = c.releaseAfterMs;
    if (c.releaseAfterMs) Observer.Release = [other] { other->RollbackTrans(); };
    const auto write = [&] { conn->Execute("UPDATE lines SET qty = 7 WHERE code = 'C2'"); };
    if (c.releaseAfterMs) {
      write();
      EXPECT_EQ(Db.Stored("select qty from lines where code = 'C2'"), "7");
      EXPECT_GE(Observer.pausedMs, c.releaseAfterMs);
      EXPECT_LT(Observer.pausedMs, c.releaseAfterMs + 200);
    } else {
      EXPECT_RAISES_CONTAINING(write(), EDatabaseLocked, "is locked by another connection");
      EXPECT_EQ(Observer.pausedMs, conn->GetCommandTimeout() * 1000);  // bounded as the timeout says
      other->RollbackTrans();
    }
    EXPECT_GT(Observer.events.size(), 1u);
    if (c.noticed) {
      ASSERT_EQ(Observer.noticedAtMs.size(), 1u);
      EXPECT_GE(Observer.noticedAtMs[0], LockWaitNoticeMs);
      EXPECT_LT(Observer.noticedAtMs[0], LockWaitNoticeMs + 200);
      EXPECT_EQ(Observer.endedAtMs, std::vector<int>{Observer.pausedMs});  // at the end, not before
    } else {
      EXPECT_TRUE(Observer.noticedAtMs.empty());
      EXPECT_TRUE(Observer.endedAtMs.empty());
    }
  }
}

// A copy of the database waits for a writer in the middle of its commit as statements do, through
// the same observer.
TEST_F(LockWaitTest, ABackupWaitsThroughTheObserverToo) {
  TADOConnection* other = Other();
  other->Execute("PRAGMA locking_mode = EXCLUSIVE");
  other->Execute("UPDATE lines SET qty = 3 WHERE code = 'C1'");
  Observer.ReleaseAfterMs = 2 * LockWaitNoticeMs;
  Observer.Release = [other] { other->Close(); };
  conn->BackupTo(Db.GetFolder().Path("copy.bak"));
  EXPECT_EQ(Observer.noticedAtMs.size(), 1u);
  EXPECT_EQ(Observer.endedAtMs.size(), 1u);
  EXPECT_GE(Observer.pausedMs, 2 * LockWaitNoticeMs);
}

}  // namespace
