#pragma once
// Finding a record's attachment by its file name.

#include <string_view>

namespace corvane {

class TPwdFileAttach;
class TPwdFilesList;

// The attachment of `files` named `name` (engine text): the one with exactly
// that name, else one whose name differs only in case; nullptr when none.
TPwdFileAttach* FindAttachment(const TPwdFilesList& files, std::string_view name);

}  // namespace corvane
