#pragma once
// What a password box shows in place of a stored password: while the box
// still holds it, the password stays as it is.

#include <string_view>

namespace corvane {

inline constexpr std::string_view kPasswordPlaceholder = "****";

}  // namespace corvane
