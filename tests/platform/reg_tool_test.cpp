// Runs the built corvane-reg program against a private pair of hives.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "tests/platform/registry_test_support.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;

// Holds the result of one tool run. exitCode stays -1 when the child did not exit normally, for
// example when a signal ended it.
struct TToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Returns the whole file as bytes, or an empty string when the file cannot be opened.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegToolTest : public ::testing::Test {
 protected:
  // Runs the tool with the given arguments and collects its exit code and both outputs. argv is
  // built in the parent from pointers into args, which stay alive until exec. The child only
  // redirects and execs: exit code 126 means redirection failed, and 127 means execv returned.
  TToolRun Run(const std::vector<std::string>& args) {
    const std::string outFile = registry_.Folder() + "/stdout";
    const std::string errFile = registry_.Folder() + "/stderr";
    std::vector<char*> argv = {const_cast<char*>(CORVANE_REG_TOOL)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      // Both files are truncated on each run, so output from an earlier run never shows up in this
      // one.
      int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
      ::execv(CORVANE_REG_TOOL, argv.data());
      ::_exit(127);
    }
    TToolRun run;
    int status = 0;
    // The parent waits before reading the files, so the child has finished writing them.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    return run;
  }

  test::TTempRegistry registry_;
};

TEST_F(RegToolTest, GetPrintsValuesInTheFormSetReads) {
  struct TCase {
    const char* type;
    const char* input;
    const char* printed;
  };
  // Every case writes the same value, so the last case leaves an empty binary behind. A dword
  // accepts 0x hexadecimal and prints decimal; binary prints lowercase hex.
  const TCase cases[] = {
      {"sz", "C:\\Bases\\CVBase*.dat", "C:\\Bases\\CVBase*.dat"},
      {"sz", "", ""},
      {"dword", "300", "300"},
      {"dword", "0x2A", "42"},
      {"dword", "0xffffffff", "4294967295"},
      {"binary", "00FFab", "00ffab"},
      {"binary", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.input);
    TToolRun set = Run({"set", "Software\\Corvane", "Value", c.type, c.input});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    // The key path and value name differ in case from what was written, so the tool's lookup must
    // ignore case.
    TToolRun get = Run({"get", "software\\CORVANE", "VALUE"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.printed) + "\n");
  }
  auto key = TRegKey::Open(THive::CurrentUser, "Software\\Corvane");
  ASSERT_TRUE(key);
  // Confirms through the library that the last set stored an empty binary value rather than
  // nothing.
  EXPECT_EQ(key->QueryBinary("Value"), std::vector<std::uint8_t>{});
}

