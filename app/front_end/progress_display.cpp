/*
 * Turns a false answer from the front end's progress calls into a Cancelled TError, and closes the
 * display without ever throwing. TProgressDisplay opens the display in its constructor and closes
 * it in its destructor. FrontEndProgress maps the engine's Show, Position and Close actions onto
 * the same calls.
 */
#include "app/front_end/progress_display.h"

#include "app/front_end/busy_cursor.h"
#include "app/front_end/front_end.h"
#include "engine/messages.h"
#include "platform/error.h"

namespace corvane {

namespace {

void ThrowIfCanceled(bool goOn) {
  if (!goOn) throw TError(std::string(susercanceled), TErrorKind::Cancelled);
}

void EndProgress() noexcept {
  try {
    FrontEnd().ProgressEnd();
    // Step takes the busy cursor away, so ending brings it back while a busy section is still
    // open.
    if (BusyDepth() > 0) FrontEnd().SetBusyCursor(true);
  } catch (...) {
  }
}

}  // namespace

TProgressDisplay::TProgressDisplay(std::string_view caption, std::uint32_t maximum) {
  try {
    ThrowIfCanceled(FrontEnd().ProgressStart(std::string(caption), maximum));
  } catch (...) {
    // A destructor does not run when the constructor throws, so the display is closed here.
    EndProgress();
    throw;
  }
}

TProgressDisplay::~TProgressDisplay() { EndProgress(); }

void TProgressDisplay::Step(std::string_view text, std::uint32_t position) {
  TFrontEnd& frontEnd = FrontEnd();
  frontEnd.SetBusyCursor(false);
  ThrowIfCanceled(frontEnd.ProgressStep(std::string(text), position));
}

TProgressCallback FrontEndProgress() {
  return [](std::uint32_t value, const std::string& caption, TProgressAction action) {
    TFrontEnd& frontEnd = FrontEnd();
    switch (action) {
      case TProgressAction::Show:
        ThrowIfCanceled(frontEnd.ProgressStart(caption, value));
        break;
      case TProgressAction::Position:
        ThrowIfCanceled(frontEnd.ProgressStep({}, value));
        break;
      case TProgressAction::Close:
        EndProgress();
        break;
    }
  };
}

}  // namespace corvane
