/*
 * Tests ReadOptionsEditorValues, which fills the editor from the registry store and the policies.
 * Also tests the rules that choose the password-length note and normalise chosen folders. The
 * fixture starts in registry mode and loads the database folders, so the editor opens with a
 * non-empty folder list.
 */
#include "app/settings/options_read.h"

#include <gtest/gtest.h>

#include "app/messages.h"
#include "app/settings/policies.h"
#include "platform/registry.h"
#include "tests/app/app_test_support.h"

namespace corvane {
namespace {

class OptionsRead : public test::TAppTest {
 protected:
  OptionsRead() {
    StartIn(test::TStoreMode::Registry);
    LoadDatabaseFolders();
  }
};

TEST_F(OptionsRead, WhatWasSavedIsReadBack) {
  // A fresh store gives the defaults 8 and 300 seconds. SaveOptions with empty hooks writes the
  // changed values, and reading again must return them unchanged, with the backup and template
  // boxes still open since no policy is set.
  TOptionsValues values = ReadOptionsEditorValues();
  EXPECT_EQ(values.minBasePassword, 8);
  EXPECT_EQ(values.autoCloseSeconds, "300");
  EXPECT_EQ(values.shownTemplate, values.fileNameTemplate);
  ASSERT_FALSE(values.userFolders.empty());
  values.minBasePassword = 12;
  values.autoCloseSeconds = "45";
  values.defExpTimeEnabled = true;
  values.defExpTime = "30";
  values.backupCount = "7";
  ASSERT_EQ(SaveOptions(values, {}), TOptionsSaveResult::Saved);

  const TOptionsValues read = ReadOptionsEditorValues();
  EXPECT_EQ(read.minBasePassword, 12);
  EXPECT_EQ(read.autoCloseSeconds, "45");
  EXPECT_TRUE(read.defExpTimeEnabled);
  EXPECT_EQ(read.defExpTime, "30");
  EXPECT_EQ(read.backupCount, "7");
  EXPECT_TRUE(read.backupOnSaveEditable);
  EXPECT_TRUE(read.templateShown);
}

TEST_F(OptionsRead, PoliciesLockTheirControlsAndShowTheirValues) {
  TRegKey policies = TRegKey::Create(THive::CurrentUser, kPolicyKey);
  // Even a value of 0 locks the backup box; 0 keeps backups on.
  policies.SetDWord("DisableAutoBackup", 0);
  policies.SetString("AutoBackupFolder", "/srv/backups");
  policies.SetString("DbFileNameTemplate", "Team*.dat");
  const TOptionsValues values = ReadOptionsEditorValues();
  EXPECT_FALSE(values.backupOnSaveEditable);
  EXPECT_TRUE(values.backupOnSave);  // 0: backups allowed
  EXPECT_FALSE(values.backupFolderEditable);
  // The folder policy locks the folder box and is shown exactly as given; the template policy
  // hides the template box.
  EXPECT_EQ(values.backupFolder, "/srv/backups");
  EXPECT_FALSE(values.templateShown);
}

// The boundary is at 8: lengths up to 7 get the warning text and flag, and 8 gets the advice
// without a warning.
TEST(OptionsRules, PasswordNoteWarnsBelowEight) {
  EXPECT_EQ(PasswordLengthNote(5).text, soptshortpasswordwarning);
  EXPECT_TRUE(PasswordLengthNote(7).warning);
  EXPECT_EQ(PasswordLengthNote(8).text, soptpasswordadvice);
  EXPECT_FALSE(PasswordLengthNote(8).warning);
}

// A trailing separator is dropped except from the root, and an empty path becomes the root.
// FindFolderEntry compares paths without case and returns the index of the match, or -1.
TEST(OptionsRules, ChosenFoldersLoseTheirTrailingSeparatorAndMatchInAnyCase) {
  EXPECT_EQ(FolderListPath("/data/bases/"), "/data/bases");
  EXPECT_EQ(FolderListPath("/"), "/");
  EXPECT_EQ(FolderListPath(""), "/");
  const std::vector<TDatabaseFolder> folders{{"/srv/Policy", true}, {"/home/me/Bases", false}};
  EXPECT_EQ(FindFolderEntry(folders, "/HOME/me/bases"), 1);
  EXPECT_EQ(FindFolderEntry(folders, "/srv/policy"), 0);
  EXPECT_EQ(FindFolderEntry(folders, "/elsewhere"), -1);
}

}  // namespace
}  // namespace corvane
