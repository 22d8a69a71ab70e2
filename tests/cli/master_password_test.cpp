// The master password on its way in: the settings' minimum length in create
// and passwd, a character the code page cannot hold reported without naming
// it, and a process that can never leave a core image of it behind.

#include <gmock/gmock.h>

#include "platform/registry.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/core_dump_guards.h"

namespace corvane::test {
namespace {

using ::testing::HasSubstr;

class MasterPasswordTest : public TCliTest {
 protected:
  // Sets the settings' minimum length, or with nullopt leaves the default.
  void SetMinimum(std::optional<std::uint32_t> minimum) {
    test::TScopedEnv user("CORVANE_USER_REGISTRY", File(".registry.sqlite"));
    TRegKey key = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
    if (minimum) {
      key.SetDWord("MinBasePassword", *minimum);
    } else {
      key.DeleteValue("MinBasePassword");
    }
  }
  TRun Create(const std::string& name, const std::string& password) {
    return Run({"create", File(name), "--name", "N", "--password-stdin"}, password + "\n");
  }
};

TEST_F(MasterPasswordTest, CreateAndPasswdApplyTheSettingsMinimumLength) {
  const std::string db = CreateDatabase();  // "secret", before the minimum applies
  SetMinimum(std::nullopt);
  const std::string tooShort8 = "corvane-cli: Password must be at least 8 characters in length.\n";
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string error;  // empty: accepted
  } cases[] = {
      {{"create", File("a.cvd"), "--name", "A"}, "x\n", tooShort8},
      // Characters count, not bytes: seven accented letters are 14 bytes.
      {{"create", File("b.cvd"), "--name", "B"}, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n",
       tooShort8},
      {{"create", File("c.cvd"), "--name", "C"}, "eight ch\n", ""},
      {{"passwd", db}, "secret\nshort\n", tooShort8},
      {{"passwd", db, "--ciphers", "Rijndael"}, "secret\n\n", ""},  // an empty one keeps the current password
      {{"passwd", db}, "secret\nlong enough\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.input);
    std::vector<std::string> args = c.args;
    args.push_back("--password-stdin");
    const TRun run = Run(args, c.input);
    EXPECT_EQ(run.exitCode, c.error.empty() ? 0 : 1) << run.err;
    EXPECT_EQ(run.err, c.error);
  }
  EXPECT_FALSE(std::filesystem::exists(File("a.cvd")));
  EXPECT_EQ(Run({"ls", db, "--password-stdin"}, "long enough\n").exitCode, 0);

  SetMinimum(12);
  EXPECT_EQ(Create("d.cvd", "eleven char").err, "corvane-cli: Password must be at least 12 characters in length.\n");
}

TEST_F(MasterPasswordTest, ACharacterTheCodePageCannotHoldIsNotNamedForAPassword) {
  const std::string password = "se\xD0\x96ret";  // holds "Ж", which code page 1252 has not
  const std::string message =
      "corvane-cli: The password holds a character that cannot be stored in the database's code page.\n";
  EXPECT_EQ(Create("a.cvd", password).err, message);
  const std::string db = CreateDatabase();
  EXPECT_EQ(Run({"passwd", db, "--password-stdin"}, "secret\n" + password + "\n").err, message);
  EXPECT_EQ(Run({"ls", db, "--password-stdin"}, password + "\n").err, message);
  // In other texts the character is named, to help find it.
  EXPECT_THAT(Run({"create", File("b.cvd"), "--name", "\xD0\x96", "--password-stdin"}, "secret\n").err,
              HasSubstr("The character '\xD0\x96' (U+0416) cannot be stored in code page 1252."));
}

TEST_F(MasterPasswordTest, TheProgramForbidsCoreImagesOfItselfAtStart) {
  const std::string db = CreateDatabase();
  // Waits for the password on its input: the guards must come before that.
  const test::TCoreDumpGuards guards = test::WatchCoreDumpGuards({CORVANE_CLI, "ls", db, "--password-stdin"});
  EXPECT_TRUE(guards.madeUndumpable);
  EXPECT_TRUE(guards.coreLimitZero);
}

}  // namespace
}  // namespace corvane::test
