// Help, the man page and wrong usage, through the built program.

#include <gmock/gmock.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "cli/command.h"
#include "cli/help.h"
#include "tests/cli/cli_test_support.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using test::TRun;

// Tests help, the man page, wrong usage, version output and the command table, checking output
// against each command's spec so the tests follow the table as it changes. Wrong usage exits with
// 2 and points to help, and errors at run time exit with 1. The CommandTable test runs no program:
// it checks each declaration. It then builds TArguments from the smallest valid input, which shows
// that every declared name can be asked for and that an undeclared one throws.
class HelpTest : public test::TCliTest {};

// Every command's usage line and example must appear, and each example must start with the program
// and command name.
TEST_F(HelpTest, HelpListsEveryCommandWithUsageAndExample) {
  const TRun run = Run({"help"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const TCommand* command : Commands()) {
    SCOPED_TRACE(std::string(command->spec.name));
    EXPECT_THAT(run.out, HasSubstr(UsageLine(*command)));
    EXPECT_THAT(run.out, HasSubstr("Example: " + std::string(command->spec.example)));
    EXPECT_THAT(std::string(command->spec.example), ::testing::StartsWith("corvane-cli " + std::string(command->spec.name)));
  }
}

// help NAME and NAME --help must give the same text, which names every argument, every option and
// the example.
TEST_F(HelpTest, EachCommandExplainsItsArgumentsAndOptions) {
  for (const TCommand* command : Commands()) {
    SCOPED_TRACE(std::string(command->spec.name));
    const TRun viaHelp = Run({"help", std::string(command->spec.name)});
    const TRun viaOption = Run({std::string(command->spec.name), "--help"});
    ASSERT_EQ(viaHelp.exitCode, 0) << viaHelp.err;
    EXPECT_EQ(viaOption.exitCode, 0) << viaOption.err;
    EXPECT_EQ(viaOption.out, viaHelp.out);
    for (const TArgumentSpec& argument : command->spec.arguments) EXPECT_THAT(viaHelp.out, HasSubstr(std::string(argument.name)));
    for (const TOptionSpec& option : command->spec.options) EXPECT_THAT(viaHelp.out, HasSubstr(std::string(option.name)));
    EXPECT_THAT(viaHelp.out, HasSubstr(std::string(command->spec.example)));
  }
}

// The checked-in man page must equal the generated one byte for byte; a failure prints the command
// that rebuilds it.
TEST_F(HelpTest, ManPageIsTheOneGeneratedFromTheCommandTable) {
  std::ostringstream generated;
  PrintManPage(generated);
  EXPECT_EQ(test::ReadWhole(CORVANE_CLI_MAN_PAGE), generated.str())
      << "regenerate cli/corvane-cli.1 with: corvane-cli help --man > cli/corvane-cli.1";
  const TRun run = Run({"help", "--man"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, generated.str());
}

TEST_F(HelpTest, WrongUsageExitsWithTwoAndPointsToHelp) {
  struct TCase {
    std::vector<std::string> args;
    const char* message;
  };
  // The cases cover an unknown command, missing and extra arguments, an option the command does
  // not declare, a missing required option or value, a repeat in --name=y form and a value on a
  // flag.
  const TCase cases[] = {
      {{"frobnicate"}, "Unknown command 'frobnicate'."},
      {{"help", "frobnicate"}, "Unknown command 'frobnicate'."},
      {{"ls"}, "Missing DATABASE."},
      {{"show", "a.cvd"}, "Missing RECORD."},
      {{"ls", "a.cvd", "Work", "more"}, "Unexpected argument 'more'."},
      {{"ls", "a.cvd", "--bogus"}, "Unknown option '--bogus'."},
      {{"info", "a.cvd", "--password-stdin"}, "Unknown option '--password-stdin'."},
      {{"create", "a.cvd"}, "The option --name is required."},
      {{"create", "a.cvd", "--name"}, "The option --name needs a value."},
      {{"create", "a.cvd", "--name", "x", "--name=y"}, "The option --name is given more than once."},
      {{"ls", "a.cvd", "--json=yes"}, "The option --json takes no value."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message);
    const TRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_THAT(run.err, HasSubstr("corvane-cli help"));
    EXPECT_EQ(run.out, "");
  }
  // With no arguments at all, the usage line itself is printed.
  const TRun none = Run({});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_THAT(none.err, HasSubstr("Usage: corvane-cli COMMAND DATABASE"));
}

TEST_F(HelpTest, AMisspeltCommandGetsTheNearestAsASuggestion) {
  const std::pair<std::string, std::string> cases[] = {
      {"atach", "Did you mean 'attach'?"},
      {"lst", "Did you mean 'ls'?"},
      {"usrmod", "Did you mean 'usermod'?"},
  };
  for (const auto& [typed, suggestion] : cases) {
    const TRun run = Run({typed, "a.cvd"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("Unknown command '" + typed + "'.\n" + suggestion)) << typed;
  }
  // frobnicate is far from every command name, so no suggestion is offered.
  EXPECT_THAT(Run({"frobnicate"}).err, ::testing::Not(HasSubstr("Did you mean")));
}

TEST_F(HelpTest, VersionNamesTheProgramAndItsLibraries) {
  const TRun run = Run({"--version"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One line per component, each with a version number; only the program's line may carry text
  // after it.
  EXPECT_THAT(run.out, ::testing::MatchesRegex("corvane-cli [0-9]+\\.[0-9]+[^\n]*\n"
                                               "Crypto\\+\\+ [0-9.]+\n"
                                               "zlib [0-9.]+[^\n]*\n"
                                               "SQLite [0-9.]+\n"
                                               "ICU [0-9.]+\n"));
}

TEST(CommandTable, EveryDeclarationIsWellFormedAndUndeclaredNamesAreAFault) {
  std::set<std::string_view> names;
  for (const TCommand* command : Commands()) {
    const TCommandSpec& spec = command->spec;
    SCOPED_TRACE(std::string(spec.name));
    // Names must be unique, and FindCommand must return this very entry.
    EXPECT_TRUE(names.insert(spec.name).second) << "command listed twice";
    EXPECT_EQ(FindCommand(spec.name), command);
    // Options and arguments share one set, so a name used by both counts as declared twice.
    std::set<std::string_view> declared;
    for (const TOptionSpec& option : spec.options) {
      EXPECT_TRUE(option.name.starts_with("-")) << option.name;
      EXPECT_FALSE(option.help.empty()) << option.name;
      EXPECT_TRUE(declared.insert(option.name).second) << option.name << " declared twice";
    }
    for (std::size_t i = 0; i < spec.arguments.size(); ++i) {
      const TArgumentSpec& argument = spec.arguments[i];
      EXPECT_TRUE(declared.insert(argument.name).second) << argument.name << " declared twice";
      EXPECT_TRUE(!argument.name.ends_with("...") || i + 1 == spec.arguments.size())
          << "only the last argument takes the rest";
    }
    // Every declared name may be asked for; a misspelt one is a fault.
    std::vector<std::string> given;
    // The smallest valid input: "x" for each required argument, and each required option followed
    // by "x" when it takes a value.
    for (const TArgumentSpec& argument : spec.arguments)
      if (argument.required) given.push_back("x");
    for (const TOptionSpec& option : spec.options) {
      if (!option.required) continue;
      given.push_back(std::string(option.name));
      if (!option.valueName.empty()) given.push_back("x");
    }
    const TArguments args(spec, given);
    for (std::string_view name : declared) EXPECT_NO_THROW((void)args.Values(name)) << name;
    // Asking for an undeclared name is a logic_error, so a misspelt name in command code fails
    // here.
    EXPECT_THROW((void)args.Has("--no-such-option"), std::logic_error);
    EXPECT_THROW((void)args.Argument("NO-SUCH-ARGUMENT"), std::logic_error);
    EXPECT_NO_THROW((void)args.Has(kJsonOption.name)) << "the context asks every command";
  }
}

TEST_F(HelpTest, DoubleDashEndsTheOptions) {
  // A title starting with "-" is still a record path after "--"; the database
  // does not exist, so the run fails as an error, not as wrong usage.
  const TRun run = Run({"show", File("none.cvd"), "--password-stdin", "--", "-odd-title"}, "secret\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("does not exist"));
}

TEST_F(HelpTest, OutputThatCannotBeWrittenIsAFailure) {
  // Standard output goes to /dev/full, where every write fails; the program must report it and
  // exit with 1.
  const TRun run = Run({"help"}, "", "/dev/full");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("The output could not be written."));
}

}  // namespace
}  // namespace corvane
