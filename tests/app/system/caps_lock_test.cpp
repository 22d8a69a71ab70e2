/*
 * Tests CapsLockState against a fake LED folder in which each light is a subfolder holding a
 * "brightness" file. Only lights whose names end in "::capslock" are consulted, and the result is
 * nullopt whenever nothing can be told.
 */
#include "app/system/caps_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/file_test_support.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Builds folder/name/brightness holding the given text, the layout CapsLockState reads.
void AddLed(const fs::path& folder, const std::string& name, const std::string& brightness) {
  fs::create_directories(folder / name);
  std::ofstream(folder / name / "brightness") << brightness;
}

// Any nonzero brightness means on, and one lit keyboard is enough: 0 together with 255 gives true.
// Lacking a capslock light, or a non-numeric value, gives nullopt.
TEST(CapsLockState, ReadsTheKeyboardsCapsLockLights) {
  struct TCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> leds;
    std::optional<bool> expected;
  };
  const TCase cases[] = {
      {"no keyboard light", {{"input0::numlock", "1\n"}, {"phy0-led", "1\n"}}, std::nullopt},
      {"light off", {{"input3::capslock", "0\n"}}, false},
      {"light on", {{"input3::capslock", "1\n"}}, true},
      {"one of two keyboards on", {{"input3::capslock", "0\n"}, {"input9::capslock", "255\n"}}, true},
      {"unreadable value", {{"input3::capslock", "x"}}, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TTempFolder folder;
    for (const auto& [name, value] : c.leds) AddLed(folder.Path(), name, value);
    EXPECT_EQ(CapsLockState(folder.Path()), c.expected);
  }
}

TEST(CapsLockState, AMissingFolderTellsNothing) {
  // A missing folder gives nullopt, not false.
  EXPECT_EQ(CapsLockState("/nonexistent/leds"), std::nullopt);
}

}  // namespace
}  // namespace corvane
