// Folder names, copying and moving, lookup by id, record filtering and the
// database-wide "may change anything" answer.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/error.h"
#include "tests/engine/access_fixture.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;
using test::kTitle;
using test::TAccessFixture;

// Fixture tree on top of TAccessFixture's `base`: folders "Work" and "Home" under the root, with
// record "Mail" inside "Work". Each test starts from this tree. Log positions are read with
// LogCount() inside the test, so the entries made here never disturb a test's counts.
class FolderTree : public TAccessFixture {
 protected:
  FolderTree() {
    work = AddFolder(base, "Work");
    home = AddFolder(base, "Home");
    mail = AddRecord(*work, "Mail");
  }

  // Wraps SetName in its own Edit/Post pair, so the rename is posted as one complete change. Tests
  // use it where they check the logged effect rather than the error.
  static void Rename(TPwdFolder& folder, const std::string& name) {
    folder.Edit();
    folder.SetName(name);
    folder.Post();
  }

  TPwdFolder* work;
  TPwdFolder* home;
  TPwdPassword* mail;
};

// The cases run in order on the same folder, so each result is the next case's starting name.
// "Bank" is accepted because only sibling folders clash, giving "Bank". "Home" throws, and the
// name stays "Bank". "home" is accepted because the comparison is case exact.
TEST_F(FolderTree, RenameRules) {
  AddRecord(base, "Bank");
  struct Case {
    const char* name;
    const char* error;
    const char* result;
  } cases[] = {
      {"Bank", "(no error)", "Bank"},                                    // a sibling record's name
      {"Home", "Duplicate folder name 'Home'.", "Bank"},       // a sibling folder's name
      {"home", "(no error)", "home"},                                    // the check is exact
  };
  for (const Case& c : cases) {
    work->Edit();
    // Post runs even after SetName has thrown, so the folder never stays in edit state and the
    // name check sees what was actually stored.
    EXPECT_EQ(ErrorOf([&] { work->SetName(c.name); }), c.error) << c.name;
    work->Post();
    EXPECT_EQ(work->Name, c.result) << c.name;
  }

  // The count is taken after the cases. Renaming to the current name must add no entry, while the
  // real rename adds one entry with FieldNumber -1 that carries the old and new names.
  const int log = LogCount();
  Rename(*work, "home");  // its own name: nothing happens
  EXPECT_EQ(LogCount(), log);
  Rename(*work, "Office");
  ASSERT_EQ(LogCount(), log + 1);
  EXPECT_EQ(LogEntry(log).FieldNumber, -1);
  EXPECT_EQ(LogEntry(log).OldText, "home");
  EXPECT_EQ(LogEntry(log).NewText, "Office");
}

TEST_F(FolderTree, RenamingTheDatabaseNeedsAdministratorRights) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IUD");
  base.Logon(clerk->Guid());
  // The clerk's "IUD" rights are not enough to rename the root; the error text is compared
  // exactly.
  EXPECT_EQ(ErrorOf([&] { base.SetName("Mine"); }), "Access denied.");
  base.Logon(TGuid{});
  base.SetName("Mine");
  EXPECT_EQ(base.Name, "Mine");
}

// MakeUniqueName keeps a free name, or the asking folder's own name, unchanged. Otherwise it
// appends " (n)", counting from 2 past every taken name. With "Work" taken the result is "Work
// (2)"; once "Work (2)" exists it is "Work (3)".
TEST_F(FolderTree, UniqueNamesNumberFromTwo) {
  EXPECT_EQ(home->MakeUniqueName("Away"), "Away");
  EXPECT_EQ(home->MakeUniqueName("Home"), "Home");  // its own name is no clash
  EXPECT_EQ(home->MakeUniqueName("Work"), "Work (2)");
  AddFolder(base, "Work (2)");
  EXPECT_EQ(home->MakeUniqueName("Work"), "Work (3)");

  TPwdFolder* inner = AddFolder(*home, "Work");
  // CopyTo applies the same rule. The inner "Work" lands in the root, where "Work" and "Work (2)"
  // already exist, so the copy is named "Work (3)".
  TPwdItem* copy = inner->CopyTo(base);
  EXPECT_EQ(static_cast<TPwdFolder*>(copy)->Name, "Work (3)");
}

