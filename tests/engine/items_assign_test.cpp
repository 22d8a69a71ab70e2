// Copying a record's values: field pairing between different structures and
// the view rights that keep passwords from being revealed by a copy.

#include <gtest/gtest.h>

#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

using test::kPassword;
using test::kTitle;
using test::TAccessFixture;

// Builds folders that each have their own structure, so that copies cross between different field
// layouts.
class RecordAssign : public TAccessFixture {
 protected:
  // One field of a folder structure: its name, type, kind, column position and whether its column
  // is shown.
  struct TFieldSpec {
    const char* name;
    std::uint8_t type;
    std::uint8_t kind;
    std::int32_t column;
    bool visible;
  };

  TPwdFolder* FolderWith(const std::string& name, std::initializer_list<TFieldSpec> specs) {
    TPwdFolder* folder = AddFolder(base, name);
    // CreateStructure(0) starts each folder with an empty structure, so only the listed fields
    // exist in it.
    folder->CreateStructure(0);
    for (const TFieldSpec& spec : specs) {
      TPwdField* field = folder->Structure->AddField(spec.name, spec.type, spec.kind);
      field->ColumnPosition = spec.column;
      field->ColumnVisible = spec.visible;
    }
    // Positions and visibility are set after the fields are added, so the column maps are rebuilt
    // once all of them are in place.
    folder->Structure->RebuildColumnMaps();
    return folder;
  }

  // Reads the field with ForceReveal on, so that password fields are compared by their stored
  // text. The flag is reset afterwards.
  static std::string Named(TPwdPassword& record, const std::string& name) {
    TPwdField* field = record.Bind()->FieldByName(name);
    field->ForceReveal = true;
    std::string text = field->AsString();
    field->ForceReveal = false;
    return text;
  }
};

// Pairing goes by name first (case ignored), then by kind. Any source fields left over go to the
// free target fields by column order. Here Extra and Hidden are the leftovers, and Other receives
// nothing.
TEST_F(RecordAssign, FieldsArePairedByNameThenKindThenColumn) {
  TPwdFolder* from = FolderWith("From", {{"Title", kFieldString, kKindRegular, 0, true},
                                         {"Secret", kFieldString, kKindPassword, 1, true},
                                         {"Link", kFieldString, kKindUrl, 2, true},
                                         {"Extra", kFieldInteger, kKindRegular, 3, true},
                                         {"Hidden", kFieldString, kKindRegular, 4, false}});
  TPwdFolder* to = FolderWith("To", {{"Name", kFieldString, kKindRegular, 2, true},
                                     {"title", kFieldString, kKindRegular, 3, true},
                                     {"Pwd", kFieldString, kKindPassword, 0, true},
                                     {"Web", kFieldString, kKindUrl, 1, false},
                                     {"Note", kFieldString, kKindRegular, 4, true},
                                     {"Other", kFieldString, kKindRegular, 5, true}});
  auto* source = static_cast<TPwdPassword*>(from->Items->AddItem(kItemTypeRecord, false));
  TPwdFieldsList& fields = *source->Bind();
  const char* values[] = {"Mail", "secret", "https://mail", "5", "hidden note"};
  // Fields are indexed in the order the specs list them, so values[i] lands in the i-th spec.
  for (int i = 0; i < 5; ++i) fields[i]->SetAsString(values[i]);
  source->Post();

  // CopyTo creates the copy in the target folder and returns it.
  auto* copy = static_cast<TPwdPassword*>(source->CopyTo(*to));
  EXPECT_EQ(Named(*copy, "title"), "Mail");         // same name, any case
  EXPECT_EQ(Named(*copy, "Pwd"), "secret");         // same kind
  EXPECT_EQ(Named(*copy, "Web"), "https://mail");   // same kind, even hidden
  EXPECT_EQ(Named(*copy, "Name"), "5");             // first free visible column
  EXPECT_EQ(Named(*copy, "Note"), "hidden note");   // first free column
  EXPECT_EQ(Named(*copy, "Other"), "");
}

