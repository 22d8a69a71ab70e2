/*
 * Checks that ExpandAppPath replaces a leading "%APP%" with the program folder and that
 * CompactAppPath turns paths under that folder back into the macro, with a round trip for each
 * compact case. The one-argument forms use the folder of the started settings.
 */
#include <gtest/gtest.h>

#include "app/settings/app_path.h"
#include "app/settings/settings.h"
#include "tests/app/app_test_support.h"

namespace corvane {
namespace {

// Only the first macro is replaced, and only in upper case. A trailing slash on the folder is not
// doubled, so the root folder gives "/Backup" and "/".
TEST(AppPath, ExpandReplacesTheFirstMacroWithTheProgramFolder) {
  struct TCase {
    std::string_view path, folder, expected;
  } const cases[] = {
      {"%APP%/Backup", "/opt/corvane", "/opt/corvane/Backup"},
      {"%APP%/Backup", "/opt/corvane/", "/opt/corvane/Backup"},
      {"%APP%", "/opt/corvane", "/opt/corvane"},
      {"%APP%/a/%APP%", "/opt/corvane", "/opt/corvane/a/%APP%"},
      {"%app%/Backup", "/opt/corvane", "%app%/Backup"},
      {"/home/me/Backup", "/opt/corvane", "/home/me/Backup"},
      {"%APP%/Backup", "/", "/Backup"},
      {"%APP%", "/", "/"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExpandAppPath(c.path, c.folder), c.expected) << c.path << " in " << c.folder;
}

TEST(AppPath, CompactStoresPathsBelowTheProgramFolderRelativeToIt) {
  struct TCase {
    std::string_view path, folder, expected;
  } const cases[] = {
      {"/opt/corvane/Backup", "/opt/corvane", "%APP%/Backup"},
      {"/opt/corvane/Backup/", "/opt/corvane", "%APP%/Backup"},
      {"/opt/corvane", "/opt/corvane", "%APP%"},
      {"/opt/corvane2/Backup", "/opt/corvane", "/opt/corvane2/Backup"},
      // Linux file names differ by case: another folder is not the program's.
      {"/OPT/Corvane/Backup", "/opt/corvane", "/OPT/Corvane/Backup"},
      // Only a leading program folder counts, so the expansion gives it back.
      {"/mnt/opt/corvane/x", "/opt/corvane", "/mnt/opt/corvane/x"},
      {"/home/me", "/", "%APP%/home/me"},
      {"/home/me", "", "/home/me"},
  };
  // Expanding the compact form must give the path back, without its trailing slash. For example,
  // "/opt/corvane/Backup/" becomes "%APP%/Backup" and then "/opt/corvane/Backup".
  for (const TCase& c : cases) {
    const std::string compact = CompactAppPath(c.path, c.folder);
    EXPECT_EQ(compact, c.expected) << c.path << " in " << c.folder;
    std::string_view path = c.path;
    // A lone "/" keeps its slash, so only longer paths lose it.
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    EXPECT_EQ(ExpandAppPath(compact, c.folder), path) << "round trip of " << c.path;
  }
}

using AppPathOfProgram = test::TAppTest;

// After StartIn, the one-argument forms use program.Path() as the folder.
TEST_F(AppPathOfProgram, UsesTheFolderTheSettingsWereStartedFor) {
  StartIn(test::TStoreMode::Registry);
  const std::string below = program.Path() + "/Databases";
  EXPECT_EQ(CompactAppPath(below), "%APP%/Databases");
  EXPECT_EQ(ExpandAppPath("%APP%/Databases"), below);
}

}  // namespace
}  // namespace corvane
