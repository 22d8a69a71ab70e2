// corvane-cli: the command line front end. Finds the command, parses its
// arguments, runs it and turns failures into exit codes: 1 with the message
// on standard error for an error, 2 for wrong usage.

#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/context.h"
#include "cli/help.h"
#include "cli/messages.h"
#include "cli/terminal.h"
#include "cli/terminal_text.h"
#include "engine/library_versions.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "platform/secret_memory.h"

namespace {

using namespace corvane;

// Exit codes: a command returns its own code (0 for help and --version), any std::exception gives
// 1, a TUsageError gives 2.
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

// A "--" ends the options, so a later "--help" is an ordinary argument: "show -- --help" runs the
// command and does not print help.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

void PrintVersion(std::ostream& out) {
  out << "corvane-cli " << CORVANE_VERSION << '\n';
  for (const TLibraryVersion& library : LibraryVersions()) out << library.name << ' ' << library.version << '\n';
}

// argv is the arguments without the program name. With no arguments, the command overview goes to
// standard error as a usage failure. "--help" or "-h" as the first word becomes the help command,
// and "--version" counts only as the first word.
int Run(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    PrintOverview(std::cerr);
    return kExitUsage;
  }
  std::string name = argv.front();
  if (name == "--help" || name == "-h") name = "help";
  if (name == "--version") {
    PrintVersion(std::cout);
    return 0;
  }
  // An unknown name is a usage error; a suggestion is added only when NearestCommand returns a
  // candidate.
  const TCommand* command = FindCommand(name);
  if (!command) {
    std::string message = FormatMessage(scli_unknowncommand, name);
    if (const TCommand* nearest = NearestCommand(name))
      message += "\n" + FormatMessage(scli_didyoumean, nearest->spec.name);
    throw TUsageError(message);
  }
  const std::vector<std::string> rest(argv.begin() + 1, argv.end());
  if (AsksForHelp(rest)) {
    PrintCommandHelp(std::cout, *command);
    return 0;
  }
  // Both inputs are constructed, but only one is handed on. The terminal input opens /dev/tty only
  // when it reads, so a run with --password-stdin needs no terminal.
  const TArguments args(command->spec, rest);
  TStdinInput stdinInput;
  TTerminalInput terminalInput;
  TSecretInput& secrets = args.Has(kPasswordStdinOption.name) ? static_cast<TSecretInput&>(stdinInput)
                                                               : static_cast<TSecretInput&>(terminalInput);
  // The context borrows args, secrets and std::cout, all of which are declared before it and so
  // outlive it.
  TCliContext context(args, secrets, std::cout);
  return command->run(context, args);
}

}  // namespace

int main(int argc, char** argv) {
  // Called before anything is parsed or read.
  corvane::ForbidCoreDumps();
  try {
    const int code = Run(std::vector<std::string>(argv + 1, argv + argc));
    // Output that did not arrive (a full disk, a closed pipe) is a failure.
    if (!std::cout.flush()) throw TError(std::string(scli_outputfailed));
    return code;
  } catch (const TUsageError& error) {
    // Standard output is flushed first, so what a command printed comes before the error message
    // when both streams go to one place.
    std::cout.flush();
    // The error text goes through TerminalText. A usage error adds a hint: the help of its command
    // when it names one, otherwise the general help.
    std::cerr << "corvane-cli: " << TerminalText(error.what()) << '\n'
              << (error.Command().empty() ? std::string(scli_tryhelpall)
                                          : FormatMessage(scli_tryhelp, error.Command()))
              << '\n';
    return kExitUsage;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "corvane-cli: " << TerminalText(error.what()) << '\n';
    return kExitError;
  }
}
