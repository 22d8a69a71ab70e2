#pragma once
// A text made usable as the name of a backup file.

#include <string>
#include <string_view>

namespace corvane {

// `text` with each of / \ : " ? * > < | (characters that file names on some
// systems reserve) replaced by "_".
std::string ReplaceReservedCharacters(std::string_view text);

}  // namespace corvane
