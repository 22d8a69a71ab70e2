/*
 * Holds the fixed English texts of the two column-setup dialogs as constexpr views of string
 * literals, which last for the whole program. The last entry and scolumnsnovisible are the
 * messages that column setup throws as TError.
 */
#pragma once
// The texts of column setup ("Setup columns", "Column properties"), by name.

#include <string_view>

namespace corvane {

constexpr std::string_view scolumnsdialog_caption = "Setup columns";
constexpr std::string_view scolumnsdialog_list = "Columns list:";
constexpr std::string_view scolumnsdialog_up = "Up";
constexpr std::string_view scolumnsdialog_down = "Down";
constexpr std::string_view scolumnsdialog_properties = "Properties...";
constexpr std::string_view scolumnsnovisible = "At least one column must be visible.";
constexpr std::string_view scolumnprops_caption = "Column properties";
constexpr std::string_view scolumnprops_name = "Caption:";
constexpr std::string_view scolumnprops_width = "Width:";
constexpr std::string_view scolumnprops_characters = "characters";
constexpr std::string_view scolumnprops_pixels = "pixels";
constexpr std::string_view scolumnemptycaption = "The caption cannot be empty.";

}  // namespace corvane
