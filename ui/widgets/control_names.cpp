/*
 * Derives a control's readable caption and its object name from one named UTF-8 text. NameControl
 * sets both from the same source.
 */
#include "ui/widgets/control_names.h"

#include <QWidget>

namespace corvane {

QString ControlCaption(std::string_view namedText) {
  QString caption = Text(namedText);
  caption.remove(QLatin1Char('&'));
  caption = caption.trimmed();
  // Each ending is checked once, in this order: "Find... >" loses ">" and then "...", giving
  // "Find".
  for (const QLatin1StringView ending : {QLatin1StringView(">"), QLatin1StringView("<"), QLatin1StringView("..."),
                                         QLatin1StringView(":")}) {
    if (caption.endsWith(ending)) caption.chop(ending.size());
    caption = caption.trimmed();
  }
  return caption;
}

QString ControlObjectName(std::string_view namedText) {
  // The first word in lower case, every later one starting with a capital.
  QString name;
  bool firstWord = true;
  bool startWord = false;
  for (const QChar c : ControlCaption(namedText)) {
    if (!c.isLetterOrNumber()) {
      // A separator before any letter keeps the next word in lower case, so a leading separator
      // does not capitalise the first word.
      firstWord = name.isEmpty();
      startWord = !name.isEmpty();
      continue;
    }
    // Letters inside a word keep their case: "Columns list" gives "columnsList", "Save As" gives
    // "saveAs".
    name += firstWord ? c.toLower() : (startWord ? c.toUpper() : c);
    startWord = false;
  }
  return name;
}

void NameControl(QWidget& control, std::string_view namedText) {
  control.setObjectName(ControlObjectName(namedText));
  control.setAccessibleName(ControlCaption(namedText));
}

}  // namespace corvane
