// Pasting copied and cut folders and records into a folder.

#include "app/tree/paste_items.h"

#include <gtest/gtest.h>

#include "tests/engine/access_fixture.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;

// Fixture tree: Work, holding Mail, which holds the record Gmail (user "me", password "hunter2");
// beside Work are Archive and the record Shop, all under the root.
class PasteItems : public test::TAccessFixture {
 protected:
  PasteItems() {
    work = AddFolder(base, "Work");
    mail = AddFolder(*work, "Mail");
    gmail = AddRecord(*mail, "Gmail", "me", "hunter2");
    archive = AddFolder(base, "Archive");
    shop = AddRecord(base, "Shop");
  }

  // Folders are named by Name and records by Title, so expectations can compare both kinds the
  // same way.
  static std::string Name(TPwdItem& item) {
    return item.IsFolder() ? static_cast<TPwdFolder&>(item).Name : static_cast<TPwdPassword&>(item).Title();
  }

  TPwdFolder* work;
  TPwdFolder* mail;
  TPwdPassword* gmail;
  TPwdFolder* archive;
  TPwdPassword* shop;
};

// Cut and copy are both tried into Work itself and into its child Mail; Shop comes first in the
// list yet never moves, so the check runs before any item is pasted.
TEST_F(PasteItems, AFolderIntoItselfOrItsSubfolderIsRefusedBeforeAnythingMoves) {
  for (const bool cut : {true, false}) {
    for (TPwdFolder* target : {work, mail}) {
      SCOPED_TRACE(Name(*target) + (cut ? " cut" : " copy"));
      EXPECT_EQ(ErrorOf([&] { (void)corvane::PasteItems({shop, work}, *target, cut); }),
                "Cannot paste parent folder into the child folder.");
      EXPECT_EQ(shop->ParentFolder(), &base);
      EXPECT_EQ(work->ParentFolder(), &base);
      EXPECT_EQ(mail->Items->Count(), 1);
    }
  }
  // Pasting the root folder is refused with its own message, even as a copy into an unrelated
  // folder.
  EXPECT_EQ(ErrorOf([&] { (void)corvane::PasteItems({&base}, *archive, false); }),
            std::string(spaste_rootfolder));
}

TEST_F(PasteItems, CutMovesItemsAndLeavesThoseAlreadyInTheTarget) {
  // Cutting into the folder that already holds the items hands back the same objects in list
  // order, so nothing is moved.
  const TPasteOutcome outcome = corvane::PasteItems({shop, work}, base, true);
  ASSERT_EQ(outcome.pasted.size(), 2u);
  EXPECT_EQ(outcome.pasted[0], shop);  // already there: the same item
  EXPECT_EQ(outcome.pasted[1], work);

  const TGuid mailId = mail->Guid;
  // Gmail lies inside Mail, so it travels with its folder and is not pasted a second time; only
  // one pasted item is reported.
  const TPasteOutcome moved = corvane::PasteItems({mail, gmail}, *archive, true);
  EXPECT_FALSE(moved.error);
  // The record went with its folder, so it was not found again on its own.
  ASSERT_EQ(moved.pasted.size(), 1u);
  // The moved folder is a new object in Archive: the old Guid of Mail is no longer found, and the
  // record inside keeps its password.
  EXPECT_EQ(base.FindItem(mailId), nullptr);
  EXPECT_EQ(work->Items->Count(), 0);
  ASSERT_EQ(archive->Items->Count(), 1);
  auto* copy = static_cast<TPwdFolder*>((*archive->Items)[0]);
  EXPECT_EQ(copy, moved.pasted[0]);
  EXPECT_EQ(copy->Name, "Mail");
  ASSERT_EQ(copy->Items->Count(), 1);
  EXPECT_EQ(Text(*static_cast<TPwdPassword*>((*copy->Items)[0]), test::kPassword), "hunter2");
}

