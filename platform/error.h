#pragma once
// The one exception type of Corvane. It carries the message a person reads;
// every layer raises it and the front ends catch it where a person is told.
// Callers that must react differently to some errors look at the kind, never
// at the message text, which front ends may convert on its way to a person.

#include <stdexcept>
#include <string>

namespace corvane {

// What a caller may need to tell apart.
enum class TErrorKind {
  General,
  // The person cancelled what was running ("User canceled."): stop quietly.
  Cancelled,
  // Another writer has the database for now; trying again later may succeed.
  Busy,
  // An item the change needed was deleted by another writer meanwhile.
  Gone,
};

class TError : public std::runtime_error {
 public:
  explicit TError(const std::string& message, TErrorKind kind = TErrorKind::General)
      : std::runtime_error(message), kind_(kind) {}
  TErrorKind Kind() const { return kind_; }

 private:
  TErrorKind kind_;
};

}  // namespace corvane
