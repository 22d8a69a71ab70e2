// The start-up decision: the switch, the hand-over to a running instance (a
// listener of this test stands in for it), the synchronisation run without a
// window, and the start that goes on to the window as the running instance.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup/services.h"
#include "app/locations/known_databases.h"
#include "app/startup/program_start.h"
#include "app/startup/sync_handoff.h"
#include "platform/instance_channel.h"
#include "platform/named_event.h"
#include "platform/registry.h"
#include "tests/app/locations_test_support.h"

namespace corvane {
namespace {

using test::TScopedEnv;
using test::TLocationsTest;

// A switch is "/" or "-" followed by "activesync" in any case, at any position. No switch
// character, a doubled dash, a backslash, a longer or shorter word, the empty string and no
// arguments all fail.
TEST(ActiveSyncSwitch, EitherSwitchCharacterAndAnyCase) {
  const struct {
    std::vector<std::string> args;
    bool expected;
  } cases[] = {
      {{"/activesync"}, true},
      {{"-ActiveSync"}, true},
      {{"/ACTIVESYNC"}, true},
      {{"first", "-activesync", "last"}, true},
      {{}, false},
      {{"activesync"}, false},
      {{"--activesync"}, false},
      {{"/activesyncs"}, false},
      {{"/active"}, false},
      {{"\\activesync"}, false},
      {{""}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Brackets every argument so that empty strings and spacing are visible in a failure message.
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    EXPECT_EQ(HasActiveSyncSwitch(c.args), c.expected) << shown;
  }
}

class ProgramStartTest : public TLocationsTest {
 protected:
  ProgramStartTest() { StopSettings(); }  // DecideStart starts the services itself
  // Stops the services after each test so the next test starts with none running.
  ~ProgramStartTest() override { StopApplicationServices(); }

  // Every start passes the fixture's program folder as the program's own folder.
  TStartDecision Start(const std::vector<std::string>& args) { return DecideStart(args, program.Path()); }

  static bool SyncKeyExists() { return TRegKey::Open(THive::CurrentUser, kActiveSyncRegistryKey).has_value(); }

  // Points the runtime folder into this test's files, so the runtime files that starts create stay
  // within the test's own folder.
  TScopedEnv runtime{"CORVANE_RUNTIME_DIR", files / "run"};
};

// With an instance already listening, the switch only posts one ActiveSync message with zero
// parameters and exits with kExitSecondInstance. The existing database is not scanned into the
// known list and no sync key is written.
TEST_F(ProgramStartTest, SecondStartWithTheSwitchPostsTheHandOffAndTouchesNothing) {
  std::optional<TInstanceServer> running = TInstanceServer::Listen();
  ASSERT_TRUE(running);
  MakeDatabase(Folder("documents/My databases") + "/CVBase1.dat", "Home");

  TStartDecision start = Start({"/activesync"});

  EXPECT_EQ(start.exitCode, kExitSecondInstance);
  EXPECT_FALSE(start.instance);
  EXPECT_EQ(running->Receive(), TInstanceMessage::Post(kActiveSyncMessage, 0, 0));
  // A second Receive that yields nothing proves exactly one message was sent.
  EXPECT_FALSE(running->Receive());
  EXPECT_TRUE(KnownDatabases().empty());
  EXPECT_FALSE(SyncKeyExists());
}

// Without the switch, the running instance is only asked to come to the front.
TEST_F(ProgramStartTest, SecondStartWithoutTheSwitchBringsTheRunningWindowForward) {
  std::optional<TInstanceServer> running = TInstanceServer::Listen();
  ASSERT_TRUE(running);

  TStartDecision start = Start({});

  EXPECT_EQ(start.exitCode, kExitSecondInstance);
  EXPECT_EQ(running->Receive(), TInstanceMessage::BringToFront());
}

// With no instance listening, the switch runs the hand-off in this process. The database is
// recorded under its GUID, both events (reset first) end up set, the exit code is 0 and no
// instance is returned.
TEST_F(ProgramStartTest, SwitchWithNoRunningInstanceIsASynchronisationRun) {
  const std::string folder = Folder("documents/My databases");
  MakeDatabase(folder + "/CVBase1.dat", "Home");
  TNamedEvent::CreateOrOpen(kActiveSyncErrorEventName).Reset();
  TNamedEvent::CreateOrOpen(kActiveSyncEventName).Reset();

  TStartDecision start = Start({"-ACTIVESYNC"});

  EXPECT_EQ(start.exitCode, 0);
  EXPECT_FALSE(start.instance);
  ASSERT_EQ(KnownDatabases().size(), 1u);
  std::optional<TRegKey> record =
      TRegKey::Open(THive::CurrentUser, std::string(kActiveSyncRegistryKey) + "\\" + KnownDatabases()[0].base->Guid.ToString());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->QueryString("File"), folder + "/CVBase1.dat");
  EXPECT_TRUE(TNamedEvent::OpenExisting(kActiveSyncErrorEventName)->IsSet());
  EXPECT_TRUE(TNamedEvent::OpenExisting(kActiveSyncEventName)->IsSet());
  // Listen succeeding again shows the run released the instance channel it had used.
  EXPECT_TRUE(TInstanceServer::Listen()) << "the run leaves no instance behind";
  EXPECT_TRUE(frontEnd.messages.empty());
}

// A normal start returns the listening instance and starts the services (one database folder) but
// writes no sync key. Later starts reach it through its channel.
TEST_F(ProgramStartTest, NormalStartBecomesTheRunningInstance) {
  TStartDecision first = Start({"--some-other-argument"});
  ASSERT_FALSE(first.exitCode);
  ASSERT_TRUE(first.instance);
  EXPECT_FALSE(SyncKeyExists());
  EXPECT_EQ(DatabaseFolders().size(), 1u) << "the services are started";

  TStartDecision second = Start({});
  EXPECT_EQ(second.exitCode, kExitSecondInstance);
  EXPECT_EQ(first.instance->Receive(), TInstanceMessage::BringToFront());

  // A second start with a file hands the file over, as a full path.
  const std::string file = files / "elsewhere/Mine.dat";
  // "-x" is skipped as a switch, and the already absolute file is forwarded unchanged in an
  // OpenFile message.
  TStartDecision withFile = Start({"-x", file});
  EXPECT_EQ(withFile.exitCode, kExitSecondInstance);
  EXPECT_EQ(first.instance->Receive(), TInstanceMessage::OpenFile(file));
}

// Switches and empty strings are skipped and later arguments ignored. A relative path is made
// absolute against the current directory with ".." resolved, so "dir/../b.dat" becomes here +
// "/b.dat".
TEST(FileArgument, TheFirstArgumentThatIsNoSwitchAsAFullPath) {
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(FileArgument({}), std::nullopt);
  EXPECT_EQ(FileArgument({"/activesync", "-v", ""}), std::nullopt);
  EXPECT_EQ(FileArgument({"/home/me/a.dat", "b.dat"}), "/home/me/a.dat");
  EXPECT_EQ(FileArgument({"-v", "dir/../b.dat"}), here + "/b.dat");
}

}  // namespace
}  // namespace corvane
