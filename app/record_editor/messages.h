/*
 * Holds the record editor's and Files page's user-visible texts as compile-time string views,
 * named by their use. Those with %s or %d are formats filled in by the caller; for example,
 * srecordentervalue with a field name "Title" gives "Please enter value for Title.".
 */
#pragma once
// The texts of the record editor and its Files page, by name.

#include <string_view>

namespace corvane {

constexpr std::string_view srecordnew = "New record";
constexpr std::string_view srecordproperties = "Record properties";
// ValidateRecordForm uses this both for a blank lead field and for a predefined row with nothing
// selected, with the field's name in %s.
constexpr std::string_view srecordentervalue = "Please enter value for %s.";
constexpr std::string_view srecordshow = "Show %s";
constexpr std::string_view srecordgenerate = "Generate %s";
constexpr std::string_view srecordeditseparately = "Edit %s in separate window";
constexpr std::string_view srecordgoto = "Go to %s";
constexpr std::string_view srecordexpiryin = "in:";
constexpr std::string_view srecordexpirydays = "days";
constexpr std::string_view srecordfiles = "Files";
constexpr std::string_view srecordfilescount = "Files (%d)";
constexpr std::string_view srecordviewpassword = "View password";
constexpr std::string_view srecordicon = "Icon";

constexpr std::string_view sfileattach = "Attach...";
constexpr std::string_view sfileattach_hint = "Attach file";
constexpr std::string_view sfileextract = "Extract...";
constexpr std::string_view sfileextract_hint = "Extract file";
constexpr std::string_view sfileremove = "Remove";
constexpr std::string_view sfileremove_hint = "Remove file";
constexpr std::string_view sfileproperties = "Properties...";
constexpr std::string_view sfileproperties_hint = "File properties";
constexpr std::string_view sfileselectall = "Select all";
constexpr std::string_view sfileattachtitle = "Attach files";
constexpr std::string_view sfileallfiles = "All files (*.*)";
// %s takes the file's name; the draft's size check and Attach refuse files of 2 GiB or more.
constexpr std::string_view sfiletoobig = "File '%s' is too big.";
constexpr std::string_view sfileremovequestion = "Do you want to remove %s ?";
constexpr std::string_view sfilecount = "%d files";
constexpr std::string_view sfileextractfolder = "Select folder to save files:";
// %s takes the attachment's name.
constexpr std::string_view sfilegone = "The attachment '%s' is no longer in the database.";

}  // namespace corvane
