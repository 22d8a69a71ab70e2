#pragma once
// Finding a record's attachment by its file name.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

class TPwdFileAttach;
class TPwdFilesList;

// The attachment of `files` named `name` (engine text): the one with exactly
// that name, else one whose name differs only in case; nullptr when none.
TPwdFileAttach* FindAttachment(const TPwdFilesList& files, std::string_view name);

// The same rule over any list of `count` names (engine text, `nameAt(i)`):
// the index of the match, or -1 when none.
int FindAttachmentName(std::size_t count, const std::function<std::string(std::size_t)>& nameAt,
                       std::string_view name);

}  // namespace corvane
