// The record editor's rules on real databases: the initial-values text and
// the clone text, the layout of pages and rows, the OK checks in field-list
// order, what Apply keeps (the password placeholder, the empty address) and
// the commit through the write bracket.

#include <gtest/gtest.h>

#include "app/record_editor/initial_values.h"
#include "app/record_editor/record_form.h"
#include "app/record_editor/row_rules.h"
#include "app/session/open.h"
#include "engine/fields.h"
#include "engine/folder.h"
#include "engine/password.h"
#include "engine/users.h"
#include "platform/error.h"
#include "platform/locale.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;
using test::kTestPassword;

// As the cases show, each entry loses its outer spaces and its name is trimmed, but the value
// keeps the space after '=', giving " bob". Commas inside quotes stay, doubled quotes become one,
// and \1 inside quotes becomes CRLF. An entry splits at its first '='. Entries without '=' are
// dropped, while an empty name is kept.
TEST(InitialValues, EntriesAreSplitOutsideQuotesAndUnquoted) {
  const struct {
    const char* text;
    std::vector<TInitialValue> expected;
  } cases[] = {
      {"Title=Mail, User = bob ", {{"Title", "Mail"}, {"User", " bob"}}},
      {"@#0=\"a, b\",x", {{"@#0", "a, b"}}},
      {"\"Say \"\"hi\"\"\"=\"one \"\"two\"\"\"", {{"Say \"hi\"", "one \"two\""}}},
      {"Notes=\"first\1second\"", {{"Notes", "first\r\nsecond"}}},
      {"a=b=c,,noequals,=empty", {{"a", "b=c"}, {"", "empty"}}},
  };
  for (const auto& c : cases) {
    const std::vector<TInitialValue> got = ParseInitialValues(c.text);
    ASSERT_EQ(got.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expected[i].name) << c.text;
      EXPECT_EQ(got[i].value, c.expected[i].value) << c.text;
    }
  }
}

// Take today as 46000. 46010 is 10 days away, and a past date shows 0. ExpiryFromDays drops
// today's fraction, so 30 days from 46000.7 is 46030. A password change moves an expired date to
// today plus the days (46090), but not when the days are 0, the flag is false, the date is still
// ahead or there is no date.
TEST(RowRules, ExpiryFollowsDaysBothWaysAndMovesOnANewPassword) {
  const double today = 46000;
  EXPECT_EQ(ExpiryDays(46010, today), 10);
  EXPECT_EQ(ExpiryDays(45990, today), 0) << "a past date shows 0 days";
  EXPECT_EQ(ExpiryFromDays(30, today + 0.7), 46030);
  EXPECT_EQ(ExpiryAfterPasswordChange(45990, today, true, 90), 46090);
  EXPECT_EQ(ExpiryAfterPasswordChange(45990, today, true, 0), 45990) << "zero days: unchanged";
  EXPECT_EQ(ExpiryAfterPasswordChange(45990, today, false, 90), 45990);
  EXPECT_EQ(ExpiryAfterPasswordChange(46005, today, true, 90), 46005) << "not yet expired";
  EXPECT_EQ(ExpiryAfterPasswordChange(0, today, true, 90), 0) << "no expiry stays none";
}

TEST(RowRules, GoToNumberCharactersAndSpins) {
  EXPECT_FALSE(CanGoTo(""));
  EXPECT_FALSE(CanGoTo("  http://  "));
  EXPECT_TRUE(CanGoTo("example.org"));
  EXPECT_TRUE(NumberBoxAccepts('-', false, '.'));
  EXPECT_TRUE(NumberBoxAccepts('\b', false, '.'));
  EXPECT_FALSE(NumberBoxAccepts('.', false, '.'));
  EXPECT_TRUE(NumberBoxAccepts(',', true, ','));
  EXPECT_FALSE(NumberBoxAccepts('e', true, '.'));
  EXPECT_EQ(SpinIntegerText("41", 1), "42");
  EXPECT_EQ(SpinIntegerText("x", -1), "-1");
  EXPECT_EQ(SpinIntegerText("2147483647", 1), "2147483647");
  SetLocaleForTesting("en_US");
  EXPECT_EQ(SpinFloatText("1.5", 1), "2.5");
  EXPECT_EQ(SpinFloatText("", 1), "1");
  SetLocaleForTesting("");
}

