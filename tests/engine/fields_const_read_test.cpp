// Reading a record's values without binding it: the same texts as the bound
// reads, the viewing rules, records not yet laid out by their structure, and
// no change to the record or the structure's binding.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/locale.h"
#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

using test::kPassword;
using test::kTitle;
using test::kUserName;
using test::TAccessFixture;

// Fixes the locale to en_US for each test and resets it afterwards, so date and number texts do
// not depend on the machine.
class FieldConstRead : public TAccessFixture {
 protected:
  FieldConstRead() { SetLocaleForTesting("en_US"); }
  ~FieldConstRead() override { SetLocaleForTesting(""); }
};

// Reading through a const record has to give the same texts as the bound read and leave the
// structure bound to mail.
TEST_F(FieldConstRead, GivesTheTextsOfTheBoundReadAndLeavesTheBindingAlone) {
  TPwdPassword* mail = AddRecord(base, "Mail", "joe", "secret");
  TPwdPassword* bank = AddRecord(base, "Bank", "ann", "pin");
  TPwdField* pin = base.Structure->AddField("PIN", kFieldInteger, kKindRegular);
  EditText(*bank, pin->Number, "1234");
  mail->Bind();

  const TPwdPassword& constBank = *bank;
  EXPECT_EQ(constBank.DisplayText(kUserName), "ann");
  EXPECT_EQ(constBank.DisplayText(pin->Number), "1234");
  EXPECT_EQ(constBank.TitleText(), "Bank");
  // A field number the structure lacks reads as empty text.
  EXPECT_EQ(constBank.DisplayText(9999), "");  // no such field
  EXPECT_EQ(base.Structure->CurrentRecord, mail);
  EXPECT_EQ(Text(*mail, kTitle), "Mail");
}

// Viewer has only V and Lister has VM; passwords are shown only with both rights.
TEST_F(FieldConstRead, HidesPasswordsFromUsersWithoutBothViewRights) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  TPwdBaseUser* viewer = AddUser("Viewer", "V");
  TPwdBaseUser* lister = AddUser("Lister", "VM");
  base.Logon(viewer->Guid());
  EXPECT_EQ(record->DisplayText(kPassword), "******");
  // The raw read gives nothing, while the display read masks the password as "******".
  EXPECT_EQ(record->Bind()->FieldByNumber(kPassword)->RawValueIn(*record), "");
  EXPECT_EQ(record->Bind()->FieldByNumber(kPassword)->RevealedTextIn(*record), "secret")
      << "the revealing read is for callers that checked the right themselves";
  EXPECT_EQ(record->DisplayText(kTitle), "Mail");
  base.Logon(lister->Guid());
  EXPECT_EQ(record->DisplayText(kPassword), "secret");
}

// Fields added after a record was stored read empty, and walking the value area changes neither
// the area nor the offsets.
TEST_F(FieldConstRead, ARecordNotYetLaidOutIsReadByWalkingItsValues) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  TPwdField* note = base.Structure->AddField("Note", kFieldString, kKindRegular);
  // Forget the offsets, as after a structure change: the reader walks the area.
  record->ValueOffsets.clear();
  const std::string area = record->ValueArea;
  EXPECT_EQ(record->DisplayText(kUserName), "joe");
  EXPECT_EQ(record->DisplayText(kPassword), "secret");
  EXPECT_EQ(record->DisplayText(note->Number), "");  // past the stored values
  EXPECT_EQ(record->ValueArea, area);
  EXPECT_TRUE(record->ValueOffsets.empty());
}

// The title's length is set huge and then negative; each time the unbound read must agree with the
// read after LayoutValues.
TEST_F(FieldConstRead, ADamagedLengthIsCutToWhatIsThereAsTheLayoutDoes) {
  TPwdPassword* record = AddRecord(base, "Mail", "joe");
  std::string area = record->ValueArea;
  for (const std::int32_t length : {0x7FFFFFF0, -5}) {
    std::memcpy(area.data(), &length, 4);  // the title's length
    record->ValueArea = area;
    record->ValueOffsets.clear();
    const std::string user = record->DisplayText(kUserName);
    record->LayoutValues();
    EXPECT_EQ(user, Text(*record, kUserName)) << length;
  }
}

// After Work gets an empty structure of its own, a field of the root structure reads nothing from
// Work's record.
TEST_F(FieldConstRead, ARecordOfAnotherStructureReadsEmpty) {
  TPwdFolder* work = AddFolder(base, "Work");
  TPwdPassword* record = AddRecord(*work, "Mail", "joe", "secret");
  TPwdField* oldTitle = base.Structure->FieldByNumber(kTitle);
  work->CreateStructure(0);
  record->ValueOffsets.clear();
  EXPECT_EQ(oldTitle->TextIn(*record), "");
}

}  // namespace
}  // namespace corvane
