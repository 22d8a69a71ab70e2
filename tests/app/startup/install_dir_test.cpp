// The program records its folder for the synchronisation library when the
// library would not find the program from the registry.

#include "app/startup/install_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/settings/settings.h"
#include "platform/registry.h"
#include "tests/platform/file_test_support.h"
#include "tests/platform/registry_test_support.h"

namespace corvane {
namespace {

using test::TTempFolder;

// Each test gets a temporary registry and three temporary folders; the constructor places the
// program in two of them and leaves the third empty.
class InstallDir : public ::testing::Test {
 protected:
  InstallDir() {
    PlaceProgram(program.Path());
    PlaceProgram(other.Path());
  }
  // Writes a small shell script under kProgramFileName and marks it executable (0755); an
  // executable file of that name is what makes a folder count as holding the program.
  static void PlaceProgram(const std::string& folder) {
    const std::string path = folder + "/" + kProgramFileName;
    test::WriteText(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
  }
  static void SetValue(THive hive, const std::string& folder) {
    TRegKey::Create(hive, kSettingsKey).SetString(kInstallDirValue, folder);
  }
  // Reads the install-folder value from the current user's settings key, giving nullopt when
  // either the key or the value is absent.
  static std::optional<std::string> UserValue() {
    auto key = TRegKey::Open(THive::CurrentUser, kSettingsKey);
    return key ? key->QueryString(kInstallDirValue) : std::nullopt;
  }

  test::TTempRegistry registry;
  TTempFolder program, other, empty;
};

// The first call writes the value and returns true; a second call with the same folder finds
// nothing to change and returns false.
TEST_F(InstallDir, AMissingValueIsRecorded) {
  EXPECT_TRUE(RecordInstallDir(program.Path()));
  EXPECT_EQ(UserValue(), program.Path());
  EXPECT_FALSE(RecordInstallDir(program.Path())) << "once is enough";
}

// Each stale string is overwritten in turn: an empty folder, a path that does not exist and the
// empty string.
TEST_F(InstallDir, AValueNamingNoProgramIsReplaced) {
  for (const std::string& stale : {empty.Path(), std::string("/nonexistent/corvane"), std::string()}) {
    SetValue(THive::CurrentUser, stale);
    EXPECT_TRUE(RecordInstallDir(program.Path())) << stale;
    EXPECT_EQ(UserValue(), program.Path());
  }
  // A DWORD stored under the same value name is also treated as stale and replaced by the string.
  TRegKey::Create(THive::CurrentUser, kSettingsKey).SetDWord(kInstallDirValue, 7);
  EXPECT_TRUE(RecordInstallDir(program.Path())) << "a number names no folder";
  EXPECT_EQ(UserValue(), program.Path());
}

// A user value naming another folder that holds the program is left as it is.
TEST_F(InstallDir, AnotherFolderWithTheProgramIsKept) {
  SetValue(THive::CurrentUser, other.Path());
  EXPECT_FALSE(RecordInstallDir(program.Path()));
  EXPECT_EQ(UserValue(), other.Path());
  // The machine's value serves when the user has none.
  TRegKey::DeleteKey(THive::CurrentUser, kSettingsKey);
  // After the user key is deleted, a machine-hive value pointing at a program is enough: the call
  // returns false and writes no user value.
  SetValue(THive::LocalMachine, other.Path());
  EXPECT_FALSE(RecordInstallDir(program.Path()));
  EXPECT_EQ(UserValue(), std::nullopt);
}

// A file of the right name without execute permission does not count. ProgramIn also accepts a
// trailing slash and returns the joined path without a doubled slash.
TEST_F(InstallDir, OnlyAFolderThatHoldsTheProgramIsRecorded) {
  EXPECT_FALSE(RecordInstallDir(empty.Path()));
  const std::string notExecutable = empty.Path() + "/" + kProgramFileName;
  test::WriteText(notExecutable, "data");
  ::chmod(notExecutable.c_str(), 0644);
  EXPECT_FALSE(ProgramIn(empty.Path()));
  EXPECT_FALSE(RecordInstallDir(empty.Path()));
  EXPECT_EQ(UserValue(), std::nullopt);
  EXPECT_EQ(ProgramIn(program.Path() + "/"), program.Path() + "/corvane");
}

}  // namespace
}  // namespace corvane
