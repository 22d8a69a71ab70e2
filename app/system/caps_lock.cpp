/*
 * Scans the LED folder for entries whose names end in "::capslock" and reads each one's
 * brightness. The first value above 0 gives true, readable zeros give false, and no readable entry
 * gives nullopt.
 */
#include "app/system/caps_lock.h"

#include <filesystem>
#include <fstream>

namespace corvane {

std::optional<bool> CapsLockState(const std::string& ledFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::optional<bool> state;
  // A folder that cannot be opened, or a failed step, ends the scan with what was found so far.
  for (fs::directory_iterator entry(ledFolder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.ends_with("::capslock")) continue;
    std::ifstream file(entry->path() / "brightness");
    int brightness = 0;
    if (!(file >> brightness)) continue;
    if (brightness > 0) return true;
    state = false;
  }
  return state;
}

}  // namespace corvane
