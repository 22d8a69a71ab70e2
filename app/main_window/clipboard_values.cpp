/*
 * Holds the copied values and their timings. Copy stores them, and each Render for another
 * program's paste hands out the first value and moves the second up. BeginRearm followed by
 * RearmStep drives the window's retries to announce the text again.
 */
#include "app/main_window/clipboard_values.h"

#include "platform/clock.h"

namespace corvane {

void TClipboardValues::Copy(std::string_view first, std::string_view second) {
  first_ = TSecretText(first);
  second_ = TSecretText(second);
  waiting_ = second.empty() ? 1 : 2;
  tick_ = Clock().TickCount();
}

void TClipboardValues::Drop() {
  first_ = TSecretText();
  second_ = TSecretText();
  waiting_ = 0;
}

std::optional<std::uint32_t> TClipboardValues::Tick() const {
  if (!Waiting()) return std::nullopt;
  return tick_;
}

std::optional<std::string> TClipboardValues::Render() {
  if (!Waiting()) return std::nullopt;
  const std::uint32_t now = Clock().TickCount();
  const std::uint32_t age = TicksSince(tick_, now);
  // Past kClipboardValueMs an empty string is given and nothing moves, so the values keep waiting.
  if (age > kClipboardValueMs) return std::string();
  if (age < kClipboardWatcherMs) return std::nullopt;
  std::string text = first_.Text();
  first_ = std::move(second_);
  --waiting_;
  tick_ = now;
  return text;
}

void TClipboardValues::BeginRearm() { rearmStart_ = Clock().TickCount(); }

TRearmStep TClipboardValues::RearmStep(bool clipboardTaken) {
  if (clipboardTaken) return Waiting() ? TRearmStep::Announce : TRearmStep::Clear;
  if (TicksSince(rearmStart_, Clock().TickCount()) < kClipboardRearmLimitMs) return TRearmStep::Retry;
  Drop();
  return TRearmStep::GiveUp;
}

}  // namespace corvane
