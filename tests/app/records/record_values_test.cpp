/*
 * Tests the record-value helpers: picking the lead field and the required name field of a
 * structure, checking typed text against a field's type, writing check-box text, and filling
 * defaults into a new record. The fixture empties the structure of its database, so each test sees
 * only the fields it adds through Add. Tests that write values first make a bound record with
 * NewRecord; after that, reads and writes through the field objects go to that record.
 */
#include <gtest/gtest.h>

#include "app/records/record_values.h"
#include "engine/fields.h"
#include "platform/locale.h"
#include "tests/engine/access_fixture.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;

class RecordValues : public test::TAccessFixture {
 protected:
  RecordValues() {
    // A fixed locale keeps the date cases below independent of the machine's settings, such as
    // 12/10/2026 being valid and 31/31/2026 invalid; the destructor makes the matching call.
    SetLocaleForTesting("en_US");
    base.Structure->Clear();
  }
  ~RecordValues() override { SetLocaleForTesting(""); }

  TPwdField* Add(const std::string& name, std::uint8_t type, std::uint8_t kind = kKindRegular) {
    return base.Structure->AddField(name, type, kind);
  }
  // A new record, bound, for writing values into.
  TPwdPassword& NewRecord() {
    auto* record = static_cast<TPwdPassword*>(base.Items->AddItem(kItemTypeRecord, false));
    // Binding is what lets SetFieldText and ApplyDefaultValues reach this record, although they
    // take only a field or the structure.
    record->Bind();
    return *record;
  }
};

TEST_F(RecordValues, TheLeadFieldIsTheFirstThatIsNeitherPasswordNorModifiedBy) {
  TPwdField* password = Add("Password", kFieldString, kKindPassword);
  Add("Modified by", kFieldString, kKindModifiedBy);
  TPwdField* due = Add("Due", kFieldDate);
  TPwdField* title = Add("Title", kFieldString);
  // Password and Modified-by kinds are skipped, so the first regular field, Due, leads even though
  // it is a date. A date cannot serve as the name, so there is no required name field.
  EXPECT_EQ(LeadField(*base.Structure), due);
  EXPECT_EQ(RequiredNameField(*base.Structure), nullptr) << "a date names nothing";

  // Position 99 moves Due after Title, so both lookups follow position rather than the order of
  // the Add calls, and Title becomes both the lead and the name field.
  due->SetPosition(99);
  EXPECT_EQ(LeadField(*base.Structure), title);
  EXPECT_EQ(RequiredNameField(*base.Structure), title);

  std::vector<TFieldValue> values;
  values.push_back({password, TSecretText("secret")});
  EXPECT_EQ(ErrorOf([&] { RequireRecordName(*base.Structure, values); }), "(no error)")
      << "a value list without the name leaves it as it is";
  // A value made only of a space and a tab counts as empty, so the name check refuses it and names
  // the field in its message.
  values.push_back({title, TSecretText(" \t")});
  EXPECT_EQ(ErrorOf([&] { RequireRecordName(*base.Structure, values); }), "Please enter value for Title.");
}

TEST_F(RecordValues, TypedTextsAreReadAsTheirFieldsTypeOrRefused) {
  TPwdField* text = Add("Note", kFieldString);
  TPwdField* date = Add("Due", kFieldDate);
  TPwdField* number = Add("PIN", kFieldInteger);
  TPwdField* amount = Add("Amount", kFieldFloat);
  TPwdField* box = Add("Done", kFieldCheckbox);
  struct TCase {
    TPwdField* field;
    std::string text;
    bool valid;
  };
  // Empty text passes for a date and a check box but not for an integer; a check box takes +, 1, 0
  // or empty and refuses words.
  const TCase cases[] = {
      {text, "anything at all", true}, {date, "12/10/2026", true}, {date, "", true},
      {date, "31/31/2026", false},     {number, "-42", true},      {number, "4x", false},
      {number, "", false},             {amount, "1.5", true},      {amount, "one", false},
      {box, "+", true},                {box, "1", true},           {box, "0", true},
      {box, "", true},                 {box, "yes", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ErrorOf([&] { CheckFieldText(*c.field, c.text); }), c.valid ? "(no error)" : "Invalid field value.")
        << c.field->Name << " '" << c.text << "'";
}

TEST_F(RecordValues, ACheckBoxShownAsPlusIsWrittenBackChecked) {
  TPwdField* box = Add("Done", kFieldCheckbox);
  NewRecord();
  SetFieldText(*box, "+");
  EXPECT_TRUE(box->AsBoolean());
  EXPECT_EQ(box->AsString(), "+");
  SetFieldText(*box, "0");
  EXPECT_FALSE(box->AsBoolean());
  // The refused text throws before anything is written, so the unchecked state left by the 0 above
  // remains.
  EXPECT_THROW(SetFieldText(*box, "checked"), TError);
  EXPECT_FALSE(box->AsBoolean()) << "a refused text changes nothing";
}

TEST_F(RecordValues, ANewRecordStartsWithTheDefaultValues) {
  TPwdField* pin = Add("PIN", kFieldInteger);
  pin->SetDefaultValue("7");
  TPwdField* note = Add("Note", kFieldString);
  note->SetDefaultValue("see desk");
  TPwdField* empty = Add("Empty", kFieldString);
  NewRecord();
  // Defaults are stored as text and converted to each field's type, so 7 reads back as the integer
  // 7; a field without a default stays empty.
  ApplyDefaultValues(*base.Structure);
  EXPECT_EQ(pin->AsInteger(), 7);
  EXPECT_EQ(note->AsString(), "see desk");
  EXPECT_EQ(empty->AsString(), "");
}

}  // namespace
}  // namespace corvane
