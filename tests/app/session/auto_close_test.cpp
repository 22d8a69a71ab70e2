// The auto-close step of the main window's timer: timeouts of the program and
// of a database, the mark and the close at the next free tick, the close-all
// request, the daily expired-records report and the stale clipboard value.

#include <gtest/gtest.h>

#include <cmath>

#include "app/front_end/message_box.h"
#include "app/settings/runtime_settings.h"
#include "app/session/auto_close.h"
#include "app/session/expired.h"
#include "app/session/modal.h"
#include "app/session/open.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "tests/app/session_test_support.h"
#include "tests/engine/dbfile_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;

// Window state that AutoCloseTick reads and changes: the tests set the public fields directly and
// check the counters that the tick's callbacks raise.
class TWindow : public TAutoCloseWindow {
 public:
  bool CloseAllRequested() override { return closeAll; }
  // Clearing the flag here stops a second tick from closing again; the close-all test expects the
  // count to stay at 1.
  void AcknowledgeCloseAll() override {
    closeAll = false;
    ++acknowledged;
  }
  TPwdBase* SelectedDatabase() override { return selected; }
  std::optional<std::uint32_t> ClipboardValueTick() override { return clipboardTick; }
  // Resetting the optional lets the clipboard test tell a dropped value by has_value.
  void DropClipboardValue() override { clipboardTick.reset(); }
  void RefreshRecordList() override { ++listRefreshes; }

  bool closeAll = false;
  int acknowledged = 0;
  TPwdBase* selected = nullptr;
  std::optional<std::uint32_t> clipboardTick;
  int listRefreshes = 0;
};

class AutoCloseTest : public TSessionTest {
 protected:
  AutoCloseTest() {
    SetAutoCloseSeconds(3);
    // Running the report here records today as the last check, so the daily report test sees no
    // message until a full day has passed.
    CheckExpiredRecords();  // the start-up report: nothing expired yet
  }
  // Both settings are written under a writable settings access that is closed before
  // ApplySettings, so the runtime reads the new values; 3 seconds yields the 3000 ms program
  // timeout.
  static void SetAutoCloseSeconds(int seconds) {
    TSettingsAccess access(true);
    WriteSetting(setting::AutoClose, true);
    WriteSetting(setting::AutoCloseTimeSec, seconds);
    access.Close();
    ApplySettings();
  }
  // The setup lambda stores the database's own option flags and seconds, and the scripted password
  // answers the prompt that OpenDatabase shows.
  TPwdBase& OpenNew(const std::string& fileName, std::uint32_t optionFlags = 0, int seconds = 0) {
    TPwdBase& base = AddDatabase(fileName, fileName, {}, [=](TPwdBase& b) {
      b.OptionFlags = optionFlags;
      b.AutoCloseSeconds = seconds;
    });
    frontEnd.passwords.push_back("pw");
    EXPECT_TRUE(OpenDatabase(base));
    return base;
  }

  TWindow window;
};

TEST_F(AutoCloseTest, TimeoutsOfTheProgramAndOfTheDatabase) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  struct TCase {
    std::uint32_t flags;
    int seconds;
    std::uint32_t timeout;
  };
  // Without the override, the program's 3000 ms applies. With override and close-when-inactive,
  // the database's seconds apply: 10 gives 10000, while 1 and -5 fall back to 3000. Override
  // without close-when-inactive gives 0, and close-when-inactive alone is ignored.
  for (const TCase& c : {TCase{0, 0, 3000}, TCase{kOverrideAutoClose | kCloseWhenInactive, 10, 10000},
                         TCase{kOverrideAutoClose | kCloseWhenInactive, 1, 3000},
                         TCase{kOverrideAutoClose | kCloseWhenInactive, -5, 3000},
                         TCase{kOverrideAutoClose, 10, 0}, TCase{kCloseWhenInactive, 10, 3000}}) {
    base.OptionFlags = c.flags;
    base.AutoCloseSeconds = c.seconds;
    EXPECT_EQ(AutoCloseTimeoutMs(base), c.timeout) << c.flags << " " << c.seconds;
  }
}

TEST_F(AutoCloseTest, ModifiedDatabaseIsSavedWithBackupAndClosedAtTheTickAfterItsTime) {
  TPwdBase& base = OpenNew("CVBase1.dat");
  base.SetName("Changed");
  window.selected = &base;
  // At 2999 ms the 3000 ms timeout is not yet reached. One more ms reaches it, and the tick only
  // marks the database pending, closing its modal dialogs first.
  clock.Advance(2999);
  AutoCloseTick(window);
  EXPECT_FALSE(AutoClosePending(base));
  clock.Advance(1);
  AutoCloseTick(window);
  EXPECT_TRUE(AutoClosePending(base));
  EXPECT_TRUE(IsDatabaseOpen(base));
  EXPECT_EQ(frontEnd.hooks.back(), "CloseModalDialogs") << "the selected database's dialogs go first";

  // The next tick does the close: the modified database is saved with one backup and no save
  // question.
  clock.Advance(500);
  AutoCloseTick(window);
  EXPECT_FALSE(IsDatabaseOpen(base));
  EXPECT_EQ(BackupFiles().size(), 1u);
  TPwdBase reader;
  reader.FileName = base.FileName;
  reader.Open("pw");
  EXPECT_EQ(reader.Name, "Changed");
  EXPECT_TRUE(frontEnd.messages.empty()) << "no save question";
}