// Each test runs under en_US, so number texts use '.', and the destructor restores the default for
// later tests.
class RecordForm : public TSessionTest {
 protected:
  RecordForm() { SetLocaleForTesting("en_US"); }
  ~RecordForm() override { SetLocaleForTesting(""); }

  // prepare goes to AddDatabase, before the open, so a test can change the field structure. users
  // adds accounts with their rights strings.
  TPwdBase& OpenHome(const std::function<void(TPwdBase&)>& prepare = {},
                     const std::vector<test::TTestUser>& users = {}) {
    TPwdBase& base = AddDatabase("CVBase1.dat", "Home", users, prepare);
    frontEnd.passwords.push_back(kTestPassword);
    EXPECT_TRUE(OpenDatabase(base));
    return base;
  }
  // Field 0 is the title and field 8 the password, whose row shows the placeholder.
  static TPwdPassword& AddRecord(TPwdBase& base, const std::string& title, const std::string& password) {
    auto* record = static_cast<TPwdPassword*>(base.Items->AddItem(kItemTypeRecord, false));
    TPwdFieldsList* fields = record->Bind();
    fields->FieldByNumber(0)->SetAsString(title);
    fields->FieldByNumber(8)->SetAsString(password);
    record->Post();
    return *record;
  }
  // Returns -1 when no row has the field. Row hands that to at(), where it converts to the largest
  // size_t and throws out_of_range.
  static int RowOf(const TRecordForm& form, std::int32_t number) {
    for (std::size_t r = 0; r < form.rows.size(); ++r)
      if (form.rows[r].fieldNumber == number) return static_cast<int>(r);
    return -1;
  }
  static TFormRow& Row(TRecordForm& form, std::int32_t number) { return form.rows.at(RowOf(form, number)); }
};

TEST_F(RecordForm, TheDefaultStructureGivesTwoPagesWithTheTitleLeading) {
  TPwdBase& base = OpenHome();
  const TRecordForm form = BuildRecordForm(base, base, nullptr, {}, {});
  EXPECT_FALSE(form.singlePage);
  EXPECT_EQ(form.pages, (std::vector<std::string>{"General", "Advanced"}));
  EXPECT_EQ(form.rows[form.leadRow].fieldNumber, 0);
  EXPECT_EQ(form.requiredName, "Title");
  EXPECT_EQ(form.iconRow, form.leadRow);
  EXPECT_EQ(form.Caption("  Mail "), "Mail");
  EXPECT_EQ(form.Caption(" "), "New record");
  EXPECT_EQ(form.rows[RowOf(form, 3)].text, "http://") << "an empty address shows http://";
  EXPECT_EQ(form.rows[RowOf(form, 9)].control, TRowControl::ReadOnly);
}

// Moving every field to category 1 leaves one section, so all ten fields of the default structure
// land on page 0.
TEST_F(RecordForm, OneSectionWithFieldsPutsEveryFieldOnOnePage) {
  TPwdBase& base = OpenHome([](TPwdBase& made) {
    for (int i = 0; i < made.Structure->Count(); ++i) (*made.Structure)[i]->Category = 1;
  });
  const TRecordForm form = BuildRecordForm(base, base, nullptr, {}, {});
  EXPECT_TRUE(form.singlePage);
  ASSERT_EQ(form.pages.size(), 1u);
  EXPECT_EQ(form.rows.size(), 10u);
  for (const TFormRow& row : form.rows) EXPECT_EQ(row.page, 0);
}

// Position -1 puts the date ahead of the title. With a date leading, no name is required, the
// caption stays Record properties, and OK has nothing to report.
TEST_F(RecordForm, ADateAsFirstFieldLeavesNoRequiredNameAndTheCaptionRecordProperties) {
  TPwdBase& base = OpenHome([](TPwdBase& made) {
    TPwdField* date = made.Structure->AddField("Since", kFieldDate, kKindRegular);
    date->Position = -1;
    date->Category = 0;
  });
  TPwdPassword& record = AddRecord(base, "Mail", "secret");
  const TRecordForm form = BuildRecordForm(base, base, &record, {}, {});
  EXPECT_EQ(form.rows[0].name, "Since");
  EXPECT_EQ(form.leadRow, 0);
  EXPECT_TRUE(form.requiredName.empty());
  EXPECT_EQ(form.Caption("whatever"), "Record properties");
  EXPECT_FALSE(ValidateRecordForm(form)) << "no name is required";
}

