// "Folder properties": the trimmed name and the icon are saved; an empty
// name and a deleted folder change nothing.

#include <gtest/gtest.h>

#include "app/session/open.h"
#include "app/tree/folder_properties.h"
#include "engine/base.h"
#include "platform/error.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::kTestPassword;
using test::TSessionTest;

// Nothing is added to the session fixture; the test creates and opens its own database.
class FolderProperties : public TSessionTest {};

TEST_F(FolderProperties, TheTrimmedNameAndTheIconAreSaved) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.passwords.push_back(kTestPassword);
  ASSERT_TRUE(OpenDatabase(base));
  // The folder is posted so that it exists in the database, and its Guid is kept because
  // KeepFolderProperties finds the folder by id, not by pointer.
  auto* folder = static_cast<TPwdFolder*>(base.Items->AddItem(kItemTypeFolder, false));
  folder->SetName("Work");
  folder->Post();
  const TGuid id = folder->Guid;

  // A name of blanks and a tab trims to nothing, so the call throws a TError and the old name
  // stays.
  EXPECT_THROW(KeepFolderProperties(base, id, "  \t", 3), TError);
  EXPECT_EQ(folder->Name, "Work");
  // "  Mail " is saved as "Mail" with icon 3, and Modified is false afterwards, which shows that
  // the change was written to the file.
  KeepFolderProperties(base, id, "  Mail ", 3);
  EXPECT_FALSE(base.Modified) << "saved";
  // A second TPwdBase reads the same file, so the checks see what was saved and not the open copy
  // in memory.
  TPwdBase saved;
  saved.FileName = base.FileName;
  saved.Open(kTestPassword);
  const auto& kept = static_cast<const TPwdFolder&>(*saved.FindItem(id));
  EXPECT_EQ(kept.Name, "Mail");
  EXPECT_EQ(kept.IconIndex, 3);
  saved.Close();

  // Once the folder is deleted, the same id yields the "deleted by other user" error instead of a
  // save.
  folder->Delete();
  try {
    KeepFolderProperties(base, id, "Again", 0);
    FAIL();
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "Folder was deleted by other user.");
  }
}

}  // namespace
}  // namespace corvane
