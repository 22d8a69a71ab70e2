#pragma once
// The strength of a password, shown as a short bar and its rating
// ("Strong, 72 bits"); used under the record editor's password rows and in
// the password generator.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace corvane {

class TStrengthLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TStrengthLabel(QWidget* parent = nullptr);
  // Shows the estimate for `password`; nothing for an empty one.
  void SetPassword(const QString& password);
  QString Text() const;

 private:
  QProgressBar* bar_;
  QLabel* text_;
};

}  // namespace corvane
