// Keeping edited custom icons: items that showed a deleted icon fall back to
// the default image, those of later icons move down, built-in images stay,
// and the saved file holds the new numbers.

#include <gtest/gtest.h>

#include "app/session/open.h"
#include "app/tree/custom_images.h"
#include "engine/base.h"
#include "engine/folder.h"
#include "engine/icons.h"
#include "engine/password.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::kTestPassword;
using test::TSessionTest;

TEST(CustomImages, IconNumbersFollowTheirIcons) {
  const std::vector<int> newPosition = {0, -1, 1};  // the second of three icons deleted
  const struct {
    std::int32_t before, after;
  } cases[] = {{0, 0}, {5, 5}, {22, 22}, {23, 23}, {24, 0}, {25, 24}, {26, 0}};
  for (const auto& c : cases) EXPECT_EQ(RemappedIcon(c.before, newPosition), c.after) << c.before;
}

class CustomImagesKeeping : public TSessionTest {};

TEST_F(CustomImagesKeeping, DeletingAnIconRenumbersFoldersAndRecordsAndSaves) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home", {}, [](TPwdBase& made) {
    for (const char* name : {"one", "two", "three"}) made.Icons.AddIcon(name, {});
  });
  frontEnd.passwords.push_back(kTestPassword);
  ASSERT_TRUE(OpenDatabase(base));
  auto add = [&](std::uint8_t type, std::int32_t icon) {
    TPwdItem* item = base.Items->AddItem(type, false);
    if (type == kItemTypeFolder) static_cast<TPwdFolder*>(item)->SetName("F" + std::to_string(icon));
    item->SetIcon(icon);
    item->Post();
    return item->Guid;
  };
  const TGuid first = add(kItemTypeRecord, 23), second = add(kItemTypeFolder, 24), third = add(kItemTypeRecord, 25),
              builtin = add(kItemTypeRecord, 5);

  TIconList edited;
  edited.Assign(base.Icons);
  edited.DeleteIcon(1);
  KeepCustomImages(base, base.Guid, edited);

  TPwdBase saved;
  saved.FileName = base.FileName;
  saved.Open(kTestPassword);
  ASSERT_EQ(saved.Icons.Count(), 2);
  EXPECT_EQ(saved.Icons.PrimaryImage(1), "three");
  EXPECT_EQ(saved.FindItem(first)->IconIndex, 23);
  EXPECT_EQ(saved.FindItem(second)->IconIndex, 0) << "its icon was deleted";
  EXPECT_EQ(saved.FindItem(third)->IconIndex, 24);
  EXPECT_EQ(saved.FindItem(builtin)->IconIndex, 5);
  saved.Close();
}

}  // namespace
}  // namespace corvane
