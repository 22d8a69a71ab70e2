/*
 * Draws a one-line progress indicator on a terminal and erases it again. Start stores the caption
 * and maximum and draws position 0, Step redraws at a new position, Clear overwrites the drawn
 * line with spaces, and End clears it and forgets the caption, so later Steps draw nothing.
 * Nothing is drawn when the descriptor is not a terminal. Each drawing rewrites the line from its
 * start after a carriage return, and an unchanged line is not written again.
 */
#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "cli/write_all.h"

namespace corvane {

namespace {

// The bar is added only when at least this many cells fit.
constexpr std::size_t kMinimumBar = 10;

// Columns of UTF-8 text, counting every character as one.
std::size_t Columns(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is, code points.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The first `columns` characters of UTF-8 `text`.
std::string_view CutTo(std::string_view text, std::size_t columns) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Cuts just before the (columns+1)th character, so a multibyte sequence is never split.
    if (seen++ == columns) return text.substr(0, i);
  }
  return text;
}

std::size_t TerminalWidth(int fd) {
  winsize size{};
  // Falls back to 80 columns when the width cannot be read or is reported as 0.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

std::string ProgressLine(std::string_view caption, std::uint32_t position, std::uint32_t maximum,
                         std::size_t width) {
  // A maximum of 0 counts as 100%. The product is taken in 64 bits so that position*100 cannot
  // overflow, and the result is capped at 100: 3 of 8 gives 37.
  const std::uint64_t percent =
      maximum == 0 ? 100 : std::min<std::uint64_t>(100, std::uint64_t{position} * 100 / maximum);
  std::string number = std::to_string(percent) + "%";
  // The number is right-aligned in four columns: "37%" becomes " 37%".
  number.insert(0, 4 - number.size(), ' ');
  // One column of the width is always left unused.
  const std::size_t room = width > 0 ? width - 1 : 0;
  if (room <= number.size()) return number.substr(0, room);
  // caption, a blank, the percentage, and " [bar]" when there is room for it
  const std::size_t captionRoom = room - number.size() - 1;
  const std::string_view shownCaption = CutTo(caption, captionRoom);
  std::string line = std::string(shownCaption) + " " + number;
  const std::size_t used = Columns(shownCaption) + 1 + number.size();
  // At width 80 with caption "Saving", room is 79 and used is 6+1+4=11, so the bar is 65 cells; at
  // 37%, 24 of them are '#'.
  if (room >= used + 3 + kMinimumBar) {
    const std::size_t bar = room - used - 3;
    const auto filled = static_cast<std::size_t>(bar * percent / 100);
    line += " [" + std::string(filled, '#') + std::string(bar - filled, '.') + "]";
  }
  return line;
}

TTerminalProgress::TTerminalProgress(int fd) : fd_(fd), terminal_(::isatty(fd) == 1) {}

void TTerminalProgress::Start(std::string_view caption, std::uint32_t maximum) {
  caption_ = caption;
  maximum_ = maximum;
  Step(0);
}

void TTerminalProgress::Step(std::uint32_t position) {
  if (!terminal_ || caption_.empty()) return;
  Draw(ProgressLine(caption_, position, maximum_, TerminalWidth(fd_)));
}

void TTerminalProgress::Clear() {
  // A carriage return, spaces over the drawn columns, then a carriage return again, so the cursor
  // ends at the start of an empty line.
  if (!shown_.empty()) WriteAll(fd_, "\r" + std::string(Columns(shown_), ' ') + "\r");
  shown_.clear();
}

void TTerminalProgress::End() {
  Clear();
  caption_.clear();
}

void TTerminalProgress::Draw(const std::string& line) {
  if (line == shown_) return;
  // A shorter line (the terminal narrowed) leaves no rest of the longer one.
  const std::size_t wipe = Columns(shown_) > Columns(line) ? Columns(shown_) - Columns(line) : 0;
  WriteAll(fd_, "\r" + line + std::string(wipe, ' '));
  shown_ = line;
}

}  // namespace corvane