TEST_F(RegToolTest, ListAndExportShowTheTree) {
  TRegKey corvane = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
  corvane.SetDWord("AutoClose", 1);
  corvane.SetString("BackupPath", "%APP%\\Backup \"old\"\n");
  TRegKey record = corvane.CreateSubKey("ActiveSync\\{0001}");
  record.SetBinary("Modified1", std::vector<std::uint8_t>{0x01, 0xAB});
  corvane.CreateSubKey("Policies");

  TToolRun list = Run({"list", "Software\\Corvane"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // list prints subkeys first, each with a trailing backslash, then values. Strings escape
  // backslash, quote and newline, and a dword shows both decimal and eight-digit hex.
  EXPECT_EQ(list.out,
            "ActiveSync\\\n"
            "Policies\\\n"
            "\"AutoClose\" = dword 1 (0x00000001)\n"
            "\"BackupPath\" = sz \"%APP%\\\\Backup \\\"old\\\"\\n\"\n");

  TToolRun all = Run({"export"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // export walks from the hive root and prints one bracketed header per key with its values. Keys
  // are separated by a blank line, and subkeys follow in creation order.
  EXPECT_EQ(all.out,
            "[HKEY_CURRENT_USER]\n\n"
            "[HKEY_CURRENT_USER\\Software]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane]\n"
            "\"AutoClose\" = dword 1 (0x00000001)\n"
            "\"BackupPath\" = sz \"%APP%\\\\Backup \\\"old\\\"\\n\"\n\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\ActiveSync]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\ActiveSync\\{0001}]\n"
            "\"Modified1\" = binary 01ab\n\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\Policies]\n");

  // Given a key, export starts there and covers only that key's subtree.
  TToolRun part = Run({"export", "Software\\Corvane\\ActiveSync"});
  EXPECT_EQ(part.out,
            "[HKEY_CURRENT_USER\\Software\\Corvane\\ActiveSync]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\ActiveSync\\{0001}]\n"
            "\"Modified1\" = binary 01ab\n");

  // A hive that has no store yet lists as empty.
  TToolRun machine = Run({"--machine", "export"});
  EXPECT_EQ(machine.exitCode, 0) << machine.err;
  // A hive with no store exports just its root header, and reading it does not create the file.
  EXPECT_EQ(machine.out, "[HKEY_LOCAL_MACHINE]\n");
  EXPECT_FALSE(std::filesystem::exists(registry_.MachineFile()));
}

TEST_F(RegToolTest, MachineOptionSelectsTheMachineHive) {
  TToolRun set = Run({"--machine", "set", "Software\\Policies\\Corvane", "DisableAutoBackup", "dword", "1"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  auto key = TRegKey::Open(THive::LocalMachine, "Software\\Policies\\Corvane");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->QueryDWord("DisableAutoBackup"), 1u);
  // Writing the machine hive leaves the user store uncreated.
  EXPECT_FALSE(std::filesystem::exists(registry_.UserFile()));
  // Without --machine, get looks in the user hive, where the key does not exist, so it exits with
  // 1.
  EXPECT_EQ(Run({"get", "Software\\Policies\\Corvane", "DisableAutoBackup"}).exitCode, 1);
}

TEST_F(RegToolTest, DeleteRemovesAValueOrAWholeKey) {
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane\\ActiveSync\\{1}").SetString("File", "/a.dat");
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetDWord("AutoClose", 0);

  // Value names match without regard to case.
  EXPECT_EQ(Run({"delete", "Software\\Corvane", "autoclose"}).exitCode, 0);
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane")->Query("AutoClose"), std::nullopt);
  // Without a value name, delete removes the key with its subtree, and its parent stays.
  EXPECT_EQ(Run({"delete", "Software\\Corvane\\ActiveSync"}).exitCode, 0);
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane\\ActiveSync\\{1}"), std::nullopt);
  EXPECT_TRUE(TRegKey::Open(THive::CurrentUser, "Software\\Corvane"));
}

TEST_F(RegToolTest, ErrorsAndWrongUsageGiveTheirExitCodesAndChangeNothing) {
  std::filesystem::create_directories(std::filesystem::path(registry_.MachineFile()).parent_path());
  // Fills the machine store with 2000 '#' bytes so that it is not a registry store, for the last
  // case below.
  std::ofstream(registry_.MachineFile()) << std::string(2000, '#');
  struct TCase {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  // Exit code 2 marks wrong usage and 1 marks a failure the registry reports. Every case writes
  // only to stderr.
  const TCase cases[] = {
      {{}, 2, "no command given"},
      {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
      {{"--verbose", "list", "A"}, 2, "unknown option \"--verbose\""},
      {{"get", "A"}, 2, "usage: corvane-reg [--machine] get KEY NAME"},
      {{"list", "A", "B"}, 2, "usage: corvane-reg [--machine] list KEY"},
      {{"set", "A", "x", "dword", "12x"}, 2, "\"12x\" is not a decimal or 0x hexadecimal 32-bit number"},
      {{"set", "A", "x", "dword", "4294967296"}, 2, "32-bit number"},
      {{"set", "A", "x", "dword", "-1"}, 2, "32-bit number"},
      {{"set", "A", "x", "binary", "abc"}, 2, "is not an even number of hex digits"},
      {{"set", "A", "x", "qword", "1"}, 2, "unknown value type \"qword\""},
      {{"set", "A\\", "x", "sz", "1"}, 1, "The registry key path \"A\\\" is not valid."},
      {{"get", "Missing", "x"}, 1, "The registry key \"Missing\" does not exist."},
      {{"delete", "Missing"}, 1, "The registry key \"Missing\" does not exist."},
      {{"delete", ""}, 1, "root key"},
      {{"--machine", "list", ""}, 1, "is damaged or is not a registry store"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TToolRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_EQ(run.out, "");
  }
  // None of the failing cases, not even the set with an invalid path, created the user store.
  EXPECT_FALSE(std::filesystem::exists(registry_.UserFile()));

  TRegKey::Create(THive::CurrentUser, "Software").SetString("Name", "x");
  // Deleting a missing value under an existing key names both the value and the key in the
  // message.
  EXPECT_THAT(Run({"delete", "Software", "Other"}).err, HasSubstr("The registry value \"Other\" does not exist in \"Software\"."));

  // --help succeeds and prints usage on stdout.
  TToolRun help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("Usage: corvane-reg [--machine] COMMAND"));
  EXPECT_THAT(help.out, HasSubstr("export [KEY]"));
}

}  // namespace
}  // namespace corvane
