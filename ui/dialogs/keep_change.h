#pragma once
// Keeping what a confirmed window changed in a database.

#include <functional>

namespace corvane {

class TPwdBase;

// Runs `keep` (which writes the change, usually inside the write bracket) and
// shows its error. Either way the main window is told to show `base` as it
// now is: a failed keep may still have taken in another writer's save. True
// when the change was kept.
bool KeepChange(TPwdBase& base, const std::function<void()>& keep);

}  // namespace corvane
