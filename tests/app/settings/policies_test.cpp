/*
 * Tests the policy lookup, which tries three places in turn: the current user's policy key, the
 * local machine's policy key, then the policy key under the program's own user settings. It
 * returns the first value that can be read as the asked type, or the caller's default. Each test
 * uses its own temporary registry, so values never carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings/policies.h"
#include "platform/registry.h"
#include "tests/platform/registry_test_support.h"

namespace corvane {
namespace {

struct TPlaceValues {
  std::optional<std::string> userPolicy;     // Software\Policies\Halvern\Corvane, current user
  std::optional<std::string> machinePolicy;  // the same, local machine
  std::optional<std::string> userSettings;   // Software\Corvane\Policies, current user
  std::string expected;
};

// Writes only when the case gives a value, so nullopt leaves that place without one.
void Put(THive hive, std::string_view path, const std::optional<std::string>& value) {
  if (value) TRegKey::Create(hive, path).SetString("AutoBackupFolder", *value);
}

// Each row gives a value per place and the expected result, which is the value of the earliest
// place holding one. A fresh temporary registry per row keeps the rows apart.
TEST(Policies, TheFirstPlaceHoldingTheValueWins) {
  const TPlaceValues cases[] = {
      {"user", "machine", "settings", "user"},
      {std::nullopt, "machine", "settings", "machine"},
      {std::nullopt, std::nullopt, "settings", "settings"},
      {"user", std::nullopt, "settings", "user"},
      {std::nullopt, std::nullopt, std::nullopt, "default"},
  };
  for (const TPlaceValues& c : cases) {
    test::TTempRegistry registry;
    Put(THive::CurrentUser, kPolicyKey, c.userPolicy);
    Put(THive::LocalMachine, kPolicyKey, c.machinePolicy);
    Put(THive::CurrentUser, kUserPolicyKey, c.userSettings);
    EXPECT_EQ(ReadPolicyString(policy::AutoBackupFolder, "default"), c.expected);
  }
}

// A DWORD 0 reads as integer 0 and as false, and the text "1" reads as true. 0xFFFFFFFF reads as
// the signed integer -1 and as the text "-1". A binary value or a missing policy gives the
// default.
TEST(Policies, ValuesAreReadAsTheTypeAsked) {
  test::TTempRegistry registry;
  TRegKey machine = TRegKey::Create(THive::LocalMachine, kPolicyKey);
  machine.SetDWord("DisableAutoBackup", 0);
  machine.SetString("DisableUserLocations", "1");
  machine.SetDWord("Number", 0xFFFFFFFF);
  machine.SetBinary("DisableOptions", std::vector<std::uint8_t>{1});

  EXPECT_EQ(ReadPolicyInteger(policy::DisableAutoBackup, -1), 0);
  EXPECT_FALSE(ReadPolicyBool(policy::DisableAutoBackup, true));
  EXPECT_TRUE(ReadPolicyBool(policy::DisableUserLocations, false));
  EXPECT_EQ(ReadPolicyInteger("Number", 0), -1);
  EXPECT_EQ(ReadPolicyString("Number", ""), "-1");
  EXPECT_FALSE(ReadPolicyBool(policy::DisableOptions, false)) << "a binary value holds no boolean";
  EXPECT_EQ(ReadPolicyInteger("NoSuchPolicy", -1), -1);
}

// The user's text "yes" is not an integer, so the lookup moves on and returns the machine's 1
// instead of the default.
TEST(Policies, AValueThatCannotBeReadLeavesTheLookupToTheNextPlace) {
  test::TTempRegistry registry;
  TRegKey::Create(THive::CurrentUser, kPolicyKey).SetString("DisableAutoBackup", "yes");
  TRegKey::Create(THive::LocalMachine, kPolicyKey).SetDWord("DisableAutoBackup", 1);
  EXPECT_EQ(ReadPolicyInteger(policy::DisableAutoBackup, -1), 1);
}

// With only Software present, looking up a missing policy creates neither policy key and no
// machine hive file.
TEST(Policies, LookupCreatesNothing) {
  test::TTempRegistry registry;
  TRegKey::Create(THive::CurrentUser, "Software");
  EXPECT_EQ(ReadPolicyString(policy::DbFileNameTemplate, "CVBase*.dat"), "CVBase*.dat");
  EXPECT_FALSE(TRegKey::Open(THive::CurrentUser, kPolicyKey));
  EXPECT_FALSE(TRegKey::Open(THive::CurrentUser, kUserPolicyKey));
  EXPECT_FALSE(std::filesystem::exists(registry.MachineFile()));
}

}  // namespace
}  // namespace corvane
