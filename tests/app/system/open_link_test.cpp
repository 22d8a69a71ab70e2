/*
 * Tests how link text becomes a command. SplitLinkCommand separates a quoted or bare program from
 * its trimmed parameters. LinkArguments sends addresses and documents to xdg-open but starts an
 * executable file directly. OpenLink runs the result through a replaceable starter and shows the
 * system error text on failure. StartDetachedProgram returns an errno value and passes arguments
 * without a shell.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/system/open_link.h"
#include "app/system/program_starter.h"
#include "tests/app/scripted_front_end.h"
#include "tests/platform/file_test_support.h"

namespace corvane {
namespace {

using TArguments = std::vector<std::string>;

// Outer whitespace is trimmed while inner spacing and quotes in the parameters stay. An unclosed
// quote runs to the end of the text.
TEST(OpenLink, SplitsProgramAndParameters) {
  struct TCase {
    std::string_view text, program, parameters;
  } const cases[] = {
      {"  www.example.com  ", "www.example.com", ""},
      {"prog  -a  -b ", "prog", "-a  -b"},
      {"\"/opt/My Tools/run\" --x \"y z\"", "/opt/My Tools/run", "--x \"y z\""},
      {"\"unclosed quote", "unclosed quote", ""},
      {"", "", ""},
  };
  for (const TCase& c : cases) {
    const TLinkCommand command = SplitLinkCommand(c.text);
    EXPECT_EQ(command.program, c.program) << c.text;
    EXPECT_EQ(command.parameters, c.parameters) << c.text;
  }
}

TEST(OpenLink, AddressesAndDocumentsGoToTheDesktopHandler) {
  struct TCase {
    std::string_view text, target;
  } const cases[] = {
      {"www.example.com", "http://www.example.com"},
      {"https://example.com/a b", "https://example.com/a b"},
      {"mailto:me@example.com", "mailto:me@example.com"},
      {"\\\\Server\\Share\\doc.txt", "\\\\Server\\Share\\doc.txt"},
      {"/home/me/doc.pdf", "/home/me/doc.pdf"},
      {"example.com/search?q=a b", "http://example.com/search?q=a b"},
      {"\"two words\" rest", "http://two words rest"},
      {"notaprogram --flag", "http://notaprogram --flag"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(LinkArguments(c.text), (TArguments{"xdg-open", std::string(c.target)})) << c.text;
  }
}

// For an executable, the parameters are split on whitespace, with quotes grouping words and then
// removed. Shell characters such as "$(", ";" and "|" stay literal inside the arguments.
TEST(OpenLink, AnExecutableFileIsStartedWithItsParametersAsArguments) {
  test::TTempFolder folder;
  const std::string tool = folder / "my tool";
  test::WriteText(tool, "#!/bin/sh\n");
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  EXPECT_EQ(LinkArguments("\"" + tool + "\"  -v \"a b\" $(rm x);|y  "),
            (TArguments{tool, "-v", "a b", "$(rm", "x);|y"}));

  const std::string document = folder / "notes.txt";
  test::WriteText(document, "text");
  // A file that is not executable, with extra text, goes to xdg-open whole as a single argument.
  EXPECT_EQ(LinkArguments(document + " extra"), (TArguments{"xdg-open", document + " extra"}))
      << "a file that cannot run is a document";
}

TEST(OpenLink, StartsThroughTheStarterAndShowsTheSystemTextWhenItFails) {
  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed(frontEnd);
  std::vector<TArguments> started;
  int result = 0;
  // The stub records every argument vector and returns result, where 0 means started and a nonzero
  // errno makes OpenLink return false and show strerror of it as an error.
  SetProgramStarterForTesting([&](const TArguments& argv) {
    started.push_back(argv);
    return result;
  });
  EXPECT_TRUE(OpenLink("example.com"));
  EXPECT_EQ(started, (std::vector<TArguments>{{"xdg-open", "http://example.com"}}));
  EXPECT_TRUE(frontEnd.messages.empty());

  result = ENOENT;
  EXPECT_FALSE(OpenLink("example.com"));
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text, std::strerror(ENOENT));
  EXPECT_EQ(frontEnd.messages[0].icon, TMsgIcon::Error);
  SetProgramStarterForTesting(nullptr);
}

TEST(ProgramStarter, ReportsWhyAProgramCannotStart) {
  test::TTempFolder folder;
  const std::string notExecutable = folder / "plain";
  test::WriteText(notExecutable, "");
  // A missing file and an empty argument list both give ENOENT, and a file without execute
  // permission gives EACCES.
  EXPECT_EQ(StartDetachedProgram({folder / "missing"}), ENOENT);
  EXPECT_EQ(StartDetachedProgram({notExecutable}), EACCES);
  EXPECT_EQ(StartDetachedProgram({}), ENOENT);
  EXPECT_EQ(StartDetachedProgram({"true"}), 0) << "a name is looked up on PATH";
}

TEST(ProgramStarter, ArgumentsReachTheProgramWithoutAShell) {
  test::TTempFolder folder;
  // The name holds shell syntax; run through a shell it would split or substitute, so exactly one
  // file of that exact name proves touch got it as a single argument.
  const std::string odd = folder / "name; touch $(echo more) 'q' *";
  ASSERT_EQ(StartDetachedProgram({"touch", odd}), 0);
  // The program runs detached: wait (bounded) for it to do its work.
  for (int i = 0; i < 200 && !std::filesystem::exists(odd); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(odd)) << "one argument, taken literally";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
}  // namespace corvane
