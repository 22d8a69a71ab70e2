#pragma once
// The front end of the window: message boxes, prompts, choosers and the
// progress window as Qt dialogs over the main window. Every dialog runs inside
// a modal phase, so the timer's work waits while it is open. Use from the
// thread of the user interface only.

#include <memory>
#include <optional>

#include "app/front_end/front_end.h"
#include "app/session/modal.h"
#include "ui/front_end/cursor.h"
#include "ui/front_end/main_window_hooks.h"

class QWidget;

namespace corvane {

class TProgressWindow;

class TQtFrontEnd : public TFrontEnd {
 public:
  TQtFrontEnd();
  ~TQtFrontEnd() override;
  TQtFrontEnd(const TQtFrontEnd&) = delete;
  TQtFrontEnd& operator=(const TQtFrontEnd&) = delete;

  // The main window that dialogs belong to and whose hooks are forwarded;
  // nullptr, nullptr: none. Both are borrowed and must outlive their use here.
  void SetMainWindow(QWidget* window, TMainWindowHooks* hooks);

  TMessageAnswer ShowMessage(const TMessageRequest& request) override;
  std::optional<TSecretText> AskPassword(const TPasswordPrompt& prompt) override;
  std::optional<TLogonAnswer> AskLogon(const TLogonPrompt& prompt) override;
  std::optional<std::string> ChooseFileToOpen(const TFileChoice& choice) override;
  std::optional<std::vector<std::string>> ChooseFilesToOpen(const TFileChoice& choice) override;
  std::optional<std::string> ChooseFileToSave(const TFileChoice& choice) override;
  std::optional<std::string> ChooseFolder(const TFolderChoice& choice) override;
  TRestoreChoice AskRestore(const TRestoreQuestion& question) override;
  // The progress window: a modal phase from start to end, the arrow while it
  // shows, and the person's input handled at every start and step.
  bool ProgressStart(const std::string& caption, std::uint32_t maximum) override;
  bool ProgressStep(const std::string& text, std::uint32_t position) override;
  void ProgressEnd() override;
  void SetBusyCursor(bool busy) override;
  bool MainWindowVisible() override;
  void RefreshDatabase(TPwdBase& database) override;
  void RepaintTree() override;
  void StoreListSelection(TPwdBase& database) override;
  void CloseModalDialogs() override;
  void BringToFront() override;

  // The progress window while an operation shows one; nullptr otherwise.
  TProgressWindow* ProgressWindow() const { return progress_.get(); }

 private:
  QWidget* DialogParent() const;
  bool ProgressGoesOn();

  QWidget* window_ = nullptr;
  TMainWindowHooks* hooks_ = nullptr;
  std::unique_ptr<TProgressWindow> progress_;
  std::optional<TModalPhase> progressPhase_;
  std::optional<TDialogArrow> progressArrow_;
};

}  // namespace corvane
