// The window's commands on folders, records and databases, with the
// questions answered by a scripted front end.

#include "app/main_window/tree_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/front_end/message_box.h"
#include "app/main_window/new_database.h"
#include "app/session/open.h"
#include "app/session/properties.h"
#include "engine/cipher_registry.h"
#include "engine/password.h"
#include "engine/permissions.h"
#include "engine/users.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

// The message of the TError `run` throws; "" when it throws none.
std::string ErrorOf(const std::function<void()>& run) {
  // Only TError is caught, so any other exception fails the test through gtest rather than coming
  // back as a message.
  try {
    run();
  } catch (const TError& error) {
    return error.what();
  }
  return {};
}

// frontEnd scripts the answers each command asks for: passwords first, then message answers, which
// are consumed in order.
class TreeCommands : public test::TSessionTest {
 protected:
  // Queues the test password so OpenDatabase's question has an answer. Returns the same base so a
  // test can wrap AddDatabase in one expression.
  TPwdBase& Opened(TPwdBase& base) {
    frontEnd.passwords.push_back(std::string(test::kTestPassword));
    EXPECT_TRUE(OpenDatabase(base));
    return base;
  }
  // Posts the new folder at once, so the command under test can find it by Guid.
  static TPwdFolder* AddFolder(TPwdFolder& parent, const std::string& name) {
    auto* folder = static_cast<TPwdFolder*>(parent.Items->AddItem(kItemTypeFolder, false));
    folder->SetName(name);
    folder->Post();
    return folder;
  }
  // Field 0 holds the title, which is the text the delete question quotes.
  static TPwdPassword* AddRecord(TPwdFolder& folder, const std::string& title) {
    auto* record = static_cast<TPwdPassword*>(folder.Items->AddItem(kItemTypeRecord, false));
    record->Bind()->FieldByNumber(0)->SetAsString(title);
    record->Post();
    return record;
  }
};

// With No first, the command stops and the second No is never read. With Yes first, the second
// question gets No. Messages are cleared on each pass, so the checks below see the second pass's
// two questions.
TEST_F(TreeCommands, DeletingADatabaseAsksTwiceAndNoInEitherKeepsFileAndList) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  const std::string file = base.FileName;
  for (int firstAnswer : {kIdNo, kIdYes}) {
    frontEnd.messages.clear();
    frontEnd.messageAnswers = {firstAnswer, kIdNo};
    EXPECT_FALSE(DeleteDatabaseCommand(base));
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(FindKnownDatabase(file), &base);
    EXPECT_TRUE(IsDatabaseOpen(base));
  }
  EXPECT_EQ(frontEnd.messages.at(0).text, "Do you want to delete the database 'Alpha' ?");
  EXPECT_EQ(frontEnd.messages.at(1).text, "Do you REALLY want to DELETE the database 'Alpha' ?");
  EXPECT_EQ(frontEnd.messages.at(0).defaultButton, 1u);  // No

  // Only Yes to both questions deletes: the file goes, and the database leaves the known list.
  frontEnd.messageAnswers = {kIdYes, kIdYes};
  EXPECT_TRUE(DeleteDatabaseCommand(base));
  EXPECT_FALSE(FileExists(file));
  EXPECT_EQ(FindKnownDatabase(file), nullptr);
}

TEST_F(TreeCommands, ADatabaseWhoseFileCannotBeDeletedStaysOpenWithItsWork) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  // This record is never saved, so finding it after the failure shows that the open database kept
  // its in-memory work.
  const TGuid unsaved = AddRecord(base, "Unsaved")->Guid;
  // Something that unlink refuses where the file was.
  const std::string file = base.FileName;
  RenameFile(file, file + ".moved");
  // A directory at the file's path makes the delete fail after both confirmations.
  ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
  frontEnd.messageAnswers = {kIdYes, kIdYes};
  EXPECT_THROW(DeleteDatabaseCommand(base), TError);
  EXPECT_EQ(FindKnownDatabase(file), &base);
  EXPECT_TRUE(IsDatabaseOpen(base));
  EXPECT_NE(base.FindItem(unsaved), nullptr);
}

