// corvane: the program. Decides first whether this start hands over to a
// running instance or is a synchronisation run; either ends here. A start of
// the window needs the window, which this build does not have yet.

#include <QtGlobal>

#include <iostream>
#include <string>
#include <vector>

#include "app/startup/services.h"
#include "app/front_end/front_end.h"
#include "app/startup/program_start.h"
#include "engine/library_versions.h"
#include "ui/application/console_front_end.h"

namespace {

constexpr int kExitError = 1;
constexpr const char* kNoWindow = "The window is not available in this build.";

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
  if (argc == 2 && std::string(argv[1]) == "--version") {
    PrintVersion();
    return 0;
  }
  TConsoleFrontEnd console(std::cerr);
  TFrontEndInstallation installed(console);
  try {
    TStartDecision start = DecideStart(std::vector<std::string>(argv + 1, argv + argc));
    if (start.exitCode) return *start.exitCode;
    std::cerr << "corvane: " << kNoWindow << '\n';
    StopApplicationServices();
    return kExitError;
  } catch (const std::exception& error) {
    std::cerr << "corvane: " << error.what() << '\n';
    return kExitError;
  }
}
