/*
 * Implements the command-line front end declared in its header. Messages, the restore question and
 * progress all share one TTerminalProgress, which is cleared before any text or question is
 * written. Message boxes with several buttons go to AskOnTerminal when askQuestions is set; all
 * others are printed to out_ or err_ and answered with their default button. The restore question
 * takes restoreChoice when it is set, else reads one line from /dev/tty.
 */
#include "cli/commands/locations_front_end.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/messages.h"
#include "cli/terminal_question.h"
#include "cli/terminal_text.h"
#include "platform/error.h"
#include "platform/unique_fd.h"

namespace corvane {

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    // A failed or zero-length write ends the loop, and the rest of the text is dropped.
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// One line typed on the terminal, without its line end; empty at its end.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  // A trailing carriage return is removed, so CRLF line ends read the same as LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

TMessageAnswer TLocationsFrontEnd::ShowMessage(const TMessageRequest& request) {
  progress_.Clear();
  if (askQuestions && request.buttons.size() > 1) return {AskOnTerminal(request), false};
  const bool problem = request.icon == TMsgIcon::Error || request.icon == TMsgIcon::Warning;
  // errorShown_ stays set once an error is shown. Warnings also go to standard error but do not
  // set it.
  if (request.icon == TMsgIcon::Error) errorShown_ = true;
  (problem ? err_ : out_) << TerminalText(request.text) << '\n';
  // .at throws std::out_of_range if defaultButton lies outside buttons.
  return {request.buttons.at(request.defaultButton).result, false};
}

TRestoreChoice TLocationsFrontEnd::AskRestore(const TRestoreQuestion& question) {
  if (restoreChoice) return *restoreChoice;
  progress_.Clear();
  TUniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC));
  if (tty.Get() < 0) throw TError(std::string(scli_restorenoterminal));
  // out_ is flushed so that text printed so far appears before the question, which is written
  // straight to the terminal.
  out_.flush();
  WriteAll(tty.Get(), question.message + "\n" + std::string(srestore_backupmodified) + " " + question.backupModified +
                          "\n" + std::string(srestore_existingmodified) + " " + question.existingModified + "\n" +
                          std::string(scli_restoreprompt));
  const std::string answer = ReadLine(tty.Get());
  // Only o/O and n/N count as answers; anything else, including an empty line at the end of input,
  // cancels.
  if (answer == "o" || answer == "O") return TRestoreChoice::OverExisting;
  if (answer == "n" || answer == "N") return TRestoreChoice::AsNew;
  return TRestoreChoice::Cancel;
}

bool TLocationsFrontEnd::ProgressStart(const std::string& caption, std::uint32_t maximum) {
  progress_.Start(caption, maximum);
  // Returns true on every call, as does ProgressStep.
  return true;
}

bool TLocationsFrontEnd::ProgressStep(const std::string&, std::uint32_t position) {
  progress_.Step(position);
  return true;
}

void TLocationsFrontEnd::ProgressEnd() { progress_.End(); }

}  // namespace corvane
