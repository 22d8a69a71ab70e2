/*
 * Tests the password and logon prompts against a recording front end installed per test. Each test
 * scripts the answers a user would give, calls PromptPassword or PromptLogon, and checks the
 * returned value together with the recorded prompt requests and error boxes. An empty password is
 * refused with an error box and the same prompt is shown again.
 */
#include <gtest/gtest.h>

#include "app/front_end/prompts.h"
#include "tests/app/scripted_front_end.h"

namespace corvane {
namespace {

class Prompts : public ::testing::Test {
 protected:
  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
};

TEST_F(Prompts, PasswordPromptNamesTheDatabaseAndRefusesAnEmptyPassword) {
  // The empty answer is refused and the second answer is returned.
  frontEnd.passwords = {"", "secret"};
  const std::optional<TSecretText> password = PromptPassword("Work");
  ASSERT_TRUE(password);
  EXPECT_EQ(password->Text(), "secret");
  ASSERT_EQ(frontEnd.passwordPrompts.size(), 2u) << "asked again after the empty one";
  EXPECT_EQ(frontEnd.passwordPrompts[0].caption, "Enter password");
  EXPECT_EQ(frontEnd.passwordPrompts[0].text, "Please, enter password to open 'Work' database.");
  EXPECT_EQ(frontEnd.passwordPrompts[0].note, "The password is case-sensitive, so check the Caps Lock state.");
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{"You cannot use empty password."});
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Error);
}

TEST_F(Prompts, PasswordPromptWithoutMainWindowSaysWhoAsksAndShowsTheMessageFirst) {
  // With the main window hidden the caption gets a program-name prefix; the nullopt answer is a
  // cancel, so no password comes back.
  frontEnd.mainWindowVisible = false;
  frontEnd.passwords = {std::nullopt};
  EXPECT_FALSE(PromptPassword("Home", "The remote database has another password."));
  ASSERT_EQ(frontEnd.passwordPrompts.size(), 1u);
  EXPECT_EQ(frontEnd.passwordPrompts[0].caption, "Corvane: Enter password");
  // The extra message becomes the first line of the prompt text rather than a separate box, so no
  // message is recorded.
  EXPECT_EQ(frontEnd.passwordPrompts[0].text,
            "The remote database has another password.\nPlease, enter password to open 'Home' database.");
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(Prompts, LogonPromptPreselectsTheRememberedUser) {
  const std::vector<std::string> users = {"Admin", "Guest"};
  struct TCase {
    bool editable;
    std::optional<std::string> remembered;
    std::string selected;
  } const cases[] = {
      {false, "Guest", "Guest"},
      {false, "Gone", "Admin"},
      {true, "DOMAIN\\someone", "DOMAIN\\someone"},
      {true, "", "Admin"},
      {false, std::nullopt, ""},
  };
  for (const TCase& c : cases) {
    frontEnd.logonPrompts.clear();
    PromptLogon(users, c.editable, c.remembered);
    ASSERT_EQ(frontEnd.logonPrompts.size(), 1u);
    EXPECT_EQ(frontEnd.logonPrompts[0].selectedName, c.selected) << c.remembered.value_or("(not remembered)");
    EXPECT_EQ(frontEnd.logonPrompts[0].userNames, users);
    EXPECT_EQ(frontEnd.logonPrompts[0].nameEditable, c.editable);
  }
}

TEST_F(Prompts, LogonPromptKeepsTheNameWhenThePasswordWasEmpty) {
  // The first answer has an empty password; the repeated prompt preselects the name from that
  // answer, not the remembered "Admin".
  frontEnd.logons = {test::TScriptedFrontEnd::TLogonScript{"Guest", ""},
                     test::TScriptedFrontEnd::TLogonScript{"Guest", "pw"}};
  const std::optional<TLogonAnswer> answer = PromptLogon({"Admin", "Guest"}, false, "Admin");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->userName, "Guest");
  EXPECT_EQ(answer->password.Text(), "pw");
  ASSERT_EQ(frontEnd.logonPrompts.size(), 2u);
  EXPECT_EQ(frontEnd.logonPrompts[0].caption, "User logon");
  EXPECT_EQ(frontEnd.logonPrompts[0].text, "Please enter your user name and password.");
  EXPECT_EQ(frontEnd.logonPrompts[1].selectedName, "Guest");
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{"You cannot use empty password."});

  // With the scripted answers used up the prompt is cancelled and returns no answer.
  EXPECT_FALSE(PromptLogon({"Admin"}, false, std::nullopt)) << "cancel";
}

}  // namespace
}  // namespace corvane
