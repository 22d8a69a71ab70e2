// Logging on as a database user: the names offered, the remembered name, the
// pauses after a wrong answer, three tries, and logging off.

#include <gtest/gtest.h>

#include "app/front_end/message_box.h"
#include "app/session/logon.h"
#include "app/session/open.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;
using test::TTestUser;

// Three personal users, carol, dave and erin, plus the groups Staff and Domain users. erin is a
// domain user, and the groups have no password.
const std::vector<TTestUser> kTeam = {{"carol", "carolpw", "A"},
                                       {"Staff", "", "V", kGroupDatabase},
                                       {"dave", "davepw", "V"},
                                       {"Domain users", "", "V", kGroupDomain},
                                       {"erin", "", "V", kUserDomain}};

class LogonTest : public TSessionTest {
 protected:
  // Every test starts with the database opened by the scripted password, logged on as the Default
  // user.
  LogonTest() : base(AddDatabase("CVBase1.dat", "Team", kTeam)) {
    frontEnd.passwords = {"pw"};
    EXPECT_TRUE(OpenDatabase(base));
  }
  void Remember(bool on, const std::string& name = {}) {
    TSettingsAccess access(true);
    WriteSetting(setting::RememberLastDbUser, on);
    // The remembered name is stored per database file under the recent-logins section.
    if (!name.empty()) Settings().WriteString(setting::kRecentLogins, base.FileName, name);
    access.Close();
  }
  std::string Remembered() {
    TSettingsAccess access(false);
    return Settings().ReadString(setting::kRecentLogins, base.FileName, "");
  }

  TPwdBase& base;
};

TEST_F(LogonTest, ListsPersonalUsersAfterTheDefaultOneAndRemembersTheLastName) {
  // The nested braces build one optional logon script: dave with his own password.
  frontEnd.logons = {{{"dave", "davepw"}}};
  ASSERT_TRUE(Logon(base, /*logAction=*/true));
  const TLogonPrompt& prompt = frontEnd.logonPrompts.at(0);
  // Only personal users are offered, in table order; both groups are left out.
  EXPECT_EQ(prompt.userNames, (std::vector<std::string>{"carol", "dave", "erin"}));
  EXPECT_EQ(prompt.selectedName, "carol") << "nothing remembered yet: the first name";
  EXPECT_FALSE(prompt.nameEditable);
  EXPECT_EQ(prompt.caption, "User logon");
  EXPECT_EQ(base.CurrentUserName, "dave");
  EXPECT_EQ(Remembered(), "dave");
  EXPECT_EQ(LogoffCaption(base), "Logoff dave...");

  // A cancelled prompt fails the logon, and the prompt now preselects the name remembered from the
  // first logon.
  frontEnd.logons = {std::nullopt};
  EXPECT_FALSE(Logon(base, true));
  EXPECT_EQ(frontEnd.logonPrompts.at(1).selectedName, "dave");
}

TEST_F(LogonTest, WithoutRememberingNothingIsSelectedOrStored) {
  Remember(false, "carol");
  frontEnd.logons = {{{"dave", "davepw"}}};
  ASSERT_TRUE(Logon(base, true));
  // With remembering off, the prompt preselects nothing, and the stored carol is not overwritten
  // by dave.
  EXPECT_EQ(frontEnd.logonPrompts.at(0).selectedName, "");
  EXPECT_EQ(Remembered(), "carol");
}

TEST_F(LogonTest, MissesPauseASecondExceptForEntriesThatCannotBeVerified) {
  struct TMiss {
    std::string name, password;
    std::vector<std::uint32_t> pauses;
  };
  // An unknown name or another user's password pauses 1000 ms, while the domain user erin and the
  // group Staff fail without a pause. Each case scripts a second answer as a cancel, so Logon
  // stops after one miss and shows one message.
  for (const TMiss& miss : {TMiss{"nobody", "x", {1000}}, TMiss{"dave", "carolpw", {1000}},
                            TMiss{"erin", "x", {}}, TMiss{"Staff", "x", {}}}) {
    clock.pauses.clear();
    frontEnd.messages.clear();
    frontEnd.logons = {{{miss.name, miss.password}}, std::nullopt};
    EXPECT_FALSE(Logon(base, true)) << miss.name;
    EXPECT_EQ(clock.LongPauses(), miss.pauses) << miss.name;
    EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{"The password is incorrect."}) << miss.name;
  }
  // No miss changes the logged-on user.
  EXPECT_EQ(base.CurrentUserName, "Default");
}

TEST_F(LogonTest, ThirdMissFailsWithoutAFourthPrompt) {
  // The fourth script holds the right password but is never asked for, because the third miss ends
  // the logon; each miss pauses 1000 ms.
  frontEnd.logons = {{{"dave", "1"}}, {{"dave", "2"}}, {{"dave", "3"}}, {{"dave", "davepw"}}};
  EXPECT_FALSE(Logon(base, true));
  EXPECT_EQ(frontEnd.logonPrompts.size(), 3u);
  EXPECT_EQ(clock.LongPauses(), (std::vector<std::uint32_t>{1000, 1000, 1000}));
}

TEST_F(LogonTest, NameMatchesWithoutRegardToCase) {
  // The typed name is matched without regard to case and stored as it is listed in the database.
  frontEnd.logons = {{{"CAROL", "carolpw"}}};
  EXPECT_TRUE(Logon(base, true));
  EXPECT_EQ(base.CurrentUserName, "carol");
}

TEST_F(LogonTest, LogoffReturnsToTheDefaultUserAndDecidesAccessAgain) {
  frontEnd.logons = {{{"carol", "carolpw"}}};
  ASSERT_TRUE(Logon(base, true));
  // Answering No to the logoff question keeps carol logged on.
  frontEnd.messageAnswers = {kIdNo};
  EXPECT_FALSE(Logoff(base));
  EXPECT_EQ(base.CurrentUserName, "carol");
  EXPECT_EQ(frontEnd.messages.at(0).text, "Do you really want to logoff ?");

  frontEnd.messageAnswers = {kIdYes};
  EXPECT_TRUE(Logoff(base));
  EXPECT_EQ(base.CurrentUserName, "Default");
  // Logging off keeps the file open and works out access again for the default user.
  EXPECT_FALSE(base.ReadOnly) << "the default user has all rights";
  EXPECT_TRUE(base.FileStream.IsOpen());
}

}  // namespace
}  // namespace corvane
