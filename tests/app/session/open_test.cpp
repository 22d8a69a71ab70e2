// Opening a database in the program: password attempts, the prompt's texts,
// logon after opening, the re-logon of a user who may not change anything,
// read only when another writer holds the file, and the demand to log actions.

#include <gtest/gtest.h>

#include "app/locations/known_databases.h"
#include "app/front_end/message_box.h"
#include "app/session/close.h"
#include "app/session/open.h"
#include "app/session/properties.h"
#include "app/session/state.h"
#include "platform/file.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;
using test::TTestUser;

// AddDatabase appends these after the default user, so in Users the default is at index 0, alice
// at 1 and bob at 2.
const std::vector<TTestUser> kUsers = {{"alice", "alicepw", "A"}, {"bob", "bobpw", "V"}};

// Keeps only the address, so the TSecretText must outlive the OpenDatabase call.
TOpenOptions Given(const TSecretText& password) {
  TOpenOptions options;
  options.password = &password;
  return options;
}
TOpenOptions ExtraLine(const std::string& line) {
  TOpenOptions options;
  options.extraLine = line;
  return options;
}
TOpenOptions ReLogon() {
  TOpenOptions options;
  options.relogon = true;
  return options;
}

class OpenDatabaseTest : public TSessionTest {};

// Four answers are queued, but the open gives up after the third miss. LongPauses keeps only waits
// of a second or more, which are the growing waits after each miss.
TEST_F(OpenDatabaseTest, ThreeWrongPasswordsWaitOneTwoAndThreeSecondsAndGiveUp) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.passwords = {"bad1", "bad2", "bad3", "pw"};
  EXPECT_FALSE(OpenDatabase(base));
  EXPECT_FALSE(IsDatabaseOpen(base));
  EXPECT_EQ(frontEnd.passwordPrompts.size(), 3u);
  EXPECT_EQ(clock.LongPauses(), (std::vector<std::uint32_t>{1000, 2000, 3000}));
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>(3, "The password is incorrect."));
  EXPECT_EQ(frontEnd.messages.at(0).icon, TMsgIcon::Error);
  EXPECT_EQ(ModalCount(), 0);
}

// The prompts get "bad" and then "pw", so there are two prompts. A second OpenDatabase on the open
// database adds none.
TEST_F(OpenDatabaseTest, RightPasswordAfterAWrongOneOpensForWriting) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.passwords = {"bad", "pw"};
  ASSERT_TRUE(OpenDatabase(base));
  EXPECT_TRUE(IsDatabaseOpen(base));
  EXPECT_FALSE(base.ReadOnly);
  EXPECT_TRUE(base.FileStream.IsOpen());
  EXPECT_EQ(DatabaseCaption(base), "Home");
  EXPECT_EQ(frontEnd.hooks.back(), "RefreshDatabase");
  EXPECT_TRUE(OpenDatabase(base)) << "an open database stays open without a prompt";
  EXPECT_EQ(frontEnd.passwordPrompts.size(), 2u);
}

// A given password, wrong or empty, fails once with a message and never falls back to a prompt.
TEST_F(OpenDatabaseTest, GivenPasswordIsTriedOnceWithoutPrompt) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  for (const char* given : {"wrong", ""}) {
    const TSecretText password(given);
    EXPECT_FALSE(OpenDatabase(base, Given(password))) << given;
    EXPECT_TRUE(frontEnd.passwordPrompts.empty());
  }
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>(2, "The password is incorrect."));
  const TSecretText right("pw");
  EXPECT_TRUE(OpenDatabase(base, Given(right)));
}

// No answer is queued, so the one prompt is cancelled. A hidden window adds the program name to
// the caption, and the extra line goes above the sentence naming the database.
TEST_F(OpenDatabaseTest, PromptNamesTheDatabaseAndTheProgramWhenTheWindowIsHidden) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.mainWindowVisible = false;
  EXPECT_FALSE(OpenDatabase(base, ExtraLine("Synchronisation needs the password.")));
  ASSERT_EQ(frontEnd.passwordPrompts.size(), 1u) << "Cancel ends the attempts";
  EXPECT_EQ(frontEnd.passwordPrompts[0].caption, "Corvane: Enter password");
  EXPECT_EQ(frontEnd.passwordPrompts[0].text,
            "Synchronisation needs the password.\nPlease, enter password to open 'Home' database.");
}

