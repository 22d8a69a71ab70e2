#pragma once
// Closing the main window: every known database is closed first.

namespace corvane {

// Closes every known database in list order, asking about unsaved changes.
// False, with the remaining databases as they were, at the first one the
// person does not let close (Cancel) or whose save fails (the error is shown):
// the window then stays open, so nothing is lost.
bool CloseDatabasesForExit();

}  // namespace corvane
