// The backup and restore commands: the choosers and questions they show, the
// copies they make, and where a restored file goes.

#include <gmock/gmock.h>

#include "app/backup/backup.h"
#include "app/system/file_time_text.h"
#include "app/front_end/message_box.h"
#include "app/backup/restore.h"
#include "app/settings/runtime_settings.h"
#include "app/backup/reserved_characters.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/app/locations_test_support.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::kTestPassword;
using test::TLocationsTest;
using TChooser = test::TScriptedFrontEnd::TChooser;

// Each of the nine reserved characters becomes an underscore; other punctuation, spaces and
// multibyte UTF-8 bytes pass through unchanged.
TEST(ReservedCharacters, EveryReservedCharacterBecomesAnUnderscore) {
  EXPECT_EQ(ReplaceReservedCharacters("a/b\\c:d\"e?f*g>h<i|j"), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_EQ(ReplaceReservedCharacters("Caf\xC3\xA9 & co."), "Caf\xC3\xA9 & co.");
}

// Every test sees three database folders, the first of which does not exist. Personal in first and
// Work in second are both called CVBase1.dat, and a backup of Personal sits in the backup folder;
// set-up messages are cleared.
class RestoreCommands : public TLocationsTest {
 protected:
  RestoreCommands() {
    UseFolders({files / "missing", first, second});
    MakeDatabase(first + "/CVBase1.dat", "Personal");
    MakeDatabase(second + "/CVBase1.dat", "Work");
    MakeDatabase(backup, "Personal");
    {
      TSettingsAccess access(true);
      WriteSetting(setting::BackupPath, files / "backups");
      access.Close();
    }
    ApplySettings();
    RefreshDatabases(false, false);
    frontEnd.messages.clear();
  }

  std::string first = Folder("first");
  std::string second = Folder("second");
  std::string backup = Folder("backups") + "/Personal.cvb";
};

TEST_F(RestoreCommands, BackupCopiesTheFileWhereThePersonChose) {
  // The test takes index 1 to be Work, in the second folder; its new name is set in memory only.
  TPwdBase& work = *KnownDatabases()[1].base;
  work.SetName("Work: a/b");  // not saved: the copy is of the file
  frontEnd.chosenPaths.push_back(files / "chosen.cvb");
  BackupCommand(work);
  ASSERT_EQ(frontEnd.choosers.size(), 1u);
  EXPECT_EQ(frontEnd.choosers[0].kind, TChooser::SaveFile);
  EXPECT_EQ(frontEnd.choosers[0].title, "Choose location for Work: a/b backup");
  // The suggested file name is the database name with reserved characters replaced: the colon and
  // slash of "Work: a/b" become underscores, and the space stays.
  EXPECT_EQ(frontEnd.choosers[0].fileName, "Work_ a_b");
  EXPECT_EQ(test::ReadText(files / "chosen.cvb"), test::ReadText(second + "/CVBase1.dat"));
  EXPECT_THAT(frontEnd.MessageTexts(), ElementsAre("The database 'Work: a/b' was successfully backed up as " + files / "chosen.cvb"));

  // No path is queued, so the chooser cancels and neither a copy nor a message follows.
  BackupCommand(work);  // cancelled: nothing
  EXPECT_EQ(frontEnd.messages.size(), 1u);
}

TEST_F(RestoreCommands, OverTheDatabaseOfTheSameNameKeepingItReadOnly) {
  const std::string target = first + "/CVBase1.dat";
  TPwdBase& personal = *KnownDatabases()[0].base;
  personal.Open(kTestPassword);
  // The target is made read-only before the restore, and the restored file must carry that
  // attribute again.
  SetReadOnly(target, true);
  frontEnd.chosenPaths.push_back(backup);
  frontEnd.restoreChoices.push_back(TRestoreChoice::OverExisting);

  // RestoreCommand returns the path it wrote to, or nullopt when nothing was restored.
  EXPECT_EQ(RestoreCommand(), target);
  EXPECT_EQ(frontEnd.choosers.at(0).title, "Choose file to restore from");
  EXPECT_EQ(frontEnd.choosers.at(0).startFolder, files / "backups");
  ASSERT_EQ(frontEnd.restoreQuestions.size(), 1u);
  EXPECT_EQ(frontEnd.restoreQuestions[0].message,
            "You are about to restore database 'Personal' from backup.\nBut database with the same name is exists.");
  // The question shows both files' modification times, the backup's in the FileTimeText form.
  EXPECT_EQ(frontEnd.restoreQuestions[0].backupModified, FileTimeText(backup));
  EXPECT_FALSE(frontEnd.restoreQuestions[0].existingModified.empty());
  EXPECT_EQ(test::ReadText(target), test::ReadText(backup));
  EXPECT_TRUE(GetFileInfo(target).IsReadOnly());
  // Restoring over an existing file adds no known database.
  EXPECT_EQ(KnownDatabases().size(), 2u);
  EXPECT_THAT(frontEnd.MessageTexts(), ElementsAre("Personal was successfully restored from backup."));
}

TEST_F(RestoreCommands, OverAModifiedDatabaseAsksToSaveAndItsCancelRestoresNothing) {
  const std::string target = first + "/CVBase1.dat";
  const std::string before = test::ReadText(target);
  TPwdBase& personal = *KnownDatabases()[0].base;
  personal.Open(kTestPassword);
  // A modified open database prompts for saving before it is replaced. The queued Cancel answers
  // that prompt, so the file and the open database stay as they were.
  personal.SetModified(true);
  frontEnd.chosenPaths.push_back(backup);
  frontEnd.restoreChoices.push_back(TRestoreChoice::OverExisting);
  frontEnd.messageAnswers.push_back(kIdCancel);

  EXPECT_EQ(RestoreCommand(), std::nullopt);
  EXPECT_EQ(frontEnd.messages.size(), 1u);  // the save question
  EXPECT_TRUE(IsDatabaseOpen(personal));
  EXPECT_EQ(test::ReadText(target), before);
}

TEST_F(RestoreCommands, AsNewGoesBesideTheDatabaseOfTheSameName) {
  frontEnd.chosenPaths.push_back(backup);
  frontEnd.restoreChoices.push_back(TRestoreChoice::AsNew);
  // AsNew puts the copy into the folder of the Personal database under the next free name. That
  // name is CVBase2.dat, since CVBase1.dat is taken, and the copy is registered as a third
  // database.
  EXPECT_EQ(RestoreCommand(), first + "/CVBase2.dat");
  EXPECT_EQ(test::ReadText(first + "/CVBase2.dat"), test::ReadText(backup));
  EXPECT_EQ(KnownDatabases().size(), 3u);
}

TEST_F(RestoreCommands, AnUnknownNameBecomesANewFileInTheFirstExistingFolder) {
  const std::string other = files / "backups/Other.cvb";
  MakeDatabase(other, "Other");
  frontEnd.chosenPaths.push_back(other);
  // No known database is named Other, so no question is asked. The missing first folder is passed
  // over and the file goes to the first existing one.
  EXPECT_EQ(RestoreCommand(), first + "/CVBase2.dat");
  EXPECT_THAT(frontEnd.restoreQuestions, IsEmpty());
  EXPECT_EQ(DisplayName(*FindKnownDatabase(first + "/CVBase2.dat")), "Other");
}

// Two cancels: the chooser with no queued path, then Cancel in the restore question. Neither
// writes a file or shows a message.
TEST_F(RestoreCommands, CancelsRestoreNothing) {
  EXPECT_EQ(RestoreCommand(), std::nullopt);  // the chooser cancelled
  frontEnd.chosenPaths.push_back(backup);
  frontEnd.restoreChoices.push_back(TRestoreChoice::Cancel);
  EXPECT_EQ(RestoreCommand(), std::nullopt);
  EXPECT_EQ(ListFiles(first).size(), 1u);
  EXPECT_THAT(frontEnd.messages, IsEmpty());
}

// Both folders would lie under an ordinary file, so neither can be made and the restore ends with
// one error message.
TEST_F(RestoreCommands, NoFolderThatCanTakeTheFile) {
  test::WriteText(files / "a-file", "");
  UseFolders({files / "a-file/one", files / "a-file/two"});
  RefreshDatabases(false, false);
  frontEnd.chosenPaths.push_back(backup);
  EXPECT_EQ(RestoreCommand(), std::nullopt);
  EXPECT_THAT(frontEnd.MessageTexts(), ElementsAre("Cannot restore database. No valid locations are found."));
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Error);
}

TEST_F(RestoreCommands, AFileThatIsNoDatabaseIsRefused) {
  test::WriteText(files / "backups/notes.txt", "just notes");
  frontEnd.chosenPaths.push_back(files / "backups/notes.txt");
  // A file that does not open as a database makes RestoreCommand throw TError before anything is
  // copied.
  EXPECT_THROW(RestoreCommand(), TError);
  EXPECT_EQ(ListFiles(first).size(), 1u);
}

TEST_F(RestoreCommands, FileTimeTextIsEmptyForAMissingFile) {
  EXPECT_EQ(FileTimeText(files / "nothing"), "");
  EXPECT_FALSE(FileTimeText(backup).empty());
}

}  // namespace
}  // namespace corvane
