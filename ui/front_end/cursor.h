#pragma once
// The program's cursor: the busy cursor while a long operation runs, the
// arrow while a dialog is up even inside one. One application override
// cursor at most is ours, so the state never drifts however the calls nest.
// Use from the thread of the user interface only.

namespace corvane {

// The busy state as the services set it (they count the nesting).
void ShowBusyCursor(bool busy);

// The arrow, for as long as it exists (a dialog on the screen).
class TDialogArrow {
 public:
  TDialogArrow();
  ~TDialogArrow();
  TDialogArrow(const TDialogArrow&) = delete;
  TDialogArrow& operator=(const TDialogArrow&) = delete;
};

}  // namespace corvane
