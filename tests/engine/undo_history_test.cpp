// Taking back the last operation: inserts, edits, deletions and moves, with
// their change-log entries.

#include <gtest/gtest.h>

#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

using test::kPassword;
using test::kTitle;
using test::kUserName;
using test::TAccessFixture;

// The undo list is cleared after setup and the log size is recorded, so each test counts only its
// own steps and entries.
class Undo : public TAccessFixture {
 protected:
  Undo() {
    work = AddFolder(base, "Work");
    mail = AddRecord(*work, "Mail", "ann", "s3cret");
    base.UndoList->Clear();
    logBefore = LogCount();
  }

  // Undo returns the item to show after taking a step back, or nullptr when there was nothing to
  // undo.
  TPwdItem* UndoOnce() { return base.UndoList->Undo(); }

  TPwdFolder* work;
  TPwdPassword* mail;
  int logBefore;
};

// Inserting a record writes three log entries. Undoing it removes the record and those entries and
// returns the parent folder, since the record itself is gone; Modified is cleared first so the
// test can see that undo sets it.
TEST_F(Undo, InsertIsTakenBackWithItsEntries) {
  TPwdPassword* bank = AddRecord(*work, "Bank", "bob", "pin");
  const TGuid id = bank->Guid;
  EXPECT_EQ(LogCount(), logBefore + 3);
  base.Modified = 0;
  EXPECT_EQ(UndoOnce(), work);
  EXPECT_EQ(base.FindItem(id), nullptr);
  EXPECT_EQ(work->Items->Count(), 1);
  EXPECT_EQ(LogCount(), logBefore);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(UndoOnce(), nullptr);  // nothing left
}

// The loop runs once with logging on, where one edit adds one entry, and once with it off, where
// it adds none; undo restores the old user name either way and leaves the log as it was before the
// edit.
TEST_F(Undo, EditIsTakenBackEvenWithoutLogging) {
  for (std::uint8_t logging : {1, 0}) {
    base.LogChanges = logging;
    const int before = LogCount();
    EditText(*mail, kUserName, "carl");
    EXPECT_EQ(LogCount(), before + logging);
    EXPECT_EQ(UndoOnce(), mail);
    EXPECT_EQ(Text(*mail, kUserName), "ann");
    EXPECT_EQ(Text(*mail, kTitle), "Mail");
    EXPECT_EQ(LogCount(), before);
  }
}

// Two edits make two steps. Undoing the later one restores only the password and removes only its
// entries; the second undo then reaches the title.
TEST_F(Undo, UndoKeepsOtherOperationsEntries) {
  EditText(*mail, kTitle, "Webmail");
  const int afterFirst = LogCount();
  EditText(*mail, kPassword, "n3w");
  EXPECT_EQ(UndoOnce(), mail);
  EXPECT_EQ(Text(*mail, kPassword), "s3cret");
  EXPECT_EQ(Text(*mail, kTitle), "Webmail");
  EXPECT_EQ(LogCount(), afterFirst);
  UndoOnce();
  EXPECT_EQ(Text(*mail, kTitle), "Mail");
  EXPECT_EQ(LogCount(), logBefore);
}

// Edit pushes a step at once, and posting without a change removes it again, so no undo step or
// log entry remains.
TEST_F(Undo, PostWithoutChangeLeavesNoTrace) {
  mail->Edit();
  EXPECT_EQ(UndoCount(), 1);
  mail->Post();
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(LogCount(), logBefore);
}

// Cancel restores the field, drops the step and its entries, and returns the record to Stored.
TEST_F(Undo, CancelRestoresTheValuesAndDropsTheirEntries) {
  mail->Edit();
  SetText(*mail, kUserName, "carl");
  mail->Cancel();
  EXPECT_EQ(Text(*mail, kUserName), "ann");
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(LogCount(), logBefore);
  EXPECT_EQ(mail->State, TItemState::Stored);
}

// The record comes back with its former GUID, parent, values and Stored state, and with a null
// operation stamp; the log shrinks back to its size before the deletion.
TEST_F(Undo, DeletedRecordComesBackWithItsIdAndValues) {
  const TGuid id = mail->Guid;
  mail->Delete();
  EXPECT_GT(LogCount(), logBefore);
  TPwdItem* back = UndoOnce();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Guid, id);
  EXPECT_EQ(base.FindItem(id), back);
  EXPECT_EQ(back->ParentFolder(), work);
  auto* record = static_cast<TPwdPassword*>(back);
  EXPECT_EQ(Text(*record, kTitle), "Mail");
  EXPECT_EQ(Text(*record, kPassword), "s3cret");
  EXPECT_EQ(record->State, TItemState::Stored);
  EXPECT_TRUE(record->OperationStamp.IsNull());
  EXPECT_EQ(base.AllRecords.IndexOf(record), 0);
  EXPECT_EQ(LogCount(), logBefore);
}

