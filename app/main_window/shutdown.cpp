#include "app/main_window/shutdown.h"

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/session/close.h"
#include "platform/error.h"

namespace corvane {

bool CloseDatabasesForExit() {
  // The list is read again at each step: it is the process's, not a copy.
  for (std::size_t i = 0; i < KnownDatabases().size(); ++i) {
    TPwdBase& base = *KnownDatabases()[i].base;
    if (!IsDatabaseOpen(base)) continue;
    try {
      if (!CloseDatabase(base)) return false;
    } catch (const TError& error) {
      ShowError(error);
      return false;
    }
  }
  return true;
}

}  // namespace corvane