// The clerk holds "IU" without "V" and "M". The password survives only where the copy stays as
// hidden as the original (in the same base) or where the user may already see it (the lister). It
// is emptied wherever the copy would give the clerk a view the original did not, including another
// database.
TEST_F(RecordAssign, ACopyNeverShowsPasswordsTheUserCouldNotSee) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IU");
  TPwdBaseUser* lister = AddUser("Lister", "IUVM");
  TPwdFolder* open = AddFolder(base, "Open");
  open->SetInheritRights(false);
  open->Permissions->SetEntry(clerk->Guid(), "IUVM", "");
  TPwdFolder* editor = AddFolder(base, "Editor");
  editor->SetInheritRights(false);
  editor->Permissions->SetEntry(clerk->Guid(), "IUV", "");
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  // An empty separate database used as a copy target.
  TPwdBase other;

  struct Case {
    const char* what;
    TPwdBaseUser* user;
    TPwdFolder* target;
    const char* password;
  } cases[] = {
      {"may see it nowhere", clerk, &base, "secret"},
      {"may see it only in the copy", clerk, open, ""},
      {"may open it only in the copy's editor", clerk, editor, ""},
      {"into another database", clerk, &other, ""},
      {"may see it", lister, &other, "secret"},
  };
  for (const Case& c : cases) {
    // Each case logs on as its own user before copying. The copies accumulate in their targets,
    // but each one is checked on its own.
    base.Logon(c.user->Guid());
    auto* copy = static_cast<TPwdPassword*>(record->CopyTo(*c.target));
    EXPECT_EQ(Text(*copy, kTitle), "Mail") << c.what;
    EXPECT_EQ(Text(*copy, kPassword), c.password) << c.what;
  }
}

// Pairing by kind does not skip the view check: the clerk's copy gets the title, but the paired
// password field stays empty.
TEST_F(RecordAssign, PairedPasswordsAreEmptiedWithoutViewRights) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IU");
  TPwdFolder* to = FolderWith("To", {{"Title", kFieldString, kKindRegular, 0, true},
                                     {"Pwd", kFieldString, kKindPassword, 1, true}});
  TPwdPassword* record = AddRecord(base, "Mail", "joe", "secret");
  base.Logon(clerk->Guid());
  auto* copy = static_cast<TPwdPassword*>(record->CopyTo(*to));
  EXPECT_EQ(Named(*copy, "Title"), "Mail");
  EXPECT_EQ(Named(*copy, "Pwd"), "");
}

TEST_F(RecordAssign, CustomIconsTravelByTheirId) {
  // The base gets one custom icon, and SetIcon(kBuiltinImages) selects it as the first icon after
  // the built-in ones. The change is logged with that icon's id as ExtraGuid.
  base.Icons.AddIcon("image", "small image");
  TPwdPassword* record = AddRecord(base, "Mail");
  record->Edit();
  record->SetIcon(kBuiltinImages);
  record->Post();
  EXPECT_EQ(LogEntry(LogCount() - 1).FieldNumber, -2);
  EXPECT_EQ(LogEntry(LogCount() - 1).ExtraGuid, base.Icons.Id(0));

  TPwdBase other;
  other.Icons.AddIcon("another", "");
  // The other database already holds one icon, so the copied icon is added at index 1 and the
  // copy's IconIndex becomes kBuiltinImages + 1. The second copy finds the icon by its id instead
  // of adding it again.
  for (int copies = 0; copies < 2; ++copies) {
    auto* copy = record->CopyTo(other);
    EXPECT_EQ(copy->IconIndex, kBuiltinImages + 1);
  }
  EXPECT_EQ(other.Icons.Count(), 2);  // added once, found the second time
  EXPECT_EQ(other.Icons.Id(1), base.Icons.Id(0));

  // Without "A" on the target database the icon cannot be added.
  TPwdBase guarded;
  // The guarded database gets a password and a single user with only "IU", who is then logged on.
  guarded.Password = "x";
  auto clerk = std::make_unique<TPwdBaseUser>();
  clerk->SetGuid(TGuid::Create());
  clerk->SetRights("IU");
  const TGuid clerkId = clerk->Guid();
  guarded.Users->Add(std::move(clerk));
  guarded.Logon(clerkId);
  // The copy falls back to icon index 0, and no icon is added to the target.
  EXPECT_EQ(record->CopyTo(guarded)->IconIndex, 0);
  EXPECT_EQ(guarded.Icons.Count(), 0);
}

}  // namespace
}  // namespace corvane
