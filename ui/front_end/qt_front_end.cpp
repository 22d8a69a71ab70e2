#include "ui/front_end/qt_front_end.h"

#include <QWidget>

#include "ui/front_end/progress_window.h"

namespace corvane {

TQtFrontEnd::TQtFrontEnd() = default;
TQtFrontEnd::~TQtFrontEnd() = default;

void TQtFrontEnd::SetMainWindow(QWidget* window, TMainWindowHooks* hooks) {
  window_ = window;
  hooks_ = hooks;
}

TMessageAnswer TQtFrontEnd::ShowMessage(const TMessageRequest& request) {
  return {request.buttons.at(request.defaultButton).result, false};
}
std::optional<TSecretText> TQtFrontEnd::AskPassword(const TPasswordPrompt&) { return std::nullopt; }
std::optional<TLogonAnswer> TQtFrontEnd::AskLogon(const TLogonPrompt&) { return std::nullopt; }
std::optional<std::string> TQtFrontEnd::ChooseFileToOpen(const TFileChoice&) { return std::nullopt; }
std::optional<std::vector<std::string>> TQtFrontEnd::ChooseFilesToOpen(const TFileChoice&) { return std::nullopt; }
std::optional<std::string> TQtFrontEnd::ChooseFileToSave(const TFileChoice&) { return std::nullopt; }
std::optional<std::string> TQtFrontEnd::ChooseFolder(const TFolderChoice&) { return std::nullopt; }
TRestoreChoice TQtFrontEnd::AskRestore(const TRestoreQuestion&) { return TRestoreChoice::Cancel; }
bool TQtFrontEnd::ProgressStart(const std::string&, std::uint32_t) { return true; }
bool TQtFrontEnd::ProgressStep(const std::string&, std::uint32_t) { return true; }
void TQtFrontEnd::ProgressEnd() {}
void TQtFrontEnd::SetBusyCursor(bool busy) { busy_ = busy; }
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
void TQtFrontEnd::CloseModalDialogs() {}
void TQtFrontEnd::BringToFront() {}

}  // namespace corvane
