#pragma once
// The progress of a long operation on a terminal: one line with the caption,
// the percentage and a bar that fits the terminal's width, drawn again in
// place as it moves and wiped at the end. Nothing is drawn when the output is
// not a terminal, so that logs and pipes stay clean.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// The line for `position` of `maximum`, at most `width` - 1 columns wide (the
// last column is left free, so that the terminal does not wrap): the caption
// (cut when it must be), the percentage, and a bar of "#" and "." when at
// least 10 columns are left for it.
std::string ProgressLine(std::string_view caption, std::uint32_t position, std::uint32_t maximum,
                         std::size_t width);

class TTerminalProgress {
 public:
  // Draws on `fd` (borrowed) when it is a terminal.
  explicit TTerminalProgress(int fd);
  TTerminalProgress(const TTerminalProgress&) = delete;
  TTerminalProgress& operator=(const TTerminalProgress&) = delete;

  void Start(std::string_view caption, std::uint32_t maximum);
  void Step(std::uint32_t position);
  void End();
  // Wipes the line, so that a message can be shown; the next step draws it again.
  void Clear();

 private:
  void Draw(const std::string& line);

  int fd_;
  bool terminal_;
  std::string caption_;
  std::uint32_t maximum_ = 0;
  std::string shown_;  // the line on the screen; empty when none
};

}  // namespace corvane
