#pragma once
// Texts of the front end's own windows that the services do not name (the
// services' texts are in app/messages.h).

#include <string_view>

namespace corvane {

constexpr std::string_view sdetailshide = "Details <";
constexpr std::string_view scapslockon = "Caps Lock is on";
constexpr std::string_view sprogresscancel = "Cancel";
constexpr std::string_view sprogresscurrentitem = "Current item";
constexpr std::string_view sprogressbar = "Progress";
constexpr std::string_view sdialogok = "OK";
constexpr std::string_view sdialogcancel = "Cancel";
constexpr std::string_view smessagetext = "Message";
constexpr std::string_view smessagedetails = "Details";

}  // namespace corvane
