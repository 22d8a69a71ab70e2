// The rights check of the current user on items, folder permission lists,
// and how the root list follows the users.

#include <gtest/gtest.h>

#include "platform/error.h"
#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

using test::TAccessFixture;

class RightsCheck : public TAccessFixture {
 protected:
  // Every test starts from the same users: the administrator gets an empty rights string, which
  // these tests show grants every letter including "A", and the clerk gets "I" and "U"; Work is
  // made under the root and inherits the root list until a test gives it its own.
  RightsCheck() {
    admin = AddUser("Admin", "");
    clerk = AddUser("Clerk", "IU");
    work = AddFolder(base, "Work");
  }

  // Gives `work` its own list, starting as a copy of the root's.
  void OwnListOnWork() { work->SetInheritRights(false); }

  TPwdBaseUser* admin;
  TPwdBaseUser* clerk;
  TPwdFolder* work;
};

// With the password cleared, a user whose rights are "-" still passes every check, for single
// letters, the full set and the empty string, and may even start an edit.
TEST_F(RightsCheck, ADatabaseWithoutPasswordAllowsEverything) {
  TPwdBaseUser* nobody = AddUser("Nobody", "-");
  base.Password.clear();
  base.Logon(nobody->Guid());
  for (const char* letters : {"A", "I", "U", "D", "V", "AIUDVMPLSF", ""}) {
    EXPECT_TRUE(base.HasRights(work, letters)) << letters;
  }
  EXPECT_NO_THROW(work->Edit());
}

TEST_F(RightsCheck, GrantsLimitUsersAndDenialsLimitEveryone) {
  OwnListOnWork();
  // The second argument grants and the third denies, so the clerk may insert in Work but not
  // update there.
  work->Permissions->SetEntry(clerk->Guid(), "I", "U");
  TPwdPassword* record = AddRecord(*work, "Mail");

  base.Logon(clerk->Guid());
  EXPECT_TRUE(work->HasRights("I"));
  EXPECT_FALSE(work->HasRights("U"));
  EXPECT_NO_THROW(AddRecord(*work, "Bank"));  // inserting is allowed
  // Edit must throw the "Access denied." error, and the record must stay Stored afterwards, so a
  // refused edit leaves no half-started state.
  try {
    record->Edit();
    FAIL() << "editing without \"U\" must be refused";
  } catch (const TError& e) {
    EXPECT_STREQ(e.what(), "Access denied.");
  }
  EXPECT_EQ(record->State, TItemState::Stored);
  // A null folder checks only the user's own rights, "IU", so the denial on Work does not reach
  // beyond that folder.
  EXPECT_TRUE(base.HasRights(nullptr, "U"));  // elsewhere his own rights apply

  base.Logon(admin->Guid());
  EXPECT_TRUE(work->HasRights("U"));  // an administrator is not limited by grants...
  // The denial is set from the default user's session, then the administrator logs on again so the
  // check runs with the new entry.
  base.Logon(TGuid{});
  work->Permissions->SetEntry(admin->Guid(), "", "U");
  base.Logon(admin->Guid());
  EXPECT_FALSE(work->HasRights("U"));  // ...but by a denial,
  EXPECT_FALSE(work->HasRights("A"));  // which also takes "A" away in that folder
  // "D" was not denied, so the administrator's own rights still supply it.
  EXPECT_TRUE(work->HasRights("D"));
}

// The clerk inherits the root entry "IU". With requireAll every letter must be held, otherwise one
// is enough; for example "DI" fails as all because of "D" but passes as any because of "I". An
// empty string passes in both modes.
TEST_F(RightsCheck, AnyOrAllLetters) {
  base.Logon(clerk->Guid());
  struct Case {
    const char* letters;
    bool requireAll;
    bool result;
  } cases[] = {
      {"IU", true, true}, {"ID", true, false}, {"DI", true, false}, {"DI", false, true},
      {"DP", false, false}, {"", true, true},  {"A", true, false},  {"", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base.HasRights(work, c.letters, c.requireAll), c.result)
        << c.letters << (c.requireAll ? " all" : " any");
  }
}

TEST_F(RightsCheck, AUserWithoutAnEntryHasNoRightsAtAll) {
  OwnListOnWork();
  // Work's list was copied before Guest existed, so it has no entry for Guest at all; his "IUDV"
  // count at the root but not inside Work, where even an empty check fails and the effective
  // rights are just "-".
  TPwdBaseUser* guest = AddUser("Guest", "IUDV");  // added after the copy was made
  base.Logon(guest->Guid());
  EXPECT_TRUE(base.HasRights(nullptr, ""));
  EXPECT_FALSE(work->HasRights(""));
  EXPECT_FALSE(work->HasRights("V"));
  EXPECT_EQ(base.EffectiveRights(work), "-");
}

