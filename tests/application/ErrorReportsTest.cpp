// What the operator is told of failures: a locked, write-protected, full, failing or damaged
// database in the operator's words with the technical text in the log, other errors as they are,
// and a failed start shown in a message box on the desktop.
#include "application/Database.h"
#include "application/ErrorReports.h"
#include "tests/application/ScreenFixture.h"

namespace {

using ErrorReportsTest = ScreenTest;

TEST_F(ErrorReportsTest, TheOperatorReadsWhatHappenedAndTheLogKeepsTheTechnicalText) {
  struct Case {
    std::function<void()> raise;
    const char* shown;  // nullptr: the error's own message
  };
  const Case cases[] = {
      {[] { throw EDatabaseLocked("The database file 'x' is locked by another connection (database is locked)"); },
       DatabaseLockedText},
      {[] { throw EDatabaseReadOnly("SQL error: attempt to write a readonly database"); }, DatabaseReadOnlyText},
      {[] { throw EDatabaseFull("SQL error in \"COMMIT\": database or disk is full"); }, DiskFullText},
      {[] { throw EDatabaseIOError("SQL error in \"COMMIT\": disk I/O error"); }, DiskErrorText},
      {[] { throw EDatabaseDamaged("SQL error: database disk image is malformed"); }, DatabaseDamagedText},
      {[] { throw EDatabaseError("Field 'x' not found"); }, nullptr},
  };
  Application->SetOnException(TExceptionEvent::FromFunction(ShowOperatorError));
  for (const Case& k : cases) {
    Script->ClickMessageBox(IDOK);
    ::testing::internal::CaptureStderr();
    String technical;
    try {
      k.raise();
    } catch (const Exception& e) {
      technical = e.GetMessage();
      Application->HandleException(nullptr);
    }
    const String log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Velmora: " + technical + "\n");
    ASSERT_FALSE(Script->GetBoxes().empty());
    const TMessageBoxContent box = Script->GetBoxes().back();
    EXPECT_EQ(box.Text, k.shown ? String(k.shown) : technical + ".");
    EXPECT_EQ(box.Flags & MB_ICONMASK, UINT(MB_ICONSTOP));
  }
}

// The operator reads what happened and what to do; the log has that and the technical text.
TEST_F(ErrorReportsTest, AFailedStartIsShownOnTheDesktopAndWrittenToTheLog) {
  const String said = "数据库文件“/srv/quenby_db.mdb”已经损坏，程序没有改动它。请用备份恢复数据库后再启动。";
  const String technical = "Cannot open database file '/srv/quenby_db.mdb': database disk image is malformed";
  Script->ClickMessageBox(IDOK);
  ::testing::internal::CaptureStderr();
  ReportStartFailure(EAppDatabaseError(said, technical));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Velmora: " + said + "\nVelmora: " + technical + "\n");
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, said);
  EXPECT_EQ(Script->GetBoxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONSTOP));
}

}  // namespace
