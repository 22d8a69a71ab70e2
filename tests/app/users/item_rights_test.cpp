// The rights of a folder or record as a person edits them: the entries that
// apply, grants, denials and removals of one user's entry, inheritance.

#include <gtest/gtest.h>

#include "app/users/item_rights.h"
#include "engine/messages.h"
#include "tests/engine/access_fixture.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;
using TKind = TItemRightsChange::TKind;

// Fixture: users Admin and Clerk, the folder Work holding Mail, and Modified cleared so each test
// can see whether a call marks the database changed.
class ItemRightsTest : public test::TAccessFixture {
 protected:
  ItemRightsTest() {
    admin = AddUser("Admin", "");
    clerk = AddUser("Clerk", "IU");
    work = AddFolder(base, "Work");
    mail = AddRecord(*work, "Mail");
    base.SetModified(false);
  }

  // "name granted/denied" per entry that applies to `item`.
  static std::vector<std::string> Entries(TPwdItem& item) {
    std::vector<std::string> entries;
    for (const TItemRightsEntry& entry : ReadItemRights(item).entries)
      entries.push_back((entry.user ? entry.user->Name() : "?") + " " + entry.granted + "/" + entry.denied);
    return entries;
  }

  TPwdBaseUser* admin;
  TPwdBaseUser* clerk;
  TPwdFolder* work;
  TPwdPassword* mail;
};

TEST_F(ItemRightsTest, AnInheritingItemShowsTheListItInherits) {
  // Mail and Work both inherit, so the source is the root, whose entries show each user's own
  // rights.
  const TItemRights rights = ReadItemRights(*mail);
  EXPECT_FALSE(rights.own);
  EXPECT_EQ(rights.source, &base);
  EXPECT_EQ(Entries(*mail), (std::vector<std::string>{"Default /", "Admin /", "Clerk IU/"}));

  // Once Work stops inheriting, Mail's source becomes Work, and giving the inheritance back points
  // it at the root again.
  SetItemInherits(*work, false);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(ReadItemRights(*mail).source, work);
  EXPECT_TRUE(ReadItemRights(*work).own);
  SetItemInherits(*work, true);
  EXPECT_EQ(ReadItemRights(*mail).source, &base);
}

TEST_F(ItemRightsTest, GrantedInsertDeniedModifyAllowsAddingButNotEditing) {
  const TItemRightsChange changes[] = {{TKind::Grant, clerk, "I"}, {TKind::Deny, clerk, "U"}};
  // Work still inherits, so the change first gives it its own list copied from the root, then
  // merges the grant and the denial into Clerk's one entry.
  ChangeItemRights(*work, changes);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(Entries(*work), (std::vector<std::string>{"Default /", "Admin /", "Clerk I/U"}))
      << "one entry per user, the others copied from the root";

  base.Logon(clerk->Guid());
  // Inside Work, Clerk may insert but not edit Mail, because "U" is denied there.
  EXPECT_NO_THROW(AddRecord(*work, "Bank"));
  EXPECT_EQ(ErrorOf([&] { mail->Edit(); }), "Access denied.");
  EXPECT_NO_THROW(AddRecord(base, "Elsewhere")) << "outside the folder his own rights apply";
}

TEST_F(ItemRightsTest, AUserWithoutAnEntryStartsFromHisOwnRights) {
  SetItemInherits(*work, false);
  // Guest is added after Work got its list, so Guest has no entry there; the denial starts from
  // Guest's own rights, giving "IUDV/D".
  TPwdBaseUser* guest = AddUser("Guest", "IUDV");  // after the folder got its list
  const TItemRightsChange deny[] = {{TKind::Deny, guest, "D"}};
  ChangeItemRights(*work, deny);
  EXPECT_EQ(Entries(*work).back(), "Guest IUDV/D");
  // A denial of "-" removes the denial, and a grant of "-" leaves an entry that grants nothing
  // rather than no entry.
  const TItemRightsChange none[] = {{TKind::Deny, guest, "-"}, {TKind::Grant, guest, "-"}};
  ChangeItemRights(*work, none);
  EXPECT_EQ(Entries(*work).back(), "Guest -/");
}

TEST_F(ItemRightsTest, ClearRemovesEveryEntryOfTheUserAndAGrantKeepsOne) {
  SetItemInherits(*work, false);
  // A second Clerk entry makes four entries; the grant then merges them into one that holds
  // exactly "IUD", dropping the "V".
  work->Permissions->SetEntry(clerk->Guid(), "V", "");
  ASSERT_EQ(Entries(*work).size(), 4u);
  const TItemRightsChange grant[] = {{TKind::Grant, clerk, "IUD"}};
  ChangeItemRights(*work, grant);
  EXPECT_EQ(Entries(*work), (std::vector<std::string>{"Default /", "Admin /", "Clerk IUD/"}));
  const TItemRightsChange clear[] = {{TKind::Clear, clerk, {}}};
  // Clear takes away every Clerk entry, so Clerk has no rights at all on Work.
  ChangeItemRights(*work, clear);
  EXPECT_EQ(Entries(*work), (std::vector<std::string>{"Default /", "Admin /"}));
  base.Logon(clerk->Guid());
  EXPECT_FALSE(work->HasRights("")) << "no entry: nothing there";
}

TEST_F(ItemRightsTest, RefusedChangesLeaveEverythingAsItWas) {
  // Clerk lacks "A", so both the rights change and the inheritance switch are refused, and the
  // database is not marked modified.
  base.Logon(clerk->Guid());
  const TItemRightsChange grant[] = {{TKind::Grant, clerk, "AIUD"}};
  EXPECT_EQ(ErrorOf([&] { ChangeItemRights(*work, grant); }), "Access denied.");
  EXPECT_EQ(ErrorOf([&] { SetItemInherits(*work, false); }), "Access denied.");
  EXPECT_FALSE(ReadItemRights(*work).own);
  EXPECT_FALSE(base.Modified);

  base.Logon(admin->Guid());
  const std::string root = "The rights on the root folder are the users' own rights; they change with the users.";
  // On the root both calls are refused with the same message even for Admin, and Clerk's root
  // entry keeps his own "IU".
  EXPECT_EQ(ErrorOf([&] { ChangeItemRights(base, grant); }), root);
  EXPECT_EQ(ErrorOf([&] { SetItemInherits(base, true); }), root);
  EXPECT_EQ(Entries(base).back(), "Clerk IU/");
}

}  // namespace
}  // namespace corvane
