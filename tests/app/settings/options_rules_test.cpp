/*
 * Checks rules of the options editor that need no store: which note a minimum password length
 * gets, and how a chosen folder path is normalised and matched against the folder list.
 */
#include "app/settings/options_rules.h"

#include <gtest/gtest.h>

#include "app/messages.h"

namespace corvane {
namespace {

// 7 still warns and 8 no longer does, so the threshold is exactly 8.
TEST(OptionsRules, PasswordNoteWarnsBelowEight) {
  EXPECT_EQ(PasswordLengthNote(5).text, soptshortpasswordwarning);
  EXPECT_TRUE(PasswordLengthNote(7).warning);
  EXPECT_EQ(PasswordLengthNote(8).text, soptpasswordadvice);
  EXPECT_FALSE(PasswordLengthNote(8).warning);
}

TEST(OptionsRules, ChosenFoldersLoseTheirTrailingSeparatorAndMatchInAnyCase) {
  EXPECT_EQ(FolderListPath("/data/bases/"), "/data/bases");
  EXPECT_EQ(FolderListPath("/"), "/");
  EXPECT_EQ(FolderListPath(""), "/");
  const std::vector<TDatabaseFolder> folders{{"/srv/Policy", true}, {"/home/me/Bases", false}};
  EXPECT_EQ(FindFolderEntry(folders, "/HOME/me/bases"), 1);
  EXPECT_EQ(FindFolderEntry(folders, "/srv/policy"), 0);
  EXPECT_EQ(FindFolderEntry(folders, "/elsewhere"), -1);
}

}  // namespace
}  // namespace corvane
