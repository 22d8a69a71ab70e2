// corvane: the program. Decides first whether this start hands over to a
// running instance or is a synchronisation run; either ends here. Otherwise
// this process is the running instance and shows its window.

#include <QtGlobal>

#include <iostream>
#include <string>
#include <vector>

#include "app/front_end/front_end.h"
#include "app/startup/program_start.h"
#include "app/startup/services.h"
#include "platform/secret_memory.h"
#include "engine/library_versions.h"
#include "ui/application/console_front_end.h"
#include "ui/application/program.h"

namespace {

constexpr int kExitError = 1;

// "corvane --version": the program's version and those of the libraries it
// runs on, answered before any start-up work.
void PrintVersion() {
  std::cout << "corvane " << CORVANE_VERSION << '\n';
  for (const corvane::TLibraryVersion& library : corvane::LibraryVersions())
    std::cout << library.name << ' ' << library.version << '\n';
  std::cout << "Qt " << qVersion() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace corvane;
  ForbidCoreDumps();
  if (argc == 2 && std::string(argv[1]) == "--version") {
    PrintVersion();
    return 0;
  }
  // Until the window exists, messages go to the terminal.
  TConsoleFrontEnd console(std::cerr);
  TFrontEndInstallation installed(console);
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    TStartDecision start = DecideStart(args);
    if (start.exitCode) return *start.exitCode;
    const int code = RunWindow(argc, argv, std::move(*start.instance), FileArgument(args));
    StopApplicationServices();
    return code;
  } catch (const std::exception& error) {
    std::cerr << "corvane: " << error.what() << '\n';
    return kExitError;
  }
}
