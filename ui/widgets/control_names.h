#pragma once
// Names for controls, taken from their named text, so that screen readers
// and tests find them: "Columns list:" is called "Columns list" and has the
// object name "columnsList"; "Properties..." gives "Properties" and
// "properties"; an "&" marking a mnemonic is dropped.

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

class QWidget;

namespace corvane {

// The text a person reads on the control: without "&", a trailing ":", "..."
// or " >" and surrounding spaces.
QString ControlCaption(std::string_view namedText);
// The caption in lower camel case, letters and digits only.
QString ControlObjectName(std::string_view namedText);
// Sets both names of `control`.
void NameControl(QWidget& control, std::string_view namedText);

// A Qt text from a UTF-8 text.
inline QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The UTF-8 text of a Qt text.
inline std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace corvane
