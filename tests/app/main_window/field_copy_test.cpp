// Copying a field of a record: the menu's items, the fields Ctrl+B and
// Ctrl+U take, and the two values a copy offers.

#include "app/main_window/field_copy.h"

#include <gtest/gtest.h>

#include "app/front_end/front_end.h"
#include "engine/password.h"
#include "engine/permissions.h"
#include "tests/app/scripted_front_end.h"
#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

// Each test works on one record whose title is "Mail", user name "anna" and password "s3cret". The
// installed scripted front end collects any message a copy shows.
class FieldCopy : public test::TAccessFixture {
 protected:
  FieldCopy() { record = AddRecord(base, "Mail", "anna", "s3cret"); }

  // Field number of the user-name or password item found in the record's copy items.
  std::int32_t Number(bool password) const {
    const auto fields = ClipboardFields(*record);
    return *(password ? PasswordField(fields) : UserNameField(fields));
  }

  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
  TPwdPassword* record;
};

// The title's item comes first, the user name is field 1, and exactly one item is flagged as a
// password: the one PasswordField returns.
TEST_F(FieldCopy, EachReadableFieldHasAnItemAndTheUserNameAndPasswordAreFound) {
  const std::vector<TClipboardField> fields = ClipboardFields(*record);
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.front().caption, "Copy Title to clipboard");
  EXPECT_EQ(UserNameField(fields), 1);
  const auto password = PasswordField(fields);
  ASSERT_TRUE(password.has_value());
  for (const TClipboardField& field : fields) EXPECT_EQ(field.password, field.number == *password) << field.caption;
}

// Copying the user name offers the password second. Copying the password offers the first
// non-password field, here the title "Mail".
TEST_F(FieldCopy, TheSecondValueIsTheFirstFieldOfTheOtherKind) {
  const auto fields = ClipboardFields(*record);
  const auto fromUser = CopyFieldValues(*record, Number(false), fields);
  ASSERT_TRUE(fromUser.has_value());
  EXPECT_EQ(fromUser->first, "anna");
  EXPECT_EQ(fromUser->second, "s3cret");
  const auto fromPassword = CopyFieldValues(*record, Number(true), fields);
  ASSERT_TRUE(fromPassword.has_value());
  EXPECT_EQ(fromPassword->first, "s3cret");
  EXPECT_EQ(fromPassword->second, "Mail");  // the first field that is not a password
}

// Reader, logged on with "IU", has no right to view passwords. A password copy yields nothing, and
// a user-name copy keeps its first value but offers empty text second.
TEST_F(FieldCopy, WithoutTheRightToViewPasswordsNoPasswordIsCopied) {
  TPwdBaseUser* reader = AddUser("Reader", "IU");
  base.Logon(reader->Guid());
  const auto fields = ClipboardFields(*record);
  EXPECT_FALSE(CopyFieldValues(*record, Number(true), fields).has_value());
  const auto fromUser = CopyFieldValues(*record, Number(false), fields);
  ASSERT_TRUE(fromUser.has_value());
  EXPECT_EQ(fromUser->second, "");
}

// With action logging on, a password copy shows one message, and the unanswered default cancels
// it. The following user-name copy succeeds without adding a second message.
TEST_F(FieldCopy, ADeclinedActionLogCancelsAPasswordCopyOnly) {
  base.LogActions = 1;
  const auto fields = ClipboardFields(*record);
  // Nobody answers: the message's default button, Cancel.
  EXPECT_FALSE(CopyFieldValues(*record, Number(true), fields).has_value());
  EXPECT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_TRUE(CopyFieldValues(*record, Number(false), fields).has_value());
  EXPECT_EQ(frontEnd.messages.size(), 1u);
}

}  // namespace
}  // namespace corvane