// Clerk may insert, update and delete in general, but Gmail's own list leaves Clerk without "D".
TEST_F(PasteItems, AMoveTheUserMayNotDeleteWholeStopsTheWalk) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IUD");
  gmail->SetInheritRights(false);
  gmail->Permissions->Clear();
  gmail->Permissions->SetEntry(TGuid{}, "", "");
  gmail->Permissions->SetEntry(clerk->Guid(), "IU", "");
  base.Logon(clerk->Guid());

  // Later is added after Clerk logs on and lies after Work in the list, so it shows that the walk
  // stops at Work.
  TPwdPassword* later = AddRecord(base, "Later");
  const TPasteOutcome outcome = corvane::PasteItems({shop, work, later}, *archive, true);
  EXPECT_EQ(outcome.error, "Access denied.");
  ASSERT_EQ(outcome.pasted.size(), 1u);  // Shop moved before the refusal
  EXPECT_EQ(Name(*outcome.pasted[0]), "Shop");
  EXPECT_EQ(outcome.pasted[0]->ParentFolder(), archive);
  // Nothing of Work moved, not even the parts Clerk may delete.
  EXPECT_EQ(work->ParentFolder(), &base);
  EXPECT_EQ(mail->Items->Count(), 1);
  // Archive holds only Shop, so no part of Work was moved, not even the parts Clerk may delete.
  EXPECT_EQ(archive->Items->Count(), 1);
  EXPECT_EQ(later->ParentFolder(), &base);
}

// Gmail's list has only an empty TGuid{} entry, so Clerk, who has no entry of his own there, may
// not see it; copying Work is then refused, after Shop was already copied.
TEST_F(PasteItems, AFolderWithARecordTheUserMayNotSeeIsNotCopied) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IUD");
  gmail->SetInheritRights(false);
  gmail->Permissions->Clear();
  gmail->Permissions->SetEntry(TGuid{}, "", "");
  base.Logon(clerk->Guid());

  const TPasteOutcome outcome = corvane::PasteItems({shop, work}, *archive, false);
  EXPECT_EQ(outcome.error, "Access denied.");
  ASSERT_EQ(outcome.pasted.size(), 1u);
  EXPECT_EQ(archive->Items->Count(), 1);  // the copy of Shop only
}

TEST_F(PasteItems, CopiesGetNewItemsAndUniqueFolderNames) {
  // Archive already holds a "Work", so the copy is named "Work (2)".
  AddFolder(*archive, "Work");
  const TPasteOutcome outcome = corvane::PasteItems({work, shop}, *archive, false);
  ASSERT_EQ(outcome.pasted.size(), 2u);
  EXPECT_EQ(Name(*outcome.pasted[0]), "Work (2)");
  // A copied record is a new item with a new Guid, and the original stays under the root.
  EXPECT_NE(outcome.pasted[1], shop);
  EXPECT_NE(outcome.pasted[1]->Guid, shop->Guid);
  EXPECT_EQ(shop->ParentFolder(), &base);
  EXPECT_EQ(work->Items->Count(), 1);
}

// The copy goes into the root of a separate empty database: its GetBase is that database, its
// nested Mail keeps its one record, and the source Work is left in place.
TEST_F(PasteItems, CopiesGoIntoAnotherDatabase) {
  TPwdBase other;
  const TPasteOutcome outcome = corvane::PasteItems({work}, other, false);
  ASSERT_EQ(outcome.pasted.size(), 1u);
  EXPECT_EQ(outcome.pasted[0]->GetBase(), &other);
  auto* copy = static_cast<TPwdFolder*>(outcome.pasted[0]);
  ASSERT_EQ(copy->Items->Count(), 1);
  EXPECT_EQ(static_cast<TPwdFolder*>((*copy->Items)[0])->Items->Count(), 1);
  EXPECT_EQ(work->ParentFolder(), &base);
}

}  // namespace
}  // namespace corvane
