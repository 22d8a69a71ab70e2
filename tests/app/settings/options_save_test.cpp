/*
 * Tests SaveOptions. It checks the editor's values and asks before a new template renames the
 * database files. It writes each editable value to the store, saves the folder list and renames
 * files through hooks, then refreshes the runtime copies. The fixture records what each hook
 * receives. Stored reads a value back from the registry store as text, with numbers in decimal, or
 * nothing when the key or value is missing. Results report success, cancellation, failure or which
 * field to fix.
 */
#include <gtest/gtest.h>

#include "app/front_end/message_box.h"
#include "app/locations/folders.h"
#include "app/messages.h"
#include "app/settings/options_save.h"
#include "app/settings/policies.h"
#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/registry.h"
#include "tests/app/app_test_support.h"

namespace corvane {
namespace {

using test::TStoreMode;

// Options as an editor opened on an empty store shows them, with one folder.
TOptionsValues EditorValues() {
  TOptionsValues values;
  values.userFolders = {"/home/me/Documents/My databases"};
  values.fileNameTemplate = values.shownTemplate = "CVBase*.dat";
  values.autoCloseSeconds = "300";
  values.defExpTime = "90";
  values.backupCount = "5";
  values.backupFolder = "/home/me/Documents/My databases/Backup";
  return values;
}

class OptionsSave : public test::TAppTest {
 protected:
  OptionsSave() {
    StartIn(TStoreMode::Registry);
    // The optionals stay empty until a hook runs, so tests can tell "not called" from "called with
    // an empty list".
    hooks.saveUserFolders = [this](const std::vector<std::string>& folders) { savedFolders = folders; };
    hooks.renameDatabaseFiles = [this](const std::string& newTemplate) { renamedWith = newTemplate; };
  }
  std::optional<std::string> Stored(std::string_view name) {
    std::optional<TRegKey> key = TRegKey::Open(THive::CurrentUser, "Software\\Corvane");
    if (!key) return std::nullopt;
    std::optional<TRegValue> value = key->Query(name);
    if (!value) return std::nullopt;
    // DWORD values become decimal text, so every check compares strings.
    return value->type == TRegType::String ? value->text : std::to_string(value->number);
  }

  TOptionsSaveHooks hooks;
  std::optional<std::vector<std::string>> savedFolders;
  std::optional<std::string> renamedWith;
};

// The non-empty seconds box stores AutoClose as 1. A backup folder under the program folder is
// stored with %APP%. The runtime interval becomes 60 s × 1000 = 60000 ms, the tree is repainted
// once, and the busy state is cleared afterwards.
TEST_F(OptionsSave, WritesEveryValueInTheStoreAndAppliesThem) {
  TOptionsValues values = EditorValues();
  values.userFolders.push_back("/media/card");
  values.minBasePassword = 10;
  values.autoCloseSeconds = "60";
  values.defExpTimeEnabled = true;
  values.defExpTime = "30";
  values.defShowPassword = true;
  values.expandFolders = false;
  values.backupCount = "3";
  values.backupFolder = program.Path() + "/Backup";

  ASSERT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved);
  EXPECT_TRUE(frontEnd.messages.empty());
  EXPECT_EQ(Stored("DefExpTimeEnabled"), "1");
  EXPECT_EQ(Stored("DefExpTime"), "30");
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane")->Query("DefExpTime")->type, TRegType::String)
      << "the expiry period is written as the box's text";
  EXPECT_EQ(Stored("AutoClose"), "1");
  EXPECT_EQ(Stored("AutoCloseTimeSec"), "60");
  EXPECT_EQ(Stored("MinBasePassword"), "10");
  EXPECT_EQ(Stored("BackupOnSave"), "1");
  EXPECT_EQ(Stored("BackupCnt"), "3");
  EXPECT_EQ(Stored("BackupPath"), "%APP%/Backup");
  EXPECT_EQ(Stored("DefShowPassword"), "1");
  EXPECT_EQ(Stored("ExpandFolders"), "0");
  EXPECT_EQ(Stored("DbFileNameTemplate"), "CVBase*.dat");
  EXPECT_EQ(savedFolders, values.userFolders);
  // The template equals the stored one, so the rename hook is not called.
  EXPECT_FALSE(renamedWith) << "the template did not change";
  EXPECT_EQ(RuntimeSettings().autoCloseIntervalMs, 60000u);
  EXPECT_EQ(RuntimeSettings().backupFolder, program.Path() + "/Backup");
  EXPECT_EQ(frontEnd.hooks, std::vector<std::string>{"RepaintTree"});
  EXPECT_FALSE(frontEnd.Busy());
}

// An empty user list is refused only while no policy folder exists. With policyFolderCount 1 that
// check passes, and the template, trimmed to "Base.dat", is refused for lacking a star. Both
// refusals show error messages and write nothing, not even the folder list.
TEST_F(OptionsSave, RefusesAnEmptyFolderListAndATemplateWithoutStar) {
  TOptionsValues values = EditorValues();
  values.userFolders.clear();
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::FixFolders);
  values.policyFolderCount = 1;
  values.fileNameTemplate = "  Base.dat ";
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::FixTemplate);
  EXPECT_EQ(frontEnd.MessageTexts(),
            (std::vector<std::string>{std::string(soptnofolders), std::string(soptinvalidtemplate)}));
  EXPECT_EQ(frontEnd.messages.at(0).icon, TMsgIcon::Error);
  EXPECT_FALSE(Stored("AutoClose")) << "nothing was written";
  EXPECT_FALSE(savedFolders);

  // A hidden template box means the template comes from policy, so it is neither checked nor
  // stored.
  values.fileNameTemplate = "Base.dat";
  values.templateShown = false;
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved) << "a template set by policy is not checked";
  EXPECT_FALSE(Stored("DbFileNameTemplate"));
}

