// The folder list (policy folders, user folders, the default folder), saving
// the user folders, and the file-name template.

#include <gmock/gmock.h>

#include "app/settings/policies.h"
#include "platform/registry.h"
#include "tests/app/locations_test_support.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using test::TLocationsTest;

// A folder entry reduced to its path and policy flag, so lists compare with ElementsAre; PrintTo
// gives readable failure output.
struct TFolderView {
  std::string path;
  bool fromPolicy;
  bool operator==(const TFolderView&) const = default;
};
void PrintTo(const TFolderView& folder, std::ostream* os) {
  *os << (folder.fromPolicy ? "policy " : "user ") << folder.path;
}

std::vector<TFolderView> Folders() {
  std::vector<TFolderView> view;
  for (const TDatabaseFolder& folder : DatabaseFolders()) view.push_back({folder.path, folder.fromPolicy});
  return view;
}

// Writes the folders as DBFolder1, DBFolder2 and so on, numbered from 1 under the policy key of
// the given hive.
void PutPolicyFolders(THive hive, const std::vector<std::string>& folders) {
  TRegKey key = TRegKey::Create(hive, kPolicyLocationsKey);
  for (std::size_t i = 0; i < folders.size(); ++i) key.SetString("DBFolder" + std::to_string(i + 1), folders[i]);
}

class LocationsFolders : public TLocationsTest {};

TEST_F(LocationsFolders, PolicyFoldersComeFirstAndTheUsersHiveWins) {
  PutPolicyFolders(THive::LocalMachine, {"/machine/a"});
  UseFolders({"/home/u/dbs"});
  // The machine's policy folder comes first, flagged as policy, then the user's folder.
  EXPECT_THAT(Folders(), ElementsAre(TFolderView{"/machine/a", true}, TFolderView{"/home/u/dbs", false}));

  // The current user's policy folders replace the machine's; numbering stops at
  // the first gap; "%APP%" in a policy folder stays as written.
  TRegKey user = TRegKey::Create(THive::CurrentUser, kPolicyLocationsKey);
  user.SetString("DBFolder1", "%APP%/shared");
  user.SetString("DBFolder2", "/user/b");
  user.SetString("DBFolder4", "/after/gap");
  // The registry change shows only after the list is loaded again.
  LoadDatabaseFolders();
  EXPECT_THAT(Folders(), ElementsAre(TFolderView{"%APP%/shared", true}, TFolderView{"/user/b", true},
                                     TFolderView{"/home/u/dbs", false}));
  // FolderNumber is the 1-based place in the list. It matches "%APP%/shared" against the program
  // folder, ignores a trailing slash and gives 0 when nothing matches.
  EXPECT_EQ(FolderNumber(program / "shared"), 1u);
  EXPECT_EQ(FolderNumber("/home/u/dbs/"), 3u);
  EXPECT_EQ(FolderNumber("/elsewhere"), 0u);
}

TEST_F(LocationsFolders, DisableUserLocationsHidesTheUsersFolders) {
  // With DisableUserLocations set to 1 the user's folders are left out.
  TRegKey::Create(THive::LocalMachine, kPolicyKey).SetDWord("DisableUserLocations", 1);
  UseFolders({"/home/u/dbs"});
  // No policy folder either: the default folder alone.
  EXPECT_THAT(Folders(), ElementsAre(TFolderView{files / "documents/My databases", false}));

  PutPolicyFolders(THive::LocalMachine, {"/srv/dbs"});
  LoadDatabaseFolders();
  // A policy folder then takes the place of the default folder.
  EXPECT_THAT(Folders(), ElementsAre(TFolderView{"/srv/dbs", true}));
}

TEST_F(LocationsFolders, UserFoldersExpandTheProgramFolderAndEmptyIsTheRoot) {
  // "%APP%" becomes the program folder and the trailing slash goes; an empty entry is the root
  // "/".
  UseFolders({"%APP%/Data/", "", "/plain"});
  EXPECT_THAT(Folders(), ElementsAre(TFolderView{program / "Data", false}, TFolderView{"/", false},
                                     TFolderView{"/plain", false}));
}