// otherWriter holds the file for writing, so the open succeeds read only, without a stream, and
// gives one warning.
TEST_F(OpenDatabaseTest, AnotherWriterLeavesTheDatabaseReadOnlyWithAWarning) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  TFile otherWriter = TFile::Open(base.FileName, TFile::TMode::kWrite);
  frontEnd.passwords = {"pw"};
  ASSERT_TRUE(OpenDatabase(base));
  EXPECT_TRUE(base.ReadOnly);
  EXPECT_FALSE(base.FileStream.IsOpen());
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text,
            "Database 'Home' is opened by someone else in write mode.\nYou can use this database in read only mode.");
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Warning);
  EXPECT_EQ(DatabaseCaption(base), "Home - [Read only]");

  // Once the other writer has gone, a re-check takes the file.
  otherWriter.Close();
  // The re-check takes the stream and clears ReadOnly, and adds no message, even with showMessage
  // true.
  UpdateDatabaseState(base, /*showMessage=*/true, /*recheck=*/true);
  EXPECT_FALSE(base.ReadOnly);
  EXPECT_TRUE(base.FileStream.IsOpen());
  EXPECT_EQ(frontEnd.messages.size(), 1u);
}

// With only the default user, RequireLogon gives no logon prompt.
TEST_F(OpenDatabaseTest, OneUserDatabaseNeedsNoLogonEvenWhenRequired) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home", {}, [](TPwdBase& b) { b.RequireLogon = 1; });
  frontEnd.passwords = {"pw"};
  EXPECT_TRUE(OpenDatabase(base));
  EXPECT_TRUE(frontEnd.logonPrompts.empty());
}

// The cancelled logon undoes the open. The first try used up the password queue, so it is filled
// again before alice logs on.
TEST_F(OpenDatabaseTest, RequiredLogonThatFailsClosesTheDatabase) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Team", kUsers, [](TPwdBase& b) { b.RequireLogon = 1; });
  frontEnd.passwords = {"pw"};
  EXPECT_FALSE(OpenDatabase(base));  // the logon prompt is cancelled
  EXPECT_EQ(frontEnd.logonPrompts.size(), 1u);
  EXPECT_FALSE(IsDatabaseOpen(base));
  EXPECT_FALSE(base.FileStream.IsOpen());

  frontEnd.passwords = {"pw"};
  frontEnd.logons = {{{"alice", "alicepw"}}};
  EXPECT_TRUE(OpenDatabase(base));
  EXPECT_EQ(base.CurrentUserName, "alice");
}

// The default user of kUsers' database is given view rights only, so a
// person who opens it must log on to change anything.
void ViewOnlyDefault(TPwdBase& base) { (*base.Users)[0]->SetRights("V"); }

// Without ReLogon the view-only default user stays: the database opens read only with no stream
// and, unlike a busy file, no warning.
TEST_F(OpenDatabaseTest, UserWhoMayNotChangeKeepsItReadOnlyWithoutReLogon) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Team", kUsers, ViewOnlyDefault);
  frontEnd.passwords = {"pw"};
  ASSERT_TRUE(OpenDatabase(base));
  EXPECT_TRUE(frontEnd.logonPrompts.empty());
  EXPECT_TRUE(base.ReadOnly);
  EXPECT_FALSE(base.FileStream.IsOpen()) << "no write access is needed";
  EXPECT_TRUE(frontEnd.messages.empty()) << "read only by rights is not a busy file";
}