// The question shows the trimmed template and offers three buttons, with No as the default. Cancel
// stops the save with nothing written. No saves everything else and puts the stored template back
// into values. Yes stores the new template and passes it to the rename hook.
TEST_F(OptionsSave, AChangedTemplateIsConfirmedBeforeTheFilesAreRenamed) {
  TOptionsValues values = EditorValues();
  values.fileNameTemplate = " Pwd*.dat ";
  frontEnd.messageAnswers = {kIdCancel};
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Canceled);
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  const TMessageRequest& question = frontEnd.messages[0];
  EXPECT_EQ(question.text,
            "All database files will be renamed using new database file name template 'Pwd*.dat'.\n\n"
            "Do you want to change database file name template?");
  EXPECT_EQ(question.icon, TMsgIcon::Question);
  EXPECT_EQ(question.buttons.size(), 3u);
  EXPECT_EQ(question.buttons.at(question.defaultButton).result, kIdNo);
  EXPECT_FALSE(Stored("DbFileNameTemplate"));

  frontEnd.messageAnswers = {kIdNo};
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved);
  EXPECT_EQ(values.fileNameTemplate, "CVBase*.dat") << "No puts the old template back";
  EXPECT_EQ(Stored("DbFileNameTemplate"), "CVBase*.dat");
  EXPECT_FALSE(renamedWith);

  values.fileNameTemplate = "Pwd*.dat";
  frontEnd.messageAnswers = {kIdYes};
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved);
  EXPECT_EQ(Stored("DbFileNameTemplate"), "Pwd*.dat");
  EXPECT_EQ(renamedWith, "Pwd*.dat");
}

// An empty box switches its check box off, both in values and in the store; a backup count of 0
// counts as empty.
TEST_F(OptionsSave, EmptyBoxesSwitchTheirCheckBoxesOff) {
  struct TCase {
    std::string seconds, days, count;
    bool autoClose, expiry, backup;
  } const cases[] = {
      {"", "90", "5", false, true, true},
      {"300", "", "5", true, false, true},
      {"300", "90", "0", true, true, false},
      {"300", "90", "", true, true, false},
  };
  for (const TCase& c : cases) {
    TOptionsValues values = EditorValues();
    values.defExpTimeEnabled = true;
    values.autoCloseSeconds = c.seconds;
    values.defExpTime = c.days;
    values.backupCount = c.count;
    ASSERT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved);
    EXPECT_EQ(values.autoClose, c.autoClose);
    EXPECT_EQ(values.defExpTimeEnabled, c.expiry);
    EXPECT_EQ(values.backupOnSave, c.backup);
    EXPECT_EQ(Stored("AutoClose"), c.autoClose ? "1" : "0");
    EXPECT_EQ(Stored("BackupOnSave"), c.backup ? "1" : "0");
  }
  // The first two cases stored 5; the last two, with counts of 0 or nothing, wrote no count.
  EXPECT_EQ(Stored("BackupCnt"), "5") << "a count that means nothing keeps the stored one";
  EXPECT_EQ(RuntimeSettings().backupCount, 5);
}

