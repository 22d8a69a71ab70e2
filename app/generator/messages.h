/*
 * Holds only caption texts as constexpr string_views, with no code; the generator's own behaviour
 * is not taken from these strings.
 */
#pragma once
// The texts of the password generator dialog, by name.

#include <string_view>

namespace corvane {

constexpr std::string_view kolgenpasswordform_caption = "Password generator";
constexpr std::string_view kolgenpasswordform_gbcharset_caption = "Password character set";
constexpr std::string_view kolgenpasswordform_cblowcase_caption = "Lower case letters (a-z)";
constexpr std::string_view kolgenpasswordform_cbupcase_caption = "Upper case letters (A-Z)";
constexpr std::string_view kolgenpasswordform_cbdigits_caption = "Digits (0-9)";
// The symbols listed here only illustrate the choice; the generator draws special characters from
// kPwdSpecialChars.
constexpr std::string_view kolgenpasswordform_cbspecial_caption = "Special symbols ($,%,!,@, ...)";
constexpr std::string_view kolgenpasswordform_txcustomchars_caption = "Custom characters:";
constexpr std::string_view kolgenpasswordform_txexcludechars_caption = "Exclude characters:";
// GeneratePassword reads the template with A, a, 9, $ and C as placeholders and takes text between
// double quotes literally.
constexpr std::string_view kolgenpasswordform_txpwdtemplate_caption = "Password template:";
constexpr std::string_view kolgenpasswordform_gbpassword_caption = "Password";
constexpr std::string_view kolgenpasswordform_txlength_caption = "Length:";
constexpr std::string_view kolgenpasswordform_txpassword_caption = "Password:";
constexpr std::string_view kolgenpasswordform_btgenerate_caption = "Generate";

}  // namespace corvane
