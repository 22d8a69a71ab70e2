#pragma once
// What OK of the add-folder window ("Add folder" / "Edit folder") checks.

#include <string_view>

namespace corvane {

// True when `typedPath` may be taken: not empty ("Please enter path."
// shown otherwise), and a folder that exists ("%APP%" expanded) or one the
// person wants to use although it does not exist (asked, Yes/No).
bool AcceptFolderPath(std::string_view typedPath);

}  // namespace corvane
