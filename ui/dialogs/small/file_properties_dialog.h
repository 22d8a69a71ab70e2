#pragma once
// "File properties": an attachment's icon and name, its size, its size in
// the database, its file times and its description.

#include <optional>
#include <string>

class QWidget;

namespace corvane {

struct TDraftFile;

// The edited description (UTF-8) on OK; nullopt on Cancel or when
// `readOnly` (the description is then shown only).
std::optional<std::string> ShowFileProperties(QWidget* parent, const TDraftFile& file, bool readOnly);

}  // namespace corvane
