// Applying the values of the database-properties dialog: only what changed is
// set, the placeholder keeps the password, users are replaced, a change of
// logging is saved at once, a confirmed move moves the file.

#include <gtest/gtest.h>

#include "app/session/open.h"
#include "app/session/properties.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;
using test::TTestUser;

class PropertiesTest : public TSessionTest {
 protected:
  // Queues "pw" for the one password prompt of the open.
  TPwdBase& OpenDatabaseNamed(const std::string& fileName, const std::vector<TTestUser>& users = {}) {
    TPwdBase& base = AddDatabase(fileName, "Home", users);
    frontEnd.passwords.push_back("pw");
    EXPECT_TRUE(OpenDatabase(base));
    return base;
  }
  // The database as its file holds it now.
  static std::unique_ptr<TPwdBase> Reread(const std::string& fileName, const std::string& password = "pw") {
    // A separate TPwdBase reads the file as it is on disk, apart from the known database.
    auto reader = std::make_unique<TPwdBase>();
    reader->FileName = fileName;
    reader->Open(password);
    return reader;
  }
};

TEST_F(PropertiesTest, OnlyChangedValuesAreSetAndShownDefaultsStayUnstored) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat");
  TDatabaseProperties values = ReadDatabaseProperties(base);
  EXPECT_EQ(values.password.Text(), "****");
  // 5 and backupFolder are the program's defaults shown in the dialog. Because they are not
  // stored, BackupCount stays 0 and the folder stays empty after applying.
  EXPECT_EQ(values.backupCount, 5) << "the program's count";
  EXPECT_EQ(values.backupFolder, backupFolder);
  EXPECT_TRUE(PropertiesEditable(base));

  // Applying values that were read unchanged leaves Modified false.
  ApplyDatabaseProperties(base, values);
  EXPECT_FALSE(base.Modified) << "nothing changed";

  values.name = "Renamed";
  // The stored description is trimmed of the spaces and the newline.
  values.description = "  Family accounts \n";
  ApplyDatabaseProperties(base, values);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(base.Name, "Renamed");
  EXPECT_EQ(base.Description, "Family accounts");
  EXPECT_EQ(base.BackupCount, 0);
  EXPECT_TRUE(base.BackupFolder.empty());
  // The "****" placeholder was not edited, so the password stays.
  EXPECT_EQ(base.Password, "pw");
}

TEST_F(PropertiesTest, NewPasswordIsTheOneTheFileIsSavedWith) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat");
  TDatabaseProperties values = ReadDatabaseProperties(base);
  values.password = TSecretText("new password");
  ApplyDatabaseProperties(base, values);
  EXPECT_TRUE(base.Modified);
  base.Save();
  EXPECT_EQ(Reread(base.FileName, "new password")->Name, "Home");
}

// The logging change is written at once: Modified stays false, a backup file appears and the
// server name is trimmed.
TEST_F(PropertiesTest, ChangeOfLoggingIsSavedAtOnceWithABackup) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat");
  TDatabaseProperties values = ReadDatabaseProperties(base);
  values.logActions = true;
  values.logServer = " logs.example ";
  ApplyDatabaseProperties(base, values);
  EXPECT_FALSE(base.Modified);
  const auto saved = Reread(base.FileName);
  EXPECT_TRUE(saved->LogActions);
  EXPECT_EQ(saved->LogServer, "logs.example");
  EXPECT_EQ(BackupFiles().size(), 1u);
}