// Clerk's database grant includes D. The second record stops inheriting and gets its own entry for
// Clerk without D, so only that record refuses the delete.
TEST_F(TreeCommands, DeletingThreeRecordsStopsAtTheProtectedSecond) {
  TPwdBaseUser* clerk = nullptr;
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha", {{"Clerk", "pw", "IUDV"}}));
  clerk = base.Users->FindByName("Clerk");
  ASSERT_NE(clerk, nullptr);
  const TGuid first = AddRecord(base, "First")->Guid;
  TPwdPassword* second = AddRecord(base, "Second");
  const TGuid third = AddRecord(base, "Third")->Guid;
  second->SetInheritRights(false);
  second->Permissions->Clear();
  second->Permissions->SetEntry(TGuid{}, "", "");
  second->Permissions->SetEntry(clerk->Guid(), "IUV", "");
  // The logon comes after the records exist, so only the deletion runs under Clerk's rights.
  base.Logon(clerk->Guid());

  frontEnd.messageAnswers = {kIdYes};
  // One Yes covers all three records. The first is deleted, the second raises the error message,
  // and deletion stops there with the third kept, so 1 is returned.
  EXPECT_EQ(DeleteRecordsCommand(base, {first, second->Guid, third}, "First"), 1u);
  EXPECT_EQ(frontEnd.MessageTexts(),
            (std::vector<std::string>{"Do you want to delete 3 records ?", "Access denied."}));
  EXPECT_EQ(frontEnd.messages.at(1).icon, TMsgIcon::Error);
  EXPECT_EQ(base.FindItem(first), nullptr);
  EXPECT_NE(base.FindItem(second->Guid), nullptr);
  EXPECT_NE(base.FindItem(third), nullptr);
}

// A single record is quoted by the title passed in, and No returns 0.
TEST_F(TreeCommands, OneRecordIsNamedInTheQuestionAndNoKeepsIt) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  const TGuid id = AddRecord(base, "Mail")->Guid;
  frontEnd.messageAnswers = {kIdNo};
  EXPECT_EQ(DeleteRecordsCommand(base, {id}, "Mail"), 0u);
  EXPECT_EQ(frontEnd.MessageTexts().at(0), "Do you want to delete \"Mail\" ?");
  EXPECT_NE(base.FindItem(id), nullptr);
}

// The folder is gone before the command runs, so the command throws without asking anything.
TEST_F(TreeCommands, AFolderGoneMeanwhileIsReportedAndNothingIsAsked) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  TPwdFolder* work = AddFolder(base, "Work");
  const TGuid id = work->Guid;
  work->Delete();
  EXPECT_EQ(ErrorOf([&] { DeleteFolderCommand(base, id); }), "Folder was deleted by other user.");
  EXPECT_TRUE(frontEnd.messages.empty());
}

// The two folders get different questions. Yes deletes Empty; No keeps Full and makes the command
// return false.
TEST_F(TreeCommands, DeletingAFolderAsksByItsContent) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  const TGuid empty = AddFolder(base, "Empty")->Guid;
  TPwdFolder* full = AddFolder(base, "Full");
  AddRecord(*full, "Mail");
  frontEnd.messageAnswers = {kIdYes, kIdNo};
  EXPECT_TRUE(DeleteFolderCommand(base, empty));
  EXPECT_FALSE(DeleteFolderCommand(base, full->Guid));
  EXPECT_EQ(frontEnd.MessageTexts(),
            (std::vector<std::string>{
                "Delete folder 'Empty' ?",
                "You are about to delete folder 'Full', but it is not empty.\n\nDo you want to delete this folder "
                "and all it's content ?"}));
  EXPECT_EQ(base.FindItem(empty), nullptr);
  EXPECT_NE(base.FindItem(full->Guid), nullptr);
}

// Pasting Work under its own child Mail throws, and both parents stay as they were.
TEST_F(TreeCommands, AFolderPastedIntoItsOwnSubfolderIsRefusedWithNothingMoved) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  TPwdFolder* work = AddFolder(base, "Work");
  TPwdFolder* mail = AddFolder(*work, "Mail");
  TInternalClipboard clipboard{base.Guid, {work->Guid}, true};
  EXPECT_EQ(ErrorOf([&] { PasteCommand(clipboard, base, mail->Guid); }),
            "Cannot paste parent folder into the child folder.");
  EXPECT_EQ(work->ParentFolder(), &base);
  EXPECT_EQ(mail->ParentFolder(), work);
}

