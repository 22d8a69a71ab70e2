/*
 * Tests ApplySettings, which copies the settings store into the runtime values used across the
 * program. Also covers the code page setting and saved window placements. The parameterised tests
 * run once with an INI store and once with the registry store. Write opens a write bracket, writes
 * one key and closes it, so each call reaches the store before the next step.
 */
#include <gtest/gtest.h>

#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "app/settings/window_placement.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "tests/app/app_test_support.h"

namespace corvane {
namespace {

using test::TStoreMode;
using RuntimeSettingsModes = test::TAppModeTest;
using RuntimeSettings_ = test::TAppTest;

// A failed ASSERT here ends only this helper; the calling test goes on.
void Write(const auto& key, const auto& value) {
  ASSERT_TRUE(OpenSettings(true));
  WriteSetting(key, value);
  CloseSettings();
}

TEST_P(RuntimeSettingsModes, AnEmptyStoreGivesTheDefaultsOfTheKeyTable) {
  // The default backup folder is the given documents folder plus "/Backup".
  SetDefaultBackupFolder(DefaultBackupFolder("/home/me/Documents/My databases"));
  ApplySettings();
  ReadUiSettings();
  const TRuntimeSettings& s = RuntimeSettings();
  // The default of 300 seconds gives 300 × 1000 ms.
  EXPECT_EQ(s.autoCloseIntervalMs, 300000u);
  EXPECT_EQ(s.minBasePassword, 8);
  EXPECT_EQ(s.backupCount, 5);
  EXPECT_TRUE(s.backupOnSave);
  EXPECT_TRUE(s.expandFolders);
  EXPECT_FALSE(s.defShowPassword);
  EXPECT_FALSE(s.defExpTimeEnabled);
  EXPECT_EQ(s.defExpTime, 90);
  EXPECT_EQ(s.backupFolder, "/home/me/Documents/My databases/Backup");
  EXPECT_EQ(s.uiFont, "");
  EXPECT_DOUBLE_EQ(s.uiScale, 1.0);

  // With an empty registry store the key does not exist, so opening for reading may fail there;
  // the reads still return the key table defaults.
  ASSERT_TRUE(OpenSettings(false) || GetParam() == TStoreMode::Registry);
  EXPECT_EQ(ReadSetting(setting::DbFileNameTemplate), "CVBase*.dat");
  EXPECT_TRUE(ReadSetting(setting::RememberLastDbUser));
  EXPECT_EQ(ReadSetting(setting::CodePage), 1252);
  EXPECT_EQ(ReadSetting(setting::SplitterW), 120);
  EXPECT_EQ(ReadSetting(setting::SplitterH), 140);
  EXPECT_EQ(ReadSetting(setting::FolderCount), 0);
  CloseSettings();
}

// Seconds take precedence over minutes, and minutes alone are converted: 2 minutes gives 120000
// ms, and 2 minutes with 45 seconds gives 45000 ms. One second is raised to the 3-second minimum,
// giving 3000 ms. AutoClose false gives 0 whatever the seconds, and nothing stored gives the
// 300-second default.
TEST_P(RuntimeSettingsModes, AutoCloseIntervalFollowsItsThreeKeys) {
  struct TCase {
    std::optional<bool> autoClose;
    std::optional<int> minutes, seconds;
    std::uint32_t expectedMs;
  } const cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 300000},
      {std::nullopt, std::nullopt, 1, 3000},
      {std::nullopt, 2, std::nullopt, 120000},
      {std::nullopt, 2, 45, 45000},
      {false, std::nullopt, 600, 0},
      {true, std::nullopt, 9999, 9999000},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(OpenSettings(true));
    // Clearing all three keys each round keeps one case's values out of the next.
    Settings().DeleteValue("", "AutoClose");
    Settings().DeleteValue("", "AutoCloseTime");
    Settings().DeleteValue("", "AutoCloseTimeSec");
    if (c.autoClose) WriteSetting(setting::AutoClose, *c.autoClose);
    if (c.minutes) WriteSetting(setting::AutoCloseTime, *c.minutes);
    if (c.seconds) WriteSetting(setting::AutoCloseTimeSec, *c.seconds);
    CloseSettings();
    ApplySettings();
    EXPECT_EQ(RuntimeSettings().autoCloseIntervalMs, c.expectedMs)
        << "minutes " << c.minutes.value_or(-1) << ", seconds " << c.seconds.value_or(-1);
  }
}

