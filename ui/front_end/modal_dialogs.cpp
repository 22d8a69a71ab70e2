/*
 * Keeps a list of the dialogs that RunModal is showing, each with how it must be forced closed.
 * RunModal holds a dialog in the list for the length of its exec(), inside a modal phase and with
 * the arrow cursor. CloseModalDialogs walks a copy of the list from the newest entry back, so
 * nested dialogs close innermost first.
 */
#include "ui/front_end/modal_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <vector>

#include "app/session/modal.h"
#include "ui/front_end/cursor.h"

namespace corvane {

namespace {

struct TOpenDialog {
  QPointer<QDialog> dialog;
  TForcedClose forcedClose;
};

// A function-local static, so the list exists before its first use, even during static
// initialisation.
std::vector<TOpenDialog>& OpenDialogs() {
  static std::vector<TOpenDialog> dialogs;
  return dialogs;
}

// Keeps `dialog` in the list for as long as it exists.
class TRegistration {
 public:
  TRegistration(QDialog& dialog, TForcedClose forcedClose) : dialog_(&dialog) {
    OpenDialogs().push_back({&dialog, std::move(forcedClose)});
  }
  ~TRegistration() {
    std::vector<TOpenDialog>& dialogs = OpenDialogs();
    // Also drops entries whose dialog was already destroyed, because their QPointer has turned
    // null.
    std::erase_if(dialogs, [this](const TOpenDialog& open) { return open.dialog == dialog_ || !open.dialog; });
  }
  TRegistration(const TRegistration&) = delete;
  TRegistration& operator=(const TRegistration&) = delete;

 private:
  QDialog* dialog_;
};

}  // namespace

int RunModal(QDialog& dialog, TForcedClose forcedClose) {
  TModalPhase phase;
  TDialogArrow arrow;
  // Declared last, so it leaves the list before the arrow cursor and the modal phase end.
  TRegistration registration(dialog, std::move(forcedClose));
  return dialog.exec();
}

void CloseModalDialogs() {
  // A copy: closing lets the dialogs' own loops end, which changes the list.
  const std::vector<TOpenDialog> dialogs = OpenDialogs();
  for (auto open = dialogs.rbegin(); open != dialogs.rend(); ++open) {
    if (!open->dialog) continue;
    if (open->forcedClose) {
      open->forcedClose();
    } else {
      open->dialog->reject();
    }
  }
}

int OpenModalDialogCount() { return static_cast<int>(OpenDialogs().size()); }

QWidget* DialogParent(QWidget* mainWindow) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return mainWindow;
}

}  // namespace corvane
