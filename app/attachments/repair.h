#pragma once
// The repair of a database's attachments: the question, the check with its
// progress through the front end, and the report.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class TPwdBase;

inline constexpr std::string_view scheckquestion =
    "Do you want to check the database and remove corrupted file attachments?";
inline constexpr std::string_view srepaired =
    "The database has been repaired.\r\nThe following corrupted file attachments were removed:";

// Asks the question (when `ask`) and checks every attachment of `base`, the
// progress "Checking files" shown through the front end; damaged ones are
// removed. Returns their file names (engine text). Throws "User canceled."
// when the person answers No or cancels the check; what was removed before a
// cancel stays removed (and the database modified).
std::vector<std::string> RepairAttachments(TPwdBase& base, bool ask);

// The report of a repair, in UTF-8: "The database is not corrupted." when
// nothing was removed, else srepaired and one line per name.
std::string RepairReport(const std::vector<std::string>& removed);

}  // namespace corvane