TEST_F(PropertiesTest, ReplacedUsersLeaveTheDefaultUserWhenTheCurrentOneIsGone) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat", {{"alice", "alicepw", "A"}, {"bob", "bobpw", "V"}});
  // Users[1] is alice; Delete(2) then removes bob.
  base.Logon((*base.Users)[1]->Guid());
  TDatabaseProperties values = ReadDatabaseProperties(base);
  values.users->Delete(2);
  ApplyDatabaseProperties(base, values);
  ASSERT_EQ(base.Users->Count(), 2);
  EXPECT_EQ(base.CurrentUserName, "alice");
  EXPECT_TRUE(base.Modified);

  values = ReadDatabaseProperties(base);
  // Removing alice, who is logged on, leaves the default user current. As the only user left, it
  // loses the password set here.
  values.users->Delete(1);
  (*values.users)[0]->SetPassword("default password");
  ApplyDatabaseProperties(base, values);
  ASSERT_EQ(base.Users->Count(), 1);
  EXPECT_EQ(base.CurrentUserName, "Default");
  EXPECT_TRUE((*base.Users)[0]->PasswordDigest().empty()) << "a lone user has no password";
}

TEST_F(PropertiesTest, ConfirmedMoveTakesTheFileToItsNewPlace) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat");
  const std::string oldName = base.FileName;
  const std::string target = (files / "moved") + "/Home.dat";
  TDatabaseProperties values = ReadDatabaseProperties(base);
  values.fileName = target;
  ApplyDatabaseProperties(base, values);
  // Without moveConfirmed the file name does not change.
  EXPECT_EQ(base.FileName, oldName) << "without the move answer the file stays";

  values.moveConfirmed = true;
  values.name = "Moved";
  // In one call the file moves, the old file is removed, the stream is kept and the rename is
  // applied.
  ApplyDatabaseProperties(base, values);
  EXPECT_EQ(base.FileName, target);
  EXPECT_FALSE(FileExists(oldName));
  EXPECT_TRUE(IsDatabaseOpen(base));
  EXPECT_TRUE(base.FileStream.IsOpen());
  EXPECT_EQ(base.Name, "Moved");
}

TEST_F(PropertiesTest, ConcurrentWriteLetsGoOfTheFile) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat");
  TDatabaseProperties values = ReadDatabaseProperties(base);
  values.concurrentWrite = true;
  ApplyDatabaseProperties(base, values);
  // Sharing is saved at once and the stream is let go.
  EXPECT_FALSE(base.Modified) << "saved at once";
  EXPECT_FALSE(base.FileStream.IsOpen());
  EXPECT_TRUE(Reread(base.FileName)->ConcurrentWrite);
}

TEST_F(PropertiesTest, ASharedDatabaseTakesInAnotherWritersSaveBeforeItsPropertiesChange) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat");
  TDatabaseProperties values = ReadDatabaseProperties(base);
  values.concurrentWrite = true;
  ApplyDatabaseProperties(base, values);
  {
    // Another writer adds a folder and saves while the database is shared.
    std::unique_ptr<TPwdBase> other = Reread(base.FileName);
    other->Items->AddItem(kItemTypeFolder, false)->Post();
    other->Save();
  }
  values = ReadDatabaseProperties(base);
  values.description = "Shared";
  // Applying merges that save first, so the file keeps both the description and the other writer's
  // folder, and the lock file is gone afterwards.
  ApplyDatabaseProperties(base, values);

  std::unique_ptr<TPwdBase> saved = Reread(base.FileName);
  EXPECT_EQ(saved->Description, "Shared");
  EXPECT_EQ(saved->Items->Items().size(), 1u) << "the other writer's folder";
  EXPECT_FALSE(FileExists(LockFileName(base.FileName)));
}

TEST_F(PropertiesTest, ViewerOnlyForAReadOnlyDatabaseOrANonAdministrator) {
  TPwdBase& base = OpenDatabaseNamed("CVBase1.dat", {{"alice", "alicepw", "A"}, {"bob", "bobpw", "V"}});
  // Users[2] is bob, with "V" rights, so he gets a viewer. alice at index 1 may edit until
  // ReadOnly is set.
  base.Logon((*base.Users)[2]->Guid());
  EXPECT_FALSE(PropertiesEditable(base));
  base.Logon((*base.Users)[1]->Guid());
  EXPECT_TRUE(PropertiesEditable(base));
  base.ReadOnly = 1;
  EXPECT_FALSE(PropertiesEditable(base));
}

}  // namespace
}  // namespace corvane
