#pragma once
// Starting the program for the hand-off: the program, started with "/activesync",
// saves and closes its databases, refreshes the registry records and
// acknowledges by setting two named events, first the error event, then the
// acknowledgement event.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr char kActiveSyncSwitch[] = "/activesync";
inline constexpr char kActiveSyncEvent[] = "Corvane_ActiveSyncEvent";
inline constexpr char kActiveSyncErrorEvent[] = "Corvane_ActiveSyncErrorEvent";
inline constexpr std::uint32_t kAcknowledgeTimeoutMs = 5000;

// The program file: "corvane" in the folder that "Install_Dir" of
// "Software\Corvane" names (the current user's value, or else the machine's);
// else "corvane" beside this library; else the first "corvane" in a folder of
// the PATH. Only regular, executable files count. nullopt when none is found.
std::optional<std::string> FindProgram();

// "corvane" in `folder`, when it is a regular, executable file.
std::optional<std::string> ProgramInFolder(const std::string& folder);
// The first program in the folders of `path` (separated by ":"). Empty and
// relative entries are skipped: a service must not start whatever program of
// that name lies in its working folder.
std::optional<std::string> ProgramOnPath(std::string_view path);

// Starts the program with `args`. With `wait`, creates and resets both events
// first, then waits up to timeoutMs (by Clock()) for the acknowledgement and
// succeeds only when the error event is set too. Without it, succeeds once the
// program was started. The program runs detached: nothing waits for its end.
bool StartProgram(const std::vector<std::string>& args, bool wait, std::uint32_t timeoutMs);

}  // namespace corvane