TEST_F(RightsCheck, ReadOnlyDatabaseRefusesChangesOnly) {
  // Read-only takes away "A", "I", "U" and "D" even from the administrator; the remaining letters
  // stay, and the effective rights list only them, with no leading "-".
  base.ReadOnly = 1;
  base.Logon(admin->Guid());
  for (char letter : std::string("AIUD")) EXPECT_FALSE(work->HasRights(std::string(1, letter))) << letter;
  for (char letter : std::string("VMPLSF")) EXPECT_TRUE(work->HasRights(std::string(1, letter))) << letter;
  EXPECT_EQ(base.EffectiveRights(work), "VMPLSF");
}

// The member's own "I" and the group's "V" are merged at logon into "-IV", with the member's GUID
// first and the group's after it.
TEST_F(RightsCheck, GroupRightsCountWhileGroupsAreChecked) {
  TPwdBaseUser* readers = AddUser("Readers", "V", kGroupDatabase);
  TPwdBaseUser* member = AddUser("Member", "I");
  member->Links().Add(readers);

  base.Logon(member->Guid());
  EXPECT_EQ(base.CurrentRights, "-IV");
  EXPECT_EQ(base.CurrentIdentities, (std::vector<TGuid>{member->Guid(), readers->Guid()}));
  EXPECT_TRUE(work->HasRights("IV"));

  // Rights are computed at logon, so the switch needs a fresh logon before the group's "V" drops
  // out.
  base.Users->SetCheckGroups(false);
  base.Logon(member->Guid());
  EXPECT_EQ(base.CurrentRights, "-I");
  EXPECT_FALSE(work->HasRights("V"));
}

TEST_F(RightsCheck, InheritingPermissionsIsAnAdministratorsChoice) {
  // Inner is made while Work still inherits; after Work gets its own list, Inner inherits from
  // Work instead of from the root.
  TPwdFolder* inner = AddFolder(*work, "Inner");
  OwnListOnWork();
  work->Permissions->SetEntry(clerk->Guid(), "V", "");
  EXPECT_TRUE(inner->InheritsPermissions());
  // Modified is cleared first so the test can see that changing inheritance sets it.
  base.Modified = 0;
  inner->SetInheritRights(false);
  EXPECT_FALSE(inner->InheritsPermissions());
  EXPECT_TRUE(base.Modified);
  ASSERT_EQ(inner->Permissions->Count(), work->Permissions->Count());  // a copy of the nearest own list
  // The clerk's entry was added after the copy of the root list, so it is the last entry of Work's
  // list and therefore of Inner's copy.
  EXPECT_EQ((*inner->Permissions)[inner->Permissions->Count() - 1].Granted, "V");

  base.Logon(clerk->Guid());
  // Without "A" the clerk may neither change inheritance nor edit an entry, and a refused change
  // leaves Inner with its own list.
  EXPECT_THROW(inner->SetInheritRights(true), TError);
  EXPECT_THROW(work->Permissions->SetEntry(clerk->Guid(), "", ""), TError);
  EXPECT_FALSE(inner->InheritsPermissions());

  base.Logon(admin->Guid());
  inner->SetInheritRights(true);
  EXPECT_TRUE(inner->InheritsPermissions());
}

// The root list holds one entry per user, in the order of the users list, with each user's rights
// as the granted letters; the default user's entry has the null GUID. Deleting index 1 removes the
// administrator, and recreating the default user leaves only its entry.
TEST_F(RightsCheck, RootListFollowsTheUsers) {
  auto rootEntries = [&] {
    std::vector<std::pair<TGuid, std::string>> entries;
    for (const auto& entry : *base.Permissions) entries.emplace_back(entry->Guid, entry->Granted);
    return entries;
  };
  using Entries = std::vector<std::pair<TGuid, std::string>>;
  EXPECT_EQ(rootEntries(), (Entries{{TGuid{}, ""}, {admin->Guid(), ""}, {clerk->Guid(), "IU"}}));
  clerk->SetRights("V");
  EXPECT_EQ(rootEntries(), (Entries{{TGuid{}, ""}, {admin->Guid(), ""}, {clerk->Guid(), "V"}}));
  base.Users->Delete(1);
  EXPECT_EQ(rootEntries(), (Entries{{TGuid{}, ""}, {clerk->Guid(), "V"}}));
  base.CreateDefaultUser();
  EXPECT_EQ(rootEntries(), (Entries{{TGuid{}, ""}}));
}

}  // namespace
}  // namespace corvane
