// Automatic backups before a save: names, rotation, the settings in force,
// and failures that must not stop the save.

#include <gmock/gmock.h>

#include "app/backup/backup.h"
#include "app/settings/policies.h"
#include "app/settings/runtime_settings.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "tests/app/locations_test_support.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using test::TLocationsTest;

// 31 December 2008, 14:05:09.
constexpr double kNewYearsEve = 39813 + (14 * 3600 + 5 * 60 + 9) / 86400.0;

// The name is the base name without its last extension only, then the date and the time to whole
// seconds, then ".cvb". The 0.998-second offset still yields 140509, so the time is cut, not
// rounded, and a file without an extension keeps its whole name.
TEST(BackupNames, TimestampedAfterTheBaseName) {
  EXPECT_EQ(AutoBackupName("/db/CVBase1.dat", kNewYearsEve), "CVBase1_20081231_140509.cvb");
  EXPECT_EQ(AutoBackupName("/db/Vault", 39813.0), "Vault_20081231_000000.cvb");
  EXPECT_EQ(AutoBackupName("/db/my.vault.db", kNewYearsEve + 0.998 / 86400), "my.vault_20081231_140509.cvb");
}

// A file belongs only if the base name matches with case, followed by an underscore, eight digits,
// an underscore, six digits and ".cvb" in either case. CVBase10's copies start with the same
// letters but fail.
TEST(BackupNames, OnlyExactCopiesBelongToADatabase) {
  const std::pair<const char*, bool> cases[] = {
      {"CVBase1_20081231_140509.cvb", true},  {"CVBase1_20081231_140509.CVB", true},
      {"CVBase10_20081231_140509.cvb", false},  // the copies of CVBase10.dat
      {"CVBase1_old.cvb", false},              {"CVBase1_20081231-140509.cvb", false},
      {"CVBase1_2008123_1405091.cvb", false},  {"CVBase1_20081231_140509.dat", false},
      {"cvbase1_20081231_140509.cvb", false},  {"CVBase1.cvb", false},
  };
  for (const auto& [name, belongs] : cases) EXPECT_EQ(IsAutoBackupOf("/db/CVBase1.dat", name), belongs) << name;
}

// Each test starts with CVBase1.dat in dbs as the only database folder, backups on save enabled,
// five copies kept in the backups folder, and the fake clock set to kNewYearsEve.
class BackupAuto : public TLocationsTest {
 protected:
  BackupAuto() {
    database.FileName = dbs + "/CVBase1.dat";
    UseFolders({dbs});
    MakeDatabase(database.FileName, "Main");
    SetBackupSettings(true, 5, backups);
  }

  // Writes the three backup settings inside one settings access, then applies them so that
  // AutoBackup sees the new values at once.
  void SetBackupSettings(bool onSave, int count, const std::string& folder) {
    TSettingsAccess access(true);
    WriteSetting(setting::BackupOnSave, onSave);
    WriteSetting(setting::BackupCnt, count);
    WriteSetting(setting::BackupPath, folder);
    access.Close();
    ApplySettings();
  }

  std::vector<std::string> Copies(const std::string& folder) const {
    std::vector<std::string> names;
    for (const TFileInfo& file : ListFiles(folder)) names.push_back(file.name);
    return names;
  }

  std::string dbs = Folder("dbs");
  std::string backups = files / "backups";
  TPwdBase database;
  TFakeClock clock{0, kNewYearsEve};
};

TEST_F(BackupAuto, SevenOldCopiesRotateToFiveKeepingOtherDatabasesCopies) {
  CreateFolder(backups);
  std::vector<std::string> old;
  // Seven copies of this database on consecutive days, all older than the time the new copy gets.
  for (int day = 1; day <= 7; ++day) old.push_back("CVBase1_200812" + std::to_string(10 + day) + "_120000.cvb");
  const std::vector<std::string> others = {"CVBase10_20080101_000000.cvb", "CVBase1_keep.cvb"};
  for (const std::string& name : old) test::WriteText(backups + "/" + name, name);
  for (const std::string& name : others) test::WriteText(backups + "/" + name, name);

  // With a limit of five, the new copy and the four newest old ones stay. The CVBase10 copy and
  // CVBase1_keep.cvb do not match this database's copy pattern, so they are never counted or
  // deleted.
  AutoBackup(database);
  EXPECT_THAT(frontEnd.messages, IsEmpty());
  // The three oldest go: four old copies and the new one make five.
  EXPECT_THAT(Copies(backups), ElementsAre("CVBase10_20080101_000000.cvb", "CVBase1_20081214_120000.cvb",
                                           "CVBase1_20081215_120000.cvb",
                                           "CVBase1_20081216_120000.cvb", "CVBase1_20081217_120000.cvb",
                                           "CVBase1_20081231_140509.cvb", "CVBase1_keep.cvb"));
  // The copy holds exactly the bytes of the database file as saved.
  EXPECT_EQ(test::ReadText(backups + "/CVBase1_20081231_140509.cvb"), test::ReadText(database.FileName));
}

