// The corvane executable's start-up paths, run as a real process: the
// synchronisation run, the hand-over to a running instance (a listener of
// this test stands in for it), the start that shows the window, and the
// provider library's own harness driving the program through its hand-off.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/startup/sync_handoff.h"
#include "engine/base.h"
#include "engine/cipher_registry.h"
#include "engine/dbfile.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "platform/instance_channel.h"
#include "platform/named_event.h"
#include "platform/registry.h"
#include "tests/platform/file_test_support.h"
#include "tests/support/core_dump_guards.h"

namespace corvane {
namespace {

using test::TScopedEnv;
using test::TTempFolder;

// exitCode stays -1 when the process could not be started or did not exit normally.
struct TRun {
  int exitCode = -1;
  std::string output;  // standard output and error
};

// Runs a program with arguments (no spaces in them) in the test's environment.
TRun RunProcess(const std::string& commandLine) {
  TRun run;
  // Appending "2>&1" sends standard error into the same pipe. The shell splits the command line at
  // spaces, which is why no argument may contain one.
  FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  // A process ended by a signal gives -1, not a status.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Members are initialised in their declaration order: root first, then the variables and paths
// built from it. The constructor body runs after them, so the database folder exists before any
// test. Child processes inherit the scoped variables.
class ProgramProcessTest : public ::testing::Test {
 protected:
  ProgramProcessTest() { CreateFolder(databases); }

  // A database file in the default database folder; returns its identifier.
  TGuid MakeDatabase(const std::string& fileName, const std::string& name) {
    std::unique_ptr<TPwdBase> base =
        CreateDatabaseFile(databases + "/" + fileName, name, "", "pw", std::string(1, AllAlgorithms()[0]));
    const TGuid id = base->Guid;
    base->Close();
    return id;
  }
  static std::optional<TRegKey> Record(const TGuid& id) {
    // Empty when the program wrote no record for this identifier.
    return TRegKey::Open(THive::CurrentUser, std::string(kActiveSyncRegistryKey) + "\\" + id.ToString());
  }
  static bool IsSet(std::string_view name) {
    std::optional<TNamedEvent> event = TNamedEvent::OpenExisting(name);
    // An event that was never created counts as not set.
    return event && event->IsSet();
  }

  TTempFolder root;
  TScopedEnv userHive{"CORVANE_USER_REGISTRY", root / "user.sqlite"};
  TScopedEnv machineHive{"CORVANE_MACHINE_REGISTRY", root / "machine.sqlite"};
  TScopedEnv runtime{"CORVANE_RUNTIME_DIR", root / "run"};
  TScopedEnv documents{"XDG_DOCUMENTS_DIR", root / "documents"};
  std::string databases = root / "documents/My databases";
  const std::string program = CORVANE_PROGRAM;
};

TEST_F(ProgramProcessTest, SynchronisationRunWritesTheRecordsAndAcknowledges) {
  const TGuid id = MakeDatabase("CVBase1.dat", "Home");
  // Both events are reset first, so finding them set afterwards shows the program set them.
  TNamedEvent::CreateOrOpen(kActiveSyncErrorEventName).Reset();
  TNamedEvent::CreateOrOpen(kActiveSyncEventName).Reset();

  const TRun run = RunProcess(program + " /activesync");

  EXPECT_EQ(run.exitCode, 0) << run.output;
  // A successful synchronisation run prints nothing at all.
  EXPECT_EQ(run.output, "");
  std::optional<TRegKey> record = Record(id);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->QueryString("File"), databases + "/CVBase1.dat");
  EXPECT_EQ(record->QueryString("Name"), "Home");
  EXPECT_EQ(record->QueryDWord("OID"), GetFileInfo(databases + "/CVBase1.dat").objectId);
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, kActiveSyncRegistryKey)->QueryString("NewDbFileName"),
            databases + "/CVBase%d.dat");
  EXPECT_TRUE(IsSet(kActiveSyncErrorEventName));
  EXPECT_TRUE(IsSet(kActiveSyncEventName));
}