// After closing, a ReLogon whose prompt is cancelled fails the whole open instead of leaving it
// read only.
TEST_F(OpenDatabaseTest, ReLogonFlagAsksForAUserWhoMayChange) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Team", kUsers, ViewOnlyDefault);
  frontEnd.passwords = {"pw"};
  frontEnd.logons = {{{"alice", "alicepw"}}};
  ASSERT_TRUE(OpenDatabase(base, ReLogon()));
  EXPECT_EQ(frontEnd.logonPrompts.size(), 1u);
  EXPECT_EQ(base.CurrentUserName, "alice");
  EXPECT_FALSE(base.ReadOnly);
  EXPECT_TRUE(base.FileStream.IsOpen());
  ASSERT_TRUE(CloseDatabase(base));

  frontEnd.passwords = {"pw"};  // and the logon is cancelled
  EXPECT_FALSE(OpenDatabase(base, ReLogon()));
  EXPECT_FALSE(IsDatabaseOpen(base));
}

class ActionLoggingTest : public TSessionTest {
 protected:
  // The lambda runs inside AddDatabase before the file is saved, so both flags are stored in the
  // file.
  TPwdBase& LoggedDatabase(std::uint32_t optionFlags = 0) {
    return AddDatabase("CVBase1.dat", "Audited", kUsers, [=](TPwdBase& b) {
      b.LogActions = 1;
      b.OptionFlags = optionFlags;
    });
  }
};

TEST_F(ActionLoggingTest, CancelKeepsTheDatabaseClosed) {
  TPwdBase& base = LoggedDatabase();
  frontEnd.passwords = {"pw"};
  // No log server is reachable, so Retry brings the same error back. Cancel then ends the open,
  // which makes two messages.
  frontEnd.messageAnswers = {kIdRetry, kIdCancel};
  EXPECT_FALSE(OpenDatabase(base));
  EXPECT_FALSE(IsDatabaseOpen(base));
  ASSERT_EQ(frontEnd.messages.size(), 2u) << "Retry cannot reach a log server either";
  const TMessageRequest& message = frontEnd.messages[0];
  EXPECT_EQ(message.text,
            "Cannot log user action.\nCannot connect to log server.\n\nThis feature is available in desktop version only.");
  EXPECT_EQ(message.icon, TMsgIcon::Error);
  ASSERT_EQ(message.buttons.size(), 3u);
  EXPECT_EQ(message.buttons[1].caption, "Setup...");
  // defaultButton is an index into buttons.
  EXPECT_EQ(message.buttons[message.defaultButton].result, kIdCancel);
}

TEST_F(ActionLoggingTest, SkippedOnThisDeviceWhenTheDatabaseSaysSo) {
  TPwdBase& base = LoggedDatabase(/*skip action logging on devices*/ 1u << 5);
  frontEnd.passwords = {"pw"};
  EXPECT_TRUE(OpenDatabase(base));
  EXPECT_TRUE(frontEnd.messages.empty());
}

// No logon happens, so the editor sees "Default" with fromLogging true. Its true result, after it
// turns LogActions off, lets the open succeed. The editor is reset at the end.
TEST_F(ActionLoggingTest, SetupGivesAnAdministratorThePropertiesWhoseResultDecides) {
  std::vector<std::string> edited;
  SetDatabasePropertiesEditor([&](TPwdBase& b, bool fromLogging) {
    edited.push_back(b.CurrentUserName + (fromLogging ? " from logging" : ""));
    b.LogActions = 0;
    return true;
  });
  TPwdBase& base = LoggedDatabase();
  frontEnd.passwords = {"pw"};
  frontEnd.messageAnswers = {8 /* Setup... */};
  EXPECT_TRUE(OpenDatabase(base));
  EXPECT_EQ(edited, std::vector<std::string>{"Default from logging"});
  SetDatabasePropertiesEditor({});
}

// Setup needs a logon; bob, with rights "V", is refused and the database stays closed.
TEST_F(ActionLoggingTest, SetupRefusesAUserWhoIsNoAdministrator) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Audited", kUsers, [](TPwdBase& b) {
    b.LogActions = 1;
    ViewOnlyDefault(b);
  });
  frontEnd.passwords = {"pw"};
  frontEnd.messageAnswers = {8 /* Setup... */};
  frontEnd.logons = {{{"bob", "bobpw"}}};
  EXPECT_FALSE(OpenDatabase(base));
  EXPECT_EQ(frontEnd.MessageTexts().back(), "Access denied.");
  EXPECT_FALSE(IsDatabaseOpen(base));
}

}  // namespace
}  // namespace corvane
