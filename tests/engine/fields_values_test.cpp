// Record values: the value area, text forms and conversions, viewing rules,
// logging of value changes and default values.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/error.h"
#include "platform/locale.h"
#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

using test::kPassword;
using test::kTitle;
using test::TAccessFixture;

// Pins the en_US locale so the dates and decimals typed in the cases read as month/day/year with a
// dot. The destructor clears the locale so later tests start without it.
class FieldValues : public TAccessFixture {
 protected:
  FieldValues() { SetLocaleForTesting("en_US"); }
  ~FieldValues() override { SetLocaleForTesting(""); }

  // Adds the field to the base's top-level structure, so every record laid out by that structure
  // gains it, including records made earlier.
  TPwdField* AddField(const std::string& name, std::uint8_t type, std::uint8_t kind = kKindRegular) {
    return base.Structure->AddField(name, type, kind);
  }

  // Writes `text` into `field` of a new record and returns what reads back.
  std::string RoundTrip(TPwdField& field, const std::string& text) {
    // The record is created unposted and bound so that the field objects read and write its
    // values. Post stores the text and the second Bind reloads it, so the result is the converted
    // stored value, not the typed text.
    auto* record = static_cast<TPwdPassword*>(base.Items->AddItem(kItemTypeRecord, false));
    record->Bind();
    field.SetAsString(text);
    record->Post();
    record->Bind();
    return field.AsString();
  }
};

// The record is posted before any of the four fields exist, so its value area holds none of them.
TEST_F(FieldValues, ARecordOlderThanAFieldReadsItAsEmpty) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  TPwdField* note = AddField("Note", kFieldString);
  TPwdField* pin = AddField("PIN", kFieldInteger);
  TPwdField* done = AddField("Done", kFieldCheckbox);
  TPwdField* due = AddField("Due", kFieldDate);
  // Bind lays the values out by the current structure; each missing field reads as the empty value
  // of its type.
  record->Bind();
  EXPECT_EQ(note->AsString(), "");
  EXPECT_EQ(pin->AsInteger(), 0);
  EXPECT_FALSE(done->AsBoolean());
  EXPECT_EQ(due->AsString(), "");
  EXPECT_EQ(Text(*record, kPassword), "secret");

  // Writing a later field leaves the earlier values where they were.
  record->Edit();
  // Bind after Edit, so that the setters below write into this record's values.
  record->Bind();
  pin->SetAsInteger(-42);
  note->SetAsString("long note text");
  record->Post();
  record->Bind();
  EXPECT_EQ(pin->AsInteger(), -42);
  EXPECT_EQ(note->AsString(), "long note text");
  EXPECT_EQ(Text(*record, kTitle), "Mail");
}

// Integers keep a leading number ("12ab" gives 12), fall back to 0 and clamp overflow to the int32
// maximum. A checkbox shows "+" only for text that starts with a nonzero number, so "+" itself
// reads as false. Bad floats read as 0 and bad dates as empty.
TEST_F(FieldValues, TextIsConvertedByTheFieldType) {
  TPwdField* pin = AddField("PIN", kFieldInteger);
  TPwdField* done = AddField("Done", kFieldCheckbox);
  TPwdField* rate = AddField("Rate", kFieldFloat);
  TPwdField* due = AddField("Due", kFieldDate);
  struct Case {
    TPwdField* field;
    const char* text;
    const char* result;
  } cases[] = {
      {pin, "12ab", "12"},     {pin, "-7", "-7"},         {pin, "abc", "0"},
      {pin, "", "0"},          {pin, "99999999999", "2147483647"},
      {done, "1", "+"},        {done, "5x", "+"},         {done, "0", ""},
      {done, "+", ""},         {done, "", ""},
      {rate, "1.5", "1.5"},    {rate, "x", "0"},
      {due, "12/10/2026", "12/10/2026"},                  {due, "not a date", ""},
      {due, "", ""},
  };
  // The field name and input are streamed so that a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(RoundTrip(*c.field, c.text), c.result) << c.field->Name << " " << c.text;
}

// The viewer has only "V" and sees the password masked. The lister also has "M" and sees it in
// clear, while both see the title.
TEST_F(FieldValues, PasswordsAreHiddenFromUsersWithoutBothViewRights) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  TPwdBaseUser* viewer = AddUser("Viewer", "V");
  TPwdBaseUser* lister = AddUser("Lister", "VM");
  TPwdField* password = record->Bind()->FieldByNumber(kPassword);
  TPwdField* title = record->Bind()->FieldByNumber(kTitle);

  base.Logon(viewer->Guid());
  record->Bind();
  EXPECT_EQ(password->AsString(), "******");
  // For a user who may not view it, the raw value is empty too, not just the shown text.
  EXPECT_EQ(password->GetRawValue(), "");
  EXPECT_EQ(title->AsString(), "Mail");
  // ForceReveal bypasses the mask for this field object. It is reset so that the following checks
  // see normal behaviour.
  password->ForceReveal = true;
  EXPECT_EQ(password->AsString(), "secret");
  password->ForceReveal = false;

  // Logging on as another user changes what the same bound field returns, with no new Bind.
  base.Logon(lister->Guid());
  EXPECT_EQ(password->AsString(), "secret");

  // A user without any entry on the record sees none of its values.
  base.Logon(TGuid{});
  // Logged off, the rights are rewritten so that only the viewer has an entry on the record. The
  // lister's base rights then no longer reach it, and even the title is masked.
  record->SetInheritRights(false);
  record->Permissions->Clear();
  record->Permissions->SetEntry(viewer->Guid(), "V", "");
  base.Logon(lister->Guid());
  EXPECT_EQ(title->AsString(), "******");
}

