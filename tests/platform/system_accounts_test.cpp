/*
 * Checks the account listing against the running process. The current user must match getuid, must
 * not be a group, and must appear exactly once among the users. Users and groups must each be
 * sorted by name, and the groups must hold a named group with identifier "0".
 */
#include "platform/system_accounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace corvane {
namespace {

// Ascending by name under std::string comparison; equal neighbours also pass, so a duplicate is
// caught only by the count in the test.
bool Sorted(const std::vector<TSystemAccount>& accounts) {
  return std::is_sorted(accounts.begin(), accounts.end(),
                        [](const TSystemAccount& a, const TSystemAccount& b) { return a.name < b.name; });
}

TEST(SystemAccountsTest, ListsTheRunningUserAndTheRootGroupSortedOnce) {
  const TSystemAccount me = CurrentSystemUser();
  ASSERT_FALSE(me.name.empty());
  EXPECT_EQ(me.id, std::to_string(getuid()));
  EXPECT_FALSE(me.group);

  const std::vector<TSystemAccount> users = SystemUsers();
  EXPECT_TRUE(Sorted(users));
  EXPECT_EQ(std::count_if(users.begin(), users.end(), [&](const TSystemAccount& a) { return a.name == me.name; }), 1);

  const std::vector<TSystemAccount> groups = SystemGroups();
  EXPECT_TRUE(Sorted(groups));
  const auto root = std::find_if(groups.begin(), groups.end(), [](const TSystemAccount& a) { return a.id == "0"; });
  ASSERT_NE(root, groups.end());
  EXPECT_TRUE(root->group);
  EXPECT_FALSE(root->name.empty());
}

}  // namespace
}  // namespace corvane