// The added fields take numbers 10 and 11 in the order they were added. Title is checked first,
// then fields in field-list order, so the blank Kind is reported before the cleared Count. The row
// and its page tell the window what to select.
TEST_F(RecordForm, OkChecksTheNameThenTheFieldsInFieldListOrder) {
  TPwdBase& base = OpenHome([](TPwdBase& made) {
    TPwdField* choice = made.Structure->AddField("Kind", kFieldString, kKindPredefined);
    choice->PredefinedValues = "Home\r\nWork";
    choice->Category = 1;
    TPwdField* count = made.Structure->AddField("Count", kFieldInteger, kKindRegular);
    count->Category = 1;
  });
  TRecordForm form = BuildRecordForm(base, base, nullptr, {}, {});
  std::optional<TFormProblem> problem = ValidateRecordForm(form);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, "Please enter value for Title.");
  EXPECT_EQ(problem->row, form.leadRow);

  Row(form, 0).text = "Mail";
  Row(form, 11).text = "";  // the integer cleared
  problem = ValidateRecordForm(form);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, "Please enter value for Kind.") << "the predefined field comes first in the list";
  Row(form, 10).text = "Work";
  problem = ValidateRecordForm(form);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, "Invalid field value.");
  EXPECT_EQ(problem->row, RowOf(form, 11));
  EXPECT_EQ(form.rows[problem->row].page, 1) << "the page to select";
  Row(form, 11).text = "12";
  EXPECT_FALSE(ValidateRecordForm(form));
}

TEST_F(RecordForm, ThePlaceholderLeavesTheStoredPasswordAndTheEmptyAddressIsKeptEmpty) {
  TPwdBase& base = OpenHome();
  TPwdPassword& record = AddRecord(base, "Mail", "secret");
  const TGuid id = record.Guid;
  TRecordForm form = BuildRecordForm(base, base, &record, {}, {});
  EXPECT_EQ(Row(form, 8).text, "****");
  EXPECT_EQ(Row(form, 8).stored, "secret");
  EXPECT_EQ(Row(form, 3).text, "http://");
  // Left as it is, then typed exactly as the placeholder: both keep it.
  for (const char* typed : {"****", "****"}) {
    Row(form, 8).text = typed;
    CommitRecordForm(base, base.Guid, id, form, {});
    TPwdPassword& again = static_cast<TPwdPassword&>(*base.FindItem(id));
    EXPECT_EQ(again.Bind()->FieldByNumber(8)->RevealedText(), "secret");
    EXPECT_EQ(again.Bind()->FieldByNumber(3)->AsString(), "");
  }
  // A real change replaces the password, and the commit saves it, as a second TPwdBase opened on
  // the same file shows.
  Row(form, 8).text = "changed";
  CommitRecordForm(base, base.Guid, id, form, {});
  TPwdBase reader;
  reader.FileName = base.FileName;
  reader.Open(kTestPassword);
  auto& saved = static_cast<TPwdPassword&>(*reader.FindItem(id));
  EXPECT_EQ(saved.Bind()->FieldByNumber(8)->RevealedText(), "changed") << "saved to the file";
  const TRecordForm reopened = BuildRecordForm(reader, reader, &saved, {}, {});
  EXPECT_EQ(reopened.rows[RowOf(reopened, 3)].text, "http://");
}

// @url@ fills field 3. The commit stamps the created date in field 5 and saves, leaving Modified
// false. After the record is deleted, committing the same id throws.
TEST_F(RecordForm, ANewRecordIsAddedToTheFolderFoundAgainAndADeletedRecordIsReported) {
  TPwdBase& base = OpenHome();
  TRecordForm form = BuildRecordForm(base, base, nullptr, "Title=Mail,@url@=mail.example", {});
  Row(form, 8).text = "pw1";
  const TGuid id = CommitRecordForm(base, base.Guid, std::nullopt, form, {});
  auto* made = dynamic_cast<TPwdPassword*>(base.FindItem(id));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Title(), "Mail");
  EXPECT_EQ(made->Bind()->FieldByNumber(3)->AsString(), "mail.example");
  EXPECT_NE(made->Bind()->FieldByNumber(5)->AsDate(), 0) << "the created date is stamped";
  EXPECT_FALSE(base.Modified) << "saved";

  made->Delete();
  try {
    CommitRecordForm(base, base.Guid, id, form, {});
    FAIL() << "a deleted record cannot be committed";
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "Record was deleted by other user.");
  }
}

