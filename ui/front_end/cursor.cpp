/*
 * Keeps at most one wait cursor of ours on the application's override stack. Apply wants it only
 * while busy and no TDialogArrow exists, and pushes or pops only when that differs from
 * `overridden`. So busy, then a dialog, restores the arrow once, and closing the dialog brings the
 * wait cursor back once.
 */
#include "ui/front_end/cursor.h"

#include <QApplication>

namespace corvane {

namespace {

bool busy = false;
int dialogs = 0;
bool overridden = false;

void Apply() {
  const bool wanted = busy && dialogs == 0;
  if (wanted == overridden) return;
  if (wanted) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  overridden = wanted;
}

}  // namespace

void ShowBusyCursor(bool on) {
  busy = on;
  Apply();
}

TDialogArrow::TDialogArrow() {
  ++dialogs;
  Apply();
}

TDialogArrow::~TDialogArrow() {
  --dialogs;
  Apply();
}

}  // namespace corvane
