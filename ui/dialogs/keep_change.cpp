/*
 * Runs the change-keeping callback, turns a standard exception into an error box and false, then
 * has any installed front end redraw the database either way.
 */
#include "ui/dialogs/keep_change.h"

#include <exception>

#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"

namespace corvane {

bool KeepChange(TPwdBase& base, const std::function<void()>& keep) {
  bool kept = true;
  try {
    keep();
  } catch (const std::exception& error) {
    ShowError(error);
    kept = false;
  }
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->RefreshDatabase(base);
  return kept;
}

}  // namespace corvane
