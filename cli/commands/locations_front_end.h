#pragma once
// The front end of the commands that use the program's services for database
// folders, backup and restore: messages go to the terminal's output (errors
// and warnings to standard error), the file chooser answers with the file
// named on the command line, and the restore question is answered by an
// option or asked on the terminal. Progress is drawn on standard error when
// that is a terminal.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/front_end/windowless_front_end.h"
#include "cli/terminal_progress.h"

namespace corvane {

inline constexpr std::string_view scli_restorenoterminal =
    "There is no terminal to ask how to restore; use --over or --as-new.";
inline constexpr std::string_view scli_restoreprompt = "[o] over the existing database, [n] as a new database, [c] cancel: ";

class TLocationsFrontEnd : public TWindowlessFrontEnd {
 public:
  TLocationsFrontEnd(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // The file every chooser gives; nullopt answers as a cancel.
  std::optional<std::string> chosenPath;
  // The answer to the restore question; nullopt asks on the terminal.
  std::optional<TRestoreChoice> restoreChoice;
  // Whether questions (message boxes with several buttons) are asked on the
  // terminal; without one they get the careful answer (No, else Cancel).
  // Otherwise they are shown and answered with their default button.
  bool askQuestions = false;
  // Whether an error message was shown (the command then fails).
  bool ErrorShown() const { return errorShown_; }

  TMessageAnswer ShowMessage(const TMessageRequest& request) override;
  std::optional<std::string> ChooseFileToOpen(const TFileChoice&) override { return chosenPath; }
  std::optional<std::string> ChooseFileToSave(const TFileChoice&) override { return chosenPath; }
  TRestoreChoice AskRestore(const TRestoreQuestion& question) override;
  bool ProgressStart(const std::string& caption, std::uint32_t maximum) override;
  bool ProgressStep(const std::string& text, std::uint32_t position) override;
  void ProgressEnd() override;

 private:
  TTerminalProgress progress_{2};
  std::ostream& out_;
  std::ostream& err_;
  bool errorShown_ = false;
};

}  // namespace corvane
