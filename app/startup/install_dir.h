#pragma once
// The program's folder as the synchronisation library finds the program:
// the value "Install_Dir" of "Software\Corvane" in the registry (the current
// user's, else the machine's), naming the folder that holds "corvane".

#include <optional>
#include <string>

#include "platform/folders.h"

namespace corvane {

inline constexpr char kInstallDirValue[] = "Install_Dir";
inline constexpr char kProgramFileName[] = "corvane";

// The program in `folder` when it is there (a regular, executable file).
std::optional<std::string> ProgramIn(const std::string& folder);

// Records `programFolder` as the current user's "Install_Dir" when the value
// the library reads is missing or names a folder without the program; a value
// naming another folder that holds it is kept. False when nothing was
// written. Throws TError when the registry cannot be written.
bool RecordInstallDir(const std::string& programFolder = ProgramFolder());

}  // namespace corvane