// Locked backup boxes and a hidden template keep their values out of the store, while the unlocked
// BackupCnt is still written.
TEST_F(OptionsSave, ValuesDecidedByPolicyAreNotWritten) {
  TOptionsValues values = EditorValues();
  values.backupOnSaveEditable = false;
  values.backupOnSave = false;
  values.backupFolderEditable = false;
  values.backupFolder = "/srv/policy-backups";
  values.templateShown = false;
  ASSERT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved);
  EXPECT_FALSE(Stored("BackupOnSave"));
  EXPECT_FALSE(Stored("BackupPath"));
  EXPECT_FALSE(Stored("DbFileNameTemplate"));
  EXPECT_EQ(Stored("BackupCnt"), "5");
}

// The open writer handle keeps the INI store from opening for writing. SaveOptions still reports
// Saved and shows no message, and the file stays empty. The runtime copies are reread from the
// unchanged store, so the minimum stays 8, and the folder list hook still runs.
TEST_F(OptionsSave, AStoreThatCannotBeWrittenIsSkippedQuietly) {
  StartIn(TStoreMode::Ini);
  TFile holder = TFile::Open(IniPath(), TFile::TMode::kWrite);
  TOptionsValues values = EditorValues();
  values.minBasePassword = 20;
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Saved);
  EXPECT_TRUE(frontEnd.messages.empty());
  EXPECT_EQ(test::ReadText(IniPath()), "");
  EXPECT_EQ(RuntimeSettings().minBasePassword, 8) << "the copies follow the store, not the editor";
  EXPECT_TRUE(savedFolders) << "the folder list is saved on its own";
}

// A TError thrown by a hook becomes a Failed result, with its text shown as an error; the busy
// state is cleared on this path as well.
TEST_F(OptionsSave, AFailedWriteIsShownAndKeepsTheEditorOpen) {
  hooks.saveUserFolders = [](const std::vector<std::string>&) { throw TError("Cannot write the folder list."); };
  TOptionsValues values = EditorValues();
  EXPECT_EQ(SaveOptions(values, hooks), TOptionsSaveResult::Failed);
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{"Cannot write the folder list."});
  EXPECT_EQ(frontEnd.messages.at(0).icon, TMsgIcon::Error);
  EXPECT_FALSE(frontEnd.Busy());
}

// The values the editor opens with, in the store the program runs with.
class OptionsRead : public test::TAppTest {
 protected:
  // Loading the database folders gives the editor a non-empty list, which SaveOptions needs to
  // pass its folder check.
  OptionsRead() {
    StartIn(TStoreMode::Registry);
    LoadDatabaseFolders();
  }
};

TEST_F(OptionsRead, WhatWasSavedIsReadBack) {
  TOptionsValues values = ReadOptionsValues();
  EXPECT_EQ(values.minBasePassword, 8);
  EXPECT_EQ(values.autoCloseSeconds, "300");
  EXPECT_EQ(values.shownTemplate, values.fileNameTemplate);
  ASSERT_FALSE(values.userFolders.empty());
  values.minBasePassword = 12;
  values.autoCloseSeconds = "45";
  values.defExpTimeEnabled = true;
  values.defExpTime = "30";
  values.backupCount = "7";
  // Empty hooks still let the save succeed, so the folder and rename callbacks are optional here.
  ASSERT_EQ(SaveOptions(values, {}), TOptionsSaveResult::Saved);

  const TOptionsValues read = ReadOptionsValues();
  EXPECT_EQ(read.minBasePassword, 12);
  EXPECT_EQ(read.autoCloseSeconds, "45");
  EXPECT_TRUE(read.defExpTimeEnabled);
  EXPECT_EQ(read.defExpTime, "30");
  EXPECT_EQ(read.backupCount, "7");
  EXPECT_TRUE(read.backupOnSaveEditable);
  EXPECT_TRUE(read.templateShown);
}

// A DisableAutoBackup of 0 locks the box with backups on; the folder policy is shown verbatim and
// locked, and the template policy hides its box.
TEST_F(OptionsRead, PoliciesLockTheirControlsAndShowTheirValues) {
  TRegKey policies = TRegKey::Create(THive::CurrentUser, kPolicyKey);
  policies.SetDWord("DisableAutoBackup", 0);
  policies.SetString("AutoBackupFolder", "/srv/backups");
  policies.SetString("DbFileNameTemplate", "Team*.dat");
  const TOptionsValues values = ReadOptionsValues();
  EXPECT_FALSE(values.backupOnSaveEditable);
  EXPECT_TRUE(values.backupOnSave);  // 0: backups allowed
  EXPECT_FALSE(values.backupFolderEditable);
  EXPECT_EQ(values.backupFolder, "/srv/backups");
  EXPECT_FALSE(values.templateShown);
}

}  // namespace
}  // namespace corvane
