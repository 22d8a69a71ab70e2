#pragma once
// A text that holds a secret (a password as typed). Its bytes are overwritten
// when it is destroyed, replaced or moved from, so no copy stays behind in
// freed memory, and they are kept out of swap where the locked-memory limit
// allows (LockSecretMemory).

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/secure_buffer.h"
#include "platform/secret_memory.h"

namespace corvane {

// What a password box shows while the stored password stays unchanged and
// unrevealed (a database's or a record's).
inline constexpr std::string_view kPasswordPlaceholder = "****";

class TSecretText {
 public:
  TSecretText() = default;
  explicit TSecretText(std::string_view text) { Adopt(text); }
  ~TSecretText() { Release(); }

  // Moving copies the bytes and wipes the source, since a short string's bytes
  // would otherwise stay in the source's own buffer.
  TSecretText(TSecretText&& other) noexcept {
    Adopt(other.text_);
    other.Release();
  }
  TSecretText& operator=(TSecretText&& other) noexcept {
    if (this != &other) {
      Release();
      Adopt(other.text_);
      other.Release();
    }
    return *this;
  }
  TSecretText(const TSecretText&) = delete;
  TSecretText& operator=(const TSecretText&) = delete;

  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  // Takes a copy of `text` into a buffer of its own on the heap (never the
  // string's inner short buffer) and locks it.
  void Adopt(std::string_view text) {
    if (text.empty()) return;
    text_.reserve(std::max<std::size_t>(text.size(), kHeapCapacity));
    text_.assign(text);
    locked_ = {text_.data(), text_.capacity() + 1};
    LockSecretMemory(locked_.data(), locked_.size());
  }
  void Release() {
    WipeString(text_);
    if (locked_.data() != nullptr) UnlockSecretMemory(locked_.data(), locked_.size());
    locked_ = {};
  }

  static constexpr std::size_t kHeapCapacity = 32;
  std::string text_;
  std::string_view locked_;  // the range locked for text_
};

}  // namespace corvane
