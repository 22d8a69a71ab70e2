#pragma once
// The password prompt ("Enter password") and the logon prompt ("User
// logon"): the texts the services prepared, the boxes, the Caps Lock sign and
// OK and Cancel. The services check the answers and count the attempts; each
// attempt shows a fresh window.

#include <QDialog>

#include "app/front_end/front_end.h"
#include "ui/widgets/caps_lock_indicator.h"

class QComboBox;
class QLineEdit;

namespace corvane {

class TPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  TPasswordDialog(const TPasswordPrompt& prompt, QWidget* parent,
                  TCapsLockIndicator::TStateReader capsLock = {});
  // The typed password; the box is emptied.
  TSecretText TakePassword();

 private:
  QLineEdit* password_;
};

class TLogonDialog : public QDialog {
  Q_OBJECT
 public:
  TLogonDialog(const TLogonPrompt& prompt, QWidget* parent, TCapsLockIndicator::TStateReader capsLock = {});
  // The chosen name and the typed password; the password box is emptied.
  TLogonAnswer TakeAnswer();

 private:
  QComboBox* userName_;
  QLineEdit* password_;
};

// The text of a password box as a secret in UTF-8; the box is emptied.
TSecretText TakeSecret(QLineEdit& box);

}  // namespace corvane
