#pragma once
// The program's window run: what follows once this process is the running
// instance and the application services are started.

#include <optional>
#include <string>

#include "platform/instance_channel.h"

namespace corvane {

// Creates the application object "corvane", installs the Qt front end, shows
// the main window (and `file` in its tree, when given), listens on the
// instance channel and runs the event loop until the window closes. Returns
// the loop's exit code. The caller stops the services afterwards.
int RunWindow(int& argc, char** argv, TInstanceServer instance, const std::optional<std::string>& file);

}  // namespace corvane