TEST_F(ProgramProcessTest, SecondStartHandsOverAndEndsWithTen) {
  // The test's listener holds the running-instance role, so each program started below finds it
  // and exits with 10.
  std::optional<TInstanceServer> running = TInstanceServer::Listen();
  ASSERT_TRUE(running);
  MakeDatabase("CVBase1.dat", "Home");

  const TRun withSwitch = RunProcess(program + " -ActiveSync");
  EXPECT_EQ(withSwitch.exitCode, 10) << withSwitch.output;
  EXPECT_EQ(running->Receive(), TInstanceMessage::Post(kActiveSyncMessage, 0, 0));
  EXPECT_FALSE(TRegKey::Open(THive::CurrentUser, kActiveSyncRegistryKey)) << "a second start touches nothing";

  const TRun plain = RunProcess(program);
  EXPECT_EQ(plain.exitCode, 10) << plain.output;
  EXPECT_EQ(running->Receive(), TInstanceMessage::BringToFront());
  // Exactly two messages arrive, one per start.
  EXPECT_FALSE(running->Receive());
}

TEST_F(ProgramProcessTest, StartWithoutTheSwitchShowsTheWindowAsTheRunningInstance) {
  // The offscreen platform lets the window open without a display; the forked child inherits it.
  TScopedEnv offscreen{"QT_QPA_PLATFORM", "offscreen"};
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The window's process listens once its event loop runs.
  bool listening = false;
  // Polls up to 200 times at 50 ms intervals, about ten seconds, until the window's process
  // accepts the message.
  for (int i = 0; i < 200 && !listening; ++i) {
    listening = PostToRunningInstance(TInstanceMessage::BringToFront());
    if (!listening) ::usleep(50 * 1000);
  }
  EXPECT_TRUE(listening);
  const TRun second = RunProcess(program);
  EXPECT_EQ(second.exitCode, 10) << second.output;

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(TInstanceServer::Listen()) << "an ended window holds no instance";
}

TEST_F(ProgramProcessTest, TheProgramForbidsCoreImagesOfItselfAtStart) {
  const test::TCoreDumpGuards guards = test::WatchCoreDumpGuards({program});
  EXPECT_TRUE(guards.madeUndumpable);
  EXPECT_TRUE(guards.coreLimitZero);
}

TEST_F(ProgramProcessTest, VersionIsAnsweredBeforeAnyStartUpWork) {
  const TRun run = RunProcess(program + " --version");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The expected output is six lines, each naming the program or a library followed by its
  // version.
  EXPECT_THAT(run.output, ::testing::MatchesRegex("corvane [0-9]+\\.[0-9]+[^\n]*\nCrypto\\+\\+ [0-9.]+\n"
                                                  "zlib [^\n]+\nSQLite [^\n]+\nICU [^\n]+\nQt [0-9.]+\n"));
  // A missing user hive file shows the settings store was never opened.
  EXPECT_FALSE(std::filesystem::exists(root / "user.sqlite")) << "no settings were read";
}

#ifdef CORVANESYNC_HOST
// Compiled only when the build provides the provider library's harness.
TEST_F(ProgramProcessTest, ProviderLibraryHandOffReachesTheProgram) {
  const TGuid id = MakeDatabase("CVBase1.dat", "Home");
  // The program where the library looks for it: Install_Dir of Software\Corvane.
  const std::string install = root / "install";
  CreateFolder(install);
  // The symlink places the program under the name "corvane" in the folder the registry value
  // points to.
  ASSERT_EQ(::symlink(program.c_str(), (install + "/corvane").c_str()), 0);
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetString("Install_Dir", install);

  // The library starts the program, waits for the error event and then the
  // acknowledgement, and reads the records the program wrote.
  const TRun run = RunProcess(std::string(CORVANESYNC_HOST) + " --library " + CORVANESYNC_LIBRARY + " list");

  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string oid = std::to_string(GetFileInfo(databases + "/CVBase1.dat").objectId);
  // The harness reports the database by its file's object identifier in a "changed:" line.
  EXPECT_NE(run.output.find("changed: " + oid + "\n"), std::string::npos) << run.output;
  EXPECT_TRUE(Record(id));
}
#endif

}  // namespace
}  // namespace corvane
