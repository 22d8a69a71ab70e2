#include "app/startup/program_start.h"

#include <filesystem>

#include "app/startup/install_dir.h"
#include "app/startup/services.h"
#include "app/startup/sync_handoff.h"
#include "platform/error.h"

namespace corvane {

namespace {

constexpr std::string_view kActiveSyncSwitchName = "activesync";

bool IsSwitch(std::string_view arg, std::string_view name) {
  if (arg.size() != name.size() + 1 || (arg.front() != '/' && arg.front() != '-')) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = arg[i + 1];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  return true;
}

TStartDecision Ends(int code) { return {code, std::nullopt}; }

// The synchronisation library starts the program from the folder recorded
// here. A registry that cannot be written does not stop the window.
void RecordProgramFolder(const std::string& programFolder) {
  try {
    RecordInstallDir(programFolder);
  } catch (const TError&) {
  }
}

}  // namespace

bool HasActiveSyncSwitch(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (IsSwitch(arg, kActiveSyncSwitchName)) return true;
  return false;
}

std::optional<std::string> FileArgument(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Switches start with "-"; a "/" starts a full path unless it is a switch.
    if (arg.empty() || arg.front() == '-' || IsSwitch(arg, kActiveSyncSwitchName)) continue;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(arg, error);
    if (!error) return full.lexically_normal().string();
  }
  return std::nullopt;
}

TStartDecision DecideStart(const std::vector<std::string>& args, const std::string& programFolder) {
  if (HasActiveSyncSwitch(args)) {
    if (PostToRunningInstance(TInstanceMessage::Post(kActiveSyncMessage))) return Ends(kExitSecondInstance);
    // The synchronisation run takes no instance lock: a start of the window
    // meanwhile is a start of its own, not a hand-over to a run without one.
    StartApplicationServices(programFolder);
    HandleActiveSync(nullptr);
    StopApplicationServices();
    return Ends(0);
  }
  // Listening first leaves no moment in which two starts both find no
  // instance and both open the window.
  std::optional<TInstanceServer> instance = TInstanceServer::Listen();
  if (!instance) {
    const std::optional<std::string> file = FileArgument(args);
    PostToRunningInstance(file ? TInstanceMessage::OpenFile(*file) : TInstanceMessage::BringToFront());
    return Ends(kExitSecondInstance);
  }
  StartApplicationServices(programFolder);
  RecordProgramFolder(programFolder);
  return {std::nullopt, std::move(instance)};
}

}  // namespace corvane