TEST_P(RuntimeSettingsModes, StoredValuesReplaceTheCopies) {
  ASSERT_TRUE(OpenSettings(true));
  WriteSetting(setting::MinBasePassword, 12);
  WriteSetting(setting::BackupCnt, 2);
  WriteSetting(setting::BackupOnSave, false);
  WriteSetting(setting::BackupPath, "%APP%/Backup");
  WriteSetting(setting::ExpandFolders, false);
  WriteSetting(setting::DefShowPassword, true);
  WriteSetting(setting::DefExpTimeEnabled, true);
  WriteSettingText(setting::DefExpTime, "30");
  WriteSetting(setting::UiFont, "DejaVu Sans");
  WriteSetting(setting::UiScaling, 0);
  CloseSettings();
  // With the fake clock at 777, applying the settings resets the last activity tick to that time.
  TFakeClock clock(777);

  ApplySettings();
  ReadUiSettings();
  const TRuntimeSettings& s = RuntimeSettings();
  EXPECT_EQ(s.minBasePassword, 12);
  EXPECT_EQ(s.backupCount, 2);
  EXPECT_FALSE(s.backupOnSave);
  EXPECT_EQ(s.backupFolder, program.Path() + "/Backup");
  EXPECT_FALSE(s.expandFolders);
  EXPECT_TRUE(s.defShowPassword);
  EXPECT_TRUE(s.defExpTimeEnabled);
  EXPECT_EQ(s.defExpTime, 30);
  EXPECT_EQ(s.uiFont, "DejaVu Sans");
  // A stored scaling of 0 reads as a scale of 1.0.
  EXPECT_DOUBLE_EQ(s.uiScale, 1.0) << "a scaling of 0 is 100 %";
  EXPECT_EQ(s.lastActivityTick, 777u);
  // Applying asks the front end to repaint the tree exactly once.
  EXPECT_EQ(frontEnd.hooks, std::vector<std::string>{"RepaintTree"});
}

INSTANTIATE_TEST_SUITE_P(BothModes, RuntimeSettingsModes, ::testing::Values(TStoreMode::Ini, TStoreMode::Registry),
                         test::ModeName);

// A known code page is switched to; an unknown one throws and leaves 1251 in force.
TEST_F(RuntimeSettings_, CodePageSettingChoosesTheCodePageOfEngineTexts) {
  StartIn(TStoreMode::Ini);
  Write(setting::CodePage, 1251);
  ApplyCodePageSetting();
  EXPECT_EQ(CurrentCodePage(), 1251);
  Write(setting::CodePage, 12345);
  EXPECT_THROW(ApplyCodePageSetting(), TError);
  EXPECT_EQ(CurrentCodePage(), 1251);
  // The code page is process-wide, so it is reset for later tests.
  SetCodePage(kDefaultCodePage);
}

// Saving a maximised window keeps the earlier normal position and size and stores only the state,
// WindowState=2. A minimised window writes nothing, so loading still gives top 20 and Maximized.
TEST_F(RuntimeSettings_, WindowPlacementIsKeptForTheNormalStateOnly) {
  StartIn(TStoreMode::Ini);
  const TWindowPlacement defaults{1, 2, 3, 4, TWindowState::Normal};
  SaveWindowPlacement(setting::kEditDescrWindow, {10, 20, 300, 200, TWindowState::Normal});
  SaveWindowPlacement(setting::kEditDescrWindow, {0, 0, 1920, 1080, TWindowState::Maximized});
  TWindowPlacement loaded = LoadWindowPlacement(setting::kEditDescrWindow, defaults);
  EXPECT_EQ(loaded.left, 10);
  EXPECT_EQ(loaded.width, 300);
  EXPECT_EQ(loaded.state, TWindowState::Maximized);

  SaveWindowPlacement(setting::kEditDescrWindow, {5, 5, 5, 5, TWindowState::Minimized});
  loaded = LoadWindowPlacement(setting::kEditDescrWindow, defaults);
  EXPECT_EQ(loaded.top, 20);
  EXPECT_EQ(loaded.state, TWindowState::Maximized) << "a minimised window writes nothing";
  EXPECT_EQ(test::ReadText(IniPath()),
            "[EditDescrWindow]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nWindowState=2\n");

  // A section never written gives all the defaults, such as height 4.
  EXPECT_EQ(LoadWindowPlacement("Unknown", defaults).height, 4);
}

}  // namespace
}  // namespace corvane