// Two of the four setters produce log entries. The created date is a system field and is not
// logged; the title is set to its current value, which is no change. The password and the expiry
// date each log one entry, in call order.
TEST_F(FieldValues, ValueChangesAreLoggedExceptForSystemFields) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  TPwdFieldsList& fields = *record->Bind();
  record->Edit();
  const int log = LogCount();
  fields.FieldByNumber(kPassword)->SetAsString("new");
  // The created-date field is not logged, but the expiry field set next is, so the exception
  // covers only system kinds.
  fields.FieldByKind(kKindCreated)->SetAsDate(1000);
  fields.FieldByKind(kKindExpires)->SetAsDate(47000);
  fields.FieldByNumber(kTitle)->SetAsString("Mail");  // unchanged
  ASSERT_EQ(LogCount(), log + 2);
  EXPECT_EQ(LogEntry(log).FieldNumber, kPassword);
  EXPECT_EQ(LogEntry(log).OldText, "secret");  // passwords are logged in clear
  EXPECT_EQ(LogEntry(log).NewText, "new");
  EXPECT_EQ(LogEntry(log + 1).FieldNumber, fields.FieldByKind(kKindExpires)->Number);
  record->Post();
}

// The first four bytes of the area are overwritten with a length far beyond the area's size.
TEST_F(FieldValues, ADamagedLengthInTheValueAreaIsCutToWhatIsThere) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe");
  std::string area = record->ValueArea;
  const std::int32_t huge = 0x7FFFFFF0;
  std::memcpy(area.data(), &huge, 4);  // the title's length
  record->ValueArea = area;
  record->ValueOffsets.clear();
  // The offsets are cleared so that LayoutValues derives them again from the damaged area instead
  // of keeping the old ones.
  record->LayoutValues();
  // The title's length is cut to the bytes that follow it. The values laid out after it have no
  // bytes left, so they are appended as empty ones, which grows the area.
  EXPECT_EQ(record->ValueArea.size(), area.size() + 4 * 6 + 8 * 3);  // the rest reads empty
  TPwdField* title = record->Bind()->FieldByNumber(kTitle);
  // The title takes everything after its 4-byte length, so its text is the area's size minus 4.
  EXPECT_EQ(title->AsString().size(), area.size() - 4);
}

// A field object bound under the old structure stays valid as an object but no longer maps to the
// record.
TEST_F(FieldValues, AStructureARecordHasLeftNoLongerReadsIt) {
  TPwdFolder* work = AddFolder(base, "Work");
  TPwdPassword* record = AddRecord(*work, "Mail", "joe", "secret");
  TPwdField* oldTitle = record->Bind()->FieldByNumber(kTitle);
  // CreateStructure gives the folder its own structure, so its records stop following the base
  // structure.
  work->CreateStructure(0);  // the record now follows an empty structure
  work->Structure->AddField("Code", kFieldInteger, kKindRegular);
  record->Bind();  // laid out by the new structure
  // The old title reads empty once the record is laid out by the new structure.
  EXPECT_EQ(oldTitle->AsString(), "");
  record->Edit();
  // Writing through the stale field throws TError. Cancel then ends the edit, so the record is not
  // left in edit mode.
  EXPECT_THROW(oldTitle->SetAsString("x"), TError);
  record->Cancel();
}

// Numbers and dates are stored in a locale-independent form: a date is kept as its day number
// (12/10/2026 becomes "46366"). DefaultValueText formats the stored form for the current locale.
// An empty float is shown as "0", but an empty date is shown as empty.
TEST_F(FieldValues, DefaultValuesAreKeptInANeutralForm) {
  TPwdField* pin = AddField("PIN", kFieldInteger);
  TPwdField* rate = AddField("Rate", kFieldFloat);
  TPwdField* due = AddField("Due", kFieldDate);
  TPwdField* note = AddField("Note", kFieldString);
  struct Case {
    TPwdField* field;
    const char* text;
    const char* stored;
    const char* shown;
  } cases[] = {
      {pin, "42", "42", "42"},
      {rate, "2.5", "2.5", "2.5"},
      {rate, "", "", "0"},
      {due, "12/10/2026", "46366", "12/10/2026"},
      {due, "", "", ""},
      {note, "any text", "any text", "any text"},
  };
  for (const Case& c : cases) {
    c.field->SetDefaultValue(c.text);
    EXPECT_EQ(c.field->DefaultValue, c.stored) << c.text;
    EXPECT_EQ(c.field->DefaultValueText(), c.shown) << c.text;
  }

  // Under de_DE, the comma decimal is read, stored with a dot and shown with a comma again.
  SetLocaleForTesting("de_DE");
  rate->SetDefaultValue("3,25");
  EXPECT_EQ(rate->DefaultValue, "3.25");
  EXPECT_EQ(rate->DefaultValueText(), "3,25");

  // Text that is not a whole number is refused with TError for an integer field, and the earlier
  // default "42" stays.
  for (const char* bad : {"4.5", "x"}) {
    try {
      pin->SetDefaultValue(bad);
      ADD_FAILURE() << bad;
    } catch (const TError& e) {
      EXPECT_STREQ(e.what(), "Invalid field value.");
    }
  }
  EXPECT_EQ(pin->DefaultValue, "42");
}

}  // namespace
}  // namespace corvane