TEST_F(BackupAuto, TwoSavesInOneSecondShareOneCopy) {
  AutoBackup(database);  // the folder is made on the way
  test::WriteText(database.FileName, "second save");
  // Half a second later gives the same name, so the second copy replaces the first and holds the
  // second save's content.
  clock.SetDate(kNewYearsEve + 0.5 / 86400);
  AutoBackup(database);
  EXPECT_THAT(Copies(backups), ElementsAre("CVBase1_20081231_140509.cvb"));
  EXPECT_EQ(test::ReadText(backups + "/CVBase1_20081231_140509.cvb"), "second save");
}

// With a count of 0 each backup still writes its own copy, and the second one, a day later,
// removes the earlier copy.
TEST_F(BackupAuto, ACountBelowOneStillKeepsTheNewCopy) {
  SetBackupSettings(true, 0, backups);
  AutoBackup(database);
  clock.SetDate(kNewYearsEve + 1);
  AutoBackup(database);
  EXPECT_THAT(Copies(backups), ElementsAre("CVBase1_20090101_140509.cvb"));
}

// Three ways to get no backup: the setting off, the machine policy disabling backups, and a
// database whose file does not exist. None of them even creates the folder.
TEST_F(BackupAuto, NothingWhenOffOrWithoutAFile) {
  SetBackupSettings(false, 5, backups);
  AutoBackup(database);
  SetBackupSettings(true, 5, backups);
  TRegKey::Create(THive::LocalMachine, kPolicyKey).SetDWord("DisableAutoBackup", 1);
  AutoBackup(database);
  TPwdBase unsaved;
  unsaved.FileName = dbs + "/CVBase9.dat";
  AutoBackup(unsaved);
  EXPECT_FALSE(FolderExists(backups));
  EXPECT_THAT(frontEnd.messages, IsEmpty());
}

// With kIndividualBackup, the database's own folder and count apply even though the policy
// disables backups, and %APP% expands to the program folder.
TEST_F(BackupAuto, IndividualSettingsOverrideTheProgramsAndThePolicy) {
  TRegKey policies = TRegKey::Create(THive::LocalMachine, kPolicyKey);
  policies.SetDWord("DisableAutoBackup", 1);
  database.OptionFlags = kIndividualBackup | kMakeBackupCopies;
  database.BackupFolder = "%APP%/own backups";
  database.BackupCount = 2;
  TBackupSettings settings = BackupSettingsFor(database);
  EXPECT_TRUE(settings.enabled);
  EXPECT_EQ(settings.folder, program / "own backups");
  EXPECT_EQ(settings.count, 2);

  // A count of 0 and no folder of its own: the program's count, and the
  // policy folder before the program's.
  policies.SetString("AutoBackupFolder", "%APP%/policy backups");
  database.BackupFolder.clear();
  database.BackupCount = 0;
  settings = BackupSettingsFor(database);
  EXPECT_EQ(settings.folder, program / "policy backups");
  EXPECT_EQ(settings.count, 5);

  // Individual settings without kMakeBackupCopies turn backups off for this database.
  database.OptionFlags = kIndividualBackup;
  EXPECT_FALSE(BackupSettingsFor(database).enabled);
}

// The backup folder would lie under an ordinary file, so it cannot be created. AutoBackup then
// shows one error naming that folder and returns without throwing.
TEST_F(BackupAuto, AFolderThatCannotBeMadeIsReportedAndTheSaveGoesOn) {
  test::WriteText(files / "a-file", "");
  SetBackupSettings(true, 5, files / "a-file/backups");
  EXPECT_NO_THROW(AutoBackup(database));
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_THAT(frontEnd.messages[0].text, ::testing::StartsWith("Error during backup operation.\n"));
  EXPECT_THAT(frontEnd.messages[0].text, HasSubstr(files / "a-file/backups"));
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Error);
}

}  // namespace
}  // namespace corvane
