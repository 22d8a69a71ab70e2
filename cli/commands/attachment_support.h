#pragma once
// What the attachment commands share: naming an attachment on the command
// line, and the warning about an archive region that could not be read.

#include <string_view>

namespace corvane {

class TPwdBase;
class TPwdFileAttach;
class TPwdPassword;

inline constexpr std::string_view scli_noattachment = "The record has no attachment named '%s'.";
inline constexpr std::string_view scli_attachmentexists = "The record already has an attachment named '%s'.";
inline constexpr std::string_view scli_skipped = "Skipped: %s";

// The record's attachment named `utf8Name` (exactly, else without regard to
// case), or nullptr.
TPwdFileAttach* FindAttachment(TPwdPassword& record, std::string_view utf8Name);
// The attachment named `utf8Name`; throws scli_noattachment when there is none.
TPwdFileAttach& RequireAttachment(TPwdPassword& record, std::string_view utf8Name);
// Prints the archive warning of the opened database to standard error, if any.
void ReportArchiveWarning(TPwdBase& base);

}  // namespace corvane
