/*
 * Factories for administration controls: each creates the control under `parent`, sets its
 * caption, and names it through NameControl or ControlObjectName.
 */
#include "ui/widgets/form_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/widgets/control_names.h"

namespace corvane {

QPushButton* MakeButton(std::string_view caption, QWidget* parent) {
  auto* button = new QPushButton(Text(caption), parent);
  NameControl(*button, caption);
  // A focused button would otherwise take Enter, and the dialog's OK button would not get it.
  button->setAutoDefault(false);
  return button;
}

QCheckBox* MakeCheckBox(std::string_view caption, QWidget* parent) {
  auto* box = new QCheckBox(Text(caption), parent);
  NameControl(*box, caption);
  return box;
}

QRadioButton* MakeRadioButton(std::string_view caption, QWidget* parent) {
  auto* button = new QRadioButton(Text(caption), parent);
  NameControl(*button, caption);
  return button;
}

QLineEdit* MakeLineEdit(std::string_view labelCaption, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // The box has no caption of its own, so it is named after its label: "User name:" gives
  // "userName" and "User name".
  NameControl(*edit, labelCaption);
  return edit;
}

QLineEdit* MakePasswordEdit(std::string_view labelCaption, QWidget* parent) {
  QLineEdit* edit = MakeLineEdit(labelCaption, parent);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

QWidget* MakePage(QTabWidget& pages, std::string_view caption) {
  auto* page = new QWidget(&pages);
  // "General" gives "generalPage"; the tab text keeps any "&" so its mnemonic works.
  page->setObjectName(ControlObjectName(caption) + QStringLiteral("Page"));
  pages.addTab(page, Text(caption));
  return page;
}

QLabel* MakeLabel(std::string_view caption, QWidget& buddy, QWidget* parent) {
  auto* label = new QLabel(Text(caption), parent);
  // The label's mnemonic moves the focus to `buddy`.
  label->setBuddy(&buddy);
  // Sets only the object name; the buddy carries the accessible name.
  label->setObjectName(ControlObjectName(caption) + QStringLiteral("Label"));
  return label;
}

}  // namespace corvane
