/*
 * Tests how a path for a new database is chosen and which folders hold databases. FreeNumberedName
 * fills every %d with the first free number, changes nothing else, and accepts only full paths.
 * NewDbFilePath takes its pattern from the registry and also demands that the result lie directly
 * in a database folder. DatabaseFolderList gives the policy folders and the user's own folders,
 * else a default one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/registry.h"
#include "syncprovider/db_folders.h"
#include "syncprovider/new_db_path.h"
#include "tests/syncprovider/sync_test_support.h"

namespace corvane {

using namespace test;

TEST(NewDbFilePath, TakesTheFirstFreeNumber) {
  TSyncTestBed bed;
  bed.WriteDatabase("CVBase1.dat", IdOf(1));
  bed.WriteDatabase("CVBase2.dat", IdOf(2));
  bed.SetNewDbFileName(bed.Databases() + "/CVBase%d.dat");
  EXPECT_EQ(NewDbFilePath(), bed.DbPath("CVBase3.dat"));
}

TEST(NewDbFilePath, EmptyWithoutAPattern) {
  TSyncTestBed bed;
  EXPECT_EQ(NewDbFilePath(), "");   // no synchronisation key at all
  bed.SetNewDbFileName("");
  EXPECT_EQ(NewDbFilePath(), "");
}

TEST(NewDbFilePath, PatternsAreFilledInWithoutFormatting) {
  TSyncTestBed bed;
  const std::string dir = bed.Databases();
  WriteText(dir + "/fixed.dat", "x");
  ::symlink("/nonexistent/target", (dir + "/link1.dat").c_str());
  struct {
    std::string pattern;
    std::string expected;
  } cases[] = {
      {dir + "/Copy%d of %d.dat", dir + "/Copy1 of 1.dat"},   // every placeholder gets the number
      {dir + "/100%s-%d.dat", dir + "/100%s-1.dat"},          // other sequences stay as they are
      {dir + "/link%d.dat", dir + "/link2.dat"},              // a dangling link is a taken name
      {dir + "/new.dat", dir + "/new.dat"},                   // no placeholder, free
      {dir + "/fixed.dat", ""},                               // no placeholder, taken: never overwrite
      {"CVBase%d.dat", ""},                                   // not a full path
      {dir + "/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeNumberedName(c.pattern), c.expected) << c.pattern;
}

TEST(NewDbFilePath, OnlyANameInADatabaseFolderIsTaken) {
  TSyncTestBed bed;
  const std::string dir = bed.Databases();
  struct {
    std::string pattern;
    std::string expected;
  } cases[] = {
      {dir + "/CVBase%d.dat", dir + "/CVBase1.dat"},
      {dir + "//CVBase%d.dat", ""},
      {dir + "/../CVBase%d.dat", ""},
      {dir + "/./CVBase%d.dat", ""},
      {dir + "/sub/CVBase%d.dat", ""},
      {bed.Root() + "/CVBase%d.dat", ""},
      {"/etc/CVBase%d.dat", ""},
  };
  // Each case overwrites the single pattern in the registry. An extra separator, dot segment,
  // subfolder or other folder each empties the result, even where the path would reach the same
  // folder.
  for (const auto& c : cases) {
    bed.SetNewDbFileName(c.pattern);
    EXPECT_EQ(NewDbFilePath(), c.expected) << c.pattern;
  }
}

TEST(DatabaseFolderList, PolicyAndOwnFoldersElseTheDefaultOne) {
  TSyncTestBed bed;
  // The documents folder matters only once the user's own folders key is gone.
  test::TScopedEnv documents("XDG_DOCUMENTS_DIR", bed.Root() + "/docs");
  EXPECT_EQ(DatabaseFolderList(), std::vector<std::string>{bed.Databases()});

  TRegKey policy = TRegKey::Create(THive::LocalMachine, "Software\\Policies\\Halvern\\Corvane\\DBLocations");
  policy.SetString("DBFolder1", "/srv/team/");
  policy.SetString("DBFolder2", "/srv/more");
  // Trailing slashes are dropped, and the test bed's own folder follows the policy folders.
  EXPECT_EQ(DatabaseFolderList(), (std::vector<std::string>{"/srv/team", "/srv/more", bed.Databases()}));

  TRegKey::DeleteKey(THive::LocalMachine, "Software\\Policies");
  TRegKey::DeleteKey(THive::CurrentUser, "Software\\Corvane\\DBFolders");
  // With neither policy nor own folders, the default is My databases under the documents folder.
  EXPECT_EQ(DatabaseFolderList(), std::vector<std::string>{bed.Root() + "/docs/My databases"});
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetString("DefBasesPath", "/data/bases/");
  // DefBasesPath, once set, takes the place of that default, again without its trailing slash.
  EXPECT_EQ(DatabaseFolderList(), std::vector<std::string>{"/data/bases"});
}

}  // namespace corvane