// With the folder's undo step removed, the record's parent no longer exists, so undo recreates
// nothing, returns nullptr and still consumes the step.
TEST_F(Undo, DeletedRecordOfAVanishedFolderIsNotRecreated) {
  const TGuid id = mail->Guid;
  mail->Delete();
  work->Delete();
  base.UndoList->Delete(UndoCount() - 1);  // the folder's own deletion can no longer be undone
  EXPECT_EQ(UndoOnce(), nullptr);
  EXPECT_EQ(base.FindItem(id), nullptr);
  EXPECT_EQ(UndoCount(), 0);
}

// Deleting Work with one subfolder and two records leaves four steps, one for each of the four
// items, yet a single undo takes all four back, restoring the tree under the folder's original
// GUID.
TEST_F(Undo, DeletedFolderComesBackWithEverythingBelow) {
  TPwdFolder* inner = AddFolder(*work, "Inner");
  TPwdPassword* bank = AddRecord(*inner, "Bank", "bob");
  const TGuid workId = work->Guid, innerId = inner->Guid, bankId = bank->Guid, mailId = mail->Guid;
  base.UndoList->Clear();
  const int before = LogCount();
  work->Delete();
  EXPECT_EQ(UndoCount(), 4);
  TPwdItem* back = UndoOnce();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Guid, workId);
  EXPECT_EQ(static_cast<TPwdFolder*>(back)->Name, "Work");
  ASSERT_NE(base.FindItem(innerId), nullptr);
  EXPECT_EQ(base.FindItem(innerId)->ParentFolder(), back);
  ASSERT_NE(base.FindItem(bankId), nullptr);
  EXPECT_EQ(Text(*static_cast<TPwdPassword*>(base.FindItem(bankId)), kUserName), "bob");
  EXPECT_NE(base.FindItem(mailId), nullptr);
  EXPECT_EQ(LogCount(), before);
  EXPECT_EQ(UndoCount(), 0);
}

// The folder returns with its own list of the same length, including the clerk's denial of "V",
// while the clerk keeps "V" at the root.
TEST_F(Undo, DeletedFolderComesBackWithItsOwnPermissions) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IUDV");
  work->SetInheritRights(false);
  work->Permissions->SetEntry(clerk->Guid(), "", "V");
  const TGuid id = work->Guid;
  const int entries = work->Permissions->Count();
  work->Delete();
  UndoOnce();
  TPwdItem* back = base.FindItem(id);
  ASSERT_NE(back, nullptr);
  ASSERT_FALSE(back->InheritsPermissions());
  EXPECT_EQ(back->Permissions->Count(), entries);
  base.Logon(clerk->Guid());
  EXPECT_FALSE(back->HasRights("V"));  // the denial came back too
  EXPECT_TRUE(base.HasRights(nullptr, "V"));
}

// A move counts as one operation: one undo puts Work back under the root with both its records and
// empties Archive.
TEST_F(Undo, MoveIsTakenBackAsOneOperation) {
  TPwdFolder* archive = AddFolder(base, "Archive");
  AddRecord(*work, "Bank", "bob");
  base.UndoList->Clear();
  const int before = LogCount();
  TPwdItem* moved = work->MoveTo(*archive);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(archive->Items->Count(), 1);
  TPwdItem* back = UndoOnce();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsFolder());
  EXPECT_EQ(back->ParentFolder(), &base);
  EXPECT_EQ(static_cast<TPwdFolder*>(back)->Items->Count(), 2);
  EXPECT_EQ(archive->Items->Count(), 0);
  EXPECT_EQ(LogCount(), before);
  EXPECT_EQ(UndoCount(), 0);
}

// Undoing the copy returns Archive, which still exists, rather than the removed copy.
TEST_F(Undo, UndoOfACopiedFolderShowsAnItemThatStillExists) {
  TPwdFolder* archive = AddFolder(base, "Archive");
  base.UndoList->Clear();
  work->CopyTo(*archive);
  EXPECT_EQ(UndoOnce(), archive);
  EXPECT_EQ(archive->Items->Count(), 0);
}

}  // namespace
}  // namespace corvane
