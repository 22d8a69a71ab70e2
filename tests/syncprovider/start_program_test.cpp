/*
 * Tests StartProgram and the program lookup (FindProgram, ProgramOnPath, ProgramInFolder) against
 * the bed's private hives, runtime folder and PATH. StartProgram takes the argument list, whether
 * to wait for the program's answer, and a timeout. The program the bed installs answers through
 * the named events as its TProgramAnswer says and records each run's arguments. WaitForStarts
 * reads those back, so every run is over before the bed's folders go.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/clock.h"
#include "platform/named_event.h"
#include "syncprovider/program_start.h"
#include "tests/syncprovider/sync_test_support.h"

namespace corvane {

using namespace test;

TEST(StartProgram, AcknowledgedHandOffSucceeds) {
  TSyncTestBed bed;
  bed.InstallProgram(TProgramAnswer::kAcknowledges);
  EXPECT_TRUE(StartProgram({kActiveSyncSwitch}, true, kAcknowledgeTimeoutMs));
  // The argument list reaches the program as the single word it recorded.
  EXPECT_EQ(bed.WaitForStarts(1), std::vector<std::string>{"/activesync"});
}

TEST(StartProgram, InstallDirOfTheMachineServesWhenTheUserHasNone) {
  TSyncTestBed bed;
  // The Install_Dir is written only to the machine hive.
  bed.InstallProgram(TProgramAnswer::kAcknowledges, THive::LocalMachine);
  EXPECT_TRUE(FindProgram().has_value());
  EXPECT_TRUE(StartProgram({kActiveSyncSwitch}, true, kAcknowledgeTimeoutMs));
  bed.WaitForStarts(1);
}

TEST(StartProgram, AcknowledgementWithoutTheErrorEventIsAFailure) {
  TSyncTestBed bed;
  bed.InstallProgram(TProgramAnswer::kRefuses);
  // An acknowledgement alone makes the start fail, though the program did run once.
  EXPECT_FALSE(StartProgram({kActiveSyncSwitch}, true, kAcknowledgeTimeoutMs));
  EXPECT_EQ(bed.WaitForStarts(1).size(), 1u);
}

TEST(StartProgram, SilentProgramTimesOutAfterFiveSeconds) {
  TSyncTestBed bed;
  bed.InstallProgram(TProgramAnswer::kSilent);
  // Events left set by an earlier session must not count: they are reset first.
  TNamedEvent::CreateOrOpen(kActiveSyncErrorEvent).Set();
  TNamedEvent::CreateOrOpen(kActiveSyncEvent).Set();
  TFakeClock clock;
  EXPECT_FALSE(StartProgram({kActiveSyncSwitch}, true, kAcknowledgeTimeoutMs));
  // Waiting ends between 5000 and 6000 ticks of the fake clock, so the events set beforehand did
  // not end it early.
  EXPECT_GE(clock.TickCount(), 5000u);
  EXPECT_LT(clock.TickCount(), 6000u);
  EXPECT_EQ(bed.WaitForStarts(1), std::vector<std::string>{"/activesync"});
}

TEST(StartProgram, FailsWithoutAProgram) {
  TSyncTestBed bed;
  // The bed's PATH folder is empty and there is no Install_Dir.
  EXPECT_FALSE(FindProgram());
  EXPECT_FALSE(StartProgram({kActiveSyncSwitch}, true, kAcknowledgeTimeoutMs));
  // An Install_Dir that holds no program.
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetString("Install_Dir", bed.Databases());
  // Even without waiting, an Install_Dir holding no program is a failure.
  EXPECT_FALSE(StartProgram({kActiveSyncSwitch}, false, 0));
}

TEST(StartProgram, WithoutInstallDirTheProgramOnThePathServes) {
  TSyncTestBed bed;
  bed.InstallProgramIn(bed.Bin(), TProgramAnswer::kAcknowledges);
  // The lookup returns the full path of the program in the PATH folder.
  EXPECT_EQ(FindProgram(), bed.Bin() + "/corvane");
  // A value left by a moved installation does not hide it either.
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetString("Install_Dir", bed.Databases());
  EXPECT_EQ(FindProgram(), bed.Bin() + "/corvane");
  EXPECT_TRUE(StartProgram({kActiveSyncSwitch}, true, kAcknowledgeTimeoutMs));
  EXPECT_EQ(bed.WaitForStarts(1), std::vector<std::string>{"/activesync"});
}

TEST(StartProgram, ThePathIsSearchedInOrderAndOnlyInFullFolderNames) {
  TSyncTestBed bed;
  bed.InstallProgramIn(bed.Bin(), TProgramAnswer::kSilent);
  const std::string program = bed.Bin() + "/corvane";
  const struct {
    std::string path;
    std::optional<std::string> found;
  } cases[] = {
      {"", std::nullopt},
      {bed.Databases() + ":" + bed.Bin(), program},
      {bed.Bin() + "/:" + bed.Databases(), program},
      {"::" + bed.Databases(), std::nullopt},
      // A relative folder (here the same one) is never searched.
      {"bin", std::nullopt},
  };
  // An empty PATH finds nothing. Folders are tried left to right, and a trailing slash still
  // matches. Empty entries and the databases folder, which has no program, find nothing.
  for (const auto& c : cases) EXPECT_EQ(ProgramOnPath(c.path), c.found) << c.path;
  // A file that may not be run is no program.
  ::chmod(program.c_str(), 0600);
  EXPECT_EQ(ProgramInFolder(bed.Bin()), std::nullopt);
}

TEST(StartProgram, WithoutWaitingOnlyStarts) {
  TSyncTestBed bed;
  bed.InstallProgram(TProgramAnswer::kSilent);
  EXPECT_TRUE(StartProgram({kActiveSyncSwitch}, false, 0));
  EXPECT_EQ(bed.WaitForStarts(1), std::vector<std::string>{"/activesync"});
}

}  // namespace corvane
