/*
 * Constant string_view captions with static storage, so views held by the dialogs never dangle.
 * Besides being shown, several are passed to NameControl to name controls. The texts ending in a
 * colon label form rows; the bare ones title windows, tabs, columns and buttons.
 */
#pragma once
// The captions of "Customize fields" and its field-properties, values and
// section-properties windows. Their messages are app/field_structure/messages.h.

#include <string_view>

namespace corvane {

constexpr std::string_view sfields_caption = "Customize fields";
constexpr std::string_view sfields_fields = "Fields";
constexpr std::string_view sfields_sections = "Sections";
constexpr std::string_view sfields_fieldname_column = "Field name";
constexpr std::string_view sfields_type_column = "Type";
constexpr std::string_view sfields_section_column = "Section";
constexpr std::string_view sfields_add = "Add...";
constexpr std::string_view sfields_edit = "Edit...";
constexpr std::string_view sfields_delete = "Delete";
constexpr std::string_view sfields_up = "Up";
constexpr std::string_view sfields_down = "Down";
// These two are used only as accessible names of the lists, never as visible text.
constexpr std::string_view sfields_fieldslist = "Fields list";
constexpr std::string_view sfields_sectionslist = "Sections list";

constexpr std::string_view sfield_new = "New field";
constexpr std::string_view sfield_properties = "Field properties";
constexpr std::string_view sfield_name = "Field name:";
constexpr std::string_view sfield_type = "Field type:";
constexpr std::string_view sfield_option = "Field option:";
constexpr std::string_view sfield_values = "...";
// Accessible name for both the values button and the values text box.
constexpr std::string_view sfield_valuesname = "Predefined values";
constexpr std::string_view sfield_section = "Section:";
constexpr std::string_view sfield_description = "Description:";
constexpr std::string_view sfield_default = "Default value:";
// Both %s texts are filled by FormatMessage, with the field's description or name.
constexpr std::string_view sfield_predefined = "Predefined field: %s";
constexpr std::string_view sfield_valuescaption = "%s values";

constexpr std::string_view ssection_new = "New section";
constexpr std::string_view ssection_properties = "Section properties";
constexpr std::string_view ssection_name = "Section name:";

}  // namespace corvane
