#pragma once
// "Edit %s": a long text in a window of its own. Tab alone is ignored in the
// box (Ctrl+Tab moves on); the window's place and size are kept in the
// settings section "EditDescrWindow".

#include <optional>

#include <QString>

class QWidget;

namespace corvane {

// Shows the text of field `fieldName`; the edited text on OK.
std::optional<QString> EditDescription(QWidget* parent, const QString& fieldName, const QString& text,
                                       bool readOnly = false);

}  // namespace corvane
