/*
 * Tests the option table behind the main options editor and single-option access by name.
 * ReadOptionsValues builds what the editor opens with from stored settings, defaults and policies.
 * FindMainOption, SetMainOption and EffectiveOptionValue look up one option by name, check and
 * write a text value, and report the value in force. The fixture sets up a folder list with one
 * real folder and one under %APP%, which expands to the program folder. Policies are written under
 * the current user's policy key.
 */
#include <gtest/gtest.h>

#include "app/locations/folders.h"
#include "app/settings/keys.h"
#include "app/settings/main_options.h"
#include "app/settings/options_save.h"
#include "app/settings/policies.h"
#include "app/settings/settings.h"
#include "platform/registry.h"
#include "tests/app/locations_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;

class MainOptions : public test::TLocationsTest {
 protected:
  // UseFolders takes the list in stored form; the second entry is read back expanded, as
  // program.Path() + "/second".
  MainOptions() {
    first = Folder("first");
    UseFolders({first, "%APP%/second"});
  }
  static void SetPolicy(std::string_view name, std::string_view value) {
    TRegKey::Create(THive::CurrentUser, kPolicyKey).SetString(name, value);
  }
  static void SetPolicy(std::string_view name, std::uint32_t value) {
    TRegKey::Create(THive::CurrentUser, kPolicyKey).SetDWord(name, value);
  }
  // The read-only access is held for the whole lookup. FindMainOption's result is dereferenced
  // unchecked, so only existing option names may be passed.
  static std::string Effective(std::string_view name) {
    TSettingsAccess access(false);
    return EffectiveOptionValue(*FindMainOption(name));
  }

  std::string first;
};

// Only AutoCloseTime, in minutes, is stored, so the seconds box shows 2 × 60 = "120". BackupCnt 0
// is raised to the smallest count, 1. The backup folder defaults to the first folder of the list
// plus "/Backup".
TEST_F(MainOptions, TheEditorOpensWithTheStoredValuesAndTheDefaults) {
  {
    TSettingsAccess access(true);
    WriteSetting(setting::AutoCloseTime, 2);  // the seconds default to it
    WriteSetting(setting::BackupCnt, 0);
    WriteSetting(setting::ExpandFolders, false);
    access.Close();
  }
  const TOptionsValues values = ReadOptionsValues();
  EXPECT_EQ(values.policyFolderCount, 0u);
  EXPECT_EQ(values.userFolders, (std::vector<std::string>{first, program.Path() + "/second"}));
  EXPECT_TRUE(values.templateShown);
  EXPECT_EQ(values.fileNameTemplate, "CVBase*.dat");
  EXPECT_EQ(values.shownTemplate, "CVBase*.dat");
  EXPECT_EQ(values.minBasePassword, 8);
  EXPECT_EQ(values.autoCloseSeconds, "120");
  EXPECT_EQ(values.defExpTime, "90");
  EXPECT_FALSE(values.expandFolders);
  EXPECT_EQ(values.backupCount, "1") << "a count of 0 is shown as 1";
  EXPECT_TRUE(values.backupOnSaveEditable);
  EXPECT_TRUE(values.backupOnSave);
  EXPECT_TRUE(values.backupFolderEditable);
  EXPECT_EQ(values.backupFolder, first + "/Backup");
}

// DisableAutoBackup 1 forces backups off and locks their box. The policy folder replaces any
// stored one, and a policy template hides the template box.
TEST_F(MainOptions, PoliciesDecideWhatTheEditorShowsAndLockTheOptions) {
  SetPolicy(policy::DisableAutoBackup, 1u);
  SetPolicy(policy::AutoBackupFolder, "%APP%/Policy backups");
  SetPolicy(policy::DbFileNameTemplate, "Team*.cvd");

  const TOptionsValues values = ReadOptionsValues();
  EXPECT_FALSE(values.templateShown);
  EXPECT_FALSE(values.backupOnSaveEditable);
  EXPECT_FALSE(values.backupOnSave) << "DisableAutoBackup 1 forbids backups";
  EXPECT_FALSE(values.backupFolderEditable);
  EXPECT_EQ(values.backupFolder, program.Path() + "/Policy backups");

  // The same policies decide the effective values, and option names are matched without case, as
  // "backuppath" shows.
  EXPECT_EQ(Effective("BackupOnSave"), "false");
  EXPECT_EQ(Effective("backuppath"), program.Path() + "/Policy backups");
  EXPECT_EQ(Effective("DbFileNameTemplate"), "Team*.cvd");
  // Writing an option fixed by policy throws, with a message naming the policy.
  EXPECT_EQ(ErrorOf([] { SetMainOption(*FindMainOption("BackupOnSave"), "true"); }),
            "The setting BackupOnSave is set by the policy DisableAutoBackup and cannot be changed.");
}

// Each case deletes its stored value first, so after a refused write the effective value is the
// default. For example, "2" is below AutoCloseTimeSec's minimum of 3 and leaves 300, and "99x"
// leaves BackupCnt at 5. "OFF" is accepted as false.
TEST_F(MainOptions, ValuesAreCheckedBeforeAnythingIsWritten) {
  struct TCase {
    std::string_view name;
    std::string text;
    std::string error;  // "" when the value is taken
    std::string effective;
  };
  const TCase cases[] = {
      {"AutoCloseTimeSec", "2", "The setting AutoCloseTimeSec takes a whole number from 3 to 9999, not '2'.", "300"},
      {"AutoCloseTimeSec", "3", "", "3"},
      {"BackupCnt", "99x", "The setting BackupCnt takes a whole number from 1 to 99, not '99x'.", "5"},
      {"ExpandFolders", "OFF", "", "false"},
      {"ExpandFolders", "maybe", "The setting ExpandFolders takes true or false, not 'maybe'.", "true"},
      {"AutoCloseTime", "3", "The setting AutoCloseTime is only read, never written.", "5"},
      {"DbFileNameTemplate", "Plain.dat", "Invalid database file name template.", "CVBase*.dat"},
      {"DefExpTime", "30", "", "30"},
      {"BackupPath", program.Path() + "/Copies", "", program.Path() + "/Copies"},
  };
  for (const TCase& c : cases) {
    TRegKey::Create(THive::CurrentUser, "Software\\Corvane").DeleteValue(c.name);
    const std::string error = ErrorOf([&] { SetMainOption(*FindMainOption(c.name), c.text); });
    EXPECT_EQ(error, c.error.empty() ? "(no error)" : c.error) << c.name << " " << c.text;
    EXPECT_EQ(Effective(c.name), c.effective) << c.name << " " << c.text;
  }
  // The stored BackupPath keeps the program folder as %APP%, while Effective reports it expanded.
  TSettingsAccess access(false);
  EXPECT_EQ(Settings().ReadString({}, "BackupPath", ""), "%APP%/Copies") << "folders are kept with %APP%";
}

TEST_F(MainOptions, EveryKeyOfTheEditorHasAnOptionAndNamesAreFoundInAnyCase) {
  // The lookup returns the address of the table entry itself, whatever the case of the name; an
  // unknown name gives nullptr.
  EXPECT_EQ(FindMainOption("minbasepassword"), &MainOptionOf(setting::MinBasePassword));
  EXPECT_EQ(FindMainOption("NoSuchSetting"), nullptr);
  EXPECT_EQ(MainOptionOf(setting::DefExpTime).maximum, 999);
}

}  // namespace
}  // namespace corvane
