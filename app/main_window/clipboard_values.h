#pragma once
// The two values of a field copied to the system clipboard: the chosen
// field's text first and, when the record has one, a field of the other kind
// (the password after a user name, the user name after a password) second.
// The clipboard only announces text; another program's paste asks for it and
// gets the first value, after which the second moves up and the clipboard is
// announced again. The ticks come from Clock(), so tests run the timings on a
// TFakeClock.
//
// The values are secrets: they are wiped when dropped or replaced.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/front_end/secret_text.h"
#include "app/session/auto_close.h"

namespace corvane {

// A paste this soon after the copy or the last paste comes from a program
// that watches the clipboard, not from a person: it gets nothing.
inline constexpr std::uint32_t kClipboardWatcherMs = 201;
// After a paste: how often and for how long announcing again is tried.
inline constexpr std::uint32_t kClipboardRearmStepMs = 100;
inline constexpr std::uint32_t kClipboardRearmLimitMs = 3000;

// What the window does with the clipboard after a paste (or a try of it).
enum class TRearmStep {
  Announce,  // a value waits: announce the text again
  Clear,     // nothing waits any more: empty the clipboard (if it is still ours)
  Retry,     // the clipboard could not be taken: try again in kClipboardRearmStepMs
  GiveUp,    // tried for kClipboardRearmLimitMs: the waiting value is dropped
};

class TClipboardValues {
 public:
  TClipboardValues() = default;
  TClipboardValues(const TClipboardValues&) = delete;
  TClipboardValues& operator=(const TClipboardValues&) = delete;

  // A new copy: the values (UTF-8) and the tick. An empty second value means
  // there is none.
  void Copy(std::string_view first, std::string_view second);
  // Drops both values.
  void Drop();

  // Whether a value waits to be pasted, and the tick of the last copy or paste.
  bool Waiting() const { return waiting_ > 0; }
  std::optional<std::uint32_t> Tick() const;

  // Another program asks for the text. nullopt: nothing to give (no value,
  // or asked within kClipboardWatcherMs). A value older than
  // kClipboardValueMs gives "" and stays. Otherwise the first value, the
  // second moves into its place and the tick is noted. After any answer the
  // window re-arms the clipboard (BeginRearm).
  std::optional<std::string> Render();

  // Starts re-arming; then RearmStep with whether the clipboard could be
  // taken, until it answers something else than Retry.
  void BeginRearm();
  TRearmStep RearmStep(bool clipboardTaken);

 private:
  TSecretText first_;
  TSecretText second_;
  int waiting_ = 0;  // values waiting: 0, 1 or 2
  std::uint32_t tick_ = 0;
  std::uint32_t rearmStart_ = 0;
};

}  // namespace corvane