// Quotes, a comma and CRLF in the title, notes and password survive the clone text, as does the
// icon. The created date does not.
TEST_F(RecordForm, TheCloneTextRoundTripsQuotesCommasAndLineBreaks) {
  TPwdBase& base = OpenHome();
  TPwdPassword& record = AddRecord(base, "Say \"hi\", then", "p,\"w\"");
  record.Edit();
  record.Bind()->FieldByNumber(4)->SetAsString("line one\r\nline two");
  record.SetIcon(5);
  record.Post();

  const std::string text = CloneRecordText(record, /*withPasswords=*/true);
  TRecordForm copy = BuildRecordForm(base, base, nullptr, text, {});
  EXPECT_EQ(copy.icon, 5);
  EXPECT_EQ(Row(copy, 0).text, "Say \"hi\", then");
  EXPECT_EQ(Row(copy, 4).text, "line one\r\nline two");
  EXPECT_EQ(Row(copy, 8).text, "p,\"w\"");
  EXPECT_TRUE(Row(copy, 5).date == 0) << "the created date is not copied";

  // Without passwords, the text has no @#8= entry, so the copy's password row is empty.
  const std::string withoutPassword = CloneRecordText(record, /*withPasswords=*/false);
  EXPECT_EQ(withoutPassword.find("@#8="), std::string::npos);
  TRecordForm copy2 = BuildRecordForm(base, base, nullptr, withoutPassword, {});
  EXPECT_EQ(Row(copy2, 8).text, "");
}

// Count is field 10 here. The bad Count=many is reported through problems, the later @#10=7 fills
// the field, and the title still applies.
TEST_F(RecordForm, AnInitialValueThatDoesNotFitIsReportedAndTheOthersApply) {
  TPwdBase& base = OpenHome([](TPwdBase& made) { made.Structure->AddField("Count", kFieldInteger, kKindRegular); });
  std::vector<std::string> problems;
  TRecordForm form = BuildRecordForm(base, base, nullptr, "Count=many,@title@=Mail,@#10=7", {}, &problems);
  EXPECT_EQ(problems, std::vector<std::string>{"Invalid field value."});
  EXPECT_EQ(Row(form, 0).text, "Mail");
  EXPECT_EQ(Row(form, 10).text, "7") << "the later valid entry for the same field wins";
}

// The reader's rights lack V. The form hides the password, a typed value is ignored at commit, and
// the clone text leaves it out.
TEST_F(RecordForm, WithoutViewRightsThePasswordStaysHiddenAndUnchanged) {
  TPwdBase& base = OpenHome({}, {{"reader", "rpw", "IU"}});
  TPwdPassword& record = AddRecord(base, "Mail", "secret");
  const TGuid id = record.Guid;
  base.Logon(base.Users->FindByName("reader")->Guid());
  auto& again = static_cast<TPwdPassword&>(*base.FindItem(id));
  TRecordForm form = BuildRecordForm(base, base, &again, {}, {});
  EXPECT_FALSE(form.mayViewPasswords);
  EXPECT_FALSE(Row(form, 8).mayReveal);
  EXPECT_FALSE(Row(form, 8).hasStored);
  Row(form, 8).text = "typed";
  CommitRecordForm(base, base.Guid, id, form, {});
  EXPECT_EQ(again.Bind()->FieldByNumber(8)->RevealedText(), "secret");
  EXPECT_EQ(CloneRecordText(again, form.mayViewPasswords).find("@#8="), std::string::npos);
}

// V alone makes the form read-only yet lets the password be revealed. Files may not be changed.
TEST_F(RecordForm, AReadOnlyUserWhoMayViewPasswordsMayStillRevealThem) {
  TPwdBase& base = OpenHome({}, {{"viewer", "vpw", "V"}});
  const TGuid id = AddRecord(base, "Mail", "secret").Guid;
  base.Logon(base.Users->FindByName("viewer")->Guid());
  TRecordForm form = BuildRecordForm(base, base, static_cast<TPwdPassword*>(base.FindItem(id)), {}, {});
  EXPECT_TRUE(form.readOnly);
  EXPECT_TRUE(Row(form, 8).mayReveal);
  EXPECT_EQ(Row(form, 8).stored, "secret");
  EXPECT_FALSE(form.mayModifyFiles);
}

}  // namespace
}  // namespace corvane
