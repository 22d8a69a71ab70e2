#pragma once
// "Password generator": the character classes, custom and excluded
// characters, the template with its most-recently-used list, the length, and
// the password made anew on every change, with its strength beside it. The
// settings are read when the dialog is made and kept when it goes away.

#include <optional>
#include <string>

#include <QDialog>

#include "app/generator/settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class TStrengthLabel;

// Runs the dialog; the password (UTF-8) on OK, nullopt on Cancel.
std::optional<std::string> GeneratePasswordDialog(QWidget* parent);

class TPasswordGeneratorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TPasswordGeneratorDialog(QWidget* parent);
  // Keeps the settings.
  ~TPasswordGeneratorDialog() override;

  QString Password() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TGeneratorSettings ReadControls() const;
  void Generate();
  void UpdateEnabling();
  void SpinLength(int by);
  void ChangedSetting();
  void ClassClicked(QCheckBox* clicked);
  void TextSettingChanged();

  QCheckBox* lower_;
  QCheckBox* upper_;
  QCheckBox* digits_;
  QCheckBox* special_;
  QLineEdit* custom_;
  QLineEdit* exclude_;
  QComboBox* template_;
  QLineEdit* length_;
  QLineEdit* password_;
  TStrengthLabel* strength_;
  QPushButton* generate_;
  QPushButton* ok_;
  bool loading_ = true;
};

}  // namespace corvane
