#pragma once
// The question asked when a file to attach or extract meets one of the same
// name, over a run of several files: with one file a Yes/No question; with
// several the buttons "Yes" (default), "Yes to all", "No" and "Cancel", where
// "Yes to all" answers Yes for this and every later file without asking.
// Asked through the front end's message box.

#include <cstddef>
#include <string_view>

namespace corvane {

inline constexpr std::string_view soverwritefile = "File '%s' already exists.\r\rOverwrite it?";
inline constexpr std::string_view syestoall = "Yes to all";

// How a run treats a file that meets one of the same name.
enum class TOverwrite {
  Ask,     // ask the question
  All,     // replace every one without asking
  None,    // keep every one without asking (the file is skipped)
};

class TOverwriteQuestion {
 public:
  TOverwriteQuestion(std::size_t fileCount, TOverwrite mode) : several_(fileCount > 1), mode_(mode) {}

  // Whether `name` (UTF-8, as the person knows it) is to be replaced. Throws
  // "User canceled." when the person cancels (or closes the box).
  bool Replace(std::string_view name);

 private:
  bool several_;
  TOverwrite mode_;
};

}  // namespace corvane
