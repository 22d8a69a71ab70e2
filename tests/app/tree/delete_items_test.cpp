// Deleting chosen folders and records: what is refused before anything
// happens, and how a refusal half-way stops the walk.

#include "app/tree/delete_items.h"

#include <gtest/gtest.h>

#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

// Fixture whose constructor adds Clerk with rights "IUD", the folder Work under the root and the
// record Mail inside Work, so every test starts from the same small tree.
class DeleteItems : public test::TAccessFixture {
 protected:
  DeleteItems() {
    // Clerk's own rights include "D", so Clerk is refused a deletion only on an item that Protect
    // has given its own list.
    clerk = AddUser("Clerk", "IUD");
    work = AddFolder(base, "Work");
    mail = AddRecord(*work, "Mail");
  }

  // `item` gets its own permissions, in which Clerk may not delete.
  void Protect(TPwdItem& item) {
    // Inheritance is turned off first, so that the cleared list belongs to the item alone and the
    // root's entries no longer reach it.
    item.SetInheritRights(false);
    item.Permissions->Clear();
    // An entry for TGuid{} with nothing granted or denied comes first, then Clerk's entry with
    // only "IU", so that item has no "D" for Clerk.
    item.Permissions->SetEntry(TGuid{}, "", "");
    item.Permissions->SetEntry(clerk->Guid(), "IU", "");
  }

  TPwdBaseUser* clerk;
  TPwdFolder* work;
  TPwdPassword* mail;
};

// The whole table is checked through DeleteRefusal alone: the root is refused even with
// withContent set, Work (which holds Mail) is refused only while content is not agreed to, and an
// empty folder or a record passes either way.
TEST_F(DeleteItems, RootAndFoldersWithContentAreRefusedUnlessAgreed) {
  TPwdFolder* empty = AddFolder(base, "Empty");
  struct TCase {
    const TPwdItem* item;
    bool withContent;
    TDeleteRefusal refusal;
  };
  const TCase cases[] = {
      {&base, true, TDeleteRefusal::Root},
      {work, false, TDeleteRefusal::NotEmpty},
      {work, true, TDeleteRefusal::None},
      {empty, false, TDeleteRefusal::None},
      {mail, false, TDeleteRefusal::None},
  };
  // DeleteRefusal is only asked, so nothing is deleted between cases and every case sees the same
  // tree.
  for (const TCase& c : cases) EXPECT_EQ(DeleteRefusal(*c.item, c.withContent), c.refusal);
}

TEST_F(DeleteItems, AProtectedRecordStopsTheWalkAndTheLaterOnesStay) {
  TPwdPassword* second = AddRecord(base, "Second");
  TPwdPassword* third = AddRecord(base, "Third");
  // The Guid is read before the walk because, once Mail is gone, the only way to check it is to
  // look up its id.
  const TGuid firstId = mail->Guid;
  Protect(*second);
  // Clerk is logged on only after Protect has run, so the rights change itself is not judged by
  // Clerk's rights; from here on they decide each deletion.
  base.Logon(clerk->Guid());

  // The walk goes in list order: Mail is deleted (deleted = 1), Second is refused with "Access
  // denied." and Third is never tried, so it is still found afterwards.
  const TDeleteOutcome outcome = corvane::DeleteItems(base, {mail, second, third});
  EXPECT_EQ(outcome.deleted, 1u);
  EXPECT_EQ(outcome.error, "Access denied.");
  EXPECT_EQ(base.FindItem(firstId), nullptr);
  EXPECT_EQ(base.FindItem(second->Guid), second);
  EXPECT_EQ(base.FindItem(third->Guid), third);
}

// Mail inside Work is protected, so the folder is refused as a whole: nothing is deleted and Work
// still holds its one record.
TEST_F(DeleteItems, AFolderWithAProtectedRecordIsRefusedWhole) {
  Protect(*mail);
  base.Logon(clerk->Guid());
  const TDeleteOutcome outcome = corvane::DeleteItems(base, {work});
  EXPECT_EQ(outcome.deleted, 0u);
  EXPECT_EQ(outcome.error, "Access denied.");
  EXPECT_EQ(work->Items->Count(), 1);
}

TEST_F(DeleteItems, AnItemDeletedWithItsFolderBeforeIsSkipped) {
  const TGuid workId = work->Guid, mailId = mail->Guid;
  // Deleting Work already takes Mail with it, so Mail and the repeated Work are skipped without an
  // error, and deleted counts 1.
  const TDeleteOutcome outcome = corvane::DeleteItems(base, {work, mail, work});
  EXPECT_EQ(outcome.deleted, 1u);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(base.FindItem(workId), nullptr);
  EXPECT_EQ(base.FindItem(mailId), nullptr);
  // Work was the root's only child, so the root is left empty.
  EXPECT_EQ(base.Items->Count(), 0);
}

}  // namespace
}  // namespace corvane
