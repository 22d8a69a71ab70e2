#pragma once
// Controls of the administration windows, named from their captions (see
// control_names.h) so that screen readers and tests find them. Buttons are
// never default buttons: Enter stays with OK.

#include <string_view>

#include "ui/widgets/control_names.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace corvane {

QPushButton* MakeButton(std::string_view caption, QWidget* parent);
QCheckBox* MakeCheckBox(std::string_view caption, QWidget* parent);
QRadioButton* MakeRadioButton(std::string_view caption, QWidget* parent);
// A text box named after its label's caption.
QLineEdit* MakeLineEdit(std::string_view labelCaption, QWidget* parent);
// A password box: masked, named after its label's caption.
QLineEdit* MakePasswordEdit(std::string_view labelCaption, QWidget* parent);
// A page of `pages` with the tab `caption`; its object name is the
// caption's with "Page".
QWidget* MakePage(QTabWidget& pages, std::string_view caption);
// The label of `buddy`; its object name is the caption's with "Label".
QLabel* MakeLabel(std::string_view caption, QWidget& buddy, QWidget* parent);

}  // namespace corvane
