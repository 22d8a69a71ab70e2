// Saving and closing open databases: the save question, the backup made
// before a save, a read-only database that is never written, and closing all.

#include <gtest/gtest.h>

#include "app/front_end/message_box.h"
#include "app/session/close.h"
#include "app/session/open.h"
#include "app/session/save.h"
#include "engine/fields.h"
#include "engine/password.h"
#include "platform/error.h"
#include "platform/file.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;

// Session tests for closing and saving, with helpers that open and change a database and read back
// what its file holds.
class CloseDatabaseTest : public TSessionTest {
 protected:
  // Opens the database and renames it, which marks it modified. A read-only
  // one refuses changes, so it is only marked (as when it became read only
  // after a change).
  void OpenAndChange(TPwdBase& base, const std::string& newName = "Changed") {
    frontEnd.passwords.push_back("pw");
    ASSERT_TRUE(OpenDatabase(base));
    if (base.ReadOnly)
      base.SetModified(true);
    else
      base.SetName(newName);
    // A fatal assertion inside this helper returns only from the helper, so the calling test
    // continues even if opening failed.
    ASSERT_TRUE(base.Modified);
  }
  // The name stored in the file now.
  static std::string NameInFile(const TPwdBase& base) {
    // A separate TPwdBase opens the file itself, so the result shows what was written rather than
    // the session's copy in memory.
    TPwdBase reader;
    reader.FileName = base.FileName;
    reader.Open("pw");
    return reader.Name;
  }
};

TEST_F(CloseDatabaseTest, CancelInTheSaveQuestionKeepsTheDatabaseOpen) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  OpenAndChange(base);
  // Hooks from the open are cleared so that only the close's calls are compared.
  frontEnd.hooks.clear();
  // Cancel is the answer given to the three-button save question.
  frontEnd.messageAnswers = {kIdCancel};
  EXPECT_FALSE(CloseDatabase(base));
  EXPECT_TRUE(IsDatabaseOpen(base));
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(base.Name, "Changed");
  EXPECT_EQ(frontEnd.hooks, (std::vector<std::string>{"StoreListSelection", "BringToFront"}))
      << "the tree is not redrawn";
  const TMessageRequest& question = frontEnd.messages.at(0);
  EXPECT_EQ(question.text, "The database 'Changed' was modified.\n\nDo you wish to save changes ?");
  EXPECT_EQ(question.icon, TMsgIcon::Question);
  EXPECT_EQ(question.buttons.size(), 3u);
  // Cancel writes nothing: the file still holds the name given by AddDatabase.
  EXPECT_EQ(NameInFile(base), "Home");
}

TEST_F(CloseDatabaseTest, YesSavesWithABackupAndNoDropsTheChanges) {
  TPwdBase& saved = AddDatabase("CVBase1.dat", "Home");
  OpenAndChange(saved, "Saved");
  frontEnd.messageAnswers = {kIdYes};
  EXPECT_TRUE(CloseDatabase(saved));
  EXPECT_FALSE(IsDatabaseOpen(saved));
  EXPECT_FALSE(saved.FileStream.IsOpen());
  EXPECT_EQ(NameInFile(saved), "Saved");
  // Yes saves with one backup. The second database, answered No, closes without writing, so the
  // backup count stays at 1.
  EXPECT_EQ(BackupFiles().size(), 1u);

  TPwdBase& dropped = AddDatabase("CVBase2.dat", "Work");
  OpenAndChange(dropped, "Dropped");
  frontEnd.messageAnswers = {kIdNo};
  EXPECT_TRUE(CloseDatabase(dropped));
  EXPECT_EQ(NameInFile(dropped), "Work");
  EXPECT_EQ(BackupFiles().size(), 1u);
}