// A copy creates a record with a new Guid and keeps the clipboard. A cut then moves the original
// out of alpha, so beta holds two records and the cut clipboard empties.
TEST_F(TreeCommands, CutRecordsMoveToAnotherDatabaseAndTheClipboardEmpties) {
  TPwdBase& alpha = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  TPwdBase& beta = Opened(AddDatabase("CVBase2.dat", "Beta"));
  const TGuid mail = AddRecord(alpha, "Mail")->Guid;
  TInternalClipboard copy{alpha.Guid, {mail}, false};
  const std::vector<TGuid> copied = PasteCommand(copy, beta, beta.Guid);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_NE(copied[0], mail);
  EXPECT_FALSE(copy.Empty());  // a copy may be pasted again

  TInternalClipboard cut{alpha.Guid, {mail}, true};
  EXPECT_EQ(PasteCommand(cut, beta, beta.Guid).size(), 1u);
  EXPECT_EQ(alpha.FindItem(mail), nullptr);
  EXPECT_EQ(beta.Items->Count(), 2);
  EXPECT_TRUE(cut.Empty());
}

// With alpha closed, the paste has no source: it adds nothing, returns no Guids and empties the
// clipboard.
TEST_F(TreeCommands, PastingFromADatabaseClosedMeanwhileEmptiesTheClipboard) {
  TPwdBase& alpha = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  TPwdBase& beta = Opened(AddDatabase("CVBase2.dat", "Beta"));
  TInternalClipboard clipboard{alpha.Guid, {AddRecord(alpha, "Mail")->Guid}, false};
  alpha.Modified = 0;
  alpha.Close();
  EXPECT_TRUE(PasteCommand(clipboard, beta, beta.Guid).empty());
  EXPECT_TRUE(clipboard.Empty());
  EXPECT_EQ(beta.Items->Count(), 0);
}

// UndoCommand returns the restored record's own id for the window to select.
TEST_F(TreeCommands, UndoAfterADeleteBringsTheRecordBackToBeSelected) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  const TGuid id = AddRecord(base, "Mail")->Guid;
  frontEnd.messageAnswers = {kIdYes};
  ASSERT_EQ(DeleteRecordsCommand(base, {id}, "Mail"), 1u);
  EXPECT_EQ(UndoCommand(base), id);
  ASSERT_NE(base.FindItem(id), nullptr);
}

// A second new folder in the same parent gets the suffix (2). A rename rejects an empty name and a
// name already taken, then accepts an unused one.
TEST_F(TreeCommands, NewFoldersGetUniqueNamesAndARenameNeedsAName) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  const TGuid first = NewFolderCommand(base, base.Guid);
  const TGuid second = NewFolderCommand(base, base.Guid);
  EXPECT_EQ(static_cast<TPwdFolder*>(base.FindItem(first))->Name, "New folder");
  EXPECT_EQ(static_cast<TPwdFolder*>(base.FindItem(second))->Name, "New folder (2)");
  EXPECT_EQ(ErrorOf([&] { RenameFolderCommand(base, second, ""); }), "Folder name cannot be empty.");
  EXPECT_EQ(ErrorOf([&] { RenameFolderCommand(base, second, "New folder"); }), "Duplicate folder name 'New folder'.");
  RenameFolderCommand(base, second, "Mail");
  EXPECT_EQ(static_cast<TPwdFolder*>(base.FindItem(second))->Name, "Mail");
}

TEST_F(TreeCommands, RepairWithoutDamageSaysSo) {
  TPwdBase& base = Opened(AddDatabase("CVBase1.dat", "Alpha"));
  frontEnd.messageAnswers = {kIdYes};
  RepairCommand(base);
  EXPECT_EQ(frontEnd.MessageTexts(),
            (std::vector<std::string>{"Do you want to check the database and remove corrupted file attachments?",
                                      "The database is not corrupted."}));
}

// The stub records each new database's name and whether it got AllAlgorithms, and on OK gives it a
// file. Cancel returns nullptr with the list unchanged; OK appends the database last.
TEST_F(TreeCommands, ANewDatabaseGetsEveryCipherAndJoinsTheListOnlyOnOk) {
  std::vector<std::string> shown;
  bool answer = false;
  SetDatabasePropertiesEditor([&](TPwdBase& base, bool) {
    shown.push_back(base.Name + " " + (base.Algorithms == AllAlgorithms() ? "all ciphers" : "some ciphers"));
    if (answer) base.FileName = JoinPath(folder, "New.dat");
    return answer;
  });
  const std::size_t known = KnownDatabases().size();
  EXPECT_EQ(NewDatabaseCommand(), nullptr);
  EXPECT_EQ(KnownDatabases().size(), known);
  answer = true;
  TPwdBase* added = NewDatabaseCommand();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(KnownDatabases().back().base.get(), added);
  EXPECT_EQ(shown, (std::vector<std::string>{"New database all ciphers", "New database all ciphers"}));
  // The stub captures shown and answer by reference, and both end with this test, so the editor
  // must be reset.
  SetDatabasePropertiesEditor({});
}

}  // namespace
}  // namespace corvane