// The moved subtree is four items: Work, its record Mail, its subfolder Sub, and Sub's record
// Deep. MoveTo rebuilds them under new ids and returns the new top folder. None of the old ids can
// be found afterwards, and `work` is only compared by address because it has been freed.
TEST_F(FolderTree, MoveLogsOneDeletionAndOneInsertionPerItemUnderOneStamp) {
  TPwdFolder* sub = AddFolder(*work, "Sub");
  TPwdPassword* deep = AddRecord(*sub, "Deep");
  const TGuid oldIds[] = {work->Guid, sub->Guid, mail->Guid, deep->Guid};
  const int log = LogCount();

  TPwdItem* moved = work->MoveTo(*home);
  ASSERT_EQ(home->Items->Count(), 1);
  EXPECT_EQ((*home->Items)[0], moved);
  EXPECT_EQ(base.Items->IndexOf(work), -1);  // `work` is gone (freed)
  for (const TGuid& id : oldIds) EXPECT_EQ(base.FindItem(id), nullptr);
  // The count stays at 2 because Mail and Deep are re-created, not duplicated.
  EXPECT_EQ(base.AllRecords.Count(), 2);

  std::set<TGuid> stamps;
  int inserts = 0, deletes = 0;
  std::set<TGuid> deleted;
  for (int i = log; i < LogCount(); ++i) {
    stamps.insert(LogEntry(i).OperationStamp);
    // Field entries other than the title are skipped so that each record is counted once. Folders
    // are counted by their name entry, whose field number is negative.
    if (LogEntry(i).FieldNumber >= 0 && LogEntry(i).FieldNumber != kTitle) continue;
    if (LogEntry(i).ChangeKind == TChangeKind::Insert) ++inserts;
    if (LogEntry(i).ChangeKind == TChangeKind::Delete) {
      ++deletes;
      deleted.insert(LogEntry(i).ItemGuid);
    }
  }
  // All entries share one stamp, so the whole move is a single operation.
  EXPECT_EQ(stamps.size(), 1u);
  EXPECT_EQ(inserts, 4);  // two folders by name, two records by title
  EXPECT_EQ(deletes, 4);
  EXPECT_EQ(deleted, std::set<TGuid>(std::begin(oldIds), std::end(oldIds)));

  // A single Undo brings back all four old ids, empties Home again, and removes every entry the
  // move logged.
  base.UndoList->Undo();
  for (const TGuid& id : oldIds) EXPECT_NE(base.FindItem(id), nullptr);
  EXPECT_EQ(home->Items->Count(), 0);
  EXPECT_EQ(LogCount(), log);
}

TEST_F(FolderTree, AFolderCannotMoveIntoItselfOrBelow) {
  TPwdFolder* sub = AddFolder(*work, "Sub");
  const std::string error = "A folder cannot be moved into itself or one of its subfolders.";
  EXPECT_EQ(ErrorOf([&] { work->MoveTo(*work); }), error);
  EXPECT_EQ(ErrorOf([&] { work->MoveTo(*sub); }), error);
  // Both refused moves left Work untouched, still holding Mail and Sub.
  EXPECT_EQ(work->Items->Count(), 2);

  // A copy into itself takes the children as they were before it.
  work->CopyTo(*work);
  // The copy is appended at index 2 and holds only the two children Work had before the copy. It
  // keeps the name "Work" because no child of Work carries that name.
  EXPECT_EQ(work->Items->Count(), 3);
  auto* copy = static_cast<TPwdFolder*>((*work->Items)[2]);
  EXPECT_EQ(copy->Name, "Work");
  EXPECT_EQ(copy->Items->Count(), 2);
}