class LocationsSave : public TLocationsTest, public ::testing::WithParamInterface<test::TStoreMode> {
 protected:
  // Each instance starts the settings in its store mode, INI or registry.
  LocationsSave() { StartIn(GetParam()); }
};

TEST_P(LocationsSave, UserFoldersRoundTripThroughTheSettings) {
  PutPolicyFolders(THive::CurrentUser, {"/policy"});
  UseFolders({"/a", "/b", "/c"});
  // These replace the three folders set before; the policy folder is not among those saved.
  SetUserFolders({program / "Data", "/elsewhere"});
  SaveUserFolders();
  {
    TSettingsAccess access(false);
    ASSERT_TRUE(access);
    EXPECT_EQ(ReadSetting(setting::FolderCount), 2);
    // The program folder is stored back as "%APP%".
    EXPECT_EQ(Settings().ReadString(setting::kDBFolders, "Folder1", ""), "%APP%/Data");
    EXPECT_EQ(Settings().ReadString(setting::kDBFolders, "Folder2", ""), "/elsewhere");
    // The value above the count stays and is ignored.
    EXPECT_EQ(Settings().ReadString(setting::kDBFolders, "Folder3", ""), "/c");
  }
  LoadDatabaseFolders();
  EXPECT_THAT(Folders(), ElementsAre(TFolderView{"/policy", true}, TFolderView{program / "Data", false},
                                     TFolderView{"/elsewhere", false}));
}

INSTANTIATE_TEST_SUITE_P(Modes, LocationsSave, ::testing::Values(test::TStoreMode::Ini, test::TStoreMode::Registry),
                         test::ModeName);

TEST_F(LocationsFolders, DefaultFolder) {
  // With nothing set, the default is "My databases" under the documents folder.
  EXPECT_EQ(DefaultDatabaseFolder(), files / "documents/My databases");
  EXPECT_TRUE(FolderExists(files / "documents"));  // the documents folder is made when missing

  {
    test::WriteText(files / "not-a-folder", "");
    // The documents path lies below a regular file and cannot be used, so the default moves to
    // "Bases" in the program folder. The variable is restored when the block ends.
    test::TScopedEnv unusable("XDG_DOCUMENTS_DIR", files / "not-a-folder/documents");
    EXPECT_EQ(DefaultDatabaseFolder(), program / "Bases");
  }

  TSettingsAccess access(true);
  WriteSetting(setting::DefBasesPath, "%APP%/Shared bases");
  access.Close();
  // A stored DefBasesPath wins, with "%APP%" expanded.
  EXPECT_EQ(DefaultDatabaseFolder(), program / "Shared bases");
}

TEST_F(LocationsFolders, TemplateGetsItsNumberPlace) {
  // '*' goes before the first dot, or at the end when there is none. A name that already has '*'
  // is kept, and an empty one becomes "CVBase*.dat".
  const std::pair<const char*, const char*> cases[] = {
      {"Vault.db", "Vault*.db"}, {"Vault", "Vault*"},       {"my.vault.db", "my*.vault.db"},
      {"DB*.cvd", "DB*.cvd"},     {"", "CVBase*.dat"},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(TemplateWithNumber(given), expected) << given;
}

TEST_F(LocationsFolders, TemplateFromPolicyOrSettings) {
  EXPECT_EQ(GetDbFileNameTemplate(), "CVBase*.dat");
  {
    TSettingsAccess access(true);
    WriteSetting(setting::DbFileNameTemplate, "Vault.db");
    access.Close();
  }
  EXPECT_EQ(GetDbFileNameTemplate(), "Vault*.db");
  // The user's policy template wins over the stored setting and also gets its '*'.
  TRegKey::Create(THive::CurrentUser, kUserPolicyKey).SetString("DbFileNameTemplate", "Team");
  EXPECT_EQ(GetDbFileNameTemplate(), "Team*");
}

}  // namespace
}  // namespace corvane