TEST_F(AutoCloseTest, NothingClosesWhileAModalPhaseRuns) {
  TPwdBase& base = OpenNew("CVBase1.dat");
  clock.Advance(3000);
  AutoCloseTick(window);
  // A tick during the modal phase leaves the mark in place; the first tick after EndModal closes
  // without any further time passing.
  BeginModal();
  clock.Advance(500);
  AutoCloseTick(window);
  EXPECT_TRUE(IsDatabaseOpen(base));
  EndModal();
  AutoCloseTick(window);
  EXPECT_FALSE(IsDatabaseOpen(base));
}

TEST_F(AutoCloseTest, ActivityRestartsTheTime) {
  TPwdBase& base = OpenNew("CVBase1.dat");
  for (int i = 0; i < 10; ++i) {
    // 2500 ms between activity notes stays under the 3000 ms timeout, so 25 seconds pass with the
    // database still open.
    clock.Advance(2500);
    NoteUserActivity();
    AutoCloseTick(window);
  }
  EXPECT_TRUE(IsDatabaseOpen(base));
}

TEST_F(AutoCloseTest, DatabaseWithCloseWhenInactiveOffNeverCloses) {
  TPwdBase& kept = OpenNew("CVBase1.dat", kOverrideAutoClose, 3);
  TPwdBase& closed = OpenNew("CVBase2.dat", kOverrideAutoClose | kCloseWhenInactive, 5);
  // Twenty ticks of 500 ms pass 10 seconds, which is over the 5 second timeout of the second
  // database.
  for (int i = 0; i < 20; ++i) {
    clock.Advance(500);
    AutoCloseTick(window);
  }
  EXPECT_FALSE(IsDatabaseOpen(closed));
  // After a day, the first tick could mark and the second could close, so kept staying open shows
  // that a timeout of 0 never marks.
  clock.Advance(24 * 3600 * 1000u);
  AutoCloseTick(window);
  AutoCloseTick(window);
  EXPECT_TRUE(IsDatabaseOpen(kept));
}

TEST_F(AutoCloseTest, CloseAllRequestClosesEveryOpenDatabaseAndIsAcknowledged) {
  // With auto-close off, the close-all request still closes both databases, including the modified
  // one that has the override set.
  SetAutoCloseSeconds(0);  // auto-close off
  TPwdBase& first = OpenNew("CVBase1.dat");
  TPwdBase& second = OpenNew("CVBase2.dat", kOverrideAutoClose);
  second.SetName("Changed");
  window.closeAll = true;
  AutoCloseTick(window);
  EXPECT_FALSE(IsDatabaseOpen(first));
  EXPECT_FALSE(IsDatabaseOpen(second));
  EXPECT_EQ(window.acknowledged, 1);
  // The request was already acknowledged, so this tick finds the flag cleared and does not
  // acknowledge again.
  AutoCloseTick(window);
  EXPECT_EQ(window.acknowledged, 1);
}

TEST_F(AutoCloseTest, ClipboardValueIsDroppedAfterAMinute) {
  window.clipboardTick = clock.TickCount();
  // The value goes once 60000 ms have passed since its tick: 59999 keeps it, and one more ms drops
  // it.
  clock.Advance(59999);
  AutoCloseTick(window);
  EXPECT_TRUE(window.clipboardTick.has_value());
  clock.Advance(1);
  AutoCloseTick(window);
  EXPECT_FALSE(window.clipboardTick.has_value());
}

TEST_F(AutoCloseTest, ExpiryReportComesOnceADay) {
  AddDatabase("CVBase1.dat", "Home", {}, [](TPwdBase& b) {
    // The expiry date lies half a day into today, so the constructor's check does not count it.
    // After a day, the floor of the clock is the next day, so the date is earlier and counts.
    test::AddRecord(b, "Old", std::floor(Clock().Now()) + 0.5);  // expires later today
  });
  for (int i = 0; i < 3; ++i) AutoCloseTick(window);
  EXPECT_TRUE(frontEnd.messages.empty());
  EXPECT_EQ(window.listRefreshes, 0);

  clock.Advance(24 * 3600 * 1000u);
  // Three ticks after the day give one report and one list refresh, so the report is not repeated
  // within the day.
  for (int i = 0; i < 3; ++i) AutoCloseTick(window);
  EXPECT_EQ(frontEnd.MessageTexts(),
            std::vector<std::string>{"The following databases contain expired records:\n\nHome (expired records: 1)."});
  EXPECT_EQ(window.listRefreshes, 1);
}

TEST_F(AutoCloseTest, ReportCountsOpenAndClosedDatabasesWithDatesBeforeToday) {
  const double today = std::floor(Clock().Now());
  auto records = [today](TPwdBase& b) {
    // Yesterday and last year count. Today's date is not before today, and a zero date, named
    // Never, is not counted, so each database holding these records reports 2.
    test::AddRecord(b, "Yesterday", today - 1);
    test::AddRecord(b, "Last year", today - 365);
    test::AddRecord(b, "Today", today);
    test::AddRecord(b, "Never", 0);
  };
  TPwdBase& open = AddDatabase("CVBase1.dat", "Open", {}, records);
  AddDatabase("CVBase2.dat", "Clean");
  AddDatabase("CVBase3.dat", "Closed", {}, records);
  frontEnd.passwords.push_back("pw");
  ASSERT_TRUE(OpenDatabase(open));
  EXPECT_EQ(CountExpiredRecords(open, today), 2);
  CheckExpiredRecords();
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  // Closed databases are read too, and the entries are joined by a comma and a line break. Clean,
  // with no expired records, is left out, and the check stores today as its date.
  EXPECT_EQ(frontEnd.messages[0].text,
            "The following databases contain expired records:\n\n"
            "Open (expired records: 2),\nClosed (expired records: 2).");
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Warning);
  EXPECT_EQ(LastExpiryCheck(), today);
}

}  // namespace
}  // namespace corvane