TEST_F(FolderTree, CopiedTopFolderOwnsAStructureOnlyWhereItMustDiffer) {
  // A folder using the root's structure copied below a folder with another one.
  home->CreateStructure(1);
  home->Structure->AddField("PIN", kFieldInteger, kKindRegular);
  // Work uses the root's structure, but Home now has its own. The copy therefore needs an own
  // structure equal to the root's, and the record's title still reads back through it.
  auto* intoOther = static_cast<TPwdFolder*>(work->CopyTo(*home));
  ASSERT_TRUE(intoOther->HasOwnStructure());
  EXPECT_TRUE(intoOther->Structure->SameStructure(*base.Structure));
  EXPECT_EQ(Text(*static_cast<TPwdPassword*>((*intoOther->Items)[0]), kTitle), "Mail");

  // Copied back beside the root's structure, the own copy is dropped.
  auto* back = static_cast<TPwdFolder*>(intoOther->CopyTo(base));
  EXPECT_FALSE(back->HasOwnStructure());
}

TEST_F(FolderTree, FindItemAnswersAsTheTreeWalk) {
  TPwdFolder* sub = AddFolder(*work, "Sub");
  TPwdPassword* deep = AddRecord(*sub, "Deep");
  // Without a second argument, FindItem on the database searches the whole tree, including the
  // root itself. On a folder, the flag chooses whether subfolders are searched: with false, only
  // the folder itself and its direct children are found.
  EXPECT_EQ(base.FindItem(deep->Guid), deep);
  EXPECT_EQ(base.FindItem(base.Guid), &base);
  EXPECT_EQ(work->FindItem(work->Guid, false), work);
  EXPECT_EQ(work->FindItem(mail->Guid, false), mail);
  EXPECT_EQ(work->FindItem(deep->Guid, false), nullptr);  // below a subfolder
  EXPECT_EQ(work->FindItem(deep->Guid, true), deep);
  EXPECT_EQ(home->FindItem(deep->Guid, true), nullptr);  // elsewhere in the tree
  EXPECT_EQ(base.FindItem(TGuid::Create()), nullptr);
}

TEST_F(FolderTree, FilterKeepsTheRecordsTheUserMaySeeAndTheCallbackAccepts) {
  TPwdPassword* bank = AddRecord(*home, "Bank");
  // FilterRecords fills VisibleRecords with the records that both the logged-on user may see and
  // the callback accepts. Here only Bank lies in "Home".
  base.FilterRecords([](const TPwdPassword& record) { return record.ParentFolder()->Name == "Home"; });
  ASSERT_EQ(base.VisibleRecords.Count(), 1);
  EXPECT_EQ(base.VisibleRecords[0], bank);

  TPwdBaseUser* clerk = AddUser("Clerk", "IU");
  mail->SetInheritRights(false);
  mail->Permissions->Clear();  // nobody holds an entry on `mail`
  base.Logon(clerk->Guid());
  // Mail no longer inherits rights and its own list is empty, so the clerk cannot see it. With a
  // null callback every record the user may see is kept, which leaves Bank alone.
  base.FilterRecords(nullptr);
  ASSERT_EQ(base.VisibleRecords.Count(), 1);
  EXPECT_EQ(base.VisibleRecords[0], bank);
}

TEST_F(FolderTree, CanModifyFollowsTheRightsAndReadOnly) {
  TPwdBaseUser* reader = AddUser("Reader", "V");
  base.Logon(reader->Guid());
  // A user with only "V" rights may change nothing anywhere in the database.
  EXPECT_FALSE(base.CanModify());
  base.Logon(TGuid{});
  work->SetInheritRights(false);
  work->Permissions->SetEntry(reader->Guid(), "U", "");
  base.Logon(reader->Guid());
  // One own permission list granting "U" is enough for CanModify to answer true, even though the
  // user's own rights are only "V".
  EXPECT_TRUE(base.CanModify());  // an own permission list somewhere allows it
  base.ReadOnly = 1;
  // ReadOnly overrides every right and makes the answer false.
  EXPECT_FALSE(base.CanModify());
}

}  // namespace
}  // namespace corvane
