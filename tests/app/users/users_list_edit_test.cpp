// The users page: deleting entries, and what OK makes of the list (the
// default user's rights and state, someone left to administer the database).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/front_end/message_box.h"
#include "app/users/users_list_edit.h"
#include "engine/users.h"
#include "tests/app/scripted_front_end.h"
#include "tests/app/users_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

class UsersListEditTest : public ::testing::Test {
 public:  // the case tables' preparations use Add
  // The default user is entry 0, with empty rights and a default-constructed guid.
  UsersListEditTest() { Add("Default", "", kUserDatabase, TGuid{}); }

  TPwdBaseUser& Add(const std::string& name, const std::string& rights, std::uint8_t type = kUserDatabase,
                    const TGuid& guid = TGuid::Create()) {
    return test::AddUserEntry(users, name, rights, type, guid);
  }

  TPwdBaseUsersList users{nullptr};
  // Members are built in declaration order, so frontEnd exists before installed takes it; the
  // questions asked and the queued answers live in frontEnd.
  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
};

TEST_F(UsersListEditTest, TheDefaultUserIsNeverDeleted) {
  Add("Alice", "A");
  // Only index 0 is protected; any other index may be deleted.
  EXPECT_FALSE(MayDeleteUser(users, 0));
  EXPECT_TRUE(MayDeleteUser(users, 1));
  // Deleting index 0 anyway raises this error instead of removing the entry.
  EXPECT_EQ(test::ErrorOf([&] { DeleteUserEntry(users, 0); }), "The default user cannot be deleted.");
  DeleteUserEntry(users, 1);
  EXPECT_EQ(users.Count(), 1);
}

TEST_F(UsersListEditTest, DeleteQuestionDefaultsToNo) {
  const TPwdBaseUser& alice = Add("Alice", "A");
  // With no answer queued, the question gets its default, No. The second call has kIdYes queued
  // and returns true, and both questions are recorded.
  EXPECT_FALSE(ConfirmDeleteUser(alice));
  frontEnd.messageAnswers.push_back(kIdYes);
  EXPECT_TRUE(ConfirmDeleteUser(alice));
  ASSERT_EQ(frontEnd.messages.size(), 2u);
  EXPECT_EQ(frontEnd.messages[0].text, "Do you want to delete Alice ?");
}

TEST_F(UsersListEditTest, ALoneDefaultUserGetsAllRightsAgain) {
  users[0]->SetRights("V");
  // With no other entry, the default user's rights go back to "" (all rights) and it stays
  // enabled, even under a required logon.
  EXPECT_EQ(CheckUsersList(users, true), TUsersListCheck::Accepted);
  EXPECT_EQ(users[0]->Rights(), "");
  EXPECT_TRUE(users[0]->Enabled());
}

TEST_F(UsersListEditTest, RequiredLogonTakesEverythingFromTheDefaultUser) {
  Add("Alice", "A");
  EXPECT_EQ(CheckUsersList(users, false), TUsersListCheck::Accepted);
  EXPECT_EQ(users[0]->Rights(), "") << "untouched without a required logon";
  // Once another user exists and a logon is required, the default user drops to "-" and is
  // disabled.
  EXPECT_EQ(CheckUsersList(users, true), TUsersListCheck::Accepted);
  EXPECT_EQ(users[0]->Rights(), "-");
  EXPECT_FALSE(users[0]->Enabled());
}

TEST_F(UsersListEditTest, SomeoneWhoCanLogOnMustAdminister) {
  struct TCase {
    std::string label;
    std::function<void(UsersListEditTest&)> prepare;
    TUsersListCheck expected;
  };
  // A disabled administrator counts for nothing, and neither does a group holding A on its own.
  // The group's A counts only through a user linked to it.
  const TCase cases[] = {
      {"two users, neither an administrator", [](UsersListEditTest& t) { t.Add("Alice", "IU"); },
       TUsersListCheck::NoAdministrator},
      {"a disabled administrator",
       [](UsersListEditTest& t) { t.Add("Alice", "A").SetEnabled(false); },
       TUsersListCheck::NoAdministrator},
      {"only a group administers",
       [](UsersListEditTest& t) {
         t.Add("Alice", "IU");
         t.Add("Admins", "A", kGroupDatabase);
       },
       TUsersListCheck::NoAdministrator},
      {"a member of an administrators' group",
       [](UsersListEditTest& t) {
         TPwdBaseUser& alice = t.Add("Alice", "IU");
         // The link is added on Alice's side only.
         alice.Links().Add(&t.Add("Admins", "A", kGroupDatabase));
       },
       TUsersListCheck::Accepted},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    while (users.Count() > 1) users.Delete(users.Count() - 1);
    c.prepare(*this);
    EXPECT_EQ(CheckUsersList(users, true), c.expected);
  }
  // None of these cases asked a question; NoAdministrator comes back without one.
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(UsersListEditTest, OnlyADomainAdministratorAsksWhetherToGoOn) {
  Add("CORP\\alice", "A", kUserDomain);
  // A domain user holding A is not enough on its own: a warning asks whether to go on, and with no
  // answer queued its default No declines.
  EXPECT_EQ(CheckUsersList(users, true), TUsersListCheck::Declined) << "No is the default";
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  const TMessageRequest& question = frontEnd.messages[0];
  EXPECT_EQ(question.text.substr(0, 65), "There is no built-in database user with Administrator privilege.\n");
  EXPECT_EQ(question.icon, TMsgIcon::Warning);
  EXPECT_EQ(question.buttons.at(question.defaultButton).result, kIdNo);
  frontEnd.messageAnswers.push_back(kIdYes);
  // With Yes queued, the same list is accepted.
  EXPECT_EQ(CheckUsersList(users, true), TUsersListCheck::Accepted);
}

}  // namespace
}  // namespace corvane
