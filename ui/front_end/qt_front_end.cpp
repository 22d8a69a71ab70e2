/*
 * Implements the front-end interface with Qt. Each question builds its dialog on the stack,
 * parented to the innermost modal window or the main window, runs it through RunModal, and turns
 * its result into the interface's answer. A rejected dialog becomes nullopt or Cancel. The
 * progress window lives on the heap from ProgressStart to ProgressEnd, with its own modal phase
 * and arrow cursor held in optionals for that span. Main-window hooks are forwarded only when they
 * are set.
 */
#include "ui/front_end/qt_front_end.h"

#include <QCoreApplication>
#include <QWidget>

#include "ui/front_end/file_choosers.h"
#include "ui/front_end/message_dialog.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/front_end/password_dialogs.h"
#include "ui/front_end/progress_window.h"
#include "ui/front_end/restore_dialog.h"
#include "ui/widgets/control_names.h"

namespace corvane {

TQtFrontEnd::TQtFrontEnd() = default;
TQtFrontEnd::~TQtFrontEnd() = default;

void TQtFrontEnd::SetMainWindow(QWidget* window, TMainWindowHooks* hooks) {
  window_ = window;
  hooks_ = hooks;
}

QWidget* TQtFrontEnd::DialogParent() const { return corvane::DialogParent(window_); }

TMessageAnswer TQtFrontEnd::ShowMessage(const TMessageRequest& request) {
  TMessageDialog dialog(request, DialogParent());
  // A forced close goes through CloseAsCancelled rather than reject, so the box still ends with
  // the answer that Escape or the default button would give.
  RunModal(dialog, [&dialog] { dialog.CloseAsCancelled(); });
  return dialog.Answer();
}

std::optional<TSecretText> TQtFrontEnd::AskPassword(const TPasswordPrompt& prompt) {
  TPasswordDialog dialog(prompt, DialogParent());
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.TakePassword();
}

std::optional<TLogonAnswer> TQtFrontEnd::AskLogon(const TLogonPrompt& prompt) {
  TLogonDialog dialog(prompt, DialogParent());
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.TakeAnswer();
}

std::optional<std::string> TQtFrontEnd::ChooseFileToOpen(const TFileChoice& choice) {
  std::optional<std::vector<std::string>> files = RunOpenFileDialog(choice, /*several=*/false, DialogParent());
  if (!files) return std::nullopt;
  // front() relies on RunOpenFileDialog returning at least one path whenever it returns a value.
  return files->front();
}

std::optional<std::vector<std::string>> TQtFrontEnd::ChooseFilesToOpen(const TFileChoice& choice) {
  return RunOpenFileDialog(choice, /*several=*/true, DialogParent());
}

std::optional<std::string> TQtFrontEnd::ChooseFileToSave(const TFileChoice& choice) {
  return RunSaveFileDialog(choice, DialogParent());
}

std::optional<std::string> TQtFrontEnd::ChooseFolder(const TFolderChoice& choice) {
  return RunFolderDialog(choice, DialogParent());
}

TRestoreChoice TQtFrontEnd::AskRestore(const TRestoreQuestion& question) {
  TRestoreDialog dialog(question, DialogParent());
  if (RunModal(dialog) != QDialog::Accepted) return TRestoreChoice::Cancel;
  return dialog.Choice();
}

bool TQtFrontEnd::ProgressStart(const std::string& caption, std::uint32_t maximum) {
  // Only the first start of a run creates the window, phase and arrow. A later ProgressStart
  // before ProgressEnd reuses them and only restarts the caption and range.
  if (!progress_) {
    progressPhase_.emplace();
    progressArrow_.emplace();
    progress_ = std::make_unique<TProgressWindow>(DialogParent());
  }
  progress_->Start(Text(caption), maximum);
  return ProgressGoesOn();
}

bool TQtFrontEnd::ProgressStep(const std::string& text, std::uint32_t position) {
  // Without a started progress window, the step is ignored and the operation goes on.
  if (!progress_) return true;
  progress_->Step(Text(text), position);
  return ProgressGoesOn();
}

bool TQtFrontEnd::ProgressGoesOn() {
  // The person's clicks (on "Cancel" too) wait here until the next step.
  QCoreApplication::processEvents();
  return !progress_->Canceled();
}

void TQtFrontEnd::ProgressEnd() {
  if (!progress_) return;
  progress_->hide();
  // Reset in the reverse order of creation: the window goes first, then the arrow, then the modal
  // phase.
  progress_.reset();
  progressArrow_.reset();
  progressPhase_.reset();
}

void TQtFrontEnd::SetBusyCursor(bool busy) { ShowBusyCursor(busy); }

bool TQtFrontEnd::MainWindowVisible() { return window_ != nullptr && window_->isVisible(); }

void TQtFrontEnd::RefreshDatabase(TPwdBase& database) {
  if (hooks_ != nullptr) hooks_->RefreshDatabase(database);
}

void TQtFrontEnd::RepaintTree() {
  if (hooks_ != nullptr) hooks_->RepaintTree();
}

void TQtFrontEnd::StoreListSelection(TPwdBase& database) {
  if (hooks_ != nullptr) hooks_->StoreListSelection(database);
}

void TQtFrontEnd::CloseModalDialogs() { corvane::CloseModalDialogs(); }

void TQtFrontEnd::BringToFront() {
  if (window_ == nullptr) return;
  if (window_->isMinimized()) {
    window_->showNormal();
  } else {
    window_->show();
  }
  window_->raise();
  window_->activateWindow();
}

}  // namespace corvane
