#pragma once
// The message box: the text with its icon, the buttons of the request in
// their order (Help buttons at the left), the default button answering Enter,
// a "Details >" button that unfolds the details text, and the check box.
// Escape answers Cancel when the box has a Cancel button, or its only button
// when it has one; otherwise a button must be pressed.

#include <optional>
#include <vector>

#include <QDialog>

#include "app/front_end/front_end.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

class TMessageDialog : public QDialog {
  Q_OBJECT
 public:
  TMessageDialog(const TMessageRequest& request, QWidget* parent);

  // The pressed button's result (the default button's until one is pressed)
  // and the check box's state.
  TMessageAnswer Answer() const;

  // Closes the box as Escape would; where Escape does nothing, as the default
  // button would.
  void CloseAsCancelled();

  void reject() override;

 private:
  void Press(int result);
  void ToggleDetails();

  int result_;
  std::optional<int> escapeResult_;
  int defaultResult_;
  QCheckBox* checkBox_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  QPushButton* detailsButton_ = nullptr;
};

}  // namespace corvane
