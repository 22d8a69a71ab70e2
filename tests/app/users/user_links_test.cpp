/*
 * Checks LinkCandidates: for a user it offers the groups, for a group the users (the default user
 * among them), leaving out entries that are already linked and keeping list order.
 */
#include "app/users/user_links.h"

#include <gtest/gtest.h>

#include "tests/app/users_test_support.h"

namespace corvane {
namespace {

// Names of the offered entries, in the order they were returned.
std::vector<std::string> Names(const std::vector<const TPwdBaseUser*>& entries) {
  std::vector<std::string> names;
  for (const TPwdBaseUser* entry : entries) names.push_back(entry->Name());
  return names;
}

TEST(UserLinksTest, OffersTheOtherKindNotLinkedYetInListOrder) {
  TPwdBaseUsersList users(nullptr);
  test::AddUserEntry(users, "Default", "");
  const TPwdBaseUser& staff = test::AddUserEntry(users, "Staff", "I", kGroupDatabase);
  const TPwdBaseUser& ann = test::AddUserEntry(users, "ann", "A");
  test::AddUserEntry(users, "wheel", "A", kGroupDomain);
  test::AddUserEntry(users, "bob", "V", kUserDomain);

  // A user is offered both the database group and the domain group.
  EXPECT_EQ(Names(LinkCandidates(users, /*forGroup=*/false, {})), (std::vector<std::string>{"Staff", "wheel"}));
  EXPECT_EQ(Names(LinkCandidates(users, false, {staff.Guid()})), (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(Names(LinkCandidates(users, /*forGroup=*/true, {ann.Guid()})), (std::vector<std::string>{"Default", "bob"}));
}

}  // namespace
}  // namespace corvane
