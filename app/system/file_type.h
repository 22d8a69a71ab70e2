#pragma once
// What a file's type is known by: the extension of its name, with its dot,
// as the name spells it (".pdf", ".PDF"). Icons of file types are kept per
// such key.

#include <string>
#include <string_view>

namespace corvane {

// The extension of the last part of `fileName` (folders before a "/" do not
// count), with its dot; empty when the name has none. A name that is only a
// dot-file (".profile") is its own extension.
std::string FileTypeKey(std::string_view fileName);

}  // namespace corvane