TEST_F(CloseDatabaseTest, ReadOnlyDatabaseIsNeverWrittenOverAnotherWriter) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  // Holding the file open for writing makes the session open it read only, which the assert below
  // checks.
  TFile otherWriter = TFile::Open(base.FileName, TFile::TMode::kWrite);
  OpenAndChange(base);
  ASSERT_TRUE(base.ReadOnly);
  try {
    // The save throws before any backup is made and leaves no modal phase open.
    SaveDatabase(base, /*makeBackup=*/true);
    FAIL() << "a read-only database was saved";
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "The database 'Home' is opened in read only mode and cannot be saved.");
  }
  // The other writer is closed so that NameInFile can open the file.
  otherWriter.Close();
  EXPECT_EQ(NameInFile(base), "Home");
  EXPECT_TRUE(BackupFiles().empty());
  EXPECT_EQ(ModalCount(), 0);
}

TEST_F(CloseDatabaseTest, ASharedDatabaseSavedOnCloseKeepsWhatAnotherWriterSaved) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.passwords.push_back("pw");
  ASSERT_TRUE(OpenDatabase(base));
  // ConcurrentWrite is set and saved first. The close then keeps both this session's new name and
  // the record that another writer saved in between, and it leaves no lock file.
  base.ConcurrentWrite = 1;
  base.Save();
  base.SetName("Changed");
  {
    TPwdBase other;
    other.FileName = base.FileName;
    other.Open("pw");
    auto* record = static_cast<TPwdPassword*>(other.Items->AddItem(kItemTypeRecord, false));
    record->Bind()->FieldByNumber(0)->SetAsString("Other");
    record->Post();
    other.Save();
  }
  frontEnd.messageAnswers = {kIdYes};

  EXPECT_TRUE(CloseDatabase(base));

  TPwdBase reader;
  reader.FileName = base.FileName;
  reader.Open("pw");
  EXPECT_EQ(reader.Name, "Changed");
  EXPECT_EQ(reader.Items->Items().size(), 1u) << "the other writer's record";
  EXPECT_FALSE(FileExists(LockFileName(base.FileName)));
}

TEST_F(CloseDatabaseTest, SaveDoesNotCountAsAChangeOfTheWatchedFolder) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  OpenAndChange(base);
  FolderChanges().Watch({folder});
  // Without a backup, the save leaves the database unmodified, and the watched folder shows no
  // pending change afterwards.
  SaveDatabase(base, /*makeBackup=*/false);
  EXPECT_FALSE(base.Modified);
  EXPECT_FALSE(FolderChanges().PendingChange().has_value());
  EXPECT_TRUE(BackupFiles().empty());
  EXPECT_EQ(frontEnd.hooks.back(), "StoreListSelection");
}

TEST_F(CloseDatabaseTest, CloseAllSavesModifiedOnesAndGoesOnAfterAFailure) {
  TPwdBase& busy = AddDatabase("CVBase1.dat", "Busy");
  TPwdBase& changed = AddDatabase("CVBase2.dat", "Work");
  TPwdBase& untouched = AddDatabase("CVBase3.dat", "Home");
  // Busy is held by another writer, so it opens read only and cannot be saved.
  TFile otherWriter = TFile::Open(busy.FileName, TFile::TMode::kWrite);
  OpenAndChange(busy, "Busy changed");
  OpenAndChange(changed, "Work changed");
  frontEnd.passwords.push_back("pw");
  ASSERT_TRUE(OpenDatabase(untouched));
  // Clearing the messages keeps only what CloseAllDatabases shows.
  frontEnd.messages.clear();

  CloseAllDatabases();
  // The failed save of Busy gives one error message and leaves it open. The loop still saves Work
  // and closes Home, with no save question for either.
  EXPECT_TRUE(IsDatabaseOpen(busy)) << "could not be saved: stays open";
  EXPECT_FALSE(IsDatabaseOpen(changed));
  EXPECT_FALSE(IsDatabaseOpen(untouched));
  EXPECT_EQ(NameInFile(changed), "Work changed");
  ASSERT_EQ(frontEnd.messages.size(), 1u) << "no save question, one error";
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Error);
}

}  // namespace
}  // namespace corvane
